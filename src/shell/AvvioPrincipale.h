#pragma once

#include "foundation/Globali.h"
#include "foundation/db/Database.h"
#include "foundation/upgrade/AggiornamentoDB.h"

#include <QString>
#include <QVariant>
#include <functional>

class ContestoParametri;

// The main window's start-up, apart from the window: what a fresh installation needs, the
// opening and upgrade of the season archive, and the texts the window shows.
namespace AvvioPrincipale {

// The base archive's path: PercorsoProgramma followed by "archivio.tvr".
QString PercorsoArchivioBase(const GLOBALI::StatoLavoro &stato);

// A fresh installation needs no file from anywhere: creates the archive folder and the base
// archive when missing, and in single-archive operation the season archive "TORCHIVAR.tvr"
// from the base archive's template. Throws std::runtime_error / db::DbError with an Italian
// message when a file cannot be made.
void PreparaArchivi(const GLOBALI::StatoLavoro &stato);

// Takes the archive at a path to the current schema version and says how it went (the upgrade
// window in the program, the driver alone in tests).
using Aggiornatore = std::function<AggiornamentoDB::Risultato(const QString &percorso)>;

// Opens the archive of `nomeFrantoio` (empty: the single archive): the previous connection is
// let go, the archive is taken to the current schema version by `aggiorna`, then opened as
// DatabaseCampagna with its `Parametri` loaded. An archive of a newer program is used unchanged.
// False, with nothing open, when the upgrade failed or could not run (the aggiornatore has told
// the user); throws db::DbError when the archive cannot be opened.
bool ApriEAggiorna(GLOBALI::StatoLavoro &stato, const QString &nomeFrantoio,
                   ContestoParametri &parametri, const Aggiornatore &aggiorna);

// `InfoFrantoio.RagioneSociale` of the archive, Null read as empty text.
QString RagioneSociale(db::Database &db);

// The SIAN reminder: "Scadenza invio SIAN: " and the date six days after the last submission,
// or empty text when `DataUltimoInvioSian` holds no date.
QString PromemoriaSian(const QVariant &dataUltimoInvioSian);

// Whether a season state lets the season's work go on.
bool CampagnaAperta(const QString &statoCampagna);

// Re-reads STATOCAMPAGNA and CampagnaOlearia of the open archive into `stato` and `parametri`.
void RileggiStatoCampagna(GLOBALI::StatoLavoro &stato, ContestoParametri &parametri);

} // namespace AvvioPrincipale
