#pragma once

#include <QString>
#include <QStringList>

namespace db {

// The damage check of an archive file (the engine's quick check, every page read once) run on a
// connection of its own in a thread of its own, so that opening a large archive does not wait
// for a read of the whole file.
//
// From its start every connection this process opens on the file for writing waits for its
// outcome before it runs a statement that writes; once it has found a damaged page (or could
// not read the file) every commit of such a connection is turned into a rollback and reported
// as DbError SQLITE_CORRUPT naming the file. So nothing is written into a damaged archive, as when
// the check ran before the opening. Reading goes on meanwhile: the engine refuses by itself a page
// it finds damaged.
class ControlloDanni
{
public:
    // Starts the check of the file `path` (in place of one that was started before on it).
    static void avvia(const QString &path);
    // Waits for the check of `path` and returns what it found: empty when every page is whole
    // or no check was started on the file.
    static QStringList esito(const QString &path);
};

} // namespace db
