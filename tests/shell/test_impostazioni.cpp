// The rules of the settings window: the checks with their exact messages, the cubic-metre
// figures, the two forms of PercentualeSu and the default oil type group.
#include "shell/ImpostazioniParametri.h"

#include <cctype>
#include <gtest/gtest.h>
#include <map>

namespace {

using ImpostazioniParametri::Campo;

// One row of the table below. The members after testo have defaults, so a row may stop early: a
// row of three values states a text that passes with no message and does not block.
struct CasoControllo
{
    const char *nome;
    Campo campo;
    const char *testo;
    // resaMin and campagna are not the text under test but the other settings it is judged
    // against. The rows for the maximum yield fill the first and the rows for the start date fill
    // the second; elsewhere both stay empty.
    const char *resaMin = "";
    const char *campagna = "";
    // The messages, joined by "|"; empty when the value passes.
    const char *messaggi = "";
    // Kept apart from messaggi because a message does not imply a refusal: the start date
    // "15/10/2014" for season 2015/2016 gives its message with blocca false, while "31/02/2016"
    // gives one with blocca true.
    bool blocca = false;
};

// Empty on purpose: it gives the suite its name and carries the row that GetParam() returns. The
// context is built inside the test, so no state passes from one row to the next.
class Controlli : public ::testing::TestWithParam<CasoControllo>
{
};

TEST_P(Controlli, MessaggioEsatto)
{
    const CasoControllo &c = GetParam();
    ImpostazioniParametri::Contesto contesto;
    // The context is filled before the call because Controlla receives it whole. The literals go
    // through fromUtf8 so that a row may hold accented text.
    contesto.resaMin = QString::fromUtf8(c.resaMin);
    contesto.campagna = QString::fromUtf8(c.campagna);
    const auto esito =
        ImpostazioniParametri::Controlla(c.campo, QString::fromUtf8(c.testo), contesto);
    // Joining the list lets one comparison check the wording, the number and the order of the
    // messages. An empty list joins to an empty string, which is the default of messaggi, so a
    // short row also proves that nothing was reported.
    EXPECT_EQ(esito.messaggi.join(QLatin1Char('|')), QString::fromUtf8(c.messaggi));
    // Checked separately from the text, since a changed severity with the same wording would
    // otherwise go unnoticed.
    EXPECT_EQ(esito.blocca, c.blocca);
}

// A season passes when the second year is the first plus one: 2015/2016 does, 2015/2017 and
// 2016/2015 do not. Empty text depends on the field: both yields and the F form number refuse it,
// the molenda percentage and IvaNormale accept it, and the start date only warns. For the maximum
// yield, "abc" against a minimum of 10 counts as 0, and 0 < 10 adds a second message; an empty
// maximum against "0" gives one message, because 0 is not below 0.
const CasoControllo CasiControllo[] = {
    {"CampagnaConsecutiva", Campo::CampagnaOlearia, "2015/2016"},
    {"CampagnaDiDueAnni", Campo::CampagnaOlearia, "2015/2017", "", "", "Data Campagna errata",
     true},
    {"CampagnaRovesciata", Campo::CampagnaOlearia, "2016/2015", "", "", "Data Campagna errata",
     true},
    {"CampagnaIncompleta", Campo::CampagnaOlearia, "2015/201", "", "", "Data Campagna errata",
     true},
    // A season that gives no numbering year (year 0) or no next season.
    {"CampagnaAnnoZero", Campo::CampagnaOlearia, "0000/0001", "", "", "Data Campagna errata", true},
    {"CampagnaSenzaSeguente", Campo::CampagnaOlearia, "9998/9999", "", "", "Data Campagna errata",
     true},
    {"CampagnaConAltroSeparatore", Campo::CampagnaOlearia, "2015-2016", "", "",
     "Data Campagna errata", true},
    {"InizioNellaCampagna", Campo::DataInizioMoliture, "15/10/2015", "", "2015/2016"},
    {"InizioFuoriCampagnaSoloAvviso", Campo::DataInizioMoliture, "15/10/2014", "", "2015/2016",
     "Data Inizio Lavorazione non valida", false},
    {"InizioVuotoSoloAvviso", Campo::DataInizioMoliture, "", "", "2015/2016",
     "Data Inizio Lavorazione non valida", false},
    // A date that does not exist is never kept, in the season's years or not.
    {"InizioInesistenteRifiutato", Campo::DataInizioMoliture, "31/02/2016", "", "2015/2016",
     "La data di inizio lavorazioni \"31/02/2016\" non esiste: inserire una data valida nel "
     "formato gg/mm/aaaa.",
     true},
    {"InizioIncompletoRifiutato", Campo::DataInizioMoliture, "15/10/", "", "2015/2016",
     "La data di inizio lavorazioni \"15/10/\" non esiste: inserire una data valida nel "
     "formato gg/mm/aaaa.",
     true},
    {"ModelloFNumerico", Campo::ModelloF, "000000012"},
    {"ModelloFVuotoRifiutato", Campo::ModelloF, "", "", "", "Numero inizio modelli F errato", true},
    {"ResaMinimaVuotaRifiutata", Campo::ResaMin, "", "", "", "Valore di resa Minima errato", true},
    {"ResaMinimaDecimale", Campo::ResaMin, "12,5"},
    {"ResaMassimaUgualeAllaMinima", Campo::ResaMax, "15", "15"},
    {"ResaMassimaSottoLaMinima", Campo::ResaMax, "14,99", "15", "",
     "Resa massima maggiore della resa minima", true},
    {"ResaMassimaVuotaRifiutata", Campo::ResaMax, "", "0", "", "Valore di resa Massima errato",
     true},
    // The comparison runs in every case, a non-number counting as 0.
    {"ResaMassimaNonNumericaDueMessaggi", Campo::ResaMax, "abc", "10", "",
     "Valore di resa Massima errato|Resa massima maggiore della resa minima", true},
    {"MolendaVuotaAmmessa", Campo::PercentualeMolenda, ""},
    {"MolendaNonNumerica", Campo::PercentualeMolenda, "x", "", "",
     "Percentuale di Molenda non valida", true},
    // A percentage: from 0 to 100, both included.
    {"MolendaCento", Campo::PercentualeMolenda, "100"},
    {"MolendaZero", Campo::PercentualeMolenda, "0"},
    {"MolendaDecimale", Campo::PercentualeMolenda, "12,5"},
    {"MolendaOltreCento", Campo::PercentualeMolenda, "100,01", "", "",
     "La percentuale per il pagamento in molenda deve essere compresa tra 0 e 100.", true},
    {"MolendaNegativa", Campo::PercentualeMolenda, "-5", "", "",
     "La percentuale per il pagamento in molenda deve essere compresa tra 0 e 100.", true},
    {"PrezzoMolendaNonNumerico", Campo::PrezzoMolenda, "1,2,3", "", "",
     "Prezzo molenda specificato non valido", true},
    {"PrezzoSansaNonNumerico", Campo::PrezzoSansaTradizionale, "a", "", "",
     "Prezzo sansa specificato non valido", true},
    {"IvaVuotaAmmessa", Campo::IvaNormale, ""},
    {"IvaMolitura", Campo::IvaNormale, "dieci", "", "", "IVA molitura specificata non valida",
     true},
    {"IvaOlive", Campo::IvaOlive, "x", "", "", "IVA Olive specificata non valida", true},
    {"IvaOlio", Campo::IvaOlio, "x", "", "", "IVA Olio specificata non valida", true},
    {"IvaSansaNormale", Campo::IvaSansaNormale, "x", "", "",
     "IVA sansa normale specificata non valida", true},
    {"IvaSansaRidotta", Campo::IvaSansaRidotta, "x", "", "",
     "IVA sansa ridotta specificata non valida", true},
    {"IvaDecimale", Campo::IvaSansaRidotta, "6,4"},
    // One blank is not empty: it is checked, and is no number.
    {"IvaSpazioRifiutata", Campo::IvaOlio, " ", "", "", "IVA Olio specificata non valida", true},
};

// The lambda turns nome into the test's name. GoogleTest accepts letters, digits and underscores
// there and requires names to be unique within the suite, so a new row needs a nome of that kind
// that is not yet in the table.
INSTANTIATE_TEST_SUITE_P(Casi, Controlli, ::testing::ValuesIn(CasiControllo),
                         [](const auto &caso) { return std::string(caso.param.nome); });

// Both sides are text: what the box holds and what should be shown for it.
struct CasoMetriCubi
{
    const char *ettolitri;
    const char *metriCubi;
};

// A type of its own, because a parameterised suite is tied to one parameter type. The prefix
// "Casi" can be used for both suites since the suite name is also part of the full test name.
class MetriCubi : public ::testing::TestWithParam<CasoMetriCubi>
{
};

TEST_P(MetriCubi, EttolitriDivisiPerDieci)
{
    // The comparison is on strings, so it fixes the format as well as the value: 300 must give
    // "30" with no decimals, and 12.5 typed with a point must come back as "1,25" with a comma.
    EXPECT_EQ(ImpostazioniParametri::MetriCubi(QString::fromUtf8(GetParam().ettolitri)),
              QString::fromUtf8(GetParam().metriCubi));
}

// The number at the start of the text is what counts: "45 hl" is read as 45 and gives 4,5, and
// "7," is read as 7 and gives 0,7. Text with no number, empty or "abc", gives 0 and not an empty
// result.
INSTANTIATE_TEST_SUITE_P(Casi, MetriCubi,
                         ::testing::Values(CasoMetriCubi{"300", "30"},
                                           // The decimal comma is part of the number.
                                           CasoMetriCubi{"12,5", "1,25"},
                                           CasoMetriCubi{"12.5", "1,25"}, CasoMetriCubi{"", "0"},
                                           CasoMetriCubi{"abc", "0"}, CasoMetriCubi{"45 hl", "4,5"},
                                           CasoMetriCubi{"7,", "0,7"}),
                         [](const auto &caso) {
                             // "12,5" -> "caso1_12_5": the box's text, readable.
                             std::string nome = "caso" + std::to_string(caso.index) + "_";
                             // The index put in front keeps the names unique, as "12,5" and "12.5"
                             // both become 12_5 here (caso1_12_5 and caso2_12_5) and the empty
                             // text adds nothing (caso3_). The cast is needed because isalnum is
                             // undefined for a negative char.
                             for (const char *c = caso.param.ettolitri; *c; ++c)
                                 nome += std::isalnum(static_cast<unsigned char>(*c)) ? *c : '_';
                             return nome;
                         });

// OLIVE is recognised whatever its case and is returned in capitals; the other values tried here,
// empty or null included, fall back to OLIO.
TEST(PercentualeSu, DueSoleForme)
{
    using ImpostazioniParametri::NormalizzaPercentualeSu;
    EXPECT_EQ(NormalizzaPercentualeSu(QStringLiteral("OLIVE")), QStringLiteral("OLIVE"));
    EXPECT_EQ(NormalizzaPercentualeSu(QStringLiteral("olive")), QStringLiteral("OLIVE"));
    EXPECT_EQ(NormalizzaPercentualeSu(QStringLiteral("OLIO")), QStringLiteral("OLIO"));
    EXPECT_EQ(NormalizzaPercentualeSu(QStringLiteral("")), QStringLiteral("OLIO"));
    EXPECT_EQ(NormalizzaPercentualeSu(QVariant()), QStringLiteral("OLIO"));
    // Blanks are not trimmed: one trailing space is enough for the text to stop matching OLIVE and
    // take the fallback.
    EXPECT_EQ(NormalizzaPercentualeSu(QStringLiteral("OLIVE ")), QStringLiteral("OLIO"));
}

// The arguments of clic are the six ticks, the index of the clicked box and its new value; the
// result is the ticks to show. What it returns depends on whether arma() was called before.
TEST(GruppoPredefinito, UnClicSuUnGruppoArmatoLasciaUnaSolaSpunta)
{
    ImpostazioniParametri::GruppoPredefinito g;
    const std::array<bool, 6> tipo2 = {false, false, true, false, false, false};
    g.arma();
    // The armed click: boxes 2 and 4 are ticked and 4 is the one clicked, so 2 is cleared and 4
    // alone remains. The same click also disarms the group.
    const auto dopo = g.clic({false, false, true, false, true, false}, 4, true);
    EXPECT_EQ(dopo, (std::array<bool, 6>{false, false, false, false, true, false}));
    // Disarmed: a second click on the same box only toggles it.
    EXPECT_FALSE(g.armato());
    // The same arguments as the armed click, so the different result can come only from the state
    // kept in g.
    EXPECT_EQ(g.clic({false, false, true, false, true, false}, 4, true),
              (std::array<bool, 6>{false, false, true, false, true, false}));
    // Never armed (the values as loaded): nothing else is cleared.
    ImpostazioniParametri::GruppoPredefinito nuovo;
    // Box 0 is not yet ticked in tipo2, so this also shows that clic sets the clicked box itself
    // and does not rely on the caller having done it.
    EXPECT_EQ(nuovo.clic(tipo2, 0, true),
              (std::array<bool, 6>{true, false, true, false, false, false}));
}

} // namespace

// The counters tab's warning: which families may print one number twice.
TEST(AvvisoNumerazione, FamiglieConSerieUguali)
{
    // One row of settings with the families the warning must name. When unica is true no warning
    // is expected, even if two series are equal.
    struct Caso
    {
        const char *nome;
        bool unica;
        std::map<QString, QString> serie;
        const char *famiglie; // empty: no warning
    };
    // The baseline with no clash: six DDT series, four for invoices and four for self-invoices,
    // each with its own code. A code repeated here would make the row of different series fail and
    // blur the rows built from it.
    const std::map<QString, QString> distinte = {
        {"Serie_DDTSCARICOOLIO", "DO"},      {"Serie_DDTVENDITAOLIO", "DV"},
        {"Serie_DDTSCARICOSANSA", "DS"},     {"Serie_DDTRESTITUZIONESANSA", "DR"},
        {"Serie_DDTSCARICOACQUA", "DA"},     {"Serie_DDTVARIE", "DX"},
        {"Serie_FATTUREMOLITURA", "FM"},     {"Serie_FATTUREVENDITAOLIO", "FV"},
        {"Serie_FATTURESCARICOSANSA", "FS"}, {"Serie_FATTUREVARIE", "FX"},
        {"Serie_AUTOACQUISTOOLIVE", "AO"},   {"Serie_AUTOACQUISTOOLIO", "AL"},
        {"Serie_AUTOCESSIONESANSA", "AS"},   {"Serie_AUTOFATTUREVARIE", "AX"}};
    // Builds a variant of the baseline by overwriting the given fields, so that a row shows just
    // the series that matter to it.
    auto con = [&](std::initializer_list<std::pair<const char *, const char *>> cambi) {
        // A copy, since distinte is shared by the rows and must stay as it is.
        auto s = distinte;
        for (const auto &[k, v] : cambi)
            s[QString::fromLatin1(k)] = QString::fromLatin1(v);
        return s;
    };
    // Series are compared within a family and without regard to case: "A" and "a" clash among the
    // invoices and name FATTURE alone. "0" and an empty series both mean no series, so those two
    // DDT fields clash. With no series set, the fields of each family are equal to one another,
    // and the three families are listed in a fixed order.
    const Caso casi[] = {
        {"archivio nuovo: numerazione unica", true, {}, ""},
        {"nessuna serie", false, {}, "DDT, FATTURE, AUTOFATTURE"},
        {"serie tutte diverse", false, distinte, ""},
        {"due fatture uguali", false,
         con({{"Serie_FATTUREMOLITURA", "A"}, {"Serie_FATTUREVARIE", "a"}}), "FATTURE"},
        {"zero come nessuna serie", false,
         con({{"Serie_DDTVARIE", "0"}, {"Serie_DDTSCARICOACQUA", ""}}), "DDT"},
        {"unica anche con serie uguali", true, con({{"Serie_AUTOACQUISTOOLIO", "AO"}}), ""},
    };
    for (const Caso &c : casi) {
        SCOPED_TRACE(c.nome);
        const QString avviso =
            ImpostazioniParametri::AvvisoNumerazione(c.unica, [&](const QString &campo) {
                // AvvisoNumerazione asks for the values by field name. A field absent from the map
                // gives a null string, which is how the row without series stands for settings
                // never filled in.
                const auto it = c.serie.find(campo);
                return it == c.serie.end() ? QString() : it->second;
            });
        if (*c.famiglie == 0) {
            // A null QString equals an empty one, so either form of "no warning" passes.
            EXPECT_EQ(avviso, QString());
        } else {
            // The family list is matched together with the words around it. Expecting "DDT"
            // therefore fails if the warning says "DDT, FATTURE", which a search for the name
            // alone would let through.
            EXPECT_TRUE(avviso.contains(QStringLiteral("le serie di %1 non distinguono")
                                            .arg(QString::fromLatin1(c.famiglie))))
                << avviso.toStdString();
        }
    }
}
