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

// What the first start makes (Avvio::PrimoAvvio): the archive folder and the base archive when
// missing, and in single-archive operation the season archive "TORCHIVAR.tvr" from the base
// archive's template. Throws std::runtime_error / db::DbError with an Italian message when a
// file cannot be made. Any later start goes through PreparaAvvio, which makes nothing.
void PreparaArchivi(const GLOBALI::StatoLavoro &stato);

// What a start after the first finds missing of what it cannot do without: the archive folder
// not configured (empty PercorsoArchivi), the archive folder or the base archive missing, or
// the base archive damaged (Database::DannoArchivioBase), as a message naming it; empty when
// all is there. A missing one is never made again by itself (a share not mounted, a copied
// installation would get new empty archives, and the day's work would go into the wrong one).
QString ArchiviMancanti(const GLOBALI::StatoLavoro &stato);

// Until the archive folder and the base archive are there: tells the user what is missing and
// lets them retry, choose the folder (`scegliCartella`, which writes Config.ini) or exit.
// After a retry or a choice the folders are read again from Config.ini (when it names a valid
// one), as a start reads them. False when the user chose to exit. Without `scegliCartella`
// the choice is between retrying and exiting. Creates nothing.
bool AttendiArchivi(GLOBALI::StatoLavoro &stato, Messaggi &messaggi,
                    const std::function<void()> &scegliCartella);

// Until the season archive `archivio` (a file inside PercorsoArchivi) is there: says it is
// missing, by its path, and lets the user retry, choose the archive folder (`scegliCartella`,
// the folders are then read again as AttendiArchivi reads them), create a new empty season in
// its place (asked again, No by default: the work of the missing archive is not in it) or
// exit. True when the archive is there, found or made; false when the user chose to exit.
// Without `scegliCartella` there is no folder choice.
bool AttendiArchivioCampagna(GLOBALI::StatoLavoro &stato, const QString &archivio,
                             Messaggi &messaggi, const std::function<void()> &scegliCartella);

// The archives of a start, before the login. The first start (`primoAvvio`, see
// Avvio::SistemaCartelle) makes them (PreparaArchivi). Any other start makes nothing: it waits
// for the archive folder and the base archive (AttendiArchivi), gives the base archive the
// tables an older program did not make, and in single-archive operation waits for the season
// archive (AttendiArchivioCampagna). False when the user chose to exit. Throws
// std::runtime_error / db::DbError with an Italian message when a file cannot be made.
bool PreparaAvvio(GLOBALI::StatoLavoro &stato, bool primoAvvio, Messaggi &messaggi,
                  const std::function<void()> &scegliCartella);

// Takes the archive at a path to the current schema version and says how it went (the upgrade
// window in the program, the driver alone in tests).
using Aggiornatore = std::function<AggiornamentoDB::Risultato(const QString &percorso)>;

// Opens the archive `scelta` as the open archive of `archivio`: the archive open before is
// closed first (its windows close on `inChiusura`; the upgrade needs the file to itself), the
// new one is checked for damage (Database::ControllaAllApertura) before anything writes into it,
// taken to the current schema version by `aggiorna`, then opened (see
// Avvio::ApriArchivioFrantoio). An archive of a newer program is used unchanged. False, with
// nothing open, when the upgrade failed or could not run (the aggiornatore has told the user);
// throws db::DbError when the archive cannot be opened, with nothing open: a damaged one with
// the message of ArchivioDanneggiato.
bool ApriEAggiorna(GLOBALI::StatoLavoro &stato, ArchivioAperto::Scelta scelta,
                   ArchivioAperto &archivio, const Aggiornatore &aggiorna);

// What a damaged archive `scelta` calls for: it must be restored from a copy; the copies of the
// mill's closed seasons are named, with the folder they are in.
QString ArchivioDanneggiato(const GLOBALI::StatoLavoro &stato,
                            const ArchivioAperto::Scelta &scelta);

enum class EsitoApertura {
    Aperto,    // the archive is open
    NonAperto, // it could not be opened, the user has been told; nothing is open
    Uscita     // the user chose to exit the program
};

// Opens the season archive `scelta` as the main window does: waits for the current season's
// archive while it is missing (AttendiArchivioCampagna; a closed season's copy is not waited
// for), then ApriEAggiorna; an archive that cannot be opened is reported
// through `messaggi` ("Impossibile aprire l'archivio della campagna: " and why) and written to
// Error.log.
EsitoApertura ApriCampagna(GLOBALI::StatoLavoro &stato, const ArchivioAperto::Scelta &scelta,
                           ArchivioAperto &archivio, const Aggiornatore &aggiorna,
                           Messaggi &messaggi, const std::function<void()> &scegliCartella);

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

// The season as the status bar shows it: "2015/2016", and "2015/2016 - campagna chiusa" while
// a closed season's copy is open, so that it never looks like the current one.
QString CampagnaDaMostrare(const GLOBALI::StatoLavoro &stato);
// The main window's title: "Torchivar", followed by the season while a closed one is open.
QString TitoloPrincipale(const GLOBALI::StatoLavoro &stato);

// Re-reads STATOCAMPAGNA and CampagnaOlearia of the open archive into `stato` and `parametri`.
void RileggiStatoCampagna(GLOBALI::StatoLavoro &stato, ContestoParametri &parametri);

} // namespace AvvioPrincipale
