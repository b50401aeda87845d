// The milling-activity figures: the hours, the quantities and the meter readings of a day and
// of a span, from one grouped read of the lots.
#include "ArchivioRegistri.h"

#include "foundation/Formato.h"
#include "foundation/db/Database.h"
#include "registers/FigureMolitura.h"

#include <gtest/gtest.h>

using namespace FigureMolitura;

namespace {

QVariantMap molito(const QString &entrata, const QString &molitura, double olive,
                   const QString &linea = QStringLiteral("A"))
{
    return {{"Data Entrata", entrata}, {"Data Molitura", molitura},
            {"Kg Olive", olive},       {"Stato", QStringLiteral("MOLITO")},
            {"LINEA", linea},          {"ClienteID", 5},
            {"OliveAcquistate", 0},    {"Sansa Ritirata", QStringLiteral("SI")}};
}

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
    EXPECT_EQ(oreGiornoMostrate(30), 24);
    EXPECT_EQ(oreGiornoMostrate(7), 7);
}

// The capacity is that of the lines the lots used, each once, whatever their order.
TEST(Capacita, DelleLineeUsate)
{
    const std::array<double, 5> kg{500, 400, 0, 800.456, 0};
    EXPECT_EQ(capacita({1, 3}, kg), 1200); // B and D, not A and B
    EXPECT_EQ(capacita({3, 1, 3}, kg), 1200);
    EXPECT_EQ(capacita({0}, kg), 500);
    EXPECT_EQ(capacita({}, kg), 0);
    EXPECT_EQ(capacita({2}, kg), 0);
}

class CalcoloFigure : public ::testing::Test
{
protected:
    Periodo calcola(const QDate &dal, const QDate &al)
    {
        return FigureMolitura::calcola(a.db(), dal, al, leggiImpostazioni(a.db()));
    }
    Periodo giorno(const QDate &g) { return calcola(g, g); }
    ArchivioRegistri a;
};

TEST_F(CalcoloFigure, CasiDelRegistro)
{
    a.capacita({500, 400, 0, 800, 0});
    // Milled before the span: the start reading counts its consumption.
    a.lotto(con(molito("2024-11-01", "2024-11-01", 100), {{"Consumo", 400}}));
    // Taken in on the 4th, milled on the 5th, on lines B and D.
    a.lotto(con(molito("2024-11-04", "2024-11-05", 700, "B"),
                {{"Kg Olio", 1000}, {"Molenda", 100}, {"Consumo", 101}, {"Sansa", 300}}));
    a.lotto(con(molito("2024-11-05", "2024-11-05", 500.4, "D"),
                {{"Sansa", 200}, {"Sansa Ritirata", QStringLiteral("NO")}}));
    // Still in intake: only entered.
    a.lotto({{"Data Entrata", "2024-11-05"}, {"Kg Olive", 50}, {"Stato", "CARICATO"}});
    // The mill's own olives, bought and not, already discharged.
    a.lotto(
        con(molito("2024-11-06", "2024-11-06", 90), {{"ClienteID", 0}, {"Stato", "SCARICATO"}}));
    a.lotto(
        con(molito("2024-11-06", "2024-11-06", 60), {{"ClienteID", 0}, {"OliveAcquistate", 1}}));

    {
        SCOPED_TRACE("nessun lotto nel giorno");
        const Figure g = giorno(QDate(2024, 11, 3)).totale;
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
    ASSERT_EQ(p.giorni.size(), 5u);
    db::Database &d = a.db();
    auto somma = [&](const QString &sql, const QDate &g, const QString &campoData) {
        return Formato::arrotonda(
            d.scalar(sql + QStringLiteral(" AND substr(\"%1\", 1, 10) = ?").arg(campoData),
                     {g.toString(Qt::ISODate)})
                .toDouble(),
            0);
    };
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
            linee.push_back(lettera.isEmpty() ? 0 : lettera.at(0).unicode() - 'A');
        }
        EXPECT_EQ(f.ore, ore(molite, capacita(linee, imp.kgOliveOra)));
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
        EXPECT_EQ(f.letturaFine, qint64(Formato::arrotonda(dentro / 2 + double(inizio), 0)));
    }
    // The span as a whole: its sums, and its hours from the lines the span used.
    EXPECT_EQ(p.totale.oliveMolite, 3064);
    EXPECT_EQ(p.totale.oliveEntrate, 3141);
    EXPECT_EQ(p.totale.ore, ore(3064, capacita({0, 2, 3}, imp.kgOliveOra)));
    EXPECT_EQ(p.totale.letturaInizio, 1000);
    EXPECT_EQ(p.letturaDopo, qint64(Formato::arrotonda(1000 + 132.0 / 2, 0)));
}

} // namespace
