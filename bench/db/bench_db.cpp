// Times the database layer beside the raw SQLite C API doing the same reads, on the synthetic
// season, the raw side on a connection of its own with the engine's default settings: a new
// connection's first read of every lot; every field of every lot row by row; twelve fields by name;
// a join of lots and producers; the grid model beside a plain model filled by raw reads; finds
// after MoveLast; edits in one transaction. Each pair runs several times in alternating order;
// minimum and median are printed with their ratios. Then the memory a join or a grid holds once
// scrolled to its end, on a season made by an earlier run. Exits 1 when a target is missed.
//
// Usage: bench_db [lots] [folder of the kept seasons] (50,000 lots by default).
#include "Confronto.h"
#include "ModelloSemplice.h"
#include "Stagione.h"

#include "foundation/db/DataSource.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <cstdio>
#include <exception>
#include <sqlite3.h>
#include <stdexcept>

namespace {

constexpr int Volte = 7;

// Keeps the compiler from dropping reads whose values nobody uses.
volatile qint64 pozzo = 0;
inline void consuma(const QVariant &v)
{
    pozzo = pozzo + (v.isNull() ? 0 : 1);
}

const char *const Lotti = "SELECT * FROM Movimenti";
const char *const Join =
    "SELECT M.NMovimento, M.\"Data Entrata\", M.\"Kg Olive\", M.\"Kg Olio\", M.Stato, M.resa, "
    "M.Acidita, M.LINEA, P.Codice, P.Cognome, P.Nome, P.Citta, P.Prov, P.CF FROM Movimenti M "
    "JOIN Produttori P ON P.Codice = M.ClienteID ORDER BY M.NMovimento";

const QString Dodici[] = {
    QStringLiteral("NMovimento"), QStringLiteral("ClienteID"),     QStringLiteral("Data Entrata"),
    QStringLiteral("Kg Olive"),   QStringLiteral("Stato"),         QStringLiteral("Kg Olio"),
    QStringLiteral("resa"),       QStringLiteral("Acidita"),       QStringLiteral("Sansa"),
    QStringLiteral("LINEA"),      QStringLiteral("Data Molitura"), QStringLiteral("TipoOlive"),
};

int colonna(sqlite3_stmt *st, const QString &nome)
{
    for (int i = 0; i < sqlite3_column_count(st); ++i)
        if (nome.compare(QString::fromUtf8(sqlite3_column_name(st, i)), Qt::CaseInsensitive) == 0)
            return i;
    throw std::runtime_error("missing column " + nome.toStdString());
}

// Every field of every row of `sql`, through a recordset beside the raw statement.
bench::Confronto letturaCompleta(db::Database &d, sqlite3 *raw, const char *titolo, const char *sql)
{
    return bench::confronta(
        titolo, Volte,
        [&] {
            db::Recordset rs(d, QString::fromLatin1(sql));
            const int n = rs.fieldCount();
            for (; !rs.isEOF(); rs.moveNext())
                for (int i = 0; i < n; ++i)
                    consuma(rs.value(i));
        },
        [&] {
            bench::QueryGrezza q(raw, sql);
            const int n = q.columnCount();
            while (q.next())
                for (int i = 0; i < n; ++i)
                    consuma(q.value(i));
        });
}

// A connection of the engine's own on `percorso`, with its default settings: the raw side of
// every pair, so that no setting of the layer's connection helps or burdens it.
struct ConnessioneGrezza
{
    explicit ConnessioneGrezza(const QString &percorso)
    {
        if (sqlite3_open_v2(percorso.toUtf8().constData(), &h, SQLITE_OPEN_READWRITE, nullptr) !=
            SQLITE_OK)
            throw std::runtime_error("raw connection not opened");
        sqlite3_busy_timeout(h, 10000);
    }
    ~ConnessioneGrezza() { sqlite3_close_v2(h); }
    ConnessioneGrezza(const ConnessioneGrezza &) = delete;
    ConnessioneGrezza &operator=(const ConnessioneGrezza &) = delete;
    sqlite3 *h = nullptr;
};

// The first read of a connection opened for it: the layer's opening (its settings included)
// beside the engine's with its defaults, each reading every field of every lot.
void primaLettura(const QString &percorso)
{
    bench::intestazione("a new connection's first read");
    const auto prima = bench::confronta(
        "lots: open + every field, row by row", Volte,
        [&] {
            auto d = db::Database::open(percorso);
            db::Recordset rs(*d, QString::fromLatin1(Lotti));
            const int n = rs.fieldCount();
            for (; !rs.isEOF(); rs.moveNext())
                for (int i = 0; i < n; ++i)
                    consuma(rs.value(i));
        },
        [&] {
            ConnessioneGrezza raw(percorso);
            bench::QueryGrezza q(raw.h, Lotti);
            const int n = q.columnCount();
            while (q.next())
                for (int i = 0; i < n; ++i)
                    consuma(q.value(i));
        });
    bench::entroRapporto("new connection, every field of every lot", prima, 1.3);
}

void letture(db::Database &d, sqlite3 *raw, int lotti)
{
    bench::intestazione(qPrintable(QStringLiteral("reads over %1 lots").arg(lotti)));

    const auto conteggio = bench::confronta(
        "lots: open + MoveLast (count)", Volte,
        [&] {
            db::Recordset rs(d, QString::fromLatin1(Lotti));
            rs.moveLast();
            pozzo = pozzo + rs.recordCount();
        },
        [&] {
            // What the recordset reads to stand on its last row: the first rows' keys and the
            // count.
            bench::QueryGrezza q(raw, "SELECT _rowid_ FROM Movimenti ORDER BY _rowid_ LIMIT 2048");
            qint64 n = 0;
            while (q.next())
                n += q.intero(0) != 0;
            bench::QueryGrezza c(raw, "SELECT COUNT(*) FROM Movimenti");
            if (c.next())
                n += c.intero(0);
            pozzo = pozzo + n;
        });

    const auto tutti = letturaCompleta(d, raw, "lots: every field, row by row", Lotti);

    const auto dodici = bench::confronta(
        "lots: twelve fields by name", Volte,
        [&] {
            db::Recordset rs(d, QString::fromLatin1(Lotti));
            for (; !rs.isEOF(); rs.moveNext())
                for (const QString &nome : Dodici)
                    consuma(rs.value(nome));
        },
        [&] {
            bench::QueryGrezza q(raw, Lotti);
            int indici[12];
            for (int k = 0; k < 12; ++k)
                indici[k] = colonna(q.handle(), Dodici[k]);
            while (q.next())
                for (int i : indici)
                    consuma(q.value(i));
        });

    const auto join = letturaCompleta(d, raw, "lots x producers (join): every field", Join);

    // A lot in a hundred matches: 500 finds over 50,000 lots.
    auto centesimo = [](const db::Recordset &r) {
        return r.value(QStringLiteral("NMovimento")).toLongLong() % 100 == 0;
    };
    auto trovaGrezzo = [&] {
        bench::QueryGrezza q(raw, Lotti);
        const int i = colonna(q.handle(), QStringLiteral("NMovimento"));
        qint64 n = 0;
        while (q.next())
            n += q.value(i).toLongLong() % 100 == 0;
        pozzo = pozzo + n;
    };
    const auto trova = bench::confronta(
        "lots: FindFirst/FindNext, no MoveLast", Volte,
        [&] {
            db::Recordset rs(d, QString::fromLatin1(Lotti));
            for (bool ok = rs.findFirst(centesimo); ok; ok = rs.findNext(centesimo))
                pozzo = pozzo + 1;
        },
        trovaGrezzo);
    const auto trovaDopo = bench::confronta(
        "lots: FindFirst/FindNext after MoveLast", Volte,
        [&] {
            db::Recordset rs(d, QString::fromLatin1(Lotti));
            rs.moveLast();
            for (bool ok = rs.findFirst(centesimo); ok; ok = rs.findNext(centesimo))
                pozzo = pozzo + 1;
        },
        trovaGrezzo);

    bench::entroRapporto("count after MoveLast", conteggio, 1.5);
    bench::entroRapporto("every field of every lot", tutti, 1.3);
    bench::entroRapporto("twelve fields by name", dodici, 1.5);
    // A join has no rowid to read its rows back by: the recordset copies each row into its spool
    // as it comes and decodes it from there, a copy a plain read does not make.
    bench::entroRapporto("join, every field", join, 1.5);
    bench::entroRapporto("finds", trova, 1.5);
    bench::entroRapporto("finds after MoveLast", trovaDopo, 1.5);
}

void griglie(const db::DatabasePtr &d, sqlite3 *raw)
{
    bench::intestazione("grid model beside a plain model");
    auto griglia = [&](int righeMassime, bool perColonna) {
        db::DataSource ds;
        ds.setDatabase(d);
        ds.setRecordSource(QString::fromLatin1(Lotti));
        ds.refresh();
        db::DataSourceModel m(&ds);
        const int righe = std::min(righeMassime, m.rowCount());
        if (perColonna) {
            for (int c = 0; c < m.columnCount(); ++c)
                for (int r = 0; r < righe; ++r)
                    consuma(m.data(m.index(r, c)));
        } else {
            for (int r = 0; r < righe; ++r)
                for (int c = 0; c < m.columnCount(); ++c)
                    consuma(m.data(m.index(r, c)));
        }
    };
    // The raw side of a scroll: the rows read once, each cell converted once, as the grid
    // shows them; nothing stored.
    auto letturaGrezza = [&] {
        bench::QueryGrezza q(raw, Lotti);
        const int n = q.columnCount();
        while (q.next())
            for (int c = 0; c < n; ++c)
                consuma(q.value(c));
    };
    auto semplice = [&](int righeMassime, bool perColonna) {
        // A grid shows how many rows there are (its scroll bar): the plain model counts them.
        bench::QueryGrezza conta(raw, "SELECT COUNT(*) FROM Movimenti");
        pozzo = pozzo + (conta.next() ? conta.intero(0) : 0);
        ModelloSemplice m(raw, Lotti, righeMassime);
        const int righe = m.rowCount();
        if (perColonna) {
            for (int c = 0; c < m.columnCount(); ++c)
                for (int r = 0; r < righe; ++r)
                    consuma(m.data(m.index(r, c)));
        } else {
            for (int r = 0; r < righe; ++r)
                for (int c = 0; c < m.columnCount(); ++c)
                    consuma(m.data(m.index(r, c)));
        }
    };
    // Fitting columns to their contents reads a thousand rows, column by column.
    const auto adatta = bench::confronta(
        "open + fit columns (1,000 rows)", Volte, [&] { griglia(1000, true); },
        [&] { semplice(1000, true); });
    const auto scorri = bench::confronta(
        "open + scroll to the end (every cell)", Volte, [&] { griglia(INT_MAX, false); },
        letturaGrezza);
    bench::entroObiettivo("grid: open and fit columns", adatta);
    bench::entroRapporto("grid: scrolled to the end", scorri);
}

void modifiche(db::Database &d, sqlite3 *raw)
{
    bench::intestazione("edits");
    int giro = 0;
    const auto modifica = bench::confronta(
        "edit 10,000 lots in one transaction", 3,
        [&] {
            ++giro;
            db::Transaction tr(d);
            db::Recordset rs(d, QString::fromLatin1(Lotti));
            for (int i = 0; i < 10000 && !rs.isEOF(); ++i, rs.moveNext()) {
                rs.edit();
                rs.setValue(QStringLiteral("Plus"), i * 0.5 + giro);
                rs.update();
            }
            tr.commit();
        },
        [&] {
            ++giro;
            sqlite3_exec(raw, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
            std::vector<sqlite3_int64> ids;
            {
                bench::QueryGrezza q(raw, "SELECT _rowid_ FROM Movimenti");
                while (q.next())
                    ids.push_back(q.intero(0));
            }
            {
                // The same work as Edit: the row as it is now, then its change.
                bench::QueryGrezza riga(raw, "SELECT * FROM Movimenti WHERE _rowid_ = ?");
                bench::QueryGrezza up(raw, "UPDATE Movimenti SET Plus = ? WHERE _rowid_ = ?");
                for (size_t i = 0; i < 10000 && i < ids.size(); ++i) {
                    riga.reset();
                    riga.bind(1, ids[i]);
                    if (riga.next())
                        for (int c = 0; c < riga.columnCount(); ++c)
                            consuma(riga.value(c));
                    up.reset();
                    sqlite3_bind_double(up.handle(), 1, double(i) * 0.5 + giro);
                    up.bind(2, ids[i]);
                    up.next();
                }
            }
            sqlite3_exec(raw, "COMMIT", nullptr, nullptr, nullptr);
        });
    bench::entroRapporto("edits in one transaction", modifica, 1.5);
}

// The memory a read holds: the rows are read as they are needed, so a walk to the end of the
// season holds about what a block of rows takes, not the season.
constexpr long LimiteMemoriaKb = 32 * 1024;

void memoria(const db::DatabasePtr &d)
{
    std::printf("\nmemory held once scrolled to the end (resident, kB)\n");
    auto misura = [](const char *nome, const std::function<void()> &lavoro) {
        const long prima = bench::memoriaKb();
        lavoro();
        const long dopo = bench::memoriaKb();
        std::printf("%-44s %+8ld kB\n", nome, dopo - prima);
        bench::entroMemoria(nome, dopo - prima, LimiteMemoriaKb);
    };
    misura("join recordset, every field of every row", [&] {
        db::Recordset rs(*d, QString::fromLatin1(Join));
        for (; !rs.isEOF(); rs.moveNext())
            for (int i = 0; i < rs.fieldCount(); ++i)
                consuma(rs.value(i));
        rs.moveLast();
        rs.movePrevious();
    });
    misura("join grid model, every cell of every row", [&] {
        db::DataSource ds;
        ds.setDatabase(d);
        ds.setRecordSource(QString::fromLatin1(Join));
        ds.refresh();
        db::DataSourceModel m(&ds);
        for (int r = 0; r < m.rowCount(); ++r)
            for (int c = 0; c < m.columnCount(); ++c)
                consuma(m.data(m.index(r, c)));
    });
    misura("lots recordset, every field of every row", [&] {
        db::Recordset rs(*d, QString::fromLatin1(Lotti));
        for (; !rs.isEOF(); rs.moveNext())
            for (int i = 0; i < rs.fieldCount(); ++i)
                consuma(rs.value(i));
    });
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    std::setvbuf(stdout, nullptr, _IONBF, 0);
    bench::OpzioniStagione opzioni;
    if (argc > 1)
        opzioni.lotti = QString::fromLocal8Bit(argv[1]).toInt();
    if (opzioni.lotti < 1) {
        std::fprintf(stderr, "uso: bench_db [lotti]\n");
        return 2;
    }
    const QString cartella = argc > 2 ? QString::fromLocal8Bit(argv[2])
                                      : QDir::temp().filePath(QStringLiteral("torchivar_bench"));
    try {
        // The memory figures start from a process that has only opened the season: when this
        // run had to make it, a fresh run of this program measures.
        const bool fatta = QFileInfo::exists(bench::stagioneTenuta(cartella, "db", opzioni.lotti));
        const QString modello = bench::stagioneInCartella(cartella, "db", opzioni.lotti);
        if (!fatta)
            return QProcess::execute(QCoreApplication::applicationFilePath(),
                                     {QString::number(opzioni.lotti), cartella});
        const QString stagione = bench::copiaDiLavoro(modello);
        auto d = db::Database::open(stagione);
        memoria(d);
        primaLettura(stagione);
        ConnessioneGrezza raw(stagione);
        letture(*d, raw.h, opzioni.lotti);
        griglie(d, raw.h);
        modifiche(*d, raw.h);
    } catch (const std::exception &e) {
        std::fprintf(stderr, "bench_db: %s\n", e.what());
        return 2;
    }
    return bench::esito();
}
