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

// The name a season close gives its copy until the close is committed: the season's name
// followed by ".provvisoria" ("2015_2016.tvr.provvisoria"). A close stopped before its commit
// leaves only such a name behind, never one that looks like a closed season.
QString NomeProvvisorio(const QString &nomeCopia);

// The closed seasons found in a mill's folder: every file (hidden ones included, folders not)
// whose name ends in ".tvr" in any letter case, as the name without its extension in
// capitals, newest season first. A copy named as a season ("2015_2016.tvr") is listed only
// when its season comes before `campagnaCorrente` ("2016/2017", the mill's current season):
// a copy of the current season or a later one is not a closed season. A copy still under its
// provisional name is listed, by its season's name, when its season is closed and no copy of
// that season has its name yet (a close stopped between its commit and the renaming). With a
// current season that is not "yyyy/yyyy" every ".tvr" file is listed. A missing folder gives
// none.
struct Stagione
{
    QString testo;    // "2015_2016"
    QString archivio; // the file relative to the archive folder: "Rossi/2015_2016.tvr"
};
std::vector<Stagione> ElencoChiuse(const QString &percorsoArchivi, const QString &nomeFrantoio,
                                   const QString &campagnaCorrente);

// The season an archive holds ("2015/2016"): `CampagnaOlearia` of its `Parametri`, empty when
// missing.
QString Campagna(db::Database &archivio);

// The text of the current season's item: its season when the season is open ("APERTA"),
// "CAMPAGNA CORRENTE CHIUSA" otherwise. Reads `Parametri` of the mill's current archive.
QString TestoCorrente(db::Database &corrente);

// The current archive of a mill: "<mill>.tvr" as the archive folder holds it (any letter
// case), relative to the archive folder; in single-archive operation "TORCHIVAR.tvr".
QString ArchivioCorrente(const QString &percorsoArchivi, const QString &nomeFrantoio);

// What to open for the current season and for a closed one: the mill stays the same. A closed
// one names the mill's current archive too, whose SIAN series its sends go on.
ArchivioAperto::Scelta SceltaCorrente(const QString &percorsoArchivi, const QString &nomeFrantoio);
ArchivioAperto::Scelta SceltaChiusa(const QString &percorsoArchivi, const QString &nomeFrantoio,
                                    const QString &archivio);

} // namespace Campagne
