/*
 * Pins the rules for drawing a quantity of oil from a producer's lots in custody: which lots
 * qualify and in what order, how the quantity is split over them, and which document fields and
 * quantities are refused. Splitting and validation are tested on plain values, table-driven where
 * there are many cases; lot selection, goods description and number proposal run against an
 * archive filled by the test. The pieces depend on each other through order: candidati returns the
 * lots sorted, and ripartisci empties the custodies in the order it receives them. Messages are
 * compared word for word, so rewording one in the code under test breaks its case here.
 */
#include "ArchivioDDT.h"

#include "movements/DDTRitiro.h"

#include <gtest/gtest.h>
#include <limits>

namespace {

using DDTRitiro::Ripartizione;

struct CasoRipartizione
{
    // Becomes the suffix of the gtest case name, so it must be unique within the table and made of
    // letters and digits, without spaces.
    const char *nome;
    std::vector<double> custodie;
    double richiesta;
    // One entry per custody at the same index, with 0 for a lot left untouched: 100 out of {100,
    // 80} gives {100, 0}, not {100}.
    std::vector<double> attese;
    // True when the request exceeds the sum of the custodies. The split then stops at that sum:
    // 200 asked of 100 + 80 yields 180 in total.
    bool oltre;
};

class RipartizioneTest : public ::testing::TestWithParam<CasoRipartizione>
{
};

TEST_P(RipartizioneTest, IlPrimoEntratoEIlPrimoAUscire)
{
    const auto &c = GetParam();
    const Ripartizione r = DDTRitiro::ripartisci(c.custodie, c.richiesta);
    // Vector equality compares the doubles exactly, so binary residue fails the test. With 0.3
    // over {0.1, 0.2, 5}, plain subtraction leaves 0.19999999999999998 for the second lot instead
    // of 0.2. In the same way 12.125 is a tie that must become 12.12, leaving 2.12 after the first
    // 10.
    EXPECT_EQ(r.quantita, c.attese);
    EXPECT_EQ(r.oltre, c.oltre);
    double somma = 0;
    for (double q : c.attese)
        somma += q;
    // The total is checked against what was really assigned, not against the request; the two
    // differ when the request is too large, negative or rounded. The tolerant comparison is needed
    // because 0.1 + 0.2 summed here is not exactly 0.3.
    EXPECT_DOUBLE_EQ(r.totale, somma);
}

const CasoRipartizione CasiRipartizione[] = {
    {"ParteDelSecondo", {100, 80}, 150, {100, 50}, false},
    {"PrimoIntero", {100, 80}, 100, {100, 0}, false},
    {"TuttiInteri", {100, 80}, 180, {100, 80}, false},
    {"OltreLaCustodiaSiFermaAlTotale", {100, 80}, 200, {100, 80}, true},
    {"Decimali", {10.25, 5}, 12.5, {10.25, 2.25}, false},
    {"ArrotondataAlPariADueDecimali", {10, 10}, 12.125, {10, 2.12}, false},
    {"Zero", {100, 80}, 0, {0, 0}, false},
    {"NegativaNonPrendeNulla", {100, 80}, -20, {0, 0}, false},
    {"DecimaliSenzaResiduiBinari", {0.1, 0.2, 5}, 0.3, {0.1, 0.2, 0}, false},
};

INSTANTIATE_TEST_SUITE_P(Casi, RipartizioneTest, ::testing::ValuesIn(CasiRipartizione),
                         [](const auto &caso) { return std::string(caso.param.nome); });

// The rounding happens after each addition rather than once at the end: the plain sum 1210.9 would
// give 1211, while the running total gives 1210. Tank 3 occurs on two drawn lots and is listed
// once.
TEST(ValoriDescrittivi, OliveEPostureDeiSoliLottiPrelevati)
{
    std::vector<DDTRitiro::Lotto> lotti(4);
    lotti[0].kgOliveEsatti = 500.4;
    lotti[0].idPostura = 3;
    lotti[0].daScaricare = 100;
    lotti[1].kgOliveEsatti = 700.5;
    lotti[1].idPostura = 7;
    lotti[1].daScaricare = 20; // drawn in part: all its olives count
    lotti[2].kgOliveEsatti = 900;
    lotti[2].idPostura = 9; // not drawn
    lotti[3].kgOliveEsatti = 10;
    lotti[3].idPostura = 3;
    lotti[3].daScaricare = 1;
    // 500,4 -> 500; + 700,5 = 1200,5 -> 1200 (half to even); + 10 -> 1210.
    EXPECT_EQ(DDTRitiro::TotaleOliveScaricate(lotti), 1210);
    EXPECT_EQ(DDTRitiro::ElencoPosture(lotti), QStringLiteral("3,7"));
    // Lot index 2 keeps tank 9 but draws nothing, so with the drawn lots at 0 the list must come
    // out empty: 0 counts as no tank.
    lotti[0].idPostura = lotti[1].idPostura = lotti[3].idPostura = 0;
    EXPECT_EQ(DDTRitiro::ElencoPosture(lotti), QString());
}

// Every field is valid, so a case that spoils one field knows which message to expect. A new
// mandatory field needs a valid value here, or the cases that expect no message start failing.
DDTRitiro::Campi campiValidi()
{
    DDTRitiro::Campi c;
    c.numero = QStringLiteral("12");
    c.data = QStringLiteral("14/11/2024");
    c.destinazione = QStringLiteral("VIA ROMA 1");
    c.descrizione = QStringLiteral("OLIO DI OLIVA EXTRAVERGINE");
    c.quantita = QStringLiteral("150,5");
    c.causale = QStringLiteral("RESO");
    return c;
}

struct CasoControllo
{
    const char *nome;
    // A plain function pointer: the table's lambdas must stay without captures to convert to it.
    void (*guasta)(DDTRitiro::Campi &);
    const char *messaggio; // nullptr: passes
};

class ControlloTest : public ::testing::TestWithParam<CasoControllo>
{
};

TEST_P(ControlloTest, PrimoCampoNonValido)
{
    auto c = campiValidi();
    GetParam().guasta(c);
    // Looks at the year's text alone, so 31/11/2024 passes it. That case therefore proves that
    // Controllo rejects impossible dates by itself, while 14/11/2022 proves that it consults this
    // predicate.
    const auto inCampagna = [](const QString &d) {
        return d.endsWith(QLatin1String("2024"));
    };
    const auto esito = DDTRitiro::Controllo(c, inCampagna);
    if (GetParam().messaggio)
        EXPECT_EQ(esito, QString::fromUtf8(GetParam().messaggio));
    else
        EXPECT_EQ(esito, std::nullopt);
}

const CasoControllo CasiControllo[] = {
    {"Valido", [](DDTRitiro::Campi &) {}, nullptr},
    {"NumeroLettere", [](DDTRitiro::Campi &c) { c.numero = QStringLiteral("abc"); },
     "N° DDT  non valido!"},
    {"NumeroZero", [](DDTRitiro::Campi &c) { c.numero = QStringLiteral("0"); },
     "N° DDT  non valido!"},
    {"NumeroNegativo", [](DDTRitiro::Campi &c) { c.numero = QStringLiteral("-3"); },
     "N° DDT  non valido!"},
    {"NumeroConDecimali", [](DDTRitiro::Campi &c) { c.numero = QStringLiteral("4,5"); },
     "N° DDT  non valido!"},
    {"NumeroOltre32Bit", [](DDTRitiro::Campi &c) { c.numero = QStringLiteral("3000000000"); },
     "Il numero 3000000000 supera il limite di 2147483647 dei numeri dei documenti: indicare un "
     "numero da 1 a 2147483647."},
    {"NumeroAlLimite", [](DDTRitiro::Campi &c) { c.numero = QStringLiteral("2147483647"); },
     nullptr},
    {"DataFuoriCampagna", [](DDTRitiro::Campi &c) { c.data = QStringLiteral("14/11/2022"); },
     "Data DDT non valida!"},
    {"DataNonValida", [](DDTRitiro::Campi &c) { c.data = QStringLiteral("31/11/2024"); },
     "Data DDT non valida!"},
    {"DestinazioneVuota", [](DDTRitiro::Campi &c) { c.destinazione = QStringLiteral("  "); },
     "Inserire destinazione Olio"},
    {"DescrizioneVuota", [](DDTRitiro::Campi &c) { c.descrizione.clear(); },
     "Inserire descrizione della merce"},
    {"QuantitaLettere", [](DDTRitiro::Campi &c) { c.quantita = QStringLiteral("abc"); },
     "Quantità olio scaricato non valido"},
    {"QuantitaZero", [](DDTRitiro::Campi &c) { c.quantita = QStringLiteral("0"); },
     "Quantità olio scaricato non valido"},
    {"QuantitaNegativa", [](DDTRitiro::Campi &c) { c.quantita = QStringLiteral("-5"); },
     "Quantità olio scaricato non valido"},
    {"CausaleVuota", [](DDTRitiro::Campi &c) { c.causale.clear(); },
     "Inserire causale del trasporto"},
    {"PrimaLaPrimaDelleDue",
     [](DDTRitiro::Campi &c) {
         // Two faults at once: the destination's message must win, which fixes the order of the
         // checks.
         c.destinazione.clear();
         c.causale.clear();
     },
     "Inserire destinazione Olio"},
};

INSTANTIATE_TEST_SUITE_P(Casi, ControlloTest, ::testing::ValuesIn(CasiControllo),
                         [](const auto &caso) { return std::string(caso.param.nome); });

TEST(ControlloQuantita, OgniLottoEntroLaSuaCustodiaEIlTotaleUgualeAllaQuantita)
{
    std::vector<DDTRitiro::Lotto> lotti(2);
    lotti[0].cdeposito = 100;
    lotti[1].cdeposito = 80;
    lotti[0].daScaricare = 100;
    lotti[1].daScaricare = 30;
    EXPECT_EQ(DDTRitiro::ControlloQuantita(lotti, 130), std::nullopt);
    // Each lot is within its custody, but 100 + 30 is 130, not 120.
    EXPECT_EQ(DDTRitiro::ControlloQuantita(lotti, 120),
              QStringLiteral("Quantità olio scaricato non valido"));
    // The sum matches the quantity, 190, so the refusal can come only from 90 exceeding the second
    // custody of 80.
    lotti[1].daScaricare = 90;
    EXPECT_EQ(DDTRitiro::ControlloQuantita(lotti, 190),
              QStringLiteral("Quantità inserita maggiore del C/Deposito"));
    // A negative draw is refused per lot even though 100 - 10 equals the 90 asked.
    lotti[1].daScaricare = -10;
    EXPECT_EQ(DDTRitiro::ControlloQuantita(lotti, 90),
              QStringLiteral("Quantità inserita maggiore del C/Deposito"));
    lotti[0].daScaricare = lotti[1].daScaricare = 0;
    EXPECT_EQ(DDTRitiro::ControlloQuantita(lotti, 0),
              QStringLiteral("Quantità olio scaricato non valido"));
    // Values no finite number, whatever the window let through.
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // NaN compares false with everything, so a check of the form "draw greater than custody" would
    // let it through. The lot's message is expected although the quantity is NaN too, so lots are
    // checked before the total.
    lotti[0].daScaricare = nan;
    EXPECT_EQ(DDTRitiro::ControlloQuantita(lotti, nan),
              QStringLiteral("Quantità inserita maggiore del C/Deposito"));
    lotti[0].daScaricare = 100;
    EXPECT_EQ(DDTRitiro::ControlloQuantita(lotti, nan),
              QStringLiteral("Quantità olio scaricato non valido"));
}

class CandidatiTest : public ::testing::Test
{
protected:
    ArchivioDDT archivio;
    // Keeps the order of the lots, so comparing the result checks sorting as well as selection.
    static std::vector<qint64> numeri(const std::vector<DDTRitiro::Lotto> &lotti)
    {
        std::vector<qint64> v;
        for (const auto &l : lotti)
            v.push_back(l.nMovimento);
        return v;
    }
};

TEST_F(CandidatiTest, LottiMolitiConCustodiaDelloStessoTipoInOrdineDiMolituraEPesataComeTesto)
{
    using L = ArchivioDDT::Lotto;
    auto l = [](qint64 n, double custodia, QDate molitura, int pesata) {
        L x;
        x.nMovimento = n;
        x.custodia = custodia;
        x.molitura = molitura;
        x.pesata = pesata;
        return x;
    };
    // Lots 1 and 2 share a milling date, and the weighing decides as text: "10" sorts before "9",
    // hence 2 before 1. Lot 3 was milled earlier and leads.
    archivio.lotto(l(1, 50, QDate(2024, 11, 3), 9));
    archivio.lotto(l(2, 50, QDate(2024, 11, 3), 10));
    archivio.lotto(l(3, 50, QDate(2024, 11, 1), 30));
    // From here on each lot breaks one condition: oil type, custody of zero, negative custody,
    // state, producer. All are dated before the valid lots, so one let in by mistake would show up
    // at the front.
    L altroTipo = l(4, 50, QDate(2024, 10, 1), 1);
    altroTipo.tipoOlio = 1;
    archivio.lotto(altroTipo);
    archivio.lotto(l(5, 0, QDate(2024, 10, 1), 2));
    archivio.lotto(l(6, -5, QDate(2024, 10, 1), 3));
    L caricato = l(7, 50, QDate(2024, 10, 1), 4);
    caricato.stato = QStringLiteral("CARICATO");
    archivio.lotto(caricato);
    L altroProduttore = l(8, 50, QDate(2024, 10, 1), 5);
    altroProduttore.cliente = 8;
    archivio.lotto(altroProduttore);

    const auto lotti = DDTRitiro::candidati(archivio.db(), 7, 0);
    EXPECT_EQ(numeri(lotti), (std::vector<qint64>{3, 2, 1}));
    EXPECT_EQ(lotti[1].numeroPesata, QStringLiteral("10"));
    EXPECT_EQ(lotti[1].dataMolitura, QDate(2024, 11, 3));
}

// The current lot's oil type is its oil category (as the milling stores it): the goods are
// named after the category, and the lots to draw from are those of the same category, a lot
// without one drawing only on lots without one.
TEST_F(CandidatiTest, TipoOlioDelLottoComeCategoria)
{
    auto &d = archivio.db();
    d.execute(QStringLiteral("DELETE FROM CategorieOlio"));
    d.execute(QStringLiteral("INSERT INTO CategorieOlio (Id, Descrizione, Frantoio, Sansificio) "
                             "VALUES (1, 'Vergine', 1, 0), (2, 'Extravergine', 1, 0), "
                             "(0, 'Lampante', 1, 0)"));
    using L = ArchivioDDT::Lotto;
    const std::pair<qint64, int> lotti[] = {{1, 2}, {2, 0}, {3, 2}, {4, 1}, {5, 0}};
    for (const auto &[n, tipo] : lotti) {
        L x;
        x.nMovimento = n;
        x.custodia = 50;
        x.tipoOlio = tipo;
        archivio.lotto(x);
    }
    // Lot 5 went in with type 0 like lot 2; clearing it separates "no category" from category 0,
    // which is a real one here.
    d.execute(QStringLiteral("UPDATE Movimenti SET TipoOlio = NULL WHERE NMovimento = 5"));

    struct Caso
    {
        const char *nome;
        QVariant tipoOlio;
        const char *descrizione;
        std::vector<qint64> lotti;
    } casi[] = {
        {"Extravergine", 2, "OLIO DI OLIVA EXTRAVERGINE", {1, 3}},
        {"LampanteEUnaCategoria", 0, "OLIO DI OLIVA LAMPANTE", {2}},
        {"Vergine", 1, "OLIO DI OLIVA VERGINE", {4}},
        {"SenzaCategoria", QVariant(), "OLIO DI OLIVA", {5}},
        {"CategoriaSparita", 42, "OLIO DI OLIVA", {}},
    };
    // Type 42 matches no category: the description falls back to the generic name, but the lots do
    // not fall back to those without a category, and none is returned.
    for (const auto &c : casi) {
        SCOPED_TRACE(c.nome);
        EXPECT_EQ(DDTRitiro::descrizioneTipoOlio(d, c.tipoOlio), QString::fromUtf8(c.descrizione));
        EXPECT_EQ(numeri(DDTRitiro::candidati(d, 7, c.tipoOlio)), c.lotti);
    }
}

TEST_F(CandidatiTest, IlNumeroProposto)
{
    // With no document stored yet, numbering starts at 1. Afterwards the highest number, 8, gives
    // 9, whereas following the latest date would give 6.
    EXPECT_EQ(DDTRitiro::proponiNumero(archivio.db()), 1);
    archivio.db().execute(QStringLiteral("INSERT INTO DDTSCARICO (ID, NDDT, Data) VALUES "
                                         "(1, 8, '2024-11-20'), (2, 5, '2024-11-25')"));
    // The highest of the year, not the latest by date.
    EXPECT_EQ(DDTRitiro::proponiNumero(archivio.db()), 9);
}

} // namespace
