// The tank operations and ledger windows, offscreen: the list -> Nuovo -> transfer -> OK, the
// tank buttons' quantity, Annulla, a category change from the boxes, an operation deleted
// meanwhile, and the ledger's header, footers and date check.
#include "SupportoPosture.h"
#include "registries/ArchivioAnagrafiche.h"
#include "support/AttesaModale.h"

#include "foundation/Globali.h"
#include "foundation/Parametri.h"
#include "foundation/db/DataSource.h"
#include "tanks/RegistroPostura.h"
#include "tanks/ui/FrmOperazioniPosture.h"
#include "tanks/ui/FrmOperazioniPostureEdit.h"
#include "tanks/ui/FrmPosturaContenuto.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// The chooser as the tank buttons see it: records what it was asked and answers from a queue.
struct SceltaProva
{
    struct Chiamata
    {
        // The quantity as it was when the chooser was called, copied out of the reference.
        qint32 qta;
        qint32 modalita;
    };
    std::vector<Chiamata> chiamate;
    // Answers are taken from the front, one for each call. When none is left the answer is "-1",
    // the same as a cancelled chooser.
    QStringList risposte;

    SceltaProva()
    {
        // Takes the place of the real chooser, so that a tank button opens no window. The function
        // keeps a pointer to this object, which must therefore stay where it is for as long as the
        // function is installed. It leaves `qta` unchanged, so the window keeps the quantity that
        // was typed.
        FrmOperazioniPostureEdit::impostaScelta([this](qint32 &qta, qint32 modalita, QWidget *) {
            chiamate.push_back({qta, modalita});
            return risposte.isEmpty() ? QStringLiteral("-1") : risposte.takeFirst();
        });
    }
    // Removes the function before the object it points to is gone; otherwise a later click on a
    // tank button would call into a destroyed object.
    ~SceltaProva() { FrmOperazioniPostureEdit::impostaScelta({}); }
};

class FinestreOperazioni : public ::testing::Test
{
protected:
    FinestreOperazioni()
    {
        // Set before any window is built, because a new operation takes its date from it: the edit
        // window shows 02/11/2016.
        GLOBALI::stato().DataLavoro = QDate(2016, 11, 2);
        auto &db = archivio.db();
        // Tank 3 brings two separate figures: 1000 is the content its ledger starts from, and
        // 840.5 is the stock the operation window goes by. Tank 7 starts empty and holds a
        // different type of oil, so that a transfer between the two has distinct old and new
        // types.
        SupportoPosture::inserisci(db,
                                   {3, "SILOS TRE", 2, "Extravergine", 1000, false, false, 840.5});
        SupportoPosture::inserisci(db, {7, "SILOS SETTE", 1, "Vergine", {}, true, true, 0});
    }

    // The stored operation in the order of the SELECT. A missing one gives an empty list, so a
    // comparison fails plainly instead of reading a row that is not there.
    QVariantList operazione(qint32 id)
    {
        db::Statement st(archivio.db(),
                         "SELECT IDPosturaS, IDPosturaC, Quantita, Causale, VecchioTipoOlio, "
                         "NuovoTipoOlio, TipoOlive, Data FROM TrasferimentoOlio WHERE ID = ?",
                         {id});
        return st.next() ? st.row() : QVariantList();
    }

    // Declared before `scelta`, so it is built first and destroyed last.
    ArchivioAnagrafiche archivio;
    SceltaProva scelta;
};

TEST_F(FinestreOperazioni, ElencoNuovoTrasferimentoOK)
{
    FrmOperazioniPosture elenco;
    elenco.show();
    // With no operations there is no current row, and -1 stands for that.
    EXPECT_EQ(elenco.idCorrente(), -1);
    // Consumed in the order of the clicks: tank 3 for the unload, then tank 7 for the load.
    scelta.risposte = {"3", "7"};
    auto attesa = AttesaModale::su<FrmOperazioniPostureEdit>([&](FrmOperazioniPostureEdit *f) {
        EXPECT_EQ(f->TxtData->text(), "02/11/2016");
        EXPECT_TRUE(f->FramePosturaScarico->isVisibleTo(f));
        // The new type of oil is asked for in a category change, not in a transfer.
        EXPECT_FALSE(f->CmbNuovoTipoOlio->isVisibleTo(f));
        QTest::keyClicks(f->TxtQuantita, "800,7"); // within the 840,5 kg tank 3 holds
        QTest::mouseClick(f->CmdPosturaS, Qt::LeftButton);
        QTest::mouseClick(f->CmdPosturaC, Qt::LeftButton);
        EXPECT_EQ(f->TxtIDPosturaS->text(), "3");
        EXPECT_EQ(f->TxtPosturaScarico->text(), "SILOS TRE Extravergine");
        EXPECT_EQ(f->TxtPosturaCarico->text(), "SILOS SETTE Vergine");
        EXPECT_FALSE(f->TxtLotto->isVisibleTo(f)); // the unload tank holds no packaged oil
        QTest::mouseClick(f->CmdOK, Qt::LeftButton);
    });
    // Does not return until the edit window has closed, so everything after this line sees the
    // finished operation.
    QTest::mouseClick(elenco.CmdNuovo, Qt::LeftButton);
    ASSERT_TRUE(attesa->eseguita());
    // The chooser is asked with the quantity in whole kilograms, unload then load.
    ASSERT_EQ(scelta.chiamate.size(), 2u);
    EXPECT_EQ(scelta.chiamate[0].qta, 801);
    EXPECT_EQ(scelta.chiamate[0].modalita, 1);
    EXPECT_EQ(scelta.chiamate[1].modalita, 0);
    // Stored in the whole kilograms the tanks keep.
    EXPECT_EQ(operazione(1), (QVariantList{3, 7, 801.0, "Trasferimento", 2, 1, 1, "2016-11-02"}));
    // The list has to reload by itself and stand on the new operation, without being reopened.
    EXPECT_EQ(elenco.DataTrasferimenti->rowCount(), 1);
    EXPECT_EQ(elenco.idCorrente(), 1);
    EXPECT_EQ(elenco.DBGrid1->model()->index(0, 7).data().toString(), "SILOS TRE");
}

TEST_F(FinestreOperazioni, QuantitaNonNumericaNonApreLaScelta)
{
    // The window is used without being shown or run as a dialog; preparaNuova alone puts it in the
    // state of a new operation.
    FrmOperazioniPostureEdit f;
    f.preparaNuova();
    f.TxtQuantita->setText("abc");
    QTest::mouseClick(f.CmdPosturaS, Qt::LeftButton);
    EXPECT_TRUE(archivio.messaggi.contiene("Quantità non valida"));
    EXPECT_TRUE(scelta.chiamate.empty());
    // A cancelled chooser leaves "-1" and an empty description.
    f.TxtQuantita->clear();
    QTest::mouseClick(f.CmdPosturaS, Qt::LeftButton);
    // at(0) is the first call ever made, which confirms that the click with "abc" made none.
    EXPECT_EQ(scelta.chiamate.at(0).qta, 0);
    EXPECT_EQ(f.TxtIDPosturaS->text(), "-1");
    EXPECT_TRUE(f.TxtPosturaScarico->text().isEmpty());
}

TEST_F(FinestreOperazioni, NuovoEAnnullaNonScriveNulla)
{
    FrmOperazioniPosture elenco;
    auto attesa = AttesaModale::su<FrmOperazioniPostureEdit>([&](FrmOperazioniPostureEdit *f) {
        // Something is entered before leaving, so that there is an operation that could have been
        // saved by mistake.
        f->TxtIDPosturaS->setText("3");
        QTest::keyClick(f, Qt::Key_Escape); // no close box: Esc leaves nothing
        EXPECT_TRUE(f->isVisible());
        QTest::mouseClick(f->CmdAnnulla, Qt::LeftButton);
    });
    QTest::mouseClick(elenco.CmdNuovo, Qt::LeftButton);
    ASSERT_TRUE(attesa->eseguita());
    EXPECT_EQ(SupportoPosture::conta(archivio.db(), "TrasferimentoOlio"), 0);
    EXPECT_EQ(elenco.DataTrasferimenti->rowCount(), 0);
}

TEST_F(FinestreOperazioni, CambioCategoriaDalleCaselle)
{
    FrmOperazioniPostureEdit f;
    f.preparaNuova();
    f.show();
    // Picking the reason rearranges the window: a category change concerns one tank, so the unload
    // frame goes and the box for the new type appears.
    f.CmbCausale->setCurrentIndex(3);
    EXPECT_EQ(f.LblPosturaScarico->text(), "Postura");
    EXPECT_FALSE(f.FramePosturaScarico->isVisibleTo(&f));
    EXPECT_TRUE(f.CmbNuovoTipoOlio->isVisibleTo(&f));
    // Typed with a leading zero on purpose: it must still be read as tank 3, the number that is
    // stored and named in the question.
    f.TxtIDPosturaS->setText("03");
    // Called directly because setText does not count as finishing the edit, so the check that
    // normally follows it would not run. It fills in the tank's whole stock and its present type
    // of oil.
    f.ValidaPosturaScarico();
    EXPECT_EQ(f.TxtQuantita->text(), "840,5");
    EXPECT_EQ(f.CmbVecchioTipoOlio->currentText(), "Extravergine");
    f.CmbNuovoTipoOlio->setCurrentIndex(f.CmbNuovoTipoOlio->findText("Lampante"));
    // OK asks for confirmation here, since it changes the tank itself and not just the list of
    // operations.
    archivio.messaggi.rispondiSi();
    QTest::mouseClick(f.CmdOK, Qt::LeftButton);
    EXPECT_TRUE(archivio.messaggi.contiene("Verrà modificata la categoria olio della postura 3"));
    EXPECT_EQ(f.risultato(), 1);
    // 840,5 is stored as 840, because an exact half goes to the even number. There is no tank to
    // load, so that field is 0. The row keeps both types, the old 2 and the new 0.
    EXPECT_EQ(operazione(1).mid(0, 6), (QVariantList{3, 0, 840.0, "Cambio Categoria", 2, 0}));
    // Saving also writes the new type on the tank; the operation alone would leave it as
    // Extravergine.
    EXPECT_EQ(archivio.db().scalar("SELECT TipoOlio FROM Posture WHERE ID = 3").toString(),
              "Lampante");
}

TEST_F(FinestreOperazioni, ModificaDiOperazioneEliminata)
{
    SupportoPosture::operazione(archivio.db(), 4, "2016-11-01", "Trasferimento", 3, 7, 100);
    FrmOperazioniPosture elenco;
    ASSERT_EQ(elenco.idCorrente(), 4);
    // The row goes after the list has read it, so the list still shows operation 4 and the button
    // has something to open.
    archivio.db().execute("DELETE FROM TrasferimentoOlio"); // another workstation
    // The operation must be looked for again in the database, not taken from the list. No modal
    // wait is set up, since the message is expected in place of the edit window.
    QTest::mouseClick(elenco.CmdModifica, Qt::LeftButton);
    EXPECT_TRUE(archivio.messaggi.contiene("Operazione non più presente in archivio"));
}

TEST_F(FinestreOperazioni, EliminaChiedeEToglieLaRiga)
{
    SupportoPosture::operazione(archivio.db(), 4, "2016-11-01", "Trasferimento", 3, 7, 100);
    // Five kilograms taken out of tank 3 with no tank to receive them, hence the 0.
    SupportoPosture::operazione(archivio.db(), 5, "2016-11-03", "Separazione Morchie", 3, 0, 5);
    FrmOperazioniPosture elenco;
    // The list opens on its first row, operation 4, so one step reaches operation 5.
    QTest::mouseClick(elenco.CmdAvanti, Qt::LeftButton);
    EXPECT_EQ(elenco.idCorrente(), 5);
    QTest::mouseClick(elenco.CmdAvanti, Qt::LeftButton); // stays on the last row
    EXPECT_EQ(elenco.idCorrente(), 5);
    // The same button is tried with both answers: No must leave the two rows alone, Yes must
    // remove one from the table and from the grid.
    archivio.messaggi.rispondiNo();
    QTest::mouseClick(elenco.CmdElimina, Qt::LeftButton);
    // Read from the last message, because the recorder keeps the earlier ones too. No is the
    // default, so a hasty Enter deletes nothing.
    EXPECT_EQ(archivio.messaggi.messaggi.back().predefinita, Messaggi::Risposta::No);
    EXPECT_EQ(SupportoPosture::conta(archivio.db(), "TrasferimentoOlio"), 2);
    archivio.messaggi.rispondiSi();
    QTest::mouseClick(elenco.CmdElimina, Qt::LeftButton);
    EXPECT_TRUE(archivio.messaggi.contiene("Eliminare il movimento corrente?"));
    EXPECT_EQ(SupportoPosture::conta(archivio.db(), "TrasferimentoOlio"), 1);
    EXPECT_EQ(elenco.DataTrasferimenti->rowCount(), 1);
}

// A transfer whose oil was sold from the tank it loaded: the delete is refused before its
// question (none is queued: one would fail the test), naming the tank and what to correct.
TEST_F(FinestreOperazioni, EliminaRifiutataPrimaDellaDomanda)
{
    SupportoPosture::operazione(archivio.db(), 4, "2016-11-01", "Trasferimento", 3, 7, 100);
    // Sells all the 100 kg that the transfer brought to tank 7, which was empty before. Without
    // the transfer its stock would be 0 - 100, and that is why the delete has to be refused.
    archivio.db().execute("INSERT INTO FattureVenditaOlio_Tab (ID, IDFattura, IDPostura, Qta) "
                          "VALUES (1, 1, 7, 100)");
    FrmOperazioniPosture elenco;
    ASSERT_EQ(elenco.idCorrente(), 4);
    QTest::mouseClick(elenco.CmdElimina, Qt::LeftButton);
    EXPECT_TRUE(archivio.messaggi.contiene("questa operazione ne toglierebbe 100 kg. L'olio che "
                                           "manca è già stato scaricato da documenti successivi: "
                                           "correggere o eliminare prima quei documenti"));
    // Both the table and the grid keep the operation after the refusal.
    EXPECT_EQ(SupportoPosture::conta(archivio.db(), "TrasferimentoOlio"), 1);
    EXPECT_EQ(elenco.DataTrasferimenti->rowCount(), 1);
}

TEST_F(FinestreOperazioni, RegistroIntestazionePiediEFiltro)
{
    // Both operations unload tank 3, so its ledger has no loads and 100 + 5 = 105 kg of unloads.
    SupportoPosture::operazione(archivio.db(), 4, "2016-11-02", "Trasferimento", 3, 7, 100);
    SupportoPosture::operazione(archivio.db(), 5, "2016-11-03", "Separazione Morchie", 3, 0, 5);
    ContestoParametri::corrente().imposta("CampagnaOlearia", "2016/2017");
    auto attesa = AttesaModale::su<FrmPosturaContenuto>([&](FrmPosturaContenuto *f) {
        EXPECT_EQ(f->windowTitle(), " Movimenti");
        EXPECT_EQ(f->LblPostura->text(), "SILOS TRE");
        EXPECT_EQ(f->LblContenutoIniziale->text(), "1000 Kg");
        EXPECT_EQ(f->LblTotEntrata->text(), "0");
        EXPECT_EQ(f->LblTotUscita->text(), "105");
        EXPECT_EQ(f->DBGrid1->model()->rowCount(), 2);
        EXPECT_EQ(f->DBGrid1->model()->index(0, 0).data().toString(), "02/11/2016");
        // Column 8 is the running balance: 1000 at the start, less 100, less 5.
        EXPECT_EQ(f->DBGrid1->model()->index(1, 8).data().toString(), "895");
        // The start is after the end: the period must be refused with a message, leaving the rows
        // already shown in place.
        f->TxtDataFrom->setText("03/11/2016");
        f->TxtDataTO->setText("02/11/2016");
        QTest::mouseClick(f->CmdApplica, Qt::LeftButton);
        EXPECT_TRUE(archivio.messaggi.contiene("Data Iniziale Maggiore Di Quella Finale!"));
        EXPECT_EQ(f->DBGrid1->model()->rowCount(), 2);
        f->TxtDataTO->setText("03/11/2016");
        QTest::mouseClick(f->CmdApplica, Qt::LeftButton);
        EXPECT_EQ(f->DBGrid1->model()->rowCount(), 1);
        // Still 895, not 995: the balance counts the 100 kg of the day before, although that row
        // is outside the period and no longer shown.
        EXPECT_EQ(f->DBGrid1->model()->index(0, 8).data().toString(), "895");
        QTest::mouseClick(f->CmdChiudi, Qt::LeftButton);
    });
    FrmPosturaContenuto::ApriVoce(nullptr, 3, MovimentiPostura::Voce::Tutti);
    EXPECT_TRUE(attesa->eseguita());
}

// A ledger of several blocks of rows over a few days: every row the grid shows, at its start,
// across blocks and at its end, and each period's rows, are those of the ledger built whole,
// with its balances.
TEST_F(FinestreOperazioni, RegistroScorreLeRigheDelRegistroIntero)
{
    auto &db = archivio.db();
    {
        // One transaction for the whole batch, which also spares a commit for each of the 230
        // inserts. The block ends it before the ledger is read.
        db::Transaction tx(db);
        // Producer 0 is put back with a known name, because the movements below refer to it.
        db.execute("DELETE FROM Produttori WHERE Codice = 0");
        SupportoPosture::riga(db, "Produttori", {"Codice", "Cognome"}, {0, "FRANTOIO"});
        // The numbers go down from 1000 while the dates go round 2, 3, 4 and 5 November, so
        // neither the order of insertion nor that of the numbers is the order of the dates. Each
        // quantity differs from the others, so two rows swapped by mistake would show.
        for (int i = 0; i < 230; ++i)
            SupportoPosture::riga(db, "Movimenti",
                                  {"NMovimento", "Data Molitura", "ClienteID", "OliveAcquistate",
                                   "Kg Olio", "IDPostura"},
                                  {1000 - i, QDate(2016, 11, 2 + i % 4), 0, 0, 10.5 + i, 3});
        tx.commit();
    }
    SupportoPosture::operazione(db, 4, "2016-11-03", "Trasferimento", 3, 7, 100);
    ContestoParametri::corrente().imposta("CampagnaOlearia", "2016/2017");
    // The reference: the whole ledger built in one go, against which the grid's rows are compared.
    // It has 231 movements, the 230 loads plus the transfer.
    const auto intero =
        RegistroPostura::Carica(db, 3, RegistroPostura::Genere::Tutti, archivio.messaggi);
    ASSERT_EQ(intero.movimenti.size(), 231u);
    // Reads a row through the model as the text a user would see, one string for all its columns,
    // so that a mismatch prints the whole row.
    const auto riga = [](QAbstractItemModel *m, int r) {
        QStringList campi;
        for (int c = 0; c < m->columnCount(); ++c)
            campi << m->index(r, c).data().toString();
        return campi.join('|');
    };
    // Lays a movement out as the grid should show it: the ISO date turned to day first, the fifth
    // column empty, and the quantity in the load or in the unload column, with the other left
    // blank. The balance closes the row.
    const auto attesa_ = [](const RegistroPostura::Movimento &m) {
        return QStringList{QDate::fromString(m.Data.toString(), Qt::ISODate).toString("dd/MM/yyyy"),
                           m.TipoMov,
                           m.Note,
                           m.ProdCliFor,
                           QString(),
                           m.Lotto,
                           m.carico ? QString::number(m.Carico) : QString(),
                           m.carico ? QString() : QString::number(m.Scarico),
                           QString::number(m.Quantita)}
            .join('|');
    };
    auto attesa = AttesaModale::su<FrmPosturaContenuto>([&](FrmPosturaContenuto *f) {
        QAbstractItemModel *m = f->DBGrid1->model();
        EXPECT_EQ(f->LblTotEntrata->text(), QString::number(intero.TotaleEntrata));
        EXPECT_EQ(f->LblTotUscita->text(), "100");
        ASSERT_EQ(m->rowCount(), 231);
        // The last row is asked for first, then the first one, then those on either side of 64 and
        // two further on. Rows must come out right in whatever order they are read, not just when
        // scrolling down.
        for (int r : {230, 0, 63, 64, 65, 129, 200})
            EXPECT_EQ(riga(m, r), attesa_(intero.movimenti[size_t(r)])) << r;
        f->TxtDataFrom->setText("03/11/2016");
        f->TxtDataTO->setText("04/11/2016");
        QTest::mouseClick(f->CmdApplica, Qt::LeftButton);
        QStringList periodo;
        for (const auto &mov : intero.movimenti)
            if (mov.Data.toString() >= "2016-11-03" && mov.Data.toString() <= "2016-11-04")
                periodo << attesa_(mov);
        QStringList righe;
        for (int r = 0; r < m->rowCount(); ++r)
            righe << riga(m, r);
        // Comparing the two lists whole checks the number of rows, their order and their balances
        // together. The expected balances come from the full ledger, so those shown for a period
        // must include what happened before it.
        EXPECT_EQ(righe, periodo);
        QTest::mouseClick(f->CmdChiudi, Qt::LeftButton);
    });
    FrmPosturaContenuto::ApriVoce(nullptr, 3, MovimentiPostura::Voce::Tutti);
    EXPECT_TRUE(attesa->eseguita());
}

} // namespace
