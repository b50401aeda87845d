#pragma once

#include "printing/DocumentoStampa.h"
#include "printing/Tabulato.h"
#include "trade/AcquistoOlio.h"

#include <QString>
#include <optional>

namespace db {
class Database;
}

// The print of a stored custody oil purchase self-invoice or invoice (a `DocAcquisto` row, by
// its `ID`) and of the summary of the receipts it gathers (its `DocAcquisto_Allegato` rows).
// Everything is read from the stored rows; a document that is not there prints nothing.
namespace StampaDocAcquistoOlio {

inline const QString CodiceStampaRiepilogo = QStringLiteral("CAT1:ESTRATTO_RICEVUTE_ACQUISTO_OLIO");
inline const QString MessaggioDocumentoAssente =
    QStringLiteral("Errore non previsto 005984/1. Contattare il fornitore.");
inline const QString TitoloDocumentoAssente = QStringLiteral("ERRORE");

// The producer as the document's lines show him.
struct Produttore
{
    QString codice, cognome, nome, indirizzo, cap, citta, provProduzione, cf, piva;
};
std::optional<Produttore> leggiProduttore(db::Database &db, qint64 codice);

// The print record of document `d`: sender and addressee by its kind ("AUTOFATTURA", compared
// exactly: the mill sends it; any other kind is the producer's invoice, unnumbered), the one
// row and the season line. A missing producer leaves his lines empty.
DocumentoStampa documento(const AcquistoOlio::Documento &d,
                          const std::optional<Produttore> &produttore,
                          const AcquistoOlio::Frantoio &frantoio, const QString &campagna);

// The summary listing: its query (the document's `ID` bound), columns and two-line title (the
// listing's mill line above it names the mill).
QString sqlRiepilogo();
LayoutTabulato layoutRiepilogo();
QString titoloRiepilogo(const std::optional<Produttore> &produttore,
                        const AcquistoOlio::Documento &d);

enum class Esito {
    Stampato,         // what was asked went out
    NonStampato,      // a print did not go out (the user has been told)
    DocumentoAssente, // no document with that ID: nothing printed (the user has been told)
    SenzaRicevute,    // the summary was asked for and the document gathers no receipt
};

// Prints document `id` when `conDocumento` (under the self-invoice's or the invoice's print
// code) and then, when `conRiepilogo`, the summary of its receipts with the settings of its
// print code (upright on a fresh installation, as it is narrow); to the preview when
// `anteprima`.
Esito stampa(db::Database &db, qint64 id, bool conDocumento, bool conRiepilogo, bool anteprima);

} // namespace StampaDocAcquistoOlio
