#pragma once

#include <QString>

namespace db {
class Database;
}

// What the About window shows: the program's version and the schema version of the open
// archive.
namespace Informazioni {

// The program's version: the schema version it works with, a blank, its release date
// ("443 24/10/2016").
QString VersioneProgramma();
// "ARCHIVI: " and `VERSIONE.Versione` of the archive (0 when the field is empty).
QString VersioneArchivi(db::Database &archivio);
// The message given in place of the system-information tool, which this platform lacks.
QString MessaggioInfoSistema();

} // namespace Informazioni
