/*
 * Tests a run window from the inside: a subclass overrides the run, probes the window while the
 * run is in progress, and leaves what it saw in public fields. The start call or key press returns
 * only once the run is over, so each test starts a run and then checks both those fields and the
 * window's state afterwards. The fields are never reset, so each case builds a new window.
 */
#include "foundation/ui/FinestraCorsa.h"

#include <QApplication>
#include <QCloseEvent>
#include <QFrame>
#include <QKeyEvent>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTest>
#include <QVBoxLayout>
#include <gtest/gtest.h>

namespace {

// A run that records what the window looked like while it ran.
struct Osservatore
{
    std::function<void(int, int)> avanzamento;
    std::function<bool()> annullaRichiesto;
    std::function<void()> ritiraAnnulla;
};

class CorsaProva : public FinestraCorsa
{
public:
    explicit CorsaProva(Descrizione d = {})
        : FinestraCorsa(std::move(d))
    {
        casella = new QLineEdit(this);
        proprio = new QPushButton(QStringLiteral("Proprio"), this);
        auto *layout = new QVBoxLayout(this);
        layout->addWidget(casella);
        chiudiLayout(layout, {proprio});
    }
    QLineEdit *casella = nullptr;
    QPushButton *proprio = nullptr;
    bool memorizza = false;
    int corse = 0, dopo = 0, sbloccate = 0;
    // Four of these start at the opposite of what the tests expect, so a run that never reached
    // its probes fails. progressoVisibile starts false, which one case also expects.
    bool casellaAttivaInCorsa = true, annullaAttivoInCorsa = false, progressoVisibile = false,
         chiusaInCorsa = true, annullaVisto = false;

protected:
    bool corsa() override
    {
        ++corse;
        Osservatore o;
        // Fills the three callbacks. It must come before they are used below, since calling an
        // empty std::function throws.
        osservatore(o);
        // Joined with "or", so a false result proves that both the box and the window's own button
        // were locked.
        casellaAttivaInCorsa = casella->isEnabled() || proprio->isEnabled();
        annullaAttivoInCorsa = CmdAnnulla->isEnabled();
        progressoVisibile = FrameProgresso->isVisible();
        // A second start and a close while running are both refused.
        CmdStampa_Click();
        // A Qt event starts out accepted, so isAccepted() turns false only if closeEvent() ignored
        // it.
        QCloseEvent chiusura;
        closeEvent(&chiusura);
        chiusaInCorsa = chiusura.isAccepted();
        // The unstored case later expects the window still visible, so this must not hide it
        // during the run.
        reject();
        CmdAnnulla_Click();
        o.avanzamento(1, 2);
        // Read before the request is withdrawn. The return value asks again, so a storing run
        // reports success only if the withdrawal cleared the request.
        annullaVisto = o.annullaRichiesto();
        o.ritiraAnnulla();
        return memorizza && !o.annullaRichiesto();
    }
    void dopoCorsa() override { ++dopo; }
    void sblocca() override { ++sbloccate; }
};

TEST(FinestraCorsa, UnaCorsaBloccaGliIngressiEChiudeSoloDopoLaMemorizzazione)
{
    for (const bool memorizza : {false, true}) {
        SCOPED_TRACE(memorizza);
        CorsaProva f;
        f.memorizza = memorizza;
        f.show();
        ASSERT_FALSE(f.FrameProgresso->isVisible());
        f.CmdStampa_Click();
        // Still 1, although the run itself called CmdStampa_Click() once more.
        EXPECT_EQ(f.corse, 1);
        EXPECT_FALSE(f.casellaAttivaInCorsa);
        EXPECT_TRUE(f.annullaAttivoInCorsa);
        EXPECT_TRUE(f.progressoVisibile);
        EXPECT_FALSE(f.chiusaInCorsa);
        EXPECT_TRUE(f.annullaVisto);
        EXPECT_EQ(f.Bar1->value(), 1);
        // Afterwards the inputs are open again and the progress frame hidden.
        EXPECT_FALSE(f.inCorso());
        EXPECT_TRUE(f.casella->isEnabled());
        EXPECT_FALSE(f.FrameProgresso->isVisible());
        EXPECT_EQ(f.sbloccate, 1);
        EXPECT_EQ(f.dopo, memorizza ? 0 : 1);
        // Rejected is also the result of a dialog that was never finished, so visibility is
        // checked as well.
        EXPECT_EQ(f.result(), memorizza ? QDialog::Accepted : QDialog::Rejected);
        EXPECT_EQ(f.isVisible(), !memorizza);
    }
}

// What the description changes: the key that starts a run, the progress shown during it, and
// whether a run that stored leaves the window open for the next document.
TEST(FinestraCorsa, TastoProgressoEChiusuraDallaDescrizione)
{
    using Mostra = FinestraCorsa::Progresso;
    struct CasoDescrizione
    {
        const char *nome;
        Mostra progresso;
        int tasto;
        bool chiudeDopo;
        bool barraVisibile, annullaVisibile;
    } casi[] = {
        {"bar and cancel, F12, closes", Mostra::Annullabile, Qt::Key_F12, true, true, true},
        {"bar alone", Mostra::SoloBarra, Qt::Key_F12, true, true, false},
        {"one document, F10, stays open", Mostra::Nessuno, Qt::Key_F10, false, false, false},
    };
    for (const CasoDescrizione &c : casi) {
        SCOPED_TRACE(c.nome);
        FinestraCorsa::Descrizione d;
        d.nomeStampa = QStringLiteral("CmdOk");
        d.testoStampa = QStringLiteral("Conferma");
        d.tastoCorsa = c.tasto;
        d.progresso = c.progresso;
        d.chiudeDopo = c.chiudeDopo;
        CorsaProva f(d);
        // Every case stores, so chiudeDopo alone decides whether the window closes.
        f.memorizza = true;
        f.show();
        // The buttons' x positions are compared below, so the layout must have placed them first.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&f));
        EXPECT_EQ(f.CmdStampa->objectName(), QStringLiteral("CmdOk"));
        EXPECT_EQ(f.CmdStampa->text(), QStringLiteral("Conferma"));
        // The window's own button stands in the row before the run button.
        EXPECT_LT(f.proprio->x(), f.CmdStampa->x());
        const auto premi = [&f](int tasto) {
            QKeyEvent e(QEvent::KeyPress, tasto, Qt::NoModifier);
            QCoreApplication::sendEvent(&f, &e);
        };
        // Another function key starts nothing.
        premi(c.tasto == Qt::Key_F12 ? Qt::Key_F10 : Qt::Key_F12);
        EXPECT_EQ(f.corse, 0);
        premi(c.tasto);
        EXPECT_EQ(f.corse, 1);
        EXPECT_FALSE(f.casellaAttivaInCorsa);
        EXPECT_EQ(f.progressoVisibile, c.barraVisibile);
        // Asked relative to the frame, because the frame is hidden again after the run and
        // isVisible() would be false in every case.
        EXPECT_EQ(f.CmdAnnulla->isVisibleTo(f.FrameProgresso), c.annullaVisibile);
        EXPECT_FALSE(f.chiusaInCorsa);
        EXPECT_TRUE(f.casella->isEnabled());
        EXPECT_EQ(f.isVisible(), !c.chiudeDopo);
        // In the F10 case the run stores, yet the result stays Rejected because the window is not
        // closed.
        EXPECT_EQ(f.result(), c.chiudeDopo ? QDialog::Accepted : QDialog::Rejected);
        // A window that stays open takes its focus back for the next document.
        EXPECT_EQ(f.dopo, c.chiudeDopo ? 0 : 1);
    }
}

TEST(FinestraCorsa, StampaDisabilitataNonAvvia)
{
    CorsaProva f;
    // The handler is called directly, past the button's own refusal of clicks while disabled, so
    // the handler itself must check the button's state.
    f.CmdStampa->setEnabled(false);
    f.CmdStampa_Click();
    EXPECT_EQ(f.corse, 0);
}

} // namespace
