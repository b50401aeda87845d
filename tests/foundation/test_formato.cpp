#include "foundation/Formato.h"
#include "foundation/Win1252.h"

#include <QDateTime>
#include <cmath>
#include <cstdlib>

#include <cctype>
#include <gtest/gtest.h>
#include <utility>
#include <vector>

namespace {

// A readable test name from a case's index and its value ("3_0_125"): letters, digits and "_".
std::string nomeCaso(std::size_t indice, const std::string &valore)
{
    std::string nome = std::to_string(indice) + "_";
    for (char c : valore)
        nome += std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
    return nome;
}

struct CasoArrotondamento
{
    double valore;
    int decimali;
    double alPari;      // Formato::arrotonda
    double comeFormato; // Formato::arrotondaComeFormato
};

class Arrotondamento : public ::testing::TestWithParam<CasoArrotondamento>
{
};

TEST_P(Arrotondamento, MetaAlPariENelFormatoLontanoDaZero)
{
    const auto &c = GetParam();
    EXPECT_DOUBLE_EQ(Formato::arrotonda(c.valore, c.decimali), c.alPari) << c.valore;
    EXPECT_DOUBLE_EQ(Formato::arrotondaComeFormato(c.valore, c.decimali), c.comeFormato)
        << c.valore;
}

INSTANTIATE_TEST_SUITE_P(
    Casi, Arrotondamento,
    ::testing::Values(
        // The documented halves: 0,125 and 0,375 at 2 decimals.
        CasoArrotondamento{0.125, 2, 0.12, 0.13}, CasoArrotondamento{0.375, 2, 0.38, 0.38},
        // Binary values just below the half still round as the decimal half they are.
        CasoArrotondamento{1.005, 2, 1.0, 1.01}, CasoArrotondamento{2.675, 2, 2.68, 2.68},
        CasoArrotondamento{0.0005, 3, 0.0, 0.001}, CasoArrotondamento{12.3445, 3, 12.344, 12.345},
        CasoArrotondamento{-0.125, 2, -0.12, -0.13}, CasoArrotondamento{-2.5, 0, -2.0, -3.0},
        CasoArrotondamento{0.12500001, 2, 0.13, 0.13}, CasoArrotondamento{9.995, 2, 10.0, 10.0},
        CasoArrotondamento{1234.56789, 4, 1234.5679, 1234.5679},
        CasoArrotondamento{0.0, 2, 0.0, 0.0}, CasoArrotondamento{1e-9, 2, 0.0, 0.0},
        CasoArrotondamento{123456789.125, 2, 123456789.12, 123456789.13},
        // Beside the half: a value whose 15 significant digits are the half rounds as the half,
        // one whose digits stay below it rounds down, whatever its binary value.
        CasoArrotondamento{0.1249999999999999, 2, 0.12, 0.13},
        CasoArrotondamento{0.12499999999999, 2, 0.12, 0.12},
        CasoArrotondamento{-0.30000000000000004, 1, -0.3, -0.3},
        CasoArrotondamento{10000000000000.5, 0, 10000000000000.0, 10000000000001.0}),
    [](const auto &caso) {
        return nomeCaso(caso.index, QString::number(caso.param.valore, 'g', 15).toStdString());
    });

struct CasoMaschera
{
    double valore;
    const char *maschera;
    const char *atteso;
};

class Maschera : public ::testing::TestWithParam<CasoMaschera>
{
};

TEST_P(Maschera, ComeLoMostraIlProgramma)
{
    const auto &c = GetParam();
    EXPECT_EQ(Formato::numero(c.valore, QString::fromUtf8(c.maschera)),
              QString::fromUtf8(c.atteso));
}

INSTANTIATE_TEST_SUITE_P(
    Casi, Maschera,
    ::testing::Values(CasoMaschera{1234.5, "###,###,##0.00", "1.234,50"},
                      CasoMaschera{0.125, "###,###,##0.00", "0,13"},
                      CasoMaschera{1234567.891, "###,###,##0.00", "1.234.567,89"},
                      CasoMaschera{-1234.5, "###,###,##0.00", "-1.234,50"},
                      CasoMaschera{0, "###,###,##0.00", "0,00"},
                      CasoMaschera{-0.001, "###,###,##0.00", "0,00"},
                      CasoMaschera{999.995, "###,###,##0.00", "1.000,00"},
                      CasoMaschera{12.3456, "##0.000", "12,346"},
                      CasoMaschera{1234.5, "##0.000", "1234,500"},
                      CasoMaschera{0.0004, "##0.000", "0,000"}, CasoMaschera{2.5, "0", "3"},
                      CasoMaschera{7, "00", "07"}, CasoMaschera{1.5, "0.00", "1,50"},
                      CasoMaschera{1.5, "#.##", "1,5"}, CasoMaschera{0.5, "#.00", ",50"},
                      CasoMaschera{10.00005, "###,###,##0.0000", "10,0001"},
                      CasoMaschera{1234, "€ #,##0", "€ 1.234"}),
    [](const auto &caso) { return nomeCaso(caso.index, std::string(caso.param.maschera)); });

TEST(LeggiNumero, RegoleItaliane)
{
    struct
    {
        const char *testo;
        std::optional<double> atteso;
    } casi[] = {
        {"1.234,5", 1234.5},
        {"1234,5", 1234.5},
        {"  12,5 ", 12.5},
        {"-3,25", -3.25},
        {"0", 0.0},
        {"", std::nullopt},
        {"  ", std::nullopt},
        {"abc", std::nullopt},
        {"12,5x", std::nullopt},
    };
    for (const auto &c : casi) {
        const auto r = Formato::leggiNumero(QLatin1String(c.testo));
        ASSERT_EQ(r.has_value(), c.atteso.has_value()) << c.testo;
        if (r) {
            EXPECT_DOUBLE_EQ(*r, *c.atteso) << c.testo;
        }
    }
}

// Weights and amounts as the program writes them (at most 15 digits, at most two decimals after
// the comma) read to the very double a full decimal reading gives: a run of applications reads
// back thousands of them and adds them up, and its total must not move by a last bit.
TEST(LeggiNumero, CifreEDecimaliComeLaLetturaDecimale)
{
    const auto decimale = [](const QString &testo) {
        return std::strtod(
            testo.trimmed().replace(QLatin1Char(','), QLatin1Char('.')).toLatin1().constData(),
            nullptr);
    };
    QStringList testi{QStringLiteral("0,01"), QStringLiteral("0,1"), QStringLiteral("-0,07"),
                      QStringLiteral("007"), QStringLiteral("+12,3"), QStringLiteral(" 45,67 "),
                      QStringLiteral("999999999999999"), QStringLiteral("9999999999999,99"),
                      QStringLiteral("1234567890123,45"), QStringLiteral("0,30"),
                      // Past the short form: read in full all the same.
                      QStringLiteral("12,345"), QStringLiteral("1234567890123456"),
                      QStringLiteral("0,125")};
    unsigned seme = 20250101;
    for (int i = 0; i < 20000; ++i) {
        seme = seme * 1103515245u + 12345u;
        const qint64 centesimi = qint64(seme >> 4) * (i % 7 + 1) * (i % 3 == 0 ? 1000 : 1);
        testi << Formato::testoNumero(double(centesimi) / 100)
              << Formato::testoNumero(-double(centesimi % 100000) / 10);
    }
    for (const QString &t : testi) {
        SCOPED_TRACE(t.toStdString());
        const auto r = Formato::leggiNumero(t);
        ASSERT_TRUE(r);
        EXPECT_EQ(*r, decimale(t));
        EXPECT_FALSE(std::signbit(*r) && *r == 0);
    }
    // Minus zero reads as zero; a comma with no decimals, or at the start, keeps its meaning.
    EXPECT_FALSE(std::signbit(*Formato::leggiNumero(QStringLiteral("-0,00"))));
    EXPECT_EQ(Formato::leggiNumero(QStringLiteral("12,")), 12.0);
    EXPECT_EQ(Formato::leggiNumero(QStringLiteral(",25")), 0.25);
    EXPECT_FALSE(Formato::leggiNumero(QStringLiteral("1,2,3")));
}

// The one reading of every box: the comma or the point as the decimal separator, points as
// thousands separators only where they group the digits in threes.
TEST(LeggiNumero, VirgolaOPuntoDecimaleEMigliaia)
{
    struct
    {
        const char *testo;
        std::optional<double> atteso;
    } casi[] = {
        {"1250,5", 1250.5},
        {"1250.5", 1250.5},
        {"12.50", 12.5},
        {"0.125", 0.125},
        {",5", 0.5},
        {".5", 0.5},
        {"1.234", 1234.0},
        {"1.234.567", 1234567.0},
        {"1.234.567,25", 1234567.25},
        {"-1.500", -1500.0},
        {"+7", 7.0},
        {"-500", -500.0},
        {"99.999.999.999.999", 99999999999999.0},
        // Points that do not group in threes beside a comma, a second separator, the English
        // form and anything but digits are no number.
        {"1234.567,8", std::nullopt},
        {"12.34,5", std::nullopt},
        {"1,234.5", std::nullopt},
        {"1.2.3", std::nullopt},
        {"1,2,3", std::nullopt},
        {"1 234", std::nullopt},
        {"1e5", std::nullopt},
        {"B-12/2026", std::nullopt},
        {"-", std::nullopt},
        {".", std::nullopt},
        {"--5", std::nullopt},
    };
    for (const auto &c : casi) {
        SCOPED_TRACE(c.testo);
        const auto r = Formato::leggiNumero(QLatin1String(c.testo));
        ASSERT_EQ(r.has_value(), c.atteso.has_value());
        if (r) {
            EXPECT_DOUBLE_EQ(*r, *c.atteso);
        }
    }
}

TEST(LeggiCasella, RifiutaConUnMessaggioCheNominaLaCasella)
{
    const Formato::RegolaNumero chiliInteri{true, true, QStringLiteral("chili"), 1.0, 1000000.0};
    const Formato::RegolaNumero facoltativo{false, false, {}, 0.0, std::nullopt};
    using E = Formato::ErroreNumero;
    struct
    {
        const char *nome;
        const char *testo;
        const Formato::RegolaNumero &regola;
        E errore;
        std::optional<double> valore;
        const char *messaggio;
    } casi[] = {
        {"punto", "1250.5", facoltativo, E::Nessuno, 1250.5, ""},
        {"virgola", "1250,5", facoltativo, E::Nessuno, 1250.5, ""},
        {"migliaia", "1.250", chiliInteri, E::Nessuno, 1250.0, ""},
        {"vuotoFacoltativo", "  ", facoltativo, E::Nessuno, std::nullopt, ""},
        {"vuotoObbligatorio", "", chiliInteri, E::Vuoto, std::nullopt,
         "Scrivere un numero nel campo \"Quantità (Kg)\"."},
        {"frazioneInChiliInteri", "1250,5", chiliInteri, E::Decimali, std::nullopt,
         "Il campo \"Quantità (Kg)\" accetta solo chili interi, senza decimali: correggere "
         "\"1250,5\"."},
        {"testo", "B-12/2026", facoltativo, E::NonNumero, std::nullopt,
         "Il campo \"Quantità (Kg)\" accetta solo un numero (cifre, con la virgola o il punto "
         "per i decimali): correggere \"B-12/2026\"."},
        {"testoInUnInteroNo", "12a", chiliInteri, E::NonNumero, std::nullopt,
         "Il campo \"Quantità (Kg)\" accetta solo un numero intero, scritto in cifre: "
         "correggere \"12a\"."},
        {"negativo", "-500", chiliInteri, E::SottoMinimo, std::nullopt,
         "Il campo \"Quantità (Kg)\" non accetta numeri minori di 1: correggere \"-500\"."},
        {"negativoFacoltativo", "-0,5", facoltativo, E::SottoMinimo, std::nullopt,
         "Il campo \"Quantità (Kg)\" non accetta numeri minori di 0: correggere \"-0,5\"."},
        {"oltreIlLimite", "99.999.999.999.999", chiliInteri, E::SopraMassimo, std::nullopt,
         "Il campo \"Quantità (Kg)\" non accetta numeri maggiori di 1.000.000: correggere "
         "\"99.999.999.999.999\"."},
        {"alLimite", "1000000", chiliInteri, E::Nessuno, 1000000.0, ""},
    };
    for (const auto &c : casi) {
        SCOPED_TRACE(c.nome);
        const auto l = Formato::leggiCasella(QString::fromUtf8(c.testo),
                                             QStringLiteral("Quantità (Kg)"), c.regola);
        EXPECT_EQ(l.errore, c.errore);
        EXPECT_EQ(l.ok(), c.errore == E::Nessuno);
        EXPECT_EQ(l.valore, c.valore);
        EXPECT_EQ(l.messaggio, QString::fromUtf8(c.messaggio));
    }
}

struct CasoNumeroIniziale
{
    const char *testo;
    double atteso;
};

class NumeroIniziale : public ::testing::TestWithParam<CasoNumeroIniziale>
{
};

TEST_P(NumeroIniziale, CifreSegnoEPuntoFinoAlPrimoAltroCarattere)
{
    const auto &c = GetParam();
    EXPECT_DOUBLE_EQ(Formato::leggiNumeroIniziale(QString::fromUtf8(c.testo)), c.atteso) << c.testo;
}

INSTANTIATE_TEST_SUITE_P(
    Casi, NumeroIniziale,
    ::testing::Values(CasoNumeroIniziale{"1234", 1234}, CasoNumeroIniziale{"12,5", 12},
                      CasoNumeroIniziale{"1.500", 1.5}, CasoNumeroIniziale{"150,5", 150},
                      CasoNumeroIniziale{"3 copie", 3}, CasoNumeroIniziale{"  42", 42},
                      CasoNumeroIniziale{"-3,5", -3}, CasoNumeroIniziale{"+7", 7},
                      CasoNumeroIniziale{".5", 0.5}, CasoNumeroIniziale{"-.25x", -0.25},
                      // A joined list of weighings reads as its first number.
                      CasoNumeroIniziale{"12-13-14", 12},
                      // A second point, a second sign or a sign after the digits ends the number.
                      CasoNumeroIniziale{"1.2.3", 1.2}, CasoNumeroIniziale{"5-", 5},
                      CasoNumeroIniziale{"--5", 0}, CasoNumeroIniziale{"1e5", 1},
                      // Nothing that forms a number reads 0.
                      CasoNumeroIniziale{"", 0}, CasoNumeroIniziale{"   ", 0},
                      CasoNumeroIniziale{"abc", 0}, CasoNumeroIniziale{"-", 0},
                      CasoNumeroIniziale{".", 0}, CasoNumeroIniziale{"x12", 0},
                      CasoNumeroIniziale{"-0", 0},
                      // Digits alone, many of them or led by zeros.
                      CasoNumeroIniziale{"0042", 42},
                      CasoNumeroIniziale{"123456789012345x", 123456789012345},
                      CasoNumeroIniziale{"1234567890123456789", 1234567890123456789.0},
                      CasoNumeroIniziale{"12.", 12}),
    [](const auto &caso) { return nomeCaso(caso.index, caso.param.testo); });

struct CasoTestoNumero
{
    double valore;
    const char *atteso;
};

class TestoNumero : public ::testing::TestWithParam<CasoTestoNumero>
{
};

TEST_P(TestoNumero, VirgolaDecimaleSenzaZeriInCoda)
{
    const auto &c = GetParam();
    EXPECT_EQ(Formato::testoNumero(c.valore), QString::fromUtf8(c.atteso)) << c.valore;
}

// Numbers of cents, written without the general digit search, read as the 15 significant digits
// of the value written in full would: whole and half cents either side of each power of ten, of
// either sign, sums that miss their cents by a bit, amounts up to the largest the archive holds.
TEST(TestoNumeroCentesimi, ComeLeQuindiciCifre)
{
    const auto pieno = [](double v) {
        QString t = QString::number(v, 'g', 15);
        if (t.contains(QLatin1Char('e')))
            t = QString::number(v, 'f', 6);
        if (t.contains(QLatin1Char('.'))) {
            while (t.endsWith(QLatin1Char('0')))
                t.chop(1);
            if (t.endsWith(QLatin1Char('.')))
                t.chop(1);
        }
        t.replace(QLatin1Char('.'), QLatin1Char(','));
        return t == QLatin1String("-0") ? QStringLiteral("0") : t;
    };
    std::vector<double> valori;
    for (double base = 0.01; base < 1e13; base *= 10)
        for (const double d : {-0.01, -0.005, 0.0, 0.005, 0.01, 0.1, 0.25, 0.99})
            for (const double s : {1.0, -1.0})
                valori.push_back(s * (base + d));
    for (int c = 1; c < 20000; c += 7)
        valori.push_back(c / 100.0);
    for (int c = 1; c < 2000; ++c)
        valori.push_back(240.0 - c / 100.0 - 0.1);
    valori.insert(valori.end(), {0.1 + 0.2, 1.15 * 3, 999999999999.99, 99999999999.995, 1e-7,
                                 -0.001, 4503599627370495.5});
    for (const double v : valori)
        EXPECT_EQ(Formato::testoNumero(v), pieno(v)) << QString::number(v, 'g', 17).toStdString();
}

INSTANTIATE_TEST_SUITE_P(
    Casi, TestoNumero,
    ::testing::Values(CasoTestoNumero{20, "20"}, CasoTestoNumero{8.8, "8,8"},
                      CasoTestoNumero{1234.5, "1234,5"}, CasoTestoNumero{-1234.5, "-1234,5"},
                      CasoTestoNumero{0.1 + 0.2, "0,3"}, CasoTestoNumero{1234567.89, "1234567,89"},
                      CasoTestoNumero{0, "0"}, CasoTestoNumero{-0.0, "0"},
                      CasoTestoNumero{0.0001, "0,0001"},
                      CasoTestoNumero{1e20, "100000000000000000000"}, CasoTestoNumero{-42, "-42"},
                      CasoTestoNumero{999999999999999, "999999999999999"},
                      CasoTestoNumero{1e15, "1000000000000000"}),
    [](const auto &caso) {
        return nomeCaso(caso.index, QString::number(caso.param.valore, 'g', 15).toStdString());
    });

TEST(Date, FormaEGiorniDelCalendario)
{
    EXPECT_EQ(Formato::data(QDate(2016, 12, 31)), QStringLiteral("31/12/2016"));
    EXPECT_EQ(Formato::data(QDate(2017, 3, 5)), QStringLiteral("05/03/2017"));
    EXPECT_EQ(Formato::data(QDate()), QString());
    for (const QDate &d : {QDate(999, 1, 2), QDate(1, 12, 31), QDate(9999, 12, 31)})
        EXPECT_EQ(Formato::data(d), d.toString("dd/MM/yyyy"));
    EXPECT_EQ(Formato::data(QDate(12345, 6, 7)), QDate(12345, 6, 7).toString("dd/MM/yyyy"));
    // Written after a text, in the same form; an invalid date adds nothing.
    QString riga = QStringLiteral("N.7 del ");
    for (const QDate &d : {QDate(2017, 3, 5), QDate(), QDate(12345, 6, 7)})
        Formato::aggiungiData(riga, d);
    EXPECT_EQ(riga,
              QStringLiteral("N.7 del 05/03/2017") + QDate(12345, 6, 7).toString("dd/MM/yyyy"));

    // The day of a stored date, with or without its time.
    const std::pair<const char *, QDate> giorni[] = {{"2016-11-05", QDate(2016, 11, 5)},
                                                     {"2016-11-05 10:30:00", QDate(2016, 11, 5)},
                                                     {"2016-11-05T08:00", QDate(2016, 11, 5)},
                                                     {"2016-02-29", QDate(2016, 2, 29)},
                                                     {"2017-02-29", QDate()},
                                                     {"2016-13-01", QDate()},
                                                     {"0000-01-01", QDate()},
                                                     {"05/11/2016", QDate()},
                                                     {"2016-1-05", QDate()},
                                                     {"2016-11-5", QDate()},
                                                     {"", QDate()},
                                                     {"20161105xx", QDate()}};
    // The same day from the text as it is stored, in UTF-8.
    for (const auto &[testo, giorno] : giorni) {
        EXPECT_EQ(Formato::giornoIso(QString::fromLatin1(testo)), giorno) << testo;
        EXPECT_EQ(Formato::giornoIso(QByteArrayView(testo)), giorno) << testo;
    }
    // A stored value: a date as it is, a date and time by its day, a text as above.
    const std::pair<QVariant, QDate> valori[] = {
        {QVariant(QDate(2016, 11, 5)), QDate(2016, 11, 5)},
        {QVariant(QDateTime(QDate(2016, 11, 5), QTime(23, 59))), QDate(2016, 11, 5)},
        {QVariant(QStringLiteral("2016-11-05 10:00:00")), QDate(2016, 11, 5)},
        {QVariant(QStringLiteral("05/11/2016")), QDate()},
        {QVariant(), QDate()}};
    for (const auto &[valore, giorno] : valori)
        EXPECT_EQ(Formato::giorno(valore), giorno) << valore.toString().toStdString();

    EXPECT_EQ(Formato::leggiData(QStringLiteral("05/03/2017")), QDate(2017, 3, 5));
    EXPECT_EQ(Formato::leggiData(QStringLiteral("5/3/2017")), QDate(2017, 3, 5));
    EXPECT_EQ(Formato::leggiData(QStringLiteral("29/02/2016")), QDate(2016, 2, 29));
    for (const char *no :
         {"29/02/2017", "32/01/2017", "01/13/2017", "01/03/17", "2017-03-01", "", "abc"})
        EXPECT_FALSE(Formato::leggiData(QLatin1String(no)).isValid()) << no;
}

TEST(Win1252, CaratteriItalianiEuroESostituzione)
{
    const QString testo = QStringLiteral("AGLIÈ € perché “x” – ™");
    const QByteArray byte = Win1252::codifica(testo);
    EXPECT_EQ(byte, QByteArray("AGLI\xC8 \x80 perch\xE9 \x93x\x94 \x96 \x99"));
    EXPECT_EQ(Win1252::decodifica(byte), testo);
    // Characters the code page cannot hold become "?", one per character.
    EXPECT_EQ(Win1252::codifica(QStringLiteral("a\u0101b\U0001F600c")), QByteArray("a?b?c"));
    // The same after runs of plain characters, at every place in a run of four.
    for (int n = 0; n < 9; ++n)
        EXPECT_EQ(Win1252::codifica(QString(n, QLatin1Char('x')) +
                                    QStringLiteral("\U0001F600yz\u00E9\u20ACabcdefgh\u0101")),
                  QByteArray(n, 'x') + QByteArray("?yz\351\200abcdefgh?"))
            << n;
    // Every byte survives a decode and encode, the undefined ones included.
    QByteArray tutti;
    for (int i = 0; i < 256; ++i)
        tutti.append(static_cast<char>(i));
    EXPECT_EQ(Win1252::codifica(Win1252::decodifica(tutti)), tutti);
}

} // namespace
