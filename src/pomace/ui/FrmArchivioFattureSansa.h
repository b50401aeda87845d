#pragma once

#include "pomace/ArchivioFattureSansa.h"
#include "pomace/ui/FinestraArchivioSansa.h"

#include <array>
#include <functional>
#include <vector>

class FrmStampaDocumenti;

// " Archivio Fatture Scarico Sansa": the stored pomace sale invoices one at a time, by date and
// number, with the addressee of the reason's registry (read-only) and the 12 rows an invoice
// prints. The totals shown are the printed ones; they are stored only with a correction. After
// "&Modifica" number, date, reason, code and rows can be corrected: a correction is checked and
// written (its number carried into the invoice series) when the window moves, searches, lists,
// prints or closes.
class FrmArchivioFattureSansa : public FinestraArchivioSansa
{
    Q_OBJECT
public:
    explicit FrmArchivioFattureSansa(QWidget *parent = nullptr);
    static QWidget *Crea(QWidget *principale, const QString &argomento);

    static constexpr int Righe = 12;

    void mostraDestinatario();
    void CalcolaTotali();
    qint64 rowidCorrente() const;

    bool ControlloScheda(const Scheda &scheda, QString &MsgErr) override;

    // The print of one invoice; tests replace it.
    std::function<bool(DocumentoStampa &, bool anteprima)> stampa;
    // The range dialog; tests drive it.
    FrmStampaDocumenti *dialogoStampa = nullptr;

    QLineEdit *TxtCausaleScarico = nullptr, *TxtNDoc = nullptr, *TxtData = nullptr,
              *txtcodice = nullptr, *TxtCognome = nullptr, *txtindirizzo = nullptr,
              *TxtCap = nullptr, *TxtCitta = nullptr, *txtprov = nullptr, *TXTCF = nullptr,
              *TxtPiva = nullptr, *TxtTotDocumento = nullptr;
    std::array<QLineEdit *, Righe> TxtDescrizione{}, TxtQuantita{}, TxtPrezzoUnitario{},
        TxtAliquota{};

protected:
    bool primaDiStampare() override;
    bool stampaDocumento(bool anteprima) override;
    void mostraDocumento() override;
    std::optional<qint64> trovaAvanzata(const RicercaArchivi::Criteri &criteri) override;
    void primaDiScrivere(Scheda &scheda) override;
    // Leaving the reason or the code shows the addressee.
    void campoLasciato(QLineEdit *campo) override;

private:
    void costruisci();
    std::vector<ArchivioFattureSansa::Riga> righe(const Scheda *scheda) const;
    bool stampaUna(qint64 rowid, bool anteprima);
};
