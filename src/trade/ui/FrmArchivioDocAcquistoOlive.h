#pragma once

#include "trade/ui/FrmArchivioDocAcquisto.h"

// The olive purchase self-invoices or invoices (one window per kind): the purchase document
// archive on DocAcquistoOlive, the supplier as subject, printed here with a preview; deletion
// releases the number and clears the lot's references to a document made at purchase. The
// supplier shows the registry as it stands.
class FrmArchivioDocAcquistoOlive : public FrmArchivioDocAcquisto
{
    Q_OBJECT
public:
    // `tipo`: "AUTOFATTURA" or "FATTURA".
    FrmArchivioDocAcquistoOlive(const QString &tipo, QWidget *parent = nullptr);
    static QWidget *CreaAutofatture(QWidget *principale, const QString &argomento);
    static QWidget *CreaFatture(QWidget *principale, const QString &argomento);

    QLabel *LblFornitore = nullptr;
};
