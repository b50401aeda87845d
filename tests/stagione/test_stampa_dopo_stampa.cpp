// A print leaves nothing behind: a milling invoice printed after any other print comes out as
// the same invoice printed first, on the same page orientation and the same number of pages.
#include "printing/SupportoStampa.h"
#include "support/MessaggiScriptati.h"
#include "trade/ArchivioAcquistiOlio.h"

#include "foundation/Avvio.h"
#include "foundation/Globali.h"
#include "foundation/db/Database.h"
#include "invoicing/CorsaFatture.h"
#include "invoicing/RegistroCorrispettivi.h"
#include "milling/RicevuteMolitura.h"
#include "printing/DocumentoStampa.h"
#include "printing/ImpostazioniStampa.h"
#include "printing/StampaDDT.h"
#include "printing/Uscita.h"
#include "printing/ui/StampantiQt.h"
#include "registries/DichiarazioneDatiPersonali.h"
#include "registries/MovimentiSoggetti.h"
#include "trade/StampaDocAcquistoOlio.h"

#include <QDir>
#include <QPrinter>
#include <QProcess>
#include <QRegularExpression>
#include <functional>
#include <gtest/gtest.h>

namespace {

// The installed printer "PDF": every job of a print becomes a PDF file in the folder of the
// print under way.
class StampantiPdf : public StampantiQt
{
public:
    // The lambda captures this and reads cartella when a job's printer is made, not when the
    // object is built. That lets the fixture change the folder between prints with one
    // StampantiPdf. The lambda stays tied to this object's address.
    StampantiPdf()
        : StampantiQt([this](const QString &, int lavoro) {
            auto p = std::make_unique<QPrinter>(QPrinter::HighResolution);
            p->setOutputFormat(QPrinter::PdfFormat);
            // Job 0 becomes lavoro001.pdf and job 1 lavoro002.pdf, so the jobs of one print don't
            // overwrite each other.
            p->setOutputFileName(QDir(cartella).filePath(
                QStringLiteral("lavoro%1.pdf").arg(lavoro + 1, 3, 10, QLatin1Char('0'))));
            return p;
        })
    {}
    QStringList installate() override { return {QStringLiteral("PDF")}; }
    QString predefinita() override { return QStringLiteral("PDF"); }

    QString cartella;
};

QString pdfinfo(const QString &pdf)
{
    // If pdfinfo cannot be started the output is empty, which carta reads as zero pages.
    QProcess p;
    p.start(QStringLiteral("pdfinfo"), {pdf});
    p.waitForFinished(30000);
    return QString::fromUtf8(p.readAllStandardOutput());
}

// What a print put on paper: its pages, and which of them are landscape.
struct Carta
{
    int pagine = 0;
    int orizzontali = 0;
    // Comparing both fields lets one EXPECT_EQ check page count and orientation together.
    bool operator==(const Carta &) const = default;
};

// GoogleTest uses this operator to show the two values when a comparison fails.
std::ostream &operator<<(std::ostream &os, const Carta &c)
{
    return os << c.pagine << " pagine, " << c.orizzontali << " orizzontali";
}

class StampaDopoStampa : public ::testing::Test
{
protected:
    // originali is declared last among the members, so it copies the services after the others are
    // built and before the body below puts stampanti in their place.
    StampaDopoStampa()
        : originali(Stampa::servizi())
    {
        Avvio::ValoriInizialiFinestraPrincipale(GLOBALI::stato(), QStringLiteral("PDF"));
        GLOBALI::stato().CampagnaCorrente = QStringLiteral("2024/2025");
        GLOBALI::stato().TipoStampa = QStringLiteral("TESTO");
        Stampa::servizi().stampanti = &stampanti;
        Stampa::ImpostaStampanteAttuale(QStringLiteral("PDF"));
        // The case riepilogo_ricevute_autofattura_olio prints this row by its ID, 7; the
        // attachment below refers to it through ID_DOC.
        a.db().execute(QStringLiteral(
            "INSERT INTO DocAcquisto (ID, TIPODOC, NDOC, DATADOC, IDPRODUTTORE, TIPOOLIO, "
            "QUANTITA, PREZZOU, IVA) VALUES "
            "(7, 'AUTOFATTURA', 5, '2024-11-30', 12, 'EXTRAVERGINE', 1250, 3.2, 4)"));
        // The amounts agree with each other: 750 x 3.3472 = 2510.4.
        a.db().execute(QStringLiteral(
            "INSERT INTO DocAcquisto_Allegato (ID_DOC, TIPODOC, NDOC, DataDoc, NRicevuta, "
            "DataRicevuta, Quantita, Acidita, Prezzo, PrezzoTotale, IDProduttore) VALUES "
            "(7, 'AUTOFATTURA', 5, '2024-11-30', 3, '2024-11-20', 750, 0.4, 3.3472, 2510.4, 12)"));
    }
    ~StampaDopoStampa() override
    {
        // The destructor body runs before the members are destroyed, so the shared services stop
        // pointing at stampanti while it still exists.
        Stampa::servizi() = originali;
        Stampa::ImpostaStampanteAttuale(QString());
    }

    // Runs one print into a folder of its own and reads its paper back.
    Carta carta(const QString &nome, const std::function<bool()> &stampa)
    {
        // The folder must be set before the print runs, because the printer factory reads it for
        // each job. The name must be new for each call too: PDFs left by an earlier print in the
        // same folder would be added to this one's pages.
        stampanti.cartella = a.file(nome);
        QDir().mkpath(stampanti.cartella);
        EXPECT_TRUE(stampa()) << nome.toStdString();
        Carta c;
        const QDir dir(stampanti.cartella);
        // A print may send several jobs, so the pages of all the PDFs in the folder are added up.
        for (const QString &f : dir.entryList({QStringLiteral("*.pdf")}, QDir::Files)) {
            const QString info = pdfinfo(dir.filePath(f));
            const auto pagine = QRegularExpression(QStringLiteral("Pages:\\s+(\\d+)")).match(info);
            const auto misura =
                QRegularExpression(QStringLiteral("Page size:\\s+([\\d.]+) x ([\\d.]+)"))
                    .match(info);
            const int n = pagine.hasMatch() ? pagine.captured(1).toInt() : 0;
            c.pagine += n;
            // The file's one reported size decides for all its pages: a three-page file of 842 x
            // 595 adds 3 to both counts, one of 595 x 842 adds 3 to pagine alone.
            if (misura.hasMatch() && misura.captured(1).toDouble() > misura.captured(2).toDouble())
                c.orizzontali += n;
        }
        return c;
    }
    Carta fattura(const QString &nome)
    {
        // The document is built anew for every call, so nothing a print does to it can reach the
        // next invoice.
        return carta(nome, [] {
            DocumentoStampa d = fatturaDiProva();
            return CorsaFatture::stampaFattura(d);
        });
    }

    ArchivioAcquistiOlio a;
    MessaggiScriptati m;
    StampantiPdf stampanti;
    Stampa::ServiziStampa originali;
};

bool stampaRighe(const QStringList &righe, const Stampa::ImpostazioniStampa &imp)
{
    // A failed write stops here and nothing is sent to the printer.
    return Stampa::ScriviFileStampa(righe, imp) && Stampa::InviaStampa(imp);
}

// Each print that has settings of its own (a size, landscape), then the invoice.
TEST_F(StampaDopoStampa, LaFatturaDiMolituraEsceComePrimaDopoOgniStampa)
{
    // The reference has to come before any other print, while the state is still as the fixture
    // set it.
    const Carta prima = fattura(QStringLiteral("prima"));
    // With zero pages here, later prints that also produced nothing would compare equal.
    ASSERT_GT(prima.pagine, 0);
    EXPECT_EQ(prima.orizzontali, 0);

    const QStringList righe{QStringLiteral("RIGA DI PROVA"), QStringLiteral("SECONDA RIGA")};
    struct Caso
    {
        const char *nome;
        std::function<bool(db::Database &)> stampa;
    };
    const Caso casi[] = {
        {"riepilogo_ricevute_autofattura_olio",
         [](db::Database &db) {
             return StampaDocAcquistoOlio::stampa(db, 7, true, true, false) ==
                    StampaDocAcquistoOlio::Esito::Stampato;
         }},
        {"registro_corrispettivi",
         [](db::Database &db) {
             return RegistroCorrispettivi::Stampa(db, QStringLiteral("01/11/2024"),
                                                  QStringLiteral("30/11/2024"), false);
         }},
        {"dichiarazione_dati_personali",
         [](db::Database &) {
             return DichiarazioneDatiPersonali::StampaDichiarazione(
                 {QStringLiteral("VERDI"), QStringLiteral("LUCA"), QStringLiteral("LECCE"),
                  QStringLiteral("LE"), QStringLiteral("VIA DEL MARE 1")},
                 QDate(2024, 11, 20));
         }},
        {"ricevute_molitura",
         [&righe](db::Database &) {
             return stampaRighe(righe, RicevuteMolitura::ImpostazioniRicevute());
         }},
        {"movimenti_produttore",
         [&righe](db::Database &) {
             return stampaRighe(righe, MovimentiProduttore::Impostazioni(false));
         }},
        {"bolletta_carico",
         [](db::Database &) {
             DocumentoStampa d = fatturaDiProva();
             Stampa::ImpostazioniStampa imp =
                 Stampa::ImpostaStampa(QStringLiteral("CAT0:RICEVUTA_CARICO_OLIVE"));
             // The change is made on the local imp; the loop below checks that the global
             // TipoStampa is still TESTO afterwards.
             imp.TipoStampa = QStringLiteral("DIRETTA");
             return Stampa::StampaBollettaCarico(d, imp);
         }},
    };
    // Held by reference, so the checks in the loop read the values as they are after each print.
    const GLOBALI::StatoLavoro &stato = GLOBALI::stato();
    // The cases share one fixture and run in order, so whatever one leaves behind is carried into
    // the next; a failure may have its cause in an earlier case.
    for (const Caso &c : casi) {
        const QString nome = QString::fromLatin1(c.nome);
        SCOPED_TRACE(c.nome);
        // The paper of this print is not compared. carta already expects it to succeed, and the
        // invoice that follows is what matters.
        carta(nome, [&] { return c.stampa(a.db()); });
        EXPECT_EQ(fattura(nome + QStringLiteral("_fattura")), prima);
        EXPECT_EQ(stato.OrientamentoStampa, QStringLiteral("V"));
        EXPECT_EQ(stato.DimensioneFont, QStringLiteral("11,50"));
        EXPECT_EQ(stato.TipoStampa, QStringLiteral("TESTO"));
    }
}

} // namespace
