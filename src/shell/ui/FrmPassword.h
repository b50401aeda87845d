#pragma once

#include "shell/PasswordAccesso.h"

#include <QDialog>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;

// The access password of the installation (" Sicurezza Torchivar"): sets, changes or switches
// it off in the base archive (PasswordAccesso::Conferma), asking the old password and the new one
// a second time through FrmPasswordConferma. The stored digest is never put into the box: an
// untouched box leaves the password as it is.
class FrmPassword : public QDialog
{
    Q_OBJECT
public:
    explicit FrmPassword(QWidget *parent = nullptr);

    QCheckBox *CheckStatoPWD = nullptr;
    QLabel *LblPWD = nullptr;
    QLineEdit *TxtPWD = nullptr;
    QPushButton *CmdOK = nullptr;
    QPushButton *CmdAnnulla = nullptr;

    // The prompt the window asks through; the tests answer in its place.
    void setChiedi(PasswordAccesso::Chiedi chiedi) { m_chiedi = std::move(chiedi); }

    void CmdOK_Click();

private:
    // Reads the state of the password: the check box follows it, the box starts empty.
    void carica();
    void mostraStato(bool attiva);

    PasswordAccesso::Chiedi m_chiedi;
    bool m_toccata = false; // the box was typed into since the window filled itself
};
