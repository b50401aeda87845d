/*
 * Exercises the archives of olive purchase receipts, invoices and self-invoices, first through the
 * functions that list, change and delete them and then through their windows. The base fixture
 * holds a test database and a scripted message object; two derived fixtures add receipts or
 * documents before their tests run. Window tests queue an answer, click a button or press a key,
 * then compare the labels and messages with the rows read back from the database. Queuing comes
 * first because the question is asked and answered inside the click. Printing services and the
 * document list handler are process-wide, so the tests that replace them put them back.
 */
#include "ArchivioAcquisti.h"
#include "support/MessaggiScriptati.h"
#include "support/Scatti.h"
#include "support/StampaFinta.h"

#include "foundation/Parametri.h"
#include "foundation/db/Database.h"
#include "foundation/ui/ElencoDocumenti.h"
#include "printing/Uscita.h"
#include "trade/AcquistoOliveArchivi.h"
#include "trade/ui/FrmArchivioDocAcquistoOlive.h"
#include "trade/ui/FrmArchivioRicevuteAcquistoOlive.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

namespace {

namespace A = AcquistoOliveArchivi;

// GoogleTest builds a new fixture object for each test, so rows and queued answers do not carry
// over between tests. Loops inside a single test do share them and must tidy up between rounds.
class ArchiviOliveTest : public ::testing::Test
{
protected:
    // A purchase of mill lot 1 stored as `tipo`; the stored document's rowid.
    qint64 acquista(const QString &tipo, qint64 fornitore)
    {
        AcquistoOlive::Acquisto x;
        x.nMovimento = 1;
        x.fornitore = fornitore;
        x.documento = true;
        x.tipo = tipo;
        // Takes the next number of the kind when one is proposed; otherwise the document is given
        // the fixed number 44. The proposal is also handed to the save beside the final number.
        x.proposto = AcquistoOlive::numerazione.proponi(a.db(), tipo);
        x.numero = x.proposto ? QString::number(*x.proposto) : QStringLiteral("44");
        x.data = QDate(2024, 11, 20);
        x.kg = 1500;
        x.prezzo = 0.65;
        x.iva = 4;
        const auto e = AcquistoOlive::salva(a.db(), x, ContestoParametri::corrente(), m);
        // A failed save is reported with its message but does not stop the test, so the caller
        // still receives an ID.
        EXPECT_TRUE(e.ok) << e.messaggio.toStdString();
        return e.idDocumento;
    }
    // Counts the rows of lot 1, in the lot table and in its load table, that still have at least
    // one reference column filled. With one load row the result is 2 while both tables point to
    // the document and 0 once both are cleared; a single forgotten column is enough to keep its
    // row counted.
    int riferimenti()
    {
        return a.conta(QStringLiteral("Movimenti WHERE NMovimento = 1 AND (NDocAcquistoOlive IS "
                                      "NOT NULL OR OliveAcquistate_TipoDoc IS NOT NULL OR "
                                      "OliveAcquistate_NumeroDoc IS NOT NULL OR "
                                      "OliveAcquistate_DataDoc IS NOT NULL)")) +
               a.conta(QStringLiteral("Movimenti_Carico WHERE NMovimento = 1 AND "
                                      "(OliveAcquistate_TipoDoc IS NOT NULL OR "
                                      "OliveAcquistate_NumeroDoc IS NOT NULL OR "
                                      "OliveAcquistate_DataDoc IS NOT NULL)"));
    }

    ArchivioAcquisti a;
    MessaggiScriptati m;
};

TEST_F(ArchiviOliveTest, DeletionReleasesTheNumberAndClearsTheLotsReferences)
{
    for (const QString &tipo :
         {AcquistoOlive::Ricevuta, AcquistoOlive::Autofattura, AcquistoOlive::Fattura}) {
        SCOPED_TRACE(tipo.toStdString());
        // Deletion leaves the lot marked as bought, as checked below, so the flag is cleared
        // before the same lot is purchased again in the next round.
        a.db().execute(QStringLiteral("UPDATE Movimenti SET OliveAcquistate = 0"));
        const qint64 id = acquista(tipo, tipo == AcquistoOlive::Autofattura ? 5 : 7);
        // Proves that the purchase wrote references in both tables; without this the zero expected
        // after the deletion could pass on a lot that never had any.
        ASSERT_EQ(riferimenti(), 2);
        // Receipts have their own deletion, which can refuse and returns its message, empty on
        // success. Invoices and self-invoices share the other function.
        if (tipo == AcquistoOlive::Ricevuta)
            EXPECT_EQ(A::eliminaRicevuta(a.db(), id), QString());
        else
            A::eliminaDocumento(a.db(), id);
        EXPECT_EQ(riferimenti(), 0);
        // Both tables are counted whole, so a document left over from an earlier round would show
        // up here too.
        EXPECT_EQ(a.conta(QStringLiteral("RicevuteAcquistoOlive")), 0);
        EXPECT_EQ(a.conta(QStringLiteral("DocAcquistoOlive")), 0);
        // The supplier and the purchase itself stay recorded on the lot.
        EXPECT_EQ(a.conta(QStringLiteral("Movimenti WHERE OliveAcquistate = 1 AND "
                                         "OliveAcquistate_CodiceFornitore IS NOT NULL")),
                  1);
        if (tipo != AcquistoOlive::Fattura) {
            // With the sole document gone, number 1 is proposed again. Invoices are left out of
            // this check.
            EXPECT_EQ(AcquistoOlive::numerazione.proponi(a.db(), tipo), 1);
        }
    }
}

TEST_F(ArchiviOliveTest, BilledReceiptIsNeitherDeletedNorChanged)
{
    // The last argument stores the receipt as already billed, which is what blocks both operations
    // below.
    a.ricevuta(4, QStringLiteral("2024-11-02"), 7, 300, 0, true);
    const qint64 id = A::ricevute(a.db()).front();
    EXPECT_EQ(A::eliminaRicevuta(a.db(), id), A::MessaggioFatturata);
    EXPECT_EQ(A::cambiaQuantita(a.db(), id, 200), A::MessaggioFatturata);
    EXPECT_EQ(a.conta(QStringLiteral("RicevuteAcquistoOlive WHERE Quantita = 300")), 1);
    // Clearing the flag directly, with nothing else changed, shows that the flag alone caused the
    // refusal: the same change to 200 kg now passes.
    a.db().execute(QStringLiteral("UPDATE RicevuteAcquistoOlive SET Fatturata = 0"));
    EXPECT_EQ(A::cambiaQuantita(a.db(), id, 200), QString());
    EXPECT_EQ(a.conta(QStringLiteral("RicevuteAcquistoOlive WHERE Quantita = 200")), 1);
}

TEST_F(ArchiviOliveTest, QuantityAnswers)
{
    struct Caso
    {
        // The text typed by the clerk and the quantity expected from it; no value means that the
        // stored quantity stays as it is.
        const char *risposta;
        std::optional<qint64> nuova;
    };
    // Against a current 1500, answers that are zero, negative, not numeric or equal after rounding
    // change nothing: 1500.4 rounds to 1500. Reading stops at the first character that cannot
    // belong to the number, so "1250,7" gives 1250 and "  900 kg" gives 900. Halves go to the even
    // number: 1250.5 becomes 1250, 1251.5 becomes 1252.
    const Caso casi[] = {{"0", std::nullopt},    {"", std::nullopt},       {"-5", std::nullopt},
                         {"1500", std::nullopt}, {"1500.4", std::nullopt}, {"abc", std::nullopt},
                         {"1250,7", 1250},       {"1250.5", 1250},         {"1251.5", 1252},
                         {"  900 kg", 900}};
    for (const auto &c : casi) {
        SCOPED_TRACE(c.risposta);
        EXPECT_EQ(A::quantitaDaRisposta(QString::fromUtf8(c.risposta), QStringLiteral("1500")),
                  c.nuova);
    }
}

TEST_F(ArchiviOliveTest, DocumentsOfTheOtherKindAreNotListed)
{
    // The two self-invoices share a date and are inserted with number 2 first, so finding number 1
    // at the front below proves ordering by number and not by insertion.
    a.db().execute(QStringLiteral("INSERT INTO DocAcquistoOlive (TipoDoc, NDoc, DATADOC) VALUES "
                                  "('FATTURA', 5, '2024-11-02'), ('AUTOFATTURA', 2, '2024-11-03'), "
                                  "('AUTOFATTURA', 1, '2024-11-03')"));
    EXPECT_EQ(A::documenti(a.db(), AcquistoOlive::Fattura).size(), 1u);
    const auto auto_ = A::documenti(a.db(), AcquistoOlive::Autofattura);
    // Stops the test when the size is wrong, because the next line indexes the list.
    ASSERT_EQ(auto_.size(), 2u);
    EXPECT_EQ(AcquistoOlive::leggiDocumento(a.db(), auto_[0])->numero, 1);
}

class ArchivioRicevuteFinestraTest : public ArchiviOliveTest
{
protected:
    // The numbers are inserted as 3, 2, 1, with 3 on the earliest date and the other two on the
    // same day. Date and then number gives 3, 1, 2, which differs from both insertion order and
    // plain number order, so a wrong sort cannot pass.
    void SetUp() override
    {
        a.ricevuta(3, QStringLiteral("2024-11-10"), 7, 300, 0);
        a.ricevuta(2, QStringLiteral("2024-11-12"), 5, 200, 1);
        a.ricevuta(1, QStringLiteral("2024-11-12"), 7, 100, 0);
    }
};

TEST_F(ArchivioRicevuteFinestraTest, BrowseInDateAndNumberOrderThenDeleteNoAndYes)
{
    FrmArchivioRicevuteAcquistoOlive w;
    w.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
    fotografa(&w, QStringLiteral("FrmArchivioRicevuteAcquistoOlive"));
    EXPECT_EQ(w.LblCurrentRecord->text(), QStringLiteral("Ricevuta 1 di 3"));
    QStringList numeri;
    // The number is read before moving on, so the third click happens on the last receipt and must
    // leave the window there.
    for (int i = 0; i < 3; ++i) {
        numeri << w.TxtNddt->text();
        w.CmdAvanti->click();
    }
    EXPECT_EQ(numeri, (QStringList{"3", "1", "2"}));
    EXPECT_EQ(w.LblCurrentRecord->text(), QStringLiteral("Ricevuta 3 di 3"));
    // Receipt 2, the last in order, belongs to supplier 5, whose name the label must show.
    EXPECT_TRUE(w.LblFornitore->text().startsWith(QStringLiteral("ROSSI MARIO")));
    EXPECT_TRUE(w.TxtNddt->isReadOnly());

    m.rispondiNo();
    w.cmdelimina->click();
    EXPECT_TRUE(m.contiene(QStringLiteral("Eliminare la ricevuta corrente?")));
    EXPECT_EQ(a.conta(QStringLiteral("RicevuteAcquistoOlive")), 3);
    // Yes removes the receipt on display, number 2, and the window returns to the first of the two
    // that remain, not to the new last one.
    m.rispondiSi();
    w.cmdelimina->click();
    EXPECT_TRUE(m.contiene(QStringLiteral("Eliminare la ricevuta")));
    EXPECT_EQ(a.conta(QStringLiteral("RicevuteAcquistoOlive WHERE NRicevuta = 2")), 0);
    EXPECT_EQ(w.LblCurrentRecord->text(), QStringLiteral("Ricevuta 1 di 2"));
}

TEST_F(ArchivioRicevuteFinestraTest, CorrectionsAreCheckedAndTheQuantityAsked)
{
    FrmArchivioRicevuteAcquistoOlive w;
    w.show();
    // Before "&Modifica" a key in the quantity asks nothing and changes nothing.
    const QString quantita = w.TxtQta->text();
    // The key goes straight to the quantity box; an empty message list shows that no question was
    // asked.
    w.TxtQta->setFocus();
    QTest::keyClick(w.TxtQta, Qt::Key_5);
    EXPECT_TRUE(m.messaggi.empty());
    EXPECT_EQ(w.TxtQta->text(), quantita);
    w.CmdModifica->click();
    EXPECT_FALSE(w.TxtNddt->isReadOnly());
    // Entering corrections unlocks the number but not the supplier code of a receipt.
    EXPECT_TRUE(w.txtcodice->isReadOnly());
    // A number held by another receipt of the year is refused and the window stays.
    w.TxtNddt->setText(QStringLiteral("1"));
    // Moving to another record is what saves a correction. Number 1 belongs to a receipt of the
    // same year, so the move is refused with exactly one message.
    w.CmdAvanti->click();
    EXPECT_EQ(m.messaggi.size(), 1u);
    m.pulisci();
    EXPECT_EQ(w.LblCurrentRecord->text(), QStringLiteral("Ricevuta 1 di 3"));
    w.TxtNddt->setText(QStringLiteral("x"));
    w.CmdAvanti->click();
    EXPECT_TRUE(m.contiene(QStringLiteral("N° RICEVUTA")));
    // After both refusals the database still has the receipt under its old number 3.
    EXPECT_EQ(a.conta(QStringLiteral("RicevuteAcquistoOlive WHERE NRicevuta = 3")), 1);
    // A free number is taken once the numbers it leaves without a document are agreed to,
    // registered, and the window moves on, still open to corrections.
    w.TxtNddt->setText(QStringLiteral("7"));
    // Numbers 1, 2 and 3 are in use. Turning 3 into 7 leaves 3, 4, 5 and 6 without a document,
    // hence the range 3–6 in the question.
    m.rispondiSi();
    w.CmdAvanti->click();
    EXPECT_TRUE(m.contiene(QStringLiteral("Correggendo il numero 3 in 7 i numeri 3–6 restano "
                                          "senza documento. Continuare?")));
    EXPECT_EQ(a.conta(QStringLiteral("RicevuteAcquistoOlive WHERE NRicevuta = 7")), 1);
    // The renumbered receipt stays first because its date is the earliest, so the next one is
    // number 1, the receipt whose quantity is changed below.
    EXPECT_EQ(w.LblCurrentRecord->text(), QStringLiteral("Ricevuta 2 di 3"));
    EXPECT_FALSE(w.TxtDescrizione->isReadOnly());

    // The quantity: a key asks, the answer is stored at once.
    m.digita(QStringLiteral("1250.5"));
    w.TxtQta->setFocus();
    QTest::keyClick(w.TxtQta, Qt::Key_5);
    // The pressed 5 only triggers the question and is not inserted in the box; the answer 1250.5
    // is rounded to the even 1250.
    EXPECT_EQ(w.TxtQta->text(), QStringLiteral("1250"));
    EXPECT_EQ(
        a.conta(QStringLiteral("RicevuteAcquistoOlive WHERE NRicevuta = 1 AND Quantita = 1250")),
        1);
    // An answer without a number leaves both the box and its 1250 untouched.
    m.digita(QString());
    QTest::keyClick(w.TxtQta, Qt::Key_A);
    EXPECT_EQ(w.TxtQta->text(), QStringLiteral("1250"));
    EXPECT_TRUE(m.contiene(QStringLiteral("Nuova quantità (Kg) :")));
}

TEST_F(ArchivioRicevuteFinestraTest, ReprintUnderTheArchiveCode)
{
    // The services are shared by the whole process and will point to a local fake printer, so the
    // originals are copied first.
    const Stampa::ServiziStampa originali = Stampa::servizi();
    StampantiFinte stampanti;
    Stampa::servizi().stampanti = &stampanti;
    FrmArchivioRicevuteAcquistoOlive w;
    w.show();
    QTest::keyClick(&w, Qt::Key_F12);
    // Restored before the first assertion that can leave the test early; otherwise later tests
    // would find a pointer to a fake printer that no longer exists.
    Stampa::servizi() = originali;
    ASSERT_EQ(stampanti.lavori.size(), 1);
    const QString testo = stampanti.lavori[0].join(QLatin1Char('\n'));
    EXPECT_TRUE(testo.contains(QStringLiteral("FRANTOIO SAN ROCCO - P.IVA 01234567890")));
    // The window opens on the earliest receipt, number 3 of supplier 7, so that supplier's code
    // and name must be on the printed page.
    EXPECT_TRUE(testo.contains(QStringLiteral("7 BIANCHI ANNA")));
}

TEST_F(ArchiviOliveTest, EmptyArchiveDisablesItsCommands)
{
    FrmArchivioRicevuteAcquistoOlive w;
    w.show();
    EXPECT_EQ(w.LblCurrentRecord->text(), QStringLiteral("Ricevuta 0 di 0"));
    for (QPushButton *b : {w.CmdStampa, w.CmdAnteprima, w.CmdModifica, w.cmdelimina, w.CmdRicerca,
                           w.CmdVisualizza, w.CmdAvanti, w.CmdIndietro})
        EXPECT_FALSE(b->isEnabled()) << b->objectName().toStdString();
    // The print shortcut does not pass through the disabled button, so it is also pressed with no
    // current receipt.
    QTest::keyClick(&w, Qt::Key_F12);
}

// Two self-invoices (the second with stored totals that differ from its rows) and one invoice.
class ArchivioDocFinestraTest : public ArchiviOliveTest
{
protected:
    // Self-invoice 1 is consistent: 1000 × 0.65 = 650, 4% is 26, total 676. Self-invoice 2 stores
    // 1, 1, 1 although its row gives 100, 4, 104, which lets the tests tell stored totals from
    // calculated ones. The invoice has no stored totals.
    void SetUp() override
    {
        a.db().execute(QStringLiteral(
            "INSERT INTO DocAcquistoOlive (TipoDoc, NDoc, DATADOC, IDPRODUTTORE, DESCRIZIONE, "
            "QUANTITA, PREZZOU, IVA, TotImponibile, TotIVA, TotDoc, Note) VALUES "
            "('AUTOFATTURA', 1, '2024-11-05', 5, 'OLIVE NORMALI', 1000, 0.65, '4', 650, 26, 676, "
            "''), "
            "('AUTOFATTURA', 2, '2024-11-06', 5, 'OLIVE NORMALI', 100, 1, '4', 1, 1, 1, ''), "
            "('FATTURA', 0, '2024-11-06', 7, 'OLIVE BIOLOGICHE', 300, 0.8, '4', NULL, NULL, NULL, "
            "'')"));
    }
};

TEST_F(ArchivioDocFinestraTest, BrowsingShowsTheRuleTotalsAndStoresNothing)
{
    FrmArchivioDocAcquistoOlive w(AcquistoOlive::Autofattura);
    w.show();
    fotografa(&w, QStringLiteral("FrmArchivioAutofattureAcquistoOlive"));
    EXPECT_EQ(w.LblCurrentRecord->text(), QStringLiteral("Autofattura 1 di 2"));
    w.CmdAvanti->click();
    // The window calculates from the row, 100 × 1 plus 4%, and ignores the stored totals of 1.
    EXPECT_EQ(w.TxtTotImponibile->text(), QStringLiteral("100,00"));
    EXPECT_EQ(w.TxtTotAutofattura->text(), QStringLiteral("104,00"));
    w.CmdIndietro->click();
    w.close();
    // Moving away and closing without a correction must leave the stored total as it was, even
    // though the window displayed another.
    EXPECT_EQ(a.conta(QStringLiteral("DocAcquistoOlive WHERE TotDoc = 1")), 1);

    // A correction stores the totals of the rows as corrected.
    FrmArchivioDocAcquistoOlive v(AcquistoOlive::Autofattura);
    v.show();
    v.CmdAvanti->click();
    v.CmdModifica->click();
    // With the price of 1 and 4% unchanged, 200 kg must be stored as 200, 8 and 208, replacing the
    // old totals. Moving backwards saves just as moving forwards does.
    v.TxtQta[0]->setText(QStringLiteral("200"));
    v.CmdIndietro->click();
    EXPECT_EQ(a.conta(QStringLiteral("DocAcquistoOlive WHERE NDoc = 2 AND QUANTITA = 200 AND "
                                     "TotImponibile = 200 AND TotIVA = 8 AND TotDoc = 208")),
              1);
}

TEST_F(ArchivioDocFinestraTest, CorrectionsAreRefusedWithTheirMessages)
{
    struct Caso
    {
        const char *nome;
        // Applied to a window already open for corrections on self-invoice 1; it types one wrong
        // value and leaves the saving to the loop.
        std::function<void(FrmArchivioDocAcquistoOlive &)> cambia;
        const char *messaggio;
    };
    const Caso casi[] = {
        {"supplier unknown", [](auto &w) { w.txtcodice->setText(QStringLiteral("99")); },
         "Il fornitore 99 non è in archivio"},
        {"row value", [](auto &w) { w.TxtPrezzoU[1]->setText(QStringLiteral("due")); },
         "Valore non numerico: due"},
        {"number held", [](auto &w) { w.TxtNDoc->setText(QStringLiteral("2")); }, "2"},
        {"number zero", [](auto &w) { w.TxtNDoc->setText(QStringLiteral("0")); }, "N° AutoFattura"},
    };
    for (const auto &c : casi) {
        SCOPED_TRACE(c.nome);
        FrmArchivioDocAcquistoOlive w(AcquistoOlive::Autofattura);
        w.show();
        w.CmdModifica->click();
        c.cambia(w);
        w.CmdAvanti->click();
        EXPECT_TRUE(m.contiene(QString::fromUtf8(c.messaggio)));
        // Messages accumulate, so they are cleared to keep one case from matching the text of an
        // earlier one.
        m.pulisci();
        EXPECT_EQ(w.LblCurrentRecord->text(), QStringLiteral("Autofattura 1 di 2"));
        // Drops the refused value still typed in the window before the window is destroyed at the
        // end of the round.
        w.scarta();
    }
    // Both self-invoices still have supplier 5 and their numbers 1 and 2, so none of the refused
    // cases changed these fields.
    EXPECT_EQ(a.conta(QStringLiteral("DocAcquistoOlive WHERE IDPRODUTTORE = 5 AND NDoc IN (1, 2)")),
              2);
}

TEST_F(ArchivioDocFinestraTest, ArchiveHoldingOnlyTheOtherKindOpensDisabled)
{
    // The invoice stays in the same table, so the "0 di 0" below also shows that the window counts
    // its own kind alone.
    a.db().execute(QStringLiteral("DELETE FROM DocAcquistoOlive WHERE TipoDoc = 'AUTOFATTURA'"));
    FrmArchivioDocAcquistoOlive w(AcquistoOlive::Autofattura);
    w.show();
    EXPECT_EQ(w.LblCurrentRecord->text(), QStringLiteral("Autofattura 0 di 0"));
    for (QPushButton *b : {w.CmdStampa, w.CmdAnteprima, w.CmdModifica, w.cmdelimina, w.CmdRicerca,
                           w.CmdVisualizza, w.CmdAvanti, w.CmdIndietro})
        EXPECT_FALSE(b->isEnabled()) << b->objectName().toStdString();
    // Deleting the last invoice leaves that archive disabled too.
    FrmArchivioDocAcquistoOlive f(AcquistoOlive::Fattura);
    f.show();
    EXPECT_EQ(f.LblCurrentRecord->text(), QStringLiteral("Fattura 1 di 1"));
    m.rispondiSi();
    f.cmdelimina->click();
    EXPECT_TRUE(m.contiene(QStringLiteral("Eliminare la Fattura Corrente ?")));
    EXPECT_FALSE(f.CmdStampa->isEnabled());
    EXPECT_EQ(a.conta(QStringLiteral("DocAcquistoOlive")), 0);
}

TEST_F(ArchivioDocFinestraTest, EachListPositionsItsOwnArchive)
{
    std::vector<ElencoDocumenti::Apertura> aperte;
    // Stands in for the list window: it records what was asked to open and at once picks the row
    // with number 2 of 6 November, as a clerk would. The handler is global and refers to the local
    // vector, so it is removed at the end of the test.
    ElencoDocumenti::registra([&](QWidget *, const ElencoDocumenti::Apertura &ap) {
        aperte.push_back(ap);
        ap.vaiA({{QStringLiteral("NDoc"), 2},
                 {QStringLiteral("DataDoc"), QStringLiteral("2024-11-06")}});
    });
    FrmArchivioDocAcquistoOlive w(AcquistoOlive::Autofattura);
    w.show();
    w.lista();
    ASSERT_EQ(aperte.size(), 1u);
    EXPECT_EQ(aperte[0].tipo, 4);
    EXPECT_EQ(aperte[0].colonne[1].piede, QStringLiteral("2"));
    // The footer adds the stored totals, 676 + 1 = 677; the calculated 104 of the second
    // self-invoice plays no part.
    EXPECT_EQ(aperte[0].colonne[5].piede, QStringLiteral("677,00"));
    EXPECT_EQ(w.LblCurrentRecord->text(), QStringLiteral("Autofattura 2 di 2"));

    FrmArchivioDocAcquistoOlive f(AcquistoOlive::Fattura);
    f.show();
    f.lista(); // an invoice numbered 2 does not exist: the invoice archive stays
    ASSERT_EQ(aperte.size(), 2u);
    // Invoices and self-invoices open the same kind of list, 4; the document type inside the query
    // is what separates them.
    EXPECT_EQ(aperte[1].tipo, 4);
    EXPECT_FALSE(aperte[1].filtro);
    EXPECT_TRUE(aperte[1].sql.contains(QStringLiteral("'FATTURA'")));
    EXPECT_EQ(f.LblCurrentRecord->text(), QStringLiteral("Fattura 1 di 1"));
    // The second list was opened from the invoice window, so the self-invoice window must not have
    // moved.
    EXPECT_EQ(w.LblCurrentRecord->text(), QStringLiteral("Autofattura 2 di 2"));
    ElencoDocumenti::registra({});
}

} // namespace

#include "movements/EliminazioneLotto.h"

namespace {

// Deleting a lot deletes the receipt or self-invoice its purchase stored and frees its number.
TEST_F(ArchiviOliveTest, LotDeletionReleasesThePurchaseNumbers)
{
    for (const QString &tipo : {AcquistoOlive::Ricevuta, AcquistoOlive::Autofattura}) {
        SCOPED_TRACE(tipo.toStdString());
        // Each round replaces lot 1 and its load row with new ones, so that no purchase data from
        // the fixture or from the previous round remains on them.
        a.db().execute(QStringLiteral("DELETE FROM Movimenti WHERE NMovimento = 1"));
        a.db().execute(QStringLiteral("DELETE FROM Movimenti_Carico WHERE NMovimento = 1"));
        a.db().execute(
            QStringLiteral("INSERT INTO Movimenti (NMovimento, ClienteID, Stato, "
                           "\"Kg Olive\", TipoOlive) VALUES (1, 0, 'CARICATO', 1500, 0)"));
        a.db().execute(
            QStringLiteral("INSERT INTO Movimenti_Carico (NMovimento, NPesata) VALUES (1, 1)"));
        acquista(tipo, 5);
        // Number 1 is now taken; the test needs this to show later that the deletion gives it
        // back.
        ASSERT_EQ(AcquistoOlive::numerazione.proponi(a.db(), tipo), 2);
        // The lot deletion works inside a transaction supplied by the caller, and the caller must
        // commit it.
        db::Transaction tx(a.db());
        const auto e = EliminazioneLotto::Elimina(tx, 1);
        tx.commit();
        EXPECT_TRUE(e.avvisi.isEmpty());
        EXPECT_EQ(a.conta(QStringLiteral("RicevuteAcquistoOlive")), 0);
        EXPECT_EQ(a.conta(QStringLiteral("DocAcquistoOlive")), 0);
        EXPECT_EQ(AcquistoOlive::numerazione.proponi(a.db(), tipo), 1);
        // The freed number is taken again without a refusal.
        a.db().execute(
            QStringLiteral("INSERT INTO Movimenti (NMovimento, ClienteID, Stato, "
                           "\"Kg Olive\", TipoOlive) VALUES (1, 0, 'CARICATO', 1500, 0)"));
        // The deleted lot is needed again for the second purchase, so both its row and its load
        // row are recreated.
        a.db().execute(
            QStringLiteral("INSERT INTO Movimenti_Carico (NMovimento, NPesata) VALUES (1, 1)"));
        acquista(tipo, 5);
        EXPECT_EQ(a.conta(QStringLiteral("Movimenti WHERE OliveAcquistate_NumeroDoc = 1")), 1);
        // Deletes the second purchase as well; its document would otherwise remain and break the
        // whole-table counts of the next round.
        db::Transaction tx2(a.db());
        EliminazioneLotto::Elimina(tx2, 1);
        tx2.commit();
    }
}

} // namespace
