// Times the database layer against the raw SQLite C API on the same work, in the same run:
// a 200,000-row table of 60 columns; open a recordset and move to the last row; a FindFirst
// over it; edit 10,000 rows in one transaction. Prints each pair and their ratio, and the
// memory held after opening (which must not grow with rows not yet read).
#include "foundation/db/Recordset.h"

#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <chrono>
#include <cstdio>
#include <sqlite3.h>

namespace {

constexpr int Righe = 200000;
constexpr int Colonne = 60;

long rssKb()
{
    QFile f(QStringLiteral("/proc/self/status"));
    if (!f.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray &line : f.readAll().split('\n'))
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').first().toLong();
    return -1;
}

template<typename F>
double ms(F &&f)
{
    QElapsedTimer t;
    t.start();
    f();
    return double(t.nsecsElapsed()) / 1e6;
}

void riga(const char *nome, double layer, double raw)
{
    std::printf("%-34s layer %9.1f ms   raw %9.1f ms   ratio %.2f\n", nome, layer, raw,
                raw > 0 ? layer / raw : 0.0);
}

void crea(db::Database &d)
{
    QStringList cols;
    for (int c = 0; c < Colonne; ++c)
        cols << QStringLiteral("C%1 %2").arg(c).arg(c % 3 == 0   ? QStringLiteral("INTEGER")
                                                    : c % 3 == 1 ? QStringLiteral("DOUBLE")
                                                                 : QStringLiteral("TEXT"));
    d.execute(QStringLiteral("CREATE TABLE T (ID INTEGER PRIMARY KEY, %1)")
                  .arg(cols.join(QStringLiteral(", "))));
    QStringList marks;
    for (int c = 0; c <= Colonne; ++c)
        marks << QStringLiteral("?");
    db::Transaction tr(d);
    db::Statement ins(d, QStringLiteral("INSERT INTO T VALUES (%1)").arg(marks.join(',')),
                      QVariantList(Colonne + 1));
    for (int r = 1; r <= Righe; ++r) {
        QVariantList v;
        v << r;
        for (int c = 0; c < Colonne; ++c)
            v << (c % 3 == 0   ? QVariant(r * c)
                  : c % 3 == 1 ? QVariant(r * 0.5)
                               : QVariant(QStringLiteral("testo %1").arg(r)));
        ins.reset(v);
        ins.next();
    }
    tr.commit();
}

} // namespace

int main()
{
    std::setvbuf(stdout, nullptr, _IONBF, 0);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("bench.tvr"));
    auto d = db::Database::open(path, db::Database::OpenMode::Create);
    std::printf("creating %d rows x %d columns...\n", Righe, Colonne);
    crea(*d);
    sqlite3 *raw = d->handle();

    // Open and move to the last row.
    const long prima = rssKb();
    long dopoApertura = 0;
    double layerLast = ms([&] {
        db::Recordset rs(*d, QStringLiteral("SELECT * FROM T"));
        dopoApertura = rssKb();
        rs.moveLast();
        if (rs.value(QStringLiteral("ID")).toInt() != Righe)
            std::abort();
    });
    double rawLast = ms([&] {
        sqlite3_stmt *st = nullptr;
        sqlite3_prepare_v2(raw, "SELECT rowid, * FROM T", -1, &st, nullptr);
        std::vector<sqlite3_int64> ids;
        while (sqlite3_step(st) == SQLITE_ROW)
            ids.push_back(sqlite3_column_int64(st, 0));
        sqlite3_finalize(st);
        sqlite3_prepare_v2(raw, "SELECT * FROM T WHERE rowid = ?", -1, &st, nullptr);
        sqlite3_bind_int64(st, 1, ids.back());
        sqlite3_step(st);
        if (sqlite3_column_int(st, 0) != Righe)
            std::abort();
        sqlite3_finalize(st);
    });
    riga("open + MoveLast", layerLast, rawLast);

    // FindFirst of a row near the end.
    const QString cercato = QStringLiteral("testo %1").arg(Righe - 5);
    double layerFind = ms([&] {
        db::Recordset rs(*d, QStringLiteral("SELECT * FROM T"));
        if (!rs.findFirst([&](const db::Recordset &r) { return r.value(3) == cercato; }))
            std::abort();
    });
    double rawFind = ms([&] {
        sqlite3_stmt *st = nullptr;
        sqlite3_prepare_v2(raw, "SELECT rowid, * FROM T", -1, &st, nullptr);
        const QByteArray c = cercato.toUtf8();
        bool trovato = false;
        while (sqlite3_step(st) == SQLITE_ROW) {
            const QString v =
                QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(st, 4)),
                                  sqlite3_column_bytes(st, 4));
            if (v == cercato) {
                trovato = true;
                break;
            }
        }
        sqlite3_finalize(st);
        if (!trovato)
            std::abort();
    });
    riga("FindFirst (row near the end)", layerFind, rawFind);

    // Edit 10,000 rows in one transaction.
    double layerEdit = ms([&] {
        db::Transaction tr(*d);
        db::Recordset rs(*d, QStringLiteral("SELECT * FROM T"));
        for (int i = 0; i < 10000; ++i, rs.moveNext()) {
            rs.edit();
            rs.setValue(QStringLiteral("C1"), i * 2.0);
            rs.update();
        }
        tr.commit();
    });
    double rawEdit = ms([&] {
        sqlite3_exec(raw, "BEGIN", nullptr, nullptr, nullptr);
        sqlite3_stmt *sel = nullptr;
        sqlite3_prepare_v2(raw, "SELECT rowid, * FROM T", -1, &sel, nullptr);
        std::vector<sqlite3_int64> ids;
        while (sqlite3_step(sel) == SQLITE_ROW)
            ids.push_back(sqlite3_column_int64(sel, 0));
        sqlite3_finalize(sel);
        sqlite3_stmt *up = nullptr;
        sqlite3_prepare_v2(raw, "UPDATE T SET C1 = ? WHERE rowid = ?", -1, &up, nullptr);
        for (int i = 0; i < 10000; ++i) {
            sqlite3_bind_double(up, 1, i * 3.0);
            sqlite3_bind_int64(up, 2, ids[size_t(i)]);
            sqlite3_step(up);
            sqlite3_reset(up);
        }
        sqlite3_finalize(up);
        sqlite3_exec(raw, "COMMIT", nullptr, nullptr, nullptr);
    });
    riga("Edit 10,000 rows in a transaction", layerEdit, rawEdit);

    std::printf("memory: %ld kB before opening, %ld kB with the recordset open (1 of %d rows "
                "read)\n",
                prima, dopoApertura, Righe);
    return 0;
}
