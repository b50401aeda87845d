/*
 * Checks the helpers that turn field values, numbers, dates and text into what the program stores
 * and shows, and the question asked when a document date falls outside the open season. Plain
 * tables of cases run inside one test body, while acidity prices and typed dates run as
 * parameterised tests named through nomeCaso. Tests that read rows open a new database inside a
 * CartellaProva, settings go into a ContestoParametri made on the spot, and messages are read back
 * from a MessaggiScriptati. The clock set through Ambiente and the USER and USERNAME variables
 * belong to the whole process, so changes to them reach beyond the object that makes them.
 */
#include "foundation/Ambiente.h"
#include "foundation/FUNZIONI.h"
#include "foundation/Parametri.h"
#include "foundation/db/Database.h"
#include "support/CartellaProva.h"
#include "support/MessaggiScriptati.h"

#include <cctype>
#include <gtest/gtest.h>
#include <optional>

namespace {

// A readable test name from a case's index and its value ("3_0_125"): letters, digits and "_".
std::string nomeCaso(std::size_t indice, const std::string &valore)
{
    // The index keeps the names unique and non-empty, as GoogleTest requires: the empty text at
    // index 5 becomes "5_" and three spaces at index 6 become "6____".
    std::string nome = std::to_string(indice) + "_";
    // The cast is needed because isalnum is undefined for a negative char, which a byte above 127
    // can be.
    for (char c : valore)
        nome += std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
    return nome;
}

TEST(ValoriDeiCampi, ValoreNonNulloETestoNonNullo)
{
    // The flag picks what replaces a missing value: empty text when true, the number 0 when false.
    EXPECT_EQ(FUNZIONI::ValoreNonNullo(QVariant(), true), QVariant(QString()));
    EXPECT_EQ(FUNZIONI::ValoreNonNullo(QVariant(), false), QVariant(0));
    // A variant that wraps a null QString counts as missing too, not just an empty variant.
    EXPECT_EQ(FUNZIONI::ValoreNonNullo(QVariant(QString()), false), QVariant(0));
    // A value that is present comes back with its type intact: a date stays a date, and 0 is not
    // taken for missing.
    EXPECT_EQ(FUNZIONI::ValoreNonNullo(QVariant(QDate(2017, 3, 1))), QVariant(QDate(2017, 3, 1)));
    EXPECT_EQ(FUNZIONI::ValoreNonNullo(QVariant(0)), QVariant(0));
    EXPECT_EQ(FUNZIONI::ValoreNonNullo(QVariant(QStringLiteral("abc")), true),
              QVariant(QStringLiteral("abc")));

    EXPECT_EQ(FUNZIONI::TestoNonNullo(QVariant()), QString());
    // Numbers are written with a decimal comma and dates as day/month/year, whatever form the
    // variant holds.
    EXPECT_EQ(FUNZIONI::TestoNonNullo(QVariant(12.5)), QStringLiteral("12,5"));
    EXPECT_EQ(FUNZIONI::TestoNonNullo(QVariant(qlonglong(123))), QStringLiteral("123"));
    EXPECT_EQ(FUNZIONI::TestoNonNullo(QVariant(QDate(2016, 12, 31))), QStringLiteral("31/12/2016"));

    // Read from a row, each stored kind gives the text its variant gives, an empty one null.
    CartellaProva cartella;
    // The folder is declared before the database, so it is destroyed after it, once the file is
    // closed.
    auto db =
        db::Database::open(cartella.file(QStringLiteral("t.tvr")), db::Database::OpenMode::Create);
    // One column for each kind SQLite can store, plus the awkward ones: empty text, a lone space,
    // accented letters and a real with no decimals.
    db::Statement st = db->query(QStringLiteral("SELECT NULL, '', 'Città è', 12.5, 7, 70100.0, "
                                                "X'4142', ' '"));
    ASSERT_TRUE(st.next());
    for (int i = 0; i < st.columnCount(); ++i) {
        SCOPED_TRACE(i);
        // The variant overload is the reference here; the overload that reads the row directly
        // must agree with it column by column.
        const QString atteso = FUNZIONI::TestoNonNullo(st.value(i));
        EXPECT_EQ(FUNZIONI::TestoNonNullo(st, i), atteso);
        // QString treats null and empty as equal, so the comparison above cannot tell them apart
        // and nullness is checked on its own.
        EXPECT_EQ(FUNZIONI::TestoNonNullo(st, i).isNull(), atteso.isNull());
    }
    // The loop only compares the two overloads with each other; these fixed texts would catch both
    // being wrong in the same way. The real 70100.0 must lose its ".0" and gain no thousands
    // separator.
    EXPECT_EQ(FUNZIONI::TestoNonNullo(st, 2), QStringLiteral("Città è"));
    EXPECT_EQ(FUNZIONI::TestoNonNullo(st, 5), QStringLiteral("70100"));
}

TEST(ValoriDeiCampi, ValoreNumericoESuoiArrotondamenti)
{
    struct
    {
        QVariant valore;
        // Expected results unrounded, at two decimals and at three. Halves go to the even digit:
        // 0.125 gives 0.12 but 0.375 gives 0.38, and 1,2345 gives 1.234. Text reads with a dot for
        // thousands and a comma for decimals, and text that is no number counts 0.
        double numerico, due, tre;
    } casi[] = {
        {QVariant(), 0, 0, 0},
        {QVariant(QString()), 0, 0, 0},
        {QVariant(QStringLiteral("abc")), 0, 0, 0},
        {QVariant(QStringLiteral("1.234,5")), 1234.5, 1234.5, 1234.5},
        {QVariant(0.125), 0.125, 0.12, 0.125},
        {QVariant(0.375), 0.375, 0.38, 0.375},
        {QVariant(QStringLiteral("1,2345")), 1.2345, 1.23, 1.234},
        {QVariant(qlonglong(7)), 7, 7, 7},
    };
    // The same value stored and read from a row, as a reader of many rows takes it.
    CartellaProva cartella;
    auto db =
        db::Database::open(cartella.file(QStringLiteral("v.tvr")), db::Database::OpenMode::Create);
    for (const auto &c : casi) {
        // Binding the value, rather than writing it into the SQL, lets text such as "1.234,5"
        // reach the row as text, so the row reader has to do the same conversion.
        db::Statement st = db->query(QStringLiteral("SELECT ?"), {c.valore});
        ASSERT_TRUE(st.next());
        EXPECT_DOUBLE_EQ(FUNZIONI::ValoreNumerico(st, 0), c.numerico)
            << c.valore.toString().toStdString();
        EXPECT_DOUBLE_EQ(FUNZIONI::ValoreNumerico(c.valore), c.numerico)
            << c.valore.toString().toStdString();
        EXPECT_DOUBLE_EQ(FUNZIONI::ValoreNumerico2(c.valore), c.due)
            << c.valore.toString().toStdString();
        EXPECT_DOUBLE_EQ(FUNZIONI::ValoreNumerico3(c.valore), c.tre)
            << c.valore.toString().toStdString();
    }
    // Read through a variable, Null leaves the variable holding 0.
    QVariant variabile;
    EXPECT_EQ(FUNZIONI::ValoreNumerico(variabile), 0.0);
    EXPECT_EQ(variabile, QVariant(0));
    QVariant testo = QStringLiteral("abc");
    // Unlike Null, text that is not a number stays in the variable, although it counts 0 in the
    // result.
    FUNZIONI::ValoreNumerico2(testo);
    EXPECT_EQ(testo, QVariant(QStringLiteral("abc")));
}

TEST(ValoriDeiCampi, PiccoliAiuti)
{
    EXPECT_TRUE(FUNZIONI::VuotoANull(QVariant(QString())).isNull());
    EXPECT_TRUE(FUNZIONI::VuotoANull(QVariant()).isNull());
    // Only empty text turns to null: a space and the number 0 are values and must survive.
    EXPECT_EQ(FUNZIONI::VuotoANull(QVariant(QStringLiteral(" "))), QVariant(QStringLiteral(" ")));
    EXPECT_EQ(FUNZIONI::VuotoANull(QVariant(0)), QVariant(0));

    // The percentage is divided by 100 and rounded at four decimals: 1.23456 becomes 0.0123456 and
    // then 0.0123, while 0.00125 becomes 0.0000125 and vanishes to 0.
    EXPECT_DOUBLE_EQ(FUNZIONI::PercentualeDecimale(12.5), 0.125);
    EXPECT_DOUBLE_EQ(FUNZIONI::PercentualeDecimale(1.23456), 0.0123);
    EXPECT_DOUBLE_EQ(FUNZIONI::PercentualeDecimale(0.00125), 0.0);

    // With 0 the field needs some text other than spaces; with -1 it must read as a number in
    // Italian notation, so "12a" and an empty field fail.
    EXPECT_FALSE(FUNZIONI::CampoValido(QStringLiteral("  "), 0));
    EXPECT_TRUE(FUNZIONI::CampoValido(QStringLiteral(" a "), 0));
    EXPECT_TRUE(FUNZIONI::CampoValido(QStringLiteral("12,5"), -1));
    EXPECT_TRUE(FUNZIONI::CampoValido(QStringLiteral("1.234,5"), -1));
    EXPECT_FALSE(FUNZIONI::CampoValido(QString(), -1));
    EXPECT_FALSE(FUNZIONI::CampoValido(QStringLiteral("12a"), -1));

    // Codes 97 to 122, the letters a to z, drop by 32. Capitals, digits and codes beyond ASCII
    // such as 224 pass unchanged.
    EXPECT_EQ(FUNZIONI::TastoMaiuscolo(97), 65);
    EXPECT_EQ(FUNZIONI::TastoMaiuscolo(122), 90);
    EXPECT_EQ(FUNZIONI::TastoMaiuscolo(65), 65);
    EXPECT_EQ(FUNZIONI::TastoMaiuscolo(48), 48);
    EXPECT_EQ(FUNZIONI::TastoMaiuscolo(224), 224);
}

TEST(ValoriDeiCampi, NumeroCasualeTraIDueEstremi)
{
    EXPECT_DOUBLE_EQ(FUNZIONI::NumeroCasuale(18.5, 18.5), 18.5);
    bool diversi = false;
    // The first draw is the yardstick: one later draw that differs is enough to show the result is
    // not constant.
    const double primo = FUNZIONI::NumeroCasuale(10, 20);
    for (int i = 0; i < 200; ++i) {
        const double r = FUNZIONI::NumeroCasuale(10, 20);
        // The lower end can be drawn, the upper one cannot.
        EXPECT_GE(r, 10.0);
        EXPECT_LT(r, 20.0);
        diversi = diversi || r != primo;
    }
    EXPECT_TRUE(diversi);
}

struct CasoAcidita
{
    double acidita;
    // Price expected from a base of 10 with all four rates at 1.
    double atteso;
};

class PrezzoAcidita : public ::testing::TestWithParam<CasoAcidita>
{
};

// With equal rates the price depends only on the distance from acidity 5, each point being worth
// 1% of the base. Acidity 3 gives 10 + 10 * 1 / 100 * 2 = 10.2, and 12 gives 10 - 10 * 1 / 100 * 7
// = 9.3.
TEST_P(PrezzoAcidita, FasceCheSiSommano)
{
    ContestoParametri parametri;
    for (const char *f : {"Commercio_Intervallo1", "Commercio_Intervallo2", "Commercio_Intervallo3",
                          "Commercio_Intervallo4"})
        parametri.imposta(QLatin1String(f), 1.0);
    EXPECT_DOUBLE_EQ(FUNZIONI::PrezzoAcidita(10, GetParam().acidita, parametri), GetParam().atteso);
}

INSTANTIATE_TEST_SUITE_P(TutteLeFasceAUno, PrezzoAcidita,
                         ::testing::Values(CasoAcidita{3, 10.2}, CasoAcidita{5, 10},
                                           CasoAcidita{8, 9.7}, CasoAcidita{9, 9.6},
                                           CasoAcidita{10, 9.5}, CasoAcidita{11, 9.4},
                                           CasoAcidita{12, 9.3}, CasoAcidita{0, 10.5}),
                         [](const auto &caso) {
                             // Without the cast, to_string would write "3.000000" and the name
                             // would carry a tail of zeros; the first case is named "0_3".
                             return nomeCaso(caso.index,
                                             std::to_string(static_cast<int>(caso.param.acidita)));
                         });

// The price rounds a half upwards, 4.12345 to 4.1235, whereas ValoreNumerico3 takes 1,2345 down to
// 1.234.
TEST(PrezzoAciditaArrotondato, QuattroDecimaliMetaLontanoDaZeroEFasceNulle)
{
    ContestoParametri parametri;
    // Null bands count 0: the price comes back unchanged.
    EXPECT_DOUBLE_EQ(FUNZIONI::PrezzoAcidita(4.12345, 12, parametri), 4.1235);
    // The rate is given as text with a comma, and must still be read as 2.5.
    parametri.imposta(QStringLiteral("Commercio_Intervallo1"), QStringLiteral("2,5"));
    // 3,3333 * 2,5 / 100 * 1,5 = 0,1249987...; the total rounds at 4 decimals.
    EXPECT_DOUBLE_EQ(FUNZIONI::PrezzoAcidita(3.3333, 3.5, parametri), 3.4583);
}

TEST(NomeUtente, LoginDellaSessione)
{
    // Both variables are saved first because the test overwrites them for the whole process.
    const QByteArray user = qgetenv("USER");
    const QByteArray username = qgetenv("USERNAME");
    qputenv("USER", "frantoiano");
    EXPECT_EQ(FUNZIONI::NomeUtente(), QStringLiteral("frantoiano"));
    qunsetenv("USER");
    qputenv("USERNAME", "ufficio");
    // USERNAME is used once USER is gone; with neither set the name is empty.
    EXPECT_EQ(FUNZIONI::NomeUtente(), QStringLiteral("ufficio"));
    qunsetenv("USERNAME");
    EXPECT_EQ(FUNZIONI::NomeUtente(), QString());
    // A null array means the variable was not set, so it is left unset instead of being created
    // empty. The checks above are EXPECTs, so a failed one still lets this restore run.
    if (!user.isNull())
        qputenv("USER", user);
    if (!username.isNull())
        qputenv("USERNAME", username);
}

// --- Dates and text ---

TEST(Date, DataSQLDaValoreDaLegare)
{
    // Day/month/year text becomes year-month-day text, whose alphabetical order is also date
    // order.
    EXPECT_EQ(FUNZIONI::DataSQL(QStringLiteral("31/12/2016")),
              QVariant(QStringLiteral("2016-12-31")));
    EXPECT_EQ(FUNZIONI::DataSQL(QStringLiteral("05/03/2017")),
              QVariant(QStringLiteral("2017-03-05")));
    // An impossible day gives null; it does not roll over into March.
    EXPECT_TRUE(FUNZIONI::DataSQL(QStringLiteral("31/02/2017")).isNull());
    EXPECT_TRUE(FUNZIONI::DataSQL(QString()).isNull());
    EXPECT_EQ(FUNZIONI::DataSQL(QDate(2017, 1, 2)), QVariant(QStringLiteral("2017-01-02")));
}

struct CasoFormattaData
{
    const char *digitato;
    // Text returned. A two-digit year is completed, "17" to 2017 and "75" to 1975, and input that
    // is no valid date gives today's date.
    const char *atteso;
    // True where the error code must be -1 and one message must appear; blank input is not an
    // error.
    bool errore;
};

class FormattaData : public ::testing::TestWithParam<CasoFormattaData>
{
};

TEST_P(FormattaData, NormalizzaODiceDataNonValida)
{
    CartellaProva cartella;
    // The clock is fixed because invalid input returns the current date, so those cases can expect
    // 20/11/2017.
    Ambiente::impostaOrologio([] { return QDateTime(QDate(2017, 11, 20), QTime(9, 0)); });
    MessaggiScriptati messaggi;
    const auto &c = GetParam();
    QString testo = QString::fromUtf8(c.digitato);
    // 99 is neither of the expected codes, so the check below proves the function writes the code
    // on success too.
    int errore = 99;
    EXPECT_EQ(FUNZIONI::FormattaData(testo, errore, messaggi), QLatin1String(c.atteso));
    EXPECT_EQ(errore, c.errore ? -1 : 0);
    // The caller's text is only trimmed, even for an invalid date; the normalised date comes back
    // as the return value.
    EXPECT_EQ(testo, QString::fromUtf8(c.digitato).trimmed());
    if (c.errore) {
        // ASSERT stops the test here if the count is wrong, so messaggi[0] is never read from an
        // empty list.
        ASSERT_EQ(messaggi.messaggi.size(), 1u);
        EXPECT_TRUE(messaggi.contiene(QStringLiteral("Data non valida!")));
        EXPECT_EQ(messaggi.messaggi[0].testo, QStringLiteral("Data non valida!"));
        EXPECT_EQ(messaggi.messaggi[0].titolo, QStringLiteral("Torchivar"));
        EXPECT_EQ(messaggi.messaggi[0].icona, Messaggi::Icona::Esclamazione);
    } else {
        EXPECT_TRUE(messaggi.messaggi.empty());
    }
}

INSTANTIATE_TEST_SUITE_P(Casi, FormattaData,
                         ::testing::Values(CasoFormattaData{"010317", "01/03/2017", false},
                                           CasoFormattaData{"01032017", "01/03/2017", false},
                                           CasoFormattaData{"01/03/17", "01/03/2017", false},
                                           CasoFormattaData{"01/03/2017", "01/03/2017", false},
                                           CasoFormattaData{"  15/08/75 ", "15/08/1975", false},
                                           CasoFormattaData{"", "", false},
                                           CasoFormattaData{"   ", "", false},
                                           CasoFormattaData{"1/03/2017", "20/11/2017", true},
                                           CasoFormattaData{"31022017", "20/11/2017", true},
                                           CasoFormattaData{"abcdef", "20/11/2017", true},
                                           CasoFormattaData{"1234", "20/11/2017", true}),
                         [](const auto &caso) {
                             return nomeCaso(caso.index, std::string(caso.param.digitato));
                         });

TEST(Date, PeriodoMeseENomeMese)
{
    struct
    {
        const char *mese, *anno, *dal, *al;
    } casi[] = {
        {"FEBBRAIO", "2016", "01/02/2016", "29/02/2016"},
        {"FEBBRAIO", "2017", "01/02/2017", "28/02/2017"},
        {"APRILE", "2017", "01/04/2017", "30/04/2017"},
        {"GENNAIO", "2018", "01/01/2018", "31/01/2018"},
        {"DICEMBRE", "2016", "01/12/2016", "31/12/2016"},
        {"NOVEMBRE", "2016", "01/11/2016", "30/11/2016"},
    };
    for (const auto &c : casi) {
        QString dal, al;
        // The first and last day come back through the two last arguments; February ends on the
        // 29th in 2016 and the 28th in 2017.
        FUNZIONI::PeriodoMese(QLatin1String(c.mese), QLatin1String(c.anno), dal, al);
        EXPECT_EQ(dal, QLatin1String(c.dal)) << c.mese;
        EXPECT_EQ(al, QLatin1String(c.al)) << c.mese;
    }
    EXPECT_EQ(FUNZIONI::NomeMese(1), QStringLiteral("GENNAIO"));
    EXPECT_EQ(FUNZIONI::NomeMese(12), QStringLiteral("DICEMBRE"));
    // A number outside 1 to 12 gives this fixed text, not an exception or an empty name.
    EXPECT_EQ(FUNZIONI::NomeMese(13), QStringLiteral("ERRORE DEL FUNZIONE MESE"));
    EXPECT_EQ(FUNZIONI::NomeMese(0), QStringLiteral("ERRORE DEL FUNZIONE MESE"));
}

TEST(Date, DataInCampagnaGuardaGliUltimiQuattroCaratteri)
{
    ContestoParametri parametri;
    parametri.imposta(QStringLiteral("CampagnaOlearia"), QStringLiteral("2016/2017"));
    // A date belongs to the season when its year is either of the two in "2016/2017"; day and
    // month only have to make a real date, which is why 32/01/2017 fails.
    EXPECT_TRUE(FUNZIONI::DataInCampagna(QStringLiteral("31/12/2016"), parametri));
    EXPECT_TRUE(FUNZIONI::DataInCampagna(QStringLiteral("01/06/2017"), parametri));
    EXPECT_TRUE(FUNZIONI::DataInCampagna(QStringLiteral("15/11/2016"), parametri));
    EXPECT_FALSE(FUNZIONI::DataInCampagna(QStringLiteral("15/11/2018"), parametri));
    EXPECT_FALSE(FUNZIONI::DataInCampagna(QStringLiteral("32/01/2017"), parametri));

    ContestoParametri senzaCampagna;
    // With no season set, every real date tried here passes, even one from 1999, but text that is
    // no date still fails.
    EXPECT_TRUE(FUNZIONI::DataInCampagna(QStringLiteral("15/11/1999"), senzaCampagna));
    EXPECT_FALSE(FUNZIONI::DataInCampagna(QStringLiteral("abc"), senzaCampagna));
}

// The question every document save asks: only for a date outside the open season, "No" as the
// answer Enter gives, and the answer handed back.
TEST(Date, DataDocumentoFuoriCampagnaChiede)
{
    const QString domanda = QStringLiteral(
        "La data del documento, 15/12/2026, è fuori dalla campagna olearia aperta 2027/2028: "
        "salvare comunque il documento?");
    struct
    {
        const char *nome;
        const char *campagna;
        QDate data;
        std::optional<Messaggi::Risposta> risposta; // nothing: no question
        // What the call must return: true lets the save go ahead, either because nothing was asked
        // or because the answer was Si.
        bool avanti;
    } casi[] = {
        {"dentroPrimoAnno", "2027/2028", QDate(2027, 10, 1), std::nullopt, true},
        {"dentroSecondoAnno", "2027/2028", QDate(2028, 9, 30), std::nullopt, true},
        {"fuoriRispostaNo", "2027/2028", QDate(2026, 12, 15), Messaggi::Risposta::No, false},
        {"fuoriRispostaSi", "2027/2028", QDate(2026, 12, 15), Messaggi::Risposta::Si, true},
        {"dopoRispostaNo", "2027/2028", QDate(2029, 1, 2), Messaggi::Risposta::No, false},
        // Without a valid season there is nothing to compare: the numbering refuses it.
        {"campagnaVuota", "", QDate(2026, 12, 15), std::nullopt, true},
        {"campagnaNonValida", "2027/2029", QDate(2026, 12, 15), std::nullopt, true},
    };
    for (const auto &c : casi) {
        SCOPED_TRACE(c.nome);
        // New messages and settings for each case keep answers and counts from carrying over to
        // the next.
        MessaggiScriptati m;
        ContestoParametri parametri;
        parametri.imposta(QStringLiteral("CampagnaOlearia"), QString::fromLatin1(c.campagna));
        // The answer must be queued before the call, since the question is asked and answered
        // inside it.
        if (c.risposta)
            m.rispondi(*c.risposta);
        EXPECT_EQ(Campagna::confermaDataDocumento(c.data, parametri, m), c.avanti);
        ASSERT_EQ(m.messaggi.size(), c.risposta ? 1u : 0u);
        if (c.risposta) {
            // No is the preset answer even in the case where the scripted reply is Si.
            EXPECT_EQ(m.messaggi[0].predefinita, Messaggi::Risposta::No);
            // The expected sentence names 15/12/2026, so it is compared only for the cases with
            // that date.
            if (c.data == QDate(2026, 12, 15)) {
                EXPECT_TRUE(m.contiene(domanda));
            }
            m.pulisci();
        }
    }
}

TEST(Date, ConfrontoEValidita)
{
    // True when the second date is the same as or later than the first. They are compared as
    // dates: as plain text "01/01/2018" would sort before "31/12/2017" and the third check would
    // turn out wrong.
    EXPECT_TRUE(
        FUNZIONI::DataMaggioreUguale(QStringLiteral("01/03/2017"), QStringLiteral("01/03/2017")));
    EXPECT_TRUE(
        FUNZIONI::DataMaggioreUguale(QStringLiteral("28/02/2017"), QStringLiteral("01/03/2017")));
    EXPECT_FALSE(
        FUNZIONI::DataMaggioreUguale(QStringLiteral("01/01/2018"), QStringLiteral("31/12/2017")));
    // A text that is no date throws, so callers cannot mistake it for a plain "no".
    EXPECT_THROW(FUNZIONI::DataMaggioreUguale(QStringLiteral("xx"), QStringLiteral("01/03/2017")),
                 std::invalid_argument);
    EXPECT_TRUE(FUNZIONI::DataValida(QStringLiteral("29/02/2016")));
    EXPECT_FALSE(FUNZIONI::DataValida(QStringLiteral("29/02/2017")));
    EXPECT_FALSE(FUNZIONI::DataValida(QString()));
}

TEST(Testi, EstraiCampoDividiPercorsoTraVirgolette)
{
    EXPECT_EQ(FUNZIONI::EstraiCampo(QStringLiteral("A,B,C"), 2, QLatin1Char(',')),
              QStringLiteral("B"));
    EXPECT_EQ(FUNZIONI::EstraiCampo(QStringLiteral("A,B,C"), 3, QLatin1Char(',')),
              QStringLiteral("C"));
    EXPECT_EQ(FUNZIONI::EstraiCampo(QStringLiteral("A,B,C"), 1, QLatin1Char(',')),
              QStringLiteral("A"));
    // Fields count from 1, and 0 is taken as the first; a position past the last gives empty text.
    EXPECT_EQ(FUNZIONI::EstraiCampo(QStringLiteral("A,B,C"), 0, QLatin1Char(',')),
              QStringLiteral("A"));
    EXPECT_EQ(FUNZIONI::EstraiCampo(QStringLiteral("A,B,C"), 4, QLatin1Char(',')), QString());
    // When the separator does not occur, the whole text is the first field.
    EXPECT_EQ(FUNZIONI::EstraiCampo(QStringLiteral("12"), 1, QLatin1Char(' ')),
              QStringLiteral("12"));
    EXPECT_EQ(FUNZIONI::EstraiCampo(QStringLiteral("12 ROSSI MARIO"), 1, QLatin1Char(' ')),
              QStringLiteral("12"));
    // Two separators in a row enclose an empty field, so C keeps position 3.
    EXPECT_EQ(FUNZIONI::EstraiCampo(QStringLiteral("A,,C"), 2, QLatin1Char(',')), QString());

    const QString p = QStringLiteral("C:\\SIAN\\FILE.TXT");
    // With 16 the folder comes back, the flag deciding whether its final separator is dropped; 0
    // gives the file name and 3 the whole path. Forward slashes split as backslashes do.
    EXPECT_EQ(FUNZIONI::DividiPercorso(p, 16, true), QStringLiteral("C:\\SIAN"));
    EXPECT_EQ(FUNZIONI::DividiPercorso(p, 16, false), QStringLiteral("C:\\SIAN\\"));
    EXPECT_EQ(FUNZIONI::DividiPercorso(p, 0), QStringLiteral("FILE.TXT"));
    EXPECT_EQ(FUNZIONI::DividiPercorso(p, 3), p);
    EXPECT_EQ(FUNZIONI::DividiPercorso(QStringLiteral("/home/u/sian/f.txt"), 16, true),
              QStringLiteral("/home/u/sian"));
    EXPECT_EQ(FUNZIONI::DividiPercorso(QString(), 16), QString());

    EXPECT_EQ(FUNZIONI::TraVirgolette(QStringLiteral("ROSSI")), QStringLiteral("\"ROSSI\""));
}

} // namespace
