// The monthly yield averages recomputed from the season's milled lots, and the monthly
// counters window's hours and averages.
#include "SupportoLinee.h"
#include "milling/ContatoriMensili.h"
#include "milling/ResaMese.h"

#include <vector>

namespace {

// One season of lots and the average expected for one month. The name becomes the test's suffix,
// so it must be unique and hold only characters that GoogleTest accepts.
struct CasoResa
{
    const char *nome;
    std::vector<ArchivioLinee::Lotto> lotti;
    const char *mese;
    double attesa;
};

class ResaMedia : public ArchivioLinee, public ::testing::WithParamInterface<CasoResa>
{
protected:
    double resaDi(const char *mese)
    {
        return db
            ->scalar(QStringLiteral("SELECT ResaMedia FROM ResaMese WHERE Mese = ?"),
                     {QString::fromUtf8(mese)})
            .toDouble();
    }
};

// Fills Lotto by position, so a change in the order of its fields would silently move these
// figures. Lots count as milled unless the case passes another state.
ArchivioLinee::Lotto molito(const char *data, double olive, double olio,
                            const char *stato = "MOLITO")
{
    return {"A", data, 0, olive, 0, olio, stato};
}

// The cases fix the season's bounds: for 2023/2024 a lot counts from 1 May 2023 to 30 April 2024,
// and the same month of another year stays out. Setting 55 first matters for the cases that expect
// 0, which could otherwise pass without anything being written.
TEST_P(ResaMedia, DellaStagione2023_2024)
{
    // An earlier opening's figure is always replaced.
    db->execute(QStringLiteral("UPDATE ResaMese SET ResaMedia = 55"));
    for (const auto &l : GetParam().lotti)
        aggiungi(l);
    ResaMese::RicalcolaResaMedia(*db, QStringLiteral("2023/2024"));
    EXPECT_DOUBLE_EQ(resaDi(GetParam().mese), GetParam().attesa);
}

// The average is total oil over total olives, times 100: 700 kg from 4000 gives 17.5, where the
// mean of the two lots' own yields, 10 and 20, would give 15. Fractions of a kilo are dropped, so
// 1000.6 and 160.9 count as 1000 and 160, giving 16. The result keeps two decimals with halves
// going to the even digit: 129 from 800 is 16.125 and becomes 16.12. Zero olives give 0 instead of
// a division by zero.
INSTANTIATE_TEST_SUITE_P(
    Casi, ResaMedia,
    ::testing::ValuesIn(std::vector<CasoResa>{
        {"PesataSulleOlive",
         {molito("2023-11-02", 1000, 100), molito("2023-11-20", 3000, 600)},
         "NOVEMBRE",
         17.5},
        {"ChiliInteri", {molito("2023-11-02", 1000.6, 160.9)}, "NOVEMBRE", 16.0},
        {"OlioSottoUnChilo", {molito("2023-11-02", 100, 0.5)}, "NOVEMBRE", 0.0},
        {"GennaioDelSecondoAnno",
         {molito("2024-01-10", 1000, 200), molito("2023-01-10", 1000, 100)},
         "GENNAIO",
         20.0},
        {"DicembreDelPrimoAnno",
         {molito("2023-12-10", 1000, 150), molito("2024-12-10", 1000, 100)},
         "DICEMBRE",
         15.0},
        {"PrimoMaggioDelPrimoAnno", {molito("2023-05-01", 1000, 120)}, "MAGGIO", 12.0},
        {"TrentaAprileDelSecondoAnno",
         {molito("2024-04-30", 1000, 130), molito("2023-04-15", 1000, 500)},
         "APRILE",
         13.0},
        {"FebbraioBisestile", {molito("2024-02-29", 1000, 180)}, "FEBBRAIO", 18.0},
        {"PrimoEUltimoGiorno",
         {molito("2023-10-01", 1000, 100), molito("2023-10-31", 1000, 300)},
         "OTTOBRE",
         20.0},
        {"CaricatoNonConta",
         {molito("2023-11-02", 1000, 100), molito("2023-11-02", 1000, 900, "CARICATO")},
         "NOVEMBRE",
         10.0},
        {"ScaricatoConta",
         {molito("2023-11-02", 1000, 100), molito("2023-11-02", 1000, 300, "SCARICATO")},
         "NOVEMBRE",
         20.0},
        {"MezzoAlPari", {molito("2023-11-02", 800, 129)}, "NOVEMBRE", 16.12},
        {"OliveZeroConOlio", {molito("2023-11-02", 0, 50)}, "NOVEMBRE", 0.0},
        {"MeseSenzaLotti", {molito("2023-11-02", 1000, 100)}, "MARZO", 0.0},
    }),
    [](const auto &caso) { return std::string(caso.param.nome); });

// A fixture without parameters, for tests that set up their own lots and do not call GetParam.
class ResaMediaArchivio : public ArchivioLinee
{
};

TEST_F(ResaMediaArchivio, MeseSenzaRigaNonFermaGliAltri)
{
    aggiungi(molito("2023-11-02", 1000, 200));
    aggiungi(molito("2023-12-02", 1000, 100));
    db->execute(QStringLiteral("DELETE FROM ResaMese WHERE Mese = ?"),
                {QStringLiteral("NOVEMBRE")});
    db->execute(QStringLiteral("UPDATE ResaMese SET ResaMIN = ?, ResaMAX = ?"),
                {QStringLiteral("15,5"), QStringLiteral("18")});
    const auto esito = ResaMese::RicalcolaResaMedia(*db, QStringLiteral("2023/2024"));
    // The result is indexed from 0 for January, so 10 is November. Its 20 is still returned
    // although the row that would store it was deleted.
    EXPECT_EQ(esito[10], 20.0);
    // The lower-case name must find the DICEMBRE row too, so month names match whatever their
    // case.
    EXPECT_EQ(db->scalar(QStringLiteral("SELECT ResaMedia FROM ResaMese WHERE Mese = ?"),
                         {QStringLiteral("dicembre")})
                  .toDouble(),
              10.0);
    // The bands are never touched, and a second opening gives the same averages.
    EXPECT_EQ(ResaMese::RicalcolaResaMedia(*db, QStringLiteral("2023/2024")), esito);
    // Eleven rows are the twelve months less the deleted November. The bands are compared as the
    // texts written above, decimal comma included.
    EXPECT_EQ(db->scalar(QStringLiteral("SELECT COUNT(*) FROM ResaMese WHERE ResaMIN = ? AND "
                                        "ResaMAX = ?"),
                         {QStringLiteral("15,5"), QStringLiteral("18")})
                  .toInt(),
              11);
}

TEST_F(ResaMediaArchivio, StagioneIlleggibileDaZero)
{
    aggiungi(molito("2023-11-02", 1000, 200));
    // With a season that cannot be read no lot falls inside it, so even the November lot leaves
    // its month at zero.
    const auto esito = ResaMese::RicalcolaResaMedia(*db, QString());
    for (double r : esito)
        EXPECT_EQ(r, 0.0);
}

// --- monthly counters window ---

struct CasoMese
{
    const char *nome;
    double kg, kwh, litri, kgOra;
    const char *ore, *kwMedia, *litriMedia; // litriMedia null: left as it was
};

class MeseContatori : public ::testing::TestWithParam<CasoMese>
{
};

// Only index 10 is filled, so the case's figures are not mixed with those of another month.
TEST_P(MeseContatori, OreEMedie)
{
    const CasoMese c = GetParam();
    ContatoriLinee::MesiLinea riga;
    riga.kg[10] = c.kg;
    riga.kwh[10] = c.kwh;
    riga.gasolio[10] = c.litri;
    const auto p = ContatoriMensili::calcola(riga, c.kgOra);
    const auto &m = p.mesi[10];
    EXPECT_EQ(m.ore, QString::fromUtf8(c.ore));
    EXPECT_EQ(m.kwMedia, QString::fromUtf8(c.kwMedia));
    // A missing average becomes a question mark, so it fails as a plain mismatch; a null
    // expectation instead requires that no value is set.
    if (c.litriMedia)
        EXPECT_EQ(m.litriMedia.value_or(QStringLiteral("?")), QString::fromUtf8(c.litriMedia));
    else
        EXPECT_FALSE(m.litriMedia.has_value());
}

// Hours are kilos over hourly kilos, rounded with halves to the even number: 1.5 and 2.5 both give
// 2, while 3.5 gives 4. Energy is per kilo, 300 / 1500 = 0,200, and litres are per 100 kg, 45 *
// 100 / 1500 = 3,000. Litres lose their fraction first, so 4.75 counts as 4. A zero hourly rate
// gives 0 hours.
INSTANTIATE_TEST_SUITE_P(
    Casi, MeseContatori,
    ::testing::Values(CasoMese{"Novembre", 1500, 300, 45, 1000, "2", "0,200", "3,000"},
                      CasoMese{"DuemilacinqueDueOre", 2500, 0, 0, 1000, "2", "0,000", "0,000"},
                      CasoMese{"TremilacinqueQuattroOre", 3500, 0, 0, 1000, "4", "0,000", "0,000"},
                      CasoMese{"SenzaOlive", 0, 0, 0, 1000, "0", "0,000", nullptr},
                      CasoMese{"LitriInteri", 100, 0, 4.75, 1000, "0", "0,000", "4,000"},
                      CasoMese{"SenzaChiliOrari", 1500, 300, 0, 0, "0", "0,200", "0,000"}),
    [](const auto &caso) { return std::string(caso.param.nome); });

TEST(ProspettoContatori, TotaliDellaStagione)
{
    ContatoriLinee::MesiLinea riga;
    riga.kg[10] = 3000;
    riga.kwh[10] = 600;
    riga.kg[0] = 2000;
    riga.kwh[0] = 400;
    riga.gasolio[0] = 4.75;
    riga.gasolio[10] = 0.5;
    const auto p = ContatoriMensili::calcola(riga, 1000);
    EXPECT_EQ(p.totOlive, QStringLiteral("5000"));
    EXPECT_EQ(p.totKw, QStringLiteral("1000"));
    EXPECT_EQ(p.totOre, QStringLiteral("5"));
    // The total keeps its decimals, but its average drops them after the sum: 5.25 becomes 5.
    // Cutting each month first would leave 4 and an average of 0,080.
    EXPECT_EQ(p.totLitri, QStringLiteral("5,25"));
    EXPECT_EQ(p.totMediaKw.value_or(QString()), QStringLiteral("0,200"));
    // Whole litres: 5 of 5000 kg.
    EXPECT_EQ(p.totMediaLitri.value_or(QString()), QStringLiteral("0,100"));

    // Without olives the season's averages are absent, not zero, so the caller has to check them
    // before use.
    const auto vuoto = ContatoriMensili::calcola(ContatoriLinee::MesiLinea{}, 1000);
    EXPECT_FALSE(vuoto.totMediaKw.has_value());
    EXPECT_FALSE(vuoto.totMediaLitri.has_value());
    EXPECT_EQ(ContatoriMensili::ordineStagione().front(), 8);
}

} // namespace
