#pragma once

#include "foundation/upgrade/Archivi.h"
#include "foundation/upgrade/SchemaArchivi.h"

#include <QString>
#include <QStringList>
#include <functional>
#include <vector>

namespace db {
class Database;
}

// The schema upgrade chain: takes a season archive from the version its table `VERSIONE`
// records to `Archivi::VersioneCorrente`, step by step, and gives an archive already at that
// version what the current version declares and it lacks.
namespace AggiornamentoDB {

enum class Esito {
    GiaAggiornato,      // the archive already records the current version (see `completato`)
    Aggiornato,         // the steps ran and the current version is recorded
    VersioneSuccessiva, // the archive was written by a newer program: left untouched
    Occupato,           // another workstation holds the archive: nothing done, retry later
    Fallito             // a step failed: rolled back, the archive keeps the last whole step
};

struct Risultato
{
    Esito esito = Esito::Fallito;
    int versioneIniziale = 0;
    int versioneFinale = 0;
    // For Fallito and Occupato: what went wrong, in Italian, ready to show.
    QString messaggio;
    // GiaAggiornato: the archive lacked declared tables, fields or indexes, now added.
    bool completato = false;
    // What the user must be told although the archive opens, in Italian, one line each: unique
    // indexes that the archive's rows break, made as plain indexes.
    QStringList note;
};

// Receives every status text of the upgrade ("Aggiunto il DB_CAMPO ...", "Aggiornamento Dati
// ver 310", ...), as the upgrade window's status line shows them.
using Avanzamento = std::function<void(const QString &stato)>;

// The version a `Versione` text stands for: the number its leading digits give (leading blanks
// skipped); 0 for an empty text or one that does not begin with a digit.
int VersioneDaTesto(const QString &testo);
// The version recorded in `VERSIONE` (0 when the table has no row).
int LeggiVersione(db::Database &db);

// The driver. Runs, in ascending order, every step whose number is above the recorded version
// and not above `versioneObiettivo` (tests stop the chain part way), each step in its own
// transaction with its version written last, then records `versioneObiettivo` when it is the
// current version. The whole upgrade holds the archive exclusively: when another connection
// uses it, nothing is done and the result is Occupato. An archive recording a version above the
// current one is not written to (VersioneSuccessiva). An archive at the current version gets
// CompletaVersioneCorrente with the declared schema of SchemaArchivi.
Risultato AggiornaFrantoio(db::Database &db, const Avanzamento &avanzamento = {},
                           int versioneObiettivo = Archivi::VersioneCorrente);

// The same on the archive file at `percorso`, through a connection of its own that is closed
// on return. `attesaMs` is how long to wait for other workstations before giving up.
Risultato AggiornaFrantoio(const QString &percorso, const Avanzamento &avanzamento = {},
                           int versioneObiettivo = Archivi::VersioneCorrente, int attesaMs = 2000);

// Adds to an archive that records the current version the tables, fields and indexes of
// `tabelle` and `indici` it lacks, and drops the retired indexes of `dismessi` it holds, in one
// exclusive transaction, without writing the version, removing or retyping anything else, or
// touching a row. An archive that lacks nothing is only read
// (its file stays as it was). GiaAggiornato (`completato` when something was added, `note` for
// unique indexes made plain), Occupato or Fallito (rolled back whole).
Risultato CompletaVersioneCorrente(db::Database &db,
                                   const std::vector<SchemaArchivi::DefTabella> &tabelle,
                                   const std::vector<SchemaArchivi::DefIndice> &indici,
                                   const Avanzamento &avanzamento = {},
                                   const QStringList &dismessi = {});

// The message shown for an archive above the current version, with the error icon and the
// program's title "Torchivar".
QString MessaggioVersioneSuccessiva();

// The message for an archive that another workstation holds so that it cannot be taken for
// itself now.
QString MessaggioArchivioOccupato();

} // namespace AggiornamentoDB
