#include "ProgrammaProva.h"

#include "foundation/Globali.h"
#include "foundation/Parametri.h"
#include "support/ArchivioProva.h"

#include <QDir>
#include <QFile>

// The run's templates, shared with every other test program (built once per CTest run).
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
