// Times the custody oil purchases on a large season, beside raw SQLite doing the reads and
// writes each step needs: the purchase window opened on a lot (the receipt number proposed) and
// a receipt stored; the batch invoicing's display of one producer's receipts over the season
// and the confirmation of 100 of them; a receipt deleted (the stores and the deletion rolled
// back after each round); the receipts archive and the self-invoice archive opened on their
// first document with their count and its producer, and the self-invoice list with its
// footers; the window of the oil bought from third parties opened on its first document among
// 5,000 (15,000 tank loads) and a 12-row self-invoice stored (rolled back). Targets: each within
// 3x raw and under 100 ms.
//
// Usage: bench_acquisti_olio [lots] [folder]. Defaults: 50,000 lots, the season kept in the
// system's temporary folder for later runs.
#include "Confronto.h"
#include "RegistroNumeri.h"
#include "Ripristino.h"
#include "SerieGrezza.h"
#include "Stagione.h"

#include "foundation/Messaggi.h"
#include "foundation/Parametri.h"
#include "foundation/db/Database.h"
#include "tanks/ElencoPosture.h"
#include "trade/AcquistoOlio.h"
#include "trade/AcquistoOlioArchivi.h"
#include "trade/AcquistoOlioFatturazione.h"
#include "trade/AcquistoOlioTerzi.h"
#include "trade/TipiOlio.h"

#include <QCoreApplication>
#include <QDir>
#include <cstdio>
#include <map>
#include <memory>
#include <span>
#include <sqlite3.h>

namespace {

// Handed to each bench::confronta call in main, so the ten steps are measured with the same number
// of rounds.
constexpr int VolteAcquisti = 15;
// The seeding sets this producer's Autofattura to 'SI', and both the display and the confirmation
// work on its receipts. Changing the code moves the seeded receipts too, because completaAcquisti
// binds this constant.
constexpr qint64 ProduttoreFatturazione = 1;
// Must stay at or above RicevuteConfermate: the display step throws when fewer than that many rows
// come back, and the confirmation reads that many rows by index. The excess, 50 with these values,
// is what the confirmation leaves unbilled.
constexpr qint64 RicevuteFatturazione = 150;
constexpr int RicevuteConfermate = 100;
constexpr qint64 DocumentiTerzi = 5000;
constexpr qint64 RigheTerzi = 15000;
constexpr int RigheDocumentoTerzi = 12;
// The primary key takes the date in with the number, so one number may recur in the same table and
// kind on another day. NOCASE on the first two columns makes their spelling in capitals or small
// letters irrelevant to the key.
const char *const TabellaNumeriChiusi =
    "CREATE TABLE IF NOT EXISTS \"NumeriDocumentoChiusi\" (\"Tabella\" VARCHAR(60) NOT NULL "
    "COLLATE NOCASE, \"Tipo\" VARCHAR(50) NOT NULL COLLATE NOCASE, \"Numero\" INTEGER NOT NULL, "
    "\"Data\" DATETIME NOT NULL, PRIMARY KEY (\"Tabella\", \"Tipo\", \"Numero\", \"Data\"))";
// Counts the non-null values and the list sizes read by both sides, together with a few results of
// the program's calls. It is printed at the end, so the timed reads have a result that is used.
qint64 g_valori = 0;

// Runs a seeding INSERT whose single placeholder is the limit of its recursive counter, so `righe`
// is the number of rows it adds.
void aggiungiAcquisti(db::Database &db, const QString &sql, qint64 righe)
{
    // The guard is needed for zero as well: the counter emits its first row before testing i < ?,
    // so a limit of 0 would still insert one row.
    if (righe > 0)
        db.execute(sql, {righe});
}

// Rows to add for the table to reach the target: with 3,000 receipts present and a target of
// 13,000 it gives 10,000. The table name is pasted into the SQL because SQLite can't bind an
// identifier, so callers must pass literals.
qint64 mancantiIn(db::Database &db, const char *tabella, qint64 obiettivo)
{
    // A table already past its target would give a negative number; it is cut to 0, which
    // aggiungiAcquisti skips. This is what lets the seeding run again on a season already filled.
    return std::max<qint64>(
        0,
        obiettivo -
            db.scalar(QStringLiteral("SELECT COUNT(*) FROM %1").arg(QString::fromLatin1(tabella)))
                .toLongLong());
}

// The season's purchases raised by 10,000 receipts, 3,000 self-invoices and 10,000 attachment
// rows, dated through the season and numbered on after the generated ones.
void completaAcquisti(db::Database &db)
{
    // One transaction covers all the additions, which spares a commit for each statement. The
    // order inside it matters: attachments and tank loads take their document from MAX(ID) of the
    // parent table, so the parents must be filled first.
    db::Transaction tx(db);
    // The MAX(ID) subquery doesn't depend on i, so it is worked out once and the new ids run on
    // from the old highest. For i = 1 the row is receipt 700001 of 2024-10-02, producer 2,
    // quantity 101, already billed. With i % 120 the dates end at 2025-01-28, inside the period
    // the display asks for, and even values of i stay unbilled.
    aggiungiAcquisti(
        db,
        QStringLiteral(
            "INSERT INTO RicevuteAcquistoOlio (ID, NRicevuta, Data, Ora, IDPRODUTTORE, TIPOOLIO, "
            "QUANTITA, ACIDITA, IDPostura, IDMovimento, Fatturata) "
            "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < ?) "
            "SELECT (SELECT COALESCE(MAX(ID), 0) FROM RicevuteAcquistoOlio) + i, 700000 + i, "
            "date('2024-10-01', '+' || (i % 120) || ' days'), '10:00:00', 1 + i % 500, "
            "'EXTRAVERGINE', 100 + i % 300, 0.3, 1 + i % 100, 1 + i % 40000, i % 2 FROM n"),
        mancantiIn(db, "RicevuteAcquistoOlio", 13000));
    // The amounts agree with each other: 300 at 4.5 is 1,350, 4% of it is 54, and the total is
    // 1,404. COALESCE lets the ids start from 1 when the table is empty.
    aggiungiAcquisti(
        db,
        QStringLiteral(
            "INSERT INTO DocAcquisto (ID, TIPODOC, NDOC, DATADOC, IDPRODUTTORE, TIPOOLIO, "
            "QUANTITA, PREZZOU, IVA, TotImponibile, TotIVA, TotDoc) "
            "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < ?) "
            "SELECT (SELECT COALESCE(MAX(ID), 0) FROM DocAcquisto) + i, 'AUTOFATTURA', "
            "800000 + i, date('2024-10-01', '+' || (i % 120) || ' days'), 1 + i % 500, "
            "'EXTRAVERGINE', 300, 4.5, 4, 1350, 54, 1404 FROM n"),
        mancantiIn(db, "DocAcquisto", 7000));
    // Seasons kept by earlier runs hold these self-invoices with kind and number swapped.
    db.execute(QStringLiteral("UPDATE DocAcquisto SET TIPODOC = 'AUTOFATTURA', NDOC = "
                              "CAST(TIPODOC AS INTEGER) WHERE NDOC = 'AUTOFATTURA'"));
    // Attachments hang on the latest 3,000 documents by counting back from MAX(ID), so they must
    // follow the insertion of the documents. When all 10,000 are added, each of those documents
    // gets three or four. Their receipt numbers start at 700001, apart from the 900001 onwards
    // given to the billing producer below.
    aggiungiAcquisti(
        db,
        QStringLiteral(
            "INSERT INTO DocAcquisto_Allegato (ID_DOC, TIPODOC, NDOC, DataDoc, NRicevuta, "
            "DataRicevuta, Quantita, Acidita, Prezzo, PrezzoTotale, IDProduttore) "
            "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < ?) "
            "SELECT (SELECT MAX(ID) FROM DocAcquisto) - (i % 3000), 'AUTOFATTURA', 1, "
            "'2024-12-01', 700000 + i, '2024-11-01', 100, 0.3, 4.5, 450, 1 + i % 500 FROM n"),
        mancantiIn(db, "DocAcquisto_Allegato", 10000));
    // One producer paid by self-invoice with 150 unbilled receipts through the season, for the
    // batch display and its confirmation.
    db.execute(QStringLiteral("UPDATE Produttori SET Autofattura = 'SI' WHERE Codice = ?"),
               {ProduttoreFatturazione});
    // The special receipts are recognised by a number above 900000 and by their producer. On a
    // fresh season the count is 0 and 150 are added; on a later run it is 150 and nothing is left
    // to add.
    const qint64 mancano =
        RicevuteFatturazione -
        db.scalar(QStringLiteral("SELECT COUNT(*) FROM RicevuteAcquistoOlio WHERE NRicevuta > "
                                 "900000 AND IDPRODUTTORE = ?"),
                  {ProduttoreFatturazione})
            .toLongLong();
    // Two values are bound, the counter's limit and the producer, which is why this insert doesn't
    // go through aggiungiAcquisti. The same guard against 0 applies. Fatturata is 0 on each row,
    // the condition the display selects on.
    if (mancano > 0)
        db.execute(
            QStringLiteral(
                "INSERT INTO RicevuteAcquistoOlio (ID, NRicevuta, Data, Ora, IDPRODUTTORE, "
                "TIPOOLIO, QUANTITA, ACIDITA, IDPostura, IDMovimento, Fatturata) "
                "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < ?) "
                "SELECT (SELECT COALESCE(MAX(ID), 0) FROM RicevuteAcquistoOlio) + i, 900000 + i, "
                "date('2024-10-01', '+' || (i % 120) || ' days'), '11:00:00', ?, "
                "'EXTRAVERGINE', 50 + i % 100, 0.2 + (i % 5) / 10.0, 1 + i % 100, "
                "1 + i % 40000, 0 FROM n"),
            {mancano, ProduttoreFatturazione});
    // Oil bought from third parties raised to 5,000 documents and 15,000 tank loads, the rows
    // added spread over the latest 3,000 documents.
    aggiungiAcquisti(
        db,
        QStringLiteral(
            "INSERT INTO DocAcquistoOlioTerzi (ID, TipoDoc, NDOC, Data, Ora, Causale, "
            "IDClienteEsterno, Aliq, Acidita, IvaInclusa, TotImponibile, TotIVA, TotDoc, "
            "ContoLavorazione, Flag_Export) "
            "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < ?) "
            "SELECT (SELECT COALESCE(MAX(ID), 0) FROM DocAcquistoOlioTerzi) + i, 'AUTOFATTURA', "
            "600000 + i, date('2024-10-01', '+' || (i % 120) || ' days'), '09:00:00', 'C0', "
            "CAST(1 + i % 50 AS TEXT), 4, '0,4', 0, 2400, 96, 2496, 0, 0 FROM n"),
        mancantiIn(db, "DocAcquistoOlioTerzi", DocumentiTerzi));
    // Comes after the documents because IDDoc counts back from their highest ID. The tanks run
    // from 1 to 100, and each load has its own lot text, such as LT1 for the first row added.
    aggiungiAcquisti(
        db,
        QStringLiteral(
            "INSERT INTO DocAcquistoOlioTerzi_Tab (ID, IDDoc, IDPostura, TipoOlio, TipoOlive, "
            "Desc_TipoOlio, Desc_TipoOlive, Lotto, Qta, PrezzoU, Aliq) "
            "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < ?) "
            "SELECT (SELECT COALESCE(MAX(ID), 0) FROM DocAcquistoOlioTerzi_Tab) + i, "
            "(SELECT MAX(ID) FROM DocAcquistoOlioTerzi) - (i % 3000), 1 + i % 100, 0, 0, "
            "'OLIO EXTRAVERGINE DI OLIVA', 'A', 'LT' || i, 300, 8, 4 FROM n"),
        mancantiIn(db, "DocAcquistoOlioTerzi_Tab", RigheTerzi));
    // The seeding takes effect here as a whole, documents together with the rows that refer to
    // them.
    tx.commit();
}

// Reads each remaining row to its last column, adding one to g_valori for a non-null value. The
// statement must come bound and not yet advanced, since the loop calls next() before its first
// read.
void leggiTutto(db::Statement &st)
{
    // Asked once before the loop, so the timed part doesn't ask for it again at each row.
    const int colonne = st.columnCount();
    while (st.next())
        for (int c = 0; c < colonne; ++c)
            g_valori += st.value(c).isNull() ? 0 : 1;
}

// The same reading for the raw side. The two overloads must count by the same rule, or the sides
// would no longer do equal work.
void leggiTutto(bench::QueryGrezza &q)
{
    const int colonne = q.columnCount();
    while (q.next())
        for (int c = 0; c < colonne; ++c)
            g_valori += q.value(c).isNull() ? 0 : 1;
}

// Binds a text to parameter i, counted from 1 as SQLite does. The length -1 makes SQLite stop at
// the terminating zero, and SQLITE_TRANSIENT makes it copy the text, so the caller's buffer may go
// away before the query runs.
void testoGrezzo(bench::QueryGrezza &q, int i, const char *testo)
{
    sqlite3_bind_text(q.handle(), i, testo, -1, SQLITE_TRANSIENT);
}

// The ordered keys, the count they give, the first row whole and its producer, on raw SQLite.
void aperturaGrezza(sqlite3 *h, const char *chiavi, const char *riga, const char *tipo)
{
    // The keys kept in a list, as the window keeps them to browse: the list is part of the
    // opening's work. Left out, raw SQLite skipped a list of 13,000 keys (over 100 kB), which
    // after the rolled-back stores above the allocator maps afresh at every opening, and the
    // step looked several times slower than raw.
    std::vector<qint64> ids;
    {
        // `chiavi` must give the key in its first column. It has a placeholder just when `tipo` is
        // given: the receipts pass nullptr, the self-invoices pass their kind.
        bench::QueryGrezza q(h, chiavi);
        if (tipo)
            testoGrezzo(q, 1, tipo);
        while (q.next())
            ids.push_back(q.value(0).toLongLong());
    }
    g_valori += qint64(ids.size());
    // With an empty list the key becomes 0 instead of reading front() of an empty vector, which
    // would be undefined.
    const qint64 prima = ids.empty() ? 0 : ids.front();
    qint64 produttore = 0;
    {
        // `riga` must take the key as its one parameter and return the producer's code as its last
        // column. The callers arrange this by selecting "*, IDPRODUTTORE", so this function needs
        // no knowledge of the table's columns.
        bench::QueryGrezza q(h, riga);
        q.bind(1, prima);
        const int colonne = q.columnCount();
        while (q.next()) {
            for (int c = 0; c < colonne; ++c)
                g_valori += q.value(c).isNull() ? 0 : 1;
            // Taken from the last position by that agreement; when no row is found the code stays
            // 0 and the producer query below runs with 0.
            produttore = q.value(q.columnCount() - 1).toLongLong();
        }
    }
    bench::QueryGrezza q(h, "SELECT Codice, Cognome, Nome, Indirizzo, Cap, Citta, CF, PIVA, "
                            "Autofattura, DataNascita FROM Produttori WHERE Codice = ? "
                            "ORDER BY rowid LIMIT 1");
    // The producer can be asked for once the document's row has been read, so the three queries
    // have to run in this order.
    q.bind(1, produttore);
    leggiTutto(q);
}

// No question is expected while timing: any message stops the run.
class MessaggiBench : public Messaggi
{
public:
    // Turns a message into an exception carrying its text. It leaves the timed step, reaches the
    // catch at the end of main and ends the program with code 2, so a round that stopped to ask
    // something is not counted as a measurement.
    Risposta mostra(const Messaggio &m) override
    {
        throw std::runtime_error(m.testo.toStdString());
    }
    // The same for a request for input: the request's own text becomes the error, and the other
    // two arguments are left unnamed because nothing uses them.
    std::optional<QString> input(const QString &richiesta, const QString &,
                                 const QString &) override
    {
        throw std::runtime_error(richiesta.toStdString());
    }
};

// Runs `sql` on raw SQLite with the values bound in order (whole numbers or texts).
// A statement of the raw side run with `valori`, every column of every row read: each text is
// prepared once for the whole run, as the database layer keeps the program's statements.
void eseguiGrezzo(sqlite3 *h, const char *sql, std::initializer_list<QVariant> valori)
{
    // Static, so the prepared statements outlive the single call and later rounds reuse them. They
    // are kept apart by connection because a statement belongs to the connection that prepared it.
    static std::map<sqlite3 *, std::unique_ptr<bench::StatementiGrezzi>> perConnessione;
    // For a new handle operator[] inserts an empty pointer, which the test below fills. `g` must
    // be a reference, otherwise the created object wouldn't stay in the map.
    auto &g = perConnessione[h];
    if (!g)
        g = std::make_unique<bench::StatementiGrezzi>(h);
    // The values are bound by position, so their order in the braces must follow the question
    // marks in `sql`.
    g->corri(sql, QVariantList(valori));
}

} // namespace

// Prepares the season, times the ten steps one after another on a single connection, then compares
// the results with their targets. The return value comes from bench::esito(), or is 2 when an
// exception ended the run early.
int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const int lotti = argc > 1 ? std::atoi(argv[1]) : 50000;
    // The folder from the command line arrives in the system's local encoding, hence
    // fromLocal8Bit. The default keeps a fixed name, so that a later run finds the same season
    // again.
    const QString cartella =
        argc > 2 ? QString::fromLocal8Bit(argv[2])
                 : QDir::temp().filePath(QStringLiteral("torchivar_bench_acquisti_olio"));
    try {
        // completaAcquisti is passed as a function, so the purchases can be added while the season
        // is being prepared.
        const QString modello =
            bench::stagioneInCartella(cartella, "acquisti_olio", lotti, completaAcquisti);
        // The storing and deleting steps really commit. They therefore run on the path returned
        // here and not on the kept season, which later runs start from.
        const QString percorso = bench::copiaDiLavoro(modello);
        auto db = db::Database::open(percorso);
        // Run again on the database just opened, in case the season was kept from a run with less
        // data in it. On a complete season it adds nothing, since each insert is sized by the
        // shortage, and the UPDATE that swaps kind and number back finds no row to change.
        completaAcquisti(*db);
        // The counts can exceed the targets. Receipts filled up to 13,000 become 13,150 with the
        // billing producer's 150 added afterwards.
        std::printf(
            "Ricevute: %lld, documenti: %lld, allegati: %lld\n\n",
            db->scalar(QStringLiteral("SELECT COUNT(*) FROM RicevuteAcquistoOlio")).toLongLong(),
            db->scalar(QStringLiteral("SELECT COUNT(*) FROM DocAcquisto")).toLongLong(),
            db->scalar(QStringLiteral("SELECT COUNT(*) FROM DocAcquisto_Allegato")).toLongLong());
        std::printf(
            "Documenti da terzi: %lld, righe: %lld\n\n",
            db->scalar(QStringLiteral("SELECT COUNT(*) FROM DocAcquistoOlioTerzi")).toLongLong(),
            db->scalar(QStringLiteral("SELECT COUNT(*) FROM DocAcquistoOlioTerzi_Tab"))
                .toLongLong());
        // The raw side works on the program's own connection, so both sides share one page cache,
        // one schema and one transaction state. Because of the last, a raw BEGIN must never be
        // issued while the program has a transaction open, and each side must have closed its own
        // before the other starts.
        sqlite3 *h = db->handle();

        ContestoParametri parametri;
        parametri.carica(*db);
        // Set after carica, so that loading can't overwrite it. The season chosen is the one the
        // seeded rows are dated in.
        parametri.imposta(QStringLiteral("CampagnaOlearia"), QStringLiteral("2024/2025"));
        MessaggiBench messaggi;
        // The primary key admits a number once for each series and year. The table must exist
        // before the steps run: the raw confirmation inserts into it without creating it, and the
        // Ripristino objects of the storing steps name it.
        bench::esegui(h, "CREATE TABLE IF NOT EXISTS \"NumeriDocumento\" (\"Serie\" VARCHAR(60) "
                         "NOT NULL COLLATE NOCASE, \"Anno\" INTEGER NOT NULL, \"Numero\" INTEGER "
                         "NOT NULL, PRIMARY KEY (\"Serie\", \"Anno\", \"Numero\"))");
        // The closed seasons' numbers and their indexes, as the first numbering in an archive
        // in use leaves them: made inside a store that is rolled back, they would change the
        // schema at every round (and make every prepared statement compile again).
        bench::esegui(h, TabellaNumeriChiusi);
        // The indexes come after the CREATE TABLE above because SQLite refuses an index on a table
        // that doesn't exist.
        bench::esegui(h, bench::RegistroNumeri::IndiceChiusiNumero);
        bench::esegui(h, bench::RegistroNumeri::IndiceChiusiData);

        // A milled lot of a producer in the registry with custody oil to buy.
        const qint64 lotto =
            db->scalar(QStringLiteral("SELECT m.NMovimento FROM Movimenti m JOIN Produttori p ON "
                                      "p.Codice = m.ClienteID WHERE m.CDEPOSITO >= 50 AND "
                                      "m.Stato = 'MOLITO' ORDER BY m.NMovimento LIMIT 1"))
                .toLongLong();
        // A result of 0 means that no lot met the conditions. The lot found has at least 50 in
        // CDEPOSITO, enough for the purchase of 10 that each round stores before it is put back.
        if (lotto == 0)
            throw std::runtime_error("nessun lotto con olio in C/Deposito");

        // A number proposal as the numbering reads it: the settings for the series (one
        // counter for each family of documents when the season keeps one, else the document's
        // own table) and for its start, whether closed seasons' numbers are kept, then the
        // highest number of each table of the series (and of its closed numbers) since the
        // start, in one read.
        struct Tabella
        {
            // Names of the table and of its number and date columns. `tipo` restricts the read to
            // one kind of document, and nullptr means that the rows are read whatever their kind.
            const char *nome, *numero, *data, *tipo;
        };
        // The order counts: when each table numbers on its own, just the first entry is read, so
        // the receipts' own table has to stay at the head.
        static const Tabella serieRicevute[] = {
            {"RicevuteAcquistoOlio", "NRicevuta", "Data", nullptr},
            {"RicevuteAcquistoOlive", "NRicevuta", "Data", nullptr},
            {"RicevuteFiscali", "NRicevuta", "Data", nullptr},
            {"RicevuteProduttori", "NRicevuta", "Data", nullptr},
            {"FattureVenditaOlio", "NFattura", "Data", "Ricevuta"}};
        // Here too the first entry is the one read when there is no common counter. Every table in
        // this list holds several kinds or may do so, so each entry names the kind to read.
        static const Tabella serieAutofatture[] = {
            {"DocAcquisto", "NDoc", "DataDoc", "AUTOFATTURA"},
            {"DocAcquistoOlioTerzi", "NDoc", "Data", "AUTOFATTURA"},
            {"DocAcquistoOlive", "NDoc", "DataDoc", "AUTOFATTURA"},
            {"DocCessioneSansa", "NDoc", "DataDoc", "AUTOFATTURA"},
            {"DocVarie", "NDoc", "DataDoc", "AUTOFATTURA"}};
        // Keeps the numbering's statements prepared across steps and rounds. The lambda below
        // captures it by reference.
        bench::StatementiGrezzi numeri(h);
        // Chooses which of three reads serieGrezza makes: the highest number, the latest date, or
        // whether a given number is taken.
        enum class Lettura { Numero, Data, Occupante };
        // The settings read by the last full read, for the check the store makes after writing
        // (the numbering reads them once per store).
        bool unico = false, chiusi = false;
        // The raw counterpart of one numbering read. With `rileggi` true it reads the settings and
        // refreshes `unico` and `chiusi`; with false it uses the values left by the last full
        // read, so a full read must come first. `numero` matters to Lettura::Occupante alone.
        const auto serieGrezza = [&](std::span<const Tabella> famiglia, Lettura lettura,
                                     qint64 numero = 0, bool rileggi = true) {
            if (rileggi) {
                numeri.corri("SELECT * FROM \"Parametri\" LIMIT 1");
                // Reset before the search, so that a settings table without the column, or without
                // a row, gives one series for each table instead of keeping the previous answer.
                unico = false;
                {
                    // The settings are read a second time, once for the series and once for its
                    // start, and this pass also looks for the flag.
                    bench::QueryGrezza &p = numeri.prepara("SELECT * FROM \"Parametri\" LIMIT 1");
                    // The column is found by name because the query selects *, and the comparison
                    // ignores case. The flag is on for the text SI in any case and with blanks
                    // around it, or for a number other than 0: " si " and 1 turn it on, "NO", 0
                    // and null don't.
                    if (p.next())
                        for (int c = 0; c < p.columnCount(); ++c)
                            if (qstricmp(sqlite3_column_name(p.handle(), c), "NumeratoreUnico") ==
                                0)
                                unico = p.value(c).toString().trimmed().toUpper() ==
                                            QLatin1String("SI") ||
                                        p.value(c).toLongLong() != 0;
                }
                // A null result means that no such table exists. In this run the table was created
                // above, so the closed numbers take part in the reads.
                chiusi = !numeri
                              .corri("SELECT name FROM sqlite_master WHERE type = 'table' "
                                     "AND lower(name) = lower(?)",
                                     {QStringLiteral("NumeriDocumentoChiusi")})
                              .isNull();
            }
            std::vector<bench::TabellaSerie> tabelle;
            // With a common counter the five tables of the family are read together, so a number
            // used in one of them counts for the others. Otherwise first(1) narrows the span to
            // the document's own table.
            for (const Tabella &t : unico ? famiglia : famiglia.first(1))
                tabelle.push_back(
                    {t.nome, t.numero, t.data,
                     t.tipo ? QStringList{QString::fromLatin1(t.tipo)} : QStringList()});
            // The start is a fixed date, the first day of the numbering year 2024. It agrees with
            // the year 2024 under which the receipts and third-party documents are registered
            // further down.
            bench::SerieGrezza serie(numeri, std::move(tabelle), QStringLiteral("2024-01-01"));
            // The answers are dropped on purpose: the raw side pays for the read, while the number
            // it stores was fixed before the timing.
            switch (lettura) {
            case Lettura::Numero:
                serie.massimo(chiusi);
                break;
            case Lettura::Data:
                serie.ultimaData(chiusi);
                break;
            case Lettura::Occupante:
                serie.occupato(chiusi, numero);
                break;
            }
        };
        const auto proponiGrezzo = [&](std::span<const Tabella> famiglia) {
            serieGrezza(famiglia, Lettura::Numero);
        };
        // The register's key of a series as the season's settings give it: the family's when
        // one counter numbers the family (a fresh archive's default), else its first table's.
        const bool numeratoreUnico = [&] {
            // Applies the same rule as serieGrezza to the same setting. If the two ever differed,
            // the raw side would search one series and register the number under another.
            const QVariant v = db->scalar(QStringLiteral("SELECT \"NumeratoreUnico\" FROM "
                                                         "\"Parametri\" LIMIT 1"));
            return v.toString().trimmed().toUpper() == QLatin1String("SI") || v.toLongLong() != 0;
        }();
        // For a receipt the choice is between FAMIGLIA:RICEVUTA and TABELLA:RicevuteAcquistoOlio.
        // Both are passed by the caller, because the key can't be derived from the list of tables.
        const auto chiaveSerie = [&](const char *famiglia, const char *tabella) {
            return QString::fromLatin1(numeratoreUnico ? famiglia : tabella);
        };

        bench::intestazione("Acquisto olio");
        // confronta takes the program's side first and the raw side second. Nothing is put back
        // here because this step only reads.
        const auto aperturaAcquisto = bench::confronta(
            "Apertura sul lotto (proposta del numero)", VolteAcquisti,
            [&] {
                // `l` is dereferenced without a test: the lot was found in Movimenti by the query
                // above, joined to a producer in the registry.
                const auto l = AcquistoOlio::leggiLotto(*db, lotto);
                const auto tipi = AcquistoOlio::tipiOlio(*db, false);
                const auto p = AcquistoOlio::leggiProduttore(*db, l->produttore);
                g_valori += AcquistoOlio::voceDi(tipi, l->tipoOlio) + (p ? 1 : 0);
                // When the numbering proposes nothing, value_or(0) leaves the counter as it is and
                // the round goes on.
                g_valori +=
                    AcquistoOlio::numerazione.proponi(*db, AcquistoOlio::Ricevuta).value_or(0);
            },
            [&] {
                qint64 produttore = 0;
                {
                    // The producer's code, column 1 counting from 0, is needed by a later query,
                    // so this read is written out instead of going through eseguiGrezzo.
                    bench::QueryGrezza q(h, "SELECT NMovimento, ClienteID, \"Data Molitura\", "
                                            "TipoOlio, Acidita, CDEPOSITO, CPROPRIO, "
                                            "OlioAcquistato, \"Kg Olive\", QualitaOliveID, Stato "
                                            "FROM Movimenti WHERE NMovimento = ?");
                    q.bind(1, lotto);
                    q.next();
                    produttore = q.intero(1);
                    for (int c = 0; c < q.columnCount(); ++c)
                        g_valori += q.value(c).isNull() ? 0 : 1;
                }
                // The offered categories, as the window lists them.
                eseguiGrezzo(h,
                             "SELECT Id, Descrizione FROM CategorieOlio WHERE Frantoio <> 0 "
                             "ORDER BY rowid",
                             {});
                eseguiGrezzo(h,
                             "SELECT Codice, Cognome, Nome, Indirizzo, Cap, Citta, CF, PIVA, "
                             "Autofattura, DataNascita FROM Produttori WHERE Codice = ?",
                             {produttore});
                // Reads the settings again at each round, as an opening of the window would.
                proponiGrezzo(serieRicevute);
            });

        // Read once outside the timing and used by both sides of the store, so that they write the
        // same category, tank and producer.
        const auto l = AcquistoOlio::leggiLotto(*db, lotto);
        const auto tipi = AcquistoOlio::tipiOlio(*db, false);
        // voceDi may give a negative position for a category that isn't offered, and tipi[voce]
        // must not be indexed with it. The first category is then used, so the list has to hold at
        // least one.
        const int voce = std::max(0, AcquistoOlio::voceDi(tipi, l->tipoOlio));
        // The desk purchase keeps the oil in the lot's own tank.
        const qint64 posturaLotto = AcquistoOlio::posturaLotto(*db, lotto).value_or(1);
        // The number each round's store takes (every round is rolled back).
        const qint64 numeroRicevuta =
            AcquistoOlio::numerazione.proponi(*db, AcquistoOlio::Ricevuta).value_or(1);
        const char *const IndiceChiusiNumero = bench::RegistroNumeri::IndiceChiusiNumero;
        const char *const IndiceChiusiData = bench::RegistroNumeri::IndiceChiusiData;
        // Each store commits, as the office's does; the receipt, its unloading, its number's
        // registration and the lot are put back untimed before each round.
        const bench::Ripristino ripristinaAcquisto(
            h, {"RicevuteAcquistoOlio", "Movimenti_Scarico", "NumeriDocumento"},
            {{"Movimenti", "NMovimento = " + std::to_string(lotto)}});
        // The last argument runs between rounds. Without it the second round would find the number
        // already taken by the first, and the lot with 10 less in custody.
        const auto salvaAcquisto = bench::confronta(
            "Salva una ricevuta", VolteAcquisti,
            [&] {
                // The fields are filled with texts as typed in the window: the date as
                // day/month/year and the acidity with a decimal comma.
                AcquistoOlio::Acquisto a;
                a.nMovimento = lotto;
                a.tipo = AcquistoOlio::Ricevuta;
                // The proposal is kept beside the typed number, so the store receives both; here
                // they are the same number, or 1 when nothing was proposed.
                a.proposto = AcquistoOlio::numerazione.proponi(*db, AcquistoOlio::Ricevuta);
                a.numero = QString::number(a.proposto.value_or(1));
                a.data = QStringLiteral("31/01/2025");
                a.quantita = QStringLiteral("10");
                a.tipoOlioNome = tipi[voce].nome;
                a.tipoOlio = tipi[voce].categoria;
                a.acidita = QStringLiteral("0,3");
                // A refused store ends the run. If it were let through, a round that wrote nothing
                // would be timed as a very fast one.
                const auto e = AcquistoOlio::salva(*db, a, posturaLotto, parametri, messaggi);
                if (!e.ok)
                    throw std::runtime_error(e.messaggio.toStdString());
            },
            [&] {
                // The proposal, the checks of the lot and producer, then in the store the
                // numbering's reads and registration around the receipt as the program makes
                // them.
                proponiGrezzo(serieRicevute);
                const char *lettoLotto =
                    "SELECT NMovimento, ClienteID, \"Data Molitura\", TipoOlio, Acidita, "
                    "CDEPOSITO, CPROPRIO, OlioAcquistato, \"Kg Olive\", QualitaOliveID, Stato "
                    "FROM Movimenti WHERE NMovimento = ?";
                // The lot is read twice before the transaction and once more inside it, three
                // reads in all; the last is made when no other connection can change the row any
                // more.
                for (int volta = 0; volta < 2; ++volta)
                    eseguiGrezzo(h, lettoLotto, {lotto});
                eseguiGrezzo(h, "SELECT count(*) FROM Produttori WHERE Codice = ?",
                             {l->produttore});
                // IMMEDIATE takes the write lock at once, so no other connection can write between
                // the reading of MAX(ID) and the insert that uses it.
                bench::esegui(h, "BEGIN IMMEDIATE");
                eseguiGrezzo(h, lettoLotto, {lotto});
                qint64 id = 0, numero = 0;
                {
                    bench::QueryGrezza q(h, "SELECT MAX(ID) FROM RicevuteAcquistoOlio");
                    q.next();
                    id = q.intero(0) + 1;
                }
                // The same number in each round, which is possible because ripristinaAcquisto
                // removes the receipt and its registration every time.
                numero = numeroRicevuta;
                eseguiGrezzo(h, "SELECT * FROM Parametri LIMIT 1", {});
                eseguiGrezzo(h, bench::RegistroNumeri::Crea, {});
                eseguiGrezzo(h, bench::RegistroNumeri::CreaChiusi, {});
                eseguiGrezzo(h, IndiceChiusiNumero, {});
                eseguiGrezzo(h, IndiceChiusiData, {});
                // The first of the three numbering reads in this store passes no false, so it
                // reads the settings; the two Occupante reads after it reuse them.
                serieGrezza(serieRicevute, Lettura::Data);
                serieGrezza(serieRicevute, Lettura::Occupante, numero, false);
                const QString chiave =
                    chiaveSerie("FAMIGLIA:RICEVUTA", "TABELLA:RicevuteAcquistoOlio");
                // Dimentica comes before Registra for the same series, year and number: the
                // register's key admits the three once, so the order must be kept. The year is
                // 2024 although the receipt is dated January 2025, because the number belongs to
                // the season's series.
                eseguiGrezzo(h, bench::RegistroNumeri::Dimentica, {chiave, 2024, numero});
                eseguiGrezzo(h, bench::RegistroNumeri::Registra, {chiave, 2024, numero});
                eseguiGrezzo(h,
                             "INSERT INTO RicevuteAcquistoOlio (ID, NRicevuta, Data, Ora, "
                             "IDPRODUTTORE, TIPOOLIO, QUANTITA, ACIDITA, IDPostura, IDMovimento, "
                             "Fatturata) VALUES (?, ?, '2025-01-31', '10:00:00', ?, ?, 10, 0.3, "
                             "?, ?, 0)",
                             {id, numero, l->produttore, tipi[voce].nome, posturaLotto, lotto});
                // Asks again whether the number is taken, now that the receipt is in the table.
                // The settings are not read a second time.
                serieGrezza(serieRicevute, Lettura::Occupante, numero, false);
                // Moves 10 from custody to the mill's own oil and leaves their sum unchanged. A
                // lot with CDEPOSITO 50 and CPROPRIO 20 ends with 40 and 30, while OlioAcquistato
                // grows by 10.
                eseguiGrezzo(h,
                             "UPDATE Movimenti SET NDocAcquisto = ?, NRicevutaAcquistoOlio = ?, "
                             "DataAcquistoOlio = '2025-01-31', \"acquisto olio\" = 'FRANTOIO', "
                             "OlioAcquistato = OlioAcquistato + 10, OraAcquistoOlio = "
                             "'10:00:00', CPROPRIO = CPROPRIO + 10, CDEPOSITO = CDEPOSITO - 10 "
                             "WHERE NMovimento = ?",
                             {numero, QString::number(numero), lotto});
                // DocumentoID and the kind RICEVUTA tie the unloading to its receipt. The deletion
                // step looks for the row through the same pair.
                eseguiGrezzo(h,
                             "INSERT INTO Movimenti_Scarico (NMovimento, DataScarico, Ora, Olio, "
                             "Olive, NDDT, DocumentoID, QualitaOliveID, RITIROIMMEDIATO, "
                             "TipoDocumento) VALUES (?, '2025-01-31', '10:00:00', 10, 0, ?, ?, "
                             "NULL, 0, 'RICEVUTA')",
                             {lotto, numero, id});
                // The commit is inside the timed part because the program's store pays for its own
                // too.
                bench::esegui(h, "COMMIT");
            },
            ripristinaAcquisto);
        // Undoes the last round as well, so the billing steps start from the same data the
        // purchase step found.
        ripristinaAcquisto();

        bench::intestazione("Fatturazione ricevute");
        // The period contains all the seeded dates, which run from 2024-10-01 to 2025-01-28. The
        // producer is given as one text that begins with its code.
        AcquistoOlioFatturazione::Selezione selezione{
            QStringLiteral("5"), QStringLiteral("01/10/2024"), QStringLiteral("31/01/2025"),
            QStringLiteral("%1 PRODUTTORE").arg(ProduttoreFatturazione)};
        // COALESCE makes a null Fatturata count as unbilled. The date is cut to ten characters
        // because a value with a time, such as 2025-01-31 10:00:00, would sort after the bare
        // 2025-01-31 and drop out of the last day.
        const char *ricevuteSql = "SELECT ID, NRicevuta, Data, QUANTITA, ACIDITA, IDPRODUTTORE "
                                  "FROM RicevuteAcquistoOlio WHERE COALESCE(Fatturata, 0) = 0 "
                                  "AND IDPRODUTTORE = ? AND substr(Data, 1, 10) BETWEEN "
                                  "'2024-10-01' AND '2025-01-31' ORDER BY Data, NRicevuta";
        const auto visualizza = bench::confronta(
            "Visualizza (un produttore, la stagione)", VolteAcquisti,
            [&] {
                // Checked here because the confirmation later reads the first 100 rows by index: a
                // shorter list would take it past the end.
                const auto e = AcquistoOlioFatturazione::visualizza(*db, selezione, parametri);
                if (!e.errore.isEmpty() || e.righe.size() < std::size_t(RicevuteConfermate))
                    throw std::runtime_error("ricevute da fatturare insufficienti");
                g_valori += qint64(AcquistoOlioFatturazione::calcolaFooters(e.righe).quantita);
            },
            [&] {
                eseguiGrezzo(h,
                             "SELECT COALESCE(Autofattura, '') FROM Produttori WHERE Codice = ? "
                             "ORDER BY rowid LIMIT 1",
                             {ProduttoreFatturazione});
                // The self-invoice series is the right one because the seeding set this producer's
                // Autofattura to 'SI'.
                proponiGrezzo(serieAutofatture);
                eseguiGrezzo(h, ricevuteSql, {ProduttoreFatturazione});
            });

        // The display is made once more outside the timing, to build the confirmation from the
        // same rows the user would see.
        const auto esposizione = AcquistoOlioFatturazione::visualizza(*db, selezione, parametri);
        AcquistoOlioFatturazione::Conferma conferma;
        conferma.produttore = ProduttoreFatturazione;
        conferma.tipo = esposizione.tipo;
        conferma.proposto = esposizione.numero;
        conferma.numero = QString::number(esposizione.numero.value_or(1));
        conferma.data = QStringLiteral("31/01/2025");
        conferma.tipoOlio = QStringLiteral("OLIO EXTRAVERGINE");
        conferma.iva = QStringLiteral("4");
        conferma.righe = esposizione.righe;
        // The rows past the hundredth stay in the list but are marked as not to bill. With 150
        // rows displayed, indexes 100 to 149 are left out.
        for (std::size_t i = RicevuteConfermate; i < conferma.righe.size(); ++i)
            conferma.righe[i].fatturare = false;
        // Kept in the order of conferma.righe, so that position i in one is position i in the
        // other; the raw side relies on this when it writes the attachments.
        std::vector<qint64> confermate;
        for (int i = 0; i < RicevuteConfermate; ++i)
            confermate.push_back(conferma.righe[std::size_t(i)].idRicevuta);
        // The confirmation adds rows to the three tables and changes Fatturata on existing
        // receipts. The receipts are therefore named with a condition, limited to the one
        // producer.
        const bench::Ripristino ripristinaConferma(
            h, {"DocAcquisto", "DocAcquisto_Allegato", "NumeriDocumento"},
            {{"RicevuteAcquistoOlio", "IDPRODUTTORE = " + std::to_string(ProduttoreFatturazione)}});
        const auto confermaCento = bench::confronta(
            "Conferma di 100 ricevute", VolteAcquisti,
            [&] {
                const auto e =
                    AcquistoOlioFatturazione::conferma(*db, conferma, parametri, messaggi);
                if (!e.ok)
                    throw std::runtime_error(e.messaggio.toStdString());
            },
            [&] {
                bench::esegui(h, "BEGIN IMMEDIATE");
                // Each receipt's flag is read under the write lock, where no other connection can
                // bill it before the document is written.
                for (qint64 id : confermate)
                    eseguiGrezzo(h,
                                 "SELECT COALESCE(Fatturata, 0) FROM RicevuteAcquistoOlio "
                                 "WHERE ID = ? ORDER BY rowid LIMIT 1",
                                 {id});
                qint64 id = 0, numero = 0;
                {
                    bench::QueryGrezza q(h, "SELECT MAX(ID) FROM DocAcquisto");
                    q.next();
                    id = q.intero(0) + 1;
                }
                eseguiGrezzo(h, "SELECT * FROM Parametri LIMIT 1", {});
                {
                    bench::QueryGrezza q(h, "SELECT MAX(NDOC) FROM DocAcquisto WHERE TIPODOC = "
                                            "'AUTOFATTURA' AND DATADOC >= '2025-01-01'");
                    q.next();
                    numero = q.intero(0) + 1;
                }
                eseguiGrezzo(h,
                             "SELECT MAX(DATADOC) FROM DocAcquisto WHERE TIPODOC = "
                             "'AUTOFATTURA' AND DATADOC >= '2025-01-01'",
                             {});
                // The raw side registers under a series of its own, 'prova'. The key would refuse
                // the same number at the next round, so NumeriDocumento has to be among the tables
                // put back.
                eseguiGrezzo(h,
                             "INSERT INTO NumeriDocumento (Serie, Anno, Numero) VALUES "
                             "('prova', 2025, ?)",
                             {numero});
                // The amounts are constants that agree on the tax, 4% of 50,000 being 2,000 and
                // the total 52,000. They aren't added up from the rows.
                eseguiGrezzo(h,
                             "INSERT INTO DocAcquisto (ID, TIPODOC, NDOC, DATADOC, IDPRODUTTORE, "
                             "QUANTITA, TIPOOLIO, PREZZOU, IVA, TotImponibile, TotIVA, TotDoc, "
                             "Flag_Export, IMMEDIATA) VALUES (?, 'AUTOFATTURA', ?, "
                             "'2025-01-31', ?, 9950, 'OLIO EXTRAVERGINE', 5.1, 4, 50000, "
                             "2000, 52000, 0, 0)",
                             {id, numero, ProduttoreFatturazione});
                // Two writes for each receipt, 200 in all within one transaction. eseguiGrezzo
                // keeps both statements prepared, so after the first turn they are just bound
                // again.
                for (std::size_t i = 0; i < confermate.size(); ++i) {
                    const auto &r = conferma.righe[i];
                    // The date goes in as year-month-day through Qt::ISODate, the form the other
                    // dates in these tables have and the one the text comparisons need.
                    eseguiGrezzo(h,
                                 "INSERT INTO DocAcquisto_Allegato (ID_DOC, TIPODOC, NDOC, "
                                 "DataDoc, NRicevuta, DataRicevuta, Quantita, Acidita, Prezzo, "
                                 "PrezzoTotale, IDProduttore) VALUES (?, 'AUTOFATTURA', ?, "
                                 "'2025-01-31', ?, ?, ?, ?, ?, ?, ?)",
                                 {id, numero, r.numero, r.data.toString(Qt::ISODate), r.quantita,
                                  r.acidita, r.prezzo, r.totale, r.produttore});
                    eseguiGrezzo(h, "UPDATE RicevuteAcquistoOlio SET Fatturata = 1 WHERE ID = ?",
                                 {r.idRicevuta});
                }
                bench::esegui(h, "COMMIT");
            },
            ripristinaConferma);
        // Frees the 100 receipts again, since the next step looks for one that no document lists.
        ripristinaConferma();

        // A receipt no document lists, on a lot still stored, whose tank holds the mill's own
        // oil its deletion gives back to the producer's custody (the deletion is refused
        // otherwise).
        qint64 daEliminare = 0;
        // Goes from the last row backwards and stops at the first that qualifies; 0 means none
        // found yet.
        for (auto r = conferma.righe.rbegin(); r != conferma.righe.rend() && daEliminare == 0;
             ++r) {
            db::Statement st = db->query(
                QStringLiteral("SELECT IDPostura, QUANTITA FROM RicevuteAcquistoOlio WHERE ID = ?"),
                {r->idRicevuta});
            // The tank must hold at least the receipt's quantity as the mill's own oil. A receipt
            // of 120 on a tank with 80 is passed over, and the search goes on.
            if (st.next() &&
                ElencoPosture::ContiPostura(*db, qint32(st.value(0).toLongLong())).proprio() >=
                    st.value(1).toDouble())
                daEliminare = r->idRicevuta;
        }
        // Stops before the timing, with the reason, instead of letting every deletion be refused.
        if (daEliminare == 0)
            throw std::runtime_error(
                "nessuna ricevuta eliminabile: le posture non ne hanno l'olio");
        // The conditions of the Ripristino below are built from the receipt's lot and number, so
        // both are read before the first deletion removes the row.
        const qint64 lottoEliminato =
            db->scalar(QStringLiteral("SELECT IDMovimento FROM RicevuteAcquistoOlio WHERE ID = ?"),
                       {daEliminare})
                .toLongLong();
        const std::string diLotto = std::to_string(lottoEliminato);
        const std::string numeroEliminato =
            db->scalar(QStringLiteral("SELECT NRicevuta FROM RicevuteAcquistoOlio WHERE ID = ?"),
                       {daEliminare})
                .toString()
                .toStdString();
        // The deletion removes or changes rows that already exist, so each is named by a
        // condition: the receipt, its lot, the lot's unloadings and the number's registration.
        const bench::Ripristino ripristinaEliminazione(
            h, {"NumeriDocumento"},
            {{"RicevuteAcquistoOlio", "ID = " + std::to_string(daEliminare)},
             {"Movimenti", "NMovimento = " + diLotto},
             {"Movimenti_Scarico", "NMovimento = " + diLotto},
             {"NumeriDocumento", "Numero = " + numeroEliminato}});
        const auto eliminazione = bench::confronta(
            "Elimina una ricevuta", VolteAcquisti,
            [&] {
                const auto e = AcquistoOlioArchivi::eliminaRicevuta(*db, daEliminare);
                if (!e.ok)
                    throw std::runtime_error(e.messaggio.toStdString());
            },
            [&] {
                bench::esegui(h, "BEGIN IMMEDIATE");
                qint64 numero = 0, produttore = 0, nLotto = 0;
                QString data;
                {
                    // The raw side knows just the receipt's id. Number, day, producer and lot come
                    // from this row and feed the statements that follow, so it has to be read
                    // before the DELETE.
                    bench::QueryGrezza q(h, "SELECT ID, NRicevuta, Data, IDPRODUTTORE, "
                                            "IDMovimento, QUANTITA FROM RicevuteAcquistoOlio "
                                            "WHERE ID = ? ORDER BY rowid LIMIT 1");
                    q.bind(1, daEliminare);
                    q.next();
                    numero = q.intero(1);
                    data = q.value(2).toString().left(10);
                    produttore = q.intero(3);
                    nLotto = q.intero(4);
                }
                // Looks for a document listing the receipt, matching producer, number and day
                // together, since a number alone may belong to another producer or season.
                eseguiGrezzo(h,
                             "SELECT d.NDOC, d.DATADOC FROM DocAcquisto_Allegato a JOIN "
                             "DocAcquisto d ON d.ID = a.ID_DOC WHERE a.IDProduttore = ? AND "
                             "a.NRicevuta = ? AND substr(a.DataRicevuta, 1, 10) = ? LIMIT 1",
                             {produttore, numero, data});
                eseguiGrezzo(h,
                             "SELECT NMovimento, ClienteID, \"Data Molitura\", TipoOlio, "
                             "Acidita, CDEPOSITO, CPROPRIO, OlioAcquistato, \"Kg Olive\", "
                             "QualitaOliveID, Stato FROM Movimenti WHERE NMovimento = ?",
                             {nLotto});
                // The right-hand sides of an UPDATE see the values from before it, so CPROPRIO has
                // to subtract the 50 again. With OlioAcquistato 80 and Molenda 5 the lot ends with
                // 30 bought and 30 + 5 = 35 in CPROPRIO. The CASE clears the receipt number on the
                // lot when it is this receipt's and keeps another's.
                eseguiGrezzo(h,
                             "UPDATE Movimenti SET OlioAcquistato = OlioAcquistato - 50, "
                             "CDEPOSITO = CDEPOSITO + 50, CPROPRIO = OlioAcquistato - 50 + "
                             "COALESCE(Molenda, 0), Stato = 'MOLITO', NRicevutaAcquistoOlio = "
                             "CASE WHEN NRicevutaAcquistoOlio = ? THEN NULL ELSE "
                             "NRicevutaAcquistoOlio END WHERE NMovimento = ?",
                             {QString::number(numero), nLotto});
                eseguiGrezzo(h,
                             "SELECT rowid FROM Movimenti_Scarico WHERE NMovimento = ? AND "
                             "TipoDocumento = 'RICEVUTA' AND DocumentoID = ? ORDER BY rowid "
                             "LIMIT 1",
                             {nLotto, daEliminare});
                // A second search for unloadings stored without a kind, which can't be matched by
                // the receipt's id and are looked up by its number in NDDT.
                eseguiGrezzo(h,
                             "SELECT rowid FROM Movimenti_Scarico WHERE NMovimento = ? AND "
                             "COALESCE(TipoDocumento, '') = '' AND NDDT = ? ORDER BY rowid "
                             "LIMIT 1",
                             {nLotto, numero});
                eseguiGrezzo(h, "DELETE FROM RicevuteAcquistoOlio WHERE ID = ?", {daEliminare});
                // The number let go in the register of the receipts' series, as the numbering
                // does: the series from the settings, the register made sure of, the settings
                // read again for the series' start.
                eseguiGrezzo(h, "SELECT * FROM Parametri LIMIT 1", {});
                eseguiGrezzo(h, bench::RegistroNumeri::Crea, {});
                eseguiGrezzo(h, bench::RegistroNumeri::CreaChiusi, {});
                eseguiGrezzo(h, IndiceChiusiNumero, {});
                eseguiGrezzo(h, IndiceChiusiData, {});
                eseguiGrezzo(h, "SELECT * FROM Parametri LIMIT 1", {});
                eseguiGrezzo(h, bench::RegistroNumeri::Dimentica,
                             {chiaveSerie("FAMIGLIA:RICEVUTA", "TABELLA:RicevuteAcquistoOlio"),
                              2024, numero});
                bench::esegui(h, "COMMIT");
            },
            ripristinaEliminazione);
        ripristinaEliminazione();

        bench::intestazione("Archivi acquisto olio");
        // The archives and lists are only read, so these steps have nothing to put back.
        const auto ricevute = bench::confronta(
            "Archivio ricevute (conteggio e prima ricevuta)", VolteAcquisti,
            [&] {
                const auto ids = AcquistoOlioArchivi::ricevute(*db);
                g_valori += qint64(ids.size());
                qint64 produttore = 0;
                {
                    // IDPRODUTTORE is selected again after the star so that it is the last column,
                    // whatever columns the table has. ids.front() relies on the seeding having
                    // left receipts in the archive.
                    db::Statement st(*db,
                                     QStringLiteral("SELECT rowid AS rowid, *, IDPRODUTTORE FROM "
                                                    "RicevuteAcquistoOlio WHERE rowid = ?"),
                                     {ids.front()});
                    while (st.next()) {
                        for (int c = 0; c < st.columnCount(); ++c)
                            g_valori += st.value(c).isNull() ? 0 : 1;
                        produttore = st.value(st.columnCount() - 1).toLongLong();
                    }
                }
                g_valori += AcquistoOlio::leggiProduttore(*db, produttore) ? 1 : 0;
            },
            [&] {
                // The rowid at the end of the order settles receipts with equal date and number,
                // so the first one is the same at each opening.
                aperturaGrezza(h,
                               "SELECT rowid FROM RicevuteAcquistoOlio ORDER BY Data, NRicevuta, "
                               "rowid",
                               "SELECT rowid AS rowid, *, IDPRODUTTORE FROM RicevuteAcquistoOlio "
                               "WHERE rowid = ?",
                               nullptr);
            });

        const auto autofatture = bench::confronta(
            "Archivio autofatture (conteggio, prima e totali)", VolteAcquisti,
            [&] {
                const auto ids = AcquistoOlioArchivi::documenti(*db, AcquistoOlio::Autofattura);
                g_valori += qint64(ids.size());
                qint64 produttore = 0;
                // The total takes three rows; just the first is filled from the document, and the
                // other two keep their default values.
                std::array<AcquistoOlioArchivi::RigaDocumento, 3> righe;
                {
                    db::Statement st(*db,
                                     QStringLiteral("SELECT rowid AS rowid, *, IDPRODUTTORE FROM "
                                                    "DocAcquisto WHERE rowid = ?"),
                                     {ids.front()});
                    while (st.next()) {
                        for (int c = 0; c < st.columnCount(); ++c)
                            g_valori += st.value(c).isNull() ? 0 : 1;
                        // Read by name, as their position within the star isn't known here. The
                        // braces fill quantity, price and VAT in that order.
                        righe[0] = {st.value(QStringLiteral("QUANTITA")),
                                    st.value(QStringLiteral("PREZZOU")),
                                    st.value(QStringLiteral("IVA"))};
                        produttore = st.value(st.columnCount() - 1).toLongLong();
                    }
                }
                g_valori += AcquistoOlio::leggiProduttore(*db, produttore) ? 1 : 0;
                g_valori += qint64(AcquistoOlioArchivi::totaliDocumento(righe).totDocumento);
            },
            [&] {
                // The kind is bound to the key query, and the row query then needs nothing but the
                // rowid.
                aperturaGrezza(h,
                               "SELECT rowid FROM DocAcquisto WHERE TIPODOC = ? ORDER BY DATADOC, "
                               "NDOC, rowid",
                               "SELECT rowid AS rowid, *, IDPRODUTTORE FROM DocAcquisto WHERE "
                               "rowid = ?",
                               "AUTOFATTURA");
            });

        // The LEFT JOIN keeps a document whose producer isn't in the registry. COALESCE is needed
        // on both parts of the name because in SQLite joining a text with null gives null.
        const char *listaSql =
            "SELECT d.NDOC AS NDoc, d.DATADOC AS DataDoc, COALESCE(p.Cognome, '') || ' ' || "
            "COALESCE(p.Nome, '') AS Produttore, d.TotImponibile, d.TotIVA, d.TotDoc FROM "
            "DocAcquisto d LEFT JOIN Produttori p ON p.Codice = d.IDPRODUTTORE WHERE d.TIPODOC = ? "
            "ORDER BY d.DATADOC, d.NDOC";
        // The count and the three sums come from one pass over the table, with the same condition
        // as the list, so that the footers match the rows shown.
        const char *piediSql = "SELECT count(*), sum(TotImponibile), sum(TotIVA), sum(TotDoc) FROM "
                               "DocAcquisto WHERE TIPODOC = ?";
        const auto lista = bench::confronta(
            "Lista autofatture con i totali", VolteAcquisti,
            [&] {
                // Both sides run these same two texts in the same order, so the difference
                // measured is that of the database layer alone.
                for (const char *sql : {piediSql, listaSql}) {
                    db::Statement st(*db, QString::fromLatin1(sql), {AcquistoOlio::Autofattura});
                    leggiTutto(st);
                }
            },
            [&] {
                for (const char *sql : {piediSql, listaSql}) {
                    bench::QueryGrezza q(h, sql);
                    testoGrezzo(q, 1, "AUTOFATTURA");
                    leggiTutto(q);
                }
            });

        bench::intestazione("Olio acquistato da terzi");
        const auto aperturaTerzi = bench::confronta(
            "Apertura della finestra (primo documento)", VolteAcquisti,
            [&] {
                // Follows the window's opening: the categories offered, the standard one, the list
                // of documents, the first document with its rows, its supplier and its totals. The
                // list comes before the document because it supplies the first id.
                const auto categorie = TipiOlio::offerti(*db, false);
                g_valori +=
                    TipiOlio::standard(*db, categorie).value_or(0) + qint64(categorie.size());
                const auto ids = AcquistoOlioTerzi::elenco(*db);
                g_valori += qint64(ids.size());
                // An id just listed should be readable; if it isn't, the run stops instead of
                // using an empty result.
                const auto d = AcquistoOlioTerzi::leggi(*db, ids.front());
                if (!d)
                    throw std::runtime_error("primo documento da terzi assente");
                g_valori += qint64(d->righe.size());
                g_valori += AcquistoOlioTerzi::leggiFornitore(*db, d->fornitore) ? 1 : 0;
                g_valori += qint64(AcquistoOlioTerzi::totali(*d).totDocumento);
            },
            [&] {
                // Names and standard flags sit in one wide row of TipoOlio, six columns each, read
                // here by two separate queries.
                eseguiGrezzo(h,
                             "SELECT TipoOlio0, TipoOlio1, TipoOlio2, TipoOlio3, TipoOlio4, "
                             "TipoOlio5 FROM TipoOlio ORDER BY rowid LIMIT 1",
                             {});
                eseguiGrezzo(h,
                             "SELECT Standard0, Standard1, Standard2, Standard3, Standard4, "
                             "Standard5 FROM TipoOlio ORDER BY rowid LIMIT 1",
                             {});
                std::vector<qint64> ids;
                {
                    bench::QueryGrezza q(h, "SELECT ID FROM DocAcquistoOlioTerzi ORDER BY ID");
                    while (q.next())
                        ids.push_back(q.value(0).toLongLong());
                }
                g_valori += qint64(ids.size());
                qint64 fornitore = 0;
                {
                    bench::QueryGrezza q(h, "SELECT ID, TipoDoc, NDOC, Data, Ora, Causale, "
                                            "IDClienteEsterno, DestinazioneMerci, Annotazioni, "
                                            "Acidita, Aliq, IvaInclusa FROM DocAcquistoOlioTerzi "
                                            "WHERE ID = ? ORDER BY rowid LIMIT 1");
                    q.bind(1, ids.front());
                    while (q.next()) {
                        for (int c = 0; c < q.columnCount(); ++c)
                            g_valori += q.value(c).isNull() ? 0 : 1;
                        // Column 6 is IDClienteEsterno, which holds the code as text. It is
                        // converted to a number to be bound against Fornitori.Codice.
                        fornitore = q.value(6).toString().toLongLong();
                    }
                }
                eseguiGrezzo(h,
                             "SELECT IDPostura, TipoOlio, TipoOlive, Desc_TipoOlio, "
                             "Desc_TipoOlive, Lotto, Qta, PrezzoU, Aliq FROM "
                             "DocAcquistoOlioTerzi_Tab WHERE IDDoc = ? ORDER BY ID",
                             {ids.front()});
                eseguiGrezzo(h,
                             "SELECT Codice, Cognome, Nome, Indirizzo, Cap, Citta, Prov, CF, "
                             "PIVA FROM Fornitori WHERE Codice = ?",
                             {fornitore});
            });

        // A new self-invoice of 12 tank loads from a supplier in the registry, stored on the
        // number proposed when it was started (rolled back after each round).
        const qint64 fornitoreTerzi =
            db->scalar(QStringLiteral("SELECT MIN(Codice) FROM Fornitori WHERE Codice > 0"))
                .toLongLong();
        // Built once before the timing, so the proposal of its number isn't part of what this step
        // measures.
        AcquistoOlioTerzi::Documento terzi =
            AcquistoOlioTerzi::nuovo(*db, QDate(2025, 1, 31), QStringLiteral("4"));
        terzi.numero = QString::number(terzi.proposto.value_or(1));
        terzi.fornitore = QString::number(fornitoreTerzi);
        // Tanks 1 to 12 with quantities from 250 to 360 in steps of 10: 3,660 in all, worth 27,450
        // at 7.5.
        for (int r = 0; r < RigheDocumentoTerzi; ++r) {
            AcquistoOlioTerzi::Riga g;
            g.idPostura = 1 + r;
            g.descTipoOlio = QStringLiteral("OLIO EXTRAVERGINE DI OLIVA");
            g.descTipoOlive = QStringLiteral("A");
            g.lotto = QStringLiteral("LB%1").arg(r + 1);
            g.qta = 250 + 10 * r;
            g.prezzoU = 7.5;
            g.aliq = 4;
            terzi.righe.push_back(g);
        }
        // Worked out once by the program's own function and bound by the raw side, which so writes
        // the same totals without computing them.
        const auto totaliTerzi = AcquistoOlioTerzi::totali(terzi);
        const qint64 numeroTerzi = terzi.numero.toLongLong();
        // The series, numbering year and its first day this season gives the self-invoices
        // from third parties.
        const char *serieTerzi = "TABELLA:DocAcquistoOlioTerzi:AUTOFATTURA";
        // The document is dated January 2025, but its number belongs to the season's series, which
        // is registered under 2024.
        const qint64 annoTerzi = 2024;
        // The store adds rows to these three tables and changes no existing one, so the list of
        // conditions is empty.
        const bench::Ripristino ripristinaTerzi(
            h, {"DocAcquistoOlioTerzi", "DocAcquistoOlioTerzi_Tab", "NumeriDocumento"}, {});
        const auto salvaTerzi = bench::confronta(
            "Salva un documento di 12 righe", VolteAcquisti,
            [&] {
                const auto e = AcquistoOlioTerzi::salva(*db, terzi, parametri, messaggi);
                // A store that chose another number also counts as failed: the raw side always
                // writes numeroTerzi, and the two would no longer be storing the same document.
                if (!e.salvato || e.numero != numeroTerzi)
                    throw std::runtime_error(
                        ("documento da terzi non salvato: " + e.messaggio).toStdString());
            },
            [&] {
                bench::esegui(h, "BEGIN IMMEDIATE");
                eseguiGrezzo(h,
                             "SELECT Codice, Cognome, Nome, Indirizzo, Cap, Citta, Prov, CF, "
                             "PIVA FROM Fornitori WHERE Codice = ?",
                             {fornitoreTerzi});
                qint64 id = 0;
                {
                    // Read after BEGIN IMMEDIATE, so that no other connection can take the same id
                    // before the insert.
                    bench::QueryGrezza q(h, "SELECT MAX(ID) FROM DocAcquistoOlioTerzi");
                    q.next();
                    id = q.intero(0) + 1;
                }
                // The numbering as it runs in the store: the series from the settings, the
                // register made sure of, the series' latest date and whether the number is
                // taken (in every table of the family when one counter numbers it), the number
                // registered, then checked written after the document.
                eseguiGrezzo(h, "SELECT * FROM Parametri LIMIT 1", {});
                eseguiGrezzo(h, bench::RegistroNumeri::Crea, {});
                eseguiGrezzo(h, bench::RegistroNumeri::CreaChiusi, {});
                eseguiGrezzo(h, IndiceChiusiNumero, {});
                eseguiGrezzo(h, IndiceChiusiData, {});
                serieGrezza(serieAutofatture, Lettura::Data);
                // Must follow the read of the date just above, which refreshes the settings that
                // this call reuses.
                serieGrezza(serieAutofatture, Lettura::Occupante, numeroTerzi, false);
                const QString chiave = chiaveSerie("FAMIGLIA:AUTOFATTURA", serieTerzi);
                eseguiGrezzo(h, bench::RegistroNumeri::Dimentica, {chiave, annoTerzi, numeroTerzi});
                eseguiGrezzo(h, bench::RegistroNumeri::Registra, {chiave, annoTerzi, numeroTerzi});
                eseguiGrezzo(h,
                             "INSERT INTO DocAcquistoOlioTerzi (ID, NDOC, Data, Ora, TipoDoc, "
                             "Causale, IDClienteEsterno, DestinazioneMerci, Annotazioni, Aliq, "
                             "Acidita, IvaInclusa, TotImponibile, TotIVA, TotDoc, "
                             "ContoLavorazione, Flag_Export) VALUES (?, ?, '2025-01-31', "
                             "'10:00:00', 'AUTOFATTURA', 'C0', ?, '', '', 4.0, '', 0, ?, ?, ?, "
                             "0, 0)",
                             {id, numeroTerzi, QString::number(fornitoreTerzi),
                              totaliTerzi.totImponibile, totaliTerzi.totIva,
                              totaliTerzi.totDocumento});
                serieGrezza(serieAutofatture, Lettura::Occupante, numeroTerzi, false);
                // The id is above the highest in use, so for a new document this normally finds
                // nothing. The raw side runs it all the same, to make every statement the step
                // needs.
                eseguiGrezzo(h, "DELETE FROM DocAcquistoOlioTerzi_Tab WHERE IDDoc = ?", {id});
                // MAX(ID) is read again for each row and sees the one inserted just before, so the
                // ids go up by one: after 15000 come 15001 to 15012.
                for (const auto &g : terzi.righe) {
                    qint64 idRiga = 0;
                    {
                        bench::QueryGrezza q(h, "SELECT MAX(ID) FROM DocAcquistoOlioTerzi_Tab");
                        q.next();
                        idRiga = q.intero(0) + 1;
                    }
                    // The whole-number fields are converted to qint64 so that the QVariant made
                    // from them has one definite type, whatever width the fields have.
                    eseguiGrezzo(h,
                                 "INSERT INTO DocAcquistoOlioTerzi_Tab (ID, IDDoc, IDPostura, "
                                 "TipoOlio, TipoOlive, Desc_TipoOlio, Desc_TipoOlive, Lotto, "
                                 "Qta, PrezzoU, Aliq) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)",
                                 {idRiga, id, qint64(g.idPostura), qint64(g.tipoOlio),
                                  qint64(g.tipoOlive), g.descTipoOlio, g.descTipoOlive, g.lotto,
                                  g.qta, g.prezzoU, g.aliq});
                }
                bench::esegui(h, "COMMIT");
            },
            ripristinaTerzi);
        // Leaves the database as it was before the step, the last round included.
        ripristinaTerzi();

        // The comparison with the targets comes after the last step, so the verdicts are printed
        // together and none of this falls between two measurements.
        bench::entroObiettivo("Apertura acquisto olio", aperturaAcquisto);
        bench::entroObiettivo("Salva acquisto olio", salvaAcquisto);
        bench::entroObiettivo("Visualizza ricevute da fatturare", visualizza);
        bench::entroObiettivo("Conferma di 100 ricevute", confermaCento);
        bench::entroObiettivo("Elimina ricevuta", eliminazione);
        bench::entroObiettivo("Archivio ricevute", ricevute);
        bench::entroObiettivo("Archivio autofatture", autofatture);
        bench::entroObiettivo("Lista autofatture", lista);
        bench::entroObiettivo("Apertura documenti da terzi", aperturaTerzi);
        bench::entroObiettivo("Salva documento da terzi di 12 righe", salvaTerzi);
        // The cast is needed because %lld expects exactly long long, while qint64 may be another
        // 64-bit type.
        std::printf("\nValori letti: %lld\n", static_cast<long long>(g_valori));
        return bench::esito();
    } catch (const std::exception &e) {
        // Failed steps, questions raised through MessaggiBench and other standard exceptions end
        // here. The text goes to stderr, apart from the results printed on stdout.
        std::fprintf(stderr, "%s\n", e.what());
        return 2;
    }
}
