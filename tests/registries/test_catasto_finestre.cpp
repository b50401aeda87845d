// The parcel windows offscreen: the editor (new parcel, a parcel changed, the town, a refusal,
// close without saving), the parcel list (owner, then editor, then totals; delete) and the
// supplier chooser's hand-back.
#include "ArchivioAnagrafiche.h"

#include "foundation/db/DataSource.h"
#include "registries/ui/Anagrafiche.h"
#include "registries/ui/FrmCatasto.h"
#include "registries/ui/FrmScegliFornitore.h"
#include "registries/ui/FrmTerreno.h"
#include "registries/ui/SceltaComune.h"
#include "support/AttesaModale.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QCompleter>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// Absorption 80, two spreading years and 50 of past waste water are fixed here, so a parcel of
// area 2.5 works out at 2.5 x 80 x 2 = 400. The total is stored as passed in, without being worked
// out, which lets a test store one that disagrees with the area and see which of the two a window
// reads.
void inserisciTerreno(db::Database &db, qint32 id, int tipo, qint64 proprietario, double superficie,
                      double capacita, const QString &alias)
{
    // The values are bound by position in the order of the column list, where the alias comes
    // before the area, unlike in the function's parameters.
    db.execute(QStringLiteral("INSERT INTO Catasto (ID, TipoProprietario, IDProprietario, Alias, "
                              "Superficie, CapAssorbimento, AnniSpargimento, CapacitaTotale, "
                              "StoricoAcqueReflue) VALUES (?, ?, ?, ?, ?, 80, 2, ?, 50)"),
               {id, tipo, proprietario, alias, superficie, capacita});
}

// Shows the window and waits for it to become active, which the focus checks and the shortcuts
// depend on. The ASSERT returns from this helper only: the calling test goes on after a failure,
// with the failure recorded.
void attiva(QWidget *w)
{
    w->show();
    w->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(w));
}

// --- the editor ---------------------------------------------------------------------------

TEST(FrmTerreno, NuovoVuotoConUnAnnoESalvataggioConF10)
{
    // The windows are never handed a database, so the archive is set up before the first of them
    // is opened.
    ArchivioAnagrafiche archivio;
    archivio.db().execute("INSERT INTO Varieta (ID, Descrizione) VALUES (2, 'FRANTOIO')");
    // The lambda has to be registered before NuovoTerreno is called, because that call returns
    // only once the editor has closed. The checks and the typing run while the call is still
    // waiting.
    auto attesa = AttesaModale::su<FrmTerreno>([](FrmTerreno *f) {
        EXPECT_EQ(f->windowTitle(), QStringLiteral("Terreno"));
        EXPECT_EQ(f->TxtAnniSpargimento->text(), QStringLiteral("1"));
        for (QLineEdit *c : {f->TxtProv, f->TXTCAP, f->TxtLocalita, f->TxtAlias, f->TxtSuperficie,
                             f->TxtCapAssorbimentoUnitaria, f->TxtQtaSmaltAnniPrec, f->TxtUPO})
            EXPECT_TRUE(c->text().isEmpty()) << c->objectName().toStdString();
        EXPECT_TRUE(f->CmbComune->testo().isEmpty());
        EXPECT_TRUE(f->CmbVarieta->currentText().isEmpty());
        f->TxtAlias->setText(QStringLiteral("CASA"));
        f->TxtSuperficie->setText(QStringLiteral("2,50"));
        f->TxtCapAssorbimentoUnitaria->setText(QStringLiteral("80"));
        f->TxtAnniSpargimento->setText(QStringLiteral("2"));
        f->TxtQtaSmaltAnniPrec->setText(QStringLiteral("50"));
        f->CmbVarieta->setEditText(QStringLiteral("FRANTOIO"));
        // 2.5 x 80 x 2 gives 400. Nothing has been spread this year, so the residue is 400 - 0 -
        // 50 = 350. Areas are typed with a decimal comma.
        f->CalcolaCapacita();
        EXPECT_EQ(f->TxtCapacitaTotale->text(), QStringLiteral("400"));
        EXPECT_EQ(f->TxtQtaSmaltAnnoCorr->text(), QStringLiteral("0"));
        EXPECT_EQ(f->TxtCapacitaResidua->text(), QStringLiteral("350"));
        attiva(f);
        // F10 is a shortcut: it reaches the window once it is active.
        EXPECT_TRUE(QTest::qWaitForWindowActive(f));
        QTest::keyClick(f, Qt::Key_F10);
    });
    // Owner kind 3 and owner 4 are passed in from outside and come back unchanged in the saved
    // row. No such customer is stored, and the save does not need one.
    const auto id = Anagrafiche::NuovoTerreno(nullptr, 3, 4);
    // Without this check the expectations inside the lambda could be skipped unnoticed, had the
    // editor never opened.
    EXPECT_TRUE(attesa->eseguita());
    // The table was empty, so the first parcel gets ID 1, and the call hands back that ID.
    ASSERT_EQ(id, std::optional<int>(1));
    auto st = archivio.db().query("SELECT TipoProprietario, IDProprietario, Alias, "
                                  "CapacitaTotale, IDVarieta FROM Catasto");
    ASSERT_TRUE(st.next());
    EXPECT_EQ(st.value(0).toInt(), 3);
    EXPECT_EQ(st.value(1).toInt(), 4);
    EXPECT_EQ(st.value(2).toString(), QStringLiteral("CASA"));
    EXPECT_DOUBLE_EQ(st.value(3).toDouble(), 400);
    // The variety was typed as text; the save turns the description FRANTOIO into its ID, 2.
    EXPECT_EQ(st.value(4).toInt(), 2);
}

TEST(FrmTerreno, ModificaMostraLoSmaltitoEChiusoSenzaSalvareNonCambiaNulla)
{
    ArchivioAnagrafiche archivio;
    auto &db = archivio.db();
    inserisciTerreno(db, 8, 3, 4, 2.5, 400, QStringLiteral("VIGNA"));
    // Only the first two notes count as spread this year: (125 + 38) / 10 = 16.3. The third has
    // ScaricoStoccaggio set to 1 and is left out; with it the figure would be 106.3.
    db.execute("INSERT INTO DDTScaricoAcqueReflue (NDDT, IDTERRENO, Quantita, ScaricoStoccaggio) "
               "VALUES (1, 8, 125, 0), (2, 8, 38, 0), (3, 8, 900, 1)");
    // Both ways out are tried on the same row, the button first and then the close box. A new wait
    // is registered on each pass because each pass opens a new editor.
    for (const bool casellaChiusura : {false, true}) {
        auto attesa = AttesaModale::su<FrmTerreno>([casellaChiusura](FrmTerreno *f) {
            EXPECT_EQ(f->TxtAlias->text(), QStringLiteral("VIGNA"));
            EXPECT_EQ(f->TxtSuperficie->text(), QStringLiteral("2,5"));
            EXPECT_EQ(f->TxtCapacitaTotale->text(), QStringLiteral("400"));
            EXPECT_EQ(f->TxtQtaSmaltAnnoCorr->text(), QStringLiteral("16,3"));
            // 400 - 16.3 - 50 = 333.7, the same sum as for a new parcel but with waste already
            // spread.
            EXPECT_EQ(f->TxtCapacitaResidua->text(), QStringLiteral("333,7"));
            f->TxtAlias->setText(QStringLiteral("CAMBIATO"));
            if (casellaChiusura)
                f->close();
            else
                QTest::mouseClick(f->CmdChiudi, Qt::LeftButton);
        });
        // An empty result tells the caller that nothing was saved, so it has no row to reload.
        EXPECT_FALSE(Anagrafiche::ModificaTerreno(nullptr, 8).has_value());
        EXPECT_TRUE(attesa->eseguita());
    }
    EXPECT_EQ(db.scalar("SELECT Alias FROM Catasto").toString(), QStringLiteral("VIGNA"));
}

TEST(FrmTerreno, RifiutoNumericoLasciaLaFinestraApertaSulCampo)
{
    ArchivioAnagrafiche archivio;
    inserisciTerreno(archivio.db(), 8, 1, 4, 1, 160, QStringLiteral("VIGNA"));
    // The editor is built directly here, not through Anagrafiche, so it does not block and can be
    // examined between the refused save and the accepted one.
    FrmTerreno f;
    ASSERT_TRUE(f.preparaModifica(8));
    attiva(&f);
    // A decimal comma is fine in an area, but the number of years must be whole, so 1,5 is
    // refused.
    f.TxtAnniSpargimento->setText(QStringLiteral("1,5"));
    QTest::mouseClick(f.CmdSalva, Qt::LeftButton);
    // The message names the field by its label, and the focus goes to that same field.
    EXPECT_TRUE(archivio.messaggi.contiene(QStringLiteral("\"Anni spargimento\"")));
    EXPECT_TRUE(f.isVisible());
    EXPECT_FALSE(f.salvato());
    EXPECT_EQ(f.focusWidget(), f.TxtAnniSpargimento);
    // The refused text stays in the box for the user to correct, while the stored row keeps its 2
    // years.
    EXPECT_EQ(f.TxtAnniSpargimento->text(), QStringLiteral("1,5"));
    EXPECT_EQ(archivio.db().scalar("SELECT AnniSpargimento FROM Catasto").toInt(), 2);

    f.TxtAnniSpargimento->setText(QStringLiteral("3"));
    QTest::mouseClick(f.CmdSalva, Qt::LeftButton);
    // salvato() stays empty until a save succeeds, then holds the ID of the parcel. The refusal
    // before it does not stop a second attempt in the same window.
    EXPECT_EQ(f.salvato(), std::optional<qint32>(8));
    // 1 x 80 x 3 = 240 replaces the stored 160. The test never calls CalcolaCapacita, so the save
    // itself has to bring the total up to date.
    EXPECT_DOUBLE_EQ(archivio.db().scalar("SELECT CapacitaTotale FROM Catasto").toDouble(), 240);
}

TEST(FrmTerreno, TerrenoInesistenteSegnalato)
{
    ArchivioAnagrafiche archivio;
    // No AttesaModale is registered: a missing parcel has to be reported without opening the
    // editor, since nobody here would close it.
    EXPECT_FALSE(Anagrafiche::ModificaTerreno(nullptr, 77).has_value());
    EXPECT_TRUE(archivio.messaggi.contiene(QStringLiteral("non esiste più")));
}

// Types a town and leaves the box with Tab, as the user does (the list open or not).
void scriviComune(FrmTerreno &f, const QString &testo)
{
    f.CmbComune->setFocus(Qt::TabFocusReason);
    f.CmbComune->lineEdit()->clear();
    QTest::keyClicks(f.CmbComune, testo);
    // While the list of suggestions is open it is the popup that receives the keyboard, so Tab
    // must be sent there. With the list closed the key goes to the box itself.
    QWidget *lista = f.CmbComune->completamento()->popup();
    QTest::keyClick(lista->isVisible() ? lista : static_cast<QWidget *>(f.CmbComune), Qt::Key_Tab);
}

TEST(FrmTerreno, ComuneTrovatoRiempieProvinciaECap)
{
    ArchivioAnagrafiche archivio;
    {
        // On a new parcel the town comes first.
        FrmTerreno nuovo;
        // This window lives in its own block, so it is gone before the second editor is shown and
        // cannot compete with it for activation.
        nuovo.preparaNuovo(1, 1);
        attiva(&nuovo);
        EXPECT_EQ(nuovo.focusWidget(), nuovo.CmbComune);
    }
    inserisciTerreno(archivio.db(), 8, 1, 4, 1, 160, QStringLiteral("VIGNA"));
    FrmTerreno f;
    ASSERT_TRUE(f.preparaModifica(8));
    attiva(&f);
    // On a stored parcel it does not: the editor does not open on the towns' list.
    EXPECT_EQ(f.focusWidget(), f.TxtProv);

    // Typed in lower case on purpose: the lookup ignores case.
    scriviComune(f, QStringLiteral("roma"));
    EXPECT_EQ(f.TxtProv->text(), QStringLiteral("RM"));
    EXPECT_EQ(f.TXTCAP->text(), QStringLiteral("00100"));
    // Province and postcode have just been filled in, so the focus skips them and lands on the
    // locality.
    EXPECT_EQ(f.focusWidget(), f.TxtLocalita);

    // A town the table does not hold: province and postcode are typed by hand.
    f.TxtProv->clear();
    f.TXTCAP->clear();
    scriviComune(f, QStringLiteral("NON UN COMUNE"));
    // Both boxes were emptied beforehand; otherwise RM left over from the first town could not be
    // told from a new lookup. Here the focus does not skip the province, since it still has to be
    // typed.
    EXPECT_TRUE(f.TxtProv->text().isEmpty());
    EXPECT_EQ(f.focusWidget(), f.TxtProv);
    // The unknown name is kept as typed, not cleared or replaced by a suggestion.
    EXPECT_EQ(f.CmbComune->testo(), QStringLiteral("NON UN COMUNE"));
}

// --- the parcel list ----------------------------------------------------------------------

class FrmCatastoTest : public ::testing::Test
{
protected:
    // Number 12 is both a producer (kind 1) and a customer (kind 3), so an owner is identified
    // only by kind and number together. Parcels 1 and 2 belong to the producer and 3 to the
    // customer; 4 belongs to another producer and must stay out of the results for 12.
    void SetUp() override
    {
        auto &db = archivio.db();
        db.execute("INSERT INTO Produttori (Codice, Cognome, Nome) VALUES (12, 'ROSSI', 'MARIO'), "
                   "(13, 'BIANCHI', 'ANNA')");
        db.execute("INSERT INTO \"Clienti Esterni\" (Codice, RagioneS) VALUES (12, 'ROSAI SRL')");
        inserisciTerreno(db, 1, 1, 12, 1.5, 240, QStringLiteral("UNO"));
        inserisciTerreno(db, 2, 1, 12, 2, 320, QStringLiteral("DUE"));
        inserisciTerreno(db, 3, 3, 12, 9, 900, QStringLiteral("CLIENTE"));
        inserisciTerreno(db, 4, 1, 13, 1, 10, QStringLiteral("ALTRO"));
        // The window is built last, so that the rows are already there for the list it opens on.
        finestra = std::make_unique<FrmCatasto>();
        attiva(finestra.get());
    }

    // Chooses a kind, types in the owner box and leaves it with Enter.
    void scegli(int tipo, const QString &testo)
    {
        FrmCatasto &f = *finestra;
        // Kinds count from 1 and the rows of the combo box from 0.
        f.CmbTipo->setCurrentIndex(tipo - 1);
        // Qt emits activated only when the user picks an entry, not on setCurrentIndex, so the
        // signal is raised by hand to start the window's reaction.
        Q_EMIT f.CmbTipo->activated(tipo - 1);
        EXPECT_TRUE(f.TxtProdFor->isVisible());
        EXPECT_TRUE(f.TxtProdFor->hasFocus());
        EXPECT_TRUE(f.FrameRicerca->isVisible());
        QTest::keyClicks(f.TxtProdFor, testo);
        QTest::keyClick(f.TxtProdFor, Qt::Key_Return);
    }

    // Gives the parcel IDs in the order shown, read from column 0 of the grid's own model. The
    // expectations therefore cover both the filter and the order.
    QList<int> idElenco() const
    {
        QList<int> id;
        auto *modello = finestra->TDBGrid1->model();
        for (int r = 0; r < modello->rowCount(); ++r)
            id << modello->index(r, 0).data().toInt();
        return id;
    }

    // Declared before the window, so it is destroyed after it: members go in reverse order, and
    // the window never outlives its database.
    ArchivioAnagrafiche archivio;
    std::unique_ptr<FrmCatasto> finestra;
};

TEST_F(FrmCatastoTest, ApertaSuTuttiITerreniSenzaProprietario)
{
    FrmCatasto &f = *finestra;
    EXPECT_EQ(f.windowTitle(), QStringLiteral("Catasto"));
    EXPECT_EQ(f.CmbTipo->currentText(), QStringLiteral("PRODUTTORI"));
    EXPECT_FALSE(f.TxtProdFor->isVisible());
    // The combo box already reads PRODUTTORI, yet the kind is 0 until the user picks one. That is
    // why parcels of different owners are listed together and no totals are shown.
    EXPECT_EQ(f.tipo(), 0);
    EXPECT_EQ(idElenco(), (QList<int>{1, 2, 3, 4}));
    EXPECT_TRUE(f.LblTotSuperficie->text().isEmpty());
    EXPECT_TRUE(f.CmdNuovo->isEnabled());
    // Each column under its own heading, written as the office reads it.
    const auto titolo = [](const QTableView *g, int colonna) {
        return g->model()->headerData(colonna, Qt::Horizontal).toString();
    };
    EXPECT_EQ(titolo(f.DBGrid2, 0), QStringLiteral("Codice"));
    EXPECT_EQ(titolo(f.DBGrid2, 1), QStringLiteral("Cognome"));
    EXPECT_EQ(titolo(f.TDBGrid1, 4), QStringLiteral("Località"));
}

TEST_F(FrmCatastoTest, ProprietarioPoiEditorPoiTotali)
{
    FrmCatasto &f = *finestra;
    // The owner is typed as a number and the box then shows the name. The totals are 1.5 + 2 = 3.5
    // and 240 + 320 = 560.
    scegli(1, QStringLiteral("12"));
    EXPECT_EQ(f.proprietario(), 12);
    EXPECT_EQ(f.TxtProdFor->text(), QStringLiteral("ROSSI MARIO"));
    EXPECT_FALSE(f.FrameRicerca->isVisible());
    EXPECT_EQ(idElenco(), (QList<int>{1, 2}));
    EXPECT_EQ(f.LblTotSuperficie->text(), QStringLiteral("3,5"));
    EXPECT_EQ(f.LblTotCapacita->text(), QStringLiteral("560"));
    EXPECT_TRUE(f.CmdNuovo->isEnabled());
    EXPECT_EQ(f.focusWidget(), f.CmdNuovo);

    // F2: a new parcel of this owner.
    auto nuovo = AttesaModale::su<FrmTerreno>([](FrmTerreno *t) {
        t->TxtAlias->setText(QStringLiteral("NUOVO"));
        t->TxtSuperficie->setText(QStringLiteral("0,5"));
        t->TxtCapAssorbimentoUnitaria->setText(QStringLiteral("100"));
        QTest::mouseClick(t->CmdSalva, Qt::LeftButton);
    });
    // The key is sent to the widget with the focus, as a real key press would be, and reaches the
    // window's F2 command from there.
    QTest::keyClick(f.focusWidget(), Qt::Key_F2);
    EXPECT_TRUE(nuovo->eseguita());
    EXPECT_EQ(idElenco(), (QList<int>{1, 2, 5}));
    // The list is reloaded after the save and placed on the new parcel, not on its first row.
    EXPECT_EQ(f.DataCatasto->value(QStringLiteral("ID")).toInt(), 5);
    EXPECT_EQ(f.LblTotSuperficie->text(), QStringLiteral("4"));
    // The editor was left at its default of one year, so the parcel adds 0.5 x 100 x 1 = 50: 560 +
    // 50 = 610.
    EXPECT_EQ(f.LblTotCapacita->text(), QStringLiteral("610"));
    // The owner is never typed in the editor; it comes from the one chosen in the list window.
    EXPECT_EQ(archivio.db().scalar("SELECT IDProprietario FROM Catasto WHERE ID = 5").toInt(), 12);

    // Change the first parcel's area: the list and the totals follow.
    f.DataCatasto->setCurrentRow(0);
    auto modifica = AttesaModale::su<FrmTerreno>([](FrmTerreno *t) {
        EXPECT_EQ(t->TxtAlias->text(), QStringLiteral("UNO"));
        t->TxtSuperficie->setText(QStringLiteral("3"));
        // F10 is a shortcut: it reaches the window once it is active.
        EXPECT_TRUE(QTest::qWaitForWindowActive(t));
        QTest::keyClick(t, Qt::Key_F10);
    });
    QTest::mouseClick(f.CmdModifica, Qt::LeftButton);
    EXPECT_TRUE(modifica->eseguita());
    EXPECT_EQ(f.DataCatasto->value(QStringLiteral("ID")).toInt(), 1);
    EXPECT_EQ(f.LblTotSuperficie->text(), QStringLiteral("5,5"));
    // Parcel 1 becomes 3 x 80 x 2 = 480, so the total is 480 + 320 + 50 = 850, and the area is 3 +
    // 2 + 0.5 = 5.5.
    EXPECT_EQ(f.LblTotCapacita->text(), QStringLiteral("850"));

    // Cancelled: the list, its row and the totals stay.
    auto annullato = AttesaModale::su<FrmTerreno>([](FrmTerreno *t) { t->close(); });
    QTest::mouseClick(f.CmdModifica, Qt::LeftButton);
    EXPECT_TRUE(annullato->eseguita());
    EXPECT_EQ(f.DataCatasto->value(QStringLiteral("ID")).toInt(), 1);
    EXPECT_EQ(f.LblTotCapacita->text(), QStringLiteral("850"));
}

// No owner has been chosen in the window here. The editor must keep the kind and owner stored with
// the parcel; writing back the window's empty choice would detach the parcel from customer 12.
TEST_F(FrmCatastoTest, ModificaDallElencoInizialeTieneIlProprietario)
{
    FrmCatasto &f = *finestra;
    f.DataCatasto->setCurrentRow(2); // parcel 3, of customer 12
    auto modifica = AttesaModale::su<FrmTerreno>([](FrmTerreno *t) {
        t->TxtAlias->setText(QStringLiteral("CAMBIATO"));
        QTest::mouseClick(t->CmdSalva, Qt::LeftButton);
    });
    QTest::mouseClick(f.CmdModifica, Qt::LeftButton);
    EXPECT_TRUE(modifica->eseguita());
    auto st = archivio.db().query("SELECT TipoProprietario, IDProprietario, Alias FROM Catasto "
                                  "WHERE ID = 3");
    ASSERT_TRUE(st.next());
    EXPECT_EQ(st.value(0).toInt(), 3);
    EXPECT_EQ(st.value(1).toInt(), 12);
    EXPECT_EQ(st.value(2).toString(), QStringLiteral("CAMBIATO"));
}

TEST_F(FrmCatastoTest, ClientePerNomeESuoiTerreni)
{
    FrmCatasto &f = *finestra;
    // The same three letters also begin ROSSI, a producer, so the chosen kind has to decide which
    // table is searched.
    scegli(3, QStringLiteral("ros"));
    EXPECT_EQ(f.TxtProdFor->text(), QStringLiteral("ROSAI SRL"));
    EXPECT_EQ(idElenco(), (QList<int>{3}));
    // Stored capacity is what gets summed: recomputing parcel 3 would give 9 x 80 x 2 = 1440, not
    // 900.
    EXPECT_EQ(f.LblTotCapacita->text(), QStringLiteral("900"));
}

TEST_F(FrmCatastoTest, NessunProprietarioDisabilitaIPulsanti)
{
    FrmCatasto &f = *finestra;
    // Up from the first row leaves the owner list without a current row.
    f.CmbTipo->setCurrentIndex(0);
    Q_EMIT f.CmbTipo->activated(0);
    QTest::keyClick(f.TxtProdFor, Qt::Key_Up);
    QTest::keyClick(f.TxtProdFor, Qt::Key_Return);
    // With no current owner there is nobody to attach a parcel to, so the three commands are
    // switched off and the search frame stays open for another try.
    EXPECT_FALSE(f.CmdNuovo->isEnabled());
    EXPECT_FALSE(f.CmdModifica->isEnabled());
    EXPECT_FALSE(f.CmdElimina->isEnabled());
    EXPECT_TRUE(f.FrameRicerca->isVisible());

    // A name nobody has: the same, and F2 opens nothing.
    f.TxtProdFor->setFocus(Qt::TabFocusReason);
    QTest::keyClicks(f.TxtProdFor, QStringLiteral("ZZZ"));
    QTest::keyClick(f.TxtProdFor, Qt::Key_Return);
    EXPECT_FALSE(f.CmdNuovo->isEnabled());
    // The shortcut has to respect the disabled state of its button. No wait is registered, so an
    // editor opened here would have nobody to close it.
    QTest::keyClick(&f, Qt::Key_F2);
    EXPECT_EQ(archivio.db().scalar("SELECT COUNT(*) FROM Catasto").toInt(), 4);
}

TEST_F(FrmCatastoTest, EliminaChiedeERifiutaUnTerrenoUsato)
{
    FrmCatasto &f = *finestra;
    // This movement refers to parcel 1, which is what makes its deletion impossible; parcel 2 has
    // no reference.
    archivio.db().execute("INSERT INTO Movimenti (ClienteID, IDTerreno) VALUES (12, 1)");
    scegli(1, QStringLiteral("12"));

    f.DataCatasto->setCurrentRow(0); // parcel 1, named by a consignment
    QTest::mouseClick(f.CmdElimina, Qt::LeftButton);
    // The references are checked before the question is asked: the refusal is the only message
    // this click leaves, as the count of three further down confirms.
    EXPECT_TRUE(archivio.messaggi.contiene(
        QStringLiteral("Impossibile eliminare. Riferimenti presenti in: Movimenti")));
    EXPECT_EQ(idElenco(), (QList<int>{1, 2}));

    f.DataCatasto->setCurrentRow(1);
    // The answer is set before the click, because the question is asked and answered while the
    // click is being handled.
    archivio.messaggi.rispondiNo();
    QTest::mouseClick(f.CmdElimina, Qt::LeftButton);
    EXPECT_EQ(idElenco(), (QList<int>{1, 2}));

    archivio.messaggi.rispondiSi();
    QTest::mouseClick(f.CmdElimina, Qt::LeftButton);
    // Message 0 is the refusal; 1 and 2 are the questions answered No and Yes. This is an ASSERT
    // because the loop below indexes into the list.
    ASSERT_EQ(archivio.messaggi.messaggi.size(), 3u);
    for (std::size_t i = 1; i < 3; ++i) {
        const auto &m = archivio.messaggi.messaggi[i];
        EXPECT_EQ(m.testo, QStringLiteral("Eliminare il movimento selezionato?"));
        EXPECT_EQ(m.titolo, QStringLiteral("Eliminazione Movimento"));
        EXPECT_EQ(m.icona, Messaggi::Icona::Esclamazione);
        EXPECT_EQ(m.pulsanti, Messaggi::Pulsanti::SiNo);
    }
    archivio.messaggi.pulisci();
    EXPECT_EQ(idElenco(), (QList<int>{1}));
    // The deleted row was the last one, so the current row falls back to parcel 1 and the totals
    // shrink to that parcel alone.
    EXPECT_EQ(f.DataCatasto->value(QStringLiteral("ID")).toInt(), 1);
    EXPECT_EQ(f.LblTotSuperficie->text(), QStringLiteral("1,5"));
    EXPECT_EQ(f.LblTotCapacita->text(), QStringLiteral("240"));
}

// --- the supplier chooser -----------------------------------------------------------------

enum class Uscita { OkTerzaRiga, Chiudi, CasellaChiusura, OkSenzaFornitori };

// One way of leaving the chooser and what the caller must then receive.
struct CasoScelta
{
    // Used as the suffix of the test's name, so it must be unique and made of letters and digits.
    const char *nome;
    Uscita uscita;
    // nullopt means that no supplier is handed over.
    std::optional<qint64> atteso;
};

// GoogleTest finds this through the namespace of the type, so it has to stay next to CasoScelta.
// Failures then show the case name instead of raw bytes.
void PrintTo(const CasoScelta &c, std::ostream *os)
{
    *os << c.nome;
}

// Carries only the parameter; the archive is built inside the test because its contents depend on
// the case.
class ScegliFornitore : public ::testing::TestWithParam<CasoScelta>
{
};

TEST_P(ScegliFornitore, ConsegnaSoloUnaScelta)
{
    const CasoScelta &c = GetParam();
    ArchivioAnagrafiche archivio;
    // The empty-list case leaves the table without rows, so OK is pressed with no current
    // supplier.
    if (c.uscita != Uscita::OkSenzaFornitori)
        archivio.db().execute("INSERT INTO Fornitori (Codice, Cognome, Nome) VALUES "
                              "(30, 'ZETA', 'A'), (10, 'ALFA', 'B'), (25, 'BETA', 'C')");
    auto attesa = AttesaModale::su<FrmScegliFornitore>([&c](FrmScegliFornitore *f) {
        EXPECT_EQ(f->windowTitle(), QStringLiteral("Scegli Fornitore"));
        switch (c.uscita) {
        case Uscita::OkTerzaRiga:
            // Rows count from 0, so this is the third. The rows appear as inserted, 30, 10, 25,
            // which gives 25; sorted by code or by surname the third would be 30.
            f->DataFornitori->setCurrentRow(2);
            QTest::mouseClick(f->CmdOK, Qt::LeftButton);
            break;
        case Uscita::Chiudi:
            QTest::mouseClick(f->CmdChiudi, Qt::LeftButton);
            break;
        case Uscita::CasellaChiusura:
            f->close();
            break;
        case Uscita::OkSenzaFornitori:
            // OK on an empty list still closes the window, but hands back nothing, just like
            // Chiudi.
            QTest::mouseClick(f->CmdOK, Qt::LeftButton);
            break;
        }
    });
    EXPECT_EQ(Anagrafiche::ScegliFornitore(nullptr), c.atteso);
    EXPECT_TRUE(attesa->eseguita());
}

INSTANTIATE_TEST_SUITE_P(
    Casi, ScegliFornitore,
    ::testing::Values(CasoScelta{"OkSullaTerzaRiga", Uscita::OkTerzaRiga, 25},
                      CasoScelta{"Chiudi", Uscita::Chiudi, std::nullopt},
                      CasoScelta{"CasellaDiChiusura", Uscita::CasellaChiusura, std::nullopt},
                      CasoScelta{"OkSuElencoVuoto", Uscita::OkSenzaFornitori, std::nullopt}),
    [](const auto &caso) { return std::string(caso.param.nome); });

} // namespace
