// Output of the print file: printer jobs, raw output, preview.
#include "SupportoStampa.h"

#include "printing/ConsegnaGrafica.h"
#include "printing/ui/ProprietaStampanti.h"
#include "printing/ui/StampantiQt.h"
#include "support/AttesaModale.h"

#include <QDir>
#include <QFile>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

namespace {

// Printers of the tests: one installed printer "PDF" whose every job becomes a PDF file.
class StampantiPdf : public StampantiQt
{
public:
    explicit StampantiPdf(const QString &cartella)
        : StampantiQt([cartella, this](const QString &nome, int lavoro) {
            usate.append(nome);
            auto p = std::make_unique<QPrinter>(QPrinter::HighResolution);
            p->setOutputFormat(QPrinter::PdfFormat);
            p->setOutputFileName(
                QDir(cartella).filePath(QStringLiteral("lavoro%1.pdf").arg(lavoro + 1)));
            return p;
        })
    {}
    QStringList installate() override { return nomi; }
    QString predefinita() override { return nomi.value(0); }

    QStringList nomi{QStringLiteral("PDF"), QStringLiteral("Laser")};
    QStringList usate;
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

bool orizzontale(const QString &pdf)
{
    const auto m = QRegularExpression(QStringLiteral("Page size:\\s+([\\d.]+) x ([\\d.]+)"))
                       .match(esegui(QStringLiteral("pdfinfo"), {pdf}));
    return m.hasMatch() && m.captured(1).toDouble() > m.captured(2).toDouble();
}

class Uscita : public ProvaStampa
{
protected:
    Uscita()
        : stampanti(cartella.file(QStringLiteral("pdf")))
    {
        QDir().mkpath(cartella.file(QStringLiteral("pdf")));
        Stampa::servizi().stampanti = &stampanti;
    }
    QStringList pdf() const
    {
        return QDir(cartella.file(QStringLiteral("pdf")))
            .entryList({QStringLiteral("*.pdf")}, QDir::Files, QDir::Name);
    }
    QString pdf(int n) const { return cartella.file(QStringLiteral("pdf/lavoro%1.pdf").arg(n)); }
    // Three pages, each closed by a form feed; control lines for the pitch.
    void treePagine()
    {
        cartella.scrivi(QStringLiteral("tabulato.txt"),
                        "\x12\r\nPRIMA PAGINA\r\n\x0c\r\n\x0f\r\nSECONDA PAGINA\r\n  \x12\r\n"
                        "\x0c\r\nTERZA PAGINA\r\n\x0c\r\n");
    }
    StampantiPdf stampanti;
};

TEST(LavoriTesto, UnLavoroPerPaginaChiusaDaSaltoPagina)
{
    const auto lavori = Stampa::LavoriTesto("\x12\r\nuno\r\n\x0c\r\n\x0c\r\ndue\r\n\r\n\x0f\r\n"
                                            "tre\r\n\x0c\r\nquattro\r\n");
    ASSERT_EQ(lavori.size(), 3);
    EXPECT_EQ(lavori[0], QStringList{QStringLiteral("uno")});
    EXPECT_EQ(lavori[1], (QStringList{QStringLiteral("due"), QString(), QStringLiteral("tre")}));
    // The last page lacks its form feed and is a job all the same.
    EXPECT_EQ(lavori[2], QStringList{QStringLiteral("quattro")});
    EXPECT_TRUE(Stampa::LavoriTesto("\x12\r\n\x0c\r\n").isEmpty());
}

// A pitch character inside a line prints nothing and takes no column: the text after it moves
// one column left, a line of blanks and pitch characters prints empty, plain blanks stay.
TEST(LavoriTesto, PassoDentroLaRigaNonStampa)
{
    const auto lavori =
        Stampa::LavoriTesto("\x12             \r\n\x0f   FIRMA\r\n       \x12\r\n   \r\n");
    ASSERT_EQ(lavori.size(), 1);
    EXPECT_EQ(lavori[0], (QStringList{QString(), QStringLiteral("   FIRMA"), QString(),
                                      QStringLiteral("   ")}));
}

TEST(LavoriTesto, ImpostazioniDelLavoro)
{
    Stampa::ImpostazioniStampa s;
    s.FontStampa = QStringLiteral("Courier New");
    s.DimensioneFont = QStringLiteral("11,50");
    s.OrientamentoStampa = QStringLiteral("O");
    for (const auto &[copie, attese] :
         {std::pair{"0", 1}, {"", 1}, {"3", 3}, {"-2", 1}, {"99", 99}, {"100", 1}, {"x", 1}}) {
        s.CopieStampa = QString::fromLatin1(copie);
        const auto imp = Stampa::ImpostazioniTestoDi(s);
        EXPECT_EQ(imp.copie, attese) << copie;
        EXPECT_DOUBLE_EQ(imp.dimensione, 11.5);
        EXPECT_EQ(imp.orientamento, 2);
    }
    s.OrientamentoStampa = QStringLiteral("X");
    EXPECT_EQ(Stampa::ImpostazioniTestoDi(s).orientamento, 0);
}

TEST_F(Uscita, TestoUnLavoroPerPaginaConLeCopieInOgnuno)
{
    treePagine();
    auto &s = imp;
    s.StampanteCorrente = QStringLiteral("PDF");
    s.CopieStampa = QStringLiteral("2");
    ASSERT_TRUE(Stampa::InviaStampa(imp));
    ASSERT_EQ(pdf(), (QStringList{QStringLiteral("lavoro1.pdf"), QStringLiteral("lavoro2.pdf"),
                                  QStringLiteral("lavoro3.pdf")}));
    for (int n = 1; n <= 3; ++n)
        EXPECT_EQ(pagine(pdf(n)), 2) << n;
    const QString secondo = esegui(QStringLiteral("pdftotext"), {pdf(2), QStringLiteral("-")});
    EXPECT_TRUE(secondo.contains(QStringLiteral("SECONDA PAGINA")));
    EXPECT_FALSE(secondo.contains(QChar(15)));
    EXPECT_TRUE(messaggi.messaggi.empty());
}

TEST_F(Uscita, OrizzontaleEStampanteNonInstallataRestaQuellaDiPrima)
{
    cartella.scrivi(QStringLiteral("tabulato.txt"), "RIGA\r\n");
    auto &s = imp;
    s.StampanteCorrente = QStringLiteral("Laser");
    s.OrientamentoStampa = QStringLiteral("O");
    ASSERT_TRUE(Stampa::StampaTesto(imp));
    s.StampanteCorrente = QStringLiteral("Non installata");
    ASSERT_TRUE(Stampa::StampaTesto(imp));
    EXPECT_EQ(stampanti.usate, (QStringList{QStringLiteral("Laser"), QStringLiteral("Laser")}));
    EXPECT_EQ(Stampa::StampanteAttuale(), QStringLiteral("Laser"));
    EXPECT_TRUE(orizzontale(pdf(1)));
}

TEST_F(Uscita, GraficaSenzaConsegnaStampaComeTesto)
{
    struct AvvioVietato : Stampa::AvvioProgrammi
    {
        bool avvia(const QString &, const QStringList &, QString &) override
        {
            ADD_FAILURE() << "the graphical tool must not start";
            return false;
        }
    } avvio;
    Stampa::servizi().avvio = &avvio;
    treePagine();
    imp.TipoStampa = QStringLiteral("GRAFICA");
    ASSERT_TRUE(Stampa::InviaStampa(imp));
    EXPECT_EQ(pdf().size(), 3);
}

TEST_F(Uscita, AnteprimaNonStampaNiente)
{
    treePagine();
    imp.ModoAnteprima = true;
    imp.TipoStampa = QStringLiteral("DIRETTA");
    ASSERT_TRUE(Stampa::InviaStampa(imp));
    imp.TipoStampa = QStringLiteral("TESTO");
    ASSERT_TRUE(Stampa::InviaStampa(imp));
    EXPECT_EQ(anteprima.mostrati.size(), 2);
    EXPECT_EQ(anteprima.mostrati[0], cartella.file(QStringLiteral("tabulato.txt")));
    EXPECT_TRUE(pdf().isEmpty());
    EXPECT_TRUE(diretta.scritto.isEmpty());
}

TEST_F(Uscita, SenzaStampantiInstallateLoDice)
{
    treePagine();
    stampanti.nomi.clear();
    EXPECT_FALSE(Stampa::InviaStampa(imp));
    ASSERT_EQ(messaggi.messaggi.size(), 1u);
    EXPECT_TRUE(messaggi.contiene(QStringLiteral("Nessuna stampante installata")));
    EXPECT_TRUE(pdf().isEmpty());
}

TEST_F(Uscita, FileDiStampaMancanteLoDice)
{
    EXPECT_FALSE(Stampa::StampaTesto(imp));
    EXPECT_TRUE(messaggi.contiene(QStringLiteral("Impossibile leggere il file di stampa")));
}

TEST_F(Uscita, DirettaScriveIlFileIntatoPerOgniCopia)
{
    const QByteArray contenuto = "\x12\r\nRIGA UNO\r\n\x0f\r\nRIGA DUE\r\n\x0c\r\n";
    cartella.scrivi(QStringLiteral("tabulato.txt"), contenuto);
    auto &s = imp;
    s.TipoStampa = QStringLiteral("DIRETTA");
    s.StampanteCorrente = QStringLiteral("Laser");
    s.CopieStampaDiretta = 2;
    ASSERT_TRUE(Stampa::InviaStampa(imp));
    EXPECT_EQ(diretta.scritto, contenuto + contenuto);
    EXPECT_EQ(diretta.destinazioni, QStringList{QStringLiteral("Laser")});

    diretta.scritto.clear();
    s.CopieStampaDiretta = 0;
    ASSERT_TRUE(Stampa::InviaStampa(imp));
    EXPECT_TRUE(diretta.scritto.isEmpty());
}

TEST_F(Uscita, DirettaSuUnaPortaCheRifiutaLoDice)
{
    cartella.scrivi(QStringLiteral("tabulato.txt"), "RIGA\r\n");
    imp.TipoStampa = QStringLiteral("DIRETTA");
    diretta.rifiuta = true;
    EXPECT_FALSE(Stampa::InviaStampa(imp));
    ASSERT_EQ(messaggi.messaggi.size(), 1u);
    EXPECT_TRUE(messaggi.contiene(QStringLiteral("Impossibile scrivere sulla stampante o porta")));
}

TEST_F(Uscita, DirettaVersoUnPercorsoDelleImpostazioni)
{
    // The system's raw output writes a device or file path named in the settings.
    Stampa::servizi().diretta = originali.diretta;
    cartella.scrivi(QStringLiteral("tabulato.txt"), "RIGA\r\n\x0c\r\n");
    auto &s = imp;
    s.TipoStampa = QStringLiteral("DIRETTA");
    s.StampanteCorrente = cartella.file(QStringLiteral("porta.prn"));
    ASSERT_TRUE(Stampa::InviaStampa(imp));
    EXPECT_EQ(cartella.leggi(QStringLiteral("porta.prn")), QByteArray("RIGA\r\n\x0c\r\n"));

    s.StampanteCorrente = cartella.file(QStringLiteral("manca/porta.prn"));
    EXPECT_FALSE(Stampa::InviaStampa(imp));
    EXPECT_TRUE(messaggi.contiene(QStringLiteral("Impossibile scrivere sulla stampante o porta")));
}

TEST_F(Uscita, LaPaginaSceltaNelleProprietaValePerLeStampeSuQuellaStampante)
{
    // "Proprietà" of the printer set-up chose A5 landscape for "PDF" only.
    ProprietaStampanti::Dimentica();
    ProprietaStampanti::Memorizza(
        QStringLiteral("PDF"),
        QPageLayout(QPageSize(QPageSize::A5), QPageLayout::Landscape, QMarginsF(10, 10, 10, 10)));
    cartella.scrivi(QStringLiteral("tabulato.txt"), "RIGA\r\n\x0c\r\n");
    auto &s = imp;
    s.OrientamentoStampa = QString(); // as the printer has it
    s.StampanteCorrente = QStringLiteral("PDF");
    ASSERT_TRUE(Stampa::InviaStampa(imp));
    const QString info = esegui(QStringLiteral("pdfinfo"), {pdf(1)});
    EXPECT_TRUE(info.contains(QStringLiteral("A5"))) << qPrintable(info);
    EXPECT_TRUE(orizzontale(pdf(1)));

    // The print's own orientation goes over it; another printer keeps its own page.
    s.OrientamentoStampa = QStringLiteral("V");
    ASSERT_TRUE(Stampa::InviaStampa(imp));
    EXPECT_FALSE(orizzontale(pdf(1)));
    s.StampanteCorrente = QStringLiteral("Laser");
    s.OrientamentoStampa = QString();
    ASSERT_TRUE(Stampa::InviaStampa(imp));
    EXPECT_FALSE(esegui(QStringLiteral("pdfinfo"), {pdf(1)}).contains(QStringLiteral("A5")));
    ProprietaStampanti::Dimentica();
}

} // namespace

// Texts at positions print on one page of the named printer; their preview shows that page
// and writes nothing until its own print button is pressed.
TEST_F(Uscita, TestiPosizionatiStampatiEAnteprima)
{
    const QList<Stampa::TestoPosizionato> testi{{QStringLiteral("ROSSI"), 20, 30},
                                                {QStringLiteral("MARIO"), 80, 30}};
    QString errore;
    auto chiusura = AttesaModale::su<QPrintPreviewDialog>([](QPrintPreviewDialog *d) {
        EXPECT_TRUE(d->isVisible());
        d->reject();
    });
    EXPECT_TRUE(stampanti.anteprimaPosizionata(QStringLiteral("PDF"), QStringLiteral("Courier New"),
                                               11.5, testi, errore))
        << errore.toStdString();
    EXPECT_TRUE(chiusura->eseguita());
    EXPECT_TRUE(pdf().isEmpty());

    ASSERT_TRUE(stampanti.stampaPosizionata(QStringLiteral("PDF"), QStringLiteral("Courier New"),
                                            11.5, testi, errore))
        << errore.toStdString();
    ASSERT_EQ(pdf().size(), 1);
    EXPECT_EQ(pagine(pdf(1)), 1);
    const QString testo = esegui(QStringLiteral("pdftotext"), {pdf(1), QStringLiteral("-")});
    EXPECT_TRUE(testo.contains(QStringLiteral("ROSSI")));
    EXPECT_TRUE(testo.contains(QStringLiteral("MARIO")));
}

namespace {

// The print file written a line at a time: the bytes of the lines in the code page with CR LF,
// across more than one block of the writer, with or without the last line's break, added at the
// end; a rewrite left unfinished leaves the old file, and a file that cannot be made says why.
TEST(FileStampaInScrittura, ScriveRigaPerRiga)
{
    QTemporaryDir cartella;
    Stampa::ImpostazioniStampa imp;
    imp.FileTabulato = cartella.filePath(QStringLiteral("tabulato.txt"));
    const QString lunga(700, QChar(0x00E8)); // "è", one byte in the code page
    QStringList righe;
    QByteArray attesi;
    for (int i = 0; i < 1000; ++i) {
        righe << lunga + QString::number(i);
        attesi += QByteArray(700, char(0xE8)) + QByteArray::number(i) + "\r\n";
    }
    const auto leggi = [&] {
        QFile f(imp.FileTabulato);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<assente>");
    };
    const auto scrivi = [&](const QStringList &r, bool accoda, Stampa::UltimaRiga ultima) {
        Stampa::FileStampaInScrittura f(imp, accoda);
        QString errore;
        EXPECT_TRUE(f.apri(errore)) << errore.toStdString();
        for (const QString &x : r)
            f.riga(x);
        EXPECT_TRUE(f.chiudi(errore, ultima)) << errore.toStdString();
    };
    scrivi(righe, false, Stampa::UltimaRiga::ConFineRiga);
    EXPECT_EQ(leggi(), attesi);
    scrivi({QStringLiteral("A"), Stampa::FineModulo}, true, Stampa::UltimaRiga::SenzaFineRiga);
    EXPECT_EQ(leggi(), attesi + "A\r\n\f");
    scrivi({}, false, Stampa::UltimaRiga::ConFineRiga);
    EXPECT_EQ(leggi(), QByteArray());

    scrivi(righe, false, Stampa::UltimaRiga::ConFineRiga);
    {
        Stampa::FileStampaInScrittura f(imp);
        QString errore;
        ASSERT_TRUE(f.apri(errore));
        for (const QString &x : righe)
            f.riga(x + x);
    }
    EXPECT_EQ(leggi(), attesi);
    EXPECT_EQ(QDir(cartella.path()).entryList(QDir::Files),
              QStringList{QStringLiteral("tabulato.txt")});

    imp.FileTabulato = cartella.filePath(QStringLiteral("manca/tabulato.txt"));
    Stampa::FileStampaInScrittura f(imp);
    QString errore;
    EXPECT_FALSE(f.apri(errore));
    EXPECT_FALSE(errore.isEmpty());
}

} // namespace
