// Builds the template archives that the test fixtures copy: the base archive "archivio.tvr"
// and a season archive at the current version "campagna.tvr", into the folder given on the
// command line. CTest runs it once before the tests of a run, so that each test (a process of
// its own) copies two files instead of loading the towns and running the upgrade chain again.
#include "foundation/upgrade/Archivi.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <cstdio>
#include <exception>

namespace {

// Puts `da` in place of `a` in one rename, so that a test of another run reading the folder
// sees either the old file or the new one, never half of one.
bool sostituisci(const QString &da, const QString &a)
{
    const QByteArray origine = QFile::encodeName(da);
    const QByteArray destinazione = QFile::encodeName(a);
    return std::rename(origine.constData(), destinazione.constData()) == 0;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "uso: %s <cartella dei modelli>\n", argv[0]);
        return 2;
    }
    const QString cartella = QFile::decodeName(argv[1]);
    if (!QDir().mkpath(cartella)) {
        std::fprintf(stderr, "impossibile creare la cartella %s\n", argv[1]);
        return 1;
    }
    // Built aside in the same folder (same file system, so the final renames are atomic).
    QTemporaryDir lavoro(QDir(cartella).filePath(QStringLiteral("lavoro-XXXXXX")));
    if (!lavoro.isValid()) {
        std::fprintf(stderr, "impossibile creare una cartella di lavoro in %s\n", argv[1]);
        return 1;
    }
    const QString base = QDir(lavoro.path()).filePath(QStringLiteral("archivio.tvr"));
    const QString campagna = QDir(lavoro.path()).filePath(QStringLiteral("campagna.tvr"));
    try {
        Archivi::CreaArchivioBase(base);
        Archivi::NuovoArchivioCampagna(base, campagna);
    } catch (const std::exception &e) {
        std::fprintf(stderr, "modelli non creati: %s\n", e.what());
        return 1;
    }
    if (!sostituisci(base, QDir(cartella).filePath(QStringLiteral("archivio.tvr"))) ||
        !sostituisci(campagna, QDir(cartella).filePath(QStringLiteral("campagna.tvr")))) {
        std::fprintf(stderr, "impossibile scrivere i modelli in %s\n", argv[1]);
        return 1;
    }
    std::printf("modelli scritti in %s\n", argv[1]);
    return 0;
}
