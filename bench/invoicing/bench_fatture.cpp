// Times the milling invoices on a large season, beside raw SQLite doing the same reads and
// writes in the same run: preparing a batch over a month (the lots, then the producers they
// name; groups, invoices, numbers checked), storing a confirmed run of 1,000 invoices in
// one transaction (rows, marks, links, number registrations), and opening the archive up to
// its first invoice with the count. Targets: within 3x raw; the first and last under 100 ms.
//
// Usage: bench_fatture [lots] [folder] [prepara]: with "prepara", only the month's preparation.
#include "Confronto.h"
#include "RegistroNumeri.h"
#include "Stagione.h"

#include "foundation/Parametri.h"
#include "foundation/db/Database.h"
#include "invoicing/ArchivioFattureMolitura.h"
#include "invoicing/CompensoMolitura.h"
#include "invoicing/FatturazioneMoliture.h"
#include "invoicing/LettureFattura.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <algorithm>
#include <cstdio>
#include <sqlite3.h>

namespace {

// Handed to each of the three comparisons as their number of rounds.
constexpr int Volte = 5;
// Invoices per storing round, one lot each, on either side. Five rounds of both sides ask for 5 x
// 2 x 1,000 = 10,000 lots from the shared list in main. The same figure is the document count
// given to entroLimiti, so the time limit follows it.
constexpr int FattureLotto = 1000;

// The invoice family's tables and the closed seasons' numbers of each, in one read each, as the
// numbering checks a number when the archive's numbering is unified: the series' latest date,
// and the first table holding a number.
const char *const UltimaDataFamiglia =
    "SELECT MAX(\"Data\") FROM \"FattureMolitura\" WHERE \"Data\" >= ? UNION ALL SELECT "
    "MAX(\"Data\") FROM \"NumeriDocumentoChiusi\" WHERE \"Tabella\" = ? AND \"Data\" >= ? "
    "UNION ALL SELECT MAX(\"Data\") FROM \"FatturaScaricoSansa\" WHERE \"Data\" >= ? "
    "UNION ALL SELECT MAX(\"Data\") FROM \"NumeriDocumentoChiusi\" WHERE \"Tabella\" = ? "
    "AND \"Data\" >= ? UNION ALL SELECT MAX(\"Data\") FROM \"FattureVenditaOlio\" WHERE "
    "COALESCE(\"TipoDoc\", '') COLLATE NOCASE IN (?, ?) AND \"Data\" >= ? UNION ALL "
    "SELECT MAX(\"Data\") FROM \"NumeriDocumentoChiusi\" WHERE \"Tabella\" = ? AND "
    "COALESCE(\"Tipo\", '') COLLATE NOCASE IN (?, ?) AND \"Data\" >= ? UNION ALL SELECT "
    "MAX(\"DataDoc\") FROM \"DocVarie\" WHERE COALESCE(\"TipoDoc\", '') COLLATE NOCASE IN "
    "(?) AND \"DataDoc\" >= ? UNION ALL SELECT MAX(\"Data\") FROM "
    "\"NumeriDocumentoChiusi\" WHERE \"Tabella\" = ? AND COALESCE(\"Tipo\", '') COLLATE "
    "NOCASE IN (?) AND \"Data\" >= ? UNION ALL SELECT MAX(\"Data\") FROM "
    "\"DocVenditaOlive\" WHERE \"Data\" >= ? UNION ALL SELECT MAX(\"Data\") FROM "
    "\"NumeriDocumentoChiusi\" WHERE \"Tabella\" = ? AND \"Data\" >= ?";
// Live tables have the even codes 0 to 8, and their closed seasons the odd code that follows. Each
// branch sits in its own SELECT * FROM (...) because SQLite accepts a LIMIT only at the end of a
// compound query, not on its single parts. The outer LIMIT 1 ends the search at the first branch
// that yields a row. The 31 placeholders are bound by position, so a change to any branch must be
// repeated in perNumero.
const char *const OccupanteFamiglia =
    "SELECT * FROM (SELECT 0, \"Data\" FROM \"FattureMolitura\" WHERE \"Data\" >= ? AND "
    "\"NFattura\" = ? LIMIT 1) UNION ALL SELECT * FROM (SELECT 1, \"Data\" FROM "
    "\"NumeriDocumentoChiusi\" WHERE \"Tabella\" = ? AND \"Data\" >= ? AND \"Numero\" = ? "
    "LIMIT 1) UNION ALL SELECT * FROM (SELECT 2, \"Data\" FROM \"FatturaScaricoSansa\" "
    "WHERE \"Data\" >= ? AND \"NFattura\" = ? LIMIT 1) UNION ALL SELECT * FROM (SELECT 3, "
    "\"Data\" FROM \"NumeriDocumentoChiusi\" WHERE \"Tabella\" = ? AND \"Data\" >= ? AND "
    "\"Numero\" = ? LIMIT 1) UNION ALL SELECT * FROM (SELECT 4, \"Data\" FROM "
    "\"FattureVenditaOlio\" WHERE COALESCE(\"TipoDoc\", '') COLLATE NOCASE IN (?, ?) AND "
    "\"Data\" >= ? AND \"NFattura\" = ? LIMIT 1) UNION ALL SELECT * FROM (SELECT 5, "
    "\"Data\" FROM \"NumeriDocumentoChiusi\" WHERE \"Tabella\" = ? AND COALESCE(\"Tipo\", "
    "'') COLLATE NOCASE IN (?, ?) AND \"Data\" >= ? AND \"Numero\" = ? LIMIT 1) UNION ALL "
    "SELECT * FROM (SELECT 6, \"DataDoc\" FROM \"DocVarie\" WHERE COALESCE(\"TipoDoc\", "
    "'') COLLATE NOCASE IN (?) AND \"DataDoc\" >= ? AND \"NDoc\" = ? LIMIT 1) UNION ALL "
    "SELECT * FROM (SELECT 7, \"Data\" FROM \"NumeriDocumentoChiusi\" WHERE \"Tabella\" = "
    "? AND COALESCE(\"Tipo\", '') COLLATE NOCASE IN (?) AND \"Data\" >= ? AND \"Numero\" "
    "= ? LIMIT 1) UNION ALL SELECT * FROM (SELECT 8, \"Data\" FROM \"DocVenditaOlive\" "
    "WHERE \"Data\" >= ? AND \"Numero\" = ? LIMIT 1) UNION ALL SELECT * FROM (SELECT 9, "
    "\"Data\" FROM \"NumeriDocumentoChiusi\" WHERE \"Tabella\" = ? AND \"Data\" >= ? AND "
    "\"Numero\" = ? LIMIT 1) LIMIT 1";

// The stored invoices topped up to 25,000 at 50,000 lots (in proportion at other scales): the
// added ones dated on the last day of the first calendar year, numbered on after that year's
// highest number of the invoice family, each for one producer.
void completa(db::Database &db, int lotti)
{
    // The LL constant makes the product 64-bit before the division: 100,000 lots give
    // 2,500,000,000, beyond a 32-bit int, and then 50,000 invoices. Multiplying first also keeps
    // small scales from falling to zero: 1,000 lots give 500.
    const qint64 obiettivo = 25000LL * lotti / 50000;
    // One transaction for all the inserts, so that SQLite does not commit thousands of rows one by
    // one.
    db::Transaction tx(db);
    // Only the gap up to the target is filled. A season that already has as many invoices gets
    // none, because the loop below starts from this count.
    const qint64 presenti =
        db.scalar(QStringLiteral("SELECT COUNT(*) FROM \"FattureMolitura\"")).toLongLong();
    // COALESCE turns the NULL that MAX gives on an empty table into 0, so the first added ID is
    // then 1.
    qint64 id =
        db.scalar(QStringLiteral("SELECT COALESCE(MAX(\"ID\"), 0) FROM \"FattureMolitura\""))
            .toLongLong();
    // Dates are stored as ISO text, so the comparison with '2025-01-01' follows the calendar and
    // leaves out the second year's numbers. If the highest number before 2025 is 300, the first
    // added invoice is number 301.
    qint64 numero = db.scalar(QStringLiteral("SELECT COALESCE(MAX(\"NFattura\"), 0) FROM "
                                             "\"FattureMolitura\" WHERE \"Data\" < '2025-01-01'"))
                        .toLongLong();
    const qint64 produttori =
        db.scalar(QStringLiteral("SELECT COUNT(*) FROM \"Produttori\"")).toLongLong();
    // The producer code rotates from 1 up to the number of producers: with 40 producers and i =
    // 100 it is 1 + 20 = 21. The max with 1 avoids a division by zero when the registry is empty.
    // The fixed amounts agree with each other: 1000 x 0.13 = 130 taxable, 22% of it is 28.6, and
    // the total is 158.6.
    for (qint64 i = presenti; i < obiettivo; ++i)
        db.execute(QStringLiteral("INSERT INTO \"FattureMolitura\" (\"ID\", \"NFattura\", "
                                  "\"Data\", \"ProduttoreID\", \"Quantita1\", \"Descrizione1\", "
                                  "\"PrezzoU1\", \"Aliquota1\", \"TotImponibile\", \"TotIVA\", "
                                  "\"TotDoc\", \"Flag_Export\") VALUES (?, ?, '2024-12-31', ?, "
                                  "1000, 'MOLITURA OLIVE', 0.13, 22, 130, 28.6, 158.6, 0)"),
                   {++id, ++numero, 1 + i % std::max<qint64>(produttori, 1)});
    tx.commit();
}

} // namespace

// The order of the measures matters: the preparation is timed while the lots are still unmarked,
// then storing marks lots and adds invoices, and the archive is opened last, with those invoices
// in it. Any exception on the way ends the run with exit code 2.
int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    // atoi gives 0 for text that is not a number, so a first argument such as "prepara" would be
    // taken as zero lots.
    const int lotti = argc > 1 ? std::atoi(argv[1]) : 50000;
    const QString cartella = argc > 2
                                 ? QString::fromLocal8Bit(argv[2])
                                 : QDir::temp().filePath(QStringLiteral("torchivar_bench_fatture"));
    // Recognised only in third place, so the lots and the folder must both be given before it.
    const bool soloPrepara = argc > 3 && QByteArray(argv[3]) == "prepara";
    try {
        // The callback receives only the database, so the lambda carries in the lot count from
        // which completa works out its target.
        const QString modello = bench::stagioneInCartella(
            cartella, "fatture", lotti, [lotti](db::Database &db) { completa(db, lotti); });
        // Everything below opens and changes this path, which is deleted at the end of the run.
        // The season's own file is not opened here, so later runs can start from it again.
        const QString percorso = bench::copiaDiLavoro(modello);
        auto db = db::Database::open(percorso);
        // Written before parametri.carica, so that the settings loaded from this archive already
        // have the season and the prices of the test.
        db->execute(QStringLiteral("UPDATE \"Parametri\" SET \"CampagnaOlearia\" = '2024/2025', "
                                   "\"PrezzoMolituraOliveA\" = 0.12, \"Prezzo Molenda\" = 4"));
        // Clears mark and link on every lot. The list of free lots further down filters only on
        // the fiscal receipt and relies on this reset for the invoice side.
        db->execute(QStringLiteral("UPDATE \"Movimenti\" SET \"FATTURAMOLITURA\" = 'NO', "
                                   "\"IDFatturaMolitura\" = NULL"));
        // The numbering's registers are there before any step, as in an archive that has
        // stored a numbered document: both sides read them.
        bench::esegui(db->handle(), bench::RegistroNumeri::Crea);
        bench::esegui(db->handle(), bench::RegistroNumeri::CreaChiusi);
        ContestoParametri parametri;
        parametri.carica(*db);
        std::printf(
            "Lotti: %lld, fatture di molitura: %lld\n\n",
            db->scalar(QStringLiteral("SELECT COUNT(*) FROM Movimenti")).toLongLong(),
            db->scalar(QStringLiteral("SELECT COUNT(*) FROM FattureMolitura")).toLongLong());

        // One request serves every round, and the raw side builds its lot selection from it too.
        // The lots are those of November 2024 but the invoice date is in 2025, which is why the
        // raw checks look at dates from '2025-01-01'.
        FatturazioneMoliture::Richiesta r;
        r.dal = QDate(2024, 11, 1);
        r.al = QDate(2024, 11, 30);
        r.dataFattura = QDate(2025, 12, 31);
        r.primoNumero = FatturazioneMoliture::proponiNumero(*db);
        r.prezzi = FatturazioneMoliture::impostazioni(parametri);
        // The same figures written to Parametri above, set again so that the run's prices are
        // fixed whatever impostazioni returns.
        r.prezzi.prezzoOliveA = 0.12;
        r.prezzi.prezzoMolenda = 4;
        r.scelta.riferimenti = 1;

        bench::intestazione("Fatture di molitura");
        const bench::Confronto prepara = bench::confronta(
            "Prepara (un mese)", Volte,
            [&] {
                // The number of invoices prepared is the length of the run of numbers to check,
                // starting from primoNumero, so the check has to come after the preparation.
                const auto p = FatturazioneMoliture::prepara(*db, r);
                FatturazioneMoliture::controllaNumerazione(*db, r.dataFattura, r.primoNumero,
                                                           p.fatture.size());
            },
            [&] {
                // The month's lots alone, put in producer and lot order, then the producers they
                // name, as the step reads them: the step's own statements and values (the codes
                // of the producers paid by receipt, whose lots are left out as read), every
                // column of every row, the lots' fields the run's choices use (intake notes as
                // references, no split by province or supplier).
                std::vector<qint64> aRicevuta;
                {
                    bench::QueryGrezza c(db->handle(),
                                         (QStringLiteral("SELECT p.\"Codice\" FROM "
                                                         "\"Produttori\" p WHERE ") +
                                          CompensoMolitura::aRicevuta(QStringLiteral("p")))
                                             .toUtf8()
                                             .constData());
                    while (c.next())
                        aRicevuta.push_back(c.intero(0));
                    // The query has no ORDER BY, and the binary_search over these codes needs them
                    // ascending.
                    std::sort(aRicevuta.begin(), aRicevuta.end());
                }
                // The selection comes from the program's own builder, so both sides read the lots
                // with the same conditions and a change there reaches the raw side by itself.
                const FatturazioneMoliture::Selezione s =
                    FatturazioneMoliture::selezioneLotti(r, false);
                // Kept in a named variable so that the text behind constData stays valid for as
                // long as the statement is in use.
                const QByteArray sql = s.sql.toUtf8();
                bench::StatementiGrezzi g(db->handle());
                bench::QueryGrezza &q = g.prepara(sql.constData(), s.parametri);
                std::vector<std::vector<QVariant>> righe;
                while (q.next()) {
                    // Column 1 is the lot's producer code. Skipped rows are still stepped over, so
                    // their reading counts in the time, but their columns are not copied.
                    if (!aRicevuta.empty() &&
                        std::binary_search(aRicevuta.begin(), aRicevuta.end(), q.intero(1)))
                        continue;
                    std::vector<QVariant> riga(std::size_t(q.columnCount()));
                    for (int i = 0; i < q.columnCount(); ++i)
                        riga[std::size_t(i)] = q.value(i);
                    righe.push_back(std::move(riga));
                }
                // Positions are sorted instead of the rows, so no row of QVariants has to move.
                std::vector<std::size_t> ordine(righe.size());
                for (std::size_t i = 0; i < ordine.size(); ++i)
                    ordine[i] = i;
                // Producer code first, then lot number. Lots 12 and 5 of producer 3 and lot 9 of
                // producer 1, read in that order, have the keys (3, 12), (3, 5) and (1, 9), so the
                // order becomes 2, 1, 0.
                auto chiave = [&righe](std::size_t i) {
                    return std::make_pair(righe[i][1].toLongLong(), righe[i][0].toLongLong());
                };
                std::sort(ordine.begin(), ordine.end(),
                          [&](std::size_t a, std::size_t b) { return chiave(a) < chiave(b); });
                // With no lots in the period there are no producers to look up, and the registry
                // is not read.
                if (!ordine.empty()) {
                    // The producers they name: the registry read once, the rows of their codes
                    // kept.
                    std::vector<qint64> codici;
                    // The order puts equal producers side by side, so comparing with the last code
                    // is enough to drop repeats: 1, 3, 3 gives 1, 3. The list also comes out
                    // ascending, as the binary_search below requires.
                    for (std::size_t i : ordine)
                        if (codici.empty() || codici.back() != chiave(i).first)
                            codici.push_back(chiave(i).first);
                    bench::QueryGrezza pr(
                        db->handle(),
                        (LettureFattura::selezioneProduttori().toUtf8() + " ORDER BY p.rowid")
                            .constData());
                    // Column 0 is the code used for the match. The other columns are fetched and
                    // dropped, because only the cost of reading them matters here.
                    while (pr.next())
                        if (std::binary_search(codici.begin(), codici.end(), pr.intero(0)))
                            for (int i = 1; i < pr.columnCount(); ++i)
                                pr.value(i);
                }
                bench::QueryGrezza fr(db->handle(), "SELECT * FROM \"InfoFrantoio\" LIMIT 1");
                if (fr.next())
                    for (int i = 0; i < fr.columnCount(); ++i)
                        fr.value(i);
                bench::QueryGrezza u(db->handle(),
                                     "SELECT MAX(\"Data\") FROM \"FattureMolitura\" WHERE \"Data\" "
                                     ">= '2025-01-01'");
                // An aggregate without GROUP BY gives exactly one row, holding NULL when no
                // invoice matches, so a single step is enough.
                u.next();
            });
        // The short run must leave here, before the storing rounds. The connection is released
        // before the file is removed, because Windows does not delete a file that is still open;
        // the full run keeps the same order at its end.
        if (soloPrepara) {
            std::printf("\n");
            bench::entroObiettivo("Prepara", prepara);
            db.reset();
            QFile::remove(percorso);
            return bench::esito();
        }

        // Storing: every round stores 1,000 invoices on 1,000 lots not yet used and charged by
        // no fiscal receipt, so that both sides store every invoice (the program refuses a lot
        // on a receipt, which the raw side would store).
        std::vector<qint64> lottiLiberi;
        {
            // The statement lives in its own block, so this read is over before the storing rounds
            // begin to write.
            db::Statement st = db->query(
                QStringLiteral("SELECT \"NMovimento\" FROM \"Movimenti\" WHERE "
                               "IFNULL(\"IDRicevutaFiscale\", 0) = 0 ORDER BY \"NMovimento\""));
            while (st.next())
                lottiLiberi.push_back(st.value(0).toLongLong());
        }
        // Shared by both sides and never set back, so no lot is used twice. When the list runs
        // out, the loops stop early and a round stores fewer than 1,000 invoices, or none.
        std::size_t prossimo = 0;
        // One counter for both sides, so that a number handed out once is not offered again: the
        // first full round takes 900000 to 900999 and the next goes on from 901000.
        qint32 numero = 900000;
        // Builds the run by hand, one lot per invoice, instead of calling prepara, so the storing
        // is timed without the preparation's reads. It advances both shared counters, so each call
        // gives a different run.
        auto preparazione = [&] {
            FatturazioneMoliture::Preparazione p;
            for (int i = 0; i < FattureLotto && prossimo < lottiLiberi.size(); ++i) {
                FatturazioneMoliture::FatturaPronta f;
                f.fattura.numero = numero++;
                f.fattura.data = QDate(2025, 12, 31);
                f.fattura.produttoreId = 1;
                // 1000 x 0.12 = 120 taxable, with 22% VAT of 26.4 and a total of 146.4: the
                // amounts that the raw insert writes as constants.
                f.fattura.righe[0] = {true, 1000, QStringLiteral("MOLITURA"), 0.12, 22};
                f.lotti = {lottiLiberi[prossimo++]};
                p.fatture.push_back(std::move(f));
            }
            return p;
        };
        const bench::Confronto memorizza = bench::confronta(
            "Memorizza 1.000 fatture", Volte,
            [&] {
                // Built inside the timed function, so the making of the run counts in the
                // program's time.
                FatturazioneMoliture::Preparazione corsa = preparazione();
                FatturazioneMoliture::riserva(*db, corsa);
            },
            [&] {
                // Each statement prepared once for the run, as the database layer keeps them.
                sqlite3 *h = db->handle();
                // IMMEDIATE takes the write lock at the start rather than at the first write, so
                // the reads and writes that follow all run under it.
                bench::esegui(h, "BEGIN IMMEDIATE");
                // The values read are not used: this stands beside the program's check of each
                // lot, and only its cost counts.
                bench::QueryGrezza c(h, "SELECT \"FATTURAMOLITURA\", \"IDRicevutaFiscale\" "
                                        "FROM \"Movimenti\" WHERE \"NMovimento\" = ?");
                bench::StatementiGrezzi g(h);
                const QString dal = QStringLiteral("2025-01-01");
                const QString fattura = QStringLiteral("Fattura");
                const QString varie = QStringLiteral("FATTURA");
                // The 21 values in the order of the placeholders in UltimaDataFamiglia: a live
                // table takes its types, if it has any, then the date; a closed season takes the
                // table name first. None depends on the invoice, so the list is built once per
                // round.
                const QVariantList perData{dal,
                                           QStringLiteral("FattureMolitura"),
                                           dal,
                                           dal,
                                           QStringLiteral("FatturaScaricoSansa"),
                                           dal,
                                           fattura,
                                           QString(),
                                           dal,
                                           QStringLiteral("FattureVenditaOlio"),
                                           fattura,
                                           QString(),
                                           dal,
                                           varie,
                                           dal,
                                           QStringLiteral("DocVarie"),
                                           varie,
                                           dal,
                                           dal,
                                           QStringLiteral("DocVenditaOlive"),
                                           dal};
                // The 31 values for OccupanteFamiglia, in the same pattern as perData but with the
                // number after each date. The number changes with every invoice, so this list is
                // built anew at each call.
                const auto perNumero = [&](qint32 n) {
                    return QVariantList{dal,
                                        n,
                                        QStringLiteral("FattureMolitura"),
                                        dal,
                                        n,
                                        dal,
                                        n,
                                        QStringLiteral("FatturaScaricoSansa"),
                                        dal,
                                        n,
                                        fattura,
                                        QString(),
                                        dal,
                                        n,
                                        QStringLiteral("FattureVenditaOlio"),
                                        fattura,
                                        QString(),
                                        dal,
                                        n,
                                        varie,
                                        dal,
                                        n,
                                        QStringLiteral("DocVarie"),
                                        varie,
                                        dal,
                                        n,
                                        dal,
                                        n,
                                        QStringLiteral("DocVenditaOlive"),
                                        dal,
                                        n};
                };
                // The series 'GREZZO' keeps these registrations apart from those of the program's
                // own series.
                bench::QueryGrezza reg(h, "INSERT INTO \"NumeriDocumento\" (\"Serie\", \"Anno\", "
                                          "\"Numero\") VALUES ('GREZZO', 2025, ?)");
                // ID is left out so that SQLite assigns it; it is read back after the insert to
                // link the lot.
                bench::QueryGrezza ins(
                    h, "INSERT INTO \"FattureMolitura\" (\"NFattura\", \"Data\", "
                       "\"ProduttoreID\", \"Quantita1\", \"Descrizione1\", \"PrezzoU1\", "
                       "\"Aliquota1\", \"TotImponibile\", \"TotIVA\", \"TotDoc\") VALUES (?, "
                       "'2025-12-31', 1, 1000, 'MOLITURA', 0.12, 22, 120, 26.4, 146.4)");
                bench::QueryGrezza m(h, "UPDATE \"Movimenti\" SET \"FATTURAMOLITURA\" = 'SI', "
                                        "\"IDFatturaMolitura\" = ? WHERE \"NMovimento\" = ?");
                for (int i = 0; i < FattureLotto && prossimo < lottiLiberi.size(); ++i) {
                    const qint64 lotto = lottiLiberi[prossimo++];
                    const qint32 n = numero++;
                    // SQLite refuses to bind values to a statement that has been stepped and not
                    // reset, so each reused statement is reset before its binds.
                    c.reset();
                    c.bind(1, lotto);
                    c.next();
                    g.corri(UltimaDataFamiglia, perData);
                    // For a free number no branch yields a row, so all ten are searched: the full
                    // cost of the check.
                    g.corri(OccupanteFamiglia, perNumero(n));
                    // Runs on the same series, year and number that reg inserts next, so it has to
                    // come before that insert.
                    g.corri(bench::RegistroNumeri::Dimentica, {QStringLiteral("GREZZO"), 2025, n});
                    reg.reset();
                    reg.bind(1, n);
                    reg.next();
                    ins.reset();
                    ins.bind(1, n);
                    ins.next();
                    // Read straight after the insert, because another insert on this connection
                    // would replace the value.
                    const qint64 id = sqlite3_last_insert_rowid(h);
                    m.reset();
                    m.bind(1, id);
                    m.bind(2, lotto);
                    m.next();
                    // The number is looked up again after the insert. This time the first branch
                    // finds the new row, dated 2025-12-31, so the search can end there.
                    g.corri(OccupanteFamiglia, perNumero(n));
                }
                bench::esegui(h, "COMMIT");
            });

        const bench::Confronto archivio = bench::confronta(
            "Apri archivio (prima fattura e conteggio)", Volte,
            [&] {
                const auto ids = ArchivioFattureMolitura::elenco(*db);
                // An archive with no invoices has no first element to open.
                if (!ids.empty())
                    ArchivioFattureMolitura::leggi(*db, ids.front());
            },
            [&] {
                bench::QueryGrezza q(db->handle(), "SELECT \"ID\" FROM \"FattureMolitura\" ORDER "
                                                   "BY \"Data\", \"NFattura\"");
                qint64 primo = 0;
                bool uno = false;
                // The loop goes through to the last row, although only the first ID is kept,
                // because the program's side reads the whole list as well.
                while (q.next()) {
                    if (!uno)
                        primo = q.intero(0);
                    uno = true;
                }
                bench::QueryGrezza r1(db->handle(),
                                      "SELECT * FROM \"FattureMolitura\" WHERE \"ID\" = ?");
                r1.bind(1, primo);
                if (r1.next())
                    for (int i = 0; i < r1.columnCount(); ++i)
                        r1.value(i);
                bench::QueryGrezza p(db->handle(),
                                     "SELECT * FROM \"Produttori\" WHERE \"Codice\" = 1");
                p.next();
            });
        std::printf("\n");
        // The verdicts come after all three measures, so the table of times is printed whole
        // before them.
        bench::entroObiettivo("Prepara", prepara);
        // A batch store: within 3x raw, and one second per 1,000 documents.
        bench::entroLimiti("Memorizza", memorizza, 3, FattureLotto);
        bench::entroObiettivo("Archivio", archivio);
        db.reset();
        QFile::remove(percorso);
        return bench::esito();
    } catch (const std::exception &e) {
        std::fprintf(stderr, "Errore: %s\n", e.what());
        return 2;
    }
}
