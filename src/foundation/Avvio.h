#pragma once

#include "foundation/ArchivioAperto.h"
#include "foundation/Globali.h"

#include <QString>

class Messaggi;

// The start routine's logic (the windows are the shell's): the archive folders from
// Config.ini, the start values of the working state, the archive of the mill, and the orderly
// exit's removal of this workstation from `Terminali`.
namespace Avvio {

struct Cartelle
{
    bool valide = false;
    QString PercorsoArchivi;   // ends with a separator
    QString PercorsoProgramma; // PercorsoArchivi less its last 8 characters ("frantoi/")
    QString errore;            // why the configured folder was refused, when not valide
    bool daScrivere = false;   // the default was used and must be written back to Config.ini
};

// The folders from the value of [ARCHIVI] Percorso_Archivi_Base and the program folder.
// Empty value: the program folder followed by "frantoi" and a separator (to be written back).
// A relative value is a folder inside the program folder (as ValoreConfig writes it), so that a
// program folder copied elsewhere uses its own archives; an absolute one is taken as it is.
// A value too short to cut "frantoi/" from is refused with a message.
Cartelle CalcolaCartelle(const QString &valoreConfig, const QString &cartellaProgramma);

// The value Config.ini keeps for the archive folder `percorsoArchivi` (absolute, ending with a
// separator): relative to `cartellaProgramma` when it lies inside it ("frantoi/"), otherwise
// the folder as it is (another disk, a network share).
QString ValoreConfig(const QString &percorsoArchivi, const QString &cartellaProgramma);

// Whether a start in `cartellaProgramma` is the installation's first: there is no Config.ini
// (whatever it holds, even nothing, it was written by an earlier start or by hand) and the
// folder holds no archive (no base archive "archivio.tvr" and no ".tvr" file in its archive
// folder "frantoi", in any letter case). A lost or damaged Config.ini of an installation whose
// archives are elsewhere must not be taken for a first start: new empty archives would be
// made and the day's work would go into them.
bool PrimoAvvio(const QString &cartellaProgramma);

// Reads Config.ini, settles PercorsoArchivi and PercorsoProgramma in `stato` and reads
// ModalitaMultiFrantoio. With no archive folder in Config.ini: on the first start (PrimoAvvio)
// the default folder is taken and written back; on any other start both folders are left
// empty, for the start to say that the archive folder is not configured. Shows the reason and
// returns false when the configured folder is refused (the program cannot start then).
// `primoAvvio`, when given, says whether this is the first start: only then may the start
// create the archive folder and archives by itself.
bool SistemaCartelle(GLOBALI::StatoLavoro &stato, Messaggi &messaggi, bool *primoAvvio = nullptr);

// The installation setting of several-mills operation: Config.ini [ARCHIVI]
// "ModalitaMultiFrantoio", "1" or "SI" for true; missing means single-archive operation.
bool LeggiModalitaMultiFrantoio();

// The values the main window sets when it loads: print defaults, tabulato.txt in the program
// folder, line "A", and the printer given (the default printer, which the UI layer knows).
void ValoriInizialiFinestraPrincipale(GLOBALI::StatoLavoro &stato,
                                      const QString &stampantePredefinita);

// The archive of a mill: empty `nomeFrantoio` is single-archive operation ("TORCHIVAR.tvr").
QString NomeArchivio(const QString &nomeFrantoio);

// The current season of a mill: empty `nomeFrantoio` is single-archive operation (mill
// "TORCHIVAR", file "TORCHIVAR.tvr"); otherwise the mill is the name in capitals and the file
// is `file` (the archive as the folder spells it, less ".tvr"), or the name when `file` is
// empty.
ArchivioAperto::Scelta ArchivioCorrente(const QString &nomeFrantoio, const QString &file = {});

// Opens the archive `scelta.archivio` at PercorsoArchivi and makes it the open archive of
// `archivio` (which sets DatabaseCampagna, ArchivioCampagna, NomeFrantoio and CampagnaStorica
// and has the contexts that follow it rebuilt), then sets CampagnaCorrente and
// StatoCampagnaCorrente from its `Parametri`. Throws db::DbError when the archive cannot be
// opened or its settings cannot be read; the archive open before stays open then.
void ApriArchivioFrantoio(GLOBALI::StatoLavoro &stato, const ArchivioAperto::Scelta &scelta,
                          ArchivioAperto &archivio);

// The orderly exit's data part: removes the first row of `Terminali` in the base archive
// (`percorsoProgramma` + "archivio.tvr") whose Nterminale is `numeroTerminale`. Every error is
// ignored (missing archive, missing row, a terminal number that is no number), so the exit
// always goes on. Returns true when a row was removed.
bool RimuoviTerminale(const QString &percorsoProgramma, const QString &numeroTerminale);

} // namespace Avvio

namespace GLOBALI {
// The orderly exit's data part for the working state: RimuoviTerminale of this workstation.
// The shell then closes every window and ends the process.
void ChiudiProgramma(const StatoLavoro &stato = GLOBALI::stato());
} // namespace GLOBALI
