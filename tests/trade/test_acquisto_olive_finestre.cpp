/*
 * Drives the olive purchase window as a user would, with keys, focus changes and clicks, and then
 * checks both the widgets and the archive. Each test makes a lot current, opens the window through
 * the opener the shell uses, picks a supplier and confirms or leaves. Printing goes to fake
 * printers, installed before a test and removed after it, and questions are answered by scripted
 * messages that must be queued before the key that raises them. Focus has to be followed by event
 * processing wherever a test depends on what entering or leaving a box does.
 */
#include "ArchivioAcquisti.h"
#include "support/MessaggiScriptati.h"
#include "support/Scatti.h"
#include "support/StampaFinta.h"

#include "foundation/db/Database.h"
#include "foundation/ui/CasellaSoggetto.h"
#include "foundation/ui/ElencoRicerca.h"
#include "lots/ContestoLotto.h"
#include "printing/Uscita.h"
#include "trade/ui/FrmOliveAcquistate.h"

#include <QApplication>
#include <QComboBox>
#include <QFrame>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTest>
#include <gtest/gtest.h>
#include <memory>
#include <tuple>

namespace {

// Keeps the archive, the scripted messages and the fake printers alive for as long as the window
// under test is used.
class AcquistoOliveFinestraTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Copies the whole set of services before one is replaced. The set is shared by the
        // process, and the pointer stored next refers to a member of this fixture, so it must be
        // put back before the fixture is destroyed.
        originali = Stampa::servizi();
        Stampa::servizi().stampanti = &stampanti;
    }
    void TearDown() override { Stampa::servizi() = originali; }

    // The window on lot `lotto`, made current in the desk's list of all lots, opened by the
    // shell's opener with the argument one of the openers passes.
    std::unique_ptr<FrmOliveAcquistate> apri(qint64 lotto, const QString &argomento = {})
    {
        ContestoLotto *c = ContestoLotto::corrente();
        // Expectations instead of assertions, because a GoogleTest assertion returns without a
        // value and cannot be used in a function that returns one.
        EXPECT_NE(c, nullptr);
        c->mostraTutti(ElencoLotti::Stato::Tutti);
        EXPECT_TRUE(c->trova(lotto));
        // Created without a parent, so the returned pointer is the sole owner; the window can be
        // closed and its result still read afterwards.
        std::unique_ptr<FrmOliveAcquistate> w(
            static_cast<FrmOliveAcquistate *>(FrmOliveAcquistate::Crea(nullptr, argomento)));
        w->show();
        // Waits until the window is really on screen, as the visibility and focus checks of the
        // tests mean nothing before that.
        EXPECT_TRUE(QTest::qWaitForWindowExposed(w.get()));
        return w;
    }

    ArchivioAcquisti a;
    MessaggiScriptati m;
    StampantiFinte stampanti;
    Stampa::ServiziStampa originali;
};

// The lot alone decides whether the document part is shown. Each of the two lots is opened with
// three different arguments, and the outcome changes only with the lot.
TEST_F(AcquistoOliveFinestraTest, DocumentPartFollowsTheLotWhateverTheOpenerPasses)
{
    struct Caso
    {
        qint64 lotto;
        const char *argomento;
        bool documento;
        const char *kg;
    };
    // Lot 1 weighs 1500.5 kg and is proposed as 1500, rounded half to even. The argument "1500,5"
    // must not bring the fraction back.
    const Caso casi[] = {{1, "DOCUMENTO", true, "1500"}, {1, "1500,5", true, "1500"},
                         {1, "", true, "1500"},          {2, "", false, "800"},
                         {2, "DOCUMENTO", false, "800"}, {2, "800", false, "800"}};
    for (const auto &c : casi) {
        SCOPED_TRACE(std::to_string(c.lotto) + " " + c.argomento);
        auto w = apri(c.lotto, QString::fromUtf8(c.argomento));
        EXPECT_EQ(w->conDocumento(), c.documento);
        // The part is only hidden on lot 2: its kind, number and date boxes are still filled, as
        // checked below.
        EXPECT_EQ(w->FrameDOC->isVisible(), c.documento);
        EXPECT_EQ(w->CmdStampa->isVisible(), c.documento);
        EXPECT_EQ(w->TxtKgOliveAcquistate->text(), QString::fromUtf8(c.kg));
        // The proposals: a receipt with its next number, the working date, the olive rate.
        EXPECT_EQ(w->CmbTipoDoc->currentText(), QStringLiteral("RICEVUTA"));
        EXPECT_EQ(w->TxtNdoc->text(), QStringLiteral("1"));
        EXPECT_EQ(w->TxtData->text(), QStringLiteral("20/11/2024"));
        EXPECT_EQ(w->TxtIVA->text(), QStringLiteral("4"));
        EXPECT_EQ(w->TxtPrezzoU->text(),
                  c.lotto == 1 ? QStringLiteral("0,65") : QStringLiteral("0,8"));
    }
}

// Supplier 5 leads to a self-invoice whichever way it is picked. Supplier 7 gives a receipt with
// Enter, without price, and an invoice with a double click, with price and an empty number to be
// typed.
TEST_F(AcquistoOliveFinestraTest, SupplierChoiceSetsTheKindByItsSelfInvoicing)
{
    a.db().execute(QStringLiteral("INSERT INTO DocAcquistoOlive (TipoDoc, NDoc, DATADOC) VALUES "
                                  "('AUTOFATTURA', 8, '2024-11-01')"));
    struct Caso
    {
        qint64 fornitore;
        bool doppioClic;
        const char *tipo;
        const char *numero;
        bool prezzo;
    };
    // The 9 follows self-invoice 8 inserted above; the receipt series is still empty and starts at
    // 1.
    const Caso casi[] = {{5, false, "AUTOFATTURA", "9", true},
                         {5, true, "AUTOFATTURA", "9", true},
                         {7, false, "RICEVUTA", "1", false},
                         {7, true, "FATTURA", "", true}};
    for (const auto &c : casi) {
        SCOPED_TRACE(std::to_string(c.fornitore) + (c.doppioClic ? " double click" : " Enter"));
        auto w = apri(1);
        w->txtcodice->setFocus();
        QTest::keyClicks(w->txtcodice, QString::number(c.fornitore));
        if (c.doppioClic) {
            QTableView *g = w->elenco->griglia();
            // The code typed must have narrowed the list to one row, otherwise row 0 might be
            // another supplier.
            ASSERT_EQ(w->elenco->righe(), 1);
            // Emits the grid's signal directly, so the test does not depend on where the row is
            // drawn.
            Q_EMIT g->doubleClicked(g->model()->index(0, 0));
        } else {
            QTest::keyClick(w->txtcodice, Qt::Key_Return);
        }
        EXPECT_EQ(w->fornitoreScelto(), c.fornitore);
        EXPECT_EQ(w->CmbTipoDoc->currentText(), QString::fromUtf8(c.tipo));
        EXPECT_EQ(w->TxtNdoc->text(), QString::fromUtf8(c.numero));
        EXPECT_EQ(w->FramePrezzo->isVisible(), c.prezzo);
        // The province of production comes from the supplier chosen, not from the lot, which is
        // the same in all cases.
        EXPECT_EQ(w->TxtProvProduzione->currentText(),
                  c.fornitore == 5 ? QStringLiteral("BR") : QStringLiteral("LE"));
    }
}

// The whole path by keyboard: part of a name, Enter to choose, F10 to confirm.
TEST_F(AcquistoOliveFinestraTest, MillLotBoughtWithEnterAndOk)
{
    auto w = apri(1, QStringLiteral("DOCUMENTO"));
    w->txtcodice->setFocus();
    QTest::keyClicks(w->txtcodice, QStringLiteral("BIAN"));
    QTest::keyClick(w->txtcodice, Qt::Key_Return);
    ASSERT_EQ(w->fornitoreScelto(), 7);
    EXPECT_EQ(w->TxtRagioneS->text(), QStringLiteral("BIANCHI ANNA"));
    QTest::keyClick(w.get(), Qt::Key_F10);
    EXPECT_EQ(w->result(), QDialog::Accepted);
    EXPECT_FALSE(w->isVisible());
    EXPECT_EQ(
        a.conta(QStringLiteral("RicevuteAcquistoOlive WHERE NRicevuta = 1 AND CodFornitore = 7")),
        1);
    // The desk's current lot must already show the purchase, without the test reloading it.
    EXPECT_EQ(ContestoLotto::corrente()->campo(QStringLiteral("OliveAcquistate")).toInt(), 1);
    // F10 only stores; printing belongs to F12.
    EXPECT_TRUE(stampanti.lavori.isEmpty());
}

// The print has to come from the stored document: number 1 with its series, and the typed rate of
// 10 instead of the proposed 4. On 975 taxable that makes 97.5 of tax.
TEST_F(AcquistoOliveFinestraTest, F12StoresThenPrintsTheStoredNumberAndRate)
{
    auto w = apri(1);
    fotografa(w.get(), QStringLiteral("FrmOliveAcquistate"));
    ASSERT_TRUE(w->scegliFornitore(5, false));
    w->TxtIVA->setText(QStringLiteral("10"));
    QTest::keyClick(w.get(), Qt::Key_F12);
    EXPECT_EQ(w->result(), QDialog::Accepted);
    // Exactly one print job, and an assertion because the next line reads the first one.
    ASSERT_EQ(stampanti.lavori.size(), 1);
    const QString testo = stampanti.lavori[0].join(QLatin1Char('\n'));
    EXPECT_TRUE(testo.contains(QStringLiteral("NUMERO AUTOFATTURA :  1 /AO")))
        << testo.toStdString();
    EXPECT_TRUE(testo.contains(QStringLiteral("975,00 |  10 |")));
    EXPECT_EQ(
        a.conta(QStringLiteral("DocAcquistoOlive WHERE NDoc = 1 AND IVA = '10' AND TotIVA = 97.5")),
        1);
}

// The parcel box: on focus the grid of the chosen supplier's parcels (another supplier's are not
// there), narrowed by the alias typed; Down moves in it; leaving takes the parcel the grid
// stands on and shows "Comune - Localita"; the lot is stored with it.
TEST_F(AcquistoOliveFinestraTest, ParcelTypedByAliasWithTheGridOnFocus)
{
    // Parcel 14 belongs to supplier 5 but its alias also begins with "ULIVETO", so it would turn
    // up below if the list were not limited to the chosen supplier. "VIGNA" is there to be dropped
    // by the typed text.
    for (const auto &[id, fornitore, comune, localita, alias] :
         {std::tuple{11, 7, "LECCE", "SAN PIETRO", "ULIVETO NORD"},
          std::tuple{12, 7, "NARDO", "LA CHIUSA", "ULIVETO SUD"},
          std::tuple{13, 7, "GALLIPOLI", "IL CANALE", "VIGNA"},
          std::tuple{14, 5, "BRINDISI", "CERANO", "ULIVETO ALTRO"}})
        a.db().execute(QStringLiteral("INSERT INTO Catasto (ID, TipoProprietario, IDProprietario, "
                                      "Comune, Prov, Localita, Foglio, Particella, Alias) VALUES "
                                      "(?, 2, ?, ?, 'LE', ?, '1', '2', ?)"),
                       {id, fornitore, QString::fromLatin1(comune), QString::fromLatin1(localita),
                        QString::fromLatin1(alias)});
    auto w = apri(1, QStringLiteral("DOCUMENTO"));
    ASSERT_TRUE(w->scegliFornitore(7, false));
    QTableView *griglia = w->txtTerreno->DBGrid2;
    EXPECT_FALSE(w->txtTerreno->FrameRicerca->isVisible());
    w->txtTerreno->setFocus();
    // Lets the focus change take effect before the list is looked at.
    QApplication::processEvents();
    EXPECT_TRUE(w->txtTerreno->FrameRicerca->isVisible());
    EXPECT_EQ(w->txtTerreno->righe(), 3);
    EXPECT_EQ(griglia->model()->headerData(5, Qt::Horizontal).toString(), QStringLiteral("Alias"));
    fotografa(w.get(), QStringLiteral("FrmOliveAcquistate_terreni"));
    // Typed in small letters while the aliases are in capitals, so the match must ignore case. It
    // leaves parcels 11 and 12.
    QTest::keyClicks(w->txtTerreno, QStringLiteral("uliveto"));
    EXPECT_EQ(w->txtTerreno->righe(), 2);
    // The key goes to the text box, yet it moves the grid from the first row to the second, parcel
    // 12.
    QTest::keyClick(w->txtTerreno, Qt::Key_Down);
    EXPECT_EQ(w->txtTerreno->valore(QStringLiteral("ID")).toLongLong(), 12);
    w->TxtNdoc->setFocus();
    QApplication::processEvents();
    EXPECT_FALSE(w->txtTerreno->FrameRicerca->isVisible());
    EXPECT_EQ(w->terrenoScelto(), 12);
    EXPECT_EQ(w->txtTerreno->text(), QStringLiteral("NARDO - LA CHIUSA"));
    // Back in the box: the whole list, standing on the parcel chosen; leaving keeps it.
    w->txtTerreno->setFocus();
    QApplication::processEvents();
    // All three again: the text "NARDO - LA CHIUSA" now in the box must not act as a filter.
    EXPECT_EQ(w->txtTerreno->righe(), 3);
    EXPECT_EQ(w->txtTerreno->valore(QStringLiteral("ID")).toLongLong(), 12);
    w->TxtNdoc->setFocus();
    QApplication::processEvents();
    EXPECT_EQ(w->terrenoScelto(), 12);
    // An alias matching nothing keeps the parcel chosen.
    w->txtTerreno->setFocus();
    QTest::keyClicks(w->txtTerreno, QStringLiteral("BOSCO"));
    EXPECT_EQ(w->txtTerreno->righe(), 0);
    // Leaves the box with an empty grid, so there is no row to take and the earlier choice must
    // survive, text included.
    w->TxtNdoc->setFocus();
    QApplication::processEvents();
    EXPECT_EQ(w->terrenoScelto(), 12);
    EXPECT_EQ(w->txtTerreno->text(), QStringLiteral("NARDO - LA CHIUSA"));
    QTest::keyClick(w.get(), Qt::Key_F10);
    EXPECT_EQ(w->result(), QDialog::Accepted);
    EXPECT_EQ(a.conta(QStringLiteral("Movimenti WHERE NMovimento = 1 AND IDTerreno = 12")), 1);
}

// The parcel list opens under its box but never over the window's buttons; Esc after a
// supplier was chosen asks before the purchase is dropped.
TEST_F(AcquistoOliveFinestraTest, ParcelListLeavesTheButtonsAndEscAsksFirst)
{
    // Twenty parcels make a list long enough to reach the buttons if its height were not held
    // back.
    for (int id = 11; id <= 30; ++id)
        a.db().execute(QStringLiteral("INSERT INTO Catasto (ID, TipoProprietario, IDProprietario, "
                                      "Comune, Prov, Localita, Foglio, Particella, Alias) VALUES "
                                      "(?, 2, 7, 'LECCE', 'LE', 'SAN PIETRO', '1', ?, 'ULIVETO')"),
                       {id, QString::number(id)});
    auto w = apri(1, QStringLiteral("DOCUMENTO"));
    ASSERT_TRUE(w->scegliFornitore(7, false));
    w->txtTerreno->setFocus();
    QApplication::processEvents();
    QFrame *elenco = w->txtTerreno->FrameRicerca;
    ASSERT_TRUE(elenco->isVisible());
    fotografa(w.get(), QStringLiteral("FrmOliveAcquistate_terreni_pulsanti"));
    for (QPushButton *p : {w->CmdOk, w->CmdStampa, w->CmdAnnulla}) {
        // A hidden button takes no room that the list could cover.
        if (!p->isVisible())
            continue;
        // Brings the button into the window's coordinates. The frame's geometry is relative to its
        // own parent, so the comparison works as long as that parent is the window.
        const QRect pulsante(p->mapTo(w.get(), QPoint(0, 0)), p->size());
        EXPECT_FALSE(elenco->geometry().intersects(pulsante)) << p->text().toStdString();
    }
    EXPECT_TRUE(w->rect().contains(elenco->geometry()));

    // Esc: "No" keeps the window and what was chosen; "Sì" drops the purchase.
    m.rispondiNo();
    QTest::keyClick(w.get(), Qt::Key_Escape);
    EXPECT_TRUE(m.contiene(QStringLiteral("Abbandonare l'acquisto delle olive?")));
    EXPECT_TRUE(w->isVisible());
    EXPECT_EQ(w->fornitoreScelto(), 7);
    m.rispondiSi();
    QTest::keyClick(w.get(), Qt::Key_Escape);
    EXPECT_TRUE(m.contiene(QStringLiteral("Abbandonare l'acquisto delle olive?")));
    EXPECT_FALSE(w->isVisible());
    EXPECT_EQ(w->result(), QDialog::Rejected);
}

// A figure typed into a box that proposes one replaces it: "4" over the rate's "4" is 4.
TEST_F(AcquistoOliveFinestraTest, TypedFigureReplacesTheProposedOne)
{
    auto w = apri(1, QStringLiteral("DOCUMENTO"));
    for (QLineEdit *c : {w->TxtIVA, w->TxtPrezzoU}) {
        c->setText(QStringLiteral("4"));
        // Focus comes after the text is set, as entering the box is what readies the proposed
        // figure to be overwritten by the first key.
        c->setFocus();
        QApplication::processEvents();
        QTest::keyClicks(c, QStringLiteral("4"));
        EXPECT_EQ(c->text(), QStringLiteral("4")) << c->objectName().toStdString();
    }
}

// Nothing chosen or typed yet: Esc closes at once, as "Annulla" always does.
TEST_F(AcquistoOliveFinestraTest, EscWithNothingTypedClosesWithoutAsking)
{
    auto w = apri(1, QStringLiteral("DOCUMENTO"));
    QTest::keyClick(w.get(), Qt::Key_Escape);
    EXPECT_FALSE(w->isVisible());
    // No answer was queued, and the empty list shows that no question was raised.
    EXPECT_TRUE(m.messaggi.empty());
}

// Goes through operations that must stop before storing, printing or opening another window, using
// a new window where a clean state is needed.
TEST_F(AcquistoOliveFinestraTest, RefusedOrHiddenOperationsStoreAndOpenNothing)
{
    // The producer's lot: F12 does nothing at all.
    auto w = apri(2);
    // A supplier is chosen so that F12 cannot be stopped merely by the missing one; what is left
    // is the lot, whose print button is hidden.
    ASSERT_TRUE(w->scegliFornitore(7, false));
    QTest::keyClick(w.get(), Qt::Key_F12);
    EXPECT_TRUE(w->isVisible());
    EXPECT_TRUE(m.messaggi.empty());
    EXPECT_EQ(a.conta(QStringLiteral("Movimenti WHERE OliveAcquistate = 1")), 0);

    // No supplier: F6 shows the check's message and opens no milling window (a modal window
    // would stop the test).
    auto v = apri(1);
    QTest::keyClick(v.get(), Qt::Key_F6);
    EXPECT_TRUE(m.contiene(QStringLiteral("Selezionare il venditore delle olive")));
    EXPECT_TRUE(v->isVisible());

    // A supplier deleted meanwhile: refused, nothing stored, the window keeps its values.
    ASSERT_TRUE(v->scegliFornitore(5, false));
    // Deleted after the choice, so the window still holds a code that was valid when picked and
    // only the save can notice.
    a.db().execute(QStringLiteral("DELETE FROM Fornitori WHERE Codice = 5"));
    QTest::keyClick(v.get(), Qt::Key_F10);
    EXPECT_TRUE(m.contiene(QStringLiteral("Produttore non trovato.")));
    EXPECT_TRUE(v->isVisible());
    // The self-invoice number proposed for supplier 5 is still in its box, so the user can choose
    // again without retyping.
    EXPECT_EQ(v->TxtNdoc->text(), QStringLiteral("1"));
    EXPECT_EQ(a.conta(QStringLiteral("DocAcquistoOlive")), 0);
    EXPECT_EQ(a.conta(QStringLiteral("Movimenti WHERE OliveAcquistate = 1")), 0);

    // No supplier chosen for the sales window.
    v->scegliFornitore(99, false);
    auto x = apri(1);
    // Called directly instead of through its button. This window has no supplier, so the message
    // must appear in place of the sales window.
    x->CmdOliveVendute_Click();
    EXPECT_TRUE(m.contiene(QStringLiteral("Selezionare un fornitore!")));
    x->CmdAggiungiTerreno->click();
    EXPECT_TRUE(m.contiene(QStringLiteral("Selezionare il fornitore")));
}

} // namespace
