#pragma once

#include "printing/ui/FinestraStampaDifferita.h"

// " Stampa in differita delle Ricevute C/Deposito": prints again the custody receipts of a range
// of milling dates or receipt numbers, one print job per receipt, then closes.
class FrmStampaDifferitaRicevuteCDeposito : public FinestraStampaDifferita
{
    Q_OBJECT
public:
    explicit FrmStampaDifferitaRicevuteCDeposito(QWidget *parent = nullptr);
    static QWidget *Crea(QWidget *principale, const QString &argomento);

    // The checks of the range; false with the message shown.
    bool Controllo();
    void CmdStampa_Click() override;

protected:
    // The date choice starts both dates from the working date.
    void dataScelta() override;
    bool eventFilter(QObject *oggetto, QEvent *evento) override;
};
