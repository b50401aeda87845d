// The data layer on an archive shared by several workstations: nothing left open by a
// recordset or a grid stops another connection's save, and grids never move the recordset that
// a window navigates.
#include "foundation/db/DataSource.h"
#include "support/CartellaProva.h"

#include <gtest/gtest.h>

using db::Database;
using db::DataSource;
using db::DataSourceModel;
using db::Recordset;

namespace {

// Two connections to the same file stand for two workstations: db feeds the data source, while
// altra writes behind its back. The source is declared last and so is destroyed before both
// connections.
class PostazioniTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        path = cartella.file(QStringLiteral("a.tvr"));
        db = Database::open(path, Database::OpenMode::Create);
        db->execute(QStringLiteral("CREATE TABLE Movimenti (NMovimento INTEGER PRIMARY KEY, "
                                   "Stato TEXT, Kg DOUBLE, ClienteID INTEGER)"));
        db->execute(QStringLiteral("CREATE TABLE Produttori (Codice INTEGER, Cognome TEXT)"));
        db::Transaction tr(*db);
        // In NMovimento order, row r holds (r + 1) * 10, so row 7 is number 80. The steps of ten
        // leave free numbers for rows added later, such as 5. ClienteID runs over 0 to 3, while
        // Produttori has codes 1 and 2, so half of the rows have no match in a join.
        for (int i = 1; i <= 1000; ++i)
            db->execute(QStringLiteral("INSERT INTO Movimenti VALUES (?, ?, ?, ?)"),
                        {i * 10, QStringLiteral("S%1").arg(i), i * 1.0, i % 4});
        db->execute(QStringLiteral("INSERT INTO Produttori VALUES (1, 'ROSSI'), (2, 'BIANCHI')"));
        tr.commit();
        // The second workstation gives up after a few milliseconds: a lock left by the first
        // shows as a failure, not as a wait.
        altra = Database::open(path, Database::OpenMode::ReadWrite, 20);
    }
    void apri(const QString &sql)
    {
        ds.setDatabase(db);
        ds.setRecordSource(sql);
        ds.refresh();
    }
    // Every cell of every row, as painting a grid to its end and fitting its columns would ask.
    void leggiTutto(const DataSourceModel &m)
    {
        // The columns are on the outside, so the reading starts again from row 0 for each column
        // instead of passing over the rows once.
        for (int c = 0; c < m.columnCount(); ++c)
            for (int r = 0; r < m.rowCount(); ++r)
                m.data(m.index(r, c));
    }
    // An immediate transaction asks for the write lock as it begins, so a lock held by the first
    // connection makes this fail there. The row gives no NMovimento, and SQLite assigns one.
    void salvaDallAltraPostazione()
    {
        db::Transaction tr(*altra, Database::TransactionMode::Immediate);
        altra->execute(QStringLiteral("INSERT INTO Movimenti (Stato) VALUES ('NUOVO')"));
        tr.commit();
    }
    CartellaProva cartella;
    QString path;
    std::shared_ptr<Database> db;
    std::shared_ptr<Database> altra;
    DataSource ds;
};

// One query to run the same test on. The name becomes the end of the test's name, so it has to
// keep to letters and digits.
struct Sorgente
{
    const char *nome;
    const char *sql;
};

class GrigliaAperta : public PostazioniTest, public ::testing::WithParamInterface<Sorgente>
{
};

} // namespace

TEST_P(GrigliaAperta, AnotherWorkstationCommitsAtOnce)
{
    apri(QString::fromLatin1(GetParam().sql));
    DataSourceModel model(&ds);
    ASSERT_EQ(model.rowCount(), 1000);
    // A window half-way through its rows, a grid painted over part of them.
    ds.setCurrentRow(500);
    EXPECT_FALSE(ds.value(QStringLiteral("Stato")).isNull());
    // Part of the rows is read through the model while the source stands on row 500, so two
    // reading positions are in play when the other connection saves.
    for (int r = 300; r < 340; ++r)
        model.data(model.index(r, 1));
    EXPECT_NO_THROW(salvaDallAltraPostazione());
    leggiTutto(model);
    Recordset &rs = *ds.recordset();
    // Kg equals i, so the match is the row numbered 9000. The search moves the recordset itself,
    // and the second save checks that this leaves no lock either.
    rs.findFirst([](const Recordset &r) { return r.value(QStringLiteral("Kg")) == 900.0; });
    EXPECT_NO_THROW(salvaDallAltraPostazione());
    // The 1000 rows of the fixture plus the two saves.
    EXPECT_EQ(altra->scalar(QStringLiteral("SELECT count(*) FROM Movimenti")).toInt(), 1002);
}

// A single table and a join are both tried because a recordset treats them differently: the first
// can be written through, the second is read-only. The LEFT JOIN keeps the rows without a
// producer, so both queries give the 1000 rows the test asserts.
INSTANTIATE_TEST_SUITE_P(
    DataLayer, GrigliaAperta,
    ::testing::Values(
        Sorgente{"Tabella", "SELECT * FROM Movimenti ORDER BY Stato"},
        Sorgente{"Join", "SELECT M.NMovimento, M.Stato, M.Kg, P.Cognome FROM Movimenti M LEFT "
                         "JOIN Produttori P ON P.Codice = M.ClienteID ORDER BY M.NMovimento"}),
    [](const auto &caso) { return std::string(caso.param.nome); });

TEST_F(PostazioniTest, PaintingLeavesTheCurrentRowAndThePosition)
{
    apri(QStringLiteral("SELECT * FROM Movimenti ORDER BY NMovimento"));
    DataSourceModel model(&ds);
    Recordset &rs = *ds.recordset();

    ds.setCurrentRow(7);
    leggiTutto(model);
    EXPECT_EQ(ds.currentRow(), 7);
    EXPECT_EQ(ds.value(QStringLiteral("NMovimento")).toInt(), 80);

    // Before the first row is a position too: painting must leave it alone, so that the next
    // moveNext() lands on row 0, number 10.
    rs.moveFirst();
    rs.movePrevious();
    leggiTutto(model);
    EXPECT_TRUE(rs.isBOF()) << "before the first row";
    rs.moveNext();
    EXPECT_EQ(rs.value(QStringLiteral("NMovimento")).toInt(), 10);

    // Row 3 is number 40. After remove() the position stays on the gap, where reading throws, and
    // moveNext() then goes to number 50.
    rs.moveTo(3);
    rs.remove();
    leggiTutto(model);
    EXPECT_THROW(rs.value(QStringLiteral("Stato")), db::DbError) << "still on the deleted row";
    rs.moveNext();
    EXPECT_EQ(rs.value(QStringLiteral("NMovimento")).toInt(), 50);

    rs.moveLast();
    rs.moveNext();
    leggiTutto(model);
    EXPECT_TRUE(rs.isEOF());
}

TEST_F(PostazioniTest, GridFollowsDeletionsAndEditsMadeThroughTheDataSource)
{
    apri(QStringLiteral("SELECT NMovimento, Stato FROM Movimenti ORDER BY NMovimento"));
    DataSourceModel model(&ds);
    // Reading the cells beforehand means that a value the model kept from before the deletion
    // would show up below.
    leggiTutto(model);
    ds.setCurrentRow(2);
    // Row 2 was number 30. With it gone, number 40 moves up into row 2, and row 5 is number 70.
    ds.deleteCurrent();
    EXPECT_EQ(model.rowCount(), 999);
    EXPECT_EQ(model.data(model.index(2, 0)).toInt(), 40);
    Recordset &rs = *ds.recordset();
    rs.moveTo(5);
    rs.edit();
    rs.setValue(QStringLiteral("Stato"), QStringLiteral("MOLITO"));
    rs.update();
    // The edit was made on the recordset directly, so the source has to be told which row changed.
    ds.rowChanged(5);
    EXPECT_EQ(model.data(model.index(5, 1)).toString(), QStringLiteral("MOLITO"));
    EXPECT_EQ(model.headerData(1, Qt::Horizontal).toString(), QStringLiteral("Stato"));
}

TEST_F(PostazioniTest, RefreshKeepsTheCurrentRowByItsKey)
{
    apri(QStringLiteral("SELECT * FROM Movimenti ORDER BY Kg DESC"));
    // Kg descends from 1000, so row 10 has Kg 990 and number 9900.
    ds.setCurrentRow(10);
    const int numero = ds.value(QStringLiteral("NMovimento")).toInt();
    // With Kg 5000 the new row sorts first and pushes the others down by one: the kept row goes
    // from 10 to 11.
    altra->execute(QStringLiteral("INSERT INTO Movimenti (NMovimento, Kg) VALUES (5, 5000)"));
    ds.refresh(DataSource::Keep::CurrentRow);
    EXPECT_EQ(ds.value(QStringLiteral("NMovimento")).toInt(), numero);
    EXPECT_EQ(ds.currentRow(), 11);

    // Its row deleted meanwhile: the row now at its place.
    altra->execute(QStringLiteral("DELETE FROM Movimenti WHERE NMovimento = ?"), {numero});
    ds.refresh(DataSource::Keep::CurrentRow);
    EXPECT_EQ(ds.currentRow(), 11);
    // Without Keep::CurrentRow a refresh goes back to the first row.
    ds.refresh();
    EXPECT_EQ(ds.currentRow(), 0);
}

TEST_F(PostazioniTest, ARefreshedJoinKeepsItsRowByTheKeyField)
{
    apri(QStringLiteral("SELECT M.NMovimento, P.Cognome FROM Movimenti M JOIN Produttori P ON "
                        "P.Codice = M.ClienteID ORDER BY M.NMovimento DESC"));
    // The row of a join is found again by the value of the field named here, so it has to be set
    // before the refresh that relies on it.
    ds.setKeyField(QStringLiteral("NMovimento"));
    // The join keeps rows whose i % 4 is 1 or 2: from the top i is 998, 997, 994, 993, 990, so row
    // 4 is number 9900. Number 99999 has a matching producer and sorts first, which moves that row
    // to 5.
    ds.setCurrentRow(4);
    const int numero = ds.value(QStringLiteral("NMovimento")).toInt();
    altra->execute(
        QStringLiteral("INSERT INTO Movimenti (NMovimento, ClienteID) VALUES (99999, 1)"));
    ds.refresh(DataSource::Keep::CurrentRow);
    EXPECT_EQ(ds.value(QStringLiteral("NMovimento")).toInt(), numero);
    EXPECT_EQ(ds.currentRow(), 5);
}

TEST_F(PostazioniTest, SortingByAColumnKeepsTheCurrentRowAndSurvivesARefresh)
{
    apri(QStringLiteral("SELECT NMovimento, Kg FROM Movimenti ORDER BY NMovimento"));
    DataSourceModel model(&ds);
    ds.setCurrentRow(0);
    // Kg rises together with NMovimento, so sorting it downwards reverses the whole list: number
    // 10 goes from row 0 to row 999.
    model.sort(1, Qt::DescendingOrder);
    EXPECT_EQ(model.data(model.index(0, 0)).toInt(), 10000);
    EXPECT_EQ(ds.currentRow(), 999);
    EXPECT_EQ(ds.value(QStringLiteral("NMovimento")).toInt(), 10);
    ds.refresh(DataSource::Keep::CurrentRow);
    EXPECT_EQ(model.data(model.index(0, 0)).toInt(), 10000) << "the sort stays";
    EXPECT_EQ(ds.currentRow(), 999);
    // Column -1 removes the sort and brings back the query's own order, with the current row still
    // followed.
    model.sort(-1);
    EXPECT_EQ(model.data(model.index(0, 0)).toInt(), 10);
    EXPECT_EQ(ds.currentRow(), 0);
}
