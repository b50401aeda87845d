// The tank movement ledger: the kinds and their edge cases as a table of small seasons, the
// unknown tank, the date filter, two connections building ledgers at once, the listing, and a
// season of every kind whose ledgers and contents are checked against a golden file.
#include "SupportoPosture.h"
#include "registries/ArchivioAnagrafiche.h"
#include "support/Golden.h"

#include "foundation/Parametri.h"
#include "foundation/Win1252.h"
#include "tanks/ContenutoPostura.h"
#include "tanks/RegistroPostura.h"

#include <QRandomGenerator>
#include <functional>
#include <gtest/gtest.h>

namespace {

using namespace RegistroPostura;
using SupportoPosture::riga;

// The subjects every case may name, and three tanks.
void anagrafiche(db::Database &db)
{
    // The archive's own subjects and tanks are removed first, so the names, messages and opening
    // balances expected below depend on nothing but the rows added here.
    db.executeScript(QStringLiteral("DELETE FROM Produttori; DELETE FROM \"Clienti Esterni\"; "
                                    "DELETE FROM Fornitori; DELETE FROM Posture;"));
    // Code 0 is the mill itself. Its first name is null, and the ledger joins surname, a space and
    // first name, which is why the expected rows read "FRANTOIO " with a trailing space.
    riga(db, "Produttori", {"Codice", "Cognome", "Nome"}, {0, "FRANTOIO", {}});
    riga(db, "Produttori", {"Codice", "Cognome", "Nome"}, {5, "ROSSI", "MARIO"});
    riga(db, "Clienti Esterni", {"Codice", "RagioneS"}, {0, "FRANTOIO STESSO"});
    riga(db, "Clienti Esterni", {"Codice", "RagioneS"}, {4, "OLEARIA SRL"});
    riga(db, "Fornitori", {"Codice", "Cognome", "Nome"}, {2, "BIANCHI", "LUCA"});
    // The three opening stocks differ on purpose: 1000 for tank 3, null for tank 7 and 0 for tank
    // 12. A null counts as zero, so a first load of 300 into tank 7 gives a balance of 300.
    SupportoPosture::inserisci(db, {3, "SILOS TRE", 2, "Extravergine", 1000});
    SupportoPosture::inserisci(db, {7, "SILOS SETTE", 1, "Vergine", {}});
    SupportoPosture::inserisci(db, {12, "SILOS DODICI", 1, "Vergine", 0});
}

// Inserts a milling lot with the number and date every case needs, followed by the caller's
// columns. The two lists are matched by position, so they must have the same length and order.
void lotto(db::Database &db, qint32 n, const QString &data, const QStringList &campi,
           const QVariantList &valori)
{
    riga(db, "Movimenti", QStringList{"NMovimento", "Data Molitura"} + campi,
         QVariantList{n, data} + valori);
}

// Client 0 is the mill, and OliveAcquistate 0 marks the olives as not bought, which together make
// the ledger list the lot as oil from its own olives.
void oliveProprie(db::Database &db, qint32 n, const QString &data, double kg, qint32 postura = 3)
{
    lotto(db, n, data, {"ClienteID", "OliveAcquistate", "Kg Olio", "IDPostura"},
          {0, 0, kg, postura});
}

// A transport document and its tank rows.
void ddt(db::Database &db, qint32 id, const QString &data, const QVariant &cliente,
         const QString &causale, const QVariant &destinazione = {}, double quantita = 0,
         const QString &lotto = {})
{
    // The document number is the ID plus 10, so a note that printed the ID in place of the number
    // would be caught: document 1 must appear as "N.11". Callers link DDTVenditaOlioPosture rows
    // through the ID.
    riga(db, "DDT Vendita Olio",
         {"ID", "NDDT", "Data", "Ora", "IdClienteEsterno", "CausaleScarico", "IDPOSTURADEST",
          "Quantita", "LOTTO"},
         {id, id + 10, data, "09:30:00", cliente, causale, destinazione, quantita, lotto});
}

// The smallest season with a load and an unload. From tank 3's opening 1000 kg, 500 come in and
// 200 go out, so the balances are 1500 and then 1300.
void esempio(db::Database &db)
{
    oliveProprie(db, 42, "2016-11-02", 500);
    ddt(db, 1, "2016-11-03", "4", "CE");
    riga(db, "DDTVenditaOlioPosture", {"IDDDT", "IDPostura", "Quantita", "Lotto"},
         {1, 3, 200, "LV1"});
}

// One small season and the ledger expected from it. The strings in righe are compared in order,
// balance included, while entrata and uscita add up the movements alone, without the opening
// stock. The messages must match exactly and in sequence.
struct CasoRegistro
{
    const char *nome;
    std::function<void(db::Database &)> prepara;
    qint32 postura;
    Genere genere;
    // "date|kind|note|subject|lot|load|unload|balance"
    QStringList righe;
    qint64 entrata, uscita;
    QStringList messaggi;
};

void PrintTo(const CasoRegistro &c, std::ostream *os)
{
    *os << c.nome;
}

// The rows of the work table as the grid shows them.
QStringList righeRegistro(db::Database &db, const QString &sql)
{
    QStringList righe;
    db::Statement st(db, sql);
    while (st.next()) {
        // A date that does not parse is shown as it is stored, so a row without a date starts with
        // an empty field and its line begins with "|".
        const QDate d = QDate::fromString(st.value(0).toString(), Qt::ISODate);
        QStringList campi{d.isValid() ? d.toString("dd/MM/yyyy") : st.value(0).toString()};
        // Column 4 of the work table is skipped, so these cases do not check it. The last three
        // columns are load, unload and balance.
        for (int i : {1, 2, 3, 5, 6, 7, 8})
            campi << st.value(i).toString();
        righe << campi.join('|');
    }
    return righe;
}

// The constructor runs for every case, so each one starts from a new archive holding the same
// subjects and tanks, before its prepara adds documents.
class Registro : public ::testing::TestWithParam<CasoRegistro>
{
protected:
    Registro() { anagrafiche(archivio.db()); }
    ArchivioAnagrafiche archivio;
};

TEST_P(Registro, RigheSaldiETotali)
{
    const CasoRegistro &c = GetParam();
    auto &db = archivio.db();
    c.prepara(db);
    // Carica both returns the movements and fills the work table that SqlElenco reads on this
    // connection, so it must run before the rows are read. The checks below compare the two
    // results with the same expectation.
    const auto r = Carica(db, c.postura, c.genere, archivio.messaggi);
    EXPECT_TRUE(r.trovata);
    EXPECT_EQ(righeRegistro(db, SqlElenco()), c.righe);
    EXPECT_EQ(r.movimenti.size(), size_t(c.righe.size()));
    EXPECT_EQ(r.TotaleEntrata, c.entrata);
    EXPECT_EQ(r.TotaleUscita, c.uscita);
    EXPECT_EQ(archivio.messaggi.testi_mostrati(), c.messaggi);
    archivio.messaggi.pulisci();
}

// The two texts differ in the capital letter after "Errore.": this one is for purchase documents,
// the next for purchase receipts. Messages are compared exactly, so they cannot be merged.
const char *Acquisto = "Errore. Il movimento di acquisto olio da produttori non è legato a "
                       "nessuna molitura";
const char *Ricevuta = "Errore. il movimento di acquisto olio da produttori non è legato a "
                       "nessuna molitura";

INSTANTIATE_TEST_SUITE_P(
    Casi, Registro,
    ::testing::Values(
        CasoRegistro{"SenzaDocumenti", [](db::Database &) {}, 3, Genere::Tutti, {}, 0, 0, {}},
        CasoRegistro{
            "EsempioSaldoDaEsistenzaIniziale",
            esempio,
            3,
            Genere::Tutti,
            {"02/11/2016|OLIO DA OLIVE PROPRIE||FRANTOIO |OP000042|500||1500",
             "03/11/2016|OLIO SCARICATO|DDT N.11 DEL 03/11/2016|OLEARIA SRL|LV1||200|1300"},
            500,
            200,
            {}},
        CasoRegistro{"StessaDataCustodiaPrimaDellaMolenda",
                     [](db::Database &db) {
                         // The molenda lot is stored first and has the lower number, yet the
                         // custody lot must be listed first. On the same day the kind of movement
                         // decides the order, and the balances 300 and 320 depend on it.
                         lotto(db, 3, "2016-11-05",
                               {"ClienteID", "Pagamento", "Molenda", "IDPosturaMolenda"},
                               {5, "NATURA", 20, 7});
                         lotto(db, 9, "2016-11-05",
                               {"ClienteID", "QuantitaBollettaCDeposito", "CDeposito", "IDPostura"},
                               {5, 300, 300, 7});
                     },
                     7,
                     Genere::Tutti,
                     {"05/11/2016|OLIO CARICATO IN C/DEPOSITO||ROSSI MARIO|CCD000009|300||300",
                      "05/11/2016|OLIO DA MOLENDA||ROSSI MARIO|MOL000003|20||320"},
                     320,
                     0,
                     {}},
        CasoRegistro{
            "OperazioniSuPostura",
            [](db::Database &db) {
                // A transfer is labelled with the destination tank's number, TC000012, and not
                // with operation 5, so both transfers of this case share one lot code. The other
                // operations use their own number, as in TS000007.
                SupportoPosture::operazione(db, 5, "2016-11-04", "Trasferimento", 3, 12, 100);
                SupportoPosture::operazione(db, 7, "2016-11-05", "Separazione Morchie", 12, 0, 30);
                SupportoPosture::operazione(db, 8, "2016-11-06", "Perdite o cali di olio", 12, 0,
                                            10);
                // A loss never loads, a category change moves nothing.
                SupportoPosture::operazione(db, 9, "2016-11-06", "Perdite o cali di olio", 3, 12,
                                            99);
                SupportoPosture::operazione(db, 10, "2016-11-06", "Cambio Categoria", 12, 0, 70);
                // Tank 99 does not exist, so the note ends without a name, but its 5 kg still
                // reach tank 12 and bring the balance from 60 to 65.
                SupportoPosture::operazione(db, 11, "2016-11-07", "Trasferimento", 99, 12, 5);
            },
            12,
            Genere::Tutti,
            {"04/11/2016|TRASFERIMENTO DA POSTURA|OLIO TRASFERITO DALLA POSTURA SILOS "
             "TRE||TC000012|100||100",
             "05/11/2016|OPERAZIONE SU POSTURA|||TS000007||30|70",
             "06/11/2016|OPERAZIONE SU POSTURA|||TS000008||10|60",
             "07/11/2016|TRASFERIMENTO DA POSTURA|OLIO TRASFERITO DALLA POSTURA ||TC000012|5||65"},
            105,
            40,
            {}},
        CasoRegistro{
            "ConfezionamentoScaricaLaPosturaDiOrigine",
            [](db::Database &db) {
                // Seen from tank 3, the bottling is an unload taken from the document's tank row.
                // That row has no lot, so the lot column stays empty although the document carries
                // CONF1, and the missing client is shown as the mill itself.
                ddt(db, 2, "2016-11-07", {}, "L", 7, 100, "CONF1");
                riga(db, "DDTVenditaOlioPosture", {"IDDDT", "IDPostura", "Quantita"}, {2, 3, 100});
            },
            3,
            Genere::Tutti,
            {"07/11/2016|OLIO SCARICATO|DDT N.12 DEL 07/11/2016|FRANTOIO STESSO||"
             "|100|900"},
            0,
            100,
            {}},
        CasoRegistro{
            "ConfezionamentoCaricaLaPosturaDiDestinazione",
            [](db::Database &db) {
                // The same document seen from tank 7: the load comes from the document's own
                // destination, quantity and lot, so CONF1 appears here and no subject is named.
                ddt(db, 2, "2016-11-07", {}, "L", 7, 100, "CONF1");
                riga(db, "DDTVenditaOlioPosture", {"IDDDT", "IDPostura", "Quantita"}, {2, 3, 100});
            },
            7,
            Genere::Tutti,
            {"07/11/2016|OLIO CONFEZIONATO|DDT N.12 DEL 07/11/2016||CONF1|100||100"},
            100,
            0,
            {}},
        // A stored time is dropped from the day; a day that does not exist or is not written
        // "yyyy-mm-dd" counts as no date, and such rows come first.
        CasoRegistro{"DateConOraOInvalide",
                     [](db::Database &db) {
                         // The undated rows keep the order of their lot numbers, 22, 23 and 25,
                         // and enter the balance first: 1000 + 50 + 30 + 5 = 1085 before the first
                         // dated row.
                         oliveProprie(db, 21, "2016-11-05 10:30:00", 100);
                         oliveProprie(db, 22, "2016-02-30", 50);
                         oliveProprie(db, 23, "05/11/2016", 30);
                         oliveProprie(db, 24, "2016-11-04", 10);
                         oliveProprie(db, 25, "2016-1104xx", 5);
                     },
                     3,
                     Genere::OliveProprie,
                     {"|OLIO DA OLIVE PROPRIE||FRANTOIO |OP000022|50||1050",
                      "|OLIO DA OLIVE PROPRIE||FRANTOIO |OP000023|30||1080",
                      "|OLIO DA OLIVE PROPRIE||FRANTOIO |OP000025|5||1085",
                      "04/11/2016|OLIO DA OLIVE PROPRIE||FRANTOIO |OP000024|10||1095",
                      "05/11/2016|OLIO DA OLIVE PROPRIE||FRANTOIO |OP000021|100||1195"},
                     195,
                     0,
                     {}},
        CasoRegistro{"ScaricoDaCustodiaSoloSePositivo",
                     [](db::Database &db) {
                         const QStringList campi{"ClienteID", "QuantitaBollettaCDeposito",
                                                 "CDeposito", "IDPosturaScarico"};
                         // What leaves the tank is the quantity on the custody ticket less what
                         // stays in custody: 300 - 120 = 180, so tank 3 goes from 1000 to 820. The
                         // next two lots have no positive difference to take out and add no row.
                         lotto(db, 11, "2016-11-05", campi, {5, 300, 120, 3});
                         lotto(db, 12, "2016-11-05", campi, {5, 300, {}, 3});  // Null: left out
                         lotto(db, 13, "2016-11-05", campi, {5, 100, 150, 3}); // below 0
                     },
                     3,
                     Genere::ScaricatoCDeposito,
                     {"05/11/2016|OLIO SCARICATO DA C/DEPOSITO||ROSSI MARIO|SCD000011||180|820"},
                     0,
                     180,
                     {}},
        CasoRegistro{
            "AcquistiDaProduttori",
            [](db::Database &db) {
                lotto(db, 11, "2016-11-05", {"ClienteID"}, {5});
                const QStringList doc{"ID",          "TIPODOC",      "NDoc",      "DataDoc",
                                      "IDMovimento", "IDPRODUTTORE", "IDPostura", "Quantita"};
                // A purchase that names a lot which does not exist is left out of the ledger and
                // reported, so its 50 kg must not appear in the total of 100.
                riga(db, "DocAcquisto", doc,
                     {3, "AUTOFATTURA", 12, "2016-11-08", 999, 5, 3, 50}); // no such lot
                riga(db, "DocAcquisto", doc, {4, "AUTOFATTURA", 13, "2016-11-08", 11, 5, 3, 60});
                const QStringList ric{"ID",           "NRicevuta", "Data",    "IDMovimento",
                                      "IDPRODUTTORE", "IDPostura", "Quantita"};
                // Producer 77 is unknown, but lot 11 exists: the receipt stays in the ledger with
                // an empty subject and no message. The receipt after it has no lot at all, so it
                // is dropped and reported.
                riga(db, "RicevuteAcquistoOlio", ric, {1, 7, "2016-11-09", 11, 77, 3, 40});
                riga(db, "RicevuteAcquistoOlio", ric, {2, 8, "2016-11-09", {}, 5, 3, 30});
            },
            3,
            Genere::AcquistatoProduttori,
            {"08/11/2016|OLIO ACQUISTATO DAI PRODUTTORI|AUTOFATTURA N.13 DEL 08/11/2016|ROSSI "
             "MARIO|AOPF000004|60||1060",
             "09/11/2016|OLIO ACQUISTATO DAI PRODUTTORI|RICEVUTA N.7 DEL "
             "09/11/2016||AOPF000001|40||1100"},
            100,
            0,
            {Acquisto, Ricevuta}},
        CasoRegistro{
            "AcquistiDaTerzi",
            [](db::Database &db) {
                riga(db, "DocAcquistoOlioTerzi",
                     {"ID", "NDoc", "Data", "TipoDoc", "IDClienteEsterno"},
                     {6, 21, "2016-11-10", "FATTURA", "2"});
                // A document without a supplier is reported but still loads its 10 kg, with an
                // empty subject.
                riga(db, "DocAcquistoOlioTerzi",
                     {"ID", "NDoc", "Data", "TipoDoc", "IDClienteEsterno"},
                     {7, 22, "2016-11-11", "DDT", ""});
                const QStringList tab{"IDDoc", "IDPostura", "Qta"};
                riga(db, "DocAcquistoOlioTerzi_Tab", tab, {6, 7, 80});
                riga(db, "DocAcquistoOlioTerzi_Tab", tab, {7, 7, 10});
                // No document 55 exists, yet its 5 kg were put in the tank. The row is kept
                // without date or number, its lot is the bare prefix "AOT", and being undated it
                // comes first in the balance.
                riga(db, "DocAcquistoOlioTerzi_Tab", tab, {55, 7, 5});
            },
            7,
            Genere::AcquistatoDaTerzi,
            {"|OLIO ACQUISTATO DA TERZI| N. DEL ||AOT|5||5",
             "10/11/2016|OLIO ACQUISTATO DA TERZI|FATTURA N.21 DEL 10/11/2016|BIANCHI "
             "LUCA|AOT000006|80||85",
             "11/11/2016|OLIO ACQUISTATO DA TERZI|DDT N.22 DEL 11/11/2016||AOT000007|10||95"},
            95,
            0,
            {"Fornitore non trovato. Acquisto Olio Da Terzi",
             "Documento Acquisto Olio da terzi non trovato"}},
        CasoRegistro{
            "RigaDiDDTSenzaDocumentoPrimaSenzaData",
            [](db::Database &db) {
                esempio(db);
                // The tank row points to a missing document. It still unloads 40 kg, first because
                // it has no date, so every later balance of the example drops by 40: 1500 becomes
                // 1460 and 1300 becomes 1260.
                riga(db, "DDTVenditaOlioPosture", {"IDDDT", "IDPostura", "Quantita", "Lotto"},
                     {77, 3, 40, "X"});
            },
            3,
            Genere::Tutti,
            {"|OLIO SCARICATO|DDT N. DEL |FRANTOIO STESSO|X||40|960",
             "02/11/2016|OLIO DA OLIVE PROPRIE||FRANTOIO |OP000042|500||1460",
             "03/11/2016|OLIO SCARICATO|DDT N.11 DEL 03/11/2016|OLEARIA SRL|LV1||200|1260"},
            500,
            240,
            {}},
        CasoRegistro{
            "VenditaConFattura",
            [](db::Database &db) {
                riga(db, "FattureVenditaOlio", {"ID", "NFattura", "Data", "IDClienteEsterno"},
                     {1, 3, "2016-11-09", "4"});
                // 25.4 kg are shown and subtracted as 25, so the balance is a whole 975. Rounding
                // the balance alone, from 974.6, would give the same figure here but could drift
                // from the rows over several movements.
                riga(db, "FattureVenditaOlio_Tab", {"IDFattura", "IDPostura", "Qta", "Lotto"},
                     {1, 3, 25.4, "LF"});
            },
            3,
            Genere::Venduto,
            {"09/11/2016|OLIO VENDUTO A TERZI|FATTURA N.3 DEL 09/11/2016|OLEARIA SRL|LF||25|975"},
            0,
            25,
            {}},
        CasoRegistro{"ChiloInteriMetaAlPari",
                     [](db::Database &db) {
                         // Halves go to the even kilogram: 10.5 becomes 10 and 11.5 becomes 12.
                         // Rounding halves upwards would give 11 for the first row and a total of
                         // 23 in place of 22.
                         oliveProprie(db, 1, "2016-11-02", 10.5);
                         oliveProprie(db, 2, "2016-11-02", 11.5);
                     },
                     3,
                     Genere::OliveProprie,
                     {"02/11/2016|OLIO DA OLIVE PROPRIE||FRANTOIO |OP000001|10||1010",
                      "02/11/2016|OLIO DA OLIVE PROPRIE||FRANTOIO |OP000002|12||1022"},
                     22,
                     0,
                     {}},
        CasoRegistro{"PerGenereSoloLaMolenda",
                     [](db::Database &db) {
                         // The example's own olives and unload must not show in the molenda
                         // ledger, nor count in its balance, which starts again from the opening
                         // stock: 1000 + 15 = 1015. Of the two lots added next, the one paid
                         // "NATURA" leaves oil in the tank, the one paid "DENARO" does not.
                         esempio(db);
                         lotto(db, 5, "2016-11-04",
                               {"ClienteID", "Pagamento", "Molenda", "IDPosturaMolenda"},
                               {5, "NATURA", 15, 3});
                         lotto(db, 6, "2016-11-04",
                               {"ClienteID", "Pagamento", "Molenda", "IDPosturaMolenda"},
                               {5, "DENARO", 15, 3});
                     },
                     3,
                     Genere::Molenda,
                     {"04/11/2016|OLIO DA MOLENDA||ROSSI MARIO|MOL000005|15||1015"},
                     15,
                     0,
                     {}},
        CasoRegistro{"ProduttoreDelFrantoioMancante",
                     [](db::Database &db) {
                         // With the mill's producer record gone, the row is kept with an empty
                         // subject and a message. The seven-digit lot number also shows that the
                         // code is not cut to six digits.
                         db.execute("DELETE FROM Produttori WHERE Codice = 0");
                         oliveProprie(db, 1234567, "2016-11-02", 7);
                     },
                     3,
                     Genere::Tutti,
                     {"02/11/2016|OLIO DA OLIVE PROPRIE|||OP1234567|7||1007"},
                     7,
                     0,
                     {"Produttore non trovato. Olio da olive proprie"}}),
    [](const auto &caso) { return std::string(caso.param.nome); });

TEST(RegistroPosturaTest, PosturaSconosciutaSvuotaIlRegistro)
{
    ArchivioAnagrafiche archivio;
    auto &db = archivio.db();
    anagrafiche(db);
    esempio(db);
    // The work table has to hold rows before the unknown tank is asked for; otherwise finding it
    // empty at the end would not prove that the second call cleared it.
    ASSERT_EQ(Carica(db, 3, Genere::Tutti, archivio.messaggi).movimenti.size(), 2u);
    const auto r = Carica(db, 404, Genere::Tutti, archivio.messaggi);
    EXPECT_FALSE(r.trovata);
    EXPECT_TRUE(archivio.messaggi.contiene("Errore postura non trovata"));
    EXPECT_TRUE(righeRegistro(db, SqlElenco()).isEmpty());
}

TEST(RegistroPosturaTest, FiltroPerDateTieneSaldiDelRegistroIntero)
{
    ArchivioAnagrafiche archivio;
    auto &db = archivio.db();
    anagrafiche(db);
    esempio(db);
    const auto r = Carica(db, 3, Genere::Tutti, archivio.messaggi);
    EXPECT_EQ(r.ContenutoIniziale, "1000 Kg");

    // ControlloPeriodo returns an empty text for an acceptable period. In the 2016/2017 season it
    // refuses a start later than the end, a day in 2015 and 31 February, while a period of a
    // single day is accepted.
    ContestoParametri parametri;
    parametri.imposta("CampagnaOlearia", "2016/2017");
    EXPECT_EQ(ControlloPeriodo("10/11/2016", "05/11/2016", parametri),
              "Data Iniziale Maggiore Di Quella Finale!");
    EXPECT_EQ(ControlloPeriodo("05/11/2015", "10/11/2016", parametri), "Data Errata!");
    EXPECT_EQ(ControlloPeriodo("05/11/2016", "31/02/2017", parametri), "Data Errata!");
    EXPECT_EQ(ControlloPeriodo("03/11/2016", "03/11/2016", parametri), "");

    // Both ends of the period are included. The balance stays 1300, as in the whole ledger; a
    // balance restarted from the opening stock would give 800, so SqlPeriodo must select from rows
    // already built and not build them again.
    EXPECT_EQ(
        righeRegistro(db, SqlPeriodo(db, QDate(2016, 11, 3), QDate(2016, 11, 3))),
        QStringList{"03/11/2016|OLIO SCARICATO|DDT N.11 DEL 03/11/2016|OLEARIA SRL|LV1||200|1300"});
    EXPECT_EQ(righeRegistro(db, SqlPeriodo(db, QDate(2016, 11, 1), QDate(2016, 11, 30))).size(), 2);
}

TEST(RegistroPosturaTest, DueConnessioniVedonoSoloIPropriMovimenti)
{
    ArchivioAnagrafiche archivio;
    auto &db = archivio.db();
    anagrafiche(db);
    esempio(db);
    oliveProprie(db, 43, "2016-11-04", 70, 7);
    // A second workstation on the same archive.
    auto altra = db::Database::open(archivio.archivioCampagna());
    Carica(db, 3, Genere::Tutti, archivio.messaggi);
    // The second build runs after the first and before either is read. If the connections shared a
    // work table, it would overwrite the two rows of tank 3 that are expected just below.
    Carica(*altra, 7, Genere::Tutti, archivio.messaggi);
    EXPECT_EQ(righeRegistro(db, SqlElenco()).size(), 2);
    EXPECT_EQ(righeRegistro(*altra, SqlElenco()),
              QStringList{"04/11/2016|OLIO DA OLIVE PROPRIE||FRANTOIO |OP000043|70||70"});
    // The archive's own table of that name is not written.
    EXPECT_EQ(db.scalar("SELECT COUNT(*) FROM main.TEMP_MovPostura").toInt(), 0);
}

// Numbers are padded with zeros to six characters and never shortened. A null or an empty text
// leaves the bare prefix, whereas 0 is a number and gives OP000000. A minus sign takes one of the
// six places, so -5 becomes -00005.
TEST(RegistroPosturaTest, CodiciLotto)
{
    EXPECT_EQ(CodiceLotto("OP", 42), "OP000042");
    EXPECT_EQ(CodiceLotto("TS", 7), "TS000007");
    EXPECT_EQ(CodiceLotto("SCD", 1234567), "SCD1234567");
    EXPECT_EQ(CodiceLotto("AOT", QVariant()), "AOT");
    EXPECT_EQ(CodiceLotto("OP", qlonglong(0)), "OP000000");
    EXPECT_EQ(CodiceLotto("OP", QStringLiteral("42")), "OP000042");
    EXPECT_EQ(CodiceLotto("OP", QStringLiteral("")), "OP");
    EXPECT_EQ(CodiceLotto("OP", -5), "OP-00005");
}

TEST(RegistroPosturaTest, Stampa)
{
    ArchivioAnagrafiche archivio;
    auto &db = archivio.db();
    anagrafiche(db);
    esempio(db);
    // This lot enters and leaves the same tank, so it must give two rows: 300 kg loaded and 300 -
    // 120 = 180 unloaded. With the example's rows the totals become 500 + 300 = 800 and 200 + 180
    // = 380.
    lotto(db, 9, "2016-11-05",
          {"ClienteID", "QuantitaBollettaCDeposito", "CDeposito", "IDPostura", "IDPosturaScarico"},
          {5, 300, 120, 3, 3});
    const auto r = Carica(db, 3, Genere::Tutti, archivio.messaggi);
    // The layout is a variable because Componi leaves the column totals in it. Its keys 6 and 7
    // are the load and unload columns of SqlElenco.
    LayoutTabulato layout = LayoutStampa();
    const auto esito =
        Tabulato::Componi(db, SqlElenco(), layout, TitoloStampa(r.Postura, r.ContenutoIniziale),
                          true, true, 50, " FRANTOIO DEL COLLE VIA ROMA 1 TREVI P.IVA 01234567890");
    ASSERT_EQ(esito.stato, Tabulato::EsitoTabulato::Stato::Composto);
    EXPECT_EQ(layout.Totale.value(6), 800.0);
    EXPECT_EQ(layout.Totale.value(7), 380.0);
    // The listing is compared as Windows-1252 bytes with CRLF line ends, so a change of encoding
    // or line ending counts as a difference too.
    QByteArray testo;
    for (const QString &riga : esito.righe)
        testo += Win1252::codifica(riga) + "\r\n";
    confrontaGolden("tanks/golden/registro_postura.txt", testo);
}

// A season of every kind of row, written in an order unlike their IDs and dates, with many rows
// sharing a day, rows that name no tank or a missing one, and documents or subjects that cannot
// be found. Seeded, so that the season is the same on every run.
void stagioneMista(db::Database &db)
{
    // The golden file depends on the whole sequence of draws. Adding, removing or moving a single
    // one changes the values that follow it, and the reference then no longer matches.
    QRandomGenerator caso(4817);
    // Days run from 15 to 26 October 2016. Twelve days shared by sixty rounds make many rows fall
    // on the same date, which puts the order within a day to the test.
    const auto giorno = [&] {
        return QDate(2016, 10, 15).addDays(caso.bounded(12)).toString(Qt::ISODate);
    };
    const auto kg = [&] {
        return caso.bounded(0, 60000) / 100.0;
    };
    // Of twelve draws, four give tank 3, three give tank 7 and three tank 12. One gives 99, which
    // does not exist, and one gives null, so rows that belong to no ledger are mixed in with the
    // others.
    const auto tank = [&]() -> QVariant {
        const int t = caso.bounded(12);
        return t < 4     ? QVariant(3)
               : t < 7   ? QVariant(7)
               : t < 10  ? QVariant(12)
               : t == 10 ? QVariant(99)
                         : QVariant();
    };
    const QString causali[] = {
        QStringLiteral("Trasferimento"), QStringLiteral("Perdite o cali di olio"),
        QStringLiteral("Separazione Morchie"), QStringLiteral("Cambio Categoria")};
    const QString causaliDdt[] = {QStringLiteral("L"), QStringLiteral("TL"), QStringLiteral("CE")};
    db::Transaction tx(db);
    // A round can load under 5000 kg into one tank, so sixty rounds stay below 300000 and the
    // capacity is not used up.
    db.execute(QStringLiteral("UPDATE Posture SET Capacita = 900000"));
    for (int i = 0; i < 60; ++i) {
        // Lots numbered downwards, so that the order of the rows is not the order of the numbers.
        const qint32 n = 500 - i * 7;
        // The custody ticket is drawn as kg() - 50 and can fall below zero, or below the quantity
        // left in custody, so lots with nothing to unload occur here too. One lot can name up to
        // three different tanks.
        lotto(db, n, giorno(),
              {"ClienteID", "OliveAcquistate", "Kg Olio", "IDPostura", "IDPosturaScarico",
               "IDPosturaMolenda", "QuantitaBollettaCDeposito", "CDeposito", "Molenda",
               "Pagamento"},
              {QVariantList{0, 0, 5, 8}.value(caso.bounded(4)), caso.bounded(2), kg(), tank(),
               tank(), tank(), kg() - 50, kg() / 3, kg() / 10,
               caso.bounded(2) ? QStringLiteral("NATURA") : QStringLiteral("DENARO")});
        // The missing tank becomes 0 through toInt, the value the operations use for no
        // destination. Source and destination are drawn separately, so they can also turn out to
        // be the same tank.
        SupportoPosture::operazione(db, 1000 - i, giorno(), causali[caso.bounded(4)],
                                    tank().toInt(), tank().toInt(), kg(), {}, {}, {},
                                    QStringLiteral("%1:00:00").arg(8 + caso.bounded(10)));
        // One number serves as ID in several document tables, from 300 down to 241. A ledger that
        // joined the wrong table would still find a document, and the difference would show in the
        // golden file.
        const qint32 documento = 300 - i;
        ddt(db, documento, giorno(), QVariantList{"4", "", "0", "9", {}}.value(caso.bounded(5)),
            causaliDdt[caso.bounded(3)], tank(), kg(), QStringLiteral("LC%1").arg(i));
        // About one row in eight points to document 9999, which does not exist, so tank rows
        // without their document are spread through the season.
        riga(db, "DDTVenditaOlioPosture", {"IDDDT", "IDPostura", "Quantita", "Lotto"},
             {caso.bounded(8) ? documento : 9999, tank(), kg(), QStringLiteral("LV%1").arg(i)});
        riga(
            db, "FattureVenditaOlio", {"ID", "NFattura", "Data", "Ora", "IDClienteEsterno"},
            {documento, i + 1, giorno(), "10:15:00", QVariantList{4, 0, 9}.value(caso.bounded(3))});
        riga(db, "FattureVenditaOlio_Tab", {"IDFattura", "IDPostura", "Qta", "Lotto"},
             {caso.bounded(8) ? documento : 9999, tank(), kg(), QStringLiteral("LF%1").arg(i)});
        // About one purchase in six names lot 77777, which is beyond the season's lots (500 down
        // to 87). Receipts use a null lot for the same purpose, and each kind has its own message.
        riga(db, "DocAcquisto",
             {"ID", "DataDoc", "Ora", "IDMovimento", "IDPRODUTTORE", "Quantita", "TIPODOC", "NDoc",
              "IDPostura"},
             {documento, giorno(), "11:00:00", caso.bounded(6) ? QVariant(n) : QVariant(77777),
              QVariantList{5, 0, 6}.value(caso.bounded(3)), kg(), "FATTURA", i + 1, tank()});
        riga(db, "RicevuteAcquistoOlio",
             {"ID", "Data", "Ora", "IDMovimento", "IDPRODUTTORE", "Quantita", "NRicevuta",
              "IDPostura"},
             {documento, giorno(), "12:00:00", caso.bounded(6) ? QVariant(n) : QVariant(),
              QVariantList{5, 6}.value(caso.bounded(2)), kg(), i + 1, tank()});
        riga(db, "DocAcquistoOlioTerzi",
             {"ID", "Data", "Ora", "TipoDoc", "NDoc", "IDClienteEsterno"},
             {documento, giorno(), "13:00:00", "FATTURA", i + 1,
              QVariantList{2, 3}.value(caso.bounded(2))});
        riga(db, "DocAcquistoOlioTerzi_Tab", {"IDDoc", "IDPostura", "Qta"},
             {caso.bounded(8) ? documento : 9999, tank(), kg()});
    }
    tx.commit();
}

// A movement as the grid shows it and the footers add it up: every field but the order of
// adding, which a page does not know.
QString campiMovimento(const Movimento &m)
{
    // A null is written as a visible mark, so a field that turns from null to empty text, or the
    // reverse, counts as a difference.
    const auto testo = [](const QVariant &v) {
        return v.isNull() ? QStringLiteral("<null>") : v.toString();
    };
    // Carico and carico are two separate fields that differ by the case of one letter, and both
    // are compared. The ID is left out here; the golden test puts it in front of the line itself.
    return QStringList{testo(m.Data),
                       testo(m.Ora),
                       m.TipoMov,
                       m.Note,
                       m.ProdCliFor,
                       testo(m.IDProdCliFor),
                       m.Lotto,
                       testo(m.IDMov),
                       testo(m.IDDocumento),
                       testo(m.IDPostura),
                       QString::number(m.Carico),
                       QString::number(m.Scarico),
                       QString::number(m.carico),
                       QString::number(m.Quantita)}
        .join('|');
}

// Every field of every movement of every kind's ledger of each tank, its footers and messages,
// the rows of the work table, and the tank's content: all that reading the tank's rows some other
// way could change.
TEST(RegistroPosturaTest, StagioneMistaUgualeAlRiferimento)
{
    ArchivioAnagrafiche archivio;
    auto &db = archivio.db();
    anagrafiche(db);
    stagioneMista(db);
    QStringList righe;
    for (qint32 postura : {3, 7, 12}) {
        const TotaliPostura t = ContenutoPostura::CalcolaCapacitaResidua(db, postura);
        righe << QStringLiteral("CONTENUTO %1: %2")
                     .arg(postura)
                     .arg(QStringList{
                         QString::number(t.EsistenzaI), QString::number(t.TotOlioOliveProprie),
                         QString::number(t.TotOlioOliveAcquistate),
                         QString::number(t.TotOlioAcquistato),
                         QString::number(t.TotOlioAcquistatoTerzi),
                         QString::number(t.TotOlioInCDeposito), QString::number(t.Molenda),
                         QString::number(t.OlioTrasferitoC), QString::number(t.ConfezionamentoC),
                         QString::number(t.TotOlioDaCDeposito), QString::number(t.TotOlioVenduto),
                         QString::number(t.OlioTrasferitoS), QString::number(t.ConfezionamentoS),
                         QString::number(t.TotCarico), QString::number(t.TotScarico),
                         QString::number(t.CapacitaResidua)}
                              .join('|'));
        // The loop relies on the kinds being consecutive values from Tutti to Venduto. The number
        // is also printed in the heading, so inserting or reordering a kind changes the golden
        // file.
        for (int g = int(Genere::Tutti); g <= int(Genere::Venduto); ++g) {
            // Messages pile up in the archive's list, so it is emptied before each ledger; the
            // MESSAGGIO lines then belong to the heading they follow.
            archivio.messaggi.pulisci();
            const auto r = Carica(db, postura, Genere(g), archivio.messaggi);
            righe << QStringLiteral("REGISTRO %1 GENERE %2: %3 righe, entrata %4, uscita %5, %6")
                         .arg(postura)
                         .arg(g)
                         .arg(r.movimenti.size())
                         .arg(r.TotaleEntrata)
                         .arg(r.TotaleUscita)
                         .arg(r.ContenutoIniziale);
            for (const Movimento &m : r.movimenti)
                righe << QString::number(m.ID) + QLatin1Char('|') + campiMovimento(m);
            for (const QString &m : archivio.messaggi.testi_mostrati())
                righe << QStringLiteral("MESSAGGIO ") + m;
            // The table is copied right after the ledger that filled it, because the next Carica
            // on this connection replaces its rows.
            if (g == int(Genere::Tutti))
                righe << QStringLiteral("TABELLA") << righeRegistro(db, SqlElenco());
        }
    }
    archivio.messaggi.pulisci();
    confrontaGolden("tanks/golden/registro_postura_stagione.txt",
                    righe.join(QStringLiteral("\n")).toUtf8() + "\n");
}

} // namespace

namespace {

// Quantities a hair from a half, halves, and a difference that binary arithmetic puts just
// below one (13.7 - 2.2): each row's whole kilograms must be rounded as its movement rounds them.
void quantitaAlLimite(db::Database &db)
{
    const QStringList custodia{"ClienteID", "QuantitaBollettaCDeposito", "CDeposito", "IDPostura",
                               "IDPosturaScarico"};
    // An exact 11.5 rounds to 12, while a value a hair below it rounds to 11. Subtracting in SQL
    // and in C++ must therefore give the same result to the last bit, or the page and the ledger
    // would differ by a kilogram. Lots from 901 up do not collide with the season's.
    lotto(db, 901, "2016-10-20", custodia, {5, 13.7, 2.2, 3, 3});
    lotto(db, 902, "2016-10-20", custodia, {5, 12.7, 2.2, 7, 3});
    lotto(db, 903, "2016-10-21", custodia, {5, 2.5, 0, 3, 7});
    // The time after the date must not push this lot out of 21 October: the test below asks for a
    // period of that single day.
    lotto(db, 904, "2016-10-21 08:15:00", {"ClienteID", "Pagamento", "Molenda", "IDPosturaMolenda"},
          {5, "NATURA", 10.5, 3});
    lotto(db, 905, "2016-10-21", {"ClienteID", "Pagamento", "Molenda", "IDPosturaMolenda"},
          {5, "NATURA", 11.5, 3});
    lotto(db, 906, "2016-10-22", {"ClienteID", "Pagamento", "Molenda", "IDPosturaMolenda"},
          {5, "NATURA", -3.5, 3});
    oliveProprie(db, 907, "2016-10-22", 0.49999999, 3);
    // This lot has no date and the next but one line of lots has an impossible one. Both count in
    // the balances but must stay out of any period.
    oliveProprie(db, 908, {}, 7.25, 3);
    oliveProprie(db, 909, "2016-02-30", 1.5, 3);
}

} // namespace

// The pages of every kind's ledger of each tank, read in pages of several sizes, hold the rows
// and balances of the whole ledger built at once; the totals, the count, the messages and each
// period's rows are the same too.
TEST(RegistroPosturaTest, PagineUgualiAlRegistroIntero)
{
    ArchivioAnagrafiche archivio;
    auto &db = archivio.db();
    anagrafiche(db);
    stagioneMista(db);
    quantitaAlLimite(db);
    // Every tank and kind; then, with two producers sharing a code (each lot of that producer
    // listed once for each), the full ledgers again.
    const std::vector<std::pair<qint32, int>> unici = [] {
        std::vector<std::pair<qint32, int>> casi;
        // Tank 404 does not exist, so it checks that the pages report it as not found and hold no
        // rows, just as the whole ledger does.
        for (qint32 postura : {3, 7, 12, 404})
            for (int g = int(Genere::Tutti); g <= int(Genere::Venduto); ++g)
                casi.emplace_back(postura, g);
        return casi;
    }();
    const std::vector<std::pair<qint32, int>> doppi{{3, 0}, {7, 0}, {3, int(Genere::Molenda)}};
    for (const auto *casi : {&unici, &doppi}) {
        // The second producer with code 5 is added after the first list is finished, since it
        // doubles rows and would alter those ledgers as well. Paging then has to cope with several
        // rows that come from one lot.
        if (casi == &doppi)
            riga(db, "Produttori", {"Codice", "Cognome", "Nome"}, {5, "ROSSI", "MARIA"});
        for (const auto &[postura, g] : *casi) {
            SCOPED_TRACE(QStringLiteral("postura %1 genere %2").arg(postura).arg(g).toStdString());
            archivio.messaggi.pulisci();
            const auto intero = Carica(db, postura, Genere(g), archivio.messaggi);
            const QStringList avvisiInteri = archivio.messaggi.testi_mostrati();
            archivio.messaggi.pulisci();
            // The listing's build writes the same work table and tells nothing.
            const QStringList tabella = righeRegistro(db, SqlElenco());
            Scrivi(db, postura, Genere(g));
            EXPECT_EQ(righeRegistro(db, SqlElenco()), tabella);
            EXPECT_TRUE(archivio.messaggi.testi_mostrati().isEmpty());
            const Pagine pagine = Pagine::Apri(db, postura, Genere(g), archivio.messaggi);
            EXPECT_EQ(archivio.messaggi.testi_mostrati().join('\n').toStdString(),
                      avvisiInteri.join('\n').toStdString());
            EXPECT_EQ(pagine.trovata(), intero.trovata);
            EXPECT_EQ(pagine.Postura(), intero.Postura);
            EXPECT_EQ(pagine.ContenutoIniziale(), intero.ContenutoIniziale);
            EXPECT_EQ(pagine.TotaleEntrata(), intero.TotaleEntrata);
            EXPECT_EQ(pagine.TotaleUscita(), intero.TotaleUscita);
            // The test stops here if the counts differ, since the comparisons of pages and periods
            // below are built on this number of rows.
            ASSERT_EQ(size_t(pagine.righe()), intero.movimenti.size());

            QStringList attese;
            for (const Movimento &m : intero.movimenti)
                attese << campiMovimento(m);
            // Pages of one row put a page boundary between all neighbouring rows, where a balance
            // carried over wrongly would show; 3 and 17 make the boundaries fall inside days with
            // many rows.
            for (int quante : {1, 3, 17, 1000}) {
                QStringList lette;
                for (int da = 0; da < pagine.righe(); da += quante) {
                    const auto pagina = pagine.Leggi(db, da, quante);
                    // The last page holds what is left: 20 rows read by 17 give pages of 17 and 3.
                    EXPECT_EQ(int(pagina.size()), std::min(quante, pagine.righe() - da));
                    for (const Movimento &m : pagina)
                        lette << campiMovimento(m);
                }
                EXPECT_EQ(lette.join('\n').toStdString(), attese.join('\n').toStdString())
                    << "pagine di " << quante;
            }
            // Starting just past the last row is allowed and gives an empty page.
            EXPECT_TRUE(pagine.Leggi(db, pagine.righe(), 10).empty());

            // The periods cover part of the season, all of it, a single day, and a November after
            // its last row, where nothing may be found.
            for (const auto &[dal, al] : {std::pair{QDate(2016, 10, 18), QDate(2016, 10, 21)},
                                          std::pair{QDate(2016, 10, 1), QDate(2016, 12, 31)},
                                          std::pair{QDate(2016, 10, 21), QDate(2016, 10, 21)},
                                          std::pair{QDate(2016, 11, 1), QDate(2016, 11, 30)}}) {
                QStringList periodo;
                for (const Movimento &m : intero.movimenti) {
                    // Days in ISO form sort as text in date order, so plain string comparison is
                    // enough to rebuild the period from the whole ledger. Rows without a date are
                    // left out.
                    const QString giorno = m.Data.toString();
                    if (!m.Data.isNull() && giorno >= dal.toString(Qt::ISODate) &&
                        giorno <= al.toString(Qt::ISODate))
                        periodo << campiMovimento(m);
                }
                // Periodo gives row positions, the second one past the end, so their difference is
                // the number of rows to read. One range is enough because the ledger is ordered by
                // day; for an empty period the two are equal and nothing is read.
                const auto [inizio, fine] = pagine.Periodo(dal, al);
                QStringList lette;
                for (const Movimento &m : pagine.Leggi(db, inizio, fine - inizio))
                    lette << campiMovimento(m);
                EXPECT_EQ(lette.join('\n').toStdString(), periodo.join('\n').toStdString())
                    << dal.toString().toStdString();
                // The work table's period holds as many rows.
                EXPECT_EQ(righeRegistro(db, SqlPeriodo(db, dal, al)).size(), fine - inizio);
            }
        }
    }
    archivio.messaggi.pulisci();
}
