#pragma once

#include <QDialog>
#include <QString>
#include <optional>

class QLabel;
class QLineEdit;

// The small prompt of the password window ("SICUREZZA TORCHIVAR"): the old password, or the new
// one typed a second time. Enter hands the text over; Esc and the close box hand nothing over.
class FrmPasswordConferma : public QDialog
{
    Q_OBJECT
public:
    explicit FrmPasswordConferma(QWidget *parent = nullptr);

    // Shows the prompt modally with `etichetta` as the caption of its label; the text confirmed
    // with Enter, or nothing.
    static std::optional<QString> Chiedi(QWidget *parent, const QString &etichetta);

    QLabel *LblPWD = nullptr;
    QLineEdit *TxtPWD = nullptr;

    // The text handed over by Enter; nothing after Esc or the close box.
    const std::optional<QString> &ConfermaPWD() const { return m_conferma; }

private:
    std::optional<QString> m_conferma;
};
