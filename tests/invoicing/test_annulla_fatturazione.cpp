// Cancelling a day's invoicing: the counts asked first, one transaction, and lots still
// covered by a remaining invoice left invoiced.
#include "ArchivioFatture.h"

#include "invoicing/AnnullaFatturazione.h"

#include <gtest/gtest.h>

namespace {

// Checks that cancelling the invoicing of this day removes the documents dated on it and puts back
// to invoice just the lots that should return. Each test starts from the same five lots and two
// invoices, adjusts the request if needed, then calls the count or the cancellation and reads
// marks and tables back. The period of the request limits which lots are touched, the day which
// documents are deleted.
const QDate kGiorno(2016, 11, 30);

class AnnullaFatturazioneLotti : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Invoice 1 of the day covers lots 1 and 4 (lot 4 milled outside the period); invoice 2
        // of another day covers lot 2; lot 3 was marked with no link; lot 5 is to invoice.
        fattura(1, 1, kGiorno);
        fattura(2, 2, QDate(2016, 11, 29));
        // These four lots are milled on 10 November, inside the requested period; lot 4 below is
        // milled in October, outside it.
        for (qint64 n : {1, 2, 3, 5})
            a.lotto(n, 10, QDate(2016, 11, 10), QStringLiteral("DENARO"), 100);
        a.lotto(4, 10, QDate(2016, 10, 10), QStringLiteral("DENARO"), 100);
        // The lots must exist by now, because marking is an UPDATE and would silently match no
        // row.
        segna(1, 1);
        segna(2, 2);
        segna(3, 0);
        segna(4, 1);
        a.db().execute(QStringLiteral("INSERT INTO \"DocCessioneSansa\" (\"NDOC\", \"DATADOC\") "
                                      "VALUES (1, ?)"),
                       {kGiorno});
        // With no WHERE clause all five lots get the pomace mark, so it has to come after the last
        // lot is added.
        a.db().execute(QStringLiteral("UPDATE \"Movimenti\" SET \"FATTURACESSIONESANSA\" = 'SI'"));
    }
    void fattura(qint64 id, qint64 numero, const QDate &data)
    {
        a.db().execute(QStringLiteral("INSERT INTO \"FattureMolitura\" (\"ID\", \"NFattura\", "
                                      "\"Data\") VALUES (?, ?, ?)"),
                       {id, numero, data});
    }
    // An id of 0 stores a NULL link: a lot marked as invoiced with no invoice to point to.
    void segna(qint64 lotto, qint64 id)
    {
        a.db().execute(QStringLiteral("UPDATE \"Movimenti\" SET \"FATTURAMOLITURA\" = 'SI', "
                                      "\"IDFatturaMolitura\" = ? WHERE \"NMovimento\" = ?"),
                       {id == 0 ? QVariant() : QVariant(id), lotto});
    }
    QString sansa(qint64 lotto)
    {
        return a.db()
            .scalar(QStringLiteral("SELECT \"FATTURACESSIONESANSA\" FROM \"Movimenti\" WHERE "
                                   "\"NMovimento\" = ?"),
                    {lotto})
            .toString();
    }
    // Day, first and last date of the period, then the two choices: milling invoices yes, pomace
    // documents no. GoogleTest builds a new fixture for each test, so a test may change the
    // request freely.
    AnnullaFatturazione::Richiesta richiesta{kGiorno, QDate(2016, 11, 1), QDate(2016, 11, 30), true,
                                             false};
    ArchivioFatture a;
};

TEST_F(AnnullaFatturazioneLotti, ContaSenzaCambiareNulla)
{
    const auto c = AnnullaFatturazione::conta(a.db(), richiesta);
    // Of the two invoices only number 1 carries the requested day; the pomace document of that day
    // is not counted because it was not chosen.
    EXPECT_EQ(c.documenti, 1);
    EXPECT_EQ(c.lotti, 2); // 1 (its invoice goes) and 3 (no link); 5 is already to invoice
    EXPECT_EQ(AnnullaFatturazione::domanda(richiesta, c),
              QStringLiteral("Verranno eliminati 1 documenti del 30/11/2016 e tornano da "
                             "fatturare 2 lotti. Continuare?"));
    // Lot 1 is among those counted, so its unchanged mark shows that counting did not release it.
    EXPECT_EQ(a.marca(1), QStringLiteral("SI"));
}

// Lot 2 stays invoiced (its invoice remains); lot 4 is outside the period and keeps its mark.
TEST_F(AnnullaFatturazioneLotti, SoloLottiNonCopertiDaAltreFatture)
{
    AnnullaFatturazione::esegui(a.db(), richiesta);
    EXPECT_EQ(a.marca(1), QStringLiteral("NO"));
    // The link is cleared together with the mark; a null link reads as 0.
    EXPECT_EQ(a.collegamento(1), 0);
    EXPECT_EQ(a.marca(2), QStringLiteral("SI"));
    EXPECT_EQ(a.marca(3), QStringLiteral("NO"));
    EXPECT_EQ(a.marca(4), QStringLiteral("SI"));
    // The invoice left is number 2, dated 29 November.
    EXPECT_EQ(a.conta(QStringLiteral("SELECT COUNT(*) FROM \"FattureMolitura\"")), 1);
    // The pomace documents were not chosen.
    EXPECT_EQ(a.conta(QStringLiteral("SELECT COUNT(*) FROM \"DocCessioneSansa\"")), 1);
    EXPECT_EQ(sansa(1), QStringLiteral("SI"));
}

// Pomace marks have no invoice link to consult in this data: the period alone decides. Lot 2 is
// therefore reset here although its milling invoice remains, and lot 4, milled in October, keeps
// its mark.
TEST_F(AnnullaFatturazioneLotti, DocumentiSansaAzzeratiPerPeriodo)
{
    richiesta.fattureMolitura = false;
    richiesta.autofattureSansa = true;
    const auto c = AnnullaFatturazione::esegui(a.db(), richiesta);
    // The one document is the pomace document of the day, since milling invoices are switched off.
    EXPECT_EQ(c.documenti, 1);
    EXPECT_EQ(sansa(1), QStringLiteral("NO"));
    EXPECT_EQ(sansa(2), QStringLiteral("NO"));
    EXPECT_EQ(sansa(4), QStringLiteral("SI"));
    EXPECT_EQ(a.conta(QStringLiteral("SELECT COUNT(*) FROM \"DocCessioneSansa\"")), 0);
    // The milling mark is independent of the pomace mark and survives.
    EXPECT_EQ(a.marca(1), QStringLiteral("SI"));
}

// Both kinds are requested, as the milling choice is still on from the fixture, and only the
// pomace deletion is made to fail. The milling side must come out untouched too.
TEST_F(AnnullaFatturazioneLotti, ErroreAnnullaTutto)
{
    richiesta.autofattureSansa = true;
    a.db().execute(QStringLiteral("CREATE TRIGGER blocca BEFORE DELETE ON \"DocCessioneSansa\" "
                                  "BEGIN SELECT RAISE(ABORT, 'bloccato'); END"));
    EXPECT_ANY_THROW(AnnullaFatturazione::esegui(a.db(), richiesta));
    // The failed call must close its transaction as well as throw, or the connection would stay
    // inside it.
    EXPECT_FALSE(a.db().inTransaction());
    EXPECT_EQ(a.marca(1), QStringLiteral("SI"));
    EXPECT_EQ(a.conta(QStringLiteral("SELECT COUNT(*) FROM \"FattureMolitura\"")), 2);
    EXPECT_EQ(sansa(1), QStringLiteral("SI"));
}

} // namespace
