#pragma once

#include <QString>

#include <set>
#include <vector>

namespace db {
class Database;
}

// One lot, one fee: the milling fee of a lot is charged by one document only, a milling invoice
// (the batch of a period or the invoice of one lot after its processing declaration) or a
// fiscal receipt. A producer flagged for receipts (`RicevutaFiscale` or `Occasionale`) is
// charged by the receipts, any other producer by the invoices; and a run leaves out every lot
// the other document already charged. Each store reads the lot again inside its own write
// transaction (`stato`), so that two workstations cannot charge one lot twice.
namespace CompensoMolitura {

// SQL conditions on the lots' table under alias `m`: the lot carries no milling invoice mark
// (`FATTURAMOLITURA` empty, "0" or "NO"), and no fiscal receipt (`IDRicevutaFiscale` empty or 0).
QString senzaFattura(const QString &m);
QString senzaRicevuta(const QString &m);
// SQL condition on the producers' table under alias `p`: the producer is paid by receipt.
QString aRicevuta(const QString &p);

// Whether producer `codice` is paid by receipt: a registry row of his code is flagged, as the
// receipts run selects him (`aRicevuta`). False when the registry has none.
bool produttoreARicevuta(db::Database &db, qint64 codice);

// What charges the fee of a lot as the archive holds it now.
enum class Stato {
    DaAddebitare, // neither an invoice nor a receipt
    Fatturato,    // a milling invoice
    Ricevuta,     // a fiscal receipt
    Mancante      // the lot is no longer in the archive
};
Stato stato(db::Database &db, qint64 nMovimento);

// Why lot `nMovimento` cannot be charged again ("" for a lot still to charge), for the reports
// of the runs: "il lotto 3 è già addebitato con la fattura di molitura n. 3".
QString motivo(db::Database &db, qint64 nMovimento, Stato stato);

// One lot's pomace, one document. The pomace a producer left at the mill is either charged on
// the pomace row of his milling invoice or fiscal receipt, or paid by a pomace hand-over
// document (the self-invoice, its receipt form, the producer's invoice): the first document
// stored takes it, and the other leaves it out. Each store reads the lots again inside its
// write transaction, so two workstations cannot put one lot's pomace on both.

// SQL condition on the lots' table (fields prefixed with `m` and a point; the table's own name
// when `m` is empty): the lot is still to pay by a hand-over document, not marked by one
// (`FATTURACESSIONESANSA` exactly "NO") and not linked to a producers' receipt
// (`IDRICEVUTAPRODUTTORE` Null or 0).
QString cessioneDaPagare(const QString &m = {});
// SQL condition on the lots' table, prefixed as above: a hand-over document has paid the lot
// (`FATTURACESSIONESANSA` holds a mark other than "NO", or a producers' receipt is linked). A
// lot never marked either way (an empty field) is not.
QString sansaCeduta(const QString &m = {});
// SQL condition on the lots' table, prefixed as above: the lot's pomace left at the mill is on
// the pomace row of the milling invoice or the fiscal receipt that charged the lot.
QString sansaAddebitata(const QString &m = {});

// SQL condition on the lots' table, prefixed as above: a pomace return document gave the lot's
// pomace back to its producer (`NDDTRITIROSANSA` holds its number).
QString sansaRestituita(const QString &m = {});
// SQL condition on the lots' table, prefixed as above: the lot's pomace is still left at the mill
// and on no document: not withdrawn ("Sansa Ritirata" "NO"), paid by no hand-over document,
// charged by no milling document's pomace row and returned by no return document. Only such
// pomace may a return document give back.
QString sansaLibera(const QString &m = {});

// Whether some of `lotti`, whose pomace a hand-over document is about to pay, no longer has it
// free for it: on a milling document's pomace row, or returned to its producer (no longer left
// at the mill, or on a return document).
bool sansaGiaAddebitata(db::Database &db, const std::vector<qint64> &lotti);

// Those of `lotti` for which `condizione` (SQL over the lots' table as "m", the program's own
// text, never typed input) holds, read by lot number a few hundred at a time.
std::set<qint64> lottiDove(db::Database &db, const std::vector<qint64> &lotti,
                           const QString &condizione);

} // namespace CompensoMolitura
