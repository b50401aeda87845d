// A new season archive holds every field that the windows, documents and listings of the
// season read or write, with the kind of value they store in it.
#include "foundation/db/Database.h"
#include "foundation/db/Schema.h"
#include "support/ArchivioProva.h"

#include <gtest/gtest.h>

namespace {

using T = db::FieldType;

// One expected column of the season archive. The struct is a plain aggregate, so a row of the
// table below may stop after the type; the size is then 0 and goes unchecked.
struct CampoAtteso
{
    const char *tabella;
    const char *campo;
    T tipo;
    int dimensione = 0; // for text: the size it must have (0: any)
};

// GoogleTest uses this operator to print the parameter of a failing case as "Parametri.MODELLOF";
// without it the report would show the raw bytes of the struct. It must stay in the same namespace
// as the struct, because the framework finds it by argument-dependent lookup.
std::ostream &operator<<(std::ostream &os, const CampoAtteso &c)
{
    return os << c.tabella << '.' << c.campo;
}

// Every row becomes a test case of its own, so one missing field does not hide the next. The order
// of the rows has no effect on the result. A table and field pair must not appear twice: the case
// name is built from the two, and GoogleTest rejects duplicate names in a suite.
const CampoAtteso Campi[] = {
    // Settings: copies of direct prints, olive kinds, prices, series and switches.
    {"Parametri", "NCOPIEStampa", T::Text},
    {"Parametri", "DataInizioMoliture", T::DateTime},
    {"Parametri", "TipoOliveA", T::Text},
    {"Parametri", "TipoOliveB", T::Text},
    {"Parametri", "PrezzoOliveA", T::Double},
    {"Parametri", "PrezzoOliveB", T::Double},
    {"Parametri", "PrezzoMolituraOliveA", T::Double},
    {"Parametri", "PrezzoMolituraOliveB", T::Double},
    {"Parametri", "LineaTipoOliveA", T::Text},
    {"Parametri", "LineaTipoOliveB", T::Text},
    {"Parametri", "DescrizioneRigaDoc_VenditaOlio", T::Text},
    {"Parametri", "Serie_DDTSCARICOOLIO", T::Text, 50},
    {"Parametri", "Serie_DDTVENDITAOLIO", T::Text, 50},
    {"Parametri", "Serie_DDTSCARICOSANSA", T::Text, 50},
    {"Parametri", "Serie_DDTRESTITUZIONESANSA", T::Text, 50},
    {"Parametri", "Serie_DDTSCARICOACQUA", T::Text, 50},
    {"Parametri", "Serie_DDTVARIE", T::Text, 50},
    {"Parametri", "Serie_FATTUREMOLITURA", T::Text, 50},
    {"Parametri", "Serie_FATTUREVENDITAOLIO", T::Text, 50},
    {"Parametri", "Serie_FATTURESCARICOSANSA", T::Text, 50},
    {"Parametri", "Serie_FATTUREVARIE", T::Text, 50},
    {"Parametri", "Serie_AUTOACQUISTOOLIVE", T::Text, 50},
    {"Parametri", "Serie_AUTOACQUISTOOLIO", T::Text, 50},
    {"Parametri", "Serie_AUTOCESSIONESANSA", T::Text, 50},
    {"Parametri", "Serie_AUTOFATTUREVARIE", T::Text, 50},
    {"Parametri", "AttivaConsumo", T::Text},
    {"Parametri", "StampaSoppressaModelloF", T::Text},
    {"Parametri", "ChkCostanteK", T::YesNo},
    {"Parametri", "ResaCasuale", T::Text},
    {"Parametri", "CampagnaLavorazioneMese", T::Text},
    // The next declaration number keeps its leading zeros.
    {"Parametri", "MODELLOF", T::Text},
    // As the upgrade steps make them.
    {"Parametri", "CapacitaVascaStoccaggio", T::Text, 50},
    {"Parametri", "StoccaggioCisterna", T::Text, 50},
    {"Parametri", "CapacitaAssorbimentoGiornaliera", T::Single},
    {"Parametri", "CapacitaAssorbimentoAnnuale", T::Single},
    {"Parametri", "SansaEsistenzaI", T::Long},
    {"Parametri", "AcqueReflueEsisIniziale", T::Long},
    {"Posture", "IDOrigine", T::Integer},
    {"InfoFrantoio", "CFCuaa", T::YesNo},
    // Documents and their rows.
    {"DocVarie", "DataDoc", T::DateTime},
    {"DocVarie", "QUANTITA1", T::Double},
    {"DocVarie", "DESCRIZIONE1", T::Text, 50},
    {"DocVarie", "PREZZOU1", T::Double},
    {"DocVarie", "IVA1", T::Text, 50},
    {"DocVarie", "QUANTITA2", T::Double},
    {"DocVarie", "DESCRIZIONE2", T::Text, 50},
    {"DocVarie", "PREZZOU2", T::Double},
    {"DocVarie", "IVA2", T::Text, 50},
    {"FattureMolitura", "ID", T::Long},
    {"FattureMolitura", "Quantita2", T::Double},
    {"FattureMolitura", "Descrizione2", T::Text},
    {"FattureMolitura", "PrezzoU2", T::Double},
    {"FattureMolitura", "Aliquota2", T::Double},
    {"FattureMolitura", "Quantita3", T::Double},
    {"FattureMolitura", "Descrizione3", T::Text},
    {"FattureMolitura", "PrezzoU3", T::Double},
    {"FattureMolitura", "Aliquota3", T::Double},
    {"FattureMolitura", "ClienteID", T::Long},
    {"FattureMolitura", "Flag_Export", T::YesNo},
    {"FatturaScaricoSansa", "Descrizione", T::Text},
    {"FatturaScaricoSansa", "IVA", T::Text},
    {"FatturaScaricoSansa", "Descrizione2", T::Text, 200},
    {"FatturaScaricoSansa", "IVA2", T::Text, 50},
    {"FatturaScaricoSansa", "Quantita3", T::Double},
    {"FatturaScaricoSansa", "Descrizione3", T::Text, 200},
    {"FatturaScaricoSansa", "PrezzoU3", T::Double},
    {"FatturaScaricoSansa", "IVA3", T::Text, 50},
    {"FatturaScaricoSansa", "Descrizione20", T::Text, 200},
    {"FatturaScaricoSansa", "IVA20", T::Text, 50},
    {"DocCessioneSansa", "Descrizione", T::Text},
    {"DocCessioneSansa", "Descrizione3", T::Text},
    {"DocAcquistoOlive", "QUANTITA", T::Double},
    {"DocAcquistoOlive", "PREZZOU3", T::Double},
    {"DDTScaricoSansa", "Flag1", T::YesNo},
    {"MovScProduttori", "DataDoc", T::DateTime},
    // Subjects.
    {"Produttori", "DataNascita", T::DateTime},
    {"Produttori", "ProvProduzione2", T::Text},
    {"Produttori", "ProvProduzione3", T::Text},
    {"Fornitori", "ProvProduzione2", T::Text, 2},
    {"Fornitori", "ProvProduzione3", T::Text, 2},
    {"Fornitori", "DataNascita", T::DateTime},
    {"Catasto", "Conduzione", T::Text, 1},
    // Lots and their movements.
    {"Movimenti", "DataVendita", T::DateTime},
    {"Movimenti", "NDocVendita", T::Text, 255},
    {"Movimenti", "OlioVenduto", T::Double},
    {"Movimenti", "DataAcquistoOlio", T::DateTime},
    {"Movimenti", "IDFatturaMolitura", T::Long},
    {"Movimenti_Carico", "OliveAcquistate", T::YesNo},
    {"Movimenti_Scarico", "DataScarico", T::DateTime},
    {"Movimenti_Scarico", "TipoDocumento", T::Text, 20},
    // Registers, listings and work tables.
    {"RegistroCTerzi", "DataEntrata", T::DateTime},
    {"RegistroCTerzi", "DataRitiro", T::DateTime},
    {"ArchivioRegistroCTerzi", "DataEntrata", T::DateTime},
    {"ArchivioRegistroCTerzi", "DataRitiro", T::DateTime},
    {"RegistroOlioRitirato", "DataEntrata", T::DateTime},
    {"RegistroOlioRitirato", "DataScarico", T::DateTime},
    {"DocAcquisto_Allegato", "DataDoc", T::DateTime},
    {"DocAcquisto_Allegato", "DataRicevuta", T::DateTime},
    {"TEMP_RicevuteAcquistoOlio", "DataRicevuta", T::DateTime},
    {"ProspettoForProd", "DataConsegna", T::DateTime},
    {"ProspettoForProd", "DataMolitura", T::DateTime},
    {"FormatoModelloF", "CognomeProd", T::Integer},
    {"FormatoModelloF", "DataEntrata", T::Integer},
    {"FormatoModelloF", "DataMolitura", T::Integer},
    {"FormatoModelloF", "SansaCeduta", T::Integer},
    // Own-account opening stock of each oil type for each olive kind.
    {"TipoOlio", "EsistenzaI_Olive0_CProprio0", T::Double},
    {"TipoOlio", "EsistenzaI_Olive0_CProprio5", T::Double},
    {"TipoOlio", "EsistenzaI_Olive1_CProprio0", T::Double},
    {"TipoOlio", "EsistenzaI_Olive1_CProprio5", T::Double},
};

// The rows share one connection, opened before the first case and released after the last. The
// cases just read, so none can change what a later one sees.
class CampoDelNuovoArchivio : public ::testing::TestWithParam<CampoAtteso>
{
protected:
    // The run's season template, read only: it is the new season archive the program makes.
    static void SetUpTestSuite()
    {
        // Opening once per suite avoids opening the archive again for every row of the table.
        // Read-only mode makes a stray write fail here instead of altering the template.
        s_db =
            db::Database::open(ArchivioProva::modelloCampagna(), db::Database::OpenMode::ReadOnly);
    }
    // Dropping the pointer here gives up the suite's hold on the connection while the test program
    // is still running, rather than at the destruction of static objects after main.
    static void TearDownTestSuite() { s_db.reset(); }
    static db::DatabasePtr s_db;
};

// The static member needs this definition outside the class. It stays null until the suite's
// set-up runs.
db::DatabasePtr CampoDelNuovoArchivio::s_db;

// Runs once per row: it looks the column up, turns its declaration into a field type and size, and
// compares these with the row.
TEST_P(CampoDelNuovoArchivio, EsisteColSuoTipo)
{
    const CampoAtteso &atteso = GetParam();
    auto righe = s_db->query(QStringLiteral("SELECT name, type FROM pragma_table_info(?) WHERE "
                                            "name = ? COLLATE NOCASE"),
                             {QString::fromUtf8(atteso.tabella), QString::fromUtf8(atteso.campo)});
    // A table that does not exist gives no rows either, so it ends in this same message. The test
    // must stop here, because the values read below need a current row.
    ASSERT_TRUE(righe.next()) << "campo mancante";
    // SQLite keeps the declared type as the text written in CREATE TABLE, so the test compares the
    // parsed meaning of that text and not its spelling.
    const auto info =
        db::Schema::parseDeclaredType(righe.value(0).toString(), righe.value(1).toString());
    // On failure the declared text is added to the report, which shows what the parser was given.
    EXPECT_EQ(info.type, atteso.tipo) << righe.value(1).toString().toStdString();
    // DocVarie.DESCRIZIONE1 asks for 50 and is checked; Parametri.NCOPIEStampa gives no size, so
    // any declared length passes.
    if (atteso.dimensione > 0) {
        EXPECT_EQ(info.size, atteso.dimensione);
    }
}

// Builds the last part of the test name, which may hold just ASCII letters, digits and
// underscores. The row for Posture and IDOrigine becomes "Posture_IDOrigine".
std::string nomeCaso(const ::testing::TestParamInfo<CampoAtteso> &info)
{
    std::string nome = std::string(info.param.tabella) + '_' + info.param.campo;
    // The loop works by reference, so it rewrites the name in place. The cast is needed because
    // isalnum has undefined behaviour for a negative char. An underscore is replaced by itself.
    for (char &c : nome)
        if (!std::isalnum(static_cast<unsigned char>(c)))
            c = '_';
    return nome;
}

// The first argument is a prefix of the test names, not the array. A single row can be run with a
// filter such as Campi/CampoDelNuovoArchivio.EsisteColSuoTipo/Posture_IDOrigine.
INSTANTIATE_TEST_SUITE_P(Campi, CampoDelNuovoArchivio, ::testing::ValuesIn(Campi), nomeCaso);

// Gives the field names in the order Schema::fields returns them. Lower case makes the comparisons
// below depend on position and spelling, not on the case of the declaration.
QStringList colonne(db::Database &d, const char *tabella)
{
    QStringList nomi;
    for (const auto &f : db::Schema::fields(d, QString::fromUtf8(tabella)))
        nomi << f.name.toLower();
    return nomi;
}

// Two tables are read by the position of their fields: the withdrawn-oil listing prints its
// columns in the table's order, and the declaration layout holds its 21 print columns in the
// order the layout window shows them.
TEST(SchemaDichiarato, LeTabelleLettePerPosizioneHannoICampiNelLoroOrdine)
{
    ArchivioProva prova;
    auto d = db::Database::open(prova.archivioCampagna(), db::Database::OpenMode::ReadOnly);
    // List equality covers length as well as order, so a column added at the end fails just like
    // two columns swapped. The expected text is split at spaces, so a name containing a space
    // could not be written this way.
    EXPECT_EQ(colonne(*d, "RegistroOlioRitirato"),
              QString::fromUtf8("cliente cf/piva via citta dataentrata npesata kgolive "
                                "datalavorazione olioprodotto datascarico ndoc olioritirato "
                                "olioacquistato")
                  .split(QLatin1Char(' ')));
    // A column moved here would put its value under another heading of the layout. Any change to
    // the table's order must go together with the code that reads it by position.
    EXPECT_EQ(colonne(*d, "FormatoModelloF"),
              QString::fromUtf8("cognomeprod nomeprod cf/pivaprod provprod cognomeacqu nomeacqu "
                                "cf/pivaacqu indirizzoacqu comuneacqu provacqu capacqu dataentrata "
                                "quantitaentrata datamolitura quantitamolita quantitaolio "
                                "oliorestituito molenda sansaprodotta sansaritirata sansaceduta")
                  .split(QLatin1Char(' ')));
}

// A milling invoice gets its row identifier from the archive.
TEST(SchemaDichiarato, LaFatturaDiMolituraRiceveIlSuoIDDallArchivio)
{
    ArchivioProva prova;
    // Opened without the read-only mode used above, because this test inserts rows.
    auto d = db::Database::open(prova.archivioCampagna());
    // ID is left out of the column list on purpose: the value has to come from the archive, not
    // from the statement.
    d->execute(QStringLiteral("INSERT INTO FattureMolitura (NFattura, Data) VALUES (1, ?)"),
               {QStringLiteral("2024-11-04")});
    d->execute(QStringLiteral("INSERT INTO FattureMolitura (NFattura, Data) VALUES (2, ?)"),
               {QStringLiteral("2024-11-05")});
    // Two rows without an identifier would count 0 and two sharing one would count 1; the result
    // is 2 when both have their own. The check relies on the new archive holding no invoices at
    // the start.
    EXPECT_EQ(d->scalar(QStringLiteral("SELECT COUNT(DISTINCT ID) FROM FattureMolitura WHERE ID "
                                       "IS NOT NULL"))
                  .toInt(),
              2);
}

} // namespace
