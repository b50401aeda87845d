#pragma once

#include <QString>
#include <QStringList>
#include <QVariant>
#include <QtGlobal>
#include <array>
#include <optional>

namespace db {
class Database;
}

// The sums of the definitive register for third parties over its whole archive, kept as a running
// figure: `TotaliRegistroCTerzi`, one row with the archive's rows counted, the sum of each totalled
// column of `ArchivioRegistroCTerzi` in whole hundredths (so that the sum is exact whatever the
// order the rows were stored or taken away in), and the rows holding a value those cannot hold
// (`Irregolari`: a text, more than two decimals, 10^11 or more). The store of a day's rows adds
// them (Aggiungi) in its own transaction; triggers on the archive take away a deleted row and
// move a changed one in every writer's transaction; a row stored any other way leaves the count
// short, and the figure is then not used. An archive without it, or with triggers of another
// definition, gets it made and filled on opening.
namespace TotaliRegistroCTerzi {

// The totalled columns of the archive, in the register's order: olives, oil produced, oil
// withdrawn, own account, custody, fee, bought, total held, pomace obtained, ceded, returned.
inline constexpr std::size_t NumeroColonne = 11;
const std::array<const char *, NumeroColonne> &Colonne();

// Whether the archive holds the register's archive but lacks the running figure, its only row or
// one of its triggers as this version makes them. Reads the schema and the figure's table only.
bool DaCompletare(db::Database &db);

// Makes the table and triggers anew and fills the table from the archive, inside the caller's
// transaction. Does nothing on an archive without the register's archive or one of its columns.
void Completa(db::Database &db);

// Drops the figure's triggers inside the caller's transaction, on an archive Completa would make
// them for: for a run that empties the register's archive whole (the season close), which then
// makes the figure anew with Completa in the same transaction.
void TogliTrigger(db::Database &db);

// The names of the triggers Completa makes, all on `ArchivioRegistroCTerzi`.
QStringList NomiTrigger();

// Adds to the figure the archived rows whose date is within [`dal`, `al`): the rows just stored
// for a day, inside the transaction that stored them. Nothing on an archive without the figure.
void Aggiungi(db::Database &db, const QVariant &dal, const QVariant &al);

// The sums of the archived rows whose date is not within [`dal`, `al`) (bound as the archive's
// dates are: "yyyy-MM-dd"), a row without a date included: the whole archive's figure less the
// rows of the span, read through the date index. Empty when the figure does not stand for the
// rows (missing, a row it did not count, some row irregular): the caller then sums the rows.
std::optional<std::array<double, NumeroColonne>>
FuoriDalPeriodo(db::Database &db, const QVariant &dal, const QVariant &al);

} // namespace TotaliRegistroCTerzi
