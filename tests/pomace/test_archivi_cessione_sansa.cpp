// The archives of the hand-over documents and of the producers' receipts: own kinds, totals
// as printed, correction checks, numbers released, lots freed in one transaction, the range
// reprint and the print form by kind.
#include "ArchivioSansa.h"

#include "foundation/db/DbError.h"
#include "foundation/numbering/Progressivi.h"
#include "pomace/ArchivioCessioneSansa.h"
#include "pomace/ArchivioRicevuteProduttori.h"
#include "pomace/CessioneSansa.h"

#include <gtest/gtest.h>

namespace {

using CessioneSansa::Tipo;
using Archivio = ArchivioCessioneSansa::Archivio;

// Builds a document as the window's boxes hold it, in text with decimal commas, with its first row
// filled. Number, date and producer are valid for season 2024/2025 and for the fixture's registry,
// so a test can spoil one field and know which one caused the refusal.
ArchivioCessioneSansa::Testi riga1(Tipo tipo, const QString &quantita, const QString &prezzo,
                                   const QString &aliquota)
{
    ArchivioCessioneSansa::Testi t;
    t.tipo = tipo;
    t.numero = QStringLiteral("1");
    t.data = QStringLiteral("10/11/2024");
    t.codice = QStringLiteral("7");
    t.righe[0] = {QStringLiteral("SANSA"), quantita, prezzo, aliquota};
    return t;
}

// Gives each test an archive with no hand-over documents or receipts and with producer 7
// registered. The helpers write through the numbering where the kind needs it, so the tests can
// check both the rows and the numbers left behind by a correction or a deletion.
class ArchiviCessione : public ::testing::Test
{
protected:
    ArchiviCessione()
    {
        a.db().execute(QStringLiteral("DELETE FROM DocCessioneSansa"));
        a.db().execute(QStringLiteral("DELETE FROM RicevuteProduttori"));
        a.produttore(7, QStringLiteral("ROSSI"), QStringLiteral("ANNA"));
    }
    // A document stored as the runs store it; a self-invoice's number registered.
    qint64 documento(Tipo tipo, qint32 numero, const QDate &data, double imponibile = 10)
    {
        // The stored totals are set apart from the row: `imponibile`, 1 of VAT and their sum.
        // Lists and footers can then be checked against known figures, 10, 1 and 11 by default.
        CessioneSansa::Documento d;
        d.tipo = tipo;
        d.numero = numero;
        d.data = data;
        d.produttore = 7;
        d.righe[0] = {true, 100, QStringLiteral("SANSA"), 0.1, 10.0};
        d.totImponibile = imponibile;
        d.totIva = 1;
        d.totDoc = imponibile + 1;
        // The self-invoice's number is registered by memorizza, which calls back to write the row;
        // a receipt form or a producer's invoice has nothing to register.
        if (tipo == Tipo::Autofattura)
            Progressivi::memorizza(a.db(), CessioneSansa::serie(a.db()),
                                   {data, numero, true, false},
                                   [&](qint32) { CessioneSansa::scrivi(a.db(), d); });
        else
            CessioneSansa::scrivi(a.db(), d);
        // SQLite gives a new row a rowid one above the highest in the table, so right after the
        // insert the maximum is this document's. The archive functions identify documents by that
        // rowid.
        return a.valore(QStringLiteral("SELECT MAX(rowid) FROM DocCessioneSansa")).toLongLong();
    }
    // Shared by the tests that add receipts and those that look for a released number, so both ask
    // the same series.
    Progressivi::Serie serieRicevute()
    {
        return Progressivi::serieDocumento(a.db(), Progressivi::Famiglia::RicevutaAcquisto,
                                           QStringLiteral("RicevuteProduttori"));
    }
    // Inserts the receipt from inside memorizza, so that number and row exist together. `id` and
    // `numero` are given separately because lots refer to the ID, while a search from the window
    // goes by number.
    void ricevuta(qint64 id, qint32 numero, const QDate &data)
    {
        Progressivi::memorizza(a.db(), serieRicevute(), {data, numero, true, false}, [&](qint32) {
            a.db().execute(QStringLiteral("INSERT INTO RicevuteProduttori (ID, NRicevuta, Data, "
                                          "CodProduttore, Quantita1, Descrizione1, Prezzo1, "
                                          "Aliquota1) VALUES (?, ?, ?, 7, 100, 'SANSA', 0.1, "
                                          "'0')"),
                           {id, numero, data});
        });
    }
    ArchivioSansa a;
};

// The figures each kind prints, stored as such: prices without VAT, prices including VAT
// (divided by one plus each row's own rate), halves to even, three-decimal prices, and the
// receipt form and producer's invoice whatever the season's flag says.
TEST(ArchivioCessioneSansaRegole, TotaliComeInStampa)
{
    // `ivaInclusa` is the season's setting as passed in; the kind of document may overrule it, and
    // the last two cases check that.
    struct Caso
    {
        const char *nome;
        ArchivioCessioneSansa::Testi testi;
        bool ivaInclusa;
        double imponibile, iva, totale;
    };
    // Two rows with different rates, prices including VAT: 100 x 1,22 holds 100 plus 22, and 100 x
    // 1,10 holds 100 plus 10. The result is 200 + 32 = 232; taking one rate for both rows would
    // miss it.
    auto dueRighe = riga1(Tipo::Autofattura, QStringLiteral("100"), QStringLiteral("1,22"),
                          QStringLiteral("22"));
    dueRighe.righe[1] = {QStringLiteral("OLIO"), QStringLiteral("100"), QStringLiteral("1,10"),
                         QStringLiteral("10")};
    // In "mezzo al pari" 0,125 becomes 0,12, where rounding halves up would give 0,13. The last
    // two cases use the same row, 100 x 1,10 at 10%: on a receipt form it is 110 with VAT inside,
    // so 100 + 10, while on a producer's invoice VAT comes on top, 110 + 11 = 121. Each is run
    // with the setting that says the opposite.
    const Caso casi[] = {
        {"senza IVA",
         riga1(Tipo::Autofattura, QStringLiteral("150"), QStringLiteral("0,35"),
               QStringLiteral("22")),
         false, 52.5, 11.55, 64.05},
        {"IVA inclusa per riga", dueRighe, true, 200, 32, 232},
        {"mezzo al pari",
         riga1(Tipo::Autofattura, QStringLiteral("1"), QStringLiteral("0,125"),
               QStringLiteral("0")),
         false, 0.12, 0, 0.12},
        {"tre decimali",
         riga1(Tipo::Autofattura, QStringLiteral("1000"), QStringLiteral("0,038"),
               QStringLiteral("10")),
         false, 38, 3.8, 41.8},
        {"ricevuta sempre IVA inclusa",
         riga1(Tipo::Ricevuta, QStringLiteral("100"), QStringLiteral("1,10"), QStringLiteral("10")),
         false, 100, 10, 110},
        {"fattura mai IVA inclusa",
         riga1(Tipo::Fattura, QStringLiteral("100"), QStringLiteral("1,10"), QStringLiteral("10")),
         true, 110, 11, 121},
    };
    for (const Caso &c : casi) {
        // Names the case in a failure message, as the checks below are shared by the whole table.
        SCOPED_TRACE(c.nome);
        const auto d = ArchivioCessioneSansa::documento(c.testi, c.ivaInclusa);
        EXPECT_DOUBLE_EQ(d.totImponibile, c.imponibile);
        EXPECT_DOUBLE_EQ(d.totIva, c.iva);
        EXPECT_DOUBLE_EQ(d.totDoc, c.totale);
    }
}

// The range reprint: the current only, up to the final number, stopping before a higher one,
// a final number written "08", and refusals.
TEST(ArchivioCessioneSansaRegole, IntervalloDiStampa)
{
    // The list starts at the current document. Number 7 is missing, so a final number that falls
    // in a gap can be tried.
    const std::vector<qint32> numeri{5, 6, 8, 9};
    struct Caso
    {
        const char *finale;
        int quante;
        bool errore;
    };
    // With "7" the range takes 5 and 6 and stops before 8, so 2; "100" runs to the end of the
    // list, so 4. "4" is refused because it comes before the current number 5, and "8,5" because
    // it is not whole.
    const Caso casi[] = {{"5", 1, false},   {"8", 3, false}, {"7", 2, false}, {"08", 3, false},
                         {"100", 4, false}, {"x", 0, true},  {"4", 0, true},  {"8,5", 0, true}};
    for (const Caso &c : casi) {
        SCOPED_TRACE(c.finale);
        const auto r = ArchivioCessioneSansa::intervallo(numeri, QString::fromLatin1(c.finale));
        // A refusal pairs the message with a count of 0, and an accepted range has an empty
        // message.
        EXPECT_EQ(r.quante, c.quante);
        EXPECT_EQ(r.errore,
                  c.errore ? QStringLiteral("Numero Autofattura Finale non valido!") : QString());
    }
}

// Each archive keeps to its own kinds, in date and number order; the list's footers count
// and total the same documents.
TEST_F(ArchiviCessione, ProprieSpecieInElencoEListaTotali)
{
    // The documents are entered out of date order, so an archive that merely followed the order of
    // entry would fail the comparisons below.
    const qint64 r0 = documento(Tipo::Ricevuta, 0, QDate(2024, 11, 15));
    const qint64 a1 = documento(Tipo::Autofattura, 1, QDate(2024, 11, 10));
    const qint64 a2 = documento(Tipo::Autofattura, 2, QDate(2024, 11, 20));
    const qint64 f4 = documento(Tipo::Fattura, 4, QDate(2024, 11, 12), 50);
    const qint64 f0 = documento(Tipo::Fattura, 0, QDate(2024, 11, 11), 50);
    EXPECT_EQ(ArchivioCessioneSansa::elenco(a.db(), Archivio::Autofatture),
              (std::vector<qint64>{a1, r0, a2}));
    EXPECT_EQ(ArchivioCessioneSansa::elenco(a.db(), Archivio::Fatture),
              (std::vector<qint64>{f0, f4}));
    // Number 4 exists, but as a producer's invoice: the search in the self-invoices must not reach
    // across to it.
    EXPECT_EQ(ArchivioCessioneSansa::perNumero(a.db(), Archivio::Autofatture, 4), std::nullopt);
    EXPECT_EQ(ArchivioCessioneSansa::perNumero(a.db(), Archivio::Fatture, 4), f4);

    const auto autofatture = ArchivioCessioneSansa::lista(a.db(), Archivio::Autofatture);
    // Three documents at 10 + 1 = 11 each give 30,00, 3,00 and 33,00. The invoices, at 50 each,
    // would show at once if they were added in.
    EXPECT_EQ(autofatture.piedi, (QStringList{QStringLiteral("Tot Doc :"), QStringLiteral("3"),
                                              QString(), QStringLiteral("30,00"),
                                              QStringLiteral("3,00"), QStringLiteral("33,00")}));
    // The list's SQL is run inside a counting query, so it has to stand as a complete SELECT with
    // no parameters left to bind.
    EXPECT_EQ(
        a.conta(QStringLiteral("SELECT COUNT(*) FROM (") + autofatture.sql + QLatin1Char(')')), 3);
    const auto fatture = ArchivioCessioneSansa::lista(a.db(), Archivio::Fatture);
    EXPECT_EQ(fatture.piedi.value(1), QStringLiteral("2"));
    EXPECT_EQ(fatture.piedi.value(3), QStringLiteral("100,00"));
    EXPECT_EQ(a.conta(QStringLiteral("SELECT COUNT(*) FROM (") + fatture.sql + QLatin1Char(')')),
              2);
}

// The self-invoices' list and footers, read from the index of those documents alone: every
// self-invoice and receipt form whatever the case of its kind, by date, number and then entry
// order (two receipt forms numbered 0 on one day, the later one to a lower producer code, which
// the index holds first), a producer missing from the registry named empty, one registered twice
// listed twice, a document without totals; neither an invoice nor a document without a kind.
TEST_F(ArchiviCessione, ListaAutofattureNellOrdineDiDataNumeroEInserimento)
{
    // Producer 9 is registered twice on purpose: the list joins documents to the registry, so his
    // document appears on two rows. Producer 55, used below, is not registered.
    a.produttore(3, QStringLiteral("BIANCHI"), QStringLiteral("LUCA"));
    a.produttore(9, QStringLiteral("VERDI"), QStringLiteral("ADA"));
    a.produttore(9, QStringLiteral("VERDI"), QStringLiteral("ADA"));
    struct Documento
    {
        // The kind and the taxable amount are variants so that a case can store NULL in them.
        QVariant tipo;
        qint32 numero;
        QDate data;
        qint64 produttore;
        QVariant imponibile;
    };
    // The two receipt forms of 15 November share date and number; the first entered belongs to
    // producer 7, the second to 3. The invoice and the document without a kind carry 1000 each, so
    // that counting either by mistake would spoil the footers.
    const Documento documenti[] = {
        {QStringLiteral("RICEVUTA"), 0, QDate(2024, 11, 15), 7, 10.0},
        {QStringLiteral("AUTOFATTURA"), 2, QDate(2024, 11, 10), 9, 20.0},
        {QStringLiteral("autofattura"), 1, QDate(2024, 11, 10), 3, 30.0},
        {QStringLiteral("Ricevuta"), 0, QDate(2024, 11, 15), 3, 40.0},
        {QStringLiteral("FATTURA"), 1, QDate(2024, 11, 1), 7, 1000.0},
        {QVariant(), 5, QDate(2024, 11, 1), 7, 1000.0},
        {QStringLiteral("AUTOFATTURA"), 3, QDate(2024, 11, 12), 55, QVariant()},
    };
    // The rows are inserted directly, since the fixture's helper takes a kind from the enumeration
    // and could not write "autofattura" in small letters or no kind. VAT is a tenth of the taxable
    // amount; a case without an amount stores NULL in all three totals.
    for (const Documento &d : documenti) {
        const bool totali = !d.imponibile.isNull();
        a.db().execute(QStringLiteral("INSERT INTO DocCessioneSansa (TIPODOC, NDOC, DATADOC, "
                                      "ProduttoreID, TotImponibile, TotIVA, TotDoc) VALUES (?, ?, "
                                      "?, ?, ?, ?, ?)"),
                       {d.tipo, d.numero, d.data, d.produttore, d.imponibile,
                        totali ? QVariant(d.imponibile.toDouble() / 10) : QVariant(),
                        totali ? QVariant(d.imponibile.toDouble() * 1.1) : QVariant()});
    }

    // Read from the list's own index, and the same from an archive that lacks it.
    for (const bool conIndice : {true, false}) {
        SCOPED_TRACE(conIndice ? "with its index" : "without its index");
        // The index is dropped on the second pass and not restored, so the pass that needs it must
        // come first. Equal results prove that the order comes from the query itself and not from
        // the way the index is read.
        if (!conIndice)
            a.db().execute(QStringLiteral("DROP INDEX IX_DocCessioneSansa_ListaAutofatture"));
        const auto l = ArchivioCessioneSansa::lista(a.db(), Archivio::Autofatture);
        QStringList righe;
        db::Statement st = a.db().query(l.sql);
        while (st.next())
            righe << QStringLiteral("%1 %2 %3 %4")
                         .arg(st.value(QStringLiteral("DataDoc")).toDate().toString(Qt::ISODate),
                              st.value(QStringLiteral("NDoc")).toString(),
                              st.value(QStringLiteral("Produttore")).toString(),
                              st.value(QStringLiteral("TotImponibile")).toString());
        // Producer 9's document takes two lines, the unregistered producer's has an empty name and
        // no amount, and on 15 November ROSSI stays ahead of BIANCHI because his form was entered
        // first, despite the higher code.
        EXPECT_EQ(righe.join(QLatin1Char('\n')).toStdString(), "2024-11-10 1 BIANCHI LUCA 30\n"
                                                               "2024-11-10 2 VERDI ADA 20\n"
                                                               "2024-11-10 2 VERDI ADA 20\n"
                                                               "2024-11-12 3  \n"
                                                               "2024-11-15 0 ROSSI ANNA 10\n"
                                                               "2024-11-15 0 BIANCHI LUCA 40");
        // Five documents are counted although six rows are listed: the footers must not add
        // producer 9's document twice. The taxable amounts are 10 + 20 + 30 + 40 = 100, and the
        // document without totals adds nothing.
        EXPECT_EQ(l.piedi, (QStringList{QStringLiteral("Tot Doc :"), QStringLiteral("5"), QString(),
                                        QStringLiteral("100,00"), QStringLiteral("10,00"),
                                        QStringLiteral("110,00")}));
    }
}

// Every refusal of a correction, in order, and what passes.
TEST_F(ArchiviCessione, CorrezioniRifiutate)
{
    struct Caso
    {
        const char *nome;
        Archivio archivio;
        // Changes one thing in texts that are otherwise valid; `campo` is the column the refusal
        // must name, empty when the correction passes.
        std::function<void(ArchivioCessioneSansa::Testi &)> cambia;
        QString campo;
    };
    const Caso casi[] = {
        {"autofattura valida", Archivio::Autofatture, [](auto &) {}, QString()},
        {"autofattura numero 0", Archivio::Autofatture,
         [](auto &t) { t.numero = QStringLiteral("0"); }, QStringLiteral("NDOC")},
        {"autofattura numero con decimali", Archivio::Autofatture,
         [](auto &t) { t.numero = QStringLiteral("1,5"); }, QStringLiteral("NDOC")},
        {"ricevuta con numero", Archivio::Autofatture,
         [](auto &t) {
             // The receipt form has no number of its own, so 3 is refused here while 0, in the
             // next case, passes; for a self-invoice it is the other way round.
             t.tipo = Tipo::Ricevuta;
             t.numero = QStringLiteral("3");
         },
         QStringLiteral("NDOC")},
        {"ricevuta senza numero", Archivio::Autofatture,
         [](auto &t) {
             t.tipo = Tipo::Ricevuta;
             t.numero = QStringLiteral("0");
         },
         QString()},
        {"fattura del produttore senza numero", Archivio::Fatture,
         [](auto &t) {
             // A producer's invoice may be stored before its number is known, with 0 in its place;
             // a number given must still be whole, so "A12" is refused.
             t.tipo = Tipo::Fattura;
             t.numero = QStringLiteral("0");
         },
         QString()},
        {"fattura numero non intero", Archivio::Fatture,
         [](auto &t) {
             t.tipo = Tipo::Fattura;
             t.numero = QStringLiteral("A12");
         },
         QStringLiteral("NDOC")},
        {"data fuori campagna", Archivio::Autofatture,
         [](auto &t) { t.data = QStringLiteral("10/11/2023"); }, QStringLiteral("DATADOC")},
        {"data impossibile", Archivio::Autofatture,
         [](auto &t) { t.data = QStringLiteral("31/02/2024"); }, QStringLiteral("DATADOC")},
        {"codice non numero", Archivio::Autofatture,
         [](auto &t) { t.codice = QStringLiteral("X"); }, QStringLiteral("ProduttoreID")},
        {"produttore inesistente", Archivio::Autofatture,
         [](auto &t) { t.codice = QStringLiteral("99"); }, QStringLiteral("ProduttoreID")},
        {"quantità non numero", Archivio::Autofatture,
         [](auto &t) { t.righe[1].quantita = QStringLiteral("dieci"); },
         QStringLiteral("Quantita2")},
        {"prezzo non numero", Archivio::Autofatture,
         [](auto &t) {
             // Rows count from 0 in the texts and from 1 in the column names, so the fault in
             // righe[2] is reported as PrezzoU3. The VAT rate of the first row is reported as
             // plain IVA, without a number.
             t.righe[2] = {{}, QStringLiteral("1"), QStringLiteral("x"), {}};
         },
         QStringLiteral("PrezzoU3")},
        {"aliquota non numero", Archivio::Autofatture,
         [](auto &t) { t.righe[0].aliquota = QStringLiteral("iva"); }, QStringLiteral("IVA")},
    };
    for (const Caso &c : casi) {
        SCOPED_TRACE(c.nome);
        // The texts are built afresh for each case, so one case's change does not carry over to
        // the next.
        auto t = riga1(Tipo::Autofattura, QStringLiteral("100"), QStringLiteral("0,1"),
                       QStringLiteral("10"));
        c.cambia(t);
        const auto r =
            ArchivioCessioneSansa::controlla(a.db(), c.archivio, t, QStringLiteral("2024/2025"));
        EXPECT_EQ(r.campo, c.campo);
        // Message and field go together: a refusal has both and an accepted correction neither, so
        // a caller may test either one.
        EXPECT_EQ(r.messaggio.isEmpty(), c.campo.isEmpty());
    }
}

// A self-invoice's corrected number goes through its series (a taken one refused); the
// producer's invoice keeps his number outside the mill's numbering.
TEST_F(ArchiviCessione, CorrezioneDelNumero)
{
    documento(Tipo::Autofattura, 1, QDate(2024, 11, 10));
    const qint64 seconda = documento(Tipo::Autofattura, 2, QDate(2024, 11, 12));
    // Counts how often the row is really written, which shows that a refused number stops before
    // the callback.
    int scritture = 0;
    auto scrivi = [&](qint32 n) {
        ++scritture;
        a.db().execute(QStringLiteral("UPDATE DocCessioneSansa SET NDOC = ? WHERE rowid = ?"),
                       {n, seconda});
    };
    // The corrections are made inside a transaction opened by the caller. Immediate mode takes
    // SQLite's write lock at the start, before the numbers are checked, so another connection
    // cannot take one in between.
    db::Transaction tx(a.db(), db::Database::TransactionMode::Immediate);
    // Number 2 asks to become 1, which the first self-invoice holds: it is refused and nothing is
    // written.
    EXPECT_FALSE(
        ArchivioCessioneSansa::registraCorrezione(
            a.db(), Tipo::Autofattura, {QDate(2024, 11, 12), 2, QDate(2024, 11, 12), 1}, scrivi)
            .memorizzato());
    EXPECT_EQ(scritture, 0);
    // Moving from 2 to 5 leaves 2, 3 and 4 unused. That gap is passed along with the request, and
    // the correction is then stored.
    EXPECT_TRUE(
        ArchivioCessioneSansa::registraCorrezione(
            a.db(), Tipo::Autofattura,
            {QDate(2024, 11, 12), 2, QDate(2024, 11, 12), 5, Progressivi::NumeriVuoti{{2, 4}}},
            scrivi)
            .memorizzato());
    // The same number 1 that was refused to the self-invoice passes for a producer's invoice,
    // because his numbers are not compared with the mill's series.
    EXPECT_TRUE(ArchivioCessioneSansa::registraCorrezione(
                    a.db(), Tipo::Fattura, {QDate(2024, 11, 12), 0, QDate(2024, 11, 12), 1}, scrivi)
                    .memorizzato());
    EXPECT_EQ(scritture, 2);
}

// Deleting a self-invoice releases its number; its lots stay marked. A producer's invoice
// takes nothing from the series.
TEST_F(ArchiviCessione, EliminaRilasciaIlNumeroELasciaISegni)
{
    // One lot, marked as taken by document 1. The mark is checked at the end, after the deletions.
    a.lotto(1, 100, QDate(2024, 11, 10), 7);
    a.db().execute(QStringLiteral("UPDATE Movimenti SET FATTURACESSIONESANSA = '1'"));
    documento(Tipo::Autofattura, 1, QDate(2024, 11, 10));
    const qint64 seconda = documento(Tipo::Autofattura, 2, QDate(2024, 11, 12));
    // The invoice has the same number and date as the second self-invoice, so confusing the two
    // kinds in the series would show up in the number proposed.
    const qint64 fattura = documento(Tipo::Fattura, 2, QDate(2024, 11, 12));
    EXPECT_TRUE(ArchivioCessioneSansa::elimina(a.db(), seconda));
    // A document already gone gives false rather than an error, so repeating a deletion does no
    // harm.
    EXPECT_FALSE(ArchivioCessioneSansa::elimina(a.db(), seconda));
    // With 2 released and 1 still in use, 2 is the next number again. Deleting the invoice
    // numbered 2 must leave this proposal as it is.
    EXPECT_EQ(CessioneSansa::proponiNumero(a.db()), 2);
    EXPECT_TRUE(ArchivioCessioneSansa::elimina(a.db(), fattura));
    EXPECT_EQ(CessioneSansa::proponiNumero(a.db()), 2);
    EXPECT_EQ(a.valore(QStringLiteral("SELECT FATTURACESSIONESANSA FROM Movimenti")).toString(),
              QStringLiteral("1"));
    EXPECT_EQ(a.conta(QStringLiteral("SELECT COUNT(*) FROM DocCessioneSansa")), 1);
}

// The print form follows the stored kind: no number on the receipt form, the producer's number
// with no series (empty for 0), the self-invoice's series unless it is "0"; a row with a
// description and no quantity prints its description; the stored headings print.
TEST_F(ArchiviCessione, StampaPerTipo)
{
    // `serie` is the setting for the season; `ndoc` and `seriedoc` are the texts expected on
    // paper, where the series includes its slash.
    struct Caso
    {
        const char *nome;
        Tipo tipo;
        qint32 numero;
        QString serie, ndoc, seriedoc;
    };
    const Caso casi[] = {
        {"autofattura con serie", Tipo::Autofattura, 3, QStringLiteral("A"), QStringLiteral("3"),
         QStringLiteral("/A")},
        {"autofattura serie 0", Tipo::Autofattura, 3, QStringLiteral("0"), QStringLiteral("3"),
         QString()},
        {"ricevuta", Tipo::Ricevuta, 0, QStringLiteral("A"), QString(), QString()},
        {"fattura numerata", Tipo::Fattura, 12, QStringLiteral("A"), QStringLiteral("12"),
         QString()},
        {"fattura senza numero", Tipo::Fattura, 0, QStringLiteral("A"), QString(), QString()},
    };
    for (const Caso &c : casi) {
        SCOPED_TRACE(c.nome);
        // Goes through the fixture's setter so that the settings are read again; a.parametri()
        // below then holds this case's series.
        a.imposta(QStringLiteral("Serie_AUTOCESSIONESANSA"), c.serie);
        auto t = riga1(c.tipo, QStringLiteral("100"), QStringLiteral("0,1"), QStringLiteral("10"));
        t.numero = QString::number(c.numero);
        // A row with a description alone: documento() must keep it although it adds nothing to the
        // totals, or it would be lost before printing.
        t.righe[2].descrizione = QStringLiteral("DI AGRICOLTURA BIOLOGICA");
        t.intestazioni[1] = QStringLiteral("CERTIFICATO BIO");
        const auto d = ArchivioCessioneSansa::documento(t, false);
        const DocumentoStampa s = ArchivioCessioneSansa::documentoStampa(a.db(), a.parametri(), d);
        EXPECT_EQ(s.NDOC, c.ndoc);
        EXPECT_EQ(s.SERIEDOC, c.seriedoc);
        EXPECT_EQ(s.DESCRIZIONE[3], QStringLiteral("DI AGRICOLTURA BIOLOGICA"));
        // The missing quantity has to print as a blank, not as a zero beside the description.
        EXPECT_TRUE(s.Quantita[3].isEmpty());
        EXPECT_EQ(s.Header1, QStringLiteral("CERTIFICATO BIO"));
        const QString produttore = QStringLiteral("7 ROSSI ANNA");
        // The producer issues his own invoice, so there he is the sender; on the self-invoice and
        // the receipt form he is the recipient.
        EXPECT_EQ(c.tipo == Tipo::Fattura ? s.Mittente_Riga1 : s.Destinatario_Riga1, produttore);
    }
}

// The receipts archive's totals: quantity at two decimals times the unrounded price, the total
// rounded once from the unrounded sum; empty rows count 0.
TEST(ArchivioRicevuteProduttoriRegole, Totali)
{
    std::array<ArchivioRicevuteProduttori::Riga, 4> righe{};
    // 1 x 0,125 at 50%: the taxable amount 0,125 goes to 0,12 and VAT 0,0625 to 0,06, but the
    // total is 0,1875, so 0,19. Adding the two rounded figures would give 0,18.
    righe[0] = {QStringLiteral("1"), QStringLiteral("SANSA"), QStringLiteral("0,125"),
                QStringLiteral("50")};
    auto t = ArchivioRicevuteProduttori::totali(righe);
    EXPECT_DOUBLE_EQ(t.imponibile, 0.12);
    EXPECT_DOUBLE_EQ(t.iva, 0.06);
    EXPECT_DOUBLE_EQ(t.totale, 0.19);
    // The second row adds 12 x 4,16 = 49,92. The taxable sum is 50,045, which goes to the even
    // 50,04; with VAT it is 50,1075, so 50,11 and not 50,04 + 0,06 = 50,10.
    righe[1] = {QStringLiteral("12"), QStringLiteral("OLIO"), QStringLiteral("4,16"),
                QStringLiteral("0")};
    t = ArchivioRicevuteProduttori::totali(righe);
    EXPECT_DOUBLE_EQ(t.imponibile, 50.04);
    EXPECT_DOUBLE_EQ(t.totale, 50.11);
    EXPECT_DOUBLE_EQ(ArchivioRicevuteProduttori::totali({}).totale, 0);
}

// Needs no archive, because the check works on the texts and the season alone. Unlike the
// hand-over documents' check, it is not given a producer, so no registry is consulted.
TEST(ArchivioRicevuteProduttoriRegole, CorrezioniRifiutate)
{
    struct Caso
    {
        const char *nome;
        QString numero, data;
        ArchivioRicevuteProduttori::Riga riga;
        QString campo;
    };
    // The fields run quantity, description, price, rate. The cases below replace this row or the
    // number and date around it.
    const ArchivioRicevuteProduttori::Riga buona{QStringLiteral("100"), QStringLiteral("SANSA"),
                                                 QStringLiteral("0,1"), QStringLiteral("0")};
    // A receipt with its rows left empty passes, so blanks are not errors. Kilos must be whole and
    // not negative: "10,5" and "-1" are refused. The date 10/11/2026 is valid in itself but falls
    // outside season 2024/2025.
    const Caso casi[] = {
        {"valida", QStringLiteral("3"), QStringLiteral("10/11/2024"), buona, QString()},
        {"righe vuote", QStringLiteral("3"), QStringLiteral("10/11/2024"), {}, QString()},
        {"numero 0", QStringLiteral("0"), QStringLiteral("10/11/2024"), buona,
         QStringLiteral("NRicevuta")},
        {"numero testo", QStringLiteral("tre"), QStringLiteral("10/11/2024"), buona,
         QStringLiteral("NRicevuta")},
        {"data fuori campagna", QStringLiteral("3"), QStringLiteral("10/11/2026"), buona,
         QStringLiteral("Data")},
        {"chili con decimali",
         QStringLiteral("3"),
         QStringLiteral("10/11/2024"),
         {QStringLiteral("10,5"), {}, {}, {}},
         QStringLiteral("Quantita1")},
        {"chili negativi",
         QStringLiteral("3"),
         QStringLiteral("10/11/2024"),
         {QStringLiteral("-1"), {}, {}, {}},
         QStringLiteral("Quantita1")},
        {"prezzo testo",
         QStringLiteral("3"),
         QStringLiteral("10/11/2024"),
         {QStringLiteral("1"), {}, QStringLiteral("caro"), {}},
         QStringLiteral("Prezzo1")},
        {"aliquota testo",
         QStringLiteral("3"),
         QStringLiteral("10/11/2024"),
         {QStringLiteral("1"), {}, QStringLiteral("1"), QStringLiteral("x")},
         QStringLiteral("Aliquota1")},
    };
    for (const Caso &c : casi) {
        SCOPED_TRACE(c.nome);
        // The other three rows stay empty, so a refusal can come from the first row alone, and the
        // column named ends in 1.
        std::array<ArchivioRicevuteProduttori::Riga, 4> righe{};
        righe[0] = c.riga;
        const auto r = ArchivioRicevuteProduttori::controlla(c.numero, c.data, righe,
                                                             QStringLiteral("2024/2025"));
        EXPECT_EQ(r.campo, c.campo);
        EXPECT_EQ(r.messaggio.isEmpty(), c.campo.isEmpty());
    }
}

// Deleting a receipt frees exactly its lots, removes it and releases its number, all in one
// transaction: a failure leaves everything as it was.
TEST_F(ArchiviCessione, EliminaRicevutaLiberaISuoiLotti)
{
    // Three lots of the same producer: 1 and 2 go to receipt 20 and 3 to receipt 21, so freeing
    // lots by producer instead of by receipt would be caught.
    for (qint64 n : {1, 2, 3})
        a.lotto(n, 100, QDate(2024, 11, 10), 7);
    a.db().execute(QStringLiteral("UPDATE Movimenti SET IDRICEVUTAPRODUTTORE = CASE NMovimento "
                                  "WHEN 3 THEN 21 ELSE 20 END"));
    ricevuta(20, 1, QDate(2024, 11, 10));
    ricevuta(21, 2, QDate(2024, 11, 11));
    EXPECT_EQ(ArchivioRicevuteProduttori::elenco(a.db()), (std::vector<qint64>{20, 21}));
    // The search takes the printed number, 2, and returns the ID, 21, which is what elimina()
    // expects.
    EXPECT_EQ(ArchivioRicevuteProduttori::perNumero(a.db(), 2), 21);

    // Makes SQLite refuse the removal of a receipt row, so the deletion fails partway. The trigger
    // is temporary and belongs to this connection, the same one elimina() is given.
    a.db().execute(QStringLiteral("CREATE TEMP TRIGGER rifiuta BEFORE DELETE ON "
                                  "RicevuteProduttori BEGIN SELECT RAISE(ABORT, 'bloccato'); "
                                  "END"));
    EXPECT_THROW(ArchivioRicevuteProduttori::elimina(a.db(), 21), db::DbError);
    // Lot 3 must still point to receipt 21: had the lots been freed outside the transaction, the
    // failed deletion would have left the receipt without its lot.
    EXPECT_EQ(a.conta(QStringLiteral("SELECT COUNT(*) FROM Movimenti WHERE "
                                     "IDRICEVUTAPRODUTTORE = 21")),
              1);
    EXPECT_EQ(a.conta(QStringLiteral("SELECT COUNT(*) FROM RicevuteProduttori")), 2);
    // The trigger has to go before the second attempt, which is expected to succeed on the same
    // receipt.
    a.db().execute(QStringLiteral("DROP TRIGGER rifiuta"));

    EXPECT_TRUE(ArchivioRicevuteProduttori::elimina(a.db(), 21));
    // Lot 3 returns to 0 and lots 1 and 2 keep receipt 20. The inner ORDER BY fixes the sequence
    // that group_concat joins.
    EXPECT_EQ(a.valore(QStringLiteral("SELECT group_concat(IDRICEVUTAPRODUTTORE) FROM (SELECT "
                                      "IDRICEVUTAPRODUTTORE FROM Movimenti ORDER BY NMovimento)"))
                  .toString(),
              QStringLiteral("20,20,0"));
    EXPECT_EQ(a.conta(QStringLiteral("SELECT COUNT(*) FROM RicevuteProduttori")), 1);
    // The number is looked up with the receipt's own date, since the series is asked by date and
    // number; finding nothing means that 2 can be given again.
    EXPECT_FALSE(Progressivi::documentoConNumero(a.db(), serieRicevute(), QDate(2024, 11, 11), 2));
    EXPECT_FALSE(ArchivioRicevuteProduttori::elimina(a.db(), 21));
}

} // namespace
