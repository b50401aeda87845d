// The archive of the pomace sale invoices: totals as printed, checks of a correction, number
// carried into the series, delete releasing it, search per reason, list, print record.
#include "ArchivioSansa.h"

#include "foundation/numbering/Progressivi.h"
#include "pomace/ArchivioFattureSansa.h"
#include "pomace/FattureSansa.h"

#include <gtest/gtest.h>

namespace {

using ArchivioFattureSansa::Riga;

class ArchivioFattureProva : public ::testing::Test
{
protected:
    ArchivioFattureProva()
    {
        // Empties the table first, so the numbering and the counts in the tests depend only on the
        // invoices they add themselves.
        a.db().execute(QStringLiteral("DELETE FROM FatturaScaricoSansa"));
        a.sansificio(4, QStringLiteral("OLEARIA SUD"));
        // Customer 4 has the same code as plant 4 on purpose: only the reason of an invoice tells
        // which registry its code belongs to, and a lookup in the wrong one would give the wrong
        // name.
        a.cliente(4, QStringLiteral("AZIENDA CAMPI"));
        a.cliente(5, QStringLiteral("FATTORIA ROSSA"));
    }
    // An invoice registered in its series, as the run stores it.
    qint64 fattura(qint32 numero, const QDate &data, const QString &causale, qint64 codice,
                   double imponibile = 10)
    {
        // Stays 0 unless the callback runs. The rowid is taken inside it, right after the insert,
        // because a later insert on the same connection would replace it.
        qint64 rowid = 0;
        Progressivi::memorizza(
            a.db(), FattureSansa::serie(a.db()), {data, numero, false, false}, [&](qint32 n) {
                // The VAT of 1 and the total of 11 are fixed whatever the taxable, so a test can
                // tell stored totals from recomputed ones.
                a.db().execute(QStringLiteral("INSERT INTO FatturaScaricoSansa (NFattura, "
                                              "Data, CausaleScarico, IdSansificio, "
                                              "Descrizione, Quantita, PrezzoU, IVA, "
                                              "TotImponibile, TotIVA, TotDoc) VALUES (?, "
                                              "?, ?, ?, 'SANSA', 500, 0.02, '10', ?, 1, "
                                              "11)"),
                               {n, data, causale, codice, imponibile});
                rowid = a.db().lastInsertRowId();
            });
        return rowid;
    }

    ArchivioSansa a;
};

// The totals are those the invoice prints: each row's amount rounded, each rate's VAT rounded,
// then added; a description-only row counts nothing; rows past the 12th print nothing.
TEST_F(ArchivioFattureProva, TotaliComeStampati)
{
    struct Caso
    {
        const char *nome;
        std::vector<Riga> righe;
        double imponibile, iva, totale;
    };
    // Thirteen equal rows of 1 x 1 at 10%: as only twelve count, the taxable is 12 and not 13, the
    // VAT 1,20 and the total 13,20.
    std::vector<Riga> tredici(13, Riga{QStringLiteral("SANSA"), QStringLiteral("1"),
                                       QStringLiteral("1"), QStringLiteral("10")});
    // In the first case the rows give 0,31 and 100,00, their VAT 0,07 (22% of 0,31 is 0,0682) and
    // 10,00, so the total is 100,31 + 10,07 = 110,38. In the second the half cent of 0,125 ends at
    // 0,12, whereas the transport document archive shows 0,13 for the same product; the two
    // roundings must not be merged.
    const Caso casi[] = {
        {"due aliquote",
         {{QStringLiteral("SANSA"), QStringLiteral("2,5"), QStringLiteral("0,124"),
           QStringLiteral("22")},
          {QStringLiteral("SANSA"), QStringLiteral("1000"), QStringLiteral("0,1"),
           QStringLiteral("10")}},
         100.31,
         10.07,
         110.38},
        {"mezzo centesimo",
         {{QStringLiteral("SANSA"), QStringLiteral("1"), QStringLiteral("0,125"),
           QStringLiteral("10")}},
         0.12,
         0.01,
         0.13},
        {"riga di riferimento",
         {{QStringLiteral("SANSA"), QStringLiteral("100"), QStringLiteral("0,02"),
           QStringLiteral("10")},
          {QStringLiteral("Rif. DDT N. 1 DEL 10/11/2024"), QString(), QString(), QString()}},
         2,
         0.2,
         2.2},
        {"oltre la dodicesima", tredici, 12, 1.2, 13.2},
    };
    for (const Caso &c : casi) {
        SCOPED_TRACE(c.nome);
        const auto t = ArchivioFattureSansa::totali(c.righe);
        // The amounts are doubles added together, so they are compared within a few units in the
        // last place and not bit by bit.
        EXPECT_DOUBLE_EQ(t.imponibile, c.imponibile);
        EXPECT_DOUBLE_EQ(t.iva, c.iva);
        EXPECT_DOUBLE_EQ(t.documento, c.totale);
    }
}

TEST_F(ArchivioFattureProva, ControlloDellaCorrezione)
{
    const std::vector<Riga> una{{QStringLiteral("SANSA"), QStringLiteral("1"),
                                 QStringLiteral("0,1"), QStringLiteral("10")}};
    // Twelve blank rows and a description in the last one. Rows are counted from 0 here and from 1
    // in the field names, so index 12 is reported as Descrizione13.
    std::vector<Riga> tredici(13);
    tredici[12].descrizione = QStringLiteral("SANSA");
    struct Caso
    {
        const char *nome;
        QString numero, data, causale, codice;
        std::vector<Riga> righe;
        QString campo;
    };
    const QString n = QStringLiteral("3"), d = QStringLiteral("30/11/2024"),
                  cs = QStringLiteral("CS"), k = QStringLiteral("4");
    // The number must fit a signed 32-bit integer: 2147483647 passes and one more is refused.
    // 01/01/2026 is a real day but lies outside the 2024/2025 season passed to the check. RP, the
    // reason of a return, is not accepted on an invoice. A field of the first row is named without
    // a number, so the bad quantity comes back as plain Quantita.
    const Caso casi[] = {
        {"valida", n, d, cs, k, una, QString()},
        {"numero testo", QStringLiteral("x"), d, cs, k, una, QStringLiteral("NFattura")},
        {"numero zero", QStringLiteral("0"), d, cs, k, una, QStringLiteral("NFattura")},
        // Past the highest number a series holds (it would be stored cut to another number).
        {"numero oltre il massimo", QStringLiteral("2147483648"), d, cs, k, una,
         QStringLiteral("NFattura")},
        {"numero massimo", QStringLiteral("2147483647"), d, cs, k, una, QString()},
        {"data non data", n, QStringLiteral("31/02/2024"), cs, k, una, QStringLiteral("Data")},
        {"data fuori campagna", n, QStringLiteral("01/01/2026"), cs, k, una,
         QStringLiteral("Data")},
        {"causale RP", n, d, QStringLiteral("RP"), k, una, QStringLiteral("CausaleScarico")},
        {"codice testo", n, d, cs, QStringLiteral("a"), una, QStringLiteral("IdSansificio")},
        {"riga tredici", n, d, cs, k, tredici, QStringLiteral("Descrizione13")},
        {"quantita testo",
         n,
         d,
         cs,
         k,
         {{QStringLiteral("SANSA"), QStringLiteral("uno"), QString(), QString()}},
         QStringLiteral("Quantita")},
    };
    for (const Caso &c : casi) {
        SCOPED_TRACE(c.nome);
        const auto r = ArchivioFattureSansa::controlla(c.numero, c.data, c.causale, c.codice,
                                                       c.righe, QStringLiteral("2024/2025"));
        EXPECT_EQ(r.campo, c.campo);
        EXPECT_EQ(r.messaggio.isEmpty(), c.campo.isEmpty());
    }
}

// A corrected number must be free in the series; a free one is carried there; delete releases
// the number, so the next run may take it again.
TEST_F(ArchivioFattureProva, NumerazioneCorrezioneEdEliminazione)
{
    const QDate nov(2024, 11, 30);
    const qint64 uno = fattura(1, nov, QStringLiteral("CS"), 4);
    fattura(2, nov, QStringLiteral("CE"), 4);
    // One transaction covers the check that the number is free and the write of the row. The two
    // refused attempts write nothing, so it can stay open for the third and be committed once.
    db::Transaction tx(a.db(), db::Database::TransactionMode::Immediate);
    // Writes only the number handed over by the numbering; the date is the same on both sides in
    // all the corrections below.
    auto scrivi = [&](qint32 n) {
        a.db().execute(
            QStringLiteral("UPDATE FatturaScaricoSansa SET NFattura = ? WHERE rowid = ?"),
            {n, uno});
    };
    // The braces hold the old date and number, then the new ones, and, on the last call, the gaps
    // agreed to.
    auto e = ArchivioFattureSansa::registraCorrezione(a.db(), {nov, 1, nov, 2}, scrivi);
    EXPECT_EQ(e.stato, Progressivi::Esito::Stato::NumeroOccupato);
    // 1 moved past 2 leaves 1, 3 and 4 without a document: written once agreed to.
    e = ArchivioFattureSansa::registraCorrezione(a.db(), {nov, 1, nov, 5}, scrivi);
    EXPECT_EQ(e.stato, Progressivi::Esito::Stato::Vuoto);
    // Each pair is a range with both ends included: {1, 1} is the number left behind, {3, 4} the
    // ones skipped between 2 and 5.
    EXPECT_EQ(e.vuoti, (Progressivi::NumeriVuoti{{1, 1}, {3, 4}}));
    e = ArchivioFattureSansa::registraCorrezione(a.db(), {nov, 1, nov, 5, e.vuoti}, scrivi);
    EXPECT_TRUE(e.memorizzato());
    tx.commit();
    // The highest number is now 5, so 6 comes next and the gaps are not filled.
    EXPECT_EQ(FattureSansa::proponiNumero(a.db()), 6);
    EXPECT_TRUE(ArchivioFattureSansa::elimina(a.db(), uno));
    EXPECT_FALSE(ArchivioFattureSansa::elimina(a.db(), uno));
    // The row being gone is not enough: the series itself must no longer find a document under 5.
    EXPECT_FALSE(Progressivi::documentoConNumero(a.db(), FattureSansa::serie(a.db()), nov, 5));
    EXPECT_EQ(ArchivioFattureSansa::elenco(a.db()).size(), 1u);
}

// A customer is looked for among the CE and AU invoices, a plant among the CS ones; the search
// goes forward from the invoice shown and then from the first.
TEST_F(ArchivioFattureProva, RicercaPerCausale)
{
    // All four invoices carry code 4, so the reason alone decides which of them a search by
    // customer or by plant may return.
    const qint64 cs = fattura(1, QDate(2024, 11, 10), QStringLiteral("CS"), 4);
    const qint64 ce = fattura(2, QDate(2024, 11, 11), QStringLiteral("CE"), 4);
    const qint64 au = fattura(3, QDate(2024, 11, 12), QStringLiteral("AU"), 4);
    const qint64 cs2 = fattura(4, QDate(2024, 11, 13), QStringLiteral("CS"), 4);
    struct Caso
    {
        const char *nome;
        RicercaArchivi::Criteri criteri;
        // The rowid of the invoice on screen; 0 means that none is shown and the search begins at
        // the first.
        qint64 dopo;
        std::optional<qint64> atteso;
    };
    // From the last CS invoice the search wraps round to the first one. A customer and a plant
    // together find nothing, as no invoice can have both. Number and date must both match, so 3
    // with the date of invoice 4 finds nothing. Text that is not a number finds nothing either,
    // even when it contains quotes and SQL words.
    const Caso casi[] = {
        {"cliente", {{}, {}, {}, QStringLiteral("4"), {}}, 0, ce},
        {"cliente dopo il CE", {{}, {}, {}, QStringLiteral("4"), {}}, ce, au},
        {"sansificio", {{}, {}, {}, {}, QStringLiteral("4")}, cs, cs2},
        {"sansificio da capo", {{}, {}, {}, {}, QStringLiteral("4")}, cs2, cs},
        {"cliente e sansificio", {{}, {}, {}, QStringLiteral("4"), QStringLiteral("4")}, 0, {}},
        {"numero e data", {QStringLiteral("3"), QStringLiteral("12/11/2024"), {}, {}, {}}, 0, au},
        {"numero con data diversa",
         {QStringLiteral("3"), QStringLiteral("13/11/2024"), {}, {}, {}},
         0,
         {}},
        {"testo", {QStringLiteral("3' OR '1'='1"), {}, {}, {}, {}}, 0, {}},
    };
    for (const Caso &c : casi) {
        SCOPED_TRACE(c.nome);
        EXPECT_EQ(ArchivioFattureSansa::cerca(a.db(), c.criteri, c.dopo), c.atteso);
    }
}

// The list names each invoice's addressee from its reason's registry; its footers count and
// add the stored totals.
TEST_F(ArchivioFattureProva, ListaEPiedi)
{
    fattura(1, QDate(2024, 11, 10), QStringLiteral("CS"), 4, 1000.5);
    fattura(2, QDate(2024, 11, 11), QStringLiteral("AU"), 5, 20);
    const auto l = ArchivioFattureSansa::lista(a.db());
    // Runs the list's own query, so the statement is tested as well as the addressee read from its
    // column 2.
    db::Statement st = a.db().query(l.sql);
    QStringList destinatari;
    while (st.next())
        destinatari << st.value(2).toString();
    EXPECT_EQ(destinatari,
              (QStringList{QStringLiteral("OLEARIA SUD"), QStringLiteral("FATTORIA ROSSA")}));
    // The footers are a count of 2 and the sums 1000,50 + 20, 1 + 1 and 11 + 11. The stored total
    // of 11 does not fit a taxable of 1000,50, which shows that nothing is recalculated.
    EXPECT_EQ(l.piedi, (QStringList{QStringLiteral("Tot Doc :"), QStringLiteral("2"), QString(),
                                    QStringLiteral("1.020,50"), QStringLiteral("2,00"),
                                    QStringLiteral("22,00")}));
}

// The print record: the addressee of the reason's registry, series, rows with a quantity in
// full and a reference row as its description alone; the range in date and number order.
TEST_F(ArchivioFattureProva, DocumentoEPeriodo)
{
    a.imposta(QStringLiteral("Serie_FATTURESCARICOSANSA"), QStringLiteral("FS"));
    const qint64 r = fattura(7, QDate(2024, 11, 12), QStringLiteral("CE"), 4);
    // Only the description of the second row is filled; its quantity stays empty and must print as
    // blank, not as 0.
    a.db().execute(QStringLiteral("UPDATE FatturaScaricoSansa SET Descrizione2 = 'Rif. DDT N. 1 "
                                  "DEL 10/11/2024' WHERE rowid = ?"),
                   {r});
    const auto d = ArchivioFattureSansa::documento(a.db(), a.parametri(), r);
    ASSERT_TRUE(d);
    // Reason CE makes code 4 the customer; read among the plants it would give OLEARIA SUD.
    EXPECT_EQ(d->Destinatario_Riga1, QStringLiteral("4 AZIENDA CAMPI"));
    EXPECT_EQ(d->NDOC, QStringLiteral("7"));
    EXPECT_EQ(d->SERIEDOC, QStringLiteral("/FS"));
    EXPECT_EQ(d->DataDoc, QStringLiteral("12/11/2024"));
    // The printed rows are counted from 1, so index 1 is the first row of the invoice.
    EXPECT_EQ(d->Quantita[1], QStringLiteral("500"));
    EXPECT_EQ(d->PrezzoU[1], QStringLiteral("0,02"));
    EXPECT_EQ(d->Aliquota[1], QStringLiteral("10"));
    EXPECT_EQ(d->DESCRIZIONE[2], QStringLiteral("Rif. DDT N. 1 DEL 10/11/2024"));
    EXPECT_TRUE(d->Quantita[2].isEmpty());
    // No invoice was stored under that rowid, so the result is empty and not a blank record.
    EXPECT_FALSE(ArchivioFattureSansa::documento(a.db(), a.parametri(), r + 100));

    const qint64 prima = fattura(8, QDate(2024, 11, 12), QStringLiteral("CS"), 4);
    const qint64 dopo = fattura(9, QDate(2024, 11, 20), QStringLiteral("CS"), 4);
    // Both ends of the range are included: the first two invoices fall on its first day, in order
    // of number, and the third on its last.
    EXPECT_EQ(ArchivioFattureSansa::nelPeriodo(a.db(), QDate(2024, 11, 12), QDate(2024, 11, 20)),
              (std::vector<qint64>{r, prima, dopo}));
    // A range whose start comes after its end gives an empty list; the dates are not swapped, or
    // the three invoices between them would be found.
    EXPECT_TRUE(
        ArchivioFattureSansa::nelPeriodo(a.db(), QDate(2024, 11, 21), QDate(2024, 11, 1)).empty());
}

} // namespace
