/*
 * Takes two dates and hands them, exactly as typed, to the takings register for printing or
 * preview. The button and the function key of each action end in the same method. The choice
 * between paper and screen travels both as an argument and through the global ModoAnteprima, so
 * the two must be set alike.
 */
#include "invoicing/ui/FrmRegistroCorrispettivi.h"

#include "foundation/ArchivioAperto.h"
#include "foundation/Formato.h"
#include "foundation/Globali.h"
#include "foundation/Guardia.h"
#include "foundation/ui/Pulsanti.h"
#include "invoicing/RegistroCorrispettivi.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

FrmRegistroCorrispettivi::FrmRegistroCorrispettivi(QWidget *parent)
    : QDialog(parent)
    , m_dal(new QLineEdit(this))
    , m_al(new QLineEdit(this))
{
    setObjectName(QStringLiteral("FrmRegistroCorrispettivi"));
    setWindowTitle(QStringLiteral("Registro Corrispettivi"));
    m_dal->setObjectName(QStringLiteral("TxtDataFrom"));
    m_al->setObjectName(QStringLiteral("TxtDataTo"));
    for (QLineEdit *d : {m_dal, m_al}) {
        d->setInputMask(QStringLiteral("99/99/9999;_"));
        // Both ends start on the working date, so an untouched window covers that single day.
        d->setText(Formato::data(GLOBALI::stato().DataLavoro));
    }
    auto *stampa = Controlli::pulsante(this, "CmdStampa", QStringLiteral(" Stampa "));
    auto *anteprima = Controlli::pulsante(this, "CmdAnteprima", QStringLiteral(" Anteprima"),
                                          QStringLiteral("Stampa a Video (F11)"));
    auto *chiudi = Controlli::pulsante(this, "CmdChiudi", QStringLiteral("&Chiudi"));
    Controlli::pulsante(this, "CMBGUIDA", QStringLiteral("&Guida"));
    Guardia::collega(stampa, &QPushButton::clicked, this,
                     &FrmRegistroCorrispettivi::CmdStampa_Click);
    Guardia::collega(anteprima, &QPushButton::clicked, this,
                     &FrmRegistroCorrispettivi::CmdAnteprima_Click);
    connect(chiudi, &QPushButton::clicked, this, &QDialog::close);

    auto *date = new QFormLayout;
    date->addRow(QStringLiteral("Dalla data :"), m_dal);
    date->addRow(QStringLiteral("alla data :"), m_al);
    auto *pulsanti = new QHBoxLayout;
    pulsanti->addWidget(stampa);
    pulsanti->addWidget(anteprima);
    pulsanti->addWidget(chiudi);
    // Fetched by object name, so this text must match the name given at creation; a mismatch would
    // hand a null widget to the layout.
    pulsanti->addWidget(findChild<QPushButton *>(QStringLiteral("CMBGUIDA")));
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(date);
    layout->addLayout(pulsanti);
}

// The flag is cleared explicitly because an earlier preview leaves it set. The dates are not
// checked here: incomplete text reaches the register as it stands.
void FrmRegistroCorrispettivi::CmdStampa_Click()
{
    GLOBALI::stato().ModoAnteprima = false;
    RegistroCorrispettivi::Stampa(ArchivioAperto::corrente().database(), m_dal->text(),
                                  m_al->text(), false);
}

// The flag stays true after this returns, so any later print that depends on it has to set it
// again, as CmdStampa_Click() does.
void FrmRegistroCorrispettivi::CmdAnteprima_Click()
{
    GLOBALI::stato().ModoAnteprima = true;
    RegistroCorrispettivi::Stampa(ArchivioAperto::corrente().database(), m_dal->text(),
                                  m_al->text(), true);
}

// Keys reach this override directly, not through a guarded connection, hence the explicit Guardia
// calls. Everything else goes to QDialog, which handles Esc.
void FrmRegistroCorrispettivi::keyPressEvent(QKeyEvent *evento)
{
    if (evento->key() == Qt::Key_F11) {
        Guardia::esegui(objectName(), QStringLiteral("F11"), [this] { CmdAnteprima_Click(); });
        return;
    }
    if (evento->key() == Qt::Key_F12) {
        Guardia::esegui(objectName(), QStringLiteral("F12"), [this] { CmdStampa_Click(); });
        return;
    }
    QDialog::keyPressEvent(evento);
}
