// The processing-line helper: letters, digits and indexes, the lines in use, one line's
// settings read from the archive's ContaKW row.
#include "lots/LineeLavorazione.h"

#include "foundation/db/Database.h"
#include "support/ArchivioProva.h"

#include <gtest/gtest.h>

using namespace LineeLavorazione;

namespace {

// One text and the index it should give. The name is kept apart from the letter because it becomes
// part of the test name, which cannot be empty or hold spaces.
struct CasoLettera
{
    const char *nome;
    const char *lettera;
    int indice; // -1: not a line
};

class LetteraLinea : public ::testing::TestWithParam<CasoLettera>
{
};

// Follows one letter through all the conversions and back, so that index, digit and monthly row id
// cannot drift apart.
TEST_P(LetteraLinea, IndiceCifraERigaMensile)
{
    const CasoLettera c = GetParam();
    const auto indice = indiceDaLettera(QString::fromUtf8(c.lettera));
    if (c.indice < 0) {
        EXPECT_FALSE(indice.has_value());
        // With all five lines in use, only the letter itself can be the reason for the refusal.
        EXPECT_FALSE(inUso(QString::fromUtf8(c.lettera), 5));
        // Leaves here because the optional is empty and must not be dereferenced below.
        return;
    }
    ASSERT_TRUE(indice.has_value());
    EXPECT_EQ(*indice, c.indice);
    // Digits count from 1 and indexes from 0: C is index 2, digit 3 and monthly id "2".
    EXPECT_EQ(cifraDaIndice(*indice), c.indice + 1);
    EXPECT_EQ(idSituazione(*indice), QString::number(c.indice));
    // The way back gives the clean letter: " c " goes in and "C" comes out.
    EXPECT_EQ(letteraDaIndice(*indice), QString::fromUtf8(c.lettera).trimmed().toUpper());
}

INSTANTIATE_TEST_SUITE_P(Casi, LetteraLinea,
                         ::testing::Values(CasoLettera{"A", "A", 0}, CasoLettera{"E", "E", 4},
                                           CasoLettera{"MinuscolaConSpazi", " c ", 2},
                                           CasoLettera{"F", "F", -1}, CasoLettera{"Vuota", "", -1},
                                           CasoLettera{"Nessuna", "NESSUNA", -1},
                                           CasoLettera{"Cifra", "1", -1}),
                         [](const auto &caso) { return std::string(caso.param.nome); });

TEST(IndiceLinea, FuoriDaiLimitiNonHaNomi)
{
    EXPECT_TRUE(letteraDaIndice(-1).isEmpty());
    EXPECT_TRUE(letteraDaIndice(5).isEmpty());
    // 0 can stand for no line because valid digits start at 1.
    EXPECT_EQ(cifraDaIndice(5), 0);
    EXPECT_TRUE(idSituazione(-1).isEmpty());
    // A column name has no harmless empty value, since it ends up in SQL, so a bad index throws
    // here where the other helpers return an empty result.
    EXPECT_THROW(nomeColonna(Colonna::Tipo, 5), std::out_of_range);
}

struct CasoLinee
{
    const char *nome;
    // A QVariant, because the setting may arrive as a number, as text or as Null.
    QVariant valore;
    int attese;
};

class LineeInUso : public ::testing::TestWithParam<CasoLinee>
{
};

TEST_P(LineeInUso, TraUnoECinque)
{
    EXPECT_EQ(lineeInUso(GetParam().valore), GetParam().attese);
}

// Values below 1, and Null, count as 1, and values above 5 count as 5. The text "2,4" gives 2 only
// if its comma is read as a decimal sign; an unreadable text would end up as 1.
INSTANTIATE_TEST_SUITE_P(Casi, LineeInUso,
                         ::testing::Values(CasoLinee{"Tre", 3.0, 3}, CasoLinee{"Cinque", 5.0, 5},
                                           CasoLinee{"ZeroDiventaUno", 0.0, 1},
                                           CasoLinee{"NullDiventaUno", QVariant(), 1},
                                           CasoLinee{"NoveDiventaCinque", 9.0, 5},
                                           CasoLinee{"NegativoDiventaUno", -2.0, 1},
                                           CasoLinee{"TestoConVirgola", QStringLiteral("2,4"), 2}),
                         [](const auto &caso) { return std::string(caso.param.nome); });

TEST(LettereInUso, DaAFinoAllaLetteraDelNumero)
{
    EXPECT_EQ(lettereInUso(3), (QStringList{"A", "B", "C"}));
    // The list is limited in the same way as the number, so 0 still gives line A and 7 gives five
    // letters.
    EXPECT_EQ(lettereInUso(0), (QStringList{"A"}));
    EXPECT_EQ(lettereInUso(7).size(), 5);
    EXPECT_TRUE(inUso(QStringLiteral("C"), 3));
    // A letter of a line that exists but is not in use.
    EXPECT_FALSE(inUso(QStringLiteral("D"), 3));
}

struct CasoProposta
{
    const char *nome;
    // In order: the producer's line, the olive kind, the line for kind 0, the line for kind 1 and
    // the line of the last milling.
    DatiProposta dati;
    const char *attesa;
};

class LineaProposta : public ::testing::TestWithParam<CasoProposta>
{
};

TEST_P(LineaProposta, PrimaRegolaCheVale)
{
    EXPECT_EQ(lineaProposta(GetParam().dati), QString::fromLatin1(GetParam().attesa));
}

// The value that hands the choice to the next rule. An empty or Null producer's line does not do
// so: it gives A at once.
const QVariant Nessuna = QStringLiteral("NESSUNA");

// The rules run from the producer's line to the line of the olive kind and then to that of the
// last milling, and an empty last milling ends in A. For instance, NESSUNA with kind 1 looks at
// the fourth value; if that is NESSUNA too, the fifth decides. Case and outer spaces do not count,
// so " nessuna " is skipped and " d " gives D.
INSTANTIATE_TEST_SUITE_P(
    Casi, LineaProposta,
    ::testing::Values(
        // The producer's line wins over the olive kind's, even beyond the lines in use.
        CasoProposta{"DelProduttore", {QStringLiteral("D"), 0, QStringLiteral("B"), "C", "E"}, "D"},
        CasoProposta{"ProduttoreVuotoDiventaA", {QString(), 1, "B", "C", "E"}, "A"},
        CasoProposta{"ProduttoreNullDiventaA", {QVariant(), 0, "B", "C", "E"}, "A"},
        CasoProposta{"TipoA", {Nessuna, 0, QStringLiteral("B"), "C", "E"}, "B"},
        CasoProposta{"TipoVuotoComeA", {Nessuna, QVariant(), QStringLiteral("B"), "C", "E"}, "B"},
        CasoProposta{"TipoB", {Nessuna, 1, QStringLiteral("B"), QStringLiteral("C"), "E"}, "C"},
        CasoProposta{"TipoAnessunaUltimaMolitura", {Nessuna, 0, Nessuna, "C", "E"}, "E"},
        CasoProposta{"TipoBNessunaUltimaMolitura", {Nessuna, 1, "A", Nessuna, "C"}, "C"},
        CasoProposta{"MinuscoleEBianchi", {QStringLiteral(" nessuna "), 1, "A", " d ", "C"}, "D"},
        CasoProposta{"UltimaMolituraVuota", {Nessuna, 1, "A", Nessuna, ""}, "A"}),
    [](const auto &caso) { return std::string(caso.param.nome); });

TEST(NomeColonna, CifraDellaLinea)
{
    EXPECT_EQ(nomeColonna(Colonna::KgOliveOra, 0), QStringLiteral("KgOliveOra1"));
    EXPECT_EQ(nomeColonna(Colonna::ConsumoLTQL, 1), QStringLiteral("ConsumoLTQL2"));
    EXPECT_EQ(nomeColonna(Colonna::ResaNocciolino, 4), QStringLiteral("ResaNocciolino5"));
    // The column prefix follows the archive's own spelling, here in capitals, and not that of the
    // enumerator.
    EXPECT_EQ(nomeColonna(Colonna::TipoLinea, 2), QStringLiteral("TIPOLINEA3"));
}

class LetturaLinea : public ::testing::Test
{
protected:
    ArchivioProva archivio;
    // Must stay below archivio, which its initializer uses: members are built in the order of
    // their declaration.
    std::shared_ptr<db::Database> db = db::Database::open(archivio.archivioCampagna());
};

TEST_F(LetturaLinea, LeggeLeColonneDellaSuaCifra)
{
    // Line B gets recognisable values, while the 999 in the column of line A would show up if the
    // wrong digit were read.
    db->execute(QStringLiteral("UPDATE ContaKW SET TIPO2 = ?, TIPOLINEA2 = ?, KgOliveOra2 = ?, "
                               "Potenzialita2 = ?, ResaNocciolino2 = ?, ConsumoLTQL2 = ?, "
                               "KgOliveOra1 = ?"),
                {QStringLiteral("FREDDO"), QStringLiteral("GASOLIO"), 1500.0, 30000.0,
                 QStringLiteral("4,5"), 1.25, 999.0});
    const ImpostazioniLinea b = leggiLinea(*db, 1);
    EXPECT_EQ(b.indice, 1);
    EXPECT_EQ(b.tipo, QStringLiteral("FREDDO"));
    EXPECT_TRUE(b.gasolio());
    EXPECT_DOUBLE_EQ(b.kgOliveOra, 1500.0);
    EXPECT_DOUBLE_EQ(b.potenzialita, 30000.0);
    // The kernel yield stays text with its comma, while the other figures are read as numbers.
    EXPECT_EQ(b.resaNocciolino, QStringLiteral("4,5"));
    EXPECT_DOUBLE_EQ(b.consumoLTQL, 1.25);
    // Empty columns read 0 and empty text.
    EXPECT_DOUBLE_EQ(b.plus, 0.0);
    EXPECT_DOUBLE_EQ(b.oreGiorno, 0.0);

    // The array is ordered by index, so element 1 is the line just read alone and element 4, never
    // filled in, has an empty type.
    const auto tutte = leggiLinee(*db);
    EXPECT_DOUBLE_EQ(tutte[0].kgOliveOra, 999.0);
    EXPECT_EQ(tutte[1].tipo, QStringLiteral("FREDDO"));
    EXPECT_TRUE(tutte[4].tipoLinea.isEmpty());
}

TEST_F(LetturaLinea, SoloGasolioEsattoEDiesel)
{
    // The comparison is exact: lower case or a trailing space is enough to make the line not a
    // diesel one, unlike the letters, which are trimmed and raised to capitals.
    for (const char *tipo : {"gasolio", "GASOLIO ", "ELETTRICA", ""}) {
        db->execute(QStringLiteral("UPDATE ContaKW SET TIPOLINEA1 = ?"), {QString::fromUtf8(tipo)});
        EXPECT_FALSE(leggiLinea(*db, 0).gasolio()) << tipo;
    }
}

TEST_F(LetturaLinea, RigaMancanteEArchivioDanneggiato)
{
    db->execute(QStringLiteral("DELETE FROM ContaKW"));
    // A missing row is an error for one line and for all lines alike; neither call falls back to
    // empty settings.
    EXPECT_THROW(leggiLinea(*db, 0), RigaMancante);
    EXPECT_THROW(leggiLinee(*db), RigaMancante);
}

} // namespace
