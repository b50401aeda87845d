// Times the tanks on a large season, beside raw SQLite doing the same reads and writes in the
// same run: the chooser's refresh (every tank computed, the changed cached columns written) and
// one tank's content (the fullest). Targets: each within 3x raw and under 100 ms.
//
// Usage: bench_tanks [lots] [folder]. Defaults: 50,000 lots (200 tanks), the season kept in
// the system's temporary folder for later runs.
#include "Confronto.h"
#include "StagionePosture.h"

#include "foundation/Formato.h"
#include "foundation/db/Database.h"
#include "tanks/ContenutoPostura.h"
#include "tanks/ElencoPosture.h"

#include <QCoreApplication>
#include <QDir>
#include <cmath>
#include <cstdio>
#include <map>
#include <sqlite3.h>

namespace {

constexpr int Volte = 9;

// The raw side: the sources' running figures by tank that the content reads (eleven sources,
// up to three sums each), summed in plain doubles.
constexpr int N = 11;

struct Grezzo
{
    double v[N][3] = {};
    double esistenza = 0, capacita = 0;
};

// The program's own roundings: half to even on the decimal value, and the sale-invoice cut.
double r0(double v)
{
    return Formato::arrotonda(v, 0);
}

double taglio(double v)
{
    const QString t = Formato::testoNumero(v);
    return t.section(QLatin1Char(','), 0, 0).toDouble();
}

void tutteGrezze(sqlite3 *h, bool una, qint64 id, std::map<qint64, Grezzo> &somme)
{
    {
        bench::QueryGrezza q(h, una ? "SELECT ID, EsistenzaI, Capacita FROM Posture WHERE ID = ?"
                                    : "SELECT ID, EsistenzaI, Capacita FROM Posture");
        if (una)
            q.bind(1, id);
        while (q.next()) {
            Grezzo &g = somme[q.intero(0)];
            g.esistenza = q.value(1).toDouble();
            g.capacita = q.value(2).toDouble();
        }
    }
    for (int s = 0; s < N; ++s) {
        // Every source comes from its running figures by tank, as the program reads them.
        const QByteArray sql =
            QByteArray("SELECT Postura, S1, S2, S3 FROM GiacenzeLottiPosture WHERE Fonte = ?") +
            (una ? QByteArray(" AND Postura = ?") : QByteArray());
        bench::QueryGrezza q(h, sql.constData());
        q.bind(1, qint64(s));
        if (una)
            q.bind(2, id);
        while (q.next()) {
            if (q.value(0).isNull())
                continue;
            auto it = somme.find(q.intero(0));
            if (it == somme.end())
                continue;
            for (int c = 1; c < q.columnCount(); ++c)
                it->second.v[s][c - 1] += q.value(c).toDouble();
        }
    }
}

struct Cache
{
    qint64 residua, carico, scarico;
    double giacenza;
};

Cache totali(const Grezzo &g)
{
    const double carico = r0(g.esistenza) + r0(g.v[0][0]) + r0(g.v[0][1]) +
                          r0(r0(g.v[3][0]) + g.v[4][0]) + r0(g.v[5][0]) + r0(g.v[0][2]) +
                          r0(g.v[2][0]) + r0(g.v[9][0]) + r0(g.v[7][0]);
    const double scarico = r0(g.v[1][0] - g.v[1][1]) + r0(g.v[6][0]) + taglio(g.v[8][0]) +
                           r0(g.v[10][0]) + r0(g.v[6][1]);
    const qint64 residua = qint64(r0(g.capacita) + scarico - carico);
    return {residua, qint64(carico), qint64(scarico), g.capacita - double(residua)};
}

// The raw refresh: every tank's sums, the stored columns compared, the changed rows written in
// one transaction.
void aggiornaGrezzo(sqlite3 *h)
{
    sqlite3_exec(h, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
    std::map<qint64, Grezzo> somme;
    tutteGrezze(h, false, 0, somme);
    std::vector<std::pair<qint64, Cache>> modifiche;
    {
        bench::QueryGrezza q(h, "SELECT rowid, ID, CapacitaResidua, Giacenza, Carico, Scarico"
                                " FROM Posture");
        while (q.next()) {
            const Cache c = totali(somme[q.intero(1)]);
            if (!q.value(2).isNull() && q.intero(2) == c.residua && !q.value(3).isNull() &&
                q.value(3).toDouble() == c.giacenza && !q.value(4).isNull() &&
                q.intero(4) == c.carico && !q.value(5).isNull() && q.intero(5) == c.scarico)
                continue;
            modifiche.emplace_back(q.intero(0), c);
        }
    }
    bench::QueryGrezza u(h, "UPDATE Posture SET CapacitaResidua = ?, Giacenza = ?, Carico = ?,"
                            " Scarico = ? WHERE rowid = ?");
    for (const auto &[rowid, c] : modifiche) {
        u.reset();
        u.bind(1, c.residua);
        sqlite3_bind_double(u.handle(), 2, c.giacenza);
        u.bind(3, c.carico);
        u.bind(4, c.scarico);
        u.bind(5, rowid);
        u.next();
    }
    sqlite3_exec(h, "COMMIT", nullptr, nullptr, nullptr);
}

// Untimed before each round: a tenth of the tanks' cached columns made stale, as documents
// saved since the last opening would.
void invecchia(db::Database &db)
{
    db.execute(QStringLiteral("UPDATE Posture SET Carico = NULL WHERE ID % 10 = 3"));
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const int lotti = argc > 1 ? std::atoi(argv[1]) : 50000;
    const QString cartella = argc > 2
                                 ? QString::fromLocal8Bit(argv[2])
                                 : QDir::temp().filePath(QStringLiteral("torchivar_bench_posture"));
    try {
        const QString percorso = bench::StagionePosture(cartella, lotti);
        auto db = db::Database::open(percorso);
        bench::DescriviStagionePosture(*db);
        const qint32 piena = bench::PosturaPiuPiena(*db);
        std::printf("Postura più piena: %d\n\n", piena);

        // Both sides agree before they are timed.
        std::map<qint64, Grezzo> grezze;
        tutteGrezze(db->handle(), true, piena, grezze);
        const TotaliPostura una = ContenutoPostura::CalcolaCapacitaResidua(*db, piena);
        if (totali(grezze[piena]).residua != una.CapacitaResidua)
            std::printf("ATTENZIONE: il calcolo grezzo non coincide (%lld contro %d)\n",
                        totali(grezze[piena]).residua, una.CapacitaResidua);

        bench::intestazione("Posture");
        // Each round first makes a tenth of the cached columns stale, untimed.
        const bench::Confronto aggiorna = bench::confronta(
            "AggiornaPosture (tutte)", Volte, [&] { ElencoPosture::AggiornaPosture(*db); },
            [&] { aggiornaGrezzo(db->handle()); }, [&] { invecchia(*db); });
        const bench::Confronto unaPostura = bench::confronta(
            "CalcolaCapacitaResidua (una)", Volte,
            [&] { ContenutoPostura::CalcolaCapacitaResidua(*db, piena); },
            [&] {
                std::map<qint64, Grezzo> s;
                tutteGrezze(db->handle(), true, piena, s);
            });
        std::printf("\n");
        bench::entroObiettivo("Aggiornamento del selettore", aggiorna);
        bench::entroObiettivo("Contenuto di una postura", unaPostura);
        return bench::esito();
    } catch (const std::exception &e) {
        std::fprintf(stderr, "Errore: %s\n", e.what());
        return 2;
    }
}
