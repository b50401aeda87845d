/*
 * Checks db::copiaArchivio, which copies an open archive into a new file, against a real database
 * of 3000 rows in a temporary folder. The fixture builds the archive afresh for each test, and the
 * tests then copy it while a second connection reads or writes, or send the copy to a destination
 * that cannot be used. What they check is the rows or the DbError that the caller receives, and
 * the names left in the folder, since a failed copy must leave nothing of its own behind.
 */
#include "foundation/db/Backup.h"
#include "foundation/db/Database.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

class CopiaArchivio : public ::testing::Test
{
protected:
    void SetUp() override
    {
        origine = db::Database::open(percorso("origine.tvr"), db::Database::OpenMode::Create);
        origine->execute(QStringLiteral("CREATE TABLE Lotti (ID INTEGER PRIMARY KEY, Nota TEXT)"));
        // The 3000 inserts share one transaction; without it each would be committed to disk by
        // itself. The commit must come before the tests open further connections, because those
        // see only committed rows.
        db::Transaction t(*origine);
        // arg() fills all eight %1 of the repeated text, so row 2 holds "lotto 2 " eight times.
        // The notes add up to about 250 KB, which spreads the table over many database pages.
        for (int i = 1; i <= 3000; ++i)
            origine->execute(QStringLiteral("INSERT INTO Lotti VALUES (?, ?)"),
                             {i, QStringLiteral("lotto %1 ").repeated(8).arg(i)});
        t.commit();
    }

    QString percorso(const char *nome) const
    {
        return QDir(dir.path()).filePath(QLatin1String(nome));
    }

    QStringList fileNellaCartella() const
    {
        // Sorting by name gives a fixed order that the tests can compare with a literal list.
        // Subfolders are not listed.
        return QDir(dir.path()).entryList(QDir::Files, QDir::Name);
    }

    // Declared before origine because members are destroyed in reverse order: the connection
    // pointer goes first, then the folder is deleted.
    QTemporaryDir dir;
    db::DatabasePtr origine;
};

TEST_F(CopiaArchivio, ConfrontoDelleRigheTrovaUnaScritturaDopoLaCopia)
{
    // A workstation writes once the copy is taken: the copy no longer holds the archive's rows.
    auto altra = db::Database::open(percorso("origine.tvr"));
    // Keeps the late write to a single row, number 3001, even if the callback reports zero
    // remaining more than once.
    bool scritto = false;
    try {
        // The final true asks for the comparison of the rows. The callback writes when nothing
        // remains to be copied, so the copy has 3000 rows while the archive has reached 3001, and
        // the call must throw.
        db::copiaArchivio(
            *origine, percorso("copia.tvr"),
            [&](int restanti, int) {
                if (restanti == 0 && !scritto) {
                    altra->execute(QStringLiteral("INSERT INTO Lotti (Nota) VALUES ('tardi')"));
                    scritto = true;
                }
            },
            true);
        FAIL() << "a copy with fewer rows was accepted";
    } catch (const db::DbError &e) {
        EXPECT_TRUE(e.message().contains(QStringLiteral("la tabella Lotti della copia ha 3000 "
                                                        "righe invece di 3001")))
            << e.message().toStdString();
    }
    EXPECT_TRUE(scritto);
    // The rejected copy has to be gone: the second call below uses the same path, and an existing
    // destination is refused.
    EXPECT_EQ(fileNellaCartella(), QStringList{"origine.tvr"});

    // Without writes in between the rows agree and the copy is kept.
    db::copiaArchivio(*origine, percorso("copia.tvr"), {}, true);
    EXPECT_TRUE(QFileInfo::exists(percorso("copia.tvr")));
}

TEST_F(CopiaArchivio, CopiaCompletaMentreLArchivioEAperto)
{
    // Another connection keeps reading the archive while it is copied.
    auto lettore = db::Database::open(percorso("origine.tvr"));
    // Stepped once and kept alive, this statement holds a read open on the archive during the
    // whole copy.
    db::Statement aperta = lettore->query(QStringLiteral("SELECT ID FROM Lotti"));
    ASSERT_TRUE(aperta.next());

    int chiamate = 0;
    // Starts at -1, so a zero can come only from the callback, whose last call must report nothing
    // left.
    int ultimoRestanti = -1;
    db::copiaArchivio(*origine, percorso("copia.tvr"), [&](int restanti, int totali) {
        ++chiamate;
        EXPECT_LE(restanti, totali);
        ultimoRestanti = restanti;
    });
    EXPECT_GT(chiamate, 0);
    EXPECT_EQ(ultimoRestanti, 0);

    auto copia = db::Database::open(percorso("copia.tvr"), db::Database::OpenMode::ReadOnly);
    EXPECT_EQ(copia->scalar(QStringLiteral("SELECT COUNT(*) FROM Lotti")).toInt(), 3000);
    EXPECT_EQ(copia->scalar(QStringLiteral("SELECT Nota FROM Lotti WHERE ID = 2999")),
              origine->scalar(QStringLiteral("SELECT Nota FROM Lotti WHERE ID = 2999")));
    // No working file is left beside the copy.
    EXPECT_EQ(fileNellaCartella(), (QStringList{"copia.tvr", "origine.tvr"}));
}

TEST_F(CopiaArchivio, NonSovrascriveUnFileEsistente)
{
    // The file is plain text, not a database: its mere existence must stop the copy. It is read
    // back later to show that its bytes are the same.
    QFile esistente(percorso("copia.tvr"));
    ASSERT_TRUE(esistente.open(QIODevice::WriteOnly));
    esistente.write("da non toccare");
    esistente.close();
    try {
        db::copiaArchivio(*origine, percorso("copia.tvr"));
        FAIL() << "the copy overwrote an existing file";
    } catch (const db::DbError &e) {
        EXPECT_TRUE(e.message().contains(QStringLiteral("esiste già"))) << e.what();
    }
    QFile f(percorso("copia.tvr"));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), QByteArray("da non toccare"));
}

TEST_F(CopiaArchivio, UnaCopiaNonScrivibileNonLasciaNulla)
{
    const QString destinazione = percorso("manca/copia.tvr");
    try {
        db::copiaArchivio(*origine, destinazione);
        FAIL() << "a copy into a missing folder reported success";
    } catch (const db::DbError &e) {
        EXPECT_TRUE(e.message().startsWith(QStringLiteral("Copia dell'archivio in"))) << e.what();
    }
    EXPECT_FALSE(QFileInfo::exists(destinazione));
    EXPECT_EQ(fileNellaCartella(), QStringList{"origine.tvr"});
}

TEST_F(CopiaArchivio, UnArchivioOccupatoDaUnaScritturaFallisceConChiarezza)
{
    // Another workstation holds a write transaction with changes not yet committed: the copy
    // cannot read a consistent archive and must say so instead of copying half of it.
    auto lettore =
        db::Database::open(percorso("origine.tvr"), db::Database::OpenMode::ReadWrite, 100);
    auto scrittore =
        db::Database::open(percorso("origine.tvr"), db::Database::OpenMode::ReadWrite, 100);
    // Both connections are open before the exclusive transaction starts, so the call that meets
    // the lock is the copy and not an open.
    scrittore->begin(db::Database::TransactionMode::Exclusive);
    scrittore->execute(QStringLiteral("DELETE FROM Lotti WHERE ID > 10"));
    EXPECT_THROW(db::copiaArchivio(*lettore, percorso("copia.tvr")), db::DbError);
    // Nothing of the copy is left (the writer's own journal stays beside its archive).
    EXPECT_TRUE(fileNellaCartella().filter(QStringLiteral("copia")).isEmpty())
        << fileNellaCartella().join(' ').toStdString();
    // Drops the uncommitted deletion of 2990 rows and frees the archive before the connections
    // close.
    scrittore->rollback();
}

} // namespace
