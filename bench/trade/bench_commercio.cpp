// Times the oil transport documents on a large season, beside raw SQLite doing the reads and
// writes each step needs: the store of a three-draw document with its number check and lot
// identifiers, the archive's opening on its first document ("Ddt 1 di N" and its draws), and
// the kind-2 list's footers. Targets: each within 3x raw and under 100 ms.
//
// Usage: bench_commercio [lots] [folder]. Defaults: 50,000 lots, the season kept in the system's
// temporary folder for later runs.
#include "Confronto.h"
#include "Stagione.h"

#include "foundation/db/Database.h"
#include "trade/ArchivioDDTVenditaOlio.h"
#include "trade/DDTVenditaOlio.h"

#include <QCoreApplication>
#include <QDate>
#include <QDir>
#include <cstdio>
#include <sqlite3.h>

namespace {

constexpr int Volte = 15;

// The season's transport documents raised to 20,000 with 30,000 draws: copies of the generated
// ones dated through the season, numbered on after the highest.
void completa(db::Database &db)
{
    db::Transaction tx(db);
    const qint64 documenti =
        db.scalar(QStringLiteral("SELECT COUNT(*) FROM \"DDT Vendita Olio\"")).toLongLong();
    const qint64 mancanti = std::max<qint64>(0, 20000 - documenti);
    db.execute(QStringLiteral(
                   "INSERT INTO \"DDT Vendita Olio\" (ID, NDDT, Data, Ora, IdClienteEsterno, "
                   "CausaleScarico, Descrizione, TipoOlio, TipoOlive, Quantita, Causale, AMezzo, "
                   "Fatturato) "
                   "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < ?) "
                   "SELECT (SELECT MAX(ID) FROM \"DDT Vendita Olio\") + i, 500000 + i, "
                   "date('2024-10-01', '+' || (i % 120) || ' days'), '10:00:00', "
                   "CAST(1 + i % 50 AS TEXT), 'CE', 'EXTRAVERGINE', 2, 0, 300, 'VENDITA', "
                   "'MITTENTE', 0 FROM n"),
               {mancanti});
    const qint64 prelievi =
        db.scalar(QStringLiteral("SELECT COUNT(*) FROM DDTVenditaOlioPosture")).toLongLong();
    db.execute(QStringLiteral(
                   "INSERT INTO DDTVenditaOlioPosture (ID, IDDDT, IDPostura, Quantita, IDLotto, "
                   "Lotto) WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE "
                   "i < ?) SELECT (SELECT COALESCE(MAX(ID), 0) FROM DDTVenditaOlioPosture) + i, "
                   "(SELECT MAX(ID) FROM \"DDT Vendita Olio\") - (i % 20000), 1 + i % 100, 150, "
                   "i, 'ST' || i FROM n"),
               {std::max<qint64>(0, 30000 - prelievi)});
    tx.commit();
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const int lotti = argc > 1 ? std::atoi(argv[1]) : 50000;
    const QString cartella =
        argc > 2 ? QString::fromLocal8Bit(argv[2])
                 : QDir::temp().filePath(QStringLiteral("torchivar_bench_commercio"));
    try {
        const QString modello = bench::stagioneInCartella(cartella, "commercio", lotti, completa);
        const QString percorso = bench::copiaDiLavoro(modello);
        auto db = db::Database::open(percorso);
        std::printf(
            "DDT vendita olio: %lld, prelievi: %lld\n\n",
            db->scalar(QStringLiteral("SELECT COUNT(*) FROM \"DDT Vendita Olio\"")).toLongLong(),
            db->scalar(QStringLiteral("SELECT COUNT(*) FROM DDTVenditaOlioPosture")).toLongLong());
        sqlite3 *h = db->handle();

        bench::intestazione("DDT vendita olio");
        int giro = 0;
        const auto salvataggio = bench::confronta(
            "Salva (tre prelievi)", Volte,
            [&] {
                auto b = DDTVenditaOlio::nuova(*db, QDate(2025, 1, 31), QTime(10, 0));
                b.quantita = QStringLiteral("30");
                for (qint32 p : {1, 2, 3}) {
                    DDTVenditaOlio::Prelievo r;
                    r.idPostura = p;
                    r.quantita = 10;
                    r.lotto = QStringLiteral("B%1").arg(++giro);
                    b.prelievi.push_back(r);
                }
                if (!DDTVenditaOlio::salva(*db, b).salvato)
                    throw std::runtime_error("salvataggio non riuscito");
            },
            [&] {
                bench::esegui(h, "BEGIN IMMEDIATE");
                qint64 id = 0;
                {
                    bench::QueryGrezza q(h, "SELECT MAX(ID) FROM \"DDT Vendita Olio\"");
                    q.next();
                    id = q.intero(0) + 1;
                }
                {
                    bench::QueryGrezza q(h, "SELECT 1 FROM \"DDT Vendita Olio\" WHERE NDDT = ? "
                                            "AND Data >= '2025-01-01' LIMIT 1");
                    q.bind(1, 900000 + id);
                    q.next();
                }
                {
                    bench::QueryGrezza q(h, "INSERT INTO \"DDT Vendita Olio\" (ID, NDDT, Data, "
                                            "Quantita) VALUES (?, ?, '2025-01-31', 30)");
                    q.bind(1, id);
                    q.bind(2, 900000 + id);
                    q.next();
                }
                for (int p = 1; p <= 3; ++p) {
                    bench::QueryGrezza m(h, "SELECT MAX(IDLotto) FROM DDTVenditaOlioPosture");
                    m.next();
                    bench::QueryGrezza f(h, "SELECT MAX(IDLotto) FROM FattureVenditaOlio_Tab");
                    f.next();
                    bench::QueryGrezza q(h, "INSERT INTO DDTVenditaOlioPosture (ID, IDDDT, "
                                            "IDPostura, Quantita, IDLotto, Lotto) VALUES ((SELECT "
                                            "MAX(ID) + 1 FROM DDTVenditaOlioPosture), ?, ?, 10, "
                                            "?, 'R')");
                    q.bind(1, id);
                    q.bind(2, p);
                    q.bind(3, m.intero(0) + 1);
                    q.next();
                }
                bench::esegui(h, "COMMIT");
            });

        const auto apertura = bench::confronta(
            "Archivio (primo documento e prelievi)", Volte,
            [&] {
                const auto ordine = ArchivioDDTVenditaOlio::elenco(*db);
                auto st =
                    db->query(QStringLiteral("SELECT * FROM \"DDT Vendita Olio\" WHERE ID = ?"),
                              {ordine.front()});
                st.next();
                ArchivioDDTVenditaOlio::daPrelevare(*db, ordine.front(), QStringLiteral("1"));
            },
            [&] {
                bench::QueryGrezza a(h, "SELECT ID FROM \"DDT Vendita Olio\" ORDER BY Data, NDDT");
                std::vector<qint64> ordine;
                while (a.next())
                    ordine.push_back(a.intero(0));
                bench::QueryGrezza b(h, "SELECT * FROM \"DDT Vendita Olio\" WHERE ID = ?");
                b.bind(1, ordine.front());
                b.next();
                bench::QueryGrezza c(h, "SELECT SUM(Quantita) FROM DDTVenditaOlioPosture WHERE "
                                        "IDDDT = ?");
                c.bind(1, ordine.front());
                c.next();
            });
        const auto lista = bench::confronta(
            "Lista (conteggio e totale)", Volte,
            [&] {
                db->query(
                      QStringLiteral("SELECT COUNT(*), SUM(Quantita) FROM \"DDT Vendita Olio\""))
                    .next();
            },
            [&] {
                bench::QueryGrezza a(h, "SELECT COUNT(*), SUM(Quantita) FROM \"DDT Vendita Olio\"");
                a.next();
            });
        bench::entroObiettivo("Salva", salvataggio);
        bench::entroObiettivo("Archivio", apertura);
        bench::entroObiettivo("Lista", lista);
        return bench::esito();
    } catch (const std::exception &e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 2;
    }
}
