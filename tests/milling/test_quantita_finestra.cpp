// The daily quantities window offscreen: it opens on the working date's month, picks a line,
// keeps a typed cell until the next computation, opens the lot desk on a day, and prints
// through the grid print's preview.
#include "ArchivioQuantita.h"

#include "support/AttesaModale.h"

#include "foundation/Parametri.h"
#include "foundation/ui/ComandiFinestre.h"
#include "lots/ContestoLotto.h"
#include "milling/ui/FrmQuantitaLavorazione.h"
#include "printing/ui/StampaGrigliaVista.h"

#include <QComboBox>
#include <QPrintPreviewDialog>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QPushButton>
#include <QStandardItemModel>
#include <QTableView>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

namespace {

// Shared ground for the window tests: the archive gets one default lot and one on line B, and the
// opener registered for FrmMovimenti only counts its calls in aperture, so a test can tell that
// the lot desk was requested without building it.
class FinestraQuantita : public ::testing::Test
{
protected:
    void SetUp() override
    {
        a.db().execute(QStringLiteral("UPDATE Parametri SET NContaKW = 2"));
        // The UPDATE goes straight to the table, so the current parameter context is read again
        // afterwards to carry the new value.
        ContestoParametri::corrente().ricarica();
        a.lotto({});
        // With 300 kg on line B beside the default lot, the window must show 1.300 for all lines
        // and 1.000 for line A alone.
        a.lotto(
            {{QStringLiteral("LINEA"), QStringLiteral("B")}, {QStringLiteral("Kg Olive"), 300}});
        ComandiFinestre::registra(QStringLiteral("FrmMovimenti"),
                                  [this](QWidget *, const QString &) { ++aperture; });
    }
    void TearDown() override
    {
        // The registered lambda holds this fixture's address, so it has to go before the fixture
        // is destroyed.
        ComandiFinestre::rimuovi(QStringLiteral("FrmMovimenti"));
        // The day filter sits in the current ContestoLotto, not in the fixture, and would
        // otherwise carry over into the next test.
        if (ContestoLotto *contesto = ContestoLotto::corrente())
            contesto->lasciaFiltroGiorno();
    }
    // Waits for the deferred computation to run.
    static void attendi(FrmQuantitaLavorazione &f)
    {
        // An idle Timer1 is the sign that the computation has been started and is no longer
        // pending. On a timeout ASSERT_TRUE leaves only this helper: the test is marked as failed
        // but goes on.
        ASSERT_TRUE(QTest::qWaitFor([&] { return !f.Timer1->isActive(); }, 5000));
    }
    static void scegliLinea(FrmQuantitaLavorazione &f, const QString &linea)
    {
        const int i = f.CmbLINEA->findText(linea);
        ASSERT_GE(i, 0);
        f.CmbLINEA->setCurrentIndex(i);
        // setCurrentIndex does not emit activated, which Qt keeps for a choice made by the user,
        // so the signal is sent by hand to reach the window as a real pick would.
        Q_EMIT f.CmbLINEA->activated(i);
    }

    ArchivioQuantita a;
    int aperture = 0;
};

TEST_F(FinestraQuantita, ApreSulMeseDiLavoroEScegliLaLinea)
{
    FrmQuantitaLavorazione f;
    f.show();
    EXPECT_EQ(f.windowTitle(), QStringLiteral("Quantita in lavorazione"));
    EXPECT_EQ(f.Combo1->currentText(), QStringLiteral("Novembre"));
    ASSERT_EQ(f.CmbLINEA->count(), 3);
    EXPECT_EQ(f.CmbLINEA->itemText(0), QStringLiteral("TUTTE"));
    EXPECT_EQ(f.CmbLINEA->itemText(2), QStringLiteral("B"));
    EXPECT_TRUE(f.Timer1->isActive());
    attendi(f);
    // One row for each day of November, so a row holds the day after its index: row 1 is the 2nd
    // and row 9 the 10th.
    ASSERT_EQ(f.righe().size(), 30);
    // This pointer is read again after two more computations, so the window has to refill the same
    // model and not put a new one in its place.
    const auto *m = f.DBGrid1->model();
    EXPECT_EQ(m->index(1, 0).data().toString(), QStringLiteral("GIO 2"));
    EXPECT_EQ(m->index(1, 2).data().toString(), QStringLiteral("1.300"));
    EXPECT_EQ(f.totale(2), QStringLiteral("1.300"));
    EXPECT_EQ(f.totale(10), QStringLiteral("0,00"));

    scegliLinea(f, QStringLiteral("A"));
    EXPECT_EQ(f.LineaSelezionata, QStringLiteral("A"));
    attendi(f);
    EXPECT_EQ(f.totale(2), QStringLiteral("1.000"));

    // A typed oil figure holds in the row, the footer stays, until the month is computed again.
    EXPECT_FALSE(m->flags(m->index(1, 2)) & Qt::ItemIsEditable);
    ASSERT_TRUE(m->flags(m->index(1, 3)) & Qt::ItemIsEditable);
    f.DBGrid1->model()->setData(m->index(1, 3), QStringLiteral("150"));
    EXPECT_EQ(m->index(1, 3).data().toString(), QStringLiteral("150"));
    EXPECT_EQ(f.totale(3), QString());
    scegliLinea(f, QStringLiteral("TUTTE"));
    // The list shows TUTTE but the selection is kept as an asterisk. The pick also starts a new
    // computation, which drops the typed 150.
    EXPECT_EQ(f.LineaSelezionata, QStringLiteral("*"));
    attendi(f);
    EXPECT_EQ(m->index(1, 3).data().toString(), QString());
}

TEST_F(FinestraQuantita, LottiDelGiornoCorrente)
{
    FrmQuantitaLavorazione f;
    f.show();
    attendi(f);
    // No current day: nothing happens.
    f.DBGrid1->setCurrentIndex({});
    // With an invalid index the current row is -1, so the handler has to stop before it looks up a
    // day.
    f.DBGrid1_DblClick();
    EXPECT_EQ(aperture, 0);

    // An empty day: the message, no desk.
    f.DBGrid1->setCurrentIndex(f.DBGrid1->model()->index(9, 0));
    QTest::mouseClick(f.CmdMovimenti, Qt::LeftButton);
    EXPECT_TRUE(a.messaggi.contiene(QStringLiteral("Nessun movimento nel giorno selezionato")));
    EXPECT_EQ(aperture, 0);

    // Enter on the 2nd: the desk opens on that day.
    f.DBGrid1->setCurrentIndex(f.DBGrid1->model()->index(1, 0));
    QTest::keyClick(f.DBGrid1, Qt::Key_Return);
    EXPECT_EQ(aperture, 1);
    // Both checks are ASSERTs because the last line dereferences the context and the optional
    // filter.
    ASSERT_NE(ContestoLotto::corrente(), nullptr);
    ASSERT_TRUE(ContestoLotto::corrente()->filtroGiorno().has_value());
    EXPECT_EQ(ContestoLotto::corrente()->filtroGiorno()->giorno, QDate(2023, 11, 2));
}

TEST_F(FinestraQuantita, StampaInAnteprimaIngranditaAl95)
{
    FrmQuantitaLavorazione f;
    f.show();
    attendi(f);
    double zoom = 0;
    bool ingrandita = false;
    // The wait is set up before the print call, which does not return while the modal preview is
    // open. The lambda reads zoom and window state while the dialog exists, then rejects it so
    // that CmdStampa_Click can return.
    auto attesa = AttesaModale::su<QPrintPreviewDialog>([&](QPrintPreviewDialog *d) {
        if (auto *vista = d->findChild<QPrintPreviewWidget *>())
            zoom = vista->zoomFactor();
        ingrandita = d->windowState() & Qt::WindowMaximized;
        d->reject();
    });
    f.CmdStampa_Click();
    EXPECT_TRUE(attesa->eseguita());
    EXPECT_NEAR(zoom, 0.95, 1e-9);
    EXPECT_TRUE(ingrandita);
}

// --- The grid print itself ---

TEST(StampaGriglia, PaginaConIntestazioneTitoliRigheETotali)
{
    // The item at row 1, column 1 is left unset: DaModello must turn it into an empty text, so
    // that the row still has one entry per column.
    QStandardItemModel m(2, 2);
    m.setHorizontalHeaderLabels({QStringLiteral("Giorno"), QStringLiteral("Olio")});
    m.setItem(0, 0, new QStandardItem(QStringLiteral("MER 1")));
    m.setItem(0, 1, new QStandardItem(QStringLiteral("<12>")));
    m.setItem(1, 0, new QStandardItem(QStringLiteral("GIO 2")));
    const auto g = StampaGrigliaVista::DaModello(m, QStringLiteral("FRANTOIO & C."),
                                                 {QString(), QStringLiteral("12")});
    EXPECT_EQ(g.titoli, (QStringList{QStringLiteral("Giorno"), QStringLiteral("Olio")}));
    ASSERT_EQ(g.righe.size(), 2);
    EXPECT_EQ(g.righe[1], (QStringList{QStringLiteral("GIO 2"), QString()}));
    const QString html = StampaGrigliaVista::Html(g);
    // The header rows repeat on every page; texts are escaped.
    EXPECT_TRUE(html.contains(QStringLiteral("<thead><tr><th colspan=\"2\" align=\"left\">"
                                             "FRANTOIO &amp; C.</th></tr>")));
    EXPECT_TRUE(html.contains(QStringLiteral("<td>&lt;12&gt;</td>")));
    EXPECT_TRUE(html.contains(QStringLiteral("<th>12</th>")));

    QPrinter p(QPrinter::HighResolution);
    StampaGrigliaVista::ImpostaPagina(p);
    const QMarginsF margini = p.pageLayout().margins(QPageLayout::Millimeter);
    EXPECT_NEAR(margini.left(), 10.583, 0.01);
    EXPECT_NEAR(margini.top(), 10.583, 0.01);
}

} // namespace
