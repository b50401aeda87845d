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

// The pages of a print file as the printer path reads them.
QList<QStringList> pagineDi(const QByteArray &contenuto)
{
    QTemporaryDir cartella;
    const QString file = cartella.filePath(QStringLiteral("tabulato.txt"));
    QFile f(file);
    EXPECT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(contenuto);
    f.close();
    Stampa::TestoDaStampare testo(file);
    QString errore;
    EXPECT_TRUE(testo.apri(errore)) << errore.toStdString();
    return PagineTesto(testo);
}

TEST(TestoDaStampare, PagineChiuseDaSaltoPagina)
{
    const auto pagine = pagineDi("\x12\r\nuno\r\n\x0c\r\n\x0c\r\ndue\r\n\r\n\x0f\r\n"
                                 "tre\r\n\x0c\r\nquattro");
    ASSERT_EQ(pagine.size(), 3);
    EXPECT_EQ(pagine[0], QStringList{QStringLiteral("uno")});
    EXPECT_EQ(pagine[1], (QStringList{QStringLiteral("due"), QString(), QStringLiteral("tre")}));
    // The last page lacks its form feed, and its last line its line break: a page all the same.
    EXPECT_EQ(pagine[2], QStringList{QStringLiteral("quattro")});
    EXPECT_TRUE(pagineDi("\x12\r\n\x0c\r\n").isEmpty());
}

// A pitch character inside a line prints nothing and takes no column: the text after it moves
// one column left, a line of blanks and pitch characters prints empty, plain blanks stay. The
// pitch holds from where it is set, across lines, until the next pitch character.
TEST(TestoDaStampare, PassoDentroLaRigaNonStampaEValeDaLiInPoi)
{
    QTemporaryDir cartella;
    const QString file = cartella.filePath(QStringLiteral("tabulato.txt"));
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("\x12             \r\n\x0f   FIRMA\r\nCONDENSATA\r\n  AB\x12" "CD\r\n   \r\n");
    f.close();
    Stampa::TestoDaStampare testo(file);
    QString errore;
    ASSERT_TRUE(testo.apri(errore));
    struct Attesa
    {
        const char *testo;
        double larghezza; // in columns of the normal pitch
    };
    const double c = Stampa::PassoCondensatoLarghezza;
    const Attesa attese[] = {
        {"", 0}, {"   FIRMA", 8 * c}, {"CONDENSATA", 10 * c}, {"  ABCD", 4 * c + 2}, {"   ", 3}};
    Stampa::RigaTesto riga;
    for (const Attesa &a : attese) {
        ASSERT_EQ(testo.prossima(riga), Stampa::TestoDaStampare::Voce::Riga) << a.testo;
        EXPECT_EQ(riga.testo, QString::fromLatin1(a.testo));
        EXPECT_NEAR(riga.larghezza(), a.larghezza, 1e-9) << a.testo;
    }
    EXPECT_EQ(testo.prossima(riga), Stampa::TestoDaStampare::Voce::Fine);
}

// Lines longer than a block of the reader, and many of them, come back whole and in order; a
// reader sent back to an offset it gave reads on from there.
TEST(TestoDaStampare, RigheAcavalloDeiBlocchiEPosizioni)
{
    QTemporaryDir cartella;
    const QString file = cartella.filePath(QStringLiteral("tabulato.txt"));
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    const QByteArray lunga(300 * 1024, 'x');
    f.write("A\r\n" + lunga + "\r\n");
    for (int i = 0; i < 100000; ++i)
        f.write("RIGA " + QByteArray::number(i) + "\r\n");
    f.close();
    Stampa::LettoreRighe righe(file);
    QString errore;
    ASSERT_TRUE(righe.apri(errore));
    QString t;
    ASSERT_TRUE(righe.riga(t));
    EXPECT_EQ(t, QStringLiteral("A"));
    ASSERT_TRUE(righe.riga(t));
    EXPECT_EQ(t.size(), lunga.size());
    qint64 alla5000 = 0;
    for (int i = 0; i < 100000; ++i) {
        if (i == 5000)
            alla5000 = righe.posizione();
        ASSERT_TRUE(righe.riga(t));
        ASSERT_EQ(t, QStringLiteral("RIGA %1").arg(i));
    }
    EXPECT_FALSE(righe.riga(t));
    ASSERT_TRUE(righe.vaiA(alla5000));
    ASSERT_TRUE(righe.riga(t));
    EXPECT_EQ(t, QStringLiteral("RIGA 5000"));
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

    // The job is named after the document the settings were read for.
    for (const auto &[codice, nome] :
         {std::pair{"CAT2:REGISTRO_IVA", "Torchivar - Registro iva"},
          {"CAT1", "Torchivar - Tabulati"}, {"", "Torchivar"}}) {
        s.Documento = QString::fromLatin1(codice);
        EXPECT_EQ(Stampa::ImpostazioniTestoDi(s).documento, QString::fromLatin1(nome)) << codice;
    }
}

// However many pages and copies, a print is one job: its pages in order, then the next copy;
// a page closed by a form feed starts a sheet, and no blank sheet follows the last one.
TEST_F(Uscita, TestoUnLavoroConTutteLePagineELeCopie)
{
    treePagine();
    auto &s = imp;
    s.StampanteCorrente = QStringLiteral("PDF");
    s.CopieStampa = QStringLiteral("2");
    s.Documento = QStringLiteral("CAT1:GIACENZA_OLIO");
    ASSERT_TRUE(Stampa::InviaStampa(imp));
    ASSERT_EQ(pdf(), QStringList{QStringLiteral("lavoro1.pdf")});
    EXPECT_EQ(pagine(pdf(1)), 6);
    const QString testo = esegui(QStringLiteral("pdftotext"), {pdf(1), QStringLiteral("-")});
    const QStringList fogli = testo.split(QChar(12), Qt::SkipEmptyParts);
    ASSERT_GE(fogli.size(), 6);
    const char *const attesi[] = {"PRIMA", "SECONDA", "TERZA", "PRIMA", "SECONDA", "TERZA"};
    for (int i = 0; i < 6; ++i)
        EXPECT_TRUE(fogli[i].contains(QString::fromLatin1(attesi[i]))) << i;
    EXPECT_FALSE(testo.contains(QChar(15)));
    EXPECT_TRUE(esegui(QStringLiteral("pdfinfo"), {pdf(1)})
                    .contains(QStringLiteral("Torchivar - Giacenza olio")));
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
    EXPECT_EQ(pdf().size(), 1);
    EXPECT_EQ(pagine(pdf(1)), 3);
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

// The measure handed over beside the print file is the one the printer path would read from
// the file: the same rules for pitch lines, pitch characters inside a line, blank lines, form
// feeds, pages too long to fit, line breaks inside a written line and a last line without its
// line break; lines added at the end go on from it, and no measure is handed over where the
// file's end is not known.
TEST(MisuraInScrittura, LaStessaDellaLettura)
{
    QTemporaryDir cartella;
    Stampa::ImpostazioniStampa imp;
    imp.FileTabulato = cartella.filePath(QStringLiteral("tabulato.txt"));
    using U = Stampa::UltimaRiga;
    const auto scrivi = [&](const QStringList &righe, bool accoda, U ultima) {
        Stampa::FileStampaInScrittura f(imp, accoda);
        QString errore;
        EXPECT_TRUE(f.apri(errore)) << errore.toStdString();
        for (const QString &r : righe)
            f.riga(r);
        EXPECT_TRUE(f.chiudi(errore, ultima)) << errore.toStdString();
    };
    const auto letta = [&] {
        Stampa::TestoDaStampare testo(imp.FileTabulato);
        QString errore;
        EXPECT_TRUE(testo.apri(errore));
        return Stampa::Misura(testo);
    };
    const auto uguali = [&](const char *caso) {
        SCOPED_TRACE(caso);
        Stampa::MisuraInScrittura data;
        ASSERT_TRUE(Stampa::LeggiMisura(imp.FileTabulato, data));
        const Stampa::MisuraTesto a = data.misura();
        const Stampa::MisuraTesto b = letta();
        EXPECT_EQ(a.colonne, b.colonne);
        EXPECT_EQ(a.righePagina, b.righePagina);
        EXPECT_EQ(a.righePaginaIntera, b.righePaginaIntera);
        EXPECT_EQ(a.pagine, b.pagine);
        EXPECT_EQ(a.righe, b.righe);
        Stampa::TestoDaStampare testo(imp.FileTabulato);
        QString errore;
        ASSERT_TRUE(testo.apri(errore));
        EXPECT_EQ(Stampa::MisuraDelFile(testo).colonne, b.colonne);
    };
    const QString cond = Stampa::Condensato;
    const QString norm = Stampa::PassoNormale;
    const QString ff = Stampa::FineModulo;
    QStringList lunga;
    for (int i = 0; i < Stampa::RighePaginaAdattata + 5; ++i)
        lunga << QStringLiteral("RIGA %1").arg(i);
    const struct
    {
        const char *nome;
        QStringList righe;
        U ultima;
    } casi[] = {
        {"vuoto", {}, U::ConFineRiga},
        {"righe semplici", {QStringLiteral("ABC"), QString(), QStringLiteral("ABCDEFGH")},
         U::ConFineRiga},
        {"passo in righe sue e dentro la riga",
         {cond, QString(40, QLatin1Char('X')), norm + QStringLiteral("AB") + cond +
                                                   QStringLiteral("CDEFG") + norm + QStringLiteral("H"),
          QStringLiteral("PIÙ LUNGA ") + cond},
         U::ConFineRiga},
        {"bianchi e passo: riga vuota", {QStringLiteral("   ") + cond + QStringLiteral("\t  ")},
         U::ConFineRiga},
        {"pagine e una troppo lunga",
         QStringList{QStringLiteral("A"), ff, QStringLiteral("B"), QStringLiteral("C"), ff} + lunga +
             QStringList{ff, ff, QStringLiteral("D")},
         U::ConFineRiga},
        {"fine modulo senza fine riga", {QStringLiteral("A"), QStringLiteral("B"), ff},
         U::SenzaFineRiga},
        {"a capo dentro la riga",
         {QStringLiteral("UNO UNO UNO\r\nDUE\nTRE\r"), QStringLiteral("X\n"), QStringLiteral("\n"),
          QStringLiteral("\f\nY")},
         U::ConFineRiga},
        {"ultima vuota senza fine riga", {QStringLiteral("A\n"), QString()}, U::SenzaFineRiga},
        {"ultima con a capo senza fine riga", {QStringLiteral("A"), QStringLiteral("B\n")},
         U::SenzaFineRiga},
    };
    for (const auto &c : casi) {
        scrivi(c.righe, false, c.ultima);
        uguali(c.nome);
    }

    // Added at the end: the open page and the pitch go on.
    scrivi({cond, QStringLiteral("A"), QStringLiteral("B")}, false, U::ConFineRiga);
    scrivi(QStringList{QString(30, QLatin1Char('Z'))} + lunga.mid(0, 60), true, U::ConFineRiga);
    scrivi(lunga.mid(0, 50) + QStringList{ff}, true, U::SenzaFineRiga);
    uguali("aggiunte");
    // After a last line without its line break, or to a file written otherwise, no measure.
    scrivi({QStringLiteral("C")}, true, U::ConFineRiga);
    Stampa::MisuraInScrittura data;
    EXPECT_FALSE(Stampa::LeggiMisura(imp.FileTabulato, data));
    scrivi({QStringLiteral("A")}, false, U::ConFineRiga);
    {
        QFile f(imp.FileTabulato);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Append));
        f.write(QByteArray(200, 'W') + "\r\n");
    }
    EXPECT_FALSE(Stampa::LeggiMisura(imp.FileTabulato, data));
    scrivi({QStringLiteral("B")}, true, U::ConFineRiga);
    EXPECT_FALSE(Stampa::LeggiMisura(imp.FileTabulato, data));
    Stampa::TestoDaStampare testo(imp.FileTabulato);
    QString errore;
    ASSERT_TRUE(testo.apri(errore));
    EXPECT_EQ(Stampa::MisuraDelFile(testo).colonne, 200);

    // The program's own prints, written again line by line.
    for (const char *stampa :
         {"registers/golden/provvisorio_rc.txt", "registers/golden/cterzi_estesa.txt",
          "registers/golden/giacenza_olio.txt", "registers/golden/movimenti_tracciabilita.txt",
          "declarations/golden/modello_f_standard.txt", "tanks/golden/registro_postura.txt",
          "printing/golden/griglia_documenti/tabulato.txt"}) {
        QFile f(QStringLiteral(TORCHIVAR_TEST_DATA_DIR "/") + QLatin1String(stampa));
        ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << stampa;
        scrivi(Stampa::RigheFile(f.readAll()), false, U::ConFineRiga);
        uguali(stampa);
    }
}

} // namespace

namespace {

// The sheet's orientation and the text's scale: a print that fits keeps its sheet and size; a
// wider one turns the sheet where that prints it larger, and is scaled down only as far as its
// widest line and its longest page need; landscape asked for is kept.
TEST(Impagina, OrientamentoEScala)
{
    // One column and one line are one unit; portrait holds 80 x 90, landscape 120 x 55.
    const Stampa::CaratteriStampa caratteri{1, 1};
    const Stampa::FoglioStampa verticale{80, 90};
    const Stampa::FoglioStampa orizzontale{120, 55};
    struct Caso
    {
        const char *nome;
        double colonne;
        int righePagina;
        int orientamento;
        bool stampanteOrizzontale;
        bool orizzontaleAtteso;
        double scalaAttesa;
        int righeFoglio;
    };
    const Caso casi[] = {
        {"78 colonne in verticale", 78, 60, 1, false, false, 1, 90},
        {"110 colonne girano il foglio", 110, 50, 1, false, true, 1, 55},
        {"207 colonne girate e ridotte", 207, 50, 1, false, true, 120.0 / 207, 94},
        {"207 colonne senza pagine chiuse", 207, 0, 0, false, true, 120.0 / 207, 94},
        {"orizzontale chiesto resta", 50, 40, 2, false, true, 1, 55},
        {"orizzontale chiesto ridotto in altezza", 78, 88, 2, false, true, 55.0 / 88, 88},
        {"pagina lunga ridotta in verticale", 78, 100, 1, false, false, 0.9, 100},
        {"la stampante orizzontale resta", 100, 50, 0, true, true, 1, 55},
        {"la stampante orizzontale gira se stampa piu' grande", 60, 90, 0, true, false, 1, 90},
        {"vuota", 0, 0, 1, false, false, 1, 90},
    };
    for (const Caso &c : casi) {
        Stampa::MisuraTesto m;
        m.colonne = c.colonne;
        m.righePagina = c.righePagina;
        const auto imp = Stampa::Impagina(m, caratteri, verticale, orizzontale, c.orientamento,
                                          c.stampanteOrizzontale);
        EXPECT_EQ(imp.orizzontale, c.orizzontaleAtteso) << c.nome;
        EXPECT_NEAR(imp.scala, c.scalaAttesa, 1e-9) << c.nome;
        EXPECT_EQ(imp.righeFoglio, c.righeFoglio) << c.nome;
    }
}

// The words of a text, blanks of any kind between them, for checks that do not depend on how
// the PDF's text is laid out again.
QStringList parole(const QString &testo)
{
    return testo.split(QRegularExpression(QStringLiteral("\\s+")), Qt::SkipEmptyParts);
}

// The last word of a line that holds a letter or a digit; empty when none does.
QString ultimaParola(const QString &riga)
{
    const QStringList p = parole(riga);
    for (auto i = p.size() - 1; i >= 0; --i)
        if (p[i].contains(QRegularExpression(QStringLiteral("[A-Za-z0-9]"))))
            return p[i];
    return {};
}

// Every text layout wider than 80 columns, as its layout test writes it, printed through the
// driver path with the settings of a fresh installation (Courier New 11,5 points, portrait) on
// an A4 PDF printer: each line's last word, and so every column, is on the sheet; the last line
// is there; each page of the file is one sheet of the one job, turned where the text is wide.
// The summary of each print (width in columns, orientation, sheets) is a golden file.
TEST_F(Uscita, OgniStampaLargaIntera)
{
    const char *const stampe[] = {
        "registers/golden/iva_vendite.txt",
        "registers/golden/cterzi_normale.txt",
        "registers/golden/cterzi_estesa.txt",
        "registers/golden/acque_reflue_completa.txt",
        "registers/golden/mensile_con_ente.txt",
        "registers/golden/giornaliero_trenta_giorni.txt",
        "registers/golden/provvisorio_rc.txt",
        "registers/golden/provvisorio_cs.txt",
        "registers/golden/movimenti_standard.txt",
        "registers/golden/movimenti_tracciabilita.txt",
        "registers/golden/giacenza_olio.txt",
        "registers/golden/carico_olive.txt",
        "registers/golden/elenco_terreni.txt",
        "registers/golden/attestato_molitura.txt",
        "registers/golden/prospetto_p1.txt",
        "declarations/golden/modello_f_standard.txt",
        "pomace/golden/registro_scarico_sansa.txt",
        "tanks/golden/registro_postura.txt",
        "statistics/golden/totali_produttori.txt",
        "statistics/golden/riepilogo_fatturato.txt",
        "registries/golden/anagrafica_fornitori_totali.txt",
        "invoicing/golden/registro_corrispettivi_aliquote.txt",
        "invoicing/golden/preparazione_per_provincia.txt",
        "trade/golden/movimenti_cliente_olio.txt",
        "wastewater/golden/t2_mittente.txt",
        "printing/golden/griglia_documenti/tabulato.txt",
    };
    imp.StampanteCorrente = QStringLiteral("PDF");
    QByteArray riepilogo;
    for (const char *stampa : stampe) {
        SCOPED_TRACE(stampa);
        const QString origine = QStringLiteral(TORCHIVAR_TEST_DATA_DIR "/") + QLatin1String(stampa);
        QFile::remove(cartella.file(QStringLiteral("tabulato.txt")));
        ASSERT_TRUE(QFile::copy(origine, cartella.file(QStringLiteral("tabulato.txt"))));
        QDir(cartella.file(QStringLiteral("pdf"))).removeRecursively();
        QDir().mkpath(cartella.file(QStringLiteral("pdf")));

        Stampa::TestoDaStampare testo(origine);
        QString errore;
        ASSERT_TRUE(testo.apri(errore));
        const Stampa::MisuraTesto misura = Stampa::Misura(testo);
        ASSERT_TRUE(testo.riavvolgi());
        const QList<QStringList> pagineFile = PagineTesto(testo);

        ASSERT_TRUE(Stampa::InviaStampa(imp));
        ASSERT_EQ(pdf(), QStringList{QStringLiteral("lavoro1.pdf")});
        // To look at the papers: with TORCHIVAR_SCATTI naming a folder, each PDF is kept there.
        if (const QString scatti = qEnvironmentVariable("TORCHIVAR_SCATTI"); !scatti.isEmpty())
            QFile::copy(pdf(1), scatti + QLatin1Char('/') +
                                    QString::fromLatin1(stampa).replace(QLatin1Char('/'),
                                                                        QLatin1Char('_')) +
                                    QStringLiteral(".pdf"));
        const int fogli = pagine(pdf(1));
        // A page closed by a form feed is one sheet; a longer text without them flows on.
        qsizetype righeMassime = 0;
        for (const QStringList &pagina : pagineFile)
            righeMassime = std::max(righeMassime, pagina.size());
        if (righeMassime <= Stampa::RighePaginaAdattata)
            EXPECT_EQ(fogli, pagineFile.size());
        else
            EXPECT_GT(fogli, pagineFile.size());
        const QString stampato = parole(esegui(QStringLiteral("pdftotext"),
                                               {pdf(1), QStringLiteral("-")}))
                                     .join(QLatin1Char(' '));
        int controllate = 0;
        for (const QStringList &pagina : pagineFile) {
            for (const QString &riga : pagina) {
                const QString ultima = ultimaParola(riga);
                if (ultima.isEmpty())
                    continue;
                ++controllate;
                EXPECT_TRUE(stampato.contains(ultima)) << "missing: " << ultima.toStdString()
                                                       << " of line: " << riga.toStdString();
            }
        }
        EXPECT_GT(controllate, 0);
        // The last line with text is there word by word.
        QString ultimaRiga;
        for (const QStringList &pagina : pagineFile)
            for (const QString &riga : pagina)
                if (!ultimaParola(riga).isEmpty())
                    ultimaRiga = riga;
        for (const QString &p : parole(ultimaRiga))
            EXPECT_TRUE(stampato.contains(p)) << "last line: " << ultimaRiga.toStdString();
        riepilogo += QStringLiteral("%1: %2 colonne, %3, %4 fogli\r\n")
                         .arg(QLatin1String(stampa))
                         .arg(qRound(misura.colonne))
                         .arg(orizzontale(pdf(1)) ? QStringLiteral("orizzontale")
                                                  : QStringLiteral("verticale"))
                         .arg(fogli)
                         .toUtf8();
    }
    confrontaGolden(QStringLiteral("printing/golden/stampe_larghe.txt"), riepilogo);
    EXPECT_TRUE(messaggi.messaggi.empty());
}

// A listing of many pages, as the oil stock listing of a season prints, goes to the printer as
// one job named after it, a sheet for each page.
TEST_F(Uscita, TabulatoDiMoltePagineUnSoloLavoro)
{
    QFile origine(QStringLiteral(TORCHIVAR_TEST_DATA_DIR "/registers/golden/giacenza_olio.txt"));
    ASSERT_TRUE(origine.open(QIODevice::ReadOnly));
    const QByteArray pagina = origine.readAll();
    ASSERT_FALSE(pagina.isEmpty());
    QByteArray listato;
    for (int i = 0; i < 40; ++i)
        listato += pagina + "\x0c\r\n";
    cartella.scrivi(QStringLiteral("tabulato.txt"), listato);
    imp.StampanteCorrente = QStringLiteral("PDF");
    imp.Documento = QStringLiteral("CAT1:GIACENZA_OLIO");
    ASSERT_TRUE(Stampa::InviaStampa(imp));
    ASSERT_EQ(pdf(), QStringList{QStringLiteral("lavoro1.pdf")});
    EXPECT_EQ(stampanti.usate.size(), 1);
    EXPECT_EQ(pagine(pdf(1)), 40);
    EXPECT_TRUE(esegui(QStringLiteral("pdfinfo"), {pdf(1)})
                    .contains(QStringLiteral("Torchivar - Giacenza olio")));
}

} // namespace
