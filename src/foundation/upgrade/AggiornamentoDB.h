#pragma once

#include "foundation/upgrade/Archivi.h"

#include <QString>
#include <functional>

namespace db {
class Database;
}

// The schema upgrade chain: takes a season archive from the version its table `VERSIONE`
// records to `Archivi::VersioneCorrente`, step by step.
namespace AggiornamentoDB {

enum class Esito {
    GiaAggiornato,      // the archive already records the current version: nothing done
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
// current one is not written to (VersioneSuccessiva). `percorso` is the archive's path, which
// some data parts use to find their mill's folder.
Risultato AggiornaFrantoio(db::Database &db, const Avanzamento &avanzamento = {},
                           int versioneObiettivo = Archivi::VersioneCorrente);

// The same on the archive file at `percorso`, through a connection of its own that is closed
// on return. `attesaMs` is how long to wait for other workstations before giving up.
Risultato AggiornaFrantoio(const QString &percorso, const Avanzamento &avanzamento = {},
                           int versioneObiettivo = Archivi::VersioneCorrente, int attesaMs = 2000);

// The message shown for an archive above the current version, with the error icon and the title
// "Frantoio".
QString MessaggioVersioneSuccessiva();

} // namespace AggiornamentoDB
