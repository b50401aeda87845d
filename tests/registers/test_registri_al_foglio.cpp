// The wide registers as they reach an A4 sheet through the driver path, on their own print
// settings (a small size, landscape): the widest line, at the pitch it prints at, spans the
// sheet's printable width, no wider and not much narrower.
#include "foundation/Avvio.h"
#include "foundation/Globali.h"
#include "printing/Uscita.h"
#include "printing/ui/StampantiQt.h"
#include "registers/RegistroAcqueReflue.h"
#include "registers/RegistroGiornaliero.h"
#include "support/CartellaProva.h"
#include "support/MessaggiScriptati.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPrinter>
#include <QProcess>
#include <QRegularExpression>
#include <gtest/gtest.h>

namespace {

QString esegui(const QString &programma, const QStringList &argomenti)
{
    QProcess p;
    p.start(programma, argomenti);
    p.waitForFinished(30000);
    return QString::fromUtf8(p.readAllStandardOutput());
}

// Where the words of a PDF's first page lie, and the page's size, in points.
struct Estensione
{
    double larghezzaPagina = 0, altezzaPagina = 0;
    double sinistra = 1e9, destra = 0, alto = 1e9, basso = 0;
    int parole = 0;
};

Estensione estensione(const QString &pdf)
{
    Estensione e;
    const QString html =
        esegui(QStringLiteral("pdftotext"), {QStringLiteral("-bbox"), QStringLiteral("-f"),
                                             QStringLiteral("1"), QStringLiteral("-l"),
                                             QStringLiteral("1"), pdf, QStringLiteral("-")});
    const auto pagina = QRegularExpression(
                            QStringLiteral("<page width=\"([\\d.]+)\" height=\"([\\d.]+)\""))
                            .match(html);
    if (pagina.hasMatch()) {
        e.larghezzaPagina = pagina.captured(1).toDouble();
        e.altezzaPagina = pagina.captured(2).toDouble();
    }
    static const QRegularExpression parola(
        QStringLiteral("<word xMin=\"([\\d.]+)\" yMin=\"([\\d.]+)\" xMax=\"([\\d.]+)\" "
                       "yMax=\"([\\d.]+)\">"));
    for (auto it = parola.globalMatch(html); it.hasNext();) {
        const auto m = it.next();
        e.sinistra = std::min(e.sinistra, m.captured(1).toDouble());
        e.alto = std::min(e.alto, m.captured(2).toDouble());
        e.destra = std::max(e.destra, m.captured(3).toDouble());
        e.basso = std::max(e.basso, m.captured(4).toDouble());
        ++e.parole;
    }
    return e;
}

class RegistriAlFoglio : public ::testing::Test
{
protected:
    RegistriAlFoglio()
        : stampanti([this](const QString &, int lavoro) {
            auto p = std::make_unique<QPrinter>(QPrinter::HighResolution);
            p->setOutputFormat(QPrinter::PdfFormat);
            p->setOutputFileName(cartella.file(QStringLiteral("lavoro%1.pdf").arg(lavoro + 1)));
            return p;
        })
    {
        GLOBALI::reimposta();
        Avvio::ValoriInizialiFinestraPrincipale(GLOBALI::stato(), QStringLiteral("PDF"));
        originali = Stampa::servizi();
        Stampa::servizi().stampanti = &stampanti;
        Stampa::ImpostaStampanteAttuale(QStringLiteral("PDF"));
    }
    ~RegistriAlFoglio() override
    {
        Stampa::servizi() = originali;
        Stampa::ImpostaStampanteAttuale({});
        GLOBALI::reimposta();
    }

    // Prints the register's golden text with `imp` and returns where its first sheet's words lie.
    Estensione stampa(const char *golden, Stampa::ImpostazioniStampa imp)
    {
        const QString file = cartella.file(QStringLiteral("tabulato.txt"));
        QFile::remove(file);
        EXPECT_TRUE(QFile::copy(QStringLiteral(TORCHIVAR_TEST_DATA_DIR "/registers/golden/") +
                                    QLatin1String(golden),
                                file));
        imp.FileTabulato = file;
        imp.StampanteCorrente = QStringLiteral("PDF");
        imp.TipoStampa = QStringLiteral("TESTO");
        EXPECT_TRUE(Stampa::InviaStampa(imp));
        const QString pdf = cartella.file(QStringLiteral("lavoro1.pdf"));
        // To look at the papers: with TORCHIVAR_SCATTI naming a folder, each PDF is kept there.
        if (const QString scatti = qEnvironmentVariable("TORCHIVAR_SCATTI"); !scatti.isEmpty())
            QFile::copy(pdf, scatti + QLatin1Char('/') +
                                 QFileInfo(QLatin1String(golden)).fileName() +
                                 QStringLiteral(".pdf"));
        return estensione(pdf);
    }

    CartellaProva cartella;
    MessaggiScriptati messaggi;
    // Printers that each print one PDF job.
    class Pdf : public StampantiQt
    {
    public:
        using StampantiQt::StampantiQt;
        QStringList installate() override { return {QStringLiteral("PDF")}; }
        QString predefinita() override { return QStringLiteral("PDF"); }
    } stampanti;
    Stampa::ServiziStampa originali;
};

// The waste-water register (213 condensed columns, landscape) and the daily milling register of
// a month (on the sheet it prints larger on), each on its own settings: its widest line across
// 85 % to 100 % of the sheet's width (the waste-water register used 57 %, its condensed lines
// scaled as if they were at the normal pitch) and every word on the sheet.
TEST_F(RegistriAlFoglio, OgniRegistroRiempieIlFoglioSenzaUscirne)
{
    struct Caso
    {
        const char *golden;
        Stampa::ImpostazioniStampa imp;
    };
    const Caso casi[] = {
        {"acque_reflue_completa.txt",
         RegistroAcqueReflue::impostazioni(Stampa::ImpostazioniCorrenti(),
                                           QStringLiteral("PDF"), false)},
        {"giornaliero_trenta_giorni.txt", RegistroGiornaliero::impostazioni(false)},
    };
    for (const Caso &c : casi) {
        SCOPED_TRACE(std::string(c.golden) + " " + c.imp.DimensioneFont.toStdString() + " " +
                     c.imp.OrientamentoStampa.toStdString());
        const Estensione e = stampa(c.golden, c.imp);
        ASSERT_GT(e.parole, 0);
        const double occupata = (e.destra - e.sinistra) / e.larghezzaPagina;
        EXPECT_GT(occupata, 0.85) << occupata;
        EXPECT_LE(e.destra, e.larghezzaPagina);
        EXPECT_LE(e.basso, e.altezzaPagina);
    }
    EXPECT_TRUE(messaggi.messaggi.empty());
}

} // namespace
