// Towns looked up by exact name, with the name bound and turned into capitals.
#include "ArchivioAnagrafiche.h"

#include "registries/Comuni.h"

#include <gtest/gtest.h>

namespace {

// One row per lookup: the name searched, whether a town must be found, and the fiscal code and
// postcode expected of it. Where trovato is false the last two are empty and the test does not
// compare them.
struct CasoComune
{
    const char *nome;
    QString cercato;
    bool trovato;
    QString codiceFiscale;
    QString cap;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of the
// struct. Failures then show the case name instead of raw bytes.
void PrintTo(const CasoComune &c, std::ostream *os)
{
    *os << c.nome;
}

class ComunePerNome : public ::testing::TestWithParam<CasoComune>
{
};

TEST_P(ComunePerNome, NomeEsattoInMaiuscolo)
{
    const CasoComune &c = GetParam();
    ArchivioAnagrafiche archivio;
    // A town whose name holds the characters that text-built criteria broke on.
    archivio.db().execute(
        "INSERT INTO Comuni (Descrizione, SiglaProv, CAP, ISTAT, CodiceFiscale) VALUES "
        "(?, 'XX', '99999', '999999', 'Z999')",
        {QStringLiteral("SAN \"PIETRO\" D'ALTO")});
    const auto comune = Comuni::PerNome(archivio.db(), c.cercato);
    ASSERT_EQ(comune.has_value(), c.trovato);
    if (comune) {
        EXPECT_EQ(comune->CodiceFiscale, c.codiceFiscale);
        EXPECT_EQ(comune->CAP, c.cap);
        // The stored name must be the typed one in capitals, accents included: "agliè" has to come
        // back as "AGLIÈ".
        EXPECT_EQ(comune->Descrizione, c.cercato.toUpper());
    }
}

// The last argument builds the test names, so nome must be unique and hold only letters and
// digits. "R_MA" would match ROMA if the underscore worked as a one-character wildcard.
INSTANTIATE_TEST_SUITE_P(
    Casi, ComunePerNome,
    ::testing::Values(CasoComune{"Maiuscolo", "ROMA", true, "H501", "00100"},
                      CasoComune{"Minuscolo", "roma", true, "H501", "00100"},
                      CasoComune{"AccentatoMinuscolo", QStringLiteral("agliè"), true, "A074",
                                 "10011"},
                      // Two towns of the same name: the first one stored.
                      CasoComune{"OmonimoPrimo", "CALLIANO", true, "B418", "14031"},
                      CasoComune{"ConVirgoletteEApostrofo", QStringLiteral("san \"pietro\" d'alto"),
                                 true, "Z999", "99999"},
                      CasoComune{"SoloInizioNonBasta", "ROM", false, "", ""},
                      CasoComune{"CaratteriJollyNonValgono", "R_MA", false, "", ""},
                      CasoComune{"Vuoto", "", false, "", ""}),
    [](const auto &caso) { return std::string(caso.param.nome); });

TEST(Comuni, NomiInOrdineAlfabetico)
{
    ArchivioAnagrafiche archivio;
    const QStringList nomi = Comuni::Nomi(archivio.db());
    EXPECT_GT(nomi.size(), 7800);
    // An accented name in the list shows that its letters survive the reading from the archive.
    EXPECT_TRUE(nomi.contains(QStringLiteral("AGLIÈ")));
    EXPECT_EQ(nomi.front(), QStringLiteral("ABANO TERME"));
}

} // namespace
