#pragma once

#include "foundation/db/Database.h"

#include <QDate>
#include <QString>
#include <memory>

// The working state of the program: set by the shell at start-up and login, read everywhere.
// Logic functions take what they need as parameters; windows read it here and pass it on.
namespace GLOBALI {

struct StatoLavoro
{
    // Folders, both ending with a separator.
    QString PercorsoArchivi;
    QString PercorsoProgramma;

    QString ArchivioCampagna; // file name of the open season archive within PercorsoArchivi
    QString NomeFrantoio;
    QString CampagnaCorrente;
    QString StatoCampagnaCorrente;
    bool CampagnaStorica = false;
    // The open season archive: written only by ArchivioAperto, which owns it and closes it
    // when another archive opens. Use it for the action under way; never keep a copy.
    std::shared_ptr<db::Database> DatabaseCampagna;

    QDate DataLavoro;
    QString NumeroTerminale;
    bool ModalitaMultiFrantoio = false;

    // Values left by modal windows for their callers.
    QString CodiceScelto;
    QString CausaleScarico;
    QString NumeroTrovato;
    QString LineaMolitura;
    // The fiscal code of the calculator's last calculation since the start; never cleared.
    QString CodiceFiscaleCalcolato;

    // Print state of the current print.
    QString StampanteCorrente;
    QString FontStampa;
    QString DimensioneFont;
    QString OrientamentoStampa;
    QString CopieStampa;
    int CopieStampaDiretta = 1;
    QString IntestazioneStampa;
    QString TipoStampa;
    QString FileStampaGrafica;
    QString RighePerPagina;
    bool ModoAnteprima = false;
    QString FileTabulato;
};

// The one working state of the process.
StatoLavoro &stato();
// Puts every value back to its start value (an empty state); tests call it between cases.
void reimposta();

} // namespace GLOBALI
