// The text-layout machinery and the invoice layout.
#include "SupportoStampa.h"

#include "consegna/LetturaConsegna.h"
#include "foundation/db/Database.h"
#include "printing/ComposizioneTesto.h"
#include "printing/ConsegnaGrafica.h"
#include "printing/LayoutDocumenti.h"
#include "printing/RiepilogoIVA.h"
#include "printing/StampaFattura.h"

namespace {

// Takes the place of the program launcher: avvia keeps the command line as one string and plays
// the tool's side of the hand-over, so the graphic test runs without starting a process.
class AvvioRegistrato : public Stampa::AvvioProgrammi
{
public:
    bool avvia(const QString &programma, const QStringList &argomenti, QString &) override
    {
        avvii.append(programma + QLatin1Char(' ') + argomenti.join(QLatin1Char(' ')));
        // The tool claims the hand-over at once.
        const auto letta =
            DatiStampa::Rivendica(Stampa::PercorsoDatiStampa(), DatiStampa::Strumento::Documenti);
        EXPECT_TRUE(letta);
        // EXPECT_TRUE does not stop the function, so an empty claim must be kept from being
        // dereferenced. The outcome goes under the sequence number just claimed, and before avvia
        // returns, so it is already recorded when the caller regains control.
        if (letta)
            DatiStampa::RegistraEsitoStampa(Stampa::PercorsoDatiStampa(), letta->sequenza, true,
                                            QString());
        return true;
    }
    QStringList avvii;
};

class Fattura : public ProvaStampa
{
protected:
    // Preview mode sends the finished text to anteprima, where the tests look for it; the graphic
    // test switches it back off.
    Fattura() { imp.ModoAnteprima = true; }
};

TEST_F(Fattura, CartaBiancaConIntestazione)
{
    imp.IntestazioneStampa = QStringLiteral("SI");
    DocumentoStampa d = fatturaDiProva();
    ASSERT_TRUE(Stampa::StampaFattura(d, false, true, false, imp));
    EXPECT_EQ(d.TipoDoc, QStringLiteral("FATTURA"));
    EXPECT_EQ(anteprima.mostrati, QStringList{cartella.file(QStringLiteral("tabulato.txt"))});
    confrontaGolden(QStringLiteral("printing/golden/fattura_intestazione_si.txt"), fileStampa());
}

TEST_F(Fattura, CartaPrestampata)
{
    imp.IntestazioneStampa = QStringLiteral("NO");
    DocumentoStampa d = fatturaDiProva();
    // Longer than the 203 characters the notes box takes (seven lines of 29).
    d.Annotazioni = QString(250, QLatin1Char('n'));
    d.Quantita[3] = QStringLiteral("1");
    d.DESCRIZIONE[3] = QStringLiteral("Deposito olio");
    // A thousands dot and a single decimal: the masks drop the dot and fill up the decimals,
    // giving 1234,50.
    d.PrezzoU[3] = QStringLiteral("1.234,5");
    ASSERT_TRUE(Stampa::StampaFattura(d, false, true, true, imp));
    confrontaGolden(QStringLiteral("printing/golden/fattura_intestazione_no.txt"), fileStampa());
}

TEST_F(Fattura, PiuAliquoteDelRiepilogoRifiutanoLaStampa)
{
    // Known content in the print file shows whether a refused print touched it.
    cartella.scrivi(QStringLiteral("tabulato.txt"), "precedente\r\n");
    DocumentoStampa d = fatturaDiProva();
    d.Quantita[3] = QStringLiteral("1");
    d.PrezzoU[3] = QStringLiteral("10");
    // The rates 4 and 5 on the two added rows, together with those of the sample invoice, are more
    // than the VAT summary has groups for.
    d.Aliquota[3] = QStringLiteral("4");
    d.Quantita[4] = QStringLiteral("1");
    d.PrezzoU[4] = QStringLiteral("10");
    d.Aliquota[4] = QStringLiteral("5");
    EXPECT_FALSE(Stampa::StampaFattura(d, false, true, false, imp));
    ASSERT_EQ(messaggi.messaggi.size(), 1u);
    EXPECT_TRUE(messaggi.contiene(Stampa::MessaggioTroppeAliquote()));
    EXPECT_EQ(fileStampa(), QByteArray("precedente\r\n"));
    EXPECT_TRUE(anteprima.mostrati.isEmpty());
}

TEST_F(Fattura, GraficaRiscriveIlFileEConsegnaIlDocumentoSenzaInviarlo)
{
    AvvioRegistrato avvio;
    // The launcher must be in place before StampaFattura runs, since the graphic print starts the
    // tool from inside that call.
    Stampa::servizi().avvio = &avvio;
    auto &s = imp;
    s.TipoStampa = QStringLiteral("GRAFICA");
    s.FileStampaGrafica = QStringLiteral("FATTURA.FRF");
    s.ModoAnteprima = false;
    s.CopieStampa = QStringLiteral("1");
    DocumentoStampa d = fatturaDiProva();
    ASSERT_TRUE(Stampa::StampaFattura(d, false, true, false, imp));
    // Graphic printing still rewrites the text file: hex 12 is the character 18 that opens the
    // page in LayoutFattura.
    EXPECT_TRUE(fileStampa().startsWith("\x12\r\n"));
    EXPECT_TRUE(anteprima.mostrati.isEmpty());
    ASSERT_EQ(avvio.avvii.size(), 1);
    // The recorded line is the program path, then the arguments joined by blanks; the layout name
    // is the one set in FileStampaGrafica.
    EXPECT_EQ(avvio.avvii[0], Stampa::PercorsoProgrammaStampa(Stampa::ProgrammaDocumenti) +
                                  QStringLiteral(" STAMPA FATTURA.FRF"));
    auto dati = db::Database::open(Stampa::PercorsoDatiStampa());
    EXPECT_EQ(dati->scalar(QStringLiteral("SELECT COUNT(*) FROM DOC")).toInt(), 1);
    EXPECT_EQ(dati->scalar(QStringLiteral("SELECT TipoDoc FROM DOC")).toString(),
              QStringLiteral("FATTURA"));
    // The lowest rowid picks the first article row. Amounts travel as text with a decimal comma.
    EXPECT_EQ(dati->scalar(QStringLiteral("SELECT Imponibile FROM DOC_TAB WHERE rowid = "
                                          "(SELECT MIN(rowid) FROM DOC_TAB)"))
                  .toString(),
              QStringLiteral("156,25"));
}

// Lines of the invoice as the layout composes them (index 0 is the first line).
QStringList righe(const DocumentoStampa &d, bool intestazione)
{
    return Stampa::LayoutFattura(d, intestazione);
}

TEST(LayoutFattura, UnaPaginaDi54RigheTraIDueCaratteriDiControllo)
{
    const QStringList r = righe(fatturaDiProva(), true);
    // 54 page lines plus one control character at either end. As index 0 holds the first of them,
    // r[i] is page line i.
    ASSERT_EQ(r.size(), 56);
    EXPECT_EQ(r.first(), QString(QChar(18)));
    EXPECT_EQ(r.last(), QString(QChar(12)));
    EXPECT_EQ(r[1], QLatin1Char('+') + QString(76, QLatin1Char('-')) + QLatin1Char('+'));
    auto trattini = [](int n) {
        return QString(n, QLatin1Char('-'));
    };
    // The column widths 9, 34, 9, 15 and 5 make 72, and the six crosses bring the rule to 78, the
    // width of the outer frame.
    EXPECT_EQ(r[20], QStringLiteral("+") + trattini(9) + QStringLiteral("+") + trattini(34) +
                         QStringLiteral("+") + trattini(9) + QStringLiteral("+") + trattini(15) +
                         QStringLiteral("+") + trattini(5) + QStringLiteral("+"));
}

TEST(LayoutFattura, CartaPrestampataLasciaOttoRigheVuoteESenzaCornice)
{
    const QStringList r = righe(fatturaDiProva(), false);
    for (int i = 1; i <= 8; ++i)
        EXPECT_TRUE(r[i].isEmpty()) << i;
    EXPECT_EQ(r[9], QString(39, QLatin1Char(' ')) + QStringLiteral("Spett.le") +
                        QString(30, QLatin1Char(' ')));
    EXPECT_TRUE(r[22].startsWith(QStringLiteral("|QUANTITA'|")));
}

TEST(LayoutFattura, NoteInPezziDi29CaratteriFinoAl203esimo)
{
    DocumentoStampa d = fatturaDiProva();
    QString nota;
    // The alphabet repeats every 26 letters and the pieces are 29 long, so the seven pieces start
    // with A, D, G, J, M, P and S: a swapped or repeated piece would show.
    for (int i = 0; i < 250; ++i)
        nota += QChar(u'A' + i % 26);
    d.Annotazioni = nota.left(60);
    QStringList r = righe(d, true);
    // Position 0 is the left bar, so the note starts at 1. Sixty characters split into 29, 29 and
    // 2, the last filled up with 27 blanks.
    EXPECT_EQ(r[47].mid(1, 29), nota.mid(0, 29));
    EXPECT_EQ(r[48].mid(1, 29), nota.mid(29, 29));
    EXPECT_EQ(r[49].mid(1, 29), nota.mid(58, 2) + QString(27, QLatin1Char(' ')));

    d.Annotazioni = nota;
    r = righe(d, true);
    QString stampata;
    // Seven lines of 29 hold 203 characters; the other 47 of the 250 are dropped.
    for (int i = 47; i <= 53; ++i)
        stampata += r[i].mid(1, 29);
    EXPECT_EQ(stampata, nota.left(203));
}

TEST(LayoutFattura, RegolaDelle208Note)
{
    // The length counts without the blanks at the ends: with n = 208 the raw text has 211
    // characters and is still cleared, while 207 and 209 keep their notes.
    for (const int n : {207, 208, 209}) {
        DocumentoStampa d;
        d.Annotazioni = QStringLiteral("  ") + QString(n, QLatin1Char('x')) + QStringLiteral(" ");
        Stampa::ApplicaRegola208(d);
        EXPECT_EQ(d.Annotazioni.isEmpty(), n == 208) << n;
    }
}

TEST(LayoutFattura, ColonneDellaTabellaArticoli)
{
    DocumentoStampa d;
    d.Quantita[1] = QStringLiteral("1250");
    d.DESCRIZIONE[1] = QStringLiteral("OLIVE");
    d.PrezzoU[1] = QStringLiteral("3,5");
    d.IMPONIBILE[1] = QStringLiteral("1.234,50");
    d.Aliquota[1] = QStringLiteral("22");
    // Three decimals survive in the unit price (0,125), whereas 3,5 is filled up to 3,50; both are
    // right-aligned in 8 places.
    d.PrezzoU[2] = QStringLiteral("0,125");
    const QStringList r = righe(d, true);
    const QString riga1 = r[25];
    EXPECT_EQ(riga1.mid(3, 4), QStringLiteral("1250"));
    EXPECT_EQ(riga1.mid(11, 5), QStringLiteral("OLIVE"));
    EXPECT_EQ(riga1.mid(46, 8), QStringLiteral("    3,50"));
    EXPECT_EQ(riga1.mid(56, 14), QStringLiteral("       1234,50"));
    EXPECT_EQ(riga1.mid(74, 2), QStringLiteral("22"));
    EXPECT_EQ(riga1.size(), 78);
    EXPECT_EQ(r[26].mid(46, 8), QStringLiteral("   0,125"));
}

TEST(LayoutFattura, UnaDescrizioneTroppoLungaSpezzaLaRiga)
{
    DocumentoStampa d;
    // The text starts after 11 characters and ends at column 51, past the next bar's column 46.
    // The rest of the row therefore moves to a line of its own, and the page grows from 56 to 57
    // entries.
    d.DESCRIZIONE[1] = QString(40, QLatin1Char('D'));
    const QStringList r = righe(d, true);
    ASSERT_EQ(r.size(), 57);
    EXPECT_EQ(r[25], QStringLiteral("|         |") + QString(40, QLatin1Char('D')));
    EXPECT_EQ(r[26],
              QString(45, QLatin1Char(' ')) + QStringLiteral("|         |               |     |"));
}

TEST(LayoutFattura, UnMittenteDi74CaratteriPortaLaBarraAllaRigaDopo)
{
    DocumentoStampa d;
    // Four characters of frame and margin plus 73 fill 77 columns, leaving column 78 for the bar.
    // One letter more takes that column, and the bar goes alone to the next line.
    d.Mittente_Riga1 = QString(73, QLatin1Char('M'));
    QStringList r = righe(d, true);
    EXPECT_EQ(r[4], QStringLiteral("|   ") + QString(73, QLatin1Char('M')) + QStringLiteral("|"));

    d.Mittente_Riga1 = QString(74, QLatin1Char('M'));
    r = righe(d, true);
    EXPECT_EQ(r[4], QStringLiteral("|   ") + QString(74, QLatin1Char('M')));
    EXPECT_EQ(r[5], QString(77, QLatin1Char(' ')) + QStringLiteral("|"));
}

TEST(LayoutFattura, GruppoDueVuotoLasciaCelleBianche)
{
    DocumentoStampa d = fatturaDiProva();
    d.Aliquota[2] = QStringLiteral("22");
    // LayoutFattura prints the summary as it finds it, so the summary has to be recalculated after
    // the rate of row 2 is changed.
    Stampa::CalcolaRiepilogoIVA(d, false, true);
    const QStringList r = righe(d, true);
    const QString sp9(9, QLatin1Char(' '));
    EXPECT_EQ(r[48].mid(30), QStringLiteral("|") + sp9 + QStringLiteral("|    |") + sp9 +
                                 QStringLiteral("+---------------------+"));
}

TEST(ComposizioneTesto, VaiSpaziTestoERegole)
{
    Stampa::FoglioTesto f;
    // Columns count from 1. After "ab" the next free column is 5, so vai(5) adds nothing; after
    // "abcdef" column 6 is already taken, so vai(6) opens a new line.
    f.vai(3).testo(QStringLiteral("ab")).vai(5).testo(QStringLiteral("c")).fine();
    f.vai(4).testo(QStringLiteral("abcdef")).vai(6).testo(QStringLiteral("x")).fine();
    f.spazi(2).testo(QStringLiteral("y")).fine();
    f.regola({2, 4, 7});
    EXPECT_EQ(f.righe(), (QStringList{QStringLiteral("  abc"), QStringLiteral("   abcdef"),
                                      QStringLiteral("     x"), QStringLiteral("  y"),
                                      QStringLiteral(" +-+--+")}));
}

TEST(ComposizioneTesto, Maschere)
{
    using namespace Stampa;
    // Input, then the results of M2 and M23. M2 rounds 0,125 to 0,13 while M23 keeps the third
    // decimal; empty and non-numeric text comes back unchanged.
    const std::tuple<QString, QString, QString> casi[] = {
        {QStringLiteral("1.234,5"), QStringLiteral("1234,50"), QStringLiteral("1234,50")},
        {QStringLiteral("3,5"), QStringLiteral("3,50"), QStringLiteral("3,50")},
        {QStringLiteral("0,125"), QStringLiteral("0,13"), QStringLiteral("0,125")},
        {QStringLiteral(""), QStringLiteral(""), QStringLiteral("")},
        {QStringLiteral("n.d."), QStringLiteral("n.d."), QStringLiteral("n.d.")},
    };
    for (const auto &[x, m2, m23] : casi) {
        EXPECT_EQ(M2(x), m2) << x.toStdString();
        EXPECT_EQ(M23(x), m23) << x.toStdString();
    }
    // R pads on the left but never cuts, Mid counts from 1 and stops at the end of the text, and L
    // adds no blanks to a short text.
    EXPECT_EQ(R(5, QStringLiteral("ab")), QStringLiteral("   ab"));
    EXPECT_EQ(R(2, QStringLiteral("abcd")), QStringLiteral("abcd"));
    EXPECT_EQ(Mid(QStringLiteral("abcdef"), 5, 10), QStringLiteral("ef"));
    EXPECT_EQ(L(QStringLiteral("abc"), 5), QStringLiteral("abc"));
}

} // namespace
