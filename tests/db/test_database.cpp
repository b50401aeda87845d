#include "foundation/db/Chiavi.h"
#include "foundation/db/ControlloDanni.h"
#include "foundation/db/Database.h"
#include "foundation/db/ValoreColonna.h"
#include "support/CartellaProva.h"

#include <QDate>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QThread>
#include <QTime>
#include <filesystem>
#include <functional>
#include <gtest/gtest.h>
#include <iterator>
#include <optional>
#include <sqlite3.h>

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

// The typed reads of a column give what value() gives, and nothing where the column holds
// another kind of value: a reader falls back on value() there.
TEST(Database, TypedReadsMatchTheValueOrGiveNothing)
{
    CartellaProva cartella;
    auto db = Database::open(cartella.file(QStringLiteral("a.tvr")), Database::OpenMode::Create);
    auto st = db->query(QStringLiteral(
        "SELECT 42, -7.25, 'DENARO', 'città', '', NULL, x'4142', 9007199254740993, '12'"));
    ASSERT_TRUE(st.next());
    struct Caso
    {
        std::optional<qint64> intero;
        std::optional<double> numero;
        std::optional<QByteArray> testo;
    };
    const Caso casi[] = {{42, 42.0, std::nullopt},
                         {std::nullopt, -7.25, std::nullopt},
                         {std::nullopt, std::nullopt, QByteArray("DENARO")},
                         {std::nullopt, std::nullopt, QStringLiteral("città").toUtf8()},
                         {std::nullopt, std::nullopt, QByteArray("")},
                         {std::nullopt, std::nullopt, std::nullopt},
                         {std::nullopt, std::nullopt, std::nullopt},
                         {9007199254740993LL, double(9007199254740993LL), std::nullopt},
                         {std::nullopt, std::nullopt, QByteArray("12")}};
    for (int i = 0; i < int(std::size(casi)); ++i) {
        EXPECT_EQ(st.intero(i), casi[i].intero) << i;
        EXPECT_EQ(st.numero(i), casi[i].numero) << i;
        const auto t = st.testoUtf8(i);
        ASSERT_EQ(t.has_value(), casi[i].testo.has_value()) << i;
        if (t) {
            EXPECT_EQ(t->toByteArray(), *casi[i].testo) << i;
            EXPECT_EQ(QString::fromUtf8(*t), st.value(i).toString()) << i;
        }
        if (casi[i].intero) {
            EXPECT_EQ(*casi[i].intero, st.value(i).toLongLong()) << i;
        }
    }
}

TEST(Database, WrongNumberOfParametersIsRefused)
{
    CartellaProva cartella;
    auto db = Database::open(cartella.file(QStringLiteral("a.tvr")), Database::OpenMode::Create);
    db->execute(QStringLiteral("CREATE TABLE t (n INTEGER)"));
    EXPECT_THROW(db->execute(QStringLiteral("INSERT INTO t VALUES (?)")), db::DbError);
    EXPECT_THROW(db->execute(QStringLiteral("INSERT INTO t VALUES (1)"), {1}), db::DbError);
}

// A batch run with esegui stores each value exactly as a statement bound with the same value
// does, its texts' buffers reused from row to row; a short or long row is refused.
TEST(Database, ABatchRunStoresWhatABoundStatementStores)
{
    CartellaProva cartella;
    auto db = Database::open(cartella.file(QStringLiteral("a.tvr")), Database::OpenMode::Create);
    db->execute(QStringLiteral("CREATE TABLE legati (k INTEGER, v)"));
    db->execute(QStringLiteral("CREATE TABLE lotto (k INTEGER, v)"));
    const QVariant valori[] = {
        QVariant(),
        QString(),
        QStringLiteral("testo semplice"),
        QStringLiteral("perché € \U0001F600"),
        QStringLiteral("corto"), // after longer texts: the buffer shrinks
        QDate(2016, 12, 31),
        QDate(1, 1, 1),
        QDate(-44, 3, 15),
        QDate(),
        QDateTime(QDate(2016, 12, 31), QTime(8, 30)),
        QTime(8, 30, 5),
        42,
        qlonglong(1) << 40,
        1.5,
        true,
        QByteArray("\x00\x01", 2),
    };
    auto lotto = db->query(QStringLiteral("INSERT INTO lotto VALUES (?, ?)"), {-1, QVariant()});
    lotto.next();
    for (int k = 0; k < static_cast<int>(std::size(valori)); ++k) {
        db->execute(QStringLiteral("INSERT INTO legati VALUES (?, ?)"), {k, valori[k]});
        const QVariant riga[] = {k, valori[k]};
        lotto.esegui(riga, 2);
    }
    auto confronto = db->query(
        QStringLiteral("SELECT l.k, typeof(l.v), quote(l.v), typeof(b.v), quote(b.v) FROM legati l "
                       "JOIN lotto b ON b.k = l.k ORDER BY l.k"));
    int righe = 0;
    while (confronto.next()) {
        SCOPED_TRACE(valori[confronto.value(0).toInt()].toString().toStdString());
        EXPECT_EQ(confronto.value(3).toString(), confronto.value(1).toString());
        EXPECT_EQ(confronto.value(4).toString(), confronto.value(2).toString());
        ++righe;
    }
    EXPECT_EQ(righe, static_cast<int>(std::size(valori)));
    const QVariant corta[] = {1};
    EXPECT_THROW(lotto.esegui(corta, 1), db::DbError);
    const QVariant lunga[] = {1, 2, 3};
    EXPECT_THROW(lotto.esegui(lunga, 3), db::DbError);
}

// Rows kept packed, all of them before the first is stored, then read back by their offsets and
// run with esegui, store each value exactly as a statement bound with the same value does; a
// short row is refused.
TEST(Database, PackedRowsStoreWhatABoundStatementStores)
{
    CartellaProva cartella;
    auto db = Database::open(cartella.file(QStringLiteral("a.tvr")), Database::OpenMode::Create);
    db->execute(QStringLiteral("CREATE TABLE legati (k INTEGER, v, w)"));
    db->execute(QStringLiteral("CREATE TABLE packed (k INTEGER, v, w)"));
    const QVariant valori[] = {
        QVariant(),
        QString(),
        QStringLiteral("testo semplice"),
        QStringLiteral("perché € \U0001F600"),
        QDate(2016, 12, 31),
        QDate(1, 1, 1),
        QDate(-44, 3, 15),
        QDate(),
        QDateTime(QDate(2016, 12, 31), QTime(8, 30)),
        QTime(8, 30, 5),
        42,
        42u,
        qlonglong(1) << 40,
        -7LL,
        1.5,
        2.25f,
        true,
        false,
        QByteArray("\x00\x01", 2),
        QByteArray(),
    };
    db::ValoriImpacchettati righe;
    std::vector<qsizetype> inizi;
    const int n = static_cast<int>(std::size(valori));
    for (int k = 0; k < n; ++k) {
        const QVariant w = valori[n - 1 - k];
        db->execute(QStringLiteral("INSERT INTO legati VALUES (?, ?, ?)"), {k, valori[k], w});
        inizi.push_back(righe.fine());
        righe.aggiungi(k);
        righe.aggiungi(valori[k]);
        righe.aggiungi(w);
    }
    auto lotto = db->query(QStringLiteral("INSERT INTO packed VALUES (?, ?, ?)"),
                           {-1, QVariant(), QVariant()});
    db::ValoreColonna riga[3];
    for (int k = 0; k < n; ++k) {
        const qsizetype dopo = righe.leggi(inizi[static_cast<std::size_t>(k)], riga, 3);
        EXPECT_EQ(dopo, k + 1 < n ? inizi[static_cast<std::size_t>(k) + 1] : righe.fine());
        db::esegui(lotto, riga, 3);
    }
    auto confronto = db->query(QStringLiteral(
        "SELECT l.k, typeof(l.v), quote(l.v), typeof(b.v), quote(b.v), typeof(l.w), quote(l.w), "
        "typeof(b.w), quote(b.w) FROM legati l JOIN packed b ON b.k = l.k ORDER BY l.k"));
    int lette = 0;
    while (confronto.next()) {
        SCOPED_TRACE(valori[confronto.value(0).toInt()].toString().toStdString());
        for (int c : {1, 2, 5, 6})
            EXPECT_EQ(confronto.value(c + 2).toString(), confronto.value(c).toString());
        ++lette;
    }
    EXPECT_EQ(lette, n);
    EXPECT_THROW(db::esegui(lotto, riga, 2), db::DbError);
}

TEST(Database, DatesAreBoundAsTheirIsoText)
{
    CartellaProva cartella;
    auto db = Database::open(cartella.file(QStringLiteral("a.tvr")), Database::OpenMode::Create);
    const QDate date[] = {
        QDate(2016, 12, 31), QDate(2024, 2, 29), QDate(1, 1, 1),    QDate(999, 2, 3),
        QDate(9999, 12, 31), QDate(10000, 1, 1), QDate(-44, 3, 15), QDate()};
    for (const QDate &d : date) {
        SCOPED_TRACE(d.toString(Qt::ISODate).toStdString());
        auto st = db->query(QStringLiteral("SELECT typeof(?1), ?1"), {d});
        ASSERT_TRUE(st.next());
        EXPECT_EQ(st.value(0).toString(), QStringLiteral("text"));
        EXPECT_EQ(st.value(1).toString(), d.toString(Qt::ISODate));
    }
}

TEST(Database, ChiaviListTheFirstColumnInTheQuerysOrder)
{
    CartellaProva cartella;
    auto db = Database::open(cartella.file(QStringLiteral("a.tvr")), Database::OpenMode::Create);
    db->execute(QStringLiteral("CREATE TABLE t (n INTEGER, d TEXT)"));
    const std::pair<qint64, const char *> righe[] = {
        {3, "b"}, {1, "c"}, {2, "a"}, {4000000000LL, "c"}};
    for (const auto &[n, d] : righe)
        db->execute(QStringLiteral("INSERT INTO t VALUES (?, ?)"), {n, QString::fromLatin1(d)});
    EXPECT_EQ(db::chiavi(*db, QStringLiteral("SELECT n FROM t ORDER BY d, n")),
              (std::vector<qint64>{2, 3, 1, 4000000000LL}));
    EXPECT_EQ(db::chiavi(*db, QStringLiteral("SELECT n FROM t WHERE d = ? ORDER BY n"),
                         {QStringLiteral("c")}),
              (std::vector<qint64>{1, 4000000000LL}));
    EXPECT_TRUE(db::chiavi(*db, QStringLiteral("SELECT n FROM t WHERE d = 'z'")).empty());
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

// A run held to a small page cache keeps it inside its transactions, where the cache otherwise
// grows to 32 MB with the pages read, and gives the usual cache back when it ends; the
// transactions it writes in still store everything.
TEST(Database, AHeldCacheStaysSmallInsideTransactionsAndIsGivenBack)
{
    CartellaProva cartella;
    auto db = Database::open(cartella.file(QStringLiteral("a.tvr")), Database::OpenMode::Create);
    db->execute(QStringLiteral("CREATE TABLE t (n INTEGER, testo TEXT)"));
    {
        db::Transaction tx(*db);
        // About 12 MB of rows.
        db->execute(QStringLiteral("WITH RECURSIVE c(n) AS (SELECT 1 UNION ALL SELECT n + 1 FROM "
                                   "c WHERE n < 12000) INSERT INTO t SELECT n, hex(zeroblob(500)) "
                                   "|| n FROM c"));
        tx.commit();
    }
    const auto cacheUsata = [&db] {
        int usata = 0, massimo = 0;
        sqlite3_db_status(db->handle(), SQLITE_DBSTATUS_CACHE_USED, &usata, &massimo, 0);
        return usata;
    };
    const auto cacheKb = [&db] {
        return db->scalar(QStringLiteral("PRAGMA cache_size")).toInt();
    };
    // Every row read, then every row changed, in one transaction; the cache it took.
    const auto leggiEScrivi = [&] {
        db::Transaction tx(*db);
        EXPECT_EQ(
            db->scalar(QStringLiteral("SELECT count(*) FROM t WHERE length(testo) > 0")).toInt(),
            12000);
        db->execute(QStringLiteral("UPDATE t SET n = n + 1"));
        const int usata = cacheUsata();
        const int kb = cacheKb();
        tx.commit();
        return std::pair{usata, kb};
    };
    {
        const db::CacheContenuta contenuta(*db);
        const auto [usata, kb] = leggiEScrivi();
        EXPECT_EQ(kb, -2000);
        EXPECT_LT(usata, 3 * 1024 * 1024);
        {
            // A guard inside it never widens the cache.
            const db::CacheContenuta interna(*db, 8000);
            db::Transaction tx(*db);
            EXPECT_EQ(cacheKb(), -2000);
            tx.commit();
        }
        db::Transaction tx(*db);
        EXPECT_EQ(cacheKb(), -2000);
        tx.commit();
    }
    EXPECT_EQ(db->scalar(QStringLiteral("SELECT sum(n) FROM t")).toLongLong(),
              12000LL * 12001 / 2 + 12000);
    // Given back: a transaction takes the larger cache again, and leaves the small one after it.
    const auto [usata, kb] = leggiEScrivi();
    EXPECT_EQ(kb, -32768);
    EXPECT_GT(usata, 8 * 1024 * 1024);
    EXPECT_EQ(cacheKb(), -2000);
    // A guard made inside a transaction holds the cache at once.
    db::Transaction tx(*db);
    db->scalar(QStringLiteral("SELECT count(*) FROM t WHERE length(testo) > 0"));
    {
        const db::CacheContenuta contenuta(*db);
        EXPECT_EQ(cacheKb(), -2000);
    }
    EXPECT_EQ(cacheKb(), -32768);
    tx.commit();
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

// Overwrites the page in the middle of the file.
void danneggiaPaginaDiMezzo(const QString &path)
{
    qint64 pagina = 0;
    {
        auto d = Database::open(path, Database::OpenMode::ReadOnly);
        pagina = d->scalar(QStringLiteral("PRAGMA page_size")).toLongLong();
    }
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadWrite));
    f.seek(f.size() / pagina / 2 * pagina);
    f.write(QByteArray(int(pagina), '\xA5'));
}

// A file of a small table written first and a large one after it, with one page in the
// middle of the large one overwritten when `danneggia`.
void archivioConPaginaDanneggiata(const QString &path, bool danneggia)
{
    qint64 pagina = 0;
    qint64 pagine = 0;
    {
        auto d = Database::open(path, Database::OpenMode::Create);
        d->executeScript(QStringLiteral("CREATE TABLE piccola (n INTEGER);"
                                        "INSERT INTO piccola VALUES (1);"
                                        "CREATE TABLE grande (t TEXT);"));
        db::Transaction tx(*d);
        for (int i = 0; i < 2000; ++i)
            d->execute(QStringLiteral("INSERT INTO grande VALUES (?)"),
                       {QString(200, QLatin1Char('a' + i % 26))});
        tx.commit();
        pagina = d->scalar(QStringLiteral("PRAGMA page_size")).toLongLong();
        pagine = d->scalar(QStringLiteral("PRAGMA page_count")).toLongLong();
    }
    if (!danneggia)
        return;
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadWrite));
    f.seek(pagine / 2 * pagina);
    f.write(QByteArray(int(pagina), '\xA5'));
}

TEST(Database, TheDamageCheckRunningApartHoldsEveryCommitAndRefusesThemOnADamagedFile)
{
    for (const bool danneggiato : {true, false}) {
        SCOPED_TRACE(danneggiato ? "damaged" : "whole");
        CartellaProva cartella;
        const QString path = cartella.file(QStringLiteral("a.tvr"));
        archivioConPaginaDanneggiata(path, danneggiato);
        db::ControlloDanni::avvia(path);
        auto d = Database::open(path);
        // The page the statements touch is whole: only the check can tell.
        const auto scrivi = [&](const std::function<void()> &scrittura) {
            try {
                scrittura();
                EXPECT_FALSE(danneggiato) << "written into a damaged archive";
            } catch (const db::DbError &e) {
                EXPECT_TRUE(danneggiato) << e.message().toStdString();
                EXPECT_EQ(e.primaryCode(), SQLITE_CORRUPT);
                EXPECT_EQ(e.message(), QStringLiteral("L'archivio \"%1\" è danneggiato: le "
                                                      "modifiche non sono state salvate.")
                                           .arg(QDir::toNativeSeparators(path)));
            }
        };
        scrivi([&] { d->execute(QStringLiteral("UPDATE piccola SET n = 2")); });
        scrivi([&] {
            db::Transaction tx(*d);
            d->execute(QStringLiteral("UPDATE piccola SET n = n + 10"));
            tx.commit();
        });
        // Limits put on and taken off the connection give the check back its hold.
        {
            db::LimitiIstruzioni limiti(*d);
        }
        scrivi([&] { d->executeScript(QStringLiteral("UPDATE piccola SET n = n + 100")); });
        EXPECT_EQ(db::ControlloDanni::esito(path).isEmpty(), !danneggiato);
        EXPECT_FALSE(d->inTransaction());
        d.reset();
        // What the file holds, read by a connection of the engine's own.
        sqlite3 *h = nullptr;
        ASSERT_EQ(sqlite3_open_v2(path.toUtf8().constData(), &h, SQLITE_OPEN_READONLY, nullptr),
                  SQLITE_OK);
        sqlite3_stmt *st = nullptr;
        sqlite3_prepare_v2(h, "SELECT n FROM piccola", -1, &st, nullptr);
        ASSERT_EQ(sqlite3_step(st), SQLITE_ROW);
        EXPECT_EQ(sqlite3_column_int(st, 0), danneggiato ? 1 : 112);
        sqlite3_finalize(st);
        sqlite3_close_v2(h);
    }
}

// The check lets the file go for another workstation's save: it reads nothing while another
// connection holds the write reservation, so that save commits without waiting for a table;
// a table interrupted for a save is read again from its start, and the outcome is the same.
TEST(Database, TheDamageCheckLetsTheFileGoForAnothersSave)
{
    for (const bool danneggiato : {false, true}) {
        SCOPED_TRACE(danneggiato ? "damaged" : "whole");
        CartellaProva cartella;
        const QString path = cartella.file(QStringLiteral("a.tvr"));
        archivioConPaginaDanneggiata(path, danneggiato);
        sqlite3 *altra = nullptr;
        ASSERT_EQ(
            sqlite3_open_v2(path.toUtf8().constData(), &altra, SQLITE_OPEN_READWRITE, nullptr),
            SQLITE_OK);
        // The other workstation's save is under way when the check starts...
        ASSERT_EQ(sqlite3_exec(altra, "BEGIN IMMEDIATE; INSERT INTO piccola VALUES (5)", nullptr,
                               nullptr, nullptr),
                  SQLITE_OK);
        db::ControlloDanni::avvia(path);
        QThread::msleep(300);
        EXPECT_TRUE(db::ControlloDanni::inCorso(path)) << "read on under another's save";
        // ... and commits with no wait at all: the check holds no read of the file.
        sqlite3_busy_timeout(altra, 0);
        EXPECT_EQ(sqlite3_exec(altra, "COMMIT", nullptr, nullptr, nullptr), SQLITE_OK);

        // Saves made again and again while the check reads the large table.
        db::ControlloDanni::avvia(path);
        sqlite3_busy_timeout(altra, 10000);
        int salvati = 0;
        for (int i = 0; i < 40; ++i)
            salvati +=
                sqlite3_exec(altra, "BEGIN IMMEDIATE; INSERT INTO piccola VALUES (6); COMMIT",
                             nullptr, nullptr, nullptr) == SQLITE_OK;
        EXPECT_EQ(salvati, 40);
        EXPECT_EQ(db::ControlloDanni::esito(path).isEmpty(), !danneggiato);
        sqlite3_close_v2(altra);
    }
}

// Saves made again and again while the check reads a large table with an index, rows added to
// that very table meanwhile: the check goes on from where each save left it, and finds a
// damaged page of the index as it finds one of the table, and nothing on a whole file.
TEST(Database, TheDamageCheckGoesOnFromWhereAnothersSaveLeftIt)
{
    enum class Danno { Nessuno, Tabella, Indice };
    for (const Danno danno : {Danno::Nessuno, Danno::Tabella, Danno::Indice}) {
        SCOPED_TRACE(int(danno));
        CartellaProva cartella;
        const QString path = cartella.file(QStringLiteral("a.tvr"));
        qint64 pagina = 0;
        qint64 danneggiata = 0;
        {
            auto d = Database::open(path, Database::OpenMode::Create);
            d->executeScript(QStringLiteral("CREATE TABLE piccola (n INTEGER);"
                                            "CREATE TABLE grande (t TEXT, k INTEGER);"
                                            "CREATE INDEX ix_grande ON grande (k, t);"));
            db::Transaction tx(*d);
            for (int i = 0; i < 20000; ++i)
                d->execute(QStringLiteral("INSERT INTO grande VALUES (?, ?)"),
                           {QString(120, QLatin1Char('a' + i % 26)), (i * 7919) % 20000});
            tx.commit();
            pagina = d->scalar(QStringLiteral("PRAGMA page_size")).toLongLong();
            if (danno != Danno::Nessuno)
                danneggiata =
                    d->scalar(QStringLiteral("SELECT pageno FROM dbstat WHERE name = ? AND "
                                             "pagetype = 'leaf' ORDER BY pageno LIMIT 1 OFFSET 40"),
                              {danno == Danno::Tabella ? QStringLiteral("grande")
                                                       : QStringLiteral("ix_grande")})
                        .toLongLong();
        }
        if (danneggiata > 0) {
            QFile f(path);
            ASSERT_TRUE(f.open(QIODevice::ReadWrite));
            f.seek((danneggiata - 1) * pagina);
            f.write(QByteArray(int(pagina), '\xA5'));
        }
        sqlite3 *altra = nullptr;
        ASSERT_EQ(
            sqlite3_open_v2(path.toUtf8().constData(), &altra, SQLITE_OPEN_READWRITE, nullptr),
            SQLITE_OK);
        sqlite3_busy_timeout(altra, 10000);
        db::ControlloDanni::avvia(path);
        int salvati = 0;
        for (int i = 0; i < 60 && db::ControlloDanni::inCorso(path); ++i) {
            salvati += sqlite3_exec(altra,
                                    "BEGIN IMMEDIATE; INSERT INTO piccola VALUES (6); "
                                    "INSERT INTO grande VALUES ('z', 20000 + random() % 1000); "
                                    "COMMIT",
                                    nullptr, nullptr, nullptr) == SQLITE_OK;
            QThread::msleep(2);
        }
        EXPECT_GT(salvati, 0);
        EXPECT_EQ(db::ControlloDanni::esito(path).isEmpty(), danno == Danno::Nessuno)
            << db::ControlloDanni::esito(path).join(u"; ").toStdString();
        sqlite3_close_v2(altra);
    }
}

// The mark a whole check leaves beside the file spares the next opening a whole read only while
// the file is as this program left it and was read whole within the day. The check is held on
// an exclusive lock of another connection, so whether it reads the file shows.
TEST(Database, TheDamageCheckReadsAgainAnyFileNotAsItsMarkLeftIt)
{
    using Passo = std::function<void(const QString &)>;
    const Passo nulla = [](const QString &) {
    };
    const Passo salva = [](const QString &path) {
        db::ControlloDanni::avvia(path);
        auto d = Database::open(path);
        db::Transaction tx(*d);
        d->execute(QStringLiteral("UPDATE piccola SET n = n + 1"));
        tx.commit();
    };
    const Passo scriveAltri = [](const QString &path) {
        sqlite3 *h = nullptr;
        ASSERT_EQ(sqlite3_open_v2(path.toUtf8().constData(), &h, SQLITE_OPEN_READWRITE, nullptr),
                  SQLITE_OK);
        sqlite3_exec(h, "UPDATE piccola SET n = 7", nullptr, nullptr, nullptr);
        sqlite3_close_v2(h);
    };
    // A disk that spoils a page without the file's time changing, the mark a day old.
    const Passo guastoDelDisco = [](const QString &path) {
        const std::filesystem::path file(path.toStdU16String());
        const auto ora = std::filesystem::last_write_time(file);
        danneggiaPaginaDiMezzo(path);
        std::filesystem::last_write_time(file, ora);
        QFile segno(path + QStringLiteral("-verificato"));
        ASSERT_TRUE(segno.open(QIODevice::ReadWrite));
        QList<QByteArray> parti = segno.readAll().trimmed().split(' ');
        ASSERT_EQ(parti.size(), 3);
        parti[2] = QByteArray::number(QDateTime::currentMSecsSinceEpoch() - 25LL * 3600 * 1000);
        segno.resize(0);
        segno.write(parti.join(' ') + '\n');
    };
    struct Caso
    {
        const char *nome;
        bool segnato;      // a whole check ran first
        Passo poi;         // what happened to the file after it
        bool lettoDiNuovo; // the next check reads the file whole
        bool danneggiato;
    };
    const Caso casi[] = {
        {"never checked", false, nulla, true, false},
        {"checked, unchanged", true, nulla, false, false},
        {"checked, then saved by the program", true, salva, false, false},
        {"checked, then written by another program", true, scriveAltri, true, false},
        {"checked, then a page overwritten", true, danneggiaPaginaDiMezzo, true, true},
        {"checked a day ago, a page spoilt in place", true, guastoDelDisco, true, true},
    };
    for (const Caso &caso : casi) {
        SCOPED_TRACE(caso.nome);
        CartellaProva cartella;
        const QString path = cartella.file(QStringLiteral("a.tvr"));
        archivioConPaginaDanneggiata(path, false);
        if (caso.segnato) {
            db::ControlloDanni::avvia(path);
            ASSERT_TRUE(db::ControlloDanni::esito(path).isEmpty());
        }
        caso.poi(path);
        sqlite3 *blocco = nullptr;
        ASSERT_EQ(
            sqlite3_open_v2(path.toUtf8().constData(), &blocco, SQLITE_OPEN_READWRITE, nullptr),
            SQLITE_OK);
        ASSERT_EQ(sqlite3_exec(blocco, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr), SQLITE_OK);
        db::ControlloDanni::avvia(path);
        EXPECT_EQ(db::ControlloDanni::inCorso(path), caso.lettoDiNuovo);
        sqlite3_exec(blocco, "ROLLBACK", nullptr, nullptr, nullptr);
        sqlite3_close_v2(blocco);

        auto d = Database::open(path);
        try {
            db::Transaction tx(*d);
            d->execute(QStringLiteral("UPDATE piccola SET n = 100"));
            tx.commit();
            EXPECT_FALSE(caso.danneggiato) << "written into a damaged archive";
        } catch (const db::DbError &e) {
            EXPECT_TRUE(caso.danneggiato) << e.message().toStdString();
            EXPECT_EQ(e.primaryCode(), SQLITE_CORRUPT);
        }
        // A damaged file loses its mark; a whole one is marked as the last commit left it.
        EXPECT_EQ(QFile::exists(path + QStringLiteral("-verificato")), !caso.danneggiato);
        d.reset();
        if (!caso.danneggiato) {
            sqlite3 *blocco2 = nullptr;
            sqlite3_open_v2(path.toUtf8().constData(), &blocco2, SQLITE_OPEN_READWRITE, nullptr);
            sqlite3_exec(blocco2, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr);
            db::ControlloDanni::avvia(path);
            EXPECT_FALSE(db::ControlloDanni::inCorso(path)) << "the program's own save unmarked";
            sqlite3_exec(blocco2, "ROLLBACK", nullptr, nullptr, nullptr);
            sqlite3_close_v2(blocco2);
        }
    }
}

// Damage that leaves the file's size and time alone, after the day's whole check: the opening
// does not read the file again, but the first statement that meets the damaged page takes the
// archive as damaged, as the whole check would. The mark goes, and no save is made any more by
// that connection nor by one opened after it, even on pages that are whole.
TEST(Database, ADamagedPageMetAfterTheDaysCheckStopsEverySave)
{
    for (const bool sottoControllo : {true, false}) {
        SCOPED_TRACE(sottoControllo ? "opened under the day's check" : "opened with no check");
        CartellaProva cartella;
        const QString path = cartella.file(QStringLiteral("a.tvr"));
        archivioConPaginaDanneggiata(path, false);
        if (sottoControllo) {
            db::ControlloDanni::avvia(path);
            ASSERT_TRUE(db::ControlloDanni::esito(path).isEmpty());
            const std::filesystem::path file(path.toStdU16String());
            const auto ora = std::filesystem::last_write_time(file);
            danneggiaPaginaDiMezzo(path);
            std::filesystem::last_write_time(file, ora);
            db::ControlloDanni::avvia(path);
            EXPECT_FALSE(db::ControlloDanni::inCorso(path)) << "read whole again";
            EXPECT_TRUE(QFile::exists(path + QStringLiteral("-verificato")));
        } else {
            danneggiaPaginaDiMezzo(path);
        }
        auto d = Database::open(path);
        const auto salva = [&](Database &c, const char *sql) {
            try {
                db::Transaction tx(c);
                c.execute(QString::fromLatin1(sql));
                tx.commit();
                return QString();
            } catch (const db::DbError &e) {
                EXPECT_EQ(e.primaryCode(), SQLITE_CORRUPT);
                return e.message();
            }
        };
        EXPECT_EQ(salva(*d, "UPDATE piccola SET n = 2"), QString());
        try {
            d->scalar(QStringLiteral("SELECT count(*) FROM grande WHERE t <> ''"));
            FAIL() << "the damaged page was read";
        } catch (const db::DbError &e) {
            EXPECT_EQ(e.primaryCode(), SQLITE_CORRUPT);
        }
        EXPECT_FALSE(QFile::exists(path + QStringLiteral("-verificato")));
        const QString rifiuto = QStringLiteral("L'archivio \"%1\" è danneggiato: le modifiche "
                                               "non sono state salvate.")
                                    .arg(QDir::toNativeSeparators(path));
        EXPECT_EQ(salva(*d, "UPDATE piccola SET n = 3"), rifiuto);
        auto altra = Database::open(path);
        EXPECT_EQ(salva(*altra, "UPDATE piccola SET n = 4"), rifiuto);
        EXPECT_FALSE(db::ControlloDanni::esito(path).isEmpty());
        EXPECT_EQ(d->scalar(QStringLiteral("SELECT n FROM piccola")).toInt(), 2);
        d.reset();
        altra.reset();
        // The next check reads it whole and finds it damaged.
        db::ControlloDanni::avvia(path);
        EXPECT_FALSE(db::ControlloDanni::esito(path).isEmpty());
    }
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

// A text holding a second statement is refused whole, by every way of running a statement;
// blanks, comments and semicolons after the one statement are no second statement.
TEST(Database, ASecondStatementInTheTextIsRefusedBeforeAnythingRuns)
{
    CartellaProva cartella;
    auto db = Database::open(cartella.file(QStringLiteral("a.tvr")), Database::OpenMode::Create);
    db->execute(QStringLiteral("CREATE TABLE t (n INTEGER)"));
    const std::function<void(Database &, const QString &)> modi[] = {
        [](Database &d, const QString &sql) { d.execute(sql); },
        [](Database &d, const QString &sql) { d.scalar(sql); },
        [](Database &d, const QString &sql) { d.query(sql).next(); },
        [](Database &d, const QString &sql) {
            db::Statement(d, sql).next();
        }};
    for (const char *testo :
         {"INSERT INTO t VALUES (1); INSERT INTO t VALUES (2)",
          "INSERT INTO t VALUES (1);INSERT INTO t VALUES (2);",
          "INSERT INTO t VALUES (1); -- due\nINSERT INTO t VALUES (2)",
          "INSERT INTO t VALUES (1) /* fine */ ; DROP TABLE t", "INSERT INTO t VALUES (1); x"}) {
        for (const auto &modo : modi) {
            SCOPED_TRACE(testo);
            try {
                modo(*db, QString::fromUtf8(testo));
                ADD_FAILURE() << "a text of two statements was run";
            } catch (const db::DbError &e) {
                EXPECT_EQ(e.message(), QStringLiteral("Eseguire un solo comando alla volta."));
            }
            EXPECT_EQ(db->scalar(QStringLiteral("SELECT count(*) FROM t")).toInt(), 0);
        }
    }
    int righe = 0;
    for (const char *testo :
         {"INSERT INTO t VALUES (1);", "INSERT INTO t VALUES (1) ; ;\r\n",
          "INSERT INTO t VALUES (1); -- nota", "INSERT INTO t VALUES (1) /* nota */",
          "INSERT INTO t VALUES (1); /* nota non chiusa"}) {
        SCOPED_TRACE(testo);
        EXPECT_EQ(db->execute(QString::fromUtf8(testo)), 1);
        EXPECT_EQ(db->scalar(QStringLiteral("SELECT count(*) FROM t")).toInt(), ++righe);
    }
    // A semicolon inside one statement is no separator.
    db->execute(QStringLiteral("CREATE TRIGGER dopo AFTER INSERT ON t BEGIN "
                               "UPDATE t SET n = n + 10 WHERE rowid = new.rowid; END;"));
    EXPECT_EQ(db->execute(QStringLiteral("INSERT INTO t VALUES (';')")), 1);
}

// What a statement from outside the program may not do under limits, refused by the engine
// whatever its spelling: the transaction, the connection and the file stay as they were.
TEST(Database, LimitsRefuseWhatWouldLeaveTheTransactionOrChangeTheConnection)
{
    CartellaProva cartella;
    const QString path = cartella.file(QStringLiteral("a.tvr"));
    auto db = Database::open(path, Database::OpenMode::Create);
    db->execute(QStringLiteral("CREATE TABLE t (n INTEGER)"));
    db->execute(QStringLiteral("INSERT INTO t VALUES (1)"));
    const QString transazione = QStringLiteral(
        "Comando non ammesso: apre, conferma o annulla una transazione (BEGIN, COMMIT, ROLLBACK, "
        "SAVEPOINT, RELEASE).");
    const QString collega =
        QStringLiteral("Comando non ammesso: collega o scollega un altro archivio (ATTACH, "
                       "DETACH).");
    const struct
    {
        const char *sql;
        QString motivo;
    } rifiutati[] = {
        {"COMMIT", transazione},
        {"/* fine */ COMMIT", transazione},
        {"/**/ROLLBACK", transazione},
        {"end transaction", transazione},
        {"BEGIN", transazione},
        {"SAVEPOINT s", transazione},
        {"RELEASE s", transazione},
        {"ROLLBACK TO s", transazione},
        {"ATTACH 'altro.tvr' AS altro", collega},
        {"DETACH altro", collega},
        {"PRAGMA locking_mode = EXCLUSIVE",
         "Comando non ammesso: PRAGMA locking_mode cambia il funzionamento della connessione o "
         "dell'archivio."},
        {"PRAGMA query_only = 1",
         "Comando non ammesso: PRAGMA query_only cambia il funzionamento della connessione o "
         "dell'archivio."},
        {"pragma main.JOURNAL_MODE=wal",
         "Comando non ammesso: PRAGMA journal_mode cambia il funzionamento della connessione o "
         "dell'archivio."},
        {"PRAGMA writable_schema = ON",
         "Comando non ammesso: PRAGMA writable_schema cambia il funzionamento della connessione "
         "o dell'archivio."},
        {"PRAGMA foreign_keys = ON",
         "Comando non ammesso: PRAGMA foreign_keys cambia il funzionamento della connessione o "
         "dell'archivio."},
    };
    db::Transaction tx(*db);
    db->execute(QStringLiteral("UPDATE t SET n = 2"));
    {
        db::LimitiIstruzioni limiti(*db);
        for (const auto &caso : rifiutati) {
            SCOPED_TRACE(caso.sql);
            try {
                db->execute(QString::fromUtf8(caso.sql));
                ADD_FAILURE() << "run under limits";
            } catch (const db::DbError &e) {
                EXPECT_EQ(e.primaryCode(), SQLITE_AUTH);
                EXPECT_EQ(e.message(), caso.motivo);
            }
            EXPECT_TRUE(db->inTransaction());
        }
        // Reading a setting, reading the schema and ordinary statements are allowed.
        EXPECT_EQ(db->scalar(QStringLiteral("PRAGMA journal_mode")).toString(), "delete");
        EXPECT_EQ(db->scalar(QStringLiteral("PRAGMA table_info(t)")).toInt(), 0);
        EXPECT_EQ(db->scalar(QStringLiteral("PRAGMA quick_check")).toString(), "ok");
        EXPECT_EQ(db->execute(QStringLiteral("UPDATE t SET n = 3")), 1);
        db->execute(QStringLiteral("CREATE TABLE u (a TEXT)"));
        EXPECT_EQ(limiti.commitRifiutati(), 0);
    }
    EXPECT_EQ(db->scalar(QStringLiteral("PRAGMA query_only")).toInt(), 0);
    EXPECT_EQ(db->scalar(QStringLiteral("PRAGMA locking_mode")).toString(), "normal");
    tx.commit();
    EXPECT_EQ(db->scalar(QStringLiteral("SELECT n FROM t")).toInt(), 3);
    // Another workstation can still write: no lock was kept.
    auto altra = Database::open(path, Database::OpenMode::ReadWrite, 50);
    EXPECT_EQ(altra->execute(QStringLiteral("UPDATE t SET n = 4")), 1);
}

// Under limits nothing is committed: a statement run outside a transaction is rolled back,
// and a statement the program ran before (kept prepared) is checked again.
TEST(Database, LimitsCommitNothing)
{
    CartellaProva cartella;
    auto db = Database::open(cartella.file(QStringLiteral("a.tvr")), Database::OpenMode::Create);
    db->execute(QStringLiteral("CREATE TABLE t (n INTEGER)"));
    db->execute(QStringLiteral("PRAGMA foreign_keys = OFF"));
    {
        db::LimitiIstruzioni limiti(*db);
        EXPECT_THROW(db->execute(QStringLiteral("INSERT INTO t VALUES (1)")), db::DbError);
        EXPECT_EQ(limiti.commitRifiutati(), 1);
        EXPECT_THROW(db->execute(QStringLiteral("PRAGMA foreign_keys = OFF")), db::DbError);
        EXPECT_THROW({ db::LimitiIstruzioni altri(*db); }, db::DbError);
    }
    EXPECT_EQ(db->scalar(QStringLiteral("SELECT count(*) FROM t")).toInt(), 0);
    EXPECT_EQ(db->execute(QStringLiteral("INSERT INTO t VALUES (1)")), 1);
}
