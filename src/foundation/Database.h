#pragma once

#include "foundation/db/Database.h"

#include <QString>

// Opening of a season archive.
namespace Database {

// Opens the archive file `percorso` shared and read-write and checks that it is an SQLite
// database that can be read. Never creates a file: a missing file, a folder, a file locked by
// another workstation beyond `attesaMs`, or a file that is no database throws db::DbError
// whose message says which and names the file. The caller keeps the connection (the shell puts
// it in DatabaseCampagna).
db::DatabasePtr ApriDatabase(const QString &percorso, int attesaMs = 10000);

} // namespace Database
