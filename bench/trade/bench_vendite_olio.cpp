// Times the oil sale documents on a large season (20,000 documents with 50,000 rows), beside raw
// SQLite doing the reads and writes each step needs: the store of a five-row invoice with its
// number check, its five tanks' stock and lot identifiers (rolled back after each round), the sale
// archive opened on its first document with its position and rows, and the list: the oil total
// realigned when nothing differs, then the list's first screen with its footers. Targets: each
// within 3x raw and under 100 ms.
//
// Usage: bench_vendite_olio [lots] [folder]. Defaults: 50,000 lots, the season kept in the
// system's temporary folder for later runs.
#include "Confronto.h"
#include "GiacenzePosture.h"
#include "Stagione.h"

#include "foundation/Parametri.h"
#include "foundation/db/DataSource.h"
#include "foundation/db/Database.h"
#include "trade/ArchivioVenditaOlio.h"
#include "trade/DocumentoVenditaOlio.h"
#include "trade/TipiOlio.h"

#include <QCoreApplication>
#include <QDir>
#include <cstdio>
#include <sqlite3.h>

namespace {

// The four comparisons all take this same count, so their timings rest on equal samples.
constexpr int Volte = 15;
// Gathers what both sides read: non-null cells, row counts and list keys. It is printed at the
// end, which gives the reads a visible result and keeps the optimiser from treating them as dead
// work. It is never reset, so it grows with each round.
qint64 g_valori = 0;

// The name is pasted into the SQL because SQLite cannot bind a table name as a parameter, so
// callers must pass fixed names, as the two here do. A table already past its goal gives 0: 18,500
// headers against 20,000 give 1,500, while 50,200 rows against 50,000 give 0 and not -200.
qint64 mancanti(db::Database &db, const char *tabella, qint64 obiettivo)
{
    // The template argument is spelled out because the literal 0 is an int and the difference a
    // qint64, which std::max cannot deduce to one type.
    return std::max<qint64>(
        0,
        obiettivo -
            db.scalar(QStringLiteral("SELECT COUNT(*) FROM %1").arg(QString::fromLatin1(tabella)))
                .toLongLong());
}

// The season's sale documents raised to 20,000 invoices with 50,000 rows drawn from the tanks,
// dated through the season, numbered on after the generated ones, with their stored totals and
// oil total in step with the rows.
void completaVendite(db::Database &db)
{
    // Headers, rows and realigned totals share one commit, so no reader of the database finds
    // documents whose stored oil total is behind their rows.
    db::Transaction tx(db);
    // Counting first makes the function repeatable: on a season already at its goals both counts
    // are 0, nothing is inserted and only the realignment runs.
    const qint64 testate = mancanti(db, "FattureVenditaOlio", 20000);
    // The guard is needed because the recursive query emits its first value before the limit is
    // tested, so a limit of 0 would still insert one invoice. New IDs go on from the largest
    // present. Dates cycle over 120 days, from 1 October 2024 to 28 January 2025, which keeps them
    // before the timed invoice of 31 January. TotOlio starts at 0 and is filled in by the
    // realignment below.
    if (testate > 0)
        db.execute(
            QStringLiteral(
                "INSERT INTO FattureVenditaOlio (ID, TipoDoc, NFattura, Data, Ora, "
                "IDClienteEsterno, CausaleScarico, Causale, AMezzo, IvaInclusa, Aliq, "
                "TotImponibile, TotIVA, TotDoc, TotOlio, FLAG_EXPORT) "
                "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < ?) "
                "SELECT (SELECT COALESCE(MAX(ID), 0) FROM FattureVenditaOlio) + i, 'Fattura', "
                "600000 + i, date('2024-10-01', '+' || (i % 120) || ' days'), '10:00:00', "
                "CAST(1 + i % 50 AS TEXT), 'CE', 'VENDITA', 'DESTINATARIO', 0, 4, 1000, 40, "
                "1040, 0, 0 FROM n"),
            {testate});
    // The rows come after the headers because each one looks up the ID of an existing document.
    const qint64 righe = mancanti(db, "FattureVenditaOlio_Tab", 50000);
    // Each row aims at the lowest document ID plus i % 20000 and takes the first ID at or above
    // it, so gaps in the numbering do no harm; past the last document, COALESCE falls back to the
    // largest ID. With a lowest ID of 1, row 20,003 aims at document 4. Quantities run from 25 to
    // 1,000 in steps of 25: i = 41 gives 25 * (1 + 1) = 50. Tanks cycle from 1 to 100.
    if (righe > 0)
        db.execute(
            QStringLiteral(
                "INSERT INTO FattureVenditaOlio_Tab (ID, IDFattura, NFattura, Data, IDPostura, "
                "IDLotto, Lotto, Qta, PrezzoU, Aliq, TipoOlive, TipoOlio, Immediata) "
                "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < ?) "
                "SELECT (SELECT COALESCE(MAX(ID), 0) FROM FattureVenditaOlio_Tab) + i, "
                "COALESCE((SELECT f.ID FROM FattureVenditaOlio f WHERE f.ID >= (SELECT MIN(ID) "
                "FROM "
                "FattureVenditaOlio) + i % 20000 ORDER BY f.ID LIMIT 1), (SELECT MAX(ID) FROM "
                "FattureVenditaOlio)), "
                "600000 + i, date('2024-10-01', '+' || (i % 120) || ' days'), 1 + i % 100, "
                "100000 + i, 'ST' || (100000 + i), 25 * (1 + i % 40), 5, 4, i % 2, i % 4, "
                "'SI' FROM n"),
            {righe});
    // Has to follow the row insert, since the new headers hold a total of 0 until their rows are
    // summed. The realignment measured later throws if it finds anything to correct, so it depends
    // on this call.
    ArchivioVenditaOlio::allineaTotOlio(db);
    tx.commit();
}

// Steps to the last row and reads each column. SQLite produces rows only as they are stepped, so
// stopping early or skipping values would leave part of the work out of the raw time.
void leggiTutto(bench::QueryGrezza &q)
{
    const int colonne = q.columnCount();
    while (q.next())
        for (int c = 0; c < colonne; ++c)
            g_valori += q.value(c).isNull() ? 0 : 1;
}

// The list as the archive opens it, and its footers.
const char *const SqlLista =
    "SELECT f.NFattura AS \"N° Fattura\", f.Data AS Data, c.RagioneS AS Acquirente, "
    "f.CausaleScarico AS \"Causale Sc\", f.TotOlio AS \"Tot Olio Kg\", f.TotImponibile, "
    "f.TotIVA, f.TotDoc, f.ID AS ID FROM FattureVenditaOlio f LEFT JOIN \"Clienti Esterni\" c "
    "ON CAST(f.IDClienteEsterno AS INTEGER) = c.Codice ORDER BY f.Data, f.NFattura, f.ID";
// Gives one row of five columns. The loop that reads it through the program's own query has 5
// written in, so a footer added here must be added there too.
const char *const SqlPiedi = "SELECT COUNT(*), SUM(TotImponibile), SUM(TotIVA), SUM(TotDoc), "
                             "SUM(TotOlio) FROM FattureVenditaOlio";
// Both sides of the list measurement stop at this many rows, so they read the same screen.
constexpr int RigheSchermata = 40;

// The five tanks the rows draw from: those holding the most oil, so that every row passes the
// stock check.
std::vector<qint32> g_posture;

// Five rows from five tanks, as the entry adds them.
DocumentoVenditaOlio::Bozza bozzaCinqueRighe(db::Database &db, const ContestoParametri &parametri)
{
    // The date falls after all the headers completaVendite adds, the last of which is dated 28
    // January 2025. The raw side writes the same date as a literal, so the two must change
    // together.
    auto b = DocumentoVenditaOlio::nuova(db, QDate(2025, 1, 31), parametri);
    b.aliquota = QStringLiteral("4");
    // g_posture must hold at least five tanks before this runs, because operator[] does not check
    // its index; main fills it before the first round.
    for (qint32 p = 1; p <= 5; ++p) {
        DocumentoVenditaOlio::Riga r;
        r.idPostura = g_posture[std::size_t(p - 1)];
        // Gives 20, 40, 60, 80 and 100, or 300 in all. The raw side binds the same quantities, and
        // its header carries totals worked out from them.
        r.qta = 20 * p;
        r.prezzoU = 6.5;
        r.tipoOlio = 2;
        r.descTipoOlio = QStringLiteral("EXTRAVERGINE");
        b.righe.push_back(r);
    }
    return b;
}

} // namespace

// The order of the steps matters: the season is completed, the tanks are chosen, the saves are
// measured and taken away again, and only then are the archive and the list read. The read
// measurements therefore see the season without the timed invoices.
int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const int lotti = argc > 1 ? std::atoi(argv[1]) : 50000;
    // Command line text arrives in the system's local encoding, so it is converted as such and a
    // folder name with accents survives.
    const QString cartella =
        argc > 2 ? QString::fromLocal8Bit(argv[2])
                 : QDir::temp().filePath(QStringLiteral("torchivar_bench_vendite_olio"));
    try {
        const QString modello =
            bench::stagioneInCartella(cartella, "vendite_olio", lotti, completaVendite);
        // From here on only the path of the working copy is opened, because the save rounds really
        // commit and the season is kept for later runs.
        const QString percorso = bench::copiaDiLavoro(modello);
        auto db = db::Database::open(percorso);
        // On a complete season this inserts nothing. It matters when the season opened here has
        // fewer documents or rows than the goals.
        completaVendite(*db);
        // The raw side uses the handle of the same connection, so both sides work with the same
        // page cache and settings. The handle is valid only while db stays open.
        sqlite3 *h = db->handle();
        ContestoParametri parametri;
        parametri.carica(*db);
        // Set after the load, so that this season stands whatever the loaded parameters held. The
        // invoice date of the draft falls within it.
        parametri.imposta(QStringLiteral("CampagnaOlearia"), QStringLiteral("2024/2025"));
        // The table must exist before the marks below are read, since massimo would fail on a
        // missing one. Its primary key is what refuses a number used twice in the same series and
        // year. It is an ordinary rowid table, which the clean-up between rounds relies on.
        bench::esegui(h, "CREATE TABLE IF NOT EXISTS \"NumeriDocumento\" (\"Serie\" VARCHAR(60) "
                         "NOT NULL COLLATE NOCASE, \"Anno\" INTEGER NOT NULL, \"Numero\" INTEGER "
                         "NOT NULL, PRIMARY KEY (\"Serie\", \"Anno\", \"Numero\"))");
        std::printf(
            "Documenti di vendita: %lld, righe: %lld\n\n",
            db->scalar(QStringLiteral("SELECT COUNT(*) FROM FattureVenditaOlio")).toLongLong(),
            db->scalar(QStringLiteral("SELECT COUNT(*) FROM FattureVenditaOlio_Tab")).toLongLong());

        // Chosen once, before any draft is built, so both sides draw from the same five tanks in
        // every round.
        g_posture = bench::postureConOlio(*db, 5, 100);

        bench::intestazione("Vendita olio");
        // Each round commits, as the office's save does; the round's document, rows and
        // registration are removed untimed before the next round, so that every round saves the
        // same document on the same stock.
        const auto massimo = [&](const char *nome) {
            // COALESCE turns the NULL of an empty table into 0, and the clean-up then removes
            // every row with a rowid above 0, that is, all those added since.
            return db
                ->scalar(QStringLiteral("SELECT COALESCE(MAX(rowid), 0) FROM ") +
                         QLatin1String(nome))
                .toLongLong();
        };
        // The three marks are taken once, before the first save. SQLite normally gives a new row a
        // rowid one above the largest present, so what a round adds lies above them: with a mark
        // of 20,000, the saved header is 20,001.
        const qint64 documentiPrima = massimo("FattureVenditaOlio");
        const qint64 righePrima = massimo("FattureVenditaOlio_Tab");
        const qint64 numeriPrima = massimo("NumeriDocumento");
        // The number registrations must go along with the documents. Once the invoice is deleted,
        // the raw side works out the same number again, and a registration left behind would make
        // the primary key refuse it.
        auto ripristina = [&] {
            db::Transaction tx(*db);
            db->execute(QStringLiteral("DELETE FROM FattureVenditaOlio WHERE rowid > ?"),
                        {documentiPrima});
            db->execute(QStringLiteral("DELETE FROM FattureVenditaOlio_Tab WHERE rowid > ?"),
                        {righePrima});
            db->execute(QStringLiteral("DELETE FROM NumeriDocumento WHERE rowid > ?"),
                        {numeriPrima});
            tx.commit();
        };
        const auto salvataggio = bench::confronta(
            "Salva (cinque righe, numero e lotti)", Volte,
            [&] {
                // The draft is built inside the timed part because preparing it belongs to the
                // work of a save; the raw side answers with its reads of the parameters and of the
                // highest number.
                const auto b = bozzaCinqueRighe(*db, parametri);
                const QString errore = DocumentoVenditaOlio::controllo(*db, b, true, parametri);
                // A refused draft must stop the run, otherwise a round that saved nothing would
                // count as a very fast save.
                if (!errore.isEmpty())
                    throw std::runtime_error(errore.toStdString());
                const auto e = DocumentoVenditaOlio::salva(*db, b);
                if (!e.salvato)
                    throw std::runtime_error(e.messaggio.toStdString());
            },
            [&] {
                // The proposal, the customer and the date rule, then in one transaction the
                // identifier, the number check, the header and five rows with their lots.
                {
                    bench::QueryGrezza p(h, "SELECT * FROM Parametri LIMIT 1");
                    leggiTutto(p);
                    // Dates are stored as year-month-day text, which sorts in date order, so a
                    // plain comparison with 1 January picks out the documents of the invoice's
                    // year onwards.
                    bench::QueryGrezza n(h, "SELECT MAX(NFattura) FROM FattureVenditaOlio WHERE "
                                            "Data >= '2025-01-01' AND TipoDoc = 'Fattura'");
                    leggiTutto(n);
                    bench::QueryGrezza c(h, "SELECT COUNT(*) FROM \"Clienti Esterni\" WHERE "
                                            "Codice = 1");
                    leggiTutto(c);
                    bench::QueryGrezza d(h, "SELECT MAX(Data) FROM FattureVenditaOlio WHERE "
                                            "Data >= '2025-01-01' AND TipoDoc = 'Fattura'");
                    leggiTutto(d);
                }
                // IMMEDIATE takes the write lock at once. The stock and the highest numbers read
                // next cannot be changed by another connection before the inserts that depend on
                // them.
                bench::esegui(h, "BEGIN IMMEDIATE");
                // The stock of the five tanks, read under the write lock.
                bench::leggiGiacenze(h, g_posture);
                qint64 id = 0;
                // The identifier must be free in the headers, the sale rows and the delivery notes
                // alike, so it goes one above the largest of the three: maxima of 20,000, 20,000
                // and 20,450 give 20,451.
                for (const char *sql : {"SELECT MAX(ID) FROM FattureVenditaOlio",
                                        "SELECT MAX(IDFattura) FROM FattureVenditaOlio_Tab",
                                        "SELECT MAX(IDFattura) FROM \"DDT Vendita Olio\""}) {
                    bench::QueryGrezza q(h, sql);
                    q.next();
                    id = std::max(id, q.intero(0) + 1);
                }
                qint64 numero = 0;
                {
                    // Read again under the lock, because the number seen before the transaction
                    // could have been taken in the meantime.
                    bench::QueryGrezza q(h, "SELECT MAX(NFattura) FROM FattureVenditaOlio WHERE "
                                            "Data >= '2025-01-01' AND TipoDoc = 'Fattura'");
                    q.next();
                    numero = q.intero(0) + 1;
                }
                {
                    // The insert is itself the number check: a duplicate of series, year and
                    // number breaks the primary key, so no separate search is needed.
                    bench::QueryGrezza q(h, "INSERT INTO NumeriDocumento (Serie, Anno, Numero) "
                                            "VALUES ('prova', 2025, ?)");
                    q.bind(1, numero);
                    q.next();
                }
                {
                    // The amounts are those of the draft: 300 at 6.5 makes 1950, 4 per cent of
                    // that is 78, and the document comes to 2028. A change to the draft's
                    // quantities, price or rate must be carried over here.
                    bench::QueryGrezza q(h, "INSERT INTO FattureVenditaOlio (ID, TipoDoc, "
                                            "NFattura, Data, Ora, IDClienteEsterno, "
                                            "CausaleScarico, Causale, AMezzo, IvaInclusa, Aliq, "
                                            "TotImponibile, TotIVA, TotDoc, TotOlio, FLAG_EXPORT) "
                                            "VALUES (?, 'Fattura', ?, '2025-01-31', '10:00:00', "
                                            "'1', 'CE', 'VENDITA', 'DESTINATARIO', 0, 4, 1950, "
                                            "78, 2028, 300, 0)");
                    q.bind(1, id);
                    q.bind(2, numero);
                    q.next();
                }
                for (int p = 1; p <= 5; ++p) {
                    qint64 lotto = 0;
                    {
                        // The document's ID is above every IDFattura in use, so this read finds no
                        // earlier row for the tank; the lot identifier is really settled by the
                        // two table-wide maxima that follow.
                        bench::QueryGrezza q(h, "SELECT MAX(IDLotto) FROM FattureVenditaOlio_Tab "
                                                "WHERE IDPostura = ? AND IDFattura = ?");
                        q.bind(1, g_posture[std::size_t(p - 1)]);
                        q.bind(2, id);
                        q.next();
                        lotto = q.intero(0) + 1;
                    }
                    // Repeated for each of the five rows, because the row just inserted has raised
                    // the maximum: after lot 150,000 the next rows take 150,001, 150,002 and so
                    // on.
                    for (const char *sql : {"SELECT MAX(IDLotto) FROM FattureVenditaOlio_Tab",
                                            "SELECT MAX(IDLotto) FROM DDTVenditaOlioPosture"}) {
                        bench::QueryGrezza q(h, sql);
                        q.next();
                        lotto = std::max(lotto, q.intero(0) + 1);
                    }
                    // The row ID is also read afresh each time, for the same reason as the lot.
                    bench::QueryGrezza m(h, "SELECT MAX(ID) FROM FattureVenditaOlio_Tab");
                    m.next();
                    bench::QueryGrezza q(h, "INSERT INTO FattureVenditaOlio_Tab (ID, IDFattura, "
                                            "NFattura, Data, IDPostura, IDLotto, Lotto, Qta, "
                                            "PrezzoU, Aliq, TipoOlive, TipoOlio, "
                                            "Desc_TipoOlive, Desc_TipoOlio, Immediata) VALUES "
                                            "(?, ?, ?, '2025-01-31', ?, ?, 'ST', ?, 6.5, 4, 0, 2, "
                                            "'', 'EXTRAVERGINE', 'SI')");
                    q.bind(1, m.intero(0) + 1);
                    q.bind(2, id);
                    q.bind(3, numero);
                    q.bind(4, g_posture[std::size_t(p - 1)]);
                    q.bind(5, lotto);
                    q.bind(6, 20 * p);
                    q.next();
                }
                bench::esegui(h, "COMMIT");
            },
            ripristina);
        // Leaves the season as it was before the saves, whatever the last round did. If nothing is
        // left to remove, the three deletes match no rows.
        ripristina();

        const auto apertura = bench::confronta(
            "Archivio (Fattura 1 di N e le sue righe)", Volte,
            [&] {
                const auto ordine = ArchivioVenditaOlio::elenco(*db);
                // front() needs a list that is not empty, which completaVendite ensures by raising
                // the headers to 20,000.
                const qint64 id = ordine.front();
                g_valori += qint64(ordine.size());
                {
                    auto st = db->query(
                        QStringLiteral("SELECT * FROM FattureVenditaOlio WHERE ID = ?"), {id});
                    while (st.next())
                        for (int c = 0; c < st.columnCount(); ++c)
                            g_valori += st.value(c).isNull() ? 0 : 1;
                }
                const auto d = DocumentoVenditaOlio::leggi(*db, id);
                // d is used without a test because its ID comes from the list read a moment
                // earlier on the same connection.
                g_valori += qint64(d->righe.size());
                // The customer code is kept as text in the document, while the customer table is
                // searched by number, hence the conversion.
                auto c = db->query(QStringLiteral("SELECT PIVA, Cap, Citta, Prov, CF FROM "
                                                  "\"Clienti Esterni\" WHERE Codice = ?"),
                                   {d->testata.codiceCliente.toLongLong()});
                g_valori += c.next() ? 1 : 0;
                g_valori += qint64(TipiOlio::nomi(*db).size());
            },
            [&] {
                std::vector<qint64> ordine;
                {
                    // All the IDs are read, not just the first, because the position "1 of N"
                    // needs the full count and order.
                    bench::QueryGrezza a(h, "SELECT ID FROM FattureVenditaOlio ORDER BY Data, "
                                            "NFattura, ID");
                    while (a.next())
                        ordine.push_back(a.intero(0));
                }
                g_valori += qint64(ordine.size());
                qint64 cliente = 0;
                // Two reads on purpose: the other side fetches the header once with its own SELECT
                // and again when leggi loads the document.
                for (int volta = 0; volta < 2; ++volta) {
                    bench::QueryGrezza b(h, "SELECT * FROM FattureVenditaOlio WHERE ID = ?");
                    b.bind(1, ordine.front());
                    leggiTutto(b);
                }
                {
                    bench::QueryGrezza b(h, "SELECT IDClienteEsterno FROM FattureVenditaOlio "
                                            "WHERE ID = ?");
                    b.bind(1, ordine.front());
                    b.next();
                    cliente = b.value(0).toLongLong();
                }
                bench::QueryGrezza r(h, "SELECT * FROM FattureVenditaOlio_Tab WHERE IDFattura = "
                                        "? ORDER BY ID");
                r.bind(1, ordine.front());
                leggiTutto(r);
                bench::QueryGrezza c(h, "SELECT PIVA, Cap, Citta, Prov, CF FROM \"Clienti "
                                        "Esterni\" WHERE Codice = ?");
                c.bind(1, cliente);
                leggiTutto(c);
                bench::QueryGrezza t(h, "SELECT TipoOlio0, TipoOlio1, TipoOlio2, TipoOlio3, "
                                        "TipoOlio4, TipoOlio5 FROM TipoOlio LIMIT 1");
                leggiTutto(t);
            });

        const auto allineamento = bench::confronta(
            "Lista: allineamento del totale olio (nulla da correggere)", Volte,
            [&] {
                // Any other result means totals were being rewritten, and the time would no longer
                // be that of a check with nothing to correct.
                if (ArchivioVenditaOlio::allineaTotOlio(*db) != 0)
                    throw std::runtime_error("totali olio non allineati");
            },
            [&] {
                // One grouped read of the rows' sums beside each document's stored total.
                bench::QueryGrezza q(h, "SELECT f.ID FROM FattureVenditaOlio f LEFT JOIN "
                                        "(SELECT IDFattura, SUM(Qta) AS s FROM "
                                        "FattureVenditaOlio_Tab GROUP BY IDFattura) r ON "
                                        "r.IDFattura = f.ID WHERE f.TotOlio IS NOT "
                                        "COALESCE(r.s, 0)");
                // With every total in step the query returns no rows, so the whole cost lies in
                // summing and comparing. IS NOT also catches a stored total of NULL, and COALESCE
                // makes a document without rows count as 0.
                leggiTutto(q);
            });

        const auto lista = bench::confronta(
            "Lista: prima schermata con i totali", Volte,
            [&] {
                {
                    auto st = db->query(QString::fromLatin1(SqlPiedi));
                    while (st.next())
                        for (int c = 0; c < 5; ++c)
                            g_valori += st.value(c).isNull() ? 0 : 1;
                }
                db::DataSource s;
                s.setDatabase(db);
                // The list's SQL holds the degree sign in a column name, so it must be decoded as
                // UTF-8; the footer query is plain ASCII and reads the same as Latin-1.
                s.setRecordSource(QString::fromUtf8(SqlLista));
                s.refresh();
                // The model is given a pointer to the source, so it is declared after it and
                // destroyed before it.
                db::DataSourceModel m(&s);
                for (int r = 0; r < RigheSchermata; ++r)
                    for (int c = 0; c < m.columnCount(); ++c)
                        g_valori += m.data(m.index(r, c)).isNull() ? 0 : 1;
            },
            [&] {
                {
                    bench::QueryGrezza p(h, SqlPiedi);
                    leggiTutto(p);
                }
                {
                    // The raw list takes two passes: this one walks all the documents in order and
                    // reads only the first column, the next reads every column of the first
                    // screen.
                    bench::QueryGrezza chiavi(h, SqlLista);
                    while (chiavi.next())
                        g_valori += chiavi.intero(0);
                }
                bench::QueryGrezza q(h, SqlLista);
                // The row limit is tested before next(), so no row beyond the fortieth is fetched.
                for (int r = 0; r < RigheSchermata && q.next(); ++r)
                    for (int c = 0; c < q.columnCount(); ++c)
                        g_valori += q.value(c).isNull() ? 0 : 1;
            });

        // The verdicts are given only when all four measurements are done, and the exit code is
        // asked for after the last of them.
        bench::entroObiettivo("Salva documento di vendita", salvataggio);
        bench::entroObiettivo("Archivio vendite", apertura);
        bench::entroObiettivo("Allineamento totale olio", allineamento);
        bench::entroObiettivo("Lista vendite", lista);
        std::printf("\nValori letti: %lld\n", static_cast<long long>(g_valori));
        return bench::esito();
    } catch (const std::exception &e) {
        // A refused draft, a failed save or totals found out of step all end up here, so a run
        // that breaks off while measuring returns 2 without giving any verdict.
        std::fprintf(stderr, "%s\n", e.what());
        return 2;
    }
}
