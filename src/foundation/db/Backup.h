#pragma once

#include <QString>
#include <functional>

namespace db {

class Database;

// Progress of a copy: pages still to copy and pages in all.
using AvanzamentoCopia = std::function<void(int restanti, int totali)>;

// Copies the open archive `origine` to the new file `destinazione` through SQLite's online
// backup, while other connections may keep using it: the copy is written under a temporary
// name in the same folder, checked with PRAGMA integrity_check and only then renamed to
// `destinazione`, so that a failed or interrupted copy never leaves a file that looks like a
// good archive. Throws DbError with an Italian message ready to show when `destinazione`
// already exists, the copy cannot be written, the source stays locked beyond the connection's
// busy timeout, or the copy fails the check; nothing is left behind then.
//
// With `confrontaRighe` the copy must also hold, table by table, as many rows as `origine`
// holds when the copy is done (for a caller that keeps other workstations from writing
// meanwhile).
void copiaArchivio(Database &origine, const QString &destinazione,
                   const AvanzamentoCopia &avanzamento = {}, bool confrontaRighe = false);

} // namespace db
