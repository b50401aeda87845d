/*
 * Pins down the fixed-width texts, the file helpers and the error log of FUNZIONI. A table of
 * cases drives the padding functions through one shared signature, while dates, times and the
 * treatment of null arguments have tests of their own. The file and log tests work inside a
 * CartellaProva, writing a file there, calling the function and comparing the bytes found on disk.
 * Failures of the disk are expected to come out as FUNZIONI::ErroreFile.
 */
#include "foundation/Ambiente.h"
#include "foundation/FUNZIONI.h"
#include "support/CartellaProva.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

namespace {

// One row of the padding table: a formatter, its input and width, and the exact text expected. The
// name becomes part of the test's name, so it must be unique in the table and made of letters,
// digits and underscores.
struct CasoCampo
{
    const char *nome;
    // A plain function pointer, which is why zeri, spazi and numero below wrap the functions of
    // FUNZIONI in one signature.
    QString (*formatta)(const QVariant &, int);
    QVariant valore;
    int larghezza;
    // Compared as Latin-1, which is enough for the plain ASCII results of the table.
    const char *atteso;
};

class CampiFissi : public ::testing::TestWithParam<CasoCampo>
{
};

TEST_P(CampiFissi, LarghezzaERiempimento)
{
    const auto &c = GetParam();
    EXPECT_EQ(c.formatta(c.valore, c.larghezza), QLatin1String(c.atteso));
}

// The value arrives as const here, so the table says nothing about changes to the caller's
// variable; ArgomentoNullLasciaTestoVuotoOZero looks at those.
QString zeri(const QVariant &v, int n)
{
    return FUNZIONI::RiempiZeri(v, n);
}
QString spazi(const QVariant &v, int n)
{
    return FUNZIONI::RiempiSpazi(v, n);
}
QString numero(const QVariant &v, int n)
{
    return FUNZIONI::NumeroFisso(v, n);
}

// The width is a minimum: 123456 in 5 places keeps its six digits and nothing is cut. Zeros go on
// the left, spaces on the right, and a null fills the whole width. NumeroFisso writes thousandths
// without a decimal sign: 12.3456 becomes 12345.6, is rounded to 12346 and padded to 0000012346. A
// half rounds up, so 0.0005 gives 1 and 0.0004 gives 0. In text the point groups thousands and the
// comma is the decimal sign, so "1.234,5" counts as 1234.5.
INSTANTIATE_TEST_SUITE_P(
    Casi, CampiFissi,
    ::testing::Values(
        CasoCampo{"zeri_numero", zeri, QVariant(123), 5, "00123"},
        CasoCampo{"zeri_lungo_intero", zeri, QVariant(123456), 5, "123456"},
        CasoCampo{"zeri_null", zeri, QVariant(), 3, "000"},
        CasoCampo{"zeri_testo", zeri, QVariant(QStringLiteral("AB")), 4, "00AB"},
        CasoCampo{"spazi_testo", spazi, QVariant(QStringLiteral("AB")), 4, "AB  "},
        CasoCampo{"spazi_null", spazi, QVariant(), 2, "  "},
        CasoCampo{"spazi_lungo_intero", spazi, QVariant(QStringLiteral("ABCDEF")), 3, "ABCDEF"},
        CasoCampo{"numero_arrotondato", numero, QVariant(12.3456), 10, "0000012346"},
        CasoCampo{"numero_zero", numero, QVariant(0), 8, "00000000"},
        CasoCampo{"numero_null", numero, QVariant(), 8, "00000000"},
        CasoCampo{"numero_migliaia", numero, QVariant(1234.5), 13, "0000001234500"},
        CasoCampo{"numero_piccolissimo", numero, QVariant(0.0004), 6, "000000"},
        CasoCampo{"numero_meta", numero, QVariant(0.0005), 6, "000001"},
        CasoCampo{"numero_testo", numero, QVariant(QStringLiteral("1.234,5")), 10, "0001234500"},
        // A negative number keeps its sign in front of its digits, after the zeros.
        CasoCampo{"numero_negativo", numero, QVariant(-12.3456), 10, "0000-12346"}),
    [](const auto &caso) { return std::string(caso.param.nome); });

// Shares its suite name with the fixture without a clash, because the parameterised tests run
// under Casi/CampiFissi.
TEST(CampiFissi, DateEOre)
{
    // A date value, Italian text, ISO text and ISO text with a time all give the same eight
    // digits: day, month, year. The time part is ignored.
    EXPECT_EQ(FUNZIONI::DataFissa(QVariant(QDate(2016, 12, 31))), QStringLiteral("31122016"));
    EXPECT_EQ(FUNZIONI::DataFissa(QVariant(QStringLiteral("31/12/2016"))),
              QStringLiteral("31122016"));
    EXPECT_EQ(FUNZIONI::DataFissa(QVariant(QStringLiteral("2016-12-31"))),
              QStringLiteral("31122016"));
    EXPECT_EQ(FUNZIONI::DataFissa(QVariant(QStringLiteral("2016-12-31 10:20:30"))),
              QStringLiteral("31122016"));
    // An empty date becomes eight spaces, the width of a real one, so the fields after it keep
    // their columns.
    EXPECT_EQ(FUNZIONI::DataFissa(QVariant(QString())), QString(8, QLatin1Char(' ')));

    EXPECT_EQ(FUNZIONI::OraFissa(QVariant(QTime(7, 5, 9))), QStringLiteral("07:05:09"));
    EXPECT_EQ(FUNZIONI::OraFissa(QVariant(QStringLiteral("23:59:00"))), QStringLiteral("23:59:00"));
    // Points are accepted between the parts of a time, but the result is written with colons.
    EXPECT_EQ(FUNZIONI::OraFissa(QVariant(QStringLiteral("00.00.00"))), QStringLiteral("00:00:00"));
    EXPECT_EQ(FUNZIONI::OraFissa(QVariant(QStringLiteral("2016-12-31 18:30:05"))),
              QStringLiteral("18:30:05"));
    EXPECT_EQ(FUNZIONI::OraFissa(QVariant()), QString(8, QLatin1Char(' ')));

    EXPECT_EQ(FUNZIONI::DataOraFissa(QVariant(QDate(2016, 12, 31)), QVariant(QTime(18, 30, 5))),
              QStringLiteral("31122016-18:30:05"));
    // The joined field is 8 + 1 + 8 = 17 characters. If either half is missing the whole field is
    // blank, never a date with half a time; a date made only of spaces counts as missing.
    EXPECT_EQ(FUNZIONI::DataOraFissa(QVariant(QDate(2016, 12, 31)), QVariant()),
              QString(17, QLatin1Char(' ')));
    EXPECT_EQ(FUNZIONI::DataOraFissa(QVariant(QStringLiteral("  ")), QVariant(QTime(1, 0))),
              QString(17, QLatin1Char(' ')));
}

TEST(CampiFissi, ArgomentoNullLasciaTestoVuotoOZero)
{
    // These calls pass a named variable because a null argument is also changed in place: to an
    // empty text by DataFissa and RiempiZeri, to zero by NumeroFisso. A QVariant with no value is
    // not equal to one holding an empty text, so the comparisons do detect the change.
    QVariant data;
    EXPECT_EQ(FUNZIONI::DataFissa(data), QString(8, QLatin1Char(' ')));
    EXPECT_EQ(data, QVariant(QString()));
    QVariant valore;
    EXPECT_EQ(FUNZIONI::RiempiZeri(valore, 2), QStringLiteral("00"));
    EXPECT_EQ(valore, QVariant(QString()));
    QVariant numero;
    EXPECT_EQ(FUNZIONI::NumeroFisso(numero, 5), QStringLiteral("00000"));
    EXPECT_EQ(numero, QVariant(0));
}

TEST(File, EsisteFile)
{
    CartellaProva cartella;
    cartella.scrivi("presente.txt", "x");
    EXPECT_TRUE(FUNZIONI::EsisteFile(cartella.file("presente.txt")));
    EXPECT_FALSE(FUNZIONI::EsisteFile(cartella.file("assente.txt")));
    // frantoi is a folder, the one CopiaFileCopiaOgniByte copies into: a name that exists but is
    // no file must give false.
    EXPECT_FALSE(FUNZIONI::EsisteFile(cartella.file("frantoi")));
    EXPECT_FALSE(FUNZIONI::EsisteFile(QString()));
}

TEST(File, CopiaFileCopiaOgniByte)
{
    CartellaProva cartella;
    // The sizes cover an empty file, a single byte, 1024, and a length that is no multiple of it:
    // 2500 = 2 × 1024 + 452.
    for (int dimensione : {0, 1, 1024, 2500}) {
        QByteArray dati;
        // Since 7 and 256 have no common factor, the first 256 bytes take every value once,
        // including zero and the line-end characters that a text-mode copy could alter.
        for (int i = 0; i < dimensione; ++i)
            dati.append(static_cast<char>(i * 7 % 256));
        cartella.scrivi("origine.tvr", dati);
        const QString destinazione =
            cartella.file(QStringLiteral("frantoi/copia%1.tvr").arg(dimensione));
        EXPECT_EQ(FUNZIONI::CopiaFile(cartella.file("origine.tvr"), destinazione), 0);
        EXPECT_EQ(cartella.leggi(QStringLiteral("frantoi/copia%1.tvr").arg(dimensione)), dati)
            << dimensione;
    }
}

TEST(File, CopiaFileSegnalaGliErrori)
{
    CartellaProva cartella;
    EXPECT_THROW(FUNZIONI::CopiaFile(cartella.file("manca.tvr"), cartella.file("copia.tvr")),
                 FUNZIONI::ErroreFile);
    // The missing source must be noticed without leaving an empty destination behind.
    EXPECT_FALSE(QFile::exists(cartella.file("copia.tvr")));
    cartella.scrivi("origine.tvr", "dati");
    // A destination in a folder that does not exist: the copy creates no folder.
    EXPECT_THROW(
        FUNZIONI::CopiaFile(cartella.file("origine.tvr"), cartella.file("nuova/copia.tvr")),
        FUNZIONI::ErroreFile);
    EXPECT_FALSE(QDir(cartella.file("nuova")).exists());
}

TEST(ErrorLog, UnaRigaPerChiamataNellaForma)
{
    CartellaProva cartella;
    // Fixes the clock, so the time stamp at the start of each log line can be compared exactly.
    Ambiente::impostaOrologio([] { return QDateTime(QDate(2017, 1, 5), QTime(8, 7, 6)); });
    FUNZIONI::ScriviLogErrori(QStringLiteral("Avvio"), QStringLiteral("Form_Activate"),
                              QStringLiteral("53"), QStringLiteral("File non trovato"), QString());
    FUNZIONI::ScriviLogErrori(QStringLiteral("FrmChiusuraCampagna"), QStringLiteral("CmdOk_Click"),
                              QStringLiteral("3044"), QStringLiteral("Percorso non valido"),
                              QStringLiteral("TORCHIVAR.tvr"));
    // The whole file is compared: the second call appends to the first, and each line ends with CR
    // LF. With no database name the brackets hold just the space, "DB_Ver( )".
    EXPECT_EQ(cartella.leggi("Error.log"),
              QByteArray("[05/01/2017 - 08:07:06]  * PROG_Ver. 24/10/2016 DB_Ver( ) * Errore in -> "
                         "Avvio - Form_Activate Errore N. 53 : File non trovato\r\n"
                         "[05/01/2017 - 08:07:06]  * PROG_Ver. 24/10/2016 DB_Ver( TORCHIVAR.tvr) * "
                         "Errore in -> FrmChiusuraCampagna - CmdOk_Click Errore N. 3044 : "
                         "Percorso non valido\r\n"));
}

TEST(ErrorLog, CartellaNonScrivibileArrivaAlChiamante)
{
    CartellaProva cartella;
    // Error.log taken by a folder of that name: the line cannot be appended.
    QDir(cartella.percorso()).mkdir(QStringLiteral("Error.log"));
    EXPECT_THROW(FUNZIONI::ScriviLogErrori(QStringLiteral("M"), QStringLiteral("P"),
                                           QStringLiteral("1"), QStringLiteral("d"), QString()),
                 FUNZIONI::ErroreFile);
}

} // namespace
