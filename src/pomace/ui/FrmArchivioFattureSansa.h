#pragma once

#include "foundation/ui/FinestraScheda.h"
#include "pomace/ArchivioFattureSansa.h"

#include <array>
#include <functional>
#include <vector>

class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;
class FrmStampaDocumenti;

// " Archivio Fatture Scarico Sansa": the stored pomace sale invoices one at a time, by date and
// number, with the addressee of the reason's registry (read-only) and the 12 rows an invoice
// prints. The totals shown are the printed ones; they are stored only with a correction. After
// "&Modifica" number, date, reason, code and rows can be corrected: a correction is checked and
// written (its number carried into the invoice series) when the window moves, searches, lists,
// prints or closes.
class FrmArchivioFattureSansa : public FinestraScheda
{
    Q_OBJECT
public:
    explicit FrmArchivioFattureSansa(QWidget *parent = nullptr);
    static QWidget *Crea(QWidget *principale, const QString &argomento);

    static constexpr int Righe = 12;

    void Avanti();
    void Indietro();
    void CmdModifica_Click();
    void cmdelimina_Click();
    void CmdRicerca_Click();
    void CmdVisualizza_Click();
    void Anteprima();
    void Stampa();
    void mostraDestinatario();
    void CalcolaTotali();
    qint64 rowidCorrente() const;

    bool ControlloScheda(const Scheda &scheda, QString &MsgErr) override;

    // The print of one invoice; tests replace it.
    std::function<bool(DocumentoStampa &, bool anteprima)> stampa;
    // The range dialog; tests drive it.
    FrmStampaDocumenti *dialogoStampa = nullptr;

    QLabel *LblCurrentRecord = nullptr;
    QFrame *Frame = nullptr;
    QLineEdit *TxtCausaleScarico = nullptr, *TxtNDoc = nullptr, *TxtData = nullptr,
              *txtcodice = nullptr, *TxtCognome = nullptr, *txtindirizzo = nullptr,
              *TxtCap = nullptr, *TxtCitta = nullptr, *txtprov = nullptr, *TXTCF = nullptr,
              *TxtPiva = nullptr, *TxtTotImponibile = nullptr, *TxtTotIva = nullptr,
              *TxtTotDocumento = nullptr;
    std::array<QLineEdit *, Righe> TxtDescrizione{}, TxtQuantita{}, TxtPrezzoUnitario{},
        TxtAliquota{};
    QPushButton *CmdIndietro = nullptr, *CmdAvanti = nullptr, *CmdRicerca = nullptr,
                *CmdVisualizza = nullptr, *CmdModifica = nullptr, *cmdelimina = nullptr,
                *CmdAnteprima = nullptr, *CmdStampa = nullptr, *CMBGUIDA = nullptr,
                *CmdChiudi = nullptr;

protected:
    EsitoScheda scriviScheda(db::Database &db, Scheda &scheda,
                             const ArchivioSchede::Opzioni &opzioni) override;
    void primaDiScrivere(Scheda &scheda) override;
    void keyPressEvent(QKeyEvent *e) override;
    bool eventFilter(QObject *oggetto, QEvent *evento) override;

private:
    void costruisci();
    void ricarica(qint64 rowid);
    void riposiziona();
    std::vector<ArchivioFattureSansa::Riga> righe(const Scheda *scheda) const;
    // The check of the invoice shown before a preview or print; false after its message.
    bool controllaPerStampa();
    bool stampaUna(qint64 rowid, bool anteprima);
};
