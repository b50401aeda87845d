/*
 * Runs ComponiRicerca on texts as a user types them and checks both the statement it composes and
 * the producers that statement finds. The parameterised cases share one archive, filled once for
 * the suite and then only queried, and compare the SQL, the bound values and the codes. The
 * two-word test fills an archive of its own, because it needs first names, and compares the codes
 * in the statement's order. Texts holding %, _, * or an apostrophe show that typed characters
 * travel as bound values and match only themselves.
 */
#include "support/ArchivioProva.h"

#include "foundation/db/Database.h"
#include "foundation/schede/ArchivioSchede.h"

#include <algorithm>
#include <gtest/gtest.h>

namespace {

// The tails stand in the order number, text, no text. The number tail has two placeholders, so one
// typed number is bound twice. perDueParole is not given here, which makes this the registry
// without the two-word form.
const StatementiRicerca Produttori{
    QStringLiteral("SELECT Codice FROM Produttori"),
    QStringLiteral(" WHERE Codice = ? OR CodiceSoggettoSIAN = ? ORDER BY Codice"),
    QStringLiteral(" WHERE Cognome LIKE ? ESCAPE '\\' ORDER BY Cognome, Nome"),
    QStringLiteral(" ORDER BY Codice"),
};

struct CasoRicerca
{
    const char *nome;
    const char *testo;
    const char *coda; // the statement's tail the text picks
    QVariantList parametri;
    std::vector<qint64> trovati; // codes found in the fixture below
};

class Ricerca : public ::testing::TestWithParam<CasoRicerca>
{
protected:
    static void SetUpTestSuite()
    {
        archivio = new ArchivioProva;
        db = new db::DatabasePtr(db::Database::open(archivio->archivioCampagna()));
        const struct
        {
            int codice;
            const char *cognome;
            int sian;
        } righe[] = {{1, "ROSSI", 7},    {7, "BIANCHI", 0}, {2, "ROSSINI", 0}, {3, "10% SCONTO", 0},
                     {4, "100 KG", 0},   {5, "A_B", 0},     {6, "AXB", 0},     {8, "ROS*I", 0},
                     {9, "D'ANGELO", 0}, {10, "ROSA", 0}};
        for (const auto &r : righe)
            (*db)->execute(QStringLiteral("INSERT INTO Produttori (Codice, Cognome, "
                                          "CodiceSoggettoSIAN) VALUES (?, ?, ?)"),
                           {r.codice, QString::fromUtf8(r.cognome), r.sian});
    }
    static void TearDownTestSuite()
    {
        // The connection is released before the archive object whose file it was opened on.
        delete db;
        delete archivio;
    }
    static ArchivioProva *archivio;
    static db::DatabasePtr *db;
};

ArchivioProva *Ricerca::archivio = nullptr;
db::DatabasePtr *Ricerca::db = nullptr;

TEST_P(Ricerca, TestoDigitatoSoloComeValoreLegato)
{
    const auto &c = GetParam();
    const StatementoRicerca s = ComponiRicerca(Produttori, QString::fromUtf8(c.testo));
    // The SQL is compared whole, so typed text pasted into it would fail here even if the right
    // rows came back.
    EXPECT_EQ(s.sql, Produttori.select + QString::fromUtf8(c.coda));
    EXPECT_EQ(s.parametri, c.parametri);

    std::vector<qint64> trovati;
    auto st = (*db)->query(s.sql, s.parametri);
    while (st.next())
        trovati.push_back(st.value(0).toLongLong());
    // The cases list codes in ascending order, while the text tail orders by surname: for "ROS"
    // the statement gives ROSA (10) before ROSSI (1).
    std::sort(trovati.begin(), trovati.end());
    EXPECT_EQ(trovati, c.trovati);
}

const char *PerNumero = " WHERE Codice = ? OR CodiceSoggettoSIAN = ? ORDER BY Codice";
const char *PerTesto = " WHERE Cognome LIKE ? ESCAPE '\\' ORDER BY Cognome, Nome";

// "10%" is bound as 10\%%: the backslash makes the first % a plain character and the last one is
// the prefix wildcard, so 10% SCONTO is found and 100 KG is not. "rossi" finds ROSSI and ROSSINI
// because SQLite's LIKE ignores the case of ASCII letters.
INSTANTIATE_TEST_SUITE_P(
    Casi, Ricerca,
    ::testing::Values(
        // 7 is producer 7's code and producer 1's SIAN number.
        CasoRicerca{"Codice", "7", PerNumero, {qlonglong(7), qlonglong(7)}, {1, 7}},
        CasoRicerca{"ZeriIniziali", "007", PerNumero, {qlonglong(7), qlonglong(7)}, {1, 7}},
        CasoRicerca{"CodiceSenzaRighe", "99", PerNumero, {qlonglong(99), qlonglong(99)}, {}},
        CasoRicerca{"Prefisso", "ROS", PerTesto, {QStringLiteral("ROS%")}, {1, 2, 8, 10}},
        CasoRicerca{
            "MinuscoleComeMaiuscole", "rossi", PerTesto, {QStringLiteral("rossi%")}, {1, 2}},
        CasoRicerca{"PercentualeLetterale", "10%", PerTesto, {QStringLiteral("10\\%%")}, {3}},
        CasoRicerca{"SottolineatoLetterale", "A_", PerTesto, {QStringLiteral("A\\_%")}, {5}},
        CasoRicerca{"AsteriscoLetterale", "ROS*", PerTesto, {QStringLiteral("ROS*%")}, {8}},
        CasoRicerca{"Apostrofo", "D'A", PerTesto, {QStringLiteral("D'A%")}, {9}},
        CasoRicerca{"Vuoto", "", " ORDER BY Codice", {}, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10}},
        CasoRicerca{"SoloSpazi", "  ", " ORDER BY Codice", {}, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10}}),
    [](const auto &caso) { return std::string(caso.param.nome); });

} // namespace

namespace {

// Two words are a surname and a name prefix only where the registry's search gives that form;
// every other registry keeps reading the whole text as a surname prefix.
TEST(RicercaDueParole, CognomeENomeSoloDoveIlRegistroLoPrevede)
{
    ArchivioProva archivio;
    auto db = db::Database::open(archivio.archivioCampagna());
    // Row 4 has both words in its surname, so "ROSSI MAR" tells the two readings apart: read whole
    // it finds 4, split into surname and name it would find 1 and 3.
    const struct
    {
        int codice;
        const char *cognome;
        const char *nome;
    } righe[] = {{1, "ROSSI", "MARIO"},
                 {2, "ROSSI", "LUIGI"},
                 {3, "ROSSINI", "MARTA"},
                 {4, "ROSSI MARIO", "ANNA"},
                 {5, "DE LUCA", "MARIA"}};
    for (const auto &r : righe)
        db->execute(
            QStringLiteral("INSERT INTO Produttori (Codice, Cognome, Nome) VALUES (?, ?, ?)"),
            {r.codice, QString::fromUtf8(r.cognome), QString::fromUtf8(r.nome)});
    // A copy with the extra tail, so that the same rows can be searched with and without the
    // two-word form.
    StatementiRicerca dueParole = Produttori;
    dueParole.perDueParole = QStringLiteral(
        " WHERE Cognome LIKE ? ESCAPE '\\' AND Nome LIKE ? ESCAPE '\\' ORDER BY Cognome, Nome");

    const struct
    {
        const char *testo;
        bool conDueParole;
        std::vector<qint64> trovati; // in the statement's order
    } casi[] = {
        {"ROSSI MARI", true, {1}},
        {"  rossi   ma ", true, {1, 3}}, // both prefixes: ROSSINI MARTA too
        {"ROSS M", true, {1, 3}},
        {"ROSSI L%", true, {}},        // "%" is a plain character
        {"ROSSI", true, {2, 1, 4, 3}}, // one word: the surname prefix only
        {"DE LUCA MARIA", true, {}},   // three words: the whole text as a surname prefix
        {"DE LUCA", true, {}},         // two words: surname "DE", name "LUCA"
        {"ROSSI MAR", false, {4}},     // a registry without the form reads the whole text
        {"12", true, {}},              // a number is still the code
    };
    for (const auto &c : casi) {
        SCOPED_TRACE(c.testo);
        const StatementoRicerca s =
            ComponiRicerca(c.conDueParole ? dueParole : Produttori, QString::fromUtf8(c.testo));
        std::vector<qint64> trovati;
        auto st = db->query(s.sql, s.parametri);
        while (st.next())
            trovati.push_back(st.value(0).toLongLong());
        // Not sorted here, so the ORDER BY is checked too: "ROSSI" gives LUIGI (2) before MARIO
        // (1), then the surnames ROSSI MARIO (4) and ROSSINI (3).
        EXPECT_EQ(trovati, c.trovati);
    }
}

} // namespace
