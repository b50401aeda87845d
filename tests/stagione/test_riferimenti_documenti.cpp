// A document deleted from its archive leaves no lot naming it: every document a lot names
// (withdrawal, pomace return, receipts, invoices, purchases) is deleted through its archive's
// own call, and no lot is left with a reference that names no stored document, while the
// references to the documents still stored stay as they were.
#include "support/ArchivioProva.h"

#include "foundation/db/Database.h"
#include "invoicing/ArchivioFattureMolitura.h"
#include "invoicing/ArchivioRicevuteFiscali.h"
#include "movements/ArchivioDDTScarico.h"
#include "pomace/ArchivioCessioneSansa.h"
#include "pomace/ArchivioDDTSansa.h"
#include "pomace/ArchivioRicevuteProduttori.h"
#include "trade/AcquistoOlioArchivi.h"
#include "trade/AcquistoOliveArchivi.h"

#include <functional>
#include <gtest/gtest.h>

namespace {

// The lots naming a document that is not stored, one count per reference a lot holds.
struct Orfani
{
    // The column's name is used for the failure message alone, so that a broken reference is known
    // at once; the query beside it is written out in full and does not depend on it.
    const char *riferimento;
    // The query must return one number, the lots whose reference matches no stored document, so 0
    // is the result the test wants. NULL and 0, or an empty string, '0' and 'NO' in the text mark
    // of the milling invoice, mean that the lot names nothing and keep it out of the count.
    const char *sql;
};
// A match follows the way the reference is kept, not the number alone. A pomace return must have
// cause 'RP' and the lot's own producer, and an oil purchase must carry the lot's number too.
// NDocAcquisto is looked up in two tables because a receipt and a purchase document can both fill
// it. FATTURACESSIONESANSA is tested when it begins with a digit: '4' names document 4, while 'SI'
// is a mark and cannot be an orphan.
const Orfani Riferimenti[] = {
    {"NDDTSCARICO",
     "SELECT COUNT(*) FROM Movimenti m WHERE COALESCE(m.NDDTSCARICO, 0) <> 0 AND NOT EXISTS "
     "(SELECT 1 FROM DDTSCARICO d WHERE d.NDDT = m.NDDTSCARICO)"},
    {"NDDTRITIROSANSA",
     "SELECT COUNT(*) FROM Movimenti m WHERE COALESCE(m.NDDTRITIROSANSA, 0) <> 0 AND NOT EXISTS "
     "(SELECT 1 FROM DDTScaricoSansa d WHERE d.CausaleScarico = 'RP' AND d.NDDT = "
     "m.NDDTRITIROSANSA AND d.IdSansificio = m.ClienteID)"},
    {"IDFatturaMolitura",
     "SELECT COUNT(*) FROM Movimenti m WHERE COALESCE(m.IDFatturaMolitura, 0) <> 0 AND NOT "
     "EXISTS (SELECT 1 FROM FattureMolitura f WHERE f.ID = m.IDFatturaMolitura)"},
    {"FATTURAMOLITURA",
     "SELECT COUNT(*) FROM Movimenti m WHERE TRIM(COALESCE(m.FATTURAMOLITURA, '')) NOT IN ('', "
     "'0', 'NO') AND NOT EXISTS (SELECT 1 FROM FattureMolitura f WHERE f.ID = "
     "m.IDFatturaMolitura)"},
    {"IDRicevutaFiscale",
     "SELECT COUNT(*) FROM Movimenti m WHERE COALESCE(m.IDRicevutaFiscale, 0) <> 0 AND NOT "
     "EXISTS (SELECT 1 FROM RicevuteFiscali r WHERE r.ID = m.IDRicevutaFiscale)"},
    {"IDRicevutaProduttore",
     "SELECT COUNT(*) FROM Movimenti m WHERE COALESCE(m.IDRicevutaProduttore, 0) <> 0 AND NOT "
     "EXISTS (SELECT 1 FROM RicevuteProduttori r WHERE r.ID = m.IDRicevutaProduttore)"},
    {"FATTURACESSIONESANSA",
     "SELECT COUNT(*) FROM Movimenti m WHERE TRIM(m.FATTURACESSIONESANSA) GLOB '[0-9]*' AND NOT "
     "EXISTS (SELECT 1 FROM DocCessioneSansa d WHERE d.NDOC = CAST(m.FATTURACESSIONESANSA AS "
     "INTEGER) AND d.ProduttoreID = m.ClienteID)"},
    {"NRicevutaAcquistoOlio",
     "SELECT COUNT(*) FROM Movimenti m WHERE CAST(COALESCE(m.NRicevutaAcquistoOlio, 0) AS "
     "INTEGER) <> 0 AND NOT EXISTS (SELECT 1 FROM RicevuteAcquistoOlio r WHERE r.NRicevuta = "
     "CAST(m.NRicevutaAcquistoOlio AS INTEGER) AND r.IDMovimento = m.NMovimento)"},
    {"NDocAcquisto",
     "SELECT COUNT(*) FROM Movimenti m WHERE COALESCE(m.NDocAcquisto, 0) <> 0 AND NOT EXISTS "
     "(SELECT 1 FROM RicevuteAcquistoOlio r WHERE r.NRicevuta = m.NDocAcquisto AND "
     "r.IDMovimento = m.NMovimento) AND NOT EXISTS (SELECT 1 FROM DocAcquisto d WHERE d.NDOC = "
     "m.NDocAcquisto AND d.IDMovimento = m.NMovimento)"},
    {"OliveAcquistate_NumeroDoc",
     "SELECT COUNT(*) FROM Movimenti m WHERE COALESCE(m.OliveAcquistate_NumeroDoc, 0) <> 0 AND "
     "NOT EXISTS (SELECT 1 FROM DocAcquistoOlive d WHERE d.NDoc = m.OliveAcquistate_NumeroDoc)"},
};

// Lot 1 of producer 1 and lot 2 of producer 2, milled on 03/11/2016 with 100 kg of oil each.
const char *const Lotti =
    "INSERT INTO Movimenti (NMovimento, \"Numero Pesata\", ClienteID, \"Data Entrata\", \"Kg "
    "Olive\", Stato, \"Data Molitura\", \"Kg Olio\", CDEPOSITO, CPROPRIO, OlioRitirato, "
    "OlioAcquistato, FATTURAMOLITURA, FATTURACESSIONESANSA) VALUES"
    " (1, 1, 1, '2016-11-02', 600, 'MOLITO', '2016-11-03', 100, 100, 0, 0, 0, '0', 'NO'),"
    " (2, 2, 2, '2016-11-02', 600, 'MOLITO', '2016-11-03', 100, 100, 0, 0, 0, '0', 'NO');";

struct Caso
{
    // This text also becomes the last part of the test's name, so it must be unique among the
    // cases and made of letters and digits, as GoogleTest asks of parameter names.
    const char *documento;
    // The documents stored and the lots' references to them, as their saves leave them.
    const char *prima;
    // The deletion through the archive's call.
    std::function<void(db::Database &)> elimina;
    // The lot's reference to what is left, and its value after the deletion.
    const char *riferimento;
    // The value is compared as a QVariant, type included where the types are not both numbers. The
    // numeric queries therefore cast to INTEGER, which keeps a column stored as text or as a real
    // from failing against QVariant(7).
    QVariant atteso;
};

// The fixture holds no state: the test body makes its own archive, so a case cannot see the rows
// of the one before.
class RiferimentiDocumenti : public ::testing::TestWithParam<Caso>
{
};

TEST_P(RiferimentiDocumenti, NessunLottoNominaIlDocumentoEliminato)
{
    const Caso &c = GetParam();
    // A new archive for the case, with the two lots written before the documents because the
    // scripts in `prima` update the lots' rows and would change nothing if those were missing.
    ArchivioProva a;
    const db::DatabasePtr db = db::Database::open(a.archivioCampagna());
    db->executeScript(QString::fromUtf8(Lotti));
    db->executeScript(QString::fromUtf8(c.prima));
    // This first pass proves that the setup itself is consistent. An orphan already there would
    // make the count after the deletion meaningless, so ASSERT stops the case before anything is
    // deleted.
    for (const Orfani &o : Riferimenti)
        ASSERT_EQ(db->scalar(QString::fromLatin1(o.sql)).toInt(), 0)
            << "prima dell'eliminazione: " << o.riferimento;
    c.elimina(*db);
    // EXPECT rather than ASSERT, so that one failing deletion lists all the references it left
    // behind. The whole table is run and not just the case's own column, because deleting one kind
    // of document could also damage the reference to another.
    for (const Orfani &o : Riferimenti)
        EXPECT_EQ(db->scalar(QString::fromLatin1(o.sql)).toInt(), 0) << o.riferimento;
    // Counting orphans is not enough: a deletion that wiped the references of both lots would
    // leave none and still pass. This value shows what must survive, for instance 7 and not 0
    // after DDT 8 is deleted while DDT 7 still holds oil of the lot.
    EXPECT_EQ(db->scalar(QString::fromUtf8(c.riferimento)), c.atteso);
}

// Finds the key the archives' delete calls take, from a document number that is easy to read in
// the case. Table and condition are pasted into the SQL text and not bound, so pass constants
// only. Both are given to one arg() call, which fills the two places in a single pass.
qint64 rowid(db::Database &db, const char *tabella, const char *dove)
{
    return db
        .scalar(QStringLiteral("SELECT rowid FROM %1 WHERE %2")
                    .arg(QString::fromLatin1(tabella), QString::fromLatin1(dove)))
        .toLongLong();
}

// The rows are written as the saves leave them, so the lot's totals must agree with its unloading
// rows. In the first case OlioRitirato is 30, that is 20 + 10, and CDEPOSITO is 70, that is 100 -
// 30.
INSTANTIATE_TEST_SUITE_P(
    Archivi, RiferimentiDocumenti,
    ::testing::Values(
        // Lot 1 withdrawn by DDT 7 (20 kg) and then by DDT 8 (10 kg), which it names; DDT 8
        // deleted: the lot names DDT 7, which still holds 20 kg of its oil.
        Caso{"DDTRitiroParziale",
             "INSERT INTO DDTSCARICO (ID, NDDT, Data, OLIO, IDPRODUTTORE) VALUES"
             " (1, 7, '2016-11-05', 20, '1'), (2, 8, '2016-11-06', 10, '1');"
             "INSERT INTO Movimenti_Scarico (NMovimento, DataScarico, Olio, NDDT, DocumentoID,"
             " TipoDocumento) VALUES (1, '2016-11-05', 20, 7, 1, 'DDT'),"
             " (1, '2016-11-06', 10, 8, 2, 'DDT');"
             "UPDATE Movimenti SET NDDTSCARICO = 8, OlioRitirato = 30, CDEPOSITO = 70,"
             " \"Data Scarico\" = '2016-11-06' WHERE NMovimento = 1;",
             [](db::Database &db) {
                 // With DDT 8 gone the lot still has the unloading row of 20 kg on DDT 7, so the
                 // reference has to step back to 7. Clearing it to 0 would pass the orphan count
                 // but fail the expected value.
                 ArchivioDDTScarico::elimina(db, rowid(db, "DDTSCARICO", "NDDT = 8"));
             },
             "SELECT CAST(NDDTSCARICO AS INTEGER) FROM Movimenti WHERE NMovimento = 1",
             QVariant(7)},
        // The only withdrawal of lot 1 deleted: the lot names none.
        Caso{"DDTRitiroIntero",
             "INSERT INTO DDTSCARICO (ID, NDDT, Data, OLIO, IDPRODUTTORE) VALUES"
             " (1, 7, '2016-11-05', 100, '1');"
             "INSERT INTO Movimenti_Scarico (NMovimento, DataScarico, Olio, NDDT, DocumentoID,"
             " TipoDocumento) VALUES (1, '2016-11-05', 100, 7, 1, 'DDT');"
             "UPDATE Movimenti SET NDDTSCARICO = 7, OlioRitirato = 100, CDEPOSITO = 0,"
             " Stato = 'SCARICATO', \"Data Scarico\" = '2016-11-05' WHERE NMovimento = 1;",
             [](db::Database &db) {
                 // Here no unloading row is left for the lot, so there is no earlier document to
                 // step back to and the expected reference is 0. The lot starts from state
                 // SCARICATO with nothing in custody.
                 ArchivioDDTScarico::elimina(db, rowid(db, "DDTSCARICO", "NDDT = 7"));
             },
             "SELECT CAST(NDDTSCARICO AS INTEGER) FROM Movimenti WHERE NMovimento = 1",
             QVariant(0)},
        // Lot 1's pomace returned by RP 5; lot 2's by RP 6, which stays.
        Caso{"RestituzioneSansa",
             "INSERT INTO DDTScaricoSansa (NDDT, Data, CausaleScarico, IdSansificio, Quantita)"
             " VALUES (5, '2016-11-04', 'RP', 1, 300), (6, '2016-11-04', 'RP', 2, 250);"
             "UPDATE Movimenti SET NDDTRITIROSANSA = NMovimento + 4;",
             [](db::Database &db) {
                 // The update gives lot 1 document 5 and lot 2 document 6. The check reads both in
                 // one number, ten times the first plus the second: 0 * 10 + 6 = 6. A reference
                 // left on lot 1 would give 56, and one lost from lot 2 would give 0 or NULL.
                 ArchivioDDTSansa::elimina(db, rowid(db, "DDTScaricoSansa", "NDDT = 5"));
             },
             "SELECT CAST(COALESCE(NDDTRITIROSANSA, 0) * 10 + (SELECT NDDTRITIROSANSA FROM "
             "Movimenti WHERE NMovimento = 2) AS INTEGER) FROM Movimenti WHERE NMovimento = 1",
             QVariant(6)},
        // Lots 1 and 2 on invoice 1 (ID 4); the lots go back to be invoiced.
        Caso{"FatturaMolitura",
             "INSERT INTO FattureMolitura (ID, NFattura, Data, ProduttoreID) VALUES"
             " (4, 1, '2016-11-10', 1);"
             "UPDATE Movimenti SET FATTURAMOLITURA = 'SI', IDFatturaMolitura = 4;",
             [](db::Database &db) { ArchivioFattureMolitura::elimina(db, 4); },
             "SELECT GROUP_CONCAT(FATTURAMOLITURA) FROM Movimenti", QVariant("NO,NO")},
        Caso{"RicevutaFiscale",
             "INSERT INTO RicevuteFiscali (ID, NRicevuta, Data) VALUES (3, 1, '2016-11-10');"
             "UPDATE Movimenti SET IDRicevutaFiscale = 3 WHERE NMovimento = 1;",
             [](db::Database &db) { ArchivioRicevuteFiscali::Elimina(db, 3); },
             "SELECT CAST(IDRicevutaFiscale AS INTEGER) FROM Movimenti WHERE NMovimento = 1",
             QVariant(0)},
        Caso{"RicevutaProduttore",
             "INSERT INTO RicevuteProduttori (ID, NRicevuta, Data) VALUES (3, 1, '2016-11-10');"
             "UPDATE Movimenti SET IDRicevutaProduttore = 3 WHERE NMovimento = 1;",
             [](db::Database &db) { ArchivioRicevuteProduttori::elimina(db, 3); },
             "SELECT CAST(IDRicevutaProduttore AS INTEGER) FROM Movimenti WHERE NMovimento = 1",
             QVariant(0)},
        // The self-invoice issued for lot 1 after its declaration; lot 2's batch mark stays.
        Caso{"AutofatturaCessioneSansa",
             "INSERT INTO DocCessioneSansa (NDOC, TIPODOC, DATADOC, ProduttoreID) VALUES"
             " (4, 'AUTOFATTURA', '2016-11-10', 1);"
             "UPDATE Movimenti SET FATTURACESSIONESANSA = '4' WHERE NMovimento = 1;"
             "UPDATE Movimenti SET FATTURACESSIONESANSA = 'SI' WHERE NMovimento = 2;",
             [](db::Database &db) {
                 // The expected text joins the two lots' marks: lot 1 goes from '4' back to 'NO',
                 // and lot 2 keeps 'SI', which belongs to no numbered document and so must not be
                 // touched by this deletion.
                 ArchivioCessioneSansa::elimina(db, rowid(db, "DocCessioneSansa", "NDOC = 4"));
             },
             "SELECT GROUP_CONCAT(FATTURACESSIONESANSA) FROM Movimenti", QVariant("NO,SI")},
        // 10 kg of lot 1 bought on receipt 3.
        Caso{"RicevutaAcquistoOlio",
             "INSERT INTO RicevuteAcquistoOlio (ID, NRicevuta, Data, IDPRODUTTORE, IDMovimento,"
             " QUANTITA) VALUES (1, 3, '2016-11-08', 1, 1, 10);"
             "INSERT INTO Movimenti_Scarico (NMovimento, DataScarico, Olio, NDDT, DocumentoID,"
             " TipoDocumento) VALUES (1, '2016-11-08', 10, 3, 1, 'RICEVUTA');"
             "UPDATE Movimenti SET NRicevutaAcquistoOlio = '3', NDocAcquisto = 3,"
             " OlioAcquistato = 10, CDEPOSITO = 90, CPROPRIO = 10 WHERE NMovimento = 1;",
             [](db::Database &db) { AcquistoOlioArchivi::eliminaRicevuta(db, 1); },
             "SELECT CAST(CAST(NRicevutaAcquistoOlio AS INTEGER) * 10 + NDocAcquisto AS INTEGER) "
             "FROM Movimenti WHERE NMovimento = 1",
             QVariant(0)},
        // 10 kg of lot 1 bought on self-invoice 6: the lot names no purchase document.
        Caso{"AutofatturaAcquistoOlio",
             "INSERT INTO DocAcquisto (ID, TIPODOC, NDOC, DATADOC, IDPRODUTTORE, IDMovimento,"
             " QUANTITA) VALUES (1, 'AUTOFATTURA', 6, '2016-11-08', 1, 1, 10);"
             "INSERT INTO Movimenti_Scarico (NMovimento, DataScarico, Olio, NDDT, DocumentoID,"
             " TipoDocumento) VALUES (1, '2016-11-08', 10, 6, 1, 'AUTOFATTURA');"
             "UPDATE Movimenti SET NDocAcquisto = 6, OlioAcquistato = 10, CDEPOSITO = 90,"
             " CPROPRIO = 10 WHERE NMovimento = 1;",
             [](db::Database &db) {
                 // The same column holds receipt numbers in the case before, so this one proves
                 // that the self-invoice's deletion clears it as well. The purchase document is
                 // tied to the lot by IDMovimento = 1 and not by the number alone.
                 AcquistoOlioArchivi::eliminaDocumento(db, rowid(db, "DocAcquisto", "NDOC = 6"));
             },
             "SELECT CAST(NDocAcquisto AS INTEGER) FROM Movimenti WHERE NMovimento = 1",
             QVariant(0)},
        // Lot 2's olives bought from supplier 3 on self-invoice 2.
        Caso{"AutofatturaAcquistoOlive",
             "INSERT INTO DocAcquistoOlive (NDoc, TipoDoc, DATADOC, IDPRODUTTORE, NMovimento)"
             " VALUES (2, 'AUTOFATTURA', '2016-11-02', 3, 2);"
             "UPDATE Movimenti SET OliveAcquistate_TipoDoc = 'AUTOFATTURA',"
             " OliveAcquistate_NumeroDoc = 2, OliveAcquistate_DataDoc = '2016-11-02',"
             " OliveAcquistate_CodiceFornitore = 3, NDocAcquistoOlive = '2' WHERE NMovimento = 2;",
             [](db::Database &db) {
                 // COALESCE lets the deletion leave either NULL or 0 in the lot, since both mean
                 // that no olive purchase is named.
                 AcquistoOliveArchivi::eliminaDocumento(db,
                                                        rowid(db, "DocAcquistoOlive", "NDoc = 2"));
             },
             "SELECT CAST(COALESCE(OliveAcquistate_NumeroDoc, 0) AS INTEGER) FROM Movimenti "
             "WHERE NMovimento = 2",
             QVariant(0)}),
    [](const auto &caso) { return std::string(caso.param.documento); });

} // namespace
