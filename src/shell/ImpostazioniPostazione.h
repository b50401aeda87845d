#pragma once

#include "foundation/schede/ArchivioSchede.h"

#include <QDate>
#include <QString>
#include <optional>
#include <vector>

namespace db {
class Database;
}

// The working date of the running program, as the working-date window changes it.
namespace ModificaData {

// The date a "dd/mm/yyyy" box holds, or nothing for a box left incomplete or no calendar date.
std::optional<QDate> Leggi(const QString &testo);
// The box's date moved by `giorni`, written "dd/mm/yyyy"; nothing while the box holds no date
// (the day buttons and keys then leave it as it is).
std::optional<QString> Sposta(const QString &testo, int giorni);

} // namespace ModificaData

// The names of the workstations (`Alias_Terminali` of the base archive), kept by the terminals
// window; the login copies the alias of the number it registers into `Terminali`.
namespace AliasTerminali {

struct Riga
{
    qint64 rowid = 0; // 0 for a row not stored yet
    QVariant numero;  // as typed until stored, then the whole number
    QVariant alias;
};

std::vector<Riga> Leggi(db::Database &base);
// Writes the row (new when rowid is 0) in one transaction. A terminal number that is no whole
// number greater than 0, or that another row already has, is refused with a message naming it;
// nothing is written and the row keeps what was typed. On success the row holds what was stored.
EsitoScheda Scrivi(db::Database &base, Riga &riga);
EsitoEliminazione Elimina(db::Database &base, qint64 rowid);

} // namespace AliasTerminali
