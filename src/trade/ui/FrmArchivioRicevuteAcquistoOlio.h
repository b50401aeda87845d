#pragma once

#include "foundation/ui/FinestraArchivio.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;

// The custody oil purchase receipts, one at a time ("Ricevuta n di N") by date and number:
// browsed, searched, listed, previewed and reprinted; after "&Modifica" number, date, oil type,
// acidity and the billed box are corrected (checked, the number registered, the lot's references
// following it, when the user moves or closes). The quantity changes through a question and the
// receipt is deleted, both moving the oil between the lot's accounts; a receipt listed in a
// document refuses both. Opened with "<number>;<lot>" (or a number alone) on that receipt.
class FrmArchivioRicevuteAcquistoOlio : public FinestraArchivio
{
    Q_OBJECT
public:
    explicit FrmArchivioRicevuteAcquistoOlio(QWidget *parent = nullptr);
    // Without an argument on the first receipt; with one on the receipt it names, or nothing
    // (the user told) when none matches.
    static QWidget *Crea(QWidget *principale, const QString &argomento);

    QLineEdit *TxtNddt = nullptr, *TxtData = nullptr, *txtcodice = nullptr, *TxtQta = nullptr,
              *TxtAcidita = nullptr;
    QComboBox *CmbTipoOlio = nullptr;
    QCheckBox *Check1 = nullptr;
    QLabel *LblProduttore = nullptr;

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

private:
    qint64 idRicevuta();
};
