#pragma once

#include "foundation/numbering/Progressivi.h"

#include <QString>
#include <QStringList>
#include <QtGlobal>
#include <optional>

namespace db {
class Database;
}

// The numbering series of the oil and olive sale documents, declared once. The three kinds of
// `FattureVenditaOlio` each have their series: invoices the invoice family's (`Fattura` and rows
// without a kind), receipts the receipt family's, takings documents always a series of their
// own whatever the unified numbering says; the olive sale documents (`DocVenditaOlive`) number
// with the invoices. A proposal is the next number of the series in its numbering year (closed
// seasons counted), never a count of the window's own.
namespace NumerazioneVenditaOlio {

enum class Tipo { Fattura, Ricevuta, Corrispettivo };

// "Fattura", "Ricevuta", "Corrispettivo", in the kind list's order.
const QStringList &tipi();
// The kind of a stored or chosen `TipoDoc` (exact text; an empty kind is an invoice, as the
// numbering counts it); nothing for any other text.
std::optional<Tipo> tipoDa(const QString &testo);
QString testo(Tipo tipo);

// A receipt and a takings document print the sum of their rows as their total, with no VAT on
// the paper: their prices are always VAT-inclusive, so that the paper shows the stored total.
bool ivaInclusaObbligata(Tipo tipo);

Progressivi::Serie serie(db::Database &db, Tipo tipo);
Progressivi::Serie serieDocVenditaOlive(db::Database &db);

qint32 proponi(db::Database &db, Tipo tipo);
qint32 GetNumeroFattura(db::Database &db);
qint32 GetNumeroRicevuta(db::Database &db);
qint32 GetNumeroCorrispettivo(db::Database &db);
// The next olive sale document number.
qint32 ProssimoNumero(db::Database &db);

// A sale or transport document's number as typed: a whole number from 1 to
// Progressivi::NumeroMassimo, spaces around it allowed; nothing otherwise.
std::optional<qint32> numeroDigitato(const QString &testo);

} // namespace NumerazioneVenditaOlio
