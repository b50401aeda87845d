/*
 * Checks how rows of the shared unloading table are attributed either to a withdrawal document or
 * to a purchase. Each test starts from two emptied tables, inserts documents and rows through the
 * fixture's helpers, and then asks RigheScarico for the rows of a document, the rows of a lot, the
 * document of a row or the row of a purchase. The amounts and rowids chosen at insertion identify
 * the rows in the results. Rows with a null kind stand for older data, where identifier, number
 * and date have to decide the attribution.
 */
#include "support/ArchivioProva.h"

#include "foundation/db/Database.h"
#include "foundation/db/Schema.h"
#include "movements/RigheScarico.h"

#include <gtest/gtest.h>

namespace {

// Withdrawal documents and oil purchases share the unloading table, with numbers and
// identifiers that may coincide.
class RigheScaricoTest : public ::testing::Test
{
protected:
    // Runs before each test. Both tables are emptied because the expected lists and sizes count
    // only the rows a test inserts itself.
    void SetUp() override
    {
        db = db::Database::open(archivio.archivioCampagna());
        db->execute(QStringLiteral("DELETE FROM Movimenti_Scarico"));
        db->execute(QStringLiteral("DELETE FROM DDTSCARICO"));
    }

    // The identifier is a QVariant so that a null one can be stored, as in documents that have
    // only a number and a date.
    void documento(const QVariant &id, int numero, const QString &data)
    {
        db->execute(QStringLiteral("INSERT INTO DDTSCARICO (ID, NDDT, Data) VALUES (?, ?, ?)"),
                    {id, numero, data});
    }
    // Returns the new row's rowid, which the tests use later to name the row. A default QVariant
    // in tipo or data is stored as Null.
    qint64 riga(qint64 lotto, double olio, const QVariant &documentoID, int numero,
                const QVariant &tipo, const QVariant &data = QVariant())
    {
        db->execute(QStringLiteral("INSERT INTO Movimenti_Scarico (NMovimento, Olio, DocumentoID, "
                                   "NDDT, TipoDocumento, DataScarico) VALUES (?, ?, ?, ?, ?, ?)"),
                    {lotto, olio, documentoID, numero, tipo, data});
        return db->lastInsertRowId();
    }
    // Keeps the order of the rows, so comparing the result checks the order as well as the
    // content. Amounts differ within a test, so each one identifies its row.
    static std::vector<double> olii(const std::vector<RigheScarico::Riga> &righe)
    {
        std::vector<double> v;
        for (const auto &r : righe)
            v.push_back(r.olio);
        return v;
    }

    // Declared before the connection because members are destroyed in reverse order: the
    // connection goes first, then the archive it was opened on.
    ArchivioProva archivio;
    db::DatabasePtr db;
};

TEST_F(RigheScaricoTest, LeRigheDiUnDocumentoEscludonoGliAcquistiConLoStessoIdentificativo)
{
    documento(4, 12, QStringLiteral("2024-11-14"));
    riga(1, 100, 4, 12, QStringLiteral("DDT"));
    riga(2, 50, 4, 12, QVariant()); // written before rows had a kind
    riga(3, 30, 4, 7, QVariant());  // an older purchase: same identifier, its own number
    // Identifier and number both match document 4, so only the kind tells this purchase from the
    // document's own rows.
    riga(1, 20, 4, 12, QStringLiteral("ACQUISTO"));
    // Same number 12 but identifier 5: the number alone must not bring a row in.
    riga(5, 10, 5, 12, QStringLiteral("DDT"));

    const auto righe = RigheScarico::righeDocumento(*db, {4, 12, QDate(2024, 11, 14)});
    EXPECT_EQ(olii(righe), (std::vector<double>{100, 50}));
    for (const auto &r : righe)
        EXPECT_TRUE(r.ddt);
}

TEST_F(RigheScaricoTest, UnDocumentoSenzaIdentificativoPrendeLeRigheDelSuoNumeroEData)
{
    documento(QVariant(), 3, QStringLiteral("2023-11-05"));
    // Without a date the number is enough, so these 80 kg are expected next to the 40 kg dated
    // like the document.
    riga(1, 80, QVariant(), 3, QVariant());
    riga(2, 40, QVariant(), 3, QVariant(), QStringLiteral("2023-11-05"));
    riga(3, 25, QVariant(), 3, QVariant(), QStringLiteral("2024-01-09")); // another year's 3
    // A row that carries an identifier is left out here although its number is 3, because the
    // document asked for has none.
    riga(4, 15, 9, 3, QStringLiteral("DDT"));

    const auto righe = RigheScarico::righeDocumento(*db, {std::nullopt, 3, QDate(2023, 11, 5)});
    EXPECT_EQ(olii(righe), (std::vector<double>{80, 40}));
}

TEST_F(RigheScaricoTest, LeRigheDiUnLottoDiconoIlLoroTipo)
{
    documento(4, 12, QStringLiteral("2024-11-14"));
    documento(QVariant(), 2, QStringLiteral("2023-11-02"));
    // Six rows of the same lot, one for each way of deciding the kind. Where it is Null,
    // identifier and number must both match a document: 4 with 12 is a withdrawal, 4 with 8 is a
    // purchase.
    const qint64 nuova = riga(1, 100, 4, 12, QStringLiteral("DDT"));
    const qint64 vecchia = riga(1, 50, 4, 12, QVariant());
    const qint64 acquistoVecchio = riga(1, 30, 4, 8, QVariant());
    const qint64 acquisto = riga(1, 20, 4, 12, QStringLiteral("ACQUISTO"));
    const qint64 senzaId = riga(1, 10, QVariant(), 2, QVariant());
    // No document has identifier 77. Number 2 does belong to a document without identifier, but a
    // row that has an identifier is not matched by number alone, so it counts as a purchase.
    const qint64 acquistoSenzaDocumento = riga(1, 5, 77, 2, QVariant());

    const auto righe = RigheScarico::righeLotto(*db, 1);
    // Must stop the test on failure: operator[] on the map below creates a false entry for a
    // missing rowid, which would let the EXPECT_FALSE lines pass for rows never returned.
    ASSERT_EQ(righe.size(), 6u);
    std::map<qint64, bool> tipo;
    for (const auto &r : righe)
        tipo[r.rowid] = r.ddt;
    EXPECT_TRUE(tipo[nuova]);
    EXPECT_TRUE(tipo[vecchia]);
    EXPECT_FALSE(tipo[acquistoVecchio]);
    EXPECT_FALSE(tipo[acquisto]);
    EXPECT_TRUE(tipo[senzaId]);
    EXPECT_FALSE(tipo[acquistoSenzaDocumento]);

    const auto diVecchia = RigheScarico::documentoDellaRiga(*db, vecchia);
    ASSERT_TRUE(diVecchia);
    EXPECT_EQ(diVecchia->id, 4);
    EXPECT_EQ(diVecchia->numero, 12);
    EXPECT_EQ(diVecchia->data, QDate(2024, 11, 14));
    // Purchases give an empty result even when their identifier, here 4, is also that of a stored
    // document. A rowid without a row gives the same empty result.
    EXPECT_FALSE(RigheScarico::documentoDellaRiga(*db, acquisto));
    EXPECT_FALSE(RigheScarico::documentoDellaRiga(*db, acquistoSenzaDocumento));
    EXPECT_FALSE(RigheScarico::documentoDellaRiga(*db, 9999));
    // A row stored before documents had an identifier: its document by number and date.
    const auto diSenzaId = RigheScarico::documentoDellaRiga(*db, senzaId);
    ASSERT_TRUE(diSenzaId);
    EXPECT_FALSE(diSenzaId->id);
    EXPECT_EQ(diSenzaId->numero, 2);
    EXPECT_EQ(diSenzaId->data, QDate(2023, 11, 2));
}

// Two documents without identifier share a number in two years: a dated row belongs to the
// document of its date, an undated one to the first document whose rows hold it; a row whose
// document is gone belongs to none.
TEST_F(RigheScaricoTest, UnaRigaSenzaIdentificativoTrovaIlDocumentoDellaSuaData)
{
    documento(QVariant(), 3, QStringLiteral("2023-11-05"));
    documento(QVariant(), 3, QStringLiteral("2024-11-20"));
    // Same number and date as the 2024 document but with an identifier. The rows below have none,
    // so the loop expects a document whose id is empty.
    documento(9, 3, QStringLiteral("2024-11-20")); // a newer document of the same number
    // The 2024 row is stored before the 2023 one, the reverse of the documents, so matching by
    // position would give the wrong dates.
    const qint64 del2024 = riga(1, 40, QVariant(), 3, QVariant(), QStringLiteral("2024-11-20"));
    const qint64 del2023 = riga(1, 25, QVariant(), 3, QVariant(), QStringLiteral("2023-11-05"));
    const qint64 senzaData = riga(1, 10, QVariant(), 3, QVariant());
    const qint64 orfana = riga(1, 5, QVariant(), 3, QVariant(), QStringLiteral("2022-01-10"));

    struct Caso
    {
        qint64 riga;
        QDate data;
    } casi[] = {{del2024, QDate(2024, 11, 20)},
                {del2023, QDate(2023, 11, 5)},
                {senzaData, QDate(2023, 11, 5)}};
    for (const auto &c : casi) {
        const auto d = RigheScarico::documentoDellaRiga(*db, c.riga);
        ASSERT_TRUE(d) << c.riga;
        EXPECT_FALSE(d->id) << c.riga;
        EXPECT_EQ(d->numero, 3);
        EXPECT_EQ(d->data, c.data) << c.riga;
    }
    EXPECT_FALSE(RigheScarico::documentoDellaRiga(*db, orfana));
}

TEST_F(RigheScaricoTest, IlTipoSiAggiungeUnaVoltaDoveManca)
{
    // The archive already has the column here, so nothing is added and the result is false.
    EXPECT_FALSE(RigheScarico::assicuraTipoDocumento(*db));
    // Brings the table back to the shape it had before kinds. The insert below is written out
    // because the riga helper names the missing column.
    db::Schema::dropField(*db, QStringLiteral("Movimenti_Scarico"),
                          QStringLiteral("TipoDocumento"));
    documento(4, 12, QStringLiteral("2024-11-14"));
    db->execute(QStringLiteral("INSERT INTO Movimenti_Scarico (NMovimento, Olio, DocumentoID, "
                               "NDDT) VALUES (1, 60, 4, 12)"));

    // True reports that the column was added by this call. The second call finds it and changes
    // nothing, so the function can be repeated.
    EXPECT_TRUE(RigheScarico::assicuraTipoDocumento(*db));
    EXPECT_FALSE(RigheScarico::assicuraTipoDocumento(*db));
    const auto righe = RigheScarico::righeDocumento(*db, {4, 12, QDate(2024, 11, 14)});
    ASSERT_EQ(righe.size(), 1u);
    // The row stored before the column existed keeps no kind, yet counts as a withdrawal because
    // identifier 4 and number 12 match the document.
    EXPECT_TRUE(righe.front().tipoDocumento.isEmpty());
    EXPECT_TRUE(righe.front().ddt);
}

// A purchase's row is found by its kind and its own document's identifier, never taking the
// withdrawal row that shares the identifier; a row stored before kinds by its number, unless it
// belongs to a withdrawal document.
TEST_F(RigheScaricoTest, LaRigaDiUnAcquistoSiTrovaPerTipoEIdentificativo)
{
    documento(4, 12, QStringLiteral("2024-11-14"));
    const qint64 ddt = riga(1, 100, 4, 12, QStringLiteral("DDT"));
    const qint64 ricevuta = riga(1, 20, 4, 12, QStringLiteral("RICEVUTA"));
    const qint64 autofattura = riga(1, 30, 4, 3, QStringLiteral("AUTOFATTURA"));
    const qint64 vecchiaDDT = riga(2, 50, 4, 12, QVariant());
    // Identifier 9 belongs to no withdrawal document, so this row remains available to a purchase
    // numbered 12, unlike the one above it.
    const qint64 vecchioAcquisto = riga(2, 40, 9, 12, QVariant());
    struct Caso
    {
        const char *nome;
        qint64 lotto;
        const char *tipo;
        qint64 id;
        qint32 numero;
        std::optional<qint64> riga;
    };
    // The fourth case asks for identifier 7 while the row holds 9: only number 12 can find it, and
    // the other row numbered 12 in lot 2 must be skipped as document 4's. The third shows that a
    // kind not stored gives nothing, even with matching identifier and number.
    const Caso casi[] = {
        {"receipt sharing the withdrawal's identifier", 1, "RICEVUTA", 4, 12, ricevuta},
        {"self-invoice", 1, "AUTOFATTURA", 4, 3, autofattura},
        {"kind of another document", 1, "FATTURA", 4, 12, std::nullopt},
        {"older row by number, the withdrawal's left", 2, "RICEVUTA", 7, 12, vecchioAcquisto},
        {"another lot", 3, "RICEVUTA", 4, 12, std::nullopt},
    };
    for (const auto &c : casi) {
        SCOPED_TRACE(c.nome);
        const auto r =
            RigheScarico::rigaAcquisto(*db, c.lotto, QString::fromUtf8(c.tipo), c.id, c.numero);
        // Both sides are optionals, so one comparison covers the wrong row, the missing row and
        // the row found where none was expected.
        EXPECT_EQ(r ? std::optional<qint64>(r->rowid) : std::nullopt, c.riga);
        if (r) {
            EXPECT_FALSE(r->ddt);
        }
    }
    // Only the withdrawal's own older row left: no purchase row.
    db->execute(QStringLiteral("DELETE FROM Movimenti_Scarico WHERE rowid = ?"), {vecchioAcquisto});
    EXPECT_FALSE(RigheScarico::rigaAcquisto(*db, 2, QStringLiteral("RICEVUTA"), 7, 12));
    EXPECT_NE(ddt, vecchiaDDT);
}

} // namespace
