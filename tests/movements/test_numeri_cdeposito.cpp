#include "support/ArchivioProva.h"

#include "foundation/Messaggi.h"
#include "foundation/db/Database.h"
#include "foundation/db/DbError.h"
#include "lots/NumeriCDeposito.h"

#include <gtest/gtest.h>

namespace {

// Two workstations on one season archive issuing custody receipts.
class NumeriCDepositoTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        db = db::Database::open(archivio.archivioCampagna());
        altra =
            db::Database::open(archivio.archivioCampagna(), db::Database::OpenMode::ReadWrite, 200);
        db->execute(QStringLiteral("DELETE FROM Movimenti"));
    }

    void lotto(qint64 n, const QVariant &ricevuta)
    {
        db->execute(QStringLiteral("INSERT INTO Movimenti (NMovimento, NBollettaCDeposito) "
                                   "VALUES (?, ?)"),
                    {n, ricevuta});
    }

    ArchivioProva archivio;
    db::DatabasePtr db, altra;
};

TEST_F(NumeriCDepositoTest, SuccessivoContaSoloINumeriPresenti)
{
    EXPECT_EQ(NumeriCDeposito::Successivo(*db), 1);
    lotto(1, QVariant());
    lotto(2, 0);
    EXPECT_EQ(NumeriCDeposito::Successivo(*db), 1);
    lotto(3, 9);
    lotto(4, 4);
    EXPECT_EQ(NumeriCDeposito::Successivo(*db), 10);
}

// Receipt numbers stop at the last 32-bit number with a message naming the limit, never wrap.
TEST_F(NumeriCDepositoTest, SuccessivoAlLimite)
{
    lotto(1, 2147483646);
    EXPECT_EQ(NumeriCDeposito::Successivo(*db), 2147483647);
    lotto(2, 2147483647);
    try {
        NumeriCDeposito::Successivo(*db);
        ADD_FAILURE() << "a number past the limit";
    } catch (const AzioneRifiutata &e) {
        EXPECT_TRUE(e.messaggio().contains(QStringLiteral("2147483647")));
    }
}

TEST_F(NumeriCDepositoTest, AssegnaTieneIlPropostoLiberoOPrendeIlSuccessivo)
{
    lotto(1, 5);
    lotto(2, QVariant());
    db::Transaction tx(*db);
    // The lot's own number is free for it; another lot's is not.
    EXPECT_TRUE(NumeriCDeposito::Libero(tx, 5, 1));
    EXPECT_FALSE(NumeriCDeposito::Libero(tx, 5, 2));
    EXPECT_EQ(NumeriCDeposito::Assegna(tx, 3, 2), 3);
    EXPECT_EQ(NumeriCDeposito::Assegna(tx, 5, 2), 6);
    EXPECT_EQ(NumeriCDeposito::Assegna(tx, 0, 2), 6);
}

TEST_F(NumeriCDepositoTest, DuePostazioniNonPrendonoLoStessoNumero)
{
    lotto(1, 7);
    lotto(2, QVariant());
    lotto(3, QVariant());
    // Both proposed 8 when preparing their receipts.
    const int proposto = NumeriCDeposito::Successivo(*altra);
    {
        db::Transaction tx(*db);
        const int n = NumeriCDeposito::Assegna(tx, NumeriCDeposito::Successivo(*db), 2);
        db->execute(QStringLiteral("UPDATE Movimenti SET NBollettaCDeposito = ? "
                                   "WHERE NMovimento = 2"),
                    {n});
        // The other workstation cannot start its write while this one holds the lock.
        EXPECT_THROW({ db::Transaction bloccata(*altra); }, db::DbError);
        tx.commit();
    }
    db::Transaction tx(*altra);
    EXPECT_FALSE(NumeriCDeposito::Libero(tx, proposto, 3));
    EXPECT_EQ(NumeriCDeposito::Assegna(tx, proposto, 3), 9);
}

} // namespace
