// Statement P1: the producer's list and its buyer range, the totals, the row check and
// completion, and the statement of all producers.
#include "ArchivioRegistri.h"

#include "foundation/db/Database.h"
#include "foundation/schede/ArchivioSchede.h"
#include "registers/ProspettoP1.h"
#include "support/Golden.h"

#include <QDate>
#include <gtest/gtest.h>

namespace {

// Follows the oil sales of statement P1 from the rows in P1_ScaricoOlio to the list, the totals
// and the printed statement. SetUp provides producers and buyers but no sale, so a test adds the
// rows it needs through riga and can count on nothing else being there. The list functions return
// a query with its parameters, which idElenco runs to compare the rows found and their order.
// Completing a record and the buyer range belong together: a sale without a buyer is stored with a
// null code, and the range then leaves it out.
class ProspettoP1Test : public ::testing::Test
{
protected:
    void SetUp() override
    {
        a.produttore(5, QStringLiteral("ROSSI"), QStringLiteral("MARIO"));
        a.produttore(6, QStringLiteral("BIANCHI"), QStringLiteral("ANNA"));
        a.produttore(7, QStringLiteral("VERDI"), QStringLiteral("LUCA"));
        // Buyer 7 and producer 7 share a code under different names, so a lookup in the wrong
        // table would show. The names are bound as parameters, which lets the apostrophe in
        // L'ULIVO through.
        for (const auto &[codice, nome] :
             {std::pair{3, "OLEARIA SUD"}, std::pair{7, "L'ULIVO SRL"}, std::pair{9, "ZETA"}})
            a.db().execute(QStringLiteral("INSERT INTO \"Clienti Esterni\" (Codice, RagioneS) "
                                          "VALUES (?, ?)"),
                           {codice, QString::fromUtf8(nome)});
    }
    qint64 riga(qint64 produttore, const QVariant &data, double ndoc, double quantita,
                const QVariant &acquirente)
    {
        a.db().execute(QStringLiteral("INSERT INTO P1_ScaricoOlio (Data, NDoc, Quantita, "
                                      "CodAcquirente, CodProduttore) VALUES (?, ?, ?, ?, ?)"),
                       {data, ndoc, quantita, acquirente, produttore});
        // Read straight after the insert, before another one can change it; the tests identify
        // their rows by this number.
        return a.db().lastInsertRowId();
    }
    QList<qint64> idElenco(const ProspettoP1::Interrogazione &q)
    {
        // The order of the query is kept, since the tests compare the sequence and not just the
        // set.
        QList<qint64> id;
        db::Statement st = a.db().query(q.sql, q.parametri);
        while (st.next())
            id << st.value(QStringLiteral("ID")).toLongLong();
        return id;
    }
    ArchivioRegistri a;
};

TEST_F(ProspettoP1Test, ElencoDelProduttorePerDataENumeroEIntervalloAcquirenti)
{
    // Inserted first and with the lowest document number, yet expected last: the date decides
    // before the number. The next two rows share a date, and there 9 must come before 10, which a
    // comparison as text would reverse.
    const qint64 tardi = riga(5, QDate(2024, 12, 2), 4, 10, 3);
    const qint64 presto = riga(5, QDate(2024, 11, 20), 9, 20, 7);
    const qint64 senza = riga(5, QDate(2024, 11, 20), 10, 5, QVariant());
    // Another producer's sale to buyer 3, which must stay out of both the full list and the ranges
    // that include 3.
    riga(6, QDate(2024, 11, 21), 1, 30, 3);

    EXPECT_EQ(idElenco(ProspettoP1::elenco(5)), (QList<qint64>{presto, senza, tardi}));
    db::Statement st = a.db().query(ProspettoP1::elenco(5).sql, ProspettoP1::elenco(5).parametri);
    ASSERT_TRUE(st.next());
    // The column joins the code and the name of the buyer, not of the producer with the same code.
    EXPECT_EQ(st.value(QStringLiteral("Acquirente")).toString(), QStringLiteral("7 L'ULIVO SRL"));

    struct Caso
    {
        const char *dal, *al;
        QList<qint64> attesi;
    };
    // Both ends are included: 3 to 7 finds both buyers. A reversed range finds nothing instead of
    // being swapped, and 0 to 100 still omits the row without a buyer. Decimals in the bounds are
    // kept, so 2,5 to 3,5 finds buyer 3.
    const Caso casi[] = {
        {"3", "7", {presto, tardi}},
        {"4", "7", {presto}},
        {"7", "3", {}},
        // Empty boxes read 0: a row without a buyer is in no range.
        {"", "", {}},
        {"0", "100", {presto, tardi}},
        {"2,5", "3,5", {tardi}},
    };
    for (const Caso &c : casi) {
        SCOPED_TRACE(std::string(c.dal) + " - " + c.al);
        EXPECT_EQ(
            idElenco(ProspettoP1::elenco(
                5,
                ProspettoP1::Acquirenti{ProspettoP1::codiceAcquirente(QString::fromLatin1(c.dal)),
                                        ProspettoP1::codiceAcquirente(QString::fromLatin1(c.al))})),
            c.attesi);
    }
}

TEST_F(ProspettoP1Test, TotaliOlioProdottoScaricatoEGiacenza)
{
    // Oil counts whatever the state of the lot: 130.5 milled and 70 merely entered give 200.5. The
    // 999 belongs to producer 6 and must not appear.
    a.lotto({{"ClienteID", 5}, {"Kg Olio", 130.5}, {"Stato", "MOLITO"}});
    a.lotto({{"ClienteID", 5}, {"Kg Olio", 70}, {"Stato", "ENTRATO"}});
    a.lotto({{"ClienteID", 6}, {"Kg Olio", 999}});
    riga(5, QDate(2024, 11, 20), 1, 12.5, 3);
    // A sale without a buyer still leaves the stock: 12.5 + 50 = 62.5 sold, and 200.5 - 62.5 = 138
    // remain.
    riga(5, QDate(2024, 11, 21), 2, 50, QVariant());
    riga(6, QDate(2024, 11, 21), 3, 1000, 3);

    const ProspettoP1::Totali t = ProspettoP1::totali(a.db(), 5);
    EXPECT_DOUBLE_EQ(t.prodotto, 200.5);
    EXPECT_DOUBLE_EQ(t.scaricato, 62.5);
    EXPECT_DOUBLE_EQ(t.giacenza(), 138);

    // No movement and no sale: zeros; a sale without oil gives a negative stock.
    EXPECT_DOUBLE_EQ(ProspettoP1::totali(a.db(), 7).giacenza(), 0);
    riga(7, QDate(2024, 11, 21), 1, 15, 9);
    const ProspettoP1::Totali v = ProspettoP1::totali(a.db(), 7);
    EXPECT_DOUBLE_EQ(v.prodotto, 0);
    EXPECT_DOUBLE_EQ(v.giacenza(), -15);
}

TEST_F(ProspettoP1Test, ControlloDellaDataECompletamentoDellaRiga)
{
    // Used here to make blank records for the checks; this test does not save them.
    const ArchivioSchede archivio(QStringLiteral("P1_ScaricoOlio"), QStringLiteral("ID"));
    struct CasoData
    {
        QVariant valore;
        bool valida;
    };
    // The date may be missing, and may come as a date or as text. Text has to be a whole date that
    // exists: 31/02 is refused, and so are a year or a time alone.
    const CasoData date[] = {
        {QVariant(), true},
        {QString(), true},
        {QDate(2024, 11, 20), true},
        {QStringLiteral("20/11/2024"), true},
        {QStringLiteral("31/02/2024"), false},
        {QStringLiteral("2024"), false},
        {QStringLiteral("12:30"), false},
    };
    for (const CasoData &c : date) {
        SCOPED_TRACE(c.valore.toString().toStdString());
        Scheda s = archivio.nuova();
        s.imposta(QStringLiteral("Data"), c.valore);
        EXPECT_EQ(ProspettoP1::controllo(s),
                  c.valida ? QString() : QStringLiteral("Data non valida"));
    }

    // Numbers as typed: the decimal comma kept, empty or no number stores 0.
    struct CasoNumero
    {
        const char *testo;
        double valore;
    };
    // A dot is the decimal sign when alone but a thousands separator when a comma follows, so
    // 1.234,5 is 1234.5. Text that is a number just at the start counts as no number: "12abc"
    // gives 0 and not 12.
    const CasoNumero numeri[] = {{"12,5", 12.5}, {"12.5", 12.5}, {"1.234,5", 1234.5},
                                 {"", 0},        {"abc", 0},     {"12abc", 0}};
    for (const CasoNumero &c : numeri) {
        SCOPED_TRACE(c.testo);
        EXPECT_DOUBLE_EQ(ProspettoP1::numero(QString::fromLatin1(c.testo)), c.valore);
        Scheda s = archivio.nuova();
        s.imposta(QStringLiteral("Quantita"), QString::fromLatin1(c.testo));
        // Completion turns the typed text into a number inside the record. NDoc was not set at all
        // and must come out as 0 too.
        ProspettoP1::completa(s, 5, std::nullopt);
        EXPECT_DOUBLE_EQ(s.valore(QStringLiteral("Quantita")).toDouble(), c.valore);
        EXPECT_DOUBLE_EQ(s.valore(QStringLiteral("NDoc")).toDouble(), 0);
    }

    // No buyer and buyer 0 must both end as a null code, while 7 is stored as it is. A stored 0
    // would bring the row into a range starting from 0.
    for (const std::optional<qint64> acquirente :
         {std::optional<qint64>(), std::optional<qint64>(0), std::optional<qint64>(7)}) {
        // The -1 serves the trace alone, to tell the case without a buyer from the one with 0.
        SCOPED_TRACE(acquirente.value_or(-1));
        Scheda s = archivio.nuova();
        ProspettoP1::completa(s, 5, acquirente);
        EXPECT_EQ(s.valore(QStringLiteral("CodProduttore")).toLongLong(), 5);
        if (acquirente.value_or(0) == 0)
            EXPECT_TRUE(s.valore(QStringLiteral("CodAcquirente")).isNull());
        else
            EXPECT_EQ(s.valore(QStringLiteral("CodAcquirente")).toLongLong(), 7);
    }
}

TEST_F(ProspettoP1Test, Didascalia)
{
    // Producer 5 alone gets a birth date. The caption of producer 6 below shows the other case: it
    // ends after the dash and its blank.
    a.db().execute(QStringLiteral("UPDATE Produttori SET DataNascita = ? WHERE Codice = 5"),
                   {QDate(1960, 3, 5)});
    EXPECT_EQ(ProspettoP1::didascalia(a.db(), 5),
              QStringLiteral("P1 -  5 (ROSSI MARIO) - 05/03/1960"));
    EXPECT_EQ(ProspettoP1::didascalia(a.db(), 6), QStringLiteral("P1 -  6 (BIANCHI ANNA) - "));
}

TEST_F(ProspettoP1Test, ProspettoDiTuttiIProduttori)
{
    // The rows are entered out of date order and one has no buyer, so the golden file fixes the
    // sequence of the statement as well as its text.
    riga(5, QDate(2024, 11, 22), 2, 40.5, 3);
    riga(5, QDate(2024, 11, 20), 1, 12.5, 7);
    riga(6, QDate(2024, 11, 21), 8, 100, QVariant());
    riga(7, QDate(2024, 11, 19), 3, 25, 9);
    EXPECT_TRUE(ProspettoP1::stampa(a.db(), false));
    EXPECT_EQ(a.stampanti.stampanti.size(), 1);
    confrontaGolden(QStringLiteral("registers/golden/prospetto_p1.txt"), a.fileStampa());
}

TEST_F(ProspettoP1Test, ProspettoVuoto)
{
    // SetUp adds no sale, so the statement has no rows: the call returns false, shows the message
    // and does not reach a printer.
    EXPECT_FALSE(ProspettoP1::stampa(a.db(), false));
    EXPECT_TRUE(a.messaggi.contiene(QStringLiteral("Non ci sono record da stampare")));
    EXPECT_TRUE(a.stampanti.stampanti.isEmpty());
}

} // namespace
