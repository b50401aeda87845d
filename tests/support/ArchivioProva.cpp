#include "support/ArchivioProva.h"

#include "foundation/upgrade/Archivi.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <stdexcept>

namespace {

// The template of the whole test program, made in a folder of its own the first time.
QTemporaryDir &cartellaModelli()
{
    static QTemporaryDir cartella;
    static bool fatto = false;
    if (!fatto) {
        const QString base = QDir(cartella.path()).filePath(QStringLiteral("archivio.tvr"));
        Archivi::CreaArchivioBase(base);
        Archivi::NuovoArchivioCampagna(
            base, QDir(cartella.path()).filePath(QStringLiteral("campagna.tvr")));
        fatto = true;
    }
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
    return QDir(cartellaModelli().path()).filePath(QStringLiteral("archivio.tvr"));
}

QString ArchivioProva::modelloCampagna()
{
    return QDir(cartellaModelli().path()).filePath(QStringLiteral("campagna.tvr"));
}

ArchivioProva::ArchivioProva()
{
    copia(modelloBase(), archivioBase());
    copia(modelloCampagna(), archivioCampagna());
}
