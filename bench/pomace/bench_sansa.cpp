// Times the pomace management on a large season, beside raw SQLite doing the reads each step
// needs: the stock computation (two grouped reads), the preparation of a month's cumulative
// invoice run, the discharge register over the whole season (one join read), one reason's
// document list over the season with its totals and its CSV export, and the opening of the
// document and invoice archives on their first document with the counter. The CSV export's raw
// side writes rows read before the timing, as the step writes the list already read. Targets:
// each within 3x raw; under 100 ms where a user waits (whole-season runs: the ratio alone); the
// stock's peak memory above the open archive under 300 MB.
//
// Usage: bench_sansa [lots] [folder]. Defaults: 50,000 lots, the season kept in the system's
// temporary folder for later runs.
#include "Confronto.h"
#include "Stagione.h"

#include "foundation/db/Database.h"
#include "pomace/ArchivioDDTSansa.h"
#include "pomace/ArchivioFattureSansa.h"
#include "pomace/ElencoDDTSansa.h"
#include "pomace/FattureSansa.h"
#include "pomace/GiacenzaSansa.h"
#include "pomace/RegistroSansa.h"

#include <QCoreApplication>
#include <QDate>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <cstdio>
#include <sqlite3.h>
#include <vector>

namespace {

constexpr int Volte = 15;
constexpr int Sansifici = 300;
constexpr int Documenti = 10000;
constexpr int Fatture = 1000;

// Tops the season up to 300 plants, 10,000 pomace documents of the four reasons (the generator
// writes sale documents to plants only) and 1,000 pomace invoices.
void completa(db::Database &db)
{
    db::Transaction tx(db);
    qint64 codice =
        db.scalar(QStringLiteral("SELECT IFNULL(MAX(Codice), 0) FROM Sansifici")).toLongLong();
    for (qint64 n = db.scalar(QStringLiteral("SELECT COUNT(*) FROM Sansifici")).toLongLong();
         n < Sansifici; ++n)
        db.execute(QStringLiteral("INSERT INTO Sansifici (Codice, RagioneS, Indirizzo, Citta, "
                                  "Prov, PIVA) VALUES (?, ?, 'VIA OLMO 3', 'BARI', 'BA', "
                                  "'01234567890')"),
                   {++codice, QStringLiteral("SANSIFICIO %1").arg(codice)});
    const qint64 clienti =
        db.scalar(QStringLiteral("SELECT COUNT(*) FROM \"Clienti Esterni\"")).toLongLong();
    const char *causali[] = {"CS", "CE", "AU", "RP"};
    qint64 numero =
        db.scalar(QStringLiteral("SELECT IFNULL(MAX(NDDT), 0) FROM DDTScaricoSansa")).toLongLong();
    const QDate inizio(2024, 10, 1);
    for (qint64 n = db.scalar(QStringLiteral("SELECT COUNT(*) FROM DDTScaricoSansa")).toLongLong();
         n < Documenti; ++n) {
        const QString causale = QString::fromLatin1(causali[n % 4]);
        const qint64 destinatario = causale == QLatin1String("CS")
                                        ? 1 + n % Sansifici
                                        : 1 + n % std::max<qint64>(clienti, 1);
        db.execute(QStringLiteral("INSERT INTO DDTScaricoSansa (NDDT, Data, CausaleScarico, "
                                  "IdSansificio, Descrizione, UM, Quantita, QuantitaAccertata, "
                                  "NBolletta, PrezzoUnitario, Fatturato, Causale) VALUES (?, ?, ?, "
                                  "?, ?, 'K.G.', ?, ?, ?, 0.02, 0, 'VENDITA')"),
                   {++numero, inizio.addDays(int(n % 180)), causale, double(destinatario),
                    n % 7 == 0 ? QStringLiteral("NOCCIOLINO DI SANSA") : QStringLiteral("SANSA"),
                    1000 + n % 500, n % 5 == 0 ? 0 : 990 + n % 500, n % 5 == 0 ? 0 : 9999});
    }
    for (qint64 n =
             db.scalar(QStringLiteral("SELECT COUNT(*) FROM FatturaScaricoSansa")).toLongLong();
         n < Fatture; ++n)
        db.execute(
            QStringLiteral("INSERT INTO FatturaScaricoSansa (NFattura, Data, "
                           "IdSansificio, CausaleScarico, Quantita, Descrizione, PrezzoU, "
                           "IVA, TotImponibile, TotIVA, TotDoc, Flag_Export) VALUES (?, ?, ?, "
                           "'CS', 1000, 'SANSA', 0.02, '10', 20, 2, 22, 0)"),
            {n + 1, inizio.addDays(int(n % 180)), double(1 + n % Sansifici)});
    tx.commit();
}

void leggiTutto(sqlite3 *h, const char *sql)
{
    bench::QueryGrezza q(h, sql);
    while (q.next())
        for (int c = 0; c < q.columnCount(); ++c)
            q.value(c);
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const int lotti = argc > 1 ? std::atoi(argv[1]) : 50000;
    const QString cartella = argc > 2
                                 ? QString::fromLocal8Bit(argv[2])
                                 : QDir::temp().filePath(QStringLiteral("torchivar_bench_sansa"));
    try {
        // The memory figures start from a process that has only opened the season: when this
        // run had to make it, a fresh run of this program measures.
        const bool esisteva = QFile::exists(bench::stagioneTenuta(cartella, "sansa", lotti));
        const QString modello = bench::stagioneInCartella(cartella, "sansa", lotti,
                                                          [](db::Database &db) { completa(db); });
        if (!esisteva)
            return QProcess::execute(QCoreApplication::applicationFilePath(),
                                     {QString::number(lotti), cartella});
        const QString percorso = bench::copiaDiLavoro(modello);
        auto db = db::Database::open(percorso);
        std::printf(
            "Lotti: %lld, DDT sansa: %lld, sansifici: %lld, fatture sansa: %lld\n\n",
            db->scalar(QStringLiteral("SELECT COUNT(*) FROM Movimenti")).toLongLong(),
            db->scalar(QStringLiteral("SELECT COUNT(*) FROM DDTScaricoSansa")).toLongLong(),
            db->scalar(QStringLiteral("SELECT COUNT(*) FROM Sansifici")).toLongLong(),
            db->scalar(QStringLiteral("SELECT COUNT(*) FROM FatturaScaricoSansa")).toLongLong());
        sqlite3 *h = db->handle();
        bool ok = true;

        // The stock's peak memory above the open archive, first of all, so that no earlier run
        // has left the process holding memory it could reuse.
        const long memoriaGiacenza = bench::piccoMemoriaKb([&] {
            GiacenzaSansa::calcola(GiacenzaSansa::leggi(*db), QStringLiteral("2024/2025"), 0,
                                   QStringLiteral("0"));
        });
        bench::intestazione("Sansa");
        const auto giacenza = bench::confronta(
            "Giacenza (mesi e situazione)", Volte,
            [&] {
                GiacenzaSansa::calcola(GiacenzaSansa::leggi(*db), QStringLiteral("2024/2025"), 0,
                                       QStringLiteral("0"));
            },
            [&] {
                leggiTutto(h, "SELECT substr(\"Data Molitura\", 1, 7), TOTAL(Sansa) FROM Movimenti "
                              "GROUP BY \"Data Molitura\"");
                leggiTutto(h,
                           "SELECT CausaleScarico, substr(Data, 1, 7), TOTAL(CASE WHEN "
                           "IFNULL(NULLIF(NBolletta, ''), 0) <> 0 THEN QuantitaAccertata END), "
                           "TOTAL(CASE WHEN IFNULL(NULLIF(NBolletta, ''), 0) <> 0 THEN NULL ELSE "
                           "Quantita END), TOTAL(Quantita), MAX(IFNULL(NULLIF(NBolletta, ''), 0) "
                           "<> 0), MIN(IFNULL(NULLIF(NBolletta, ''), 0) <> 0) FROM "
                           "DDTScaricoSansa WHERE CausaleScarico IN ('CS', 'CE', 'AU', 'RP') "
                           "GROUP BY CausaleScarico, Data");
            });
        ok &= bench::entroObiettivo("Giacenza", giacenza);
        ok &= bench::entroMemoria("Giacenza, memoria", memoriaGiacenza, 300 * 1024);

        FattureSansa::Richiesta r;
        r.dal = QDate(2024, 11, 1);
        r.al = QDate(2024, 11, 30);
        r.dataFattura = QDate(2024, 11, 30);
        r.prezzoSansa = 0.02;
        r.iva = QStringLiteral("10");
        std::size_t fatture = 0;
        const auto corsa = bench::confronta(
            "Corsa fatture di un mese (preparazione)", Volte,
            [&] { fatture = FattureSansa::prepara(*db, r).fatture.size(); },
            [&] {
                leggiTutto(h,
                           "SELECT rowid, NDDT, Data, IdSansificio, CausaleScarico, Descrizione, "
                           "Quantita, QuantitaAccertata, PrezzoUnitario FROM DDTScaricoSansa "
                           "WHERE Data >= '2024-11-01' AND Data < '2024-12-01' AND "
                           "COALESCE(Fatturato, 0) = 0 AND CausaleScarico IN ('CS', 'CE', 'AU') "
                           "ORDER BY NDDT, Data");
                bench::QueryGrezza s(h, "SELECT * FROM Sansifici WHERE Codice = ?");
                for (std::size_t i = 0; i < fatture; ++i) {
                    s.reset();
                    s.bind(1, qint64(1 + i % Sansifici));
                    while (s.next())
                        s.value(1);
                }
            });
        ok &= bench::entroObiettivo("Corsa fatture", corsa);

        const auto registro = bench::confronta(
            "Registro di scarico (stagione)", 5,
            [&] { RegistroSansa::costruisci(*db, QDate(2024, 9, 1), QDate(2025, 8, 31)); },
            [&] {
                leggiTutto(h, "SELECT d.Data, d.NDDT, d.CausaleScarico, d.Causale, d.Quantita, "
                              "d.QuantitaAccertata, d.NBolletta, s.RagioneS, s.Indirizzo, "
                              "s.Citta, s.Prov, s.PIVA, c.RagioneS, c.Indirizzo, c.Citta, c.Prov, "
                              "c.PIVA FROM DDTScaricoSansa d LEFT JOIN Sansifici s ON "
                              "d.CausaleScarico = 'CS' AND s.Codice = d.IdSansificio LEFT JOIN "
                              "\"Clienti Esterni\" c ON d.CausaleScarico <> 'CS' AND c.Codice = "
                              "d.IdSansificio WHERE d.CausaleScarico IN ('CS', 'CE', 'AU') AND "
                              "d.Data >= '2024-09-01' AND d.Data < '2025-09-01' ORDER BY d.Data, "
                              "d.NDDT");
            });
        ok &= bench::entroRapporto("Registro", registro);

        ElencoDDTSansa::Elenco elenco;
        const auto lista = bench::confronta(
            "Elenco CS (stagione, con totali)", Volte,
            [&] {
                elenco = ElencoDDTSansa::leggi(*db, {QStringLiteral("CS"), {}, {}});
            },
            [&] {
                leggiTutto(h, "SELECT d.rowid, d.NDDT, d.Data, s.RagioneS, d.UM, d.Quantita, "
                              "d.NBolletta, d.QuantitaAccertata, d.Flag1 FROM DDTScaricoSansa d "
                              "LEFT JOIN Sansifici s ON s.Codice = d.IdSansificio WHERE "
                              "d.CausaleScarico = 'CS' ORDER BY d.Data, d.NDDT");
            });
        ok &= bench::entroObiettivo("Elenco", lista);

        const QString csv = QDir(cartella).filePath(QStringLiteral("esportazione.csv"));
        // Both sides write rows already read: the step the list's rows, the raw side the same
        // rows read once before the timing.
        std::vector<QVariantList> letti;
        {
            bench::QueryGrezza q(h, "SELECT d.NDDT, d.Data, s.RagioneS, d.UM, d.Quantita, "
                                    "d.NBolletta, d.QuantitaAccertata FROM DDTScaricoSansa d "
                                    "LEFT JOIN Sansifici s ON s.Codice = d.IdSansificio WHERE "
                                    "d.CausaleScarico = 'CS' ORDER BY d.Data, d.NDDT");
            while (q.next()) {
                QVariantList riga;
                for (int c = 0; c < 7; ++c)
                    riga << q.value(c);
                letti.push_back(std::move(riga));
            }
        }
        const auto esportazione = bench::confronta(
            "Esportazione CSV dell'elenco", Volte, [&] { ElencoDDTSansa::esporta(elenco, csv); },
            [&] {
                QByteArray dati;
                for (const QVariantList &riga : letti) {
                    for (const QVariant &v : riga)
                        dati += v.toString().toLatin1() + ';';
                    dati += "\r\n";
                }
                QFile f(csv);
                f.open(QIODevice::WriteOnly);
                f.write(dati);
            });
        ok &= bench::entroObiettivo("Esportazione", esportazione);

        const auto archivi = bench::confronta(
            "Apertura archivi DDT e fatture", Volte,
            [&] {
                ArchivioDDTSansa::elenco(*db, ArchivioDDTSansa::Selezione::Scarico);
                ArchivioFattureSansa::elenco(*db);
            },
            [&] {
                leggiTutto(h, "SELECT rowid FROM DDTScaricoSansa WHERE CausaleScarico IN ('CS', "
                              "'CE', 'AU') ORDER BY Data, NDDT");
                leggiTutto(h, "SELECT rowid FROM FatturaScaricoSansa ORDER BY Data, NFattura");
            });
        ok &= bench::entroObiettivo("Archivi", archivi);
        return ok ? 0 : 1;
    } catch (const std::exception &e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 2;
    }
}
