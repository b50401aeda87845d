// The tools' windows, built offscreen and driven without waiting for a person: the preview's
// pages and navigation, the designer's saving into Report only.
#include "StrumentiProva.h"

#include "consegna/Installazione.h"

#include "printtools/FinestraAnteprima.h"
#include "printtools/FrmDesigner.h"
#include "printtools/FrmStampa.h"
#include "printtools/ModelloLayout.h"
#include "printtools/MotoreReport.h"
#include "printtools/PannelloProprieta.h"
#include "printtools/ProgrammaStampa.h"

#include <QAction>
#include <QDir>
#include <QDoubleSpinBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPrintPreviewWidget>
#include <QScreen>
#include <QTest>
#include <gtest/gtest.h>

using namespace printtools;

namespace {

// Prepares a report of n pages: a table with one row per page, and a master band that starts a new
// page for each row. With n = 3 the pages read Pagina 1, Pagina 2 and Pagina 3, so a test can tell
// them apart by their text.
ReportPreparato pagine(int n)
{
    DatiReport d;
    Tabella t{QStringLiteral("T"), {QStringLiteral("N")}, {}};
    for (int i = 1; i <= n; ++i)
        t.righe.push_back({i});
    d.aggiungi(t);
    const Layout l = leggiLayout(R"({"format": "torchivar-layout", "version": 1,
      "data": {"master": "T"}, "bands": [{"type": "master", "height": 10, "newPage": true,
      "objects": [{"type": "text", "x": 0, "y": 0, "w": 50, "h": 10, "text": "Pagina [T.N]"}]}]})");
    return preparaReport(l, d, QString());
}

TEST(FinestraAnteprima, MostraLePagineESiSposta)
{
    StrumentiProva prova;
    FinestraAnteprima f(pagine(3), QStringLiteral("Prova"), prova.servizi);
    EXPECT_EQ(f.pagine(), 3);
    EXPECT_EQ(f.paginaCorrente(), 1);
    // The first page has nothing before it, so the action is disabled as soon as the window is
    // built.
    EXPECT_FALSE(f.CmdPaginaPrecedente->isEnabled());
    f.CmdPaginaSuccessiva->trigger();
    EXPECT_EQ(f.paginaCorrente(), 2);
    f.CmdUltimaPagina->trigger();
    EXPECT_EQ(f.paginaCorrente(), 3);
    EXPECT_FALSE(f.CmdPaginaSuccessiva->isEnabled());
    // Triggering a disabled action does nothing, so the window cannot go past the last page.
    f.CmdPaginaSuccessiva->trigger();
    EXPECT_EQ(f.paginaCorrente(), 3);
    f.CmdPrimaPagina->trigger();
    EXPECT_EQ(f.paginaCorrente(), 1);
    EXPECT_EQ(f.findChild<QLabel *>(QStringLiteral("LblPagina"))->text(),
              QStringLiteral("Pagina 1 di 3"));
    const qreal zoom = f.anteprima()->zoomFactor();
    f.CmdZoomPiu->trigger();
    EXPECT_GT(f.anteprima()->zoomFactor(), zoom);

    // Its print button prints the same pages on the printer, once.
    f.CmdStampa->trigger();
    // Stops here if no file was made, since the next line takes the first one.
    ASSERT_EQ(prova.pdf.size(), 1);
    const QString t = testoPdf(prova.pdf.first());
    // The extracted text has one form feed per page, so three of them mean that each page came out
    // once.
    EXPECT_EQ(t.count(QLatin1Char('\f')), 3);
    EXPECT_TRUE(t.contains(QStringLiteral("Pagina 3")));
}

TEST(FrmStampa, FinestraDelloStrumento)
{
    FrmStampa f;
    EXPECT_EQ(f.windowTitle(), QStringLiteral("Stampa"));
    EXPECT_EQ(f.Label1->text(), QStringLiteral("Stampa in corso....."));
}

// The designer and the preview ask for more than a small screen holds, and open over the main
// program's window that asked: each shows inside the screen, as that window's child, in front.
TEST(FinestreDavanti, DentroLoSchermoEFiglieDellaFinestraCheChiede)
{
    StrumentiProva prova;
    QWindow chiamante;
    chiamante.resize(400, 300);
    chiamante.show();
    // Declared after the caller's window, so it is destroyed first and does not outlive the window
    // it refers to.
    FinestreDavanti davanti(&chiamante);
    // Installed on the application before the windows are shown, because it works on the events
    // they receive, and they know nothing of it.
    qApp->installEventFilter(&davanti);
    // The available area leaves out the space the desktop reserves, such as a task bar, so it can
    // be smaller than the screen.
    const QRect schermo = QGuiApplication::primaryScreen()->availableGeometry();

    FrmDesigner designer(QDir(prova.cartellaReport()).filePath(QStringLiteral("NUOVO.frf")),
                         Layout{}, DatiReport{}, Strumento::Documenti, prova.servizi);
    FinestraAnteprima anteprima(pagine(1), QStringLiteral("Prova"), prova.servizi);
    FrmStampa stampa;
    // The type is spelled out because the three pointers are of different classes and the list
    // could not be deduced from them.
    for (QWidget *w : std::initializer_list<QWidget *>{&designer, &anteprima, &stampa}) {
        // Adds the class name to a failure, which would otherwise not say which of the three
        // windows it was.
        SCOPED_TRACE(w->metaObject()->className());
        w->show();
        EXPECT_TRUE(schermo.contains(w->geometry()))
            << w->geometry().width() << "x" << w->geometry().height() << " in " << schermo.width()
            << "x" << schermo.height();
        // A widget gets its native window only when it is shown, and the checks below go through
        // that pointer.
        ASSERT_NE(w->windowHandle(), nullptr);
        EXPECT_EQ(w->windowHandle()->transientParent(), &chiamante);
        // Of the kind a window manager keeps above its owner, buttons to resize kept.
        EXPECT_EQ(w->windowHandle()->type(), Qt::Dialog);
        EXPECT_TRUE(w->windowHandle()->flags() & Qt::WindowMaximizeButtonHint);
        EXPECT_TRUE(QTest::qWaitForWindowActive(w));
        // Closed before the next one opens, so that each window is checked for activation on its
        // own.
        w->close();
    }
    qApp->removeEventFilter(&davanti);
    // Started by hand, the tool names no window: its windows only keep inside the screen.
    qunsetenv(Installazione::VariabileFinestraChiamante);
    EXPECT_EQ(FinestreDavanti::chiamanteDaAmbiente(), nullptr);
}

TEST(FrmDesigner, SalvaSoloNellaCartellaReport)
{
    StrumentiProva prova;
    const QString percorso = QDir(prova.cartellaReport()).filePath(QStringLiteral("NUOVO.frf"));
    FrmDesigner d(percorso, Layout{}, DatiReport{}, Strumento::Documenti, prova.servizi);
    // The designer starts from an empty layout, yet after this one command the saved file holds
    // one band with the text in it.
    d.CmdTesto->trigger();
    PannelloProprieta *p = d.pannello();
    p->TxtTesto->setText(QStringLiteral("Intestazione [TbDoc.NDOC]"));
    // Setting the text from code does not emit editingFinished, as leaving the field would, so the
    // test emits it for the panel to take the new text.
    emit p->TxtTesto->editingFinished();
    p->TxtX->setValue(25);
    ASSERT_TRUE(d.sessione().salva());
    QFile f(percorso);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const Layout salvato = leggiLayout(f.readAll());
    // What was read back from disk must equal what the designer holds, so nothing is lost in
    // writing.
    EXPECT_EQ(salvato, d.layout());
    // Must stop the test on failure, because the lines below index the first band.
    ASSERT_EQ(salvato.bande.size(), 1u);
    EXPECT_EQ(salvato.bande[0].oggetti[0].testo, QStringLiteral("Intestazione [TbDoc.NDOC]"));
    EXPECT_EQ(salvato.bande[0].oggetti[0].x, 25);

    // Three ways of leading out of the folder: a step to the parent, an absolute path and a
    // backslash as separator.
    for (const QString &nome : {QStringLiteral("../FUORI.frf"), QStringLiteral("/tmp/FUORI.frf"),
                                QStringLiteral("a\\FUORI.frf")}) {
        EXPECT_FALSE(d.sessione().salvaConNome(nome)) << nome.toStdString();
    }
    // One message for each refused name; the successful save above showed none.
    EXPECT_EQ(prova.messaggi.testi.size(), 3);
    // The refusal has to be real and not just a message, so no file may have appeared outside
    // Report.
    EXPECT_FALSE(QFile::exists(QDir(prova.cartella()).filePath(QStringLiteral("FUORI.frf"))));
    // A plain name is accepted and gets the .frf extension added.
    EXPECT_TRUE(d.sessione().salvaConNome(QStringLiteral("COPIA")));
    EXPECT_TRUE(QFile::exists(QDir(prova.cartellaReport()).filePath(QStringLiteral("COPIA.frf"))));
}

} // namespace
