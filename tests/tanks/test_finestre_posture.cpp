// The tank chooser and the tank window, offscreen.
#include "ArchivioPosture.h"

#include "support/AttesaModale.h"

#include "foundation/db/DataSource.h"
#include "foundation/ui/ComandiFinestre.h"
#include "foundation/ui/Misure.h"
#include "shell/ui/ComandiModuli.h"
#include "support/Scatti.h"
#include "tanks/ui/FrmPostura.h"
#include "tanks/ui/FrmSelezionaPostura.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// Stands the chooser on the row of tank `id`.
void scegli(FrmSelezionaPostura *f, int id)
{
    // Moves the current row along until the number matches and leaves it there, since value()
    // reads the current row. When the tank is not listed the last row stays current.
    for (int r = 0; r < f->DataPosture->rowCount(); ++r) {
        f->DataPosture->setCurrentRow(r);
        if (f->DataPosture->value(QStringLiteral("ID")).toInt() == id)
            return;
    }
    // FAIL marks the test as failed but returns from this helper only; the caller carries on.
    FAIL() << "postura " << id << " non in elenco";
}

// Two tanks for each test, built anew: number 1 with 100 kg of 1000, and number 2 with 500 kg of
// 2000, less 60 kg sold. Tank 2 therefore holds 440 kg with 1560 free, and the footers add up to
// 540 kg of stock and 3000 of capacity. The figures expected in the tests below follow from these.
class Finestre : public ::testing::Test
{
protected:
    void SetUp() override
    {
        a.postura(1, 1000, 100);
        a.postura(2, 2000, 500);
        a.inserisci(QStringLiteral("FattureVenditaOlio_Tab"),
                    {{QStringLiteral("IDPostura"), 2}, {QStringLiteral("Qta"), 60}});
    }
    // The tests read the windows' messages through its `messaggi` and what was saved through its
    // `db()`.
    ArchivioPosture a;
};

TEST_F(Finestre, SceltaInScarico)
{
    qint32 qta = 100;
    // Has to be set up before Seleziona, which does not return until the window closes: the steps
    // in the lambda run while it is open. The check of eseguita() afterwards matters because, if
    // the lambda never ran, none of its expectations would have been tested.
    auto attesa = AttesaModale::su<FrmSelezionaPostura>([&](FrmSelezionaPostura *f) {
        EXPECT_EQ(f->windowTitle(), QStringLiteral("Seleziona postura per molenda"));
        // isVisibleTo asks whether the frame would show with its window, so the result does not
        // depend on the window itself being on screen.
        EXPECT_TRUE(f->FrameQuantita->isVisibleTo(f));
        EXPECT_EQ(f->TxtQuantita->text(), QStringLiteral("100"));
        // The refresh ran before showing: the footers count both tanks.
        EXPECT_EQ(f->LblTotGiacenza->text(), QStringLiteral("540"));
        EXPECT_EQ(f->LblTotCapacita->text(), QStringLiteral("3000"));
        // The tanks' names and the quantities show whole, the code's column no wider than
        // its figures and heading need.
        fotografa(f, QStringLiteral("FrmSelezionaPostura_posture"));
        const QAbstractItemModel *m = f->DBGrid1->model();
        for (int c = 0; c < m->columnCount(); ++c) {
            // A hidden column has no width to speak of and would fail the comparison below.
            if (f->DBGrid1->isColumnHidden(c))
                continue;
            SCOPED_TRACE(m->headerData(c, Qt::Horizontal).toString().toStdString());
            for (int r = 0; r < m->rowCount(); ++r)
                EXPECT_GE(
                    f->DBGrid1->columnWidth(c),
                    Misure::larghezzaColonna(f->DBGrid1, c, m->index(r, c).data().toString()));
        }
        EXPECT_LT(f->DBGrid1->columnWidth(0), f->DBGrid1->columnWidth(1));
        // No tank is current after the refresh, not even once the grid has the focus.
        f->activateWindow();
        // A widget reports the focus only while its window is the active one, so the check on the
        // grid has to wait for this.
        EXPECT_TRUE(QTest::qWaitForWindowActive(f));
        f->DBGrid1->setFocus(Qt::TabFocusReason);
        EXPECT_TRUE(f->DBGrid1->hasFocus());
        // With no current row OK must not pick one by itself; it shows the message and the window
        // stays for the steps that follow.
        QTest::mouseClick(f->CmdOK, Qt::LeftButton);
        EXPECT_TRUE(a.messaggi.contiene(
            QStringLiteral("Selezionare una postura o crearla utilizzando l'apposito pulsante")));
        scegli(f, 2);
        // The tank is now valid, so what stops OK is the quantity alone.
        f->TxtQuantita->setText(QStringLiteral("abc"));
        QTest::mouseClick(f->CmdOK, Qt::LeftButton);
        EXPECT_TRUE(a.messaggi.contiene(QStringLiteral("Quantità non valida")));
        EXPECT_TRUE(f->isVisible());
        // 440 kg in stock: 1500,7 is refused at once, with no question first, and the window
        // stays open.
        f->TxtQuantita->setText(QStringLiteral("1500,7"));
        QTest::mouseClick(f->CmdOK, Qt::LeftButton);
        EXPECT_FALSE(a.messaggi.contiene(
            QStringLiteral("ATTENZIONE! La quantità inserita supera la giacenza.Continuare?")));
        EXPECT_TRUE(
            a.messaggi.contiene(QStringLiteral("La postura 2 (SILOS 2) ha una giacenza di 440 kg: "
                                               "non se ne possono scaricare 1501 kg.")));
        EXPECT_TRUE(f->isVisible());
        // Exactly the stock, the highest quantity that passes. This click closes the window and
        // lets Seleziona return.
        f->TxtQuantita->setText(QStringLiteral("440"));
        QTest::mouseClick(f->CmdOK, Qt::LeftButton);
    });
    // The chosen tank comes back as text and the quantity through the reference: it goes in as
    // 100, fills the box, and returns as the 440 typed last.
    const QString scelta = FrmSelezionaPostura::Seleziona(
        qta, 1, nullptr, QStringLiteral("Seleziona postura per molenda"));
    EXPECT_TRUE(attesa->eseguita());
    EXPECT_EQ(scelta, QStringLiteral("2"));
    EXPECT_EQ(qta, 440);
}

// Above the stock there is nothing to confirm: the chooser refuses and stays open, and the
// clerk leaves it or types a quantity the tank holds.
TEST_F(Finestre, SceltaInScaricoSopraLaGiacenzaRifiutata)
{
    // No title is passed to Seleziona here, so the window shows its default one.
    qint32 qta = 0;
    auto attesa = AttesaModale::su<FrmSelezionaPostura>([&](FrmSelezionaPostura *f) {
        EXPECT_EQ(f->windowTitle(), QStringLiteral("Seleziona Postura"));
        scegli(f, 1);
        // The dot groups thousands: this is 1500 kg against the 100 that tank 1 holds, not one and
        // a half.
        f->TxtQuantita->setText(QStringLiteral("1.500"));
        QTest::mouseClick(f->CmdOK, Qt::LeftButton);
        EXPECT_TRUE(f->isVisible());
        // Exactly one message, and without Yes and No: the refusal is not preceded or followed by
        // a question.
        EXPECT_EQ(a.messaggi.messaggi.size(), 1u);
        EXPECT_NE(a.messaggi.messaggi.at(0).pulsanti, Messaggi::Pulsanti::SiNo);
        a.messaggi.pulisci();
        // The refusal left the window open, so it has to be closed by hand for Seleziona to
        // return.
        QTest::mouseClick(f->CmdAnnulla, Qt::LeftButton);
    });
    EXPECT_EQ(FrmSelezionaPostura::Seleziona(qta, 1), QStringLiteral("-1"));
    EXPECT_TRUE(attesa->eseguita());
}

TEST_F(Finestre, AnnullaDaMenoUnoELasciaLaQuantita)
{
    // In mode 0 the quantity frame is hidden. Cancelling gives "-1" even though a row is current,
    // and the caller's 70 is not touched.
    qint32 qta = 70;
    auto attesa = AttesaModale::su<FrmSelezionaPostura>([&](FrmSelezionaPostura *f) {
        EXPECT_FALSE(f->FrameQuantita->isVisibleTo(f));
        scegli(f, 1);
        QTest::mouseClick(f->CmdAnnulla, Qt::LeftButton);
    });
    EXPECT_EQ(FrmSelezionaPostura::Seleziona(qta, 0), QStringLiteral("-1"));
    EXPECT_TRUE(attesa->eseguita());
    EXPECT_EQ(qta, 70);
}

TEST_F(Finestre, EliminaChiedeEAggiornaIPiedi)
{
    // A third tank that no document names, so there is one that can be deleted beside tank 2,
    // which cannot. Capacity starts at 1000 + 2000 + 700 = 3700.
    a.postura(3, 700, 0);
    qint32 qta = 0;
    auto attesa = AttesaModale::su<FrmSelezionaPostura>([&](FrmSelezionaPostura *f) {
        EXPECT_EQ(f->LblTotCapacita->text(), QStringLiteral("3700"));
        scegli(f, 2); // named by a sale-invoice row
        // No answer is queued for this click: the refusal has to come before any question is put.
        QTest::mouseClick(f->CmdElimina, Qt::LeftButton);
        EXPECT_TRUE(a.messaggi.contiene(QStringLiteral(
            "Impossibile eliminare, esistono dei movimenti collegati alla postura")));
        scegli(f, 3);
        // Queued before the click, because the question is put and answered inside it.
        a.messaggi.rispondiSi();
        QTest::mouseClick(f->CmdElimina, Qt::LeftButton);
        EXPECT_TRUE(a.messaggi.contiene(QStringLiteral("Eliminare?")));
        // The default button is No, so confirming the question without reading it does not delete
        // the tank.
        EXPECT_EQ(a.messaggi.messaggi.back().predefinita, Messaggi::Risposta::No);
        // List and footers must follow the deletion while the window is still open: 3700 - 700 =
        // 3000.
        EXPECT_EQ(f->DataPosture->rowCount(), 2);
        EXPECT_EQ(f->LblTotCapacita->text(), QStringLiteral("3000"));
        QTest::mouseClick(f->CmdOK, Qt::LeftButton); // browse: OK closes
    });
    FrmSelezionaPostura::Seleziona(qta, 2);
    EXPECT_TRUE(attesa->eseguita());
}

TEST_F(Finestre, RegistrataPerIMenu)
{
    // Registration comes first: the window is looked up by name, both by disponibile() and by
    // apri().
    ComandiFinestre::RegistraComandiModuli();
    EXPECT_TRUE(ComandiFinestre::disponibile(QStringLiteral("FrmSelezionaPostura")));
    auto attesa = AttesaModale::su<FrmSelezionaPostura>([](FrmSelezionaPostura *f) {
        EXPECT_FALSE(f->FrameQuantita->isVisibleTo(f));
        // No tank has been chosen, yet OK is the step that ends the window here, unlike in an
        // unload, where it asks for a tank.
        QTest::mouseClick(f->CmdOK, Qt::LeftButton);
    });
    // The window is opened by its name with its argument as text, not through Seleziona, so this
    // covers the way in that does not know the class.
    EXPECT_TRUE(
        ComandiFinestre::apri(QStringLiteral("FrmSelezionaPostura"), nullptr, QStringLiteral("2")));
    EXPECT_TRUE(attesa->eseguita());
}

TEST_F(Finestre, PosturaMostraContenutoLitriEGrafico)
{
    auto attesa = AttesaModale::su<FrmPostura>([](FrmPostura *f) {
        EXPECT_FALSE(f->TxtID->isEnabled());
        EXPECT_EQ(f->TxtID->text(), QStringLiteral("2"));
        // The kilogram and litre boxes are looked up by the field they show. Litres are kilograms
        // divided by 0.916, with at most two decimals and no trailing zeros: 60 kg give 65,502,
        // shown as 65,5.
        EXPECT_EQ(f->chili(QStringLiteral("TotOlioVenduto"))->text(), QStringLiteral("60"));
        EXPECT_EQ(f->litri(QStringLiteral("TotOlioVenduto"))->text(), QStringLiteral("65,5"));
        // Capacity less stock, 2000 - 440. The chart uses the same two figures: capacity as its
        // maximum and stock as its label.
        EXPECT_EQ(f->TxtCapacitaResidua->text(), QStringLiteral("1560"));
        EXPECT_EQ(f->graficoMassimo(), 2000);
        EXPECT_EQ(f->graficoEtichetta(), QStringLiteral("440 Kg"));
        EXPECT_EQ(f->CmbTipoOlio->currentText(), QStringLiteral("Extravergine"));
        EXPECT_EQ(f->CmbOrigine->currentText(), QStringLiteral("Italia"));
        // The litres follow the text at once, without leaving the box: 1500 / 0.916 = 1637,55, and
        // 916 kg make exactly 1000 litres.
        f->TxtCapacita->setText(QStringLiteral("1500"));
        EXPECT_EQ(f->LblCapacitaL->text(), QStringLiteral("1637,55"));
        f->TxtEsistenzaI->setText(QStringLiteral("916"));
        EXPECT_EQ(f->LblEsistenzaIL->text(), QStringLiteral("1000"));
        QTest::keyClick(f, Qt::Key_Escape); // closes without saving
    });
    FrmPostura::Modifica(nullptr, QStringLiteral("2"));
    EXPECT_TRUE(attesa->eseguita());
    // The 1500 typed above must not have reached the table.
    EXPECT_EQ(a.db().scalar(QStringLiteral("SELECT Capacita FROM Posture WHERE ID = 2")).toInt(),
              2000);
}

TEST_F(Finestre, BloccoSIANEFreddo)
{
    // Tank 1 is marked as transmitted, which is what locks the controls, and as cold extracted, so
    // that the locked box starts ticked.
    a.db().execute(QStringLiteral("UPDATE Posture SET TrasmessaSian = 1, MF = 1 WHERE ID = 1"));
    auto attesa = AttesaModale::su<FrmPostura>([](FrmPostura *f) {
        // The list's type is written out because the controls are of different classes and the
        // compiler could not deduce a common one. The object name in the message tells which
        // control failed.
        for (QWidget *w : std::initializer_list<QWidget *>{
                 f->CmbTipoOlio, f->CmbOrigine, f->ChkMF, f->ChkBio, f->TxtEsistenzaI,
                 f->TxtDataEsistenzaI, f->ChkConfezionato})
            EXPECT_FALSE(w->isEnabled()) << w->objectName().toStdString();
        for (QWidget *w : std::initializer_list<QWidget *>{f->ChkPSF, f->TxtDescrizione,
                                                           f->TxtCapacita, f->TxtDataFineContratto})
            EXPECT_TRUE(w->isEnabled()) << w->objectName().toStdString();
        // First cold pressing can still be ticked, and unticks the locked cold extraction.
        EXPECT_TRUE(f->ChkMF->isChecked());
        QTest::mouseClick(f->ChkPSF, Qt::LeftButton);
        EXPECT_TRUE(f->ChkPSF->isChecked());
        EXPECT_FALSE(f->ChkMF->isChecked());
        // Unticking this box lifts the lock straight away, before anything is saved.
        QTest::mouseClick(f->ChkTrasmettiSIAN, Qt::LeftButton);
        EXPECT_TRUE(f->ChkMF->isEnabled());
        // The two cold boxes exclude each other both ways: ticking this one clears the other, as
        // the other cleared this one above.
        QTest::mouseClick(f->ChkMF, Qt::LeftButton);
        EXPECT_TRUE(f->ChkMF->isChecked());
        EXPECT_FALSE(f->ChkPSF->isChecked());
        // F10 saves and closes. The proof is TrasmessaSian, which was 1 before the window opened
        // and is read back as 0 below.
        QTest::keyClick(f, Qt::Key_F10);
    });
    FrmPostura::Modifica(nullptr, QStringLiteral("1"));
    EXPECT_TRUE(attesa->eseguita());
    db::Statement st = a.db().query(
        QStringLiteral("SELECT MF, PSF, TrasmessaSian, IDOrigine FROM Posture WHERE ID = 1"));
    ASSERT_TRUE(st.next());
    EXPECT_EQ(st.value(0).toInt(), 1);
    EXPECT_EQ(st.value(1).toInt(), 0);
    EXPECT_EQ(st.value(2).toInt(), 0);
    EXPECT_EQ(st.value(3).toInt(), 0); // Null origin shown as "Italia", saved as 0
}

TEST_F(Finestre, ModificaDiUnaPosturaInesistente)
{
    // Tank 9 does not exist. The window still opens, with an empty number that cannot be typed in,
    // so OK can only refuse and the window has to be left with its close button.
    auto attesa = AttesaModale::su<FrmPostura>([&](FrmPostura *f) {
        EXPECT_TRUE(f->TxtID->text().isEmpty());
        EXPECT_FALSE(f->TxtID->isEnabled());
        QTest::mouseClick(f->CmdOK, Qt::LeftButton);
        EXPECT_TRUE(a.messaggi.contiene(QStringLiteral("Inserire un ID per la postura")));
        QTest::mouseClick(f->CmdChiudi, Qt::LeftButton);
    });
    FrmPostura::Modifica(nullptr, QStringLiteral("9"));
    EXPECT_TRUE(attesa->eseguita());
}

TEST_F(Finestre, NuovaPosturaDalSelettore)
{
    qint32 qta = 0;
    // Two windows open one inside the other, so both waits are set up before the chooser starts.
    // The click on CmdAggiungi returns only when the new tank's window has closed, which is why
    // its wait can be checked on the very next line.
    auto nuova = AttesaModale::su<FrmPostura>([](FrmPostura *f) {
        // One more than the highest number, 2. Capacity starts empty, while the quantities already
        // show 0.
        EXPECT_EQ(f->TxtID->text(), QStringLiteral("3"));
        EXPECT_TRUE(f->TxtCapacita->text().isEmpty());
        EXPECT_EQ(f->TxtDataEsistenzaI->text(), QStringLiteral("15/11/2024"));
        EXPECT_EQ(f->chili(QStringLiteral("Molenda"))->text(), QStringLiteral("0"));
        f->TxtDescrizione->setText(QStringLiteral("SILOS TRE"));
        f->TxtCapacita->setText(QStringLiteral("1200"));
        // findText matches the whole text by default, so "Vergine" does not stop at
        // "Extravergine".
        f->CmbTipoOlio->setCurrentIndex(f->CmbTipoOlio->findText(QStringLiteral("Vergine")));
        QTest::mouseClick(f->CmdOK, Qt::LeftButton);
    });
    auto attesa = AttesaModale::su<FrmSelezionaPostura>([&](FrmSelezionaPostura *f) {
        QTest::mouseClick(f->CmdAggiungi, Qt::LeftButton);
        EXPECT_TRUE(nuova->eseguita());
        // The new tank is current, its cached columns written.
        EXPECT_EQ(f->DataPosture->value(QStringLiteral("ID")).toInt(), 3);
        EXPECT_EQ(f->DataPosture->value(QStringLiteral("CapacitaResidua")).toInt(), 1200);
        QTest::mouseClick(f->CmdOK, Qt::LeftButton);
    });
    // The new tank can be chosen at once: OK returns its number without the row being picked
    // again.
    EXPECT_EQ(FrmSelezionaPostura::Seleziona(qta, 0), QStringLiteral("3"));
    EXPECT_TRUE(attesa->eseguita());
    // The table keeps the code of the type, not the text chosen in the box.
    EXPECT_EQ(a.db().scalar(QStringLiteral("SELECT IDTipoOlio FROM Posture WHERE ID = 3")).toInt(),
              1);
}

} // namespace
