// The recompute of the lines' monthly counters and meter readings, the daily capacity and the
// effective-consumption figures of the lines window.
#include "SupportoLinee.h"
#include "foundation/Formato.h"
#include "lots/LineeLavorazione.h"
#include "milling/ContatoriLinee.h"

#include <QDate>
#include <QRandomGenerator>
#include <functional>
#include <vector>

using namespace ContatoriLinee;

namespace {

// The two readings of the lots give the same figures, to the last bit.
void stesseLetture(const Letture &figure, const Letture &lotti, const char *dove)
{
    // Indexes 0 to 4 are lines A to E. The comparison is exact, not within a tolerance, because
    // both ways of reading must round at the same points and give identical doubles.
    for (size_t i = 0; i < 5; ++i) {
        EXPECT_EQ(figure.consumo[i], lotti.consumo[i]) << dove << ", linea " << i;
        EXPECT_EQ(figure.mesi[i].kwh, lotti.mesi[i].kwh) << dove << ", linea " << i;
        EXPECT_EQ(figure.mesi[i].kg, lotti.mesi[i].kg) << dove << ", linea " << i;
        EXPECT_EQ(figure.mesi[i].gasolio, lotti.mesi[i].gasolio) << dove << ", linea " << i;
    }
}

// Reads one cell of the monthly table. The row ID is the line's index as text, so "1" is line B. A
// column name cannot be a bound parameter, so it is quoted into the statement while the ID is
// bound.
double cella(db::Database &db, const QString &campo, const QString &id)
{
    return db
        .scalar(QStringLiteral("SELECT %1 FROM SituazioneMensileContatori WHERE ID = ?")
                    .arg(db::Database::quoteIdentifier(campo)),
                {id})
        .toDouble();
}

// One row of the recompute table: the lots to insert, the values typed in the window and a check
// that receives both the returned result and the database, since the recompute produces figures in
// both.
struct CasoRicalcolo
{
    const char *nome;
    std::vector<ArchivioLinee::Lotto> lotti;
    Ingresso ingresso;
    std::function<void(const Esito &, db::Database &)> verifica;
};

// The defaults are neutral: five lines in use, K 1, no extra and a general meter starting at 0. A
// case therefore spells out just what it is about. Values are text because they stand for what was
// typed.
Ingresso ingresso(QString nLinee = QStringLiteral("5"), QString k = QStringLiteral("1"),
                  QString extra = QStringLiteral("0"), QString generaleI = QStringLiteral("0"))
{
    Ingresso in;
    in.nLinee = nLinee;
    in.costanteK = k;
    in.extra = extra;
    in.letturaGeneraleI = generaleI;
    return in;
}

// Takes its own copy of the input, so calls can be nested around ingresso(). The line is counted
// from 0: 1 sets the initial reading of line B.
Ingresso conLettura(Ingresso in, int linea, const QString &lettura)
{
    in.letturaI[size_t(linea)] = lettura;
    return in;
}

class Ricalcolo : public ArchivioLinee, public ::testing::WithParamInterface<CasoRicalcolo>
{
};

TEST_P(Ricalcolo, TabellaMensileELetture)
{
    // The lots must be in the archive before the recompute, which reads them from there and not
    // from the case.
    for (const auto &l : GetParam().lotti)
        aggiungi(l);
    const Esito e = AGGIORNACONTATORI(*db, GetParam().ingresso);
    GetParam().verifica(e, *db);
    // The running figures, where the lots allow them, read what the lots read one by one.
    if (const auto figure = lettureDalleFigure(*db))
        stesseLetture(*figure, lettureDaiLotti(*db), GetParam().nome);
}

// Nineteen lots of one month whose consumptions add up to 9677152,50 kWh: added one by one as
// doubles, in this order, they read 9677152,500000006, which rounds up.
std::vector<ArchivioLinee::Lotto> lottiAlMezzoKwh()
{
    std::vector<ArchivioLinee::Lotto> l;
    for (double c : {912154.42, 393091.64, 924839.6, 656410.88, 783901.45, 905317.37, 906071.19,
                     328788.4, 641034.24, 473913.12, 232015.39, 348378.46, 539556.61, 66417.65,
                     373044.8, 867010.21, 313086.9, 12060.21, 59.96})
        l.push_back({"A", "2023-12-01", c});
    return l;
}

// In each lot the values are line, milling date, consumption in kWh, kilograms and gasolio; the
// seventh is the state. Values left out take the defaults of ArchivioLinee::Lotto.
const std::vector<CasoRicalcolo> casiRicalcolo = {
    {"NessunLotto",
     {},
     conLettura(ingresso(QStringLiteral("5"), QStringLiteral("1"), QStringLiteral("+30"),
                         QStringLiteral("700")),
                2, QStringLiteral("250")),
     [](const Esito &e, db::Database &db) {
         for (const QString &id : {QStringLiteral("0"), QStringLiteral("4")})
             for (const QString &m : nomiMesi()) {
                 EXPECT_EQ(cella(db, m, id), 0.0);
                 EXPECT_EQ(cella(db, m + "KG", id), 0.0);
                 EXPECT_EQ(cella(db, m + "Gasolio", id), 0.0);
             }
         // Without consumption a final reading equals the initial one, and a reading left unset
         // comes back as "0". The signed extra "+30" is an absolute amount, as a percentage of
         // zero would give 0: 700 + 0 + 30 = 730.
         EXPECT_EQ(e.letturaF[2], 250.0);
         EXPECT_EQ(e.letturaI[0], QStringLiteral("0"));
         EXPECT_EQ(e.consumoTotaleLinee, 0);
         EXPECT_EQ(e.totExtra, QStringLiteral("30"));
         EXPECT_EQ(e.letturaGeneraleF, 730.0);
     }},
    {"LineaBDueLottiDiNovembre",
     {{"B", "2023-11-15", 120.5, 1000, 3.5}, {"B", "2023-11-20", 80.25, 500, 1.25}},
     conLettura(ingresso(), 1, QStringLiteral("5000")),
     [](const Esito &e, db::Database &db) {
         // Consumption is rounded once, on the month's total: 120.5 + 80.25 = 200.75 gives 201.
         // Rounding each lot first would give 120 + 80 = 200. The meter adds the same rounded
         // figure: 5000 + 201 = 5201.
         EXPECT_EQ(cella(db, "NOVEMBRE", "1"), 201.0);
         EXPECT_EQ(cella(db, "NOVEMBREKG", "1"), 1500.0);
         EXPECT_DOUBLE_EQ(cella(db, "NovembreGasolio", "1"), 4.75);
         EXPECT_EQ(e.letturaF[1], 5201.0);
         EXPECT_EQ(e.consumo[1].value_or(-1), 201.0);
         EXPECT_EQ(cella(db, "NOVEMBRE", "0"), 0.0);
     }},
    {"MezzoKwhAlPari",
     {{"A", "2023-12-01", 120.5, 100}},
     conLettura(ingresso(), 0, QStringLiteral("1000")),
     [](const Esito &e, db::Database &db) {
         // A half goes to the even whole, so 120.5 gives 120 and the meter reads 1000 + 120 =
         // 1120. Rounding halves up would give 121 and 1121.
         EXPECT_EQ(cella(db, "DICEMBRE", "0"), 120.0);
         EXPECT_EQ(e.letturaF[0], 1120.0);
     }},
    // The month's and the meter's totals are exact whatever the order of the lots: a half kWh
    // goes to the even whole.
    {"MezzoKwhEsattoDaMoltiLotti", lottiAlMezzoKwh(), ingresso(),
     [](const Esito &e, db::Database &db) {
         // The exact total ends in ,50 and goes to the even 9677152. The tiny excess of a plain
         // sum of doubles would push it to 9677153.
         EXPECT_EQ(cella(db, "DICEMBRE", "0"), 9677152.0);
         EXPECT_EQ(e.letturaF[0], 9677152.0);
     }},
    {"ChiliInteriPerLotto",
     {{"C", "2023-10-02", 0, 1000.6}, {"C", "2023-10-03", 0, 10.9}},
     ingresso(),
     [](const Esito &, db::Database &db) {
         // Kilograms are cut to whole numbers lot by lot before they are added: 1000 + 10 = 1010.
         // Adding first would give 1011.5.
         EXPECT_EQ(cella(db, "OTTOBREKG", "2"), 1010.0);
     }},
    {"GasolioADueDecimaliPerLotto",
     {{"A", "2023-10-02", 0, 0, 1.005}, {"A", "2023-10-03", 0, 0, 1.005}},
     ingresso(),
     [](const Esito &, db::Database &db) {
         // Gasolio is rounded to hundredths for each lot: 1.005 becomes 1.00, and two lots make
         // 2.00. Rounding the sum instead would give 2.01.
         EXPECT_DOUBLE_EQ(cella(db, "OttobreGasolio", "0"), 2.0);
     }},
    {"LetturaInizialeConVirgola",
     {{"A", "2023-11-15", 10}},
     conLettura(ingresso(), 0, QStringLiteral("1234,7")),
     [](const Esito &e, db::Database &) {
         // The decimals of the initial reading are dropped, not rounded: "1234,7" counts as 1234,
         // and 10 kWh bring it to 1244.
         EXPECT_EQ(e.letturaI[0], QStringLiteral("1234"));
         EXPECT_EQ(e.letturaF[0], 1244.0);
     }},
    {"NovembreDeiDueAnni",
     {{"A", "2023-11-15", 10, 100}, {"A", "2024-11-03", 5, 50}},
     ingresso(),
     [](const Esito &, db::Database &db) {
         // The monthly columns carry no year, so the two Novembers share one cell: 10 + 5 = 15 kWh
         // and 100 + 50 = 150 kg.
         EXPECT_EQ(cella(db, "NOVEMBRE", "0"), 15.0);
         EXPECT_EQ(cella(db, "NOVEMBREKG", "0"), 150.0);
     }},
    {"ExtraInPercentualePrimaDiK",
     {{"A", "2023-11-15", 1000}},
     ingresso(QStringLiteral("1"), QStringLiteral("10"), QStringLiteral("10"),
              QStringLiteral("500")),
     [](const Esito &e, db::Database &) {
         // An extra without a sign is a percentage of the lines' consumption before it is divided
         // by K: 10% of 1000 is 100. Consumption becomes 1000 / 10 = 100, and the general meter
         // 500 + 100 + 100 = 700. Taking the percentage after K would give an extra of 10.
         EXPECT_EQ(e.consumoTotaleLinee, 1000);
         EXPECT_EQ(e.totConsumo, 100.0);
         EXPECT_EQ(e.totExtra, QStringLiteral("100"));
         EXPECT_EQ(e.letturaGeneraleF, 700.0);
     }},
    {"ExtraNegativoComeScritto",
     {{"A", "2023-11-15", 1000}},
     ingresso(QStringLiteral("1"), QStringLiteral("10"), QStringLiteral("-30")),
     [](const Esito &e, db::Database &) {
         // The sign makes the extra an absolute amount, not a percentage: 1000 / 10 - 30 = 70.
         EXPECT_EQ(e.totExtra, QStringLiteral("-30"));
         EXPECT_EQ(e.letturaGeneraleF, 70.0);
     }},
    {"ExtraNonNumerico",
     {{"A", "2023-11-15", 1000}},
     ingresso(QStringLiteral("1"), QStringLiteral("1"), QStringLiteral("abc")),
     [](const Esito &e, db::Database &) {
         // Text that is not a number counts as no extra, and the general meter moves by the
         // consumption alone.
         EXPECT_EQ(e.totExtra, QStringLiteral("0"));
         EXPECT_EQ(e.letturaGeneraleF, 1000.0);
     }},
    // An unset K stays as it was typed (the window shows it so) and the figures count it as 1.
    {"KZeroContaUno",
     {{"A", "2023-11-15", 1000}},
     ingresso(QStringLiteral("1"), QStringLiteral("0")),
     [](const Esito &e, db::Database &) {
         EXPECT_EQ(e.costanteK, QStringLiteral("0"));
         EXPECT_EQ(e.totConsumo, 1000.0);
     }},
    {"KVuotaRestaVuota",
     {{"A", "2023-11-15", 1000}},
     ingresso(QStringLiteral("1"), QString()),
     [](const Esito &e, db::Database &) {
         EXPECT_TRUE(e.costanteK.isEmpty());
         EXPECT_EQ(e.totConsumo, 1000.0);
     }},
    {"TreLineeInUso",
     {{"A", "2023-11-15", 10}, {"C", "2023-11-15", 30}, {"D", "2023-11-15", 40}},
     ingresso(QStringLiteral("3")),
     [](const Esito &e, db::Database &) {
         // With three lines in use the total covers A and C, 10 + 30 = 40, and leaves out D. Lines
         // beyond the third have no consumption value at all, which is distinct from zero;
         // value_or(-1) makes a missing value fail the check.
         EXPECT_EQ(e.consumo[2].value_or(-1), 30.0);
         EXPECT_FALSE(e.consumo[3].has_value());
         EXPECT_FALSE(e.consumo[4].has_value());
         EXPECT_EQ(e.consumoTotaleLinee, 40);
         // The final reading of a line not in use is recomputed all the same.
         EXPECT_EQ(e.letturaF[3], 40.0);
     }},
    {"LottiNonContati",
     {{"A", "2023-11-15", 10, 100, 0, 0, "CARICATO"},
      {"", "2023-11-15", 10, 100},
      {"F", "2023-11-15", 10, 100},
      {"B", "2023-11-15", 7, 70, 0, 0, "SCARICATO"}},
     ingresso(),
     [](const Esito &e, db::Database &db) {
         // Lots still CARICATO, without a line or on a line outside A to E are left out. SCARICATO
         // counts like MOLITO, so just the 7 kWh of line B remain.
         EXPECT_EQ(e.letturaF[0], 0.0);
         EXPECT_EQ(cella(db, "NOVEMBREKG", "0"), 0.0);
         EXPECT_EQ(cella(db, "NOVEMBREKG", "1"), 70.0);
         EXPECT_EQ(e.consumoTotaleLinee, 7);
     }},
    {"LottoSenzaDataSoloNelContatore",
     {{"E", "", 25, 100}},
     conLettura(ingresso(), 4, QStringLiteral("100")),
     [](const Esito &e, db::Database &db) {
         // Without a date the lot belongs to no month, yet its consumption still moves the meter
         // of line E: 100 + 25 = 125.
         EXPECT_EQ(e.letturaF[4], 125.0);
         for (const QString &m : nomiMesi())
             EXPECT_EQ(cella(db, m + "KG", "4"), 0.0);
     }},
};

// The case name becomes part of the test name, so it must be unique and hold only letters, digits
// or underscores.
INSTANTIATE_TEST_SUITE_P(Casi, Ricalcolo, ::testing::ValuesIn(casiRicalcolo),
                         [](const auto &caso) { return std::string(caso.param.nome); });

class RicalcoloArchivio : public ArchivioLinee
{
};

TEST_F(RicalcoloArchivio, DueEsecuzioniDannoLoStessoRisultato)
{
    aggiungi({"A", "2023-11-15", 120.5, 1000.6, 3.333});
    aggiungi({"B", "2024-01-15", 80.25, 500, 1.25});
    // Old figures are cleared, not added to.
    db->execute(QStringLiteral("UPDATE SituazioneMensileContatori SET MARZO = 99"));
    Ingresso in = conLettura(ingresso(QStringLiteral("2"), QStringLiteral("2"), QStringLiteral("5"),
                                      QStringLiteral("10")),
                             0, QStringLiteral("1000,9"));
    const Esito prima = AGGIORNACONTATORI(*db, in);
    // The normalised readings and K go back in, as when the window is recomputed with what it now
    // shows. "1000,9" has become "1000", and a second pass must leave it and the other results
    // unchanged.
    in.letturaI = prima.letturaI;
    in.costanteK = prima.costanteK;
    const Esito dopo = AGGIORNACONTATORI(*db, in);
    EXPECT_EQ(prima.letturaF, dopo.letturaF);
    EXPECT_EQ(prima.letturaI, dopo.letturaI);
    EXPECT_EQ(prima.consumoTotaleLinee, dopo.consumoTotaleLinee);
    EXPECT_EQ(prima.letturaGeneraleF, dopo.letturaGeneraleF);
    // 120 and not 240: the second run replaces the month's figure instead of adding to it.
    EXPECT_EQ(cella(*db, QStringLiteral("NOVEMBRE"), QStringLiteral("0")), 120.0);
    EXPECT_EQ(cella(*db, QStringLiteral("MARZO"), QStringLiteral("0")), 0.0);
}

// A season of millings, corrections and deletions on lines and states of every kind: after
// each stretch of writes the running figures read what the lots read one by one, and so does
// the recompute that writes them.
TEST_F(RicalcoloArchivio, LeFigureRestanoUgualiAllaLetturaDeiLotti)
{
    // A fixed seed lets a failing sequence be repeated.
    QRandomGenerator r(20232024);
    // Lower case, an unknown line and an empty one are mixed in on purpose. The test does not fix
    // how they count, only that both readings treat them alike.
    const char *const linee[] = {"A", "B", "C", "D", "E", "c", "F", ""};
    const char *const stati[] = {"MOLITO", "SCARICATO", "CARICATO", "scaricato"};
    const auto linea = [&]() -> QVariant {
        return r.bounded(12) == 0 ? QVariant() : QVariant(QString::fromLatin1(linee[r.bounded(8)]));
    };
    const auto data = [&]() -> QVariant {
        if (r.bounded(15) == 0)
            return QVariant();
        // Across two years, now and then with a time of day.
        return QDate(2023, 9, 1).addDays(r.bounded(540)).toString(Qt::ISODate) +
               (r.bounded(4) == 0 ? QStringLiteral(" 09:15:00") : QString());
    };
    // Hundredths mostly, now and then four decimals (kWh per kilogram times the kilograms).
    const auto consumo = [&]() -> QVariant {
        if (r.bounded(10) == 0)
            return QVariant();
        // Values stay below 9000 with at most four decimals, within what the running figures can
        // add. Larger or finer ones would make lettureDalleFigure return nothing and fail the
        // check on its result.
        return r.bounded(4) ? r.bounded(900000) / 100.0 : r.bounded(90000000) / 10000.0;
    };
    const auto centesimi = [&](int massimo) -> QVariant {
        return r.bounded(10) == 0 ? QVariant() : QVariant(r.bounded(massimo * 100) / 100.0);
    };
    // Compares the two readings first, then runs the recompute and compares the stored kWh with
    // the lots'. The ASSERT guards the dereference of figure, but it leaves just this lambda: the
    // test itself goes on.
    const auto verifica = [&](const char *dove) {
        const auto figure = lettureDalleFigure(*db);
        ASSERT_TRUE(figure.has_value()) << dove;
        const Letture lotti = lettureDaiLotti(*db);
        stesseLetture(*figure, lotti, dove);
        AGGIORNACONTATORI(*db, ingresso());
        for (int i = 0; i < 5; ++i)
            for (int m = 0; m < 12; ++m)
                EXPECT_EQ(cella(*db, nomiMesi()[size_t(m)], QString::number(i)),
                          lotti.mesi[size_t(i)].kwh[size_t(m)])
                    << dove;
    };

    std::vector<qint64> lotti;
    for (int giro = 0; giro < 4; ++giro) {
        // Each round of 150 writes is one transaction, and the readings are compared after its
        // commit.
        db::Transaction tx(*db);
        for (int i = 0; i < 150; ++i) {
            // Of eight moves, three insert, one changes the amounts, one the line and date, one
            // the state and two delete. Inserts outnumber deletes, so lots tend to accumulate;
            // with no lots left the move is forced to an insert.
            const int mossa = lotti.empty() ? 0 : int(r.bounded(8));
            const qint64 n = lotti.empty() ? 0 : lotti[size_t(r.bounded(int(lotti.size())))];
            switch (mossa) {
            case 0:
            case 1:
            case 2:
                db->execute(QStringLiteral("INSERT INTO Movimenti (LINEA, \"Data Molitura\", "
                                           "Consumo, \"Kg Olive\", ConsumoGasolio, Stato) "
                                           "VALUES (?, ?, ?, ?, ?, ?)"),
                            {linea(), data(), consumo(), centesimi(5000), centesimi(80),
                             QString::fromLatin1(stati[r.bounded(4)])});
                lotti.push_back(db->lastInsertRowId());
                break;
            case 3:
                db->execute(QStringLiteral("UPDATE Movimenti SET Consumo = ?, \"Kg Olive\" = ?, "
                                           "ConsumoGasolio = ? WHERE NMovimento = ?"),
                            {consumo(), centesimi(5000), centesimi(80), n});
                break;
            case 4:
                db->execute(QStringLiteral("UPDATE Movimenti SET LINEA = ?, \"Data Molitura\" = ? "
                                           "WHERE NMovimento = ?"),
                            {linea(), data(), n});
                break;
            case 5:
                db->execute(QStringLiteral("UPDATE Movimenti SET Stato = ? WHERE NMovimento = ?"),
                            {QString::fromLatin1(stati[r.bounded(4)]), n});
                break;
            default:
                db->execute(QStringLiteral("DELETE FROM Movimenti WHERE NMovimento = ?"), {n});
                // The list holds the numbers of existing lots only, so later moves never aim at a
                // deleted row. The number was picked from this same list, so find always succeeds.
                lotti.erase(std::find(lotti.begin(), lotti.end(), n));
                break;
            }
        }
        tx.commit();
        verifica("dopo un giro di scritture");
    }
    // Many lots changed by one statement, then every lot deleted.
    db->execute(QStringLiteral("UPDATE Movimenti SET LINEA = 'B', Consumo = Consumo + 0.25 "
                               "WHERE NMovimento % 3 = 0"));
    verifica("dopo un cambio di molti lotti");

    // A value the figures cannot add sends the recompute to the lots, until it is corrected.
    const qint64 n = lotti.front();
    // Line and state are set too, so that the lot is surely counted: on an uncounted lot the text
    // "12,5" would not stop the figures from being used.
    db->execute(QStringLiteral("UPDATE Movimenti SET LINEA = 'A', Stato = 'MOLITO', Consumo = "
                               "'12,5' WHERE NMovimento = ?"),
                {n});
    EXPECT_FALSE(lettureDalleFigure(*db).has_value());
    const Esito e = AGGIORNACONTATORI(*db, ingresso());
    // The initial reading is 0, so the final one is line A's consumption from the lots, rounded to
    // whole kWh.
    EXPECT_EQ(e.letturaF[0], Formato::arrotonda(lettureDaiLotti(*db).consumo[0], 0));
    db->execute(QStringLiteral("UPDATE Movimenti SET Consumo = 12.5 WHERE NMovimento = ?"), {n});
    verifica("dopo la correzione");

    db->execute(QStringLiteral("DELETE FROM Movimenti"));
    verifica("senza lotti");
    // The figures are kept as whole millionths, kilograms and hundredths, so removing every lot
    // must bring them back to exactly zero, with no residue. The count of irregular lots must
    // return to zero as well.
    EXPECT_EQ(db->scalar(QStringLiteral("SELECT COUNT(*) FROM GiacenzeLottiLinee WHERE "
                                        "ConsumoMilionesimi <> 0 OR OliveIntere <> 0 OR "
                                        "GasolioCentesimi <> 0 OR Irregolari <> 0"))
                  .toInt(),
              0);
}

// The values and dates the running figures leave to the lot-by-lot reading.
TEST_F(RicalcoloArchivio, ValoriCheLeFigureNonSommano)
{
    // The column is written into the statement as it stands, so names with a space carry their own
    // quotes; the value is bound and keeps its type, text or number.
    struct Caso
    {
        const char *nome;
        const char *campo;
        QVariant valore;
    };
    // Each value breaks one limit of the figures: amounts stored as text, consumption finer than a
    // millionth or reaching 10^7, gasolio finer than a hundredth, and dates that are not ISO text
    // with a real month.
    const Caso casi[] = {
        {"consumo in testo", "Consumo", QStringLiteral("10,5")},
        {"consumo a sette decimali", "Consumo", 1.0000001},
        {"consumo da 10^7", "Consumo", 1e7},
        {"olive in testo", "\"Kg Olive\"", QStringLiteral("100 kg")},
        {"gasolio a tre decimali", "ConsumoGasolio", 1.005},
        {"data gg/mm/aaaa", "\"Data Molitura\"", QStringLiteral("15/11/2023")},
        {"data con mese 13", "\"Data Molitura\"", QStringLiteral("2023-13-01")},
        {"data numerica", "\"Data Molitura\"", 45000},
    };
    for (const Caso &c : casi) {
        db->execute(QStringLiteral("DELETE FROM Movimenti"));
        aggiungi({"B", "2023-11-15", 100.25, 1000, 4.5});
        aggiungi({"B", "2023-11-16", 50, 400, 2});
        ASSERT_TRUE(lettureDalleFigure(*db).has_value()) << c.nome;
        // Changes just the newest of the two lots: a single irregular lot is enough to withdraw
        // the figures for all lines.
        db->execute(QStringLiteral("UPDATE Movimenti SET %1 = ? WHERE NMovimento = (SELECT "
                                   "MAX(NMovimento) FROM Movimenti)")
                        .arg(QLatin1String(c.campo)),
                    {c.valore});
        EXPECT_FALSE(lettureDalleFigure(*db).has_value()) << c.nome;
        // On a lot not counted it makes no difference.
        db->execute(QStringLiteral("UPDATE Movimenti SET Stato = 'CARICATO' WHERE NMovimento = "
                                   "(SELECT MAX(NMovimento) FROM Movimenti)"));
        EXPECT_TRUE(lettureDalleFigure(*db).has_value()) << c.nome;
    }
    // Nor does a table that lost one of its rows count.
    db->execute(QStringLiteral("DELETE FROM GiacenzeLottiLinee WHERE Linea = 'E' AND Mese = 3"));
    // No lot falls in that line and month, but an incomplete table is refused as a whole instead
    // of reading the gap as zero.
    EXPECT_FALSE(lettureDalleFigure(*db).has_value());
}

TEST_F(RicalcoloArchivio, RigaMensileMancanteNonScriveNulla)
{
    aggiungi({"A", "2023-11-15", 100, 1000});
    // ID 3 is line D, which has no lots here. Its missing row still stops the recompute, and line
    // A's November stays at 0 although its own row exists.
    db->execute(QStringLiteral("DELETE FROM SituazioneMensileContatori WHERE ID = ?"),
                {QStringLiteral("3")});
    EXPECT_THROW(AGGIORNACONTATORI(*db, ingresso()), LineeLavorazione::RigaMancante);
    EXPECT_EQ(cella(*db, QStringLiteral("NOVEMBRE"), QStringLiteral("0")), 0.0);
}

TEST(MeseDellaData, NomiEDate)
{
    // Names come from day-first dates. A month outside 1 to 12 or an empty text gives an empty
    // name, not an error.
    EXPECT_EQ(mese(QStringLiteral("15/11/2014")), QStringLiteral("NOVEMBRE"));
    EXPECT_EQ(mese(QStringLiteral("15/13/2014")), QString());
    EXPECT_EQ(mese(QString()), QString());
    EXPECT_EQ(meseDellaData(QStringLiteral("2024-02-29")), 2);
    EXPECT_EQ(meseDellaData(QStringLiteral("2024-02-29 10:00:00")), 2);
    // With slashes the day comes first, so this is September and not March. A null value gives 0,
    // which stands for no month.
    EXPECT_EQ(meseDellaData(QStringLiteral("03/09/2024")), 9);
    EXPECT_EQ(meseDellaData(QVariant()), 0);
}

TEST(Potenzialita, DalleOreEDaiChiliOrari)
{
    // Capacity is kilograms per hour times hours: 1500 × 20 = 30000. Text that is not a number
    // counts as zero.
    EXPECT_EQ(potenzialita(QStringLiteral("1500"), QStringLiteral("20")), 30000.0);
    EXPECT_EQ(potenzialita(QStringLiteral("1500"), QStringLiteral("0")), 0.0);
    EXPECT_EQ(potenzialita(QStringLiteral("abc"), QStringLiteral("20")), 0.0);
    // The inverse, 24000 / 16 = 1500, is proposed when the hourly kilograms are still empty. A
    // typed 1200 is left alone, and without hours there is nothing to divide by, so both give no
    // value.
    EXPECT_EQ(kgOliveOraDaPotenzialita(QStringLiteral("24000"), QString(), QStringLiteral("16")),
              std::optional<double>(1500.0));
    EXPECT_FALSE(kgOliveOraDaPotenzialita(QStringLiteral("24000"), QStringLiteral("1200"),
                                          QStringLiteral("16")));
    EXPECT_FALSE(kgOliveOraDaPotenzialita(QStringLiteral("24000"), QString(), QString()));
}

TEST(ConsumoEffettivo, ProdottoPerKOVuoto)
{
    // The typed figure times the second argument, with the decimal comma accepted: 1,5 × 10 = 15.
    // Empty or unreadable text gives no value instead of 0, so the two can be told apart.
    EXPECT_EQ(valoreEffettivo(QStringLiteral("1000"), 10), std::optional<double>(10000.0));
    EXPECT_EQ(valoreEffettivo(QStringLiteral("1,5"), 10), std::optional<double>(15.0));
    EXPECT_FALSE(valoreEffettivo(QString(), 10));
    EXPECT_FALSE(valoreEffettivo(QStringLiteral("abc"), 10));
    // The final reading shown while the initial one is typed.
    EXPECT_EQ(letturaGeneraleProvvisoria(QStringLiteral("2000"), 1000), 3000.0);
}

} // namespace
