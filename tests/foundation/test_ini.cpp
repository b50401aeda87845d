/*
 * Checks reading and writing of INI files against real files in a scratch folder. A test seeds raw
 * bytes or calls ScriviINI, then compares what LeggiINI returns or the exact bytes left on disk.
 * The bare file names passed to INI_File resolve to the files CartellaProva holds, so that object
 * is created first in each test.
 */
#include "foundation/INI_File.h"
#include "support/CartellaProva.h"

#include <QFile>
#include <gtest/gtest.h>

namespace {

// The function returns a value, so it cannot use ASSERT_TRUE. A file that does not open is
// recorded as a failure and reads as an empty array, and the caller's comparison still runs.
QByteArray golden(const char *nome)
{
    QFile f(QStringLiteral(TORCHIVAR_TEST_DATA_DIR "/foundation/golden/") + QLatin1String(nome));
    EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << nome;
    return f.readAll();
}

TEST(INI_File, LetturaDiFileSezioneOChiaveMancantiNonCreaNulla)
{
    CartellaProva cartella;
    EXPECT_EQ(INI_File::LeggiINI("ARCHIVI", "Percorso_Archivi_Base", "Config.ini"), QString());
    // Asking for a value must not leave an empty file behind.
    EXPECT_FALSE(QFile::exists(cartella.file("Config.ini")));

    cartella.scrivi("Config.ini", "[GENERALE]\r\nNTERMINALE=3\r\n");
    // The key exists, but under GENERALE: the lookup stays inside the section asked for.
    EXPECT_EQ(INI_File::LeggiINI("VARIE", "NTERMINALE", "Config.ini"), QString());
    EXPECT_EQ(INI_File::LeggiINI("GENERALE", "RIGHEPAGINE", "Config.ini"), QString());
    EXPECT_EQ(INI_File::LeggiINI("GENERALE", "NTERMINALE", "Config.ini"), QStringLiteral("3"));
}

TEST(INI_File, SezioniEChiaviSenzaMaiuscoleValoriSenzaSpazi)
{
    CartellaProva cartella;
    // The seed holds spaces inside the brackets, an indented key, the same key in two sections,
    // and a second [varie] that differs from the first only in case and spacing.
    cartella.scrivi("Config.ini", "; commento\r\n"
                                  "[ VARIE ]\r\n"
                                  "  Irriguo =  si, no  \r\n"
                                  "vuota=\r\n"
                                  "[ALTRA]\r\n"
                                  "irriguo=altro\r\n"
                                  "[varie]\r\n"
                                  "seconda=ignorata\r\n");
    // Only the outer spaces go; the one after the comma belongs to the value.
    EXPECT_EQ(INI_File::LeggiINI("varie", "irriguo", "Config.ini"), QStringLiteral("si, no"));
    EXPECT_EQ(INI_File::LeggiINI("VARIE", "IRRIGUO", "Config.ini"), QStringLiteral("si, no"));
    // A null QString equals an empty one, so a key without a value compares the same as a missing
    // key.
    EXPECT_EQ(INI_File::LeggiINI("VARIE", "vuota", "Config.ini"), QString());
    EXPECT_EQ(INI_File::LeggiINI("ALTRA", "Irriguo", "Config.ini"), QStringLiteral("altro"));
    // Only the first section of a name is read.
    EXPECT_EQ(INI_File::LeggiINI("VARIE", "seconda", "Config.ini"), QString());
}

TEST(INI_File, ValoriLunghiSiLeggonoFinoA119Caratteri)
{
    CartellaProva cartella;
    const QString lungo = QString(150, QLatin1Char('x'));
    INI_File::ScriviINI("VARIE", "LUNGO", lungo, "Config.ini");
    EXPECT_EQ(INI_File::LeggiINI("VARIE", "LUNGO", "Config.ini"), lungo.left(119));
    // 119 is the longest value that comes back whole; the 150 characters above lose their last 31.
    const QString giusto = QString(119, QLatin1Char('y'));
    INI_File::ScriviINI("VARIE", "GIUSTO", giusto, "Config.ini");
    EXPECT_EQ(INI_File::LeggiINI("VARIE", "GIUSTO", "Config.ini"), giusto);
}

TEST(INI_File, ScritturaCreaFileSezioneEChiaveETieneLeAltreRighe)
{
    CartellaProva cartella;
    INI_File::ScriviINI("ARCHIVI", "Percorso_Archivi_Base", "/dati/frantoi/", "Config.ini");
    EXPECT_EQ(cartella.leggi("Config.ini"),
              QByteArray("[ARCHIVI]\r\nPercorso_Archivi_Base=/dati/frantoi/\r\n"));

    // A later write replaces the key in place (whatever its case), adds new keys at the end of
    // their section and new sections at the end; comments and blank lines stay.
    cartella.scrivi("Config.ini", "; impostazioni\r\n"
                                  "[GENERALE]\r\n"
                                  "NTERMINALE=1\r\n"
                                  "\r\n"
                                  "[VARIE]\r\n"
                                  "irriguo=A,B\r\n");
    // Replaces NTERMINALE=1 although section and key are given in lower case; the next three calls
    // add a key to a section, a new section, and a key to the last section of the seed.
    INI_File::ScriviINI("generale", "nterminale", "12", "Config.ini");
    INI_File::ScriviINI("GENERALE", "RIGHEPAGINE", "60", "Config.ini");
    INI_File::ScriviINI("SIAN", "CARTELLA_POSTURE", "C:\\SIAN", "Config.ini");
    INI_File::ScriviINI("VARIE", "AL_PRODUTTORE2", "  con spazi  ", "Config.ini");
    // The golden file fixes the bytes after all four writes, so changing their order or values
    // means changing it too.
    EXPECT_EQ(cartella.leggi("Config.ini"), golden("config_scritto.ini"));
    EXPECT_EQ(INI_File::LeggiINI("VARIE", "AL_PRODUTTORE2", "Config.ini"),
              QStringLiteral("con spazi"));
}

TEST(INI_File, TestoWindows1252ERigheCheNonSiSpezzano)
{
    CartellaProva cartella;
    INI_File::ScriviINI("VARIE", "COMUNE", QStringLiteral("AGLIÈ €"), "Config.ini");
    // In Windows-1252 È is the single byte C8 and € is 80; UTF-8 would take two and three bytes.
    EXPECT_EQ(cartella.leggi("Config.ini"), QByteArray("[VARIE]\r\nCOMUNE=AGLI\xC8 \x80\r\n"));
    EXPECT_EQ(INI_File::LeggiINI("VARIE", "COMUNE", "Config.ini"), QStringLiteral("AGLIÈ €"));

    // A value holding a line break cannot add sections or keys to the file.
    INI_File::ScriviINI("VARIE", "NOTE", QStringLiteral("a\r\n[ARCHIVI]\nX=1"), "Config.ini");
    EXPECT_EQ(INI_File::LeggiINI("ARCHIVI", "X", "Config.ini"), QString());
    // CR and LF each become one space: "\r\n" gives the two before [ARCHIVI], the lone "\n" the
    // one before X=1. The value thus stays on its own line.
    EXPECT_EQ(INI_File::LeggiINI("VARIE", "NOTE", "Config.ini"),
              QStringLiteral("a  [ARCHIVI] X=1"));
}

TEST(INI_File, FileConSoliLineFeedRestaCosi)
{
    CartellaProva cartella;
    cartella.scrivi("Stampanti.ini", "[CAT0]\nSTAMPANTE=PDF\n");
    INI_File::ScriviINI("CAT0", "TIPOSTAMPA", "TESTO", "Stampanti.ini");
    // The added line takes the line ending already in the file; a file created by the write gets
    // CRLF, as in the tests above.
    EXPECT_EQ(cartella.leggi("Stampanti.ini"),
              QByteArray("[CAT0]\nSTAMPANTE=PDF\nTIPOSTAMPA=TESTO\n"));
}

} // namespace
