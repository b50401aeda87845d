#pragma once

#include "foundation/ArchivioAperto.h"

#include <QString>
#include <vector>

namespace db {
class Database;
}

// The seasons of a mill: the current one, the archive <mill>.tvr in the archive folder, and
// every closed one, a copy <y1>_<y2>.tvr in the mill's own folder.
namespace Campagne {

// The mill's folder for its closed seasons: the folder of the archive folder whose name is
// `nomeFrantoio` in any letter case; when there is none, the path it is to be created at (the
// mill's name as it is). Ends without separator.
QString CartellaFrantoio(const QString &percorsoArchivi, const QString &nomeFrantoio);

// The closed seasons found in a mill's folder: every file (hidden ones included, folders not)
// whose name ends in ".tvr" in any letter case, as the name without its extension in
// capitals, newest season first. A missing folder gives none.
struct Stagione
{
    QString testo;    // "2015_2016"
    QString archivio; // the file relative to the archive folder: "Rossi/2015_2016.tvr"
};
std::vector<Stagione> ElencoChiuse(const QString &percorsoArchivi, const QString &nomeFrantoio);

// The text of the current season's item: its season when the season is open ("APERTA"),
// "CAMPAGNA CORRENTE CHIUSA" otherwise. Reads `Parametri` of the mill's current archive.
QString TestoCorrente(db::Database &corrente);

// The current archive of a mill: "<mill>.tvr" as the archive folder holds it (any letter
// case), relative to the archive folder; in single-archive operation "TORCHIVAR.tvr".
QString ArchivioCorrente(const QString &percorsoArchivi, const QString &nomeFrantoio);

// What to open for the current season and for a closed one: the mill stays the same.
ArchivioAperto::Scelta SceltaCorrente(const QString &percorsoArchivi, const QString &nomeFrantoio);
ArchivioAperto::Scelta SceltaChiusa(const QString &nomeFrantoio, const Stagione &stagione);

} // namespace Campagne
