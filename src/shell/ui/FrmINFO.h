#pragma once

#include "shell/DatiFrantoio.h"

#include <QDialog>

class QCheckBox;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

// The mill's company data (" Dati Anagrafici del Frantoio"): the one `InfoFrantoio` row of the
// open season archive. "&OK" or F10 checks the six required fields and saves the row together
// with the mill's producer and customer of code 0 (DatiFrantoio::Salva); a refused or failed
// save is shown and the window stays open with what was typed. Esc closes writing nothing.
class FrmINFO : public QDialog
{
    Q_OBJECT
public:
    explicit FrmINFO(QWidget *parent = nullptr);

    // The shell's opener: the window, with the main window's mill panel following a save.
    static QWidget *Crea(QWidget *principale, const QString &argomento);

    // The values as the boxes hold them.
    DatiFrantoio::Dati dati() const;
    // False with the message of the first required field left blank.
    bool Controllo(QString &MsgErr) const;

    QLineEdit *TXTCODICE = nullptr;
    QLineEdit *TxtRagioneS = nullptr;
    QLineEdit *TxtIndirizzo = nullptr;
    QLineEdit *TxtSede = nullptr;
    QLineEdit *TxtProv = nullptr;
    QLineEdit *TxtCap = nullptr;
    QLineEdit *TxtPIVA = nullptr;
    QLineEdit *TxtCF = nullptr;
    QLineEdit *TxtCCIAA = nullptr;
    QLineEdit *TxtRegistroImprese = nullptr;
    QLineEdit *TxtIdDeposito = nullptr;
    QCheckBox *ChkUsaCFCuaa = nullptr;
    QLineEdit *TxtTelefono = nullptr;
    QLineEdit *TxtFax = nullptr;
    QPlainTextEdit *TxtCertBio = nullptr;
    QLineEdit *TxtEnteCertBio = nullptr;
    QPushButton *CmdOK = nullptr;

    void CmdOK_Click();

Q_SIGNALS:
    // The company data were written.
    void salvati();

private:
    void carica();
    void TxtPIVA_LostFocus();

    bool m_salvato = false; // closing after the save: the VAT box's notice is not due
};
