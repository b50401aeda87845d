#pragma once

#include "printing/ui/FinestraStampaDifferita.h"

// "Stampa Differita Ddt Scarico Olio": prints again the stored withdrawal documents of a range
// of dates or numbers, in date and number order, and remembers the last one printed.
class FrmStampaDDTScaricoOLio : public FinestraStampaDifferita
{
    Q_OBJECT
public:
    explicit FrmStampaDDTScaricoOLio(QWidget *parent = nullptr);
    static QWidget *Crea(QWidget *principale, const QString &argomento);

    void CmdStampa_Click() override;

protected:
    bool eventFilter(QObject *oggetto, QEvent *evento) override;
};
