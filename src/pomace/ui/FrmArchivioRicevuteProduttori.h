#pragma once

#include "pomace/ArchivioRicevuteProduttori.h"
#include "pomace/ui/FinestraArchivioSansa.h"

#include <array>
#include <functional>

// " Archivio Produttori C/Ricevute": the producers' receipts one at a time by date and number,
// the producer from the registry (read-only), the four rows and the totals they make (shown
// only). After "&Modifica" number, date and rows can be corrected: checked and written (the
// number carried into the receipts' series) when the window moves, searches, lists, prints or
// closes. Deleting a receipt frees its lots and releases its number. Its print leaves the
// number line out.
class FrmArchivioRicevuteProduttori : public FinestraArchivioSansa
{
    Q_OBJECT
public:
    explicit FrmArchivioRicevuteProduttori(QWidget *parent = nullptr);
    static QWidget *Crea(QWidget *principale, const QString &argomento);

    void CalcolaTotali();

    bool ControlloScheda(const Scheda &scheda, QString &MsgErr) override;

    // The print of one receipt (number flag, preview); tests replace it.
    std::function<bool(DocumentoStampa &, bool stampaNumero, bool anteprima)> stampa;

    QLineEdit *TxtNddt = nullptr, *TxtData = nullptr, *TxtTotRicevuta = nullptr;
    BloccoProduttore *Destinatario = nullptr;
    std::array<QLineEdit *, 4> TxtQta{}, TxtTipoOlio{}, TxtPrezzoU{}, TxtAliquota{};

protected:
    bool stampaDocumento(bool anteprima) override;
    void mostraDocumento() override;

private:
    void costruisci();
    std::array<ArchivioRicevuteProduttori::Riga, 4> righe() const;
};
