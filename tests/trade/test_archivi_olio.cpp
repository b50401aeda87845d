/*
 * Checks what deleting or correcting an oil purchase does to the lot, the oil-out rows, the
 * receipts and the numbering. The fixture writes a lot, a receipt and two oil-out rows straight
 * into the tables; a test then calls an archive function and reads the tables back. The central
 * rule is that oil moves between custody (CDEPOSITO) on one side and bought and own oil
 * (OlioAcquistato, CPROPRIO) on the other, by the same amount. Other tests cover the lookup of a
 * receipt from a text argument and the rounding of document totals.
 */
#include "ArchivioAcquistiOlio.h"

#include "foundation/Parametri.h"
#include "foundation/db/Database.h"
#include "foundation/numbering/Progressivi.h"
#include "support/MessaggiScriptati.h"
#include "trade/AcquistoOlio.h"
#include "trade/AcquistoOlioArchivi.h"

#include <gtest/gtest.h>

namespace {

// Lot 1 with the oil figures given; receipt ID 1 (n. 3 of 18/11/2024, `kg`) bought its oil, with
// its oil-out row and a withdrawal row sharing its ID.
class ArchiviOlioTest : public ::testing::Test
{
protected:
    // Overwrites lot 1, which must already exist, and inserts receipt 1 with its rows. The figures
    // are stored as given and not checked against each other. Nothing is cleared first, so a loop
    // must empty the receipts and the oil-out rows before calling it again. The discharge date is
    // set each time, which lets stato() show whether the tested code cleared it.
    void lotto(double kgOlio, double molenda, double acquistato, double deposito, double proprio,
               const char *stato, double kg)
    {
        a.db().execute(QStringLiteral("UPDATE Movimenti SET \"Kg Olio\" = ?, Molenda = ?, "
                                      "OlioAcquistato = ?, CDEPOSITO = ?, CPROPRIO = ?, Stato = ?, "
                                      "\"Data Scarico\" = '2024-11-19', "
                                      "NRicevutaAcquistoOlio = '3' WHERE NMovimento = 1"),
                       {kgOlio, molenda, acquistato, deposito, proprio, QString::fromUtf8(stato)});
        a.db().execute(QStringLiteral("INSERT INTO RicevuteAcquistoOlio (ID, NRicevuta, Data, "
                                      "IDPRODUTTORE, QUANTITA, IDMovimento, Fatturata) VALUES "
                                      "(1, 3, '2024-11-18', 12, ?, 1, 0)"),
                       {kg});
        // Both rows carry the same lot, number and DocumentoID, so only TipoDocumento tells them
        // apart. The 7 kg of the withdrawal row serve as a marker for unwanted changes.
        a.db().execute(
            QStringLiteral("INSERT INTO Movimenti_Scarico (NMovimento, Olio, NDDT, "
                           "DocumentoID, TipoDocumento) VALUES (1, ?, 3, 1, 'RICEVUTA'), "
                           "(1, 7, 3, 1, 'DDT')"),
            {kg});
    }
    // Returns custody, bought oil, own oil, state and whether the discharge date is NULL. The
    // tests compare and unpack the tuple by position, so this order must not change.
    std::tuple<double, double, double, QString, bool> stato()
    {
        auto st = a.db().query(QStringLiteral("SELECT CDEPOSITO, OlioAcquistato, CPROPRIO, Stato, "
                                              "\"Data Scarico\" IS NULL FROM Movimenti WHERE "
                                              "NMovimento = 1"));
        st.next();
        return {st.value(0).toDouble(), st.value(1).toDouble(), st.value(2).toDouble(),
                st.value(3).toString(), st.value(4).toBool()};
    }

    ArchivioAcquistiOlio a;
};

TEST_F(ArchiviOlioTest, DeletionGivesTheOilBackAndRemovesOnlyItsRow)
{
    struct Caso
    {
        const char *nome;
        double kgOlio, molenda;
        // Expected custody and own oil after the deletion, not starting values.
        double deposito, proprio;
        bool dataVuota;
    };
    // Both lots bought 100 kg. In the first, own oil goes from 100 to 0 and the discharge date is
    // cleared. In the second it goes from 120 to 20, the fee remains and the date stays.
    const Caso casi[] = {{"all the oil bought", 100, 0, 100, 0, true},
                         {"oil beside the fee", 120, 20, 100, 20, false}};
    for (const auto &c : casi) {
        SCOPED_TRACE(c.nome);
        a.db().execute(QStringLiteral("DELETE FROM RicevuteAcquistoOlio"));
        a.db().execute(QStringLiteral("DELETE FROM Movimenti_Scarico"));
        lotto(c.kgOlio, c.molenda, 100, 0, 100 + c.molenda, "SCARICATO", 100);
        // Number 3 is stored in the receipts series beforehand, so the last check of the loop
        // looks at a number that had been taken.
        Progressivi::memorizza(a.db(), AcquistoOlio::numerazione.serieRicevute(a.db()),
                               {QDate(2024, 11, 18), 3, false}, [](qint32) {});
        const auto e = AcquistoOlioArchivi::eliminaRicevuta(a.db(), 1);
        ASSERT_TRUE(e.ok) << e.messaggio.toStdString();
        EXPECT_EQ(stato(), std::make_tuple(c.deposito, 0.0, c.proprio, QStringLiteral("MOLITO"),
                                           c.dataVuota));
        // The lot's receipt number reads 0, as the lot's readers expect of a lot with none.
        const QVariant numero = a.valore(
            QStringLiteral("SELECT NRicevutaAcquistoOlio FROM Movimenti WHERE NMovimento = 1"));
        // A NULL would also convert to 0, so the null test is what tells a stored 0 from a missing
        // value.
        EXPECT_FALSE(numero.isNull());
        EXPECT_EQ(numero.toDouble(), 0.0);
        EXPECT_EQ(a.conta(QStringLiteral("RicevuteAcquistoOlio")), 0);
        // The withdrawal row sharing the identifier stays.
        EXPECT_EQ(a.conta(QStringLiteral("Movimenti_Scarico WHERE TipoDocumento = 'DDT'")), 1);
        EXPECT_EQ(a.conta(QStringLiteral("Movimenti_Scarico")), 1);
        // The number is free again.
        EXPECT_FALSE(Progressivi::documentoConNumero(
            a.db(), AcquistoOlio::numerazione.serieRicevute(a.db()), QDate(2024, 11, 18), 3));
    }
}

TEST_F(ArchiviOlioTest, ListedReceiptRefusedAndMissingLotDeletesTheReceiptOnly)
{
    lotto(100, 0, 100, 0, 100, "SCARICATO", 100);
    a.db().execute(QStringLiteral("INSERT INTO DocAcquisto (ID, TIPODOC, NDOC, DATADOC) VALUES "
                                  "(4, 'AUTOFATTURA', 9, '2024-11-25')"));
    // The attachment names a receipt by number, date and producer, with no receipt ID. All three
    // match receipt 1 here, so document 9 blocks both its deletion and its quantity change.
    a.db().execute(QStringLiteral("INSERT INTO DocAcquisto_Allegato (ID_DOC, NRicevuta, "
                                  "DataRicevuta, IDProduttore) VALUES (4, 3, '2024-11-18', 12)"));
    const QString rifiuto = QStringLiteral(
        "Ricevuta compresa nel documento N. 9 del 25/11/2024: eliminare prima il documento.");
    auto e = AcquistoOlioArchivi::eliminaRicevuta(a.db(), 1);
    EXPECT_FALSE(e.ok);
    EXPECT_EQ(e.messaggio, rifiuto);
    e = AcquistoOlioArchivi::modificaQuantita(a.db(), 1, QStringLiteral("60"));
    EXPECT_FALSE(e.ok);
    EXPECT_EQ(e.messaggio, rifiuto);
    EXPECT_EQ(a.conta(QStringLiteral("RicevuteAcquistoOlio WHERE QUANTITA = 100")), 1);

    // Another producer's receipt of the same number is no reason to refuse; a receipt whose lot
    // is gone is deleted alone.
    a.db().execute(QStringLiteral("UPDATE DocAcquisto_Allegato SET IDProduttore = 14"));
    a.db().execute(QStringLiteral("UPDATE RicevuteAcquistoOlio SET IDMovimento = 99"));
    e = AcquistoOlioArchivi::eliminaRicevuta(a.db(), 1);
    EXPECT_TRUE(e.ok);
    EXPECT_EQ(a.conta(QStringLiteral("RicevuteAcquistoOlio")), 0);
    // Lot 1 keeps its 100 kg bought and both oil-out rows remain, even the one of the deleted
    // receipt: without its lot, only the receipt row goes.
    EXPECT_EQ(stato(), std::make_tuple(0.0, 100.0, 100.0, QStringLiteral("SCARICATO"), false));
    EXPECT_EQ(a.conta(QStringLiteral("Movimenti_Scarico")), 2);
}

// A change of d kg adds d to bought oil, own oil, the receipt and its oil-out row, and takes d
// from custody. A rise larger than the custody is refused whole, and the state follows the custody
// left.
TEST_F(ArchiviOlioTest, QuantityChangeMovesLotRowAndReceiptTogether)
{
    struct Caso
    {
        const char *nome;
        double deposito;
        const char *risposta;
        // False with a null message means the answer was ignored without an error, as for an
        // unchanged, empty or negative quantity.
        bool ok;
        const char *messaggio;
        double depositoDopo, acquistato, proprio;
        const char *statoDopo;
        double quantita;
    };
    // From 100 kg, a rise to 150 needs 50: with 40 in custody it fails, with 50 it leaves 0 and
    // the state SCARICATO. Text is read up to the first character that is not part of a number, so
    // "61,5" gives 61 and custody 39. Halves go to the even number: 60.5 becomes 60 and 61.5
    // becomes 62.
    const Caso casi[] = {
        {"rise beyond custody", 40, "150", false,
         "Quantità Inserita non presente in C/Deposito.Modifica non apportata", 40, 100, 110,
         "MOLITO", 100},
        {"rise taking all custody", 50, "150", true, nullptr, 0, 150, 160, "SCARICATO", 150},
        {"decrease", 0, "60", true, nullptr, 40, 60, 70, "MOLITO", 60},
        {"leading number, halves to even", 0, "60.5 kg", true, nullptr, 40, 60, 70, "MOLITO", 60},
        {"decimal comma ends the number", 0, "61,5", true, nullptr, 39, 61, 71, "MOLITO", 61},
        {"half up to even", 0, "61.5", true, nullptr, 38, 62, 72, "MOLITO", 62},
        {"unchanged", 0, "100", false, nullptr, 0, 100, 110, "MOLITO", 100},
        {"empty", 0, "", false, nullptr, 0, 100, 110, "MOLITO", 100},
        {"negative", 0, "-5", false, nullptr, 0, 100, 110, "MOLITO", 100},
    };
    for (const auto &c : casi) {
        SCOPED_TRACE(c.nome);
        a.db().execute(QStringLiteral("DELETE FROM RicevuteAcquistoOlio"));
        a.db().execute(QStringLiteral("DELETE FROM Movimenti_Scarico"));
        // Own oil is the 100 kg bought plus the fee of 10. The ignored answers start from custody
        // 0 with state MOLITO and must still end so, which shows that the state is not
        // recalculated when nothing changes.
        lotto(210, 10, 100, c.deposito, 110, "MOLITO", 100);
        const auto e =
            AcquistoOlioArchivi::modificaQuantita(a.db(), 1, QString::fromUtf8(c.risposta));
        EXPECT_EQ(e.ok, c.ok);
        EXPECT_EQ(e.messaggio, c.messaggio ? QString::fromUtf8(c.messaggio) : QString());
        const auto [deposito, acquistato, proprio, st, vuota] = stato();
        EXPECT_DOUBLE_EQ(deposito, c.depositoDopo);
        EXPECT_DOUBLE_EQ(acquistato, c.acquistato);
        EXPECT_DOUBLE_EQ(proprio, c.proprio);
        EXPECT_EQ(st, QString::fromUtf8(c.statoDopo));
        // The date survives in all these cases, unlike a deletion that brings own oil down to
        // zero.
        EXPECT_FALSE(vuota);
        EXPECT_DOUBLE_EQ(
            a.valore(QStringLiteral("SELECT QUANTITA FROM RicevuteAcquistoOlio")).toDouble(),
            c.quantita);
        EXPECT_DOUBLE_EQ(a.valore(QStringLiteral("SELECT Olio FROM Movimenti_Scarico WHERE "
                                                 "TipoDocumento = 'RICEVUTA'"))
                             .toDouble(),
                         c.quantita);
        EXPECT_DOUBLE_EQ(a.valore(QStringLiteral("SELECT Olio FROM Movimenti_Scarico WHERE "
                                                 "TipoDocumento = 'DDT'"))
                             .toDouble(),
                         7);
    }
}

TEST_F(ArchiviOlioTest, QuantityChangeWithoutItsLotChangesNothing)
{
    // Custody of 50 would cover the rise from 100 to 120, so the refusal can come only from the
    // missing lot. A deletion goes ahead in that situation; a quantity change does not.
    lotto(100, 0, 100, 50, 100, "MOLITO", 100);
    a.db().execute(QStringLiteral("UPDATE RicevuteAcquistoOlio SET IDMovimento = 2"));
    a.db().execute(QStringLiteral("DELETE FROM Movimenti WHERE NMovimento = 2"));
    const auto e = AcquistoOlioArchivi::modificaQuantita(a.db(), 1, QStringLiteral("120"));
    EXPECT_FALSE(e.ok);
    EXPECT_EQ(e.messaggio, AcquistoOlioArchivi::MessaggioLottoAssente);
    EXPECT_EQ(stato(), std::make_tuple(50.0, 100.0, 100.0, QStringLiteral("MOLITO"), false));
    EXPECT_EQ(a.conta(QStringLiteral("RicevuteAcquistoOlio WHERE QUANTITA = 100")), 1);
}

TEST_F(ArchiviOlioTest, OpenerArgumentFindsTheReceiptOfThatLot)
{
    // Receipts 1 and 2 share number 3 but belong to different lots and years, so the number alone
    // is ambiguous.
    a.db().execute(QStringLiteral(
        "INSERT INTO RicevuteAcquistoOlio (ID, NRicevuta, Data, IDPRODUTTORE, IDMovimento) VALUES "
        "(1, 3, '2024-11-18', 12, 1), (2, 3, '2025-01-10', 14, 2), (3, 4, '2024-11-19', 12, 1)"));
    // The lookup returns a rowid while the cases name the ID column, so the expected value is
    // translated first.
    auto rowid = [&](qint64 id) {
        return a.valore(QStringLiteral("SELECT rowid FROM RicevuteAcquistoOlio WHERE ID = ?"), {id})
            .toLongLong();
    };
    struct Caso
    {
        const char *argomento;
        qint64 id; // 0: none
    };
    // The argument is the number, then optionally a semicolon and the lot. "3" alone finds receipt
    // 2, the later of the two, and spaces around the parts are ignored. A lot that is unknown or
    // unreadable gives no result rather than falling back to the number.
    const Caso casi[] = {{"3;1", 1}, {"3;2", 2}, {"3", 2},   {" 4 ; 1 ", 3}, {"3;7", 0},
                         {"9", 0},   {"", 0},    {"x;1", 0}, {"3;x", 0}};
    for (const auto &c : casi) {
        SCOPED_TRACE(c.argomento);
        const auto r =
            AcquistoOlioArchivi::ricevutaDaArgomento(a.db(), QString::fromUtf8(c.argomento));
        EXPECT_EQ(r.value_or(0), c.id ? rowid(c.id) : 0);
    }
    // The reverse direction: the argument is built from number and lot, with the number trimmed.
    EXPECT_EQ(AcquistoOlioArchivi::argomentoRicevuta(QStringLiteral(" 3"), 1),
              QStringLiteral("3;1"));
}

// The archive's totals by the print's rule, with the documented examples.
TEST_F(ArchiviOlioTest, DocumentTotalsFollowThePrintsRule)
{
    using R = AcquistoOlioArchivi::RigaDocumento;
    struct Caso
    {
        const char *nome;
        std::array<R, 3> righe;
        double imponibile, iva, totale;
    };
    // Here a decimal comma is accepted: 120 × 4,25 = 510, plus 4% = 20.4. A net of 0.125 rounds to
    // 0.12. With two rates, 200 + 15 = 215 and 8 + 3.3 = 11.3, while the row with an unreadable
    // quantity adds nothing, like the empty rows.
    const Caso casi[] = {
        {"one row", {R{120, "4,25", "4"}, R{}, R{}}, 510, 20.4, 530.4},
        {"half to even", {R{1, "0,125", 0}, R{}, R{}}, 0.12, 0, 0.12},
        {"three rows, two rates",
         {R{"100", "2", "4"}, R{"10", "1,5", "22"}, R{"not a number", "3", "4"}},
         215,
         11.3,
         226.3},
    };
    for (const auto &c : casi) {
        SCOPED_TRACE(c.nome);
        const auto t = AcquistoOlioArchivi::totaliDocumento(c.righe);
        EXPECT_DOUBLE_EQ(t.totImponibile, c.imponibile);
        EXPECT_DOUBLE_EQ(t.totIva, c.iva);
        EXPECT_DOUBLE_EQ(t.totDocumento, c.totale);
    }
}

// Deleting a document made from receipts frees exactly the receipts it listed and releases its
// number; deleting one that bought a lot's oil gives the oil back and removes only its row.
TEST_F(ArchiviOlioTest, DocumentDeletionFreesItsReceiptsAndGivesTheLotsOilBack)
{
    // All four start as invoiced. Receipt 3 repeats the number and date of receipt 1 for another
    // producer, and receipt 4 is listed by document 5, so neither may be freed with document 6.
    a.db().execute(QStringLiteral(
        "INSERT INTO RicevuteAcquistoOlio (ID, NRicevuta, Data, IDPRODUTTORE, Fatturata) VALUES "
        "(1, 3, '2024-11-18', 12, 1), (2, 4, '2024-11-19', 12, 1), "
        "(3, 3, '2024-11-18', 14, 1), (4, 5, '2024-11-20', 12, 1)"));
    a.db().execute(QStringLiteral("INSERT INTO DocAcquisto (ID, TIPODOC, NDOC, DATADOC, "
                                  "IDPRODUTTORE) VALUES (6, 'AUTOFATTURA', 2, '2024-11-25', 12)"));
    a.db().execute(QStringLiteral(
        "INSERT INTO DocAcquisto_Allegato (ID_DOC, NRicevuta, DataRicevuta, IDProduttore) VALUES "
        "(6, 3, '2024-11-18', 12), (6, 4, '2024-11-19', 12), (5, 5, '2024-11-20', 12)"));
    Progressivi::memorizza(a.db(), AcquistoOlio::numerazione.serieAutofatture(a.db()),
                           {QDate(2024, 11, 25), 2, false}, [](qint32) {});
    // The document is passed by rowid, not by its ID column, hence the lookup.
    AcquistoOlioArchivi::eliminaDocumento(
        a.db(),
        a.valore(QStringLiteral("SELECT rowid FROM DocAcquisto WHERE ID = 6")).toLongLong());
    EXPECT_EQ(a.conta(QStringLiteral("DocAcquisto")), 0);
    EXPECT_EQ(a.conta(QStringLiteral("DocAcquisto_Allegato")), 1);
    // The two counts work together: exactly two receipts are free, and they are 1 and 2.
    EXPECT_EQ(a.conta(QStringLiteral("RicevuteAcquistoOlio WHERE Fatturata = 0")), 2);
    EXPECT_EQ(a.conta(QStringLiteral("RicevuteAcquistoOlio WHERE Fatturata = 0 AND ID IN (1, 2)")),
              2);
    EXPECT_FALSE(Progressivi::documentoConNumero(
        a.db(), AcquistoOlio::numerazione.serieAutofatture(a.db()), QDate(2024, 11, 25), 2));

    // A self-invoice of 300 kg bought on lot 1, beside a withdrawal row sharing its ID.
    MessaggiScriptati m;
    AcquistoOlio::Acquisto x;
    x.nMovimento = 1;
    x.tipo = AcquistoOlio::Autofattura;
    // The number is taken from the proposal and also entered as the typed text, so the two agree
    // when the purchase is saved.
    x.proposto = AcquistoOlio::numerazione.proponi(a.db(), x.tipo);
    x.numero = QString::number(*x.proposto);
    x.data = QStringLiteral("18/11/2024");
    x.quantita = QStringLiteral("300");
    x.tipoOlioNome = QStringLiteral("EXTRAVERGINE");
    x.tipoOlio = 1;
    x.prezzo = QStringLiteral("3,20");
    x.iva = QStringLiteral("4");
    const auto e = AcquistoOlio::salva(a.db(), x, 1, ContestoParametri::corrente(), m);
    ASSERT_TRUE(e.ok) << e.messaggio.toStdString();
    a.db().execute(QStringLiteral("INSERT INTO Movimenti_Scarico (NMovimento, Olio, DocumentoID, "
                                  "TipoDocumento) VALUES (1, 7, ?, 'DDT')"),
                   {e.id});
    // This test leaves the lot as the shared archive set it up: buying 300 kg lowers custody from
    // 1250 to 950, and the deletion below must bring back 1250.
    EXPECT_EQ(std::get<0>(stato()), 950);
    AcquistoOlioArchivi::eliminaDocumento(
        a.db(), a.valore(QStringLiteral("SELECT rowid FROM DocAcquisto WHERE ID = ?"), {e.id})
                    .toLongLong());
    const auto [deposito, acquistato, proprio, st, vuota] = stato();
    EXPECT_DOUBLE_EQ(deposito, 1250);
    EXPECT_DOUBLE_EQ(acquistato, 0);
    EXPECT_DOUBLE_EQ(proprio, 150);
    EXPECT_EQ(st, QStringLiteral("MOLITO"));
    EXPECT_EQ(a.conta(QStringLiteral("Movimenti_Scarico")), 1);
    EXPECT_EQ(a.conta(QStringLiteral("Movimenti_Scarico WHERE TipoDocumento = 'DDT'")), 1);
}

// A corrected receipt number carries the lot's reference and the oil-out row with it.
TEST_F(ArchiviOlioTest, CorrectedNumberFollowsOnTheLotAndItsRow)
{
    lotto(100, 0, 100, 0, 100, "SCARICATO", 100);
    // The last two arguments are the old and the new number. The withdrawal row also has number 3
    // and document 1, yet keeps its number because its type differs.
    AcquistoOlioArchivi::numeroCorretto(a.db(), AcquistoOlio::Ricevuta, 1, 1, 3, 8);
    EXPECT_EQ(a.valore(QStringLiteral("SELECT NRicevutaAcquistoOlio FROM Movimenti WHERE "
                                      "NMovimento = 1"))
                  .toString(),
              QStringLiteral("8"));
    EXPECT_EQ(a.conta(QStringLiteral("Movimenti_Scarico WHERE TipoDocumento = 'RICEVUTA' AND "
                                     "NDDT = 8")),
              1);
    EXPECT_EQ(a.conta(QStringLiteral("Movimenti_Scarico WHERE TipoDocumento = 'DDT' AND NDDT = 3")),
              1);
}

} // namespace
