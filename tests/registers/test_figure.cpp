// The milling-activity figures: the hours, the quantities and the meter readings of a day and
// of a span, from one grouped read of the lots.
#include "ArchivioRegistri.h"

#include "foundation/Formato.h"
#include "foundation/db/Database.h"
#include "lots/LineeLavorazione.h"
#include "registers/FigureMolitura.h"

#include <QRandomGenerator>
#include <gtest/gtest.h>
#include <map>
#include <memory>
#include <set>

using namespace FigureMolitura;

namespace {

// Checks the milling figures of a day or a span in three ways: against fixed numbers on a handful
// of lots, against separate SQL statements for each day, and against an integer recomputation over
// a random season that is then edited and thinned out. The lots of the fixed cases start from one
// map of a milled lot, with single values replaced. Quantities come out in whole kilograms with
// halves rounded to even, so the expected side has to round at the same steps as the code under
// test. Capacities and meter data must be written before the settings are read.
QVariantMap molito(const QString &entrata, const QString &molitura, double olive,
                   const QString &linea = QStringLiteral("A"))
{
    return {{"Data Entrata", entrata}, {"Data Molitura", molitura},
            {"Kg Olive", olive},       {"Stato", QStringLiteral("MOLITO")},
            {"LINEA", linea},          {"ClienteID", 5},
            {"OliveAcquistate", 0},    {"Sansa Ritirata", QStringLiteral("SI")}};
}

// Lays the second map over the first, replacing the keys already there, so a test can start from a
// milled lot and change its state or customer. The first map is a copy, and the caller's stays as
// it was.
QVariantMap con(QVariantMap m, const QVariantMap &altri)
{
    for (auto it = altri.begin(); it != altri.end(); ++it)
        m[it.key()] = it.value();
    return m;
}

TEST(OreAttivita, ArrotondateAllOraSuccessiva)
{
    struct Caso
    {
        qint64 olive;
        double capacita;
        double ore;
    };
    // The quotient is rounded to two decimals and then raised to the next whole hour, so an excess
    // of less than half a hundredth does not open another hour: 1001 / 1000 gives 1 hour and 1006
    // / 1000 gives 2. A capacity of zero gives zero hours instead of a division.
    const Caso casi[] = {
        {1000, 300, 4},  // 3,33
        {900, 300, 3},   // exactly 3
        {1001, 1000, 1}, // 1,001 rounds to 1,00
        {1006, 1000, 2}, // 1,006 rounds to 1,01
        {500, 0, 0},     // no capacity set
        {0, 300, 0},
    };
    for (const Caso &c : casi) {
        SCOPED_TRACE(QStringLiteral("%1 kg a %2 kg/h").arg(c.olive).arg(c.capacita).toStdString());
        EXPECT_EQ(ore(c.olive, c.capacita), c.ore);
    }
    // The hours shown for a day stop at 24, while smaller values pass unchanged.
    EXPECT_EQ(oreGiornoMostrate(30), 24);
    EXPECT_EQ(oreGiornoMostrate(7), 7);
}

// The capacity is that of the lines the lots used, each once, whatever their order.
TEST(Capacita, DelleLineeUsate)
{
    // Indexes 0 to 4 are the lines A to E. 400 + 800.456 comes to 1200 because the capacity is
    // returned in whole kilograms, and a line repeated in the list adds nothing more.
    const std::array<double, 5> kg{500, 400, 0, 800.456, 0};
    EXPECT_EQ(capacita({1, 3}, kg), 1200); // B and D, not A and B
    EXPECT_EQ(capacita({3, 1, 3}, kg), 1200);
    EXPECT_EQ(capacita({0}, kg), 500);
    EXPECT_EQ(capacita({}, kg), 0);
    EXPECT_EQ(capacita({2}, kg), 0);
}

// Gives each test its own archive. Both helpers end in the same call, a day being a span whose two
// ends coincide.
class CalcoloFigure : public ::testing::Test
{
protected:
    Periodo calcola(const QDate &dal, const QDate &al)
    {
        // The settings are read again at every call, so a capacity or meter constant that the test
        // has just written is taken into account.
        return FigureMolitura::calcola(a.db(), dal, al, leggiImpostazioni(a.db()));
    }
    Periodo giorno(const QDate &g) { return calcola(g, g); }
    ArchivioRegistri a;
};

TEST_F(CalcoloFigure, CasiDelRegistro)
{
    // Lines B and D, the two used on the 5th, add up to 1200 kg an hour, as much as the olives
    // milled that day.
    a.capacita({500, 400, 0, 800, 0});
    // Milled before the span: the start reading counts its consumption.
    a.lotto(con(molito("2024-11-01", "2024-11-01", 100), {{"Consumo", 400}}));
    // Taken in on the 4th, milled on the 5th, on lines B and D.
    a.lotto(con(molito("2024-11-04", "2024-11-05", 700, "B"),
                {{"Kg Olio", 1000}, {"Molenda", 100}, {"Consumo", 101}, {"Sansa", 300}}));
    // 700 + 500.4 makes 1200.4 kg milled on the 5th, rounded to 1200. The same 500.4 with the 50
    // kg still in intake gives 550 entered. The pomace of this lot is marked NO, so its 200 kg
    // count as sansaCeduta.
    a.lotto(con(molito("2024-11-05", "2024-11-05", 500.4, "D"),
                {{"Sansa", 200}, {"Sansa Ritirata", QStringLiteral("NO")}}));
    // Still in intake: only entered.
    a.lotto({{"Data Entrata", "2024-11-05"}, {"Kg Olive", 50}, {"Stato", "CARICATO"}});
    // The mill's own olives, bought and not, already discharged.
    a.lotto(
        con(molito("2024-11-06", "2024-11-06", 90), {{"ClienteID", 0}, {"Stato", "SCARICATO"}}));
    // Customer 0 is the mill itself. OliveAcquistate splits its lots into bought olives, the 60 kg
    // here, and its own production, the 90 kg above.
    a.lotto(
        con(molito("2024-11-06", "2024-11-06", 60), {{"ClienteID", 0}, {"OliveAcquistate", 1}}));

    {
        SCOPED_TRACE("nessun lotto nel giorno");
        const Figure g = giorno(QDate(2024, 11, 3)).totale;
        // True although both readings below are set, so the readings do not stop a day from
        // counting as empty.
        EXPECT_TRUE(g.nulle());
        EXPECT_EQ(g.letturaInizio, 1200); // 1000 + 400 / 2
        EXPECT_EQ(g.letturaFine, 1200);
    }
    {
        SCOPED_TRACE("entrata senza molitura");
        const Figure g = giorno(QDate(2024, 11, 4)).totale;
        EXPECT_EQ(g.oliveEntrate, 700);
        EXPECT_EQ(g.oliveMolite, 0);
        EXPECT_EQ(g.ore, 0);
    }
    {
        SCOPED_TRACE("molitura su B e D");
        const Figure g = giorno(QDate(2024, 11, 5)).totale;
        EXPECT_EQ(g.oliveEntrate, 550); // the lot in intake counts as entered
        EXPECT_EQ(g.oliveMolite, 1200);
        EXPECT_EQ(g.ore, 1); // 1200 / (400 + 800)
        EXPECT_EQ(g.olioOttenuto, 1000);
        // The 1000 of oil obtained less the 100 of Molenda.
        EXPECT_EQ(g.olioRestituito, 900);
        EXPECT_EQ(g.sansaOttenuta, 500);
        EXPECT_EQ(g.sansaRitirata, 300);
        EXPECT_EQ(g.sansaCeduta, 200);
        EXPECT_EQ(g.letturaInizio, 1200);
        EXPECT_EQ(g.letturaFine, 1250); // 101 / 2 + 1200 = 1250,5, to even
    }
    {
        SCOPED_TRACE("olive del frantoio");
        const Figure g = giorno(QDate(2024, 11, 6)).totale;
        EXPECT_EQ(g.produzioneFrantoio, 90);
        EXPECT_EQ(g.oliveAcquistate, 60);
        EXPECT_EQ(g.oliveMolite, 150);
    }
}

TEST_F(CalcoloFigure, SenzaCostanteKNessunaLettura)
{
    // A first reading without the constant K. The consumption cannot be turned into a reading, so
    // both readings stay unset rather than zero, while the quantities are still worked out.
    a.contatore(QStringLiteral("1000"), QString());
    a.lotto(con(molito("2024-11-05", "2024-11-05", 300), {{"Consumo", 40}}));
    const Figure g = giorno(QDate(2024, 11, 5)).totale;
    EXPECT_EQ(g.oliveMolite, 300);
    EXPECT_FALSE(g.letturaInizio.has_value());
    EXPECT_FALSE(g.letturaFine.has_value());
}

// The figures of each day of the grouped read equal those the register's own statements give
// for that day alone, on lots with decimals, milled after their intake, in intake or
// discharged, on several lines, one of them dated with a time.
TEST_F(CalcoloFigure, LetturaRaggruppataComeGiornoPerGiorno)
{
    // Line C has no capacity, yet a lot is milled on it on the 2nd: it counts among the lines used
    // but adds nothing to the divisor of the hours.
    a.capacita({333.333, 250, 0, 410.5, 0});
    a.lotto(con(molito("2024-11-01", "2024-11-02", 812.5, "A"),
                {{"Kg Olio", 120.25}, {"Molenda", 12.5}, {"Consumo", 33.5}, {"Sansa", 300.5}}));
    a.lotto(con(molito("2024-11-02 09:30:00", "2024-11-02 17:45:00", 410.5, "C"),
                {{"Kg Olio", 60.5}, {"Molenda", 6.25}, {"Consumo", 20.5}, {"Sansa", 150}}));
    a.lotto(con(molito("2024-11-02", "2024-11-03", 1200, "D"), {{"Stato", "SCARICATO"},
                                                                {"Kg Olio", 190.5},
                                                                {"Consumo", 61},
                                                                {"Sansa Ritirata", "NO"},
                                                                {"Sansa", 420.5},
                                                                {"ClienteID", 0}}));
    a.lotto({{"Data Entrata", "2024-11-03"}, {"Kg Olive", 77.5}, {"Stato", "CARICATO"}});
    a.lotto(con(molito("2024-11-03", "2024-11-04", 640.5, ""),
                {{"Kg Olio", 100}, {"Consumo", 17}, {"ClienteID", 0}, {"OliveAcquistate", 1}}));

    const Impostazioni imp = leggiImpostazioni(a.db());
    const QDate dal(2024, 11, 1);
    const Periodo p = calcola(dal, QDate(2024, 11, 5));
    // Stops the test if a day is missing, since the loop below indexes all five.
    ASSERT_EQ(p.giorni.size(), 5u);
    db::Database &d = a.db();
    // Adds the day to a statement, which must therefore already contain a WHERE, if need be WHERE
    // 1. Comparing the first ten characters leaves the time out, so 2024-11-02 17:45:00 belongs to
    // the 2nd. A day without lots sums to null, which reads as 0.
    auto somma = [&](const QString &sql, const QDate &g, const QString &campoData) {
        return Formato::arrotonda(
            d.scalar(sql + QStringLiteral(" AND substr(\"%1\", 1, 10) = ?").arg(campoData),
                     {g.toString(Qt::ISODate)})
                .toDouble(),
            0);
    };
    // The SQL condition for a milled lot, discharged or not. From here to the end of the test the
    // name hides the function that builds a lot.
    const QString molito = QStringLiteral("(Stato = 'MOLITO' OR Stato = 'SCARICATO')");
    for (int i = 0; i < 5; ++i) {
        const QDate g = dal.addDays(i);
        SCOPED_TRACE(g.toString(Qt::ISODate).toStdString());
        const Figure &f = p.giorni[size_t(i)];
        EXPECT_EQ(f.oliveEntrate,
                  somma("SELECT SUM(\"Kg Olive\") FROM Movimenti WHERE 1", g, "Data Entrata"));
        const qint64 molite =
            somma("SELECT SUM(\"Kg Olive\") FROM Movimenti WHERE " + molito, g, "Data Molitura");
        EXPECT_EQ(f.oliveMolite, molite);
        EXPECT_EQ(f.olioOttenuto, somma("SELECT SUM(\"Kg Olio\") FROM Movimenti WHERE " + molito, g,
                                        "Data Molitura"));
        // The sum of Molenda is null when none of the day's lots has one, and a null would wipe
        // out the whole difference, hence the COALESCE.
        EXPECT_EQ(f.olioRestituito,
                  somma("SELECT SUM(\"Kg Olio\") - COALESCE(SUM(Molenda), 0) FROM Movimenti"
                        " WHERE " +
                            molito,
                        g, "Data Molitura"));
        EXPECT_EQ(f.produzioneFrantoio,
                  somma("SELECT SUM(\"Kg Olive\") FROM Movimenti WHERE " + molito +
                            " AND ClienteID = 0 AND OliveAcquistate = 0",
                        g, "Data Molitura"));
        EXPECT_EQ(f.oliveAcquistate,
                  somma("SELECT SUM(\"Kg Olive\") FROM Movimenti WHERE " + molito +
                            " AND ClienteID = 0 AND OliveAcquistate <> 0",
                        g, "Data Molitura"));
        // Unlike the milled quantities, the two pomace sums put no condition on the state: the
        // milling date and the SI or NO decide.
        EXPECT_EQ(f.sansaRitirata,
                  somma("SELECT SUM(Sansa) FROM Movimenti WHERE \"Sansa Ritirata\" = 'SI'", g,
                        "Data Molitura"));
        EXPECT_EQ(f.sansaCeduta,
                  somma("SELECT SUM(Sansa) FROM Movimenti WHERE \"Sansa Ritirata\" = 'NO'", g,
                        "Data Molitura"));
        std::vector<int> linee;
        db::Statement l = d.query(QStringLiteral("SELECT DISTINCT COALESCE(LINEA, '') FROM"
                                                 " Movimenti WHERE substr(\"Data Molitura\", 1,"
                                                 " 10) = ?"),
                                  {g.toString(Qt::ISODate)});
        while (l.next()) {
            const QString lettera = l.value(0).toString();
            // A lot without a line counts as line A, index 0; the letter C gives 2.
            linee.push_back(lettera.isEmpty() ? 0 : lettera.at(0).unicode() - 'A');
        }
        EXPECT_EQ(f.ore, ore(molite, capacita(linee, imp.kgOliveOra)));
        // Dates compare as text: 2024-11-02 17:45:00 sorts before 2024-11-03 but after 2024-11-02,
        // so a lot with a time is not counted as milled before its own day. The energy is rounded
        // to a whole number before it is divided by K.
        const double prima =
            Formato::arrotonda(d.scalar("SELECT SUM(Consumo) FROM Movimenti WHERE " + molito +
                                            " AND \"Data Molitura\" < ?",
                                        {g.toString(Qt::ISODate)})
                                   .toDouble(),
                               0);
        const double dentro =
            somma("SELECT SUM(Consumo) FROM Movimenti WHERE " + molito, g, "Data Molitura");
        const qint64 inizio = qint64(Formato::arrotonda(1000 + prima / 2, 0));
        EXPECT_EQ(f.letturaInizio, inizio);
        // The end reading starts from the start reading already rounded, so the order of the
        // roundings matters. On the 4th, 115 / 2 + 1000 = 1057.5 gives 1058, then 17 / 2 + 1058 =
        // 1066.5 gives 1066.
        EXPECT_EQ(f.letturaFine, qint64(Formato::arrotonda(dentro / 2 + double(inizio), 0)));
    }
    // The span as a whole: its sums, and its hours from the lines the span used.
    EXPECT_EQ(p.totale.oliveMolite, 3064);
    // The span is rounded once from its own sums, not added up from its days: 3063.5 kg milled
    // gives 3064, while the rounded days give 1223 + 1200 + 640 = 3063. The lot in intake adds
    // 77.5 kg to the olives entered, hence 3141.
    EXPECT_EQ(p.totale.oliveEntrate, 3141);
    // Lines A, C and D offer 743.833 kg an hour, so the span takes about 4.12 hours, raised to 5.
    // A line used on several days counts once.
    EXPECT_EQ(p.totale.ore, ore(3064, capacita({0, 2, 3}, imp.kgOliveOra)));
    EXPECT_EQ(p.totale.letturaInizio, 1000);
    // The four milled lots used 33.5 + 20.5 + 61 + 17 = 132, which over a K of 2 brings the
    // reading to 1066.
    EXPECT_EQ(p.letturaDopo, qint64(Formato::arrotonda(1000 + 132.0 / 2, 0)));
}

// The figures as an exact recomputation from every lot gives them: each quantity in whole
// thousandths, summed as integers and rounded to whole kilograms a half to even; the lines of
// every lot with a milling date; the energy of the milled lots before the span.
struct Attese
{
    // The order must be that of Figure::quantita, since the two arrays are compared whole: olives
    // entered, milled, the mill's own and bought, oil obtained and returned, then pomace obtained,
    // sansaCeduta and sansaRitirata.
    std::array<qint64, 9> quantita{};
    std::vector<int> linee;
    qint64 consumoPrima = 0; // whole kWh
    qint64 consumo = 0;
};

// Rounds thousandths to units in integers, a half going to the even neighbour: 2500 gives 2, 3500
// gives 4, 2501 gives 3. The sign is set aside and put back at the end, so -2500 gives -2. A
// negative can occur when a lot has Molenda but no oil recorded.
qint64 mezzoPari(qint64 millesimi)
{
    const qint64 a = millesimi < 0 ? -millesimi : millesimi;
    qint64 q = a / 1000;
    const qint64 r = a % 1000;
    if (r > 500 || (r == 500 && q % 2 == 1))
        ++q;
    return millesimi < 0 ? -q : q;
}

// Goes through every lot one by one and adds up here, without SQL sums or floating-point totals.
// The days are ten-character ISO texts, which sort as dates, so the bounds are compared as
// strings, both ends included.
Attese ricalcola(db::Database &d, const QDate &dal, const QDate &al)
{
    const QString da = dal.toString(Qt::ISODate), a = al.toString(Qt::ISODate);
    std::array<qint64, 10> m{}; // the nine quantities' thousandths (oil returned apart), energy
    qint64 molenda = 0, prima = 0;
    std::set<int> linee;
    db::Statement st = d.query(QStringLiteral(
        "SELECT substr(\"Data Entrata\", 1, 10), substr(\"Data Molitura\", 1, 10), Stato,"
        " ClienteID, OliveAcquistate, \"Sansa Ritirata\", COALESCE(LINEA, ''), \"Kg Olive\","
        " \"Kg Olio\", Molenda, Sansa, Consumo FROM Movimenti"));
    while (st.next()) {
        // Each value becomes whole thousandths before it is added, so the sums are exact and do
        // not depend on the order of the rows: 20.125 becomes 20125. A null reads as 0.
        const auto mil = [&](int c) {
            return qint64(std::llround(st.value(c).toDouble() * 1000));
        };
        const QString entrata = st.value(0).toString(), molitura = st.value(1).toString();
        const bool molito = st.value(2).toString() == QLatin1String("MOLITO") ||
                            st.value(2).toString() == QLatin1String("SCARICATO");
        // A null customer would also convert to 0 and pass for the mill, so null is ruled out
        // first. With OliveAcquistate null both flags below stay false, and the lot counts neither
        // as bought nor as the mill's own.
        const bool frantoio = !st.value(3).isNull() && st.value(3).toLongLong() == 0;
        const bool acquistate = !st.value(4).isNull() && st.value(4).toLongLong() != 0;
        const bool senzaAcquisto = !st.value(4).isNull() && st.value(4).toLongLong() == 0;
        // Intake is counted before the tests on the milling date, so a lot not yet milled still
        // adds to the olives entered.
        if (!entrata.isEmpty() && entrata >= da && entrata <= a)
            m[0] += mil(7);
        if (molitura.isEmpty())
            continue;
        // Earlier energy feeds the start reading. It has to be taken here, before the next test
        // drops the lots outside the span.
        if (molitura < da && molito)
            prima += mil(11);
        if (molitura < da || molitura > a)
            continue;
        // Entered for any state, because the lines depend on the milling date alone. A letter that
        // gives no index counts as line A.
        linee.insert(LineeLavorazione::indiceDaLettera(st.value(6).toString()).value_or(0));
        if (molito) {
            m[1] += mil(7);
            m[4] += mil(8);
            molenda += mil(9);
            m[6] += mil(10);
            m[9] += mil(11);
            if (frantoio && senzaAcquisto)
                m[2] += mil(7);
            if (frantoio && acquistate)
                m[3] += mil(7);
        }
        // Outside the test on the state, so these two need not add up to the pomace obtained,
        // which takes milled lots alone. A null here goes to neither.
        if (st.value(5).toString() == QLatin1String("SI"))
            m[8] += mil(10);
        if (st.value(5).toString() == QLatin1String("NO"))
            m[7] += mil(10);
    }
    Attese e;
    // Index 5, the oil returned, is a difference taken in thousandths and rounded once. Rounding
    // its two terms apart could be a kilogram off: 10.4 - 0.6 = 9.8 gives 10, but 10 - 1 gives 9.
    for (size_t i = 0; i < 9; ++i)
        e.quantita[i] = mezzoPari(i == 5 ? m[4] - molenda : m[i]);
    e.linee.assign(linee.begin(), linee.end());
    e.consumoPrima = mezzoPari(prima);
    e.consumo = mezzoPari(m[9]);
    return e;
}

// Compares the figures of the span with the recomputation (meter: initial reading 1000, K 2).
void confrontaSpan(db::Database &d, const Impostazioni &imp, const QDate &dal, const QDate &al,
                   const char *fase)
{
    SCOPED_TRACE(QStringLiteral("%1, %2 - %3")
                     .arg(QLatin1String(fase), dal.toString(Qt::ISODate), al.toString(Qt::ISODate))
                     .toStdString());
    const Figure f = FigureMolitura::calcola(d, dal, al, imp).totale;
    const Attese e = ricalcola(d, dal, al);
    EXPECT_EQ(f.quantita(), e.quantita);
    // The hours start from the milled olives already rounded to whole kilograms, not from the
    // thousandths.
    EXPECT_EQ(f.ore, ore(e.quantita[1], capacita(e.linee, imp.kgOliveOra)));
    const qint64 inizio = qint64(Formato::arrotonda(1000 + double(e.consumoPrima) / 2, 0));
    EXPECT_EQ(f.letturaInizio, inizio);
    EXPECT_EQ(f.letturaFine, qint64(Formato::arrotonda(double(e.consumo) / 2 + double(inizio), 0)));
}

// On a season of lots with two decimals, on every line and state, every day's and month's
// figures equal an exact recomputation from the lots, after intakes, millings, edits that move
// lots between days, lines and states, and deletions; whatever the order the lots were written
// in, a sum of halves rounds to even. A lot with a third decimal is read from its lots.
TEST_F(CalcoloFigure, UgualiAlRicalcoloDaiLottiDopoModificheEEliminazioni)
{
    // All five lines have a capacity, so leaving one out or counting it twice changes the divisor
    // of the hours.
    a.capacita({500, 400, 300, 800, 650});
    db::Database &d = a.db();
    // Read once, after the capacities are written. What follows changes lots and not settings, so
    // the values stay good for the whole test.
    const Impostazioni imp = leggiImpostazioni(d);
    // The fixed seed makes the season repeatable. Adding, removing or moving a draw changes the
    // data that come after it.
    QRandomGenerator r(59);
    // The days drawn run from here into November, so the season crosses the month boundary that
    // the monthly spans below are split on.
    const QDate primo(2024, 10, 28);
    // The limit itself is excluded: giorno(24) reaches 20 November at the latest. About one date
    // in six carries a time, which must not move the lot to another day.
    const auto giorno = [&](int massimo) {
        return primo.addDays(r.bounded(massimo)).toString(Qt::ISODate) +
               (r.bounded(6) == 0 ? QStringLiteral(" 16:20:00") : QString());
    };
    // Whole hundredths, from 0 to 0.01 below the limit, so no lot of the season has a third
    // decimal.
    const auto kg = [&](int massimo) {
        return r.bounded(massimo * 100) / 100.0;
    };
    // Turns about one value in seven into null, so that sums and conditions also meet missing
    // data.
    const auto forse = [&](const QVariant &v) {
        return r.bounded(7) == 0 ? QVariant() : v;
    };
    const QString stati[] = {QStringLiteral("MOLITO"), QStringLiteral("SCARICATO"),
                             QStringLiteral("CARICATO")};
    const QString linee[] = {QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C"),
                             QStringLiteral("D"), QStringLiteral("E"), QString()};
    std::vector<qint64> lotti;
    // The writes of each phase in one transaction: the triggers run as for single writes.
    auto tx = std::make_unique<db::Transaction>(d);
    for (int i = 0; i < 400; ++i) {
        QVariantMap l{{"Data Entrata", giorno(20)},
                      {"Kg Olive", kg(3000)},
                      {"Stato", stati[r.bounded(3)]},
                      {"ClienteID", r.bounded(3) == 0 ? 0 : 1 + r.bounded(40)},
                      {"OliveAcquistate", r.bounded(2)},
                      {"LINEA", forse(linee[r.bounded(6)])}};
        // About a fifth of the lots get no milling date, whatever state was drawn. Milled lots
        // without a date and lots in intake with one both occur, so date and state have to be
        // tested separately.
        if (r.bounded(5) != 0) {
            l[QStringLiteral("Data Molitura")] = giorno(24);
            l[QStringLiteral("Kg Olio")] = forse(kg(500));
            l[QStringLiteral("Molenda")] = forse(kg(50));
            l[QStringLiteral("Sansa")] = forse(kg(1500));
            l[QStringLiteral("Consumo")] = forse(kg(80));
            l[QStringLiteral("Sansa Ritirata")] =
                forse(r.bounded(2) ? QStringLiteral("SI") : QStringLiteral("NO"));
        }
        lotti.push_back(a.lotto(l));
    }
    tx->commit();
    // Covers 26 single days, from 28 October to 22 November, two of them past the last milling day
    // that can be drawn. Two whole months and a span cutting through November follow.
    const auto confrontaTutto = [&](const char *fase) {
        for (int g = 0; g < 26; ++g)
            confrontaSpan(d, imp, primo.addDays(g), primo.addDays(g), fase);
        confrontaSpan(d, imp, QDate(2024, 10, 1), QDate(2024, 10, 31), fase);
        confrontaSpan(d, imp, QDate(2024, 11, 1), QDate(2024, 11, 30), fase);
        confrontaSpan(d, imp, QDate(2024, 11, 3), QDate(2024, 11, 17), fase);
    };
    confrontaTutto("dopo le entrate e le moliture");

    // The new transaction is created before the assignment releases the old one, so the first must
    // already be committed at this point.
    tx = std::make_unique<db::Transaction>(d);
    for (int i = 0; i < 300; ++i) {
        // Deleted lots stay in the list, so a later draw can pick one again; its statement then
        // touches no row.
        const qint64 l = lotti[size_t(r.bounded(int(lotti.size())))];
        switch (r.bounded(5)) {
        case 0: // milled on another day, or taken back to intake
            // Date and state are drawn apart, so a lot can lose its milling date and still be
            // marked as milled.
            d.execute(QStringLiteral("UPDATE Movimenti SET \"Data Molitura\" = ?, Stato = ? "
                                     "WHERE NMovimento = ?"),
                      {forse(giorno(24)), stati[r.bounded(3)], l});
            break;
        case 1:
            // The lot stays on its days while its amounts change, so the old amounts have to leave
            // the sums as the new ones enter.
            d.execute(QStringLiteral("UPDATE Movimenti SET \"Kg Olive\" = ?, \"Kg Olio\" = ?, "
                                     "Molenda = ?, Sansa = ?, Consumo = ? WHERE NMovimento = ?"),
                      {kg(3000), forse(kg(500)), forse(kg(50)), forse(kg(1500)), forse(kg(80)), l});
            break;
        case 2:
            // Moves the lot between customer, pomace and line groups. The customer is 0 or 1 at
            // even odds, so the mill's own lots come up more often than in the first phase.
            d.execute(QStringLiteral("UPDATE Movimenti SET \"Sansa Ritirata\" = ?, ClienteID = ?, "
                                     "OliveAcquistate = ?, LINEA = ? WHERE NMovimento = ?"),
                      {forse(r.bounded(2) ? QStringLiteral("SI") : QStringLiteral("NO")),
                       r.bounded(2), r.bounded(2), forse(linee[r.bounded(6)]), l});
            break;
        case 3:
            // The new intake day may fall after the milling day; the two dates are counted
            // independently of each other.
            d.execute(QStringLiteral("UPDATE Movimenti SET \"Data Entrata\" = ? WHERE "
                                     "NMovimento = ?"),
                      {giorno(20), l});
            break;
        default:
            d.execute(QStringLiteral("DELETE FROM Movimenti WHERE NMovimento = ?"), {l});
            break;
        }
    }
    tx->commit();
    confrontaTutto("dopo le modifiche e le eliminazioni");

    // A lot with a third decimal after the season's days: its spans are read from the lots,
    // and so is the energy before any later span.
    a.lotto(con(molito("2024-11-25", "2024-11-25", 100.125),
                {{"Kg Olio", 20.125}, {"Sansa", 40.5}, {"Consumo", 10.125}}));
    // This lot has whole amounts, but the 10.125 used the day before enters its start reading, so
    // the third decimal reaches this day as well.
    a.lotto(con(molito("2024-11-26", "2024-11-26", 100), {{"Consumo", 20}}));
    // The first span holds the lot with three decimals, the second has it in the energy used
    // before, and the third mixes it with the season's lots of two decimals.
    confrontaSpan(d, imp, QDate(2024, 11, 25), QDate(2024, 11, 25), "con un terzo decimale");
    confrontaSpan(d, imp, QDate(2024, 11, 26), QDate(2024, 11, 26), "con un terzo decimale");
    confrontaSpan(d, imp, QDate(2024, 11, 1), QDate(2024, 11, 30), "con un terzo decimale");
}

} // namespace
