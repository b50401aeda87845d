/*
 * Checks the billing of olive purchase receipts on an archive the fixture fills, from the form
 * checks up to the window. The calls follow one path: prepara gathers the open receipts of a
 * period into documents in memory, memorizza stores them with a mark such as '*3' in Note, then
 * conferma empties the mark and bills the receipts, or annulla takes the documents back. Storing
 * leaves the receipts unbilled, so tests change the archive between storing and answering to play
 * another workstation. The print services are global: the fixture swaps them and puts them back.
 */
#include "ArchivioAcquisti.h"
#include "foundation/InfoFrantoio.h"
#include "support/MessaggiScriptati.h"
#include "support/Scatti.h"
#include "support/StampaFinta.h"

#include "foundation/Parametri.h"
#include "foundation/db/Database.h"
#include "printing/Uscita.h"
#include "trade/AcquistoOliveFatturazione.h"
#include "trade/ui/FrmFatturaRicevuteAcquistoOlive.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

namespace {

namespace F = AcquistoOliveFatturazione;

// Receipts of November: supplier 5 (self-invoiced) kinds A and B, supplier 7 (invoices) kind B
// only, supplier 9 missing from the registry, an odd olive kind of supplier 5, one already
// billed and one out of the period.
class FatturazioneOliveTest : public ::testing::Test
{
protected:
    // The arguments are receipt number, date, supplier, quantity and olive kind, with a last flag
    // for a receipt already billed. In November receipts 1 to 6 are open; 7 is billed and 8 falls
    // in December, so the counts below start from 6 receipts read and 1 billed.
    void SetUp() override
    {
        a.ricevuta(1, QStringLiteral("2024-11-02"), 5, 1000, 0);
        a.ricevuta(2, QStringLiteral("2024-11-03"), 5, 500, 1);
        a.ricevuta(3, QStringLiteral("2024-11-04"), 5, 250, 0);
        a.ricevuta(4, QStringLiteral("2024-11-05"), 7, 300, 1);
        a.ricevuta(5, QStringLiteral("2024-11-06"), 9, 100, 0);
        a.ricevuta(6, QStringLiteral("2024-11-07"), 5, 70, 2);
        a.ricevuta(7, QStringLiteral("2024-11-08"), 7, 40, 0, true);
        a.ricevuta(8, QStringLiteral("2024-12-01"), 7, 40, 0);
        // The services are copied before the fake printers go in; in the other order TearDown
        // would put back a pointer to a member about to be destroyed.
        originali = Stampa::servizi();
        Stampa::servizi().stampanti = &stampanti;
    }
    // Restores the whole structure, so a print tool that a test put in avvio goes too.
    void TearDown() override { Stampa::servizi() = originali; }

    // Prepares November with the documents dated the 30th. Left to its defaults it takes all
    // suppliers and numbers the self-invoices from 1.
    F::Preparazione prepara(qint32 primo = 1, std::optional<qint64> fornitore = {})
    {
        return F::prepara(a.db(), ContestoParametri::corrente(), QDate(2024, 11, 1),
                          QDate(2024, 11, 30), fornitore, QDate(2024, 11, 30), primo);
    }
    // Counts over the whole table, whatever the period. Receipt 7 makes this 1 before any run, so
    // a run that bills nothing is expected to leave 1, not 0.
    int fatturate() { return a.conta(QStringLiteral("RicevuteAcquistoOlive WHERE Fatturata = 1")); }

    ArchivioAcquisti a;
    MessaggiScriptati m;
    StampantiFinte stampanti;
    Stampa::ServiziStampa originali;
};

// The first three faulty cases also break later checks, so the message returned proves the order:
// document date, first number, first date, last date, reversed range.
TEST_F(FatturazioneOliveTest, ControlloMessagesInOrder)
{
    // This base set passes the whole check, so a case that borrows from it is refused for the
    // fields it replaces and for nothing else.
    const F::Campi valido{QStringLiteral("TUTTI"), QStringLiteral("01/11/2024"),
                          QStringLiteral("30/11/2024"), QStringLiteral("30/11/2024"),
                          QStringLiteral("1")};
    EXPECT_EQ(F::Controllo(valido, ContestoParametri::corrente()), QString());
    struct Caso
    {
        const char *nome;
        F::Campi campi;
        const char *messaggio;
    };
    // 01/01/2023 and 01/01/2030 are real calendar dates and are still refused, so being readable
    // as a date is not enough.
    const Caso casi[] = {
        {"document date and all the rest",
         {valido.fornitore, QStringLiteral("x"), QStringLiteral("x"), QStringLiteral("01/01/2023"),
          QStringLiteral("")},
         "Data non Valida!"},
        {"first number",
         {valido.fornitore, QStringLiteral("x"), valido.al, valido.dataDoc, QStringLiteral("uno")},
         "Inserire inizio Numerazione!"},
        {"first date",
         {valido.fornitore, QStringLiteral("32/11/2024"), QStringLiteral("x"), valido.dataDoc,
          valido.inizio},
         "Data Iniziale non valida!"},
        {"last date",
         {valido.fornitore, valido.dal, QStringLiteral("01/01/2030"), valido.dataDoc,
          valido.inizio},
         "Data Finale non Valida!"},
        {"range reversed",
         {valido.fornitore, QStringLiteral("02/11/2024"), QStringLiteral("01/11/2024"),
          valido.dataDoc, valido.inizio},
         "Data Iniziale Maggiore di quella Finale!"},
    };
    for (const auto &c : casi) {
        SCOPED_TRACE(c.nome);
        EXPECT_EQ(F::Controllo(c.campi, ContestoParametri::corrente()),
                  QString::fromUtf8(c.messaggio));
    }
}

TEST_F(FatturazioneOliveTest, SupplierFieldCheck)
{
    struct Caso
    {
        const char *testo;
        const char *atteso;
        bool trovato;
    };
    // Text without a leading code, such as "ROSSI", falls back to TUTTI and counts as found, like
    // an empty field or 0. A leading code is looked up and the text rewritten from the registry:
    // "7 qualunque" becomes "7 BIANCHI ANNA". A code that names no supplier, 99, gives TUTTI with
    // trovato false, which is how a caller tells it from a wanted TUTTI.
    const Caso casi[] = {{"TUTTI", "TUTTI", true},     {"", "TUTTI", true},
                         {"0", "TUTTI", true},         {"ROSSI", "TUTTI", true},
                         {"5", "5 ROSSI MARIO", true}, {"7 qualunque", "7 BIANCHI ANNA", true},
                         {"99", "TUTTI", false}};
    for (const auto &c : casi) {
        SCOPED_TRACE(c.testo);
        const auto e = F::controllaFornitore(a.db(), QString::fromUtf8(c.testo));
        EXPECT_EQ(e.testo, QString::fromUtf8(c.atteso));
        EXPECT_EQ(e.trovato, c.trovato);
    }
}

// The suppliers are read together before the receipts: each document still carries its
// supplier as the registry holds him, in a run for all and in a run for one.
TEST_F(FatturazioneOliveTest, EachDocumentCarriesItsSupplierAsTheRegistryHoldsHim)
{
    // The empty optional bills all suppliers. Supplier 7 alone gives the one invoice of receipt 4,
    // because its receipt 7 is already billed.
    for (const std::optional<qint64> chi : {std::optional<qint64>(), std::optional<qint64>(7)}) {
        SCOPED_TRACE(chi ? "one supplier" : "all");
        const F::Preparazione p = prepara(12, chi);
        // Suppliers 5 and 7 give a document each; supplier 9 gives none, as there is no registry
        // entry for the document to carry.
        ASSERT_EQ(p.documenti.size(), chi ? 1u : 2u);
        for (const F::Documento &d : p.documenti) {
            // Reads the supplier again on its own, as an independent value to compare with what
            // the joint read put in the document.
            const auto f = AcquistoOlive::leggiFornitore(a.db(), d.fornitore.codice);
            ASSERT_TRUE(f);
            EXPECT_EQ(d.fornitore.cognome, f->cognome);
            EXPECT_EQ(d.fornitore.nome, f->nome);
            EXPECT_EQ(d.fornitore.indirizzo, f->indirizzo);
            EXPECT_EQ(d.fornitore.citta, f->citta);
            EXPECT_EQ(d.fornitore.cf, f->cf);
            EXPECT_EQ(d.fornitore.piva, f->piva);
            EXPECT_EQ(d.fornitore.autofattura, f->autofattura);
            EXPECT_EQ(d.fornitore.provinceProduzione, f->provinceProduzione);
            // Two empty records would also compare equal; a surname that must not be empty rules
            // that out.
            EXPECT_FALSE(d.fornitore.cognome.isEmpty());
        }
    }
}

TEST_F(FatturazioneOliveTest, OneDocumentPerSupplierWithKindRowsAndStoredTotals)
{
    F::Preparazione p = prepara(12);
    // Receipts 1 to 6 count as read, including the two that end up in escluse.
    EXPECT_EQ(p.ricevuteLette, 6);
    ASSERT_EQ(p.documenti.size(), 2u);
    EXPECT_EQ(p.fornitoriAssenti, std::vector<qint64>{9});
    // The odd kind is listed before the missing supplier, so receipt 6 precedes receipt 5.
    ASSERT_EQ(p.escluse.size(), 2);
    EXPECT_TRUE(p.escluse[0].contains(QStringLiteral("Ricevuta n. 6"))); // kind 2
    EXPECT_TRUE(p.escluse[1].contains(QStringLiteral("Ricevuta n. 5"))); // supplier 9
    const F::Documento &rossi = p.documenti[0];
    EXPECT_EQ(rossi.tipo, QStringLiteral("AUTOFATTURA"));
    EXPECT_EQ(rossi.numero, 12);
    // Kind A sums receipts 1 and 3, 1000 + 250; kind B is receipt 2 alone.
    EXPECT_DOUBLE_EQ(rossi.quantitaA, 1250);
    EXPECT_DOUBLE_EQ(rossi.quantitaB, 500);
    EXPECT_EQ(rossi.ricevute.size(), 3u);
    const F::Documento &bianchi = p.documenti[1];
    EXPECT_EQ(bianchi.tipo, QStringLiteral("FATTURA"));
    // The invoice keeps 0 and takes nothing from the series, so this run from 12 uses up just
    // number 12.
    EXPECT_EQ(bianchi.numero, 0);
    EXPECT_FALSE(bianchi.haA);
    EXPECT_DOUBLE_EQ(bianchi.quantitaB, 300);

    // The mark stays in Note until the run is answered. It tells this run's documents from
    // confirmed ones, whose Note is empty, and from those of another workstation.
    ASSERT_EQ(F::memorizza(a.db(), p, QStringLiteral("*3")), QString());
    // 1250 at 0.65 is 812.5 and 500 at 0.8 is 400, together 1212.5; 4 % of that is 48.5, which
    // makes 1261.
    EXPECT_EQ(
        a.conta(QStringLiteral(
            "DocAcquistoOlive WHERE TipoDoc = 'AUTOFATTURA' AND NDoc = 12 AND IDPRODUTTORE = 5 "
            "AND DESCRIZIONE = 'OLIVE NORMALI' AND QUANTITA = 1250 AND PREZZOU = 0.65 AND "
            "IVA = '4' AND DESCRIZIONE2 = 'OLIVE BIOLOGICHE' AND QUANTITA2 = 500 AND "
            "PREZZOU2 = 0.8 AND DESCRIZIONE3 IS NULL AND NMovimento IS NULL AND "
            "TotImponibile = 1212.5 AND TotIVA = 48.5 AND TotDoc = 1261 AND Note = '*3'")),
        1);
    // Kind B stays in the second set of columns even when kind A is absent, leaving DESCRIZIONE
    // null. 300 at 0.8 is 240, and 4 % on top gives 249.6.
    EXPECT_EQ(a.conta(QStringLiteral(
                  "DocAcquistoOlive WHERE TipoDoc = 'FATTURA' AND NDoc = 0 AND IDPRODUTTORE = 7 "
                  "AND DESCRIZIONE IS NULL AND QUANTITA2 = 300 AND TotImponibile = 240 AND "
                  "TotDoc = 249.6")),
              1);
    // The print: the self-invoice with its series and both rows, the invoice without number.
    const auto frantoio = InfoFrantoio::leggi(a.db());
    // The supplier is the addressee of a self-invoice and the sender of an invoice, so he fills
    // Destinatario here and Mittente below. The series passed in does not get into NDOC.
    DocumentoStampa d = F::documentoStampa(rossi, frantoio, QStringLiteral("/AO"));
    EXPECT_EQ(d.Destinatario_Riga1, QStringLiteral("5 ROSSI MARIO"));
    EXPECT_EQ(d.Destinatario_Riga3, QStringLiteral("73020 MELENDUGNO LE"));
    EXPECT_EQ(d.NDOC, QStringLiteral("12"));
    EXPECT_EQ(d.Quantita[2], QStringLiteral("500"));
    DocumentoStampa f = F::documentoStampa(bianchi, frantoio, QStringLiteral("/AO"));
    EXPECT_EQ(f.Mittente_Riga1, QStringLiteral("7 BIANCHI ANNA"));
    EXPECT_EQ(f.NDOC, QString());
    // Rows are counted from 1 and keep their kind: with no kind A the first row is blank and kind
    // B prints in the second.
    EXPECT_EQ(f.Quantita[1], QString());
    EXPECT_EQ(f.Aliquota[2], QStringLiteral("4"));
}

TEST_F(FatturazioneOliveTest, StoredNumberInsideTheRangeIsRefusedBeforeStoring)
{
    // Dated the 10th, before the run's 30th, so that the refusal comes from the number and not
    // from the date.
    a.db().execute(QStringLiteral("INSERT INTO DocAcquistoOlive (TipoDoc, NDoc, DATADOC) VALUES "
                                  "('AUTOFATTURA', 3, '2024-11-10')"));
    F::Preparazione p = prepara(3);
    const QString e = F::controllaNumeri(a.db(), p);
    EXPECT_TRUE(e.contains(QStringLiteral("Il numero 3 è già usato"))) << e.toStdString();
    // The run holds one self-invoice and so takes a single number; starting at 4 steps past the
    // stored 3.
    EXPECT_EQ(F::controllaNumeri(a.db(), prepara(4)), QString());
    // A date before the series' last document.
    a.db().execute(QStringLiteral("UPDATE DocAcquistoOlive SET DATADOC = '2024-12-05'"));
    EXPECT_TRUE(F::controllaNumeri(a.db(), prepara(4)).contains(QStringLiteral("05/12/2024")));
}

TEST_F(FatturazioneOliveTest, YesBillsExactlyTheReceiptsRead)
{
    F::Preparazione p = prepara();
    ASSERT_EQ(F::memorizza(a.db(), p, QStringLiteral("*3")), QString());
    // While the question is open another workstation stores a receipt in the period.
    {
        // A second connection to the same file, released at the end of the block, before conferma
        // writes.
        auto altra = db::Database::open(a.archivioCampagna());
        // Receipt 20 is open, of a billed supplier and inside the period. Confirming by period and
        // supplier would bill it although no document contains its quantity, so conferma has to go
        // by the receipts held in p.
        altra->execute(QStringLiteral("INSERT INTO RicevuteAcquistoOlive (NRicevuta, Data, "
                                      "CodFornitore, Quantita, TipoOlive, Fatturata) VALUES "
                                      "(20, '2024-11-09', 5, 10, 0, 0)"));
    }
    // conferma returns the documents it had to drop; an empty list means that both were kept.
    EXPECT_TRUE(F::conferma(a.db(), p, QStringLiteral("*3")).isEmpty());
    EXPECT_EQ(a.conta(QStringLiteral("DocAcquistoOlive WHERE Note = ''")), 2);
    // Receipts 1 to 4 come from the run; 7 was billed before it.
    EXPECT_EQ(a.conta(QStringLiteral("RicevuteAcquistoOlive WHERE Fatturata = 1 AND NRicevuta IN "
                                     "(1, 2, 3, 4, 7)")),
              5);
    EXPECT_EQ(fatturate(), 5); // not 20, nor the missing supplier's nor the odd kind's
}

// The self-invoices' first number: proposed, it comes down to the series' next number when
// the numbers before it were taken back meanwhile; typed past it and agreed to, it stays.
TEST_F(FatturazioneOliveTest, PrimoNumeroPropostoScendeDigitatoAmmessoResta)
{
    // The series is emptied on each pass, so its next number is 1 and a run starting at 5 would
    // leave 1 to 4 unused.
    for (const bool proposto : {true, false}) {
        SCOPED_TRACE(proposto ? "proposto" : "digitato e ammesso");
        a.db().execute(QStringLiteral("DELETE FROM DocAcquistoOlive"));
        // Receipt 7 is left out of the reset and stays billed, as the fixture set it.
        a.db().execute(QStringLiteral("UPDATE RicevuteAcquistoOlive SET Fatturata = 0 WHERE "
                                      "NRicevuta <> 7"));
        F::Preparazione p = prepara(5);
        // The two flags tell memorizza how the 5 came about: a proposal may be lowered to 1, while
        // a number typed and agreed to stays 5.
        p.primoProposto = proposto;
        p.vuotoAmmesso = !proposto;
        ASSERT_EQ(F::memorizza(a.db(), p, QStringLiteral("*3")), QString());
        EXPECT_EQ(a.conta(QStringLiteral("DocAcquistoOlive WHERE TipoDoc = 'AUTOFATTURA' AND "
                                         "NDoc = %1")
                              .arg(proposto ? 1 : 5)),
                  1);
    }
}

TEST_F(FatturazioneOliveTest, NoDeletesOnlyThisRunsDocuments)
{
    // An unanswered document of another workstation, told apart by its mark '*8'.
    a.db().execute(QStringLiteral("INSERT INTO DocAcquistoOlive (TipoDoc, NDoc, DATADOC, Note) "
                                  "VALUES ('FATTURA', 0, '2024-11-30', '*8')"));
    F::Preparazione p = prepara();
    ASSERT_EQ(F::memorizza(a.db(), p, QStringLiteral("*3")), QString());
    F::annulla(a.db(), p, QStringLiteral("*3"));
    EXPECT_EQ(a.conta(QStringLiteral("DocAcquistoOlive")), 1);
    EXPECT_EQ(a.conta(QStringLiteral("DocAcquistoOlive WHERE Note = '*8'")), 1);
    // Taking the run back bills nothing: the one left is receipt 7.
    EXPECT_EQ(fatturate(), 1);
    // The number is free again: the same run stores again from 1.
    F::Preparazione q = prepara();
    // An empty answer shows that number 1 no longer counts as taken in the series.
    EXPECT_EQ(F::controllaNumeri(a.db(), q), QString());
    EXPECT_EQ(F::memorizza(a.db(), q, QStringLiteral("*3")), QString());
}

// No takes back the run's documents; a self-invoice below a number another workstation issued
// while the run printed stays in the archive with its receipts billed, so that the series has
// no hole, and is named for a reprint.
TEST_F(FatturazioneOliveTest, NoKeepsASelfInvoiceBelowALaterNumber)
{
    for (const bool altraPostazione : {false, true}) {
        SCOPED_TRACE(altraPostazione ? "a later number issued meanwhile" : "nothing issued");
        a.db().execute(QStringLiteral("DELETE FROM DocAcquistoOlive"));
        a.db().execute(QStringLiteral("UPDATE RicevuteAcquistoOlive SET Fatturata = 0 WHERE "
                                      "NRicevuta <> 7"));
        F::Preparazione p = prepara();
        ASSERT_EQ(F::memorizza(a.db(), p, QStringLiteral("*3")), QString());
        if (altraPostazione) {
            // Number 2 goes in after this run stored its 1, so withdrawing 1 would leave a gap
            // below an issued number.
            auto altra = db::Database::open(a.archivioCampagna());
            altra->execute(QStringLiteral("INSERT INTO DocAcquistoOlive (TipoDoc, NDoc, DATADOC, "
                                          "IDPRODUTTORE, Note) VALUES ('AUTOFATTURA', 2, "
                                          "'2024-11-30', 7, '')"));
        }
        const auto r = F::annulla(a.db(), p, QStringLiteral("*3"));
        // ritirate lists the self-invoice numbers taken back and tenute those kept; the invoice,
        // having no number, is in neither.
        EXPECT_EQ(r.ritirate, altraPostazione ? std::vector<qint32>{} : std::vector<qint32>{1});
        EXPECT_EQ(r.tenute, altraPostazione ? std::vector<qint32>{1} : std::vector<qint32>{});
        // The invoice goes either way; the self-invoice stays confirmed only below number 2.
        EXPECT_EQ(a.conta(QStringLiteral("DocAcquistoOlive WHERE TipoDoc = 'FATTURA'")), 0);
        // A kept self-invoice has its mark emptied, as conferma would do; with '*3' still in place
        // the next opening of the window would remove it as an interrupted run.
        EXPECT_EQ(a.conta(QStringLiteral("DocAcquistoOlive WHERE NDoc = 1 AND Note = ''")),
                  altraPostazione ? 1 : 0);
        EXPECT_EQ(a.conta(QStringLiteral("DocAcquistoOlive WHERE Note = '*3'")), 0);
        // Receipts 1, 2 and 3 of the kept self-invoice plus receipt 7 make 4. Receipt 4 stays open
        // in both cases, since its invoice is gone.
        EXPECT_EQ(fatturate(), altraPostazione ? 4 : 1);
        // The proposal follows the highest number left: 2 gives 3, an empty series gives 1.
        EXPECT_EQ(*AcquistoOlive::numerazione.proponi(a.db(), QStringLiteral("AUTOFATTURA")),
                  altraPostazione ? 3 : 1);
    }
}

TEST_F(FatturazioneOliveTest, ReceiptBilledMeanwhileDropsItsDocument)
{
    F::Preparazione p = prepara();
    ASSERT_EQ(F::memorizza(a.db(), p, QStringLiteral("*3")), QString());
    // The receipts are still unbilled after memorizza, so this update stands for another
    // workstation billing receipt 2 before the answer.
    a.db().execute(
        QStringLiteral("UPDATE RicevuteAcquistoOlive SET Fatturata = 1 WHERE NRicevuta = 2"));
    const QStringList annullati = F::conferma(a.db(), p, QStringLiteral("*3"));
    // One receipt is enough to drop the whole self-invoice, because its stored totals include that
    // receipt's 500.
    ASSERT_EQ(annullati.size(), 1);
    EXPECT_TRUE(annullati[0].contains(QStringLiteral("autofattura n. 1")))
        << annullati[0].toStdString();
    // The invoice of supplier 7 does not share the receipt and is kept.
    EXPECT_EQ(a.conta(QStringLiteral("DocAcquistoOlive")), 1);
    // Receipts 1 and 3 stay open, so a later run can bill them.
    EXPECT_EQ(a.conta(QStringLiteral(
                  "RicevuteAcquistoOlive WHERE Fatturata = 1 AND NRicevuta IN (1, 3)")),
              0);
    EXPECT_EQ(*AcquistoOlive::numerazione.proponi(a.db(), QStringLiteral("AUTOFATTURA")), 1);
}

TEST_F(FatturazioneOliveTest, InterruptedRunIsRemovedAtOpening)
{
    // Stored and never answered: what is left when the program stops between storing and the
    // question.
    F::Preparazione p = prepara();
    ASSERT_EQ(F::memorizza(a.db(), p, QStringLiteral("*3")), QString());
    a.db().execute(QStringLiteral("INSERT INTO DocAcquistoOlive (TipoDoc, NDoc, DATADOC, Note) "
                                  "VALUES ('FATTURA', 0, '2024-11-30', '*8')"));
    FrmFatturaRicevuteAcquistoOlive w; // this workstation is "3"
    // The clerk is told what was removed; the invoice is named without a number because it has
    // none.
    EXPECT_TRUE(m.contiene(QStringLiteral("autofattura n. 1 del 30/11/2024 di ROSSI MARIO")));
    EXPECT_TRUE(m.contiene(QStringLiteral("fattura del 30/11/2024 di BIANCHI ANNA")));
    // The '*8' document stays: opening the window clears the mark of its own workstation, not that
    // of another.
    EXPECT_EQ(a.conta(QStringLiteral("DocAcquistoOlive")), 1);
    // The proposal has to be worked out after the removal, or it would still be 2.
    EXPECT_EQ(w.txtInizioNumerazione->text(), QStringLiteral("1"));
}

// The print pass of a stored run (self-invoice 1 of supplier 5, then the invoice of supplier 7):
// a print that fails is a print not done; the documents from it on are taken back and nothing is
// asked when none printed; what printed is asked about and kept on Yes.
TEST_F(FatturazioneOliveTest, StampaFallitaRitiraCioCheNonEStampato)
{
    struct Caso
    {
        const char *nome;
        int riuscite; // documents whose print goes out before the first failure
        // Empty when the question must not come up; otherwise the answer given, which is also the
        // result expected from stampaEConferma.
        std::optional<bool> risposta;
        const char *messaggio;
        int documenti, fatturate;
        bool numeroLibero; // self-invoice 1 is free again
    };
    // The billed count is receipt 7 plus the receipts of each document kept, 3 for the
    // self-invoice and 1 for the invoice: 4 when the second print fails and the answer is Yes, 5
    // when both go out.
    const Caso casi[] = {
        {"nothing printed", 0, std::nullopt,
         "La stampa non è riuscita: non è stato stampato nessun documento.\nAutofatture non "
         "stampate, n. 1: tolte dall'archivio.",
         0, 1, true},
        {"the second failed, Yes", 1, true,
         "La stampa non è riuscita dopo 1 documenti stampati: i successivi non sono stati "
         "stampati.",
         1, 4, false},
        {"the second failed, No", 1, false,
         "La stampa non è riuscita dopo 1 documenti stampati: i successivi non sono stati "
         "stampati.\nAutofatture stampate e non salvate in archivio, n. 1: distruggere le copie "
         "stampate",
         0, 1, true},
        {"all printed, Yes", 2, true, nullptr, 2, 5, false},
    };
    for (const Caso &c : casi) {
        SCOPED_TRACE(c.nome);
        a.db().execute(QStringLiteral("DELETE FROM DocAcquistoOlive"));
        a.db().execute(QStringLiteral("UPDATE RicevuteAcquistoOlive SET Fatturata = 0 WHERE "
                                      "NRicevuta <> 7"));
        F::Preparazione p = prepara();
        ASSERT_EQ(p.documenti.size(), 2u);
        ASSERT_EQ(F::memorizza(a.db(), p, QStringLiteral("*3")), QString());
        if (c.risposta)
            m.rispondi(*c.risposta ? Messaggi::Risposta::Si : Messaggi::Risposta::No);
        // The counter lets the first riuscite prints succeed: with 1, the comparisons are 0 < 1
        // and then 1 < 1, so the second document fails.
        int stampate = 0;
        const bool confermata =
            F::stampaEConferma(a.db(), p, QStringLiteral("*3"), {}, m,
                               [&](const F::Documento &) { return stampate++ < c.riuscite; });
        EXPECT_EQ(confermata, c.risposta.value_or(false));
        if (c.risposta) {
            EXPECT_TRUE(
                m.contiene(QStringLiteral("I documenti sono stati stampati correttamente?")));
        }
        if (c.messaggio) {
            EXPECT_TRUE(m.contiene(QString::fromUtf8(c.messaggio)));
        }
        EXPECT_EQ(a.conta(QStringLiteral("DocAcquistoOlive")), c.documenti);
        // Whatever the outcome, no document keeps a mark that a later opening would take for an
        // interrupted run.
        EXPECT_EQ(a.conta(QStringLiteral("DocAcquistoOlive WHERE Note <> ''")), 0);
        EXPECT_EQ(fatturate(), c.fatturate);
        EXPECT_EQ(AcquistoOlive::numerazione.proponi(a.db(), AcquistoOlive::Autofattura),
                  c.numeroLibero ? 1 : 2);
        // Messages are cleared so that the next case cannot be satisfied by a text of this one.
        m.pulisci();
    }
}

// A print that does not go out in the window's run, a job the printer refuses or a layout the
// graphic print tool finds damaged: nothing is asked, nothing stays stored and the clerk is told
// that nothing was printed.
TEST_F(FatturazioneOliveTest, WindowRunWhosePrintFailsStoresNothing)
{
    // The graphic pass comes second because the Stampanti.ini it writes stays in the archive and
    // would turn the printer pass graphic too.
    for (const bool grafica : {false, true}) {
        SCOPED_TRACE(grafica ? "graphic print tool" : "printer");
        const QString motivo = grafica ? QStringLiteral("Modulo di stampa AUTOFATTURA.FRF non "
                                                        "valido")
                                       : QStringLiteral("Stampante non in linea");
        // Declared outside the branch because the services keep its address until they are
        // restored below.
        StrumentoCheLegge strumento;
        strumento.rifiuto = motivo;
        if (grafica) {
            a.scrivi(QStringLiteral("Stampanti.ini"),
                     "[CAT0:AUTOFATTURA_ACQUISTO_OLIVE]\r\nTIPOSTAMPA=GRAFICA\r\n"
                     "FILE_STAMPA_GRAFICA=AUTOFATTURA.FRF\r\n");
            Stampa::servizi().avvio = &strumento;
        } else {
            stampanti.rifiuto = motivo;
        }
        FrmFatturaRicevuteAcquistoOlive w;
        w.show();
        w.TxtDataDal->setText(QStringLiteral("01/11/2024"));
        w.TxtDataAl->setText(QStringLiteral("30/11/2024"));
        // With supplier 5 alone, receipt 6 of the odd kind cannot be billed and brings up the
        // message on what remains.
        w.txtFornitore->setText(QStringLiteral("5"));
        // No answer is scripted, as the question must not be reached.
        EXPECT_FALSE(w.CmbStampa_Click());
        // Puts everything back and then the fake printers again: strumento ends with this pass and
        // its address must not stay in avvio.
        Stampa::servizi() = originali;
        Stampa::servizi().stampanti = &stampanti;
        EXPECT_TRUE(m.contiene(QStringLiteral("restano da fatturare")));
        if (!grafica) {
            EXPECT_TRUE(m.contiene(motivo)); // the graphic tool shows its own
        }
        EXPECT_TRUE(m.contiene(QStringLiteral("La stampa non è riuscita: non è stato stampato "
                                              "nessun documento.")));
        EXPECT_FALSE(m.contiene(QStringLiteral("I documenti sono stati stampati correttamente?")));
        // The damaged layout comes to light after the tool was started once; the printer pass does
        // not start it.
        EXPECT_EQ(strumento.avvii.size(), grafica ? 1 : 0);
        EXPECT_TRUE(w.isVisible());
        EXPECT_TRUE(w.CmbStampa->isEnabled());
        EXPECT_EQ(a.conta(QStringLiteral("DocAcquistoOlive")), 0);
        EXPECT_EQ(fatturate(), 1);
        m.pulisci();
    }
}

TEST_F(FatturazioneOliveTest, WindowRunAnsweredYes)
{
    FrmFatturaRicevuteAcquistoOlive w;
    w.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
    fotografa(&w, QStringLiteral("FrmFatturaRicevuteAcquistoOlive"));
    EXPECT_EQ(w.txtFornitore->text(), QStringLiteral("TUTTI"));
    w.TxtDataDal->setText(QStringLiteral("01/11/2024"));
    w.TxtDataAl->setText(QStringLiteral("30/11/2024"));
    w.txtDataDoc->setText(QStringLiteral("30/11/2024"));
    // An unknown code in the supplier field with the focus still there: F12 stops on it.
    w.txtFornitore->setFocus();
    w.txtFornitore->setText(QStringLiteral("99"));
    // F12 has to run the check of the field that still has the focus. That check turns 99 into
    // TUTTI, so going on would bill all suppliers where one was meant; hence the stop.
    QTest::keyClick(&w, Qt::Key_F12);
    EXPECT_EQ(w.txtFornitore->text(), QStringLiteral("TUTTI"));
    EXPECT_TRUE(m.messaggi.empty());
    EXPECT_TRUE(stampanti.lavori.isEmpty());

    m.rispondiSi();
    // The field now reads TUTTI, so the same key starts the run for both suppliers.
    QTest::keyClick(&w, Qt::Key_F12);
    EXPECT_TRUE(m.contiene(QStringLiteral("Errore. Fornitore Non Trovato")));
    EXPECT_TRUE(m.contiene(QStringLiteral("restano da fatturare")));
    EXPECT_TRUE(m.contiene(QStringLiteral("I documenti sono stati stampati correttamente?")));
    // One job for each document, the self-invoice and the invoice.
    EXPECT_EQ(stampanti.lavori.size(), 2);
    EXPECT_FALSE(w.isVisible());
    EXPECT_EQ(fatturate(), 5);
    EXPECT_EQ(a.conta(QStringLiteral("DocAcquistoOlive WHERE Note = ''")), 2);
}

TEST_F(FatturazioneOliveTest, WindowRunAnsweredNoKeepsTheWindow)
{
    FrmFatturaRicevuteAcquistoOlive w;
    w.show();
    w.TxtDataDal->setText(QStringLiteral("01/11/2024"));
    w.TxtDataAl->setText(QStringLiteral("30/11/2024"));
    w.txtFornitore->setText(QStringLiteral("5"));
    // The answer is scripted before the call, since CmbStampa_Click asks and returns in one go.
    m.rispondiNo();
    ASSERT_FALSE(w.CmbStampa_Click());
    EXPECT_TRUE(m.contiene(QStringLiteral("restano da fatturare"))); // the odd kind
    EXPECT_TRUE(m.contiene(QStringLiteral("I documenti sono stati stampati correttamente?")));
    // The copy numbered 1 is on paper while its number goes back to the series, so the message
    // asks for the copy to be destroyed.
    EXPECT_TRUE(m.contiene(QStringLiteral("Autofatture stampate e non salvate in archivio, n. 1: "
                                          "distruggere le copie stampate")));
    EXPECT_EQ(stampanti.lavori.size(), 1);
    EXPECT_TRUE(w.isVisible());
    EXPECT_TRUE(w.CmbStampa->isEnabled());
    EXPECT_EQ(a.conta(QStringLiteral("DocAcquistoOlive")), 0);
    EXPECT_EQ(fatturate(), 1);
}

} // namespace
