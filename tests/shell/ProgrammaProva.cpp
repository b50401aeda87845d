#include "ProgrammaProva.h"

#include "foundation/Globali.h"
#include "foundation/Parametri.h"
#include "foundation/upgrade/Archivi.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

namespace {
QTemporaryDir &modelli()
{
    static QTemporaryDir cartella;
    return cartella;
}
} // namespace

QString ArchivioBaseModello()
{
    const QString percorso = modelli().filePath(QStringLiteral("archivio.tvr"));
    if (!QFile::exists(percorso))
        Archivi::CreaArchivioBase(percorso);
    return percorso;
}

QString ArchivioCampagnaModello()
{
    const QString percorso = modelli().filePath(QStringLiteral("campagna.tvr"));
    if (!QFile::exists(percorso))
        Archivi::NuovoArchivioCampagna(ArchivioBaseModello(), percorso);
    return percorso;
}

ProgrammaProva::ProgrammaProva()
{
    GLOBALI::reimposta();
    ContestoParametri::corrente().svuota();
    auto &stato = GLOBALI::stato();
    stato.PercorsoArchivi = cartella.cartellaArchivi();
    stato.PercorsoProgramma = cartella.percorso() + QLatin1Char('/');
}

ProgrammaProva::~ProgrammaProva()
{
    ContestoParametri::corrente().svuota();
    GLOBALI::reimposta();
}

void ProgrammaProva::installaArchivi(bool campagna)
{
    QFile::copy(ArchivioBaseModello(), percorsoBase());
    if (campagna)
        installaFrantoio(QStringLiteral("TORCHIVAR"));
}

void ProgrammaProva::installaFrantoio(const QString &nomeFile)
{
    QFile::copy(ArchivioCampagnaModello(),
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
