/*
 * Makes the copied season archive the process-wide open one, after closing whatever was open and
 * resetting the global state. The destructor closes and resets again, so one test's paths and
 * archive do not reach the next.
 */
#include "ArchivioAnagrafiche.h"

#include "foundation/ArchivioAperto.h"
#include "foundation/Globali.h"

ArchivioAnagrafiche::ArchivioAnagrafiche()
{
    ArchivioAperto::corrente().chiudi();
    GLOBALI::reimposta();
    auto &stato = GLOBALI::stato();
    stato.PercorsoArchivi = cartellaArchivi();
    stato.PercorsoProgramma = percorso() + QLatin1Char('/');
    ArchivioAperto::corrente().apri(db::Database::open(archivioCampagna()),
                                    {QStringLiteral("TORCHIVAR"), QStringLiteral("torchivar.tvr")});
}

ArchivioAnagrafiche::~ArchivioAnagrafiche()
{
    ArchivioAperto::corrente().chiudi();
    GLOBALI::reimposta();
}

db::Database &ArchivioAnagrafiche::db()
{
    return ArchivioAperto::corrente().database();
}
