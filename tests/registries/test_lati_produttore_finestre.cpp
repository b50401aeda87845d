// The producer's side windows as the office uses them: the producers window's buttons and keys,
// the further data back into its fields and saved, the situation from the producers window and
// from the lot desk, the movements with their filters, preview and print, the pomace plants'
// documents and the supplier filter.
#include "ArchivioAnagrafiche.h"

#include "foundation/Ambiente.h"
#include "foundation/Globali.h"
#include "foundation/Parametri.h"
#include "foundation/db/DataSource.h"
#include "foundation/ui/ComandiFinestre.h"
#include "foundation/ui/ElencoRicerca.h"
#include "printing/Uscita.h"
#include "registries/MovimentiSoggetti.h"
#include "registries/ui/Anagrafiche.h"
#include "registries/ui/AperturaLati.h"
#include "registries/ui/FrmMovimentiSoggetti.h"
#include "registries/ui/FrmProduttori.h"
#include "registries/ui/FrmProduttori_Dettagli.h"
#include "registries/ui/FrmProduttori_UlterioriDati.h"
#include "shell/ui/ComandiModuli.h"
#include "support/AttesaModale.h"
#include "support/StampaFinta.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableView>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// The column name is joined into the SQL text because a placeholder can bind a value but not an
// identifier; the code is bound as usual. Callers pass fixed literals and convert the returned
// QVariant to the type they compare.
QVariant campo(db::Database &db, qint64 codice, const char *nome)
{
    return db.scalar(QStringLiteral("SELECT ") + QString::fromLatin1(nome) +
                         QStringLiteral(" FROM Produttori WHERE Codice = ?"),
                     {codice});
}

// Sends real key events, so the box's own editing reactions run as they would for the user, such
// as the "." turned into ",". Selecting all first makes the first key replace the old text. An
// empty testo sends no key and would leave the old text in place, which is why the tests call
// clear() to empty a box.
void digita(QLineEdit *casella, const QString &testo)
{
    casella->setFocus();
    casella->selectAll();
    QTest::keyClicks(casella, testo);
}

// Each test gets a fresh archive with two producers, two crops and three lots, and print services
// replaced by fakes that record what they are given. The expected totals and row counts in the
// tests are worked out from these rows, so a change to one value here moves figures in several
// tests.
class FinestreLatiProduttore : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The copy is taken before the two pointers are replaced, so that TearDown can put the
        // real services back.
        originali = Stampa::servizi();
        Stampa::servizi().anteprima = &anteprima;
        Stampa::servizi().stampanti = &stampanti;
        GLOBALI::stato().TipoStampa = QStringLiteral("TESTO");
        // The stored totals 7, 8 and 9 and the initial stock 50 match no figure the tests compute,
        // so a check can tell a value left alone from one that was rewritten.
        archivio.db().execute(QStringLiteral(
            "INSERT INTO Produttori (Codice, Cognome, Nome, CF, Indirizzo, Citta, Prov, Sconto,"
            " TotPagato, CodColtura, CP_Olive, CP_Olio, Cp_Sansa, Olio_EsistenzaI, Telefono, Cap,"
            " ISTAT, CodiceSoggettoSIAN, Pagamento, Autofattura, Linea, Occasionale)"
            " VALUES (5, 'ROSSI', 'ANNA', 'RSSNNA80A41H501X', 'VIA ROMA 1', 'ROMA', 'RM', 0, 10,"
            " 4, 7, 8, 9, 50, '06', '00100', '058091', 4, 'DENARO', 'SI', 'NESSUNA', 0)"));
        // Nome is not given for this producer, which makes it the case for a Null name in a window
        // caption.
        archivio.db().execute(
            QStringLiteral("INSERT INTO Produttori (Codice, Cognome) VALUES (6, 'VERDI')"));
        // Existing crops are cleared first, so codes 4 and 5 cannot collide with rows already
        // there and each description leads to one code.
        archivio.db().execute(QStringLiteral("DELETE FROM Colture"));
        archivio.db().execute(QStringLiteral(
            "INSERT INTO Colture (Codice, Descrizione) VALUES (4, 'OLIVETO'), (5, 'VIGNETO')"));
        // Olives of type 0 are charged at price A and those of type 1 at price B: the lots below
        // give 1000 × 0.1 + (500 + 300) × 0.2 = 260.
        archivio.db().execute(QStringLiteral("UPDATE Parametri SET PrezzoMolituraOliveA = 0.1,"
                                             " PrezzoMolituraOliveB = 0.2"));
        // The types are mixed so that each filter selects a different set: oil 2 gives lots 1 and
        // 2, olives 1 gives lots 2 and 3, and both together give lot 2 alone. The oil adds up to
        // 180 + 90 + 40 = 310.
        lotto(1, 5, 1000, 180, 0, 2, "2024-11-02");
        lotto(2, 5, 500, 90, 1, 2, "2024-11-03");
        lotto(3, 5, 300, 40, 1, 1, "2024-11-01");
    }
    // The fakes are members of the fixture and die with it, so the global services must stop
    // pointing at them before the next test.
    void TearDown() override { Stampa::servizi() = originali; }

    // Adds one milled lot with a fixed Molenda of 10, which the stock figures depend on; n serves
    // both as movement number and as weighing number, so it must be unique within a test.
    void lotto(qint64 n, qint64 cliente, double olive, double olio, int tipoOlive, int tipoOlio,
               const char *data)
    {
        archivio.db().execute(
            QStringLiteral(
                "INSERT INTO Movimenti (NMovimento, ClienteID, \"Kg Olive\", \"Kg Olio\","
                " Molenda, Stato, TipoOlive, TipoOlio, \"Data Molitura\", \"Numero Pesata\")"
                " VALUES (?, ?, ?, ?, 10, 'MOLITO', ?, ?, ?, ?)"),
            {n, cliente, olive, olio, tipoOlive, tipoOlio, QString::fromLatin1(data), n});
    }

    ArchivioAnagrafiche archivio;
    AnteprimaFinta anteprima;
    StampantiFinte stampanti;
    Stampa::ServiziStampa originali;
};

} // namespace

// "Ulteriori Dati " hands the fields over and gets them back into the producers window, which
// shows them as pending; they reach the table with its Save. "&Annulla" brings nothing back.
TEST_F(FinestreLatiProduttore, UlterioriDatiNelleSchedaPoiSalva)
{
    // The handler is prepared before the window is opened, because the opening call further down
    // returns only once the window has closed. The handler therefore has to close it itself, and
    // eseguita() afterwards proves that the checks inside really ran.
    auto attesa = AttesaModale::su<FrmProduttori>([&](FrmProduttori *f) {
        ASSERT_TRUE(QTest::qWaitForWindowActive(f));
        EXPECT_TRUE(f->CmdUlterioriDati->isEnabled());
        EXPECT_FALSE(f->CmdCodiciContabili->isEnabled()); // no accounting-codes window

        // F5 opens it; "&Annulla" after edits leaves every field as it was.
        auto annulla = AttesaModale::su<FrmProduttori_UlterioriDati>([&](auto *u) {
            EXPECT_EQ(u->TxtSconto->text(), QStringLiteral("0"));
            EXPECT_EQ(u->CmbColtura->currentText(), QStringLiteral("OLIVETO"));
            EXPECT_EQ(u->TxtTotPagato->text(), QStringLiteral("10,00"));
            // 1000 kg at 0,10 and 800 kg at 0,20.
            EXPECT_EQ(u->TxtImportoMolitura->text(), QStringLiteral("260,00"));
            // 260,00 for the milling less the 10,00 already paid.
            EXPECT_EQ(u->TxtTotDaPagare->text(), QStringLiteral("250,00"));
            EXPECT_EQ(u->TxtDifferenza->text(), QStringLiteral("260,00"));
            // The edit is there to be thrown away: without it, an unchanged discount after
            // "&Annulla" would prove nothing.
            digita(u->TxtSconto, QStringLiteral("50"));
            QTest::mouseClick(u->CmdAnnulla, Qt::LeftButton);
        });
        // The key press returns when the dialog has been closed by its handler, so the lines after
        // it already see the outcome.
        QTest::keyClick(f, Qt::Key_F5);
        EXPECT_TRUE(annulla->eseguita());
        EXPECT_EQ(f->txtSconto->text(), QStringLiteral("0"));
        // Cancelling must not mark the producer as changed either, or closing would treat it as
        // having pending edits.
        EXPECT_FALSE(f->modificata());

        auto conferma = AttesaModale::su<FrmProduttori_UlterioriDati>([&](auto *u) {
            // F10 is a shortcut of the active window: under load the dialog may not have
            // become active yet when it is offered.
            u->activateWindow();
            EXPECT_TRUE(QTest::qWaitForWindowActive(u));
            // A "." typed in the total paid becomes ","; the amount to pay follows each change.
            digita(u->TxtTotPagato, QStringLiteral("1234.5"));
            EXPECT_EQ(u->TxtTotPagato->text(), QStringLiteral("1234,5"));
            // 260,00 − 1234,50 = −974,50: an overpayment is shown as a negative amount, not cut
            // off at zero.
            EXPECT_EQ(u->TxtTotDaPagare->text(), QStringLiteral("-974,50"));
            // A text that is not a number is accepted while typing and refused at F10. The dialog
            // stays open after the message, so the handler can go on and correct the same box.
            digita(u->TxtTotPagato, QStringLiteral("12x"));
            QTest::keyClick(u, Qt::Key_F10);
            EXPECT_TRUE(archivio.messaggi.contiene(QStringLiteral("Totale pagato non valido.")));
            EXPECT_TRUE(u->isVisible());
            digita(u->TxtTotPagato, QStringLiteral("1234,5"));
            // Three decimals are typed on purpose: the value lies exactly halfway between 12,34
            // and 12,35, so the result shows which way the tie goes.
            digita(u->TxtSconto, QStringLiteral("12,345"));
            // An emptied surface is valid input and comes back to the producers window as 0, not
            // as an empty text.
            u->TxtSupeficie->clear();
            // The crop is chosen by its description, while the producers window receives the code,
            // here 5.
            u->CmbColtura->setCurrentText(QStringLiteral("VIGNETO"));
            u->ChkPSF->setChecked(true);
            u->TxtAnnotazioni->setPlainText(QStringLiteral("NOTE"));
            QTest::keyClick(u, Qt::Key_F10);
        });
        QTest::mouseClick(f->CmdUlterioriDati, Qt::LeftButton);
        EXPECT_TRUE(conferma->eseguita());
        EXPECT_EQ(f->txtSconto->text(), QStringLiteral("12,34")); // half to even
        // The amount typed as 1234,5 returns in the money format, with the thousands separator and
        // two decimals.
        EXPECT_EQ(f->txtTotPagato->text(), QStringLiteral("1.234,50"));
        EXPECT_EQ(f->txtSuperficie->text(), QStringLiteral("0"));
        EXPECT_EQ(f->txtCodColtura->text(), QStringLiteral("5"));
        EXPECT_TRUE(f->chkPSF->isChecked());
        EXPECT_TRUE(f->modificata());
        // Nothing is stored before Save.
        EXPECT_EQ(campo(archivio.db(), 5, "TotPagato").toDouble(), 10.0);
        // Saving comes before closing, so that no edit is pending when the window goes away.
        QTest::mouseClick(f->cmdSalva, Qt::LeftButton);
        QTest::mouseClick(f->CmdChiudi, Qt::LeftButton);
    });
    // Blocks until the handler above has pressed "CmdChiudi"; the checks on the table after it
    // read what Save left behind.
    Anagrafiche::Produttori(nullptr, 5);
    EXPECT_TRUE(attesa->eseguita());
    EXPECT_DOUBLE_EQ(campo(archivio.db(), 5, "TotPagato").toDouble(), 1234.5);
    // The table holds the rounded value shown in the box, not the 12,345 that was typed.
    EXPECT_DOUBLE_EQ(campo(archivio.db(), 5, "Sconto").toDouble(), 12.34);
    EXPECT_EQ(campo(archivio.db(), 5, "CodColtura").toInt(), 5);
    EXPECT_EQ(campo(archivio.db(), 5, "Annotazioni").toString(), QStringLiteral("NOTE"));
    EXPECT_EQ(campo(archivio.db(), 5, "PSF").toInt(), 1);
}

// "&Magazzino " with a previous season: its totals are written (only because they changed),
// the typed initial stock is written on close, the invoice buttons open the producer's
// invoices; the producers window's Save afterwards leaves the four fields as written.
TEST_F(FinestreLatiProduttore, SituazioneDalleProduttoriConCampagnaPrecedente)
{
    // The previous season is looked for in this subfolder of the archives, which has to exist
    // before the copy because QFile::copy creates no folders.
    const QString cartella = archivio.cartellaArchivi() + QStringLiteral("torchivar");
    ASSERT_TRUE(QDir().mkpath(cartella));
    ASSERT_TRUE(
        QFile::copy(archivio.archivioCampagna(), cartella + QStringLiteral("/2023_2024.tvr")));
    auto precedente = db::Database::open(cartella + QStringLiteral("/2023_2024.tvr"));
    // One movement is left in the copy, lot 1 of producer 5, and the update below gives it 2000,
    // 300 and 700. The season's totals are then exactly these figures, all different from the
    // stored 7, 8 and 9.
    precedente->execute(QStringLiteral("DELETE FROM Movimenti WHERE NMovimento <> 1"));
    precedente->execute(
        QStringLiteral("UPDATE Movimenti SET \"Kg Olive\" = 2000, \"Kg Olio\" = 300,"
                       " Sansa = 700 WHERE NMovimento = 1"));
    // Closes the test's own connection before the window opens the same file.
    precedente.reset();
    // The parameter holds the bare file name, without the folder.
    ContestoParametri::corrente().imposta(QStringLiteral("PosizioneArchivi_AnnoPrecedente"),
                                          QStringLiteral("2023_2024.tvr"));
    // Each list collects the producer code its button hands over. The hooks capture the lists by
    // reference, so they must be removed before this test returns.
    QList<qint64> fatture, archivi;
    AperturaLati::registraDocumentiVendita([&](QWidget *, qint64 c) { fatture << c; },
                                           [&](QWidget *, qint64 c) { archivi << c; });

    auto attesa = AttesaModale::su<FrmProduttori>([&](FrmProduttori *f) {
        ASSERT_TRUE(QTest::qWaitForWindowActive(f));
        // A pending edit in the producers window, saved after the situation wrote its fields.
        digita(f->txtTelefono, QStringLiteral("0612345"));
        // The situation opens inside the producers window's handler, so its own handler has to be
        // ready before "cmdMagazzino" is clicked.
        auto situazione = AttesaModale::su<FrmProduttori_Dettagli>([&](FrmProduttori_Dettagli *d) {
            EXPECT_EQ(d->windowTitle(), QStringLiteral("Magazzino produttore : 5 ROSSI ANNA"));
            // The previous season's olives and pomace appear in place of the stored 7 and 9.
            EXPECT_EQ(d->TxtCP_Olive->text(), QStringLiteral("2000"));
            EXPECT_EQ(d->TxtCP_Sansa->text(), QStringLiteral("700"));
            EXPECT_EQ(d->LblOlioProdotto->text(), QStringLiteral("310"));
            // The 310 of oil produced less a Molenda of 10 for each of the three lots.
            EXPECT_EQ(d->LblCarico->text(), QStringLiteral("280"));
            // The load of 280 plus the initial stock of 50.
            EXPECT_EQ(d->LblGiacenza->text(), QStringLiteral("330"));
            EXPECT_TRUE(d->CmdArchivio->isVisible());
            QTest::mouseClick(d->CmdFatturaVendita, Qt::LeftButton);
            QTest::mouseClick(d->CmdArchivio, Qt::LeftButton);
            // The initial stock: a typed text that is no number keeps the window open.
            digita(d->TxtEsistenzaI, QStringLiteral("abc"));
            QTest::mouseClick(d->CmdChiudi, Qt::LeftButton);
            // The refusal leaves the window open with the text still in its box, so a valid number
            // can be typed next.
            EXPECT_TRUE(
                archivio.messaggi.contiene(QStringLiteral("Esistenza iniziale non valida")));
            EXPECT_TRUE(d->isVisible());
            digita(d->TxtEsistenzaI, QStringLiteral("150"));
            // 280 + 150 = 430: the stock follows the typing, before anything is written.
            EXPECT_EQ(d->LblGiacenza->text(), QStringLiteral("430"));
            QTest::mouseClick(d->CmdChiudi, Qt::LeftButton);
        });
        QTest::mouseClick(f->cmdMagazzino, Qt::LeftButton);
        EXPECT_TRUE(situazione->eseguita());
        // The producers window was loaded while the table still held 50, 7, 8 and 9. If this Save
        // wrote back all the values it had loaded, it would undo what the situation has just
        // stored; the checks at the end rule that out while requiring the new telephone number.
        QTest::mouseClick(f->cmdSalva, Qt::LeftButton);
        QTest::mouseClick(f->CmdChiudi, Qt::LeftButton);
    });
    Anagrafiche::Produttori(nullptr, 5);
    EXPECT_TRUE(attesa->eseguita());
    // Comparing the whole list also proves that one click called the hook once.
    EXPECT_EQ(fatture, QList<qint64>{5});
    EXPECT_EQ(archivi, QList<qint64>{5});
    EXPECT_EQ(campo(archivio.db(), 5, "Telefono").toString(), QStringLiteral("0612345"));
    EXPECT_DOUBLE_EQ(campo(archivio.db(), 5, "Olio_EsistenzaI").toDouble(), 150);
    EXPECT_DOUBLE_EQ(campo(archivio.db(), 5, "CP_Olive").toDouble(), 2000);
    EXPECT_DOUBLE_EQ(campo(archivio.db(), 5, "CP_Olio").toDouble(), 300);
    EXPECT_DOUBLE_EQ(campo(archivio.db(), 5, "Cp_Sansa").toDouble(), 700);
    // Empty functions remove the hooks, whose captured lists are about to go out of scope.
    AperturaLati::registraDocumentiVendita({}, {});
}

// The lot desk's opening by name: the three buttons hidden, the caption from the stored row
// (Null as empty); with no previous season configured it shows 0 and stores nothing.
TEST_F(FinestreLatiProduttore, SituazioneDalBancoSenzaCampagnaPrecedente)
{
    // Windows can be opened by name only after their commands have been registered, so this comes
    // before the first apri().
    ComandiFinestre::RegistraComandiModuli();
    auto attesa = AttesaModale::su<FrmProduttori_Dettagli>([&](FrmProduttori_Dettagli *d) {
        // The space after the surname is the separator before the Null name, which adds nothing of
        // its own.
        EXPECT_EQ(d->windowTitle(), QStringLiteral("Magazzino produttore : 6 VERDI "));
        for (QPushButton *p : {d->CmdArchivio, d->CmdFatturaVendita, d->CmdPerProv})
            EXPECT_FALSE(p->isVisible());
        EXPECT_EQ(d->TxtCP_Olive->text(), QStringLiteral("0"));
        EXPECT_EQ(d->LblGiacenza->text(), QStringLiteral("0"));
        // The opening custody stands in its own frame, not among the sales.
        EXPECT_EQ(d->TxtEsistenzaI->parentWidget()->objectName(),
                  QStringLiteral("FrameRiportato"));
        EXPECT_EQ(d->LblRiportatoResiduo->text(), QStringLiteral("0"));
        QTest::mouseClick(d->CmdChiudi, Qt::LeftButton);
    });
    // The producer's code travels as text in the argument; the true result says that the command
    // was carried out.
    EXPECT_TRUE(ComandiFinestre::apri(QStringLiteral("FrmProduttori_Dettagli"), nullptr,
                                      QStringLiteral("6")));
    EXPECT_TRUE(attesa->eseguita());
    // Producer 5 is opened as well because his stored totals are not zero: only with him can a
    // displayed 0 be told from a 0 written to the table.
    auto stessa = AttesaModale::su<FrmProduttori_Dettagli>([&](FrmProduttori_Dettagli *d) {
        EXPECT_EQ(d->TxtCP_Olive->text(), QStringLiteral("0"));
        QTest::mouseClick(d->CmdChiudi, Qt::LeftButton);
    });
    ComandiFinestre::apri(QStringLiteral("FrmProduttori_Dettagli"), nullptr, QStringLiteral("5"));
    EXPECT_TRUE(stessa->eseguita());
    // The stored totals stay.
    EXPECT_DOUBLE_EQ(campo(archivio.db(), 5, "CP_Olive").toDouble(), 7);
    EXPECT_DOUBLE_EQ(campo(archivio.db(), 5, "Cp_Sansa").toDouble(), 9);
}

// "&Movimenti": the legend filters, F11 previews and leaves the window open, "Stampa " prints
// and closes it.
TEST_F(FinestreLatiProduttore, MovimentiFiltriAnteprimaEStampa)
{
    auto attesa = AttesaModale::su<FrmProduttori>([&](FrmProduttori *f) {
        ASSERT_TRUE(QTest::qWaitForWindowActive(f));
        auto movimenti = AttesaModale::su<FrmProduttori_Movimenti>([&](FrmProduttori_Movimenti *m) {
            EXPECT_EQ(
                m->windowTitle(),
                QStringLiteral("Movimenti Produttore ROSSI ANNA - P.IVA/CF RSSNNA80A41H501X"));
            // All three lots are listed before any filter is set, and there are no sales because
            // no lot names a seller of the olives.
            EXPECT_EQ(m->DataMovimenti->rowCount(), 3);
            EXPECT_EQ(m->DataMovimenti_Vendita->rowCount(), 0);
            EXPECT_TRUE(m->PiedeVendite->text().startsWith(QStringLiteral("Tot. Movimenti : 0")));
            // The index of a legend label is the type it selects: oil 2 keeps lots 1 and 2.
            QTest::mouseClick(m->LblOlio[2], Qt::LeftButton);
            EXPECT_EQ(m->DataMovimenti->rowCount(), 2);
            EXPECT_EQ(m->LblOlio[2]->palette().color(QPalette::Window), QColor(Qt::red));
            // The two filters add up, so olives 1 on top of oil 2 leaves lot 2 alone.
            QTest::mouseClick(m->LblOlive[1], Qt::LeftButton);
            EXPECT_EQ(m->DataMovimenti->rowCount(), 1);
            // A second click on the same label lifts its filter and turns it white again, while
            // the olives filter stays and shows lots 2 and 3.
            QTest::mouseClick(m->LblOlio[2], Qt::LeftButton);
            EXPECT_EQ(m->DataMovimenti->rowCount(), 2);
            EXPECT_EQ(m->LblOlio[2]->palette().color(QPalette::Window), QColor(Qt::white));
            QTest::keyClick(m, Qt::Key_F11);
            EXPECT_EQ(anteprima.mostrati.size(), 1);
            EXPECT_TRUE(m->isVisible());
            // This click also closes the window, so the handler needs no "CmdChiudi" for it.
            QTest::mouseClick(m->CmdStampa, Qt::LeftButton);
        });
        QTest::mouseClick(f->cmdMovimenti, Qt::LeftButton);
        EXPECT_TRUE(movimenti->eseguita());
        QTest::mouseClick(f->CmdChiudi, Qt::LeftButton);
    });
    Anagrafiche::Produttori(nullptr, 5);
    EXPECT_TRUE(attesa->eseguita());
    // One job in all: the F11 preview went to the preview fake and not to the printer.
    ASSERT_EQ(stampanti.lavori.size(), 1);
    EXPECT_TRUE(stampanti.lavori[0].join(QLatin1Char('\n')).contains(QStringLiteral("TOTALI")));
}

// The accounting-codes hook and the P1 key: disabled while nothing is installed, P1 gated by
// Config.ini.
TEST_F(FinestreLatiProduttore, CodiciContabiliEP1)
{
    // The hook receives the pair of codes now in the window and returns the new pair: the first
    // goes to txtCodPassepartout, the second to txtCodPassepartout_Fornitore. It is installed
    // before the window opens, and the button is then found enabled.
    AperturaLati::registraCodiciContabili(
        [](QWidget *,
           const AperturaLati::CodiciContabili &c) -> std::optional<AperturaLati::CodiciContabili> {
            EXPECT_EQ(c.first, QStringLiteral(""));
            return AperturaLati::CodiciContabili{QStringLiteral("00045"), QStringLiteral("00007")};
        });
    // Collects the argument of each opening, so the test can count how many key presses got
    // through.
    QStringList p1;
    ComandiFinestre::registra(QStringLiteral("FrmP1_ScaricoOlio"),
                              [&](QWidget *, const QString &a) { p1 << a; });
    auto attesa = AttesaModale::su<FrmProduttori>([&](FrmProduttori *f) {
        ASSERT_TRUE(QTest::qWaitForWindowActive(f));
        EXPECT_TRUE(f->CmdCodiciContabili->isEnabled());
        QTest::keyClick(f, Qt::Key_F7);
        EXPECT_EQ(f->txtCodPassepartout->text(), QStringLiteral("00045"));
        EXPECT_EQ(f->txtCodPassepartout_Fornitore->text(), QStringLiteral("00007"));
        // The file is rewritten while the window stays open, so the setting has to be read at each
        // key press. An empty value and "0" keep the key shut and "1" opens it.
        for (const char *valore : {"", "0", "1"}) {
            archivio.scrivi(QStringLiteral("Config.ini"),
                            QByteArray("[PERSONALIZZAZIONI]\r\nP1=") + valore + "\r\n");
            QTest::keyClick(f, Qt::Key_F9, Qt::ControlModifier);
        }
        // F9 without Ctrl must open nothing, even though P1 is still 1 at this point.
        QTest::keyClick(f, Qt::Key_F9);
        // The key and its setting are told in the window.
        EXPECT_TRUE(f->cmdMovimenti->toolTip().contains(QStringLiteral("Ctrl+F9")));
        EXPECT_TRUE(
            f->cmdMovimenti->toolTip().contains(QStringLiteral("[PERSONALIZZAZIONI] P1=1")));
        QTest::mouseClick(f->CmdChiudi, Qt::LeftButton);
    });
    Anagrafiche::Produttori(nullptr, 5);
    EXPECT_TRUE(attesa->eseguita());
    // Of the four presses one passed, Ctrl+F9 with P1=1, and it handed over the producer's code.
    EXPECT_EQ(p1, QStringList{QStringLiteral("5")});
    AperturaLati::registraCodiciContabili({});
    ComandiFinestre::rimuovi(QStringLiteral("FrmP1_ScaricoOlio"));
}

// The declaration from the fields as typed, unsaved: the print file ends on the form feed.
TEST_F(FinestreLatiProduttore, StampaDatiPersonali)
{
    auto attesa = AttesaModale::su<FrmProduttori>([&](FrmProduttori *f) {
        ASSERT_TRUE(QTest::qWaitForWindowActive(f));
        digita(f->txtCognome, QStringLiteral("BIANCHI"));
        QTest::mouseClick(f->CmdStampaDatiPersonali, Qt::LeftButton);
        // Drops the typed surname, so closing finds no pending edit and the table keeps ROSSI.
        f->scarta();
        QTest::mouseClick(f->CmdChiudi, Qt::LeftButton);
    });
    Anagrafiche::Produttori(nullptr, 5);
    EXPECT_TRUE(attesa->eseguita());
    const QByteArray file = archivio.leggi(QStringLiteral("tabulato.txt"));
    // The surname comes from the box and the name from the loaded row; the table still says ROSSI,
    // so the text cannot have been read from there.
    EXPECT_TRUE(file.contains("Il sottoscritto BIANCHI ANNA\r\n"));
    EXPECT_TRUE(file.endsWith("----\r\n\x0c"));
    ASSERT_EQ(stampanti.lavori.size(), 1);
    EXPECT_EQ(stampanti.impostazioni[0].dimensione, 7.2);
}

// The pomace plants' documents by name: a code of 0 opens nothing; " Stampa " prints with the
// window left open; an empty list prints nothing.
TEST_F(FinestreLatiProduttore, MovimentiSansificio)
{
    ComandiFinestre::RegistraComandiModuli();
    // Plant 3 has three documents, but the one with reason "AU" is to be left out. The two
    // quantities of 100.5 are chosen to show how the footer adds: each is brought to 100 before
    // the sum, giving 200, whereas the sum of the full values would be 201.
    archivio.db().execute(QStringLiteral(
        "INSERT INTO DDTScaricoSansa (NDDT, Data, Descrizione, Quantita, CausaleScarico,"
        " IdSansificio) VALUES (1, '2024-11-02', 'SANSA', 100.5, 'CS', 3),"
        " (2, '2024-11-03', 'SANSA', 100.5, 'CS', 3), (3, '2024-11-03', 'SANSA', 9, 'AU', 3)"));
    // Code and name travel in one argument, separated by a tab. The call returns true even with
    // code 0; no handler is prepared because no window is to appear.
    EXPECT_TRUE(ComandiFinestre::apri(QStringLiteral("FrmSansifici_Movimenti"), nullptr,
                                      QStringLiteral("0\tNESSUNO")));
    auto attesa = AttesaModale::su<FrmSansifici_Movimenti>([&](FrmSansifici_Movimenti *s) {
        EXPECT_EQ(s->DataDdtScaricoSansa->rowCount(), 2);
        EXPECT_EQ(s->Piede->text(), QStringLiteral("Tot. Movimenti : 2    Quantita: 200"));
        QTest::mouseClick(s->CmdStampa, Qt::LeftButton);
        EXPECT_TRUE(s->isVisible());
        QTest::mouseClick(s->CmdChiudi, Qt::LeftButton);
    });
    ComandiFinestre::apri(QStringLiteral("FrmSansifici_Movimenti"), nullptr,
                          QStringLiteral("3\tSANSIFICIO SUD"));
    EXPECT_TRUE(attesa->eseguita());
    ASSERT_EQ(stampanti.lavori.size(), 1);
    // The heading takes the plant's name from the argument, since this test stores no plant of
    // that name.
    EXPECT_TRUE(stampanti.lavori[0]
                    .join(QLatin1Char('\n'))
                    .contains(QStringLiteral("MOVIMENTI SANSIFICIO SUD")));

    auto vuota = AttesaModale::su<FrmSansifici_Movimenti>([&](FrmSansifici_Movimenti *s) {
        EXPECT_EQ(s->Piede->text(), QStringLiteral("Tot. Movimenti : 0    Quantita: 0"));
        QTest::mouseClick(s->CmdStampa, Qt::LeftButton);
        QTest::mouseClick(s->CmdChiudi, Qt::LeftButton);
    });
    ComandiFinestre::apri(QStringLiteral("FrmSansifici_Movimenti"), nullptr,
                          QStringLiteral("4\tX"));
    EXPECT_TRUE(vuota->eseguita());
    // Still the one job printed for plant 3.
    EXPECT_EQ(stampanti.lavori.size(), 1);
}

namespace {
// Stands in for a window that applies the filter and just keeps what it receives, so the test can
// see both the values and the number of calls.
struct RicevitoreFinto : FiltroFornitori::Ricevitore
{
    void applicaFiltro(const MovimentiProduttore::FiltroVendite &f) override
    {
        filtri.push_back(f);
    }
    std::vector<MovimentiProduttore::FiltroVendite> filtri;
};
} // namespace

// The supplier filter: the default dates, the search by code and by surname and name, Enter
// confirming, "OK" handing the filter over, "&Chiudi" handing nothing.
TEST_F(FinestreLatiProduttore, FiltroFornitori)
{
    ComandiFinestre::RegistraComandiModuli();
    // The default period is derived from the working date: it ends on that day and starts on the
    // same day one year earlier, 15/01/2005 to 15/01/2006.
    GLOBALI::stato().DataLavoro = QDate(2006, 1, 15);
    GLOBALI::stato().CampagnaCorrente = QStringLiteral("2005/2006");
    // The two VERNI differ only in the name, to test the search on both parts. VER% holds a
    // character that SQL's LIKE takes as a wildcard.
    archivio.db().execute(QStringLiteral("INSERT INTO Produttori (Codice, Cognome, Nome) VALUES"
                                         " (12, 'VERNI', 'MARCO'), (13, 'VERNI', 'LUCA'),"
                                         " (14, 'VER%', 'MA')"));
    RicevitoreFinto ricevitore;
    // The receiver is a local object held by pointer, so it must be taken away again before the
    // test ends.
    FiltroFornitori::impostaRicevitore(&ricevitore);
    auto attesa =
        AttesaModale::su<FrmFornitori_FiltraMovimenti>([&](FrmFornitori_FiltraMovimenti *d) {
            ASSERT_TRUE(QTest::qWaitForWindowActive(d));
            EXPECT_EQ(d->TxtDataFrom->text(), QStringLiteral("15/01/2005"));
            EXPECT_EQ(d->TxtDataTo->text(), QStringLiteral("15/01/2006"));
            EXPECT_EQ(d->TxtRagioneS->text(), QStringLiteral("TUTTI GLI ACQUIRENTI"));
            // Entering the code box is what opens the search frame; the window has to be active
            // first for the focus to arrive.
            d->txtcodice->setFocus();
            EXPECT_TRUE(d->FrameRicerca->isVisible());
            QTest::keyClicks(d->txtcodice, QStringLiteral("ver ma"));
            EXPECT_EQ(d->DataProduttori->righe(), 2); // VER% MA, VERNI MARCO
            d->txtcodice->clear();
            // The "%" counts as an ordinary character: taken as a wildcard it would bring up all
            // four names starting with VER.
            QTest::keyClicks(d->txtcodice, QStringLiteral("ver%"));
            EXPECT_EQ(d->DataProduttori->righe(), 1);
            d->txtcodice->clear();
            QTest::keyClicks(d->txtcodice, QStringLiteral("ver"));
            EXPECT_EQ(d->DataProduttori->righe(), 4); // VER%, VERDI, VERNI LUCA, VERNI MARCO
            // The keys go to the code box but move the current row of the list, ending on the
            // third of the four rows, VERNI LUCA.
            QTest::keyClick(d->txtcodice, Qt::Key_Down);
            QTest::keyClick(d->txtcodice, Qt::Key_PageDown);
            EXPECT_EQ(d->DataProduttori->chiaveCorrente().toLongLong(), 13);
            // Enter takes the current row: its code replaces the searched text, the name is shown
            // and the search frame closes.
            QTest::keyClick(d->txtcodice, Qt::Key_Return);
            EXPECT_EQ(d->txtcodice->text(), QStringLiteral("13"));
            EXPECT_EQ(d->TxtRagioneS->text(), QStringLiteral(" VERNI LUCA"));
            EXPECT_FALSE(d->FrameRicerca->isVisible());
            QTest::mouseClick(d->CmdOK, Qt::LeftButton);
        });
    ComandiFinestre::apri(QStringLiteral("FrmFornitori_FiltraMovimenti"), nullptr);
    EXPECT_TRUE(attesa->eseguita());
    ASSERT_EQ(ricevitore.filtri.size(), 1u);
    EXPECT_EQ(ricevitore.filtri[0].acquirente, 13);
    EXPECT_EQ(ricevitore.filtri[0].dal, QDate(2005, 1, 15));
    EXPECT_EQ(ricevitore.filtri[0].al, QDate(2006, 1, 15));

    auto chiudi =
        AttesaModale::su<FrmFornitori_FiltraMovimenti>([&](FrmFornitori_FiltraMovimenti *d) {
            d->txtcodice->setFocus();
            d->txtcodice->clear();
            // Enter on an empty box puts "*" in it instead of leaving the code blank.
            QTest::keyClick(d->txtcodice, Qt::Key_Return);
            EXPECT_EQ(d->txtcodice->text(), QStringLiteral("*"));
            QTest::mouseClick(d->CmdChiudi, Qt::LeftButton);
        });
    ComandiFinestre::apri(QStringLiteral("FrmFornitori_FiltraMovimenti"), nullptr);
    EXPECT_TRUE(chiudi->eseguita());
    // The count from the first opening has not moved, so "&Chiudi" called no receiver.
    EXPECT_EQ(ricevitore.filtri.size(), 1u);
    FiltroFornitori::impostaRicevitore(nullptr);
}

// A supplier's movements from the suppliers window's name: the legend filters both lists and
// clears on a second click, the search narrows the sold olives and their totals, the print
// sends each list with rows as a listing of its own.
TEST_F(FinestreLatiProduttore, MovimentiDelFornitore)
{
    ComandiFinestre::RegistraComandiModuli();
    GLOBALI::stato().DataLavoro = QDate(2024, 11, 30);
    GLOBALI::stato().CampagnaCorrente = QStringLiteral("2024/2025");
    archivio.db().execute(QStringLiteral(
        "INSERT INTO Fornitori (Codice, Cognome, Nome, PIVA, CF, CodProdCollegato) VALUES (31, "
        "'OLIVETI', 'ANNA', '01234567890', '', '5')"));
    // Lots 1 to 3 of producer 5, the supplier's linked producer, are his own millings; the
    // olives of lot 3 and of lot 4, milled for producer 6, are those supplier 31 sold.
    lotto(4, 6, 2000, 300, 1, 2, "2024-11-20");
    archivio.db().execute(
        QStringLiteral("UPDATE Movimenti SET CodVenditoreOlive = '31' WHERE NMovimento IN (3, 4)"));
    // An unknown supplier gives no window at all, so a caller has to check the result for null.
    EXPECT_EQ(FrmFornitori_Movimenti::Crea(nullptr, QStringLiteral("99")), nullptr);

    auto attesa = AttesaModale::su<FrmFornitori_Movimenti>([&](FrmFornitori_Movimenti *f) {
        EXPECT_EQ(f->windowTitle(), QStringLiteral("Movimenti del fornitore : OLIVETI ANNA"));
        EXPECT_EQ(f->DataMovimenti_Vendita->rowCount(), 2);
        EXPECT_EQ(f->DataMovimenti_Molitura->rowCount(), 3);
        EXPECT_EQ(f->LblTotMovimenti->text(), QStringLiteral("Tot. Movimenti: 3"));
        EXPECT_TRUE(f->PiedeVendite->text().startsWith(QStringLiteral("Tot. Movimenti : 2")));
        // A picture of the window is saved when this variable names a folder; in an ordinary run
        // it is unset and nothing is written.
        if (const QString cartella = qEnvironmentVariable("TORCHIVAR_SCATTI"); !cartella.isEmpty())
            f->grab().save(cartella + QStringLiteral("/FrmFornitori_Movimenti.png"));

        // Biological olives and virgin oil: lot 3, in both lists.
        QTest::mouseClick(f->LblOlive[1], Qt::LeftButton);
        // The millings keep lots 2 and 3, the sales lots 3 and 4.
        EXPECT_EQ(f->DataMovimenti_Molitura->rowCount(), 2);
        EXPECT_EQ(f->DataMovimenti_Vendita->rowCount(), 2);
        QTest::mouseClick(f->LblOlio[1], Qt::LeftButton);
        EXPECT_EQ(f->DataMovimenti_Molitura->rowCount(), 1);
        EXPECT_EQ(f->DataMovimenti_Vendita->rowCount(), 1);
        // Lifting the oil filter must leave the olives filter standing, which its red label shows.
        QTest::mouseClick(f->LblOlio[1], Qt::LeftButton);
        EXPECT_EQ(f->LblOlive[1]->palette().color(QPalette::Window), QColor(Qt::red));
        QTest::mouseClick(f->LblOlive[1], Qt::LeftButton);
        // -1 is the value for no filter on the type, since 0 is itself a type of olives.
        EXPECT_EQ(f->filtro().tipoOlive, -1);
        EXPECT_EQ(f->LblOlive[1]->palette().color(QPalette::Window), QColor(Qt::white));
        EXPECT_EQ(f->DataMovimenti_Molitura->rowCount(), 3);

        // The search: the buyer 6 and the milling days from 15 to 20 November.
        auto ricerca =
            AttesaModale::su<FrmFornitori_FiltraMovimenti>([&](FrmFornitori_FiltraMovimenti *d) {
                d->txtcodice->setFocus();
                d->txtcodice->clear();
                QTest::keyClicks(d->txtcodice, QStringLiteral("6"));
                QTest::keyClick(d->txtcodice, Qt::Key_Return);
                EXPECT_EQ(d->txtcodice->text(), QStringLiteral("6"));
                d->TxtDataFrom->setText(QStringLiteral("15/11/2024"));
                d->TxtDataTo->setText(QStringLiteral("20/11/2024"));
                QTest::mouseClick(d->CmdOK, Qt::LeftButton);
            });
        QTest::mouseClick(f->CmdRicerca, Qt::LeftButton);
        EXPECT_TRUE(ricerca->eseguita());
        // Lot 4 remains: it was milled for producer 6 on 20 November, so the closing day is
        // included in the period. Lot 3 falls out on both counts, being of producer 5 and of 1
        // November.
        EXPECT_EQ(f->DataMovimenti_Vendita->rowCount(), 1);
        EXPECT_TRUE(f->PiedeVendite->text().startsWith(QStringLiteral("Tot. Movimenti : 1")));
        // The search does not touch the supplier's own millings, which stay at three although they
        // lie outside the period and belong to producer 5.
        EXPECT_EQ(f->DataMovimenti_Molitura->rowCount(), 3);

        QTest::keyClick(f, Qt::Key_F12);
        // Each list with rows goes out as a job of its own (checked after the window closes).
        QTest::mouseClick(f->CmdChiudi, Qt::LeftButton);
    });
    ComandiFinestre::apri(QStringLiteral("FrmFornitori_Movimenti"), nullptr, QStringLiteral("31"));
    EXPECT_TRUE(attesa->eseguita());
    // The sales come first and the millings second; the checks below rely on that order.
    ASSERT_EQ(stampanti.lavori.size(), 2u);
    // The tax code was stored empty, so its label ends the heading with nothing after it.
    EXPECT_TRUE(stampanti.lavori[0]
                    .join(QLatin1Char('\n'))
                    .contains(QStringLiteral("MOVIMENTI DI VENDITA DEL FORNITORE :OLIVETI ANNA - "
                                             "PIVA 01234567890 - CF ")));
    EXPECT_TRUE(stampanti.lavori[1]
                    .join(QLatin1Char('\n'))
                    .contains(QStringLiteral("MOVIMENTI DI MOLITURA DEL FORNITORE :")));
    // This test registers no receiver itself, so the check shows that none stays behind once the
    // supplier's window, which got the search's filter, has closed.
    EXPECT_EQ(FiltroFornitori::ricevitore(), nullptr);
}
