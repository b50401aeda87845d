// The oil sale document windows offscreen: the immediate sale from the warehouse (F7) through two
// rows to a stored and printed document and the warehouse refreshed; the kind table with its
// locked tick; the rows refused; nothing written however the entry closes; the archive browsing
// without writing, a rate corrected and stored on the move, then a print.
#include "tanks/ArchivioPosture.h"

#include "trade/ui/FrmArchivioFattureVenditaOlio.h"
#include "trade/ui/FrmCommercio.h"
#include "trade/ui/FrmDDTVenditaOlio.h"
#include "trade/ui/FrmFatturaVenditaOlio.h"

#include "foundation/Parametri.h"
#include "foundation/ui/ComandiFinestre.h"
#include "invoicing/ui/SceltaCliente.h"
#include "printing/Uscita.h"
#include "support/AttesaModale.h"
#include "support/Scatti.h"
#include "support/SchermoUfficio.h"
#include "support/StampaFinta.h"

#include <functional>

#include <QCheckBox>
#include <QComboBox>
#include <QCryptographicHash>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// Replaces the tank chooser with a queue of answers that the test fills beforehand, and logs each
// request as text for later comparison. Windows hold it through impostaSelettore, so it has to
// outlive them; as a member of the test fixture it does.
class SelettoreVenditaScriptato : public SelettorePostura
{
public:
    // The log entry is written before the answer is picked, so a cancelled choice is recorded too.
    // quantita arrives by reference but is only read here, so the caller's figure comes back
    // unchanged.
    QString seleziona(qint32 &quantita, qint32 modalita, const QString &,
                      const PrelieviInSospeso &inSospeso) override
    {
        // Only the pending withdrawal of tank 1 is logged, whichever tank is about to be answered.
        // With a draft row of 100 kg from tank 1, mode 1 and quantity 0, the entry reads
        // "1|0|100"; without such a row it ends in 0.
        const auto s = inSospeso.find(1);
        chiamate << QStringLiteral("%1|%2|%3")
                        .arg(modalita)
                        .arg(quantita)
                        .arg(s == inSospeso.end() ? 0 : s->second);
        // An empty queue gives the same "-1" as a scripted cancel. Without this check front()
        // would be called on an empty vector, which is undefined.
        if (risposte.empty())
            return QStringLiteral("-1");
        const qint32 postura = risposte.front();
        risposte.erase(risposte.begin());
        return QString::number(postura);
    }
    // Tank numbers still to be handed out, first in first out; -1 stands for a cancelled choice.
    std::vector<qint32> risposte;
    QStringList chiamate;
};

// Gives each test a small archive of two customers and two tanks, a printer that keeps its jobs in
// memory and a scripted tank chooser. The tests then drive the real windows through their handlers
// and check both the screen and the tables.
class FinestreVenditaOlio : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Emptied first so that codes 1 and 2 are free and the customers below are the only ones.
        a.db().execute(QStringLiteral("DELETE FROM \"Clienti Esterni\""));
        // This customer has no goods destination, unlike the next one; the test of the destination
        // box needs one of each.
        a.inserisci(QStringLiteral("Clienti Esterni"),
                    {{QStringLiteral("Codice"), 1},
                     {QStringLiteral("RagioneS"), QStringLiteral("OLEIFICIO ROSSI SRL")},
                     {QStringLiteral("Citta"), QStringLiteral("SPOLETO")}});
        a.inserisci(QStringLiteral("Clienti Esterni"),
                    {{QStringLiteral("Codice"), 2},
                     {QStringLiteral("RagioneS"), QStringLiteral("BOTTEGA VERDI")},
                     {QStringLiteral("Destinazione Merci"), QStringLiteral("VIA DEL PORTO 3")}});
        // A fresh archive's oil types (the default on Extravergine) with its prices.
        a.db().execute(QStringLiteral("UPDATE TipoOlio SET APrezzoV2 = 8.5, BPrezzoV2 = 9.5, "
                                      "EsistenzaI_Olive0_CProprio2 = 1000"));
        // The rate of 4 is what a new document proposes, and the separate numbering leaves each
        // kind of document with its own series.
        a.db().execute(QStringLiteral("UPDATE Parametri SET CampagnaOlearia = '2024/2025', "
                                      "TipoNumeratore = 0, NumeratoreUnico = 0, \"Iva Olio\" = 4, "
                                      "TipoOliveA = 'NOSTRANE', TipoOliveB = 'ALTRE'"));
        // The UPDATE above goes straight to the table, so the parameters already loaded have to be
        // read again before a window uses them.
        ContestoParametri::corrente().ricarica();
        // The arguments are tank, capacity and stock held. The two tanks hold 2000 kg together,
        // while the oil type's opening stock is 1000: the two figures are kept apart, and the
        // tests tell which one a window shows.
        a.postura(1, 5000, 1000);
        a.postura(2, 5000, 1000);
        // No WHERE clause: every tank present becomes type 2, Extravergine. A tank added later by
        // a test is not covered and needs its own update.
        a.db().execute(QStringLiteral("UPDATE Posture SET IDTipoOlio = 2"));
        Stampa::servizi().stampanti = &stampanti;
    }
    // The print service keeps a plain pointer to a member of this fixture, so it is cleared before
    // the fixture is destroyed.
    void TearDown() override { Stampa::servizi().stampanti = nullptr; }

    // Reads one number from any query, not just a COUNT. A NULL result, such as SUM over no rows,
    // becomes 0.
    qint64 conta(const QString &sql, const QVariantList &p = {})
    {
        return a.db().scalar(sql, p).toLongLong();
    }
    // Adds a row the way a user does: tank, olive kind 0, weight, then the add button. It replaces
    // whatever answers were queued and does not check that the row was accepted; callers look at
    // the grid or the saved rows.
    void riga(FrmFatturaVenditaOlio &f, qint32 postura, const QString &kg)
    {
        selettore.risposte = {postura};
        f.CmdPostura_Click();
        f.CmbTipoOlive->setCurrentIndex(0);
        f.TxtQuantita->setText(kg);
        f.CmdADD_Click();
    }
    // Hashes the whole archive file, so a single byte written between two calls shows up. The open
    // is checked because an unopened file reads as empty, and two empty readings would compare
    // equal.
    QByteArray impronta()
    {
        QFile file(a.archivioCampagna());
        EXPECT_TRUE(file.open(QIODevice::ReadOnly));
        return QCryptographicHash::hash(file.readAll(), QCryptographicHash::Sha256);
    }

    ArchivioPosture a;
    StampantiFinte stampanti;
    SelettoreVenditaScriptato selettore;
};

} // namespace

TEST_F(FinestreVenditaOlio, DalMagazzinoDueRigheSalvateEStampate)
{
    // The warehouse opens the sale window by name and modally, so the test never holds it before
    // it is running. Registering its own factory lets the scripted chooser be attached at
    // creation.
    ComandiFinestre::registraFinestra(
        QStringLiteral("FrmFatturaVenditaOlio"),
        [this](QWidget *p, const QString &arg) -> QWidget * {
            auto *w = static_cast<FrmFatturaVenditaOlio *>(FrmFatturaVenditaOlio::Crea(p, arg));
            // Crea may return null, in which case null is passed on and no chooser is attached.
            if (w)
                w->impostaSelettore(&selettore);
            return w;
        },
        ComandiFinestre::Modo::Modale);
    FrmCommercio magazzino;
    magazzino.show();
    // The figure comes from the type's opening stock of 1000, not from the 2000 kg in the two
    // tanks.
    EXPECT_EQ(magazzino.LblTotaleGiacenza->text(), QStringLiteral("1000"));
    // Has to be set up before F7 is pressed: the key press does not return until the modal window
    // closes, so this body is the only code that can act on the window meanwhile.
    auto attesa = AttesaModale::su<FrmFatturaVenditaOlio>([&](FrmFatturaVenditaOlio *f) {
        fotografa(f, QStringLiteral("FrmFatturaVenditaOlio"));
        EXPECT_LE(f->frameGeometry().width(), 1366);
        EXPECT_LE(f->frameGeometry().height(), 768);
        EXPECT_EQ(f->windowTitle(), QStringLiteral(" Nuovo Doc Vendita Olio : CESSIONE A TERZI"));
        EXPECT_EQ(f->CmbTipoDOC->currentText(), QStringLiteral("Fattura"));
        EXPECT_EQ(f->TxtNFattura->text(), QStringLiteral("1"));
        EXPECT_EQ(f->Txtdata->text(), QStringLiteral("15/11/2024"));
        EXPECT_EQ(f->CmbTipoOlio->currentText(), QStringLiteral("Extravergine"));
        EXPECT_EQ(f->TxtPrezzoU->text(), QStringLiteral("8,5"));
        // No olive kind is preselected even though a price is already proposed, which is why each
        // row has to choose one.
        EXPECT_EQ(f->CmbTipoOlive->currentIndex(), -1);
        EXPECT_EQ(f->TxtAliq->text(), QStringLiteral("4"));
        riga(*f, 1, QStringLiteral("100"));
        // The stock beside the quantity counts the draft's row.
        f->CmbTipoOlive->setCurrentIndex(0);
        // The stock label is refreshed when the quantity box gets the focus, and the focus change
        // has to be processed before the label is read. Tank 1 holds 1000 kg and the draft takes
        // 100, so 900 is left.
        f->TxtQuantita->setFocus();
        QApplication::processEvents();
        EXPECT_EQ(f->LblGiacenza->text(), QStringLiteral("900"));
        riga(*f, 2, QStringLiteral("50"));
        EXPECT_EQ(f->TDBGrid1->rowCount(), 2);
        // Once the draft has rows the date can no longer be edited.
        EXPECT_FALSE(f->Txtdata->isEnabled());
        // Worked out: 100 kg and 50 kg at 8,5 make 1275, and 4% tax adds 51, giving 1326.
        EXPECT_EQ(f->TxtTotFattura->text(), QStringLiteral("1.326,00"));
        // Nothing in the archive before the save.
        EXPECT_EQ(conta(QStringLiteral("SELECT COUNT(*) FROM FattureVenditaOlio_Tab")), 0);
        QTest::keyClick(f, Qt::Key_F12);
    });
    QTest::keyClick(&magazzino, Qt::Key_F7);
    EXPECT_TRUE(attesa->eseguita());
    // The second request was answered with tank 2, yet it carries the 100 kg already drafted from
    // tank 1. The chooser is therefore told about rows that are not in the archive yet.
    EXPECT_EQ(selettore.chiamate,
              (QStringList{QStringLiteral("1|0|0"), QStringLiteral("1|0|100")}));
    EXPECT_EQ(conta(QStringLiteral("SELECT COUNT(*) FROM FattureVenditaOlio WHERE NFattura = 1 "
                                   "AND TipoDoc = 'Fattura' AND TotDoc = 1326 AND TotOlio = 150")),
              1);
    // The 'SI' mark matters beyond this window: the stock figures subtract only sale rows that
    // carry it, which is how the warehouse below drops from 1000 to 850.
    EXPECT_EQ(conta(QStringLiteral("SELECT COUNT(*) FROM FattureVenditaOlio_Tab WHERE "
                                   "Immediata = 'SI' AND NFattura = 1")),
              2);
    // A fatal check, because front() on an empty list of jobs would be invalid. The printed total
    // has no thousands separator, unlike the one on screen.
    ASSERT_EQ(stampanti.lavori.size(), 1);
    EXPECT_TRUE(
        stampanti.lavori.front().join(QLatin1Char('\n')).contains(QStringLiteral("1326,00")))
        << stampanti.lavori.front().join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(magazzino.LblTotaleGiacenza->text(), QStringLiteral("850"));

    // No stock: the question, and No opens nothing.
    a.db().execute(QStringLiteral("UPDATE TipoOlio SET EsistenzaI_Olive0_CProprio2 = 0"));
    // The opening stock was changed behind the window's back, so it is told to reload. With 0 kg
    // to start and 150 sold the stock is now -150, which must count as no stock.
    magazzino.Refresh();
    // The answer is queued before the key press because the question blocks until it is answered.
    a.messaggi.rispondiNo();
    QTest::keyClick(&magazzino, Qt::Key_F7);
    EXPECT_TRUE(a.messaggi.contiene(QStringLiteral("Impossibile emettere un fattura immediata")));
    EXPECT_EQ(conta(QStringLiteral("SELECT COUNT(*) FROM FattureVenditaOlio")), 1);
    // The registered factory captures this fixture, so it must not stay registered after the test
    // ends.
    ComandiFinestre::rimuovi(QStringLiteral("FrmFatturaVenditaOlio"));
}

// The kind proposes its series' number; receipts and takings documents keep the tick set.
TEST_F(FinestreVenditaOlio, TipoNumeroESpunta)
{
    // A receipt numbered 6 already exists, so receipts must propose 7 while the other kinds, with
    // no documents, start from 1.
    a.inserisci(QStringLiteral("FattureVenditaOlio"),
                {{QStringLiteral("ID"), 1},
                 {QStringLiteral("TipoDoc"), QStringLiteral("Ricevuta")},
                 {QStringLiteral("NFattura"), 6},
                 {QStringLiteral("Data"), QDate(2024, 11, 2)}});
    FrmFatturaVenditaOlio f;
    f.Nuovo();
    f.show();
    struct Caso
    {
        int indice;
        QString numero;
        bool spuntata, bloccata;
    };
    // Invoices come last on purpose: by then the tick is set and locked from the two kinds before,
    // so the case proves that going back clears and unlocks it.
    const Caso casi[] = {{1, QStringLiteral("7"), true, true},
                         {2, QStringLiteral("1"), true, true},
                         {0, QStringLiteral("1"), false, false}};
    for (const Caso &c : casi) {
        SCOPED_TRACE(c.indice);
        f.CmbTipoDOC->setCurrentIndex(c.indice);
        // Setting the index from code does not emit the combo box's activated signal, so the
        // handler is called directly, as if the user had picked the entry.
        f.CmbTipoDOC_Click();
        EXPECT_EQ(f.TxtNFattura->text(), c.numero);
        EXPECT_EQ(f.ChkIVAInclusa->isChecked(), c.spuntata);
        EXPECT_EQ(f.ChkIVAInclusa->isEnabled(), !c.bloccata);
    }
    // A reason of the six sets the caption; another is refused.
    f.TxtCausaleScarico->setText(QStringLiteral("CV"));
    f.CausaleScarico_Validate();
    EXPECT_EQ(f.windowTitle(), QStringLiteral("Nuova Fattura di Scarico : CONTO VENDITA"));
    // T9 is a reason the stock figures know for transport documents, but this window does not
    // accept it.
    f.TxtCausaleScarico->setText(QStringLiteral("T9"));
    f.CausaleScarico_Validate();
    EXPECT_TRUE(a.messaggi.contiene(QStringLiteral("Causale specificata non valida")));
    // A chosen customer brings his destination, as it stands.
    f.Cliente->imposta(2);
    f.Cliente->conferma();
    EXPECT_EQ(f.TxtDestinazioneMerci->text(), QStringLiteral("VIA DEL PORTO 3"));
    // Going from a customer with a destination to one without must empty the box, or the goods
    // would keep the previous customer's address.
    f.Cliente->imposta(1);
    f.Cliente->conferma();
    EXPECT_TRUE(f.TxtDestinazioneMerci->text().isEmpty());
    f.CmdChiudi_Click();
}

// A cancelled chooser leaves the tank box as it was and no row is added; a closed entry writes
// nothing, whichever way it closes.
TEST_F(FinestreVenditaOlio, RigheRifiutateENienteScrittoAllaChiusura)
{
    // Pass 0 closes with the button and pass 1 with the title bar; the counts after the loop cover
    // both.
    for (int modo = 0; modo < 2; ++modo) {
        SCOPED_TRACE(modo);
        FrmFatturaVenditaOlio f;
        f.impostaSelettore(&selettore);
        f.Nuovo();
        f.show();
        selettore.risposte = {-1};
        f.CmdPostura_Click();
        EXPECT_TRUE(f.TxtIDPostura->text().isEmpty());
        f.TxtQuantita->setText(QStringLiteral("10"));
        f.CmdADD_Click();
        EXPECT_TRUE(a.messaggi.contiene(QStringLiteral("Postura non trovata")));
        EXPECT_EQ(f.TDBGrid1->rowCount(), 0);
        // After the refusal a good row still goes in, so the window has a real draft to throw away
        // when it closes.
        riga(f, 1, QStringLiteral("10"));
        EXPECT_EQ(f.TDBGrid1->rowCount(), 1);
        if (modo == 0)
            f.CmdChiudi_Click();
        else
            f.close(); // the title bar
    }
    EXPECT_EQ(conta(QStringLiteral("SELECT COUNT(*) FROM FattureVenditaOlio_Tab")), 0);
    EXPECT_EQ(conta(QStringLiteral("SELECT COUNT(*) FROM FattureVenditaOlio")), 0);
}

// The tank of 8.000 kg holding 88: the stock beside the quantity is the tank's own, less
// the draft's rows from it; a row above it is refused with the tank and its stock named, and the
// draft keeps only what the tank holds.
TEST_F(FinestreVenditaOlio, GiacenzaDellaPosturaERigaOltreRifiutata)
{
    a.postura(3, 8000, 88);
    // Repeated because the update in SetUp ran before tank 3 existed.
    a.db().execute(QStringLiteral("UPDATE Posture SET IDTipoOlio = 2"));
    FrmFatturaVenditaOlio f;
    f.impostaSelettore(&selettore);
    f.Nuovo();
    f.show();
    selettore.risposte = {3};
    f.CmdPostura_Click();
    f.CmbTipoOlive->setCurrentIndex(0);
    f.TxtQuantita->setFocus();
    QApplication::processEvents();
    EXPECT_TRUE(f.FrameQuantita->isVisible());
    // The oil type has 1000 kg on the books; 88 shows that the label follows the chosen tank
    // instead.
    EXPECT_EQ(f.LblGiacenza->text(), QStringLiteral("88"));
    f.TxtQuantita->setText(QStringLiteral("150"));
    f.CmdADD_Click();
    EXPECT_TRUE(a.messaggi.contiene(QStringLiteral("La postura 3 (SILOS 3) ha una giacenza di 88 "
                                                   "kg: non se ne possono scaricare 150 kg.")));
    EXPECT_EQ(f.TDBGrid1->rowCount(), 0);
    EXPECT_EQ(f.TxtQuantita->text(), QStringLiteral("150")); // left to correct
    f.TxtQuantita->setText(QStringLiteral("50"));
    f.CmdADD_Click();
    EXPECT_EQ(f.TDBGrid1->rowCount(), 1);
    f.TxtQuantita->setFocus();
    QApplication::processEvents();
    EXPECT_EQ(f.LblGiacenza->text(), QStringLiteral("38"));
    // 50 kg would fit in the 88 stored, but 50 are already drafted, so only 38 are free and the
    // row must be refused.
    f.TxtQuantita->setText(QStringLiteral("50"));
    fotografa(&f, QStringLiteral("FrmFatturaVenditaOlio_giacenza"));
    EXPECT_LE(f.frameGeometry().width(), 1366);
    EXPECT_LE(f.frameGeometry().height(), 768);
    f.CmdADD_Click();
    EXPECT_TRUE(a.messaggi.contiene(QStringLiteral("ha una giacenza di 38 kg, tolte le righe non "
                                                   "ancora salvate")));
    EXPECT_EQ(f.TDBGrid1->rowCount(), 1);
    // Another tank: its own figure.
    selettore.risposte = {1};
    f.CmdPostura_Click();
    f.TxtQuantita->setFocus();
    QApplication::processEvents();
    // Tank 1 shows its full 1000: draft rows from tank 3 are not taken off another tank.
    EXPECT_EQ(f.LblGiacenza->text(), QStringLiteral("1000"));
    ASSERT_TRUE(f.cmdSalva_Click());
    // Only the accepted row reaches the archive, booked on tank 3 even though the tank box shows 1
    // at the time of saving.
    EXPECT_EQ(conta(QStringLiteral("SELECT SUM(Qta) FROM FattureVenditaOlio_Tab WHERE "
                                   "IDPostura = 3")),
              50);
}

// The archive: moving through every document leaves the file as it was; a rate changed is stored
// with its totals when the window moves on; then the document prints.
TEST_F(FinestreVenditaOlio, ArchivioSfogliaCorreggeEStampa)
{
    // Each document is 10 kg at 8,5 plus 4%, so 85 becomes 88,40. Each pass uses a new window,
    // closed before the archive is opened.
    for (int n = 0; n < 2; ++n) {
        FrmFatturaVenditaOlio f;
        f.impostaSelettore(&selettore);
        f.Nuovo();
        riga(f, 1, QStringLiteral("10"));
        ASSERT_TRUE(f.cmdSalva_Click());
    }
    // A stored total that the rows would not give today stays as stored while browsing.
    a.db().execute(QStringLiteral("UPDATE FattureVenditaOlio SET TotDoc = 1 WHERE NFattura = 2"));
    // Taken after the total was altered by hand, so browsing is the only thing between the two
    // hashes.
    const QByteArray prima = impronta();
    FrmArchivioFattureVenditaOlio f;
    f.impostaSelettore(&selettore);
    f.show();
    fotografa(&f, QStringLiteral("FrmArchivioFattureVenditaOlio"));
    EXPECT_LE(f.frameGeometry().width(), 1366);
    EXPECT_LE(f.frameGeometry().height(), 768);
    EXPECT_EQ(f.LblCurrentRecord->text(), QStringLiteral("Fattura 1 di 2"));
    f.Avanti();
    EXPECT_EQ(f.LblCurrentRecord->text(), QStringLiteral("Fattura 2 di 2"));
    // A recalculation would show 88,40; the stored 1 proves the window only reads while browsing.
    EXPECT_EQ(f.TxtTotFattura->text(), QStringLiteral("1,00"));
    // One step past the last document and one back end on document 1, the one corrected below.
    f.Avanti();
    f.Indietro();
    EXPECT_EQ(f.TDBGrid1->rowCount(), 1);
    EXPECT_EQ(impronta(), prima);

    f.CmdModifica_Click();
    f.TxtAliq->setFocus();
    // The old rate is selected so that typing replaces it instead of adding digits to the 4.
    f.TxtAliq->selectAll();
    QTest::keyClicks(f.TxtAliq, QStringLiteral("22"));
    f.Calcoli();
    // 85 plus 22% is 85 + 18,70 = 103,70.
    EXPECT_EQ(f.TxtTotFattura->text(), QStringLiteral("103,70"));
    // Leaving the document is what stores the change, in the header and in its rows alike; no save
    // button is pressed.
    f.Avanti();
    EXPECT_EQ(conta(QStringLiteral("SELECT COUNT(*) FROM FattureVenditaOlio WHERE NFattura = 1 "
                                   "AND Aliq = 22 AND ABS(TotDoc - 103.7) < 0.001")),
              1);
    EXPECT_EQ(conta(QStringLiteral("SELECT COUNT(*) FROM FattureVenditaOlio_Tab WHERE "
                                   "NFattura = 1 AND Aliq = 22")),
              1);
    // Moving on changed the current document, so the test goes back before printing. The list
    // holds exactly one job afterwards, so neither the saves nor the browsing printed anything.
    f.Indietro();
    f.stampaDocumento(false);
    ASSERT_EQ(stampanti.lavori.size(), 1);
    EXPECT_TRUE(
        stampanti.lavori.front().join(QLatin1Char('\n')).contains(QStringLiteral("103,70")));

    // Deleting asks first; No keeps the document.
    a.messaggi.rispondiNo();
    f.cmdelimina_Click();
    EXPECT_TRUE(a.messaggi.contiene(QStringLiteral("Eliminare la Fattura Corrente ?")));
    EXPECT_EQ(conta(QStringLiteral("SELECT COUNT(*) FROM FattureVenditaOlio")), 2);
    a.messaggi.rispondiSi();
    f.cmdelimina_Click();
    EXPECT_TRUE(a.messaggi.contiene(QStringLiteral("Eliminare la Fattura Corrente ?")));
    EXPECT_EQ(conta(QStringLiteral("SELECT COUNT(*) FROM FattureVenditaOlio")), 1);
    // The counter gives the position, not the document number: the one left is number 2, yet it
    // reads 1 of 1.
    EXPECT_EQ(f.LblCurrentRecord->text(), QStringLiteral("Fattura 1 di 1"));
    f.close();
}

// Choosing or typing a tank selects its category and proposes that category's price for the
// olive kind chosen, in the entry and in the sale archive alike; a tank without a category
// leaves the row's type and price as they were.
// The two entries share their buttons but not their Tab order, and the transport means can be
// typed in the invoice only.
TEST_F(FinestreVenditaOlio, PulsantiEMezzoDiTrasportoDiCiascunaEntrata)
{
    FrmDDTVenditaOlio ddt;
    FrmFatturaVenditaOlio fattura;
    const struct
    {
        const char *nome;
        QDialog *finestra;
        QComboBox *mezzo;
        QStringList ordine;
        bool mezzoDigitabile;
    } casi[] = {
        {"transport document",
         &ddt,
         ddt.DcmbAMEZZO,
         {"CMBGUIDA", "CmdChiudi", "CmdStampa", "cmdSalva"},
         false},
        {"invoice", &fattura, fattura.DcmbAMEZZO, {"cmdSalva", "CmdStampa", "CmdChiudi"}, true},
    };
    const QStringList pulsanti = {QStringLiteral("CMBGUIDA"), QStringLiteral("CmdChiudi"),
                                  QStringLiteral("CmdStampa"), QStringLiteral("cmdSalva")};
    for (const auto &c : casi) {
        SCOPED_TRACE(c.nome);
        QStringList ordine;
        // The focus chain is a ring, so the walk starts after the dialog and stops when it comes
        // back to it. Only push buttons with the listed names are kept, so other fields can move
        // without breaking the check.
        for (QWidget *w = c.finestra->nextInFocusChain(); w != c.finestra;
             w = w->nextInFocusChain())
            if (qobject_cast<QPushButton *>(w) && pulsanti.contains(w->objectName()))
                ordine << w->objectName();
        EXPECT_EQ(ordine, c.ordine);
        EXPECT_EQ(c.mezzo->isEditable(), c.mezzoDigitabile);
    }
}

TEST_F(FinestreVenditaOlio, LaPosturaSceglieIlTipoEProponeIlPrezzoInEntrambeLeFinestre)
{
    // Type 1 gets prices unlike the 8,5 and 9,5 of type 2, so a price taken from the wrong type or
    // olive kind is noticed.
    a.db().execute(QStringLiteral("UPDATE TipoOlio SET APrezzoV1 = 6, BPrezzoV1 = 7"));
    a.db().execute(QStringLiteral("UPDATE Posture SET IDTipoOlio = 1 WHERE ID = 2"));
    a.postura(3, 5000, 0);
    a.db().execute(QStringLiteral("UPDATE Posture SET IDTipoOlio = NULL WHERE ID = 3"));
    FrmFatturaVenditaOlio entrata;
    entrata.impostaSelettore(&selettore);
    entrata.Nuovo();
    FrmArchivioFattureVenditaOlio archivio;
    archivio.impostaSelettore(&selettore);
    archivio.show();

    // Puts both windows behind the same set of boxes and actions, so one loop can run the same
    // cases on each.
    struct Finestra
    {
        const char *nome;
        QLineEdit *postura, *prezzo;
        QComboBox *tipoOlio, *tipoOlive;
        std::function<void()> scegli, digita;
    };
    const Finestra finestre[] = {
        {"entry", entrata.TxtIDPostura, entrata.TxtPrezzoU, entrata.CmbTipoOlio,
         entrata.CmbTipoOlive, [&] { entrata.CmdPostura_Click(); },
         [&] {
             entrata.TxtIDPostura_Validate();
         }},
        {"archive", archivio.TxtIDPostura, archivio.TxtPrezzoU, archivio.CmbTipoOlio,
         archivio.CmbTipoOlive, [&] { archivio.CmdPostura_Click(); },
         [&] {
             // Setting text from code does not emit editingFinished, so the signal is sent by hand
             // to stand for the user leaving the box.
             emit archivio.TxtIDPostura->editingFinished();
         }},
    };
    struct Caso
    {
        const char *nome;
        qint32 postura;
        bool scelta; // through the chooser, else typed
        int tipoOlive;
        QString tipo, prezzo; // what the row shows afterwards
    };
    // Tank 1 is type 2, so kind A gives 8,5. Tank 2 was moved to type 1, so kind B gives 7. Tank 3
    // has no type, so the row must keep what the loop put there.
    const Caso casi[] = {
        {"Extravergine tank chosen, kind A", 1, true, 0, QStringLiteral("Extravergine"),
         QStringLiteral("8,5")},
        {"Vergine tank typed, kind B", 2, false, 1, QStringLiteral("Vergine"), QStringLiteral("7")},
        {"tank without a category", 3, true, 0, QStringLiteral("(none)"), QStringLiteral("left")},
    };
    for (const Finestra &f : finestre) {
        for (const Caso &c : casi) {
            SCOPED_TRACE(std::string(f.nome) + ": " + c.nome);
            // The type is cleared and the price set to a marker word before each case, so a value
            // left by the previous one cannot pass for a new proposal. The olive kind is set
            // before the tank because the proposed price depends on it.
            f.tipoOlio->setCurrentIndex(-1);
            f.prezzo->setText(QStringLiteral("left"));
            f.tipoOlive->setCurrentIndex(c.tipoOlive);
            if (c.scelta) {
                selettore.risposte = {c.postura};
                f.scegli();
            } else {
                f.postura->setText(QString::number(c.postura));
                f.digita();
            }
            EXPECT_EQ(f.postura->text(), QString::number(c.postura));
            EXPECT_EQ(f.tipoOlio->currentIndex() < 0 ? QStringLiteral("(none)")
                                                     : f.tipoOlio->currentText(),
                      c.tipo);
            EXPECT_EQ(f.prezzo->text(), c.prezzo);
        }
    }
    archivio.close();
}

// A print that fails leaves the document stored, and the user is told to reprint it; a refused
// check stores and prints nothing.
TEST_F(FinestreVenditaOlio, StampaFallitaLasciaIlDocumento)
{
    FrmFatturaVenditaOlio f;
    f.impostaSelettore(&selettore);
    f.Nuovo();
    f.show();
    riga(f, 1, QStringLiteral("10"));
    // A rate that is not a number stops the print before anything is stored.
    f.TxtAliq->setText(QStringLiteral("x"));
    f.CmdStampa_Click();
    EXPECT_TRUE(a.messaggi.contiene(QStringLiteral("Aliquota Non Valida!")));
    EXPECT_EQ(conta(QStringLiteral("SELECT COUNT(*) FROM FattureVenditaOlio")), 0);
    EXPECT_TRUE(stampanti.lavori.isEmpty());

    // The row is still in the draft, so correcting the rate is enough to try again.
    f.TxtAliq->setText(QStringLiteral("4"));
    stampanti.rifiuto = QStringLiteral("Stampante non pronta");
    f.CmdStampa_Click();
    // The document is stored before printing starts, which is why a refusing printer leaves it in
    // the archive. The user sees both the printer's reason and the advice to reprint.
    EXPECT_EQ(conta(QStringLiteral("SELECT COUNT(*) FROM FattureVenditaOlio")), 1);
    EXPECT_TRUE(a.messaggi.contiene(QStringLiteral("Stampante non pronta")));
    EXPECT_TRUE(a.messaggi.contiene(DocumentoVenditaOlio::MessaggioNonStampato));
}

// The archive's counter names the kind of the document shown (an invoice, a receipt, a takings
// document), and the buyer's name shows with his code on every kind.
TEST_F(FinestreVenditaOlio, ArchivioNominaIlTipoEIlCliente)
{
    struct Documento
    {
        const char *tipo;
        int cliente;
    };
    const Documento documenti[] = {{"Fattura", 1}, {"Corrispettivo", 2}, {"Ricevuta", 1}};
    for (int i = 0; i < 3; ++i) {
        FrmFatturaVenditaOlio f;
        f.impostaSelettore(&selettore);
        f.Nuovo();
        // Found by its text rather than by position, so the test does not depend on the order of
        // the list.
        f.CmbTipoDOC->setCurrentIndex(f.CmbTipoDOC->findText(QLatin1String(documenti[i].tipo)));
        f.CmbTipoDOC_Click();
        f.Cliente->imposta(documenti[i].cliente);
        f.Cliente->conferma();
        riga(f, 1, QStringLiteral("10"));
        ASSERT_TRUE(f.cmdSalva_Click()) << documenti[i].tipo;
    }
    FrmArchivioFattureVenditaOlio f;
    f.impostaSelettore(&selettore);
    f.show();
    // Indexed by customer code less one: code 2 reads the second name.
    const QString nomi[] = {QStringLiteral("OLEIFICIO ROSSI SRL"), QStringLiteral("BOTTEGA VERDI")};
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(documenti[i].tipo);
        // The position runs across all kinds together: the takings document, stored second, reads
        // "Corrispettivo 2 di 3".
        EXPECT_EQ(f.LblCurrentRecord->text(),
                  QStringLiteral("%1 %2 di 3").arg(QLatin1String(documenti[i].tipo)).arg(i + 1));
        EXPECT_EQ(f.Cliente->txtcodice()->text(), QString::number(documenti[i].cliente));
        EXPECT_EQ(f.Cliente->TxtRagioneS()->text(), nomi[documenti[i].cliente - 1]);
        if (i == 1) {
            // Lets the event loop run briefly so pending repaints are done before the picture is
            // taken.
            QTest::qWait(1);
            fotografa(&f, QStringLiteral("FrmArchivioFattureVenditaOlio_corrispettivo"));
        }
        f.Avanti();
    }
    f.close();
}
