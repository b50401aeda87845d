// The fiscal code computed from personal data and tested, and the VAT number tested.
#include "foundation/FUNZIONI.h"

#include <cctype>
#include <gtest/gtest.h>

namespace {

// Test names may hold only letters, digits and underscores, so each other byte becomes an
// underscore: "a b" gives "a_b". The cast matters because isalnum is undefined for a negative
// char, which the bytes of an accented letter can be.
std::string nomeLeggibile(const char *nome)
{
    std::string s;
    for (const char *c = nome; *c; ++c)
        s += std::isalnum(static_cast<unsigned char>(*c)) ? *c : '_';
    return s;
}

// Personal data for one computation and the code it must give. The field comments below trace the
// parts using the tables further down.
struct CasoCalcolo
{
    const char *nome;
    // Gives the first three characters: consonants in order, then vowels, then X. ROSSI gives RSS,
    // FO gives FOX, and AL gives LAX because the consonant L comes before the vowel. Spaces and
    // apostrophes are passed over: DE LUCA gives DLC.
    QString cognome;
    // Follows the surname's rule except with four consonants or more, when the first, third and
    // fourth are taken: GIANFRANCO has G, N, F, R, N, C and gives GFR. Accented letters are
    // skipped, so the name ÉVA gives VAX.
    QString nomeProprio;
    // Becomes two digits of the year, a letter for the month and two digits for the day: A is
    // January, H is June, T is December. An invalid date makes the whole result empty.
    QDate nascita;
    // F or f adds 40 to the day, so a woman born on the 15th gets 55. Other texts count as male: X
    // gives the same code as M.
    QString sesso;
    // Goes into the code as given, neither completed nor changed to capitals: H50 yields a code of
    // 15 characters, and h501 stays in small letters.
    QString comune;
    QString atteso;
};

// googletest finds this by argument-dependent lookup, so it must stay in the namespace of the
// type. A failure then prints the case's name instead of the raw bytes of the struct.
void PrintTo(const CasoCalcolo &c, std::ostream *os)
{
    *os << c.nome;
}

class CalcolaCodiceFiscale : public ::testing::TestWithParam<CasoCalcolo>
{
};

// Ties the two functions together: what CalcolaCodiceFiscale builds must also be accepted by
// ControllaCodiceFiscale, besides matching the expected text.
TEST_P(CalcolaCodiceFiscale, DaiDatiAnagrafici)
{
    const CasoCalcolo &c = GetParam();
    const QString codice =
        FUNZIONI::CalcolaCodiceFiscale(c.cognome, c.nomeProprio, c.nascita, c.sesso, c.comune);
    EXPECT_EQ(codice, c.atteso);
    // Every code built from a four-character town code passes the published check.
    if (!c.atteso.isEmpty() && c.comune.size() == 4 && c.comune.front().isUpper()) {
        // Reached only with a town code of four characters starting with a capital; H50, h501 and
        // the invalid date stay out. The check works on a copy because it can rewrite the text it
        // is given.
        QString copia = codice;
        EXPECT_EQ(copia.size(), 16);
        EXPECT_TRUE(FUNZIONI::ControllaCodiceFiscale(copia));
    }
}

// The examples and edge cases of the helper module.
INSTANTIATE_TEST_SUITE_P(
    Esempi, CalcolaCodiceFiscale,
    ::testing::Values(
        CasoCalcolo{"RossiMario", "ROSSI", "MARIO", {1980, 1, 1}, "M", "H501", "RSSMRA80A01H501U"},
        CasoCalcolo{
            "BianchiAnnaDonna", "BIANCHI", "ANNA", {1975, 8, 15}, "F", "F205", "BNCNNA75M55F205C"},
        CasoCalcolo{"CognomeCortoNomeConPiuDiTreConsonanti",
                    "FO",
                    "GIANFRANCO",
                    {1990, 12, 31},
                    "M",
                    "A001",
                    "FOXGFR90T31A001X"},
        CasoCalcolo{
            "AlEvaCompletaConX", "AL", "EVA", {1980, 1, 1}, "F", "H501", "LAXVEA80A41H501Z"},
        CasoCalcolo{
            "CognomeConSpazio", "DE LUCA", "MARIO", {1980, 1, 1}, "M", "H501", "DLCMRA80A01H501F"},
        CasoCalcolo{"CognomeConApostrofo",
                    "D'ARCO",
                    "MARIO",
                    {1980, 1, 1},
                    "M",
                    "H501",
                    "DRCMRA80A01H501L"},
        CasoCalcolo{"MinuscoleComeMaiuscole",
                    "rossi",
                    "mario",
                    {1980, 1, 1},
                    "m",
                    "H501",
                    "RSSMRA80A01H501U"},
        CasoCalcolo{
            "SessoMinuscoloF", "bianchi", "anna", {1975, 8, 15}, "f", "F205", "BNCNNA75M55F205C"},
        CasoCalcolo{
            "UomoNatoIl31", "ROSSI", "GIANNI", {1990, 7, 31}, "M", "L219", "RSSGNN90L31L219N"}),
    [](const auto &caso) { return nomeLeggibile(caso.param.nome); });

// The calculator's own examples and edge cases: the same computation.
INSTANTIATE_TEST_SUITE_P(
    Calcolatore, CalcolaCodiceFiscale,
    ::testing::Values(
        CasoCalcolo{
            "UnaConsonanteUnaVocale", "RE", "MARIO", {1980, 1, 1}, "M", "H501", "REXMRA80A01H501T"},
        CasoCalcolo{"NomeDueConsonantiDicembre",
                    "BIANCHI",
                    "LUCA",
                    {1985, 12, 5},
                    "M",
                    "F205",
                    "BNCLCU85T05F205Y"},
        CasoCalcolo{
            "DonnaNataIl5", "BIANCHI", "LUCA", {1985, 12, 5}, "F", "F205", "BNCLCU85T45F205C"},
        CasoCalcolo{"GiugnoH", "ROSSI", "GIANNI", {1990, 6, 15}, "M", "L219", "RSSGNN90H15L219L"},
        CasoCalcolo{"AccentatiSaltati",
                    QStringLiteral("VÈRDÌ"),
                    QStringLiteral("ÉVA"),
                    {2000, 1, 1},
                    "M",
                    "H501",
                    "VRDVAX00A01H501X"},
        CasoCalcolo{"SessoNonFContaMaschio",
                    "ROSSI",
                    "MARIO",
                    {1980, 1, 1},
                    "X",
                    "H501",
                    "RSSMRA80A01H501U"},
        CasoCalcolo{"CodiceComuneMinuscoloFuoriTabella",
                    "ROSSI",
                    "MARIO",
                    {1980, 1, 1},
                    "M",
                    "h501",
                    "RSSMRA80A01h501Q"},
        CasoCalcolo{
            "CodiceComuneCorto", "ROSSI", "MARIO", {1980, 1, 1}, "M", "H50", "RSSMRA80A01H50X"},
        CasoCalcolo{"DataNonValida", "ROSSI", "MARIO", QDate(), "M", "H501", ""}),
    [](const auto &caso) { return nomeLeggibile(caso.param.nome); });

// One text for the check, the verdict expected and the state in which the caller's string must be
// left.
struct CasoControllo
{
    const char *nome;
    QString codice;
    bool valido;
    QString dopo; // the caller's text after the test
};

void PrintTo(const CasoControllo &c, std::ostream *os)
{
    *os << c.nome;
}

class ControllaCodiceFiscale : public ::testing::TestWithParam<CasoControllo>
{
};

TEST_P(ControllaCodiceFiscale, LunghezzaAlfabetoELetteraDiControllo)
{
    const CasoControllo &c = GetParam();
    // A modifiable local string is needed because the check writes through its argument: an
    // accepted code in small letters comes back in capitals. The rejected codes of the table come
    // back as they went in.
    QString codice = c.codice;
    EXPECT_EQ(FUNZIONI::ControllaCodiceFiscale(codice), c.valido);
    EXPECT_EQ(codice, c.dopo);
}

INSTANTIATE_TEST_SUITE_P(
    Casi, ControllaCodiceFiscale,
    ::testing::Values(
        CasoControllo{"Valido", "RSSMRA80A01H501U", true, "RSSMRA80A01H501U"},
        CasoControllo{"LetteraDiControlloErrata", "RSSMRA80A01H501V", false, "RSSMRA80A01H501V"},
        CasoControllo{"MinuscoleValideTornanoMaiuscole", "rssmra80a01h501u", true,
                      "RSSMRA80A01H501U"},
        CasoControllo{"DonnaValida", "BNCNNA75M55F205C", true, "BNCNNA75M55F205C"},
        CasoControllo{"QuindiciCaratteri", "RSSMRA80A01H501", false, "RSSMRA80A01H501"},
        CasoControllo{"DiciassetteCaratteri", "RSSMRA80A01H501UU", false, "RSSMRA80A01H501UU"},
        CasoControllo{"Vuoto", "", false, ""},
        CasoControllo{"ConSpazio", "RSSMRA80A01 501U", false, "RSSMRA80A01 501U"},
        CasoControllo{"ConAccentata", QStringLiteral("RSSMRÀ80A01H501U"), false,
                      QStringLiteral("RSSMRÀ80A01H501U")},
        // Only the check letter is tested, not where letters and digits stand: the code with
        // the year's digits turned into the letters of the same even value passes.
        CasoControllo{"LettereAlPostoDelleCifre", "RSSMRAIAA01H501U", true, "RSSMRAIAA01H501U"}),
    [](const auto &caso) { return nomeLeggibile(caso.param.nome); });

struct CasoPartitaIva
{
    const char *nome;
    // A QVariant because the number may come from a database field as text, as a number or as
    // null.
    QVariant valore;
    bool valida;
};

void PrintTo(const CasoPartitaIva &c, std::ostream *os)
{
    *os << c.nome;
}

class PartitaIva : public ::testing::TestWithParam<CasoPartitaIva>
{
};

TEST_P(PartitaIva, UndiciCifreConCifraDiControllo)
{
    const CasoPartitaIva &c = GetParam();
    EXPECT_EQ(FUNZIONI::ControllaPartitaIva(c.valore), c.valida);
    // PartitaIvaValida takes text, so the null and numeric cases go through ControllaPartitaIva
    // alone. For text both functions must agree.
    if (c.valore.typeId() == QMetaType::QString) {
        EXPECT_EQ(FUNZIONI::PartitaIvaValida(c.valore.toString()), c.valida);
    }
}

// Digits in even places are doubled, less 9 when above 9, and the last digit brings the sum to a
// multiple of ten. For 12345678903 the odd places give 1+3+5+7+9 = 25 and the even ones 4+8+3+7+0
// = 22; 47 needs 3, so a final 1 fails. Eleven zeros pass, their sum being 0. The numeric case is
// a qlonglong because the value does not fit in 32 bits.
INSTANTIATE_TEST_SUITE_P(
    Casi, PartitaIva,
    ::testing::Values(CasoPartitaIva{"UndiciZeri", QStringLiteral("00000000000"), true},
                      CasoPartitaIva{"DaUnoANoveZeroTre", QStringLiteral("12345678903"), true},
                      CasoPartitaIva{"DaUnoANoveZeroUno", QStringLiteral("12345678901"), false},
                      // Doubled digits above 9 lose 9: 0,5,... in the even places.
                      CasoPartitaIva{"CifrePariRaddoppiateOltreNove", QStringLiteral("01234567897"),
                                     true},
                      CasoPartitaIva{"DieciCifre", QStringLiteral("1234567890"), false},
                      CasoPartitaIva{"DodiciCifre", QStringLiteral("123456789030"), false},
                      CasoPartitaIva{"LetteraInFondo", QStringLiteral("1234567890A"), false},
                      CasoPartitaIva{"ConSpazio", QStringLiteral(" 2345678903"), false},
                      CasoPartitaIva{"Vuota", QStringLiteral(""), false},
                      CasoPartitaIva{"Null", QVariant(), false},
                      CasoPartitaIva{"NumeroDelCampo", QVariant(qlonglong(12345678903)), true}),
    [](const auto &caso) { return nomeLeggibile(caso.param.nome); });

// `codice` with its check letter made right again: the one of the 26 that the check accepts.
QString conControllo(QString codice)
{
    // The sum modulo 26 leaves exactly one right letter, so trying them all finds it without
    // repeating the algorithm here.
    for (char16_t c = u'A'; c <= u'Z'; ++c) {
        // Keeps the first 15 characters and drops the old letter. The string is built anew on each
        // pass since the check may modify it.
        QString prova = codice.left(15) + QChar(c);
        if (FUNZIONI::ControllaCodiceFiscale(prova))
            return prova;
    }
    // Reached when no letter is accepted, for instance with fewer than 15 characters. The code
    // goes back unchanged.
    return codice;
}

// Sex and birth date read back from a fiscal code: a woman's day over 40, the letters that
// stand for digits in a second person's code, the century that keeps the birth in the past;
// nothing from a code that fails the check, a company's number or a date that is none.
TEST(DatiNascitaDaCodiceFiscale, SessoEDataDelCodice)
{
    // A fixed today keeps the choice of century the same on whatever day the tests run: 04 is read
    // as 2004, while 27 would lie in the future and so becomes 1927.
    const QDate oggi(2026, 12, 18);
    struct Caso
    {
        const char *nome;
        QString codice;
        const char *sesso; // nullptr: nothing read
        QDate data;
    };
    // A day of 45 means a woman born on the 5th, and 71 a woman born on the 31st. In the omocodia
    // case UL stands for 80 and LM for 01; letters in place of digits change the sum, so
    // conControllo supplies a new check letter. The last four cases also get a correct letter, so
    // they can be refused only for the date: F is no month letter, February has no 31st, and days
    // 0 and 35 fall outside both 1–31 and 41–71.
    const Caso casi[] = {
        {"donna, giorno 45", QStringLiteral("FRRLCU75E45A662S"), "F", {1975, 5, 5}},
        {"minuscole e spazi", QStringLiteral(" frrlcu75e45a662s "), "F", {1975, 5, 5}},
        {"uomo", QStringLiteral("RSSMRA80A01H501U"), "M", {1980, 1, 1}},
        {"donna del 31 agosto",
         FUNZIONI::CalcolaCodiceFiscale(QStringLiteral("BIANCHI"), QStringLiteral("ANNA"),
                                        {1975, 8, 31}, QStringLiteral("F"), QStringLiteral("F205")),
         "F",
         {1975, 8, 31}},
        // The same code for a second person: 8 and 0 of the year, 0 and 1 of the day as letters.
        {"omocodia", conControllo(QStringLiteral("RSSMRAULALMH501U")), "M", {1980, 1, 1}},
        {"anno di questo secolo",
         FUNZIONI::CalcolaCodiceFiscale(QStringLiteral("ROSSI"), QStringLiteral("LUCA"),
                                        {2004, 2, 29}, QStringLiteral("M"), QStringLiteral("H501")),
         "M",
         {2004, 2, 29}},
        {"anno che sarebbe futuro",
         FUNZIONI::CalcolaCodiceFiscale(QStringLiteral("ROSSI"), QStringLiteral("LUCA"),
                                        {1927, 3, 1}, QStringLiteral("M"), QStringLiteral("H501")),
         "M",
         {1927, 3, 1}},
        {"lettera di controllo sbagliata", QStringLiteral("FRRLCU75E45A662T"), nullptr, {}},
        {"partita IVA", QStringLiteral("12345678903"), nullptr, {}},
        {"vuoto", QString(), nullptr, {}},
        {"mese che non esiste", conControllo(QStringLiteral("RSSMRA80F01H501U")), nullptr, {}},
        {"31 febbraio", conControllo(QStringLiteral("RSSMRA80B31H501U")), nullptr, {}},
        {"giorno 0", conControllo(QStringLiteral("RSSMRA80A00H501U")), nullptr, {}},
        {"giorno 35", conControllo(QStringLiteral("RSSMRA80A35H501U")), nullptr, {}},
    };
    for (const Caso &c : casi) {
        SCOPED_TRACE(c.nome);
        const auto d = FUNZIONI::DatiNascitaDaCodiceFiscale(c.codice, oggi);
        // A case with a null sex expects no result. The check is fatal because the lines below
        // read the optional and build a string from c.sesso.
        ASSERT_EQ(d.has_value(), c.sesso != nullptr) << c.codice.toStdString();
        if (!d)
            continue;
        EXPECT_EQ(d->sesso, QLatin1String(c.sesso));
        EXPECT_EQ(d->data, c.data);
    }
}

} // namespace
