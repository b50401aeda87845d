#include "consegna/Installazione.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

void tocca(const QString &file)
{
    QDir().mkpath(QFileInfo(file).absolutePath());
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
}

// Where the data of a program run from <radice>/build/bin goes, by what the folders hold.
TEST(CartellaProgramma, UnProgrammaDellaCompilazioneTieneIDatiFuoriDaEssa)
{
    const struct
    {
        const char *nome;
        QStringList file; // inside <radice>, before the choice
        const char *eseguibile;
        bool datiUtente;
    } casi[] = {
        {"compilazione nuova", {"build/CMakeCache.txt", "build/bin/Torchivar"}, "build/bin", true},
        {"cache accanto ai programmi", {"out/CMakeCache.txt", "out/Torchivar"}, "out", true},
        // An installation already kept there goes on there: nothing is left behind unseen.
        {"installazione gia' nella compilazione",
         {"build/CMakeCache.txt", "build/bin/Config.ini"},
         "build/bin",
         false},
        {"archivio di base gia' nella compilazione",
         {"build/CMakeCache.txt", "build/bin/ARCHIVIO.TVR"},
         "build/bin",
         false},
        {"installazione portatile", {"Torchivar/Torchivar"}, "Torchivar", false},
    };
    for (const auto &c : casi) {
        SCOPED_TRACE(c.nome);
        QTemporaryDir radice;
        ASSERT_TRUE(radice.isValid());
        for (const QString &f : c.file)
            tocca(QDir(radice.path()).filePath(f));
        const QString eseguibile = QDir(radice.path()).filePath(QLatin1String(c.eseguibile));
        const QString dati = QDir(radice.path()).filePath(QStringLiteral("utente/Torchivar"));
        EXPECT_EQ(Installazione::cartellaProgrammaPer(eseguibile, dati),
                  c.datiUtente ? dati : eseguibile);
    }
}

TEST(CartellaProgramma, CartellaNonScrivibileUsaQuellaDellUtente)
{
    QTemporaryDir radice;
    const QString eseguibile = QDir(radice.path()).filePath(QStringLiteral("bin"));
    QDir().mkpath(eseguibile);
    QFile::setPermissions(eseguibile, QFileDevice::ReadOwner | QFileDevice::ExeOwner);
    const QString dati = QDir(radice.path()).filePath(QStringLiteral("utente"));
    if (QFileInfo(eseguibile).isWritable())
        GTEST_SKIP() << "the folder stays writable (run as root)";
    EXPECT_EQ(Installazione::cartellaProgrammaPer(eseguibile, dati), dati);
}

// The test programs are built beside Torchivar and the print tools: the folder they would all
// choose lies outside the build, so that deleting the build leaves the mill's data alone.
TEST(CartellaProgramma, QuellaDeiProgrammiCompilatiEFuoriDallaCompilazione)
{
    QDir build(QCoreApplication::applicationDirPath());
    if (!build.exists(QStringLiteral("CMakeCache.txt"))) {
        ASSERT_TRUE(build.cdUp() && build.exists(QStringLiteral("CMakeCache.txt")));
    }
    const QString cartella = Installazione::cartellaProgrammaPredefinita();
    EXPECT_FALSE(cartella.startsWith(build.absolutePath() + QLatin1Char('/')))
        << cartella.toStdString();
    EXPECT_NE(cartella, build.absolutePath());
    EXPECT_TRUE(QFileInfo(cartella).isDir());
}

} // namespace
