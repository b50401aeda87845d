// Times the lot desk's reads on a large season, each beside raw SQLite doing the reads that
// step needs: the desk's load (the list of all lots in the desk's order, its first screen and
// the position count), a producer's choice (the producer, its lots, their first screen), a
// totals run for all lots and for one producer (panel and footers), a keystroke of the producer
// search, and the opening of a lot (the lot, its producer, its weighings and unloadings).
// Targets: each within 3x raw and under 100 ms.
//
// Usage: bench_banco [lots] [folder]. Defaults: 50,000 lots of 5,000 producers, the season
// kept in the system's temporary folder for later runs (the shared season generator).
#include "Confronto.h"
#include "Stagione.h"

#include "foundation/Parametri.h"
#include "foundation/db/Database.h"
#include "lots/ContestoLotto.h"
#include "movements/RicercaProduttori.h"
#include "movements/RigheLotti.h"
#include "movements/TotaliBanco.h"

#include <QCoreApplication>
#include <QDir>
#include <cstdio>
#include <sqlite3.h>

namespace {

// Every comparison in main takes this same count, so the six steps are measured over equal numbers
// of rounds.
constexpr int Volte = 15;
// The rows a screen of the desk's list shows.
constexpr int Schermata = 40;

// Spliced into the raw SELECTs of the opening and of the producer's choice, so both read the same
// named columns instead of the whole row. The names with spaces keep their double quotes because
// SQLite needs them to read each as one identifier.
const char *const ColonneGrezze =
    "NMovimento, \"Numero Pesata\", \"Data Entrata\", \"Kg Olive\", \"Data Molitura\", "
    "\"Kg Olio\", Resa, Sansa, CPROPRIO, CDEPOSITO, \"Data Scarico\", NDDTSCARICO, "
    "OlioRitirato, IDPostura, LINEA, TipoOlive, Cumulativo, CumNPesate";

// Stepping alone would only find the rows. Taking the value of each column, though it is thrown
// away, makes the raw side pay for reading the data as well.
void leggiTutto(bench::QueryGrezza &q)
{
    while (q.next())
        for (int i = 0; i < q.columnCount(); ++i)
            q.value(i);
}

// Builds a new query object at each call and reads its result to the end, so callers need only the
// SQL and its numbers. Only integers can be bound here; a query that compares with text must carry
// that text in its SQL.
void grezza(sqlite3 *h, const QByteArray &sql, std::initializer_list<qint64> valori = {})
{
    // The pointer into sql stays good while q runs, even when the caller passes a concatenation,
    // because such a temporary lives until the whole call has ended.
    bench::QueryGrezza q(h, sql.constData());
    // SQLite numbers its parameters from 1, so the first value goes to the first question mark.
    int i = 1;
    for (qint64 v : valori)
        q.bind(i++, v);
    leggiTutto(q);
}

// The first screen of the context's list, as the desk's grid reads it.
void primaSchermata(ContestoLotto &c, const RigheLotti::Colonne &colonne,
                    const QSet<QString> &presenti)
{
    QVector<qint64> chiavi;
    // A list shorter than a screen gives just the keys it has: 12 lots give 12 keys, and an empty
    // list gives none.
    for (int i = 0; i < std::min(Schermata, c.conteggio()); ++i)
        chiavi << c.chiave(i);
    RigheLotti::leggi(c.database(), chiavi, colonne, presenti);
}

// A negative producer stands for all lots and becomes the code "*", while 1234 becomes "1234". The
// list's query is taken from the context as it stands at the call, so the context must already
// show the same lots that the producer argument names.
TotaliBanco::Richiesta richiestaTotali(const ContestoLotto &c, qint64 produttore)
{
    TotaliBanco::Richiesta r;
    // This day must stay the one written out in totaliGrezzi, or the two sides would total
    // different days and months.
    r.giorno = QDate(2024, 11, 15);
    r.campagna = QStringLiteral("2024/2025");
    r.codice = produttore < 0 ? QStringLiteral("*") : QString::number(produttore);
    r.elenco = c.interrogazione();
    return r;
}

// The raw side of a totals run: the panel's sums and the footers over the same lots.
void totaliGrezzi(sqlite3 *h, qint64 produttore)
{
    // Each range includes its start and excludes its end, the following day or the first of the
    // next month. Dates compare as text, so '2024-11-15 08:30' would still fall within the 15th.
    const QByteArray giorno = "'2024-11-15'", dopo = "'2024-11-16'";
    const QByteArray dal = "'2024-11-01'", al = "'2024-12-01'";
    // Writes one conditional sum, for example TOTAL(CASE WHEN "Data Molitura" >= '2024-11-15' AND
    // "Data Molitura" < '2024-11-16' THEN "Kg Olio" END). A row outside the range gives NULL,
    // which TOTAL skips, and with no row at all the result is 0.0 and not NULL. With molite set,
    // the lot must also be in one of the two milled states.
    const auto somma = [&](const char *campo, const QByteArray &data, const QByteArray &a,
                           const QByteArray &b, bool molite = false) {
        return QByteArray("TOTAL(CASE WHEN ") +
               (molite ? "Stato IN ('MOLITO', 'SCARICATO') AND " : "") + "\"" + data +
               "\" >= " + a + " AND \"" + data + "\" < " + b + " THEN \"" + campo + "\" END)";
    };
    // Twelve sums in one pass over the rows: day, month and unrestricted total for the olives
    // received, the olives milled, the oil and the pomace.
    QByteArray sql = "SELECT " + somma("Kg Olive", "Data Entrata", giorno, dopo) + ", " +
                     somma("Kg Olive", "Data Entrata", dal, al) + ", TOTAL(\"Kg Olive\"), " +
                     somma("Kg Olive", "Data Molitura", giorno, dopo, true) + ", " +
                     somma("Kg Olive", "Data Molitura", dal, al, true) +
                     ", TOTAL(CASE WHEN Stato IN ('MOLITO', 'SCARICATO') THEN \"Kg Olive\" END), " +
                     somma("Kg Olio", "Data Molitura", giorno, dopo) + ", " +
                     somma("Kg Olio", "Data Molitura", dal, al) + ", TOTAL(\"Kg Olio\"), " +
                     somma("Sansa", "Data Molitura", giorno, dopo) + ", " +
                     somma("Sansa", "Data Molitura", dal, al) + ", TOTAL(Sansa) FROM Movimenti";
    // Each weight is cut to a whole number before it is added, so these can differ from the
    // panel's sums: two lots of 10.6 give 20 here and 21.2 there.
    const QByteArray piedi =
        "COUNT(*), TOTAL(CAST(\"Kg Olive\" AS INTEGER)), TOTAL(CASE WHEN Stato IN "
        "('MOLITO', 'SCARICATO') THEN CAST(\"Kg Olive\" AS INTEGER) END), "
        "TOTAL(CAST(\"Kg Olio\" AS INTEGER)), TOTAL(CAST(Sansa AS INTEGER)), "
        "TOTAL(CAST(CPROPRIO AS INTEGER)), TOTAL(CAST(CDEPOSITO AS INTEGER)), "
        "TOTAL(CAST(OlioRitirato AS INTEGER))";
    if (produttore < 0) {
        // Every lot listed: the season's sums and the footers from the lots' running figures,
        // the day's and the month's sums from their running figures by day.
        grezza(h, "SELECT TOTAL(Olive), TOTAL(OliveMolite), TOTAL(Olio), TOTAL(Sansa), "
                  "TOTAL(Lotti), TOTAL(InteriOlive), TOTAL(InteriOliveMolite), TOTAL(InteriOlio), "
                  "TOTAL(InteriSansa), TOTAL(InteriProprio), TOTAL(InteriCustodia), "
                  "TOTAL(InteriRitirato) FROM GiacenzeLotti");
        // Runs twice, first for the single day and then for the whole month.
        for (const auto &[a, b] : {std::pair{giorno, dopo}, std::pair{dal, al}})
            grezza(h, "SELECT TOTAL(Entrate), TOTAL(Molite), TOTAL(Olio), TOTAL(Sansa) FROM "
                      "GiacenzeLottiGiorni WHERE Giorno >= " +
                          a + " AND Giorno < " + b);
    } else {
        // A single producer is summed directly from its rows in Movimenti, once for the twelve
        // panel sums and once for the eight footer figures.
        grezza(h, sql + " WHERE ClienteID = ?", {produttore});
        grezza(h, "SELECT " + piedi + " FROM Movimenti WHERE ClienteID = ?", {produttore});
    }
}

} // namespace

// One context serves all the steps and keeps the selection the last one made, so their order
// matters: a step moved or added must first select the lots it expects. An exception ends the run
// with code 2 before any target is judged.
int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const int lotti = argc > 1 ? std::atoi(argv[1]) : 50000;
    const QString cartella = argc > 2
                                 ? QString::fromLocal8Bit(argv[2])
                                 : QDir::temp().filePath(QStringLiteral("torchivar_bench_banco"));
    try {
        // The kept season itself is opened, not a working copy, so a step added here that writes
        // would change what later runs measure.
        const QString percorso = bench::stagioneInCartella(cartella, "banco", lotti);
        auto db = db::Database::open(percorso);
        // The raw side works on the program's own connection, so both sides share its page cache
        // and settings. The handle is good only while db stays open.
        sqlite3 *h = db->handle();
        ContestoParametri parametri;
        parametri.carica(*db);
        ContestoLotto c(db, parametri);
        // The columns and the fields present are worked out once, outside the timed steps.
        const auto colonne = RigheLotti::colonne(false, false);
        const auto presenti = RigheLotti::campiPresenti(*db);
        // The producer with the most lots makes the heaviest choice and totals. Codes of zero or
        // below are left out, which also keeps the code clear of the negative value that means all
        // lots.
        const qint64 produttore =
            db->scalar(QStringLiteral("SELECT ClienteID FROM Movimenti WHERE ClienteID > 0 "
                                      "GROUP BY ClienteID ORDER BY COUNT(*) DESC LIMIT 1"))
                .toLongLong();
        // The first three letters stand for what the user has typed so far: "Rossi" gives "Ros",
        // and a shorter surname is used whole.
        const QString cognome =
            db->scalar(QStringLiteral("SELECT Cognome FROM Produttori WHERE Codice = ?"),
                       {produttore})
                .toString()
                .left(3);
        std::printf("Lotti: %lld, produttori: %lld\n\n",
                    db->scalar(QStringLiteral("SELECT COUNT(*) FROM Movimenti")).toLongLong(),
                    db->scalar(QStringLiteral("SELECT COUNT(*) FROM Produttori")).toLongLong());

        bench::intestazione("Banco dei movimenti");
        const bench::Confronto apertura = bench::confronta(
            "Apertura (tutti i lotti)", Volte,
            [&] {
                c.mostraTutti(ElencoLotti::Stato::Tutti);
                primaSchermata(c, colonne, presenti);
            },
            [&] {
                // The limit is written out by hand and must follow Schermata if that changes.
                grezza(h, QByteArray("SELECT ") + ColonneGrezze +
                              " FROM Movimenti ORDER BY \"Data Entrata\" DESC, \"Numero Pesata\" "
                              "DESC LIMIT 40");
                grezza(h, "SELECT COUNT(*) FROM Movimenti");
                grezza(h, "SELECT * FROM Movimenti ORDER BY \"Data Entrata\" DESC, "
                          "\"Numero Pesata\" DESC LIMIT 1");
                grezza(h, "SELECT * FROM Produttori WHERE Codice = ?", {produttore});
            });
        const bench::Confronto scelta = bench::confronta(
            "Scelta del produttore", Volte,
            [&] {
                c.scegliProduttore(produttore);
                primaSchermata(c, colonne, presenti);
            },
            [&] {
                grezza(h, "SELECT * FROM Produttori WHERE Codice = ?", {produttore});
                // There is no limit here, unlike the opening: all the producer's lots are read,
                // and the query after it turns the order round to take the latest one whole.
                grezza(h,
                       QByteArray("SELECT ") + ColonneGrezze +
                           " FROM Movimenti WHERE ClienteID = ? ORDER BY \"Data Entrata\", "
                           "\"Numero Pesata\"",
                       {produttore});
                grezza(h,
                       "SELECT * FROM Movimenti WHERE ClienteID = ? ORDER BY \"Data Entrata\" "
                       "DESC, \"Numero Pesata\" DESC LIMIT 1",
                       {produttore});
            });
        // The step before left one producer selected. Without this the program would receive that
        // producer's list while the raw side sums all lots.
        c.mostraTutti(ElencoLotti::Stato::Tutti);
        const bench::Confronto totaliTutti = bench::confronta(
            "Totali di tutti i lotti", Volte,
            [&] { TotaliBanco::calcola(*db, richiestaTotali(c, -1)); },
            [&] { totaliGrezzi(h, -1); });
        // Selects the producer before the timing starts, so that the request's list and its code
        // name the same lots.
        c.scegliProduttore(produttore);
        const bench::Confronto totaliProduttore = bench::confronta(
            "Totali di un produttore", Volte,
            [&] { TotaliBanco::calcola(*db, richiestaTotali(c, produttore)); },
            [&] { totaliGrezzi(h, produttore); });
        const bench::Confronto ricerca = bench::confronta(
            "Ricerca (un tasto)", Volte,
            [&] {
                // The search's SQL is built inside the timed step, as part of the cost of a
                // keystroke.
                const auto q = RicercaProduttori::perTesto(cognome);
                db::Statement st = db->query(q.sql, q.parametri);
                while (st.next())
                    for (int i = 0; i < st.columnCount(); ++i)
                        st.value(i);
            },
            [&] {
                const QByteArray sql =
                    "SELECT Codice, Cognome, Nome, DataNascita, Citta, CodiceSoggettoSIAN FROM "
                    "Produttori WHERE Cognome LIKE '" +
                    cognome.toUtf8() + "%' ESCAPE '\\' ORDER BY Cognome, Nome, Codice";
                grezza(h, sql);
            });
        // The list still holds the chosen producer's lots, so this is the first of them in the
        // list's order. It is taken once, so that both sides open the same lot in each round.
        const qint64 lotto = c.chiave(0);
        const bench::Confronto dettaglio = bench::confronta(
            "Apertura di un lotto", Volte,
            [&] {
                c.trova(lotto);
                db::Statement p = db->query(
                    QStringLiteral("SELECT * FROM Movimenti_Carico WHERE Nmovimento = ?"), {lotto});
                while (p.next())
                    p.value(0);
                db::Statement s = db->query(
                    QStringLiteral("SELECT * FROM Movimenti_Scarico WHERE NMovimento = ?"),
                    {lotto});
                while (s.next())
                    s.value(0);
            },
            [&] {
                // The lot's own row is read in full, unlike its weighings and unloadings below,
                // which therefore do not go through grezza.
                grezza(h, "SELECT * FROM Movimenti WHERE NMovimento = ?", {lotto});
                // The weighings and deliveries as the step reads them: their first column.
                for (const char *sql : {"SELECT * FROM Movimenti_Carico WHERE Nmovimento = ?",
                                        "SELECT * FROM Movimenti_Scarico WHERE NMovimento = ?"}) {
                    bench::QueryGrezza q(h, sql);
                    q.bind(1, lotto);
                    while (q.next())
                        q.value(0);
                }
            });
        std::printf("\n");
        // The targets are judged only once all six steps have been measured, and the exit code is
        // then taken from esito.
        bench::entroObiettivo("Apertura", apertura);
        bench::entroObiettivo("Scelta", scelta);
        bench::entroObiettivo("Totali (tutti)", totaliTutti);
        bench::entroObiettivo("Totali (produttore)", totaliProduttore);
        bench::entroObiettivo("Ricerca", ricerca);
        bench::entroObiettivo("Lotto", dettaglio);
        return bench::esito();
    } catch (const std::exception &e) {
        std::fprintf(stderr, "Errore: %s\n", e.what());
        return 2;
    }
}
