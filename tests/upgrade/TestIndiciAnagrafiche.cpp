// The registries find their rows through indexes: an archive written before they were declared
// gains them when it is opened, and the searches, proposals, parcel totals and delete checks of
// the registries read through them instead of scanning their tables.
#include "foundation/db/Database.h"
#include "foundation/upgrade/AggiornamentoDB.h"
#include "foundation/upgrade/SchemaArchivi.h"
#include "support/ArchivioProva.h"
#include "support/PianoQuery.h"

#include <QRegularExpression>
#include <algorithm>
#include <gtest/gtest.h>

using namespace AggiornamentoDB;

namespace {

QStringList indiciDi(db::Database &d)
{
    QStringList nomi;
    auto righe = d.query(QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'index' AND "
                                        "name NOT LIKE 'sqlite_%'"));
    while (righe.next())
        nomi << righe.value(0).toString().toLower();
    return nomi;
}

// An archive at the current version made before the indexes were declared: none of them, and
// rows in the tables they cover.
TEST(IndiciAnagrafiche, UnArchivioCheNonLiHaLiRiceveAllAperturaConIDatiComErano)
{
    ArchivioProva prova;
    {
        auto d = db::Database::open(prova.archivioCampagna());
        for (const auto &indice : SchemaArchivi::Indici443())
            d->execute(QStringLiteral("DROP INDEX IF EXISTS %1")
                           .arg(db::Database::quoteIdentifier(indice.nome)));
        d->execute(QStringLiteral("INSERT INTO Produttori (Codice, Cognome, Nome, "
                                  "CodiceSoggettoSIAN) VALUES (7, 'ROSSI', 'ANNA', 31)"));
        d->execute(QStringLiteral("INSERT INTO Catasto (ID, TipoProprietario, IDProprietario, "
                                  "Comune) VALUES (4, 1, 7, 'ANDRIA')"));
        d->execute(QStringLiteral("INSERT INTO DocVarie (NDOC, CodMittente, CodDestinatario) "
                                  "VALUES (1, 'P7', 'C2')"));
        const QStringList rimasti = indiciDi(*d);
        for (const auto &indice : SchemaArchivi::Indici443())
            ASSERT_FALSE(rimasti.contains(indice.nome.toLower())) << indice.nome.toStdString();
    }

    const auto r = AggiornaFrantoio(prova.archivioCampagna());
    ASSERT_EQ(r.esito, Esito::GiaAggiornato) << r.messaggio.toStdString();
    EXPECT_TRUE(r.completato);
    EXPECT_TRUE(r.note.isEmpty());

    auto d = db::Database::open(prova.archivioCampagna(), db::Database::OpenMode::ReadOnly);
    const QStringList esistenti = indiciDi(*d);
    for (const auto &indice : SchemaArchivi::Indici443())
        EXPECT_TRUE(esistenti.contains(indice.nome.toLower())) << indice.nome.toStdString();
    EXPECT_EQ(d->scalar(QStringLiteral("PRAGMA integrity_check")).toString(), QStringLiteral("ok"));
    EXPECT_EQ(d->scalar(QStringLiteral("SELECT Cognome || Nome || CodiceSoggettoSIAN FROM "
                                       "Produttori WHERE Codice = 7"))
                  .toString(),
              QStringLiteral("ROSSIANNA31"));
    EXPECT_EQ(d->scalar(QStringLiteral("SELECT COUNT(*) FROM Catasto WHERE TipoProprietario = 1 "
                                       "AND IDProprietario = 7"))
                  .toInt(),
              1);
    EXPECT_EQ(
        d->scalar(QStringLiteral("SELECT NDOC FROM DocVarie WHERE CodMittente = 'p7'")).toInt(), 1);
}

// Archives made with earlier indexes (the milling invoices' before it carried the fiscal receipt,
// then over every lot of a period, then without the pomace's hand-over payment; the fiscal
// receipts' over every lot of a period; the producers' code and name before it carried the
// address; the producers' receipts' before it carried the invoice and receipt links; a
// customer's documents' before they carried the quantity of his registry total): the
// opening drops them and makes their replacement, once, and leaves the rows as they were.
TEST(IndiciAnagrafiche, GliIndiciSostituitiLascianoIlPostoAlNuovo)
{
    struct Sostituito
    {
        const char *vecchio; // the earlier index as the archive holds it
        const char *nuovo;   // its replacement, missing from that archive
    };
    const Sostituito casi[] = {
        {"CREATE INDEX \"IX_Movimenti_FatturazioneMolitura\" ON \"Movimenti\" (\"Data Molitura\", "
         "\"Stato\", \"ClienteID\")",
         "IX_Movimenti_MolitureDaFatturare"},
        {"CREATE INDEX \"IX_Movimenti_FatturazioneMese\" ON \"Movimenti\" (\"Data Molitura\", "
         "\"Stato\", \"Pagamento\", \"FATTURAMOLITURA\", \"IDRicevutaFiscale\", \"ClienteID\")",
         "IX_Movimenti_MolitureDaFatturare"},
        {"CREATE INDEX \"IX_Movimenti_DaFatturare\" ON \"Movimenti\" (\"Data Molitura\", "
         "\"ClienteID\", \"TipoOlive\", \"Pagamento\", \"Sansa\", \"Sansa Ritirata\")",
         "IX_Movimenti_MolitureDaFatturare"},
        {"CREATE INDEX \"IX_Movimenti_RicevuteFiscali\" ON \"Movimenti\" (\"Data Molitura\", "
         "\"Stato\", \"IDRICEVUTAFISCALE\", \"ClienteID\", \"Pagamento\", \"TipoOlive\", "
         "\"Kg Olive\", \"Molenda\", \"FATTURACESSIONESANSA\", \"Sansa Ritirata\", \"Sansa\")",
         "IX_Movimenti_PerRicevuta"},
        {"CREATE INDEX \"IX_Produttori_CodiceNominativo\" ON \"Produttori\" (\"Codice\", "
         "\"Cognome\", \"Nome\")",
         "IX_Produttori_CodiceNomeIndirizzo"},
        {"CREATE INDEX \"IX_Movimenti_RicevuteProduttori\" ON \"Movimenti\" (\"ClienteID\", "
         "\"Data Molitura\", \"Stato\", \"FATTURACESSIONESANSA\", \"IDRICEVUTAPRODUTTORE\", "
         "\"Sansa\", \"Molenda\", \"Sansa Ritirata\", \"Pagamento\")",
         "IX_Movimenti_RicevuteProduttoriAddebiti"},
        {"CREATE INDEX \"IX_DDTVenditaOlio_IdClienteEsterno\" ON \"DDT Vendita Olio\" "
         "(\"IdClienteEsterno\")",
         "IX_DDTVenditaOlio_ClienteQuantita"},
        {"CREATE INDEX \"IX_FattureVenditaOlio_IDClienteEsterno\" ON \"FattureVenditaOlio\" "
         "(\"IDClienteEsterno\")",
         "IX_FattureVenditaOlio_ClienteTotOlio"},
    };
    for (const Sostituito &c : casi) {
        SCOPED_TRACE(c.vecchio);
        ArchivioProva prova;
        {
            auto d = db::Database::open(prova.archivioCampagna());
            d->execute(QStringLiteral("DROP INDEX \"%1\"").arg(QString::fromUtf8(c.nuovo)));
            d->execute(QString::fromUtf8(c.vecchio));
            d->execute(
                QStringLiteral("INSERT INTO Movimenti (NMovimento, ClienteID, \"Data Molitura\", "
                               "IDRicevutaFiscale) VALUES (1, 7, '2016-11-03', 4)"));
        }
        const auto r = AggiornaFrantoio(prova.archivioCampagna());
        ASSERT_EQ(r.esito, Esito::GiaAggiornato) << r.messaggio.toStdString();
        EXPECT_TRUE(r.completato);
        auto d = db::Database::open(prova.archivioCampagna());
        const QStringList indici = indiciDi(*d);
        EXPECT_FALSE(indici.contains(QStringLiteral("ix_movimenti_fatturazionemolitura")));
        EXPECT_FALSE(indici.contains(QStringLiteral("ix_movimenti_fatturazionemese")));
        EXPECT_FALSE(indici.contains(QStringLiteral("ix_movimenti_dafatturare")));
        EXPECT_FALSE(indici.contains(QStringLiteral("ix_movimenti_ricevutefiscali")));
        EXPECT_FALSE(indici.contains(QStringLiteral("ix_produttori_codicenominativo")));
        EXPECT_FALSE(indici.contains(QStringLiteral("ix_movimenti_ricevuteproduttori")));
        EXPECT_FALSE(indici.contains(QStringLiteral("ix_ddtvenditaolio_idclienteesterno")));
        EXPECT_FALSE(indici.contains(QStringLiteral("ix_fatturevenditaolio_idclienteesterno")));
        EXPECT_TRUE(indici.contains(QString::fromUtf8(c.nuovo).toLower()));
        EXPECT_EQ(d->scalar(QStringLiteral("SELECT IDRicevutaFiscale FROM Movimenti WHERE "
                                           "NMovimento = 1"))
                      .toInt(),
                  4);
        d.reset();
        // Nothing left to do at the next opening.
        EXPECT_FALSE(AggiornaFrantoio(prova.archivioCampagna()).completato);
    }
}

// A statement as the registries run it, with the values they bind, and what its plan must show.
struct Lettura
{
    const char *nome;
    const char *sql;
    QVariantList parametri;
    // Every one of these indexes is read.
    QStringList indici;
    // The rows come in the order asked without being sorted apart.
    bool ordineDallIndice = true;
    // The indexes above hold only the rows the statement selects: reading one of them whole
    // reads no row more, and reads it alone.
    bool parziali = false;
};

std::ostream &operator<<(std::ostream &os, const Lettura &l)
{
    return os << l.nome;
}

QStringList piano(db::Database &d, const Lettura &l)
{
    return pianoQuery(d, QString::fromUtf8(l.sql), l.parametri);
}

const Lettura Letture[] = {
    // The search lists: a typed prefix, matched without regard to case and with its own "%" and
    // "_" taken as plain characters, read in name order straight from the index.
    {"CognomeProduttore",
     "SELECT Codice FROM Produttori WHERE Cognome LIKE ? ESCAPE '\\' ORDER BY Cognome, Nome",
     {QStringLiteral("ros%")},
     {QStringLiteral("IX_Produttori_Cognome")}},
    {"CognomeConCaratteriJolly",
     "SELECT Codice FROM Produttori WHERE Cognome LIKE ? ESCAPE '\\' ORDER BY Cognome, Nome",
     {QStringLiteral("d\\_ros\\%%")},
     {QStringLiteral("IX_Produttori_Cognome")}},
    {"CognomeFornitore",
     "SELECT Codice FROM Fornitori WHERE Cognome LIKE ? ESCAPE '\\' ORDER BY Cognome, Nome",
     {QStringLiteral("ros%")},
     {QStringLiteral("IX_Fornitori_Cognome")}},
    {"RagioneSocialeCliente",
     "SELECT Codice FROM \"Clienti Esterni\" WHERE RagioneS LIKE ? ESCAPE '\\' ORDER BY RagioneS",
     {QStringLiteral("ole%")},
     {QStringLiteral("IX_ClientiEsterni_RagioneS")}},
    // A number: the code or the SIAN code.
    {"CodiceOSian",
     "SELECT Codice FROM Produttori WHERE Codice = ? OR CodiceSoggettoSIAN = ? ORDER BY Codice",
     {7, 7},
     {QStringLiteral("IX_Produttori_Codice"), QStringLiteral("IX_Produttori_CodiceSoggettoSIAN")},
     false},
    {"CodiceOSianCliente",
     "SELECT Codice FROM \"Clienti Esterni\" WHERE Codice = ? OR CodiceSoggettoSIAN = ?",
     {7, 7},
     {QStringLiteral("IX_ClientiEsterni_Codice"),
      QStringLiteral("IX_ClientiEsterni_CodiceSoggettoSIAN")}},
    // New's proposals: the highest code, the highest SIAN code over the four subject tables.
    {"ProssimoSian",
     "SELECT MAX((SELECT MAX(CodiceSoggettoSIAN) FROM Produttori), (SELECT "
     "MAX(CodiceSoggettoSIAN) FROM \"Clienti Esterni\"), (SELECT MAX(CodiceSoggettoSIAN) FROM "
     "Fornitori), (SELECT MAX(CodiceSoggettoSIAN) FROM Sansifici))",
     {},
     {QStringLiteral("IX_Produttori_CodiceSoggettoSIAN"),
      QStringLiteral("IX_ClientiEsterni_CodiceSoggettoSIAN"),
      QStringLiteral("IX_Fornitori_CodiceSoggettoSIAN"),
      QStringLiteral("IX_Sansifici_CodiceSoggettoSIAN")}},
    // The imports' look-up of a subject by one fiscal identifier, the lowest code first.
    {"PartitaIvaProduttore",
     "SELECT Codice, CodiceSoggettoSIAN FROM Produttori WHERE PIVA = ? ORDER BY Codice LIMIT 1",
     {QStringLiteral("01234567890")},
     {QStringLiteral("IX_Produttori_PIVA")}},
    {"CodiceFiscaleFornitore",
     "SELECT Codice, CodiceSoggettoSIAN FROM Fornitori WHERE CF = ? ORDER BY Codice LIMIT 1",
     {QStringLiteral("RSSMRA80A01H501U")},
     {QStringLiteral("IX_Fornitori_CF")}},
    {"PartitaIvaCliente",
     "SELECT Codice, CodiceSoggettoSIAN FROM \"Clienti Esterni\" WHERE PIVA = ? ORDER BY Codice "
     "LIMIT 1",
     {QStringLiteral("01234567890")},
     {QStringLiteral("IX_ClientiEsterni_PIVA")}},
    {"CodiceFiscaleCliente",
     "SELECT Codice, CodiceSoggettoSIAN FROM \"Clienti Esterni\" WHERE CF = ? ORDER BY Codice "
     "LIMIT 1",
     {QStringLiteral("RSSMRA80A01H501U")},
     {QStringLiteral("IX_ClientiEsterni_CF")}},
    // One owner's parcels, and what was spread on one parcel.
    {"TerreniDelProprietario",
     "SELECT ID FROM Catasto WHERE TipoProprietario = ? AND IDProprietario = ?",
     {3, 12},
     {QStringLiteral("IX_Catasto_Proprietario")}},
    {"SpargimentiDelTerreno",
     "SELECT SUM(Quantita) FROM DDTScaricoAcqueReflue WHERE IDTERRENO = ?",
     {4},
     {QStringLiteral("IX_DDTScaricoAcqueReflue_IDTerreno")}},
    // Delete checks whose field holds the code as text, or with a kind beside it.
    {"DocumentoVarioDelProduttore",
     "SELECT 1 FROM DocVarie WHERE CodMittente = ? LIMIT 1",
     {QStringLiteral("P12")},
     {QStringLiteral("IX_DocVarie_CodMittente")}},
    {"DdtVenditaOlioDelCliente",
     "SELECT 1 FROM \"DDT Vendita Olio\" WHERE IdClienteEsterno = ? LIMIT 1",
     {QStringLiteral("12")},
     {QStringLiteral("IX_DDTVenditaOlio_ClienteQuantita")}},
    {"FatturaVenditaOlioDelCliente",
     "SELECT 1 FROM FattureVenditaOlio WHERE IDClienteEsterno = ? LIMIT 1",
     {QStringLiteral("12")},
     {QStringLiteral("IX_FattureVenditaOlio_ClienteTotOlio")}},
    {"SansaRestituitaAlProduttore",
     "SELECT 1 FROM DDTScaricoSansa WHERE IdSansificio = ? AND CausaleScarico = 'RP' LIMIT 1",
     {12},
     {QStringLiteral("IX_DDTScaricoSansa_Destinatario")}},
    {"SansaFatturataAlCliente",
     "SELECT 1 FROM FatturaScaricoSansa WHERE IdSansificio = ? AND CausaleScarico IN ('CE', "
     "'AU') LIMIT 1",
     {12},
     {QStringLiteral("IX_FatturaScaricoSansa_Destinatario")}},
    {"PosturaDelFornitore",
     "SELECT 1 FROM Posture WHERE CodiceFornitoreDeposito = ? LIMIT 1",
     {QStringLiteral("12")},
     {QStringLiteral("IX_Posture_CodiceFornitoreDeposito")}},
    {"LottoDelTerreno",
     "SELECT 1 FROM Movimenti WHERE IDTerreno = ? LIMIT 1",
     {4},
     {QStringLiteral("IX_Movimenti_IDTerreno")}},
    // Numbering's reads of one kind of document in a table of several kinds, as the numbering
    // writes them (the kind without regard to case, a missing one as empty): the highest
    // number, the latest date and a number looked for since the year's start.
    {"NumeroPiuAltoFattureVarie",
     "SELECT MAX(\"NDoc\") FROM \"DocVarie\" WHERE COALESCE(\"TipoDoc\", '') COLLATE NOCASE IN "
     "(?) AND +\"DataDoc\" >= ?",
     {QStringLiteral("FATTURA"), QStringLiteral("2025-01-01")},
     {QStringLiteral("IX_DocVarie_TipoNumero")}},
    {"UltimaDataFattureVarie",
     "SELECT MAX(\"DataDoc\") FROM \"DocVarie\" WHERE COALESCE(\"TipoDoc\", '') COLLATE NOCASE "
     "IN (?) AND \"DataDoc\" >= ?",
     {QStringLiteral("FATTURA"), QStringLiteral("2025-01-01")},
     {QStringLiteral("IX_DocVarie_TipoData")}},
    {"NumeroCercatoFattureVarie",
     "SELECT \"DataDoc\" FROM \"DocVarie\" WHERE COALESCE(\"TipoDoc\", '') COLLATE NOCASE IN "
     "(?) AND \"DataDoc\" >= ? AND \"NDoc\" = ? LIMIT 1",
     {QStringLiteral("FATTURA"), QStringLiteral("2025-01-01"), 12},
     {QStringLiteral("IX_DocVarie_TipoNumero")}},
    {"NumeroPiuAltoFattureOlio",
     "SELECT MAX(\"NFattura\") FROM \"FattureVenditaOlio\" WHERE COALESCE(\"TipoDoc\", '') "
     "COLLATE NOCASE IN (?, ?) AND +\"Data\" >= ?",
     {QStringLiteral("Fattura"), QString(), QStringLiteral("2025-01-01")},
     {QStringLiteral("IX_FattureVenditaOlio_TipoNumero")}},
    {"NumeroCercatoFattureOlio",
     "SELECT \"Data\" FROM \"FattureVenditaOlio\" WHERE COALESCE(\"TipoDoc\", '') COLLATE "
     "NOCASE IN (?, ?) AND \"Data\" >= ? AND \"NFattura\" = ? LIMIT 1",
     {QStringLiteral("Fattura"), QString(), QStringLiteral("2025-01-01"), 12},
     {QStringLiteral("IX_FattureVenditaOlio_TipoNumero")}},
    // The invoice or the fiscal receipt that charged a lot, named when a milling invoice of
    // the lot is refused.
    {"FatturaDelLotto",
     "SELECT f.\"NFattura\" FROM \"Movimenti\" m JOIN \"FattureMolitura\" f ON f.\"ID\" = "
     "m.\"IDFatturaMolitura\" WHERE m.\"NMovimento\" = ? ORDER BY f.rowid LIMIT 1",
     {12},
     {},
     false},
    {"RicevutaDelLotto",
     "SELECT r.\"NRicevuta\" FROM \"Movimenti\" m JOIN \"RicevuteFiscali\" r ON r.\"ID\" = "
     "m.\"IDRicevutaFiscale\" WHERE m.\"NMovimento\" = ? ORDER BY r.rowid LIMIT 1",
     {12},
     {QStringLiteral("IX_RicevuteFiscali_ID")},
     false},
    // Whether the receipt a lot is on charged its pomace, as the pomace payment batch asks it of
    // each of its month's lots: from the few receipts' rows that charged pomace alone.
    {"SansaAddebitataDaRicevuta",
     "SELECT EXISTS (SELECT 1 FROM \"RicevuteFiscali\" rs WHERE rs.\"ID\" = ? AND "
     "COALESCE(rs.\"Quantita4\", 0) <> 0)",
     {12},
     {QStringLiteral("IX_RicevuteFiscali_SansaAddebitata")},
     false},
    // The self-invoices' archive list and its footers: the self-invoices and receipt forms alone,
    // from their own index (in producer order, each producer's name sought beside the last one's;
    // the list then sorted by date and number).
    {"ListaAutofatture",
     "SELECT d.NDOC AS NDoc, d.DATADOC AS DataDoc, TRIM(COALESCE(p.Cognome, '') || ' ' || "
     "COALESCE(p.Nome, '')) AS Produttore, d.TotImponibile, d.TotIVA, d.TotDoc FROM "
     "DocCessioneSansa d INDEXED BY IX_DocCessioneSansa_ListaAutofatture LEFT JOIN Produttori p "
     "ON p.Codice = d.ProduttoreID WHERE d.TIPODOC IN ('AUTOFATTURA', 'RICEVUTA') ORDER BY "
     "d.DATADOC, d.NDOC, d.rowid",
     {},
     {QStringLiteral("IX_DocCessioneSansa_ListaAutofatture"),
      QStringLiteral("IX_Produttori_CodiceNomeIndirizzo")},
     false,
     true},
    {"PiediListaAutofatture",
     "SELECT COUNT(*), SUM(TotImponibile), SUM(TotIVA), SUM(TotDoc) FROM DocCessioneSansa "
     "INDEXED BY IX_DocCessioneSansa_ListaAutofatture WHERE TIPODOC IN ('AUTOFATTURA', "
     "'RICEVUTA')",
     {},
     {QStringLiteral("IX_DocCessioneSansa_ListaAutofatture")},
     true,
     true},
    // The producers' receipts: the occasional producers alone, each one's unpaid lots of the
    // period with the links to the documents that may have charged their pomace, and those
    // documents' pomace rows, all from indexes.
    {"RicevuteProduttori",
     "SELECT p.Codice, p.Cognome, p.Nome, p.Indirizzo, p.Cap, p.Citta, p.ProvProduzione, p.CF, "
     "p.PIVA, m.NMovimento, m.Sansa, m.Molenda, m.\"Sansa Ritirata\", m.Pagamento, "
     "(m.\"Sansa Ritirata\" = 'NO' AND ((COALESCE(m.\"IDFatturaMolitura\", 0) <> 0 AND EXISTS "
     "(SELECT 1 FROM \"FattureMolitura\" fs WHERE fs.\"ID\" = m.\"IDFatturaMolitura\" AND "
     "COALESCE(fs.\"Quantita4\", 0) <> 0)) OR (COALESCE(m.\"IDRicevutaFiscale\", 0) <> 0 AND "
     "EXISTS (SELECT 1 FROM \"RicevuteFiscali\" rs WHERE rs.\"ID\" = m.\"IDRicevutaFiscale\" "
     "AND COALESCE(rs.\"Quantita4\", 0) <> 0)))) FROM Produttori p CROSS JOIN Movimenti m ON "
     "m.ClienteID = p.Codice WHERE COALESCE(p.Occasionale, 0) <> 0 AND p.Codice <> 0 AND m.Stato "
     "IN ('MOLITO', 'SCARICATO') AND m.\"Data Molitura\" >= ? AND m.\"Data Molitura\" < ? AND "
     "(m.\"FATTURACESSIONESANSA\" = 'NO' AND COALESCE(m.\"IDRICEVUTAPRODUTTORE\", 0) = 0) "
     "ORDER BY p.Codice, m.NMovimento",
     {QStringLiteral("2024-09-01"), QStringLiteral("2025-02-01")},
     {QStringLiteral("IX_Produttori_Occasionali"),
      QStringLiteral("IX_Movimenti_RicevuteProduttoriAddebiti"),
      QStringLiteral("IX_RicevuteFiscali_SansaAddebitata")},
     false,
     true},
};

class IndiceUsato : public ::testing::TestWithParam<Lettura>
{
protected:
    static void SetUpTestSuite()
    {
        s_db =
            db::Database::open(ArchivioProva::modelloCampagna(), db::Database::OpenMode::ReadOnly);
    }
    static void TearDownTestSuite() { s_db.reset(); }
    static db::DatabasePtr s_db;
};

db::DatabasePtr IndiceUsato::s_db;

TEST_P(IndiceUsato, SenzaScorrereLaTabellaNeOrdinareAParte)
{
    const Lettura &l = GetParam();
    const QStringList righe = piano(*s_db, l);
    const QString testo = righe.join(QLatin1Char('\n'));
    for (const QString &indice : l.indici)
        EXPECT_TRUE(
            righe.indexOf(QRegularExpression(
                QStringLiteral(".* INDEX %1( .*)?$").arg(QRegularExpression::escape(indice)))) >= 0)
            << indice.toStdString() << " non usato:\n"
            << testo.toStdString();
    for (const QString &riga : righe) {
        // A table or a whole index read row by row, unless the index holds only the rows read;
        // such an index is read alone, never the table's row of each entry.
        const bool parzialeLetto =
            l.parziali && std::any_of(l.indici.begin(), l.indici.end(), [&](const QString &i) {
                return riga.endsWith(QStringLiteral("COVERING INDEX ") + i);
            });
        EXPECT_FALSE(riga.startsWith(QStringLiteral("SCAN ")) &&
                     riga != QStringLiteral("SCAN CONSTANT ROW") && !parzialeLetto)
            << testo.toStdString();
        if (l.ordineDallIndice) {
            EXPECT_FALSE(riga.contains(QStringLiteral("TEMP B-TREE"))) << testo.toStdString();
        }
    }
}

std::string nomeCaso(const ::testing::TestParamInfo<Lettura> &caso)
{
    return caso.param.nome;
}

INSTANTIATE_TEST_SUITE_P(Anagrafiche, IndiceUsato, ::testing::ValuesIn(Letture), nomeCaso);

} // namespace
