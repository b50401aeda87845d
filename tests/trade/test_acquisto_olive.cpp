/*
 * Exercises the purchase of the olives in a mill lot without any window: checking the typed
 * fields, proposing a number, storing the document, reading it back for print and totalling what a
 * supplier sold. A test builds a purchase, may change it or the archive, passes it to the storing
 * function and then compares the result and the tables through SQL. The archive, the current
 * settings and the scripted answers are shared by the steps of a test. Order therefore matters:
 * the number proposal is read when the purchase is built, and an answer must be queued before the
 * call that asks for it.
 */
#include "ArchivioAcquisti.h"
#include "CorsaAltraPostazione.h"
#include "foundation/InfoFrantoio.h"
#include "support/Golden.h"
#include "support/MessaggiScriptati.h"

#include "foundation/Parametri.h"
#include "foundation/db/Database.h"
#include "printing/RiepilogoIVA.h"
#include "printing/StampaAutofattura.h"
#include "printing/StampaFattura.h"
#include "printing/StampaRicevuteAcquisto.h"
#include "trade/AcquistoOlive.h"

#include <gtest/gtest.h>

namespace {

using namespace AcquistoOlive;

// GoogleTest builds a new fixture object for each test, so the members start afresh between tests
// but not between the passes of a loop inside one. Loops that store purchases on the same lot
// therefore have to undo their own changes before the next case.
class AcquistoOliveTest : public ::testing::Test
{
protected:
    // A purchase of mill lot 1 from `fornitore`, of `tipo`, numbered as proposed.
    Acquisto acquisto(const QString &tipo, qint64 fornitore = 5)
    {
        Acquisto x;
        x.nMovimento = 1;
        x.fornitore = fornitore;
        x.terreno = 0;
        x.provincia = QStringLiteral("BR");
        x.documento = true;
        x.tipo = tipo;
        // Read from the archive at this moment. Documents stored afterwards make the proposal
        // stale, which the tests of taken numbers depend on, and a test that wants a current
        // proposal must build the purchase again.
        x.proposto = numerazione.proponi(a.db(), tipo);
        // A supplier's invoice gets no proposal, so the fixed 15 plays the number typed from the
        // paper. For the other kinds the number equals the proposal, which lets the storing
        // function move it if it has been taken meanwhile.
        x.numero = x.proposto ? QString::number(*x.proposto) : QStringLiteral("15");
        x.data = QDate(2024, 11, 20);
        x.kg = 1500; // the lot's 1500,5 kg, whole, half to even
        x.prezzo = 0.65;
        x.iva = 4;
        return x;
    }
    // The namespace has to be spelled out in the body: inside the class the plain name finds this
    // one-argument member first and hides the function it forwards to.
    Esito salva(const Acquisto &x)
    {
        return AcquistoOlive::salva(a.db(), x, ContestoParametri::corrente(), m);
    }

    // The tests lean on its starting rows: lot 1 with 1500.5 kg, lot 2 with 800 kg, suppliers 5
    // and 7, and no purchase documents yet, so the first receipt or self-invoice is number 1.
    ArchivioAcquisti a;
    // Collects the messages shown during a save and supplies the answers to its questions.
    MessaggiScriptati m;
};

// Pins the order of the checks as well as their texts. Several cases break two fields at once, and
// the message expected is that of the field checked first: supplier, kind, date, quantity, price,
// rate.
TEST_F(AcquistoOliveTest, ControlloGivesTheFirstFailingMessageInOrder)
{
    // Baseline from which the cases borrow the fields they do not break. It is a receipt, so the
    // cases on a negative price or rate replace the kind too.
    const Campi valido{QStringLiteral("5"),          QStringLiteral("RICEVUTA"),
                       QStringLiteral("20/11/2024"), QStringLiteral("1500"),
                       QStringLiteral("0,65"),       QStringLiteral("4")};
    // An empty string means accepted. If the baseline failed, the cases below could report a field
    // they never touched.
    EXPECT_EQ(Controllo(valido, ContestoParametri::corrente()), QString());
    struct Caso
    {
        const char *nome;
        Campi campi;
        const char *messaggio;
    };
    // In the first case the supplier is text instead of a code and the kind is missing, yet only
    // the supplier is named. In the second a kind of two blanks counts as missing and wins over 31
    // February. The date 20/11/2023 exists in the calendar but is refused because it lies outside
    // the season, before the bad quantity is looked at.
    const Caso casi[] = {
        {"no supplier and no kind",
         {QStringLiteral("ROSSI"), {}, valido.data, valido.kg, valido.prezzo, valido.iva},
         "Selezionare il venditore delle olive"},
        {"no kind and a bad date",
         {valido.fornitore, QStringLiteral("  "), QStringLiteral("31/02/2024"), valido.kg,
          valido.prezzo, valido.iva},
         "Tipo di documento da emettere : FATTURA o AUTOFATTURA?"},
        {"date outside the season",
         {valido.fornitore, valido.tipo, QStringLiteral("20/11/2023"), QStringLiteral("x"),
          valido.prezzo, valido.iva},
         "Data Documento non valida"},
        {"quantity",
         {valido.fornitore, valido.tipo, valido.data, QStringLiteral("x"), QStringLiteral("x"),
          valido.iva},
         "Quantita Olive acquistate non valida"},
        {"price",
         {valido.fornitore, valido.tipo, valido.data, valido.kg, QStringLiteral(""),
          QStringLiteral("x")},
         "Prezzo Unitario Olive non valido"},
        {"rate",
         {valido.fornitore, valido.tipo, valido.data, valido.kg, valido.prezzo,
          QStringLiteral("quattro")},
         "Aliquota non valida"},
        {"negative quantity",
         {valido.fornitore, valido.tipo, valido.data, QStringLiteral("-5"), valido.prezzo,
          valido.iva},
         "Quantita Olive acquistate non valida: deve essere maggiore di 0."},
        {"negative price of a self-invoice",
         {valido.fornitore, QStringLiteral("AUTOFATTURA"), valido.data, valido.kg,
          QStringLiteral("-0,65"), valido.iva},
         "Prezzo Unitario Olive non valido: non può essere negativo."},
        {"negative rate of an invoice",
         {valido.fornitore, QStringLiteral("FATTURA"), valido.data, valido.kg, valido.prezzo,
          QStringLiteral("-4")},
         "L'aliquota IVA va da 0 a 100: correggere il campo \"Aliquota IVA\"."},
    };
    for (const auto &c : casi) {
        SCOPED_TRACE(c.nome);
        // Compares the whole text, not a fragment, and decodes it as UTF-8 because some messages
        // hold accented letters.
        EXPECT_EQ(Controllo(c.campi, ContestoParametri::corrente()),
                  QString::fromUtf8(c.messaggio));
    }
}

// The proposal is the highest number of the series in the year plus one. Receipts 9 and 3 give 10
// although 3 has the later date, and self-invoice 4 gives 5. Receipt 40 of December 2023 would
// give 41 if it were counted.
TEST_F(AcquistoOliveTest, ProposalsFollowTheirSeriesUnifiedOrNot)
{
    // Receipt 3 dated late, receipt 9 earlier: the highest of the year wins, never the latest
    // dated; a receipt of the previous numbering year is not counted.
    a.ricevuta(9, QStringLiteral("2024-11-01"), 7, 100, 0);
    a.ricevuta(3, QStringLiteral("2024-11-18"), 7, 100, 0);
    a.ricevuta(40, QStringLiteral("2023-12-30"), 7, 100, 0);
    // Both kinds live in one table, so the self-invoice series must filter by kind: without that,
    // invoice 77 would push the proposal from 5 to 78.
    a.db().execute(
        QStringLiteral("INSERT INTO DocAcquistoOlive (TipoDoc, NDoc, DATADOC) VALUES "
                       "('AUTOFATTURA', 4, '2024-10-01'), ('FATTURA', 77, '2024-10-01')"));
    // A fiscal receipt: the mill's sale receipts are a sequence of their own, which purchase
    // receipts never take numbers from, unified numbering or not.
    a.db().execute(QStringLiteral("INSERT INTO RicevuteFiscali (NRicevuta, Data) VALUES (20, "
                                  "'2024-11-02')"));
    struct Caso
    {
        bool unificata;
        const char *tipo;
        // Empty for the supplier's invoice, whose number is not the mill's to assign.
        std::optional<qint32> atteso;
    };
    // The expected numbers are the same with the setting on and off. Had fiscal receipt 20 been
    // counted under unified numbering, the receipt would be proposed as 21.
    const Caso casi[] = {
        {false, "RICEVUTA", 10}, {false, "AUTOFATTURA", 5}, {false, "FATTURA", std::nullopt},
        {true, "RICEVUTA", 10},  {true, "AUTOFATTURA", 5},
    };
    for (const auto &c : casi) {
        SCOPED_TRACE(std::string(c.tipo) + (c.unificata ? " unified" : " own series"));
        // Written for each case because the setting stays in the archive from one pass to the
        // next.
        a.imposta(QStringLiteral("NumeratoreUnico"), c.unificata ? 1 : 0);
        EXPECT_EQ(numerazione.proponi(a.db(), QString::fromUtf8(c.tipo)), c.atteso);
    }
}

// Saves lot 1 three times, once per kind, and checks three places for each: the document's own
// table, the lot and its weighing. All must carry the same kind, number, date and supplier.
TEST_F(AcquistoOliveTest, EachKindStoresItsDocumentAndRecordsItOnTheLot)
{
    struct Caso
    {
        const char *tipo;
        qint64 fornitore;
        const char *tabella;
    };
    const Caso casi[] = {{"RICEVUTA", 7, "RicevuteAcquistoOlive"},
                         {"AUTOFATTURA", 5, "DocAcquistoOlive"},
                         {"FATTURA", 7, "DocAcquistoOlive"}};
    for (const auto &c : casi) {
        SCOPED_TRACE(c.tipo);
        const QString tipo = QString::fromUtf8(c.tipo);
        // The previous pass left the lot marked as bought, and a lot so marked is refused.
        a.db().execute(
            QStringLiteral("UPDATE Movimenti SET OliveAcquistate = 0 WHERE NMovimento = 1"));
        const Esito e = salva(acquisto(tipo, c.fornitore));
        ASSERT_TRUE(e.ok) << e.messaggio.toStdString();
        // The invoice keeps the typed 15. The other two take 1, as their series hold nothing when
        // their turn comes.
        const qint32 numero = tipo == QLatin1String("FATTURA") ? 15 : 1;
        EXPECT_EQ(e.numero, numero);
        if (tipo == QLatin1String("RICEVUTA")) {
            // The receipt takes date, supplier and quantity from the purchase, its olive kind and
            // description from the lot, and starts as not yet invoiced.
            EXPECT_EQ(a.conta(QStringLiteral("RicevuteAcquistoOlive WHERE NRicevuta = 1 AND "
                                             "Data = '2024-11-20' AND CodFornitore = 7 AND "
                                             "Quantita = 1500 AND TipoOlive = 0 AND Descrizione = "
                                             "'OLIVE NORMALI' AND Fatturata = 0")),
                      1);
        } else {
            const auto d = leggiDocumento(a.db(), e.idDocumento);
            // Stops here if nothing was read back, since the lines below dereference the result.
            ASSERT_TRUE(d);
            EXPECT_EQ(d->tipo, tipo);
            EXPECT_EQ(d->numero, numero);
            EXPECT_EQ(d->data, QDate(2024, 11, 20));
            EXPECT_EQ(d->fornitore, c.fornitore);
            EXPECT_EQ(d->righe[0].descrizione, QStringLiteral("OLIVE DA OLIO"));
            EXPECT_DOUBLE_EQ(d->righe[0].quantita.toDouble(), 1500);
            EXPECT_DOUBLE_EQ(d->righe[0].prezzo.toDouble(), 0.65);
            EXPECT_EQ(d->righe[0].iva, QStringLiteral("4"));
            // Worked out from the purchase: 1500 kg at 0.65 make 975 taxable, 4% of that is 39,
            // and the total is 1014.
            EXPECT_DOUBLE_EQ(d->totImponibile.toDouble(), 975);
            EXPECT_DOUBLE_EQ(d->totIva.toDouble(), 39);
            EXPECT_DOUBLE_EQ(d->totDoc.toDouble(), 1014);
            EXPECT_EQ(d->nMovimento, 1);
            // The purchase fills one row of the document; the second row has to stay null, not
            // zero.
            EXPECT_TRUE(d->righe[1].quantita.isNull());
        }
        // The lot and its weighing name the document stored, with one number.
        for (const char *t : {"Movimenti", "Movimenti_Carico"}) {
            SCOPED_TRACE(t);
            // The three values are bound in the order of the question marks: kind, number,
            // supplier.
            EXPECT_EQ(
                a.conta(QString::fromUtf8(t) +
                            QStringLiteral(" WHERE NMovimento = 1 AND OliveAcquistate = 1 AND "
                                           "OliveAcquistate_TipoDoc = ? AND "
                                           "OliveAcquistate_NumeroDoc = ? AND "
                                           "OliveAcquistate_DataDoc = '2024-11-20' AND "
                                           "OliveAcquistate_CodiceFornitore = ?"),
                        {tipo, numero, c.fornitore}),
                1);
        }
        // These lot columns repeat the number and the supplier as text, which is why both are
        // converted before binding, unlike the numeric columns checked above.
        EXPECT_EQ(a.conta(QStringLiteral("Movimenti WHERE NMovimento = 1 AND NDocAcquistoOlive = ? "
                                         "AND CodVenditoreOlive = ? AND Prov = 'BR'"),
                          {QString::number(numero), QString::number(c.fornitore)}),
                  1);
        // The tables are emptied, the number table included, so that a pass leaves no document or
        // number behind for the next one.
        a.db().execute(QStringLiteral("DELETE FROM RicevuteAcquistoOlive"));
        a.db().execute(QStringLiteral("DELETE FROM DocAcquistoOlive"));
        a.db().execute(QStringLiteral("DELETE FROM NumeriDocumento"));
    }
}

// With the document part off, the purchase still marks the lot and its weighing as bought and
// names the supplier, but creates no document.
TEST_F(AcquistoOliveTest, HiddenDocumentPartRecordsNoKindNumberOrDate)
{
    Acquisto x = acquisto(Ricevuta, 7);
    x.nMovimento = 2;
    // Kind, number and date stay filled in the purchase, so the nulls checked below show that this
    // flag alone keeps them from being recorded.
    x.documento = false;
    ASSERT_TRUE(salva(x).ok);
    EXPECT_EQ(a.conta(QStringLiteral("RicevuteAcquistoOlive")), 0);
    EXPECT_EQ(a.conta(QStringLiteral("DocAcquistoOlive")), 0);
    for (const char *t : {"Movimenti", "Movimenti_Carico"}) {
        SCOPED_TRACE(t);
        EXPECT_EQ(a.conta(QString::fromUtf8(t) +
                          QStringLiteral(" WHERE NMovimento = 2 AND OliveAcquistate = 1 AND "
                                         "OliveAcquistate_TipoDoc IS NULL AND "
                                         "OliveAcquistate_NumeroDoc IS NULL AND "
                                         "OliveAcquistate_DataDoc IS NULL AND "
                                         "OliveAcquistate_CodiceFornitore = 7")),
                  1);
    }
    EXPECT_EQ(a.conta(QStringLiteral("Movimenti WHERE NMovimento = 2 AND NDocAcquistoOlive IS NULL "
                                     "AND CodVenditoreOlive = '7'")),
              1);
}

// Each refusal must leave no trace: no document, no supplier on the lot, no mark on the weighing
// and no number used up.
TEST_F(AcquistoOliveTest, RefusalsStoreNothing)
{
    struct Caso
    {
        const char *nome;
        // Changes either the purchase or the archive. The cases that alter the archive capture the
        // fixture and stand for something happening between building the purchase and storing it.
        std::function<void(Acquisto &)> prepara;
        const char *messaggio;
    };
    // The first group covers a supplier, lot, weighing or number that cannot be used; the second
    // covers values out of range. Zero kilograms is refused just like a negative quantity, for a
    // self-invoice and for a receipt, while the two huge figures exceed the limits of 1,000,000 kg
    // and 10,000 euro per kg.
    const Caso casi[] = {
        {"supplier not in the registry", [](Acquisto &x) { x.fornitore = 99; },
         "Produttore non trovato."},
        {"lot bought meanwhile",
         [this](Acquisto &) {
             a.db().execute(
                 QStringLiteral("UPDATE Movimenti SET OliveAcquistate = 1 WHERE NMovimento = 1"));
         },
         "Olive già acquistate"},
        {"lot milled meanwhile",
         [this](Acquisto &) {
             a.db().execute(
                 QStringLiteral("UPDATE Movimenti SET Stato = 'MOLITO' WHERE NMovimento = 1"));
         },
         "le olive sono state gia molite"},
        {"lot without weighing",
         [this](Acquisto &) {
             a.db().execute(QStringLiteral("DELETE FROM Movimenti_Carico WHERE NMovimento = 1"));
         },
         "Impossibile trovare il movimento di carico"},
        {"supplier's invoice number with letters",
         [](Acquisto &x) {
             x.tipo = Fattura;
             x.numero = QStringLiteral("12/A");
         },
         "solo cifre"},
        // The values of a self-invoice, refused before its number is taken.
        {"minus 5 kg", [](Acquisto &x) { x.kg = -5; }, "deve essere maggiore di 0"},
        {"0 kg", [](Acquisto &x) { x.kg = 0; }, "deve essere maggiore di 0"},
        {"a negative price", [](Acquisto &x) { x.prezzo = -0.65; }, "non può essere negativo"},
        {"a negative VAT rate", [](Acquisto &x) { x.iva = -4; },
         "L'aliquota IVA va da 0 a 100: correggere il campo \"Aliquota IVA\"."},
        {"10^15 kg", [](Acquisto &x) { x.kg = 1e15; },
         "Un acquisto non può superare 1.000.000 kg di olive: correggere il campo "
         "\"Quantità\"."},
        {"10^11 euro per kg", [](Acquisto &x) { x.prezzo = 1e11; },
         "Un prezzo non può superare 10.000 € al kg: correggere il campo \"Prezzo al Kg\"."},
        {"a receipt of 0 kg",
         [](Acquisto &x) {
             x.tipo = Ricevuta;
             x.kg = 0;
         },
         "deve essere maggiore di 0"},
    };
    for (const auto &c : casi) {
        SCOPED_TRACE(c.nome);
        Acquisto x = acquisto(Autofattura);
        // Runs before the proposal is read, because some cases change the kind and the comparison
        // must follow the series of the final one.
        c.prepara(x);
        const auto proposta = numerazione.proponi(a.db(), x.tipo);
        const Esito e = salva(x);
        EXPECT_FALSE(e.ok);
        // No number was taken: the next proposal is still the one made before.
        EXPECT_EQ(numerazione.proponi(a.db(), x.tipo), proposta);
        // Only a fragment is looked for, since several cases give just the telling part of the
        // message.
        EXPECT_TRUE(e.messaggio.contains(QString::fromUtf8(c.messaggio)))
            << e.messaggio.toStdString();
        EXPECT_EQ(a.conta(QStringLiteral("DocAcquistoOlive")), 0);
        EXPECT_EQ(a.conta(QStringLiteral("RicevuteAcquistoOlive")), 0);
        // Looks at the supplier column instead of the bought mark, because the case of the lot
        // bought meanwhile sets that mark itself.
        EXPECT_EQ(
            a.conta(QStringLiteral("Movimenti WHERE OliveAcquistate_CodiceFornitore IS NOT NULL")),
            0);
        EXPECT_EQ(a.conta(QStringLiteral("Movimenti_Carico WHERE OliveAcquistate = 1")), 0);
        // Puts back what the cases may have changed on the lots, so the next one fails for its own
        // reason and not because the lot is already bought or milled.
        a.db().execute(
            QStringLiteral("UPDATE Movimenti SET OliveAcquistate = 0, Stato = 'CARICATO'"));
        // Restores the weighing only after the case that deleted it; in the other passes the
        // condition prevents a second row for lot 1.
        a.db().execute(QStringLiteral(
            "INSERT INTO Movimenti_Carico (NMovimento, NPesata) SELECT 1, 1 "
            "WHERE NOT EXISTS (SELECT 1 FROM Movimenti_Carico WHERE NMovimento = 1)"));
    }
}

// Compares three reactions to a number already in use: a proposed number moves on by itself, a
// typed self-invoice number is refused, and a repeated supplier's invoice number is put to the
// user.
TEST_F(AcquistoOliveTest, NumbersTakenOrTypedTwice)
{
    // A proposed receipt number taken by another workstation moves to the next free one, said.
    Acquisto x = acquisto(Ricevuta, 7);
    ASSERT_EQ(x.numero, QStringLiteral("1"));
    {
        // A second connection to the same archive acts as the other workstation. It is closed at
        // the end of the block, before this side saves.
        auto altra = db::Database::open(a.archivioCampagna());
        // Takes number 1 the regular way: the numbering hands the number to the callback, which
        // inserts the receipt carrying it. The purchase built earlier still proposes 1.
        Progressivi::memorizza(
            *altra, numerazione.serieRicevute(*altra), {QDate(2024, 11, 19), 1}, [&](qint32 n) {
                altra->execute(QStringLiteral("INSERT INTO RicevuteAcquistoOlive (NRicevuta, Data, "
                                              "CodFornitore) VALUES (?, '2024-11-19', 5)"),
                               {n});
            });
    }
    Esito e = salva(x);
    ASSERT_TRUE(e.ok);
    EXPECT_EQ(e.numero, 2);
    // The save succeeds, yet the message must not be empty: the user has seen 1 and the document
    // is now 2.
    EXPECT_FALSE(e.messaggio.isEmpty());

    // A typed self-invoice number already held is refused naming it; a date before the
    // series' last document too.
    a.db().execute(QStringLiteral("UPDATE Movimenti SET OliveAcquistate = 0"));
    // Built again so that kind and proposal match the present archive; this first self-invoice is
    // stored as number 1, dated 20/11/2024.
    x = acquisto(Autofattura);
    ASSERT_TRUE(salva(x).ok);
    a.db().execute(QStringLiteral("UPDATE Movimenti SET OliveAcquistate = 0"));
    x = acquisto(Autofattura);
    // The proposal is now 2, so 1 differs from it and counts as typed. That is why it is refused
    // where a proposed number would have moved on.
    x.numero = QStringLiteral("1");
    e = salva(x);
    EXPECT_FALSE(e.ok);
    EXPECT_TRUE(e.messaggio.contains(QStringLiteral("1"))) << e.messaggio.toStdString();
    x = acquisto(Autofattura);
    // Ten days before the self-invoice just stored. The refusal quotes that document's date, so
    // the user knows the earliest one allowed. The lot needs no reset here because refused saves
    // leave it unbought.
    x.data = QDate(2024, 11, 10);
    e = salva(x);
    EXPECT_FALSE(e.ok);
    EXPECT_TRUE(e.messaggio.contains(QStringLiteral("20/11/2024"))) << e.messaggio.toStdString();
    EXPECT_EQ(a.conta(QStringLiteral("DocAcquistoOlive")), 1);

    // The supplier's invoice number held by the same supplier in the year asks; No stores
    // nothing, Yes stores it.
    a.db().execute(QStringLiteral("INSERT INTO DocAcquistoOlive (TipoDoc, NDoc, DATADOC, "
                                  "IDPRODUTTORE) VALUES ('FATTURA', 15, '2024-10-01', 7)"));
    // The number built for an invoice is 15, the same as the row just inserted for supplier 7 in
    // the same year.
    x = acquisto(Fattura, 7);
    m.rispondiNo();
    e = salva(x);
    EXPECT_FALSE(e.ok);
    EXPECT_TRUE(m.contiene(QStringLiteral("Esiste già il documento N. 15 di questo fornitore")));
    EXPECT_EQ(a.conta(QStringLiteral("DocAcquistoOlive WHERE TipoDoc = 'FATTURA'")), 1);
    m.rispondiSi();
    // The same purchase can be sent again since the No left both the lot and the documents as they
    // were.
    EXPECT_TRUE(salva(x).ok);
    EXPECT_TRUE(m.contiene(QStringLiteral("Esiste già il documento N. 15")));
    EXPECT_EQ(a.conta(QStringLiteral("DocAcquistoOlive WHERE TipoDoc = 'FATTURA' AND NDoc = 15")),
              2);
}

// The three prints from the stored rows: the receipt with the lot's kind, the invoice and the
// self-invoice with the stored rate (not the settings'), the self-invoice with its series.
TEST_F(AcquistoOliveTest, PrintsOfTheStoredDocumentsMatchTheirGoldenTexts)
{
    a.db().execute(QStringLiteral("UPDATE Movimenti SET TipoOlive = NULL WHERE NMovimento = 1"));
    // The receipt goes first; its save marks the lot as bought, so each later document needs the
    // lot freed again.
    Esito e = salva(acquisto(Ricevuta, 7));
    ASSERT_TRUE(e.ok);
    const Frantoio mill = InfoFrantoio::leggi(a.db());
    const auto r = leggiRicevuta(a.db(), e.idDocumento);
    ASSERT_TRUE(r);
    EXPECT_EQ(r->descrizione, QStringLiteral("OLIVE BIOLOGICHE")); // an empty kind names kind B
    // Built from the stored row, the supplier's record and the mill's data, not from the purchase
    // in memory, so the text shows what a reprint would give.
    DocumentoStampa ric = documentoRicevuta(*r, *leggiFornitore(a.db(), 7), mill);
    confrontaGolden(QStringLiteral("trade/golden/ricevuta_acquisto_olive.txt"),
                    Stampa::LayoutRicevutaAcquistoOlive(ric).join(QLatin1Char('\n')).toUtf8());

    // Both kinds go through the same reading and conversion and differ only in supplier, layout
    // and golden file.
    for (const auto &[tipo, fornitore, file] :
         {std::tuple{Fattura, 7, "fattura_acquisto_olive.txt"},
          std::tuple{Autofattura, 5, "autofattura_acquisto_olive.txt"}}) {
        SCOPED_TRACE(file);
        a.db().execute(QStringLiteral("UPDATE Movimenti SET OliveAcquistate = 0"));
        Acquisto x = acquisto(tipo, fornitore);
        x.iva = 10; // the typed rate, neither the olive nor the oil rate of the settings
        e = salva(x);
        ASSERT_TRUE(e.ok);
        const auto d = leggiDocumento(a.db(), e.idDocumento);
        DocumentoStampa doc = documentoStampa(*d, *leggiFornitore(a.db(), fornitore), mill,
                                              serieDocumento(ContestoParametri::corrente()), false);
        // Rows of the printable document count from 1, whereas the stored document keeps its first
        // row at index 0.
        EXPECT_EQ(doc.Aliquota[1], QStringLiteral("10"));
        // Works on the document in place, so it has to run before the layout reads it.
        Stampa::CalcolaRiepilogoIVA(doc, false, true);
        const QStringList righe = tipo == Fattura
                                      ? Stampa::LayoutFattura(doc, true)
                                      : Stampa::LayoutAutofattura(doc, true, false, false);
        confrontaGolden(QStringLiteral("trade/golden/") + QString::fromUtf8(file),
                        righe.join(QLatin1Char('\n')).toUtf8());
    }
}

// A series worth zero is left out however it is written, so "00" prints nothing just like "0". Any
// other text gets a slash in front: "AO" becomes "/AO".
TEST_F(AcquistoOliveTest, SeriesIsPrintedUnlessEmptyOrZero)
{
    struct Caso
    {
        QVariant serie;
        const char *atteso;
    };
    const Caso casi[] = {
        {QVariant(), ""},           {QStringLiteral(""), ""},      {QStringLiteral("0"), ""},
        {QStringLiteral("00"), ""}, {QStringLiteral("AO"), "/AO"}, {QStringLiteral("2"), "/2"}};
    for (const auto &c : casi) {
        SCOPED_TRACE(c.serie.toString().toStdString());
        a.imposta(QStringLiteral("Serie_AUTOACQUISTOOLIVE"), c.serie);
        EXPECT_EQ(serieDocumento(ContestoParametri::corrente()), QString::fromUtf8(c.atteso));
    }
}

// Without a third argument the sales cover all lots: 1500.5 + 800 = 2300.5 kg. With 0 only lot 1
// remains and the 800 kg of the producer's lot drop out.
TEST_F(AcquistoOliveTest, SupplierSalesOverAllLotsAndTheProducersOnes)
{
    // Without a condition, so both lots count as sold by supplier 7.
    a.db().execute(QStringLiteral("UPDATE Movimenti SET CodVenditoreOlive = '7'"));
    // Makes lot 2 the later one, a day after lot 1, so the last sale must report its date and its
    // 800 kg.
    a.db().execute(QStringLiteral("UPDATE Movimenti SET \"Data Entrata\" = '2024-11-16' WHERE "
                                  "NMovimento = 2"));
    const Vendite tutti = venduto(a.db(), 7);
    EXPECT_DOUBLE_EQ(tutti.totale, 2300.5);
    EXPECT_EQ(tutti.dataUltima, QDate(2024, 11, 16));
    EXPECT_DOUBLE_EQ(tutti.kgUltima, 800);
    const Vendite mill = venduto(a.db(), 7, 0);
    EXPECT_DOUBLE_EQ(mill.totale, 1500.5);
    EXPECT_EQ(mill.dataUltima, QDate(2024, 11, 15));
    // A supplier with no sales gives a total of zero and no date at all, not an error.
    const Vendite nessuna = venduto(a.db(), 5);
    EXPECT_DOUBLE_EQ(nessuna.totale, 0);
    EXPECT_FALSE(nessuna.dataUltima);
}

// Two workstations on one archive, for a receipt and a self-invoice: B's run of 1-2 taken back
// after A's purchase window was proposed 3 (CasoVuoto); after a No the lot stays unbought.
class VuotiAcquistoOlive : public AcquistoOliveTest,
                           public ::testing::WithParamInterface<std::tuple<const char *, CasoVuoto>>
{
};

// The other workstation holds 1 and 2, this side is proposed 3, then 1 and 2 are withdrawn before
// it saves. The case decides which number is sent, which answer is given and what must come out.
TEST_P(VuotiAcquistoOlive, PropostoDopoIlRitiroEDigitatoOltreIlProssimo)
{
    const QString tipo = QString::fromLatin1(std::get<0>(GetParam()));
    const CasoVuoto &c = std::get<1>(GetParam());
    const bool ricevuta = tipo == Ricevuta;
    auto altra = db::Database::open(a.archivioCampagna());
    // Works through the connection declared just above, which therefore has to outlive it.
    CorsaAltraPostazione corsa(
        *altra, ricevuta ? numerazione.serieRicevute(*altra) : numerazione.serieAutofatture(*altra),
        QDate(2024, 11, 20), 2);
    // Has to be built between the other side's run and its withdrawal; built later, it would not
    // be proposed 3.
    Acquisto x = acquisto(tipo);
    ASSERT_EQ(x.proposto, 3);
    corsa.ritira();
    x.numero = c.numero(3);
    c.rispondi(m);
    const Esito e = salva(x);
    c.controllaDomanda(m);
    // An expected first number of 0 means that nothing was stored, so the save must report
    // failure.
    EXPECT_EQ(e.ok, c.primo != 0);
    EXPECT_EQ(e.numero, c.primo);
    // The notice that 1 was used instead of 3 belongs to a number left as proposed; a typed number
    // must not produce it.
    EXPECT_EQ(e.messaggio.contains(QStringLiteral("salvato con il numero 1 invece del 3")),
              !c.digitato)
        << e.messaggio.toStdString();
    EXPECT_EQ(e.prossimo, c.prossimo);
    // Reads the series through this side's own connection, so it sees what both workstations have
    // left in the archive.
    EXPECT_EQ(CorsaAltraPostazione::numeri(a.db(), ricevuta ? numerazione.ricevute()
                                                            : numerazione.autofatture()),
              c.numeri());
    EXPECT_EQ(a.conta(QStringLiteral("Movimenti WHERE NMovimento = 1 AND OliveAcquistate = 1")),
              c.primo != 0 ? 1 : 0);
}

// Combines both kinds with every case of the shared list. GoogleTest accepts only letters, digits
// and underscores in these names and wants them unique, so the kind is joined to the case name
// with an underscore.
INSTANTIATE_TEST_SUITE_P(
    DueTipi, VuotiAcquistoOlive,
    ::testing::Combine(::testing::Values("RICEVUTA", "AUTOFATTURA"),
                       ::testing::ValuesIn(CasiVuoto)),
    [](const ::testing::TestParamInfo<std::tuple<const char *, CasoVuoto>> &i) {
        return std::string(std::get<0>(i.param)) + "_" + std::get<1>(i.param).nome;
    });

} // namespace
