// The default layouts: each one prints a filled hand-over with its key fields where the layout
// puts them; the main program installs them into Report without touching the user's own.
#include "ConsegnaProva.h"
#include "StrumentiProva.h"

#include "printing/layouts/LayoutPredefiniti.h"
#include "printtools/CartellaReport.h"
#include "printtools/ConsegnaStampa.h"
#include "printtools/ModelloLayout.h"
#include "printtools/MotoreReport.h"
#include "support/CartellaProva.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

using namespace printtools;

namespace {

// The name serves twice, as the test's name and, with .frf added, as the file name of the layout.
struct CasoLayout
{
    const char *nome;
    Strumento strumento;
    // Texts that must be printed inside the box of the object that shows them.
    std::vector<const char *> valori;
};

// Cases print by name in test listings.
void PrintTo(const CasoLayout &caso, std::ostream *os)
{
    *os << caso.nome;
}

// The last value is the total with tax: 1.234,50 plus 22 per cent, 271,59, makes 1.506,09.
const std::vector<const char *> Fattura{"F-117", "15/11/2024", "ROSSI MARIO",
                                        "MOLITURA OLIVE LOTTO 17", "1.506,09"};
// Same document, but these layouts show the amount before tax.
const std::vector<const char *> SenzaIva{"F-117", "15/11/2024", "ROSSI MARIO",
                                         "MOLITURA OLIVE LOTTO 17", "1.234,50"};
// Transport documents are checked on the word VENDITA in place of a total.
const std::vector<const char *> Ddt{"F-117", "15/11/2024", "ROSSI MARIO", "MOLITURA OLIVE LOTTO 17",
                                    "VENDITA"};

// Must stay below the three lists, which it copies: objects of one source file are initialised in
// the order in which they are written. A new layout needs a row here too, because a test below
// compares this table with the embedded folder.
const CasoLayout Casi[] = {
    {"FATTURA_MOLITURA", Strumento::Documenti, Fattura},
    {"FATTURA_VENDITA_SANSA", Strumento::Documenti, Fattura},
    {"FATTURA_ACQUISTO_OLIVE", Strumento::Documenti, Fattura},
    {"FATTURA_ACQUISTO_OLIO", Strumento::Documenti, Fattura},
    {"FATTURA_CESSIONE_SANSA", Strumento::Documenti, Fattura},
    {"DOC_ACQUISTO_OLIO_TERZI", Strumento::Documenti, Fattura},
    {"DOC_VARIE", Strumento::Documenti, Fattura},
    {"RICEVUTE_FISCALI", Strumento::Documenti, Fattura},
    {"PRODUTTORI_FATTURA_VENDITA_OLIO", Strumento::Documenti, Fattura},
    {"FATTURA_VENDITA_OLIO", Strumento::Documenti, Fattura},
    {"DOCUMENTO_VENDITA_OLIVE", Strumento::Documenti, Fattura},
    {"RICEVUTA_VENDITA_OLIO", Strumento::Documenti, SenzaIva},
    {"CORRISPETTIVO_VENDITA_OLIO", Strumento::Documenti, SenzaIva},
    {"AUTOFATTURA_ACQUISTO_OLIO", Strumento::Documenti, Fattura},
    {"AUTOFATTURA_ACQUISTO_OLIVE", Strumento::Documenti, Fattura},
    {"AUTOFATTURA_CESSIONE_SANSA", Strumento::Documenti, Fattura},
    {"RICEVUTE_PRODUTTORI", Strumento::Documenti, Fattura},
    {"DDT_RITIRO_OLIO", Strumento::Documenti, Ddt},
    {"DDT_VENDITA_OLIO", Strumento::Documenti, Ddt},
    {"DDT_SCARICO_SANSA", Strumento::Documenti, Ddt},
    {"DDT_SCARICO_ACQUEREFLUE", Strumento::Documenti, Ddt},
    {"REGISTRO_MOLITURA",
     Strumento::Registri,
     {"FRANTOIO SAN MARCO", "NOVEMBRE", "12.500", "1.800", "25.000", "0123456"}},
    {"RegSansa",
     Strumento::Registri,
     {"FRANTOIO SAN MARCO", "OLEIFICIO VALLE UMBRA", "2.345", "3.345", "FOLIGNO"}},
};

// Writes the hand-over the tool will read. Both registers get their data in the same one, so each
// register layout finds its own part whichever of the two is printed.
void riempi(ConsegnaProva &c, Strumento s)
{
    if (s == Strumento::Documenti) {
        c.aggiungiDocumento(1, ConsegnaProva::documentoCompleto(QStringLiteral("F-117")),
                            ConsegnaProva::righeCompleto());
        return;
    }
    c.intestazioneRegistro();
    // Two days of 12500 each, so that the daily 12.500 and the total 25.000 expected by the case
    // are different texts.
    c.aggiungiGiornoRegistro(4, 12500, 1800, QStringLiteral("1.200"));
    c.aggiungiGiornoRegistro(5, 12500, 1800, QStringLiteral("1.208"));
    c.riempiRegistro(18);
    c.infoFrantoio();
    // The two unloadings add up to 2345 + 1000 = 3345, the 3.345 expected on the RegSansa layout.
    c.aggiungiScaricoSansa(4, 31, QStringLiteral("OLEIFICIO VALLE UMBRA Via Flaminia 3"), 2345);
    c.aggiungiScaricoSansa(9, 35, QStringLiteral("SANSIFICIO TEVERE Via Tiberina 1"), 1000);
}

void conservaPdf(const QString &file, const QString &nome)
{
    // TORCHIVAR_PRINTTOOLS_PDF names a folder where the rendered pages are kept to be looked at.
    const QString cartella = qEnvironmentVariable("TORCHIVAR_PRINTTOOLS_PDF");
    if (!cartella.isEmpty()) {
        QDir().mkpath(cartella);
        // Removed first, because QFile::copy refuses to replace an existing file and the pages of
        // an earlier run would stay.
        QFile::remove(QDir(cartella).filePath(nome + QStringLiteral(".pdf")));
        QFile::copy(file, QDir(cartella).filePath(nome + QStringLiteral(".pdf")));
    }
}

class LayoutPredefinitoTest : public ::testing::TestWithParam<CasoLayout>
{
};

TEST_P(LayoutPredefinitoTest, StampaLaConsegnaConICampiNelLoroRiquadro)
{
    const CasoLayout &caso = GetParam();
    StrumentiProva prova;
    ConsegnaProva consegna(prova.cartella());
    riempi(consegna, caso.strumento);

    const QString nome = QString::fromLatin1(caso.nome) + QStringLiteral(".frf");
    // The name is asked for in capitals, so RegSansa.frf is requested as REGSANSA.FRF and must be
    // found whatever the case of its letters.
    ASSERT_EQ(prova.avvia(caso.strumento, {QStringLiteral("STAMPA"), nome.toUpper()}),
              EsitoAvvio::Stampato)
        << prova.messaggi.testi.join(QLatin1Char('\n')).toStdString();
    ASSERT_EQ(prova.pdf.size(), 1);
    conservaPdf(prova.pdf.first(), QLatin1String(caso.nome));
    // One page: a document with its eleven rows, a register padded to 18 days.
    EXPECT_EQ(pagineePdf(prova.pdf.first()), 1);

    // Where the layout puts each value: the prepared page, the same one the printer drew.
    QFile f(QDir(prova.cartellaReport()).filePath(nome));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    // The PDF says where words fell but not which object they belong to, so the page is prepared
    // again from the same layout and hand-over to get the boxes.
    const ReportPreparato report = preparaReport(
        leggiLayout(f.readAll()), leggiUltimaConsegna(prova.cartella(), caso.strumento),
        prova.cartellaReport());
    const std::vector<ParolaPdf> parole = parolePdf(prova.pdf.first());
    for (const char *v : caso.valori) {
        const QString valore = QString::fromUtf8(v);
        // The PDF is read word by word, so only the start of the value can be located: for ROSSI
        // MARIO, the word ROSSI.
        const QString primaParola = valore.section(QLatin1Char(' '), 0, 0);
        bool trovato = false;
        for (const ElementoPagina &e : report.pagine.front().elementi) {
            // The element must hold the whole value, which makes up for looking up just its first
            // word in the PDF.
            if (e.tipo != TipoOggetto::Testo || !e.testo.contains(valore))
                continue;
            for (const ParolaPdf &w : parole) {
                // Pages count from zero. The centre of the word is tested, in a box widened by 1
                // on each side, so small differences in the font's measures do not fail the test.
                if (w.pagina == 0 && w.testo == primaParola &&
                    e.rett.adjusted(-1, -1, 1, 1).contains(w.rett.center()))
                    trovato = true;
            }
        }
        EXPECT_TRUE(trovato) << caso.nome << ": " << v;
    }
}

INSTANTIATE_TEST_SUITE_P(Predefiniti, LayoutPredefinitoTest, ::testing::ValuesIn(Casi),
                         [](const auto &caso) { return std::string(caso.param.nome); });

// The self-invoice layouts print the receipt form when the main program says so, whatever the
// producer's VAT number, as the text layout does.
TEST(LayoutPredefiniti, LAutofatturaSceglieLaFormaDallaConsegna)
{
    for (const char *nome : {"AUTOFATTURA_ACQUISTO_OLIO", "AUTOFATTURA_ACQUISTO_OLIVE",
                             "AUTOFATTURA_CESSIONE_SANSA"}) {
        for (const bool ricevuta : {true, false}) {
            CartellaProva cartella;
            ConsegnaProva consegna(cartella.percorso());
            ConsegnaProva::Campi campi = ConsegnaProva::documentoCompleto(QStringLiteral("A-3"));
            // Set against the expected form on purpose: the receipt gets a number and the
            // self-invoice gets none. A layout that decided by this field would fail in both
            // cases.
            campi[QStringLiteral("Destinatario_Riga5")] =
                ricevuta ? QStringLiteral("09876543210") : QString();
            campi[QStringLiteral("RicevutaPrivato")] =
                ricevuta ? QStringLiteral("SI") : QStringLiteral("NO");
            consegna.aggiungiDocumento(1, campi, ConsegnaProva::righeCompleto());

            QFile f(QStringLiteral(":/report/%1.frf").arg(QLatin1String(nome)));
            ASSERT_TRUE(f.open(QIODevice::ReadOnly));
            const ReportPreparato report = preparaReport(
                leggiLayout(f.readAll()),
                leggiUltimaConsegna(cartella.percorso(), Strumento::Documenti), QString());
            QStringList testi;
            for (const ElementoPagina &e : report.pagine.front().elementi)
                testi << e.testo;
            const std::string caso = std::string(nome) + (ricevuta ? " SI" : " NO");
            // On a list of strings, contains() looks for an entry equal to the whole text, so
            // TOTALE AUTOFATTURA does not count as AUTOFATTURA.
            EXPECT_EQ(testi.contains(QStringLiteral("RICEVUTA")), ricevuta) << caso;
            EXPECT_EQ(testi.contains(QStringLiteral("AUTOFATTURA")), !ricevuta) << caso;
            EXPECT_EQ(testi.contains(QStringLiteral("TOTALE DOCUMENTO")), ricevuta) << caso;
            EXPECT_EQ(testi.contains(QStringLiteral("TOTALE AUTOFATTURA")), !ricevuta) << caso;
            // The document number appears only on the self-invoice form, not on the receipt.
            EXPECT_EQ(testi.contains(QStringLiteral("A-3")), !ricevuta) << caso;
            // Unlike contains(), filter() accepts a part of an entry, which is needed for words
            // inside a longer sentence.
            EXPECT_EQ(!testi.filter(QStringLiteral("privato consumatore")).isEmpty(), ricevuta)
                << caso;
        }
    }
}

TEST(LayoutPredefiniti, UnoPerOgniStampaGrafica)
{
    const QStringList presenti = QDir(QStringLiteral(":/report")).entryList(QDir::Files);
    // With the names checked one by one below, the equal count means that no embedded layout is
    // left out of the table.
    EXPECT_EQ(presenti.size(), qsizetype(std::size(Casi)));
    for (const CasoLayout &c : Casi)
        EXPECT_TRUE(presenti.contains(QString::fromLatin1(c.nome) + QStringLiteral(".frf")))
            << c.nome;
}

TEST(LayoutPredefiniti, IlFormatoRiscrittoRestaLoStesso)
{
    for (const QString &nome : QDir(QStringLiteral(":/report")).entryList(QDir::Files)) {
        QFile f(QStringLiteral(":/report/") + nome);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        const Layout l = leggiLayout(f.readAll());
        // Writing and reading back must lose nothing the layout holds.
        EXPECT_EQ(leggiLayout(scriviLayout(l)), l) << nome.toStdString();
        // The written text must also be stable: a second pass gives the same bytes. The embedded
        // file itself may be formatted differently.
        EXPECT_EQ(scriviLayout(leggiLayout(scriviLayout(l))), scriviLayout(l));
    }
}

TEST(LayoutPredefiniti, InstallaSoloIMancantiSenzaToccareQuelliDellUtente)
{
    CartellaProva cartella;
    // The user's file differs from the default only in the case of its letters, and must still
    // count as that layout being present.
    cartella.scrivi(QStringLiteral("Report/fattura_molitura.FRF"), "mio");
    const int totale = int(QDir(QStringLiteral(":/report")).entryList(QDir::Files).size());

    // One fewer than the embedded ones, because the user's file takes the place of its default.
    EXPECT_EQ(LayoutPredefiniti::installa(), totale - 1);
    EXPECT_EQ(cartella.leggi(QStringLiteral("Report/fattura_molitura.FRF")), QByteArray("mio"));
    // Where case does not matter, the first condition is true for the user's own file, so the
    // count decides: totale files are right, and one more would mean a second copy beside it.
    EXPECT_FALSE(QFile::exists(cartella.file(QStringLiteral("Report/FATTURA_MOLITURA.frf"))) &&
                 QDir(cartella.file(QStringLiteral("Report"))).entryList(QDir::Files).size() >
                     totale);
    QFile installato(cartella.file(QStringLiteral("Report/RegSansa.frf")));
    // Files copied out of Qt resources are read-only, so they need write permission before the
    // user can change them in the designer.
    EXPECT_TRUE(installato.permissions() & QFileDevice::WriteOwner);
    // A second start finds them all.
    EXPECT_EQ(LayoutPredefiniti::installa(), 0);
    // The tools put back a missing default by the same rule.
    QFile::remove(cartella.file(QStringLiteral("Report/RegSansa.frf")));
    // Only the file just removed is put back, so the count is 1.
    EXPECT_EQ(Installazione::installaLayoutPredefiniti(cartellaReport(cartella.percorso())), 1);
}

} // namespace
