#pragma once

#include "foundation/numbering/Progressivi.h"
#include "invoicing/FatturaMolitura.h"

#include <QString>
#include <optional>
#include <vector>

namespace db {
class Database;
}

// The stored milling invoices as the archive shows, corrects, deletes and reprints them.
namespace ArchivioFattureMolitura {

// The invoices in the archive's order (date, then number): their ids, read in one query.
std::vector<qint64> elenco(db::Database &db);

// The query of the shared list: number, date, producer, taxable amount, VAT and total, by date
// and number.
QString lista();

// A stored invoice as the reprint prints it: its rows and lines as stored, the producer as the
// registry holds it now (nothing when missing), the certificate headers always.
struct Memorizzata
{
    qint64 id = 0;
    FatturaMolitura::Fattura fattura;
    std::optional<FatturaMolitura::Produttore> produttore;
};
std::optional<Memorizzata> leggi(db::Database &db, qint64 id);

// The print document of a stored invoice, with the mill's data and series of now.
DocumentoStampa documento(db::Database &db, const Memorizzata &m, const QString &serie);

// A correction of a stored invoice's number, date or producer, as typed.
struct Correzione
{
    qint64 id = 0;
    QString numero;
    QString data;
    QString produttore;
    // The numbers of the series the user agreed to leave without a document.
    std::optional<Progressivi::VuotiSerie> vuotoAmmesso;
};

// Writes a correction in one BEGIN IMMEDIATE transaction: the date must be a date, the
// producer code must name a producer, the number must be a whole number above 0 free in its
// series (the old number released, the new one registered) that leaves no number without a
// document but those agreed to. Empty when written, otherwise the refusal (nothing written).
QString correggi(db::Database &db, const Correzione &c);

// Deletes a stored invoice and releases its number; its lots (those naming it in
// `IDFatturaMolitura`) name it no longer and are to invoice again.
void elimina(db::Database &db, qint64 id);

// The advanced search's criteria the archive uses, as texts; empty means no criterion. A
// number or code that is not a number, or a date that is no whole date, matches nothing.
struct Ricerca
{
    QString numero;     // NFattura
    QString data;       // "dd/mm/yyyy": the whole day
    QString produttore; // ProduttoreID
};
// The position in `elenco` (the archive's order) of the first invoice after `corrente` that
// meets the criteria, else of the first one from the top; nothing when none does. Every
// criterion empty: the next invoice, the first after the last.
std::optional<int> cerca(db::Database &db, const std::vector<qint64> &elenco, int corrente,
                         const Ricerca &ricerca);

// The range reprint: from the current invoice (numbers of the invoices from the current one
// on, in the archive's order) up to the final number typed. The positions to print (counted
// from the current one), or the refusal "Numero Fattura Finale non valido!" for a final number
// that is not a whole number or is below the current invoice's.
struct Intervallo
{
    QString errore;
    int quante = 0;
};
Intervallo intervallo(const std::vector<qint32> &numeriDaCorrente, const QString &finale);

} // namespace ArchivioFattureMolitura
