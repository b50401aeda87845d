#include "foundation/ui/FinestraCorsa.h"

#include <QApplication>
#include <QCloseEvent>
#include <QFrame>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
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
    CorsaProva()
        : FinestraCorsa({})
    {
        casella = new QLineEdit(this);
        auto *layout = new QVBoxLayout(this);
        layout->addWidget(casella);
        chiudiLayout(layout);
    }
    QLineEdit *casella = nullptr;
    bool memorizza = false;
    int corse = 0, dopo = 0, sbloccate = 0;
    bool casellaAttivaInCorsa = true, annullaAttivoInCorsa = false, progressoVisibile = false,
         chiusaInCorsa = true, annullaVisto = false;

protected:
    bool corsa() override
    {
        ++corse;
        Osservatore o;
        osservatore(o);
        casellaAttivaInCorsa = casella->isEnabled();
        annullaAttivoInCorsa = CmdAnnulla->isEnabled();
        progressoVisibile = FrameProgresso->isVisible();
        // A second start and a close while running are both refused.
        CmdStampa_Click();
        QCloseEvent chiusura;
        closeEvent(&chiusura);
        chiusaInCorsa = chiusura.isAccepted();
        reject();
        CmdAnnulla_Click();
        o.avanzamento(1, 2);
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
        EXPECT_EQ(f.result(), memorizza ? QDialog::Accepted : QDialog::Rejected);
        EXPECT_EQ(f.isVisible(), !memorizza);
    }
}

TEST(FinestraCorsa, StampaDisabilitataNonAvvia)
{
    CorsaProva f;
    f.CmdStampa->setEnabled(false);
    f.CmdStampa_Click();
    EXPECT_EQ(f.corse, 0);
}

} // namespace
