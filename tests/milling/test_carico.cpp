/*
 * Tests the intake of olives, from reading single fields to storing a lot with its weighing. The
 * readers and Controllo() are tried on tables of cases without touching stored rows, while the
 * proposals and Salva() run on a season archive emptied before each test. Salva() fills in missing
 * numbers, checks the form, asks again when a weighing number is taken and writes two tables as
 * one unit. Its result tells apart a refused check, a cancelled question and a database error, and
 * the tests count rows after each to show that nothing was left half stored.
 */
#include "support/ArchivioProva.h"
#include "support/MessaggiScriptati.h"

#include "foundation/Ambiente.h"
#include "foundation/Parametri.h"
#include "foundation/db/Database.h"
#include "foundation/upgrade/AggiornamentoDB.h"
#include "lots/ContestoLotto.h"
#include "milling/CaricoOlive.h"

#include <gtest/gtest.h>

using namespace CaricoOlive;

namespace {

// Compared word for word with what Salva() asks when a weighing number is taken, so the odd
// wording has to match the production text exactly.
const QString DomandaPesata = QStringLiteral(
    "Il numero di pesata esiste inserito già presente in archivio. Inserire nuovo numero di "
    "pesata :");

// The scripted messages, also keeping the proposal each input box showed.
class MessaggiConProposta : public MessaggiScriptati
{
public:
    // The proposal is recorded before the scripted answer is taken, so it is kept even when the
    // script answers with a cancel.
    std::optional<QString> input(const QString &richiesta, const QString &titolo,
                                 const QString &predefinito) override
    {
        proposte << predefinito;
        return MessaggiScriptati::input(richiesta, titolo, predefinito);
    }
    QStringList proposte;
};

// Shared ground for the tests that need a database: a fresh archive, parameters and scripted
// messages for each test, since GoogleTest builds a new fixture object every time.
class CaricoTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        db = db::Database::open(archivio.archivioCampagna());
        // Both tables must be empty, because the proposals are derived from the numbers already
        // stored and the tests count rows from zero.
        db->execute(QStringLiteral("DELETE FROM Movimenti"));
        db->execute(QStringLiteral("DELETE FROM Movimenti_Carico"));
        parametri.carica(*db);
        parametri.imposta(QStringLiteral("CampagnaOlearia"), QStringLiteral("2024/2025"));
        // A null step makes the proposal advance by one. Tests of other steps set their own value
        // after this.
        parametri.imposta(QStringLiteral("PassoPesata"), QVariant());
        // At least one olive kind has to be named here, otherwise a form without a kind would get
        // the longer refusal that points to the parameters.
        parametri.imposta(QStringLiteral("TipoOliveA"), QStringLiteral("NORMALI"));
        // The fixed time is what the save test later finds in OraEntrata, as 09:30:00. The clock
        // is shared by the process, hence the reset in TearDown().
        Ambiente::impostaOrologio([] { return QDateTime(QDate(2024, 11, 15), QTime(9, 30)); });
    }
    void TearDown() override { Ambiente::ripristinaOrologio(); }

    // A form that Salva() accepts as it stands. The weighing and note numbers are left empty on
    // purpose, so that Salva() proposes them; a test calling Controllo() directly must fill them
    // in, because that check refuses empty ones.
    static Dati dati()
    {
        Dati d;
        d.produttore = 12;
        d.dataEntrata = QStringLiteral("15/11/2024");
        d.kgOlive = QStringLiteral("1250");
        d.provProduzione = QStringLiteral("LE");
        d.tipoOliveTesto = QStringLiteral("NORMALI");
        return d;
    }

    // Writes a weighing without a lot, which is enough for ProponiPesata(): it looks at the
    // numbers and days in Movimenti_Carico.
    void pesata(double numero, const QDate &giorno)
    {
        db->execute(QStringLiteral("INSERT INTO Movimenti_Carico (NPesata, \"Data Entrata\") "
                                   "VALUES (?, ?)"),
                    {numero, giorno});
    }

    int conta(const char *tabella)
    {
        // A table name cannot be a bound parameter, so it is placed in the text; callers pass
        // literals.
        return db->scalar(QStringLiteral("SELECT COUNT(*) FROM %1").arg(QLatin1String(tabella)))
            .toInt();
    }

    ArchivioProva archivio;
    db::DatabasePtr db;
    ContestoParametri parametri;
    MessaggiConProposta messaggi;
};

// --- Readers ---

struct CasoKg
{
    const char *nome;
    const char *testo;
    // No value means that the reader must refuse the text.
    std::optional<qint64> kg;
};

class KgOliveTest : public ::testing::TestWithParam<CasoKg>
{
};

TEST_P(KgOliveTest, WholeKilogramsFromOneToTheLotLimit)
{
    EXPECT_EQ(KgOlive(QString::fromUtf8(GetParam().testo)), GetParam().kg);
}

// The point has two readings, settled by the digits after it: "1.500" is 1500 with a thousands
// separator, while "1250.5" is a fraction and is refused. A decimal part of zero is harmless, so
// "1250,0" gives 1250. The limit is inclusive: 1.000.000 passes and 1000001 does not.
INSTANTIATE_TEST_SUITE_P(
    Casi, KgOliveTest,
    ::testing::Values(CasoKg{"Intero", "1250", 1250}, CasoKg{"Migliaia", "1.500", 1500},
                      CasoKg{"ZeroDecimali", "1250,0", 1250},
                      // A fraction is refused, with either separator, never rounded.
                      CasoKg{"FrazioneVirgola", "1250,5", std::nullopt},
                      CasoKg{"FrazionePunto", "1250.5", std::nullopt},
                      CasoKg{"Decimale", "99,7", std::nullopt}, CasoKg{"Zero", "0", std::nullopt},
                      CasoKg{"Negativo", "-5", std::nullopt},
                      CasoKg{"Limite", "1.000.000", 1000000},
                      CasoKg{"OltreIlLimite", "1000001", std::nullopt},
                      CasoKg{"Assurdo", "99.999.999.999.999", std::nullopt},
                      CasoKg{"Vuoto", "", std::nullopt}, CasoKg{"Testo", "abc", std::nullopt}),
    [](const auto &caso) { return std::string(caso.param.nome); });

// The five basket boxes as typed, and the single text expected from them.
struct CasoCestelli
{
    const char *nome;
    std::array<const char *, 5> caselle;
    const char *elenco;
};

class CestelliTest : public ::testing::TestWithParam<CasoCestelli>
{
};

TEST_P(CestelliTest, FirstAsTypedThenNumericOnes)
{
    std::array<QString, 5> c;
    for (int i = 0; i < 5; ++i)
        c[i] = QString::fromUtf8(GetParam().caselle[i]);
    EXPECT_EQ(ElencoCestelli(c), QString::fromUtf8(GetParam().elenco));
}

// The first box is copied even when empty, and each later box adds a comma and its text only if it
// is a number. So an empty first box followed by 5 gives ",5", with the leading comma kept, while
// "x" in the second box vanishes and 1, 2, 3, 4 close up. Five empty boxes give an empty text, not
// a row of commas.
INSTANTIATE_TEST_SUITE_P(
    Casi, CestelliTest,
    ::testing::Values(CasoCestelli{"VuotoInMezzo", {"12", "", "14", "", ""}, "12,14"},
                      CasoCestelli{"PrimoVuoto", {"", "5", "", "", ""}, ",5"},
                      CasoCestelli{"SoloPrimo", {"3", "", "", "", ""}, "3"},
                      CasoCestelli{"TestoSaltato", {"1", "x", "2", "3", "4"}, "1,2,3,4"},
                      CasoCestelli{"Nessuno", {"", "", "", "", ""}, ""}),
    [](const auto &caso) { return std::string(caso.param.nome); });

// --- Proposals ---

TEST_F(CaricoTest, FirstIntakeOfTheSeasonProposesOne)
{
    // With no rows there is no highest number to add to, and both proposals must fall back to 1.
    EXPECT_EQ(ProponiNBC(*db, {}), QStringLiteral("1"));
    EXPECT_EQ(ProponiPesata(*db, {}, parametri), QStringLiteral("1"));
}

TEST_F(CaricoTest, IntakeNoteFollowsTheHighestAndATypedOneIsKept)
{
    // The highest value is 7.6 and the expected proposal is 8: the fraction is dropped before or
    // after adding one, as rounding would give 9. The NULL row must not disturb the maximum.
    db->execute(QStringLiteral("INSERT INTO Movimenti (NBC) VALUES (7.6), (3), (NULL)"));
    EXPECT_EQ(ProponiNBC(*db, {}), QStringLiteral("8"));
    // Blanks alone count as nothing typed, so the proposal is made as for an empty box.
    EXPECT_EQ(ProponiNBC(*db, QStringLiteral("  ")), QStringLiteral("8"));
    EXPECT_EQ(ProponiNBC(*db, QStringLiteral("42")), QStringLiteral("42"));
    // A typed text that is no number is left for the checks to refuse, never replaced.
    EXPECT_EQ(ProponiNBC(*db, QStringLiteral("B-12/2026")), QStringLiteral("B-12/2026"));
}

struct CasoPasso
{
    const char *nome;
    QVariant passo;
    const char *attesa;
};

// Takes only the parameter interface as its second base, because CaricoTest already derives from
// ::testing::Test and TestWithParam would bring in that base a second time.
class PassoPesataTest : public CaricoTest, public ::testing::WithParamInterface<CasoPasso>
{
};

TEST_P(PassoPesataTest, LatestDaysLastWeighingPlusTheStep)
{
    pesata(120, QDate(2024, 11, 14));
    // an earlier day does not move the proposal, however high its number
    pesata(500, QDate(2024, 11, 10));
    // Inserted after 120 on the same day, so the test tells the highest number of the day from the
    // last row written: the base stays 120.
    pesata(119, QDate(2024, 11, 14));
    parametri.imposta(QStringLiteral("PassoPesata"), GetParam().passo);
    EXPECT_EQ(ProponiPesata(*db, {}, parametri), QString::fromUtf8(GetParam().attesa));
}

// Starting from 120, a step of 10 gives 130. An empty step and a step of 0 both act as 1 and give
// 121, so the proposal never repeats the number just used.
INSTANTIATE_TEST_SUITE_P(Passi, PassoPesataTest,
                         ::testing::Values(CasoPasso{"Dieci", 10, "130"},
                                           CasoPasso{"Vuoto", QVariant(), "121"},
                                           CasoPasso{"Zero", 0, "121"}),
                         [](const auto &caso) { return std::string(caso.param.nome); });

TEST_F(CaricoTest, TypedWeighingNumberKeptUnlessZeroOrEmpty)
{
    // The stored 120 makes a proposal recognisable: 121 means that the typed text was replaced,
    // anything else that it was kept. "P-7" is kept although it is no number, which leaves the
    // refusal to Controllo().
    pesata(120, QDate(2024, 11, 14));
    EXPECT_EQ(ProponiPesata(*db, QStringLiteral("77"), parametri), QStringLiteral("77"));
    EXPECT_EQ(ProponiPesata(*db, QStringLiteral("0"), parametri), QStringLiteral("121"));
    EXPECT_EQ(ProponiPesata(*db, QStringLiteral(""), parametri), QStringLiteral("121"));
    EXPECT_EQ(ProponiPesata(*db, QStringLiteral("P-7"), parametri), QStringLiteral("P-7"));
}

// --- Checks ---

struct CasoControllo
{
    const char *nome;
    std::function<void(Dati &)> guasta;
    const char *messaggio;
};

class ControlloTest : public CaricoTest, public ::testing::WithParamInterface<CasoControllo>
{
};

TEST_P(ControlloTest, FirstFailureGivesItsMessage)
{
    Dati d = dati();
    // Controllo() gets no database and so cannot propose numbers. Without these two values the
    // complete form would be refused as well.
    d.nPesata = QStringLiteral("5");
    d.nbc = QStringLiteral("3");
    GetParam().guasta(d);
    QString msg;
    const bool ok = Controllo(d, msg, parametri);
    // The result and the text are checked together: success must leave the message empty, and a
    // failure must give exactly the expected sentence.
    EXPECT_EQ(ok, GetParam().messaggio == nullptr);
    EXPECT_EQ(msg, GetParam().messaggio ? QString::fromUtf8(GetParam().messaggio) : QString());
}

// Each case alters one field, so its message can be traced to that field; only the last one clears
// two, to show which is reported first. The two bad dates fail for different reasons: 15/11/2023
// exists but lies outside the 2024/2025 season, while 31/02/2024 is no day at all. Texts that are
// not numbers, fractions and values below 1 get different sentences, each quoting what was typed.
INSTANTIATE_TEST_SUITE_P(
    Controlli, ControlloTest,
    ::testing::Values(
        CasoControllo{"Completo", [](Dati &) {}, nullptr},
        CasoControllo{"DataFuoriCampagna",
                      [](Dati &d) { d.dataEntrata = QStringLiteral("15/11/2023"); },
                      "Data di Carico non valida"},
        CasoControllo{"DataNonValida",
                      [](Dati &d) { d.dataEntrata = QStringLiteral("31/02/2024"); },
                      "Data di Carico non valida"},
        CasoControllo{"KgVuoti", [](Dati &d) { d.kgOlive.clear(); },
                      "Inserire quantità di olive da caricare"},
        CasoControllo{"KgPuntoDecimale", [](Dati &d) { d.kgOlive = QStringLiteral("1250.5"); },
                      "Il campo \"Quantità (Kg)\" accetta solo chili interi, senza decimali: "
                      "correggere \"1250.5\"."},
        CasoControllo{"KgVirgolaDecimale", [](Dati &d) { d.kgOlive = QStringLiteral("1250,5"); },
                      "Il campo \"Quantità (Kg)\" accetta solo chili interi, senza decimali: "
                      "correggere \"1250,5\"."},
        CasoControllo{"KgTesto", [](Dati &d) { d.kgOlive = QStringLiteral("mille"); },
                      "Il campo \"Quantità (Kg)\" accetta solo un numero intero, scritto in "
                      "cifre: correggere \"mille\"."},
        CasoControllo{"KgZero", [](Dati &d) { d.kgOlive = QStringLiteral("0"); },
                      "Il campo \"Quantità (Kg)\" non accetta numeri minori di 1: correggere "
                      "\"0\"."},
        CasoControllo{"KgNegativi", [](Dati &d) { d.kgOlive = QStringLiteral("-10"); },
                      "Il campo \"Quantità (Kg)\" non accetta numeri minori di 1: correggere "
                      "\"-10\"."},
        CasoControllo{"KgOltreIlLimite",
                      [](Dati &d) { d.kgOlive = QStringLiteral("99999999999999"); },
                      "Un lotto non può superare 1.000.000 kg di olive: correggere il campo "
                      "\"Quantità (Kg)\"."},
        CasoControllo{"PesataVuota", [](Dati &d) { d.nPesata.clear(); },
                      "Inserire numero scontrino di pesata"},
        CasoControllo{"PesataDecimale", [](Dati &d) { d.nPesata = QStringLiteral("5,5"); },
                      "Il campo \"Numero Pesata\" accetta solo numeri interi, senza decimali: "
                      "correggere \"5,5\"."},
        CasoControllo{"PesataNegativa", [](Dati &d) { d.nPesata = QStringLiteral("-500"); },
                      "Il campo \"Numero Pesata\" non accetta numeri minori di 1: correggere "
                      "\"-500\"."},
        CasoControllo{"BollaVuota", [](Dati &d) { d.nbc.clear(); },
                      "Inserire numero bolletta di pesata"},
        CasoControllo{"BollaTesto", [](Dati &d) { d.nbc = QStringLiteral("B-12/2026"); },
                      "Il campo \"Numero Bolla di carico\" accetta solo un numero intero, "
                      "scritto in cifre: correggere \"B-12/2026\"."},
        CasoControllo{"BollaDecimale", [](Dati &d) { d.nbc = QStringLiteral("3,2"); },
                      "Il campo \"Numero Bolla di carico\" accetta solo numeri interi, senza "
                      "decimali: correggere \"3,2\"."},
        CasoControllo{"BollaNegativa", [](Dati &d) { d.nbc = QStringLiteral("-500"); },
                      "Il campo \"Numero Bolla di carico\" non accetta numeri minori di 1: "
                      "correggere \"-500\"."},
        CasoControllo{"CompensoTesto", [](Dati &d) { d.euro = QStringLiteral("dieci"); },
                      "Il campo \"Corr. (Euro)\" accetta solo un numero (cifre, con la virgola "
                      "o il punto per i decimali): correggere \"dieci\"."},
        CasoControllo{"CompensoPunto", [](Dati &d) { d.kgOlio = QStringLiteral("12.5"); }, nullptr},
        CasoControllo{"TipoOlive", [](Dati &d) { d.tipoOliveTesto.clear(); },
                      "Specificare il tipo di Olive"},
        CasoControllo{"Provincia", [](Dati &d) { d.provProduzione = QStringLiteral("  "); },
                      "Inserire provincia di produzione delle olive caricate"},
        // the order: the date before everything else
        CasoControllo{"Ordine",
                      [](Dati &d) {
                          d.dataEntrata.clear();
                          d.kgOlive.clear();
                      },
                      "Data di Carico non valida"}),
    [](const auto &caso) { return std::string(caso.param.nome); });

// A new archive names no olive kind: the refusal says where they are named.
TEST_F(CaricoTest, TipoOliveMaiIndicatiDiceDoveIndicarli)
{
    Dati d = dati();
    d.nPesata = QStringLiteral("5");
    d.nbc = QStringLiteral("3");
    d.tipoOliveTesto.clear();
    // The same empty kind is refused twice. With TIPO A named the user only has to choose one, so
    // the short message is enough; with neither named there is nothing to choose, and the message
    // must say where to name them.
    for (const bool nominati : {true, false}) {
        SCOPED_TRACE(nominati);
        parametri.imposta(QStringLiteral("TipoOliveA"),
                          nominati ? QVariant(QStringLiteral("NORMALI")) : QVariant());
        // A single blank must count as not named. If it passed for a description, the second pass
        // would get the short message.
        parametri.imposta(QStringLiteral("TipoOliveB"), nominati ? QVariant() : QVariant(" "));
        QString msg;
        EXPECT_FALSE(Controllo(d, msg, parametri));
        EXPECT_EQ(msg, nominati ? QStringLiteral("Specificare il tipo di Olive")
                                : QStringLiteral("Specificare il tipo di Olive: i tipi di olive "
                                                 "non sono ancora stati indicati. Indicarli in "
                                                 "Parametri > Parametri di base, scheda "
                                                 "\"Olive\", colonna \"Descrizione\" delle "
                                                 "righe TIPO 1 e TIPO 2, poi riaprire il carico."));
    }
}

// --- Save ---

TEST_F(CaricoTest, StoresTheLotAndItsWeighingTogether)
{
    Dati d = dati();
    // Here the point separates thousands, so 1234 kg must reach the result, the lot and the
    // weighing alike.
    d.kgOlive = QStringLiteral("1.234");
    d.cestelli[0] = QStringLiteral("7");
    d.qualitaOliveID = 2;
    d.euro = QStringLiteral("12.5"); // the point as decimal separator, as the comma
    // The form is passed by reference and is changed: the numbers that Salva() proposed are in it
    // afterwards, which the checks on nbc and nPesata rely on.
    const Esito e = Salva(*db, d, parametri, messaggi);
    ASSERT_TRUE(e.salvato());
    EXPECT_EQ(e.kgOlive, 1234);
    EXPECT_EQ(d.nbc, QStringLiteral("1"));
    EXPECT_EQ(d.nPesata, QStringLiteral("1"));

    db::Statement l = db->query(
        QStringLiteral("SELECT ClienteID, \"Kg Olive\", Stato, ModelloF, IDTerreno, BIO, "
                       "TipoOlive, Cestelli, \"Numero Pesata\", NBC, \"Data Entrata\", "
                       "OraEntrata, CorrispettivoManualeDenaro, OliveAcquistate, QualitaOliveID "
                       "FROM Movimenti WHERE NMovimento = ?"),
        {e.nMovimento});
    ASSERT_TRUE(l.next());
    EXPECT_EQ(l.value(0).toInt(), 12);
    EXPECT_EQ(l.value(1).toDouble(), 1234);
    EXPECT_EQ(l.value(2).toString(), QStringLiteral("CARICATO"));
    EXPECT_EQ(l.value(3).toString(), QStringLiteral("NESSUNO"));
    // No land was chosen on the form, and the lot then carries -1.
    EXPECT_EQ(l.value(4).toInt(), -1);
    // The organic flag follows the olive kind: kind 0 gives 0 here, and the next test shows kind 1
    // giving 1.
    EXPECT_EQ(l.value(5).toInt(), 0);
    EXPECT_EQ(l.value(6).toInt(), 0);
    EXPECT_EQ(l.value(7).toString(), QStringLiteral("7"));
    EXPECT_EQ(l.value(8).toInt(), 1);
    EXPECT_EQ(l.value(9).toInt(), 1);
    // Only the beginning is compared, so the check holds whether or not a time follows the day in
    // the stored text.
    EXPECT_TRUE(l.value(10).toString().startsWith(QStringLiteral("2024-11-15")));
    EXPECT_TRUE(l.value(11).toString().contains(QStringLiteral("09:30:00")));
    EXPECT_DOUBLE_EQ(l.value(12).toDouble(), 12.5);
    EXPECT_EQ(l.value(13).toInt(), 0);
    EXPECT_EQ(l.value(14).toInt(), 2);

    db::Statement p = db->query(
        QStringLiteral("SELECT NPesata, CodProduttore, \"Kg Olive\", Cestello1, Cestello2, "
                       "NRicevutaCaricoOlive, Prov, QualitaOliveID, Molisci, Molito, "
                       "\"Data Entrata\" FROM Movimenti_Carico WHERE Nmovimento = ?"),
        {e.nMovimento});
    ASSERT_TRUE(p.next());
    EXPECT_EQ(p.value(0).toInt(), 1);
    EXPECT_EQ(p.value(1).toInt(), 12);
    EXPECT_EQ(p.value(2).toDouble(), 1234); // the same whole kilograms as the lot
    EXPECT_EQ(p.value(3).toInt(), 7);
    // An empty basket box is stored as NULL rather than as 0, which would read as a basket number.
    EXPECT_TRUE(p.value(4).isNull());
    EXPECT_EQ(p.value(5).toInt(), 1);
    EXPECT_EQ(p.value(6).toString(), QStringLiteral("LE"));
    EXPECT_EQ(p.value(7).toInt(), 2);
    EXPECT_EQ(p.value(8).toInt(), 0);
    EXPECT_EQ(p.value(9).toInt(), 0);
    // Both rows must carry the same entry date in the same form, so the values are compared
    // directly.
    EXPECT_EQ(p.value(10), l.value(10));
    // One save writes exactly one weighing for the lot.
    EXPECT_FALSE(p.next());
}

TEST_F(CaricoTest, SecondKindIsOrganicAndTheMillsOwnLotHasProducerZero)
{
    Dati d = dati();
    d.produttore = 0;
    // This one field drives two columns, TipoOlive and BIO, which are both expected to be 1.
    d.tipoOlive = 1;
    d.terreno = 44;
    const Esito e = Salva(*db, d, parametri, messaggi);
    ASSERT_TRUE(e.salvato());
    // The join returns a row only if the weighing points to the new lot, so a missing or wrongly
    // linked weighing fails at next().
    db::Statement l = db->query(
        QStringLiteral("SELECT m.TipoOlive, m.BIO, m.IDTerreno, m.ClienteID, c.CodProduttore "
                       "FROM Movimenti m JOIN Movimenti_Carico c ON c.Nmovimento = m.NMovimento "
                       "WHERE m.NMovimento = ?"),
        {e.nMovimento});
    ASSERT_TRUE(l.next());
    EXPECT_EQ(l.value(0).toInt(), 1);
    EXPECT_EQ(l.value(1).toInt(), 1);
    EXPECT_EQ(l.value(2).toInt(), 44);
    EXPECT_EQ(l.value(3).toInt(), 0);
    EXPECT_EQ(l.value(4).toInt(), 0);
}

TEST_F(CaricoTest, RefusedCheckStoresNothing)
{
    Dati d = dati();
    // An empty quantity cannot be filled in by a proposal, unlike the two numbers, so the save has
    // to stop here.
    d.kgOlive.clear();
    EXPECT_EQ(Salva(*db, d, parametri, messaggi).stato, Esito::Stato::Rifiutato);
    EXPECT_TRUE(messaggi.contiene(QStringLiteral("Inserire quantità di olive da caricare")));
    EXPECT_EQ(conta("Movimenti"), 0);
    EXPECT_EQ(conta("Movimenti_Carico"), 0);
}

// What the walk met at the intake: an absurd quantity, a negative note number, a fraction
// and a note number in letters are each refused naming their box; nothing is stored and the
// typed note is not replaced by a proposal.
TEST_F(CaricoTest, AbsurdNegativeFractionalOrTextFiguresAreRefusedAndNothingIsStored)
{
    // Each row spoils one figure. An empty nbc leaves the number to be proposed, and parte is the
    // fragment of the message that names the cause.
    struct
    {
        const char *nome;
        const char *kg;
        const char *nbc;
        const char *parte;
    } casi[] = {
        {"assurdo", "99.999.999.999.999", "", "non può superare 1.000.000 kg"},
        {"bollaNegativa", "1250", "-500", "\"Numero Bolla di carico\" non accetta numeri minori"},
        {"frazione", "1250,5", "", "accetta solo chili interi"},
        {"frazionePunto", "1250.5", "", "accetta solo chili interi"},
        {"bollaTesto", "1250", "B-12/2026", "correggere \"B-12/2026\""},
    };
    for (const auto &c : casi) {
        SCOPED_TRACE(c.nome);
        Dati d = dati();
        d.kgOlive = QString::fromUtf8(c.kg);
        d.nbc = QString::fromUtf8(c.nbc);
        EXPECT_EQ(Salva(*db, d, parametri, messaggi).stato, Esito::Stato::Rifiutato);
        EXPECT_TRUE(messaggi.contiene(QString::fromUtf8(c.parte)));
        // Exactly one message: the save stops at the first failure and asks nothing further.
        EXPECT_EQ(messaggi.messaggi.size(), 1u);
        // The messages object lives through the whole loop, so without this the count in the next
        // pass would include the earlier refusals.
        messaggi.pulisci();
        // Only a typed number can be compared, since an empty one may have been replaced by a
        // proposal before the refusal.
        if (!QString::fromUtf8(c.nbc).isEmpty()) {
            EXPECT_EQ(d.nbc, QString::fromUtf8(c.nbc));
        }
        EXPECT_EQ(conta("Movimenti"), 0);
        EXPECT_EQ(conta("Movimenti_Carico"), 0);
    }
}

TEST_F(CaricoTest, PointOrCommaAndTheLimitItselfAreStored)
{
    // Four spellings of one million: with and without thousands points, and with a zero decimal
    // after either separator. All must pass, because the limit itself is still allowed.
    for (const char *kg : {"1.000.000", "1000000", "1000000,0", "1000000.0"}) {
        SCOPED_TRACE(kg);
        // Each spelling starts from empty tables, so no pass depends on what the one before it
        // stored.
        db->execute(QStringLiteral("DELETE FROM Movimenti"));
        db->execute(QStringLiteral("DELETE FROM Movimenti_Carico"));
        Dati d = dati();
        d.kgOlive = QString::fromUtf8(kg);
        const Esito e = Salva(*db, d, parametri, messaggi);
        ASSERT_TRUE(e.salvato());
        EXPECT_EQ(e.kgOlive, KgMassimiLotto);
    }
}

TEST_F(CaricoTest, TakenNumberAskedAgainAndStoredUnderTheAnswer)
{
    Dati primo = dati();
    primo.nPesata = QStringLiteral("50");
    // The first save meets no taken number and so needs no scripted answer. It only occupies
    // number 50.
    ASSERT_TRUE(Salva(*db, primo, parametri, messaggi).salvato());
    Dati d = dati();
    d.nPesata = QStringLiteral("50");
    // The answer must be queued before Salva(), which opens the input box during the call.
    messaggi.digita(QStringLiteral("60"));
    const Esito e = Salva(*db, d, parametri, messaggi);
    ASSERT_TRUE(e.salvato());
    ASSERT_EQ(messaggi.messaggi.size(), 1u);
    EXPECT_EQ(messaggi.messaggi[0].titolo, QStringLiteral("Numero Pesata"));
    EXPECT_TRUE(messaggi.contiene(DomandaPesata));
    // The box offers 51, the day's highest number plus a step of one, but the answer 60 wins over
    // it. Both the form and the stored lot must then show 60.
    EXPECT_EQ(messaggi.proposte, QStringList{QStringLiteral("51")});
    EXPECT_EQ(d.nPesata, QStringLiteral("60"));
    EXPECT_EQ(db->scalar(QStringLiteral("SELECT \"Numero Pesata\" FROM Movimenti "
                                        "WHERE NMovimento = ?"),
                         {e.nMovimento})
                  .toInt(),
              60);
    EXPECT_EQ(conta("Movimenti"), 2);
    EXPECT_EQ(conta("Movimenti_Carico"), 2);
}

TEST_F(CaricoTest, TakenNumberCancelledStoresNothing)
{
    Dati primo = dati();
    primo.nPesata = QStringLiteral("50");
    ASSERT_TRUE(Salva(*db, primo, parametri, messaggi).salvato());
    // A closed box gives no value, while a confirmed empty box gives an empty text. Both must
    // count as a cancel, rather than as a request for a new proposal.
    for (const std::optional<QString> &risposta :
         {std::optional<QString>(), std::optional<QString>(QString())}) {
        Dati d = dati();
        d.nPesata = QStringLiteral("50");
        messaggi.digita(risposta);
        EXPECT_EQ(Salva(*db, d, parametri, messaggi).stato, Esito::Stato::Annullato);
        EXPECT_TRUE(messaggi.contiene(DomandaPesata));
        // The one row left is the lot that took number 50 first; the second lot has left nothing.
        EXPECT_EQ(conta("Movimenti"), 1);
        EXPECT_EQ(conta("Movimenti_Carico"), 1);
    }
}

TEST_F(CaricoTest, UniqueIndexRefusesASecondLotWithTheSameWeighingNumber)
{
    // Writes straight to the table, so it is the database index that refuses the duplicate and not
    // the check made by Salva().
    db->execute(QStringLiteral("INSERT INTO Movimenti (\"Numero Pesata\") VALUES (9)"));
    try {
        db->execute(QStringLiteral("INSERT INTO Movimenti (\"Numero Pesata\") VALUES (9)"));
        // Reached only if the second insert went through, in which case the catch block would be
        // skipped and the test would otherwise pass.
        FAIL() << "duplicate stored";
    } catch (const db::DbError &e) {
        EXPECT_TRUE(e.isUniqueViolation());
    }
}

// An archive whose lots already repeat a weighing number still opens, with a plain index, and
// the intake's own check still refuses a taken number there.
TEST(IndicePesata, RepeatedNumbersKeepAPlainIndexAndTheIntakeStillChecks)
{
    ArchivioProva archivio;
    {
        // The inner block lets go of this database handle before the upgrade below opens the same
        // file.
        auto d = db::Database::open(archivio.archivioCampagna());
        // The unique index has to go first, or it would refuse the second 5 and the situation
        // could not be set up.
        d->execute(QStringLiteral("DROP INDEX IX_Movimenti_NumeroPesata"));
        d->execute(QStringLiteral("INSERT INTO Movimenti (\"Numero Pesata\") VALUES (5), (5)"));
    }
    const auto r = AggiornamentoDB::AggiornaFrantoio(archivio.archivioCampagna());
    ASSERT_EQ(r.esito, AggiornamentoDB::Esito::GiaAggiornato) << r.messaggio.toStdString();
    // The archive counts as up to date, yet the caller is told about the index through a single
    // note that names it.
    ASSERT_EQ(r.note.size(), 1);
    EXPECT_TRUE(r.note[0].contains(QStringLiteral("IX_Movimenti_NumeroPesata")));

    auto d = db::Database::open(archivio.archivioCampagna());
    // The index exists again under its old name. It cannot be a unique one, since the table still
    // holds 5 twice.
    EXPECT_EQ(d->scalar(QStringLiteral("SELECT COUNT(*) FROM sqlite_master WHERE name = "
                                       "'IX_Movimenti_NumeroPesata'"))
                  .toInt(),
              1);
    ContestoParametri parametri;
    parametri.carica(*d);
    parametri.imposta(QStringLiteral("CampagnaOlearia"), QStringLiteral("2024/2025"));
    MessaggiScriptati messaggi;
    Dati dati;
    dati.dataEntrata = QStringLiteral("15/11/2024");
    dati.kgOlive = QStringLiteral("100");
    dati.provProduzione = QStringLiteral("LE");
    dati.tipoOliveTesto = QStringLiteral("NORMALI");
    // Number 5 is already taken twice. With no unique index to stop it, only the question asked by
    // Salva() keeps a third lot from being stored.
    dati.nPesata = QStringLiteral("5");
    // No value means that the input box was cancelled, so the count must stay at the two lots
    // inserted above.
    messaggi.digita(std::nullopt);
    EXPECT_EQ(Salva(*d, dati, parametri, messaggi).stato, Esito::Stato::Annullato);
    EXPECT_TRUE(messaggi.contiene(DomandaPesata));
    EXPECT_EQ(d->scalar(QStringLiteral("SELECT COUNT(*) FROM Movimenti")).toInt(), 2);
}

TEST_F(CaricoTest, FailingWeighingInsertRollsTheLotBackAndReports)
{
    // Renaming the column makes the weighing insert fail while the lot insert is still valid. An
    // empty Movimenti afterwards therefore proves that both belong to one transaction.
    db->execute(QStringLiteral("ALTER TABLE Movimenti_Carico RENAME COLUMN Ora TO OraVecchia"));
    Dati d = dati();
    EXPECT_EQ(Salva(*db, d, parametri, messaggi).stato, Esito::Stato::Errore);
    // The database's own text has to reach the user, and it names the column that was not found.
    EXPECT_TRUE(messaggi.contiene(QStringLiteral("Ora")));
    EXPECT_EQ(conta("Movimenti"), 0);
    EXPECT_EQ(conta("Movimenti_Carico"), 0);
}

TEST_F(CaricoTest, ConstraintFailureOtherThanTheNumberIsReportedNotAsked)
{
    // RAISE(ABORT) fails as a constraint error, the same family as a duplicate number. Salva()
    // must tell them apart: only a taken number leads to the input box, and anything else is
    // reported as an error. A new number would not help here, since the trigger refuses every
    // weighing.
    db->execute(QStringLiteral("CREATE TRIGGER rifiuta BEFORE INSERT ON Movimenti_Carico "
                               "BEGIN SELECT RAISE(ABORT, 'pesata rifiutata'); END"));
    Dati d = dati();
    EXPECT_EQ(Salva(*db, d, parametri, messaggi).stato, Esito::Stato::Errore);
    EXPECT_TRUE(messaggi.contiene(QStringLiteral("pesata rifiutata")));
    EXPECT_EQ(conta("Movimenti"), 0);
}

TEST_F(CaricoTest, LotNumbersAreNeverGivenAgain)
{
    Dati d = dati();
    const Esito a = Salva(*db, d, parametri, messaggi);
    // Deletes the highest lot, the case in which SQLite would hand out the same row id again
    // unless the table forbids it. The weighing of that lot stays behind, so a reused number would
    // attach it to the new lot.
    db->execute(QStringLiteral("DELETE FROM Movimenti WHERE NMovimento = ?"), {a.nMovimento});
    Dati d2 = dati();
    const Esito b = Salva(*db, d2, parametri, messaggi);
    EXPECT_GT(b.nMovimento, a.nMovimento);
}

TEST_F(CaricoTest, NewLotBecomesTheContextsCurrentLot)
{
    // The archive may already hold a producer 12, so the row is removed before one with a known
    // surname is inserted.
    db->execute(QStringLiteral("DELETE FROM Produttori WHERE Codice = 12"));
    db->execute(QStringLiteral("INSERT INTO Produttori (Codice, Cognome) VALUES (12, 'ROSSI')"));
    // The context is built and filled before the save, so it cannot know the new lot until
    // accoda() brings it in.
    ContestoLotto contesto(db, parametri);
    contesto.mostraTutti(ElencoLotti::Stato::Tutti); // newest first
    Dati d = dati();
    const Esito e = Salva(*db, d, parametri, messaggi);
    ASSERT_TRUE(e.salvato());
    contesto.accoda(e.nMovimento);
    // After accoda() the context must stand on the new lot and not merely list it: the quantity
    // and the producer's surname are both read through the current position. The 1250 comes from
    // dati(), and ROSSI from the producer row inserted above.
    EXPECT_EQ(contesto.nMovimento(), e.nMovimento);
    EXPECT_EQ(contesto.campo(QStringLiteral("Kg Olive")).toDouble(), 1250);
    EXPECT_EQ(contesto.produttore(QStringLiteral("Cognome")).toString(), QStringLiteral("ROSSI"));
}

} // namespace
