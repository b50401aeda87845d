#pragma once

#include "invoicing/CorsaStampa.h"
#include "trade/AcquistoOlive.h"

#include <QString>
#include <optional>
#include <vector>

namespace db {
class Database;
}

// The archives of the olive purchase receipts and documents: their order, deletion (the number
// released and the references on the lot cleared, in one transaction) and the receipt's
// quantity change.
namespace AcquistoOliveArchivi {

inline const QString MessaggioFatturata =
    QStringLiteral("Ricevuta già fatturata: modifica non apportata");

// The receipts by date, then number (rowids).
std::vector<qint64> ricevute(db::Database &db);
// The documents of `tipo` by date, then number (rowids).
std::vector<qint64> documenti(db::Database &db, const QString &tipo);

// Deletes receipt `id`: refused (MessaggioFatturata) when billed; otherwise the receipt, its
// number released, and the references naming it on its lot and weighings cleared. Empty text
// when deleted.
QString eliminaRicevuta(db::Database &db, qint64 id);

// The new quantity an answer asks for: the answer's leading number (point as decimal mark),
// rounded to a whole number half to even; nothing when it is not above 0 or equals the
// current quantity (also read and rounded so).
std::optional<qint64> quantitaDaRisposta(const QString &risposta, const QString &attuale);
// Writes the receipt's new quantity; refused (MessaggioFatturata) when billed.
QString cambiaQuantita(db::Database &db, qint64 id, qint64 quantita);

// Deletes document `id` in one transaction: a self-invoice's number released; for a document
// made at purchase (NMovimento) the references naming it on the lot and its weighings cleared.
void eliminaDocumento(db::Database &db, qint64 id);

// Takes back, in one BEGIN IMMEDIATE transaction, the receipt or document the purchase window
// has just stored (`memorizzato`, the store's outcome) when its print failed: it goes, and the
// lot and its first weighing get back what they held before the store, so that the olives can
// be bought again; a lot or weighing another write changed since loses only its references to
// the document, as a deletion clears them. A receipt's or self-invoice's number goes back to
// its series only while nothing of the series stands above it; otherwise the document stays
// (`tenute`). A document no longer stored is neither taken back nor kept.
CorsaStampa::Ritiro ritiraAcquisto(db::Database &db, const AcquistoOlive::Esito &memorizzato);

// The receipt's print record as the archive reprints it: the mill's name with its VAT number,
// the supplier's code and name.
DocumentoStampa documentoRicevuta(const AcquistoOlive::RicevutaLetta &r,
                                  const AcquistoOlive::Fornitore &f,
                                  const AcquistoOlive::Frantoio &m);

} // namespace AcquistoOliveArchivi
