// The register table builder.
#include "printing/Report.h"
#include "support/MessaggiScriptati.h"

#include <gtest/gtest.h>

namespace {

// The three columns of the worked example: PROG (width 0, right), PRODUTTORE (30, left) and
// KG.OLIVE (0, right).
Report esempio()
{
    // The number of columns is fixed first, because RpAggiungiCampo refuses any beyond it. A width
    // of 0 leaves the title's length: 4 for PROG and 8 for KG.OLIVE.
    Report r;
    r.RpInizializza(3);
    r.RpAggiungiCampo(QStringLiteral("PROG"), QStringLiteral("R"), 0);
    r.RpAggiungiCampo(QStringLiteral("PRODUTTORE"), QStringLiteral("L"), 30);
    r.RpAggiungiCampo(QStringLiteral("KG.OLIVE"), QStringLiteral("R"), 0);
    return r;
}

// Fills the cells from left to right. Clearing first sends the cursor back to the start; without
// it the values would go after those of the previous line. Cells without a value print as blanks.
void valori(Report &r, const QStringList &v)
{
    r.RpAzzeraValori();
    for (const QString &x : v)
        r.RpAggiungiValore(x);
}

TEST(Report, EsempioDelRegistro)
{
    Report r = esempio();
    QString testo = r.RpIntestazione();
    valori(r, {QStringLiteral("7"), QStringLiteral("MONTE ALTO"), QStringLiteral("1250")});
    testo += r.RpRiga() + QStringLiteral("\r\n");
    valori(r, {QString(), QString(), QStringLiteral("1250")});
    // A labelled line has no inner bars: its 44 characters are the widths 4 + 30 + 8 and the two
    // places of the bars. The label begins after one blank.
    testo += r.RpRigaEtichetta(QStringLiteral("TOTALE GIORNO")) + QStringLiteral("\r\n");
    testo += r.RpSeparatore() + QStringLiteral("\r\n");
    EXPECT_EQ(testo, QStringLiteral("+----+------------------------------+--------+\r\n"
                                    "|PROG|PRODUTTORE                    |KG.OLIVE|\r\n"
                                    "+----+------------------------------+--------+\r\n"
                                    "|   7|MONTE ALTO                    |    1250|\r\n"
                                    "| TOTALE GIORNO                          1250|\r\n"
                                    "+----+------------------------------+--------+\r\n"));
}

TEST(Report, LarghezzaMaiMinoreDelTitolo)
{
    Report r;
    r.RpInizializza(3);
    r.RpAggiungiCampo(QStringLiteral("DATA ENT"), QStringLiteral("L"), 3);
    r.RpAggiungiCampo(QStringLiteral("KG"), QStringLiteral("R"), 0);
    r.RpAggiungiCampo(QStringLiteral("NOTE"), QStringLiteral("L"), 12);
    // The wider of title and request wins: 8 over 3, 2 over 0, 12 over 4. Columns count from 1,
    // and one that does not exist has width 0.
    EXPECT_EQ(r.RpLarghezzaCampo(1), 8);
    EXPECT_EQ(r.RpLarghezzaCampo(2), 2);
    EXPECT_EQ(r.RpLarghezzaCampo(3), 12);
    EXPECT_EQ(r.RpLarghezzaCampo(4), 0);
    // An empty cell is blanks of its width in both kinds of line.
    valori(r, {});
    EXPECT_EQ(r.RpRiga(), QStringLiteral("|        |  |            |"));
    // The 24 blanks are 8 + 2 + 12 and the places of the two inner bars.
    EXPECT_EQ(r.RpRigaEtichetta(QString()),
              QStringLiteral("|") + QString(24, QLatin1Char(' ')) + QStringLiteral("|"));
    EXPECT_EQ(r.RpAllineaDestra(QString(), 2), QStringLiteral("  "));
    // The alignment helper only pads: a text longer than the width comes back whole, so cutting is
    // done elsewhere.
    EXPECT_EQ(r.RpAllineaSinistra(QStringLiteral("ABC"), 2), QStringLiteral("ABC"));
}

TEST(Report, ValoriTagliatiTitoliInteri)
{
    Report r;
    r.RpInizializza(2);
    r.RpAggiungiCampo(QStringLiteral("PRODUTTORE"), QStringLiteral("L"), 5);
    r.RpAggiungiCampo(QStringLiteral("KG"), QStringLiteral("R"), 4);
    // Titles are aligned left even over a right-aligned column, hence "KG  ".
    EXPECT_EQ(r.RpIntestazione(), QStringLiteral("+----------+----+\r\n|PRODUTTORE|KG  |\r\n"
                                                 "+----------+----+\r\n"));
    // Values lose their end, numbers included: "123456" in four places prints as "1234".
    valori(r, {QStringLiteral("MONTEFALCO DI SOPRA"), QStringLiteral("123456")});
    EXPECT_EQ(r.RpRiga(), QStringLiteral("|MONTEFALCO|1234|"));
    // Labelled lines right-align every cell, cut the same way.
    EXPECT_EQ(r.RpRigaEtichetta(QStringLiteral("T")), QStringLiteral("| TNTEFALCO 1234|"));
}

TEST(Report, SoloRMaiuscolaAllineaADestra)
{
    Report r;
    r.RpInizializza(3);
    // Neither "r" nor the unknown "X" is an error: anything but "R" aligns left.
    r.RpAggiungiCampo(QStringLiteral("A"), QStringLiteral("r"), 4);
    r.RpAggiungiCampo(QStringLiteral("B"), QStringLiteral("R"), 4);
    r.RpAggiungiCampo(QStringLiteral("C"), QStringLiteral("X"), 4);
    valori(r, {QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3")});
    EXPECT_EQ(r.RpRiga(), QStringLiteral("|1   |   2|3   |"));
}

// A column past the number the table was started with is refused and stored nowhere; a cell
// past the last column is ignored.
TEST(Report, ColonnaOltreNCampiIgnorata)
{
    // Declared before the table is used, so that the refusal is recorded here.
    MessaggiScriptati messaggi;
    Report r = esempio();
    r.RpAggiungiCampo(QStringLiteral("QUARTA"), QStringLiteral("L"), 20);
    ASSERT_EQ(messaggi.messaggi.size(), 1u);
    EXPECT_EQ(messaggi.messaggi[0].testo, QStringLiteral("Errore RpAggiungiCampo"));
    EXPECT_EQ(messaggi.messaggi[0].pulsanti, Messaggi::Pulsanti::Ok);
    messaggi.pulisci();
    EXPECT_EQ(r.numeroCampi(), 3);
    EXPECT_EQ(r.RpSeparatore(), QStringLiteral("+----+------------------------------+--------+"));
    valori(r, {QStringLiteral("1"), QStringLiteral("A"), QStringLiteral("2"),
               QStringLiteral("OLTRE")});
    // The fourth value does not move the cursor past the last column, nor does it overwrite the
    // third cell.
    EXPECT_EQ(r.cursore(), 3);
    EXPECT_EQ(r.RpRiga(), QStringLiteral("|   1|A                             |       2|"));
}

TEST(Report, DueTabelleInsieme)
{
    Report a = esempio();
    Report b;
    b.RpInizializza(1);
    b.RpAggiungiCampo(QStringLiteral("GIORNO"), QStringLiteral("L"), 0);
    // Both tables are filled before either is printed: if they shared cells or a cursor, the "12"
    // of the second would disturb the first.
    valori(a, {QStringLiteral("7")});
    valori(b, {QStringLiteral("12")});
    EXPECT_EQ(a.RpRiga(), QStringLiteral("|   7|") + QString(30, QLatin1Char(' ')) +
                              QStringLiteral("|        |"));
    // The width is 6, from the title GIORNO, so "12" is followed by four blanks.
    EXPECT_EQ(b.RpRiga(), QStringLiteral("|12    |"));
}

} // namespace
