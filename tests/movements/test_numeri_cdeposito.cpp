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

// The highest number counts as a whole number whatever the archive holds it as: a decimal is
// cut, a text counts by its leading digits (a text that is no number counts as 0), and the
// numbers held as text are read beside the others.
TEST_F(NumeriCDepositoTest, SuccessivoDaNumeriDecimaliETesti)
{
    struct Caso
    {
        const char *nome;
        QVariantList numeri;
        int atteso;
    };
    const Caso casi[] = {
        {"decimale tagliato", {9, 12.7, QVariant()}, 13},
        {"decimale sotto un intero", {12.7, 13}, 14},
        {"testo con cifre", {9, QStringLiteral("20a")}, 21},
        {"testo sotto i numeri", {30, QStringLiteral("20a")}, 31},
        {"testo senza cifre", {QStringLiteral("abc")}, 1},
        {"negativo", {-5}, 1},
    };
    for (const Caso &c : casi) {
        db->execute(QStringLiteral("DELETE FROM Movimenti"));
        qint64 n = 0;
        for (const QVariant &v : c.numeri)
            lotto(++n, v);
        EXPECT_EQ(NumeriCDeposito::Successivo(*db), c.atteso) << c.nome;
    }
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
