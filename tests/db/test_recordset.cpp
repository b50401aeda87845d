/*
 * Exercises a recordset over a small table: moving, searching, sorting, and writing changes back
 * to the database. A recordset opens on its first row. Changes go through edit() or addNew(), then
 * setValue(), then update(), and cancelUpdate() drops them. Several tests read the table again
 * with a separate query, to tell what was stored from what the recordset shows. A query on one
 * table can be written through, while joins and grouped queries can just be read.
 */
#include "foundation/db/DataSource.h"
#include "foundation/db/Recordset.h"
#include "support/CartellaProva.h"

#include <gtest/gtest.h>

using db::Database;
using db::Recordset;

namespace {

// Each test starts from ten movements and two producers in a new database.
class RecordsetTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        db = Database::open(cartella.file(QStringLiteral("a.tvr")), Database::OpenMode::Create);
        db->execute(QStringLiteral("CREATE TABLE Movimenti (NMovimento INTEGER PRIMARY KEY, "
                                   "Stato TEXT, Kg DOUBLE, ClienteID INTEGER)"));
        db->execute(QStringLiteral("CREATE TABLE Produttori (Codice INTEGER, Cognome TEXT)"));
        db::Transaction tr(*db);
        // Odd numbers are 'CARICATO' and even ones 'MOLITO', Kg is a hundred times the number, and
        // ClienteID is its remainder by 3. Number 5 is therefore 'CARICATO', 500 Kg, client 2.
        // Numbers 3, 6 and 9 get client 0, which has no producer.
        for (int i = 1; i <= 10; ++i)
            db->execute(QStringLiteral("INSERT INTO Movimenti VALUES (?, ?, ?, ?)"),
                        {i, i % 2 ? QStringLiteral("CARICATO") : QStringLiteral("MOLITO"),
                         i * 100.0, i % 3});
        db->execute(QStringLiteral("INSERT INTO Produttori VALUES (1, 'ROSSI'), (2, 'BIANCHI')"));
        tr.commit();
    }
    // Lists NMovimento in the recordset's present order. It starts from the first row wherever the
    // recordset stood, and leaves it past the last.
    QList<int> numeri(Recordset &rs)
    {
        QList<int> out;
        for (rs.moveFirst(); !rs.isEOF(); rs.moveNext())
            out << rs.value(QStringLiteral("NMovimento")).toInt();
        return out;
    }
    CartellaProva cartella;
    std::shared_ptr<Database> db;
};

} // namespace

TEST_F(RecordsetTest, EmptyRecordsetIsAtBothEnds)
{
    // The numbers stop at 10, so nothing matches. With no row to stand on, reading a field throws,
    // and so does moving on from the end.
    Recordset rs(*db, QStringLiteral("SELECT * FROM Movimenti WHERE NMovimento > ?"), {100});
    EXPECT_TRUE(rs.isEOF());
    EXPECT_TRUE(rs.isBOF());
    EXPECT_EQ(rs.recordCount(), 0);
    EXPECT_THROW(rs.value(QStringLiteral("Stato")), db::DbError);
    EXPECT_THROW(rs.moveNext(), db::DbError);
}

TEST_F(RecordsetTest, CountsWhatItHasReadAndEverythingAfterMoveLast)
{
    Recordset rs(*db, QStringLiteral("SELECT * FROM Movimenti ORDER BY NMovimento"));
    // The count covers the rows read so far, one at opening. moveLast() has to read the rest,
    // which brings it to ten.
    EXPECT_EQ(rs.recordCount(), 1);
    rs.moveLast();
    EXPECT_EQ(rs.recordCount(), 10);
    // Field names are matched without regard to case.
    EXPECT_EQ(rs.value(QStringLiteral("nmovimento")).toInt(), 10);
    rs.movePrevious();
    EXPECT_EQ(rs.value(QStringLiteral("NMOVIMENTO")).toInt(), 9);
    rs.moveFirst();
    EXPECT_EQ(rs.value(0).toInt(), 1);
    // Stepping back from the first row sets just isBOF(), whereas an empty recordset reports both
    // ends.
    rs.movePrevious();
    EXPECT_TRUE(rs.isBOF());
    EXPECT_FALSE(rs.isEOF());
}

TEST_F(RecordsetTest, FindFirstAndFindNextWalkTheMatchesAndKeepPlaceOnNoMatch)
{
    Recordset rs(*db, QStringLiteral("SELECT * FROM Movimenti ORDER BY NMovimento"));
    auto molito = [](const Recordset &r) {
        return r[QStringLiteral("Stato")].toString() == QStringLiteral("MOLITO");
    };
    QList<int> trovati;
    // findNext() goes on from the current row, so the loop meets each match once. The search that
    // fails ends the loop and leaves the position on number 10.
    for (bool ok = rs.findFirst(molito); ok; ok = rs.findNext(molito))
        trovati << rs.value(QStringLiteral("NMovimento")).toInt();
    EXPECT_EQ(trovati, (QList<int>{2, 4, 6, 8, 10}));
    EXPECT_TRUE(rs.noMatch());
    EXPECT_EQ(rs.value(QStringLiteral("NMovimento")).toInt(), 10) << "stays on the last match";

    // Positions count from zero, so this is number 3, and the failed search must leave it there.
    rs.moveTo(2);
    EXPECT_FALSE(rs.findFirst([](const Recordset &r) { return r[QStringLiteral("Kg")] == 5.0; }));
    EXPECT_EQ(rs.value(QStringLiteral("NMovimento")).toInt(), 3);
    // Number 3 itself has Kg 300: findFirst() looks from the top and can match the row it already
    // stands on.
    EXPECT_TRUE(rs.findFirst([](const Recordset &r) { return r[QStringLiteral("Kg")] == 300.0; }));
    EXPECT_FALSE(rs.noMatch());
    EXPECT_TRUE(rs.findLast(molito));
    EXPECT_EQ(rs.value(QStringLiteral("NMovimento")).toInt(), 10);
}

TEST_F(RecordsetTest, AddEditAndDeleteAreWrittenBack)
{
    Recordset rs(*db, QStringLiteral("SELECT * FROM Movimenti WHERE Stato = ? ORDER BY NMovimento"),
                 {QStringLiteral("CARICATO")});
    ASSERT_TRUE(rs.isUpdatable());
    rs.edit();
    // With this value the row no longer meets the query's own condition, yet it stays in the
    // recordset and can still be read after update().
    rs.setValue(QStringLiteral("stato"), QStringLiteral("MOLITO"));
    rs.setValue(QStringLiteral("Kg"), 123.5);
    rs.update();
    EXPECT_EQ(rs.value(QStringLiteral("Stato")).toString(), QStringLiteral("MOLITO"));
    EXPECT_EQ(
        db->scalar(QStringLiteral("SELECT Kg FROM Movimenti WHERE NMovimento = 1")).toDouble(),
        123.5);

    rs.moveNext();
    EXPECT_EQ(rs.value(QStringLiteral("NMovimento")).toInt(), 3);
    // The rows are 1, 3, 5, 7, 9. The deleted one stays the current position, unreadable, until
    // moveNext() steps to number 5.
    rs.remove();
    EXPECT_THROW(rs.value(QStringLiteral("Stato")), db::DbError);
    rs.moveNext();
    EXPECT_EQ(rs.value(QStringLiteral("NMovimento")).toInt(), 5) << "after a delete, next is next";

    rs.addNew();
    rs.setValue(QStringLiteral("NMovimento"), 99);
    rs.setValue(QStringLiteral("Stato"), QStringLiteral("CARICATO"));
    // After update() the recordset stands on the row just added. One row deleted and one added
    // leave the table at ten.
    rs.update();
    EXPECT_EQ(rs.value(QStringLiteral("NMovimento")).toInt(), 99);
    EXPECT_EQ(db->scalar(QStringLiteral("SELECT count(*) FROM Movimenti")).toInt(), 10);
    EXPECT_EQ(
        db->scalar(QStringLiteral("SELECT count(*) FROM Movimenti WHERE NMovimento = 3")).toInt(),
        0);
}

TEST_F(RecordsetTest, CancelledEditWritesNothing)
{
    Recordset rs = Recordset::table(*db, QStringLiteral("Movimenti"));
    rs.edit();
    rs.setValue(QStringLiteral("Stato"), QStringLiteral("X"));
    // The pending value is dropped, so the field reads 'CARICATO' again and the table never
    // receives the 'X'.
    rs.cancelUpdate();
    EXPECT_EQ(rs.value(QStringLiteral("Stato")).toString(), QStringLiteral("CARICATO"));
    EXPECT_EQ(
        db->scalar(QStringLiteral("SELECT count(*) FROM Movimenti WHERE Stato = 'X'")).toInt(), 0);
}

TEST_F(RecordsetTest, EditingTheSortFieldWhileWalkingVisitsEachRowOnce)
{
    // The index lets the database walk the rows in Kg order, which is the hard case. Each edit
    // moves a row beyond the ones still to come (100 becomes 10100), so a walk reading live from
    // the index would meet it again.
    db->execute(QStringLiteral("CREATE INDEX kg ON Movimenti (Kg)"));
    Recordset rs(*db, QStringLiteral("SELECT * FROM Movimenti ORDER BY Kg"));
    int visite = 0;
    for (; !rs.isEOF(); rs.moveNext()) {
        rs.edit();
        rs.setValue(QStringLiteral("Kg"), rs.value(QStringLiteral("Kg")).toDouble() + 10000);
        rs.update();
        ++visite;
    }
    EXPECT_EQ(visite, 10);
    // The smallest value is 100 + 10000, which shows that the lightest row was raised exactly
    // once.
    EXPECT_EQ(db->scalar(QStringLiteral("SELECT min(Kg) FROM Movimenti")).toDouble(), 10100.0);
}

TEST_F(RecordsetTest, JoinsAndGroupsAreReadOnly)
{
    Recordset join(*db, QStringLiteral("SELECT M.NMovimento, P.Cognome FROM Movimenti M JOIN "
                                       "Produttori P ON P.Codice = M.ClienteID ORDER BY 1"));
    EXPECT_FALSE(join.isUpdatable());
    EXPECT_THROW(join.edit(), db::DbError);
    join.moveLast();
    // Clients 1 and 2 have a producer, which leaves numbers 1, 2, 4, 5, 7, 8 and 10: seven rows.
    EXPECT_EQ(join.recordCount(), 7);
    join.moveFirst();
    EXPECT_EQ(join.value(QStringLiteral("cognome")).toString(), QStringLiteral("ROSSI"));

    Recordset somma(*db, QStringLiteral("SELECT Stato, Sum(Kg) AS Tot FROM Movimenti GROUP BY "
                                        "Stato ORDER BY Stato"));
    EXPECT_FALSE(somma.isUpdatable());
    // 'CARICATO' sorts first, and its rows add up to 100 + 300 + 500 + 700 + 900 = 2500.
    EXPECT_EQ(somma.value(QStringLiteral("Tot")).toDouble(), 2500.0);
}

TEST_F(RecordsetTest, AliasedSingleTableQueryIsUpdatable)
{
    // An alias and 'm.*' still name a single table, so writing is possible. Client 0 has numbers
    // 3, 6 and 9, and the edit goes to number 3, the first.
    Recordset rs(*db, QStringLiteral("SELECT m.* FROM Movimenti m WHERE m.ClienteID = ?"), {0});
    ASSERT_TRUE(rs.isUpdatable());
    rs.edit();
    rs.setValue(QStringLiteral("Stato"), QStringLiteral("SCARICATO"));
    rs.update();
    EXPECT_EQ(
        db->scalar(QStringLiteral("SELECT Stato FROM Movimenti WHERE NMovimento = 3")).toString(),
        QStringLiteral("SCARICATO"));
}

TEST_F(RecordsetTest, FindsAfterMoveLastWalkForwardAndBackward)
{
    Recordset rs(*db, QStringLiteral("SELECT * FROM Movimenti ORDER BY NMovimento"));
    // This reads the whole set first, so the searches below run over rows already met, and
    // findFirst() has to go back to the top from the last one.
    rs.moveLast();
    auto molito = [](const Recordset &r) {
        return r[QStringLiteral("Stato")].toString() == QStringLiteral("MOLITO");
    };
    QList<int> avanti;
    for (bool ok = rs.findFirst(molito); ok; ok = rs.findNext(molito))
        avanti << rs.value(QStringLiteral("NMovimento")).toInt();
    EXPECT_EQ(avanti, (QList<int>{2, 4, 6, 8, 10}));
    QList<int> indietro;
    for (bool ok = rs.findLast(molito); ok; ok = rs.findPrevious(molito))
        indietro << rs.value(QStringLiteral("NMovimento")).toInt();
    EXPECT_EQ(indietro, (QList<int>{10, 8, 6, 4, 2}));
    EXPECT_EQ(rs.value(QStringLiteral("NMovimento")).toInt(), 2) << "stays on the last match";
}

TEST_F(RecordsetTest, OrderByPositionKeepsTheQueryOrder)
{
    // ORDER BY 1 means the first column of the list, here Kg. A column put in front of the list to
    // identify rows for writing would change what 1 refers to, and with it the order.
    Recordset rs(*db, QStringLiteral("SELECT Kg, NMovimento FROM Movimenti ORDER BY 1 DESC"));
    ASSERT_TRUE(rs.isUpdatable());
    EXPECT_EQ(rs.value(QStringLiteral("NMovimento")).toInt(), 10);
    rs.moveLast();
    EXPECT_EQ(rs.value(QStringLiteral("NMovimento")).toInt(), 1);
}

TEST_F(RecordsetTest, RowsChangedOrDeletedByAnotherConnectionShowWhenReadAgain)
{
    Recordset rs(*db, QStringLiteral("SELECT * FROM Movimenti ORDER BY NMovimento"));
    EXPECT_EQ(rs.value(QStringLiteral("Stato")).toString(), QStringLiteral("CARICATO"));
    auto altra = Database::open(db->path());
    altra->execute(QStringLiteral("UPDATE Movimenti SET Stato = 'X' WHERE NMovimento = 1"));
    altra->execute(QStringLiteral("DELETE FROM Movimenti WHERE NMovimento = 2"));
    // refreshRow() reads the current row again, so the 'X' written by the other connection
    // appears.
    rs.refreshRow();
    EXPECT_EQ(rs.value(QStringLiteral("Stato")).toString(), QStringLiteral("X"));
    // Number 2 is gone from the table but keeps its place in the recordset. Its fields read as
    // Null, and edit() throws as there is no row left to write.
    rs.moveNext();
    rs.refreshRow();
    EXPECT_TRUE(rs.value(QStringLiteral("Stato")).isNull()) << "a row deleted meanwhile is Null";
    EXPECT_THROW(rs.edit(), db::DbError);
}

// A read-only query whose rows take more than a recordset keeps in memory (a long text on every
// row): its snapshot goes to a temporary file and is read back forward, backward and sorted.
TEST_F(RecordsetTest, LargeJoinReadsBackEveryRowInAnyOrder)
{
    db::Transaction tr(*db);
    for (int i = 11; i <= 2000; ++i)
        db->execute(QStringLiteral("INSERT INTO Movimenti VALUES (?, 'X', ?, ?)"),
                    {i, i * 1.5, i % 3});
    tr.commit();
    // hex() writes two digits for each byte, so the 600 zero bytes become 1200 '0' characters
    // after Stato, about 2.4 million characters over the 2000 rows.
    Recordset join(*db, QStringLiteral("SELECT M.NMovimento, M.Kg, P.Cognome, "
                                       "M.Stato || hex(zeroblob(600)) AS Lungo FROM Movimenti M "
                                       "LEFT JOIN Produttori P ON P.Codice = M.ClienteID "
                                       "ORDER BY M.NMovimento"));
    ASSERT_FALSE(join.isUpdatable());
    // size() gives the full total straight away, with no moveLast() before it.
    ASSERT_EQ(join.size(), 2000);
    int attesi = 1;
    for (; !join.isEOF(); join.moveNext(), ++attesi) {
        ASSERT_EQ(join.value(QStringLiteral("NMovimento")).toInt(), attesi);
        // The remainder by 3 gives the client. For 0 the LEFT JOIN finds no producer, and the Null
        // surname reads as an empty string.
        const int cliente = attesi % 3;
        EXPECT_EQ(join.value(2).toString(), cliente == 1   ? QStringLiteral("ROSSI")
                                            : cliente == 2 ? QStringLiteral("BIANCHI")
                                                           : QString());
        EXPECT_TRUE(join.value(3).toString().endsWith(QString(1200, QLatin1Char('0'))));
    }
    join.moveLast();
    join.movePrevious();
    EXPECT_EQ(join.value(0).toInt(), 1999);
    ASSERT_TRUE(join.findFirst([](const Recordset &r) { return r.value(0).toInt() == 1500; }));
    // Column 1 is Kg. The search above left the recordset on number 1500, which must stay current
    // although its position changes.
    join.sort(1, Qt::DescendingOrder);
    EXPECT_EQ(join.value(0).toInt(), 1500) << "sorting keeps the current row";
    join.moveFirst();
    EXPECT_EQ(join.value(0).toInt(), 2000);
    // Last in descending order is number 11 with 16.5 Kg, since the ten rows of the fixture weigh
    // 100 or more.
    join.moveTo(1999);
    EXPECT_EQ(join.value(0).toInt(), 11) << "the lightest of the added lots";
    EXPECT_TRUE(join.value(QStringLiteral("Lungo")).toString().startsWith(QStringLiteral("X0")));
}

TEST_F(RecordsetTest, SortingPutsNullFirstAndTextWithoutCase)
{
    db->execute(QStringLiteral("UPDATE Movimenti SET Stato = NULL WHERE NMovimento = 5"));
    db->execute(QStringLiteral("UPDATE Movimenti SET Stato = 'bianco' WHERE NMovimento = 6"));
    Recordset rs(*db, QStringLiteral("SELECT * FROM Movimenti"));
    rs.sort(rs.fieldIndex(QStringLiteral("stato")), Qt::AscendingOrder);
    // The Null row 5 comes first. 'bianco' precedes 'CARICATO' once case is ignored, while by
    // character code a lowercase letter would go after the capitals. Rows with equal text keep the
    // order they had: 1, 3, 7, 9 and then 2, 4, 8, 10.
    EXPECT_EQ(numeri(rs), (QList<int>{5, 6, 1, 3, 7, 9, 2, 4, 8, 10}));
}
