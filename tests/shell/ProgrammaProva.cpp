/*
 * Gives a shell test its own program folder and clears the process-wide state around it. The
 * constructor closes the current archive, resets GLOBALI and empties the parameters, and only then
 * points the two paths at the test's folder; the destructor clears the same three things again.
 * Archives are copied from the templates on request, so a test may change or damage its own files
 * without touching the templates.
 */
#include "ProgrammaProva.h"

#include "foundation/ArchivioAperto.h"
#include "foundation/Globali.h"
#include "foundation/INI_File.h"
#include "foundation/Parametri.h"
#include "support/ArchivioProva.h"

#include <QDir>
#include <QFile>

namespace {
void copia(const QString &da, const QString &a)
{
    // QFile::copy does not overwrite, so an earlier copy has to go first. The copy also takes over
    // the template's permissions, hence the write permission added afterwards.
    QFile::remove(a);
    QFile::copy(da, a);
    QFile::setPermissions(a, QFile::permissions(a) | QFileDevice::WriteOwner);
}
} // namespace

QString ArchivioBaseModello()
{
    return ArchivioProva::modelloBase();
}

QString ArchivioCampagnaModello()
{
    return ArchivioProva::modelloCampagna();
}

ProgrammaProva::ProgrammaProva()
{
    ArchivioAperto::corrente().chiudi();
    GLOBALI::reimposta();
    ContestoParametri::corrente().svuota();
    auto &stato = GLOBALI::stato();
    stato.PercorsoArchivi = cartella.cartellaArchivi();
    stato.PercorsoProgramma = cartella.percorso() + QLatin1Char('/');
}

ProgrammaProva::~ProgrammaProva()
{
    ArchivioAperto::corrente().chiudi();
    ContestoParametri::corrente().svuota();
    GLOBALI::reimposta();
}

void ProgrammaProva::installaArchivi(bool campagna)
{
    copia(ArchivioBaseModello(), percorsoBase());
    // An installation with archives has its Config.ini, as its first start left it.
    if (!QFile::exists(cartella.file(QStringLiteral("Config.ini"))))
        INI_File::ScriviINI(QStringLiteral("ARCHIVI"), QStringLiteral("Percorso_Archivi_Base"),
                            cartella.cartellaArchivi(), QStringLiteral("Config.ini"));
    if (campagna)
        installaFrantoio(QStringLiteral("TORCHIVAR"));
}

void ProgrammaProva::installaFrantoio(const QString &nomeFile)
{
    copia(ArchivioCampagnaModello(),
          QDir(cartella.cartellaArchivi()).filePath(nomeFile + QStringLiteral(".tvr")));
}

QString ProgrammaProva::percorsoBase() const
{
    return cartella.file(QStringLiteral("archivio.tvr"));
}

db::DatabasePtr ProgrammaProva::base() const
{
    return db::Database::open(percorsoBase());
}
