#pragma once

#include "foundation/ui/FinestraArchivio.h"

class QCheckBox;
class QLabel;
class QLineEdit;

// The olive purchase receipts, one at a time ("Ricevuta n di N"), by date and number: browsed,
// searched, listed, reprinted; after "&Modifica" number, date, description and the billed box
// are corrected (checked and the number registered when the user moves or closes); the quantity
// is changed through a question and the receipt deleted, neither for a billed receipt.
class FrmArchivioRicevuteAcquistoOlive : public FinestraArchivio
{
    Q_OBJECT
public:
    explicit FrmArchivioRicevuteAcquistoOlive(QWidget *parent = nullptr);
    static QWidget *Crea(QWidget *principale, const QString &argomento);

    QLineEdit *TxtNddt = nullptr, *TxtData = nullptr, *txtcodice = nullptr, *TxtQta = nullptr,
              *TxtDescrizione = nullptr;
    QCheckBox *Check1 = nullptr;
    QLabel *LblFornitore = nullptr;

    // The quantity question; the key that asked it is never typed in.
    void modificaQuantita();

    bool ControlloScheda(const Scheda &scheda, QString &MsgErr) override;

protected:
    std::vector<qint64> chiavi() override;
    bool eliminaDocumento(qint64 chiave) override;
    void dopoEliminazione() override;
    bool stampaDocumento(bool anteprima) override;
    void apriLista() override;
    void abilitaModifica(bool attiva) override;
    QWidget *primoCampoModifica() const override;
    void mostraDocumento() override;
    EsitoScheda scriviScheda(db::Database &db, Scheda &scheda,
                             const ArchivioSchede::Opzioni &opzioni) override;
    bool eventFilter(QObject *oggetto, QEvent *evento) override;
};
