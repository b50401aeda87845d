/*
 * Checks the deferred printing of pomace return documents, from the typed interval to the closing
 * message. The first test needs no archive: it passes two dates and a season as text and compares
 * the message. The second stores documents, selects those of a period and prints them through a
 * callback that stands in for the printer. What the callback collects and the outcome returned are
 * then compared, and the final message is built from that outcome.
 */
#include "ArchivioSansa.h"

#include "pomace/StampaRitiroSansa.h"

#include <gtest/gtest.h>

namespace {

TEST(StampaRitiroSansa, ControlloDellIntervallo)
{
    struct Caso
    {
        const char *dal, *al, *messaggio;
    };
    // For season 2015/2016 a start in March 2017 is refused even when the interval is in order. In
    // the third row the end also precedes the start, yet the message is about the start: that
    // check comes before the comparison.
    const Caso casi[] = {
        {"15/03/2016", "01/10/2016", ""},
        {"10/11/2015", "10/11/2015", ""},
        {"15/03/2017", "01/10/2016", "Data Iniziale non valida!"},
        {"15/03/2017", "15/03/2018", "Data Iniziale non valida!"},
        {"__/__/____", "01/10/2016", "Data Iniziale non valida!"},
        {"15/03/2016", "31/02/2016", "Data Finale non Valida!"},
        {"02/10/2016", "01/10/2016", "Data Iniziale Maggiore di quella Finale!"},
    };
    for (const Caso &c : casi) {
        // Both dates are in the trace because several rows share the same start.
        SCOPED_TRACE(std::string(c.dal) + " " + c.al);
        EXPECT_EQ(StampaRitiroSansa::Controllo(QString::fromLatin1(c.dal),
                                               QString::fromLatin1(c.al),
                                               QStringLiteral("2015/2016")),
                  QString::fromUtf8(c.messaggio));
    }
}

TEST(StampaRitiroSansa, OrdineProduttoreMancanteESerie)
{
    ArchivioSansa a;
    a.produttore(3, QStringLiteral("ROSSI"), QString());
    a.produttore(4, QStringLiteral("BIANCHI"), QStringLiteral("ANNA"));
    a.db().execute(QStringLiteral("UPDATE Produttori SET ProvProduzione = 'BA', Cap = '70100' "
                                  "WHERE Codice = 4"));
    // Stored out of order; a sale document in the range is not printed.
    a.documento(QStringLiteral("RP"), 7, QDate(2024, 11, 12), 300, {}, 9999, 4);
    a.documento(QStringLiteral("RP"), 5, QDate(2024, 11, 10), 100, {}, 9999, 3);
    // Producer 99 is never created, so document 6 must print without an addressee, between two
    // documents that have one.
    a.documento(QStringLiteral("RP"), 6, QDate(2024, 11, 10), 200, {}, 9999, 99);
    a.documento(QStringLiteral("CS"), 1, QDate(2024, 11, 11), 50);
    // One day past the end of the range. Documents 5 and 7 lie on its first and last day, so both
    // ends are included.
    a.documento(QStringLiteral("RP"), 8, QDate(2024, 11, 13), 10, {}, 9999, 4);
    a.db().execute(QStringLiteral("UPDATE DDTScaricoSansa SET UM = 'Q.LI' WHERE NDDT = 7"));
    const auto documenti =
        StampaRitiroSansa::selezione(a.db(), QDate(2024, 11, 10), QDate(2024, 11, 12));
    ASSERT_EQ(documenti.size(), 3u);
    QStringList numeri, righe1, serie, unita;
    const auto esito =
        StampaRitiroSansa::stampa(a.db(), a.parametri(), documenti, [&](DocumentoStampa &d) {
            numeri << d.NDOC;
            righe1 << d.Destinatario_Riga1;
            serie << d.SERIEDOC;
            unita << d.UM[1];
            // Returning false reports a failed print: the callback sees three documents, but only
            // 5 and 6 count as printed.
            return d.NDOC != QLatin1String("7");
        });
    EXPECT_EQ(numeri, QStringList({"5", "6", "7"}));
    // The previous producer's lines are never carried over to a document without producer.
    EXPECT_EQ(righe1, QStringList({"3 ROSSI ", "", "4 BIANCHI ANNA"}));
    EXPECT_EQ(serie, QStringList({"/R", "/R", "/R"}));
    EXPECT_EQ(unita, QStringList({"K.G.", "K.G.", "Q.LI"}));
    EXPECT_EQ(esito.stampati, 2);
    EXPECT_EQ(esito.senzaProduttore, QStringList({"6"}));
    EXPECT_EQ(StampaRitiroSansa::messaggioFinale(esito),
              QStringLiteral("Stampa differita ddt ritiro sansa avvenuta: 2 documenti stampati. "
                             "Produttore non trovato in anagrafica per i DDT n. 6: stampati senza "
                             "destinatario, controllare l'anagrafica."));
    // Starts false, so the true expected below can only come from the call.
    bool trovato = false;
    // Index 2 is document 7, whose producer 4 was given the postcode and province expected in the
    // third line.
    const DocumentoStampa d =
        StampaRitiroSansa::documento(a.db(), a.parametri(), documenti[2], trovato);
    EXPECT_TRUE(trovato);
    EXPECT_EQ(d.Destinatario_Riga3, QStringLiteral("70100 - ANDRIA BA"));
}

} // namespace
