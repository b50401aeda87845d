#pragma once

#include "foundation/db/Database.h"

#include <QString>

// Opening of a season archive.
namespace Database {

// Opens the archive file `percorso` shared and read-write and checks that it is an SQLite
// database that can be read and written. Never creates a file: a missing file, a folder, a file
// locked by another workstation beyond `attesaMs`, a file that is no database or is damaged,
// or one that cannot be written (VerificaScrittura) throws db::DbError whose message says which
// in Italian and names the file (the engine's own words are in its context, for the log). The
// caller keeps the connection (the shell puts it in DatabaseCampagna).
db::DatabasePtr ApriDatabase(const QString &percorso, int attesaMs = 10000);

// The engine's quick check of the archive open on `archivio` (every page read once; under a
// second on a season of 50,000 lots): throws db::DbError (SQLITE_CORRUPT) naming the file
// when a page is damaged, so that nothing is ever written into a damaged archive. The engine's
// findings are in the error's context, for the log.
void ControllaIntegrita(db::Database &archivio);

// The damage check of the season archive at `percorso` as its opening runs it, before anything
// writes into it. An archive of up to `sogliaImmediato` bytes, or one whose last writer did not
// finish (its journal is still beside it: a workstation stopped while writing), is checked
// whole at once (ControllaIntegrita), throwing as it does. A larger one is opened and its
// schema read (a damaged header or schema page throws here), and its whole check then runs on a
// connection of its own (db::ControlloDanni) while the office goes on: every connection of this
// process waits for its outcome before it writes, and a damaged archive refuses the commit, so
// nothing is written into it either. Opening a season of 500,000 lots takes well under a second.
inline constexpr qint64 SogliaControlloImmediato = 32LL * 1024 * 1024;
void ControllaAllApertura(const QString &percorso,
                          qint64 sogliaImmediato = SogliaControlloImmediato);

// Why the base archive at `percorso` cannot be used although it is there, or empty text: a file
// of no bytes or with no table (the engine takes either for a new, empty database), one that is
// no database or is damaged. Reads the file only: a damaged base archive is left as it is, to
// be restored from a copy. A file that cannot be read now (locked) gives empty text: its
// opening says why.
QString DannoArchivioBase(const QString &percorso);

// Throws db::DbError (SQLITE_READONLY), naming the file, when the archive open on `archivio`
// cannot be written: a connection the engine opened for reading only (a write-protected file)
// or a folder that cannot take the engine's journal beside the file.
void VerificaScrittura(db::Database &archivio);

} // namespace Database
