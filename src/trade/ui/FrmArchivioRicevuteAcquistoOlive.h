#pragma once

#include "trade/ui/FinestraRicevuteAcquisto.h"

class QLabel;
class QLineEdit;

// The olive purchase receipts, one at a time ("Ricevuta n di N"), by date and number: browsed,
// searched, listed, reprinted; after "&Modifica" number, date, description and the billed box
// are corrected (checked and the number registered when the user moves or closes); the quantity
// is changed through a question and the receipt deleted, neither for a billed receipt.
class FrmArchivioRicevuteAcquistoOlive : public FinestraRicevuteAcquisto
{
    Q_OBJECT
public:
    explicit FrmArchivioRicevuteAcquistoOlive(QWidget *parent = nullptr);
    static QWidget *Crea(QWidget *principale, const QString &argomento);

    QLineEdit *TxtDescrizione = nullptr;
    QLabel *LblFornitore = nullptr;

    void modificaQuantita() override;

protected:
    bool eliminaDocumento(qint64 chiave) override;
    bool stampaDocumento(bool anteprima) override;
    void abilitaModifica(bool attiva) override;
    void mostraDocumento() override;
};
