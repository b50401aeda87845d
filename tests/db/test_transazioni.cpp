// Nested transactions, the write-lock check that every highest + 1 goes through, and the loud
// SQL of every connection.
#include "foundation/db/Database.h"
#include "foundation/numbering/DatabaseUtil.h"
#include "support/CartellaProva.h"

#include <gtest/gtest.h>

using db::Database;
using db::Transaction;

namespace {

class TransazioniTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        db = Database::open(cartella.file(QStringLiteral("a.tvr")), Database::OpenMode::Create);
        db->execute(QStringLiteral("CREATE TABLE t (n INTEGER, s TEXT)"));
    }
    QList<int> valori()
    {
        QList<int> out;
        auto st = db->query(QStringLiteral("SELECT n FROM t ORDER BY n"));
        while (st.next())
            out << st.value(0).toInt();
        return out;
    }
    void inserisci(Database &d, int n)
    {
        d.execute(QStringLiteral("INSERT INTO t (n) VALUES (?)"), {n});
    }
    CartellaProva cartella;
    std::shared_ptr<Database> db;
};

} // namespace

TEST_F(TransazioniTest, ANestedTransactionIsRolledBackWithItsOuterOne)
{
    {
        Transaction esterna(*db);
        inserisci(esterna, 1);
        Transaction interna(esterna);
        EXPECT_TRUE(interna.isNested());
        inserisci(interna, 2);
        interna.commit();
        EXPECT_EQ(valori(), (QList<int>{1, 2}));
    }
    EXPECT_EQ(valori(), QList<int>{});
    EXPECT_FALSE(db->inTransaction());
}

TEST_F(TransazioniTest, ANestedTransactionRolledBackKeepsTheOuterOnesWork)
{
    Transaction esterna(*db);
    inserisci(*db, 1);
    {
        // Opened on the connection, not on the outer object: a savepoint all the same.
        Transaction interna(*db);
        inserisci(*db, 2);
        {
            Transaction terza(interna);
            inserisci(terza, 3);
            terza.commit();
        }
    }
    inserisci(*db, 4);
    esterna.commit();
    EXPECT_EQ(valori(), (QList<int>{1, 4}));
    EXPECT_THROW(esterna.commit(), db::DbError);
    EXPECT_THROW(Transaction dopo(esterna), db::DbError) << "a savepoint of an ended transaction";
}

// A run's work table of a large season (a tank's ledger holds 170,000 rows at ten seasons) is
// emptied and filled again by each run, in its own transaction: the second run must not be
// refused as if the disk were full.
TEST_F(TransazioniTest, ALargeTempTableIsEmptiedAndFilledAgainRunAfterRun)
{
    db->execute(QStringLiteral("CREATE TEMP TABLE lavoro (ID INTEGER, Data TEXT, Note TEXT, "
                               "Qta DOUBLE)"));
    for (int corsa = 0; corsa < 2; ++corsa) {
        Transaction tx(*db);
        EXPECT_NO_THROW(db->execute(QStringLiteral("DELETE FROM temp.lavoro")))
            << "corsa " << corsa;
        db->execute(QStringLiteral(
            "WITH RECURSIVE c(n) AS (SELECT 1 UNION ALL SELECT n + 1 FROM c WHERE n < 170000) "
            "INSERT INTO temp.lavoro SELECT n, '2024-11-01 10:00:00', 'Lotto n. ' || n || ' del "
            "produttore ROSSI MARIO', n * 1.5 FROM c"));
        tx.commit();
    }
    EXPECT_EQ(db->scalar(QStringLiteral("SELECT COUNT(*) FROM temp.lavoro")).toInt(), 170000);
}

TEST_F(TransazioniTest, OnlyAnImmediateTransactionOrOneThatWroteHoldsTheWriteLock)
{
    EXPECT_FALSE(db->inWriteTransaction());
    {
        Transaction differita(*db, Database::TransactionMode::Deferred);
        db->scalar(QStringLiteral("SELECT count(*) FROM t"));
        EXPECT_FALSE(db->inWriteTransaction());
        inserisci(*db, 1);
        EXPECT_TRUE(db->inWriteTransaction());
    }
    Transaction immediata(*db);
    EXPECT_TRUE(db->inWriteTransaction());
    Transaction interna(immediata);
    EXPECT_TRUE(db->inWriteTransaction());
}

TEST_F(TransazioniTest, GetNuovoIDIsDrawnOnlyInsideAnOpenWriteTransaction)
{
    inserisci(*db, 41);
    {
        Transaction differita(*db, Database::TransactionMode::Deferred);
        EXPECT_THROW(DatabaseUtil::GetNuovoID(differita, QStringLiteral("t"), QStringLiteral("n")),
                     db::DbError);
    }
    Transaction tx(*db);
    EXPECT_EQ(DatabaseUtil::GetNuovoID(tx, QStringLiteral("t"), QStringLiteral("n")), 42);
    {
        Transaction interna(tx);
        EXPECT_EQ(DatabaseUtil::GetNuovoID(interna, QStringLiteral("t"), QStringLiteral("n")), 42);
    }
    tx.commit();
    try {
        DatabaseUtil::GetNuovoID(tx, QStringLiteral("t"), QStringLiteral("n"));
        FAIL() << "drawn after the transaction ended";
    } catch (const db::DbError &e) {
        EXPECT_TRUE(e.message().contains(QStringLiteral("transazione"))) << e.what();
    }
}

TEST_F(TransazioniTest, TwoWorkstationsNeverDrawTheSameIdentifier)
{
    auto altra = Database::open(db->path(), Database::OpenMode::ReadWrite, 20);
    Transaction mia(*db);
    const qint32 id = DatabaseUtil::GetNuovoID(mia, QStringLiteral("t"), QStringLiteral("n"));
    // The other workstation cannot even start its draw until this one has stored its row.
    EXPECT_THROW(Transaction sua(*altra), db::DbError);
    inserisci(mia, id);
    mia.commit();
    Transaction sua(*altra);
    EXPECT_EQ(DatabaseUtil::GetNuovoID(sua, QStringLiteral("t"), QStringLiteral("n")), id + 1);
}

namespace {

struct Istruzione
{
    const char *nome;
    const char *sql;
};

class SqlRumoroso : public TransazioniTest, public ::testing::WithParamInterface<Istruzione>
{
};

} // namespace

// A quoted name of a field that does not exist is an error with SQLite's own words, never the
// text of its name.
TEST_P(SqlRumoroso, AMissingQuotedFieldFails)
{
    db->execute(QStringLiteral("INSERT INTO t VALUES (1, 'Manca')"));
    try {
        db->execute(QString::fromLatin1(GetParam().sql));
        FAIL() << "ran: " << GetParam().sql;
    } catch (const db::DbError &e) {
        EXPECT_EQ(e.message(), QStringLiteral("no such column: Manca")) << e.what();
    }
}

INSTANTIATE_TEST_SUITE_P(
    DataLayer, SqlRumoroso,
    ::testing::Values(Istruzione{"Selezione", "SELECT \"Manca\" FROM t"},
                      Istruzione{"Condizione", "SELECT n FROM t WHERE s = \"Manca\""},
                      Istruzione{"Aggiornamento", "UPDATE t SET s = \"Manca\""},
                      Istruzione{"Indice", "CREATE INDEX i ON t (\"Manca\")"}),
    [](const auto &caso) { return std::string(caso.param.nome); });
