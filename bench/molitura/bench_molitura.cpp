// Times the milling on a large season, beside raw SQLite doing the same reads and writes in the
// same run: opening the window on a lot (the producer's unmilled weighings and the line's load
// of the day), a confirm's save into custody with its receipt number and the waste-water sums,
// and a cumulative save of ten weighings. Targets: each within 3x raw and under 100 ms.
//
// Usage: bench_molitura [lots] [folder]. Defaults: 50,000 lots, the season kept in the system's
// temporary folder for later runs.
#include "Confronto.h"
#include "Stagione.h"

#include "foundation/Parametri.h"
#include "foundation/db/Database.h"
#include "lots/NumeriCDeposito.h"
#include "milling/AperturaMolitura.h"
#include "milling/LineaMolitura.h"
#include "milling/SalvaMolitura.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <cstdio>
#include <sqlite3.h>

namespace {

constexpr int Volte = 15;
// A save quicker than a round's least share runs more than once in a round: each side has lots
// for this many runs in each of its rounds (the warming one included), each save taking its own.
constexpr int RunsPerGiro = 4;
constexpr int LottiPerLato = RunsPerGiro * (Volte + 1) + 1;
constexpr int ProduttoriCumulativi = 2 * LottiPerLato;
constexpr qint64 PrimaPesata = 9000000;

// Ten unmilled single-weighing lots for each of the first producers, and single lots for the
// confirms: what the cumulative and the plain saves take one by one.
void aggiungiLotti(db::Database &db)
{
    db::Transaction tx(db);
    qint64 pesata = PrimaPesata;
    for (int p = 1; p <= ProduttoriCumulativi + 2 * LottiPerLato; ++p) {
        const int lotti = p <= ProduttoriCumulativi ? 10 : 1;
        for (int i = 0; i < lotti; ++i, ++pesata) {
            db.execute(QStringLiteral("INSERT INTO Movimenti (ClienteID, \"Numero Pesata\", "
                                      "\"Data Entrata\", \"Kg Olive\", TipoOlive, Stato, ModelloF) "
                                      "VALUES (?, ?, '2025-01-30', 300, 0, 'CARICATO', 'NESSUNO')"),
                       {p, pesata});
            db.execute(QStringLiteral("INSERT INTO Movimenti_Carico (Nmovimento, NPesata, "
                                      "CodProduttore, \"Data Entrata\", \"Kg Olive\", Molito, "
                                      "Molisci) VALUES (?, ?, ?, '2025-01-30', 300, 0, 0)"),
                       {db.lastInsertRowId(), pesata, p});
        }
    }
    tx.commit();
}

// The lots a step mills, one per run: (producer, lot).
QList<std::pair<qint64, qint64>> lottiDi(db::Database &db, bool dieci)
{
    QList<std::pair<qint64, qint64>> lotti;
    db::Statement st =
        db.query(QStringLiteral("SELECT ClienteID, MIN(NMovimento), COUNT(*) FROM Movimenti WHERE "
                                "\"Numero Pesata\" >= ? AND Stato = 'CARICATO' GROUP BY ClienteID "
                                "ORDER BY ClienteID"),
                 {PrimaPesata});
    while (st.next())
        if ((st.value(2).toInt() == 10) == dieci)
            lotti.append({st.value(0).toLongLong(), st.value(1).toLongLong()});
    return lotti;
}

Molitura::Dati milling(db::Database &db, qint64 produttore, qint64 n, bool tutte)
{
    Molitura::Dati d;
    d.nMovimento = n;
    d.clienteID = produttore;
    d.dataMolitura = QStringLiteral("31/01/2025");
    d.resa = QStringLiteral("15,00");
    d.olio = QStringLiteral("45");
    d.sansa = QStringLiteral("150");
    d.pagamento = QStringLiteral("DENARO");
    d.sansaRitirata = QStringLiteral("NO");
    d.molituraFreddo = d.psf = d.bio = QStringLiteral("NO");
    d.tipoOlio = 1;
    d.tipoOlioDesc = QStringLiteral("EXTRAVERGINE");
    d.linea.lettera = QStringLiteral("A");
    d.pesate = AperturaMolitura::Pesate(db, produttore, n);
    for (auto &p : d.pesate)
        p.spuntata = tutte || p.nMovimento == n;
    d.posturaOlio = 1;
    d.numeroBolletta = NumeriCDeposito::Successivo(db);
    d.quantitaBolletta = 45;
    return d;
}

void passo(sqlite3 *h, const char *sql, std::initializer_list<qint64> valori)
{
    bench::QueryGrezza q(h, sql);
    int i = 1;
    for (qint64 v : valori)
        q.bind(i++, v);
    while (q.next()) {
    }
}

// The raw side of a save: the same checks, number and writes in one transaction, then, when the
// step checks the waste-water balance after its save, the sums that check reads.
void salvaGrezzo(sqlite3 *h, qint64 produttore, qint64 n, bool dieci, bool bilancio)
{
    bench::esegui(h, "BEGIN IMMEDIATE");
    passo(h, "SELECT Stato, ClienteID FROM Movimenti WHERE NMovimento = ?", {n});
    passo(h,
          "SELECT Nmovimento, Molito FROM Movimenti_Carico WHERE (Molito = 0 AND "
          "CodProduttore = ?) OR Nmovimento = ?",
          {produttore, n});
    // The next receipt number, by the program's own statement.
    passo(h,
          "SELECT MAX(n) FROM (SELECT CAST(NBollettaCDeposito AS INTEGER) AS n FROM (SELECT "
          "NBollettaCDeposito FROM Movimenti WHERE NBollettaCDeposito < '' ORDER BY "
          "NBollettaCDeposito DESC LIMIT 1) UNION ALL SELECT CAST(NBollettaCDeposito AS INTEGER) "
          "FROM Movimenti WHERE NBollettaCDeposito >= '')",
          {});
    passo(h, "SELECT 1 FROM Movimenti WHERE NBollettaCDeposito = 999999 AND NMovimento <> ?", {n});
    passo(h,
          "UPDATE Movimenti SET \"Data Molitura\" = '2025-01-31', \"Kg Olio\" = 45, "
          "Stato = 'MOLITO', CDEPOSITO = 45, NBollettaCDeposito = 999999 WHERE NMovimento = ?",
          {n});
    passo(h, "UPDATE Movimenti_Carico SET Molito = 1 WHERE Nmovimento = ?", {n});
    if (dieci) {
        passo(h,
              "UPDATE Movimenti_Carico SET Nmovimento = ?, Molito = 1 WHERE CodProduttore = ? "
              "AND Molito = 0",
              {n, produttore});
        passo(h,
              "DELETE FROM Movimenti WHERE ClienteID = ? AND Stato = 'CARICATO' AND "
              "NMovimento <> ? AND \"Numero Pesata\" >= 9000000",
              {produttore, n});
        passo(h,
              "UPDATE Movimenti SET \"Kg Olive\" = (SELECT TOTAL(\"Kg Olive\") FROM "
              "Movimenti_Carico WHERE Nmovimento = ?) WHERE NMovimento = ?",
              {n, n});
    }
    bench::esegui(h, "COMMIT");
    if (!bilancio)
        return;
    passo(h, "SELECT TOTAL(AcqueReflue), TOTAL(Plus) FROM Movimenti", {});
    passo(h, "SELECT TOTAL(Quantita) FROM DDTScaricoAcqueReflue", {});
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const int lotti = argc > 1 ? std::atoi(argv[1]) : 50000;
    const QString cartella =
        argc > 2 ? QString::fromLocal8Bit(argv[2])
                 : QDir::temp().filePath(QStringLiteral("torchivar_bench_molitura"));
    try {
        const QString modello =
            bench::stagioneInCartella(cartella, "molitura_scorta", lotti, &aggiungiLotti);
        const QString percorso = bench::copiaDiLavoro(modello);
        auto db = db::Database::open(percorso);
        ContestoParametri parametri;
        parametri.carica(*db);
        std::printf("Lotti: %lld\n\n",
                    db->scalar(QStringLiteral("SELECT COUNT(*) FROM Movimenti")).toLongLong());

        bench::intestazione("Molitura");
        const auto singoli = lottiDi(*db, false);
        const auto cumulativi = lottiDi(*db, true);
        const auto [produttore, lotto] = singoli.first();
        const QDate giorno(2025, 1, 30);
        const bench::Confronto apertura = bench::confronta(
            "Apertura (pesate e carico del giorno)", Volte,
            [&] {
                AperturaMolitura::Pesate(*db, produttore, lotto);
                LineaMolitura::CaricoGiorno(*db, giorno, QStringLiteral("A"));
            },
            [&] {
                passo(db->handle(),
                      "SELECT rowid, Nmovimento, NPesata, \"Data Entrata\", \"Kg Olive\" FROM "
                      "Movimenti_Carico WHERE (Molito = 0 AND CodProduttore = ?) OR Nmovimento "
                      "= ? ORDER BY rowid",
                      {produttore, lotto});
                passo(db->handle(),
                      "SELECT TOTAL(\"Kg Olive\") FROM Movimenti WHERE \"Data Molitura\" >= "
                      "'2025-01-30' AND \"Data Molitura\" < '2025-01-31' AND LINEA = 'A'",
                      {});
            });

        int s = 0;
        int g = static_cast<int>(singoli.size()) / 2;
        const bench::Confronto conferma = bench::confronta(
            "Conferma in C/Deposito con ricevuta e acque", Volte,
            [&] {
                const auto [p, n] = singoli.at(++s);
                const auto d = milling(*db, p, n, false);
                if (!SalvaMolitura::Scrivi(*db, d, false).salvato())
                    throw std::runtime_error("salvataggio non riuscito");
                SalvaMolitura::BilancioAcqueReflue(*db, parametri);
            },
            [&] {
                const auto [p, n] = singoli.at(++g);
                salvaGrezzo(db->handle(), p, n, false, true);
            });

        int c = 0;
        int cg = static_cast<int>(cumulativi.size()) / 2;
        const bench::Confronto cumulativa = bench::confronta(
            "Molitura cumulativa di dieci pesate", Volte,
            [&] {
                const auto [p, n] = cumulativi.at(c++);
                const auto d = milling(*db, p, n, true);
                if (!SalvaMolitura::Scrivi(*db, d, true).salvato())
                    throw std::runtime_error("salvataggio cumulativo non riuscito");
            },
            [&] {
                const auto [p, n] = cumulativi.at(cg++);
                salvaGrezzo(db->handle(), p, n, true, false);
            });
        std::printf("\n");
        bench::entroObiettivo("Apertura", apertura);
        bench::entroObiettivo("Conferma", conferma);
        bench::entroObiettivo("Cumulativa", cumulativa);
        db.reset();
        QFile::remove(percorso);
        return bench::esito();
    } catch (const std::exception &e) {
        std::fprintf(stderr, "Errore: %s\n", e.what());
        return 2;
    }
}
