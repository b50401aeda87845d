// The address book for the accounting package, checked byte for byte.
#include "support/ArchivioProva.h"
#include "support/Golden.h"

#include "export/RubricaContabile.h"
#include "foundation/db/Database.h"

#include <QFile>
#include <gtest/gtest.h>

namespace {

namespace R = RubricaContabile;

class Rubrica : public ::testing::Test
{
protected:
    void SetUp() override
    {
        db = db::Database::open(a.archivioCampagna());
        p = GiornaleContabile::leggiParametri(*db);
        p.valori.insert("Clienti", "401");
        p.valori.insert("FornitoriProduttori", "402");
        p.valori.insert("ClientiEsterni", "403");
        p.valori.insert("Fornitori", "404");
        p.valori.insert("Sansifici", ""); // empty: "0"
        db->execute("DELETE FROM \"Produttori\"");
        // With both codes and every value; without codes, first name and other values; one
        // whose address holds ";" and a line break; one with a six-digit code.
        db->execute("INSERT INTO \"Produttori\" (\"Codice\", \"Cognome\", \"Nome\", "
                    "\"CodPassepartout\", \"CodPassepartout_Fornitore\", \"Indirizzo\", \"Cap\", "
                    "\"Citta\", \"Prov\", \"PIVA\", \"CF\", \"Telefono\", \"Fax\") VALUES "
                    "(1, 'ROSSI', 'MARIO', '45', '12', 'VIA ROMA 1', '70100', 'BARI', 'BA', "
                    "'01234567890', 'RSSMRA60A01A662X', '080123', '080124'), "
                    "(2, 'BIANCHI', NULL, NULL, '', NULL, '', NULL, NULL, NULL, NULL, NULL, NULL), "
                    "(3, 'VERDI', 'ANNA', '123456', '7', 'VIA A;B' || char(13, 10) || 'C', NULL, "
                    "NULL, NULL, NULL, NULL, NULL, NULL)");
        db->execute(
            "INSERT INTO \"Clienti Esterni\" (\"Codice\", \"RagioneS\", \"CodPassepartout\", "
            "\"Indirizzo\", \"Cap\", \"Citta\", \"Prov\", \"PIVA\", \"CF\", \"Telefono\", "
            "\"Fax\") VALUES (5, 'OLEARIA SRL', '301', 'VIA MARE 2', '70121', 'BARI', "
            "'BA', '09876543210', '', '080999', '')");
        db->execute("INSERT INTO \"Fornitori\" (\"Codice\", \"Cognome\", \"Nome\", "
                    "\"CodPassepartout\") VALUES (1, 'NERI', 'LUCA', '8')");
        db->execute("INSERT INTO \"Sansifici\" (\"Codice\", \"RagioneS\", \"CodPassepartout\") "
                    "VALUES (4, 'SANSIFICIO SUD', '9')");
    }
    ArchivioProva a;
    db::DatabasePtr db;
    GiornaleContabile::Parametri p;
};

TEST_F(Rubrica, TuttiIRegistri)
{
    const R::Contenuto c = R::componi(*db, {true, true, true, true}, p);
    confrontaGolden("export/golden/rubrica/rubr_velgari.csv", c.testo);
    EXPECT_EQ(c.righe, 9);
    ASSERT_EQ(c.corretti.size(), 1);
    EXPECT_TRUE(c.corretti[0].contains("VERDI ANNA"));
    EXPECT_EQ(R::messaggioEsportati(c.righe), "Esportazione completata con successo. Esportati: 9");
}

TEST_F(Rubrica, NessunRegistroSoloIntestazione)
{
    const R::Contenuto c = R::componi(*db, {false, false, false, false}, p);
    EXPECT_EQ(c.testo,
              "_PCCOD;_PCDES;_PCCAL;_PCIND;_PCCAP;_PCLOC;_PCPRO;_PCNPI;_PCNAZ;_PCVAL;_PCCFI;"
              "_PCLON;_PCPRN;_PCTEL;_PCFAX;_PCINT1;_PCLIS\r\n");
    EXPECT_EQ(c.righe, 0);
}

TEST_F(Rubrica, FileNonScrivibileSegnalatoSenzaToccareIlPrecedente)
{
    const R::Contenuto c = R::componi(*db, {true, false, false, false}, p);
    EXPECT_TRUE(R::scrivi(a.file("rubr.csv"), c).isEmpty());
    EXPECT_EQ(a.leggi("rubr.csv"), c.testo);
    const QString errore = R::scrivi(a.file("manca/rubr.csv"), c);
    EXPECT_TRUE(errore.contains("rubr.csv")) << errore.toStdString();
    EXPECT_FALSE(QFile::exists(a.file("manca/rubr.csv")));
}

} // namespace
