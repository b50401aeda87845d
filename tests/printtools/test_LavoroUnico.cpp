// A run of documents printed as one job: on the text way and through the document tool, both
// self-invoices reach the printer as one PDF of two pages, named after the run and its numbers.
#include "StrumentiProva.h"
#include "support/CartellaProva.h"
#include "support/MessaggiScriptati.h"

#include "printing/ConsegnaGrafica.h"
#include "printing/DocumentoStampa.h"
#include "printing/ImpostazioniStampa.h"
#include "printing/LavoroUnico.h"
#include "printing/StampaAutofattura.h"
#include "printing/Uscita.h"
#include "printing/ui/StampantiQt.h"
#include "printtools/AvvioStampa.h"

#include <QDir>
#include <QPrinter>
#include <QProcess>
#include <QRegularExpression>
#include <gtest/gtest.h>

namespace {

// The main program's start of a print tool, running the document tool in this process on the
// test's printer.
class StrumentoInProcesso : public Stampa::AvvioProgrammi
{
public:
    explicit StrumentoInProcesso(StrumentiProva &prova)
        : m_prova(prova)
    {}
    // Ignores the program and the error text and passes on only the arguments. It returns true
    // whatever the tool answers, as a process that started would; the outcome itself goes into
    // esiti.
    bool avvia(const QString &, const QStringList &argomenti, QString &) override
    {
        ++avvii;
        esiti.push_back(printtools::avviaStrumento(printtools::Strumento::Documenti, argomenti,
                                                   m_prova.servizi));
        return true;
    }
    int avvii = 0;
    std::vector<printtools::EsitoAvvio> esiti;

private:
    // Only a reference, so the StrumentiProva must live longer than this object.
    StrumentiProva &m_prova;
};

// Reads the title with the pdfinfo command, which must be installed. The result is empty when the
// command gives no Title line, and then the comparison in the test fails.
QString titoloPdf(const QString &file)
{
    QProcess p;
    p.start(QStringLiteral("pdfinfo"), {file});
    p.waitForFinished(30000);
    const auto m = QRegularExpression(QStringLiteral("Title:\\s+([^\\n]*)"))
                       .match(QString::fromUtf8(p.readAllStandardOutput()));
    return m.hasMatch() ? m.captured(1).trimmed() : QString();
}

// Only the number and the producer vary, which is enough to recognise each document in the title
// and on its page. Amounts are texts with a decimal comma, and the single row goes at index 1 of
// the arrays.
DocumentoStampa autofattura(const QString &numero, const QString &produttore)
{
    DocumentoStampa d;
    d.NDOC = numero;
    d.DataDoc = QStringLiteral("30/11/2024");
    d.impostaMittente({QStringLiteral("FRANTOIO SAN MICHELE"), QStringLiteral("VIA ROMA 1"),
                       QStringLiteral("70032 BITONTO BA"), QString(),
                       QStringLiteral("01234567890")});
    d.impostaDestinatario({produttore, QStringLiteral("VIA DEI MULINI 4"),
                           QStringLiteral("70056 MOLFETTA BA"), QString(),
                           QStringLiteral("09876543210")});
    d.Quantita[1] = QStringLiteral("1000");
    d.DESCRIZIONE[1] = QStringLiteral("SANSA VERGINE DI OLIVA");
    d.PrezzoU[1] = QStringLiteral("0,038");
    d.Aliquota[1] = QStringLiteral("4");
    return d;
}

// The parameter chooses the way: true for the graphic one, false for the text one.
class LavoroUnicoPdf : public ::testing::TestWithParam<bool>
{
protected:
    LavoroUnicoPdf()
        : originali(Stampa::servizi())
        , pdf([this](const QString &, int lavoro) {
            auto p = std::make_unique<QPrinter>(QPrinter::HighResolution);
            p->setOutputFormat(QPrinter::PdfFormat);
            // The job index counts from zero, so the first file is testo1.pdf. The list and the
            // folder are used only when a printer is asked for, after the whole fixture has been
            // built.
            const QString file = cartella.file(QStringLiteral("testo%1.pdf").arg(lavoro + 1));
            testo << file;
            p->setOutputFileName(file);
            return p;
        })
        , strumento(prova)
    {
        // The tool must look in the same folder as the rest of the fixture.
        prova.servizi.cartellaProgramma = cartella.percorso();
        // The services keep plain pointers to members of this fixture, which are valid only while
        // it lives.
        Stampa::servizi().stampanti = &pdf;
        Stampa::servizi().avvio = &strumento;
        Stampa::ImpostaStampanteAttuale(QStringLiteral("PDF"));
    }
    ~LavoroUnicoPdf() override
    {
        // Runs before the members are destroyed, so the shared services are never left pointing at
        // them.
        Stampa::servizi() = originali;
        Stampa::ImpostaStampanteAttuale(QString());
    }

    // The order of these members is the order of construction: strumento takes a reference to
    // prova and has to come after it.
    CartellaProva cartella;
    MessaggiScriptati m;
    Stampa::ServiziStampa originali;
    StampantiQt pdf;
    QStringList testo; // one file per text job
    StrumentiProva prova;
    StrumentoInProcesso strumento;
};

TEST_P(LavoroUnicoPdf, DueAutofattureUnPdf)
{
    const bool grafica = GetParam();
    Stampa::ImpostazioniStampa imp;
    imp.StampanteCorrente = QStringLiteral("PDF");
    imp.Documento = QStringLiteral("CAT0:AUTOFATTURA_CESSIONE_SANSA");
    imp.TipoStampa = grafica ? QStringLiteral("GRAFICA") : QStringLiteral("TESTO");
    imp.FileStampaGrafica = QStringLiteral("AUTOFATTURA_CESSIONE_SANSA.frf");
    imp.FileTabulato = cartella.file(QStringLiteral("tabulato.txt"));
    {
        // While this object lives, the print calls below add their documents to it instead of
        // sending them. The block ends its life before the files are examined.
        Stampa::LavoroUnico lavoro(QStringLiteral("Autofatture cessione sansa"));
        DocumentoStampa primo = autofattura(QStringLiteral("7"), QStringLiteral("ROSSI MARIO"));
        DocumentoStampa secondo = autofattura(QStringLiteral("8"), QStringLiteral("BIANCHI ANNA"));
        // True here means that the document was accepted, not that it was printed.
        ASSERT_TRUE(Stampa::StampaAutofattura(primo, false, false, true, false, imp));
        ASSERT_TRUE(Stampa::StampaAutofattura(secondo, false, false, true, false, imp));
        // Nothing reached the printer before the run sends its job.
        EXPECT_TRUE(testo.isEmpty());
        EXPECT_TRUE(prova.pdf.isEmpty());
        EXPECT_EQ(lavoro.documenti(), 2);
        // Sending is what produces the file; on any result other than 0, the messages shown
        // meanwhile explain the failure.
        EXPECT_EQ(lavoro.invia(), 0) << m.testi_mostrati().join(QLatin1Char('\n')).toStdString();
    }
    const QStringList &file = grafica ? prova.pdf : testo;
    ASSERT_EQ(file.size(), 1);
    // Two documents, but a single start of the tool; on the text way the check compares zero with
    // zero.
    EXPECT_EQ(grafica ? strumento.avvii : 0, grafica ? 1 : 0);
    EXPECT_EQ(pagineePdf(file.front()), 2);
    // The title joins the name of the run with the first and last document numbers, 7 and 8.
    EXPECT_EQ(titoloPdf(file.front()),
              QStringLiteral("Torchivar - Autofatture cessione sansa n. 7-8"));
    // Splitting at the form feeds gives one text per page, and the pages must follow the order of
    // the print calls.
    const QStringList pagine = testoPdf(file.front()).split(QLatin1Char('\f'));
    EXPECT_TRUE(pagine[0].contains(QStringLiteral("ROSSI MARIO")));
    EXPECT_TRUE(pagine[1].contains(QStringLiteral("BIANCHI ANNA")));
    // When this variable names a folder, the finished PDF is copied there to be looked at.
    // QFile::copy does not overwrite, so a file kept from an earlier run stays.
    if (const QByteArray scatti = qgetenv("TORCHIVAR_SCATTI"); !scatti.isEmpty())
        QFile::copy(file.front(), QDir(QString::fromLocal8Bit(scatti))
                                      .filePath(grafica ? QStringLiteral("lavoro_grafico.pdf")
                                                        : QStringLiteral("lavoro_testo.pdf")));
}

INSTANTIATE_TEST_SUITE_P(Vie, LavoroUnicoPdf, ::testing::Values(false, true),
                         [](const auto &via) { return via.param ? "grafica" : "testo"; });

// A run closed without sending prints nothing, and a later print goes out on its own again.
TEST_F(LavoroUnicoPdf, ChiusoSenzaInvioNonStampaNulla)
{
    // Being a TEST_F, this runs once and has no parameter, so it must not call GetParam(). No
    // print type is set, and the output is looked for among the text jobs.
    Stampa::ImpostazioniStampa imp;
    imp.StampanteCorrente = QStringLiteral("PDF");
    imp.FileTabulato = cartella.file(QStringLiteral("tabulato.txt"));
    {
        Stampa::LavoroUnico lavoro(QStringLiteral("Autofatture"));
        DocumentoStampa d = autofattura(QStringLiteral("7"), QStringLiteral("ROSSI MARIO"));
        ASSERT_TRUE(Stampa::StampaAutofattura(d, false, false, true, false, imp));
    }
    EXPECT_TRUE(testo.isEmpty());
    // Leaving the block also clears the current run, or the next document would join one that no
    // longer exists.
    EXPECT_EQ(Stampa::LavoroUnico::corrente(), nullptr);
    DocumentoStampa d = autofattura(QStringLiteral("9"), QStringLiteral("VERDI LUCA"));
    ASSERT_TRUE(Stampa::StampaAutofattura(d, false, false, true, false, imp));
    ASSERT_EQ(testo.size(), 1);
    // A single page: the document of the abandoned run did not slip into this print.
    EXPECT_EQ(pagineePdf(testo.front()), 1);
}

} // namespace
