// The one reader of the mill's own data: the first row, texts as stored, a missing row or
// column read empty, the CUAA choice from every stored form of the yes/no field.
#include "foundation/InfoFrantoio.h"

#include "foundation/db/Database.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

class LetturaInfoFrantoio : public ::testing::Test
{
protected:
    void SetUp() override
    {
        archivio = db::Database::open(dir.filePath(QStringLiteral("f.tvr")),
                                      db::Database::OpenMode::Create);
    }

    QTemporaryDir dir;
    db::DatabasePtr archivio;
};

TEST_F(LetturaInfoFrantoio, SenzaRigaValoriVuoti)
{
    archivio->execute(QStringLiteral("CREATE TABLE InfoFrantoio (RagioneSociale TEXT, Cap TEXT, "
                                     "Sede TEXT, Prov TEXT, CFCuaa INTEGER)"));
    const InfoFrantoio::Dati f = InfoFrantoio::leggi(*archivio);
    EXPECT_FALSE(f.trovato);
    EXPECT_TRUE(f.ragioneSociale.isEmpty());
    EXPECT_FALSE(f.cfCuaa);
    // The sender's third line keeps its two spaces, as every document printed it.
    EXPECT_EQ(f.riga3(), QStringLiteral("  "));
}

// A hand-made or old table without some columns: those read empty, the rest as stored; the first
// row by rowid is the mill's.
TEST_F(LetturaInfoFrantoio, ColonneMancantiVuoteEPrimaRiga)
{
    archivio->execute(QStringLiteral("CREATE TABLE InfoFrantoio (RagioneSociale VARCHAR(50), "
                                     "Indirizzo VARCHAR(50), Sede VARCHAR(50), PIVA VARCHAR(11))"));
    archivio->execute(QStringLiteral("INSERT INTO InfoFrantoio VALUES ('FRANTOIO DEL COLLE', "
                                     "'VIA ROMA 1', 'TREVI', '01234567890')"));
    archivio->execute(QStringLiteral("INSERT INTO InfoFrantoio VALUES ('ALTRO', NULL, NULL, "
                                     "NULL)"));
    const InfoFrantoio::Dati f = InfoFrantoio::leggi(*archivio);
    EXPECT_TRUE(f.trovato);
    EXPECT_EQ(f.ragioneSociale, QStringLiteral("FRANTOIO DEL COLLE"));
    EXPECT_EQ(f.indirizzo, QStringLiteral("VIA ROMA 1"));
    EXPECT_EQ(f.sede, QStringLiteral("TREVI"));
    EXPECT_EQ(f.piva, QStringLiteral("01234567890"));
    EXPECT_TRUE(f.cap.isEmpty());
    EXPECT_TRUE(f.cf.isEmpty());
    EXPECT_TRUE(f.idDeposito.isEmpty());
    EXPECT_EQ(f.riga3(), QStringLiteral(" TREVI "));
    EXPECT_EQ(f.cuaa(), QStringLiteral("01234567890"));
}

TEST_F(LetturaInfoFrantoio, CuaaDaOgniFormaDelSiNo)
{
    archivio->execute(
        QStringLiteral("CREATE TABLE InfoFrantoio (CFCuaa, CF TEXT, PIVA TEXT, id_deposito TEXT)"));
    struct Caso
    {
        const char *nome;
        QVariant valore;
        bool codiceFiscale;
    };
    const Caso casi[] = {
        {"Nullo", QVariant(), false},
        {"Zero", 0, false},
        {"MenoUno", -1, true},
        {"Uno", 1, true},
        {"TestoTrue", "True", true},
        {"TestoFalse", "False", false},
        {"TestoSi", QStringLiteral("sì"), true},
        {"TestoVuoto", "", false},
    };
    for (const Caso &c : casi) {
        SCOPED_TRACE(c.nome);
        archivio->execute(QStringLiteral("DELETE FROM InfoFrantoio"));
        archivio->execute(QStringLiteral("INSERT INTO InfoFrantoio VALUES (?, 'RSSMRA', "
                                         "'01234567890', ' IT001 ')"),
                          {c.valore});
        const InfoFrantoio::Dati f = InfoFrantoio::leggi(*archivio);
        EXPECT_EQ(f.cfCuaa, c.codiceFiscale);
        EXPECT_EQ(f.cuaa(),
                  c.codiceFiscale ? QStringLiteral("RSSMRA") : QStringLiteral("01234567890"));
        // Stored as typed: each caller trims where its file wants it.
        EXPECT_EQ(f.idDeposito, QStringLiteral(" IT001 "));
    }
}

} // namespace
