// The waste-water and diesel windows offscreen: balance -> new document -> figures; list ->
// details -> saved; diesel stock -> load -> figures; the milling's modal opening over the open
// sub-window.
#include "registries/ArchivioAnagrafiche.h"
#include "support/AttesaModale.h"
#include "support/Scatti.h"

#include "foundation/Globali.h"
#include "foundation/Parametri.h"
#include "wastewater/ui/FrmAcqueReflue.h"
#include "wastewater/ui/FrmDDTScaricoAcqueReflue.h"
#include "wastewater/ui/FrmElencoDDTAcqueReflue.h"
#include "wastewater/ui/FrmMagazzinoGasolio.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QPushButton>
#include <QTableView>
#include <QTest>
#include <gtest/gtest.h>
#include <tuple>

namespace {

// Drives the waste-water and diesel windows the way an operator would and checks what they show,
// what they ask and what reaches the archive. The fixture builds a new archive for each test, with
// one milling, two customers and a parcel for each of them. Where a button opens a modal window,
// the test first registers a callback for that window type and then clicks; the callback works the
// dialog before the click returns, and eseguita() proves afterwards that it ran. Answers to
// questions are likewise set before the click that raises them, and the texts shown are looked up
// later.
class FinestreAcque : public ::testing::Test
{
protected:
    FinestreAcque()
    {
        // A fixed working date keeps the results off the machine's clock: the diesel load form
        // proposes it as 20/11/2016, and a new discharge is counted under month 11.
        GLOBALI::stato().DataLavoro = QDate(2016, 11, 20);
        // The tank capacity of 80 is what a new document proposes as its quantity while more than
        // that is in store.
        db().execute(
            QStringLiteral("UPDATE Parametri SET CampagnaOlearia = '2016/2017', "
                           "CapacitaAcqueReflue = 500, CapacitaCisternaTrasportoAcqueReflue = 80, "
                           "CausaleScaricoAcqueReflue = 'SPANDIMENTO'"));
        // The context holds parameters already read, so an UPDATE on the table reaches the windows
        // only after this reload.
        ContestoParametri::corrente().ricarica();
        db().execute(QStringLiteral("INSERT INTO \"Clienti Esterni\" (Codice, RagioneS) VALUES "
                                    "(0, 'FRANTOIO'), (5, 'ROSSI')"));
        // The only water produced. The document window shows it as 300, while the balance shows a
        // tenth of it: 300 / 10 = 30.
        db().execute(QStringLiteral("INSERT INTO Movimenti (NMovimento, \"Data Molitura\", "
                                    "AcqueReflue) VALUES (1, '2016-11-10', 300)"));
        // A parcel of the mill and one of customer 5, wide enough for what the tests spread.
        db().execute(QStringLiteral("INSERT INTO Catasto (ID, TipoProprietario, IDProprietario, "
                                    "Comune, Localita, Alias, Superficie, CapAssorbimento) VALUES "
                                    "(101, 3, 0, 'ROMA', 'CAMPO', 'CAMPO', 10, 500), "
                                    "(102, 3, 5, 'ROMA', 'PIANA', 'PIANA', 10, 500)"));
    }
    db::Database &db() { return a.db(); }
    // A spreading goes onto a parcel: the first the document's list offers.
    static void scegliTerreno(FrmDDTScaricoAcqueReflue *d)
    {
        // Entry 0 is not a parcel, so a usable list has at least two entries. A failed ASSERT
        // leaves this helper only; the calling test goes on.
        ASSERT_GE(d->txtTerreno->count(), 2);
        d->txtTerreno->setCurrentIndex(1);
        // QComboBox emits activated only when the user chooses, not on setCurrentIndex, so the
        // signal is sent by hand for the window to take the parcel.
        Q_EMIT d->txtTerreno->activated(1);
    }
    // Holds the database and the messages shown. As a member it is built before the constructor's
    // body runs, which is why the body can already use db().
    ArchivioAnagrafiche a;
};

// Follows one discharge from the balance to the stored row and back. The 45 entered in the
// document becomes 4,5 in the balance, and 30 - 4,5 leaves 25,5.
TEST_F(FinestreAcque, BilancioNuovoDocumentoCifre)
{
    FrmAcqueReflue f;
    f.show();
    EXPECT_EQ(f.LblResidua->text(), "30");
    EXPECT_FALSE(f.FrameDettagliMese->isVisible());
    // Registered before the click on CmdDDT, because that click does not return until the dialog
    // has closed; nothing after it could still reach the document.
    auto attesa = AttesaModale::su<FrmDDTScaricoAcqueReflue>([this](FrmDDTScaricoAcqueReflue *d) {
        fotografa(d, QStringLiteral("FrmDDTScaricoAcqueReflue"));
        EXPECT_EQ(d->TxtNddt->text(), "1");
        // The smaller of two figures is proposed: one tank load of 80 and not the 300 in store.
        EXPECT_EQ(d->TxtQta->text(), "80");
        EXPECT_EQ(d->LblGiacenza->text(), "300");
        EXPECT_EQ(d->TxtRagioneS->text(), "FRANTOIO");
        d->TxtQta->setText(QStringLiteral("45"));
        // No parcel yet: refused, nothing stored.
        d->cmdSalva->click();
        EXPECT_TRUE(a.messaggi.contiene(QStringLiteral("Scegliere il terreno di spandimento")));
        EXPECT_EQ(db().scalar(QStringLiteral("SELECT COUNT(*) FROM DDTScaricoAcqueReflue")).toInt(),
                  0);
        // The refused save left the window open with its 45, so adding the parcel is enough for
        // the second click to succeed.
        scegliTerreno(d);
        d->cmdSalva->click();
    });
    f.CmdDDT->click();
    // Without this check the test could pass with the dialog never opened, since the expectations
    // inside the callback would simply not run.
    EXPECT_TRUE(attesa->eseguita());
    EXPECT_TRUE(f.isVisible());
    EXPECT_EQ(f.LblScaricataTotale->text(), "4,5");
    EXPECT_EQ(f.LblResidua->text(), "25,5");
    // The month table, and a month's figure opens the list of what it sums.
    f.CmdDettagliMese->click();
    EXPECT_EQ(f.CmdDettagliMese->text(), "Vasca");
    // The array is indexed by month number, so 11 is November, the month of the working date.
    EXPECT_EQ(f.LblScaricata[11]->text(), "4,5");
    fotografa(&f, QStringLiteral("ww_bilancio"));
    auto elenco = AttesaModale::su<FrmElencoDDTAcqueReflue>([](FrmElencoDDTAcqueReflue *e) {
        EXPECT_EQ(e->righe(), 1);
        e->CmdChiudi->click();
    });
    // The slot is called directly with the month number, as a click on that month's figure would
    // do.
    f.LblScaricata_Click(11);
    EXPECT_TRUE(elenco->eseguita());
}

// A number typed past the series' next one is asked about, default No: nothing is stored and the
// box offers the next number, which, left alone, is stored without a question.
TEST_F(FinestreAcque, NumeroDigitatoOltreIlProssimoChiede)
{
    // The table has no documents yet, so the series begins at 1, and typing 4 would leave 1, 2 and
    // 3 without a document.
    FrmAcqueReflue f;
    f.show();
    auto attesa = AttesaModale::su<FrmDDTScaricoAcqueReflue>([this](FrmDDTScaricoAcqueReflue *d) {
        ASSERT_EQ(d->TxtNddt->text(), "1");
        d->TxtQta->setText(QStringLiteral("45"));
        scegliTerreno(d);
        d->TxtNddt->setText(QStringLiteral("4"));
        // The question comes up inside the click on cmdSalva, so its answer has to be ready
        // beforehand.
        a.messaggi.rispondiNo();
        d->cmdSalva->click();
        EXPECT_TRUE(a.messaggi.contiene(QStringLiteral("Il prossimo numero è 1: iniziando da 4 i "
                                                       "numeri 1–3 restano senza documento. "
                                                       "Continuare?")));
        EXPECT_TRUE(d->isVisible());
        EXPECT_EQ(d->TxtNddt->text(), "1");
        // The box the window gives the focus to (checked as the window's focus child: whether
        // the window is already active depends on the machine's load).
        EXPECT_EQ(d->focusWidget(), d->TxtNddt);
        EXPECT_EQ(db().scalar(QStringLiteral("SELECT COUNT(*) FROM DDTScaricoAcqueReflue")).toInt(),
                  0);
        fotografa(d, QStringLiteral("FrmDDTScaricoAcqueReflue_numero_offerto"));
        // The number is back to 1 and the other boxes kept their content, so this save goes
        // through with nothing typed again.
        d->cmdSalva->click();
    });
    f.CmdDDT->click();
    EXPECT_TRUE(attesa->eseguita());
    // Counting only NDDT = 1 proves that the offered number was stored and not the 4 typed first.
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT COUNT(*) FROM DDTScaricoAcqueReflue WHERE NDDT "
                                         "= 1"))
                  .toInt(),
              1);
}

// With nothing in store the question comes before any document window: no callback is registered
// here, and answering No ends the command with nothing written.
TEST_F(FinestreAcque, GiacenzaZeroChiedeEPuoFermarsi)
{
    // Produced water comes from the millings, so deleting them brings the residue from 300 to 0.
    db().execute(QStringLiteral("DELETE FROM Movimenti"));
    FrmAcqueReflue f;
    f.show();
    a.messaggi.rispondiNo();
    f.CmdDDTStoccaggio->click();
    EXPECT_TRUE(a.messaggi.contiene(QStringLiteral(
        "Impossibile emettere ddt di scarico, Acqua residua = 0. Continuare ugualmente?")));
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT COUNT(*) FROM DDTScaricoAcqueReflue")).toInt(), 0);
}

// Walks the list through its life: edit a document, find it already deleted, delete the other one,
// then use the empty list. After each change the grid must agree with the table.
TEST_F(FinestreAcque, ElencoDettagliSalvaERiposiziona)
{
    // ID and number are the same, 1 and 2, and both storage flags are 0, which puts the two rows
    // in the PrimaRaccolta selection.
    for (int n : {1, 2}) {
        db().execute(QStringLiteral("INSERT INTO DDTScaricoAcqueReflue (ID, NDDT, Data, "
                                    "IdClienteEsterno, DescrizioneMerci, UM, Quantita, Causale, "
                                    "TrasportoAMezzo, ScaricoStoccaggio, InvioVascaStoccaggio) "
                                    "VALUES (?, ?, '2016-11-12', 5, 'ACQUE', 'hl', 10, 'C', "
                                    "'MITTENTE', 0, 0)"),
                     {n, n});
    }
    FrmElencoDDTAcqueReflue e({AcqueReflue::Selezione::PrimaRaccolta, {}});
    e.show();
    ASSERT_EQ(e.righe(), 2);
    // The second row is chosen on purpose: a list that fell back to its first row after the save
    // would give 1 instead of 2 in idCorrente().
    e.DBGrid1->selectRow(1);
    auto attesa = AttesaModale::su<FrmDDTScaricoAcqueReflue>([](FrmDDTScaricoAcqueReflue *d) {
        // A stored document shows 0 here, whereas a new one shows the water in store, even though
        // the milling's 300 is still in the archive.
        EXPECT_EQ(d->LblGiacenza->text(), "0");
        d->TxtQta->setText(QStringLiteral("33"));
        scegliTerreno(d);
        d->cmdSalva->click();
    });
    e.CmbDDT->click();
    EXPECT_TRUE(attesa->eseguita());
    EXPECT_EQ(e.idCorrente(), 2);
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT Quantita FROM DDTScaricoAcqueReflue WHERE ID = 2"))
                  .toDouble(),
              33);
    // Deleted meanwhile by another workstation: said, and the list follows.
    db().execute(QStringLiteral("DELETE FROM DDTScaricoAcqueReflue WHERE ID = 2"));
    // The grid still shows document 2 at this point. The click finds the row gone, gives the
    // message instead of a window and reloads, leaving one row.
    e.CmbDDT->click();
    EXPECT_TRUE(a.messaggi.contiene(QStringLiteral("Il documento non è più in archivio.")));
    EXPECT_EQ(e.righe(), 1);
    // Delete: No keeps it, Yes removes it.
    a.messaggi.rispondiNo();
    e.cmdElimina->click();
    EXPECT_EQ(e.righe(), 1);
    // Replaces the No set for the previous attempt.
    a.messaggi.rispondiSi();
    e.cmdElimina->click();
    EXPECT_EQ(e.righe(), 0);
    EXPECT_TRUE(a.messaggi.contiene(QStringLiteral("Eliminare?")));
    // With no rows left there is no current document, so the button answers with a message and
    // opens nothing.
    e.CmbDDT->click();
    EXPECT_TRUE(a.messaggi.contiene(QStringLiteral("Nessun ddt da visualizzare")));
}

// Stock is loads minus consumption and may be negative: 0 - 99,5 gives -99,5 before the load, and
// 150 - 99,5 gives 50,5 after it.
TEST_F(FinestreAcque, MagazzinoGasolioCaricoCifre)
{
    db().execute(QStringLiteral("UPDATE Movimenti SET ConsumoGasolio = 99.5"));
    FrmMagazzinoGasolio f;
    f.show();
    EXPECT_EQ(f.LblConsumato->text(), "99,5");
    EXPECT_EQ(f.LblGiacenza->text(), "-99,5");
    auto attesa = AttesaModale::su<FrmCaricaGasolio>([](FrmCaricaGasolio *c) {
        EXPECT_EQ(c->TxtData->text(), "20/11/2016");
        c->TxtQuantita->setText(QStringLiteral("150"));
        c->TxtNDoc->setText(QString());
        // A refused load keeps the window open with the date and quantity as they were, so the
        // next OK needs only the number.
        c->CmdOK->click(); // refused: no document number
        c->TxtNDoc->setText(QStringLiteral("7"));
        c->CmdOK->click();
    });
    f.CmdCarico->click();
    EXPECT_TRUE(attesa->eseguita());
    // Looked up after the window has closed: messages stay recorded until they are cleared.
    EXPECT_TRUE(a.messaggi.contiene(QStringLiteral("N° Documento non valido")));
    EXPECT_EQ(f.LblCaricato->text(), "150");
    EXPECT_EQ(f.LblGiacenza->text(), "50,5");
}

// The Sansificio parameter changes the captions. It has to be written and reloaded before the
// windows are built, and neither window needs to be shown for its texts to be read.
TEST_F(FinestreAcque, DidascalieDelSansificio)
{
    db().execute(QStringLiteral("UPDATE Parametri SET Sansificio = 1"));
    ContestoParametri::corrente().ricarica();
    FrmMagazzinoGasolio f;
    EXPECT_EQ(f.windowTitle(), "Gestione Magazzino Esano");
    EXPECT_EQ(f.CmdCarico->text(), "Carica Esano");
    FrmCaricaGasolio c;
    EXPECT_EQ(c.windowTitle(), " CARICA ");
}

// The balance exists either as a sub-window of the main window or as a modal dialog. Opening it
// with MODALE while the sub-window is there must end with neither of them left.
TEST_F(FinestreAcque, AperturaModaleSopraLaSottofinestra)
{
    QMainWindow principale;
    auto *area = new QMdiArea(&principale);
    principale.setCentralWidget(area);
    principale.resize(1366, 768);
    principale.show();
    FrmAcqueReflue::Comando(&principale, QString());
    // A QPointer becomes null when its object is destroyed, so it can be tested after the
    // sub-window has gone; a plain pointer would dangle.
    QPointer<FrmAcqueReflue> sotto = FrmAcqueReflue::aperta();
    ASSERT_TRUE(sotto);
    EXPECT_TRUE(qobject_cast<QMdiSubWindow *>(sotto->parentWidget()));
    // A second opening brings the same one forward.
    FrmAcqueReflue::Comando(&principale, QString());
    EXPECT_EQ(FrmAcqueReflue::aperta(), sotto.data());
    // Noted inside the callback because the modal window no longer exists once Comando returns.
    bool vista = false;
    auto attesa = AttesaModale::su<FrmAcqueReflue>([&](FrmAcqueReflue *f) {
        vista = !qobject_cast<QMdiSubWindow *>(f->parentWidget()) && f->isModal();
        f->CmdChiudi->click();
    });
    FrmAcqueReflue::Comando(&principale, QStringLiteral("MODALE"));
    // Objects released with deleteLater are destroyed only when their event is handled. No event
    // loop runs here, so the events are delivered by hand before the pointer is checked.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(attesa->eseguita());
    EXPECT_TRUE(vista);
    EXPECT_FALSE(sotto);
    EXPECT_FALSE(FrmAcqueReflue::aperta());
}

// The customer box searches by code or by the start of a name (a quote is a plain character)
// and leaving it takes the listed customer; the parcel box lists the customer's parcels by the
// start of their alias.
TEST_F(FinestreAcque, RicercaClienteETerrenoPerAlias)
{
    // The doubled quote is SQL's way of writing one, so the stored name is L'ULIVO SRL.
    db().execute(QStringLiteral("INSERT INTO \"Clienti Esterni\" (Codice, RagioneS) VALUES "
                                "(7, 'L''ULIVO SRL')"));
    // Customers 5 and 7 both have an alias beginning with VIGN, so a search that ignored the
    // customer would find two parcels instead of one.
    for (const auto &[id, cliente, alias] :
         {std::tuple{1, 5, "VIGNA ALTA"}, std::tuple{2, 5, "BOSCO"}, std::tuple{3, 7, "VIGNETO"}})
        db().execute(QStringLiteral("INSERT INTO Catasto (ID, TipoProprietario, IDProprietario, "
                                    "Comune, Localita, Alias, Superficie, CapAssorbimento) VALUES "
                                    "(?, 3, ?, 'ROMA', ?, ?, 1, 50)"),
                     {id, cliente, QString::fromLatin1(alias), QString::fromLatin1(alias)});
    FrmDDTScaricoAcqueReflue d;
    d.apriNuovo(DDTAcqueReflue::proponi(db(), false, {}, QDate(2016, 11, 20), {}));
    d.show();
    // The customer is taken when its box loses the focus, and focus events are delivered only in
    // an active window.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&d));
    struct Caso
    {
        const char *digitato;
        const char *codice;
        const char *nome;
    };
    // One case by code, one by the start of a name and one with a quote in it. The last must leave
    // customer 7 selected, because the parcel search that follows depends on it.
    const Caso casi[] = {{"5", "5", "ROSSI"}, {"RO", "5", "ROSSI"}, {"L'U", "7", "L'ULIVO SRL"}};
    for (const Caso &c : casi) {
        SCOPED_TRACE(c.digitato);
        d.txtcodice->setFocus();
        d.txtcodice->clear();
        QTest::keyClicks(d.txtcodice, QString::fromUtf8(c.digitato));
        d.TxtQta->setFocus();
        // Lets events still queued after the change of focus run before the boxes are read.
        QTest::qWait(10);
        EXPECT_EQ(d.txtcodice->text(), QString::fromUtf8(c.codice));
        EXPECT_EQ(d.TxtRagioneS->text(), QString::fromUtf8(c.nome));
    }
    // Customer 7: its parcels whose alias begins with what is typed.
    d.txtTerreno->setFocus();
    QTest::keyClicks(d.txtTerreno->lineEdit(), QStringLiteral("VIGN"));
    // Two entries are entry 0 and the single match: VIGNETO of customer 7, without VIGNA ALTA of
    // customer 5.
    ASSERT_EQ(d.txtTerreno->count(), 2);
    EXPECT_EQ(d.txtTerreno->itemText(1), QStringLiteral("ROMA - VIGNETO"));
    d.txtTerreno->setCurrentIndex(1);
    Q_EMIT d.txtTerreno->activated(1);
    EXPECT_EQ(d.txtSuperficie->text(), QStringLiteral("1"));
    // Changing the customer changes the parcels searched: customer 5 also has PIANA and VIGNA
    // ALTA, yet BO must leave BOSCO alone.
    d.txtcodice->setFocus();
    d.txtcodice->setText(QStringLiteral("5"));
    d.TxtQta->setFocus();
    d.txtTerreno->lineEdit()->clear();
    QTest::keyClicks(d.txtTerreno->lineEdit(), QStringLiteral("BO"));
    ASSERT_EQ(d.txtTerreno->count(), 2);
    EXPECT_EQ(d.txtTerreno->itemText(1), QStringLiteral("ROMA - BOSCO"));
    a.messaggi.pulisci();
}

// Customer 0 is the mill's own row: without it a document for customer 0 is refused.
TEST_F(FinestreAcque, ClienteZeroSoloConLaRigaDelFrantoio)
{
    // The order matters: the fixture already holds row 0, so the first pass deletes it and the
    // second can insert it again without a duplicate code.
    for (const bool rigaFrantoio : {false, true}) {
        SCOPED_TRACE(rigaFrantoio);
        if (!rigaFrantoio)
            db().execute(QStringLiteral("DELETE FROM \"Clienti Esterni\" WHERE Codice = 0"));
        else
            db().execute(QStringLiteral("INSERT INTO \"Clienti Esterni\" (Codice, RagioneS) "
                                        "VALUES (0, 'FRANTOIO')"));
        FrmDDTScaricoAcqueReflue d;
        d.apriNuovo(DDTAcqueReflue::proponi(db(), false, {}, QDate(2016, 11, 20), {}));
        EXPECT_EQ(d.txtcodice->text(), QStringLiteral("0"));
        d.TxtQta->setText(QStringLiteral("10"));
        // The mill's parcel 101 is offered in both passes, so the missing customer row is the only
        // difference between them.
        scegliTerreno(&d);
        EXPECT_EQ(d.Salva(), rigaFrantoio);
        EXPECT_EQ(a.messaggi.contiene(QStringLiteral("Cliente non trovato")), !rigaFrantoio);
        // Otherwise the refusal of the first pass would still be found in the second, which
        // expects no such message.
        a.messaggi.pulisci();
        EXPECT_EQ(db().scalar(QStringLiteral("SELECT COUNT(*) FROM DDTScaricoAcqueReflue")).toInt(),
                  rigaFrantoio ? 1 : 0);
    }
}

// A stored document's number is corrected in its series: a number another document holds is
// refused with nothing written, a free one is stored with the row.
TEST_F(FinestreAcque, CorrezioneDelNumeroDiUnDocumentoArchiviato)
{
    for (int n : {1, 2})
        db().execute(QStringLiteral("INSERT INTO DDTScaricoAcqueReflue (ID, NDDT, Data, "
                                    "IdClienteEsterno, DescrizioneMerci, UM, Quantita, Causale, "
                                    "TrasportoAMezzo, ScaricoStoccaggio, InvioVascaStoccaggio) "
                                    "VALUES (?, ?, '2016-11-12', 5, 'ACQUE', 'hl', 10, 'C', "
                                    "'MITTENTE', 0, 0)"),
                     {n, n});
    FrmDDTScaricoAcqueReflue d;
    ASSERT_TRUE(d.apriArchiviato(2));
    EXPECT_EQ(d.TxtNddt->text(), QStringLiteral("2"));
    EXPECT_EQ(d.txtcodice->text(), QStringLiteral("5"));
    // Number and quantity are changed together, so the refusal can be seen to hold back the whole
    // row: it must still read 2 and 10.
    d.TxtNddt->setText(QStringLiteral("1"));
    d.TxtQta->setText(QStringLiteral("20"));
    scegliTerreno(&d);
    EXPECT_FALSE(d.Salva());
    EXPECT_FALSE(a.messaggi.testi_mostrati().isEmpty());
    a.messaggi.pulisci();
    // Reads the table at each call and not the window, whose boxes keep the refused values.
    const auto riga = [&](const char *campo) {
        return db().scalar(
            QStringLiteral("SELECT %1 FROM DDTScaricoAcqueReflue WHERE ID = 2").arg(campo));
    };
    EXPECT_EQ(riga("NDDT").toInt(), 2);
    EXPECT_EQ(riga("Quantita").toDouble(), 10);
    // Number 3 is free, but moving 2 to 3 leaves a gap at 2, hence the question. The 20 typed
    // before the refusal is still in its box and is stored now.
    d.TxtNddt->setText(QStringLiteral("3"));
    a.messaggi.rispondiSi();
    EXPECT_TRUE(d.Salva());
    EXPECT_TRUE(a.messaggi.contiene(QStringLiteral("Correggendo il numero 2 in 3 il numero 2 resta "
                                                   "senza documento. Continuare?")));
    EXPECT_EQ(riga("NDDT").toInt(), 3);
    EXPECT_EQ(riga("Quantita").toDouble(), 20);
    EXPECT_EQ(riga("IdClienteEsterno").toInt(), 5);
    // Gone meanwhile: said, nothing written.
    db().execute(QStringLiteral("DELETE FROM DDTScaricoAcqueReflue WHERE ID = 2"));
    EXPECT_FALSE(d.Salva());
    EXPECT_TRUE(a.messaggi.contiene(QStringLiteral("Il documento non è più in archivio.")));
    // The remaining row is document 1: saving a deleted document must not insert it again.
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT COUNT(*) FROM DDTScaricoAcqueReflue")).toInt(), 1);
}

} // namespace

namespace {

// Each window as the user meets it, on a 1366x768 screen.
TEST_F(FinestreAcque, FinestreEntranoNelloSchermo)
{
    // The windows are built on the fixture's data and measured only after show(), when their
    // layouts have taken effect.
    FrmDDTScaricoAcqueReflue d;
    d.apriNuovo(DDTAcqueReflue::proponi(db(), false, {}, QDate(2016, 11, 20), {}));
    FrmMagazzinoGasolio g;
    FrmElencoDDTAcqueReflue e({AcqueReflue::Selezione::Stoccaggio, {}});
    FrmAcqueReflue b;
    const std::pair<QWidget *, const char *> finestre[] = {
        {&d, "documento"}, {&g, "gasolio"}, {&e, "elenco"}, {&b, "bilancio"}};
    for (const auto &[w, nome] : finestre) {
        SCOPED_TRACE(nome);
        w->show();
        // frameGeometry() includes the window's frame, which size() would leave out. The height
        // limit is 28 pixels below the full 768.
        const QSize s = w->frameGeometry().size();
        EXPECT_LE(s.width(), 1366);
        EXPECT_LE(s.height(), 740);
        fotografa(w, QString::fromLatin1(nome));
    }
}

} // namespace
