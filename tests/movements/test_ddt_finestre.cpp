/*
 * Operates the two windows for oil withdrawal documents with simulated keys and clicks, then
 * checks the screen, the messages and the stored rows. FrmDDTRitiro issues a document from the
 * current lot, or from custody carried over from the last season, and FrmArchivioDDTScaricoOlio
 * browses, edits and deletes stored ones. The windows work on the archive open in the process and
 * on its ContestoLotto, while the tests prepare and read data through the separate connection of
 * ArchivioDDT. Message boxes and input requests are answered by MessaggiScriptati, so an answer
 * has to be queued before the click that needs it.
 */
#include "ArchivioDDT.h"
#include "support/AttesaModale.h"
#include "support/MessaggiScriptati.h"
#include "support/Scatti.h"

#include "foundation/ArchivioAperto.h"
#include "foundation/Globali.h"
#include "foundation/INI_File.h"
#include "foundation/Parametri.h"
#include "lots/ContestoLotto.h"
#include "movements/ArchivioDDTScarico.h"
#include "movements/MovimentiLotto.h"
#include "movements/ui/FrmArchivioDDTScaricoOlio.h"
#include "movements/ui/FrmDDTRitiro.h"
#include "movements/ui/ModelloLottiDDT.h"
#include "tanks/CustodiaRiportata.h"
#include "tanks/ui/FrmSelezionaPostura.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>
#include <memory>
#include <tuple>

namespace {

// The season archive open in the process; producer 7 with two milled lots of 100 kg (1 and 3
// November) and lot 1 current on the desk's context.
class DDTFinestreTest : public ::testing::Test
{
protected:
    // The order counts: what is left of an earlier archive is closed, the new one is filled, then
    // opened, and only then are the parameters and the context taken. Rows written later are not
    // in the context's list until it is refreshed.
    void SetUp() override
    {
        ArchivioAperto::corrente().chiudi();
        GLOBALI::reimposta();
        auto &stato = GLOBALI::stato();
        stato.PercorsoArchivi = archivio.cartellaArchivi();
        stato.PercorsoProgramma = archivio.percorso() + QLatin1Char('/');
        stato.DataLavoro = QDate(2024, 11, 15);
        for (int n = 1; n <= 2; ++n) {
            ArchivioDDT::Lotto l;
            l.nMovimento = n;
            l.custodia = 100;
            l.molitura = QDate(2024, 11, n == 1 ? 1 : 3);
            l.pesata = n;
            archivio.lotto(l);
        }
        auto &d = archivio.db();
        d.execute(QStringLiteral("DELETE FROM Produttori WHERE Codice = 7"));
        d.execute(QStringLiteral("INSERT INTO Produttori (Codice, Cognome, Nome, "
                                 "DestinazioneMerci) VALUES (7, 'ROSSI', 'MARIO', 'VIA ROMA 1')"));
        // Switches off immediate invoicing of milling and pomace. It is written before the archive
        // is opened so that the parameters read afterwards hold these values.
        d.execute(QStringLiteral("UPDATE Parametri SET FatturaMolituraImmediata = 0, "
                                 "AutofatturaSansaImmediata = 0"));
        ArchivioAperto::corrente().apri(
            db::Database::open(archivio.archivioCampagna()),
            {QStringLiteral("TORCHIVAR"), QStringLiteral("torchivar.tvr")});
        ContestoParametri::corrente().ricarica();
        // The context exists only while the archive is open. The fixture borrows it and must not
        // use it after closing.
        contesto = ContestoLotto::corrente();
        ASSERT_NE(contesto, nullptr);
        ASSERT_TRUE(contesto->scegliProduttore(7));
        // Choosing a producer makes its newest lot current, which is lot 2 here, so the tests have
        // to move to lot 1 explicitly.
        ASSERT_TRUE(contesto->trova(1));
    }
    // The archive and the globals outlive the fixture, so both are reset here, before the members
    // with the archive's files are destroyed.
    void TearDown() override
    {
        ArchivioAperto::corrente().chiudi();
        GLOBALI::reimposta();
    }

    // Sends this document's printing straight to the given port. The tests pass a file path: a
    // file in an existing folder lets the printing succeed, one in a missing folder makes it fail.
    void stampante(const QString &porta)
    {
        archivio.scrivi(QStringLiteral("Stampanti.ini"),
                        QStringLiteral("[CAT0:DDT_RITIRO_OLIO]\r\nTIPOSTAMPA=DIRETTA\r\n"
                                       "STAMPANTE=%1\r\n")
                            .arg(porta)
                            .toUtf8());
    }
    // Reads what the windows remember between one opening and the next. A key that was never
    // written comes back empty, and the tests use that to prove that nothing was saved.
    QString ini(const char *chiave)
    {
        return INI_File::LeggiINI(QStringLiteral("VARIE"), QString::fromLatin1(chiave),
                                  QStringLiteral("Config.ini"));
    }

    // Stays open beside the connection the windows use, so what is read through it has really been
    // committed.
    ArchivioDDT archivio;
    MessaggiScriptati messaggi;
    ContestoLotto *contesto = nullptr;
};

TEST_F(DDTFinestreTest, QuantitaRipartitaEOkSalvaEChiude)
{
    // The empty second argument leaves the date free. A test below passes a date and finds the box
    // locked.
    FrmDDTRitiro w(*contesto, QString());
    ASSERT_TRUE(w.pronta());
    w.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
    EXPECT_EQ(w.TxtNddt->text(), QStringLiteral("1"));
    // The proposal is the custody of the current lot alone, not the 200 kg that the producer has
    // in both lots.
    EXPECT_EQ(w.txtOLIO->text(), QStringLiteral("100"));
    EXPECT_EQ(w.TxtDestinazione->text(), QStringLiteral("VIA ROMA 1"));
    EXPECT_EQ(w.TxtNColli->maxLength(), 50);
    EXPECT_EQ(w.txtAspettoBeni->maxLength(), 50);

    w.txtOLIO->setFocus();
    // Without the selection the digits would be added to the proposed 100 instead of replacing it.
    w.txtOLIO->selectAll();
    QTest::keyClicks(w.txtOLIO, QStringLiteral("150"));
    EXPECT_TRUE(w.FrameScarico->isVisible());
    // A reference to the model's own rows: the checks further down read the values as they are
    // then, without asking for the list again.
    const auto &lotti = w.modello()->lotti();
    ASSERT_EQ(lotti.size(), 2u);
    // The quantity is spread in list order, filling each lot up to its custody: 100 from lot 1,
    // then the remaining 50 of the 150 from lot 2.
    EXPECT_DOUBLE_EQ(lotti[0].daScaricare, 100);
    EXPECT_DOUBLE_EQ(lotti[1].daScaricare, 50);

    // A cell above its lot's custody is refused and keeps its value.
    EXPECT_FALSE(w.modello()->setData(w.modello()->index(1, ModelloLottiDDT::DaScaricare),
                                      QStringLiteral("120")));
    EXPECT_TRUE(messaggi.contiene(QStringLiteral("Quantità inserita maggiore del C/Deposito")));
    EXPECT_DOUBLE_EQ(lotti[1].daScaricare, 50);
    // Only the quantity to unload may be typed. The custody is the limit it is checked against, so
    // its cell is read-only.
    EXPECT_FALSE(w.modello()->flags(w.modello()->index(1, ModelloLottiDDT::CDeposito)) &
                 Qt::ItemIsEditable);

    w.TxtCausale->setText(QStringLiteral("RESO C/DEPOSITO"));
    QTest::mouseClick(w.CmdOk, Qt::LeftButton);
    EXPECT_EQ(w.result(), QDialog::Accepted);
    EXPECT_FALSE(w.isVisible());
    auto &d = archivio.db();
    EXPECT_DOUBLE_EQ(d.scalar(QStringLiteral("SELECT OLIO FROM DDTSCARICO")).toDouble(), 150);
    // One unloading row for each lot that gave oil, under a single document of 150 kg. Lot 2 is
    // left with 100 - 50 = 50.
    EXPECT_EQ(archivio.conta(QStringLiteral("SELECT COUNT(*) FROM Movimenti_Scarico")), 2);
    EXPECT_DOUBLE_EQ(archivio.lotto(2, QStringLiteral("CDEPOSITO")).toDouble(), 50);
    // The reason is remembered when the document is saved, to be offered the next time.
    EXPECT_EQ(ini("DDTRITIROOLIO_CASUALETRASPORTO"), QStringLiteral("RESO C/DEPOSITO"));
    // Nothing printed: the last printed document is not touched.
    EXPECT_TRUE(ini("ULTIMO_N_DDTSCARICOOLIO").isEmpty());
    // The context keeps its current lot, read again.
    EXPECT_EQ(contesto->nMovimento(), 1);
    // Lot 1 gave all its oil and its state changed in the archive. The context must show the new
    // state although nobody in the test asked it to read again.
    EXPECT_EQ(contesto->campo(QStringLiteral("Stato")).toString(), QStringLiteral("SCARICATO"));
}

// A number typed past the series' next one is asked about, default No: nothing is stored and the
// box offers the next number, which, left alone, is stored without a question.
TEST_F(DDTFinestreTest, NumeroDigitatoOltreIlProssimoChiede)
{
    FrmDDTRitiro w(*contesto, QString());
    ASSERT_TRUE(w.pronta());
    w.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
    w.txtOLIO->setFocus();
    w.txtOLIO->selectAll();
    QTest::keyClicks(w.txtOLIO, QStringLiteral("150"));
    w.TxtCausale->setText(QStringLiteral("RESO C/DEPOSITO"));
    w.TxtNddt->setText(QStringLiteral("3"));

    // Queued first because the click does not return until the question has been answered.
    messaggi.rispondiNo();
    QTest::mouseClick(w.CmdOk, Qt::LeftButton);
    EXPECT_TRUE(messaggi.contiene(QStringLiteral("Il prossimo numero è 1: iniziando da 3 i numeri "
                                                 "1–2 restano senza documento. Continuare?")));
    // Pressing Enter without reading must not leave a gap in the numbers, so the default answer is
    // checked as well as the text.
    EXPECT_EQ(messaggi.messaggi.back().predefinita, Messaggi::Risposta::No);
    EXPECT_TRUE(w.isVisible());
    // After a No the window stays open with the next free number already in the box, and the two
    // counts below show that neither the document nor its rows were begun.
    EXPECT_EQ(w.TxtNddt->text(), QStringLiteral("1"));
    EXPECT_EQ(archivio.conta(QStringLiteral("SELECT COUNT(*) FROM DDTSCARICO")), 0);
    EXPECT_EQ(archivio.conta(QStringLiteral("SELECT COUNT(*) FROM Movimenti_Scarico")), 0);
    fotografa(&w, QStringLiteral("FrmDDTRitiro_numero_offerto"));

    // No answer is queued this time: the number is now the expected one, and the document goes in
    // as number 1.
    QTest::mouseClick(w.CmdOk, Qt::LeftButton);
    EXPECT_EQ(w.result(), QDialog::Accepted);
    EXPECT_EQ(archivio.conta(QStringLiteral("SELECT COUNT(*) FROM DDTSCARICO WHERE NDDT = 1")), 1);
}

// The current lot keeps custody oil and has no custody receipt: the tank chooser comes before
// anything is stored, and cancelling it stores nothing (not even the reason) and leaves the
// window open with what was typed.
TEST_F(DDTFinestreTest, PosturaAnnullataNonSalvaNullaELaFinestraRestaAperta)
{
    FrmDDTRitiro w(*contesto, QString());
    ASSERT_TRUE(w.pronta());
    w.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
    w.txtOLIO->setFocus();
    w.txtOLIO->selectAll();
    // 40 of the 100 kg leaves 60 in the current lot. The 150 typed in the tests above would empty
    // it.
    QTest::keyClicks(w.txtOLIO, QStringLiteral("40"));
    w.TxtCausale->setText(QStringLiteral("RESO"));

    // Starts at a value no quantity can have, so a chooser that never opened cannot be taken for a
    // proposal.
    qint32 proposta = -1;
    // Set up before the click, because the chooser is modal and the click returns only after it
    // closes. The function runs while it is open, notes the proposal and cancels.
    auto attesa = AttesaModale::su<FrmSelezionaPostura>([&](FrmSelezionaPostura *f) {
        proposta = f->quantita();
        QTest::mouseClick(f->CmdAnnulla, Qt::LeftButton);
    });
    QTest::mouseClick(w.CmdOk, Qt::LeftButton);
    // If the chooser had not appeared, the checks that nothing was stored could pass for the wrong
    // reason.
    ASSERT_TRUE(attesa->eseguita());
    EXPECT_EQ(proposta, 60); // the custody the lot keeps

    EXPECT_TRUE(w.isVisible());
    EXPECT_NE(w.result(), QDialog::Accepted);
    EXPECT_EQ(w.txtOLIO->text(), QStringLiteral("40"));
    EXPECT_EQ(w.TxtNddt->text(), QStringLiteral("1"));
    // The document, its rows, the lot's custody, its receipt number and its state are all checked,
    // so a save that stopped halfway would show in at least one of them.
    EXPECT_EQ(archivio.conta(QStringLiteral("SELECT COUNT(*) FROM DDTSCARICO")), 0);
    EXPECT_EQ(archivio.conta(QStringLiteral("SELECT COUNT(*) FROM Movimenti_Scarico")), 0);
    EXPECT_DOUBLE_EQ(archivio.lotto(1, QStringLiteral("CDEPOSITO")).toDouble(), 100);
    EXPECT_TRUE(archivio.lotto(1, QStringLiteral("NBollettaCDeposito")).isNull());
    EXPECT_EQ(archivio.lotto(1, QStringLiteral("Stato")).toString(), QStringLiteral("MOLITO"));
    EXPECT_TRUE(ini("DDTRITIROOLIO_CASUALETRASPORTO").isEmpty());
}

TEST_F(DDTFinestreTest, NumeroEDataNonValidiTengonoIlFuoco)
{
    FrmDDTRitiro w(*contesto, QString());
    w.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
    w.TxtNddt->setFocus();
    // Putting text in the box checks nothing yet: the check comes when the focus leaves it, which
    // is why each case then moves to the reason.
    w.TxtNddt->setText(QStringLiteral("0"));
    w.TxtCausale->setFocus();
    // The focus may come back through a queued event, so the queue has to be emptied before asking
    // where the focus is.
    QCoreApplication::processEvents();
    EXPECT_TRUE(messaggi.contiene(
        QStringLiteral("Il campo \"Numero\" non accetta numeri minori di 1: correggere \"0\".")));
    EXPECT_TRUE(w.TxtNddt->hasFocus());
    // A number followed by letters is refused too, never read as the number it begins with.
    w.TxtNddt->setText(QStringLiteral("12a"));
    w.TxtCausale->setFocus();
    QCoreApplication::processEvents();
    EXPECT_TRUE(messaggi.contiene(QStringLiteral("correggere \"12a\"")));
    EXPECT_TRUE(w.TxtNddt->hasFocus());
    // 3 is a valid number, so the focus may move on to the date and the next check concerns only
    // that.
    w.TxtNddt->setText(QStringLiteral("3"));
    w.Txtdata->setFocus();
    // November has 30 days. The text has the right form, so only a check against the calendar can
    // refuse it.
    w.Txtdata->setText(QStringLiteral("31/11/2024"));
    w.TxtCausale->setFocus();
    QCoreApplication::processEvents();
    EXPECT_TRUE(messaggi.contiene(QStringLiteral("Data del documento non valida")));
    EXPECT_TRUE(w.Txtdata->hasFocus());
}

TEST_F(DDTFinestreTest, StampaFallitaLasciaIlDocumentoSalvatoEDiceDiRistamparlo)
{
    // The folder "manca" is not there, so the port cannot be opened and the printing fails after
    // the document has been stored.
    stampante(archivio.file(QStringLiteral("manca/porta")));
    FrmDDTRitiro w(*contesto, QString());
    w.show();
    w.TxtCausale->setText(QStringLiteral("RESO"));
    // F12 saves and prints in one go, while OK only saves.
    QTest::keyClick(&w, Qt::Key_F12);
    EXPECT_TRUE(messaggi.contiene(
        QStringLiteral("DDT salvato in archivio ma non stampato: ristamparlo dall'archivio.")));
    messaggi.pulisci(); // the print engine's own reason
    // A failed print does not undo the save: the window closes as accepted and one document is
    // stored. The number of the last printed one stays empty, because nothing came out.
    EXPECT_EQ(w.result(), QDialog::Accepted);
    EXPECT_EQ(archivio.conta(QStringLiteral("SELECT COUNT(*) FROM DDTSCARICO")), 1);
    EXPECT_TRUE(ini("ULTIMO_N_DDTSCARICOOLIO").isEmpty());
}

TEST_F(DDTFinestreTest, StampaRiuscitaRicordaLUltimoStampato)
{
    // Here the folder exists, so the printer's output ends up in a plain file whose presence can
    // be checked.
    stampante(archivio.file(QStringLiteral("porta")));
    // With a date passed in, the document belongs to that day: the date cannot be edited and the
    // cancel button is disabled.
    FrmDDTRitiro w(*contesto, QStringLiteral("14/11/2024"));
    EXPECT_FALSE(w.Txtdata->isEnabled());
    EXPECT_FALSE(w.cmbannulla->isEnabled());
    w.show();
    w.TxtCausale->setText(QStringLiteral("RESO"));
    QTest::keyClick(&w, Qt::Key_F12);
    EXPECT_EQ(w.result(), QDialog::Accepted);
    EXPECT_TRUE(QFile::exists(archivio.file(QStringLiteral("porta"))));
    // Number and date are remembered together, and only after a print that succeeded. The date is
    // the one passed in, not the working date of 15 November.
    EXPECT_EQ(ini("ULTIMO_N_DDTSCARICOOLIO"), QStringLiteral("1"));
    EXPECT_EQ(ini("ULTIMA_DATA_DDTSCARICOOLIO"), QStringLiteral("14/11/2024"));
    // Opened with a fixed date, the window stores the lot's row marked as an immediate withdrawal.
    EXPECT_EQ(archivio.conta(QStringLiteral("SELECT RITIROIMMEDIATO FROM Movimenti_Scarico")), 1);
}

// From the desk's current lot, milled as Extravergine: the goods are named after its category
// and only the producer's lots of that category are offered.
TEST_F(DDTFinestreTest, TipoOlioDelLottoCorrenteDaiLaMerceEILotti)
{
    auto &d = archivio.db();
    d.execute(QStringLiteral("DELETE FROM CategorieOlio"));
    d.execute(QStringLiteral("INSERT INTO CategorieOlio (Id, Descrizione, Frantoio, Sansificio) "
                             "VALUES (1, 'Vergine', 1, 0), (2, 'Extravergine', 1, 0), "
                             "(0, 'Lampante', 1, 0)"));
    // Changes both lots of the fixture, so that lot 3, added next with category 1, is the only one
    // of another kind.
    d.execute(QStringLiteral("UPDATE Movimenti SET TipoOlio = 2, TipoOlioDesc = 'Extravergine'"));
    ArchivioDDT::Lotto vergine;
    vergine.nMovimento = 3;
    vergine.custodia = 70;
    vergine.tipoOlio = 1;
    archivio.lotto(vergine);
    // The list was read in SetUp, before the categories and lot 3 were written. The window takes
    // the oil type from the current lot, so the context has to be refreshed first.
    contesto->aggiorna();
    ASSERT_TRUE(contesto->trova(1));

    FrmDDTRitiro w(*contesto, QString());
    ASSERT_TRUE(w.pronta());
    EXPECT_EQ(w.CmbTipoOlio->text(), QStringLiteral("OLIO DI OLIVA EXTRAVERGINE"));
    // Lot 3 has 70 kg in custody and the same producer, yet it is left out: one document carries
    // oil of one category.
    ASSERT_EQ(w.modello()->lotti().size(), 2u);
    EXPECT_EQ(w.modello()->lotti()[0].nMovimento, 1);
    EXPECT_EQ(w.modello()->lotti()[1].nMovimento, 2);
}

TEST_F(DDTFinestreTest, LottoSenzaCustodiaNonApre)
{
    archivio.db().execute(
        QStringLiteral("UPDATE Movimenti SET CDEPOSITO = 0 WHERE NMovimento = 1"));
    // The custody was changed directly in the archive, so without this reading the context would
    // still show 100.
    contesto->rileggiCorrente();
    // When no document can be made, Crea gives a message and returns null, so the caller has no
    // window to show.
    EXPECT_EQ(FrmDDTRitiro::Crea(nullptr, QString()), nullptr);
    EXPECT_TRUE(messaggi.contiene(QStringLiteral("Impossibile emettere il ddt di scarico")));
}

TEST_F(DDTFinestreTest, ArchivioScorreEEliminaDopoLaConferma)
{
    // ID and number differ on purpose: the document with ID 1 is number 4 and the later of the
    // two, so opening it must give the second place.
    archivio.db().execute(
        QStringLiteral("INSERT INTO DDTSCARICO (ID, NDDT, Data, IDPRODUTTORE, OLIO) VALUES "
                       "(1, 4, '2024-11-10', '7', 30), (2, 2, '2024-11-05', '7', 20)"));
    archivio.db().execute(QStringLiteral(
        "INSERT INTO Movimenti_Scarico (NMovimento, Olio, NDDT, DocumentoID, TipoDocumento) "
        "VALUES (1, 30, 4, 1, 'DDT')"));
    // An identifier that matches no document gives a message and no window, instead of opening on
    // some other one.
    EXPECT_EQ(FrmArchivioDDTScaricoOlio::Crea(nullptr, QStringLiteral("99")), nullptr);
    EXPECT_TRUE(messaggi.contiene(QStringLiteral("Impossibile aprire il ddt associato")));

    // The window has no parent, so the test owns it. The argument is the document's ID, and the
    // number box then shows 4.
    std::unique_ptr<QWidget> finestra(
        FrmArchivioDDTScaricoOlio::Crea(nullptr, QStringLiteral("1")));
    auto *w = static_cast<FrmArchivioDDTScaricoOlio *>(finestra.get());
    ASSERT_NE(w, nullptr);
    w->show();
    EXPECT_EQ(w->LblCurrentRecord->text(), QStringLiteral("Ddt 2 di 2"));
    EXPECT_EQ(w->TxtNddt->text(), QStringLiteral("4"));
    EXPECT_EQ(w->TxtCognome->text(), QStringLiteral("ROSSI"));
    QTest::mouseClick(w->CmdIndietro, Qt::LeftButton);
    EXPECT_EQ(w->TxtNddt->text(), QStringLiteral("2"));
    // Already on the first document, going back once more stays there and does not wrap round to
    // the last.
    QTest::mouseClick(w->CmdIndietro, Qt::LeftButton);
    EXPECT_EQ(w->LblCurrentRecord->text(), QStringLiteral("Ddt 1 di 2"));
    QTest::mouseClick(w->CmdAvanti, Qt::LeftButton);

    // The date takes no typing: after "Modifica" a key asks for the new date, which reaches
    // the document's rows too.
    QTest::keyClick(w->Txtdata, Qt::Key_1);
    EXPECT_EQ(w->Txtdata->text(), QStringLiteral("10/11/2024"));
    QTest::mouseClick(w->CmdModifica, Qt::LeftButton);
    // Queued before the key, because the key opens the request for the date. The two-digit year is
    // read as 2024.
    messaggi.digita(QStringLiteral("12/11/24"));
    QTest::keyClick(w->Txtdata, Qt::Key_1);
    EXPECT_EQ(w->Txtdata->text(), QStringLiteral("12/11/2024"));
    // Changing the date reloads the list, and the window must still be on the same document.
    EXPECT_EQ(w->LblCurrentRecord->text(), QStringLiteral("Ddt 2 di 2"));
    EXPECT_EQ(archivio
                  .campo(QStringLiteral("Movimenti_Scarico"), QStringLiteral("DataScarico"),
                         QStringLiteral("DocumentoID = 1"))
                  .toString(),
              QStringLiteral("2024-11-12"));

    messaggi.rispondiNo();
    QTest::mouseClick(w->cmdelimina, Qt::LeftButton);
    EXPECT_TRUE(messaggi.contiene(QStringLiteral("Eliminare il DDT scarico olio corrente?")));
    EXPECT_EQ(archivio.conta(QStringLiteral("SELECT COUNT(*) FROM DDTSCARICO")), 2);
    // After a No both documents are still there. The Yes is queued for the second attempt only.
    messaggi.rispondiSi();
    QTest::mouseClick(w->cmdelimina, Qt::LeftButton);
    messaggi.pulisci();
    EXPECT_EQ(archivio.conta(QStringLiteral("SELECT COUNT(*) FROM DDTSCARICO")), 1);
    // Deleting gives the oil back to the lot. The 30 kg row was inserted directly, without taking
    // anything off the custody, so the result is 100 + 30 = 130 and not 100.
    EXPECT_DOUBLE_EQ(archivio.lotto(1, QStringLiteral("CDEPOSITO")).toDouble(), 130);
    EXPECT_EQ(w->LblCurrentRecord->text(), QStringLiteral("Ddt 1 di 1"));

    messaggi.rispondiSi();
    QTest::mouseClick(w->cmdelimina, Qt::LeftButton);
    messaggi.pulisci();
    // With no document left the window stays open and empty, and the buttons that need a document
    // are disabled.
    EXPECT_EQ(w->LblCurrentRecord->text(), QStringLiteral("Ddt 0 di 0"));
    EXPECT_FALSE(w->cmdelimina->isEnabled());
    EXPECT_FALSE(w->CmdStampa->isEnabled());
}

// A document stored before documents had an identifier opens from a lot's unloading row on
// itself, not on a same-numbered document of another year; the code box, when left, reloads
// the addressee, the mill's own code 0 included.
TEST_F(DDTFinestreTest, DocumentoSenzaIdentificativoSiApreDallaRigaDelLotto)
{
    auto &d = archivio.db();
    d.execute(QStringLiteral("DELETE FROM Produttori WHERE Codice = 0"));
    d.execute(QStringLiteral("INSERT INTO Produttori (Codice, Cognome, Nome) VALUES "
                             "(0, 'FRANTOIO', 'SOCIALE')"));
    // Three documents share the number 3. Two have no identifier and are a year apart, and the
    // third is dated one day after the one wanted, so the number alone or the year alone would not
    // pick it out.
    d.execute(QStringLiteral("INSERT INTO DDTSCARICO (ID, NDDT, Data, IDPRODUTTORE, OLIO) VALUES "
                             "(NULL, 3, '2023-11-20', '7', 10), (NULL, 3, '2024-11-20', '0', 25), "
                             "(5, 3, '2024-11-21', '7', 30)"));
    // The row has no DocumentoID either, so number and date are all that ties it to its document.
    d.execute(QStringLiteral("INSERT INTO Movimenti_Scarico (NMovimento, Olio, NDDT, DataScarico) "
                             "VALUES (1, 25, 3, '2024-11-20')"));
    const auto righe = MovimentiLotto::Scarichi(d, 1);
    ASSERT_EQ(righe.size(), 1);
    // The search starts from the rowid of the unloading row. The result is turned by argomento
    // into the text with which the window is opened, which also works when there is no identifier.
    const auto documento = MovimentiLotto::DocumentoRitiro(d, righe[0].rowid);
    ASSERT_TRUE(documento);

    std::unique_ptr<QWidget> finestra(
        FrmArchivioDDTScaricoOlio::Crea(nullptr, ArchivioDDTScarico::argomento(*documento)));
    auto *w = static_cast<FrmArchivioDDTScaricoOlio *>(finestra.get());
    ASSERT_NE(w, nullptr);
    w->show();
    EXPECT_EQ(w->TxtNddt->text(), QStringLiteral("3"));
    // The date, the 25 kg and the second place of three each show that the document from 2023 and
    // the one with identifier 5 were passed over.
    EXPECT_EQ(w->Txtdata->text(), QStringLiteral("20/11/2024"));
    EXPECT_EQ(w->TxtQta->text(), QStringLiteral("25"));
    EXPECT_EQ(w->LblCurrentRecord->text(), QStringLiteral("Ddt 2 di 3"));
    // Shown, code 0 has no addressee; leaving the code box reads the mill's own row.
    EXPECT_EQ(w->txtcodice->text(), QStringLiteral("0"));
    EXPECT_TRUE(w->TxtCognome->text().isEmpty());
    QTest::mouseClick(w->CmdModifica, Qt::LeftButton);
    // A box gains and loses the focus properly only in an active window. Without waiting for that,
    // leaving the code box might not start the reload.
    w->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(w));
    w->txtcodice->setFocus();
    ASSERT_TRUE(w->txtcodice->hasFocus());
    // Moving the focus away is what triggers the reading of code 0. The code itself was not
    // changed.
    w->TxtNddt->setFocus();
    EXPECT_EQ(w->TxtCognome->text(), QStringLiteral("FRANTOIO"));
    EXPECT_EQ(w->TxtNome->text(), QStringLiteral("SOCIALE"));
}

} // namespace

// A producer with no lot this season and custody the season close carried over: the desk's
// "Scarico Olio" opens the window on it, proposing the whole of it in its category, and OK
// stores the document drawing it from its tanks.
TEST_F(DDTFinestreTest, CustodiaRiportataSenzaLottiSiRitira)
{
    auto &d = archivio.db();
    d.execute(QStringLiteral("INSERT INTO Produttori (Codice, Cognome, Nome, DestinazioneMerci) "
                             "VALUES (8, 'BIANCHI', 'ANNA', 'VIA LECCE 3')"));
    // The two tanks hold 140 and 60 kg, 200 in all. Each stock equals the custody carried over in
    // it, so the whole of it can be drawn.
    for (const auto &[postura, kg] : {std::pair{4, 140}, std::pair{6, 60}}) {
        d.execute(QStringLiteral("DELETE FROM Posture WHERE ID = ?"), {postura});
        d.execute(QStringLiteral("INSERT INTO Posture (ID, Descrizione, Capacita, EsistenzaI) "
                                 "VALUES (?, ?, 1000, ?)"),
                  {postura, QStringLiteral("SILOS %1").arg(postura), kg});
        d.execute(QStringLiteral("INSERT INTO CustodiaRiportata (Produttore, IDPostura, "
                                 "TipoOlio, Quantita, DataRiporto) VALUES (8, ?, 0, ?, "
                                 "'2024-09-30')"),
                  {postura, kg});
    }
    ASSERT_TRUE(contesto->scegliProduttore(8));
    // Makes sure that the producer is known but has no current lot, the only case in which the
    // window must start from the carried-over oil.
    ASSERT_FALSE(contesto->haLotto());
    // Without the argument there is nothing to start from.
    EXPECT_EQ(FrmDDTRitiro::Crea(nullptr, QString()), nullptr);

    // The argument "RIPORTO" tells the window to start from the producer's carried-over custody
    // and not from a lot.
    std::unique_ptr<QWidget> finestra(FrmDDTRitiro::Crea(nullptr, QStringLiteral("RIPORTO")));
    auto *w = qobject_cast<FrmDDTRitiro *>(finestra.get());
    ASSERT_NE(w, nullptr);
    ASSERT_TRUE(w->pronta());
    w->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(w));
    EXPECT_EQ(w->txtOLIO->text(), QStringLiteral("200"));
    EXPECT_FALSE(w->CmbCategoriaRiportata->isVisible()); // one category: nothing to choose
    EXPECT_EQ(w->TxtDestinazione->text(), QStringLiteral("VIA LECCE 3"));
    const auto &lotti = w->modello()->lotti();
    // There is one row for each tank here, in the same model that otherwise lists lots. The first
    // column shows RIPORTO where a lot number would be.
    ASSERT_EQ(lotti.size(), 2u);
    EXPECT_DOUBLE_EQ(lotti[0].daScaricare, 140);
    EXPECT_DOUBLE_EQ(lotti[1].daScaricare, 60);
    EXPECT_EQ(w->modello()->data(w->modello()->index(0, 0)).toString(), QStringLiteral("RIPORTO"));

    // 150 kg: the first tank's 140, then 10 of the second.
    w->txtOLIO->setFocus();
    w->txtOLIO->selectAll();
    QTest::keyClicks(w->txtOLIO, QStringLiteral("150"));
    EXPECT_DOUBLE_EQ(lotti[0].daScaricare, 140);
    EXPECT_DOUBLE_EQ(lotti[1].daScaricare, 10);
    w->TxtCausale->setText(QStringLiteral("RESO C/DEPOSITO"));
    QTest::mouseClick(w->CmdOk, Qt::LeftButton);
    EXPECT_EQ(w->result(), QDialog::Accepted);
    EXPECT_DOUBLE_EQ(d.scalar(QStringLiteral("SELECT OLIO FROM DDTSCARICO")).toDouble(), 150);
    EXPECT_EQ(d.scalar(QStringLiteral("SELECT IDPRODUTTORE FROM DDTSCARICO")).toString(),
              QStringLiteral("8"));
    // No lot is involved, so nothing goes to Movimenti_Scarico. The 150 kg are recorded in the
    // unloadings of the carried-over custody.
    EXPECT_EQ(archivio.conta(QStringLiteral("SELECT COUNT(*) FROM Movimenti_Scarico")), 0);
    EXPECT_DOUBLE_EQ(
        d.scalar(QStringLiteral("SELECT TOTAL(Olio) FROM CustodiaRiportataScarichi")).toDouble(),
        150);
}

// Carried-over custody in two categories and no lot: one opening offers both in "Olio
// riportato", the oldest first; choosing the other lists and proposes its oil under its name.
// A category change made meanwhile on another workstation refuses the store, and the window
// offers what the producer now holds.
TEST_F(DDTFinestreTest, CustodiaRiportataInDueCategorieSiSceglieNellaStessaFinestra)
{
    auto &d = archivio.db(); // the other workstation
    d.execute(QStringLiteral("INSERT INTO Produttori (Codice, Cognome, Nome, DestinazioneMerci) "
                             "VALUES (8, 'BIANCHI', 'ANNA', 'VIA LECCE 3')"));
    // Tank 4 holds 140 kg of category 2 and tank 6 holds 60 kg of category 1. Both have the same
    // carry-over date, and the one inserted first is offered first although its category number is
    // higher.
    for (const auto &[postura, categoria, kg] : {std::tuple{4, 2, 140}, std::tuple{6, 1, 60}}) {
        d.execute(QStringLiteral("DELETE FROM Posture WHERE ID = ?"), {postura});
        d.execute(QStringLiteral("INSERT INTO Posture (ID, Descrizione, Capacita, EsistenzaI, "
                                 "IDTipoOlio) VALUES (?, ?, 1000, ?, ?)"),
                  {postura, QStringLiteral("SILOS %1").arg(postura), kg, categoria});
        d.execute(QStringLiteral("INSERT INTO CustodiaRiportata (Produttore, IDPostura, "
                                 "TipoOlio, Quantita, DataRiporto) VALUES (8, ?, ?, ?, "
                                 "'2024-09-30')"),
                  {postura, categoria, kg});
    }
    ASSERT_TRUE(contesto->scegliProduttore(8));
    std::unique_ptr<QWidget> finestra(FrmDDTRitiro::Crea(nullptr, QStringLiteral("RIPORTO")));
    auto *w = qobject_cast<FrmDDTRitiro *>(finestra.get());
    ASSERT_NE(w, nullptr);
    w->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(w));
    // The names are asked of the same function for both categories, so the test does not depend on
    // how the archive describes them.
    const QString seconda = DDTRitiro::descrizioneTipoOlio(d, 2);
    const QString prima = DDTRitiro::descrizioneTipoOlio(d, 1);
    ASSERT_TRUE(w->CmbCategoriaRiportata->isVisible());
    ASSERT_EQ(w->CmbCategoriaRiportata->count(), 2);
    // Each entry ends with the quantity held, so the user can compare the two before choosing.
    EXPECT_TRUE(w->CmbCategoriaRiportata->itemText(0).endsWith(QStringLiteral(" - KG 140")));
    EXPECT_TRUE(w->CmbCategoriaRiportata->itemText(1).endsWith(QStringLiteral(" - KG 60")));
    EXPECT_EQ(w->CmbTipoOlio->text(), seconda);
    EXPECT_EQ(w->txtOLIO->text(), QStringLiteral("140"));
    // Only the tank of the selected category is listed. The other one does not appear with a zero.
    ASSERT_EQ(w->modello()->lotti().size(), 1u);

    w->CmbCategoriaRiportata->setFocus();
    // The choice is made with the arrow key, as a user would. Name, quantity and tank list must
    // all follow this single change.
    QTest::keyClick(w->CmbCategoriaRiportata, Qt::Key_Down);
    EXPECT_EQ(w->CmbTipoOlio->text(), prima);
    EXPECT_EQ(w->txtOLIO->text(), QStringLiteral("60"));
    ASSERT_EQ(w->modello()->lotti().size(), 1u);
    EXPECT_EQ(w->modello()->lotti()[0].idPostura, 6);
    EXPECT_DOUBLE_EQ(w->modello()->lotti()[0].daScaricare, 60);
    fotografa(w, QStringLiteral("ddt_ritiro_riportato_due_categorie"));

    // Meanwhile SILOS 6 becomes of the other category, with the carried oil in it.
    d.execute(QStringLiteral("UPDATE Posture SET IDTipoOlio = 2 WHERE ID = 6"));
    // The tank's own category was changed just above, and this moves the carried-over custody in
    // it from 1 to 2. The window still holds what it read before.
    CustodiaRiportata::cambiaCategoria(d, 6, 2, 1);
    w->TxtCausale->setText(QStringLiteral("RESO C/DEPOSITO"));
    QTest::mouseClick(w->CmdOk, Qt::LeftButton);
    EXPECT_TRUE(messaggi.contiene(QStringLiteral("Nel frattempo la postura 6 è passata alla "
                                                 "categoria")));
    // The check happens when saving, on the data as they are then, so a choice based on the old
    // category stores nothing.
    EXPECT_EQ(archivio.conta(QStringLiteral("SELECT COUNT(*) FROM DDTSCARICO")), 0);
    EXPECT_NE(w->result(), QDialog::Accepted);
    // Both tanks are now of category 2, so there is nothing to choose: the box disappears and the
    // list has two rows.
    EXPECT_FALSE(w->CmbCategoriaRiportata->isVisible());
    EXPECT_EQ(w->CmbTipoOlio->text(), seconda);
    EXPECT_EQ(w->modello()->lotti().size(), 2u);
    // Confirmed again, the 60 kg go as the one category he now holds.
    QTest::mouseClick(w->CmdOk, Qt::LeftButton);
    EXPECT_EQ(w->result(), QDialog::Accepted);
    // The stored type is the new category, while the quantity is still the 60 kg proposed before
    // the refusal and not the 200 that the two tanks hold together.
    EXPECT_EQ(d.scalar(QStringLiteral("SELECT \"Tipo Olio\" FROM DDTSCARICO")).toString(), seconda);
    EXPECT_DOUBLE_EQ(d.scalar(QStringLiteral("SELECT OLIO FROM DDTSCARICO")).toDouble(), 60);
}
