// The designer's files: saving and reopening inside Report only, images brought into Report,
// the shipped layout put back, the warning on unknown fields and the question on closing.
#include "StrumentiProva.h"

#include "printtools/CampiStrumento.h"
#include "printtools/CartellaReport.h"
#include "printtools/FrmDesigner.h"
#include "printtools/SessioneDesigner.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <gtest/gtest.h>

using namespace printtools;
using Risposta = MessaggiStrumenti::Risposta;

namespace {

// One master band with one object, reached as {0, 0} in the tests. Two calls with the same text
// give equal layouts, so the tests also use it as the expected value. The closing test relies on x
// being 10.
Layout conTesto(const QString &testo)
{
    Layout l;
    l.master = QStringLiteral("TbDoc");
    Banda b;
    b.tipo = TipoBanda::Master;
    b.altezza = 20;
    Oggetto g;
    g.x = 10;
    g.y = 2;
    g.w = 40;
    g.h = 5;
    g.testo = testo;
    b.oggetti.push_back(g);
    l.bande.push_back(b);
    return l;
}

// A file that can't be opened gives an empty array, just like an empty file; tests that need to
// tell the two apart check for existence.
QByteArray leggi(const QString &file)
{
    QFile f(file);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Creates the missing folders and replaces an existing file. It returns nothing because
// ASSERT_TRUE can only be used in functions that return void.
void scrivi(const QString &file, const QByteArray &contenuto)
{
    QDir().mkpath(QFileInfo(file).absolutePath());
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(contenuto);
}

struct Sessione
{
    // Must stay declared before `s`: the session is built from its folder and its services, and is
    // destroyed before it.
    StrumentiProva prova;
    // The path is only a name at first: no MIO.frf exists until a test saves.
    SessioneDesigner s{QDir(prova.cartellaReport()).filePath(QStringLiteral("MIO.frf")),
                       conTesto(QStringLiteral("[TbDoc.NDOC]")), DatiReport{}, Strumento::Documenti,
                       prova.servizi};
    QString inReport(const QString &nome) const
    {
        return QDir(prova.cartellaReport()).filePath(nome);
    }
};

TEST(SessioneDesigner, SalvaERiapreLoStessoLayout)
{
    Sessione t;
    // The property is set on the selected object, so the selection has to come first.
    t.s.editor().seleziona({{0, 0}});
    t.s.editor().impostaProprieta(Proprieta::Corsivo, true);
    ASSERT_TRUE(t.s.salva());
    EXPECT_FALSE(t.s.editor().modificato());
    const Layout salvato = t.s.editor().layout();
    EXPECT_EQ(leggiLayout(leggi(t.inReport(QStringLiteral("MIO.frf")))), salvato);

    ASSERT_TRUE(t.s.salvaConNome(QStringLiteral("copia")));
    // The extension is added to the name, and the session goes on with the new file.
    EXPECT_EQ(t.s.nomeFile(), QStringLiteral("copia.frf"));
    // Empties the editor, so that the layout found after reopening can only come from the file.
    t.s.editor().carica(Layout{});
    ASSERT_TRUE(t.s.apri(QStringLiteral("mio")));
    EXPECT_EQ(t.s.editor().layout(), salvato);
    // "mio" finds MIO.frf, and the path takes the name as it is on disk.
    EXPECT_EQ(t.s.percorso(), t.inReport(QStringLiteral("MIO.frf")));
    EXPECT_TRUE(t.prova.messaggi.testi.isEmpty());
}

TEST(SessioneDesigner, FuoriDaReportNonSalvaNeApre)
{
    Sessione t;
    // A real layout outside Report, so that "../FUORI" must be refused for where it points and not
    // for want of a file.
    scrivi(QDir(t.prova.cartella()).filePath(QStringLiteral("FUORI.frf")),
           scriviLayout(conTesto(QStringLiteral("fuori"))));
    // Four ways out of the folder: the parent, an absolute path, a backslash and a drive letter.
    // The last two must be refused on every platform.
    for (const QString &nome : {QStringLiteral("../FUORI"), QStringLiteral("/tmp/FUORI.frf"),
                                QStringLiteral("a\\FUORI.frf"), QStringLiteral("C:FUORI")}) {
        EXPECT_FALSE(t.s.salvaConNome(nome)) << nome.toStdString();
        EXPECT_FALSE(t.s.apri(nome)) << nome.toStdString();
    }
    // Four names, each tried for saving and for opening: one message per refusal.
    EXPECT_EQ(t.prova.messaggi.testi.size(), 8);
    EXPECT_EQ(t.s.editor().layout(), conTesto(QStringLiteral("[TbDoc.NDOC]")));
    // The outside file still holds its own text, so none of the attempts to save wrote over it.
    EXPECT_EQ(leggiLayout(leggi(QDir(t.prova.cartella()).filePath(QStringLiteral("FUORI.frf"))))
                  .bande[0]
                  .oggetti[0]
                  .testo,
              QStringLiteral("fuori"));

    // "Apri" offers the layouts of Report and nothing else.
    scrivi(t.inReport(QStringLiteral("RegSansa.frf")), scriviLayout(Layout{}));
    scrivi(t.inReport(QStringLiteral("logo.png")), "png");
    // The session's own MIO.frf is missing from the list because it was never saved.
    EXPECT_EQ(t.s.elencoLayout(), QStringList{QStringLiteral("RegSansa.frf")});
}

TEST(SessioneDesigner, ImmagineDaFuoriCopiataInReport)
{
    Sessione t;
    QImage img(20, 10, QImage::Format_RGB32);
    img.fill(Qt::red);
    const QString fuori = QDir(t.prova.cartella()).filePath(QStringLiteral("Logo.png"));
    ASSERT_TRUE(img.save(fuori));

    // The result is the bare file name, relative to Report, not the path it came from.
    EXPECT_EQ(t.s.importaImmagine(fuori), QStringLiteral("Logo.png"));
    EXPECT_EQ(leggi(t.inReport(QStringLiteral("Logo.png"))), leggi(fuori));
    // The same file again, or one already inside Report: nothing to ask.
    EXPECT_EQ(t.s.importaImmagine(fuori), QStringLiteral("Logo.png"));
    EXPECT_EQ(t.s.importaImmagine(t.inReport(QStringLiteral("Logo.png"))),
              QStringLiteral("Logo.png"));
    EXPECT_TRUE(t.prova.messaggi.domande.isEmpty());

    // Another picture of the same name asks before it replaces the one in Report.
    img.fill(Qt::blue);
    ASSERT_TRUE(img.save(fuori));
    const QByteArray rossa = leggi(t.inReport(QStringLiteral("Logo.png")));
    // The answers are used in order: the first import is refused, the second accepted.
    t.prova.messaggi.risposte = {Risposta::No, Risposta::Si};
    // A refusal gives no name at all, and the picture in Report keeps its bytes.
    EXPECT_EQ(t.s.importaImmagine(fuori), std::nullopt);
    EXPECT_EQ(leggi(t.inReport(QStringLiteral("Logo.png"))), rossa);
    EXPECT_EQ(t.s.importaImmagine(fuori), QStringLiteral("Logo.png"));
    EXPECT_EQ(leggi(t.inReport(QStringLiteral("Logo.png"))), leggi(fuori));
    EXPECT_EQ(t.prova.messaggi.domande.size(), 2);
}

TEST(SessioneDesigner, RipristinaIlLayoutSpedito)
{
    StrumentiProva prova;
    Layout spedito;
    ASSERT_TRUE(
        layoutPredefinito(Strumento::Documenti, QStringLiteral("FATTURA_MOLITURA"), &spedito));
    // The file name is in small letters and the shipped layout's in capitals: the two must match
    // whatever the case.
    SessioneDesigner s(
        QDir(prova.cartellaReport()).filePath(QStringLiteral("fattura_molitura.frf")),
        conTesto(QStringLiteral("rovinato")), DatiReport{}, Strumento::Documenti, prova.servizi);
    ASSERT_TRUE(s.haPredefinito());
    prova.messaggi.risposte = {Risposta::No, Risposta::Si};
    EXPECT_FALSE(s.ripristinaPredefinito());
    EXPECT_EQ(s.editor().layout(), conTesto(QStringLiteral("rovinato")));
    EXPECT_TRUE(s.ripristinaPredefinito());
    EXPECT_EQ(s.editor().layout(), spedito);
    // Putting the layout back changes only the editor, so it still has to be saved.
    EXPECT_TRUE(s.editor().modificato());
    // The whole replacement is one step on the undo stack: a single undo brings the previous
    // layout back.
    s.editor().pila().undo();
    EXPECT_EQ(s.editor().layout(), conTesto(QStringLiteral("rovinato")));

    // A name the tool does not ship has nothing to put back.
    SessioneDesigner mio(QDir(prova.cartellaReport()).filePath(QStringLiteral("REGSANSA.frf")),
                         Layout{}, DatiReport{}, Strumento::Documenti, prova.servizi);
    EXPECT_FALSE(mio.haPredefinito());
    EXPECT_FALSE(mio.ripristinaPredefinito());
}

TEST(SessioneDesigner, AvvisaDeiCampiSconosciutiPrimaDiSalvare)
{
    Sessione t;
    t.s.editor().seleziona({{0, 0}});
    // One mistyped field beside a correct one, to see that the question names only the first.
    t.s.editor().impostaProprieta(Proprieta::Testo, QStringLiteral("[TbDoc.NDCO] [TbDoc.NDOC]"));
    t.prova.messaggi.risposte = {Risposta::No};
    EXPECT_FALSE(t.s.salva());
    // The question comes before the file is opened for writing: after a No there is not even an
    // empty file.
    EXPECT_FALSE(QFile::exists(t.inReport(QStringLiteral("MIO.frf"))));
    EXPECT_TRUE(t.s.editor().modificato());
    ASSERT_EQ(t.prova.messaggi.domande.size(), 1);
    EXPECT_TRUE(t.prova.messaggi.domande[0].contains(QStringLiteral("TbDoc.NDCO")));
    EXPECT_FALSE(t.prova.messaggi.domande[0].contains(QStringLiteral("TbDoc.NDOC")));

    t.prova.messaggi.risposte = {Risposta::Si};
    EXPECT_TRUE(t.s.salva());
    // Once confirmed, the unknown field is saved as it is, neither removed nor corrected.
    EXPECT_EQ(leggiLayout(leggi(t.inReport(QStringLiteral("MIO.frf")))), t.s.editor().layout());
}

TEST(FrmDesigner, RimuoveUnaBandaDopoAverChiesto)
{
    StrumentiProva prova;
    Layout l = conTesto(QStringLiteral("[TbDoc.NDOC]"));
    Banda piede;
    piede.tipo = TipoBanda::PiedePagina;
    l.bande.push_back(piede);
    FrmDesigner d(QDir(prova.cartellaReport()).filePath(QStringLiteral("MIO.frf")), l, DatiReport{},
                  Strumento::Documenti, prova.servizi);
    prova.messaggi.risposte = {Risposta::No, Risposta::Si};
    d.rimuoviBanda(0);
    // After the No both bands are still there; the second call gets the Yes.
    EXPECT_EQ(d.layout(), l);
    d.rimuoviBanda(0);
    ASSERT_EQ(d.layout().bande.size(), 1u);
    EXPECT_EQ(d.layout().bande[0].tipo, TipoBanda::PiedePagina);
    ASSERT_EQ(prova.messaggi.domande.size(), 2);
    // The question uses the Italian label, not the word "master" that the file holds.
    EXPECT_TRUE(prova.messaggi.domande[0].contains(QStringLiteral("banda Riga principale?")));
    EXPECT_TRUE(prova.messaggi.domande[0].contains(QStringLiteral("(1)")));
}

struct CasoChiusura
{
    // Becomes part of the test's name, so it may hold only letters, digits and underscores.
    const char *nome;
    Risposta risposta;
    bool chiusa;
    bool salvato;
};

// GoogleTest finds this by the argument's type, so it must stay in the same namespace as the
// struct; otherwise a failure would show the struct's raw bytes.
void PrintTo(const CasoChiusura &c, std::ostream *os)
{
    *os << c.nome;
}

class ChiusuraDesigner : public ::testing::TestWithParam<CasoChiusura>
{
};

TEST_P(ChiusuraDesigner, ChiedeSeSalvare)
{
    const CasoChiusura &caso = GetParam();
    StrumentiProva prova;
    const QString file = QDir(prova.cartellaReport()).filePath(QStringLiteral("MIO.frf"));
    FrmDesigner d(file, conTesto(QStringLiteral("[TbDoc.NDOC]")), DatiReport{},
                  Strumento::Documenti, prova.servizi);
    int chiuse = 0;
    // Counts the signal, to see that a cancelled closing does not announce itself.
    QObject::connect(&d, &FrmDesigner::chiusa, [&chiuse] { ++chiuse; });
    d.show();
    // Unchanged: it closes without a question.
    EXPECT_TRUE(d.close());
    EXPECT_EQ(chiuse, 1);
    // The same window is shown again, so closing must not delete it.
    d.show();
    d.editor().seleziona({{0, 0}});
    // Moves the object from x 10 to 30, the value looked for in the saved file.
    d.editor().sposta(20, 0);
    prova.messaggi.risposte = {caso.risposta};
    // close() returns false when the window refuses to close, as it must after Annulla.
    EXPECT_EQ(d.close(), caso.chiusa);
    EXPECT_EQ(chiuse, caso.chiusa ? 2 : 1);
    EXPECT_EQ(d.isVisible(), !caso.chiusa);
    EXPECT_EQ(QFile::exists(file), caso.salvato);
    if (caso.salvato) {
        EXPECT_EQ(leggiLayout(leggi(file)).bande[0].oggetti[0].x, 30);
    }
    // One question in all: the first closing, without changes, asked nothing.
    EXPECT_EQ(prova.messaggi.domande.size(), 1);
}

// Yes saves and closes, No closes without a file, Annulla does neither.
INSTANTIATE_TEST_SUITE_P(Risposte, ChiusuraDesigner,
                         ::testing::Values(CasoChiusura{"Si", Risposta::Si, true, true},
                                           CasoChiusura{"No", Risposta::No, true, false},
                                           CasoChiusura{"Annulla", Risposta::Annulla, false,
                                                        false}),
                         [](const auto &caso) { return std::string(caso.param.nome); });

} // namespace
