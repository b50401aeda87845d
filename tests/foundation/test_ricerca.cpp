/*
 * Checks how text typed in a search becomes a LIKE pattern, first as a string and then by what it
 * finds in a real table. FUNZIONI::ModelloLike builds the pattern and FUNZIONI::ClausolaLike
 * supplies the SQL around it. The two must agree on the escape character, which the string cases
 * alone cannot show; the database tests join them in one query.
 */
#include "foundation/FUNZIONI.h"
#include "foundation/db/Database.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

using FUNZIONI::Corrispondenza;

struct CasoModello
{
    // Becomes part of the test's name, so it must be unique and hold only letters and digits.
    const char *nome;
    const char *testo;
    Corrispondenza corrispondenza;
    // Governs "?" as well as "*": when false, both stay ordinary characters.
    bool asteriscoJolly;
    const char *modello;
};

class ModelloLike : public ::testing::TestWithParam<CasoModello>
{
};

TEST_P(ModelloLike, TestoDellUtenteComeModello)
{
    const auto &c = GetParam();
    EXPECT_EQ(FUNZIONI::ModelloLike(QString::fromUtf8(c.testo), c.corrispondenza, c.asteriscoJolly),
              QString::fromUtf8(c.modello));
}

// A typed %, _ or backslash gets a backslash before it, while * and ? turn into % and _ only when
// wildcards are on. The kind of match then adds % at the end (Inizio), on both sides (Ovunque) or
// nowhere (Esatta). So "10%" with Inizio gives 10\%%, an escaped percent followed by the wildcard.
// The apostrophe is left alone because the pattern is bound as a parameter, not pasted into the
// SQL.
INSTANTIATE_TEST_SUITE_P(
    Casi, ModelloLike,
    ::testing::Values(
        CasoModello{"Inizio", "ROSSI", Corrispondenza::Inizio, true, "ROSSI%"},
        CasoModello{"Esatta", "ROSSI", Corrispondenza::Esatta, true, "ROSSI"},
        CasoModello{"Ovunque", "ROSSI", Corrispondenza::Ovunque, true, "%ROSSI%"},
        CasoModello{"Percentuale", "10%", Corrispondenza::Inizio, true, "10\\%%"},
        CasoModello{"Sottolineato", "A_B", Corrispondenza::Inizio, true, "A\\_B%"},
        CasoModello{"BarraRovescia", "C:\\X", Corrispondenza::Esatta, true, "C:\\\\X"},
        CasoModello{"AsteriscoJolly", "ROS*I", Corrispondenza::Inizio, true, "ROS%I%"},
        CasoModello{"AsteriscoLetterale", "ROS*I", Corrispondenza::Inizio, false, "ROS*I%"},
        CasoModello{"InterrogativoJolly", "ROSS?", Corrispondenza::Inizio, true, "ROSS_%"},
        CasoModello{"InterrogativoLetterale", "ROSS?", Corrispondenza::Esatta, false, "ROSS?"},
        CasoModello{"JollyEPercentuale", "*10%?", Corrispondenza::Esatta, true, "%10\\%_"},
        CasoModello{"SoloAsterisco", "*", Corrispondenza::Esatta, true, "%"},
        CasoModello{"Vuoto", "", Corrispondenza::Inizio, true, "%"},
        CasoModello{"Apostrofo", "D'ANGELO", Corrispondenza::Inizio, true, "D'ANGELO%"}),
    [](const auto &caso) { return std::string(caso.param.nome); });

// What the database finds with the pattern: the escapes are the ones its ESCAPE clause reads.
class RicercaNelDatabase : public ::testing::Test
{
protected:
    void SetUp() override
    {
        archivio = db::Database::open(dir.filePath(QStringLiteral("r.tvr")),
                                      db::Database::OpenMode::Create);
        archivio->execute(QStringLiteral("CREATE TABLE T (Nome TEXT)"));
        for (const char *nome : {"ROSSI", "ROSSINI", "rossetti", "10% SCONTO", "100 KG", "A_B",
                                 "AXB", "C:\\X", "ROS*I", "D'ANGELO"})
            archivio->execute(QStringLiteral("INSERT INTO T VALUES (?)"),
                              {QString::fromUtf8(nome)});
        // LIKE on NULL is not true, so this row is not found even by "%". It is why "*" finds 10
        // rows out of 11.
        archivio->execute(QStringLiteral("INSERT INTO T VALUES (NULL)"));
    }

    // Runs the search and returns the names found. ORDER BY makes the lists comparable, and it
    // puts capitals before small letters: "rossetti" comes after "ROSSINI", and "AXB" before
    // "A_B".
    QStringList trova(const QString &testo, Corrispondenza c, bool jolly = true)
    {
        QStringList r;
        db::Statement st = archivio->query(QStringLiteral("SELECT Nome FROM T WHERE Nome") +
                                               QLatin1String(FUNZIONI::ClausolaLike) +
                                               QStringLiteral(" ORDER BY Nome"),
                                           {FUNZIONI::ModelloLike(testo, c, jolly)});
        while (st.next())
            r << st.value(0).toString();
        return r;
    }

    // Declared before archivio so that it is destroyed after it: the folder is removed once the
    // fixture has let go of the database.
    QTemporaryDir dir;
    db::DatabasePtr archivio;
};

TEST_F(RicercaNelDatabase, ICaratteriSpecialiTrovanoSoloSeStessi)
{
    // Without the escape the pattern would be 10%% and would find "100 KG" too.
    EXPECT_EQ(trova(QStringLiteral("10%"), Corrispondenza::Inizio),
              QStringList{QStringLiteral("10% SCONTO")});
    // An unescaped "_" would also match "AXB".
    EXPECT_EQ(trova(QStringLiteral("A_B"), Corrispondenza::Esatta), QStringList{"A_B"});
    EXPECT_EQ(trova(QStringLiteral("C:\\X"), Corrispondenza::Esatta), QStringList{"C:\\X"});
    EXPECT_EQ(trova(QStringLiteral("D'ANGELO"), Corrispondenza::Inizio), QStringList{"D'ANGELO"});
}

TEST_F(RicercaNelDatabase, AsteriscoEInizioDelCognome)
{
    // The case of ASCII letters is ignored, as the search boxes always did.
    EXPECT_EQ(trova(QStringLiteral("ross"), Corrispondenza::Inizio),
              (QStringList{"ROSSI", "ROSSINI", "rossetti"}));
    // The pattern is ROS%I: the star also stands for "S", "SIN" and "sett", and matches the stored
    // "*" itself.
    EXPECT_EQ(trova(QStringLiteral("ROS*I"), Corrispondenza::Esatta),
              (QStringList{"ROS*I", "ROSSI", "ROSSINI", "rossetti"}));
    // With wildcards off the star is a plain character, so just the name that contains it is
    // found.
    EXPECT_EQ(trova(QStringLiteral("ROS*I"), Corrispondenza::Esatta, false), QStringList{"ROS*I"});
    EXPECT_EQ(trova(QStringLiteral("SCONTO"), Corrispondenza::Ovunque), QStringList{"10% SCONTO"});
    // "?" is any one character, while a typed "_" stays itself.
    EXPECT_EQ(trova(QStringLiteral("ross?"), Corrispondenza::Esatta), QStringList{"ROSSI"});
    // The typed "?" becomes an unescaped "_", so both middle characters match, unlike the typed
    // "A_B" in the test above.
    EXPECT_EQ(trova(QStringLiteral("A?B"), Corrispondenza::Esatta), (QStringList{"AXB", "A_B"}));
    // "*" alone, as a filter that lists everything: every row with a name.
    EXPECT_EQ(trova(QStringLiteral("*"), Corrispondenza::Esatta).size(), 10);
}

} // namespace
