// Recordsets and grids over tables longer than the keys read at the opening: the rows, their
// order and the count are those of the query whatever the shape of the query and however the
// recordset is moved; opening a grid reads about the rows it shows, not every key of the table;
// rows changed by another workstation before the rest of the keys are read, or here, keep every
// row listed once.
#include "foundation/db/DataSource.h"
#include "support/CartellaProva.h"

#include <QCoreApplication>
#include <QSignalSpy>
#include <gtest/gtest.h>
#include <sqlite3.h>

using db::Database;
using db::DataSource;
using db::DataSourceModel;
using db::Recordset;

namespace {

constexpr int Righe = 20000;

class TabellaLunga : public ::testing::Test
{
protected:
    void SetUp() override
    {
        path = cartella.file(QStringLiteral("a.tvr"));
        db = Database::open(path, Database::OpenMode::Create);
        db->execute(QStringLiteral("CREATE TABLE Movimenti (NMovimento INTEGER PRIMARY KEY, "
                                   "Stato TEXT, Kg DOUBLE, ClienteID INTEGER)"));
        db->execute(QStringLiteral("CREATE INDEX IX_Kg ON Movimenti (Kg)"));
        db::Transaction tr(*db);
        db::Statement st(*db, QStringLiteral("INSERT INTO Movimenti VALUES (?, ?, ?, ?)"),
                         {0, QString(), 0, 0});
        for (int i = 1; i <= Righe; ++i) {
            // Every weight once, in an order unlike the numbers'; texts repeated.
            const QVariant valori[] = {i, QStringLiteral("S%1").arg(i % 97),
                                       double((qint64(i) * 7919) % Righe) / 2, i % 7};
            st.esegui(valori, 4);
        }
        tr.commit();
        altra = Database::open(path);
    }
    // The lot numbers of a query, read straight from the archive.
    QList<qint64> numeri(const QString &sql, const QVariantList &parametri = {})
    {
        QList<qint64> out;
        db::Statement st(*db, sql, parametri);
        const int c = st.columnIndex(QStringLiteral("NMovimento"));
        while (st.next())
            out << st.value(c).toLongLong();
        return out;
    }
    static QList<qint64> percorsi(Recordset &rs)
    {
        QList<qint64> out;
        for (rs.moveFirst(); !rs.isEOF(); rs.moveNext())
            out << rs.value(QStringLiteral("NMovimento")).toLongLong();
        return out;
    }
    CartellaProva cartella;
    QString path;
    std::shared_ptr<Database> db;
    std::shared_ptr<Database> altra;
};

// Rows stepped by the statements of a connection while it lives.
class ContaRighe
{
public:
    explicit ContaRighe(Database &d)
        : m_h(d.handle())
    {
        sqlite3_trace_v2(
            m_h, SQLITE_TRACE_ROW,
            [](unsigned, void *n, void *, void *) {
                ++*static_cast<qint64 *>(n);
                return 0;
            },
            &m_righe);
    }
    ~ContaRighe() { sqlite3_trace_v2(m_h, 0, nullptr, nullptr); }
    qint64 righe() const { return m_righe; }

private:
    sqlite3 *m_h;
    qint64 m_righe = 0;
};

struct Forma
{
    const char *nome;
    const char *sql;
    QVariantList parametri;
    const char *attese; // the same rows in the query's order, read straight
};

} // namespace

TEST_F(TabellaLunga, OgniFormaDiInterrogazioneDaLeSueRigheNelSuoOrdine)
{
    const Forma forme[] = {
        {"senza ordine",
         "SELECT * FROM Movimenti",
         {},
         "SELECT NMovimento FROM Movimenti ORDER BY _rowid_"},
        {"ordine su indice",
         "SELECT * FROM Movimenti ORDER BY Kg DESC",
         {},
         "SELECT NMovimento FROM Movimenti ORDER BY Kg DESC"},
        {"ordine senza indice",
         "SELECT * FROM Movimenti ORDER BY Stato, NMovimento DESC",
         {},
         "SELECT NMovimento FROM Movimenti ORDER BY Stato, NMovimento DESC"},
        {"ordine per posizione",
         "SELECT Kg, NMovimento FROM Movimenti ORDER BY 1",
         {},
         "SELECT NMovimento FROM Movimenti ORDER BY Kg"},
        {"condizione con parametro",
         "SELECT * FROM Movimenti WHERE ClienteID <> ? ORDER BY Kg",
         {3},
         "SELECT NMovimento FROM Movimenti WHERE ClienteID <> 3 ORDER BY Kg"},
        {"alias e punto e virgola",
         "SELECT m.* FROM Movimenti m WHERE m.Kg >= ? ORDER BY m.NMovimento DESC;",
         {100},
         "SELECT NMovimento FROM Movimenti WHERE Kg >= 100 ORDER BY NMovimento DESC"},
        {"condizione su un campo calcolato",
         "SELECT NMovimento, Kg * 2 AS Doppio FROM Movimenti WHERE Doppio > ? ORDER BY NMovimento",
         {3000},
         "SELECT NMovimento FROM Movimenti WHERE Kg * 2 > 3000 ORDER BY NMovimento"},
        {"limite",
         "SELECT * FROM Movimenti ORDER BY NMovimento LIMIT 5000 OFFSET 10",
         {},
         "SELECT NMovimento FROM Movimenti ORDER BY NMovimento LIMIT 5000 OFFSET 10"},
        {"poche righe",
         "SELECT * FROM Movimenti WHERE ClienteID = ? ORDER BY Kg",
         {3},
         "SELECT NMovimento FROM Movimenti WHERE ClienteID = 3 ORDER BY Kg"},
    };
    for (const Forma &f : forme) {
        SCOPED_TRACE(f.nome);
        const QString sql = QString::fromLatin1(f.sql);
        const QList<qint64> attese = numeri(QString::fromLatin1(f.attese));
        ASSERT_GT(attese.size(), 100);
        {
            Recordset rs(*db, sql, f.parametri);
            EXPECT_TRUE(rs.isUpdatable());
            EXPECT_EQ(rs.size(), attese.size());
            EXPECT_EQ(percorsi(rs), attese);
        }
        {
            // Straight to the end, before any row past the first ones was read.
            Recordset rs(*db, sql, f.parametri);
            rs.moveLast();
            EXPECT_EQ(rs.recordCount(), attese.size());
            EXPECT_EQ(rs.value(QStringLiteral("NMovimento")).toLongLong(), attese.last());
            rs.movePrevious();
            EXPECT_EQ(rs.value(QStringLiteral("NMovimento")).toLongLong(),
                      attese.at(attese.size() - 2));
        }
        {
            Recordset rs(*db, sql, f.parametri);
            const int profonda = int(attese.size()) * 3 / 4;
            ASSERT_TRUE(rs.moveTo(profonda));
            EXPECT_EQ(rs.value(QStringLiteral("NMovimento")).toLongLong(), attese.at(profonda));
            EXPECT_EQ(rs.rowId(), attese.at(profonda));
            rs.moveFirst();
            const qint64 cercato = attese.at(profonda - 1);
            ASSERT_TRUE(rs.findFirst([&](const Recordset &r) {
                return r.value(QStringLiteral("NMovimento")).toLongLong() == cercato;
            }));
            EXPECT_EQ(rs.position(), profonda - 1);
        }
        {
            Recordset rs(*db, sql, f.parametri);
            EXPECT_EQ(rs.indexOfKey(attese.at(attese.size() - 3)), attese.size() - 3);
            EXPECT_EQ(rs.indexOfKey(-5), -1);
        }
    }
}

// Opening a grid over the whole table and fitting its columns to the first thousand rows reads
// the rows it shows and their keys; the count shown is every row. Showing a row far down reads
// the rest of the keys then.
TEST_F(TabellaLunga, UnaGrigliaApertaLeggeLeRigheCheMostra)
{
    for (const char *sql : {"SELECT * FROM Movimenti", "SELECT * FROM Movimenti ORDER BY Kg"}) {
        SCOPED_TRACE(sql);
        DataSource ds;
        ds.setDatabase(db);
        qint64 lette = 0;
        {
            ContaRighe conta(*db);
            ds.setRecordSource(QString::fromLatin1(sql));
            ds.refresh();
            DataSourceModel m(&ds);
            ASSERT_EQ(m.rowCount(), Righe);
            EXPECT_EQ(ds.rowCount(), Righe);
            for (int c = 0; c < m.columnCount(); ++c)
                for (int r = 0; r < 1000; ++r)
                    m.data(m.index(r, c));
            lette = conta.righe();
            EXPECT_LT(lette, Righe / 4);
            EXPECT_EQ(m.data(m.index(Righe - 1, 0)).toLongLong(),
                      numeri(QString::fromLatin1(sql)).last());
            EXPECT_GE(conta.righe(), lette + Righe);
        }
    }
}

// Another workstation deletes rows among the keys read at the opening and past them, and adds
// rows at both ends, before the rest of the keys are read: the rows in hand keep their places (a
// deleted one reads as Null), every other row of the query follows once in its order, and the
// grid takes the new count once the read that found it is over.
TEST_F(TabellaLunga, RigheCambiateDaUnAltraPostazionePrimaDelRestoDelleChiavi)
{
    DataSource ds;
    ds.setDatabase(db);
    ds.setRecordSource(QStringLiteral("SELECT NMovimento, Stato FROM Movimenti ORDER BY "
                                      "NMovimento"));
    ds.refresh();
    DataSourceModel m(&ds);
    QSignalSpy inserite(&m, &QAbstractItemModel::rowsInserted);
    ASSERT_EQ(m.rowCount(), Righe);
    ASSERT_EQ(m.data(m.index(0, 0)).toLongLong(), 1);

    altra->execute(QStringLiteral("DELETE FROM Movimenti WHERE NMovimento IN (10, 15000)"));
    altra->execute(QStringLiteral("INSERT INTO Movimenti (NMovimento, Stato) VALUES (-1, 'A'), "
                                  "(30001, 'B'), (30002, 'C')"));
    // A row far down is read: the rest of the keys with it.
    Recordset &rs = *ds.recordset();
    ASSERT_TRUE(rs.moveTo(Righe - 100));
    EXPECT_FALSE(rs.value(QStringLiteral("NMovimento")).isNull());
    rs.moveFirst();
    QList<qint64> percorse;
    QList<int> nulle;
    for (; !rs.isEOF(); rs.moveNext()) {
        const QVariant v = rs.value(QStringLiteral("NMovimento"));
        if (v.isNull())
            nulle << rs.position();
        else
            percorse << v.toLongLong();
    }
    EXPECT_EQ(nulle, QList<int>{9}) << "the deleted row among those in hand";
    QList<qint64> ordinate = percorse;
    std::sort(ordinate.begin(), ordinate.end());
    QList<qint64> tutte{-1};
    for (int i = 1; i <= Righe; ++i)
        if (i != 10 && i != 15000)
            tutte << i;
    tutte << 30001 << 30002;
    EXPECT_EQ(ordinate, tutte) << "every row of the query, once";
    // The rows in hand, then the others in the query's order: the new first row among them.
    const int primaNuova = int(percorse.indexOf(-1));
    ASSERT_GT(primaNuova, 100);
    ASSERT_LT(primaNuova, Righe / 2);
    EXPECT_TRUE(std::is_sorted(percorse.begin(), percorse.begin() + primaNuova));
    EXPECT_TRUE(std::is_sorted(percorse.begin() + primaNuova, percorse.end()));
    EXPECT_EQ(percorse.last(), 30002);

    EXPECT_EQ(ds.rowCount(), Righe + 2)
        << "the deleted row in hand kept, the other gone, three new";
    EXPECT_EQ(m.rowCount(), Righe) << "not while a read is going on";
    QCoreApplication::processEvents();
    EXPECT_EQ(m.rowCount(), ds.rowCount());
    EXPECT_EQ(inserite.size(), 1);
    EXPECT_EQ(m.data(m.index(m.rowCount() - 1, 0)).toLongLong(), 30002);
}

// Fewer rows than counted: the grid drops the rows past the end, and a row it still listed
// reads as empty meanwhile.
TEST_F(TabellaLunga, MenoRigheDelConteggio)
{
    DataSource ds;
    ds.setDatabase(db);
    ds.setRecordSource(QStringLiteral("SELECT * FROM Movimenti ORDER BY Kg DESC"));
    ds.refresh();
    DataSourceModel m(&ds);
    QSignalSpy tolte(&m, &QAbstractItemModel::rowsRemoved);
    // The lightest fifty: the last rows, none of them among those in hand.
    altra->execute(QStringLiteral("DELETE FROM Movimenti WHERE Kg < 25"));
    EXPECT_FALSE(m.data(m.index(Righe - 1, 0)).isValid());
    ds.setCurrentRow(Righe - 1);
    EXPECT_TRUE(ds.recordset()->isEOF());
    QCoreApplication::processEvents();
    EXPECT_EQ(m.rowCount(), Righe - 50);
    EXPECT_EQ(tolte.size(), 1);
    EXPECT_EQ(m.data(m.index(Righe - 51, 2)).toDouble(), 25.0);
}

// Deleting and adding through the recordset before the rest of the keys are read: each row
// once, the new one last; a refresh keeps a row far down by its key.
TEST_F(TabellaLunga, ModificheDalRecordsetEPosizioneDopoIlRicaricamento)
{
    DataSource ds;
    ds.setDatabase(db);
    ds.setRecordSource(QStringLiteral("SELECT * FROM Movimenti ORDER BY NMovimento"));
    ds.refresh();
    DataSourceModel m(&ds);
    ds.setCurrentRow(5);
    ds.deleteCurrent();
    EXPECT_EQ(ds.rowCount(), Righe - 1);
    EXPECT_EQ(m.rowCount(), Righe - 1);
    EXPECT_EQ(m.data(m.index(5, 0)).toLongLong(), 7);
    Recordset &rs = *ds.recordset();
    rs.addNew();
    rs.setValue(QStringLiteral("NMovimento"), 50000);
    rs.update();
    EXPECT_EQ(rs.position(), Righe - 1);
    EXPECT_EQ(rs.size(), Righe);
    QList<qint64> attese;
    for (int i = 1; i <= Righe; ++i)
        if (i != 6)
            attese << i;
    attese << 50000;
    EXPECT_EQ(percorsi(rs), attese);

    ds.refresh();
    ds.setCurrentRow(15000);
    const QVariant numero = ds.value(QStringLiteral("NMovimento"));
    altra->execute(QStringLiteral("DELETE FROM Movimenti WHERE NMovimento = 2"));
    ds.refresh(DataSource::Keep::CurrentRow);
    EXPECT_EQ(ds.value(QStringLiteral("NMovimento")), numero);
    EXPECT_EQ(ds.currentRow(), 14999);
}
