// Times the oil warehouse's steps on a large season, beside raw SQLite doing the reads and
// writes each step needs: the store of a three-draw transport document with its number check
// and lot identifiers, the archive's opening on its first document ("Ddt 1 di N" and its draws),
// the kind-2 list's footers, the warehouse's every summary figure with the grand total's detail,
// the own stock of one oil type and olive kind, the custody situation, one customer's movements
// and every customer's, a supplier's two lists with their footers and a supplier's olive loads.
// Targets: each within 3x raw and under 100 ms.
//
// Usage: bench_commercio [lots] [folder]. Defaults: 50,000 lots, the season kept in the system's
// temporary folder for later runs.
#include "Confronto.h"
#include "GiacenzePosture.h"
#include "Stagione.h"

#include "foundation/FUNZIONI.h"
#include "foundation/db/Database.h"
#include "registries/MovimentiSoggetti.h"
#include "trade/ArchivioDDTVenditaOlio.h"
#include "trade/DDTVenditaOlio.h"
#include "trade/Giacenze.h"
#include "trade/MovimentiCarico.h"
#include "trade/MovimentiClienti.h"
#include "trade/OlioCDeposito.h"

#include <QCoreApplication>
#include <QDate>
#include <QDir>
#include <cmath>
#include <cstdio>
#include <sqlite3.h>

namespace {

// Every comparison below takes this count, and the stock asked of the tanks is computed from it,
// so raising it also raises the oil the season must hold.
constexpr int Volte = 15;

// Runs `sql`, which adds the number of rows bound to its first value, only when some are
// missing: the recursive count it starts from always yields one row.
void aggiungiRighe(db::Database &db, const QString &sql, qint64 righe)
{
    if (righe > 0)
        db.execute(sql, {righe});
}

// The season's transport documents raised to 20,000 with 30,000 draws: copies of the generated
// ones dated through the season, numbered on after the highest.
void completa(db::Database &db)
{
    // One transaction spans all the top-ups. Order matters inside it: the draws read MAX(ID) of
    // the documents, so the documents have to be inserted first.
    db::Transaction tx(db);
    const qint64 documenti =
        db.scalar(QStringLiteral("SELECT COUNT(*) FROM \"DDT Vendita Olio\"")).toLongLong();
    // With 12,000 documents present this gives 8,000; with 20,000 or more it gives 0 and
    // aggiungiRighe leaves the table alone.
    const qint64 mancanti = std::max<qint64>(0, 20000 - documenti);
    // The counter i runs from 1 to the bound value, so numbers start at 500001. i % 120 spreads
    // the dates from 2024-10-01 to 2025-01-28, and 1 + i % 50 gives customer codes 1 to 50, stored
    // as text because the movements' join casts them back to integers.
    aggiungiRighe(
        db,
        QStringLiteral(
            "INSERT INTO \"DDT Vendita Olio\" (ID, NDDT, Data, Ora, IdClienteEsterno, "
            "CausaleScarico, Descrizione, TipoOlio, TipoOlive, Quantita, Causale, AMezzo, "
            "Fatturato) "
            "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < ?) "
            "SELECT (SELECT MAX(ID) FROM \"DDT Vendita Olio\") + i, 500000 + i, "
            "date('2024-10-01', '+' || (i % 120) || ' days'), '10:00:00', "
            "CAST(1 + i % 50 AS TEXT), 'CE', 'EXTRAVERGINE', 2, 0, 300, 'VENDITA', "
            "'MITTENTE', 0 FROM n"),
        mancanti);
    const qint64 prelievi =
        db.scalar(QStringLiteral("SELECT COUNT(*) FROM DDTVenditaOlioPosture")).toLongLong();
    // Each draw hangs on one of the 20,000 highest document IDs: i = 1 takes the one just below
    // the highest, i = 20000 the highest itself, and i = 20001 starts over. A full 30,000 thus
    // gives half of those documents two draws of 150, which add up to the 300 of a copied
    // document, and the other half one. Tanks go from 1 to 100.
    aggiungiRighe(db,
                  QStringLiteral(
                      "INSERT INTO DDTVenditaOlioPosture (ID, IDDDT, IDPostura, Quantita, IDLotto, "
                      "Lotto) WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE "
                      "i < ?) SELECT (SELECT COALESCE(MAX(ID), 0) FROM DDTVenditaOlioPosture) + i, "
                      "(SELECT MAX(ID) FROM \"DDT Vendita Olio\") - (i % 20000), 1 + i % 100, 150, "
                      "i, 'ST' || i FROM n"),
                  std::max<qint64>(0, 30000 - prelievi));

    // Sale rows raised to 50,000 (immediate invoices, every oil type and olive kind), third-party
    // purchase rows to 5,000 and tank operations to 2,000: the warehouse reads them all.
    const auto mancano = [&](const char *tabella, qint64 obiettivo) {
        // A table name can't be bound as a parameter, so it is written into the text unquoted:
        // pass only plain names, without blanks. The result stops at 0 when the table already
        // holds more than the target.
        return std::max<qint64>(0, obiettivo - db.scalar(QStringLiteral("SELECT COUNT(*) FROM %1")
                                                             .arg(QString::fromLatin1(tabella)))
                                                   .toLongLong());
    };
    // Oil type i % 4 and olive kind i % 2 move together: types 0 and 2 come with kind 0, types 1
    // and 3 with kind 1. The pair 0 and 0, which the own-stock step asks for, is therefore one row
    // in four. 'SI' is the value SommeFatture filters on, so other values would leave these rows
    // out of the sums. COALESCE lets the IDs start at 1 in an empty table.
    aggiungiRighe(
        db,
        QStringLiteral(
            "INSERT INTO FattureVenditaOlio_Tab (ID, IDFattura, NFattura, Data, IDPostura, "
            "Lotto, Qta, TipoOlive, TipoOlio, Immediata) "
            "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < ?) "
            "SELECT (SELECT COALESCE(MAX(ID), 0) FROM FattureVenditaOlio_Tab) + i, "
            "1 + i % 20000, 600000 + i, date('2024-10-01', '+' || (i % 120) || ' days'), "
            "1 + i % 100, 'LV' || i, 25 * (1 + i % 40), i % 2, i % 4, 'SI' FROM n"),
        mancano("FattureVenditaOlio_Tab", 50000));
    // Same pairing of oil type and olive kind as the sale rows. Quantities go from 250 to 1,225 in
    // steps of 25, and the IDs start above 0, as the condition in SommeTerzi requires.
    aggiungiRighe(
        db,
        QStringLiteral(
            "INSERT INTO DocAcquistoOlioTerzi_Tab (ID, IDDoc, IDPostura, TipoOlio, "
            "TipoOlive, Qta, Lotto) "
            "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < ?) "
            "SELECT (SELECT COALESCE(MAX(ID), 0) FROM DocAcquistoOlioTerzi_Tab) + i, "
            "1 + i % 2000, 1 + i % 100, i % 4, i % 2, 25 * (10 + i % 40), 'LA' || i FROM n"),
        mancano("DocAcquistoOlioTerzi_Tab", 5000));
    // Source and destination differ in every row, and so do old and new oil type. For i = 7: tank
    // 8 to tank 9, type 3 to type 0, olive kind 1, quantity 50 * 12 = 600. At i = 99 the
    // destination wraps round from tank 100 to tank 1.
    aggiungiRighe(
        db,
        QStringLiteral(
            "INSERT INTO TrasferimentoOlio (ID, Data, Ora, Quantita, IDPosturaS, IDPosturaC, "
            "CAUSALE, VecchioTipoOlio, NuovoTipoOlio, TipoOlive, Lotto) "
            "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < ?) "
            "SELECT (SELECT COALESCE(MAX(ID), 0) FROM TrasferimentoOlio) + i, "
            "date('2024-10-01', '+' || (i % 120) || ' days'), '11:00:00', 50 * (5 + i % 70), "
            "1 + i % 100, 1 + (i + 1) % 100, 'TRASFERIMENTO', i % 4, (i + 1) % 4, i % 2, "
            "'LT' || i FROM n"),
        mancano("TrasferimentoOlio", 2000));

    // Pomace documents of other use addressed to the outside customers, for their movements.
    const qint64 altriUsi =
        db.scalar(
              QStringLiteral("SELECT COUNT(*) FROM DDTScaricoSansa WHERE CausaleScarico = 'AU'"))
            .toLongLong();
    // Only rows with cause 'AU' were counted, because the customers' pomace list reads just those;
    // documents of other causes don't lower the number added. Customer codes cover the same 1 to
    // 50 as the oil documents, so one customer can appear in both lists. The comparison i % 3 = 0
    // yields 1 or 0, which marks one document in three as billed.
    aggiungiRighe(db,
                  QStringLiteral(
                      "INSERT INTO DDTScaricoSansa (NDDT, Data, Ora, IdSansificio, CausaleScarico, "
                      "Causale, Descrizione, UM, Quantita, Fatturato) "
                      "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < ?) "
                      "SELECT 700000 + i, date('2024-10-01', '+' || (i % 120) || ' days'), "
                      "'09:00:00', 1 + i % 50, 'AU', 'ALTRO USO', 'SANSA VERGINE', 'KG', "
                      "100 * (40 + i % 260), i % 3 = 0 FROM n"),
                  std::max<qint64>(0, 2000 - altriUsi));

    // Every supplier linked to the producer of the same code, and one weighing in ten bought
    // from a supplier with its purchase document.
    db.execute(QStringLiteral("UPDATE Fornitori SET CodProdCollegato = CAST(Codice AS TEXT) "
                              "WHERE COALESCE(CodProdCollegato, '') = ''"));
    // The update below is all or nothing: a single weighing that already names a supplier is
    // enough to skip it, so a second call leaves the assignments as they are.
    if (db.scalar(QStringLiteral("SELECT COUNT(*) FROM Movimenti_Carico "
                                 "WHERE COALESCE(OliveAcquistate_CodiceFornitore, 0) <> 0"))
            .toLongLong() == 0) {
        const qint64 fornitori =
            db.scalar(QStringLiteral("SELECT COUNT(*) FROM Fornitori")).toLongLong();
        // Codes are taken to run from 1 to the number of suppliers. With 40 suppliers, rowid 120
        // gets 1 + 0 = 1 and rowid 130 gets 1 + 10 = 11. The lower limit of 1 keeps the modulo
        // defined when the table is empty, since SQLite returns NULL for a remainder by zero.
        db.execute(
            QStringLiteral(
                "UPDATE Movimenti_Carico SET OliveAcquistate = 1, "
                "OliveAcquistate_TipoDoc = 'AUTOFATTURA', OliveAcquistate_NumeroDoc = rowid, "
                "OliveAcquistate_DataDoc = \"Data Entrata\", "
                "OliveAcquistate_CodiceFornitore = 1 + rowid % ? WHERE rowid % 10 = 0"),
            {std::max<qint64>(1, fornitori)});
    }
    tx.commit();
}

// Rows read by either side, so that no read is left unused.
qint64 g_letti = 0;

// Every value of every row, as a grid filling itself reads them.
void leggiRighe(db::Statement &st)
{
    // The count is fixed once the statement is prepared, so it is read once, outside the row loop.
    // Adding 1 for each value that isn't null forces every column to be fetched, which is the cost
    // a grid would pay.
    const int colonne = st.columnCount();
    while (st.next())
        for (int c = 0; c < colonne; ++c)
            g_letti += st.value(c).isNull() ? 0 : 1;
}

// The same reading on a raw statement, so that both sides pay for the same values. Parameters must
// be bound before the call, and afterwards the statement stands past its last row: it needs a
// reset before it can run again.
void leggiRighe(bench::QueryGrezza &q)
{
    const int colonne = q.columnCount();
    while (q.next())
        for (int c = 0; c < colonne; ++c)
            g_letti += q.value(c).isNull() ? 0 : 1;
}

void bindTesto(bench::QueryGrezza &q, int i, const QByteArray &testo)
{
    // SQLITE_TRANSIENT makes SQLite take its own copy of the bytes. Callers pass temporaries, such
    // as the QByteArray built from "2024-09", which are gone before the statement is stepped.
    // Positions count from 1.
    sqlite3_bind_text(q.handle(), i, testo.constData(), int(testo.size()), SQLITE_TRANSIENT);
}

// The warehouse's sums of the lots (their running figures by oil type and olive kind), the
// third-party purchases, the transport documents and the immediate invoices: `tipo` the grouping
// column ("" or "TipoOlio,"), `filtro` the conditions, `gruppo` the grouping clause.
const char *const SommeLotti =
    "SELECT %1 TOTAL(Custodia), TOTAL(CustodiaTutti), TOTAL(CustodiaBollette),"
    " TOTAL(CustodiaAcquistata), TOTAL(CustodiaRitirata), TOTAL(Proprio), TOTAL(ProprioOlive),"
    " TOTAL(ProprioOliveAcquistate), TOTAL(OlioAcquistato), TOTAL(Molenda)"
    " FROM GiacenzeLotti WHERE 1 = 1%2%3";
// The condition on ID also supplies the WHERE, so that a filter can be appended as " AND ..." and
// an empty one leaves valid SQL.
const char *const SommeTerzi = "SELECT %1 SUM(Qta) FROM DocAcquistoOlioTerzi_Tab WHERE ID > 0%2%3";
// Two sums in one scan: the first counts only documents with a number above 0, the second all of
// them. The CASE has no ELSE, so other rows give NULL, which SUM skips: 300 under number 5 and 200
// under number 0 give 300 and 500.
const char *const SommeDDT = "SELECT %1 SUM(CASE WHEN NDDT > 0 THEN Quantita END), SUM(Quantita)"
                             " FROM \"DDT Vendita Olio\" WHERE CausaleScarico IN ('T9', 'CE', "
                             "'A')%2%3";
// Only immediate invoices are summed, and the condition again provides the WHERE that the filter
// extends.
const char *const SommeFatture =
    "SELECT %1 SUM(Qta) FROM FattureVenditaOlio_Tab WHERE Immediata = 'SI'%2%3";

// Runs one of the sums above on the raw API, reading every value of every row; `valori` bound
// in order.
void sommeGrezze(sqlite3 *h, const char *modello, const char *tipo, const char *filtro,
                 const char *gruppo, std::initializer_list<qint64> valori = {})
{
    // The three placeholders are replaced together. With "TipoOlio," and " GROUP BY TipoOlio",
    // SommeTerzi becomes SELECT TipoOlio, SUM(Qta) ... WHERE ID > 0 GROUP BY TipoOlio. The comma
    // belongs to the argument, so an empty one drops the column without leaving a stray comma.
    const QByteArray sql =
        QString::fromLatin1(modello)
            .arg(QLatin1String(tipo), QLatin1String(filtro), QLatin1String(gruppo))
            .toUtf8();
    bench::QueryGrezza q(h, sql.constData());
    int i = 0;
    // SQLite numbers parameters from 1, hence the increment before use. The list must follow the
    // order of the question marks in the filter.
    for (qint64 v : valori)
        q.bind(++i, v);
    leggiRighe(q);
}

// The whole-kilogram value the supplier footers add up.
double interoGrezzo(const QVariant &v)
{
    // The fraction is cut on each value before adding, towards zero: two rows of 10.6 count 10 +
    // 10 = 20, not 21. Rounding the final sum instead would give a different footer. Null counts
    // as 0.
    return v.isNull() ? 0.0 : std::trunc(FUNZIONI::ValoreNumerico(v));
}

} // namespace

// Prepares the season, times each step beside its raw counterpart, and only then judges the
// results against the targets. The exit code comes from bench::esito, or is 2 when an exception
// ends the run early. The saves come first, so the later reads also see the documents they wrote.
int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const int lotti = argc > 1 ? std::atoi(argv[1]) : 50000;
    const QString cartella =
        argc > 2 ? QString::fromLocal8Bit(argv[2])
                 : QDir::temp().filePath(QStringLiteral("torchivar_bench_commercio"));
    try {
        // The top-up is handed over as a function too, so the same code serves both the season's
        // preparation and the call on the opened database below.
        const QString modello = bench::stagioneInCartella(cartella, "commercio", lotti, completa);
        const QString percorso = bench::copiaDiLavoro(modello);
        auto db = db::Database::open(percorso);
        // A season kept by an earlier run may lack part of the top-up: each part is added only
        // where missing, so this writes nothing on a whole season.
        completa(*db);
        std::printf(
            "DDT vendita olio: %lld, prelievi: %lld\n\n",
            db->scalar(QStringLiteral("SELECT COUNT(*) FROM \"DDT Vendita Olio\"")).toLongLong(),
            db->scalar(QStringLiteral("SELECT COUNT(*) FROM DDTVenditaOlioPosture")).toLongLong());
        // The raw side works on the same connection as the layer under test, so both share its
        // page cache and its transaction state. The handle belongs to db and is valid only while
        // db is open. A transaction left open by one side would make the other's BEGIN fail.
        sqlite3 *h = db->handle();

        // The draws come from the three tanks holding the most oil, so that each passes the
        // stock check through every round.
        const std::vector<qint32> posture = bench::postureConOlio(*db, 3, 10 * Volte * 2);
        bench::intestazione("DDT vendita olio");
        // Kept outside the lambda so that it goes on counting across rounds: the first save uses
        // lots B1 to B3, the second B4 to B6, and no lot name repeats.
        int giro = 0;
        const auto salvataggio = bench::confronta(
            "Salva (tre prelievi)", Volte,
            [&] {
                auto b = DDTVenditaOlio::nuova(*db, QDate(2025, 1, 31));
                // The document's quantity is text and equals the sum of its draws, three times 10.
                // Changing the number of tanks or the amount drawn means changing this too.
                b.quantita = QStringLiteral("30");
                for (qint32 p : posture) {
                    DDTVenditaOlio::Prelievo r;
                    r.idPostura = p;
                    r.quantita = 10;
                    r.lotto = QStringLiteral("B%1").arg(++giro);
                    b.prelievi.push_back(r);
                }
                // A refused save is reported through the returned flag. Throwing here stops the
                // run, since timing a save that wrote nothing would make the comparison
                // meaningless.
                if (!DDTVenditaOlio::salva(*db, b).salvato)
                    throw std::runtime_error("salvataggio non riuscito");
            },
            [&] {
                // IMMEDIATE takes the write lock at once, so no other connection can write between
                // the reading of the highest ID and the inserts that depend on it. The inner
                // blocks end each statement before the next step starts.
                bench::esegui(h, "BEGIN IMMEDIATE");
                bench::leggiGiacenze(h, posture);
                qint64 id = 0;
                {
                    bench::QueryGrezza q(h, "SELECT MAX(ID) FROM \"DDT Vendita Olio\"");
                    q.next();
                    id = q.intero(0) + 1;
                }
                {
                    // The number check looks for a number derived from the new ID. It lies above
                    // the top-up's 500001 to 520000 and above those of earlier raw rounds, so none
                    // of these rows lets LIMIT 1 end the search early.
                    bench::QueryGrezza q(h, "SELECT 1 FROM \"DDT Vendita Olio\" WHERE NDDT = ? "
                                            "AND Data >= '2025-01-01' LIMIT 1");
                    q.bind(1, 900000 + id);
                    q.next();
                }
                {
                    // The call to next is what executes the insert, although it returns no row.
                    bench::QueryGrezza q(h, "INSERT INTO \"DDT Vendita Olio\" (ID, NDDT, Data, "
                                            "Quantita) VALUES (?, ?, '2025-01-31', 30)");
                    q.bind(1, id);
                    q.bind(2, 900000 + id);
                    q.next();
                }
                for (int p = 1; p <= 3; ++p) {
                    // The highest lot identifier is read again for each draw, because the row just
                    // inserted has raised it: from 40,000 the three draws get 40,001, 40,002 and
                    // 40,003. Reading it once before the loop would give all three the same
                    // identifier.
                    bench::QueryGrezza m(h, "SELECT MAX(IDLotto) FROM DDTVenditaOlioPosture");
                    m.next();
                    bench::QueryGrezza f(h, "SELECT MAX(IDLotto) FROM FattureVenditaOlio_Tab");
                    f.next();
                    bench::QueryGrezza q(h, "INSERT INTO DDTVenditaOlioPosture (ID, IDDDT, "
                                            "IDPostura, Quantita, IDLotto, Lotto) VALUES ((SELECT "
                                            "MAX(ID) + 1 FROM DDTVenditaOlioPosture), ?, ?, 10, "
                                            "?, 'R')");
                    q.bind(1, id);
                    q.bind(2, posture[std::size_t(p - 1)]);
                    q.bind(3, m.intero(0) + 1);
                    q.next();
                }
                // The commit is inside the timed part, so the cost of writing to disk is counted.
                bench::esegui(h, "COMMIT");
            });

        const auto apertura = bench::confronta(
            "Archivio (primo documento e prelievi)", Volte,
            [&] {
                // Taking the first element needs a list that isn't empty, which the top-up to
                // 20,000 documents ensures.
                const auto ordine = ArchivioDDTVenditaOlio::elenco(*db);
                auto st =
                    db->query(QStringLiteral("SELECT * FROM \"DDT Vendita Olio\" WHERE ID = ?"),
                              {ordine.front()});
                st.next();
                ArchivioDDTVenditaOlio::daPrelevare(*db, ordine.front(), QStringLiteral("1"));
            },
            [&] {
                // All the identifiers are collected, not just the first, because the step under
                // test also builds the whole ordered list before opening its first document.
                bench::QueryGrezza a(h, "SELECT ID FROM \"DDT Vendita Olio\" ORDER BY Data, NDDT");
                std::vector<qint64> ordine;
                while (a.next())
                    ordine.push_back(a.intero(0));
                bench::QueryGrezza b(h, "SELECT * FROM \"DDT Vendita Olio\" WHERE ID = ?");
                b.bind(1, ordine.front());
                b.next();
                bench::QueryGrezza c(h, "SELECT SUM(Quantita) FROM DDTVenditaOlioPosture WHERE "
                                        "IDDDT = ?");
                c.bind(1, ordine.front());
                c.next();
            });
        // Both sides run the same SQL text here, so the difference between them is the cost of the
        // database layer alone.
        const auto lista = bench::confronta(
            "Lista (conteggio e totale)", Volte,
            [&] {
                db->query(
                      QStringLiteral("SELECT COUNT(*), SUM(Quantita) FROM \"DDT Vendita Olio\""))
                    .next();
            },
            [&] {
                bench::QueryGrezza a(h, "SELECT COUNT(*), SUM(Quantita) FROM \"DDT Vendita Olio\"");
                a.next();
            });

        bench::intestazione("Magazzino e movimenti");
        // The raw side runs the four sums twice, first ungrouped for the overall totals and then
        // by oil type, with the opening stocks and the transfers read besides. One figure from
        // each result is added to g_letti so that the computation is used.
        const auto magazzino = bench::confronta(
            "Magazzino (riepilogo e dettaglio totale)", Volte,
            [&] {
                const auto g = Giacenze::CalcolaGiacenzaGenerali(*db, -1);
                const auto d = Giacenze::DettagliMagazzino(*db, Giacenze::Totale, -1);
                g_letti += g.totale.giacenzaKg() + qint64(d.carico[0]);
            },
            [&] {
                sommeGrezze(h, SommeLotti, "", "", "");
                sommeGrezze(h, SommeTerzi, "", "", "");
                sommeGrezze(h, SommeDDT, "", "", "");
                sommeGrezze(h, SommeFatture, "", "", "");
                {
                    bench::QueryGrezza q(h, "SELECT SUM(Olio_EsistenzaI) FROM Produttori");
                    leggiRighe(q);
                }
                {
                    // The opening stocks sit in a single row, one column for each of two olive
                    // kinds and six suffixes, twelve in all; LIMIT 1 takes the first row by rowid.
                    bench::QueryGrezza q(
                        h, "SELECT EsistenzaI_Olive0_CProprio0,EsistenzaI_Olive0_CProprio1,"
                           "EsistenzaI_Olive0_CProprio2,EsistenzaI_Olive0_CProprio3,"
                           "EsistenzaI_Olive0_CProprio4,EsistenzaI_Olive0_CProprio5,"
                           "EsistenzaI_Olive1_CProprio0,EsistenzaI_Olive1_CProprio1,"
                           "EsistenzaI_Olive1_CProprio2,EsistenzaI_Olive1_CProprio3,"
                           "EsistenzaI_Olive1_CProprio4,EsistenzaI_Olive1_CProprio5 FROM TipoOlio "
                           "ORDER BY rowid LIMIT 1");
                    leggiRighe(q);
                }
                sommeGrezze(h, SommeLotti, "TipoOlio,", "", " GROUP BY TipoOlio");
                sommeGrezze(h, SommeTerzi, "TipoOlio,", "", " GROUP BY TipoOlio");
                sommeGrezze(h, SommeDDT, "TipoOlio,", "", " GROUP BY TipoOlio");
                sommeGrezze(h, SommeFatture, "TipoOlio,", "", " GROUP BY TipoOlio");
                // A transfer changes two types at once: it adds to the new one and takes from the
                // old one. The leading 0 or 1 tells the two directions apart in one result. Moving
                // 600 from type 3 to type 0 counts in the row (0, 0, ...) and in the row (1, 3,
                // ...).
                bench::QueryGrezza q(
                    h, "SELECT 0, NuovoTipoOlio, SUM(Quantita) FROM TrasferimentoOlio WHERE 1 = 1 "
                       "GROUP BY NuovoTipoOlio UNION ALL SELECT 1, VecchioTipoOlio, SUM(Quantita) "
                       "FROM TrasferimentoOlio WHERE 1 = 1 GROUP BY VecchioTipoOlio");
                leggiRighe(q);
            });

        // Starts with AND because each template already has its WHERE. The oil type is bound first
        // and the olive kind second; with both at 0 a swap would go unnoticed, so mind the order
        // when trying other values.
        const char *const tipoETipo = " AND TipoOlio = ? AND TipoOlive = ?";
        const auto proprio = bench::confronta(
            "GiacenzaCProprio (un tipo, un tipo olive)", Volte,
            [&] { g_letti += Giacenze::GiacenzaCProprio(*db, 0, 0).giacenzaKg(); },
            [&] {
                sommeGrezze(h, SommeLotti, "", tipoETipo, "", {0, 0});
                sommeGrezze(h, SommeTerzi, "", tipoETipo, "", {0, 0});
                sommeGrezze(h, SommeDDT, "", tipoETipo, "", {0, 0});
                sommeGrezze(h, SommeFatture, "", tipoETipo, "", {0, 0});
                {
                    // One scan gives both directions, and the olive kind must match in each. Of
                    // the top-up's transfers, i = 4 goes from type 0 to type 1 with kind 0 and
                    // quantity 450, so it enters only the second sum. The loop binds all four
                    // parameters to 0.
                    bench::QueryGrezza q(
                        h, "SELECT SUM(CASE WHEN NuovoTipoOlio = ? AND TipoOlive = ? THEN Quantita "
                           "END), SUM(CASE WHEN VecchioTipoOlio = ? AND TipoOlive = ? THEN "
                           "Quantita END) FROM TrasferimentoOlio");
                    for (int i = 1; i <= 4; ++i)
                        q.bind(i, 0);
                    leggiRighe(q);
                }
                // The column name encodes the same pair, olive kind 0 and oil type 0, as the
                // values bound above; testing another pair means changing both.
                bench::QueryGrezza q(
                    h, "SELECT EsistenzaI_Olive0_CProprio0 FROM TipoOlio ORDER BY rowid LIMIT 1");
                leggiRighe(q);
            });

        // Season and working date belong together with the month limits bound on the raw side:
        // changing the season here means changing "2024-09" and "2025-09" as well.
        const QString campagna = QStringLiteral("2024/2025");
        const QDate lavoro(2025, 1, 31);
        const auto deposito = bench::confronta(
            "Olio C/deposito (mesi e archivio)", Volte,
            [&] {
                const auto sit = OlioCDeposito::Calcola(*db, campagna, lavoro);
                g_letti += qint64(sit.giacenza()) + qint64(sit.mesi[4].giacenza);
            },
            [&] {
                {
                    // Months are text in year-month form, which sorts in date order, so plain
                    // comparison works. The upper limit is excluded: the range covers September
                    // 2024 to August 2025, twelve months.
                    bench::QueryGrezza q(h, "SELECT Mese, CustodiaCarico, CustodiaScarico FROM "
                                            "GiacenzeLottiMesi WHERE Mese >= ? AND Mese < ?");
                    bindTesto(q, 1, "2024-09");
                    bindTesto(q, 2, "2025-09");
                    leggiRighe(q);
                }
                {
                    // These totals cover all lots with no month limit, so they are read apart from
                    // the monthly figures.
                    bench::QueryGrezza q(
                        h,
                        "SELECT TOTAL(CustodiaCarico), TOTAL(CustodiaScarico) FROM GiacenzeLotti");
                    leggiRighe(q);
                }
                // The custody a close carried over: its tables looked for, then its total and its
                // draws by month.
                {
                    // SQLite ignores case in table names but compares the stored text exactly,
                    // hence lower() on the names. The count is 2 when both tables exist, which the
                    // next query relies on.
                    bench::QueryGrezza q(h, "SELECT COUNT(DISTINCT lower(name)) FROM sqlite_master "
                                            "WHERE type = 'table' AND lower(name) IN "
                                            "('custodiariportata', 'custodiariportatascarichi')");
                    leggiRighe(q);
                }
                // The first half gives one row, with 0.0 when the table is empty, because TOTAL
                // doesn't return NULL. GROUP BY 2 applies only to the second half, where the first
                // seven characters of a date such as 2025-01-31 give the month 2025-01.
                bench::QueryGrezza q(
                    h,
                    "SELECT 0, NULL, TOTAL(Quantita) FROM CustodiaRiportata UNION ALL SELECT 1, "
                    "substr(s.DataScarico, 1, 7), TOTAL(s.Olio) FROM CustodiaRiportataScarichi s "
                    "JOIN CustodiaRiportata r ON r.ID = s.IDRiporto GROUP BY 2");
                leggiRighe(q);
            });

        // The customer with the most transport documents.
        const QString cliente =
            db->scalar(QStringLiteral("SELECT IdClienteEsterno FROM \"DDT Vendita Olio\" GROUP BY "
                                      "IdClienteEsterno ORDER BY COUNT(*) DESC LIMIT 1"))
                .toString();
        // Converted once, outside the timed lambdas, so the raw rounds don't pay for it.
        const QByteArray clienteUtf8 = cliente.toUtf8();
        // Without a code the lists cover every customer. Each list is read in full and then
        // totalled through a separate call, so a round runs both for pomace and for oil.
        const auto movimentiCliente = [&](const std::optional<QString> &codice) {
            for (auto voce : {MovimentiClienti::Lista::Sansa, MovimentiClienti::Lista::Olio}) {
                const auto e = MovimentiClienti::elenco(voce, codice);
                db::Statement st(*db, e.sql, e.parametri);
                leggiRighe(st);
                g_letti += qint64(MovimentiClienti::totale(*db, e));
            }
        };
        const auto movimentiClienteGrezzi = [&](bool filtrato) {
            // False is the pomace table and true the oil one, in the same order as the lists of
            // the step under test.
            for (const bool olio : {false, true}) {
                const char *tabella = olio ? "\"DDT Vendita Olio\"" : "DDTScaricoSansa";
                const char *codice = olio ? "IdClienteEsterno" : "IdSansificio";
                // The cast lets a code stored as text match the customers' numeric one. The LEFT
                // JOIN keeps documents whose customer isn't found, with a null name, so they still
                // count in the rows and in the sum.
                QString da = QStringLiteral(" FROM %1 d LEFT JOIN \"Clienti Esterni\" c ON "
                                            "CAST(d.%2 AS INTEGER) = c.Codice")
                                 .arg(QLatin1String(tabella), QLatin1String(codice));
                // Gathering the conditions first means WHERE appears only when there is one. Oil
                // for all customers has none, pomace for all has one, and pomace for a single
                // customer has two joined by AND.
                QStringList condizioni;
                if (!olio)
                    condizioni << QStringLiteral("d.CausaleScarico = 'AU'");
                if (filtrato)
                    condizioni << QStringLiteral("d.%1 = ?").arg(QLatin1String(codice));
                if (!condizioni.isEmpty())
                    da += QStringLiteral(" WHERE ") + condizioni.join(QStringLiteral(" AND "));
                // A null billing flag is treated as 0 and shown as 'N'. The ordering is added here
                // and not to the shared part, since the sum below has no use for it.
                const QByteArray righe =
                    (QStringLiteral("SELECT d.NDDT, d.Data, d.Ora, d.Quantita, CASE WHEN "
                                    "COALESCE(d.Fatturato, 0) <> 0 THEN 'S' ELSE 'N' END, "
                                    "c.RagioneS") +
                     da + QStringLiteral(" ORDER BY d.Data, d.Ora"))
                        .toUtf8();
                // Built on the same FROM and WHERE as the rows, so the total covers exactly the
                // rows listed.
                const QByteArray somma = (QStringLiteral("SELECT SUM(d.Quantita)") + da).toUtf8();
                for (const QByteArray &sql : {righe, somma}) {
                    bench::QueryGrezza q(h, sql.constData());
                    if (filtrato)
                        bindTesto(q, 1, clienteUtf8);
                    leggiRighe(q);
                }
            }
        };
        const auto clienteUno = bench::confronta(
            "Movimenti di un cliente (olio e sansa)", Volte, [&] { movimentiCliente(cliente); },
            [&] { movimentiClienteGrezzi(true); });
        const auto clientiTutti = bench::confronta(
            "Movimenti di tutti i clienti", Volte, [&] { movimentiCliente(std::nullopt); },
            [&] { movimentiClienteGrezzi(false); });

        // The supplier who sold the most lots, and the producer linked to him.
        const qint64 fornitore =
            db->scalar(QStringLiteral("SELECT CAST(CodVenditoreOlive AS INTEGER) FROM Movimenti "
                                      "WHERE CodVenditoreOlive <> '0' GROUP BY CodVenditoreOlive "
                                      "ORDER BY COUNT(*) DESC LIMIT 1"))
                .toLongLong();
        const QByteArray fornitoreTesto = QByteArray::number(fornitore);
        // Checked once before timing, since both values are dereferenced afterwards: the supplier
        // must exist and have a linked producer, or the milling list would have no one to filter
        // by. The top-up links every supplier whose code was blank.
        const auto fornitoreLetto = MovimentiFornitore::Leggi(*db, fornitore);
        if (!fornitoreLetto || !fornitoreLetto->produttoreCollegato)
            throw std::runtime_error("fornitore senza produttore collegato");
        const qint64 collegato = *fornitoreLetto->produttoreCollegato;
        const auto movimentiFornitore = bench::confronta(
            "Movimenti di un fornitore (due liste e totali)", Volte,
            [&] {
                // The supplier is read again in every round because opening his movements includes
                // that read; the raw side does the same with its query on Fornitori.
                const auto f = MovimentiFornitore::Leggi(*db, fornitore);
                const MovimentiFornitore::Filtro filtro;
                // Two different keys for the same person: sales are found by his supplier code,
                // millings by the code of the producer linked to him.
                for (const auto &elenco :
                     {MovimentiFornitore::Vendite(f->codice, filtro),
                      MovimentiFornitore::Molite(f->produttoreCollegato, filtro)}) {
                    db::Statement st(*db, elenco.sql, elenco.parametri);
                    leggiRighe(st);
                    g_letti += MovimentiFornitore::CalcolaTotali(*db, elenco).righe;
                }
            },
            [&] {
                {
                    bench::QueryGrezza q(h, "SELECT Codice, Cognome, Nome, PIVA, CF, "
                                            "CodProdCollegato FROM Fornitori WHERE Codice = ?");
                    q.bind(1, fornitore);
                    leggiRighe(q);
                }
                // IFNULL is needed around each part because joining text with a null gives null,
                // and one blank name would erase the whole producer column.
                const char *vendite =
                    "SELECT IFNULL(Produttori.Codice, '') || ' ' || IFNULL(Produttori.Cognome, "
                    "'') || ' ' || IFNULL(Produttori.Nome, '') AS Produttore, "
                    "Produttori.Indirizzo, Movimenti.\"Numero Pesata\", Movimenti.\"Data "
                    "Entrata\", Movimenti.\"Kg Olive\", Movimenti.\"Data Molitura\", "
                    "Movimenti.\"Kg Olio\", Movimenti.Resa, Movimenti.Sansa, Movimenti.IDPostura "
                    "FROM Movimenti LEFT JOIN Produttori ON Movimenti.ClienteID = "
                    "Produttori.Codice WHERE Movimenti.CodVenditoreOlive = ? ORDER BY "
                    "Movimenti.\"Data Entrata\", Movimenti.\"Numero Pesata\"";
                const char *molite =
                    "SELECT Movimenti.\"Numero Pesata\", Movimenti.\"Data Entrata\", "
                    "Movimenti.\"Kg Olive\", Movimenti.\"Data Molitura\", Movimenti.\"Kg Olio\", "
                    "Movimenti.Resa, Movimenti.Sansa, Movimenti.CPROPRIO AS CProprio, "
                    "Movimenti.CDEPOSITO AS CDeposito, Movimenti.IDPostura FROM Movimenti WHERE "
                    "Movimenti.ClienteID = ? ORDER BY Movimenti.\"Data Molitura\", "
                    "Movimenti.\"Numero Pesata\"";
                // Columns of olives, oil, pomace, own and custody oil in each list (-1: none).
                struct Lista
                {
                    // Must be one of the two pointers declared above, not a copy of the text: the
                    // binding below compares addresses to tell the lists apart.
                    const char *sql;
                    // Positions count from 0 in the SELECT. In the sales list column 4 is the
                    // olives, 6 the oil and 8 the pomace; in the milling list they are 2, 4 and 6,
                    // followed by own and custody oil at 7 and 8. Adding or moving a column in
                    // either query means updating these.
                    int olive, olio, sansa, proprio, deposito;
                };
                for (const Lista &l :
                     {Lista{vendite, 4, 6, 8, -1, -1}, Lista{molite, 2, 4, 6, 7, 8}}) {
                    // The seller's code is bound as text and the producer's as a number. Both
                    // passes over a list use this, so they can't end up filtering differently.
                    const auto lega = [&](bench::QueryGrezza &q) {
                        if (l.sql == vendite)
                            bindTesto(q, 1, fornitoreTesto);
                        else
                            q.bind(1, collegato);
                    };
                    {
                        bench::QueryGrezza q(h, l.sql);
                        lega(q);
                        leggiRighe(q);
                    }
                    // The list is run a second time for its footers, since the step under test
                    // also computes the totals in a call apart from the reading of the rows.
                    bench::QueryGrezza q(h, l.sql);
                    lega(q);
                    double olive = 0, olio = 0, sansa = 0, propri = 0, custodia = 0;
                    while (q.next()) {
                        ++g_letti;
                        olive += interoGrezzo(q.value(l.olive));
                        olio += interoGrezzo(q.value(l.olio));
                        sansa += interoGrezzo(q.value(l.sansa));
                        // A position of -1 marks a figure the list doesn't have; the test keeps it
                        // from being used as a column index, and that sum stays at 0.
                        if (l.proprio >= 0)
                            propri += interoGrezzo(q.value(l.proprio));
                        if (l.deposito >= 0)
                            custodia += interoGrezzo(q.value(l.deposito));
                    }
                    g_letti += qint64(olive + olio + sansa + propri + custodia);
                }
            });

        // The supplier with the most bought weighings.
        const qint64 fornitoreCarichi =
            db->scalar(QStringLiteral("SELECT OliveAcquistate_CodiceFornitore FROM "
                                      "Movimenti_Carico WHERE OliveAcquistate_CodiceFornitore <> 0 "
                                      "GROUP BY 1 ORDER BY COUNT(*) DESC LIMIT 1"))
                .toLongLong();
        // The raw statements prepared once and kept, as the database layer keeps the step's.
        const char *daCarichi = " FROM Movimenti_Carico m LEFT JOIN Fornitori f ON "
                                "m.OliveAcquistate_CodiceFornitore = f.Codice WHERE "
                                "m.OliveAcquistate_CodiceFornitore = ?";
        // Declared after db, so these two statements are destroyed before the connection closes,
        // as SQLite requires. The text is a temporary that lasts until the constructor returns,
        // which is long enough for preparing.
        bench::QueryGrezza righeCarichi(
            h, (QByteArray("SELECT m.NPesata, m.\"Data Entrata\", m.OraEntrata, m.\"Kg Olive\", "
                           "m.OliveAcquistate_TipoDoc, m.OliveAcquistate_NumeroDoc, "
                           "m.OliveAcquistate_DataDoc, (f.Cognome || ' ' || f.Nome) AS Fornitore") +
                daCarichi + " ORDER BY m.\"Data Entrata\", m.OraEntrata")
                   .constData());
        // Shares the FROM and WHERE of the row query, so both take the supplier's code as their
        // only parameter.
        bench::QueryGrezza sommaCarichi(
            h, (QByteArray("SELECT SUM(m.\"Kg Olive\")") + daCarichi).constData());
        const auto carichi = bench::confronta(
            "Carichi di olive di un fornitore", Volte,
            [&] {
                const auto e = MovimentiCarico::elenco(fornitoreCarichi);
                db::Statement st(*db, e.sql, e.parametri);
                leggiRighe(st);
                g_letti += qint64(MovimentiCarico::totale(*db, e));
            },
            [&] {
                for (bench::QueryGrezza *q : {&righeCarichi, &sommaCarichi}) {
                    // SQLite refuses to bind on a statement that has been stepped and not reset,
                    // so the reset must come before the bind. The binding itself would survive a
                    // reset but is repeated as part of each round.
                    q->reset();
                    q->bind(1, fornitoreCarichi);
                    leggiRighe(*q);
                    // Rewound straight after reading, so the statement is left ready and holds no
                    // read open between rounds.
                    q->reset();
                }
            });

        // The results are checked only after all the steps have run, so one step over its target
        // doesn't keep the others from being measured.
        bench::entroObiettivo("Salva", salvataggio);
        bench::entroObiettivo("Archivio", apertura);
        bench::entroObiettivo("Lista", lista);
        bench::entroObiettivo("Magazzino", magazzino);
        bench::entroObiettivo("GiacenzaCProprio", proprio);
        bench::entroObiettivo("Olio C/deposito", deposito);
        bench::entroObiettivo("Movimenti cliente", clienteUno);
        bench::entroObiettivo("Movimenti clienti", clientiTutti);
        bench::entroObiettivo("Movimenti fornitore", movimentiFornitore);
        bench::entroObiettivo("Carichi fornitore", carichi);
        // Printing the counter gives the reads a visible result. It adds up value counts and some
        // quantities from both sides, so it isn't a number of rows.
        std::printf("\nValori letti: %lld\n", static_cast<long long>(g_letti));
        return bench::esito();
    } catch (const std::exception &e) {
        std::fprintf(stderr, "%s\n", e.what());
        // Reached when a save is refused, when the chosen supplier has no linked producer, or when
        // another standard exception escapes a step; the targets are then left unjudged or only
        // partly judged.
        return 2;
    }
}
