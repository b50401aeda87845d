/*
 * Checks the pomace stock figures in three steps: calcola() on hand-filled sums, leggi() turning
 * the rows of a test archive into such sums, and ContestoSansa deciding when the calculation runs.
 * Results are compared as text with a decimal comma, one row per calendar month plus a current
 * row. A milled month starts from the residual of the month before, and the calculation passes
 * over the calendar twice so that December can reach January.
 */
#include "ArchivioSansa.h"

#include "pomace/GiacenzaSansa.h"

#include <QCoreApplication>
#include <gtest/gtest.h>

namespace {

using GiacenzaSansa::Somme;

// A month row's six figures in column order.
std::vector<QString> riga(const GiacenzaSansa::Figure &f)
{
    return {f.prodotta, f.scaricata, f.cedutaTerzi, f.altroUtilizzo, f.restituita, f.residua};
}

std::vector<QString> testi(std::initializer_list<const char *> t)
{
    std::vector<QString> r;
    for (const char *s : t)
        r.push_back(QString::fromUtf8(s));
    return r;
}

struct CasoGiacenza
{
    const char *nome;
    // Month sums are keyed "yyyy-MM" and the totals are separate fields, so a case sets both:
    // nothing here adds up the months.
    std::function<void(Somme &)> somme;
    double giacenza;
    const char *dicembrePrecedente;
    int mese; // the row checked
    std::vector<QString> atteso;
    std::vector<QString> attuale;
};

TEST(GiacenzaSansa, CasiDelCalcolo)
{
    const CasoGiacenza casi[] = {
        // Each reason's two sums are rounded apart, halves to even: 100,5 -> 100, 200,5 -> 200.
        {"ArrotondamentoPerParte",
         [](Somme &s) {
             // Rounding the two sums together would give 301 and leave 699 instead of 700. The
             // month row shows 1000,7 as produced, the current row the whole 1000.
             s.prodotta[QStringLiteral("2024-11")] = 1000.7;
             s.prodottaTotale = 1000.7;
             s.cs.conBolletta[QStringLiteral("2024-11")] = 100.5;
             s.cs.senzaBolletta[QStringLiteral("2024-11")] = 200.5;
             s.cs.totaleConBolletta = 100.5;
             s.cs.totaleSenzaBolletta = 200.5;
         },
         0, "0", 11, testi({"1000,7", "300", "0", "0", "0", "700"}),
         testi({"1000", "300", "0", "0", "0", "700"})},
        // Only whole kilograms enter a residual; the decimals are shown.
        {"SoloChiliInteri",
         [](Somme &s) {
             // 100,9 counts as 100 and 10,6 as 10, leaving 90; with the decimals it would be 90,3.
             // The 0,5 rounds to the even 0 and takes nothing away.
             s.prodotta[QStringLiteral("2024-10")] = 100.9;
             s.prodottaTotale = 100.9;
             s.restituita[QStringLiteral("2024-10")] = 10.6;
             s.restituitaTotale = 10.6;
             s.au.senzaBolletta[QStringLiteral("2024-10")] = 0.5;
             s.au.totaleSenzaBolletta = 0.5;
         },
         0, "0", 10, testi({"100,9", "0", "0", "0", "10,6", "90"}),
         testi({"100", "0", "0", "0", "10,6", "90"})},
        // A month without milling restarts from 0, whatever the month before left.
        {"MeseSenzaMolitura",
         [](Somme &s) {
             s.prodotta[QStringLiteral("2024-10")] = 500;
             s.prodottaTotale = 500;
             // November's row falls to -100 although October left 500, while the current row uses
             // the totals, 500 - 100 = 400: the two residuals need not agree.
             s.ce.conBolletta[QStringLiteral("2024-11")] = 100;
             s.ce.totaleConBolletta = 100;
         },
         0, "0", 11, testi({"0", "0", "100", "0", "0", "-100"}),
         testi({"500", "0", "100", "0", "0", "400"})},
        // January starts from December's residual of the first pass.
        {"GennaioDaDicembre",
         [](Somme &s) {
             // The first pass meets January before December and gives it 200; December ends at
             // 1000, so the second pass gives January 1000 + 200 = 1200.
             s.prodotta[QStringLiteral("2024-12")] = 1000;
             s.prodotta[QStringLiteral("2025-01")] = 200;
             s.prodottaTotale = 1200;
         },
         0, "0", 1, testi({"200", "0", "0", "0", "0", "1200"}),
         testi({"1200", "0", "0", "0", "0", "1200"})},
        // August is the first year's; the second year's August is in no row.
        {"AgostoDelPrimoAnno",
         [](Somme &s) {
             s.prodotta[QStringLiteral("2024-08")] = 300;
             s.prodotta[QStringLiteral("2025-08")] = 700;
             s.prodottaTotale = 1000;
         },
         0, "0", 8, testi({"300", "0", "0", "0", "0", "300"}),
         testi({"1000", "0", "0", "0", "0", "1000"})},
        // The opening stock enters only the current situation.
        {"GiacenzaIniziale",
         [](Somme &s) {
             s.prodotta[QStringLiteral("2024-11")] = 100;
             s.prodottaTotale = 100;
         },
         500, "0", 11, testi({"100", "0", "0", "0", "0", "100"}),
         testi({"600", "0", "0", "0", "0", "600"})},
    };
    for (const CasoGiacenza &c : casi) {
        SCOPED_TRACE(c.nome);
        Somme s;
        c.somme(s);
        const auto r = GiacenzaSansa::calcola(s, QStringLiteral("2024/2025"), c.giacenza,
                                              QString::fromLatin1(c.dicembrePrecedente));
        EXPECT_EQ(riga(r.mesi[c.mese]), c.atteso);
        EXPECT_EQ(riga(r.attuale), c.attuale);
    }
}

// When every month is milled, the previous computation's December carries through the first
// pass into the second: the figures depend on it.
TEST(GiacenzaSansa, DicembreDelCalcoloPrecedente)
{
    Somme s;
    // The campaign runs from August 2024 to July 2025, hence the earlier year from month 8 on.
    for (int mese = 1; mese <= 12; ++mese)
        s.prodotta[QStringLiteral("%1-%2")
                       .arg(mese <= 7 ? 2025 : 2024)
                       .arg(mese, 2, 10, QLatin1Char('0'))] = 10;
    const auto dopoApertura =
        GiacenzaSansa::calcola(s, QStringLiteral("2024/2025"), 0, QStringLiteral("0"));
    // First pass from 0: January 10, December 120. Second pass: January 120 + 10 = 130, December
    // 240.
    EXPECT_EQ(dopoApertura.mesi[1].residua, QStringLiteral("130"));
    EXPECT_EQ(dopoApertura.mesi[12].residua, QStringLiteral("240"));
    const auto dopo =
        GiacenzaSansa::calcola(s, QStringLiteral("2024/2025"), 0, dopoApertura.mesi[12].residua);
    // From 240 the first pass ends at 360 and the second gives 370 and 480: feeding a result back
    // in changes the figures even when the sums stay the same.
    EXPECT_EQ(dopo.mesi[1].residua, QStringLiteral("370"));
    EXPECT_EQ(dopo.mesi[12].residua, QStringLiteral("480"));
}

TEST(GiacenzaSansa, LetturaRaggruppata)
{
    ArchivioSansa a;
    a.imposta(QStringLiteral("CampagnaOlearia"), QStringLiteral("2023/2024"));
    a.lotto(1, 1000, QDate(2024, 2, 29)); // leap February
    a.lotto(2, 400, QDate(2023, 11, 3));
    a.lotto(3, 50, QDate()); // not milled: only the whole archive
    // With a return ticket the verified weight counts, without (0, Null, empty) the quantity.
    a.documento(QStringLiteral("CS"), 1, QDate(2024, 2, 1), 100, 90, 15);
    // February's sales are 90 + 200 + 300 + 40 = 630; only the first has a ticket that makes the
    // verified weight count.
    a.documento(QStringLiteral("CS"), 2, QDate(2024, 2, 29), 200, 180, 0);
    a.documento(QStringLiteral("CS"), 3, QDate(2024, 2, 10), 300, 250, QVariant());
    a.documento(QStringLiteral("CS"), 4, QDate(2024, 2, 11), 40, 35, QStringLiteral(""));
    // A return counts its quantity, 70,5, even with a ticket and a verified weight of 10.
    a.documento(QStringLiteral("RP"), 1, QDate(2023, 11, 4), 70.5, 10, 5);
    a.documento(QStringLiteral("AU"), 5, QDate(2023, 11, 4), 20, 25, 9999);
    const auto s = GiacenzaSansa::leggi(a.db());
    const auto r = GiacenzaSansa::calcola(s, QStringLiteral("2023/2024"), 0, QStringLiteral("0"));
    EXPECT_EQ(riga(r.mesi[2]), testi({"1000", "630", "0", "0", "0", "370"}));
    EXPECT_EQ(riga(r.mesi[11]), testi({"400", "0", "0", "25", "70,5", "305"}));
    // The undated 50 kg are in the 1450; 1450 - 630 - 25 - 70 = 725.
    EXPECT_EQ(riga(r.attuale), testi({"1450", "630", "0", "25", "70,5", "725"}));
}

TEST(ContestoSansa, ResiduaCalcolataAllaPrimaLettura)
{
    ArchivioSansa a;
    a.lotto(1, 800, QDate(2024, 11, 3));
    a.documento(QStringLiteral("CS"), 1, QDate(2024, 11, 4), 300);
    ContestoSansa c(a.connessione(), a.parametri());
    // figure() hands out what is held without calculating; residua() calculates when no result is
    // held, then reuses it.
    EXPECT_EQ(c.figure().attuale.residua, QStringLiteral("0"));
    EXPECT_FALSE(c.calcolato());
    EXPECT_EQ(c.residua(), 500);
    EXPECT_EQ(c.calcoli(), 1);
    EXPECT_EQ(c.residua(), 500);
    EXPECT_EQ(c.calcoli(), 1);
    // azzera() drops the figures but not the counter, so the next residua() takes calcoli() to 2.
    c.azzera();
    EXPECT_EQ(c.figure().attuale.prodotta, QStringLiteral("0"));
    EXPECT_EQ(c.residua(), 500);
    EXPECT_EQ(c.calcoli(), 2);
}

TEST(ContestoSansa, PiuRichiesteUnSoloCalcolo)
{
    ArchivioSansa a;
    ContestoSansa c(a.connessione(), a.parametri());
    int segnali = 0;
    QObject::connect(&c, &ContestoSansa::aggiornato, [&] { ++segnali; });
    // A request only schedules the work for the event loop, so the counter stays 0 until
    // processEvents() and the three requests share one run.
    c.richiediCalcolo();
    c.richiediCalcolo();
    c.richiediCalcolo();
    EXPECT_EQ(c.calcoli(), 0);
    QCoreApplication::processEvents();
    EXPECT_EQ(c.calcoli(), 1);
    EXPECT_EQ(segnali, 1);
    // A finished run must leave the context ready for new requests, or this one would be lost.
    c.richiediCalcolo();
    QCoreApplication::processEvents();
    EXPECT_EQ(c.calcoli(), 2);
}

} // namespace
