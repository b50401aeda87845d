// Times the accounting export on the synthetic season (every subject given its account numbers,
// the parameters filled), each step beside raw SQLite doing the same reads:
// - the journal of the whole season, all seven kinds: subjects read once per register, the
//   detail rows in one ordered read per kind, both files written (the raw side writes the same
//   bytes to two files of its own), the documents marked in one transaction (every document
//   unmarked again, untimed, before each run);
// - the address book of every subject;
// - importing back the address book just written (every subject found, nothing changed).
// Targets: within 3x raw each (ratio only: long runs over a whole season).
//
// Usage: bench_export [lots] [folder]
#include "Confronto.h"
#include "Stagione.h"

#include "export/GiornaleContabile.h"
#include "export/RubricaContabile.h"
#include "foundation/Messaggi.h"
#include "foundation/db/Database.h"

#include <QCoreApplication>
#include <QDate>
#include <QDir>
#include <QFile>
#include <cstdio>
#include <memory>
#include <sqlite3.h>
#include <stdexcept>
#include <string>

namespace {

constexpr int Volte = 5;

class MessaggiMuti : public Messaggi
{
public:
    Risposta mostra(const Messaggio &m) override { return m.predefinita; }
    std::optional<QString> input(const QString &, const QString &, const QString &) override
    {
        return std::nullopt;
    }
};

void completa(db::Database &db)
{
    db::Transaction tx(db);
    for (const char *t : {"Produttori", "\"Clienti Esterni\"", "Fornitori", "Sansifici"})
        db.execute(QStringLiteral("UPDATE %1 SET CodPassepartout = CAST(Codice AS TEXT)")
                       .arg(QString::fromLatin1(t)));
    db.execute(QStringLiteral("UPDATE Produttori SET CodPassepartout_Fornitore = CAST(Codice AS "
                              "TEXT)"));
    if (db.scalar(QStringLiteral("SELECT COUNT(*) FROM Parametri_Passepartout")).toInt() == 0)
        db.execute(QStringLiteral("INSERT INTO Parametri_Passepartout DEFAULT VALUES"));
    QStringList set;
    for (const QString &c : GiornaleContabile::campiParametri())
        set << QStringLiteral("%1 = '%2'").arg(c, QString::number(400 + set.size()));
    db.execute(QStringLiteral("UPDATE Parametri_Passepartout SET ") +
               set.join(QStringLiteral(", ")));
    tx.commit();
}

volatile qint64 pozzo = 0;

// Writes `dati` to `percorso` as plain C I/O would, for the raw side's files.
void scriviFile(const QString &percorso, const QByteArray &dati)
{
    FILE *f = std::fopen(QFile::encodeName(percorso).constData(), "wb");
    if (!f || std::fwrite(dati.constData(), 1, size_t(dati.size()), f) != size_t(dati.size()) ||
        std::fclose(f) != 0)
        throw std::runtime_error("scrittura non riuscita");
}

void leggiTutto(sqlite3 *h, const char *sql)
{
    bench::QueryGrezza q(h, sql);
    while (q.next())
        for (int i = 0; i < q.columnCount(); ++i)
            pozzo = pozzo + q.value(i).isNull();
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const int lotti = argc > 1 ? std::atoi(argv[1]) : 50000;
    const QString cartella = argc > 2
                                 ? QString::fromLocal8Bit(argv[2])
                                 : QDir::temp().filePath(QStringLiteral("torchivar_bench_export"));
    MessaggiMuti muti;
    Messaggi::installa(&muti);
    try {
        const QString modello = bench::stagioneInCartella(cartella, "export", lotti, completa);
        auto db = db::Database::open(bench::copiaDiLavoro(modello));
        sqlite3 *h = db->handle();
        const GiornaleContabile::Parametri p = GiornaleContabile::leggiParametri(*db);
        bool ok = true;
        bench::intestazione("Esportazione contabile");

        GiornaleContabile::Richiesta r;
        r.dal = QDate(2000, 1, 1);
        r.al = QDate(2100, 12, 31);
        r.registrazione = QDate(2025, 1, 31);
        r.sezioni.fill(true);
        r.percorsoTestate = QDir(cartella).filePath(QStringLiteral("pnt.csv"));
        r.percorsoRighe = QDir(cartella).filePath(QStringLiteral("pnr.csv"));
        r.contrassegna = true;
        // Before each run every document is unmarked again, so that each run exports them all.
        const auto smarca = [&] {
            bench::esegui(h, "BEGIN IMMEDIATE");
            for (const char *t :
                 {"FattureMolitura", "DocCessioneSansa", "DocAcquisto", "DocAcquistoOlioTerzi",
                  "DocAcquistoOlive", "FattureVenditaOlio", "FatturaScaricoSansa"})
                bench::esegui(
                    h, (std::string("UPDATE ") + t + " SET Flag_Export = 0 WHERE Flag_Export <> 0")
                           .c_str());
            bench::esegui(h, "COMMIT");
        };
        int scritti = 0;
        // The raw side writes the same two files the step writes (composed once here).
        const GiornaleContabile::Contenuto file = GiornaleContabile::componi(*db, r, p);
        const QString testateGrezze = QDir(cartella).filePath(QStringLiteral("pnt_grezzo.csv"));
        const QString righeGrezze = QDir(cartella).filePath(QStringLiteral("pnr_grezzo.csv"));
        const bench::Confronto giornale = bench::confronta(
            "Prima nota, tutta la stagione", Volte,
            [&] { scritti = GiornaleContabile::esporta(*db, r, p).documenti; },
            [&] {
                for (const char *sql :
                     {"SELECT * FROM FattureMolitura ORDER BY Data, NFattura",
                      "SELECT * FROM DocCessioneSansa ORDER BY DATADOC, NDOC",
                      "SELECT * FROM DocAcquisto ORDER BY DATADOC, NDOC",
                      "SELECT * FROM DocAcquistoOlioTerzi ORDER BY Data, NDOC",
                      "SELECT * FROM DocAcquistoOlioTerzi_Tab ORDER BY IDDoc",
                      "SELECT * FROM DocAcquistoOlive ORDER BY DATADOC, NDoc",
                      "SELECT * FROM FattureVenditaOlio ORDER BY Data, NFattura",
                      "SELECT * FROM FattureVenditaOlio_Tab ORDER BY IDFattura",
                      "SELECT * FROM FatturaScaricoSansa ORDER BY Data, NFattura",
                      "SELECT Codice, CodPassepartout, CodPassepartout_Fornitore FROM Produttori",
                      "SELECT Codice, CodPassepartout FROM \"Clienti Esterni\"",
                      "SELECT Codice, CodPassepartout FROM Fornitori",
                      "SELECT Codice, CodPassepartout FROM Sansifici"})
                    leggiTutto(h, sql);
                scriviFile(testateGrezze, file.testate);
                scriviFile(righeGrezze, file.righe);
                // The same marks, by rowid, in one transaction.
                bench::esegui(h, "BEGIN IMMEDIATE");
                QString tabella;
                std::unique_ptr<bench::QueryGrezza> marca;
                for (const auto &[t, rowid] : file.documenti) {
                    if (t != tabella) {
                        tabella = t;
                        marca = std::make_unique<bench::QueryGrezza>(
                            h, ("UPDATE \"" + t.toStdString() +
                                "\" SET Flag_Export = 1 WHERE rowid = ? AND "
                                "COALESCE(Flag_Export, 0) = 0")
                                   .c_str());
                    }
                    marca->bind(1, rowid);
                    marca->next();
                    marca->reset();
                }
                marca.reset();
                bench::esegui(h, "COMMIT");
            },
            smarca);
        smarca();
        std::printf("  documenti scritti: %d\n", scritti);
        ok = bench::entroRapporto("Prima nota", giornale) && ok;

        RubricaContabile::Contenuto rubrica;
        const bench::Confronto esporta = bench::confronta(
            "Rubrica, tutti i soggetti", Volte,
            [&] {
                rubrica = RubricaContabile::componi(*db, {true, true, true, true}, p);
            },
            [&] {
                for (const char *sql : {"SELECT * FROM Produttori ORDER BY Cognome, Nome",
                                        "SELECT * FROM \"Clienti Esterni\"",
                                        "SELECT * FROM Fornitori", "SELECT * FROM Sansifici"})
                    leggiTutto(h, sql);
            });
        ok = bench::entroRapporto("Rubrica", esporta) && ok;

        const bench::Confronto importa = bench::confronta(
            "Rubrica reimportata", Volte,
            [&] { pozzo = pozzo + RubricaContabile::importa(*db, rubrica.testo, p).importate; },
            [&] {
                bench::esegui(h, "BEGIN IMMEDIATE");
                for (const char *sql : {"SELECT * FROM Produttori ORDER BY Cognome, Nome",
                                        "SELECT * FROM \"Clienti Esterni\"",
                                        "SELECT * FROM Fornitori", "SELECT * FROM Sansifici"})
                    leggiTutto(h, sql);
                bench::esegui(h, "COMMIT");
            });
        ok = bench::entroRapporto("Importazione", importa) && ok;
        return ok ? 0 : 1;
    } catch (const std::exception &e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 2;
    }
}
