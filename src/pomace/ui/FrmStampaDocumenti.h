#pragma once

#include <QDialog>

class QLineEdit;
class QPushButton;
class QRadioButton;

// "Stampa": before a print of pomace sale invoices, the current document only or every
// document dated within a range. ShowForm returns 1 when confirmed, 2 when cancelled or closed;
// the range dates are written only when the range was chosen with two valid dates, and keep
// their values between uses.
class FrmStampaDocumenti : public QDialog
{
    Q_OBJECT
public:
    explicit FrmStampaDocumenti(QWidget *parent = nullptr);

    int ShowForm();
    void CmdStampa_Click();

    bool StampaDocumentiDallaDataAllaData = false;
    QString DallaData, AllaData;

    QRadioButton *Option1 = nullptr, *OptStampaDocumentiDallaDataAllaData = nullptr;
    QLineEdit *TxtDallaData = nullptr, *TxtAllaData = nullptr;
    QPushButton *CmdStampa = nullptr, *CmdAnnulla = nullptr;

private:
    int m_esito = 2;
};
