/*
 * Checks how a producer's entries of date, time and quantity are validated, stored, listed and
 * totalled, and how the pits of the lots are summed. Typed text goes through Controlla, and its
 * result is what Salva writes, so the fixture's helper chains the two. Entries are read back by
 * producer with DelProduttore or by dates with NelPeriodo, and Totale turns a list into a
 * formatted sum.
 */
#include "support/ArchivioProva.h"

#include "foundation/db/Database.h"
#include "movements/Impegni.h"
#include "movements/Nocciolino.h"

#include <gtest/gtest.h>

namespace {

class ImpegniTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        db = db::Database::open(archivio.archivioCampagna());
        // The tests expect identifiers to start from 1, which needs an empty table.
        db->execute(QStringLiteral("DELETE FROM Impegni"));
        db->execute(QStringLiteral("DELETE FROM Produttori WHERE Codice IN (12, 13)"));
        db->execute(QStringLiteral("INSERT INTO Produttori (Codice, Cognome, Nome) VALUES "
                                   "(12, 'ROSSI', 'MARIO'), (13, 'BIANCHI', 'ANNA')"));
    }

    // Takes the text as typed and expects it to be valid. Without an id it adds an entry; with one
    // it replaces that entry and returns the new identifier.
    qint64 salva(qint64 produttore, const char *data, const char *ora, const char *quantita,
                 std::optional<qint64> id = {})
    {
        const auto c = Impegni::Controlla(
            {QString::fromUtf8(data), QString::fromUtf8(ora), QString::fromUtf8(quantita)});
        EXPECT_TRUE(c.messaggio.isEmpty()) << c.messaggio.toStdString();
        return Impegni::Salva(*db, c, produttore, id);
    }

    ArchivioProva archivio;
    db::DatabasePtr db;
};

TEST(ImpegniControllo, RefusalsInOrderAndTimeForms)
{
    using Campo = Impegni::Controllo::Campo;
    // Fields are checked in the order date, time, quantity and only the first error is reported:
    // the second case has all three wrong and names the date. Hours may have one digit, and a
    // point or a colon separates the minutes.
    struct Caso
    {
        const char *data, *ora, *quantita;
        const char *messaggio;
        Campo campo;
    } casi[] = {
        {"31/02/2024", "10.30", "100", "Data non valida", Campo::Data},
        {"", "__.__", "x", "Data non valida", Campo::Data},
        {"10/11/2024", "__.__", "100", "Ora non valida", Campo::Ora},
        {"10/11/2024", "25.00", "100", "Ora non valida", Campo::Ora},
        {"10/11/2024", "10.30", "abc", "Quantità non valida", Campo::Quantita},
        {"10/11/2024", "10.30", "", "Quantità non valida", Campo::Quantita},
        {"10/11/2024", "10.30", "1200", "", Campo::Nessuno},
        {"10/11/2024", "9:05", "1200", "", Campo::Nessuno},
    };
    for (const auto &c : casi) {
        const auto r = Impegni::Controlla(
            {QString::fromUtf8(c.data), QString::fromUtf8(c.ora), QString::fromUtf8(c.quantita)});
        EXPECT_EQ(r.messaggio, QString::fromUtf8(c.messaggio)) << c.data << " " << c.ora;
        EXPECT_EQ(r.campo, c.campo) << c.data << " " << c.ora;
    }
    // Whole kilograms, halves to even.
    EXPECT_EQ(Impegni::Controlla(
                  {QStringLiteral("10/11/2024"), QStringLiteral("10.30"), QStringLiteral("350,5")})
                  .quantita,
              350);
    // 351,5 goes up to 352 and 350,5 above goes down to 350, both even. Rounding halves up would
    // have given 351 there.
    EXPECT_EQ(Impegni::Controlla(
                  {QStringLiteral("10/11/2024"), QStringLiteral("10.30"), QStringLiteral("351,5")})
                  .quantita,
              352);
}

TEST_F(ImpegniTest, StoredTimeAndNewIdOnEverySave)
{
    const qint64 primo = salva(12, "10/11/2024", "10.30", "1200");
    EXPECT_EQ(primo, 1);
    const qint64 secondo = salva(12, "11/11/2024", "9:05", "350");
    EXPECT_EQ(secondo, 2);
    EXPECT_EQ(db->scalar(QStringLiteral("SELECT Ora FROM Impegni WHERE ID = 2")).toString(),
              QStringLiteral("09:05:00"));
    // Changing the first gives it one more than the highest.
    const qint64 cambiato = salva(12, "10/11/2024", "11.00", "1300", primo);
    EXPECT_EQ(cambiato, 3);
    // Still two rows: the changed entry replaced its old row under the new identifier, so an
    // identifier held from before a save is no longer valid.
    EXPECT_EQ(db->scalar(QStringLiteral("SELECT count(*) FROM Impegni")).toInt(), 2);
    EXPECT_EQ(db->scalar(QStringLiteral("SELECT Quantita FROM Impegni WHERE ID = 3")).toInt(),
              1300);
    const auto lista = Impegni::DelProduttore(*db, 12);
    ASSERT_EQ(lista.size(), 2);
    // The changed entry has the highest identifier but the earlier date, and the list puts it
    // first.
    EXPECT_EQ(lista[0].ora, QStringLiteral("11:00:00"));
    Impegni::Elimina(*db, 3);
    EXPECT_EQ(Impegni::DelProduttore(*db, 12).size(), 1);
}

TEST_F(ImpegniTest, RangeInclusiveOrderedWithNamesAndFooters)
{
    salva(13, "12/11/2024", "08.00", "100");
    salva(12, "10/11/2024", "10.30", "1200");
    salva(12, "10/11/2024", "09.00", "350");
    salva(99, "11/11/2024", "09.00", "50"); // a producer no longer in the registry
    salva(12, "13/11/2024", "09.00", "7");
    // Both ends belong to the range: the entries of the 10th and 12th are in, that of the 13th is
    // out, which leaves four of the five.
    const auto r = Impegni::NelPeriodo(*db, QDate(2024, 11, 10), QDate(2024, 11, 12));
    ASSERT_EQ(r.size(), 4);
    EXPECT_EQ(r[0].ora, QStringLiteral("09:00:00"));
    EXPECT_EQ(r[1].ora, QStringLiteral("10:30:00"));
    EXPECT_EQ(r[2].idProduttore, 99);
    // An entry whose producer is unknown is still listed, with an empty surname.
    EXPECT_TRUE(r[2].cognome.isEmpty());
    EXPECT_EQ(r[3].cognome, QStringLiteral("BIANCHI"));
    // An invalid start date gives an empty list, not a range open at that end.
    EXPECT_TRUE(Impegni::NelPeriodo(*db, QDate(), QDate(2024, 11, 12)).isEmpty());

    // 1200 + 350 + 7 = 1557, written with a point between thousands. An empty list gives an empty
    // text instead of "0".
    EXPECT_EQ(Impegni::Totale(Impegni::DelProduttore(*db, 12)), QStringLiteral("1.557"));
    EXPECT_EQ(Impegni::Totale(Impegni::DelProduttore(*db, 44)), QString());
}

TEST_F(ImpegniTest, PitsSummedOverEveryLot)
{
    db->execute(QStringLiteral("DELETE FROM Movimenti"));
    // With no lots there is nothing to sum, and the figures must read "0", not blank.
    auto riepilogo = Nocciolino::Calcola(*db);
    EXPECT_EQ(riepilogo.prodotto, QStringLiteral("0"));
    EXPECT_EQ(riepilogo.venduto, QStringLiteral("0"));
    EXPECT_EQ(riepilogo.residuo, QStringLiteral("0"));
    db->execute(QStringLiteral("INSERT INTO Movimenti (NMovimento, ClienteID, Nocciolino) VALUES "
                               "(1, 0, 120), (2, 12, 80.5), (3, 12, NULL)"));
    riepilogo = Nocciolino::Calcola(*db);
    // 120 + 80.5 = 200.5, with a decimal comma. The lot with customer 0 counts too, and the NULL
    // adds nothing without spoiling the sum.
    EXPECT_EQ(riepilogo.prodotto, QStringLiteral("200,5"));
    EXPECT_EQ(riepilogo.residuo, QStringLiteral("200,5"));
}

} // namespace
