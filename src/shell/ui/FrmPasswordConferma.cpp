/*
 * Asks for one password and returns it as an optional: Enter fills m_conferma and ends the exec()
 * in Chiedi, which then reads it.
 */
#include "shell/ui/FrmPasswordConferma.h"

#include "foundation/Guardia.h"

#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

FrmPasswordConferma::FrmPasswordConferma(QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("FrmPasswordConferma"));
    setWindowTitle(QStringLiteral("SICUREZZA TORCHIVAR"));
    LblPWD = new QLabel(QStringLiteral("Conferma Password :"), this);
    LblPWD->setObjectName(QStringLiteral("LblPWD"));
    TxtPWD = new QLineEdit(this);
    TxtPWD->setObjectName(QStringLiteral("TxtPWD"));
    TxtPWD->setEchoMode(QLineEdit::Password);
    TxtPWD->setMaxLength(20);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(LblPWD);
    layout->addWidget(TxtPWD);
    // Enter hands the text over; Esc is the dialog's reject and hands nothing over.
    Guardia::collega(TxtPWD, &QLineEdit::returnPressed, this, [this] {
        // An empty box is stored too, so an empty answer differs from a cancelled prompt, which
        // leaves m_conferma unset.
        m_conferma = TxtPWD->text();
        accept();
    });
}

std::optional<QString> FrmPasswordConferma::Chiedi(QWidget *parent, const QString &etichetta)
{
    FrmPasswordConferma prompt(parent);
    prompt.LblPWD->setText(etichetta);
    prompt.setModal(true);
    prompt.exec();
    // Copied into the return value before the local dialog is destroyed.
    return prompt.ConfermaPWD();
}
