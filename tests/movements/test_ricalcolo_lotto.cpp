/*
 * Fixes the arithmetic that links olives, yield, oil, pomace, fee, water and consumption of a lot.
 * The input is a Caselle holding the figures as text, with the milling line, the settings and a
 * draw function passed beside it; the result is an Esito with the rewritten boxes, the warnings
 * and any excess over the olives. RicalcolaOlio starts from the oil, while ResaDigitata and
 * OliveCambiate first derive the oil from the yield and then give the same kind of result. The
 * draw is a parameter so that the consumption, otherwise variable, has a known value here.
 */
#include "movements/RicalcoloLotto.h"

#include <functional>
#include <gtest/gtest.h>

using namespace RicalcoloLotto;

namespace {

// A line of 45,5 % pomace (read 45), 10 % extra water and 0,020-0,040 kWh per kg; yield range
// 12,5 to 25; fee in oil 5 % of the oil.
Linea linea()
{
    Linea l;
    l.resaSansa = 45.5;
    l.plus = 10;
    l.consumoMin = 0.02;
    l.consumoMax = 0.04;
    return l;
}

// The argument su chooses what the fee percentage is applied to, oil by default or olives.
Impostazioni impostazioni(const QVariant &su = QStringLiteral("OLIO"))
{
    return {12.5, 25.0, 5.0, su};
}

// A draw that always gives the middle of the range.
double medio(double minimo, double massimo)
{
    // With the range of linea() this is 0,03 kWh per kg.
    return (minimo + massimo) / 2;
}

// The boxes hold text with a decimal comma, as typed. Boxes not set here stay empty, and empty
// pits count as 0 kg in the balance. The default payment is in money, which makes the fee 0.
Caselle lotto(const QString &olive, const QString &resa, const QString &olio,
              const QString &pagamento = QStringLiteral("DENARO"))
{
    Caselle c;
    c.olive = olive;
    c.resa = resa;
    c.olio = olio;
    c.pagamento = pagamento;
    return c;
}

// Works on its own copy, so it can wrap a call to lotto() inside a table of cases.
Caselle conNocciolino(Caselle c, const QString &nocciolino)
{
    c.nocciolino = nocciolino;
    return c;
}

// The expected texts follow the order yield, oil, pomace, fee, waste water; keep it when adding a
// case, since the initialisers are positional and all five are plain strings.
struct CasoOlio
{
    const char *nome;
    Caselle entrata;
    const char *resa, *olio, *sansa, *molenda, *acque;
    Impostazioni imp;
};

class RicalcoloOlio : public ::testing::TestWithParam<CasoOlio>
{
};

TEST_P(RicalcoloOlio, FiguresFollowTheOil)
{
    const CasoOlio &c = GetParam();
    const Esito e = RicalcolaOlio(c.entrata, linea(), c.imp, medio);
    // Without a recomputation the figures below would have no meaning, so the test stops here.
    ASSERT_TRUE(e.ricalcolato);
    EXPECT_EQ(e.caselle.resa, QString::fromUtf8(c.resa));
    EXPECT_EQ(e.caselle.olio, QString::fromUtf8(c.olio));
    EXPECT_EQ(e.caselle.sansa, QString::fromUtf8(c.sansa));
    EXPECT_EQ(e.caselle.molenda, QString::fromUtf8(c.molenda));
    EXPECT_EQ(e.caselle.acque, QString::fromUtf8(c.acque));
}

// In the first case 1234,6 / 7000 gives 17,64 %, while the oil is then written as 1235. The pomace
// is 45 % of 7000, that is 3150, and the waste water is what remains, (7000 - 1235 - 3150) / 100 =
// 26,15 hl, using the rounded oil. The fee on oil is 5 % of 1225, 61,25, written as 61. The names
// become part of the test names, so they must be unique and made of letters and digits.
INSTANTIATE_TEST_SUITE_P(
    Casi, RicalcoloOlio,
    ::testing::Values(
        // 1234,6 kg from 7000: yield from the unrounded oil, then whole kg.
        CasoOlio{"OilRoundedAfterYield", lotto("7000", "", "1234,6"), "17,64", "1235", "3150", "0",
                 "26,15", impostazioni()},
        // Olives 7000, oil 1225, pomace 3150: waste water 26,25 hl.
        CasoOlio{"WasteWaterBalance", lotto("7000", "", "1225"), "17,50", "1225", "3150", "0",
                 "26,25", impostazioni()},
        // 5 % of the olives when the fee is taken on the olives, else of the oil.
        CasoOlio{"FeeOnOlives", lotto("7000", "", "1225", QStringLiteral("NATURA")), "17,50",
                 "1225", "3150", "350", "26,25", impostazioni(QStringLiteral("OLIVE"))},
        CasoOlio{"FeeOnOil", lotto("7000", "", "1225", QStringLiteral("NATURA")), "17,50", "1225",
                 "3150", "61", "26,25", impostazioni()},
        CasoOlio{"FeeZeroForMoney", lotto("7000", "", "1225", QStringLiteral("CORRISPETTIVO")),
                 "17,50", "1225", "3150", "0", "26,25", impostazioni(QStringLiteral("OLIVE"))},
        // The pits are part of the balance, as at the milling: 7000 - 1225 - 3150 - 700.
        CasoOlio{"WasteWaterLessThePits", conNocciolino(lotto("7000", "", "1225"), "700"), "17,50",
                 "1225", "3150", "0", "19,25", impostazioni()},
        // A pomace percentage of 45,5 counts 45: 1000 kg give 450.
        CasoOlio{"PomaceLeadingNumber", lotto("1000", "", "180"), "18,00", "180", "450", "0", "3,7",
                 impostazioni()},
        // A yield under 10 % keeps one integer digit and two decimals.
        CasoOlio{"LowYieldTwoDecimals", lotto("1000", "", "95"), "9,50", "95", "450", "0", "4,55",
                 impostazioni()}),
    [](const auto &caso) { return std::string(caso.param.nome); });

// Empty oil means the lot is not milled yet: the box becomes 0 and nothing else moves. The 99 is a
// marker, as a recomputation would replace it with 3150; the yield of 17,50 must not be used to
// work out an oil either.
TEST(RicalcoloLotto, UnmilledLotLeftAloneAndEmptyOilBecomesZero)
{
    Caselle c = lotto("7000", "17,50", "");
    c.sansa = QStringLiteral("99");
    const Esito e = RicalcolaOlio(c, linea(), impostazioni(), medio);
    EXPECT_FALSE(e.ricalcolato);
    EXPECT_EQ(e.caselle.olio, QStringLiteral("0"));
    EXPECT_EQ(e.caselle.sansa, QStringLiteral("99"));
    EXPECT_EQ(e.caselle.resa, QStringLiteral("17,50"));
}

// With no olives there is nothing to divide by, so the yield present is kept, while 1234,6 still
// becomes 1235.
TEST(RicalcoloLotto, ZeroOlivesKeepTheYieldButRoundTheOil)
{
    const Esito e = RicalcolaOlio(lotto("0", "17,50", "1234,6"), linea(), impostazioni(), medio);
    EXPECT_EQ(e.caselle.resa, QStringLiteral("17,50"));
    EXPECT_EQ(e.caselle.olio, QStringLiteral("1235"));
}

TEST(RicalcoloLotto, ConsumptionDrawnAnewEveryTimeAndExtraWater)
{
    int estrazioni = 0;
    double prossima = 0.0304;
    // Checks that the range passed is the line's own, counts the calls and returns the value
    // chosen by the test.
    auto estrai = [&](double minimo, double massimo) {
        EXPECT_DOUBLE_EQ(minimo, 0.02);
        EXPECT_DOUBLE_EQ(massimo, 0.04);
        ++estrazioni;
        return prossima;
    };
    Esito e = RicalcolaOlio(lotto("7000", "", "1225"), linea(), impostazioni(), estrai);
    // The draw is rounded to three decimals before it is multiplied: 0,0304 becomes 0,03 and 7000
    // kg take 210 kWh, not 212,8.
    EXPECT_DOUBLE_EQ(e.consumoUnitario, 0.03);
    EXPECT_EQ(e.caselle.consumo, QStringLiteral("210"));
    EXPECT_EQ(e.caselle.plus, QStringLiteral("7")); // 7000 x 10 % = 700 kg = 7 hl
    prossima = 0.0315;                              // a half rounds away from zero
    // The boxes just produced go back in, with their 210 already filled: it is not kept, a second
    // draw is made and 0,032 x 7000 gives 224.
    e = RicalcolaOlio(e.caselle, linea(), impostazioni(), estrai);
    EXPECT_EQ(estrazioni, 2);
    EXPECT_DOUBLE_EQ(e.consumoUnitario, 0.032);
    EXPECT_EQ(e.caselle.consumo, QStringLiteral("224"));
}

TEST(RicalcoloLotto, YieldWarningsTypedExactRecomputedOnWholeParts)
{
    // 12,30 is under 12,5: the typed yield warns; the recomputation compares 12 with 12.
    const EsitoResa r = ResaDigitata(lotto("7000", "12,30", "0"), linea(), impostazioni(), medio);
    EXPECT_EQ(r.avvisoDigitato,
              QStringLiteral("Attenzione resa non compresa tra 12,5% e 25% come da intervallo "
                             "indicato nei parametri di base!"));
    // The oil is 12,3 % of 7000, 861 kg. Since the two checks differ, the typed warning and the
    // one in esito have to be read separately.
    EXPECT_TRUE(r.esito.avviso.isEmpty());
    EXPECT_EQ(r.esito.caselle.olio, QStringLiteral("861"));

    // 300 kg from 1000 is a yield of 30 %, above 25 even in whole parts, so here the recomputation
    // itself warns, with its own wording.
    const Esito fuori = RicalcolaOlio(lotto("1000", "", "300"), linea(), impostazioni(), medio);
    EXPECT_EQ(fuori.avviso, QStringLiteral("Attenzione resa non compresa tra 12,5 e 25% come da "
                                           "intercdbllo indicato nei parametri di base!"));
}

// Completion comes before the calculation: ResaDigitata is given the full 17,50. The oil is 7000 x
// 17,5 % = 1225, from which the pomace follows as in the cases that start from the oil.
TEST(RicalcoloLotto, TypedYieldGivesTheOil)
{
    // 7000 kg at 17,5_ : the yield completes to 17,50 and the oil is 1225.
    const auto resa = CompletaResa(QStringLiteral("17,5_"));
    ASSERT_TRUE(resa);
    Caselle c = lotto("7000", *resa, "0");
    const EsitoResa r = ResaDigitata(c, linea(), impostazioni(), medio);
    EXPECT_TRUE(r.avvisoDigitato.isEmpty());
    EXPECT_EQ(r.esito.caselle.resa, QStringLiteral("17,50"));
    EXPECT_EQ(r.esito.caselle.olio, QStringLiteral("1225"));
    EXPECT_EQ(r.esito.caselle.sansa, QStringLiteral("3150"));
}

TEST(RicalcoloLotto, YieldCompletionAndRefusal)
{
    // An underscore is an empty place of the input mask: at the end it becomes a zero, before
    // another digit it makes the text invalid. Missing decimals are added, a point is not taken
    // for a comma, and more than three integer digits are refused. A null second text means
    // refusal.
    const std::pair<const char *, const char *> casi[] = {
        {"17,__", "17,00"},   {"17,5_", "17,50"}, {"17", "17,00"},     {"9,5", "9,50"},
        {"100,00", "100,00"}, {"17,55", "17,55"}, {"1234,5", nullptr}, {"abc", nullptr},
        {"17,5_5", nullptr},  {"", nullptr},      {"17.5", nullptr}};
    for (const auto &[testo, atteso] : casi) {
        const auto r = CompletaResa(QString::fromUtf8(testo));
        if (atteso)
            EXPECT_EQ(r.value_or(QStringLiteral("<none>")), QString::fromUtf8(atteso)) << testo;
        else
            EXPECT_FALSE(r) << testo;
    }
}

TEST(RicalcoloLotto, OlivesCorrectedKeepTheYieldOfAMilledLot)
{
    // 7000 kg at 17,50 corrected to 8000: the oil becomes 1400, the yield stays.
    const Esito e =
        OliveCambiate(lotto("8000", "17,50", "1225"), true, linea(), impostazioni(), medio);
    // 8000 x 17,5 % = 1400. Keeping the old 1225 kg would have lowered the yield instead.
    EXPECT_EQ(e.caselle.olio, QStringLiteral("1400"));
    EXPECT_EQ(e.caselle.resa, QStringLiteral("17,50"));
    // The flag false says the lot is not milled, so correcting its olives computes nothing.
    const Esito nonMolito =
        OliveCambiate(lotto("8000", "", "0"), false, linea(), impostazioni(), medio);
    EXPECT_FALSE(nonMolito.ricalcolato);
    EXPECT_EQ(nonMolito.caselle.olio, QStringLiteral("0"));
}

// Oil, pomace (45 % of the olives here) and pits above the olives: the recomputation names
// the figures (the lot is then not written) and the waste water shows the shortfall.
TEST(RicalcoloLotto, BalanceAboveTheOlivesNamed)
{
    // Each case holds its own call, so the different entry points share one table. At 55 % the
    // figures fill the olives exactly, 550 + 450 = 1000: the water is 0 and there is no excess. At
    // 150 % they reach 1950, and the 950 kg missing show as -9,5 hl.
    struct Caso
    {
        const char *nome;
        std::function<Esito()> ricalcola;
        const char *acque;
        const char *eccedenza; // nullptr: the figures fit
    } casi[] = {
        {"TypedYieldFits",
         [] {
             return ResaDigitata(lotto("1000", "55,00", "0"), linea(), impostazioni(), medio).esito;
         },
         "0", nullptr},
        {"TypedYieldAbove",
         [] {
             return ResaDigitata(lotto("1000", "150,00", "0"), linea(), impostazioni(), medio)
                 .esito;
         },
         "-9,5",
         "Olio (1500 kg), sansa (450 kg) e nocciolino (0 kg) fanno 1950 kg, più delle olive "
         "lavorate (1000 kg): correggere le quantità."},
        {"PitsTipTheBalance",
         [] {
             return ResaDigitata(conNocciolino(lotto("1000", "50,00", "0"), "60"), linea(),
                                 impostazioni(), medio)
                 .esito;
         },
         "-0,1",
         "Olio (500 kg), sansa (450 kg) e nocciolino (60 kg) fanno 1010 kg, più delle olive "
         "lavorate (1000 kg): correggere le quantità."},
        {"OlivesCorrected",
         [] {
             // The oil must be redone before the balance is judged: 17,5 % of 2000 is 350, and 350
             // + 900 + 100 leaves 650 kg, 6,5 hl. With the old 1225 the sum would be 2225 and the
             // lot would be refused.
             return OliveCambiate(conNocciolino(lotto("2000", "17,50", "1225"), "100"), true,
                                  linea(), impostazioni(), medio);
         },
         "6,5", nullptr},
    };
    for (const auto &c : casi) {
        SCOPED_TRACE(c.nome);
        const Esito e = c.ricalcola();
        EXPECT_EQ(e.caselle.acque, QString::fromUtf8(c.acque));
        // An empty text means that the figures fit.
        EXPECT_EQ(e.eccedenza, c.eccedenza ? QString::fromUtf8(c.eccedenza) : QString());
    }
}

TEST(RicalcoloLotto, MillingAmountAndLineIndex)
{
    // A lot not yet milled costs nothing. For a milled one the olives are cut to whole kg before
    // the price is applied: 123456,7 counts as 123456 and gives 12.345,60, where the full weight
    // would give 12.345,67.
    EXPECT_EQ(ImportoMolitura(QStringLiteral("CARICATO"), 1234.0, 0.10), QStringLiteral("0,00"));
    EXPECT_EQ(ImportoMolitura(QStringLiteral("MOLITO"), 1234.0, 0.10), QStringLiteral("123,40"));
    EXPECT_EQ(ImportoMolitura(QStringLiteral("MOLITO"), 123456.7, 0.10),
              QStringLiteral("12.345,60"));
    // Lines count from 1, so C is 3. An empty letter or one outside the known lines falls back to
    // the first line, so the caller gets a usable index.
    EXPECT_EQ(IndiceLinea(QStringLiteral("C")), 3);
    EXPECT_EQ(IndiceLinea(QString()), 1);
    EXPECT_EQ(IndiceLinea(QStringLiteral("F")), 1);
}

} // namespace
