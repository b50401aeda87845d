// Times the olive sale documents and the deferred oil sale invoices on a large season, beside
// raw SQLite doing the reads and writes each step needs: the olive documents window's opening
// on the last of 5,000 ("Documento N di N" and its customer), the preparation of a deferred run
// over a month of sale transport documents (one grouped read, invoices worked out, customers and
// numbers checked), and the store of a run of 1,000 invoices with rows and marks in one
// transaction (rolled back after each round). Targets: within 3x raw, and under 100 ms for the
// two interactive steps.
//
// Usage: bench_vendite_olive [lots] [folder]. Defaults: 50,000 lots, the season kept in the
// system's temporary folder for later runs.
#include "Confronto.h"
#include "Stagione.h"

#include "foundation/db/Database.h"
#include "trade/DocVenditaOlive.h"
#include "trade/FattureDifferiteOlio.h"

#include <QCoreApplication>
#include <QDir>
#include <cstdio>
#include <sqlite3.h>

namespace {

constexpr int Volte = 15;

// What this benchmark adds to the season, only where missing: customers 1 to 2,000, 20,000 sale
// transport documents through the season for 50 customers, 1,000 more on one February day for
// customers 1,001 to 2,000, and 5,000 olive sale documents.
void completaVendite(db::Database &db)
{
    db::Transaction tx(db);
    db.execute(QStringLiteral(
        "INSERT INTO \"Clienti Esterni\" (Codice, RagioneS, Citta, Prov, \"Destinazione Merci\") "
        "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 2000) "
        "SELECT i, 'CLIENTE ' || i, 'PERUGIA', 'PG', 'SEDE' FROM n "
        "WHERE NOT EXISTS (SELECT 1 FROM \"Clienti Esterni\" c WHERE c.Codice = n.i)"));
    const qint64 ddt = db.scalar(QStringLiteral("SELECT COUNT(*) FROM \"DDT Vendita Olio\" WHERE"
                                                " NDDT >= 700000"))
                           .toLongLong();
    if (ddt == 0) {
        db.execute(QStringLiteral(
            "INSERT INTO \"DDT Vendita Olio\" (ID, NDDT, Data, IdClienteEsterno, CausaleScarico,"
            " TipoOlio, TipoOlive, Quantita, Fatturato) "
            "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 20000) "
            "SELECT COALESCE((SELECT MAX(ID) FROM \"DDT Vendita Olio\"), 0) + i, 700000 + i,"
            " date('2024-10-01', '+' || (i % 120) || ' days'), CAST(1 + i % 50 AS TEXT), 'CE',"
            " i % 6, i % 2, 300, 0 FROM n"));
        db.execute(QStringLiteral(
            "INSERT INTO \"DDT Vendita Olio\" (ID, NDDT, Data, IdClienteEsterno, CausaleScarico,"
            " TipoOlio, TipoOlive, Quantita, Fatturato) "
            "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 1000) "
            "SELECT (SELECT MAX(ID) FROM \"DDT Vendita Olio\") + i, 800000 + i, '2025-02-20',"
            " CAST(1000 + i AS TEXT), 'CE', 2, 0, 100, 0 FROM n"));
    }
    const qint64 olive =
        db.scalar(QStringLiteral("SELECT COUNT(*) FROM DocVenditaOlive")).toLongLong();
    if (olive < 5000)
        db.execute(
            QStringLiteral(
                "INSERT INTO DocVenditaOlive (Id, TipoDoc, Numero, Data, Ora, ClienteId,"
                " Quantita, Descrizione, PrezzoUnitario, Aliquota, Note,"
                " TotaleImponibile, TotaleIVA, TotaleDocumento, NumeroColli, AspettoBeni,"
                " DestinazioneMerci, Trasporto, Vettore) "
                "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < ?) "
                "SELECT COALESCE((SELECT MAX(Id) FROM DocVenditaOlive), 0) + i, 'Fattura',"
                " 600000 + i, date('2024-10-01', '+' || (i % 120) || ' days'), '10:00:00',"
                " 1 + i % 2000, 1000, 'OLIVE', 0.5, '10', '', 500, 50, 550, '', '', 'SEDE',"
                " 'MITTENTE', '' FROM n"),
            {5000 - olive});
    tx.commit();
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const int lotti = argc > 1 ? std::atoi(argv[1]) : 50000;
    const QString cartella =
        argc > 2 ? QString::fromLocal8Bit(argv[2])
                 : QDir::temp().filePath(QStringLiteral("torchivar_bench_vendite_olive"));
    try {
        const QString modello =
            bench::stagioneInCartella(cartella, "vendite_olive", lotti, completaVendite);
        const QString percorso = bench::copiaDiLavoro(modello);
        auto db = db::Database::open(percorso);
        completaVendite(*db);
        sqlite3 *h = db->handle();
        std::printf(
            "Documenti vendita olive: %lld, DDT vendita olio: %lld\n\n",
            db->scalar(QStringLiteral("SELECT COUNT(*) FROM DocVenditaOlive")).toLongLong(),
            db->scalar(QStringLiteral("SELECT COUNT(*) FROM \"DDT Vendita Olio\"")).toLongLong());

        bench::intestazione("Vendita olive");
        const auto apertura = bench::confronta(
            "Apertura sull'ultimo documento", Volte,
            [&] {
                const auto id = DocVenditaOlive::ultimo(*db);
                if (!id)
                    throw std::runtime_error("nessun documento");
                DocVenditaOlive::posizione(*db, *id);
                DocVenditaOlive::conta(*db);
                auto st =
                    db->query(QStringLiteral("SELECT * FROM DocVenditaOlive WHERE Id = ?"), {*id});
                st.next();
                DocVenditaOlive::cliente(*db, st.value(QStringLiteral("ClienteId")).toLongLong());
            },
            [&] {
                bench::QueryGrezza a(h, "SELECT Id FROM DocVenditaOlive ORDER BY rowid DESC "
                                        "LIMIT 1");
                a.next();
                const qint64 id = a.intero(0);
                bench::QueryGrezza b(h, "SELECT COUNT(*) FROM DocVenditaOlive WHERE rowid <= "
                                        "(SELECT rowid FROM DocVenditaOlive WHERE Id = ?)");
                b.bind(1, id);
                b.next();
                bench::QueryGrezza c(h, "SELECT COUNT(*) FROM DocVenditaOlive");
                c.next();
                bench::QueryGrezza d(h, "SELECT * FROM DocVenditaOlive WHERE Id = ?");
                d.bind(1, id);
                d.next();
                bench::QueryGrezza e(h, "SELECT RagioneS, Citta, Cap, Prov, CF, PIVA, "
                                        "\"Destinazione Merci\" FROM \"Clienti Esterni\" WHERE "
                                        "Codice = ?");
                e.bind(1, d.intero(5));
                e.next();
            });

        bench::intestazione("Fatture differite");
        const FattureDifferiteOlio::Richiesta mese{
            QStringLiteral("01/11/2024"), QStringLiteral("30/11/2024"), QStringLiteral("1"),
            QStringLiteral("30/11/2024")};
        const auto preparazione = bench::confronta(
            "Preparazione di un mese", Volte,
            [&] {
                const auto p = FattureDifferiteOlio::prepara(*db, mese);
                if (p.fatture.empty())
                    throw std::runtime_error("nessuna fattura");
            },
            [&] {
                bench::QueryGrezza a(h, "SELECT IdClienteEsterno, CausaleScarico, TipoOlive, "
                                        "TipoOlio, SUM(Quantita) FROM \"DDT Vendita Olio\" WHERE "
                                        "Data >= '2024-11-01' AND Data < '2024-12-01' AND "
                                        "COALESCE(Fatturato, 0) = 0 AND CausaleScarico = 'CE' "
                                        "GROUP BY IdClienteEsterno, CausaleScarico, TipoOlive, "
                                        "TipoOlio ORDER BY CAST(IdClienteEsterno AS TEXT), "
                                        "CausaleScarico, TipoOlive, TipoOlio");
                QStringList clienti;
                while (a.next())
                    if (clienti.isEmpty() || clienti.back() != a.value(0).toString())
                        clienti << a.value(0).toString();
                for (const QString &c : clienti) {
                    bench::QueryGrezza q(h, "SELECT COUNT(*) FROM \"Clienti Esterni\" WHERE "
                                            "Codice = ?");
                    q.bind(1, c.toLongLong());
                    q.next();
                }
                bench::QueryGrezza n(h, "SELECT MAX(NFattura) FROM FattureVenditaOlio WHERE "
                                        "Data >= '2024-01-01'");
                n.next();
            });

        const FattureDifferiteOlio::Richiesta mille{
            QStringLiteral("20/02/2025"), QStringLiteral("20/02/2025"), QStringLiteral("1"),
            QStringLiteral("20/02/2025")};
        bench::esegui(h, "CREATE TABLE IF NOT EXISTS \"NumeriDocumento\" (\"Serie\" VARCHAR(60) "
                         "NOT NULL COLLATE NOCASE, \"Anno\" INTEGER NOT NULL, \"Numero\" INTEGER "
                         "NOT NULL, PRIMARY KEY (\"Serie\", \"Anno\", \"Numero\"))");
        const auto corsa = bench::confronta(
            "Memorizza 1.000 fatture", 5,
            [&] {
                db::Transaction esterna(*db);
                const auto e = FattureDifferiteOlio::memorizza(*db, mille, 1);
                if (!e.salvato || e.ids.size() != 1000)
                    throw std::runtime_error(e.messaggio.toStdString());
            },
            [&] {
                bench::esegui(h, "BEGIN IMMEDIATE");
                bench::QueryGrezza a(h, "SELECT IdClienteEsterno, SUM(Quantita) FROM \"DDT "
                                        "Vendita Olio\" WHERE Data >= '2025-02-20' AND Data < "
                                        "'2025-02-21' AND COALESCE(Fatturato, 0) = 0 AND "
                                        "CausaleScarico = 'CE' GROUP BY IdClienteEsterno");
                qint64 id = 0;
                {
                    bench::QueryGrezza m(h, "SELECT MAX(ID) FROM FattureVenditaOlio");
                    m.next();
                    id = m.intero(0);
                }
                qint64 numero = 0;
                while (a.next()) {
                    ++id;
                    ++numero;
                    const QByteArray cliente = a.value(0).toString().toUtf8();
                    {
                        bench::QueryGrezza c(h, "SELECT COUNT(*) FROM \"Clienti Esterni\" WHERE "
                                                "Codice = ?");
                        c.bind(1, cliente.toLongLong());
                        c.next();
                    }
                    {
                        bench::QueryGrezza q(h, "INSERT INTO NumeriDocumento (Serie, Anno, Numero) "
                                                "VALUES ('prova', 2025, ?)");
                        q.bind(1, numero);
                        q.next();
                    }
                    {
                        bench::QueryGrezza q(h, "INSERT INTO FattureVenditaOlio (ID, NFattura, "
                                                "TipoDoc, Data, TotDoc) VALUES (?, ?, 'Fattura', "
                                                "'2025-02-20', 1)");
                        q.bind(1, id);
                        q.bind(2, numero);
                        q.next();
                    }
                    {
                        bench::QueryGrezza q(h, "INSERT INTO FattureVenditaOlio_Tab (ID, "
                                                "IDFattura, Qta) VALUES ((SELECT COALESCE(MAX(ID), "
                                                "0) + 1 FROM FattureVenditaOlio_Tab), ?, 100)");
                        q.bind(1, id);
                        q.next();
                    }
                    {
                        bench::QueryGrezza q(h, "UPDATE \"DDT Vendita Olio\" SET Fatturato = 1, "
                                                "IDFattura = ? WHERE Data >= '2025-02-20' AND "
                                                "Data < '2025-02-21' AND COALESCE(Fatturato, 0) = "
                                                "0 AND CausaleScarico = 'CE' AND IdClienteEsterno "
                                                "IS ?");
                        q.bind(1, id);
                        q.bind(2, cliente.toLongLong());
                        q.next();
                    }
                }
                bench::esegui(h, "ROLLBACK");
            });

        bench::entroObiettivo("Apertura vendita olive", apertura);
        bench::entroObiettivo("Preparazione fatture differite", preparazione);
        bench::entroRapporto("Memorizza 1.000 fatture", corsa);
        return bench::esito();
    } catch (const std::exception &e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 2;
    }
}
