// Times the olive sale documents and the deferred oil sale invoices on a large season, beside
// raw SQLite doing the reads and writes each step needs: the olive documents window's opening
// on the last of 5,000 ("Documento N di N" and its customer), the preparation of a deferred run
// over a month of sale transport documents (one grouped read, invoices worked out, customers and
// numbers checked), and the store of a run of 1,000 invoices with rows and marks in one
// transaction (rolled back after each round). Targets: within 3x raw, and under 100 ms for the
// two interactive steps.
//
// Usage: bench_vendite_olive [lots] [folder]. Defaults: 50,000 lots, the season kept in the
// system's temporary folder for later runs.
#include "Confronto.h"
#include "RegistroNumeri.h"
#include "SerieGrezza.h"
#include "Stagione.h"

#include "foundation/Formato.h"
#include "foundation/db/Database.h"
#include "trade/DocVenditaOlive.h"
#include "trade/DocumentoVenditaOlio.h"
#include "trade/FattureDifferiteOlio.h"

#include <QCoreApplication>
#include <QDir>
#include <algorithm>
#include <array>
#include <cstdio>
#include <map>
#include <memory>
#include <sqlite3.h>
#include <string>
#include <vector>

namespace {

// Passed to all three comparisons below, so their rounds are counted alike.
constexpr int Volte = 15;

// What this benchmark adds to the season, only where missing: customers 1 to 2,000, 20,000 sale
// transport documents through the season for 50 customers, 1,000 more on one February day for
// customers 1,001 to 2,000, and 5,000 olive sale documents.
void completaVendite(db::Database &db)
{
    // This function runs twice in main, once through stagioneInCartella and once on the opened
    // copy, so each step tests for what is already there and a second pass adds no rows. One
    // transaction covers the tests and the inserts that rest on them.
    db::Transaction tx(db);
    // The recursive list gives the codes 1 to 2,000 and NOT EXISTS drops those already present, so
    // existing customers keep their own data. The inserts below need the whole range: they refer
    // to customers 1 to 50, 1,001 to 2,000 and, for the olives, 1 to 2,000.
    db.execute(QStringLiteral(
        "INSERT INTO \"Clienti Esterni\" (Codice, RagioneS, Citta, Prov, \"Destinazione Merci\") "
        "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 2000) "
        "SELECT i, 'CLIENTE ' || i, 'PERUGIA', 'PG', 'SEDE' FROM n "
        "WHERE NOT EXISTS (SELECT 1 FROM \"Clienti Esterni\" c WHERE c.Codice = n.i)"));
    // Numbers from 700,000 up stand for the documents added here. This one count guards both
    // inserts, so they must stay in the same transaction: if only the first were kept, the next
    // run would skip the second.
    const qint64 ddt = db.scalar(QStringLiteral("SELECT COUNT(*) FROM \"DDT Vendita Olio\" WHERE"
                                                " NDDT >= 700000"))
                           .toLongLong();
    if (ddt == 0) {
        // Each row follows from its counter. For i = 31 the date is 2024-11-01, the customer '32',
        // the oil category 1 and the olive kind 1. The dates run from 2024-10-01 to 2025-01-28, so
        // the November run finds documents of all 50 customers and none falls on the February day
        // used for the 1,000 invoices.
        db.execute(QStringLiteral(
            "INSERT INTO \"DDT Vendita Olio\" (ID, NDDT, Data, IdClienteEsterno, CausaleScarico,"
            " TipoOlio, TipoOlive, Quantita, Fatturato) "
            "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 20000) "
            "SELECT COALESCE((SELECT MAX(ID) FROM \"DDT Vendita Olio\"), 0) + i, 700000 + i,"
            " date('2024-10-01', '+' || (i % 120) || ' days'), CAST(1 + i % 50 AS TEXT), 'CE',"
            " i % 6, i % 2, 300, 0 FROM n"));
        // One document per customer, all on 2025-02-20, so grouping by customer gives 1,000
        // invoices of one row each. Both sides of the store comparison stop if they don't get
        // exactly that number. MAX(ID) needs no fallback for an empty table because the insert
        // above has just filled it.
        db.execute(QStringLiteral(
            "INSERT INTO \"DDT Vendita Olio\" (ID, NDDT, Data, IdClienteEsterno, CausaleScarico,"
            " TipoOlio, TipoOlive, Quantita, Fatturato) "
            "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 1000) "
            "SELECT (SELECT MAX(ID) FROM \"DDT Vendita Olio\") + i, 800000 + i, '2025-02-20',"
            " CAST(1000 + i AS TEXT), 'CE', 2, 0, 100, 0 FROM n"));
    }
    // The sale prices an office sets in the settings (Olio page) before invoicing, for each oil
    // category of either olive kind, and the kinds' names, where the season has none.
    for (int t = 0; t < 6; ++t)
        for (const char *lato : {"A", "B"}) {
            // The column name is built already quoted: lato "B" with t = 2 gives "BPrezzoV2". It
            // has to go into the SQL text because a column name can't be bound as a parameter.
            const QString colonna =
                QStringLiteral("\"%1PrezzoV%2\"").arg(QLatin1String(lato)).arg(t);
            // Only a NULL or blank price in the first row by rowid is filled, the row the raw
            // store reads too, so prices already set remain. Both kinds get the same figures, from
            // 6.50 for category 0 to 7.75 for category 5.
            db.execute(QStringLiteral("UPDATE TipoOlio SET %1 = ? WHERE rowid = (SELECT rowid FROM"
                                      " TipoOlio ORDER BY rowid LIMIT 1) AND TRIM(COALESCE(%1,"
                                      " '')) = ''")
                           .arg(colonna),
                       {6.5 + t * 0.25});
        }
    // The raw store copies these two names into the description of each invoice row.
    db.execute(QStringLiteral("UPDATE Parametri SET TipoOliveA = 'PROPRIE' WHERE"
                              " TRIM(COALESCE(TipoOliveA, '')) = ''"));
    db.execute(QStringLiteral("UPDATE Parametri SET TipoOliveB = 'ACQUISTATE' WHERE"
                              " TRIM(COALESCE(TipoOliveB, '')) = ''"));
    const qint64 olive =
        db.scalar(QStringLiteral("SELECT COUNT(*) FROM DocVenditaOlive")).toLongLong();
    // Only the shortfall is added: with 4,990 documents present, ten more. The test can't be
    // dropped in favour of a limit of zero, because the recursive list yields 1 before its limit
    // is looked at and would still insert one row. The amounts agree with each other: 1000 at 0.5
    // is 500, plus 10% is 550.
    if (olive < 5000)
        db.execute(
            QStringLiteral(
                "INSERT INTO DocVenditaOlive (Id, TipoDoc, Numero, Data, Ora, ClienteId,"
                " Quantita, Descrizione, PrezzoUnitario, Aliquota, Note,"
                " TotaleImponibile, TotaleIVA, TotaleDocumento, NumeroColli, AspettoBeni,"
                " DestinazioneMerci, Trasporto, Vettore) "
                "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < ?) "
                "SELECT COALESCE((SELECT MAX(Id) FROM DocVenditaOlive), 0) + i, 'Fattura',"
                " 600000 + i, date('2024-10-01', '+' || (i % 120) || ' days'), '10:00:00',"
                " 1 + i % 2000, 1000, 'OLIVE', 0.5, '10', '', 500, 50, 550, '', '', 'SEDE',"
                " 'MITTENTE', '' FROM n"),
            {5000 - olive});
    tx.commit();
}

// What the numbering of the invoices' series reads and writes.
const char *const ParametriSerie = "SELECT * FROM \"Parametri\" LIMIT 1";
// Compares names without regard to ASCII case. The callers use only whether a value came back:
// null means that the table is absent.
const char *const TabellaChiusi =
    "SELECT name FROM sqlite_master WHERE type = 'table' AND lower(name) = lower(?)";
// Opened inside the raw BEGIN IMMEDIATE, so RELEASE only folds the work into the outer transaction
// and nothing is permanent until COMMIT. The name must be the same in both statements.
const char *const SavepointApri = "SAVEPOINT annidata_1";
const char *const SavepointChiudi = "RELEASE SAVEPOINT annidata_1";
// Ten values are bound for twelve columns, since the document type and IvaInclusa are fixed in the
// text. The caller's list must keep this order.
const char *const InserisciFattura =
    "INSERT INTO FattureVenditaOlio (ID, NFattura, TipoDoc, IDClienteEsterno, Data, "
    "CausaleScarico, Aliq, TotImponibile, TotIVA, TotDoc, TotOlio, IvaInclusa) VALUES (?, ?, "
    "'Fattura', ?, ?, ?, ?, ?, ?, ?, ?, 0)";
// Eleven values are bound and Immediata is fixed at 'NO'. The first is the row's own ID, the
// second the ID of the invoice it belongs to.
const char *const InserisciRiga =
    "INSERT INTO FattureVenditaOlio_Tab (ID, IDFattura, NFattura, Data, Qta, PrezzoU, Aliq, "
    "TipoOlive, TipoOlio, Desc_TipoOlive, Desc_TipoOlio, Immediata) VALUES (?, ?, ?, ?, ?, ?, ?, "
    "?, ?, ?, ?, 'NO')";

} // namespace

// Prepares the season, works on a copy of it, runs the three comparisons in turn and checks the
// limits only once all of them have finished.
int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const int lotti = argc > 1 ? std::atoi(argv[1]) : 50000;
    const QString cartella =
        argc > 2 ? QString::fromLocal8Bit(argv[2])
                 : QDir::temp().filePath(QStringLiteral("torchivar_bench_vendite_olive"));
    try {
        const QString modello =
            bench::stagioneInCartella(cartella, "vendite_olive", lotti, completaVendite);
        const QString percorso = bench::copiaDiLavoro(modello);
        auto db = db::Database::open(percorso);
        // With everything already in place this only repeats the tests; otherwise it fills what
        // the copy lacks.
        completaVendite(*db);
        // Both sides work through this one connection, which db owns. A raw BEGIN therefore can't
        // be issued while a db::Transaction is open, and the handle must not be used after db is
        // gone.
        sqlite3 *h = db->handle();
        std::printf(
            "Documenti vendita olive: %lld, DDT vendita olio: %lld\n\n",
            db->scalar(QStringLiteral("SELECT COUNT(*) FROM DocVenditaOlive")).toLongLong(),
            db->scalar(QStringLiteral("SELECT COUNT(*) FROM \"DDT Vendita Olio\"")).toLongLong());

        bench::intestazione("Vendita olive");
        const auto apertura = bench::confronta(
            "Apertura sull'ultimo documento", Volte,
            [&] {
                // The results of the calls that follow are dropped because only their time
                // matters. The identifier is tested since an empty table would leave nothing to
                // open.
                const auto id = DocVenditaOlive::ultimo(*db);
                if (!id)
                    throw std::runtime_error("nessun documento");
                DocVenditaOlive::posizione(*db, *id);
                DocVenditaOlive::conta(*db);
                auto st =
                    db->query(QStringLiteral("SELECT * FROM DocVenditaOlive WHERE Id = ?"), {*id});
                st.next();
                DocVenditaOlive::cliente(*db, st.value(QStringLiteral("ClienteId")).toLongLong());
            },
            [&] {
                bench::QueryGrezza a(h, "SELECT Id FROM DocVenditaOlive ORDER BY rowid DESC "
                                        "LIMIT 1");
                a.next();
                const qint64 id = a.intero(0);
                // The position is the count of rows up to and including this one in rowid order,
                // so gaps left by deleted rows don't matter: the last of 5,000 documents gives
                // 5,000.
                bench::QueryGrezza b(h, "SELECT COUNT(*) FROM DocVenditaOlive WHERE rowid <= "
                                        "(SELECT rowid FROM DocVenditaOlive WHERE Id = ?)");
                b.bind(1, id);
                b.next();
                bench::QueryGrezza c(h, "SELECT COUNT(*) FROM DocVenditaOlive");
                c.next();
                bench::QueryGrezza d(h, "SELECT * FROM DocVenditaOlive WHERE Id = ?");
                d.bind(1, id);
                d.next();
                bench::QueryGrezza e(h, "SELECT RagioneS, Citta, Cap, Prov, CF, PIVA, "
                                        "\"Destinazione Merci\" FROM \"Clienti Esterni\" WHERE "
                                        "Codice = ?");
                // Read by position: the sixth column of SELECT * is what gets bound as Codice. A
                // change in the table's column order would make this look up something else.
                e.bind(1, d.intero(5));
                e.next();
            });

        bench::intestazione("Fatture differite");
        const FattureDifferiteOlio::Richiesta mese{
            QStringLiteral("01/11/2024"), QStringLiteral("30/11/2024"), QStringLiteral("1"),
            QStringLiteral("30/11/2024")};
        const auto preparazione = bench::confronta(
            "Preparazione di un mese", Volte,
            [&] {
                const auto p = FattureDifferiteOlio::prepara(*db, mese);
                // A run that found no documents would be timed as very fast, so it stops the
                // benchmark instead.
                if (p.fatture.empty())
                    throw std::runtime_error("nessuna fattura");
            },
            [&] {
                // The upper bound is the day after the month's last and is excluded, so a date on
                // 30 November stored with a time of day would still count. The order puts all rows
                // of one customer next to each other, which the loop below depends on.
                bench::QueryGrezza a(h, "SELECT IdClienteEsterno, CausaleScarico, TipoOlive, "
                                        "TipoOlio, SUM(Quantita) FROM \"DDT Vendita Olio\" WHERE "
                                        "Data >= '2024-11-01' AND Data < '2024-12-01' AND "
                                        "COALESCE(Fatturato, 0) = 0 AND CausaleScarico = 'CE' "
                                        "GROUP BY IdClienteEsterno, CausaleScarico, TipoOlive, "
                                        "TipoOlio ORDER BY CAST(IdClienteEsterno AS TEXT), "
                                        "CausaleScarico, TipoOlive, TipoOlio");
                QStringList clienti;
                // Comparing with the last name kept is enough to drop repeats only because the
                // rows arrive sorted by customer.
                while (a.next())
                    if (clienti.isEmpty() || clienti.back() != a.value(0).toString())
                        clienti << a.value(0).toString();
                for (const QString &c : clienti) {
                    bench::QueryGrezza q(h, "SELECT COUNT(*) FROM \"Clienti Esterni\" WHERE "
                                            "Codice = ?");
                    q.bind(1, c.toLongLong());
                    q.next();
                }
                bench::QueryGrezza n(h, "SELECT MAX(NFattura) FROM FattureVenditaOlio WHERE "
                                        "Data >= '2024-01-01'");
                n.next();
            });

        // The day on which completaVendite places one document for each of customers 1,001 to
        // 2,000.
        const FattureDifferiteOlio::Richiesta mille{
            QStringLiteral("20/02/2025"), QStringLiteral("20/02/2025"), QStringLiteral("1"),
            QStringLiteral("20/02/2025")};
        // Created before any round because the highest rowid is read from it below and the undo
        // deletes from it, and both need the table to exist. It must stay an ordinary rowid table
        // for the same reason. The primary key admits a number once per series and year, with keys
        // differing only in case counted as the same series.
        bench::esegui(h, "CREATE TABLE IF NOT EXISTS \"NumeriDocumento\" (\"Serie\" VARCHAR(60) "
                         "NOT NULL COLLATE NOCASE, \"Anno\" INTEGER NOT NULL, \"Numero\" INTEGER "
                         "NOT NULL, PRIMARY KEY (\"Serie\", \"Anno\", \"Numero\"))");
        // The invoices' series as the season declares it: the numbering registers them under
        // its key and the year of the series' start, counting the invoice rows and the closed
        // seasons' numbers dated from that start.
        const QString chiave = FattureDifferiteOlio::serie(*db).chiave;
        const QString inizio = QStringLiteral("2024-01-01");
        const qint64 annoSerie = 2024;
        const QString tipo = QStringLiteral("Fattura");
        const QString nessunTipo = QString();
        // The same day as in the request above, in the form the table stores. Together with the
        // following day, which is excluded, it bounds the grouped read, the marking and the undo;
        // if they covered different days, a round could leave marks behind for the next.
        const QString giorno = QStringLiteral("2025-02-20");
        const QString giornoDopo = QStringLiteral("2025-02-21");
        bench::StatementiGrezzi grezzo(h);
        // The tables the invoices' numbers are checked in: every invoice of the family when
        // one counter numbers it, else the oil sale invoices alone.
        const QVariant unico =
            db->scalar(QStringLiteral("SELECT \"NumeratoreUnico\" FROM \"Parametri\" LIMIT 1"));
        // True for "SI" in any case, with or without spaces around it, and for any non-zero
        // number. NULL, blank and "NO" convert to 0 and give false.
        const bool famiglia =
            unico.toString().trimmed().toUpper() == QLatin1String("SI") || unico.toLongLong() != 0;
        std::vector<bench::TabellaSerie> tabelleSerie;
        if (famiglia)
            tabelleSerie = {{"FattureMolitura", "NFattura", "Data", {}},
                            {"FatturaScaricoSansa", "NFattura", "Data", {}},
                            {"FattureVenditaOlio", "NFattura", "Data", {tipo, nessunTipo}},
                            {"DocVarie", "NDoc", "DataDoc", {QStringLiteral("FATTURA")}},
                            {"DocVenditaOlive", "Numero", "Data", {}}};
        else
            tabelleSerie = {{"FattureVenditaOlio", "NFattura", "Data", {tipo, nessunTipo}}};
        bench::SerieGrezza serie(grezzo, tabelleSerie, inizio);
        // Each round commits, as the office's store does; its invoices, rows, registrations and
        // the marks on the transport documents are undone untimed before the next round, so
        // that every round invoices the same documents.
        const auto massimo = [&](const char *nome) {
            return db
                ->scalar(QStringLiteral("SELECT COALESCE(MAX(rowid), 0) FROM ") +
                         QLatin1String(nome))
                .toLongLong();
        };
        // These three marks must be read before the first round: the undo treats every row above
        // them as a round's work, and rows written earlier than the reading would never be
        // removed.
        const qint64 fatturePrima = massimo("FattureVenditaOlio");
        const qint64 righePrima = massimo("FattureVenditaOlio_Tab");
        const qint64 numeriPrima = massimo("NumeriDocumento");
        // Shared by both sides, so it can't rely on identifiers kept by either. It deletes above
        // the starting marks and clears every 'CE' document of the day, which fits because
        // completaVendite inserts them all as not invoiced. It opens its own transaction, so the
        // round's must be closed by then.
        auto ripristina = [&] {
            db::Transaction tx(*db);
            db->execute(QStringLiteral("DELETE FROM FattureVenditaOlio WHERE rowid > ?"),
                        {fatturePrima});
            db->execute(QStringLiteral("DELETE FROM FattureVenditaOlio_Tab WHERE rowid > ?"),
                        {righePrima});
            db->execute(QStringLiteral("DELETE FROM NumeriDocumento WHERE rowid > ?"),
                        {numeriPrima});
            db->execute(QStringLiteral("UPDATE \"DDT Vendita Olio\" SET Fatturato = 0, IDFattura "
                                       "= NULL WHERE Data >= ? AND Data < ? AND CausaleScarico = "
                                       "'CE'"),
                        {giorno, giornoDopo});
            tx.commit();
        };
        const auto corsa = bench::confronta(
            "Memorizza 1.000 fatture", Volte,
            [&] {
                const auto e = FattureDifferiteOlio::memorizza(*db, mille, 1);
                // Success alone isn't enough: with fewer invoices than the raw side's 1,000 the
                // two times would not measure the same work.
                if (!e.salvato || e.ids.size() != 1000)
                    throw std::runtime_error(e.messaggio.toStdString());
            },
            [&] {
                // The same reads and writes as the store: the plan read again inside the
                // transaction with its customers checked, the identifiers' highest values, then
                // per invoice the series' last date, its number checked (moved past the
                // series' highest when taken), registered, the invoice, its rows and the marks
                // written and the number checked again.
                bench::esegui(h, "BEGIN IMMEDIATE");
                // A savepoint inside the transaction just opened. BEGIN IMMEDIATE has already
                // taken the write lock, so no other connection can change the documents or the
                // highest numbers between the reads below and the writes.
                grezzo.corri(SavepointApri);
                double aliquota = 0;
                QString olive[2];
                {
                    bench::QueryGrezza &q = grezzo.prepara("SELECT \"Iva Olio\", TipoOliveA, "
                                                           "TipoOliveB FROM Parametri ORDER BY "
                                                           "rowid LIMIT 1");
                    if (q.next()) {
                        // Text that can't be read as a number gives a rate of 0, as does a missing
                        // Parametri row.
                        aliquota = Formato::leggiNumero(q.value(0).toString()).value_or(0);
                        olive[0] = q.value(1).toString();
                        olive[1] = q.value(2).toString();
                    }
                }
                // Indexed by olive kind, then by oil category. Prices stay 0 and names empty if
                // TipoOlio has no row.
                double prezzi[2][6] = {};
                QString tipi[6];
                {
                    bench::QueryGrezza &q =
                        grezzo.prepara("SELECT * FROM TipoOlio ORDER BY rowid LIMIT 1");
                    // Looks the column up by name, ignoring case, so the order of the columns in
                    // TipoOlio doesn't matter. A missing column stops the run rather than passing
                    // for a price of 0.
                    auto colonna = [&](const QString &nome) {
                        for (int c = 0; c < q.columnCount(); ++c)
                            if (nome.compare(QString::fromUtf8(sqlite3_column_name(q.handle(), c)),
                                             Qt::CaseInsensitive) == 0)
                                return c;
                        throw std::runtime_error("campo mancante");
                    };
                    if (q.next())
                        for (int t = 0; t < 6; ++t) {
                            const QString n = QString::number(t);
                            prezzi[0][t] =
                                q.value(colonna(QStringLiteral("APrezzoV") + n)).toDouble();
                            prezzi[1][t] =
                                q.value(colonna(QStringLiteral("BPrezzoV") + n)).toDouble();
                            tipi[t] = q.value(colonna(QStringLiteral("TipoOlio") + n)).toString();
                        }
                }
                // One invoice to be written. Each entry of righe holds, in this order, the olive
                // kind, the oil category and the summed quantity.
                struct Gruppo
                {
                    QString cliente, causale;
                    std::vector<std::array<QVariant, 3>> righe;
                };
                std::vector<Gruppo> gruppi;
                {
                    bench::QueryGrezza &q = grezzo.prepara(
                        "SELECT IdClienteEsterno, CausaleScarico, TipoOlive, TipoOlio, "
                        "SUM(Quantita) FROM \"DDT Vendita Olio\" WHERE Data >= ? AND Data < ? AND "
                        "COALESCE(Fatturato, 0) = 0 AND CausaleScarico = 'CE' GROUP BY "
                        "IdClienteEsterno, CausaleScarico, TipoOlive, TipoOlio ORDER BY "
                        "CAST(IdClienteEsterno AS TEXT), CausaleScarico, TipoOlive, TipoOlio",
                        {giorno, giornoDopo});
                    // A new group starts when the customer changes, which works because the query
                    // sorts by customer. The causale can be taken from the group's first row since
                    // the query lets only 'CE' through.
                    while (q.next()) {
                        const QString cliente = q.value(0).toString();
                        if (gruppi.empty() || gruppi.back().cliente != cliente)
                            gruppi.push_back({cliente, q.value(1).toString(), {}});
                        gruppi.back().righe.push_back({q.value(2), q.value(3), q.value(4)});
                    }
                }
                if (gruppi.size() != 1000)
                    throw std::runtime_error("fatture grezze non 1.000");
                // Exactly one match is required, so a missing code and a repeated one both stop
                // the run.
                for (const Gruppo &g : gruppi)
                    if (grezzo
                            .corri("SELECT COUNT(*) FROM \"Clienti Esterni\" WHERE Codice = ?",
                                   {g.cliente.toLongLong()})
                            .toLongLong() != 1)
                        throw std::runtime_error("cliente mancante");
                // Several reads from here on have their results dropped. They stand for reads the
                // store makes, and removing one would make the raw side lighter and the 3x limit
                // harder to meet.
                grezzo.corri(ParametriSerie);
                grezzo.corri(ParametriSerie);
                serie.ultimaData(
                    !grezzo.corri(TabellaChiusi, {QStringLiteral("NumeriDocumentoChiusi")})
                         .isNull());
                // MAX is NULL on an empty table and converts to 0, so the first identifier is then
                // 1. With a highest ID of 240 the invoices get 241 to 1,240. One reading is enough
                // because the write lock is held.
                const qint64 base =
                    grezzo.corri("SELECT MAX(ID) FROM FattureVenditaOlio").toLongLong() + 1;
                grezzo.corri("SELECT MAX(IDFattura) FROM FattureVenditaOlio_Tab");
                grezzo.corri("SELECT MAX(IDFattura) FROM \"DDT Vendita Olio\"");
                grezzo.corri(ParametriSerie);
                grezzo.corri(bench::RegistroNumeri::Crea);
                grezzo.corri(bench::RegistroNumeri::CreaChiusi);
                grezzo.corri(ParametriSerie);
                // Asked again after the two Crea statements, and this time kept: the numbering
                // calls inside the loop all use this answer.
                const bool chiusi =
                    !grezzo.corri(TabellaChiusi, {QStringLiteral("NumeriDocumentoChiusi")})
                         .isNull();
                // More than a test: when the number is free it also runs Dimentica for it, before
                // the caller registers the same key, year and number.
                auto occupato = [&](qint64 n) {
                    if (serie.occupato(chiusi, n))
                        return true;
                    grezzo.corri(bench::RegistroNumeri::Dimentica, {chiave, annoSerie, n});
                    return false;
                };
                // The number after the series' highest: read once, then moved on by each
                // number stored.
                qint64 oltre = 0;
                for (std::size_t i = 0; i < gruppi.size(); ++i) {
                    const Gruppo &g = gruppi[i];
                    serie.ultimaData(chiusi);
                    // The run asks for numbers from 1 up, one per invoice, and keeps each one that
                    // is free.
                    qint64 numero = qint64(i) + 1;
                    if (occupato(numero)) {
                        if (oltre == 0)
                            oltre = serie.massimo(chiusi) + 1;
                        // Suppose 1 to 40 are taken. The first invoice wants 1, finds oltre at 41
                        // and gets 41; the second wants 2 and gets 42; the fortieth gets 80. The
                        // forty-first wants 41, by now used in this same run, and gets 81. The
                        // loop steps over any number still found taken.
                        qint64 libero = std::max(oltre, numero + 1);
                        while (occupato(libero))
                            ++libero;
                        numero = libero;
                    }
                    const qint64 id = base + qint64(i);
                    grezzo.corri(bench::RegistroNumeri::Registra, {chiave, annoSerie, numero});
                    std::vector<DocumentoVenditaOlio::Riga> importi;
                    for (const auto &r : g.righe) {
                        DocumentoVenditaOlio::Riga x;
                        x.qta = r[2].toDouble();
                        // Kind 0 takes the A prices and any other kind the B prices, while the
                        // remainder brings a category above 5 back within the six columns. Kind 0
                        // and category 2 read APrezzoV2.
                        x.prezzoU = prezzi[r[0].toLongLong() == 0 ? 0 : 1][r[1].toLongLong() % 6];
                        importi.push_back(x);
                    }
                    // Uses the program's own totals routine rather than a copy of its arithmetic.
                    // The entries of importi follow the order of g.righe, and the row loop below
                    // relies on that when it uses the same index for both.
                    const auto t = DocumentoVenditaOlio::calcolaTotali(importi, aliquota, false);
                    grezzo.corri(InserisciFattura,
                                 {id, numero, g.cliente, giorno, g.causale, aliquota, t.imponibile,
                                  t.iva, t.documento, t.olio});
                    for (std::size_t k = 0; k < g.righe.size(); ++k) {
                        const auto &r = g.righe[k];
                        const qint64 olio = r[1].toLongLong() % 6;
                        // The highest row ID is read afresh for each row, before its insert runs,
                        // so the row written just before is counted. An empty table gives 1.
                        grezzo.corri(InserisciRiga,
                                     {grezzo.corri("SELECT MAX(\"ID\") FROM "
                                                   "\"FattureVenditaOlio_Tab\"")
                                              .toLongLong() +
                                          1,
                                      id, numero, giorno, importi[k].qta, importi[k].prezzoU,
                                      aliquota, r[0].toLongLong(), olio,
                                      olive[r[0].toLongLong() == 0 ? 0 : 1], tipi[olio]});
                    }
                    // Repeats the conditions of the grouped read, so that the documents marked are
                    // the ones whose quantities were summed into this invoice. IS also matches a
                    // NULL customer, which = never would.
                    grezzo.corri("UPDATE \"DDT Vendita Olio\" SET Fatturato = 1, IDFattura = ? "
                                 "WHERE Data >= ? AND Data < ? AND COALESCE(Fatturato, 0) = 0 AND "
                                 "CausaleScarico = 'CE' AND IdClienteEsterno IS ?",
                                 {id, giorno, giornoDopo, g.cliente});
                    // The invoice has been written, so its number must now be found. This asks
                    // serie directly, because the lambda above would run Dimentica on the number
                    // just registered if the answer were no.
                    if (!serie.occupato(chiusi, numero))
                        throw std::runtime_error("fattura non scritta");
                    // Left alone while oltre is 0, meaning the highest number hasn't been needed
                    // yet. After that it stays above each number stored, so the next search
                    // needn't start over.
                    if (oltre != 0)
                        oltre = std::max(oltre, numero + 1);
                }
                grezzo.corri(SavepointChiudi);
                bench::esegui(h, "COMMIT");
            },
            ripristina);
        // Leaves the tables as they were before the first round. If nothing remains to undo, the
        // deletes match no rows.
        ripristina();

        bench::entroObiettivo("Apertura vendita olive", apertura);
        bench::entroObiettivo("Preparazione fatture differite", preparazione);
        // A batch store: within 3x raw, and one second per 1,000 documents.
        bench::entroLimiti("Memorizza 1.000 fatture", corsa, 3, 1000);
        return bench::esito();
    } catch (const std::exception &e) {
        // Any failed check above, such as an empty run or a raw plan of other than 1,000 invoices,
        // ends here with exit code 2.
        std::fprintf(stderr, "%s\n", e.what());
        return 2;
    }
}
