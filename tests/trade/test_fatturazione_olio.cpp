/*
 * Checks how a producer's unbilled oil receipts become one purchase document. visualizza validates
 * the typed selection, prices the receipts in the period and proposes the document type and, for a
 * self-invoice, a number; conferma then stores the document with its attachment rows and marks the
 * receipts billed, or refuses with a message. The tests edit the displayed rows in between, as a
 * user would. The archive can also change in that gap through a second connection, so the
 * confirmation has to judge the receipts and the number as they are when it runs, not as they were
 * displayed.
 */
#include "ArchivioAcquistiOlio.h"
#include "CorsaAltraPostazione.h"
#include "support/MessaggiScriptati.h"

#include "foundation/Parametri.h"
#include "foundation/db/Database.h"
#include "trade/AcquistoOlio.h"
#include "trade/AcquistoOlioFatturazione.h"

#include <gtest/gtest.h>

namespace {

using namespace AcquistoOlioFatturazione;

// gtest builds a new fixture and runs SetUp for each test, so each one starts from receipts 1 to 5
// below; a test that needs more adds them from ID 6 on.
class FatturazioneOlioTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Producer 12's receipts: two in the period, one billed, one before it; producer 14's
        // one on the same day.
        ricevuta(1, 1, "2024-11-10", 12, 10.5, 0.4);
        // Dated on the last day of the default period, so it is offered only if the final bound is
        // included; its acidity of 5 is the point where the price addition reaches zero.
        ricevuta(2, 2, "2024-11-12", 12, 10.5, 5);
        ricevuta(3, 3, "2024-11-12", 12, 50, 0.3, true);
        // Two days before the default period starts on 1 November, so the date alone keeps it out.
        ricevuta(4, 4, "2024-10-30", 12, 70, 0.3);
        ricevuta(5, 5, "2024-11-12", 14, 30, 0.3);
    }
    // The acidity is a QVariant so that a test can store a null or a text as well as a number.
    void ricevuta(qint64 id, int numero, const char *data, qint64 produttore, double kg,
                  const QVariant &acidita, bool fatturata = false)
    {
        a.db().execute(QStringLiteral("INSERT INTO RicevuteAcquistoOlio (ID, NRicevuta, Data, "
                                      "IDPRODUTTORE, QUANTITA, ACIDITA, Fatturata) VALUES "
                                      "(?, ?, ?, ?, ?, ?, ?)"),
                       {id, numero, QString::fromUtf8(data), produttore, kg, acidita, fatturata});
    }
    // The default selection, written as a user types it: decimal comma, day/month/year dates, and
    // a producer text that starts with the code. The code alone, as in "14", is enough.
    Selezione selezione(const char *produttore = "12 VERDI LUCA")
    {
        return {QStringLiteral("4,80"), QStringLiteral("01/11/2024"), QStringLiteral("12/11/2024"),
                QString::fromUtf8(produttore)};
    }
    // Turns a display into the confirmation of a user who changes nothing, except that 21 is
    // filled in when no number was proposed. Inside the tests this member hides the namespace
    // function of the same name, which is why they call AcquistoOlioFatturazione::conferma in
    // full.
    Conferma conferma(const Esposizione &e)
    {
        Conferma c;
        c.produttore = e.produttore;
        c.tipo = e.tipo;
        // The proposal is kept apart from the number typed, so the confirmation can tell an
        // accepted proposal from a number the user chose.
        c.proposto = e.numero;
        c.numero = e.numero ? QString::number(*e.numero) : QStringLiteral("21");
        c.data = QStringLiteral("20/11/2024");
        c.tipoOlio = QStringLiteral("OLIO EXTRAVERGINE");
        c.iva = QStringLiteral("4");
        c.righe = e.righe;
        return c;
    }

    ArchivioAcquistiOlio a;
    MessaggiScriptati m;
};

TEST_F(FatturazioneOlioTest, DisplayChecksRunInOrder)
{
    struct Caso
    {
        const char *nome;
        Selezione s;
        const QString &messaggio;
    };
    // The order shows because the early cases also have later fields wrong: the first has all four
    // wrong and must report only the base price, the second has a bad final date too but reports
    // the initial one. The order is base price, initial date, final date, interval, producer. A
    // base price of 0 passes, and so does a period of a single day, since the producer cases use
    // both and still reach the last check.
    const Caso casi[] = {
        {"empty base price and bad dates",
         {QString(), QStringLiteral("x"), QStringLiteral("x"), QString()},
         MessaggioPrezzoBase},
        {"initial date outside the season",
         {QStringLiteral("0"), QStringLiteral("01/11/2023"), QStringLiteral("x"), QString()},
         MessaggioDataIniziale},
        {"final date not a date",
         {QStringLiteral("0"), QStringLiteral("01/11/2024"), QStringLiteral("31/02/2025"),
          QString()},
         MessaggioDataFinale},
        {"final before initial",
         {QStringLiteral("0"), QStringLiteral("02/11/2024"), QStringLiteral("01/11/2024"),
          QString()},
         MessaggioIntervallo},
        {"empty producer",
         {QStringLiteral("0"), QStringLiteral("01/11/2024"), QStringLiteral("01/11/2024"),
          QString()},
         MessaggioProduttore},
        {"producer text without a code",
         {QStringLiteral("0"), QStringLiteral("01/11/2024"), QStringLiteral("01/11/2024"),
          QStringLiteral("VERDI")},
         MessaggioProduttore},
        {"the mill",
         {QStringLiteral("0"), QStringLiteral("01/11/2024"), QStringLiteral("01/11/2024"),
          QStringLiteral("0 FRANTOIO")},
         MessaggioProduttore},
        {"unknown code",
         {QStringLiteral("0"), QStringLiteral("01/11/2024"), QStringLiteral("01/11/2024"),
          QStringLiteral("99 X")},
         MessaggioProduttore},
    };
    for (const auto &c : casi) {
        SCOPED_TRACE(c.nome);
        const auto e = visualizza(a.db(), c.s, ContestoParametri::corrente());
        EXPECT_EQ(e.errore, c.messaggio);
        EXPECT_TRUE(e.righe.empty());
    }
}

TEST_F(FatturazioneOlioTest, DisplayOffersTheProducersUnbilledReceiptsPriced)
{
    const auto e = visualizza(a.db(), selezione(), ContestoParametri::corrente());
    ASSERT_EQ(e.errore, QString());
    EXPECT_EQ(e.produttore, 12);
    EXPECT_EQ(e.tipo, AcquistoOlio::Autofattura);
    EXPECT_EQ(e.numero, 1);
    ASSERT_EQ(e.righe.size(), 2u); // the bounds included, billed and earlier ones left out
    // Receipts 3, 4 and 5 stay out for three different reasons: already billed, too early, another
    // producer.
    EXPECT_EQ(e.righe[0].numero, 1);
    EXPECT_EQ(e.righe[1].numero, 2);
    // Acidity 0,4: 2% a degree below 5 -> 4,80 + 0,4416; at 5 the base price itself.
    EXPECT_DOUBLE_EQ(e.righe[0].prezzo, 5.2416);
    EXPECT_DOUBLE_EQ(e.righe[1].prezzo, 4.8);
    EXPECT_DOUBLE_EQ(e.righe[1].totale, 50.4);
    for (const auto &r : e.righe)
        EXPECT_TRUE(r.fatturare);

    // Two ticked rows of 10,5 kg: 20 kg, rounded after each addition; none ticked: all zero.
    const Totali t = calcolaFooters(e.righe);
    // 10.5 becomes 10, then 10 + 10.5 = 20.5 becomes 20; adding first and rounding once would give
    // 21.
    EXPECT_EQ(t.quantita, 20);
    // The first row is 10.5 x 5.2416 = 55.0368, rounded to 55.04 before it enters the sum.
    EXPECT_DOUBLE_EQ(t.importo, 55.04 + 50.4);
    std::vector<Riga> nessuna = e.righe;
    for (auto &r : nessuna)
        r.fatturare = false;
    const Totali zero = calcolaFooters(nessuna);
    EXPECT_EQ(zero.quantita, 0);
    EXPECT_EQ(zero.importo, 0);
    // With no quantity to divide by, the average price must come out as 0.
    EXPECT_EQ(zero.prezzoMedio, 0);
    // The price includes VAT: 4.88 / 1.04 = 4.6923077, kept to six decimals.
    EXPECT_DOUBLE_EQ(prezzoNetto(4.88, 4), 4.692308);

    // A producer without the self-invoicing mark: the invoice, no number.
    const auto f = visualizza(a.db(), selezione("14"), ContestoParametri::corrente());
    EXPECT_EQ(f.tipo, AcquistoOlio::Fattura);
    EXPECT_EQ(f.numero, std::nullopt);
    EXPECT_EQ(f.righe.size(), 1u);
}

TEST_F(FatturazioneOlioTest, ReceiptWithoutAcidityIsNamedAndLeftOut)
{
    // Null and blank text are no acidity; a stored 0 (a number or its text) is one.
    ricevuta(6, 6, "2024-11-11", 12, 5, QVariant());
    ricevuta(7, 7, "2024-11-11", 12, 5, QStringLiteral("  "));
    // Zero is a real acidity, so the test for a missing one must not treat 0 as empty.
    ricevuta(8, 8, "2024-11-11", 12, 5, 0);
    ricevuta(9, 9, "2024-11-11", 12, 5, QStringLiteral("0"));
    const auto e = visualizza(a.db(), selezione(), ContestoParametri::corrente());
    QList<qint64> offerte;
    for (const auto &r : e.righe)
        offerte << r.idRicevuta;
    // The rows come in date order, not by ID: receipt 2, of 12 November, follows 8 and 9, of the
    // 11th.
    EXPECT_EQ(offerte, (QList<qint64>{1, 8, 9, 2}));
    EXPECT_EQ(e.senzaAcidita,
              (QStringList{QStringLiteral("Ricevuta N. 6 del 11/11/2024 senza acidità: "
                                          "correggerla nell'archivio delle ricevute."),
                           QStringLiteral("Ricevuta N. 7 del 11/11/2024 senza acidità: "
                                          "correggerla nell'archivio delle ricevute.")}));
}

// Each case spoils one thing in a confirmation that is otherwise valid, so the message can only
// come from that change.
TEST_F(FatturazioneOlioTest, ConfirmationRefusalsStoreNothing)
{
    const auto e = visualizza(a.db(), selezione(), ContestoParametri::corrente());
    struct Caso
    {
        const char *nome;
        std::function<void(Conferma &)> cambia;
        const char *messaggio;
    };
    const Caso casi[] = {
        {"no ticked row",
         [](Conferma &c) {
             for (auto &r : c.righe)
                 r.fatturare = false;
         },
         "Spuntare almeno una ricevuta da fatturare."},
        {"list emptied", [](Conferma &c) { c.righe.clear(); },
         "Spuntare almeno una ricevuta da fatturare."},
        {"number", [](Conferma &c) { c.numero = QStringLiteral("x"); },
         "Il numero del documento deve essere un numero intero maggiore di 0, solo cifre."},
        {"date outside the season", [](Conferma &c) { c.data = QStringLiteral("20/11/2023"); },
         "Data del documento non valida."},
        {"rate", [](Conferma &c) { c.iva = QStringLiteral("4%"); }, "Aliquota IVA non valida."},
    };
    for (const auto &c : casi) {
        SCOPED_TRACE(c.nome);
        // A fresh copy for each case, so that one case's change does not carry over into the next.
        Conferma x = conferma(e);
        c.cambia(x);
        const AcquistoOlioFatturazione::Esito r =
            AcquistoOlioFatturazione::conferma(a.db(), x, ContestoParametri::corrente(), m);
        EXPECT_FALSE(r.ok);
        EXPECT_EQ(r.messaggio, QString::fromUtf8(c.messaggio));
    }
    // Counted once after all the cases: a single refusal that left a row behind would show here.
    EXPECT_EQ(a.conta(QStringLiteral("DocAcquisto")), 0);
    EXPECT_EQ(a.conta(QStringLiteral("DocAcquisto_Allegato")), 0);
}

// Only the ticked receipts are marked, by their ID: another producer's receipt with the same
// number and an unticked receipt stay unbilled; a second confirmation of the same list is
// refused, and so is one whose receipt was billed by another workstation meanwhile.
TEST_F(FatturazioneOlioTest, ConfirmationStoresTheDocumentAndMarksTheTickedReceipts)
{
    // Receipt 5, of producer 14, now shares number 1 with producer 12's receipt 1; marking by
    // number would bill both.
    a.db().execute(QStringLiteral("UPDATE RicevuteAcquistoOlio SET NRicevuta = 1 WHERE ID = 5"));
    auto e = visualizza(a.db(), selezione(), ContestoParametri::corrente());
    ASSERT_EQ(e.righe.size(), 2u);
    e.righe[1].fatturare = false;
    Conferma c = conferma(e);
    // The row no longer matches the receipt, whose price was 5.2416, so the figures checked below
    // show that the document is built from the confirmed rows.
    c.righe[0].quantita = 10; // 10 kg at 4,88: net 4,692308 at 4%
    c.righe[0].prezzo = 4.88;
    c.righe[0].totale = 48.8;
    const AcquistoOlioFatturazione::Esito r =
        AcquistoOlioFatturazione::conferma(a.db(), c, ContestoParametri::corrente(), m);
    ASSERT_TRUE(r.ok) << r.messaggio.toStdString();
    EXPECT_EQ(r.id, 1);
    EXPECT_EQ(r.numero, 1);
    {
        // The block ends the query before the later statements use the same connection.
        auto d =
            a.db().query(QStringLiteral("SELECT TIPODOC, NDOC, IDPRODUTTORE, QUANTITA, PREZZOU, "
                                        "IVA, TotImponibile, TotIVA, TotDoc, IMMEDIATA, "
                                        "IDMovimento FROM DocAcquisto"));
        ASSERT_TRUE(d.next());
        EXPECT_EQ(d.value(0).toString(), QStringLiteral("AUTOFATTURA"));
        EXPECT_EQ(d.value(2).toInt(), 12);
        EXPECT_EQ(d.value(3).toInt(), 10);
        EXPECT_DOUBLE_EQ(d.value(4).toDouble(), 4.692308);
        // 10 x 4.692308 gives 46.92 net, and 4% of that is 1.88; together they make up the row's
        // 48.80 exactly.
        EXPECT_DOUBLE_EQ(d.value(6).toDouble(), 46.92);
        EXPECT_DOUBLE_EQ(d.value(7).toDouble(), 1.88);
        EXPECT_DOUBLE_EQ(d.value(8).toDouble(), 48.8);
        EXPECT_FALSE(d.value(9).toBool());
        EXPECT_TRUE(d.value(10).isNull());
    }
    // The attachment row needs the producer beside the receipt number, because the number alone
    // now fits two receipts.
    EXPECT_EQ(a.conta(QStringLiteral("DocAcquisto_Allegato WHERE ID_DOC = 1 AND NRicevuta = 1 "
                                     "AND IDProduttore = 12")),
              1);
    EXPECT_EQ(a.conta(QStringLiteral("DocAcquisto_Allegato")), 1);
    EXPECT_EQ(a.conta(QStringLiteral("RicevuteAcquistoOlio WHERE Fatturata = 1")), 2); // 1 and 3
    EXPECT_EQ(a.conta(QStringLiteral("RicevuteAcquistoOlio WHERE ID = 5 AND Fatturata = 0")), 1);

    // The same list confirmed again: its receipt is billed now.
    AcquistoOlioFatturazione::Esito due =
        AcquistoOlioFatturazione::conferma(a.db(), c, ContestoParametri::corrente(), m);
    EXPECT_FALSE(due.ok);
    EXPECT_TRUE(due.messaggio.startsWith(QStringLiteral("La ricevuta N. 1 del 10/11/2024")));

    // The unticked receipt is offered again; billed by another workstation before the
    // confirmation, it refuses it and nothing more is stored.
    e = visualizza(a.db(), selezione(), ContestoParametri::corrente());
    // Only receipt 2 is left: the first is billed now, and unticking a row leaves it available for
    // a later document.
    ASSERT_EQ(e.righe.size(), 1u);
    {
        // A separate connection plays the other workstation; it goes out of scope with this block,
        // before the confirmation runs.
        auto altra = db::Database::open(a.archivioCampagna());
        altra->execute(
            QStringLiteral("UPDATE RicevuteAcquistoOlio SET Fatturata = 1 WHERE ID = 2"));
    }
    due = AcquistoOlioFatturazione::conferma(a.db(), conferma(e), ContestoParametri::corrente(), m);
    EXPECT_FALSE(due.ok);
    EXPECT_TRUE(due.messaggio.contains(QStringLiteral("N. 2 del 12/11/2024")));
    EXPECT_EQ(a.conta(QStringLiteral("DocAcquisto")), 1);
}

// Two workstations on one archive: B's self-invoices 1-2 taken back after A's display was
// proposed 3 (CasoVuoto); after a No the receipts stay unbilled.
class VuotiFatturazioneOlio : public FatturazioneOlioTest,
                              public ::testing::WithParamInterface<CasoVuoto>
{
};

TEST_P(VuotiFatturazioneOlio, PropostoDopoIlRitiroEDigitatoOltreIlProssimo)
{
    const CasoVuoto &c = GetParam();
    auto altra = db::Database::open(a.archivioCampagna());
    // Must come before the display: with self-invoices 1 and 2 in the archive the proposal is 3,
    // which the assertion below makes sure of.
    CorsaAltraPostazione corsa(*altra, AcquistoOlio::numerazione.serieAutofatture(*altra),
                               QDate(2024, 11, 20), 2);
    const Esposizione e = visualizza(a.db(), selezione(), ContestoParametri::corrente());
    ASSERT_EQ(e.tipo, AcquistoOlio::Autofattura);
    ASSERT_EQ(e.numero, 3);
    // Taken back after the display and before the confirmation, which leaves the proposed 3 beyond
    // the next free number.
    corsa.ritira();
    Conferma x = conferma(e);
    x.numero = c.numero(3);
    // The answer has to be ready beforehand, because the question is asked while the confirmation
    // runs; controllaDomanda checks it afterwards.
    c.rispondi(m);
    const AcquistoOlioFatturazione::Esito r =
        AcquistoOlioFatturazione::conferma(a.db(), x, ContestoParametri::corrente(), m);
    c.controllaDomanda(m);
    // A primo of 0 stands for a confirmation that stored nothing, so it expects both a failed
    // result and number 0.
    EXPECT_EQ(r.ok, c.primo != 0);
    EXPECT_EQ(r.numero, c.primo);
    // The message names the replaced proposal exactly when the case did not have the number typed
    // by hand.
    EXPECT_EQ(r.messaggio.contains(QStringLiteral("invece del 3")), !c.digitato)
        << r.messaggio.toStdString();
    EXPECT_EQ(r.prossimo, c.prossimo);
    EXPECT_EQ(CorsaAltraPostazione::numeri(a.db(), AcquistoOlio::numerazione.autofatture()),
              c.numeri());
    // Receipt 3 is billed from the start, so a refusal leaves 1; a success adds receipts 1 and 2
    // and makes 3.
    EXPECT_EQ(a.conta(QStringLiteral("RicevuteAcquistoOlio WHERE Fatturata = 1")),
              c.primo != 0 ? 3 : 1);
}

// Each entry of CasiVuoto runs as a test of its own with its own fixture, so the numbers stored by
// one case do not shift the proposal of the next.
INSTANTIATE_TEST_SUITE_P(Casi, VuotiFatturazioneOlio, ::testing::ValuesIn(CasiVuoto),
                         nomeCasoVuoto);

} // namespace
