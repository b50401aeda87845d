// Times the waste-water balance and its documents on a large season, beside raw SQLite doing the
// reads and writes each step needs: the balance figures, the month table, one keystroke of the
// document's customer search (a name prefix and a code), the soil sums on leaving the quantity,
// the save of a new document with its numbering check, the list of every document of the
// first-collection tank, and the diesel figures. Targets: each within 3x raw and under 100 ms.
//
// Usage: bench_acque_reflue [lots] [folder]. Defaults: 50,000 lots, the season kept in the
// system's temporary folder for later runs.
#include "Confronto.h"
#include "Inseritore.h"
#include "MessaggiMuti.h"
#include "Stagione.h"

#include "foundation/db/Database.h"
#include "foundation/schede/ArchivioSchede.h"
#include "wastewater/BilancioAcqueReflue.h"
#include "wastewater/DDTAcqueReflue.h"
#include "wastewater/Gasolio.h"

#include <QCoreApplication>
#include <QDate>
#include <QDir>
#include <cstdio>
#include <sqlite3.h>

namespace {

// Rounds of each comparison, the same for reads and saves; the save therefore adds documents to
// the working copy as it goes.
constexpr int Volte = 15;
// A ceiling on customer codes, not a number to add: completa fills up from the highest code
// present.
constexpr int Clienti = 5000;
constexpr int Documenti = 20000;
constexpr int CarichiGasolio = 2000;
// The raw month queries spell this campaign out as August 2024 to July 2025, so a change here has
// to be made there as well.
const QString Campagna = QStringLiteral("2024/2025");

// The customers up to 5,000, each with two waste-water parcels; 20,000 discharge documents of the
// three kinds (spreadings from the first-collection tank, transfers into the storage tank,
// spreadings from the storage tank), each tank numbered on after its own highest number; the
// diesel consumed at each milling and 2,000 diesel loads.
void completa(db::Database &db)
{
    // One transaction covers all the additions, so the season gains either all of them or, before
    // the commit, none.
    db::Transaction tx(db);
    const qint64 clientiPresenti =
        db.scalar(QStringLiteral("SELECT COALESCE(MAX(Codice), 0) FROM \"Clienti Esterni\""))
            .toLongLong();
    {
        bench::Inseritore clienti(db, QStringLiteral("Clienti Esterni"));
        // Starts after the highest existing code and does nothing when the season already has
        // 5,000 or more.
        for (qint64 c = clientiPresenti + 1; c <= Clienti; ++c)
            clienti({{"Codice", c},
                     {"RagioneS", QStringLiteral("AZIENDA AGRICOLA %1").arg(c)},
                     {"Citta", QStringLiteral("BITONTO")},
                     {"Prov", QStringLiteral("BA")},
                     {"PIVA", QStringLiteral("0%1").arg(3000000000LL + c)},
                     {"TrasmessoSIAN", false}});
    }
    qint64 idTerreno =
        db.scalar(QStringLiteral("SELECT COALESCE(MAX(ID), 0) FROM Catasto")).toLongLong();
    // Remembered because the documents below work out their parcel from it instead of querying the
    // table.
    const qint64 primoTerreno = idTerreno + 1;
    {
        bench::Inseritore terreni(db, QStringLiteral("Catasto"));
        // Covers the customers that were already there too. Each one takes two consecutive IDs, an
        // order the documents rely on: customer c owns primoTerreno + 2 * (c - 1) and the one
        // after it.
        for (int c = 1; c <= Clienti; ++c)
            for (int k = 0; k < 2; ++k) {
                ++idTerreno;
                // CapacitaTotale is the area times the absorption figure: customer 3 has 1.5 + 3 =
                // 4.5, and 4.5 * 50 = 225. Both must change together.
                terreni({{"ID", idTerreno},
                         {"TipoProprietario", 3},
                         {"IDProprietario", c},
                         {"Comune", QStringLiteral("BITONTO")},
                         {"Prov", QStringLiteral("BA")},
                         {"Localita", QStringLiteral("CONTRADA %1").arg(idTerreno % 400)},
                         {"Alias", QStringLiteral("TERRENO %1").arg(idTerreno)},
                         {"Foglio", QString::number(idTerreno % 90 + 1)},
                         {"Particella", QString::number(idTerreno % 900 + 1)},
                         {"Superficie", 1.5 + c % 5},
                         {"CapAssorbimento", 50.0},
                         {"AnniSpargimento", 1},
                         {"CapacitaTotale", (1.5 + c % 5) * 50.0},
                         {"StoricoAcqueReflue", 0.0},
                         {"ATTIVO", true}});
            }
    }
    qint64 id = db.scalar(QStringLiteral("SELECT COALESCE(MAX(ID), 0) FROM DDTScaricoAcqueReflue"))
                    .toLongLong();
    // First-collection numbers continue from the highest in the table and are used by spreadings
    // and transfers alike. Storage-tank spreadings count separately from 1, so the same NDDT can
    // occur once for each tank.
    qint64 numeroPrima =
        db.scalar(QStringLiteral("SELECT COALESCE(MAX(NDDT), 0) FROM DDTScaricoAcqueReflue"))
            .toLongLong();
    qint64 numeroStoccaggio = 0;
    const QDate inizio(2024, 10, 1);
    {
        bench::Inseritore documenti(db, QStringLiteral("DDTScaricoAcqueReflue"));
        for (int i = 0; i < Documenti; ++i) {
            // Each group of five documents holds three spreadings from the first tank, one
            // transfer and one spreading from storage: i = 0, 1, 2 give 0, i = 3 gives 1 and i = 4
            // gives 2. Over 20,000 documents that is 12,000, 4,000 and 4,000.
            const int tipo = i % 5 == 4 ? 2 : (i % 5 == 3 ? 1 : 0);
            const bool dalloStoccaggio = tipo == 2;
            const bool versoStoccaggio = tipo == 1;
            const qint64 cliente = 1 + i % Clienti;
            // Picks one of the customer's two parcels: i = 2 is customer 3 and gives primoTerreno
            // + 4, the first of that customer's pair. As 5,000 is even, a customer meets the same
            // parity each time and keeps to one parcel. A transfer has no parcel and stores 0.
            const qint64 terreno = versoStoccaggio ? 0 : primoTerreno + 2 * (cliente - 1) + i % 2;
            // Dates run over 180 days, from 1 October 2024 to 29 March 2025 for the last document,
            // so they all fall inside the campaign measured below.
            const QDate data = inizio.addDays(i * 180 / Documenti);
            documenti({{"ID", ++id},
                       {"NDDT", dalloStoccaggio ? ++numeroStoccaggio : ++numeroPrima},
                       {"Data", data},
                       {"IdClienteEsterno", versoStoccaggio ? -1 : cliente},
                       {"DescrizioneMerci", QStringLiteral("ACQUE DI VEGETAZIONE")},
                       {"UM", QStringLiteral("HL")},
                       {"Quantita", double(20 + i % 280)},
                       {"Causale", QStringLiteral("SPANDIMENTO")},
                       {"TrasportoAMezzo", QStringLiteral("MITTENTE")},
                       {"IDTERRENO", terreno},
                       {"DATASPANDIMENTO", data},
                       {"QUANTITAAPPLICATA", double(20 + i % 280)},
                       {"ScaricoStoccaggio", dalloStoccaggio},
                       {"InvioVascaStoccaggio", versoStoccaggio}});
        }
    }
    // The remainder binds tighter than the sum, so consumption goes from 2.5 to 8.5: lot 10 gets
    // 2.5 + 3 = 5.5. Lots without a milling date keep what they had.
    db.execute(QStringLiteral("UPDATE Movimenti SET ConsumoGasolio = 2.5 + NMovimento % 7 "
                              "WHERE \"Data Molitura\" IS NOT NULL"));
    {
        bench::Inseritore carichi(db, QStringLiteral("CaricoGasolio"));
        // The dates cycle through the same 180 days, so the 2,000 loads put 11 or 12 on each day.
        for (int i = 0; i < CarichiGasolio; ++i)
            carichi({{"NDoc", i + 1},
                     {"Data", inizio.addDays(i % 180)},
                     {"Quantita", 100.0 + i % 50},
                     {"Note", QString()}});
    }
    db.execute(QStringLiteral("UPDATE Parametri SET CapacitaAcqueReflue = 5000000, "
                              "CapacitaCisternaTrasportoAcqueReflue = 80, "
                              "CausaleScaricoAcqueReflue = 'SPANDIMENTO', "
                              "MagazzinoGasolio = 100000"));
    tx.commit();
}

// Reads each column of each row. Stepping alone would leave out the cost of fetching the values,
// which the program's side pays.
void leggiTutto(bench::QueryGrezza &q)
{
    while (q.next())
        for (int i = 0; i < q.columnCount(); ++i)
            q.value(i);
}

// Prepares the statement as well, so the raw time includes parsing the SQL on each round.
void leggiTutto(sqlite3 *h, const char *sql)
{
    bench::QueryGrezza q(h, sql);
    leggiTutto(q);
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    // The save tells what it does through the message service, as a window's would.
    bench::MessaggiMuti muti;
    // Installed before the archive work begins. The object lives in main, outside the try block,
    // so it outlasts the calls that may use it.
    Messaggi::installa(&muti);
    const int lotti = argc > 1 ? std::atoi(argv[1]) : 50000;
    const QString cartella =
        argc > 2 ? QString::fromLocal8Bit(argv[2])
                 : QDir::temp().filePath(QStringLiteral("torchivar_bench_acque_reflue"));
    try {
        // completa is passed as the step that finishes a newly built season, adding what the
        // general one lacks.
        const QString modello = bench::stagioneInCartella(cartella, "acque_reflue", lotti,
                                                          [](db::Database &db) { completa(db); });
        // The measurements use a copy, because the save comparison writes documents; the season
        // kept for later runs stays as it was built.
        const QString percorso = bench::copiaDiLavoro(modello);
        auto db = db::Database::open(percorso);
        std::printf(
            "Lotti: %lld, clienti: %lld, DDT acque reflue: %lld, carichi gasolio: %lld\n\n",
            db->scalar(QStringLiteral("SELECT COUNT(*) FROM Movimenti")).toLongLong(),
            db->scalar(QStringLiteral("SELECT COUNT(*) FROM \"Clienti Esterni\"")).toLongLong(),
            db->scalar(QStringLiteral("SELECT COUNT(*) FROM DDTScaricoAcqueReflue")).toLongLong(),
            db->scalar(QStringLiteral("SELECT COUNT(*) FROM CaricoGasolio")).toLongLong());
        // The raw statements run on the program's own connection, so both sides share its page
        // cache and settings and the difference is the work done above SQLite.
        sqlite3 *h = db->handle();

        bench::intestazione("Acque reflue e gasolio");
        const auto bilancio = bench::confronta(
            "Cifre del bilancio", Volte, [&] { AcqueReflue::calcolaBilancio(*db); },
            [&] {
                leggiTutto(h, "SELECT * FROM Parametri LIMIT 1");
                leggiTutto(h, "SELECT TOTAL(AcqueReflue), TOTAL(Plus) FROM GiacenzeLotti");
                // Three sums in one pass over the table. A CASE without ELSE gives null, which
                // TOTAL skips, and COALESCE counts a missing flag as 0. Transfers enter the first
                // sum and the second: they leave the first tank and fill the storage tank.
                leggiTutto(h, "SELECT TOTAL(CASE WHEN COALESCE(ScaricoStoccaggio, 0) = 0 THEN "
                              "Quantita END), TOTAL(CASE WHEN COALESCE(InvioVascaStoccaggio, 0) "
                              "<> 0 THEN Quantita END), TOTAL(CASE WHEN "
                              "COALESCE(ScaricoStoccaggio, 0) <> 0 THEN Quantita END) FROM "
                              "DDTScaricoAcqueReflue");
            });
        bench::entroObiettivo("Cifre del bilancio", bilancio);

        const auto mesi = bench::confronta(
            "Tabella dei mesi", Volte, [&] { AcqueReflue::calcolaMesi(*db, Campagna); },
            [&] {
                leggiTutto(h, "SELECT * FROM Parametri LIMIT 1");
                // Months are compared as text, with the upper end excluded: '2024-08' up to but
                // not including '2025-08' is the twelve months of the campaign.
                leggiTutto(h, "SELECT Mese, AcqueReflue, Plus FROM GiacenzeLottiMesi WHERE Mese >= "
                              "'2024-08' AND Mese < '2025-08'");
                // The first seven characters of an ISO date are its month, 2024-10-01 giving
                // 2024-10, and GROUP BY 1 groups on that first column.
                leggiTutto(h, "SELECT substr(Data, 1, 7), TOTAL(Quantita) FROM "
                              "DDTScaricoAcqueReflue WHERE COALESCE(ScaricoStoccaggio, 0) = 0 AND "
                              "Data >= '2024-08-01' AND Data < '2025-08-01' GROUP BY 1");
            });
        bench::entroObiettivo("Tabella dei mesi", mesi);

        // One keystroke of the customer box: the statement of the text and the list's first
        // screen (30 rows), for a name prefix and for a code.
        const auto primaSchermata = [&](const QString &testo) {
            // The statement is composed inside the timed part, since the program does that work
            // again for each key pressed.
            const StatementoRicerca s = ComponiRicerca(DDTAcqueReflue::ricercaClienti(), testo);
            db::Statement st = db->query(s.sql, s.parametri);
            // Stops after 30 rows although more may match; the raw side has the same limit, or it
            // would be charged for rows the box does not show.
            for (int i = 0; i < 30 && st.next(); ++i)
                st.row();
        };
        const auto ricerca = bench::confronta(
            "Ricerca cliente (nome, codice)", Volte,
            [&] {
                // A prefix with many matches: the names completa writes contain it for 12, 120 to
                // 129 and 1200 to 1299, up to 111 customers, so the limit of 30 takes effect.
                primaSchermata(QStringLiteral("AZIENDA AGRICOLA 12"));
                primaSchermata(QStringLiteral("1234"));
            },
            [&] {
                {
                    // In SQL the escape character is a single backslash; the doubling belongs to
                    // the C++ literal.
                    bench::QueryGrezza q(h, "SELECT Codice, RagioneS FROM \"Clienti Esterni\" "
                                            "WHERE RagioneS LIKE 'AZIENDA AGRICOLA 12%' ESCAPE "
                                            "'\\' ORDER BY Codice");
                    for (int i = 0; i < 30 && q.next(); ++i)
                        q.value(0), q.value(1);
                }
                bench::QueryGrezza q(h, "SELECT Codice, RagioneS FROM \"Clienti Esterni\" "
                                        "WHERE Codice = ? ORDER BY Codice");
                q.bind(1, 1234);
                while (q.next())
                    q.value(0), q.value(1);
            });
        bench::entroObiettivo("Ricerca cliente (nome, codice)", ricerca);

        // The parcel of the newest document that has one; transfers carry 0 and are passed over.
        // The save comparison uses the same parcel.
        const qint32 terreno =
            qint32(db->scalar(QStringLiteral("SELECT IDTERRENO FROM DDTScaricoAcqueReflue WHERE "
                                             "IDTERRENO <> 0 ORDER BY ID DESC LIMIT 1"))
                       .toLongLong());
        // The day is taken from a document of that parcel, so the sum for the day has at least one
        // row to add.
        const QDate giorno = db->scalar(QStringLiteral("SELECT Data FROM DDTScaricoAcqueReflue "
                                                       "WHERE IDTERRENO = ? LIMIT 1"),
                                        {terreno})
                                 .toDate();
        const auto somme = bench::confronta(
            "Somme del terreno", Volte,
            [&] { DDTAcqueReflue::sommeTerreno(*db, terreno, giorno, 0); },
            [&] {
                // One pass gives the quantity of the day and the total of the parcel. The NOT
                // clause leaves out transfers into storage, which do not reach the soil, and the
                // test on ID drops none of the documents completa writes, numbered from 1 up.
                bench::QueryGrezza q(
                    h, "SELECT TOTAL(CASE WHEN substr(Data, 1, 10) = ? THEN Quantita END), "
                       "TOTAL(Quantita) FROM DDTScaricoAcqueReflue WHERE IDTERRENO = ? AND "
                       "COALESCE(ID, 0) <> 0 AND NOT (COALESCE(InvioVascaStoccaggio, 0) <> 0 AND "
                       "COALESCE(ScaricoStoccaggio, 0) = 0)");
                const QByteArray d = giorno.toString(Qt::ISODate).toUtf8();
                // SQLITE_TRANSIENT has SQLite take its own copy of the text, so the binding does
                // not depend on how long d lives.
                sqlite3_bind_text(q.handle(), 1, d.constData(), int(d.size()), SQLITE_TRANSIENT);
                q.bind(2, terreno);
                leggiTutto(q);
            });
        bench::entroObiettivo("Somme del terreno", somme);

        // Worked out once, outside the timed part, because the proposal takes it as input; its
        // cost is measured by the first comparison.
        const AcqueReflue::Bilancio b = AcqueReflue::calcolaBilancio(*db);
        int raw = 900000;
        const auto salvataggio = bench::confronta(
            "Salva (con controllo del numero)", Volte,
            [&] {
                // A new proposal on each round, so the time includes finding the number as well as
                // writing the document. The fields set next are what the user would type, hence
                // text for the code and the quantity.
                DDTAcqueReflue::Proposta p =
                    DDTAcqueReflue::proponi(*db, false, b, QDate(2025, 4, 30), QString());
                p.ddt.codice = QStringLiteral("12");
                p.ddt.idTerreno = terreno;
                p.ddt.quantita = QStringLiteral("50");
                const auto e = DDTAcqueReflue::salva(*db, p.ddt, p.ddt.nddt.toInt());
                // A refused save would be quick and would flatter the figures, so it stops the
                // bench instead.
                if (!e.salvato)
                    throw std::runtime_error(e.messaggio.toStdString());
            },
            [&] {
                // Takes the write lock before the reads, so no other connection can insert between
                // finding the highest ID and using it.
                bench::esegui(h, "BEGIN IMMEDIATE");
                qint64 id = 1;
                {
                    bench::QueryGrezza q(h, "SELECT MAX(ID) FROM DDTScaricoAcqueReflue");
                    if (q.next())
                        id = q.intero(0) + 1;
                }
                {
                    // Looks for the number within the year of the document, dated 30 April 2025.
                    // The counter goes up first, so the raw saves use 900001, 900002 and so on
                    // without repeating one of their own.
                    bench::QueryGrezza q(h, "SELECT 1 FROM DDTScaricoAcqueReflue WHERE NDDT = ? "
                                            "AND Data >= '2025-01-01' LIMIT 1");
                    q.bind(1, ++raw);
                    q.next();
                }
                {
                    bench::QueryGrezza q(h, "INSERT INTO DDTScaricoAcqueReflue (ID, NDDT, Data, "
                                            "IdClienteEsterno, Quantita, IDTERRENO, "
                                            "ScaricoStoccaggio, InvioVascaStoccaggio) VALUES "
                                            "(?, ?, '2025-04-30', 12, 50, ?, 0, 0)");
                    // The braces end each query object before the COMMIT that follows.
                    q.bind(1, id);
                    q.bind(2, raw);
                    q.bind(3, terreno);
                    q.next();
                }
                bench::esegui(h, "COMMIT");
            });
        bench::entroObiettivo("Salva (con controllo del numero)", salvataggio);

        const auto elenco = bench::confronta(
            "Elenco della vasca di prima raccolta", Volte,
            [&] {
                AcqueReflue::elenco(*db, {AcqueReflue::Selezione::PrimaRaccolta, {}});
            },
            [&] {
                // LEFT JOIN keeps the transfers, whose customer is -1 and matches no row. The list
                // is read after the save comparison, so the documents written there are part of it
                // for both sides.
                leggiTutto(h, "SELECT d.ID, d.NDDT, d.Data, d.Quantita, c.RagioneS, d.Targa, "
                              "d.DataSpandimento, d.QuantitaApplicata, d.ScaricoStoccaggio FROM "
                              "DDTScaricoAcqueReflue d LEFT JOIN \"Clienti Esterni\" c ON "
                              "d.IdClienteEsterno = c.Codice WHERE COALESCE(d.ScaricoStoccaggio, "
                              "0) = 0 ORDER BY d.Data, d.NDDT");
            });
        bench::entroObiettivo("Elenco della vasca di prima raccolta", elenco);

        const auto gasolio = bench::confronta(
            "Cifre del gasolio", Volte, [&] { Gasolio::calcola(*db); },
            [&] {
                leggiTutto(h, "SELECT MagazzinoGasolio FROM Parametri LIMIT 1");
                leggiTutto(h, "SELECT TOTAL(Quantita) FROM CaricoGasolio");
                leggiTutto(h, "SELECT 1 FROM sqlite_master WHERE type = 'table' AND name = "
                              "'GiacenzeLotti'");
                leggiTutto(h, "SELECT TOTAL(ConsumoGasolio) FROM GiacenzeLotti");
            });
        bench::entroObiettivo("Cifre del gasolio", gasolio);
    } catch (const std::exception &e) {
        std::fprintf(stderr, "Errore: %s\n", e.what());
        // An error exits with 2 at once; otherwise the exit code comes from bench::esito after the
        // seven comparisons.
        return 2;
    }
    return bench::esito();
}
