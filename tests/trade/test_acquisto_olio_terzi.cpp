/*
 * Exercises the oil purchases from outside suppliers straight through their functions, from a new
 * document to its printed text. A document is built by nuovo, which proposes its number, receives
 * rows that preparaRiga has checked, and goes to salva, which settles the number and stores
 * header, rows and totals. The stored document is then read back, changed, deleted or turned into
 * a print record. The tests of one fixture share the archive `a` and the scripted answers `m`, so
 * an answer has to be set before the save that asks for it. The number is proposed when the
 * document is built and settled at the save, which is why competing documents are inserted between
 * the two.
 */
#include "ArchivioAcquistiOlio.h"
#include "CorsaAltraPostazione.h"
#include "foundation/InfoFrantoio.h"
#include "support/Golden.h"
#include "support/MessaggiScriptati.h"

#include "foundation/Parametri.h"
#include "foundation/db/Database.h"
#include "foundation/db/DbError.h"
#include "printing/RiepilogoIVA.h"
#include "printing/StampaAutofattura.h"
#include "printing/StampaFattura.h"
#include "trade/AcquistoOlioTerzi.h"
#include "trade/Giacenze.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

using namespace AcquistoOlioTerzi;

// The oil purchase archive with suppliers 5 (BIANCHI OLI, with VAT number) and 6, no
// third-party document yet; tanks 1 (type 1) and 2 (type 2), and tank 3 with no type.
class AcquistoOlioTerziTest : public ::testing::Test
{
protected:
    // The third-party tables are emptied so that counts start at 0 and the first stored document
    // gets ID 1, which several tests read by that ID. Supplier 7 has Autofattura NO and serves the
    // cases where the kind of document must follow the supplier; 6 has no VAT number.
    AcquistoOlioTerziTest()
    {
        auto &d = a.db();
        d.execute(QStringLiteral("DELETE FROM DocAcquistoOlioTerzi"));
        d.execute(QStringLiteral("DELETE FROM DocAcquistoOlioTerzi_Tab"));
        d.execute(QStringLiteral("DELETE FROM Fornitori"));
        d.execute(QStringLiteral("INSERT INTO Fornitori (Codice, Cognome, Nome, Indirizzo, Cap, "
                                 "Citta, Prov, CF, PIVA, Autofattura) VALUES "
                                 "(5, 'BIANCHI OLI', 'SRL', 'VIA MARE 3', '70100', 'BARI', 'BA', "
                                 "'BNCLSR', '09998887776', 'SI'), "
                                 "(6, 'ROSSI', 'PIO', 'VIA MONTE 1', '73040', 'ALESSANO', 'LE', "
                                 "'RSSPIO', '', 'SI'), "
                                 "(7, 'VERDI', 'OLI', 'VIA LAGO 2', '70100', 'BARI', 'BA', "
                                 "'VRDOLI', '01112223334', 'NO')"));
        // No oil type is given, so this tank takes oil of different types. Its 5000 kg leave room
        // for the largest load stored here, 500 kg.
        d.execute(QStringLiteral("INSERT INTO Posture (ID, Descrizione, Capacita) VALUES "
                                 "(3, 'SILOS 3', 5000)"));
    }

    // A self-invoice from supplier 5 on the working date with the proposed number.
    Documento documento()
    {
        // The number is fixed at this moment from what the archive holds now. A test that wants a
        // stale proposal calls this first and inserts the competing document afterwards.
        Documento x = nuovo(a.db(), QDate(2024, 11, 20), QStringLiteral("4"));
        x.fornitore = QStringLiteral("5");
        return x;
    }
    // The defaults give a row that preparaRiga accepts: 100 kg at 3,50 of oil type 1 into tank 1,
    // which takes type 1. A test changes one value and knows that any refusal comes from it. Price
    // and quantity are text, as typed, with a decimal comma.
    NuovaRiga riga(const QString &postura = QStringLiteral("1"), int tipoOlio = 1,
                   const QString &quantita = QStringLiteral("100"),
                   const QString &prezzo = QStringLiteral("3,50"))
    {
        // Values go in by position, so they must keep the order of the fields of NuovaRiga. The
        // types are optional there: 0 is a real choice and a missing one is an empty optional.
        return {postura,
                tipoOlio,
                0,
                QStringLiteral("EXTRAVERGINE"),
                QStringLiteral("LECCINO"),
                QStringLiteral("L24"),
                prezzo,
                quantita};
    }
    // The row takes the path a user's row takes, checks included. A failed ASSERT leaves this
    // helper but not the calling test, which then goes on without the row.
    void aggiungi(Documento &x, const NuovaRiga &r)
    {
        const EsitoRiga e = preparaRiga(a.db(), x, r);
        ASSERT_TRUE(e.riga) << e.messaggio.toStdString();
        x.righe.push_back(*e.riga);
    }
    Esito salva(const Documento &x)
    {
        // The qualification is needed because this member hides the namespace's function of the
        // same name. Questions raised during the save are answered by `m`.
        return AcquistoOlioTerzi::salva(a.db(), x, ContestoParametri::corrente(), m);
    }
    int documenti() { return a.conta(QStringLiteral("DocAcquistoOlioTerzi")); }
    int righe() { return a.conta(QStringLiteral("DocAcquistoOlioTerzi_Tab")); }

    ArchivioAcquistiOlio a;
    MessaggiScriptati m;
};

// Each case spoils one value of a row that is otherwise accepted, so the message can be tied to a
// single check.
TEST_F(AcquistoOlioTerziTest, RowRefusalsNameTheFirstFailingValue)
{
    Documento pieno = documento();
    // Twelve rows are the most a document takes. aggiungi asserts that each of them is accepted,
    // so the refusal below falls on the thirteenth and not on an earlier one.
    for (int i = 0; i < 12; ++i)
        aggiungi(pieno, riga());
    struct Caso
    {
        const char *nome;
        std::function<void(NuovaRiga &)> cambia;
        // Refers to the module's own constant, so a reworded message does not break the cases;
        // what counts is which message is chosen.
        const QString &messaggio;
        bool documentoPieno = false;
    };
    const Caso casi[] = {
        {"price empty", [](NuovaRiga &r) { r.prezzo.clear(); }, MessaggioPrezzo},
        {"price not a number", [](NuovaRiga &r) { r.prezzo = QStringLiteral("tre"); },
         MessaggioPrezzo},
        {"quantity empty", [](NuovaRiga &r) { r.quantita.clear(); }, MessaggioQuantita},
        {"quantity zero", [](NuovaRiga &r) { r.quantita = QStringLiteral("0"); },
         MessaggioQuantita},
        {"no tank", [](NuovaRiga &r) { r.postura.clear(); }, MessaggioPostura},
        {"cancelled chooser", [](NuovaRiga &r) { r.postura = QStringLiteral("-1"); },
         MessaggioPostura},
        {"tank that does not exist", [](NuovaRiga &r) { r.postura = QStringLiteral("99"); },
         MessaggioPostura},
        {"typed text as tank", [](NuovaRiga &r) { r.postura = QStringLiteral("1 OR 1=1"); },
         MessaggioPostura},
        {"no oil type", [](NuovaRiga &r) { r.tipoOlio.reset(); }, MessaggioTipoOlio},
        {"a position without a category", [](NuovaRiga &r) { r.tipoOlio = 4; }, MessaggioTipoOlio},
        {"no olive type", [](NuovaRiga &r) { r.tipoOlive.reset(); }, MessaggioTipoOlive},
        {"oil type the tank does not take", [](NuovaRiga &r) { r.tipoOlio = 2; },
         MessaggioTipoPostura},
        {"thirteenth row", [](NuovaRiga &) {}, MessaggioRighe, true},
    };
    for (const auto &c : casi) {
        SCOPED_TRACE(c.nome);
        // A fresh row each time, or the values spoiled by earlier cases would still be there and
        // an earlier check would answer first.
        NuovaRiga r = riga();
        c.cambia(r);
        const EsitoRiga e = preparaRiga(a.db(), c.documentoPieno ? pieno : documento(), r);
        EXPECT_FALSE(e.riga);
        EXPECT_EQ(e.messaggio, c.messaggio);
    }
    // A tank without an oil type takes any; the row keeps the document's rate.
    const EsitoRiga e = preparaRiga(a.db(), documento(), riga(QStringLiteral("3"), 3));
    ASSERT_TRUE(e.riga);
    EXPECT_EQ(e.riga->idPostura, 3);
    EXPECT_EQ(e.riga->tipoOlio, 3);
    EXPECT_DOUBLE_EQ(e.riga->aliq, 4);
}

// 100 kg at 3,50 and 50 kg at 4,00 at 4%; with prices including VAT the taxable part is the
// amount divided by 1 + rate / 100, the rate's decimals included.
TEST_F(AcquistoOlioTerziTest, TotalsFollowThePrintedRule)
{
    struct Caso
    {
        const char *nome;
        const char *aliquota;
        bool ivaInclusa;
        double imponibile, iva, totale;
    };
    // The rows make 100 × 3,50 + 50 × 4,00 = 550. Net at 4%: 22 is added, 572. Included at 4%: 550
    // / 1,04 = 528,85 and the VAT is the remaining 21,15. Included at 5,5%: 550 / 1,055 = 521,33
    // and 28,67; a rate cut to 5 would give 523,81. An empty rate counts as 0.
    const Caso casi[] = {
        {"net prices", "4", false, 550.00, 22.00, 572.00},
        {"VAT included", "4", true, 528.85, 21.15, 550.00},
        {"VAT included, rate with decimals", "5,5", true, 521.33, 28.67, 550.00},
        {"no rate", "", false, 550.00, 0, 550.00},
    };
    for (const auto &c : casi) {
        SCOPED_TRACE(c.nome);
        Documento x = documento();
        x.aliquota = QString::fromUtf8(c.aliquota);
        x.ivaInclusa = c.ivaInclusa;
        // Built by hand, without preparaRiga. Both rows carry rate 4 in all the cases while the
        // document's rate varies, so the expected figures also show that the totals use the
        // document's rate and not the rows'.
        x.righe = {Riga{1, 1, 0, {}, {}, {}, 100, 3.5, 4}, Riga{1, 1, 0, {}, {}, {}, 50, 4, 4}};
        const auto t = totali(x);
        EXPECT_DOUBLE_EQ(t.totImponibile, c.imponibile);
        EXPECT_DOUBLE_EQ(t.totIva, c.iva);
        EXPECT_DOUBLE_EQ(t.totDocumento, c.totale);
    }
}

TEST_F(AcquistoOlioTerziTest, SaveRefusalsStoreNothing)
{
    struct Caso
    {
        const char *nome;
        std::function<void(Documento &)> cambia;
        const char *messaggio;
    };
    // The pairs separate checks that look alike: 31/02 is no calendar date while 10/10/2023 is a
    // real one outside the season; supplier 77 does not exist while 7 exists but is not
    // self-invoiced.
    const Caso casi[] = {
        {"no rows", [](Documento &x) { x.righe.clear(); },
         "Il documento non è valorizzato. E' necessario premere il tasto +"},
        {"number not numeric", [](Documento &x) { x.numero = QStringLiteral("A1"); },
         "Indicare il numero di documento"},
        {"number zero", [](Documento &x) { x.numero = QStringLiteral("0"); },
         "Indicare il numero di documento"},
        {"date not a date", [](Documento &x) { x.data = QStringLiteral("31/02/2024"); },
         "Data non valida!"},
        {"date outside the season", [](Documento &x) { x.data = QStringLiteral("10/10/2023"); },
         "Data non valida!"},
        {"no supplier", [](Documento &x) { x.fornitore.clear(); },
         "Selezionare destinatario fattura"},
        {"supplier not in the registry", [](Documento &x) { x.fornitore = QStringLiteral("77"); },
         "Fornitore non presente in anagrafica: sceglierlo dall'elenco."},
        {"self-invoice of a supplier not self-invoiced",
         [](Documento &x) { x.fornitore = QStringLiteral("7"); },
         "Il fornitore non è in autofattura (Autofattura: NO): registrare la sua fattura (Tipo "
         "Doc: FATTURA) o il suo DDT."},
        {"reason", [](Documento &x) { x.causale = QStringLiteral("C9"); },
         "Causale specificata non valida, fare clic sul pulsante a fianco per selezionare le "
         "causali possibili"},
        {"rate", [](Documento &x) { x.aliquota = QStringLiteral("quattro"); },
         "Aliquota Non Valida!"},
    };
    for (const auto &c : casi) {
        SCOPED_TRACE(c.nome);
        Documento x = documento();
        // The row goes in before the change: preparaRiga sees a valid document, so the refusal
        // comes from the save, and the first case has a row to clear.
        aggiungi(x, riga());
        c.cambia(x);
        const Esito e = salva(x);
        EXPECT_FALSE(e.salvato);
        EXPECT_EQ(e.messaggio, QString::fromUtf8(c.messaggio));
        // Checked after each case and not once at the end, so that a document stored by mistake is
        // reported under the case that stored it.
        EXPECT_EQ(documenti(), 0);
        EXPECT_EQ(righe(), 0);
    }
}

// The kind follows the supplier's setting, as the olive purchase's does: a self-invoice for a
// supplier the mill self-invoices, his own invoice for any other; his invoice is stored under
// the number he gave it.
TEST_F(AcquistoOlioTerziTest, TheKindFollowsTheSuppliersSetting)
{
    for (const auto &[codice, tipo] : {std::pair{"5", Autofattura}, std::pair{"7", Fattura}}) {
        SCOPED_TRACE(codice);
        const auto f = leggiFornitore(a.db(), QString::fromLatin1(codice));
        ASSERT_TRUE(f);
        EXPECT_EQ(tipoPerFornitore(*f), tipo);
    }
    Documento x = documento();
    x.fornitore = QStringLiteral("7");
    x.tipo = Fattura;
    // Replaces the 1 proposed by nuovo. The mill's series has no say in a supplier's own number,
    // so 321 is stored as it is although no document precedes it.
    x.numero = QStringLiteral("321");
    aggiungi(x, riga());
    ASSERT_TRUE(salva(x).salvato);
    EXPECT_EQ(a.db()
                  .scalar(QStringLiteral("SELECT TipoDoc || ' ' || NDOC FROM "
                                         "DocAcquistoOlioTerzi"))
                  .toString(),
              QStringLiteral("FATTURA 321"));
}

TEST_F(AcquistoOlioTerziTest, SaveStoresHeaderRowsAndTotalsAndAChangeReplacesTheRows)
{
    Documento x = documento();
    EXPECT_EQ(x.numero, QStringLiteral("1"));
    aggiungi(x, riga());
    aggiungi(x, riga(QStringLiteral("1"), 1, QStringLiteral("50"), QStringLiteral("4")));
    x.ivaInclusa = true;
    Esito e = salva(x);
    ASSERT_TRUE(e.salvato) << e.messaggio.toStdString();
    EXPECT_EQ(e.id, 1);
    EXPECT_EQ(e.numero, 1);
    EXPECT_EQ(righe(), 2);
    // Joining with || makes SQLite turn the stored numbers into text, hence 550.0 and not 550. The
    // figures are those of 550 with VAT included at 4%.
    EXPECT_EQ(a.valore(QStringLiteral("SELECT TotImponibile || ' ' || TotIVA || ' ' || TotDoc "
                                      "FROM DocAcquistoOlioTerzi WHERE ID = 1"))
                  .toString(),
              QStringLiteral("528.85 21.15 550.0"));
    EXPECT_EQ(a.valore(QStringLiteral("SELECT group_concat(ID || ':' || IDDoc || ':' || Qta, ' ') "
                                      "FROM DocAcquistoOlioTerzi_Tab"))
                  .toString(),
              QStringLiteral("1:1:100.0 2:1:50.0"));
    // The rows count in the tank and the own stock at once.
    EXPECT_DOUBLE_EQ(Giacenze::GiacenzaOlioAcquistato(a.db(), 1, 0), 150);

    // Read back, one row removed, one added: the stored rows are exactly the document's.
    Documento y = *leggi(a.db(), 1);
    // Compares whole rows, so a field lost or altered on its way through the archive shows up
    // here.
    EXPECT_EQ(y.righe, x.righe);
    y.righe.erase(y.righe.begin());
    aggiungi(y, riga(QStringLiteral("3"), 0, QStringLiteral("20"), QStringLiteral("2")));
    // `y` comes from leggi and stands for the stored document, so this save replaces it: the count
    // of documents stays 1 and the removed row of 100 kg must be gone from the table.
    e = salva(y);
    ASSERT_TRUE(e.salvato);
    EXPECT_EQ(documenti(), 1);
    EXPECT_EQ(a.valore(QStringLiteral("SELECT group_concat(IDPostura || ':' || Qta, ' ') FROM "
                                      "DocAcquistoOlioTerzi_Tab WHERE IDDoc = 1"))
                  .toString(),
              QStringLiteral("1:50.0 3:20.0"));
    // 50 × 4 + 20 × 2 = 240. The "VAT included" choice has survived the reading back; were it
    // lost, 4% would be added and the total would be 249,60.
    EXPECT_DOUBLE_EQ(a.valore(QStringLiteral("SELECT TotDoc FROM DocAcquistoOlioTerzi")).toDouble(),
                     240.00);
}

// The self-invoice number through the numbering: the highest of the numbering year + 1 (not
// the latest-dated document's), moved on when taken meanwhile, corrected, released when the
// kind changes or the document is deleted.
TEST_F(AcquistoOlioTerziTest, SelfInvoiceNumbersFollowTheSeries)
{
    a.db().execute(QStringLiteral("INSERT INTO DocAcquistoOlioTerzi (ID, TipoDoc, NDOC, Data) "
                                  "VALUES (1, 'AUTOFATTURA', 7, '2024-11-10'), "
                                  "(2, 'AUTOFATTURA', 3, '2024-11-12')"));
    EXPECT_EQ(proponi(a.db()), 8);
    // Unified: the custody purchases' self-invoices count too.
    a.db().execute(QStringLiteral("INSERT INTO DocAcquisto (ID, TIPODOC, NDOC, DATADOC) VALUES "
                                  "(1, 'AUTOFATTURA', 20, '2024-11-11')"));
    // With separate numbering the 20 in DocAcquisto belongs to another series and changes nothing:
    // the next number here is still 7 + 1.
    EXPECT_EQ(proponi(a.db()), 8);
    // From here both tables feed one series, so the highest number is 20 and the next 21. The rest
    // of the test depends on this setting.
    a.imposta(QStringLiteral("NumeratoreUnico"), 1);
    EXPECT_EQ(proponi(a.db()), 21);

    // Proposed 21, taken meanwhile by a custody purchase: stored as 22, the user told.
    Documento x = documento();
    aggiungi(x, riga());
    a.db().execute(QStringLiteral("INSERT INTO DocAcquisto (ID, TIPODOC, NDOC, DATADOC) VALUES "
                                  "(2, 'AUTOFATTURA', 21, '2024-11-20')"));
    // `x` still carries the stale 21. It is stored under ID 3, after the two rows inserted at the
    // start, and leggi(3) below refers to it.
    Esito e = salva(x);
    ASSERT_TRUE(e.salvato);
    EXPECT_EQ(e.numero, 22);
    EXPECT_FALSE(e.messaggio.isEmpty());

    // A typed number already held is refused.
    Documento y = documento();
    aggiungi(y, riga());
    // The 20 is held in DocAcquisto, not in this table: under the unified numbering a number used
    // in either one counts as taken. Unlike the stale proposal above, a typed number is not moved
    // on but refused.
    y.numero = QStringLiteral("20");
    e = salva(y);
    EXPECT_FALSE(e.salvato);
    EXPECT_TRUE(e.messaggio.contains(QStringLiteral("20")));

    // Corrected to 30, the last self-invoice would leave 22–29 without a document: asked, "No"
    // keeps it as it was, "Sì" stores it. Then turned into the supplier's invoice: 22 and 30
    // are free again.
    Documento z = *leggi(a.db(), 3);
    // Leaving 22 frees that number too, so the gap in the question starts from 22 itself and ends
    // at 29, one before the new number.
    z.numero = QStringLiteral("30");
    const QString domanda = QStringLiteral("Correggendo il numero 22 in 30 i numeri 22–29 "
                                           "restano senza documento. Continuare?");
    m.rispondiNo();
    e = salva(z);
    EXPECT_FALSE(e.salvato);
    // An empty message with nothing stored means that the user said No: he has already answered,
    // so there is nothing left to tell him.
    EXPECT_EQ(e.messaggio, QString());
    EXPECT_TRUE(m.contiene(domanda));
    EXPECT_EQ(leggi(a.db(), 3)->numero, QStringLiteral("22"));
    EXPECT_EQ(proponi(a.db()), 23);
    m.rispondiSi();
    ASSERT_TRUE(salva(z).salvato);
    EXPECT_TRUE(m.contiene(domanda));
    EXPECT_EQ(proponi(a.db()), 31);
    z = *leggi(a.db(), 3);
    // A supplier's invoice is outside the mill's series. With 30 gone from it the highest
    // self-invoice is the custody purchase's 21, so 22 comes next.
    z.tipo = Fattura;
    ASSERT_TRUE(salva(z).salvato);
    EXPECT_EQ(proponi(a.db()), 22);

    // Deleting a self-invoice releases its number.
    Documento w = documento();
    aggiungi(w, riga());
    e = salva(w);
    ASSERT_TRUE(e.salvato);
    EXPECT_EQ(e.numero, 22);
    EXPECT_TRUE(elimina(a.db(), e.id).eliminato);
    EXPECT_EQ(proponi(a.db()), 22);
    EXPECT_EQ(a.conta(QStringLiteral("DocAcquistoOlioTerzi_Tab WHERE IDDoc = ?"), {e.id}), 0);
    // The document is already gone. The second delete reports that it removed nothing, with no
    // message and no exception.
    const auto ancora = elimina(a.db(), e.id);
    EXPECT_FALSE(ancora.eliminato);
    EXPECT_EQ(ancora.messaggio, QString());
}

// 100 kg loaded into tank 3 and 80 kg of them sold: the load may lose at most 20 kg, whether
// the row is lowered, moved to another tank, removed or the document deleted.
TEST_F(AcquistoOlioTerziTest, LoweringOrDeletingALoadAlreadySoldIsRefused)
{
    Documento x = documento();
    aggiungi(x, riga(QStringLiteral("3"), 1, QStringLiteral("100")));
    const Esito salvato = salva(x);
    ASSERT_TRUE(salvato.salvato);
    // Leaves 100 − 80 = 20 kg in tank 3, the figure the refusals below start from.
    a.db().execute(QStringLiteral("INSERT INTO FattureVenditaOlio_Tab (ID, IDFattura, IDPostura, "
                                  "Qta, Immediata) VALUES (900, 900, 3, 80, 'SI')"));
    // The refusal names the tank, what it holds and what to correct first.
    const QString correggi = QStringLiteral(
        " L'olio che manca è già stato scaricato da documenti successivi: correggere o eliminare "
        "prima quei documenti (vendite, ritiri, trasferimenti, operazioni della postura; li "
        "elenca la finestra della postura 3, con un clic sulle voci di scarico), poi ripetere.");
    // %1 is what the edit would take out of tank 3, filled in by each case: lowering 100 to 50
    // takes 50, moving the row takes 100, leaving 30 takes 70.
    const QString rifiuto20 = QStringLiteral("La postura 3 (SILOS 3) contiene 20 kg: questa "
                                             "operazione ne toglierebbe %1 kg.") +
                              correggi;

    struct Caso
    {
        const char *nome;
        std::function<void(Documento &)> modifica;
        // Doubles as the expected outcome: a case with a text must be refused with exactly that
        // text.
        QString messaggio; // empty: stored
    };
    const Caso casi[] = {
        {"lowered by 50", [](Documento &d) { d.righe[0].qta = 50; }, rifiuto20.arg(50)},
        {"moved to tank 1", [](Documento &d) { d.righe[0].idPostura = 1; }, rifiuto20.arg(100)},
        {"split, 30 left in tank 3",
         [](Documento &d) {
             // The document still adds up to 100 kg, but tank 3 goes from 100 to 30 and would lose
             // 70 with 20 in stock. The check therefore has to work tank by tank and not on the
             // document's total.
             d.righe[0].qta = 30;
             d.righe.push_back(d.righe[0]);
             d.righe[1].idPostura = 1;
             d.righe[1].qta = 70;
         },
         rifiuto20.arg(70)},
        {"lowered by 20 to the stock", [](Documento &d) { d.righe[0].qta = 80; }, QString()},
    };
    // The cases share one stored document, and each expects to find 100 kg loaded. The refused
    // ones leave it so; the accepted one, which lowers it to 80, has to stay last.
    for (const Caso &c : casi) {
        SCOPED_TRACE(c.nome);
        const Documento prima = *leggi(a.db(), salvato.id);
        Documento y = prima;
        c.modifica(y);
        const Esito e = salva(y);
        EXPECT_EQ(e.salvato, c.messaggio.isEmpty());
        EXPECT_EQ(e.messaggio, c.messaggio);
        if (!e.salvato) {
            EXPECT_EQ(*leggi(a.db(), salvato.id), prima) << "a refused edit changed the document";
        }
    }

    // Now 80 loaded and 80 sold: nothing may go, the delete is refused before and inside.
    const QString vuota = QStringLiteral("La postura 3 (SILOS 3) contiene 0 kg: questa "
                                         "operazione ne toglierebbe 80 kg.") +
                          correggi;
    // The check made before asking to delete and the delete itself must give the same text.
    // elimina repeats the check on its own, so a caller that skips controlloElimina is still
    // refused.
    EXPECT_EQ(controlloElimina(a.db(), salvato.id), vuota);
    const auto rifiutata = elimina(a.db(), salvato.id);
    EXPECT_FALSE(rifiutata.eliminato);
    EXPECT_EQ(rifiutata.messaggio, vuota);
    EXPECT_EQ(documenti(), 1);
    EXPECT_EQ(righe(), 1);

    // Raising a load is always allowed; once the sale is gone the delete goes through.
    Documento z = *leggi(a.db(), salvato.id);
    // 500 loaded less 80 sold leaves 420 kg, so a delete would still take out more than the tank
    // holds; the sale has to be removed first.
    z.righe[0].qta = 500;
    EXPECT_TRUE(salva(z).salvato);
    a.db().execute(QStringLiteral("DELETE FROM FattureVenditaOlio_Tab WHERE ID = 900"));
    EXPECT_EQ(controlloElimina(a.db(), salvato.id), QString());
    EXPECT_TRUE(elimina(a.db(), salvato.id).eliminato);
    EXPECT_EQ(documenti(), 0);
}

TEST_F(AcquistoOlioTerziTest, SuppliersNumberRepeatedAsksAndNoStoresNothing)
{
    for (const QString &tipo : {Fattura, DDT}) {
        SCOPED_TRACE(tipo.toStdString());
        Documento x = documento();
        x.tipo = tipo;
        x.numero = QStringLiteral("15");
        aggiungi(x, riga());
        ASSERT_TRUE(salva(x).salvato);
        // Documents of the first round stay in the archive, so the count is compared with the one
        // just before and not with a fixed number: 1 in the first round, 4 in the second.
        const int prima = documenti();
        m.rispondiNo();
        // salva takes the document as const and cannot write the new ID into `x`, so saving `x`
        // again means a second document with the same number and not a change to the first.
        EXPECT_FALSE(salva(x).salvato);
        EXPECT_TRUE(m.contiene(QStringLiteral("Esiste già il documento N. 15")));
        EXPECT_EQ(documenti(), prima);
        // Another supplier's 15 asks nothing.
        x.fornitore = QStringLiteral("6");
        EXPECT_TRUE(salva(x).salvato);
        m.rispondiSi();
        x.fornitore = QStringLiteral("5");
        EXPECT_TRUE(salva(x).salvato);
        EXPECT_TRUE(m.contiene(QStringLiteral("Esiste già il documento N. 15")));
    }
}

TEST_F(AcquistoOlioTerziTest, AFailureAfterTheHeaderLeavesNothing)
{
    // The row of 100 kg goes in and the one of 50 fails. RAISE(ABORT) undoes just the failing
    // statement, so what was written before it disappears only if salva holds the whole document
    // in one transaction and rolls it back.
    a.db().execute(QStringLiteral("CREATE TRIGGER rifiuta_riga BEFORE INSERT ON "
                                  "DocAcquistoOlioTerzi_Tab WHEN NEW.Qta = 50 BEGIN "
                                  "SELECT RAISE(ABORT, 'riga rifiutata'); END"));
    Documento x = documento();
    aggiungi(x, riga());
    aggiungi(x, riga(QStringLiteral("1"), 1, QStringLiteral("50")));
    EXPECT_THROW(salva(x), db::DbError);
    EXPECT_EQ(documenti(), 0);
    EXPECT_EQ(righe(), 0);
    // The same `x` is saved again below and would meet the trigger a second time.
    a.db().execute(QStringLiteral("DROP TRIGGER rifiuta_riga"));
    // The proposal was not consumed.
    EXPECT_EQ(salva(x).numero, 1);
}

// A self-invoice from the mill to supplier 5, and a transport document with the invoice
// layout, the supplier as sender.
TEST_F(AcquistoOlioTerziTest, PrintRecordsMatchTheirGoldenTexts)
{
    Documento x = documento();
    x.annotazioni = QStringLiteral("CONSEGNA IN CISTERNA");
    aggiungi(x, riga());
    aggiungi(x, riga(QStringLiteral("1"), 1, QStringLiteral("50"), QStringLiteral("4")));
    const Esito e = salva(x);
    ASSERT_TRUE(e.salvato);
    const Frantoio mulino = InfoFrantoio::leggi(a.db());
    // Printed from the archive and not from `x`, so the record shows the number and rows as
    // stored.
    Documento s = *leggi(a.db(), e.id);
    DocumentoStampa aut = documentoStampa(s, mulino, *leggiFornitore(a.db(), s.fornitore));
    EXPECT_EQ(aut.Mittente_Riga1, QStringLiteral("FRANTOIO SAN ROCCO"));
    EXPECT_EQ(aut.Destinatario_Riga1, QStringLiteral("5 BIANCHI OLI SRL"));
    EXPECT_EQ(aut.Destinatario_Riga4, QStringLiteral("BNCLSR"));
    EXPECT_EQ(aut.DESCRIZIONE[1], QStringLiteral("OLIO EXTRAVERGINE DA OLIVE LECCINO"));
    // Works out the totals in the record, so it has to come before the total is read and the
    // layout is made: 350 + 200 = 550, plus 4% = 572.
    Stampa::CalcolaRiepilogoIVA(aut, false, true);
    EXPECT_EQ(aut.TOT_Fattura, QStringLiteral("572,00"));
    confrontaGolden(
        QStringLiteral("trade/golden/autofattura_olio_terzi.txt"),
        Stampa::LayoutAutofattura(aut, true, false, false).join(QLatin1Char('\n')).toUtf8());

    // Changed in memory and not saved: the same rows now give a transport document, in which the
    // two parties swap places.
    s.tipo = DDT;
    s.numero = QStringLiteral("88");
    DocumentoStampa ddt = documentoStampa(s, mulino, *leggiFornitore(a.db(), s.fornitore));
    EXPECT_EQ(ddt.Mittente_Riga1, QStringLiteral("5 BIANCHI OLI SRL"));
    EXPECT_EQ(ddt.Mittente_Riga3, QStringLiteral("70100 - BARI BA"));
    // The fourth line depends on the side: as sender the supplier shows his VAT number, while as
    // recipient of the self-invoice above he shows his tax code, BNCLSR.
    EXPECT_EQ(ddt.Mittente_Riga4, QStringLiteral("09998887776"));
    EXPECT_EQ(ddt.Destinatario_Riga1, QStringLiteral("FRANTOIO SAN ROCCO"));
    EXPECT_EQ(ddt.Destinatario_Riga4, QStringLiteral("FRNSRC"));
    Stampa::CalcolaRiepilogoIVA(ddt, false, true);
    confrontaGolden(QStringLiteral("trade/golden/ddt_olio_terzi.txt"),
                    Stampa::LayoutFattura(ddt, true).join(QLatin1Char('\n')).toUtf8());
}

TEST_F(AcquistoOlioTerziTest, ListTotalsCountEveryDocumentAndTheListOnlyKnownSuppliers)
{
    Documento x = documento();
    aggiungi(x, riga());
    ASSERT_TRUE(salva(x).salvato);
    // Supplier 404 is not in Fornitori. The totals still include this document, 100 × 3,50 plus 4%
    // = 364 and its own 11, while the list leaves it out, so 2 documents are counted and 1 is
    // listed.
    a.db().execute(QStringLiteral("INSERT INTO DocAcquistoOlioTerzi (ID, TipoDoc, NDOC, Data, "
                                  "IDClienteEsterno, TotImponibile, TotIVA, TotDoc) VALUES "
                                  "(9, 'FATTURA', 4, '2024-11-21', '404', 10, 1, 11)"));
    const TotaliElenco t = totaliElenco(a.db());
    EXPECT_EQ(t.documenti, 2);
    EXPECT_DOUBLE_EQ(t.totale, 364 + 11);
    auto st = a.db().query(sqlElenco());
    int listati = 0;
    while (st.next())
        ++listati;
    EXPECT_EQ(listati, 1);
}

// Two workstations on one archive: B's self-invoices 1-2 taken back after A's new document was
// proposed 3 (CasoVuoto).
class VuotiTerzi : public AcquistoOlioTerziTest, public ::testing::WithParamInterface<CasoVuoto>
{
};

// Runs once for each entry of CasiVuoto, each time on a new fixture, so the numbers one case
// stores or withdraws do not reach the next.
TEST_P(VuotiTerzi, PropostoDopoIlRitiroEDigitatoOltreIlProssimo)
{
    const CasoVuoto &c = GetParam();
    const Progressivi::TabellaSerie &tabella = Progressivi::tabellaFamiglia(
        Progressivi::Famiglia::Autofattura, QStringLiteral("DocAcquistoOlioTerzi"));
    // A second connection to the same archive file, so its writes reach `a` as those of another
    // workstation would. It is declared before `corsa`, which works on it, and so outlives it.
    auto altra = db::Database::open(a.archivioCampagna());
    CorsaAltraPostazione corsa(*altra, Progressivi::serieTabella(tabella), QDate(2024, 11, 20), 2);
    // The order matters: the other workstation already holds 1 and 2, so the proposal is 3; ritira
    // then takes them back and leaves that proposal too high.
    Documento x = documento();
    ASSERT_EQ(x.proposto, 3);
    aggiungi(x, riga());
    corsa.ritira();
    x.numero = c.numero(3);
    c.rispondi(m);
    const Esito e = salva(x);
    c.controllaDomanda(m);
    // A `primo` of 0 stands for a case in which nothing is stored; the number returned is then 0
    // as well and no row is left.
    EXPECT_EQ(e.salvato, c.primo != 0);
    EXPECT_EQ(e.numero, c.primo);
    // The notice that another number was used instead of 3 is due just when 3 was the untouched
    // proposal. A typed number is never replaced that way.
    EXPECT_EQ(e.messaggio.contains(QStringLiteral("invece del 3")), !c.digitato)
        << e.messaggio.toStdString();
    EXPECT_EQ(e.prossimo, c.prossimo);
    EXPECT_EQ(CorsaAltraPostazione::numeri(a.db(), tabella), c.numeri());
    EXPECT_EQ(righe(), c.primo != 0 ? 1 : 0);
}

INSTANTIATE_TEST_SUITE_P(Casi, VuotiTerzi, ::testing::ValuesIn(CasiVuoto), nomeCasoVuoto);

} // namespace
