// Deferred oil sale invoices: the checks, the groups (customer codes as text, empty kind and
// type, prices), the refusals before anything is stored, the one-transaction store with the
// transport documents marked and linked, the undo, the print record, and the window's run
// answered No then Yes.
#include "tanks/ArchivioPosture.h"
#include "trade/CorsaAltraPostazione.h"

#include "trade/FattureDifferiteOlio.h"
#include "trade/ui/FrmArchivioFattureVenditaOlio.h"
#include "trade/ui/FrmCumulaFattureOlio.h"

#include "foundation/Ambiente.h"
#include "foundation/Parametri.h"
#include "foundation/db/Database.h"
#include "printing/ImpostazioniStampa.h"
#include "printing/StampaFattura.h"
#include "printing/Uscita.h"
#include "support/Golden.h"
#include "support/Scatti.h"
#include "support/StampaFinta.h"

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

namespace {

using FattureDifferiteOlio::Richiesta;

// Fixture for the deferred invoices: three customers, a few prices and a helper that adds
// transport documents. Tests pass a Richiesta, the window's fields as text, to prepara for a look
// at the outcome and to memorizza for the store; memorizza works the invoices out again from the
// archive and does not take what prepara returned.
class Differite : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The customers that come with the archive are removed, so that a code such as 55 surely
        // names nobody.
        a.db().execute(QStringLiteral("DELETE FROM \"Clienti Esterni\""));
        // The codes are chosen for their order as text, "10" before "3" before "7", which differs
        // from their order as numbers.
        for (int codice : {3, 7, 10})
            a.inserisci(QStringLiteral("Clienti Esterni"),
                        {{QStringLiteral("Codice"), codice},
                         {QStringLiteral("RagioneS"), QStringLiteral("CLIENTE %1").arg(codice)},
                         {QStringLiteral("Indirizzo"), QStringLiteral("VIA %1").arg(codice)},
                         {QStringLiteral("Cap"), QStringLiteral("06100")},
                         {QStringLiteral("Citta"), QStringLiteral("PERUGIA")},
                         {QStringLiteral("Prov"), QStringLiteral("PG")}});
        // Prices are held by kind letter and oil type number: APrezzoV2 is kind A, type 2. Type 1
        // has no price for kind A on purpose, so that a document of that type can be refused;
        // TipoOlio1 still has a name to show in the message.
        a.db().execute(QStringLiteral(
            "UPDATE TipoOlio SET TipoOlio0 = 'LAMPANTE', TipoOlio1 = 'VERGINE',"
            " TipoOlio2 = 'EXTRAVERGINE', APrezzoV0 = 3, APrezzoV1 = NULL, APrezzoV2 = 8.5,"
            " BPrezzoV2 = 9"));
        // The rate is stored as text and comes back as the number 4. The two kind names are those
        // expected in the rows and messages, LECCINO for kind 0 and FRANTOIO for kind 1.
        a.db().execute(QStringLiteral(
            "UPDATE Parametri SET CampagnaOlearia = '2024/2025', \"Iva Olio\" = '4',"
            " TipoOliveA = 'LECCINO', TipoOliveB = 'FRANTOIO', Serie_FATTUREVENDITAOLIO = ''"));
        // The season is set in the current parameters as well as in the table, so that both hold
        // the same value.
        ContestoParametri::corrente().imposta(QStringLiteral("CampagnaOlearia"),
                                              QStringLiteral("2024/2025"));
    }

    // Adds a transport document and returns its ID. Customer, kind and type are variants so that a
    // test can store a null. The defaults make a document that a November run picks up: inside the
    // period, reason CE, not yet invoiced.
    int ddt(const QVariant &cliente, const QVariant &tipoOlive, const QVariant &tipoOlio, double kg,
            const QDate &data = QDate(2024, 11, 10), const QString &causale = QStringLiteral("CE"),
            bool fatturato = false)
    {
        // Counts from 1 and serves as both ID and document number, so the order of the calls in a
        // test decides the numbers that its expectations cite.
        ++m_ddt;
        a.inserisci(QStringLiteral("DDT Vendita Olio"),
                    {{QStringLiteral("ID"), m_ddt},
                     {QStringLiteral("NDDT"), m_ddt},
                     {QStringLiteral("Data"), data},
                     {QStringLiteral("IdClienteEsterno"), cliente},
                     {QStringLiteral("CausaleScarico"), causale},
                     {QStringLiteral("TipoOlive"), tipoOlive},
                     {QStringLiteral("TipoOlio"), tipoOlio},
                     {QStringLiteral("Quantita"), kg},
                     {QStringLiteral("Fatturato"), fatturato}});
        return m_ddt;
    }
    // A request for November with the invoices dated the 30th; the notes stay empty unless a test
    // fills them.
    static Richiesta richiesta(const QString &primo = QStringLiteral("1"))
    {
        return {QStringLiteral("01/11/2024"), QStringLiteral("30/11/2024"), primo,
                QStringLiteral("30/11/2024")};
    }
    // Takes a whole statement and reads its first value as a number, so it also serves to fetch an
    // invoice number.
    qint64 conta(const QString &sql) { return a.db().scalar(sql).toLongLong(); }

    ArchivioPosture a;
    int m_ddt = 0;
};

} // namespace

TEST_F(Differite, ControlloInOrdine)
{
    struct Caso
    {
        Richiesta r;
        QString messaggio;
    };
    const QString dal = QStringLiteral("01/11/2024"), al = QStringLiteral("30/11/2024");
    // The first case is accepted and returns no message; each of the others spoils one field of
    // it. "__/__/____" is a date box left blank, and the last case swaps two good dates.
    const std::vector<Caso> casi = {
        {{dal, al, QStringLiteral("1"), QStringLiteral("30/11/2024")}, {}},
        {{dal, al, QStringLiteral("1"), QStringLiteral("30/11/2023")},
         QStringLiteral("Data Fattura non Valida!")},
        {{dal, al, QStringLiteral("abc"), QStringLiteral("30/11/2024")},
         QStringLiteral("Inserire inizio Numerazione fatturazione!")},
        {{QStringLiteral("01/11/2022"), al, QStringLiteral("1"), QStringLiteral("30/11/2024")},
         QStringLiteral("Data Iniziale non valida!")},
        {{dal, QStringLiteral("__/__/____"), QStringLiteral("1"), QStringLiteral("30/11/2024")},
         QStringLiteral("Data Finale non Valida!")},
        {{al, dal, QStringLiteral("1"), QStringLiteral("30/11/2024")},
         QStringLiteral("Data Iniziale Maggiore di quella Finale!")},
    };
    for (const Caso &c : casi) {
        SCOPED_TRACE(c.messaggio.toStdString());
        EXPECT_EQ(FattureDifferiteOlio::controllo(a.db(), c.r), c.messaggio);
    }
    // The first number must be a whole number a document can hold.
    for (const QString &primo :
         {QStringLiteral("0"), QStringLiteral("1,5"), QStringLiteral("-3")}) {
        SCOPED_TRACE(primo.toStdString());
        // The wording is left free here; what matters is that 0, a decimal written with a comma
        // and a negative number are all stopped.
        EXPECT_FALSE(FattureDifferiteOlio::controllo(a.db(), richiesta(primo)).isEmpty());
    }
}

TEST_F(Differite, GruppiPerClienteComeTestoTipiVuotiEPrezzi)
{
    // Customer 7 has two documents of kind 0 and type 2, which must merge into one row of 250, and
    // two other combinations that must stay apart.
    ddt(QStringLiteral("7"), 0, 0, 100);
    ddt(QStringLiteral("7"), 0, 2, 200);
    ddt(QStringLiteral("7"), 0, 2, 50);
    ddt(QStringLiteral("7"), QVariant(), 2, 30); // empty kind: its own row, priced as kind A
    ddt(QStringLiteral("3"), 1, 2, 10);
    ddt(QStringLiteral("10"), 0, 0, 5);
    ddt(QStringLiteral("3"), 0, 2, 999, QDate(2024, 12, 1)); // out of the range
    ddt(QStringLiteral("3"), 0, 2, 999, QDate(2024, 11, 5), QStringLiteral("A")); // reason
    // This one is already invoiced. Like the two above it fails a single condition, and a quantity
    // of 999 would show at once in a row if the condition were dropped.
    ddt(QStringLiteral("3"), 0, 2, 999, QDate(2024, 11, 5), QStringLiteral("CE"), true);

    const auto p = FattureDifferiteOlio::prepara(a.db(), richiesta());
    EXPECT_EQ(p.errore, QString());
    EXPECT_DOUBLE_EQ(p.aliquota, 4);
    ASSERT_EQ(p.fatture.size(), 3u);
    // Customers sort as text, so "10" comes first.
    EXPECT_EQ(p.fatture[0].codiceCliente, QStringLiteral("10"));
    EXPECT_EQ(p.fatture[1].codiceCliente, QStringLiteral("3"));
    EXPECT_EQ(p.fatture[2].codiceCliente, QStringLiteral("7"));
    // Numbers follow that same order, from the first number requested: 1 for customer 10, 2 for
    // customer 3, 3 for customer 7.
    EXPECT_EQ(p.fatture[0].numero, 1);
    EXPECT_EQ(p.fatture[2].numero, 3);
    // Kind 0 and type 0 take APrezzoV0, which is 3.
    EXPECT_DOUBLE_EQ(p.fatture[0].righe.at(0).prezzo, 3);
    // The name is LAMPANTE in the settings and is shown with just its first letter in capitals.
    EXPECT_EQ(p.fatture[0].righe.at(0).descOlio, QStringLiteral("Lampante"));
    // Kind 1 takes its price from the B columns: type 2 gives BPrezzoV2, 9.
    EXPECT_DOUBLE_EQ(p.fatture[1].righe.at(0).prezzo, 9);
    EXPECT_EQ(p.fatture[1].righe.at(0).descOlive, QStringLiteral("FRANTOIO"));
    const auto &r7 = p.fatture[2].righe;
    ASSERT_EQ(r7.size(), 3u);
    // Empty kind first (stored as kind 0), then kind 0 types 0 and 2.
    QStringList visti;
    // Each row becomes kind/type/quantity/price, so that one comparison covers the values and the
    // order of the rows.
    for (const auto &x : r7)
        visti << QStringLiteral("%1/%2/%3/%4")
                     .arg(x.tipoOlive)
                     .arg(x.tipoOlio)
                     .arg(x.quantita)
                     .arg(x.prezzo);
    // The 30 of the empty kind reads 0/2 like the last row and has its price of 8.5, yet it is not
    // added to the 250.
    EXPECT_EQ(visti, (QStringList{QStringLiteral("0/2/30/8.5"), QStringLiteral("0/0/100/3"),
                                  QStringLiteral("0/2/250/8.5")}));

    // A document without an oil type, or a type and kind without a price in the settings: the
    // run is refused, naming what is missing, and nothing is stored.
    const int senzaTipo = ddt(QStringLiteral("7"), 1, QVariant(), 40);
    EXPECT_EQ(FattureDifferiteOlio::prepara(a.db(), richiesta()).errore,
              FattureDifferiteOlio::MessaggioSenzaTipo.arg(QStringLiteral("7")));
    // The document is removed again, so that the next refusal can come from the missing price
    // alone.
    a.db().execute(QStringLiteral("DELETE FROM \"DDT Vendita Olio\" WHERE ID = ?"), {senzaTipo});
    ddt(QStringLiteral("10"), 0, 1, 5);
    // Kind 0 and type 1 lead to APrezzoV1, which is null. The message names the oil and the kind,
    // the two things needed to find the price to fill in.
    EXPECT_EQ(FattureDifferiteOlio::prepara(a.db(), richiesta()).errore,
              FattureDifferiteOlio::MessaggioSenzaPrezzo.arg(QStringLiteral("Vergine"),
                                                             QStringLiteral("LECCINO")));
    // memorizza repeats the checks on its own, so a store requested without looking at prepara's
    // error is refused as well.
    EXPECT_FALSE(FattureDifferiteOlio::memorizza(a.db(), richiesta(), 1).salvato);
    EXPECT_EQ(conta(QStringLiteral("SELECT COUNT(*) FROM FattureVenditaOlio")), 0);
}

TEST_F(Differite, RifiutiPrimaDiMemorizzare)
{
    // Thirteen rows for one customer: refused naming the customer.
    a.db().execute(QStringLiteral("UPDATE TipoOlio SET APrezzoV1 = 5, APrezzoV3 = 2, BPrezzoV0 = 3,"
                                  " BPrezzoV1 = 5, BPrezzoV3 = 2"));
    // Three kinds by four types give twelve rows. The prices filled in above keep the missing
    // price from being the reason for the refusal.
    for (int tipo = 0; tipo < 4; ++tipo)
        for (int kind = 0; kind < 3; ++kind)
            ddt(QStringLiteral("7"), kind, tipo, 10);
    // The thirteenth row comes from the empty kind, which stays apart from kind 0 even with the
    // same type.
    ddt(QStringLiteral("7"), QVariant(), 0, 10);
    auto p = FattureDifferiteOlio::prepara(a.db(), richiesta());
    EXPECT_TRUE(p.errore.contains(QStringLiteral("cliente 7"))) << p.errore.toStdString();
    auto e = FattureDifferiteOlio::memorizza(a.db(), richiesta(), 1);
    EXPECT_FALSE(e.salvato);
    EXPECT_EQ(conta(QStringLiteral("SELECT COUNT(*) FROM FattureVenditaOlio")), 0);

    // A code naming no customer.
    a.db().execute(QStringLiteral("DELETE FROM \"DDT Vendita Olio\""));
    // The document is good in all but its customer, whose code is not among 3, 7 and 10.
    ddt(QStringLiteral("55"), 0, 2, 10);
    p = FattureDifferiteOlio::prepara(a.db(), richiesta());
    EXPECT_TRUE(p.errore.contains(QStringLiteral("\"55\""))) << p.errore.toStdString();

    // A number of the run already used by another invoice of the series.
    a.db().execute(QStringLiteral("DELETE FROM \"DDT Vendita Olio\""));
    // Two customers make two invoices, so a run from 5 needs 5 and 6.
    ddt(QStringLiteral("3"), 0, 2, 10);
    ddt(QStringLiteral("7"), 0, 2, 10);
    // The clash is on the second number of the run: checking the first one alone would let it
    // through.
    a.inserisci(QStringLiteral("FattureVenditaOlio"),
                {{QStringLiteral("ID"), 50},
                 {QStringLiteral("NFattura"), 6},
                 {QStringLiteral("TipoDoc"), QStringLiteral("Fattura")},
                 {QStringLiteral("Data"), QDate(2024, 11, 2)}});
    p = FattureDifferiteOlio::prepara(a.db(), richiesta(QStringLiteral("5")));
    EXPECT_TRUE(p.errore.contains(QStringLiteral("Il numero 6 è già usato")))
        << p.errore.toStdString();
    // The last argument is the number the window proposed, 7 here, after the stored 6. The request
    // asks for 5, so this is a typed number, and it is refused, not moved.
    e = FattureDifferiteOlio::memorizza(a.db(), richiesta(QStringLiteral("5")), 7);
    EXPECT_FALSE(e.salvato);
    // A date before the last invoice of the series.
    p = FattureDifferiteOlio::prepara(a.db(),
                                      {QStringLiteral("01/11/2024"), QStringLiteral("30/11/2024"),
                                       QStringLiteral("7"), QStringLiteral("01/11/2024")});
    // The run from 7 meets no used number, but its date of 1 November comes before the 2 November
    // of invoice 6. The message cites the later date.
    EXPECT_TRUE(p.errore.contains(QStringLiteral("02/11/2024"))) << p.errore.toStdString();
    // The one invoice is number 6, inserted by the test; none of the refused runs added to it.
    EXPECT_EQ(conta(QStringLiteral("SELECT COUNT(*) FROM FattureVenditaOlio")), 1);
}

TEST_F(Differite, MemorizzaMarcaECollegaPoiAnnullaTutto)
{
    // Two documents for customer 7 and one for customer 3 are to be invoiced. The fourth has
    // reason A and has to come through untouched.
    const int d1 = ddt(QStringLiteral("7"), 0, 2, 200);
    const int d2 = ddt(QStringLiteral("7"), 0, 0, 100);
    const int d3 = ddt(QStringLiteral("3"), 1, 2, 10);
    const int altro = ddt(QStringLiteral("3"), 0, 2, 5, QDate(2024, 11, 5), QStringLiteral("A"));
    EXPECT_EQ(FattureDifferiteOlio::proponiNumero(a.db()), 1);
    // The time stored is the store's.
    Ambiente::impostaOrologio([] { return QDateTime(QDate(2024, 11, 30), QTime(17, 45, 10)); });
    const auto e = FattureDifferiteOlio::memorizza(a.db(), richiesta(), 1);
    // The clock goes back before the first assertion that can leave the test, or the fixed time
    // would carry over to later tests.
    Ambiente::ripristinaOrologio();
    ASSERT_TRUE(e.salvato) << e.messaggio.toStdString();
    // ids follow the order of the invoices: customer 3 first, then customer 7.
    ASSERT_EQ(e.ids.size(), 2u);
    EXPECT_EQ(conta(QStringLiteral("SELECT COUNT(*) FROM FattureVenditaOlio WHERE Ora = "
                                   "'17:45:10'")),
              2);
    // Customer 3 first: 10 kg at 9 + 4 %; customer 7: 100 at 3 and 200 at 8,5 + 4 %.
    EXPECT_EQ(conta(QStringLiteral(
                  "SELECT COUNT(*) FROM FattureVenditaOlio WHERE NFattura = 1 AND"
                  " IDClienteEsterno = '3' AND TipoDoc = 'Fattura' AND Aliq = 4 AND"
                  " TotImponibile = 90 AND TotIVA = 3.6 AND TotDoc = 93.6 AND TotOlio = 10")),
              1);
    EXPECT_EQ(
        conta(QStringLiteral("SELECT COUNT(*) FROM FattureVenditaOlio WHERE NFattura = 2 AND"
                             " IDClienteEsterno = '7' AND TotImponibile = 2000 AND TotIVA = 80 AND"
                             " TotDoc = 2080 AND TotOlio = 300")),
        1);
    // One row for customer 3 and two for customer 7. Immediata 'NO' with no tank is what later
    // tells a deferred invoice from one of the entry window.
    EXPECT_EQ(conta(QStringLiteral("SELECT COUNT(*) FROM FattureVenditaOlio_Tab WHERE"
                                   " Immediata = 'NO' AND IDPostura IS NULL AND Lotto IS NULL"
                                   " AND Aliq = 4")),
              3);
    // Rows carry the number and date of their invoice besides its ID; the join matches all three,
    // so a row copied with the wrong head would lower the count.
    EXPECT_EQ(conta(QStringLiteral("SELECT COUNT(*) FROM FattureVenditaOlio_Tab t JOIN"
                                   " FattureVenditaOlio f ON f.ID = t.IDFattura AND"
                                   " f.NFattura = t.NFattura AND f.Data = t.Data")),
              3);
    for (const int d : {d1, d2, d3}) {
        SCOPED_TRACE(d);
        // The link must lead to an invoice of the document's own customer; being marked with any
        // invoice ID is not enough.
        EXPECT_EQ(conta(QStringLiteral("SELECT COUNT(*) FROM \"DDT Vendita Olio\" d JOIN"
                                       " FattureVenditaOlio f ON f.ID = d.IDFattura AND"
                                       " f.IDClienteEsterno = d.IdClienteEsterno"
                                       " WHERE d.ID = %1 AND d.Fatturato <> 0")
                            .arg(d)),
                  1);
    }
    // COALESCE lets an unset flag count the same as 0, so either form passes as not invoiced.
    EXPECT_EQ(conta(QStringLiteral("SELECT COUNT(*) FROM \"DDT Vendita Olio\" WHERE ID = %1 AND"
                                   " COALESCE(Fatturato, 0) = 0 AND IDFattura IS NULL")
                        .arg(altro)),
              1);
    // A second run finds nothing.
    EXPECT_TRUE(
        FattureDifferiteOlio::prepara(a.db(), richiesta(QStringLiteral("3"))).fatture.empty());

    // The undo goes by the IDs that memorizza returned, so it reaches just the invoices of that
    // run.
    FattureDifferiteOlio::annulla(a.db(), e.ids);
    EXPECT_EQ(conta(QStringLiteral("SELECT COUNT(*) FROM FattureVenditaOlio")), 0);
    // The rows go with their heads.
    EXPECT_EQ(conta(QStringLiteral("SELECT COUNT(*) FROM FattureVenditaOlio_Tab")), 0);
    // All four documents are free again, the three of the run and the one it had skipped, so a new
    // run would find the same work.
    EXPECT_EQ(conta(QStringLiteral("SELECT COUNT(*) FROM \"DDT Vendita Olio\" WHERE"
                                   " COALESCE(Fatturato, 0) = 0 AND IDFattura IS NULL")),
              4);
    // With the invoices gone the series starts again from 1, leaving no gap.
    EXPECT_EQ(FattureDifferiteOlio::proponiNumero(a.db()), 1);
}

TEST_F(Differite, DocumentiFatturatiNelFrattempoENumeroPresoDaAltri)
{
    ddt(QStringLiteral("7"), 0, 2, 200);
    const int d3 = ddt(QStringLiteral("3"), 0, 2, 10);
    // What the clerk sees first: two invoices. The result is not kept, and the changes below make
    // it out of date.
    ASSERT_EQ(FattureDifferiteOlio::prepara(a.db(), richiesta()).fatture.size(), 2u);
    // Another workstation invoices customer 3's document and takes number 1 meanwhile.
    auto altra = db::Database::open(a.db().path());
    altra->execute(QStringLiteral("UPDATE \"DDT Vendita Olio\" SET Fatturato = 1 WHERE ID = ?"),
                   {d3});
    // Marking a document as invoiced takes no number, so 1 is still there for the other
    // workstation to use.
    ASSERT_EQ(FattureDifferiteOlio::proponiNumero(*altra), 1);
    // Dated October, outside the November period, so that it belongs to the other workstation's
    // run and not to the one below.
    ddt(QStringLiteral("10"), 0, 2, 1, QDate(2024, 10, 1));
    {
        // Stored with the October date: the later run dated 30 November then still follows the
        // last invoice and is not refused for its date.
        const auto e = FattureDifferiteOlio::memorizza(
            *altra,
            {QStringLiteral("01/10/2024"), QStringLiteral("01/10/2024"), QStringLiteral("1"),
             QStringLiteral("01/10/2024")},
            1);
        ASSERT_TRUE(e.salvato);
    }
    // The number requested equals the number proposed, so it counts as a proposal and may move.
    // Number 1 is taken meanwhile and the run goes on to 2 without a refusal, unlike a typed
    // number.
    const auto e = FattureDifferiteOlio::memorizza(a.db(), richiesta(), 1);
    ASSERT_TRUE(e.salvato) << e.messaggio.toStdString();
    // Customer 3's document is left out because its flag is read again at the time of the store.
    ASSERT_EQ(e.ids.size(), 1u);
    // The store succeeded, but not with what the clerk had been shown, so a notice comes with it.
    EXPECT_FALSE(e.avviso.isEmpty());
    EXPECT_EQ(conta(QStringLiteral("SELECT NFattura FROM FattureVenditaOlio WHERE"
                                   " IDClienteEsterno = '7'")),
              2);
    // Nothing left to invoice: nothing stored.
    const auto vuoto = FattureDifferiteOlio::memorizza(a.db(), richiesta(QStringLiteral("3")), 3);
    // An empty run is reported as not stored, with its own message, so that a caller does not go
    // on to print nothing.
    EXPECT_FALSE(vuoto.salvato);
    EXPECT_EQ(vuoto.messaggio, FattureDifferiteOlio::MessaggioNessuno);
}

// Two workstations on one archive: B's run of 1-2 taken back after A's window was proposed 3
// (CasoVuoto); A's run of two invoices comes down to 1-2, the clerk told, or is stored from 5
// as typed.
class VuotiDifferite : public Differite, public ::testing::WithParamInterface<CasoVuoto>
{
};

TEST_P(VuotiDifferite, PropostoDopoIlRitiroEDigitatoOltreIlProssimo)
{
    // Each case holds the number typed, the answer to the question and what is expected
    // afterwards.
    const CasoVuoto &c = GetParam();
    // Two customers, so the run needs two numbers in a row.
    ddt(QStringLiteral("7"), 0, 2, 200);
    ddt(QStringLiteral("3"), 0, 2, 10);
    auto altra = db::Database::open(a.db().path());
    // The other run takes 1 and 2 before the proposal is read, which is why 3 is proposed.
    CorsaAltraPostazione corsa(*altra, FattureDifferiteOlio::serie(*altra), QDate(2024, 11, 30), 2);
    const qint32 proposto = FattureDifferiteOlio::proponiNumero(a.db());
    ASSERT_EQ(proposto, 3);
    // The withdrawal has to come after the proposal: that is what leaves 3 out of date, with 1 and
    // 2 free again below it.
    corsa.ritira();
    const Richiesta r = richiesta(c.numero(proposto));
    // prepara does not object to the gap before the first number; the gap is dealt with by
    // confermaInizio.
    ASSERT_TRUE(FattureDifferiteOlio::prepara(a.db(), r).errore.isEmpty());
    // The answer is put in place before confermaInizio, which may ask and waits for it.
    c.rispondi(a.messaggi);
    const CorsaStampa::Inizio inizio =
        FattureDifferiteOlio::confermaInizio(a.db(), r, proposto, a.messaggi);
    c.controllaDomanda(a.messaggi);
    // A case whose primo is 0 expects the run to stop here.
    EXPECT_EQ(inizio.prosegui, c.primo != 0);
    EXPECT_EQ(inizio.prossimo, c.prossimo);
    if (inizio.prosegui) {
        const auto e = FattureDifferiteOlio::memorizza(a.db(), r, proposto);
        ASSERT_TRUE(e.salvato) << e.messaggio.toStdString();
        // A number typed and agreed to is stored as it stands, so there is nothing to tell. A
        // proposal that came down from 3 brings a notice.
        EXPECT_EQ(e.avviso.isEmpty(), c.digitato);
    }
    // Read in all cases, also when the run did not go on, so that a stop which stored something
    // would be noticed.
    EXPECT_EQ(CorsaAltraPostazione::numeri(
                  a.db(), Progressivi::tabellaFamiglia(Progressivi::Famiglia::Fattura,
                                                       QStringLiteral("FattureVenditaOlio"))),
              c.numeri(2));
}

// Each entry of CasiVuoto becomes a test of its own with a fresh fixture, so the numbers of one
// case do not reach the next.
INSTANTIATE_TEST_SUITE_P(Casi, VuotiDifferite, ::testing::ValuesIn(CasiVuoto), nomeCasoVuoto);

TEST_F(Differite, RecordDiStampaNoteESerie)
{
    // Entered with type 2 before type 0; the printed rows below come in type order instead.
    ddt(QStringLiteral("7"), 0, 2, 200);
    ddt(QStringLiteral("7"), 0, 0, 100);
    Richiesta r = richiesta();
    r.notaTesta = QStringLiteral("CONSEGNE DI NOVEMBRE");
    const auto e = FattureDifferiteOlio::memorizza(a.db(), r, 1);
    ASSERT_TRUE(e.salvato);
    struct Caso
    {
        QString serie, attesa;
    };
    // An unset series and a series of "0" both print nothing; a real one gets a slash in front.
    for (const Caso &c : std::vector<Caso>{{QString(), QString()},
                                           {QStringLiteral("0"), QString()},
                                           {QStringLiteral("A"), QStringLiteral("/A")}}) {
        SCOPED_TRACE(c.serie.toStdString());
        // The series changes after the invoice was stored and the record still follows it, so
        // compila reads it at the time of printing.
        a.db().execute(QStringLiteral("UPDATE Parametri SET Serie_FATTUREVENDITAOLIO = ?"),
                       {c.serie});
        DocumentoStampa doc;
        ASSERT_TRUE(FattureDifferiteOlio::compila(doc, a.db(), e.ids.front()));
        EXPECT_EQ(doc.SERIEDOC, c.attesa);
    }
    DocumentoStampa doc;
    ASSERT_TRUE(FattureDifferiteOlio::compila(doc, a.db(), e.ids.front()));
    // The series is still "A" from the loop, but it has its own field and stays out of the number.
    EXPECT_EQ(doc.NDOC, QStringLiteral("1"));
    EXPECT_EQ(doc.DataDoc, QStringLiteral("30/11/2024"));
    EXPECT_EQ(doc.Destinatario_Riga1, QStringLiteral("7 CLIENTE 7"));
    EXPECT_EQ(doc.Destinatario_Riga3, QStringLiteral("06100 PERUGIA PG"));
    EXPECT_EQ(doc.Riga_Descrittiva, QStringLiteral("CONSEGNE DI NOVEMBRE"));
    // Rows are counted from 1: Lampante, type 0, comes first and Extravergine, type 2, second.
    EXPECT_EQ(doc.DESCRIZIONE[1], QStringLiteral("OLIO Lampante"));
    EXPECT_EQ(doc.DESCRIZIONE[2], QStringLiteral("OLIO Extravergine"));
    EXPECT_EQ(doc.Quantita[2], QStringLiteral("200"));
    // Prices are printed with a decimal comma.
    EXPECT_EQ(doc.PrezzoU[2], QStringLiteral("8,5"));
    EXPECT_EQ(doc.Aliquota[2], QStringLiteral("4"));
    // The invoice has two rows, so the third is blank.
    EXPECT_EQ(doc.Quantita[3], QString());

    // A run with a row note prints it in place of every row's description.
    FattureDifferiteOlio::annulla(a.db(), e.ids);
    // The head note is cleared, so that the row note is seen working without it.
    r.notaTesta.clear();
    r.notaRiga = QStringLiteral("OLIO DI OLIVA");
    const auto conNota = FattureDifferiteOlio::memorizza(a.db(), r, 1);
    ASSERT_TRUE(conNota.salvato);
    ASSERT_TRUE(FattureDifferiteOlio::compila(doc, a.db(), conNota.ids.front()));
    // doc still held the head note of the earlier invoice, so compila has to overwrite the field
    // even when there is nothing to put there.
    EXPECT_EQ(doc.Riga_Descrittiva, QString());
    EXPECT_EQ(doc.DESCRIZIONE[1], QStringLiteral("OLIO DI OLIVA"));
    EXPECT_EQ(doc.DESCRIZIONE[2], QStringLiteral("OLIO DI OLIVA"));
    // The stored rows keep their oil type names.
    EXPECT_EQ(conta(QStringLiteral("SELECT COUNT(*) FROM FattureVenditaOlio_Tab WHERE"
                                   " Desc_TipoOlio = 'EXTRAVERGINE'")),
              1);
}

// The sale archive reprints a deferred invoice as its run printed it: no tank is sought (its rows
// have none) and the same invoice layout comes out, the run's head and row notes included, with
// no sender box or goods destination of the accompanying invoice. An invoice of the entry window
// is not taken for one.
TEST_F(Differite, RistampaDallArchivioComeLaCorsa)
{
    StampantiFinte stampanti;
    Stampa::servizi().stampanti = &stampanti;
    ddt(QStringLiteral("7"), 0, 2, 200);
    Richiesta r = richiesta();
    r.notaTesta = QStringLiteral("CONSEGNE DI NOVEMBRE");
    r.notaRiga = QStringLiteral("OLIO DI OLIVA");
    const auto e = FattureDifferiteOlio::memorizza(a.db(), r, 1);
    ASSERT_TRUE(e.salvato);
    const qint32 id = e.ids.front();
    EXPECT_TRUE(FattureDifferiteOlio::differita(a.db(), id));
    // No invoice has this ID, and the answer is simply false.
    EXPECT_FALSE(FattureDifferiteOlio::differita(a.db(), id + 100));

    const Stampa::ImpostazioniStampa imp =
        Stampa::ImpostaStampa(QString::fromLatin1(FattureDifferiteOlio::CodiceStampa));
    // This print stands for the run's own and is the model for the comparison below.
    ASSERT_TRUE(FattureDifferiteOlio::stampa(a.db(), id, imp));
    ASSERT_EQ(stampanti.lavori.size(), 1);
    // Copied, because the list of jobs grows with the reprint.
    const QStringList corsa = stampanti.lavori.front();
    EXPECT_TRUE(corsa.join(QLatin1Char('\n')).contains(QStringLiteral("CONSEGNE DI NOVEMBRE")));
    EXPECT_TRUE(corsa.join(QLatin1Char('\n')).contains(QStringLiteral("OLIO DI OLIVA")));

    FrmArchivioFattureVenditaOlio f;
    f.show();
    QTest::qWait(10);
    // The archive window has to stand on this invoice, or the comparison would be made on another
    // document.
    ASSERT_EQ(f.idCorrente(), id);
    EXPECT_TRUE(f.stampaDocumento(false));
    EXPECT_FALSE(a.messaggi.contiene(QStringLiteral("Postura non trovata")));
    ASSERT_EQ(stampanti.lavori.size(), 2);
    // The two jobs are compared whole, so any difference in layout, notes or rows makes the test
    // fail.
    EXPECT_EQ(stampanti.lavori.back(), corsa);
    EXPECT_FALSE(corsa.join(QLatin1Char('\n')).contains(QStringLiteral("DESTINAZIONE MERCI")));

    // A row with a tank makes it an invoice of the entry window.
    a.db().execute(QStringLiteral("UPDATE FattureVenditaOlio_Tab SET Immediata = 'SI'"));
    // The update touches just the Immediata flag and leaves the tank column as stored, so the flag
    // is enough for differita to answer false.
    EXPECT_FALSE(FattureDifferiteOlio::differita(a.db(), id));
    f.close();
    Stampa::servizi().stampanti = nullptr;
}

// Every invoice cites the number and date of each transport document it covers, in its notes:
// stored with it, printed with it; a customer whose documents the notes cannot all hold is
// refused before anything is stored.
TEST_F(Differite, RiferimentiAiDDTNelleNote)
{
    // The documents are entered out of date order: number 1 is of the 12th and number 3 of the
    // 10th.
    ddt(QStringLiteral("7"), 0, 2, 200, QDate(2024, 11, 12));
    ddt(QStringLiteral("3"), 0, 2, 10, QDate(2024, 11, 11));
    ddt(QStringLiteral("7"), 0, 0, 100, QDate(2024, 11, 10));
    ddt(QStringLiteral("7"), 0, 0, 5, QDate(2024, 11, 5), QStringLiteral("A")); // not invoiced
    const auto p = FattureDifferiteOlio::prepara(a.db(), richiesta());
    ASSERT_EQ(p.fatture.size(), 2u);
    EXPECT_EQ(p.fatture[0].riferimenti, QStringLiteral("Rif. DDT N.2 del 11/11/2024"));
    // References follow the document numbers, not the dates, and the prefix is written once.
    // Document 4 has reason A, is not invoiced and so is not cited.
    EXPECT_EQ(p.fatture[1].riferimenti,
              QStringLiteral("Rif. DDT N.1 del 12/11/2024,3 del 10/11/2024"));
    Richiesta conNota = richiesta();
    conNota.notaTesta = QStringLiteral("CONSEGNE DI NOVEMBRE");
    const auto e = FattureDifferiteOlio::memorizza(a.db(), conNota, 1);
    ASSERT_TRUE(e.salvato) << e.messaggio.toStdString();
    // The head note went into the same store, but the notes column holds just the references: the
    // two texts are kept apart.
    EXPECT_EQ(a.db().scalar(QStringLiteral("SELECT Annotazioni FROM FattureVenditaOlio WHERE"
                                           " IDClienteEsterno = '7'")),
              QVariant(QStringLiteral("Rif. DDT N.1 del 12/11/2024,3 del 10/11/2024")));

    DocumentoStampa doc;
    // The last ID is customer 7's invoice, the one with two references.
    ASSERT_TRUE(FattureDifferiteOlio::compila(doc, a.db(), e.ids.back()));
    EXPECT_EQ(doc.Annotazioni, QStringLiteral("Rif. DDT N.1 del 12/11/2024,3 del 10/11/2024"));
    StampantiFinte stampanti;
    Stampa::servizi().stampanti = &stampanti;
    const bool stampata = Stampa::StampaFattura(
        doc, false, true, false,
        Stampa::ImpostaStampa(QString::fromLatin1(FattureDifferiteOlio::CodiceStampa)));
    // Taken away before the assertions, so that a failure does not leave the services pointing at
    // a local object.
    Stampa::servizi().stampanti = nullptr;
    ASSERT_TRUE(stampata);
    ASSERT_EQ(stampanti.lavori.size(), 1);
    confrontaGolden(QStringLiteral("trade/golden/fattura_differita_olio.txt"),
                    stampanti.lavori.front().join(QLatin1Char('\n')).toUtf8());

    // Eleven documents fit the notes, twelve do not: refused naming the customer.
    FattureDifferiteOlio::annulla(a.db(), e.ids);
    a.db().execute(QStringLiteral("DELETE FROM \"DDT Vendita Olio\""));
    // The counter goes on from 4, so these documents are numbered 5 to 15. Written as above, their
    // references come to 203 characters; a twelfth, number 16, makes them 221.
    for (int i = 0; i < 11; ++i)
        ddt(QStringLiteral("10"), 0, 2, 1);
    EXPECT_EQ(FattureDifferiteOlio::prepara(a.db(), richiesta()).errore, QString());
    ddt(QStringLiteral("10"), 0, 2, 1);
    const auto troppi = FattureDifferiteOlio::prepara(a.db(), richiesta());
    EXPECT_TRUE(troppi.errore.contains(QStringLiteral("cliente 10")))
        << troppi.errore.toStdString();
    // memorizza refuses it as well and stores nothing, so no invoice is left with its list of
    // references cut short.
    EXPECT_FALSE(FattureDifferiteOlio::memorizza(a.db(), richiesta(), 1).salvato);
    EXPECT_EQ(conta(QStringLiteral("SELECT COUNT(*) FROM FattureVenditaOlio")), 0);
}

// --- the window ---

TEST_F(Differite, FinestraNoPoiSi)
{
    StampantiFinte stampanti;
    Stampa::servizi().stampanti = &stampanti;
    ddt(QStringLiteral("7"), 0, 2, 200);
    ddt(QStringLiteral("3"), 0, 2, 10);
    FrmCumulaFattureOlio f;
    f.show();
    fotografa(&f, QStringLiteral("FrmCumulaFattureOlio"));
    // The window with its frame has to fit a screen of 1366 by 768.
    EXPECT_LE(f.frameGeometry().width(), 1366);
    EXPECT_LE(f.frameGeometry().height(), 768);
    EXPECT_EQ(f.TxtNProssimaFattura->text(), QStringLiteral("1"));
    // The period and the invoice date open on the working date.
    for (QLineEdit *d : {f.TxtDataDal, f.TxtDataAl, f.TxtDataFattura})
        EXPECT_EQ(d->text(), QStringLiteral("15/11/2024")) << d->objectName().toStdString();
    // A date box emptied takes the working date again on focus.
    f.TxtDataDal->clear();
    f.TxtDataDal->setFocus();
    // Gives the event loop time to deliver the change of focus, which is what puts the date back.
    QTest::qWait(10);
    EXPECT_EQ(f.TxtDataDal->text(), QStringLiteral("15/11/2024"));
    f.TxtDataDal->setText(QStringLiteral("01/11/2024"));
    f.TxtDataAl->setText(QStringLiteral("30/11/2024"));
    f.TxtDataFattura->setText(QStringLiteral("30/11/2024"));
    f.TxtNotaTesta->setPlainText(QStringLiteral("CONSEGNE DI NOVEMBRE"));

    // The answer is set before the key, because F12 stores, prints and asks before keyClick
    // returns.
    a.messaggi.rispondiNo();
    QTest::keyClick(&f, Qt::Key_F12);
    EXPECT_TRUE(a.messaggi.contiene(QStringLiteral("Fattura/e mandata/e in stampa")));
    // Both invoices were printed before the question, and the answer No comes after.
    EXPECT_EQ(stampanti.lavori.size(), 2);
    EXPECT_TRUE(stampanti.lavori.front()
                    .join(QLatin1Char('\n'))
                    .contains(QStringLiteral("CONSEGNE DI NOVEMBRE")));
    EXPECT_TRUE(f.isVisible());
    EXPECT_TRUE(f.CmbStampa->isEnabled());
    // No takes back the invoices as well as the marks on the transport documents, so the second
    // run below finds the same two.
    EXPECT_EQ(conta(QStringLiteral("SELECT COUNT(*) FROM FattureVenditaOlio")), 0);
    EXPECT_EQ(conta(QStringLiteral("SELECT COUNT(*) FROM \"DDT Vendita Olio\" WHERE"
                                   " COALESCE(Fatturato, 0) = 0")),
              2);
    // The window refreshes the proposal after the undo; left alone it would not match the emptied
    // series.
    EXPECT_EQ(f.TxtNProssimaFattura->text(), QStringLiteral("1"));

    // The second run: one print refused, named before the question; Yes keeps the run.
    stampanti.rifiuto = QStringLiteral("carta esaurita");
    a.messaggi.rispondiSi();
    f.CmbStampa->click();
    // One refusal stops the whole run's print, so both numbers are named.
    EXPECT_TRUE(a.messaggi.contiene(QStringLiteral("Non sono state stampate le fatture n. 1, 2")));
    a.messaggi.contiene(QStringLiteral("carta esaurita"));
    EXPECT_TRUE(a.messaggi.contiene(QStringLiteral("Fattura/e mandata/e in stampa")));
    // Yes closes the window as accepted even though nothing came out of the printer: the clerk's
    // answer decides whether the invoices are kept.
    EXPECT_EQ(f.result(), QDialog::Accepted);
    EXPECT_EQ(conta(QStringLiteral("SELECT COUNT(*) FROM FattureVenditaOlio")), 2);
    EXPECT_EQ(conta(QStringLiteral("SELECT COUNT(*) FROM \"DDT Vendita Olio\" WHERE"
                                   " Fatturato <> 0 AND IDFattura IS NOT NULL")),
              2);
    Stampa::servizi().stampanti = nullptr;
}

// While the stored invoices print (one job, once the last was handed over), the boxes and buttons
// are locked, the bar stands on the last invoice and the window does not close; afterwards
// everything unlocks.
TEST_F(Differite, FinestraBloccataMentreStampa)
{
    // A fake printer that looks at the window from inside the print call, the moment when the
    // controls have to be locked.
    struct StampantiOsservate : StampantiFinte
    {
        FrmCumulaFattureOlio *f = nullptr;
        QStringList barre;
        bool attivi = false, chiusa = false;
        bool stampaTesto(const QString &stampante, const Stampa::ImpostazioniTesto &imp,
                         Stampa::TestoDaStampare &pagine, QString &errore) override
        {
            // An earlier true is kept, so a control found enabled in any call is still visible
            // after the run.
            attivi = attivi || f->CmbStampa->isEnabled() || f->CmdChiudi->isEnabled() ||
                     f->TxtDataDal->isEnabled() || f->TxtNotaTesta->isEnabled();
            barre << f->Bar1->text();
            // Tries to close the window in the middle of the print, as a key press could do. The
            // window has to ignore it, because the run is stored and not yet answered.
            f->reject();
            chiusa = chiusa || !f->isVisible();
            // The job then goes through the ordinary fake, so that the run ends as usual and
            // reaches the question.
            return StampantiFinte::stampaTesto(stampante, imp, pagine, errore);
        }
    } stampanti;
    Stampa::servizi().stampanti = &stampanti;
    ddt(QStringLiteral("7"), 0, 2, 200);
    ddt(QStringLiteral("3"), 0, 2, 10);
    FrmCumulaFattureOlio f;
    // Set once the window exists and before the run, since stampaTesto uses the pointer without a
    // check.
    stampanti.f = &f;
    f.show();
    f.TxtDataDal->setText(QStringLiteral("01/11/2024"));
    f.TxtDataAl->setText(QStringLiteral("30/11/2024"));
    f.TxtDataFattura->setText(QStringLiteral("30/11/2024"));
    a.messaggi.rispondiNo();
    f.CmbStampa_Click();
    Stampa::servizi().stampanti = nullptr;
    EXPECT_TRUE(a.messaggi.contiene(QStringLiteral("Fattura/e mandata/e in stampa")));
    // Neither flag may have been raised during the print.
    EXPECT_FALSE(stampanti.attivi);
    EXPECT_FALSE(stampanti.chiusa);
    // A list of exactly one text also shows that stampaTesto was called once for the two invoices.
    EXPECT_EQ(stampanti.barre, QStringList{QStringLiteral("Stampa fattura 2 di 2")});
    EXPECT_TRUE(f.isVisible());
    // The lock has to be lifted after a No as well, or the open window could not be used again.
    EXPECT_TRUE(f.CmbStampa->isEnabled());
    EXPECT_TRUE(f.TxtDataDal->isEnabled());
    EXPECT_FALSE(f.FrameProgresso->isVisible());
    EXPECT_EQ(conta(QStringLiteral("SELECT COUNT(*) FROM FattureVenditaOlio")), 0);
}

// In graphic mode the run's invoices are one hand-over and one start of the print tool, the job
// named after the run.
TEST_F(Differite, GraficaUnaConsegnaPerLaCorsa)
{
    // Written before the run, so that the settings read for this print code are already the
    // graphic ones.
    a.scrivi(QStringLiteral("Stampanti.ini"),
             "[CAT0:FATTURA_VENDITA_OLIO]\r\nTIPOSTAMPA=GRAFICA\r\n"
             "FILE_STAMPA_GRAFICA=FATTURA.FRF\r\n");
    // The whole structure is saved, since strumento is local and its address must not stay in the
    // services.
    const Stampa::ServiziStampa originali = Stampa::servizi();
    StrumentoCheLegge strumento;
    Stampa::servizi().avvio = &strumento;
    ddt(QStringLiteral("7"), 0, 2, 200);
    ddt(QStringLiteral("3"), 0, 2, 10);
    FrmCumulaFattureOlio f;
    f.TxtDataDal->setText(QStringLiteral("01/11/2024"));
    f.TxtDataAl->setText(QStringLiteral("30/11/2024"));
    f.TxtDataFattura->setText(QStringLiteral("30/11/2024"));
    a.messaggi.rispondiSi();
    f.CmbStampa_Click();
    Stampa::servizi() = originali;
    EXPECT_TRUE(a.messaggi.contiene(QStringLiteral("Fattura/e mandata/e in stampa")));
    // Both numbers arrive as the values of a single NDOC entry, so one hand-over carries the two
    // invoices.
    EXPECT_EQ(strumento.valori(QStringLiteral("NDOC")), QStringList{QStringLiteral("1,2")});
    ASSERT_EQ(strumento.avvii.size(), 1);
    // The job name gives the first and last number of the run, 1-2, in place of a name for each
    // invoice.
    EXPECT_TRUE(strumento.avvii.front().endsWith(
        QStringLiteral(" Torchivar - Fatture differite olio n. 1-2")));
    // The answer Yes keeps both invoices, as with the text printer.
    EXPECT_EQ(conta(QStringLiteral("SELECT COUNT(*) FROM FattureVenditaOlio")), 2);
}
