#pragma once

#include "trade/ui/FrmArchivioDocAcquisto.h"

// The custody oil purchase self-invoices or invoices (one window per kind): the purchase
// document archive on DocAcquisto, the producer as subject, printed through the print window;
// a corrected self-invoice number followed by the lot's references, deletion freeing the
// receipts, giving a purchased lot its oil back and releasing the number. Row 1's quantity of a
// document that bought a lot's oil is not corrected here.
class FrmArchivioDocAcquistoOlio : public FrmArchivioDocAcquisto
{
    Q_OBJECT
public:
    // `tipo`: "AUTOFATTURA" or "FATTURA".
    FrmArchivioDocAcquistoOlio(const QString &tipo, QWidget *parent = nullptr);
    static QWidget *CreaAutofatture(QWidget *principale, const QString &argomento);
    static QWidget *CreaFatture(QWidget *principale, const QString &argomento);

    QLabel *LblProduttore = nullptr;
};
