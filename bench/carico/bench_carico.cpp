// Times the olive intake on a large season, beside raw SQLite doing the same reads and writes
// in the same run: the intake note and weighing number proposals, and the save of a lot with
// its weighing (proposals, the taken-number check and both rows in one transaction). Targets:
// each within 3x raw and under 100 ms.
//
// Usage: bench_carico [lots] [folder]. Defaults: 50,000 lots, the season kept in the system's
// temporary folder for later runs.
#include "Confronto.h"
#include "Stagione.h"

#include "foundation/Messaggi.h"
#include "foundation/Parametri.h"
#include "foundation/db/Database.h"
#include "milling/CaricoOlive.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <cstdio>
#include <sqlite3.h>

namespace {

constexpr int Volte = 15;

// No question is expected while timing: any message stops the run.
class MessaggiBench : public Messaggi
{
public:
    Risposta mostra(const Messaggio &m) override
    {
        throw std::runtime_error(m.testo.toStdString());
    }
    std::optional<QString> input(const QString &richiesta, const QString &,
                                 const QString &) override
    {
        throw std::runtime_error(richiesta.toStdString());
    }
};

// The raw side: the two proposals, then the check and both inserts in one transaction.
void salvaGrezzo(sqlite3 *h)
{
    qint64 nbc = 1;
    qint64 pesata = 1;
    {
        bench::QueryGrezza q(h, "SELECT MAX(NBC) FROM Movimenti");
        if (q.next())
            nbc = q.intero(0) + 1;
    }
    {
        bench::QueryGrezza q(h, "SELECT NPesata FROM Movimenti_Carico "
                                "ORDER BY \"Data Entrata\" DESC, NPesata DESC LIMIT 1");
        pesata = q.next() ? qint64(q.value(0).toDouble()) + 1 : 1;
    }
    bench::esegui(h, "BEGIN IMMEDIATE");
    {
        bench::QueryGrezza q(h, "SELECT 1 FROM Movimenti WHERE \"Numero Pesata\" = ? LIMIT 1");
        q.bind(1, pesata);
        q.next();
    }
    qint64 n = 0;
    {
        bench::QueryGrezza q(
            h,
            "INSERT INTO Movimenti (ClienteID, \"Data Entrata\", OraEntrata, \"Kg Olive\", "
            "NBC, Cestelli, QualitaOliveID, \"Numero Pesata\", AltrePesate, Prov, TipoOlive, "
            "BIO, Stato, ModelloF, IDTerreno, CorrispettivoManualeDenaro, "
            "CorrispettivoManualeNatura, OliveAcquistate) VALUES (12, '2025-01-31', "
            "'10:00:00', 1250, ?, '', 1, ?, '', 'LE', 0, 0, 'CARICATO', 'NESSUNO', -1, 0, 0, 0)");
        q.bind(1, nbc);
        q.bind(2, pesata);
        q.next();
        n = sqlite3_last_insert_rowid(h);
    }
    {
        bench::QueryGrezza q(
            h, "INSERT INTO Movimenti_Carico (Nmovimento, NPesata, \"Data Entrata\", OraEntrata, "
               "Ora, \"Kg Olive\", OliveAcquistate, Cestello1, Cestello2, Cestello3, Cestello4, "
               "Cestello5, NRicevutaCaricoOlive, QualitaOliveID, Prov, CodProduttore, Molisci, "
               "Molito) VALUES (?, ?, '2025-01-31', '10:00:00', '10:00:00', 1250, 0, NULL, NULL, "
               "NULL, NULL, NULL, ?, 1, 'LE', 12, 0, 0)");
        q.bind(1, n);
        q.bind(2, pesata);
        q.bind(3, nbc);
        q.next();
    }
    bench::esegui(h, "COMMIT");
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const int lotti = argc > 1 ? std::atoi(argv[1]) : 50000;
    const QString cartella = argc > 2
                                 ? QString::fromLocal8Bit(argv[2])
                                 : QDir::temp().filePath(QStringLiteral("torchivar_bench_carico"));
    try {
        const QString modello = bench::stagioneInCartella(cartella, "carico", lotti);
        // Each run saves into its own copy, so the kept season stays as generated.
        const QString percorso = bench::copiaDiLavoro(modello);
        auto db = db::Database::open(percorso);
        ContestoParametri parametri;
        parametri.carica(*db);
        parametri.imposta(QStringLiteral("CampagnaOlearia"), QStringLiteral("2024/2025"));
        MessaggiBench messaggi;
        std::printf("Lotti: %lld\n\n",
                    db->scalar(QStringLiteral("SELECT COUNT(*) FROM Movimenti")).toLongLong());

        bench::intestazione("Carico olive");
        const bench::Confronto proposte = bench::confronta(
            "Proposte (bolla e pesata)", Volte,
            [&] {
                CaricoOlive::Dati d;
                CaricoOlive::ProponiNumeri(*db, d, parametri);
            },
            [&] {
                bench::QueryGrezza a(db->handle(), "SELECT MAX(NBC) FROM Movimenti");
                a.next();
                bench::QueryGrezza b(db->handle(), "SELECT NPesata FROM Movimenti_Carico ORDER BY "
                                                   "\"Data Entrata\" DESC, NPesata DESC LIMIT 1");
                b.next();
            });
        const bench::Confronto salva = bench::confronta(
            "Salva (lotto e pesata)", Volte,
            [&] {
                CaricoOlive::Dati d;
                d.produttore = 12;
                d.dataEntrata = QStringLiteral("31/01/2025");
                d.kgOlive = QStringLiteral("1250");
                d.provProduzione = QStringLiteral("LE");
                d.tipoOliveTesto = QStringLiteral("NORMALI");
                if (!CaricoOlive::Salva(*db, d, parametri, messaggi).salvato())
                    throw std::runtime_error("salvataggio non riuscito");
            },
            [&] { salvaGrezzo(db->handle()); });
        std::printf("\n");
        bench::entroObiettivo("Proposte", proposte);
        bench::entroObiettivo("Salvataggio", salva);
        db.reset();
        QFile::remove(percorso);
        return bench::esito();
    } catch (const std::exception &e) {
        std::fprintf(stderr, "Errore: %s\n", e.what());
        return 2;
    }
}
