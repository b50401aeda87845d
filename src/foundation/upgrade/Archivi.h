#pragma once

#include <QDate>
#include <QString>

// The archives of a mill: the base archive `archivio.tvr` that the program creates by itself on
// first start, and the season archives made from it.
namespace Archivi {

// The schema version this program works with.
constexpr int VersioneCorrente = 443;

// Creates the base archive archivio.tvr (base tables + the season tables at the template's
// baseline version + template data) at `percorso`. Throws db::DbError / std::runtime_error with
// an Italian message on failure; a half-written file is removed.
void CreaArchivioBase(const QString &percorso);

// Gives the base archive at `percorso` the base tables, fields and indexes it lacks (an archive
// made by an older program). Throws db::DbError when the archive cannot be opened or written.
void CompletaArchivioBase(const QString &percorso);

// A new season archive at `destinazione`: the base archive copied, then taken by the upgrade
// chain to the current version. Throws std::runtime_error with an Italian message when the base
// archive is missing, the destination exists or the upgrade fails (the destination is removed).
void NuovoArchivioCampagna(const QString &percorsoBase, const QString &destinazione);

// The olive season that `data` falls in ("2024/2025"): August to December belong to the first
// year of a season, January to July to the second.
QString CampagnaDellaData(const QDate &data);

} // namespace Archivi
