#include "foundation/db/Database.h"
#include "support/CartellaProva.h"

#include <QFile>
#include <gtest/gtest.h>

using db::Database;

TEST(Database, OpeningAMissingFileFailsAndCreatesNothing)
{
    CartellaProva cartella;
    const QString path = cartella.file(QStringLiteral("manca.tvr"));
    EXPECT_THROW(Database::open(path), db::DbError);
    EXPECT_FALSE(QFile::exists(path));
}

TEST(Database, OpeningAFileThatIsNotAnArchiveFails)
{
    CartellaProva cartella;
    cartella.scrivi(QStringLiteral("testo.tvr"), QByteArray(4096, 'x'));
    try {
        Database::open(cartella.file(QStringLiteral("testo.tvr")));
        FAIL() << "a text file opened as an archive";
    } catch (const db::DbError &e) {
        EXPECT_TRUE(e.message().contains(QStringLiteral("non è un archivio valido")));
    }
}

TEST(Database, ValuesTravelBoundAndComeBackTyped)
{
    CartellaProva cartella;
    auto db = Database::open(cartella.file(QStringLiteral("a.tvr")), Database::OpenMode::Create);
    db->execute(QStringLiteral("CREATE TABLE t (n INTEGER, r DOUBLE, s TEXT, d DATETIME, b "
                               "BOOLEAN NOT NULL DEFAULT 0)"));
    const QString ostile = QStringLiteral("x'); DROP TABLE t; --");
    EXPECT_EQ(db->execute(QStringLiteral("INSERT INTO t VALUES (?, ?, ?, ?, ?)"),
                          {42, 1.5, ostile, QDate(2016, 12, 31), true}),
              1);
    db->execute(QStringLiteral("INSERT INTO t (n, s) VALUES (?, ?)"), {QVariant(), QString()});

    auto st = db->query(QStringLiteral("SELECT n, r, s, d, b FROM t ORDER BY rowid"));
    ASSERT_TRUE(st.next());
    EXPECT_EQ(st.value(0).typeId(), QMetaType::LongLong);
    EXPECT_EQ(st.value(0).toLongLong(), 42);
    EXPECT_DOUBLE_EQ(st.value(1).toDouble(), 1.5);
    EXPECT_EQ(st.value(QStringLiteral("S")).toString(), ostile);
    EXPECT_EQ(st.value(3).toString(), QStringLiteral("2016-12-31"));
    EXPECT_EQ(st.value(4).toLongLong(), 1);
    ASSERT_TRUE(st.next());
    EXPECT_TRUE(st.value(0).isNull());
    EXPECT_FALSE(st.value(2).isNull()) << "empty text stays empty text, not Null";
    EXPECT_EQ(st.value(4).toLongLong(), 0) << "a yes/no field not written reads False";
    EXPECT_FALSE(st.next());
}

TEST(Database, WrongNumberOfParametersIsRefused)
{
    CartellaProva cartella;
    auto db = Database::open(cartella.file(QStringLiteral("a.tvr")), Database::OpenMode::Create);
    db->execute(QStringLiteral("CREATE TABLE t (n INTEGER)"));
    EXPECT_THROW(db->execute(QStringLiteral("INSERT INTO t VALUES (?)")), db::DbError);
    EXPECT_THROW(db->execute(QStringLiteral("INSERT INTO t VALUES (1)"), {1}), db::DbError);
}

TEST(Database, TransactionRollsBackUnlessCommitted)
{
    CartellaProva cartella;
    auto db = Database::open(cartella.file(QStringLiteral("a.tvr")), Database::OpenMode::Create);
    db->execute(QStringLiteral("CREATE TABLE t (n INTEGER)"));
    {
        db::Transaction tr(*db);
        db->execute(QStringLiteral("INSERT INTO t VALUES (1)"));
    }
    EXPECT_EQ(db->scalar(QStringLiteral("SELECT count(*) FROM t")).toInt(), 0);
    {
        db::Transaction tr(*db);
        db->execute(QStringLiteral("INSERT INTO t VALUES (2)"));
        tr.commit();
    }
    EXPECT_EQ(db->scalar(QStringLiteral("SELECT sum(n) FROM t")).toInt(), 2);
    EXPECT_FALSE(db->inTransaction());
}

TEST(Database, ASecondWorkstationWaitsThenReportsTheLock)
{
    CartellaProva cartella;
    const QString path = cartella.file(QStringLiteral("a.tvr"));
    auto uno = Database::open(path, Database::OpenMode::Create);
    uno->execute(QStringLiteral("CREATE TABLE t (n INTEGER)"));
    auto due = Database::open(path, Database::OpenMode::ReadWrite, 50);
    db::Transaction tr(*uno, Database::TransactionMode::Immediate);
    uno->execute(QStringLiteral("INSERT INTO t VALUES (1)"));
    try {
        db::Transaction altra(*due, Database::TransactionMode::Immediate);
        FAIL() << "two writers at once";
    } catch (const db::DbError &e) {
        EXPECT_TRUE(e.isBusy());
    }
    tr.commit();
    db::Transaction altra(*due, Database::TransactionMode::Immediate);
    EXPECT_EQ(due->scalar(QStringLiteral("SELECT count(*) FROM t")).toInt(), 1);
}

TEST(Database, UniqueViolationIsRecognised)
{
    CartellaProva cartella;
    auto db = Database::open(cartella.file(QStringLiteral("a.tvr")), Database::OpenMode::Create);
    db->execute(QStringLiteral("CREATE TABLE t (n INTEGER UNIQUE)"));
    db->execute(QStringLiteral("INSERT INTO t VALUES (1)"));
    try {
        db->execute(QStringLiteral("INSERT INTO t VALUES (1)"));
        FAIL();
    } catch (const db::DbError &e) {
        EXPECT_TRUE(e.isUniqueViolation());
    }
}

TEST(Database, QuotesNamesWithBlanksAndSlashes)
{
    EXPECT_EQ(Database::quoteIdentifier(QStringLiteral("Clienti Esterni")),
              QStringLiteral("\"Clienti Esterni\""));
    EXPECT_EQ(Database::quoteIdentifier(QStringLiteral("a\"b")), QStringLiteral("\"a\"\"b\""));
}
