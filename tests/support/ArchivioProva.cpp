#include "support/ArchivioProva.h"

#include "foundation/upgrade/Archivi.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <stdexcept>

namespace {

// CTest builds the templates once per run (a setup test) and names their folder here.
constexpr const char *VariabileModelli = "TORCHIVAR_MODELLI_PROVA";

const QString NomeBase = QStringLiteral("archivio.tvr");
const QString NomeCampagna = QStringLiteral("campagna.tvr");

// The folder holding the two templates: the run's own when CTest made them, otherwise (a test
// program started by hand) a folder of this program's, built on first use.
const QString &cartellaModelli()
{
    static const QString cartella = [] {
        const QString diCTest = qEnvironmentVariable(VariabileModelli);
        if (!diCTest.isEmpty() && QFileInfo::exists(QDir(diCTest).filePath(NomeBase)) &&
            QFileInfo::exists(QDir(diCTest).filePath(NomeCampagna)))
            return diCTest;
        static QTemporaryDir propria;
        if (!propria.isValid())
            throw std::runtime_error("cannot create the template folder");
        const QString base = QDir(propria.path()).filePath(NomeBase);
        Archivi::CreaArchivioBase(base);
        Archivi::NuovoArchivioCampagna(base, QDir(propria.path()).filePath(NomeCampagna));
        return propria.path();
    }();
    return cartella;
}

void copia(const QString &da, const QString &a)
{
    QFile::remove(a);
    if (!QFile::copy(da, a))
        throw std::runtime_error("cannot copy the template archive");
    QFile::setPermissions(a, QFile::permissions(a) | QFileDevice::WriteOwner);
}

} // namespace

QString ArchivioProva::modelloBase()
{
    return QDir(cartellaModelli()).filePath(NomeBase);
}

QString ArchivioProva::modelloCampagna()
{
    return QDir(cartellaModelli()).filePath(NomeCampagna);
}

ArchivioProva::ArchivioProva()
{
    copia(modelloBase(), archivioBase());
    copia(modelloCampagna(), archivioCampagna());
}
