// The list of the fees agreed at intake: its checks, its listing (golden file) and a period
// without lots.
#include "ArchivioFatture.h"

#include "foundation/db/Schema.h"
#include "invoicing/ElencoCorrispettivi.h"
#include "printing/Tabulato.h"

#include <gtest/gtest.h>

namespace {

// The dates go in as typed text and the answer is the message to show, so an empty string means
// the pair is accepted. The first case uses the same day for both ends: a range of one day is
// valid.
TEST(ElencoCorrispettivi, Controlli)
{
    ArchivioFatture a;
    const auto &p = a.parametri();
    EXPECT_EQ(ElencoCorrispettivi::controllo(QStringLiteral("01/11/2016"),
                                             QStringLiteral("01/11/2016"), p),
              QString());
    // The start comes before the end here, so the refusal is about the date itself and not about
    // the order of the two.
    EXPECT_EQ(ElencoCorrispettivi::controllo(QStringLiteral("01/11/2015"),
                                             QStringLiteral("01/11/2016"), p),
              QStringLiteral("Data Errata!"));
    EXPECT_EQ(
        ElencoCorrispettivi::controllo(QStringLiteral("01/11/2016"), QStringLiteral("__/"), p),
        QStringLiteral("Data Errata!"));
    // One day past the end is enough to be refused, with a message of its own. Together with the
    // first case this fixes the comparison as strict: equal passes, later by a day does not.
    EXPECT_EQ(ElencoCorrispettivi::controllo(QStringLiteral("02/11/2016"),
                                             QStringLiteral("01/11/2016"), p),
              QStringLiteral("Data Iniziale Maggiore Di Quella Finale!"));
}

TEST(ElencoCorrispettivi, ColonneComeIlTracciato)
{
    const LayoutTabulato l = ElencoCorrispettivi::layout();
    // The positions are texts, and there are seven of them for six columns: the list holds one
    // entry more than NumeroColonne.
    EXPECT_EQ(l.Posizione,
              (QStringList{QStringLiteral("2"), QStringLiteral("8"), QStringLiteral("40"),
                           QStringLiteral("54"), QStringLiteral("74"), QStringLiteral("93"),
                           QStringLiteral("115")}));
    EXPECT_EQ(l.Intestazione.at(4), QStringLiteral("Olive Molite (Kg)"));
    EXPECT_EQ(l.NumeroColonne, 6);
}

// Lots of the period of every producer (the mill's own included, an unknown producer with
// blank parts), one producer only, and a period without lots. Quotes in a name are data.
TEST(ElencoCorrispettivi, Tabulato)
{
    ArchivioFatture a;
    a.produttore(10, QStringLiteral("D'AMICO"));
    a.produttore(0, QStringLiteral("FRANTOIO"));
    // Lots 1 to 3 fall within 10-11 November and lot 4 on the day after. Producer 99 is never
    // registered, so lot 3 has no name to show.
    a.lotto(1, 10, QDate(2016, 11, 10), QStringLiteral("DENARO"), 1000);
    a.lotto(2, 0, QDate(2016, 11, 10), QStringLiteral("DENARO"), 250.5);
    a.lotto(3, 99, QDate(2016, 11, 11), QStringLiteral("NATURA"), 300);
    a.lotto(4, 10, QDate(2016, 11, 12), QStringLiteral("DENARO"), 400);
    // Adding a column that already exists is an SQL error, so each one is added only where the
    // schema lacks it. This has to come before the UPDATE below, which writes to both.
    for (const char *campo : {"CorrispettivoManualeNatura", "CorrispettivoManualeDenaro"})
        if (!db::Schema::fieldExists(a.db(), QStringLiteral("Movimenti"),
                                     QString::fromLatin1(campo)))
            a.db().execute(QStringLiteral("ALTER TABLE \"Movimenti\" ADD COLUMN %1 DOUBLE")
                               .arg(db::Database::quoteIdentifier(QString::fromLatin1(campo))));
    a.db().execute(
        QStringLiteral("UPDATE \"Movimenti\" SET \"CorrispettivoManualeNatura\" = 12, "
                       "\"CorrispettivoManualeDenaro\" = 35.5 WHERE \"NMovimento\" = 1"));
    LayoutTabulato l = ElencoCorrispettivi::layout();
    // Producer 0 is a real code, the mill's own, so "every producer" is asked for with nullopt and
    // not with 0.
    const auto q = ElencoCorrispettivi::interrogazione(a.db(), QDate(2016, 11, 10),
                                                       QDate(2016, 11, 11), std::nullopt);
    // Componi leaves the column totals in the layout it is given, which is why l is read again
    // below and each later composition starts from a new layout.
    const auto e = Tabulato::Componi(
        a.db(), q.sql, l,
        ElencoCorrispettivi::titolo(QStringLiteral("10/11/2016"), QStringLiteral("11/11/2016")),
        true, true, 50, QStringLiteral(" FRANTOIO PROVA"), q.parametri);
    ASSERT_EQ(e.stato, Tabulato::EsitoTabulato::Stato::Composto) << e.errore.toStdString();
    const QString testo = e.righe.join(QLatin1Char('\n'));
    EXPECT_TRUE(testo.contains(QStringLiteral("MOVIMENTI DALLA DATA : 10/11/2016 ALLA DATA : "
                                              "11/11/2016")));
    EXPECT_TRUE(testo.contains(QStringLiteral("10 D'AMICO A")));
    EXPECT_TRUE(testo.contains(QStringLiteral("0 FRANTOIO A")));
    EXPECT_TRUE(testo.contains(QStringLiteral("Olive Molite (Kg)")));
    EXPECT_FALSE(testo.contains(QStringLiteral("12/11/2016")));
    // 1000 + 250.5 + 300 = 1550.5. The lot of the unknown producer counts too: a query that
    // dropped it for want of a name would give 1250.5.
    EXPECT_DOUBLE_EQ(l.Totale.value(2), 1550.5);

    LayoutTabulato uno = ElencoCorrispettivi::layout();
    // The range now reaches the 12th, so producer 10 has lots 1 and 4: 1000 + 400 = 1400. Lots 2
    // and 3 are in the period but belong to others.
    const auto q10 =
        ElencoCorrispettivi::interrogazione(a.db(), QDate(2016, 11, 10), QDate(2016, 11, 12), 10);
    EXPECT_EQ(Tabulato::Componi(a.db(), q10.sql, uno, {}, true, true, 50, {}, q10.parametri).stato,
              Tabulato::EsitoTabulato::Stato::Composto);
    EXPECT_DOUBLE_EQ(uno.Totale.value(2), 1400);

    // A period without lots has a state of its own, Vuoto, which a caller can tell from a composed
    // list.
    const auto vuoto = ElencoCorrispettivi::interrogazione(a.db(), QDate(2016, 12, 1),
                                                           QDate(2016, 12, 1), std::nullopt);
    LayoutTabulato l2 = ElencoCorrispettivi::layout();
    EXPECT_EQ(
        Tabulato::Componi(a.db(), vuoto.sql, l2, {}, true, true, 50, {}, vuoto.parametri).stato,
        Tabulato::EsitoTabulato::Stato::Vuoto);
}

} // namespace
