// Times the processing lines' figures on a large season, beside raw SQLite doing the same reads
// and writes in the same run: the monthly yield averages recomputed when the bands window
// opens, and the lines' monthly counters and meter readings recomputed by the lines window.
// Targets: each within 3x raw and under 100 ms.
//
// Usage: bench_linee [lots] [folder]. Defaults: 50,000 lots, the season kept in the system's
// temporary folder for later runs.
#include "Confronto.h"
#include "StagioneLinee.h"

#include "foundation/Formato.h"
#include "foundation/db/Database.h"
#include "milling/ContatoriLinee.h"
#include "milling/ResaMese.h"

#include <QCoreApplication>
#include <QDir>
#include <array>
#include <cmath>
#include <cstdio>
#include <sqlite3.h>
#include <stdexcept>

namespace {

constexpr int Volte = 9;

// The raw yield averages: the same grouped query, then the twelve rows written.
void resaGrezza(sqlite3 *h, const char *dal, const char *al)
{
    std::array<double, 12> resa{};
    {
        bench::QueryGrezza q(h, "SELECT substr(Giorno, 6, 2) AS m, TOTAL(OlioMolito), "
                                "TOTAL(Molite) FROM GiacenzeLottiGiorni WHERE Giorno >= ? AND "
                                "Giorno < ? GROUP BY m");
        sqlite3_bind_text(q.handle(), 1, dal, -1, SQLITE_STATIC);
        sqlite3_bind_text(q.handle(), 2, al, -1, SQLITE_STATIC);
        while (q.next()) {
            const int m = q.value(0).toString().toInt();
            const double olive = std::trunc(q.value(2).toDouble());
            if (m >= 1 && m <= 12 && olive > 0)
                resa[size_t(m - 1)] = std::trunc(q.value(1).toDouble()) * 100.0 / olive;
        }
    }
    bench::esegui(h, "BEGIN IMMEDIATE");
    bench::QueryGrezza u(h, "UPDATE ResaMese SET ResaMedia = ? WHERE ID = ?");
    for (int m = 0; m < 12; ++m) {
        sqlite3_bind_double(u.handle(), 1, resa[size_t(m)]);
        u.bind(2, m + 1);
        u.next();
        u.reset();
    }
    bench::esegui(h, "COMMIT");
}

// The raw counters: the statements the program runs (whether the lines' running figures are
// there, then their rows by line and calendar month), the millionths and hundredths turned
// into the monthly figures, then the five monthly rows written.
void contatoriGrezzi(sqlite3 *h)
{
    double kwh[5][12] = {}, kg[5][12] = {}, gas[5][12] = {};
    {
        bench::QueryGrezza t(h, "SELECT 1 FROM sqlite_master WHERE type = 'table' AND name = "
                                "'GiacenzeLottiLinee'");
        if (!t.next())
            throw std::runtime_error("mancano le figure delle linee");
    }
    {
        qint64 mil[5][12] = {};
        bench::QueryGrezza q(h, "SELECT Linea, Mese, ConsumoMilionesimi, OliveIntere, "
                                "GasolioCentesimi, Irregolari FROM GiacenzeLottiLinee");
        while (q.next()) {
            if (q.value(5).toLongLong() != 0)
                throw std::runtime_error("lotti irregolari nelle figure delle linee");
            const QString l = q.value(0).toString();
            const int i = l.isEmpty() ? -1 : l.at(0).toUpper().unicode() - 'A';
            if (i < 0 || i > 4)
                continue;
            const qint64 c = q.value(2).toLongLong();
            const int m = q.value(1).toInt();
            if (m < 1 || m > 12)
                continue;
            mil[i][m - 1] += c;
            kg[i][m - 1] += double(q.value(3).toLongLong());
            gas[i][m - 1] += double(q.value(4).toLongLong() * 10000) / 1e6;
        }
        for (int i = 0; i < 5; ++i)
            for (int m = 0; m < 12; ++m)
                kwh[i][m] = Formato::arrotonda(double(mil[i][m]) / 1e6, 0);
    }
    bench::esegui(h, "BEGIN IMMEDIATE");
    QString sql = QStringLiteral("UPDATE SituazioneMensileContatori SET ");
    for (const QString &m : ContatoriLinee::nomiMesi())
        sql += QStringLiteral("\"%1\" = ?, \"%1KG\" = ?, \"%1Gasolio\" = ?, ").arg(m);
    sql.chop(2);
    sql += QStringLiteral(" WHERE ID = ?");
    const QByteArray testo = sql.toUtf8();
    bench::QueryGrezza u(h, testo.constData());
    for (int i = 0; i < 5; ++i) {
        for (int m = 0; m < 12; ++m) {
            sqlite3_bind_double(u.handle(), 3 * m + 1, kwh[i][m]);
            sqlite3_bind_double(u.handle(), 3 * m + 2, kg[i][m]);
            sqlite3_bind_double(u.handle(), 3 * m + 3, Formato::arrotonda(gas[i][m], 2));
        }
        const QByteArray id = QByteArray::number(i);
        sqlite3_bind_text(u.handle(), 37, id.constData(), -1, SQLITE_TRANSIENT);
        u.next();
        u.reset();
    }
    bench::esegui(h, "COMMIT");
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const int lotti = argc > 1 ? std::atoi(argv[1]) : 50000;
    const QString cartella = argc > 2 ? QString::fromLocal8Bit(argv[2])
                                      : QDir::temp().filePath(QStringLiteral("torchivar_bench"));
    const QString percorso = bench::StagioneLinee(cartella, lotti);
    auto db = db::Database::open(percorso);
    sqlite3 *h = db->handle();
    const QString campagna = QStringLiteral("2024/2025");

    bench::intestazione("Linee di lavorazione");
    const auto resa = bench::confronta(
        "resa media mensile", Volte, [&] { ResaMese::RicalcolaResaMedia(*db, campagna); },
        [&] { resaGrezza(h, "2024-05-01", "2025-05-01"); });
    ContatoriLinee::Ingresso in;
    for (int i = 0; i < 5; ++i)
        in.letturaI[size_t(i)] = QString::number(10000 * (i + 1));
    in.nLinee = QStringLiteral("5");
    in.costanteK = QStringLiteral("1");
    in.extra = QStringLiteral("5");
    in.letturaGeneraleI = QStringLiteral("150000");
    const auto contatori = bench::confronta(
        "contatori mensili linee", Volte, [&] { ContatoriLinee::AGGIORNACONTATORI(*db, in); },
        [&] { contatoriGrezzi(h); });

    bench::entroObiettivo("Resa media mensile", resa);
    bench::entroObiettivo("Contatori mensili linee", contatori);
    return bench::esito();
}
