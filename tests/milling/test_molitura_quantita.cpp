// The milling quantities: yield and oil each way, by-products, fee in oil, waste water, extra
// water and consumption, as tables of the worked values and the edges.
#include "milling/QuantitaMolitura.h"

#include <functional>
#include <gtest/gtest.h>

using namespace QuantitaMolitura;

namespace {

Impostazioni banda()
{
    Impostazioni imp;
    imp.resaMin = 15;
    imp.resaMax = 22;
    imp.percentualeSu = QStringLiteral("OLIVE");
    imp.percentualeMolenda = 10;
    imp.plusLinea = 12;
    return imp;
}

Valori lotto(const QString &kg = QStringLiteral("1000"))
{
    Valori v;
    v.kgOlive = kg;
    v.sansaPerc = QStringLiteral("50");
    v.nocciolinoPerc = QStringLiteral("10");
    v.gasolioPerc = QStringLiteral("0,85");
    v.kwKg = QStringLiteral("0,05");
    v.pagamento = QStringLiteral("DENARO");
    return v;
}

struct CasoOlio
{
    const char *nome;
    QString kg;
    QString olio;
    QString resaAttesa;
    QString olioAtteso;
    bool avviso;
    bool inserito;
};

class RegolaOlioCasi : public ::testing::TestWithParam<CasoOlio>
{
};

TEST_P(RegolaOlioCasi, ResaEOlio)
{
    const CasoOlio &c = GetParam();
    Valori v = lotto(c.kg);
    v.resa = QStringLiteral("18,00");
    v.olio = c.olio;
    const Esito e = RegolaOlio(v, banda());
    EXPECT_EQ(v.resa, c.resaAttesa);
    EXPECT_EQ(v.olio, c.olioAtteso);
    EXPECT_EQ(e.avvisoResa, c.avviso);
    EXPECT_EQ(e.olioInserito, c.inserito);
    if (c.avviso) {
        EXPECT_EQ(e.avviso, QStringLiteral("Attenzione resa non compresa tra 15 e 22%"));
    }
}

INSTANTIATE_TEST_SUITE_P(
    QuantitaMolitura, RegolaOlioCasi,
    ::testing::Values(
        CasoOlio{"Olio163", "1000", "163", "16,30", "163", false, true},
        // The yield from the oil as typed, then the oil to whole kilograms.
        CasoOlio{"Olio162e6", "1000", "162,6", "16,26", "163", false, true},
        CasoOlio{"MezzoChiloAlPari", "1000", "162,5", "16,25", "162", false, true},
        // An empty oil becomes 0 and nothing is recomputed; below one kilogram likewise.
        CasoOlio{"OlioVuoto", "1000", "", "18,00", "0", false, false},
        CasoOlio{"SottoUnChilo", "1000", "0,8", "18,00", "0,8", false, false},
        // Nothing in process: the yield reads 00,00 and no warning.
        CasoOlio{"NienteInLavorazione", "0", "100", "00,00", "100", false, true},
        // A yield of 100 or more does not fit the field: it stays as it was.
        CasoOlio{"ResaOltreCento", "500", "1000", "18,00", "1000", false, true},
        CasoOlio{"SopraBanda", "1000", "225", "22,50", "225", true, true},
        CasoOlio{"SottoBanda", "1000", "149", "14,90", "149", true, true},
        CasoOlio{"BordoAlto", "1000", "220", "22,00", "220", false, true},
        CasoOlio{"BordoBasso", "1000", "150", "15,00", "150", false, true}),
    [](const auto &caso) { return std::string(caso.param.nome); });

TEST(QuantitaMolitura, ResaCompletaLeDecimaliECalcolaLOlio)
{
    for (const auto &[digitata, attesa] :
         {std::pair{QStringLiteral("15,__"), QStringLiteral("15,00")},
          std::pair{QStringLiteral("15,5_"), QStringLiteral("15,50")},
          std::pair{QStringLiteral("15,25"), QStringLiteral("15,25")}}) {
        Valori v = lotto();
        v.resa = digitata;
        const Esito e = RegolaResa(v, banda());
        EXPECT_EQ(v.resa, attesa) << digitata.toStdString();
        EXPECT_FALSE(e.avvisoResa);
        EXPECT_FALSE(e.tornaAResa);
        EXPECT_TRUE(e.olioInserito);
    }
    Valori v = lotto();
    v.resa = QStringLiteral("15,__");
    RegolaResa(v, banda());
    EXPECT_EQ(v.olio, QStringLiteral("150"));

    // Out of the band: the focus goes back, and the oil rule warns once.
    v = lotto();
    v.resa = QStringLiteral("22,50");
    const Esito fuori = RegolaResa(v, banda());
    EXPECT_TRUE(fuori.tornaAResa);
    EXPECT_TRUE(fuori.avvisoResa);
    EXPECT_EQ(v.olio, QStringLiteral("225"));

    // No quantity in process: the oil is not touched.
    v = lotto(QStringLiteral("0"));
    v.resa = QStringLiteral("15,00");
    v.olio = QStringLiteral("77");
    EXPECT_FALSE(RegolaResa(v, banda()).olioInserito);
    EXPECT_EQ(v.olio, QStringLiteral("77"));
}

TEST(QuantitaMolitura, OlioRicalcolaSottoprodottiAcqueEConsumo)
{
    Valori v = lotto();
    v.olio = QStringLiteral("150");
    v.nocciolinoPerc = QStringLiteral("9");
    RegolaOlio(v, banda());
    EXPECT_EQ(v.sansa, QStringLiteral("500"));
    EXPECT_EQ(v.nocciolino, QStringLiteral("90"));
    EXPECT_EQ(v.gasolio, QStringLiteral("8,5"));
    EXPECT_EQ(v.molenda, QStringLiteral("0"));
    // (1000 - 150 - 500 - 90) / 100 hectolitres; the plus 1000 x 12 % / 100.
    EXPECT_EQ(v.acqueReflue, QStringLiteral("2,6"));
    EXPECT_EQ(v.plus, QStringLiteral("1,2"));
    EXPECT_EQ(v.totConsumo, QStringLiteral("50"));

    // By-products above the quantity: the balance shows through the waste water and the rule
    // names the figures to correct (the confirm refuses them).
    v = lotto();
    v.olio = QStringLiteral("200");
    v.sansaPerc = QStringLiteral("85");
    const Esito oltre = RegolaOlio(v, banda());
    EXPECT_EQ(v.acqueReflue, QStringLiteral("-1,5"));
    EXPECT_EQ(oltre.eccedenza,
              QStringLiteral("Olio (200 kg), sansa (850 kg) e nocciolino (100 kg) fanno 1150 kg, "
                             "più delle olive lavorate (1000 kg): correggere le quantità."));

    // A consumption that is no number becomes 0.
    v = lotto();
    v.olio = QStringLiteral("150");
    v.kwKg = QStringLiteral("abc");
    RegolaOlio(v, banda());
    EXPECT_EQ(v.kwKg, QStringLiteral("0"));
    EXPECT_EQ(v.totConsumo, QStringLiteral("0"));
}

struct CasoMolenda
{
    const char *nome;
    QString pagamento;
    QString su;
    double percentuale;
    QString kg;
    QString olio;
    QString attesa;
    bool attiva;
};

class MolendaCasi : public ::testing::TestWithParam<CasoMolenda>
{
};

TEST_P(MolendaCasi, DaPagamento)
{
    const CasoMolenda &c = GetParam();
    Impostazioni imp = banda();
    imp.percentualeSu = c.su;
    imp.percentualeMolenda = c.percentuale;
    Valori v = lotto(c.kg);
    v.pagamento = c.pagamento;
    v.olio = c.olio;
    v.molenda = QStringLiteral("99");
    EXPECT_EQ(MolendaDaPagamento(v, imp), c.attiva);
    EXPECT_EQ(v.molenda, c.attesa);
}

INSTANTIATE_TEST_SUITE_P(
    QuantitaMolitura, MolendaCasi,
    ::testing::Values(
        CasoMolenda{"Olive8", "NATURA", "OLIVE", 8, "1250", "", "100", true},
        CasoMolenda{"Olive5MezzoAlPari", "NATURA", "OLIVE", 5, "1250", "", "62", true},
        CasoMolenda{"Olive7MezzoAlPari", "NATURA", "OLIVE", 7, "1250", "", "88", true},
        CasoMolenda{"OlioProdotto", "NATURA", "OLIO", 10, "1000", "163", "16", true},
        CasoMolenda{"OlioAncoraVuoto", "NATURA", "OLIO", 10, "1000", "", "0", true},
        CasoMolenda{"Denaro", "DENARO", "OLIVE", 10, "1000", "150", "0", false},
        CasoMolenda{"Corrispettivo", "CORRISPETTIVO", "OLIVE", 10, "1000", "150", "0", false}),
    [](const auto &caso) { return std::string(caso.param.nome); });

TEST(QuantitaMolitura, MolendaSeguelOlioConfermato)
{
    Impostazioni imp = banda();
    Valori v = lotto();
    v.pagamento = QStringLiteral("NATURA");
    v.olio = QStringLiteral("150");
    RegolaOlio(v, imp);
    EXPECT_EQ(v.molenda, QStringLiteral("100")); // 10 % of the olives, whatever the oil
    imp.percentualeSu = QStringLiteral("olio");
    RegolaOlio(v, imp);
    EXPECT_EQ(v.molenda, QStringLiteral("15"));
}

struct CasoCoppia
{
    const char *nome;
    Campo campo;
    QString kg;
    QString digitato;
    QString campoAtteso;
    QString partnerAtteso;
};

class CoppieCasi : public ::testing::TestWithParam<CasoCoppia>
{
};

QString &membro(Valori &v, Campo c, bool partner)
{
    switch (c) {
    case Campo::SansaPerc:
        return partner ? v.sansa : v.sansaPerc;
    case Campo::Sansa:
        return partner ? v.sansaPerc : v.sansa;
    case Campo::NocciolinoPerc:
        return partner ? v.nocciolino : v.nocciolinoPerc;
    case Campo::Nocciolino:
        return partner ? v.nocciolinoPerc : v.nocciolino;
    case Campo::GasolioPerc:
        return partner ? v.gasolio : v.gasolioPerc;
    case Campo::Gasolio:
        return partner ? v.gasolioPerc : v.gasolio;
    }
    return v.sansa;
}

TEST_P(CoppieCasi, ArrotondaEDerivaIlCompagno)
{
    const CasoCoppia &c = GetParam();
    Valori v = lotto(c.kg);
    membro(v, c.campo, true) = QStringLiteral("invariato");
    membro(v, c.campo, false) = c.digitato;
    v.acqueReflue = QStringLiteral("3");
    LasciaCoppia(v, c.campo);
    EXPECT_EQ(membro(v, c.campo, false), c.campoAtteso);
    EXPECT_EQ(membro(v, c.campo, true), c.partnerAtteso);
    // No oil yet: only the partner follows, the waste water waits for the oil rule.
    EXPECT_EQ(v.acqueReflue, QStringLiteral("3"));
}

INSTANTIATE_TEST_SUITE_P(
    QuantitaMolitura, CoppieCasi,
    ::testing::Values(
        CasoCoppia{"NocciolinoPercentuale", Campo::NocciolinoPerc, "1000", "7,6", "8", "80"},
        CasoCoppia{"SansaPercentuale", Campo::SansaPerc, "1250", "42,5", "42", "525"},
        CasoCoppia{"SansaChili", Campo::Sansa, "1000", "455,5", "456", "46"},
        CasoCoppia{"NocciolinoChili", Campo::Nocciolino, "1000", "75", "75", "8"},
        CasoCoppia{"GasolioPer100Kg", Campo::GasolioPerc, "1000", "0,85", "0,85", "8,5"},
        CasoCoppia{"GasolioLitri", Campo::Gasolio, "1250", "10,555", "10,56", "0,84"},
        // Nothing in process: a percentage is left as it was.
        CasoCoppia{"SansaSenzaOlive", Campo::Sansa, "0", "400", "400", "invariato"},
        CasoCoppia{"GasolioSenzaOlive", Campo::Gasolio, "0", "3", "3", "invariato"}),
    [](const auto &caso) { return std::string(caso.param.nome); });

// A figure of the balance changed after the oil: the waste water follows at once, and oil,
// pomace and pits above the olives are named. The lot starts balanced: 1000 kg of olives, 150
// of oil, 500 of pomace (50 %), 100 of pits (10 %), 2,5 hl of waste water.
struct CasoBilancio
{
    const char *nome;
    std::function<Esito(Valori &)> cambia;
    QString acqueAttese;
    QString eccedenza; // empty: the figures fit
};

class BilancioCasi : public ::testing::TestWithParam<CasoBilancio>
{
};

TEST_P(BilancioCasi, AcqueSeguonoEdEccedenzaNominata)
{
    const CasoBilancio &c = GetParam();
    Valori v = lotto();
    v.olio = QStringLiteral("150");
    v.sansa = QStringLiteral("500");
    v.nocciolino = QStringLiteral("100");
    v.acqueReflue = QStringLiteral("2,5");
    const Esito e = c.cambia(v);
    EXPECT_EQ(v.acqueReflue, c.acqueAttese);
    EXPECT_EQ(e.eccedenza, c.eccedenza);
}

const QString Eccedenza208 =
    QStringLiteral("Olio (150 kg), sansa (2080 kg) e nocciolino (100 kg) fanno 2330 kg, più "
                   "delle olive lavorate (1000 kg): correggere le quantità.");

INSTANTIATE_TEST_SUITE_P(
    QuantitaMolitura, BilancioCasi,
    ::testing::Values(
        CasoBilancio{"SansaChili",
                     [](Valori &v) {
                         v.sansa = QStringLiteral("400");
                         return LasciaCoppia(v, Campo::Sansa);
                     },
                     "3,5", ""},
        CasoBilancio{"SansaPercentuale",
                     [](Valori &v) {
                         v.sansaPerc = QStringLiteral("40");
                         return LasciaCoppia(v, Campo::SansaPerc);
                     },
                     "3,5", ""},
        CasoBilancio{"NocciolinoChili",
                     [](Valori &v) {
                         v.nocciolino = QStringLiteral("50");
                         return LasciaCoppia(v, Campo::Nocciolino);
                     },
                     "3", ""},
        CasoBilancio{"NocciolinoPercentuale",
                     [](Valori &v) {
                         v.nocciolinoPerc = QStringLiteral("5");
                         return LasciaCoppia(v, Campo::NocciolinoPerc);
                     },
                     "3", ""},
        // Everything the olives give but water: no waste water, still accepted.
        CasoBilancio{"TuttoSenzaAcqua",
                     [](Valori &v) {
                         v.sansa = QStringLiteral("750");
                         return LasciaCoppia(v, Campo::Sansa);
                     },
                     "0", ""},
        CasoBilancio{"SansaOltreLeOlive",
                     [](Valori &v) {
                         v.sansaPerc = QStringLiteral("208");
                         return LasciaCoppia(v, Campo::SansaPerc);
                     },
                     "-13,3", Eccedenza208},
        // Correcting the pomace brings the waste water back without typing the yield again.
        CasoBilancio{"SansaCorretta",
                     [](Valori &v) {
                         v.sansaPerc = QStringLiteral("208");
                         LasciaCoppia(v, Campo::SansaPerc);
                         v.sansaPerc = QStringLiteral("50");
                         return LasciaCoppia(v, Campo::SansaPerc);
                     },
                     "2,5", ""},
        // The diesel is not part of the balance.
        CasoBilancio{"GasolioNonConta",
                     [](Valori &v) {
                         v.gasolioPerc = QStringLiteral("3");
                         return LasciaCoppia(v, Campo::GasolioPerc);
                     },
                     "2,5", ""},
        // Fewer olives ticked: the waste water follows the quantity in process.
        CasoBilancio{"MenoOlive",
                     [](Valori &v) {
                         v.kgOlive = QStringLiteral("800");
                         return Bilancio(v);
                     },
                     "0,5", ""},
        CasoBilancio{"OliveSottoIlResto",
                     [](Valori &v) {
                         v.kgOlive = QStringLiteral("700");
                         return Bilancio(v);
                     },
                     "-0,5",
                     "Olio (150 kg), sansa (500 kg) e nocciolino (100 kg) fanno 750 kg, più "
                     "delle olive lavorate (700 kg): correggere le quantità."},
        // Before the oil the waste water waits, but pomace alone above the olives is named.
        CasoBilancio{"SenzaOlioSansaOltre",
                     [](Valori &v) {
                         v.olio.clear();
                         v.sansaPerc = QStringLiteral("120");
                         return LasciaCoppia(v, Campo::SansaPerc);
                     },
                     "2,5",
                     "Olio (0 kg), sansa (1200 kg) e nocciolino (100 kg) fanno 1300 kg, più "
                     "delle olive lavorate (1000 kg): correggere le quantità."}),
    [](const auto &caso) { return std::string(caso.param.nome); });

TEST(QuantitaMolitura, ConsumoDaKwPerKg)
{
    Valori v = lotto(QStringLiteral("1200"));
    v.kwKg = QStringLiteral("0,045");
    RegolaConsumo(v);
    EXPECT_EQ(v.totConsumo, QStringLiteral("54"));
    v.kwKg = QString();
    RegolaConsumo(v);
    EXPECT_EQ(v.kwKg, QStringLiteral("0"));
    EXPECT_EQ(v.totConsumo, QStringLiteral("0"));
}

} // namespace
