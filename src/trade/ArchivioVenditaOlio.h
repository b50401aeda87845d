#pragma once

#include "foundation/Messaggi.h"
#include "foundation/numbering/Progressivi.h"
#include "trade/DocumentoVenditaOlio.h"

#include <QString>
#include <QStringList>
#include <QtGlobal>
#include <optional>
#include <vector>

namespace db {
class Database;
}

// The stored oil sale documents as their archive browses and corrects them. Browsing reads and
// computes nothing; a correction of the header is checked and written in one transaction with
// its totals recomputed, the rows' copies of number and date kept in step and a changed number,
// date or kind carried into the series; rows are added and removed each in one transaction with
// the header's totals; a delete releases the number and frees the transport documents the
// invoice took. A document exported to the accounts is neither changed nor deleted.
namespace ArchivioVenditaOlio {

// The documents' `ID`s by date, then number.
std::vector<qint64> elenco(db::Database &db);
// The first document, in that order, with number `numero` (whatever its kind).
std::optional<qint64> perNumero(db::Database &db, qint64 numero);
// The kind of stored document `id` as the counter names it ("Fattura", "Ricevuta",
// "Corrispettivo"); "Fattura" for a document stored without one or not found.
QString tipoDocumento(db::Database &db, qint64 id);

// Sets `TotOlio` to the sum of the rows' `Qta` by `IDFattura` where it differs, in one
// statement; the documents changed.
int allineaTotOlio(db::Database &db);

// The shared list of the documents: number, date, buyer, reason, oil, taxable amount, VAT,
// total and the hidden ID, by date, number and ID; the count and the sums as footers (columns
// 0 to 7), the oil's after `TotOlio` is realigned with the rows.
struct Lista
{
    QString sql;
    QStringList piedi;
};
Lista lista(db::Database &db);

// The draft of stored document `d` as the edit boxes show it.
DocumentoVenditaOlio::Bozza bozzaDa(const DocumentoVenditaOlio::Documento &d);

// The totals the header stores for its rows, rate and mark.
DocumentoVenditaOlio::Totali totali(const DocumentoVenditaOlio::Documento &d);

struct Esito
{
    bool salvato = false;
    QString messaggio; // why nothing changed, or what the user should know
};

// Corrects the header of document `id` with `b` (its rows are the stored ones): checks, then in
// one transaction the number, date or kind through their series, the header with the totals and
// `TotOlio` recomputed, the rows' number, date and rate. A number that would leave numbers of
// the series without a document is asked about first (Progressivi::correggiChiedendo, default
// No); a "No" changes nothing and leaves `messaggio` empty.
Esito correggi(db::Database &db, qint64 id, const DocumentoVenditaOlio::Bozza &b,
               Messaggi &messaggi = Messaggi::corrente());

// Adds a row drawn from a tank ("SI") to document `id`, with its own row `ID` and lot by the
// shared rule, and stores the totals; one transaction, in which the row's bounds and its tank's
// stock are checked (DocumentoVenditaOlio::controllaRiga): above them nothing is written.
Esito aggiungiRiga(db::Database &db, qint64 id, const DocumentoVenditaOlio::Riga &r);
// Removes row `idRiga` of document `id` and stores the totals; one transaction.
Esito eliminaRiga(db::Database &db, qint64 id, qint64 idRiga);

// Deletes document `id` with its rows, releases its number and frees the transport documents it
// took (`Fatturato` false, `IDFattura` emptied); one transaction.
Esito elimina(db::Database &db, qint64 id);

} // namespace ArchivioVenditaOlio
