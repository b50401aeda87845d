// The custody oil window opened as the menu opens it: figures computed once after opening and
// kept while it stays open, the listing button following its window, the help message.
#include "tanks/ArchivioPosture.h"

#include "trade/ui/FrmOlioCDeposito.h"

#include "foundation/Parametri.h"
#include "foundation/ui/ComandiFinestre.h"
#include "support/Scatti.h"

#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

namespace {

const QString kFinestra = QStringLiteral("FrmOlioCDeposito");
const QString kDettagli = QStringLiteral("FrmStampaCDeposito");

class FinestraCDeposito : public ::testing::Test
{
protected:
    // Runs before each test body, so both lots are already stored when a test opens the window and
    // its figures are computed.
    void SetUp() override
    {
        ContestoParametri::corrente().imposta(QStringLiteral("CampagnaOlearia"),
                                              QStringLiteral("2024/2025"));
        // Working date 15/11/2024: September to November carry a stock.
        lotto(1, QStringLiteral("2024-10-03"), QStringLiteral("2024-11-10"), 120.5, 20);
        lotto(2, QStringLiteral("2024-11-20"), QVariant(), 40, 40);
        ComandiFinestre::registraFinestra(kFinestra, &FrmOlioCDeposito::Crea,
                                          ComandiFinestre::Modo::NonModale);
    }
    // Runs after the test body has returned, even when an ASSERT cut it short, so a window left
    // open cannot leak into the next test.
    void TearDown() override
    {
        if (QWidget *w = ComandiFinestre::aperta(kFinestra))
            delete w;
        ComandiFinestre::rimuovi(kFinestra);
        // The listing opener registered by the last test captures a local counter by reference. It
        // has to be dropped here because that counter is already gone.
        ComandiFinestre::rimuovi(kDettagli);
    }
    // q is the quantity first put in custody and c what is still there, so the amount drawn is q
    // minus c: lot 1 gives 120.5 - 20 = 100.5. An empty QVariant as scarico leaves the lot without
    // an unloading date.
    void lotto(int n, const QString &molitura, const QVariant &scarico, double q, double c)
    {
        a.inserisci(QStringLiteral("Movimenti"), {{QStringLiteral("NMovimento"), n},
                                                  {QStringLiteral("ClienteID"), 5},
                                                  {QStringLiteral("Data Molitura"), molitura},
                                                  {QStringLiteral("Data Scarico"), scarico},
                                                  {QStringLiteral("QuantitaBollettaCDeposito"), q},
                                                  {QStringLiteral("CDeposito"), c}});
    }
    FrmOlioCDeposito *apri()
    {
        // EXPECT rather than ASSERT, because ASSERT cannot be used in a function that returns a
        // value. A failed opening can therefore yield null, and callers must check the pointer
        // before using it.
        EXPECT_TRUE(ComandiFinestre::apri(kFinestra, nullptr));
        return qobject_cast<FrmOlioCDeposito *>(ComandiFinestre::aperta(kFinestra));
    }
    ArchivioPosture a;
};

} // namespace

TEST_F(FinestraCDeposito, CalcolaUnaVoltaDopoLApertura)
{
    FrmOlioCDeposito *f = apri();
    ASSERT_NE(f, nullptr);
    EXPECT_TRUE(f->isVisible());
    // Until the timer runs every label shows its design "0".
    EXPECT_EQ(f->LblOlioCDepositoA->text(), QStringLiteral("0"));
    // The retry loop keeps the event loop running, which lets the window's timer fire. The total
    // is 120.5 + 40, shown with a decimal comma.
    QTRY_COMPARE_WITH_TIMEOUT(f->LblOlioCDepositoA->text(), QStringLiteral("160,5"), 5000);
    EXPECT_EQ(f->FrameAttuale->title(), QStringLiteral("SITUAZIONE  ATTUALE IN KG"));
    EXPECT_EQ(f->LblMese[1]->text(), QStringLiteral("OTTOBRE"));
    EXPECT_EQ(f->LblOlioCDeposito[1]->text(), QStringLiteral("120,5"));
    // Rows start at September, so index 2 is November, the month in which lot 1 was unloaded.
    EXPECT_EQ(f->LblOlioScaricato[2]->text(), QStringLiteral("100,5"));
    // Stock runs on from month to month: October closes at 120.5, and November at 120.5 + 40 -
    // 100.5 = 60. Months after the working date show 0 instead of carrying the 60 forward.
    const char *giacenze[] = {"0", "120,5", "60", "0", "0", "0", "0", "0", "0", "0", "0", "0"};
    for (int r = 0; r < 12; ++r) {
        SCOPED_TRACE(r);
        EXPECT_EQ(f->LblGiacenza[size_t(r)]->text(), QString::fromLatin1(giacenze[r]));
    }
    EXPECT_EQ(f->LblOlioScaricatoA->text(), QStringLiteral("100,5"));
    EXPECT_EQ(f->LblGiacenzaA->text(), QStringLiteral("60"));

    // A lot stored meanwhile changes nothing while the window stays open.
    lotto(3, QStringLiteral("2024-10-04"), QVariant(), 500, 500);
    // Events are processed during the wait, so a repeating timer would get its chance to refresh
    // the labels. The total would then read 660,5.
    QTest::qWait(400);
    EXPECT_EQ(f->LblOlioCDepositoA->text(), QStringLiteral("160,5"));
    EXPECT_EQ(f->LblOlioCDeposito[1]->text(), QStringLiteral("120,5"));

    f->CMBGUIDA->click();
    EXPECT_TRUE(a.messaggi.contiene(QStringLiteral("Guida non disponibile")));
    // No listing window registered: the button waits for it.
    EXPECT_FALSE(f->CmdStampa->isEnabled());
    fotografa(f, QStringLiteral("FrmOlioCDeposito"));
    f->CmdChiudi->click();
    // f must not be used from here on, since closing may destroy the window.
    QTRY_VERIFY(ComandiFinestre::aperta(kFinestra) == nullptr);
}

// The custody a season close carried over shows in September, its draw in November's unloads,
// and both in the archive figures.
TEST_F(FinestraCDeposito, MostraLaCustodiaRiportata)
{
    // Both rows must be stored before the window opens. The draw points to its carried lot through
    // IDRiporto 1, so the lot goes in first.
    a.db().execute(QStringLiteral("INSERT INTO CustodiaRiportata (Produttore, IDPostura, TipoOlio, "
                                  "Quantita, DataRiporto) VALUES (6, 1, 2, 300, '2024-08-30')"));
    a.db().execute(QStringLiteral("INSERT INTO CustodiaRiportataScarichi (IDRiporto, DocumentoID, "
                                  "NDDT, DataScarico, Ora, Olio) VALUES (1, 1, 1, '2024-11-12', "
                                  "'10:00:00', 75)"));
    FrmOlioCDeposito *f = apri();
    ASSERT_NE(f, nullptr);
    QTRY_COMPARE_WITH_TIMEOUT(f->LblOlioCDepositoA->text(), QStringLiteral("460,5"), 5000);
    EXPECT_EQ(f->LblOlioCDeposito[0]->text(), QStringLiteral("300"));
    EXPECT_EQ(f->LblOlioScaricato[2]->text(), QStringLiteral("175,5"));
    // 300 + 120.5 + 40 come in by November and 100.5 + 75 go out, leaving 285.
    EXPECT_EQ(f->LblGiacenza[2]->text(), QStringLiteral("285"));
    EXPECT_EQ(f->LblOlioScaricatoA->text(), QStringLiteral("175,5"));
    EXPECT_EQ(f->LblGiacenzaA->text(), QStringLiteral("285"));
    fotografa(f, QStringLiteral("FrmOlioCDeposito_riportata"));
}

TEST_F(FinestraCDeposito, DettagliApreIlTabulato)
{
    int aperture = 0;
    // Registered before the window opens, so that the listing button is already enabled when
    // checked.
    ComandiFinestre::registra(kDettagli, [&](QWidget *principale, const QString &) {
        ++aperture;
        EXPECT_NE(principale, nullptr);
    });
    // QPointer turns null if the window is destroyed, so the later check can detect that without
    // touching a dangling pointer.
    QPointer<FrmOlioCDeposito> f = apri();
    ASSERT_FALSE(f.isNull());
    ASSERT_TRUE(f->CmdStampa->isEnabled());
    f->CmdStampa->click();
    EXPECT_EQ(aperture, 1);
    // The window stays open once the listing has closed.
    EXPECT_FALSE(f.isNull());
    EXPECT_TRUE(f->isVisible());
}
