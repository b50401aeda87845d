#pragma once

#include <QDialog>

class QCheckBox;
class QLineEdit;
class QPushButton;

// "Cancella Documenti": deletes the milling invoices and/or the pomace documents of one date and
// makes the lots milled in a period to invoice again, after a question with the counts, in one
// transaction.
class FrmAnnullaFatturazione : public QDialog
{
    Q_OBJECT
public:
    explicit FrmAnnullaFatturazione(QWidget *parent = nullptr);
    static QWidget *Crea(QWidget *principale, const QString &argomento);

    QLineEdit *TxtData = nullptr, *TxtDataFrom = nullptr, *TxtDataTo = nullptr;
    QCheckBox *ChkFattureMolitura = nullptr, *ChkAutofattureSansa = nullptr;
    QPushButton *CmdConferma = nullptr, *CmdChiudi = nullptr;

    void CmdConferma_Click();
};
