#pragma once

#include "trade/AcquistoOlioArchivi.h"
#include "trade/ui/FinestraRicevuteAcquisto.h"

class QComboBox;
class QLabel;
class QLineEdit;

// The custody oil purchase receipts, one at a time ("Ricevuta n di N") by date and number:
// browsed, searched, listed, previewed and reprinted; after "&Modifica" number, date, oil type,
// acidity and the billed box are corrected (checked, the number registered, the lot's references
// following it, when the user moves or closes). The quantity changes through a question and the
// receipt is deleted, both moving the oil between the lot's accounts; a receipt listed in a
// document refuses both. Opened with "<number>;<lot>" (or a number alone) on that receipt.
class FrmArchivioRicevuteAcquistoOlio : public FinestraRicevuteAcquisto
{
    Q_OBJECT
public:
    explicit FrmArchivioRicevuteAcquistoOlio(QWidget *parent = nullptr);
    // Without an argument on the first receipt; with one on the receipt it names, or nothing
    // (the user told) when none matches.
    static QWidget *Crea(QWidget *principale, const QString &argomento);

    QLineEdit *TxtAcidita = nullptr;
    QComboBox *CmbTipoOlio = nullptr;
    QLabel *LblProduttore = nullptr;

    void modificaQuantita() override;

protected:
    bool controlloProprio(const Scheda &scheda, QString &MsgErr) override;
    bool eliminabile(qint64 chiave) override;
    bool eliminaDocumento(qint64 chiave) override;
    bool stampaDocumento(bool anteprima) override;
    void abilitaModifica(bool attiva) override;
    void mostraDocumento() override;
    void primaDiScrivere(Scheda &scheda) override;

private:
    qint64 idRicevuta();
    // The receipt's delete by `via` (tried, or done), its refusal told; true when it passed.
    bool elimina(AcquistoOlioArchivi::Esito (*via)(db::Database &, qint64));
};
