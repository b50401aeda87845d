// The VAT register through the printer: each of its pages a sheet of its own, headed with its
// number, no page mark printed, the closing strike-out on the last sheet; raw output keeps the
// marked pages byte for byte.
#include "ArchivioRegistri.h"

#include "foundation/db/Database.h"
#include "printing/ui/StampantiQt.h"
#include "registers/RegistroIVA.h"

#include <QDir>
#include <QFile>
#include <QPrinter>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using RegistroIVA::Registro;

namespace {

// One installed printer "PDF" whose job becomes `pdf`.
class StampantePdf : public StampantiQt
{
public:
    explicit StampantePdf(const QString &pdf)
        : StampantiQt([pdf](const QString &, int) {
            auto p = std::make_unique<QPrinter>(QPrinter::HighResolution);
            p->setOutputFormat(QPrinter::PdfFormat);
            p->setOutputFileName(pdf);
            return p;
        })
    {}
    QStringList installate() override { return {QStringLiteral("PDF")}; }
    QString predefinita() override { return QStringLiteral("PDF"); }
};

QString esegui(const QString &programma, const QStringList &argomenti)
{
    QProcess p;
    p.start(programma, argomenti);
    p.waitForFinished(30000);
    return QString::fromUtf8(p.readAllStandardOutput());
}

int pagine(const QString &pdf)
{
    const auto m = QRegularExpression(QStringLiteral("Pages:\\s+(\\d+)"))
                       .match(esegui(QStringLiteral("pdfinfo"), {pdf}));
    return m.hasMatch() ? m.captured(1).toInt() : -1;
}

// The text lines of sheet `n` (from 1), blanks at the ends dropped.
QStringList testoFoglio(const QString &pdf, int n)
{
    QStringList righe = esegui(QStringLiteral("pdftotext"),
                               {QStringLiteral("-layout"), QStringLiteral("-f"), QString::number(n),
                                QStringLiteral("-l"), QString::number(n), pdf, QStringLiteral("-")})
                            .split(QLatin1Char('\n'));
    for (QString &r : righe)
        r = r.trimmed();
    righe.removeAll(QString());
    return righe;
}

class RegistroIVAFogli : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(cartella.isValid());
        Stampa::servizi().stampanti = &stampante;
        a.produttore(5, QStringLiteral("ROSSI"), QStringLiteral("MARIO"));
    }
    void fatture(int quante)
    {
        a.db().execute(QStringLiteral("DELETE FROM FattureMolitura"));
        for (int i = 1; i <= quante; ++i)
            a.db().execute(QStringLiteral("INSERT INTO FattureMolitura (NFattura, Data,"
                                          " ProduttoreID, Aliquota1, Quantita1, PrezzoU1) VALUES"
                                          " (?, '2024-11-12', 5, 22, 100, 0.25)"),
                           {i});
    }

    ArchivioRegistri a;
    QTemporaryDir cartella;
    const QString pdf = cartella.filePath(QStringLiteral("registro.pdf"));
    StampantePdf stampante{pdf};
};

TEST_F(RegistroIVAFogli, UnaPaginaUnFoglio)
{
    struct Caso
    {
        int fatture;
        int fogli;
        int foglioRiepilogo;
    };
    // A heading of 10 lines and 129 invoice lines a page. 116 invoices end the register on the
    // first page's 139th line, leaving no empty sheet; 117 put the first closing rule there, and
    // the strike-out fills a page of its own.
    const Caso casi[] = {{4, 1, 1}, {116, 1, 1}, {117, 2, 1}, {300, 3, 3}};
    for (const Caso &c : casi) {
        SCOPED_TRACE(c.fatture);
        fatture(c.fatture);
        QFile::remove(pdf);
        const Stampa::ImpostazioniStampa imp =
            RegistroIVA::impostazioni(Stampa::ImpostazioniStampa(), QStringLiteral("PDF"), false);
        ASSERT_EQ(imp.TipoStampa, QStringLiteral("TESTO"));
        ASSERT_TRUE(RegistroIVA::stampa(a.db(), Registro::Vendite, QStringLiteral("01/11/2024"),
                                        QStringLiteral("30/11/2024"), imp));
        ASSERT_EQ(pagine(pdf), c.fogli);

        const QStringList file = Stampa::RigheFile(a.fileStampa());
        EXPECT_FALSE(file.contains(QStringLiteral("$")));
        EXPECT_EQ(file.count(Stampa::FineModulo), c.fogli - 1);

        int fatturePassate = 0;
        for (int n = 1; n <= c.fogli; ++n) {
            SCOPED_TRACE(n);
            const QStringList testo = testoFoglio(pdf, n);
            ASSERT_GE(testo.size(), 4);
            // Headed as the first page, with its number; no page mark printed.
            EXPECT_TRUE(testo[0].startsWith(QStringLiteral("REGISTRO IVA VENDITE")));
            EXPECT_TRUE(testo[0].endsWith(QStringLiteral("PAGINA %1").arg(n)))
                << testo[0].toStdString();
            EXPECT_EQ(testo[1], QStringLiteral("OLEIFICIO PROVA SRL"));
            EXPECT_EQ(testo[2],
                      QStringLiteral("PERIODO DALLA DATA 01/11/2024 ALLA DATA 30/11/2024"));
            EXPECT_TRUE(testo[3].startsWith(QStringLiteral("Prot.")));
            EXPECT_FALSE(testo.contains(QStringLiteral("$")));
            for (const QString &r : testo)
                fatturePassate += r.contains(QStringLiteral("12/11/2024")) ? 1 : 0;
            // The strike-out ends on the last sheet, its diagonal on no other.
            if (n == c.fogli) {
                EXPECT_EQ(testo.last(), QString(150, QLatin1Char('*')));
            } else {
                EXPECT_FALSE(testo.contains(QStringLiteral("****")));
            }
            EXPECT_EQ(testo.contains(QStringLiteral("RIEPILOGO REGISTRO IVA")),
                      n == c.foglioRiepilogo);
        }
        EXPECT_EQ(fatturePassate, c.fatture);
    }
}

// Raw output keeps the page marks and the single heading, byte for byte as the register writes
// them, and its preview shows that file.
TEST_F(RegistroIVAFogli, UscitaDirettaConISegniDiPagina)
{
    fatture(300);
    Stampa::ImpostazioniStampa imp =
        RegistroIVA::impostazioni(Stampa::ImpostazioniStampa(), QStringLiteral("PDF"), false);
    imp.TipoStampa = QStringLiteral("DIRETTA");
    imp.StampanteCorrente = cartella.filePath(QStringLiteral("porta.prn"));
    ASSERT_EQ(RegistroIVA::pagineDi(imp), RegistroIVA::Pagine::Segnate);
    ASSERT_TRUE(RegistroIVA::stampa(a.db(), Registro::Vendite, QStringLiteral("01/11/2024"),
                                    QStringLiteral("30/11/2024"), imp));
    const QStringList attese =
        RegistroIVA::righe(a.db(), Registro::Vendite, QStringLiteral("01/11/2024"),
                           QStringLiteral("30/11/2024"), RegistroIVA::ragioneSociale(a.db()));
    EXPECT_EQ(attese.count(QStringLiteral("$")), 2);
    EXPECT_EQ(attese.count(QStringLiteral("  REGISTRO IVA VENDITE")), 1);
    QFile porta(imp.StampanteCorrente);
    ASSERT_TRUE(porta.open(QIODevice::ReadOnly));
    EXPECT_EQ(porta.readAll(), byteRighe(attese));
    EXPECT_FALSE(QFile::exists(pdf));

    imp.ModoAnteprima = true;
    ASSERT_TRUE(RegistroIVA::stampa(a.db(), Registro::Vendite, QStringLiteral("01/11/2024"),
                                    QStringLiteral("30/11/2024"), imp));
    EXPECT_EQ(a.anteprima.mostrati.size(), 1);
    EXPECT_EQ(a.fileStampa(), byteRighe(attese));
}

} // namespace
