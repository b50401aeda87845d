// The filter of the document list: its queries, totals and footers per kind, and the customer
// search of its picker.
#include "registries/ArchivioAnagrafiche.h"

#include "foundation/db/Database.h"
#include "foundation/schede/ArchivioSchede.h"
#include "invoicing/DocumentiElenco.h"
#include "invoicing/FiltroElenco.h"

#include <gtest/gtest.h>

namespace {

// Customers 1 and 3 share the name ALFA on purpose: a query that groups by name joins them, while
// one that filters by code must keep them apart.
class FiltroDocumenti : public ::testing::Test
{
protected:
    FiltroDocumenti()
    {
        auto &d = archivio.db();
        for (const auto &[codice, nome] :
             std::vector<std::pair<int, QString>>{{1, "ALFA"}, {2, "BETA"}, {3, "ALFA"}})
            d.execute(QStringLiteral("INSERT INTO \"Clienti Esterni\" (Codice, RagioneS) "
                                     "VALUES (?, ?)"),
                      {codice, nome});
    }
    // QUANTITA1 is fixed at 10, so the quantity expected in a list is q0 + 10, and a null q0 shows
    // how an empty quantity is added. The tax is a tenth of the taxable amount: 100 gives 10 and a
    // total of 110. The two codes are passed as text.
    void fatturaProduttore(int n, const QString &data, const QString &mittente,
                           const QString &destinatario, QVariant q0, double imponibile)
    {
        archivio.db().execute(
            QStringLiteral("INSERT INTO MovScProduttori (NDOC, DataDoc, CodMittente, "
                           "CodDestinatario, QUANTITA0, QUANTITA1, TotImponibile, TotIva, "
                           "TotFattura) VALUES (?, ?, ?, ?, ?, 10, ?, ?, ?)"),
            {n, data, mittente, destinatario, q0, imponibile, imponibile / 10, imponibile * 1.1});
    }
    // Runs the query that Applica composed, with its own bound values, and copies out the rows.
    // The tests can then compare the rows with the footers, which Applica returns already worked
    // out.
    std::vector<QVariantList> righe(const FiltroElenco::Risultato &r)
    {
        std::vector<QVariantList> x;
        db::Statement s = archivio.db().query(r.sql, r.valori);
        while (s.next())
            x.push_back(s.row());
        return x;
    }
    // The range is the whole of November 2024 and the producer is always 5. Without a customer the
    // request is left incomplete for the kinds that need one, and the test sets tutti itself where
    // it wants every customer.
    static FiltroElenco::Richiesta richiesta(int tipo, std::optional<qint64> cliente = {})
    {
        FiltroElenco::Richiesta r;
        r.tipo = tipo;
        r.dal = QDate(2024, 11, 1);
        r.al = QDate(2024, 11, 30);
        r.cliente = cliente;
        r.codProduttore = 5;
        return r;
    }
    // A footer is optional: the placeholder tells a footer the filter leaves alone from one it
    // sets to an empty text.
    QString piede(const FiltroElenco::Risultato &r, int c)
    {
        return r.colonne.value(c).piede.value_or(QStringLiteral("<non toccato>"));
    }

    ArchivioAnagrafiche archivio;
};

// One producer's invoices to one customer: both ends of the range included, the customer
// matched as text ("01" is not customer 1), another producer's invoices left out; an empty
// quantity counts 0.
TEST_F(FiltroDocumenti, ProduttoreUnCliente)
{
    fatturaProduttore(1, "2024-11-01", "5", "1", 2, 100);
    // As text, "2024-11-30 10:00:00" sorts after "2024-11-30", so a plain comparison with the last
    // day would lose this invoice. The null quantity matters as well: in SQL null + 10 is null,
    // yet the row must show 10.
    fatturaProduttore(2, "2024-11-30 10:00:00", "5", "1", QVariant(), 50);
    fatturaProduttore(3, "2024-11-15", "5", "01", 1, 7);
    // This row and the next each miss on one point only: the producer here, the day after the end
    // of the range there.
    fatturaProduttore(4, "2024-11-15", "6", "1", 1, 7);
    fatturaProduttore(5, "2024-12-01", "5", "1", 1, 7);
    const auto r = FiltroElenco::Applica(archivio.db(), richiesta(9, 1));
    const auto x = righe(r);
    ASSERT_EQ(x.size(), 2u);
    EXPECT_EQ(x[0].value(0).toInt(), 1);
    EXPECT_EQ(x[0].value(2).toString(), QStringLiteral("ALFA"));
    // 2 + 10 = 12 for the first invoice; the second has only the fixed 10, and the footer below
    // adds them to 22.
    EXPECT_EQ(x[0].value(3).toDouble(), 12);
    EXPECT_EQ(x[1].value(3).toDouble(), 10);
    EXPECT_EQ(piede(r, 0), QStringLiteral("Tot Doc :"));
    EXPECT_EQ(piede(r, 1), QStringLiteral("2"));
    EXPECT_EQ(piede(r, 3), QStringLiteral("22"));
    EXPECT_EQ(piede(r, 4), QStringLiteral("150,00"));
    // The totals of the two invoices, 110 and 55. The amounts are shown with two decimals, while
    // the quantity has a mask without any.
    EXPECT_EQ(piede(r, 6), QStringLiteral("165,00"));
    EXPECT_EQ(r.colonne.value(3).formato, QStringLiteral("###,###,##0"));
    EXPECT_EQ(r.colonne.value(0).larghezza, 900);
}

// Every customer: one row per name (two customers with the same name together, an unknown code
// in a row with no name), no count footer.
TEST_F(FiltroDocumenti, ProduttoreTuttiIClientiPerNome)
{
    fatturaProduttore(1, "2024-11-02", "5", "1", 0, 100);
    fatturaProduttore(2, "2024-11-03", "5", "3", 0, 50);
    fatturaProduttore(3, "2024-11-04", "5", "2", 0, 10);
    fatturaProduttore(4, "2024-11-05", "5", "99", 0, 1);
    auto q = richiesta(9);
    // Stands in for the customer: with it set, Controlla accepts a request that names none.
    q.tutti = true;
    EXPECT_EQ(FiltroElenco::Controlla(q), QString());
    const auto r = FiltroElenco::Applica(archivio.db(), q);
    const auto x = righe(r);
    // Four invoices make three rows: the unknown code 99 first, since its null name sorts ahead,
    // then ALFA with 100 + 50 = 150, then BETA with 10.
    ASSERT_EQ(x.size(), 3u);
    EXPECT_TRUE(x[0].value(0).isNull());
    EXPECT_EQ(x[1].value(0).toString(), QStringLiteral("ALFA"));
    EXPECT_EQ(x[1].value(2).toDouble(), 150);
    EXPECT_EQ(piede(r, 0), QStringLiteral("<non toccato>"));
    // 150 + 10 + 1 = 161: the invoice with no known customer is part of the total.
    EXPECT_EQ(piede(r, 2), QStringLiteral("161,00"));
}

TEST_F(FiltroDocumenti, FattureMolituraSoloPerPeriodo)
{
    auto &d = archivio.db();
    d.execute("INSERT INTO Produttori (Codice, Cognome, Nome) VALUES (4, 'VERDI', 'ANNA')");
    // The second invoice is dated the day before the range begins, so only the first can be
    // listed.
    d.execute("INSERT INTO FattureMolitura (NFattura, Data, ProduttoreID, TotImponibile, TotIVA, "
              "TotDoc) VALUES (1, '2024-11-30', 4, 10, 1, 11), (2, '2024-10-31', 4, 5, 0, 5)");
    // The request still carries producer 5 while the invoice belongs to producer 4. It is found
    // all the same, because this kind looks at the dates alone.
    const auto r = FiltroElenco::Applica(d, richiesta(7));
    const auto x = righe(r);
    ASSERT_EQ(x.size(), 1u);
    EXPECT_EQ(x[0].value(2).toString(), QStringLiteral("VERDI ANNA"));
    EXPECT_EQ(piede(r, 1), QStringLiteral("1"));
    EXPECT_EQ(piede(r, 5), QStringLiteral("11,00"));
    EXPECT_EQ(r.colonne.value(2).larghezza, 3915);
}

// An empty range: the count shows 0, the masked amounts 0,00, the kind-6 totals 0.
TEST_F(FiltroDocumenti, PeriodoVuotoMostraZeri)
{
    // A SUM over no rows is null in SQL, so the zeros have to be supplied for the footers to show
    // a figure.
    const auto r7 = FiltroElenco::Applica(archivio.db(), richiesta(7));
    EXPECT_EQ(piede(r7, 1), QStringLiteral("0"));
    EXPECT_EQ(piede(r7, 3), QStringLiteral("0,00"));
    const auto r6 = FiltroElenco::Applica(archivio.db(), richiesta(6, 2));
    EXPECT_TRUE(righe(r6).empty());
    EXPECT_EQ(piede(r6, 7), QStringLiteral("0"));
}

TEST_F(FiltroDocumenti, FattureVenditaUnClienteTotaliComeSono)
{
    archivio.db().execute(
        "INSERT INTO FattureVenditaOlio (ID, NFattura, Data, IDClienteEsterno, TotOlio, "
        "TotImponibile, TotIVA, TotDoc) VALUES (5, 1, '2024-11-10', '2', 100.5, 400, 16, 416), "
        "(6, 2, '2024-11-11', '1', 1, 1, 1, 1)");
    // The second invoice has the other customer and amounts of 1, so had it slipped in, the totals
    // would read 101,5 and 417.
    const auto r = FiltroElenco::Applica(archivio.db(), richiesta(6, 2));
    const auto x = righe(r);
    ASSERT_EQ(x.size(), 1u);
    EXPECT_EQ(x[0].value(2).toString(), QStringLiteral("BETA"));
    // This kind shows its totals without a mask: "100,5" and not "100,50".
    EXPECT_EQ(piede(r, 4), QStringLiteral("100,5"));
    EXPECT_EQ(piede(r, 7), QStringLiteral("416"));
    // The hidden identifier the archive moves to.
    EXPECT_EQ(x[0].value(8).toLongLong(), 5);
}

// The transport documents' footers (count and quantity) follow the filtered rows.
TEST_F(FiltroDocumenti, TrasportiPiediRicalcolati)
{
    archivio.db().execute(
        "INSERT INTO \"DDT Vendita Olio\" (NDDT, Data, IdClienteEsterno, Quantita) VALUES "
        "(1, '2024-11-10', '2', 100.5), (2, '2024-11-12', '2', 20), (3, '2024-11-12', '1', 7)");
    // 100.5 + 20 = 120.5 over two documents; the 7 of customer 1 stays out of both the count and
    // the sum.
    const auto r = FiltroElenco::Applica(archivio.db(), richiesta(2, 2));
    const auto x = righe(r);
    ASSERT_EQ(x.size(), 2u);
    // Here the code and the name share one column, unlike the invoice kinds, which show the name
    // alone.
    EXPECT_EQ(x[0].value(3).toString(), QStringLiteral("2 BETA"));
    EXPECT_EQ(piede(r, 1), QStringLiteral("2"));
    EXPECT_EQ(piede(r, 5), QStringLiteral("120,5"));
}

TEST(FiltroControllo, DateECliente)
{
    // Controlla looks only at the request, so no archive is needed. The steps below change one
    // request in turn, and each relies on what the previous one left set.
    FiltroElenco::Richiesta r;
    r.tipo = 6;
    r.dal = QDate(2024, 11, 1);
    r.al = QDate(2024, 11, 30);
    EXPECT_EQ(FiltroElenco::Controlla(r), QStringLiteral("Selezionare un cliente"));
    r.cliente = 3;
    EXPECT_EQ(FiltroElenco::Controlla(r), QString());
    // A null date is what makes the request invalid here: the customer is already chosen, so the
    // message can only be about the date.
    r.al = QDate();
    EXPECT_EQ(FiltroElenco::Controlla(r), QStringLiteral("Data non valida"));
    r.al = QDate(2024, 11, 30);
    // With the date valid again and the customer removed, the same request passes, because kind 7
    // does not ask for a customer.
    r.tipo = 7;
    r.cliente.reset();
    EXPECT_EQ(FiltroElenco::Controlla(r), QString());
}

// The picker's search: a number is a code, a name prefix matches literally ("%" and "_" too).
TEST_F(FiltroDocumenti, RicercaClientiCaratteriJollyLetterali)
{
    // Each pair differs just where a wildcard would hide it: as a pattern "50%" would also find
    // "500 OLIVE", and "A_" would also find "AXB" and "ALFA".
    auto &d = archivio.db();
    d.execute("INSERT INTO \"Clienti Esterni\" (Codice, RagioneS) VALUES (10, '50% OLIO'), "
              "(11, '500 OLIVE'), (12, 'A_B'), (13, 'AXB')");
    auto cerca = [&](const QString &testo) {
        const auto s = ComponiRicerca(DocumentiElenco::RicercaClienti(), testo);
        QList<qint64> codici;
        db::Statement q = d.query(s.sql, s.parametri);
        while (q.next())
            codici << q.value(0).toLongLong();
        return codici;
    };
    EXPECT_EQ(cerca(QStringLiteral("50%")), (QList<qint64>{10}));
    EXPECT_EQ(cerca(QStringLiteral("A_")), (QList<qint64>{12}));
    EXPECT_EQ(cerca(QStringLiteral("2")), (QList<qint64>{2}));
    // An empty text does not filter: the three customers of the fixture and the four added here.
    EXPECT_EQ(cerca(QString()).size(), 7);
}

} // namespace
