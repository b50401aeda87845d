#pragma once

#include "foundation/db/Database.h"

#include <QDialog>
#include <functional>

class QLabel;
class QLineEdit;
class QPushButton;

// The login window: working date, access password and terminal number. A successful login
// registers the workstation and hands over to the main window through `entrato`.
class FrmAvvio : public QWidget
{
    Q_OBJECT
public:
    explicit FrmAvvio(QWidget *parent = nullptr);

    QLineEdit *TxtData = nullptr;
    QLineEdit *TxtPWD = nullptr;
    QLineEdit *TxtNTerminale = nullptr;
    QPushButton *SSCommand1 = nullptr;
    QLabel *LblNomeUtente = nullptr;
    QLabel *LblVersione = nullptr;

    // "Avvia" (also F10).
    void SSCommand1_Click();

Q_SIGNALS:
    // The login succeeded; `forzato` when a busy terminal was forced (the window then stays
    // loaded, hidden, until the exit).
    void entrato(bool forzato);

protected:
    void showEvent(QShowEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    void Form_Activate();
    void abilitaCampi(bool abilita);
};
