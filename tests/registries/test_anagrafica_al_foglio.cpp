// The producers' listing of a large mill as it reaches A4 sheets through the driver path: each
// page of the listing (the job's rows, each with its rule) on one sheet, turned the way it prints
// larger, the sheet filled one way, every name whole and the letters at least the listing's size.
#include "ArchivioAnagrafiche.h"

#include "foundation/Avvio.h"
#include "foundation/Globali.h"
#include "printing/Uscita.h"
#include "printing/ui/StampantiQt.h"
#include "registries/StampaAnagrafica.h"

#include <QDir>
#include <QFile>
#include <QPrinter>
#include <QProcess>
#include <QRegularExpression>
#include <gtest/gtest.h>

namespace {

QString esegui(const QString &programma, const QStringList &argomenti)
{
    QProcess p;
    p.start(programma, argomenti);
    p.waitForFinished(60000);
    return QString::fromUtf8(p.readAllStandardOutput());
}

class Pdf : public StampantiQt
{
public:
    using StampantiQt::StampantiQt;
    QStringList installate() override { return {QStringLiteral("PDF")}; }
    QString predefinita() override { return QStringLiteral("PDF"); }
};

// The words of a PDF's page with their boxes, in points, and the page's size.
struct Pagina
{
    double larghezza = 0, altezza = 0;
    QStringList parole;
    double sinistra = 1e9, destra = 0, alto = 1e9, basso = 0;
    double altezzaParola = 1e9; // the smallest word's height
};

Pagina pagina(const QString &pdf, int numero)
{
    const QString n = QString::number(numero);
    const QString html = esegui(QStringLiteral("pdftotext"),
                                {QStringLiteral("-bbox"), QStringLiteral("-f"), n,
                                 QStringLiteral("-l"), n, pdf, QStringLiteral("-")});
    Pagina p;
    const auto m = QRegularExpression(
                       QStringLiteral("<page width=\"([\\d.]+)\" height=\"([\\d.]+)\""))
                       .match(html);
    if (m.hasMatch()) {
        p.larghezza = m.captured(1).toDouble();
        p.altezza = m.captured(2).toDouble();
    }
    static const QRegularExpression parola(
        QStringLiteral("<word xMin=\"([\\d.]+)\" yMin=\"([\\d.]+)\" xMax=\"([\\d.]+)\" "
                       "yMax=\"([\\d.]+)\">([^<]*)</word>"));
    for (auto it = parola.globalMatch(html); it.hasNext();) {
        const auto w = it.next();
        p.parole << w.captured(5);
        p.sinistra = std::min(p.sinistra, w.captured(1).toDouble());
        p.destra = std::max(p.destra, w.captured(3).toDouble());
        p.alto = std::min(p.alto, w.captured(2).toDouble());
        p.basso = std::max(p.basso, w.captured(4).toDouble());
        p.altezzaParola =
            std::min(p.altezzaParola, w.captured(4).toDouble() - w.captured(2).toDouble());
    }
    return p;
}

int pagine(const QString &pdf)
{
    const auto m = QRegularExpression(QStringLiteral("Pages:\\s+(\\d+)"))
                       .match(esegui(QStringLiteral("pdfinfo"), {pdf}));
    return m.hasMatch() ? m.captured(1).toInt() : 0;
}

TEST(AnagraficaAlFoglio, DuemilaProduttoriUnaPaginaPerFoglio)
{
    ArchivioAnagrafiche a;
    const Stampa::ServiziStampa originali = Stampa::servizi();
    Avvio::ValoriInizialiFinestraPrincipale(GLOBALI::stato(), QStringLiteral("PDF"));
    GLOBALI::stato().TipoStampa = QStringLiteral("TESTO");
    QString file;
    Pdf stampanti([&](const QString &, int lavoro) {
        auto p = std::make_unique<QPrinter>(QPrinter::HighResolution);
        p->setOutputFormat(QPrinter::PdfFormat);
        file = a.file(QStringLiteral("lavoro%1.pdf").arg(lavoro + 1));
        p->setOutputFileName(file);
        return p;
    });
    Stampa::servizi().stampanti = &stampanti;
    Stampa::ImpostaStampanteAttuale(QStringLiteral("PDF"));

    // 2,000 producers, surname and name as long as their columns hold.
    a.db().execute(QStringLiteral("DELETE FROM Produttori WHERE Codice <> 0"));
    {
        db::Transaction tr(a.db());
        for (int i = 1; i <= 2000; ++i)
            a.db().execute(
                QStringLiteral("INSERT INTO Produttori (Codice, Cognome, Nome, Indirizzo, Citta, "
                               "Prov, Cap, CF, PIVA, Autofattura, ProvProduzione) VALUES (?, ?, ?, "
                               "'VIA DEI MULINI A VENTO 120', 'SAN GIOVANNI ROTONDO', 'FG', "
                               "'71013', 'RSSMRA60A01D653X', '01234567890', 'SI', 'FG')"),
                {i, QStringLiteral("DELLA VALLE SANTAMARIA%1").arg(i % 100, 2, 10, QLatin1Char('0')),
                 QStringLiteral("MARIA ANTONIETTA%1").arg(i, 4, 10, QLatin1Char('0'))});
        tr.commit();
    }
    ASSERT_TRUE(StampaAnagrafica::Invia(a.db(), QStringLiteral("PRODUTTORI"),
                                        QStringLiteral("Codice"), false,
                                        StampaAnagrafica::Impostazioni(false)));
    Stampa::servizi() = originali;
    Stampa::ImpostaStampanteAttuale({});
    if (const QString scatti = qEnvironmentVariable("TORCHIVAR_SCATTI"); !scatti.isEmpty())
        QFile::copy(file, scatti + QStringLiteral("/anagrafica_produttori.pdf"));

    const int fogli = pagine(file);
    const int righe = StampaAnagrafica::Impostazioni(false).RighePerPagina.toInt();
    std::cout << "fogli " << fogli << ", righe per foglio " << righe << '\n';
    // One sheet for each page of the listing.
    EXPECT_EQ(fogli, (2000 + righe - 1) / righe);
    for (const int n : {1, 2, fogli}) {
        SCOPED_TRACE(n);
        const Pagina p = pagina(file, n);
        ASSERT_FALSE(p.parole.isEmpty());
        // The sheet filled across or down (a page of 50 ruled rows is a tall text: it fills a
        // portrait sheet's height), nothing off it.
        const double larga = (p.destra - p.sinistra) / p.larghezza;
        const double alta = (p.basso - p.alto) / p.altezza;
        std::cout << "foglio " << n << (p.larghezza > p.altezza ? " orizzontale" : " verticale")
                  << ": larghezza occupata " << larga << ", altezza " << alta << ", lettere "
                  << p.altezzaParola << " pt\n";
        EXPECT_GT(std::max(larga, alta), 0.85);
        EXPECT_LE(p.destra, p.larghezza);
        EXPECT_LE(p.basso, p.altezza);
        // Letters no smaller than the listing's 6,5 points.
        EXPECT_GE(p.altezzaParola, 6.5);
    }
    // Every name whole, each row of the listing's page on its sheet: the first sheet from row 1
    // to the page's last, the last sheet ending with the 2,000th producer.
    const QString primo = pagina(file, 1).parole.join(QLatin1Char(' '));
    EXPECT_TRUE(primo.contains(QStringLiteral("|DELLA VALLE SANTAMARIA01|MARIA ANTONIETTA0001|")));
    EXPECT_TRUE(primo.contains(QStringLiteral("|MARIA ANTONIETTA%1|").arg(righe, 4, 10, QLatin1Char('0'))));
    EXPECT_FALSE(primo.contains(QStringLiteral("ANTONIETTA%1").arg(righe + 1, 4, 10, QLatin1Char('0'))));
    EXPECT_TRUE(pagina(file, fogli).parole.join(QLatin1Char(' ')).contains(
        QStringLiteral("|MARIA ANTONIETTA2000|")));
}

} // namespace
