#pragma once

#include "foundation/ArchivioAperto.h"
#include "foundation/Globali.h"
#include "foundation/db/Database.h"
#include "foundation/upgrade/AggiornamentoDB.h"

#include <QString>
#include <QVariant>
#include <functional>

class ContestoParametri;
class Messaggi;

// The main window's start-up, apart from the window: what a fresh installation needs, the
// opening and upgrade of the season archive, and the texts the window shows.
namespace AvvioPrincipale {

// The base archive's path: "archivio.tvr" in PercorsoProgramma, its name in any letter case.
QString PercorsoArchivioBase(const GLOBALI::StatoLavoro &stato);

// A fresh installation needs no file from anywhere: creates the archive folder and the base
// archive when missing, and in single-archive operation the season archive "TORCHIVAR.tvr"
// from the base archive's template. Throws std::runtime_error / db::DbError with an Italian
// message when a file cannot be made.
void PreparaArchivi(const GLOBALI::StatoLavoro &stato);

// What a start after the first finds missing of what it cannot do without: the archive folder
// or the base archive, as a message naming it; empty when both are there. A missing one is
// never made again by itself (a share not mounted, a copied installation would get new empty
// archives, and the day's work would go into the wrong one).
QString ArchiviMancanti(const GLOBALI::StatoLavoro &stato);

// Until the archive folder and the base archive are there: tells the user what is missing and
// lets them retry, choose the folder (`scegliCartella`, which writes Config.ini; the folders
// are then read again) or exit. False when the user chose to exit. Without `scegliCartella`
// the choice is between retrying and exiting. Creates nothing.
bool AttendiArchivi(GLOBALI::StatoLavoro &stato, Messaggi &messaggi,
                    const std::function<void()> &scegliCartella);

// Takes the archive at a path to the current schema version and says how it went (the upgrade
// window in the program, the driver alone in tests).
using Aggiornatore = std::function<AggiornamentoDB::Risultato(const QString &percorso)>;

// Opens the archive `scelta` as the open archive of `archivio`: the archive open before is
// closed first (its windows close on `inChiusura`; the upgrade needs the file to itself), the
// new one is taken to the current schema version by `aggiorna`, then opened (see
// Avvio::ApriArchivioFrantoio). An archive of a newer program is used unchanged. False, with
// nothing open, when the upgrade failed or could not run (the aggiornatore has told the user);
// throws db::DbError when the archive cannot be opened, with nothing open.
bool ApriEAggiorna(GLOBALI::StatoLavoro &stato, ArchivioAperto::Scelta scelta,
                   ArchivioAperto &archivio, const Aggiornatore &aggiorna);

// Writes the open mill into this workstation's row of `Terminali` in the base archive, so that
// the other workstations see which archive it has in use. Errors are ignored (the work goes on
// without the note); true when the row was written.
bool SegnaFrantoioInUso(const GLOBALI::StatoLavoro &stato);

// The mill's name for the status bar: in single-archive operation the company name of the
// mill (`InfoFrantoio.RagioneSociale`), or the mill's name while none is entered; in
// several-mills operation the mill's name.
QString NomeDaMostrare(const GLOBALI::StatoLavoro &stato, db::Database &db);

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
