/*
 * Buys custody oil from milled lots and checks what the purchase leaves in the archive: the
 * document, the lot's accounts, the oil-out row, the tank's accounts and the number used. A test
 * builds a valid purchase with acquisto(), changes what it wants to probe, runs it through
 * Controllo or salva() and reads the tables back with lotto(), righeScritte() and
 * numeriRegistrati(). A refused or failed purchase must leave those tables as they were. Some
 * tests open a second connection on the same archive to play another workstation between the
 * proposal and the store. The last tests cover the prints, the reading of quantities and numbers
 * given back by the other workstation.
 */
#include "ArchivioAcquistiOlio.h"
#include "CorsaAltraPostazione.h"
#include "foundation/InfoFrantoio.h"
#include "support/Golden.h"
#include "support/MessaggiScriptati.h"

#include "foundation/Formato.h"
#include "foundation/Parametri.h"
#include "foundation/db/Database.h"
#include "printing/RiepilogoIVA.h"
#include "printing/StampaAutofattura.h"
#include "printing/StampaFattura.h"
#include "printing/StampaRicevuteAcquisto.h"
#include "tanks/ElencoPosture.h"
#include "trade/AcquistoOlio.h"

#include <gtest/gtest.h>

namespace {

using namespace AcquistoOlio;

// The fixture shared by these tests. GoogleTest builds a new one for each test, so expected IDs
// and numbers count from the start of that test alone. Lot 1 begins with 1250 kg in custody, 150
// kg of own oil, nothing bought and the state MOLITO; several expected values are worked out from
// these figures.
class AcquistoOlioTest : public ::testing::Test
{
protected:
    // A purchase on lot `lotto` of `tipo`, numbered as proposed, dated on the milling day.
    Acquisto acquisto(const QString &tipo, qint64 lotto = 1, const QString &quantita = "1250")
    {
        Acquisto x;
        x.nMovimento = lotto;
        x.tipo = tipo;
        // The proposal is empty for a producer's invoice, since that number is the producer's own.
        // Keeping it beside the number lets the store tell a proposed number, which may move on,
        // from a typed one, which is refused when already taken.
        x.proposto = numerazione.proponi(a.db(), tipo);
        // Falls back to 15 when nothing is proposed, so invoices built here carry number 15. The
        // duplicate check in NumbersFollowTheirSeries relies on that value.
        x.numero = x.proposto ? QString::number(*x.proposto) : QStringLiteral("15");
        x.data = QStringLiteral("18/11/2024");
        x.quantita = quantita;
        x.tipoOlioNome = lotto == 1 ? QStringLiteral("EXTRAVERGINE") : QStringLiteral("VERGINE");
        x.tipoOlio = lotto == 1 ? 1 : 2;
        x.acidita = QStringLiteral("0,4");
        x.prezzo = QStringLiteral("3,20");
        x.iva = QStringLiteral("4");
        return x;
    }
    Esito salva(const Acquisto &x, qint64 postura = 1)
    {
        // The parameters are fetched at each call, not kept in the fixture. The name is qualified
        // because this method would otherwise hide the function it calls.
        return AcquistoOlio::salva(a.db(), x, postura, ContestoParametri::corrente(), m);
    }
    // The lot's figures: custody, own, bought, state.
    std::tuple<double, double, double, QString> lotto(qint64 n = 1)
    {
        auto st = a.db().query(QStringLiteral("SELECT CDEPOSITO, CPROPRIO, OlioAcquistato, Stato "
                                              "FROM Movimenti WHERE NMovimento = ?"),
                               {n});
        st.next();
        // The order of the four values matters: callers unpack them by position or pick them with
        // std::get<2> for the oil bought and std::get<3> for the state.
        return {st.value(0).toDouble(), st.value(1).toDouble(), st.value(2).toDouble(),
                st.value(3).toString()};
    }
    // The numbers registered in the numbering's own table (none before its first use).
    int numeriRegistrati()
    {
        // The numbering's table is looked up in SQLite's catalogue first, because counting the
        // rows of a table not yet created would fail. The text given to conta may carry a WHERE
        // clause after the table name.
        if (a.conta(QStringLiteral("sqlite_master WHERE name = 'NumeriDocumento'")) == 0)
            return 0;
        return a.conta(QStringLiteral("NumeriDocumento"));
    }
    int righeScritte()
    {
        // Adds up the three tables a purchase can write. Zero means nothing was stored, while one
        // completed purchase counts 2: its document, in one of the first two tables, and its
        // oil-out row.
        return a.conta(QStringLiteral("RicevuteAcquistoOlio")) +
               a.conta(QStringLiteral("DocAcquisto")) +
               a.conta(QStringLiteral("Movimenti_Scarico"));
    }

    ArchivioAcquistiOlio a;
    MessaggiScriptati m;
};

TEST_F(AcquistoOlioTest, RefusalsNameTheFirstFailingValueAndStoreNothing)
{
    // Each case spoils a purchase that is otherwise valid, so the expected message can only come
    // from the value changed.
    struct Caso
    {
        const char *nome;
        // Applied to a new receipt purchase of 1250 kg on lot 1, so changes don't pile up from
        // case to case.
        std::function<void(Acquisto &)> cambia;
        const char *messaggio;
    };
    // The quantities sit at the edges: 0,0000001 is above zero but rounds to 0 kg, and 1250,6 is
    // above the 1250 kg in custody. 2147483648 is one more than a signed 32-bit number can hold.
    // The price and rate cases also change the kind, because a receipt ignores both.
    const Caso casi[] = {
        {"no kind", [](Acquisto &x) { x.tipo.clear(); }, "Scegliere il tipo di documento."},
        {"quantity zero", [](Acquisto &x) { x.quantita = QStringLiteral("0"); },
         "Quantità non valida"},
        {"quantity that rounds to nothing",
         [](Acquisto &x) { x.quantita = QStringLiteral("0,0000001"); }, "Quantità non valida"},
        {"quantity not a number", [](Acquisto &x) { x.quantita = QStringLiteral("abc"); },
         "Quantità non valida"},
        {"quantity negative", [](Acquisto &x) { x.quantita = QStringLiteral("-5"); },
         "Quantità non valida"},
        {"quantity above custody", [](Acquisto &x) { x.quantita = QStringLiteral("1250,6"); },
         "Quantità superiore all'olio in C/Deposito"},
        {"no oil type", [](Acquisto &x) { x.tipoOlio.reset(); }, "Scegliere il tipo di olio."},
        {"number not whole", [](Acquisto &x) { x.numero = QStringLiteral("1,5"); },
         "Il numero del documento deve essere un numero intero maggiore di 0, solo cifre."},
        {"number zero", [](Acquisto &x) { x.numero = QStringLiteral("0"); },
         "Il numero del documento deve essere un numero intero maggiore di 0, solo cifre."},
        {"number beyond 32 bits", [](Acquisto &x) { x.numero = QStringLiteral("2147483648"); },
         "Il numero del documento deve essere un numero intero maggiore di 0, solo cifre."},
        {"date", [](Acquisto &x) { x.data = QStringLiteral("31/02/2024"); },
         "Data del documento non valida."},
        {"self-invoice without price",
         [](Acquisto &x) {
             // The kind must change along with the price: on a receipt the empty price would be
             // accepted.
             x.tipo = Autofattura;
             x.prezzo.clear();
         },
         "Specificare un prezzo per Kg maggiore di 0."},
        {"invoice with rate not a number",
         [](Acquisto &x) {
             x.tipo = Fattura;
             x.iva = QStringLiteral("quattro");
         },
         "Aliquota IVA non valida."},
    };
    for (const auto &c : casi) {
        SCOPED_TRACE(c.nome);
        Acquisto x = acquisto(Ricevuta);
        c.cambia(x);
        EXPECT_EQ(Controllo(a.db(), x), QString::fromUtf8(c.messaggio));
        // The same purchase is also sent straight to the store, which must refuse it with the same
        // message even when the caller has skipped Controllo.
        const Esito e = salva(x);
        EXPECT_FALSE(e.ok);
        EXPECT_EQ(e.messaggio, QString::fromUtf8(c.messaggio));
    }
    // A receipt needs neither price nor rate; the whole custody may be bought.
    Acquisto x = acquisto(Ricevuta);
    // Text that is no number at all shows that the two fields are not even read for a receipt. The
    // quantity is still 1250, exactly the custody, so the upper limit itself is allowed.
    x.prezzo = QStringLiteral("x");
    x.iva = QStringLiteral("x");
    EXPECT_EQ(Controllo(a.db(), x), QString());

    // The lot's producer missing from the registry.
    a.db().execute(QStringLiteral("DELETE FROM Produttori WHERE Codice = 12"));
    // Comes after the other checks because lot 1 stays without its producer from here on, and each
    // later purchase on it would meet this refusal.
    EXPECT_EQ(Controllo(a.db(), acquisto(Ricevuta)),
              QStringLiteral("Il produttore del lotto non è in anagrafica: inserirlo prima "
                             "dell'acquisto."));
    EXPECT_EQ(righeScritte(), 0);
    // Looks at the lot once for all the cases above: no refusal may have moved oil between its
    // accounts or changed its state.
    EXPECT_EQ(lotto(), std::make_tuple(1250.0, 150.0, 0.0, QStringLiteral("MOLITO")));
}

TEST_F(AcquistoOlioTest, OilTypesListTheCategoriesByNameAndThePomaceCategoryInPomaceMode)
{
    QList<VoceTipoOlio> voci = tipiOlio(a.db(), false);
    QStringList nomi;
    // Joining category and name into one text checks the order of the entries as well as their
    // content. Category 0 comes last.
    for (const auto &v : voci)
        nomi << QStringLiteral("%1=%2").arg(v.categoria).arg(v.nome);
    EXPECT_EQ(nomi.join(QLatin1Char(',')),
              QStringLiteral("1=Vergine,2=Extravergine,3=Non Classificato,0=Lampante"));
    // voceDi gives a position in the list, not a category: category 2 is the second entry, hence
    // 1. A result of -1 means no entry.
    EXPECT_EQ(voceDi(voci, 2), 1);
    EXPECT_EQ(voceDi(voci, QVariant()), -1); // a lot without a type chooses none
    // Category 8 belongs to the pomace list alone, so it is not found here but is at position 0 in
    // the list below.
    EXPECT_EQ(voceDi(voci, 8), -1);

    voci = tipiOlio(a.db(), true);
    ASSERT_EQ(voci.size(), 1);
    EXPECT_EQ(voci[0].nome, QStringLiteral("Olio di sansa greggio"));
    EXPECT_EQ(voceDi(voci, 8), 0);
}

TEST_F(AcquistoOlioTest, TankCheckComparesTheTanksCategory)
{
    struct Caso
    {
        qint64 postura;
        int categoria;
        bool ok;
        const char *messaggio;
    };
    // Tank 1 takes category 1 and tank 2 category 2, while tank 9 does not exist. A missing tank
    // gets a message of its own instead of passing for a wrong category.
    const Caso casi[] = {
        {1, 1, true, nullptr},
        {2, 2, true, nullptr},
        {2, 1, false, "Attenzione la postura non prevede questa tipologia di olio"},
        {9, 1, false, "Attenzione! postura non trovata"}};
    for (const auto &c : casi) {
        SCOPED_TRACE(c.postura);
        // New for each case, so that a message left by an earlier case cannot satisfy the check of
        // a later one.
        MessaggiScriptati mm;
        EXPECT_EQ(controllaPostura(a.db(), c.postura, c.categoria, mm), c.ok);
        if (c.messaggio) {
            EXPECT_TRUE(mm.contiene(QString::fromUtf8(c.messaggio)));
        }
    }
}

// Each kind stores its document, moves the lot's accounts and writes the oil-out row with its
// own kind and its own document's ID, so that it never passes for a withdrawal's row.
TEST_F(AcquistoOlioTest, EachKindStoresDocumentLotAndOilOutRow)
{
    // A withdrawal document already holds ID 1, as the purchase documents will.
    a.db().execute(QStringLiteral("INSERT INTO DDTSCARICO (ID, NDDT, Data) VALUES "
                                  "(1, 1, '2024-11-17')"));
    struct Caso
    {
        QString tipo;
        qint64 lotto;
        const char *quantita;
        // The lot's accounts after the purchase, not the amounts moved. Lot 1 goes through two
        // cases in a row: 1250 - 1000 leaves 250 in custody and 150 + 1000 makes 1150 of own oil;
        // then 250 more gives 0 and 1400. The order of the cases therefore matters.
        double deposito, proprio;
        const char *stato;
        // The document number as written on the lot and on its oil-out row. It is 0 for the
        // producer's invoice, whose number 15 is kept on the document only.
        qint32 nddt;
        bool immediato;
        // The ID expected in the document's own table. The receipt and the self-invoice both get 1
        // as they live in different tables; the invoice gets 2 because it follows the self-invoice
        // in the shared one.
        qint64 id;
    };
    // The receipt draws from its own table, the self-invoice and the invoice share theirs. A
    // quantity typed with a decimal is stored in the whole kilograms the tank keeps.
    const Caso casi[] = {
        {Ricevuta, 1, "1000,5", 250, 1150, "MOLITO", 1, false, 1},
        {Autofattura, 1, "250", 0, 1400, "SCARICATO", 1, true, 1},
        {Fattura, 2, "600", 0, 680, "SCARICATO", 0, false, 2},
    };
    for (const auto &c : casi) {
        SCOPED_TRACE(c.tipo.toStdString());
        Acquisto x = acquisto(c.tipo, c.lotto, QString::fromUtf8(c.quantita));
        x.immediato = c.immediato;
        // The lot number doubles as the tank number: lot 1 goes into tank 1 and lot 2 into tank 2,
        // whose categories match the oil types that acquisto() sets.
        const Esito e = salva(x, c.lotto);
        ASSERT_TRUE(e.ok) << e.messaggio.toStdString();
        EXPECT_EQ(e.id, c.id);
        const auto [deposito, proprio, acquistato, stato] = lotto(c.lotto);
        EXPECT_DOUBLE_EQ(deposito, c.deposito);
        EXPECT_DOUBLE_EQ(proprio, c.proprio);
        EXPECT_EQ(stato, QString::fromUtf8(c.stato));
        EXPECT_EQ(a.valore(QStringLiteral("SELECT \"acquisto olio\" FROM Movimenti WHERE "
                                          "NMovimento = ?"),
                           {c.lotto})
                      .toString(),
                  QStringLiteral("FRANTOIO"));
        EXPECT_EQ(a.valore(QStringLiteral("SELECT NDocAcquisto FROM Movimenti WHERE "
                                          "NMovimento = ?"),
                           {c.lotto})
                      .toInt(),
                  c.nddt);

        // Takes the newest row of the lot, since lot 1 already has the receipt's row when the
        // self-invoice is checked.
        auto r = a.db().query(QStringLiteral("SELECT TipoDocumento, DocumentoID, NDDT, Olio, "
                                             "Olive, DataScarico, RITIROIMMEDIATO, QualitaOliveID "
                                             "FROM Movimenti_Scarico WHERE NMovimento = ? "
                                             "ORDER BY rowid DESC LIMIT 1"),
                              {c.lotto});
        ASSERT_TRUE(r.next());
        EXPECT_EQ(r.value(0).toString(), c.tipo);
        EXPECT_EQ(r.value(1).toLongLong(), e.id);
        EXPECT_EQ(r.value(2).toInt(), c.nddt);
        // The expected oil is the typed text read and rounded to whole kilograms: "1000,5" gives
        // 1000, the half going to the even number.
        EXPECT_DOUBLE_EQ(r.value(3).toDouble(),
                         Formato::arrotonda(Formato::leggiNumero(c.quantita).value(), 0));
        // The row carries the same olive weight for both purchases on lot 1, 8000, although each
        // buys only a part of its oil.
        EXPECT_EQ(r.value(4).toInt(), c.lotto == 1 ? 8000 : 4000);
        EXPECT_EQ(r.value(5).toString().left(10), QStringLiteral("2024-11-18"));
        EXPECT_EQ(r.value(6).toBool(), c.immediato);
        EXPECT_EQ(r.value(7).toInt(), c.lotto == 1 ? 1 : 2);
    }
    // Two purchases on lot 1 add up.
    EXPECT_DOUBLE_EQ(std::get<2>(lotto(1)), 1250);
    EXPECT_EQ(a.valore(QStringLiteral("SELECT NRicevutaAcquistoOlio FROM Movimenti WHERE "
                                      "NMovimento = 1"))
                  .toString(),
              QStringLiteral("1"));

    // The receipt and the documents as stored, totals by the print's rule.
    auto ric = a.db().query(QStringLiteral("SELECT NRicevuta, IDPRODUTTORE, TIPOOLIO, QUANTITA, "
                                           "ACIDITA, IDPostura, IDMovimento, Fatturata FROM "
                                           "RicevuteAcquistoOlio"));
    ASSERT_TRUE(ric.next());
    EXPECT_EQ(ric.value(0).toInt(), 1);
    EXPECT_EQ(ric.value(1).toInt(), 12);
    EXPECT_EQ(ric.value(2).toString(), QStringLiteral("EXTRAVERGINE"));
    EXPECT_DOUBLE_EQ(ric.value(3).toDouble(), 1000);
    EXPECT_DOUBLE_EQ(ric.value(4).toDouble(), 0.4);
    EXPECT_EQ(ric.value(5).toInt(), 1);
    EXPECT_EQ(ric.value(6).toInt(), 1);
    EXPECT_FALSE(ric.value(7).toBool());
    auto doc = a.db().query(QStringLiteral("SELECT TIPODOC, NDOC, TotImponibile, TotIVA, TotDoc, "
                                           "IMMEDIATA FROM DocAcquisto ORDER BY ID"));
    // Rows come in ID order, so the self-invoice is read first and the invoice second.
    ASSERT_TRUE(doc.next());
    EXPECT_EQ(doc.value(0).toString(), Autofattura);
    EXPECT_EQ(doc.value(1).toInt(), 1);
    EXPECT_DOUBLE_EQ(doc.value(2).toDouble(), 800); // 250 x 3,20
    EXPECT_DOUBLE_EQ(doc.value(3).toDouble(), 32);
    EXPECT_DOUBLE_EQ(doc.value(4).toDouble(), 832);
    EXPECT_TRUE(doc.value(5).toBool());
    ASSERT_TRUE(doc.next());
    EXPECT_EQ(doc.value(0).toString(), Fattura);
    EXPECT_EQ(doc.value(1).toInt(), 15);
    EXPECT_DOUBLE_EQ(doc.value(4).toDouble(), 1996.8); // 600 x 3,20 + 4%
}

TEST_F(AcquistoOlioTest, CustodyLoweredByAnotherWorkstationLeavesNothing)
{
    const Acquisto x = acquisto(Ricevuta, 1, QStringLiteral("1000"));
    // This check must pass, or the test would prove nothing about the store: the custody is still
    // 1250 here and drops to 900 only afterwards.
    ASSERT_EQ(Controllo(a.db(), x), QString());
    {
        // The inner block closes the second connection before the store begins, so the two never
        // hold the archive at the same time.
        auto altra = db::Database::open(a.archivioCampagna());
        altra->execute(QStringLiteral("UPDATE Movimenti SET CDEPOSITO = 900 WHERE NMovimento = 1"));
    }
    const Esito e = salva(x);
    EXPECT_FALSE(e.ok);
    // 1000 kg passed the earlier check but is more than the 900 now in custody, so the store has
    // to read the custody again and not rely on the window's check.
    EXPECT_EQ(e.messaggio, MessaggioSopraDeposito);
    EXPECT_EQ(righeScritte(), 0);
    // The proposed number must not stay registered either, or the series would skip it.
    EXPECT_EQ(numeriRegistrati(), 0);
}

// The custody oil bought changes account where it lies: the purchase takes the lot's own tank,
// another tank is refused (a move between tanks is a transfer of its own), and the tanks'
// contents stay as they were, the oil now the mill's.
TEST_F(AcquistoOlioTest, OilBoughtStaysInTheLotsTank)
{
    // Places the whole custody of lot 1 in tank 1, with a custody receipt for 1250 kg. Without
    // this the lot would be in no tank and the purchase could name one freely.
    a.db().execute(QStringLiteral("UPDATE Movimenti SET IDPostura = 1, IDPosturaScarico = 1, "
                                  "NBollettaCDeposito = 1, QuantitaBollettaCDeposito = 1250 "
                                  "WHERE NMovimento = 1"));
    EXPECT_EQ(posturaLotto(a.db(), 1), 1);
    EXPECT_EQ(posturaLotto(a.db(), 2), std::nullopt); // bought at milling: in no tank yet
    const auto conti = [&](qint32 postura) {
        return ElencoPosture::ContiPostura(a.db(), postura);
    };
    // Both contents are read before any purchase, as the final check is that neither has changed.
    const qint64 contenuto1 = conti(1).contenuto, contenuto2 = conti(2).contenuto;
    EXPECT_EQ(conti(1).custodia, 1250);

    const Acquisto x = acquisto(Ricevuta, 1, QStringLiteral("30"));
    Esito e = salva(x, 2);
    EXPECT_FALSE(e.ok);
    EXPECT_EQ(e.messaggio, QStringLiteral("L'olio acquistato resta nella postura 1 del lotto: per "
                                          "spostarlo in un'altra postura registrare un "
                                          "trasferimento."));
    EXPECT_EQ(righeScritte(), 0);
    EXPECT_EQ(numeriRegistrati(), 0);

    e = salva(x, 1);
    ASSERT_TRUE(e.ok) << e.messaggio.toStdString();
    EXPECT_EQ(conti(1).contenuto, contenuto1);
    EXPECT_EQ(conti(2).contenuto, contenuto2);
    // 1250 - 30: the oil leaves the custody account while the tank's content stays the same, so
    // the 30 kg are now counted as own oil.
    EXPECT_EQ(conti(1).custodia, 1220);
}

// Each purchase keeps one figure on its document, the lot's custody and own accounts, its
// oil-out row and the tank's accounts: the typed quantity rounded once to whole kilograms, or the
// lot's whole custody when the text asks for all of it (here after an older archive left
// decimals in it).
TEST_F(AcquistoOlioTest, OneFigureOnTheDocumentTheLotItsRowAndTheTank)
{
    a.db().execute(QStringLiteral("UPDATE Movimenti SET IDPostura = 1, IDPosturaScarico = 1, "
                                  "NBollettaCDeposito = 1, QuantitaBollettaCDeposito = 1250 "
                                  "WHERE NMovimento = 1"));
    struct Caso
    {
        QString tipo;
        const char *digitata;
        double attesa;
        double custodiaPrima = 0; // set before the purchase when not 0
    };
    // The cases run one after another on the same lot. The first four take 1 + 2 + 4 + 10 = 17 kg,
    // leaving 1233; the last then sets the custody to 1230.75 and buys all of it. There the
    // decimals are kept, because rounding to 1231 would exceed the custody.
    const Caso casi[] = {
        {Ricevuta, "1,23456789", 1},
        {Autofattura, "2,5", 2}, // half to even
        {Fattura, "3,5", 4},
        {Ricevuta, "10,49", 10},
        {Ricevuta, "1230,75", 1230.75, 1230.75}, // the whole custody, as it stands
    };
    for (const auto &c : casi) {
        SCOPED_TRACE(c.digitata);
        // Set before the "before" figures are read, so that the change made here does not count as
        // part of the purchase.
        if (c.custodiaPrima != 0)
            a.db().execute(
                QStringLiteral("UPDATE Movimenti SET CDEPOSITO = ? WHERE NMovimento = 1"),
                {c.custodiaPrima});
        const auto [custodia, proprio, acquistato, stato] = lotto();
        const auto conti = ElencoPosture::ContiPostura(a.db(), 1);
        const Esito e = salva(acquisto(c.tipo, 1, QString::fromUtf8(c.digitata)));
        ASSERT_TRUE(e.ok) << e.messaggio.toStdString();
        const QString tabella = c.tipo == Ricevuta ? QStringLiteral("RicevuteAcquistoOlio")
                                                   : QStringLiteral("DocAcquisto");
        EXPECT_DOUBLE_EQ(
            a.valore(QStringLiteral("SELECT QUANTITA FROM %1 WHERE ID = ?").arg(tabella), {e.id})
                .toDouble(),
            c.attesa);
        // The ID alone would not do: the receipts and the other documents number their rows
        // separately, so the same ID can occur under two kinds.
        EXPECT_DOUBLE_EQ(a.valore(QStringLiteral("SELECT Olio FROM Movimenti_Scarico WHERE "
                                                 "DocumentoID = ? AND TipoDocumento = ?"),
                                  {e.id, c.tipo})
                             .toDouble(),
                         c.attesa);
        const auto [custodiaDopo, proprioDopo, acquistatoDopo, statoDopo] = lotto();
        EXPECT_DOUBLE_EQ(custodia - custodiaDopo, c.attesa);
        EXPECT_DOUBLE_EQ(proprioDopo - proprio, c.attesa);
        const auto contiDopo = ElencoPosture::ContiPostura(a.db(), 1);
        // Left out for the case with decimals, where the tank's accounts are whole kilograms and
        // the cast would cut 1230.75 to 1230. The content check below still applies to it.
        if (c.custodiaPrima == 0) {
            EXPECT_EQ(conti.custodia - contiDopo.custodia, qint64(c.attesa));
            EXPECT_EQ(contiDopo.proprio() - conti.proprio(), qint64(c.attesa));
        }
        EXPECT_EQ(contiDopo.contenuto, conti.contenuto);
    }
    // Reached by the last case only, which takes the custody to exactly 0. A rounded quantity
    // would have left a remainder and the state unchanged.
    EXPECT_EQ(std::get<3>(lotto()), QStringLiteral("SCARICATO"));
}

TEST_F(AcquistoOlioTest, FailureAfterTheDocumentRowRollsEverythingBack)
{
    // The oil-out row cannot be written: the document and the lot go back too.
    a.db().execute(QStringLiteral("CREATE TRIGGER rifiuta BEFORE INSERT ON Movimenti_Scarico "
                                  "BEGIN SELECT RAISE(ABORT, 'rifiutato'); END"));
    // A database failure comes out as an exception, not as an Esito with ok false as a refusal
    // does. Callers have to be ready for both.
    EXPECT_ANY_THROW(salva(acquisto(Autofattura)));
    EXPECT_EQ(righeScritte(), 0);
    // The lot must show its starting figures again, which holds only if its update, the document
    // and the number share one transaction.
    EXPECT_EQ(lotto(), std::make_tuple(1250.0, 150.0, 0.0, QStringLiteral("MOLITO")));
    EXPECT_EQ(numeriRegistrati(), 0);
}

TEST_F(AcquistoOlioTest, NumbersFollowTheirSeries)
{
    // Not unified: the receipts' own series, whatever the olive receipts hold.
    a.db().execute(QStringLiteral("INSERT INTO RicevuteFiscali (NRicevuta, Data) VALUES "
                                  "(40, '2024-11-10')"));
    // The ID and the number differ on purpose: the next number is 10 but the next ID is 8, so a
    // mix-up of the two would show.
    a.db().execute(QStringLiteral("INSERT INTO RicevuteAcquistoOlio (ID, NRicevuta, Data) VALUES "
                                  "(7, 9, '2024-11-01')"));
    EXPECT_EQ(numerazione.proponi(a.db(), Ricevuta), 10);
    EXPECT_EQ(numerazione.proponi(a.db(), Autofattura), 1);
    EXPECT_EQ(numerazione.proponi(a.db(), Fattura), std::nullopt);
    // Unified: the purchase receipts' family, which no fiscal receipt is part of (nor a
    // purchase receipt of theirs), so the fiscal receipt 40 does not move it on.
    a.imposta(QStringLiteral("NumeratoreUnico"), true);
    EXPECT_EQ(numerazione.proponi(a.db(), Ricevuta), 10);
    a.db().execute(QStringLiteral("INSERT INTO RicevuteAcquistoOlive (NRicevuta, Data) VALUES "
                                  "(12, '2024-11-05')"));
    EXPECT_EQ(numerazione.proponi(a.db(), Ricevuta), 13);
    EXPECT_EQ(Progressivi::ProgressivoRicevuta(a.db()), 41);
    a.db().execute(QStringLiteral("DELETE FROM RicevuteAcquistoOlive"));

    // A proposed number taken meanwhile moves on and says so.
    a.imposta(QStringLiteral("NumeratoreUnico"), false);
    // The purchase is prepared first and keeps 10 as its proposal, while the other workstation
    // stores that same number below.
    Acquisto x = acquisto(Ricevuta, 1, QStringLiteral("100"));
    ASSERT_EQ(x.numero, QStringLiteral("10"));
    {
        auto altra = db::Database::open(a.archivioCampagna());
        Progressivi::memorizza(
            *altra, numerazione.serieRicevute(*altra), {QDate(2024, 11, 18), 10}, [&](qint32 n) {
                altra->execute(QStringLiteral("INSERT INTO RicevuteAcquistoOlio (ID, "
                                              "NRicevuta, Data) VALUES (8, ?, "
                                              "'2024-11-18')"),
                               {n});
            });
    }
    Esito e = salva(x);
    ASSERT_TRUE(e.ok);
    // 10 is now taken, so the store uses 11 and says so in the message, although ok is true.
    // Callers should show the message on success too.
    EXPECT_EQ(e.numero, 11);
    EXPECT_FALSE(e.messaggio.isEmpty());
    EXPECT_EQ(e.id, 9);

    // A typed number already held is refused; a date before the series' last too.
    x = acquisto(Ricevuta, 1, QStringLiteral("100"));
    x.numero = QStringLiteral("11");
    // Clearing the proposal turns 11 into a number typed by the user. A typed number is never
    // replaced: 11 is held by the purchase just stored, so this one is refused.
    x.proposto.reset();
    e = salva(x);
    EXPECT_FALSE(e.ok);
    EXPECT_TRUE(e.messaggio.contains(QStringLiteral("11"))) << e.messaggio.toStdString();
    // It names the series' next number, which the window puts in the box.
    EXPECT_TRUE(e.messaggio.contains(QStringLiteral("Il prossimo numero libero è 12")))
        << e.messaggio.toStdString();
    EXPECT_EQ(e.prossimo, 12);
    x = acquisto(Ricevuta, 1, QStringLiteral("100"));
    // Only the date is wrong here, eight days before the last receipt of the series; the message
    // names that last date.
    x.data = QStringLiteral("10/11/2024");
    e = salva(x);
    EXPECT_FALSE(e.ok);
    EXPECT_TRUE(e.messaggio.contains(QStringLiteral("18/11/2024"))) << e.messaggio.toStdString();
    // The seeded receipt 9, the other workstation's 10 and the 11 stored above. The two refusals
    // added none.
    EXPECT_EQ(a.conta(QStringLiteral("RicevuteAcquistoOlio")), 3);

    // The producer's invoice number already used by him in the year asks; No stores nothing.
    a.db().execute(QStringLiteral("INSERT INTO DocAcquisto (ID, TIPODOC, NDOC, DATADOC, "
                                  "IDPRODUTTORE) VALUES (3, 'FATTURA', 15, '2024-10-01', 14)"));
    // Lot 2 belongs to producer 14, and acquisto() gives an invoice the number 15, so this row,
    // dated in the same year, is a duplicate of the one about to be stored.
    x = acquisto(Fattura, 2, QStringLiteral("100"));
    // The answer has to be set before salva, which asks its question while it runs.
    m.rispondiNo();
    e = salva(x, 2);
    EXPECT_FALSE(e.ok);
    EXPECT_TRUE(m.contiene(
        QStringLiteral("Esiste già il documento N. 15 di questo soggetto nell'anno 2024: "
                       "continuare?")));
    EXPECT_EQ(a.conta(QStringLiteral("DocAcquisto")), 1);
    m.rispondiSi();
    e = salva(x, 2);
    EXPECT_TRUE(e.ok);
    EXPECT_TRUE(m.contiene(QStringLiteral("Esiste già il documento N. 15")));
    EXPECT_EQ(e.id, 4);
    // After a Yes both documents stay with number 15: for producers' invoices a repeated number
    // brings a question, not a refusal.
    EXPECT_EQ(a.conta(QStringLiteral("DocAcquisto WHERE NDOC = 15")), 2);
}

// The three prints built from the stored rows, with the documented examples: the receipt with
// code, name, five blanks and birth date and no price; 1250 kg at 3,20 and 4% on the
// self-invoice (4.000,00, 160,00, 4.160,00) with the fiscal code after "Codice Fiscale: "; the
// invoice of a producer without VAT number, whose sender line 4 is blank.
TEST_F(AcquistoOlioTest, PrintsOfTheStoredDocumentsMatchTheirGoldenTexts)
{
    const Frantoio mill = InfoFrantoio::leggi(a.db());
    Esito e = salva(acquisto(Ricevuta, 1, QStringLiteral("300")));
    ASSERT_TRUE(e.ok);
    auto d = leggiDocumento(a.db(), Ricevuta, e.id);
    ASSERT_TRUE(d);
    DocumentoStampa ric =
        documentoStampa(*d, *leggiProduttore(a.db(), 12), mill, QStringLiteral("LE"));
    EXPECT_EQ(ric.Destinatario_Riga1, QStringLiteral("12 VERDI LUCA     02/03/1960"));
    EXPECT_EQ(ric.PrezzoU[1], QString());
    confrontaGolden(QStringLiteral("trade/golden/ricevuta_acquisto_olio.txt"),
                    Stampa::LayoutRicevutaAcquistoOlio(ric).join(QLatin1Char('\n')).toUtf8());

    // The receipt above took 300 kg and left 950 in custody. Without putting back 1250 the
    // self-invoice for the whole quantity would be refused.
    a.db().execute(QStringLiteral("UPDATE Movimenti SET CDEPOSITO = 1250 WHERE NMovimento = 1"));
    e = salva(acquisto(Autofattura, 1, QStringLiteral("1250")));
    ASSERT_TRUE(e.ok);
    d = leggiDocumento(a.db(), Autofattura, e.id);
    DocumentoStampa aut =
        documentoStampa(*d, *leggiProduttore(a.db(), 12), mill, QStringLiteral("LE"));
    EXPECT_EQ(aut.Destinatario_Riga4, QStringLiteral("VRDLCU"));
    EXPECT_EQ(aut.SERIEDOC, QString());
    // Writes the totals into the document itself, so it has to run before they are read or laid
    // out.
    Stampa::CalcolaRiepilogoIVA(aut, false, true);
    EXPECT_EQ(aut.TOT_Fattura, QStringLiteral("4.160,00"));
    confrontaGolden(
        QStringLiteral("trade/golden/autofattura_acquisto_olio.txt"),
        Stampa::LayoutAutofattura(aut, true, false, false).join(QLatin1Char('\n')).toUtf8());

    e = salva(acquisto(Fattura, 2, QStringLiteral("600")), 2);
    ASSERT_TRUE(e.ok);
    d = leggiDocumento(a.db(), Fattura, e.id);
    DocumentoStampa fat =
        documentoStampa(*d, *leggiProduttore(a.db(), 14), mill, QStringLiteral("LE"));
    Stampa::CalcolaRiepilogoIVA(fat, false, true);
    EXPECT_EQ(fat.Mittente_Riga4, QString());
    // On the invoice the producer is the sender, while on the receipt and the self-invoice the
    // producer is the recipient. This is why the checks move from the Destinatario lines to the
    // Mittente ones.
    EXPECT_EQ(fat.Mittente_Riga5, QStringLiteral("NRENNA"));
    confrontaGolden(QStringLiteral("trade/golden/fattura_acquisto_olio.txt"),
                    Stampa::LayoutFattura(fat, true).join(QLatin1Char('\n')).toUtf8());
}

TEST_F(AcquistoOlioTest, QuantityReadingAndTankKilograms)
{
    struct Caso
    {
        const char *testo;
        double valore;
        qint32 kg;
    };
    // The dot separates thousands and the comma decimals. Halves go to the even kilogram: 1250,5
    // becomes 1250 but 1251,5 becomes 1252. Text that cannot be read and empty text both give 0,
    // which the purchase then refuses as a quantity.
    const Caso casi[] = {{"1250", 1250, 1250},     {"1.250", 1250, 1250}, {"1250,5", 1250.5, 1250},
                         {"1251,5", 1251.5, 1252}, {"abc", 0, 0},         {"", 0, 0}};
    for (const auto &c : casi) {
        SCOPED_TRACE(c.testo);
        EXPECT_DOUBLE_EQ(valore(QString::fromUtf8(c.testo)), c.valore);
        EXPECT_EQ(kgPostura(valore(QString::fromUtf8(c.testo))), c.kg);
    }
    EXPECT_EQ(secondoTipo(QStringLiteral("SI")), Autofattura);
    // Only the exact text "SI" leads to a self-invoice. Small letters, a trailing blank or an
    // empty value give the producer's invoice.
    for (const char *t : {"si", "NO", "", "SI "})
        EXPECT_EQ(secondoTipo(QString::fromUtf8(t)), Fattura) << t;
}

// Two workstations on one archive, for a receipt and a self-invoice: B's run of 1-2 taken back
// after A's purchase window was proposed 3 (CasoVuoto).
class VuotiAcquistoOlio : public AcquistoOlioTest,
                          public ::testing::WithParamInterface<std::tuple<const char *, CasoVuoto>>
{
};

TEST_P(VuotiAcquistoOlio, PropostoDopoIlRitiroEDigitatoOltreIlProssimo)
{
    const QString tipo = QString::fromLatin1(std::get<0>(GetParam()));
    const CasoVuoto &c = std::get<1>(GetParam());
    const bool ricevuta = tipo == Ricevuta;
    auto altra = db::Database::open(a.archivioCampagna());
    // Must come before the purchase is built: the other workstation holds 1 and 2 at that moment,
    // which is why 3 is proposed.
    CorsaAltraPostazione corsa(
        *altra, ricevuta ? numerazione.serieRicevute(*altra) : numerazione.serieAutofatture(*altra),
        QDate(2024, 11, 18), 2);
    Acquisto x = acquisto(tipo);
    ASSERT_EQ(x.proposto, 3);
    // Gives back 1 and 2 after the proposal, so the 3 held by the purchase is now beyond the next
    // free number.
    corsa.ritira();
    x.numero = c.numero(3);
    c.rispondi(m);
    const Esito e = salva(x);
    c.controllaDomanda(m);
    // A case whose primo is 0 expects no document at all; the same value then stands for the
    // number, as an Esito without a store carries 0.
    EXPECT_EQ(e.ok, c.primo != 0);
    EXPECT_EQ(e.numero, c.primo);
    // Only a proposed number is moved back from 3 to 1 with this notice. A number typed by the
    // user does not get it.
    EXPECT_EQ(e.messaggio.contains(QStringLiteral("salvato con il numero 1 invece del 3")),
              !c.digitato)
        << e.messaggio.toStdString();
    EXPECT_EQ(e.prossimo, c.prossimo);
    EXPECT_EQ(CorsaAltraPostazione::numeri(a.db(), ricevuta ? numerazione.ricevute()
                                                            : numerazione.autofatture()),
              c.numeri());
    // 2 is one document plus its oil-out row. The other workstation's numbers add nothing to this
    // count.
    EXPECT_EQ(righeScritte(), c.primo != 0 ? 2 : 0);
}

// Runs each case of CasiVuoto once per kind, as the two kinds draw from different series.
INSTANTIATE_TEST_SUITE_P(
    DueTipi, VuotiAcquistoOlio,
    ::testing::Combine(::testing::Values("RICEVUTA", "AUTOFATTURA"),
                       ::testing::ValuesIn(CasiVuoto)),
    [](const ::testing::TestParamInfo<std::tuple<const char *, CasoVuoto>> &i) {
        // GoogleTest accepts only letters, digits and underscores in these names and wants each to
        // be unique, so the nome of a new case must keep to that.
        return std::string(std::get<0>(i.param)) + "_" + std::get<1>(i.param).nome;
    });

} // namespace
