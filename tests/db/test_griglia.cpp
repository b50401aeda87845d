// A grid bound to a data source: selection and current row in step both ways, sorting by a
// heading.
#include "foundation/db/DataSource.h"
#include "foundation/ui/CollegamentoGriglia.h"
#include "support/CartellaProva.h"

#include <QHeaderView>
#include <QTableView>
#include <QTest>
#include <gtest/gtest.h>

using db::Database;
using db::DataSource;

namespace {

// The source is bound to a real table view on screen, so the tests can click it and then compare
// what the view selects with what the source holds as its current row. Members are destroyed in
// reverse order: the view goes before the source it shows, and the folder helper goes last.
class GrigliaTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        db = Database::open(cartella.file(QStringLiteral("a.tvr")), Database::OpenMode::Create);
        db->execute(QStringLiteral("CREATE TABLE Produttori (Codice INTEGER PRIMARY KEY, "
                                   "Cognome TEXT)"));
        // One transaction spans the 300 inserts, so they reach the file together at the commit.
        db::Transaction tr(*db);
        const QStringList nomi{QStringLiteral("VERDI"), QStringLiteral("ROSSI"),
                               QStringLiteral("BIANCHI"), QStringLiteral("NERI")};
        // Row i gets Codice i + 1 and a surname built from i % 4 and i / 4. Row 5 is 'ROSSI1' (5 %
        // 4 = 1, 5 / 4 = 1) and row 150 is 'BIANCHI37'. The tests' expected names rest on this
        // formula.
        for (int i = 0; i < 300; ++i)
            db->execute(QStringLiteral("INSERT INTO Produttori VALUES (?, ?)"),
                        {i + 1, nomi.at(i % 4) + QString::number(i / 4)});
        tr.commit();
        ds.setDatabase(db);
        // There is no ORDER BY here, and the tests count on the rows arriving in Codice order, so
        // that row r holds Codice r + 1.
        ds.setRecordSource(QStringLiteral("SELECT Codice, Cognome FROM Produttori"));
        ds.refresh();
        // At 300 pixels high the view shows a small part of the 300 rows, so row 250 is out of
        // sight until something scrolls to it.
        griglia.resize(400, 300);
        collegamento = new CollegamentoGriglia(&griglia, &ds);
        griglia.show();
        // Clicks and visualRect() need a window that is laid out and on screen. A fatal failure
        // here also keeps the test body from running.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&griglia));
    }
    // Gives -1 both when nothing is selected and when several rows are, so comparing the result
    // with a row number also checks that exactly one row is selected.
    int rigaSelezionata() const
    {
        const auto righe = griglia.selectionModel()->selectedRows();
        return righe.size() == 1 ? righe.first().row() : -1;
    }
    // The click goes to the header's viewport, which is the widget that receives the mouse in a
    // scroll area. The point is five pixels inside the section's left edge and halfway down, in
    // viewport coordinates, so horizontal scrolling is already accounted for.
    void clicHeading(int colonna)
    {
        QHeaderView *h = griglia.horizontalHeader();
        QTest::mouseClick(h->viewport(), Qt::LeftButton, {},
                          QPoint(h->sectionViewportPosition(colonna) + 5, h->height() / 2));
    }
    CartellaProva cartella;
    std::shared_ptr<Database> db;
    DataSource ds;
    QTableView griglia;
    CollegamentoGriglia *collegamento = nullptr;
};

} // namespace

TEST_F(GrigliaTest, SelectionAndCurrentRowFollowEachOther)
{
    EXPECT_EQ(griglia.model()->rowCount(), 300);
    EXPECT_EQ(rigaSelezionata(), 0) << "the current row is selected from the start";

    // Row 2 comes from i = 2, hence 'BIANCHI0' in the check on the source below.
    const QModelIndex cella = griglia.model()->index(2, 1);
    QTest::mouseClick(griglia.viewport(), Qt::LeftButton, {}, griglia.visualRect(cella).center());
    EXPECT_EQ(ds.currentRow(), 2);
    EXPECT_EQ(ds.value(QStringLiteral("Cognome")).toString(), QStringLiteral("BIANCHI0"));

    // Now the other direction: the source moves and the view has to follow.
    ds.setCurrentRow(250);
    EXPECT_EQ(rigaSelezionata(), 250);
    EXPECT_TRUE(
        griglia.viewport()->rect().intersects(griglia.visualRect(griglia.model()->index(250, 0))))
        << "the row is scrolled into view";

    // A refresh runs the query again, so the selection has to be put back on the row that was
    // kept.
    ds.refresh(DataSource::Keep::CurrentRow);
    EXPECT_EQ(rigaSelezionata(), 250);
}

TEST_F(GrigliaTest, AHeadingSortsAndKeepsTheCurrentRowSelected)
{
    ds.setCurrentRow(5); // ROSSI1
    // The first click sorts upwards. 'ROSSI1' moves from row 5 to row 151, after 75 BIANCHI, 75
    // NERI and 'ROSSI0', so the checks below look for the row by its surname and not by its old
    // number.
    clicHeading(1);
    EXPECT_EQ(ds.sortColumn(), 1);
    EXPECT_EQ(griglia.model()->data(griglia.model()->index(0, 1)).toString(),
              QStringLiteral("BIANCHI0"));
    EXPECT_EQ(ds.value(QStringLiteral("Cognome")).toString(), QStringLiteral("ROSSI1"));
    EXPECT_EQ(rigaSelezionata(), ds.currentRow());
    EXPECT_EQ(griglia.model()->data(griglia.model()->index(ds.currentRow(), 1)).toString(),
              QStringLiteral("ROSSI1"));

    // A second click on the same heading reverses the order. Names compare as text, so 'VERDI9'
    // comes before 'VERDI74' when descending, and 'ROSSI1' ends up at row 148.
    clicHeading(1);
    EXPECT_EQ(ds.sortOrder(), Qt::DescendingOrder);
    EXPECT_EQ(griglia.model()->data(griglia.model()->index(0, 1)).toString(),
              QStringLiteral("VERDI9"));
    EXPECT_EQ(ds.value(QStringLiteral("Cognome")).toString(), QStringLiteral("ROSSI1"));
    EXPECT_EQ(rigaSelezionata(), ds.currentRow());
}

// A grid shows the archive's dates the Italian way, whatever form they were stored in; other
// values as they are.
TEST_F(GrigliaTest, IDateSiVedonoGiornoMeseAnno)
{
    struct Caso
    {
        QVariant valore;
        QVariant mostrato;
    };
    // Midnight is left out, and so are seconds equal to zero. A fraction is cut and not rounded:
    // '00:00:07.5' shows 00:00:07, and '08:30:00.250' shows just 08:30.
    const Caso casi[] = {
        {QStringLiteral("2026-11-15"), QStringLiteral("15/11/2026")},
        {QStringLiteral("2026-11-15 00:00:00"), QStringLiteral("15/11/2026")},
        {QStringLiteral("2026-11-15T00:00:00"), QStringLiteral("15/11/2026")},
        {QStringLiteral("2026-01-05 08:30:00"), QStringLiteral("05/01/2026 08:30")},
        {QStringLiteral("2026-01-05 08:30:15"), QStringLiteral("05/01/2026 08:30:15")},
        {QStringLiteral("2026-01-05T23:59"), QStringLiteral("05/01/2026 23:59")},
        {QStringLiteral("2026-01-05 08:30:00.250"), QStringLiteral("05/01/2026 08:30")},
        {QStringLiteral("2024-02-29 00:00:07.5"), QStringLiteral("29/02/2024 00:00:07")},
        {QStringLiteral("2026-01-05 08:30:15.123456789012345"),
         QStringLiteral("05/01/2026 08:30:15")},
        // Not a calendar date, or not a date at all: shown as stored.
        {QStringLiteral("2026-02-30"), QStringLiteral("2026-02-30")},
        {QStringLiteral("2025-02-29"), QStringLiteral("2025-02-29")},
        {QStringLiteral("2026-11-15 24:00"), QStringLiteral("2026-11-15 24:00")},
        {QStringLiteral("2026-11-15 08:60"), QStringLiteral("2026-11-15 08:60")},
        {QStringLiteral("2026-11-15 08:30:15."), QStringLiteral("2026-11-15 08:30:15.")},
        {QStringLiteral("2026-11-15 08:30:15,5"), QStringLiteral("2026-11-15 08:30:15,5")},
        {QStringLiteral("2026-11-15 8:30"), QStringLiteral("2026-11-15 8:30")},
        {QStringLiteral("2026-11-15 08:30:1"), QStringLiteral("2026-11-15 08:30:1")},
        {QStringLiteral("2026-11-15x"), QStringLiteral("2026-11-15x")},
        {QStringLiteral("2026-1a-15"), QStringLiteral("2026-1a-15")},
        {QStringLiteral("+026-11-15"), QStringLiteral("+026-11-15")},
        {QStringLiteral("2026-11"), QStringLiteral("2026-11")},
        {QStringLiteral("B-12/2026"), QStringLiteral("B-12/2026")},
        {QStringLiteral("15/11/2026"), QStringLiteral("15/11/2026")},
        {qlonglong(20261115), qlonglong(20261115)},
        {QVariant(), QVariant()},
    };
    // Data is declared without a type, so SQLite applies no conversion and the text, the integer
    // and the Null are stored as given.
    db->execute(QStringLiteral("CREATE TABLE Documenti (Id INTEGER PRIMARY KEY, Data)"));
    for (int i = 0; i < int(std::size(casi)); ++i)
        db->execute(QStringLiteral("INSERT INTO Documenti VALUES (?, ?)"), {i + 1, casi[i].valore});
    // Id is i + 1, so ordering by it lines up row i with casi[i].
    ds.setRecordSource(QStringLiteral("SELECT Id, Data FROM Documenti ORDER BY Id"));
    ds.refresh();
    QAbstractItemModel *modello = griglia.model();
    ASSERT_EQ(modello->rowCount(), int(std::size(casi)));
    for (int i = 0; i < int(std::size(casi)); ++i) {
        SCOPED_TRACE(casi[i].valore.toString().toStdString());
        EXPECT_EQ(modello->data(modello->index(i, 1)), casi[i].mostrato);
        // The value itself stays as read, for whoever edits or compares it.
        EXPECT_EQ(modello->data(modello->index(i, 1), Qt::EditRole), casi[i].valore);
    }
}

// A write over many rows that keeps them and their order: the grid shows the new values of rows
// it had read before, of rows further down, and of the current row, and stays where it was.
TEST_F(GrigliaTest, ValoriRilettiDopoUnaScritturaDiMolteRighe)
{
    QAbstractItemModel *modello = griglia.model();
    // Row 150 is far from the top, so a jump back to the first row would show in the final checks.
    ds.setCurrentRow(150);
    // Reading these cells before the write gives the model a chance to hold old values, which the
    // later reads must not return.
    ASSERT_EQ(modello->data(modello->index(0, 1)).toString(), "VERDI0");
    ASSERT_EQ(modello->data(modello->index(150, 1)).toString(), "BIANCHI37");
    // The update goes straight to the database, so the source learns of it through rowsChanged()
    // below. Codice is the row number plus one, which makes row 150 read 'X151'.
    db->execute(QStringLiteral("UPDATE Produttori SET Cognome = 'X' || Codice"));
    int avvisi = 0;
    QObject::connect(modello, &QAbstractItemModel::dataChanged, [&] { ++avvisi; });
    ds.rowsChanged();
    // One notice covers the whole change, not one for each of the 300 rows.
    EXPECT_EQ(avvisi, 1);
    EXPECT_EQ(modello->rowCount(), 300);
    for (const int riga : {0, 150, 299}) {
        SCOPED_TRACE(riga);
        EXPECT_EQ(modello->data(modello->index(riga, 1)).toString(),
                  QStringLiteral("X%1").arg(riga + 1));
    }
    EXPECT_EQ(ds.currentRow(), 150);
    EXPECT_EQ(ds.recordset()->value(1).toString(), "X151");
}
