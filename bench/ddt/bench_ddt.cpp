// Times the oil withdrawal documents on a large season, beside raw SQLite doing the reads and
// writes each step needs: the window's preparation for a producer (number proposal and the
// lots holding custody oil), the save of a three-lot document with its numbering check, the
// archive's opening (documents in date order and their count), the list view's count and
// total, a month's deferred selection with its print records, and the date and number changes
// of a three-lot document. Targets: each within 3x raw and under 100 ms.
//
// Usage: bench_ddt [lots] [folder]. Defaults: 50,000 lots, the season kept in the system's
// temporary folder for later runs.
#include "Confronto.h"
#include "Stagione.h"

#include "foundation/FUNZIONI.h"
#include "foundation/Formato.h"
#include "foundation/db/Database.h"
#include "movements/ArchivioDDTScarico.h"
#include "movements/DDTRitiro.h"
#include "movements/SalvataggioDDT.h"
#include "movements/StampaDDTScarico.h"
#include "movements/StampaDifferitaDDT.h"
#include "printing/DocumentoStampa.h"

#include <QCoreApplication>
#include <QDate>
#include <QDir>
#include <algorithm>
#include <cstdio>
#include <sqlite3.h>

namespace {

// Rounds asked of each comparison in main. The deferred print is the exception: it goes over a
// whole month of documents at each call and asks for 5.
constexpr int Volte = 15;
// Outside the range of producers completa gives its documents (1 to 5000), so none of those belong
// to him. The raw statements spell 990001 out in their SQL text: a change here must be made there
// too, or the two sides would work on different lots.
constexpr qint64 Produttore = 990001;

// Three milled lots of one producer with plenty of custody oil, so that every save draws from
// all three. Their oil lies in a tank of their own, which also holds some of the mill's oil, and
// the receipt a save makes for the current lot puts its custody there: the tank checks of every
// save find the oil at any size of season (the generated tanks may be drawn down to nothing by
// the season's own withdrawals). Returns the tank.
qint32 lottiDelProduttore(db::Database &db)
{
    // The new lots, weighings and tank are numbered on from the highest in use. MAX over an empty
    // table gives NULL, which converts to 0, so numbering would then start from 1.
    const qint64 n =
        db.scalar(QStringLiteral("SELECT MAX(NMovimento) FROM Movimenti")).toLongLong();
    const qint64 p =
        db.scalar(QStringLiteral("SELECT MAX(\"Numero Pesata\") FROM Movimenti")).toLongLong();
    const qint32 postura =
        qint32(db.scalar(QStringLiteral("SELECT MAX(ID) FROM Posture")).toLongLong() + 1);
    // The oil type is copied from tank 1 by an INSERT ... SELECT, so tank 1 must exist: without it
    // the statement inserts no row and raises no error, and the three lots would name a tank that
    // is not there.
    db.execute(
        QStringLiteral("INSERT INTO Posture (ID, Descrizione, Capacita, IDTipoOlio, TipoOlio, "
                       "EsistenzaI, IDOrigine, Confezionato, MF, PSF, bio, TrasmessaSian, "
                       "CapacitaResidua, Giacenza, Carico) SELECT ?, 'SILOS DEI RITIRI', "
                       "400000, IDTipoOlio, TipoOlio, 1000, 0, 0, 0, 0, 0, 0, 400000, 0, 0 "
                       "FROM Posture WHERE ID = 1"),
        {postura});
    // Each lot starts with 100,000 kg in custody and a save takes 1 kg from each, so the rounds
    // cannot run them dry. The milling dates, 1 to 3 November 2024, differ so that ordering by
    // date gives one fixed order.
    for (int i = 1; i <= 3; ++i)
        db.execute(QStringLiteral("INSERT INTO Movimenti (NMovimento, ClienteID, Stato, TipoOlio, "
                                  "CDEPOSITO, \"Kg Olive\", \"Data Molitura\", \"Numero Pesata\", "
                                  "IDPostura) VALUES (?, ?, 'MOLITO', 0, 100000, 5000, ?, ?, ?)"),
                   {n + i, Produttore, QDate(2024, 11, i), p + i, postura});
    return postura;
}

// The raw side of a save, in one transaction: next ID, number lookup, document row, then for each
// lot a read, an unloading row of 1 kg and 1 kg less in custody. The document's OLIO is written as
// 3, so `lotti` must hold three lots for the total to agree with its rows. Each statement sits in
// a block of its own and is destroyed before the COMMIT.
void salvaGrezzo(sqlite3 *h, const std::vector<qint64> &lotti, int numero)
{
    bench::esegui(h, "BEGIN IMMEDIATE");
    qint64 id = 1;
    {
        bench::QueryGrezza q(h, "SELECT MAX(ID) FROM DDTSCARICO");
        if (q.next())
            id = q.intero(0) + 1;
    }
    {
        // Only the cost of the lookup counts here, and its answer is dropped. Main passes 999999
        // at every round, so from the second raw save on the number is found and the document is
        // written all the same.
        bench::QueryGrezza q(h, "SELECT 1 FROM DDTSCARICO WHERE NDDT = ? AND Data >= "
                                "'2025-01-01' LIMIT 1");
        q.bind(1, numero);
        q.next();
    }
    {
        bench::QueryGrezza q(h, "INSERT INTO DDTSCARICO (ID, NDDT, Data, IDPRODUTTORE, OLIO) "
                                "VALUES (?, ?, '2025-01-31', '990001', 3)");
        q.bind(1, id);
        q.bind(2, numero);
        q.next();
    }
    for (qint64 l : lotti) {
        {
            bench::QueryGrezza q(h, "SELECT CDEPOSITO, OlioRitirato, \"Kg Olive\" FROM Movimenti "
                                    "WHERE NMovimento = ?");
            q.bind(1, l);
            q.next();
        }
        {
            bench::QueryGrezza q(h,
                                 "INSERT INTO Movimenti_Scarico (NMovimento, Olio, NDDT, "
                                 "DocumentoID, DataScarico) VALUES (?, 1, ?, ?, '2025-01-31')");
            q.bind(1, l);
            q.bind(2, numero);
            q.bind(3, id);
            q.next();
        }
        bench::QueryGrezza q(h, "UPDATE Movimenti SET CDEPOSITO = CDEPOSITO - 1 "
                                "WHERE NMovimento = ?");
        q.bind(1, l);
        q.next();
    }
    bench::esegui(h, "COMMIT");
}

// The withdrawal documents topped up to 30,000 with 45,000 unloading rows at 50,000 lots (in
// proportion at other scales): each added document takes two rows, a few of them three, from
// lots spread over the season, numbered on after every number already used.
void completa(db::Database &db, int lotti)
{
    // The long long constants keep the products out of 32-bit arithmetic: 45,000 x 50,000 is
    // 2,250,000,000, already past the largest int. With 10,000 lots the targets come to 6,000
    // documents and 9,000 rows.
    const qint64 documenti = 30000LL * lotti / 50000;
    const qint64 righe = 45000LL * lotti / 50000;
    // One transaction around all the inserts: outside it SQLite would commit each statement on its
    // own, which is far slower over tens of thousands of rows. The lots' custody is left as it
    // was; only documents and unloading rows are added.
    db::Transaction tx(db);
    const qint64 presenti =
        db.scalar(QStringLiteral("SELECT COUNT(*) FROM DDTSCARICO")).toLongLong();
    qint64 righePresenti =
        db.scalar(QStringLiteral("SELECT COUNT(*) FROM Movimenti_Scarico")).toLongLong();
    qint64 id =
        db.scalar(QStringLiteral("SELECT COALESCE(MAX(ID), 0) FROM DDTSCARICO")).toLongLong();
    qint64 numero =
        db.scalar(QStringLiteral("SELECT COALESCE(MAX(NDDT), 0) FROM DDTSCARICO")).toLongLong();
    const QDate inizio(2024, 10, 1);
    // Starting from the count already present makes this a top-up: a season that has enough
    // documents gets none. The dates cycle over 120 days, from 1 October 2024 to 28 January 2025,
    // and the producers over 1 to 5000.
    for (qint64 i = presenti; i < documenti; ++i) {
        const QString data = inizio.addDays(int(i % 120)).toString(Qt::ISODate);
        const qint64 produttore = 1 + i % 5000;
        ++id;
        ++numero;
        // Three rows while the rows still missing outnumber two for each document left.
        const qint64 restanti = documenti - i;
        // With 4 documents left and 9 rows missing, 9 > 8 gives three rows; then 3 documents and 6
        // rows are left, 6 > 6 is false, and the rest take two each, ending exactly on the target.
        // A document never gets fewer than two, so the target can be passed if the season already
        // had many rows.
        const int quante = righe - righePresenti > 2 * restanti ? 3 : 2;
        db.execute(QStringLiteral("INSERT INTO DDTSCARICO (NDDT, Data, IDPRODUTTORE, DESTINAZIONE, "
                                  "\"Tipo Olio\", OLIO, CAUSALE, ID) VALUES (?, ?, ?, 'SEDE DEL "
                                  "DESTINATARIO', 'OLIO EXTRAVERGINE DI OLIVA', ?, 'RESTITUZIONE "
                                  "OLIO DA MOLITURA', ?)"),
                   {numero, data, QString::number(produttore), 20.0 * quante, id});
        // Consecutive values of r give a document different lots: document i = 10 with three rows
        // takes lots 31, 32 and 33. The step of 3 for each document keeps neighbours apart until
        // the remainder wraps round to lot 1. Each row carries 20 kg, which is why the document's
        // OLIO is 20 times its rows.
        for (int r = 0; r < quante; ++r)
            db.execute(QStringLiteral("INSERT INTO Movimenti_Scarico (NMovimento, Olio, NDDT, Ora, "
                                      "DocumentoID, DataScarico, TipoDocumento) VALUES (?, 20, ?, "
                                      "'10:00:00', ?, ?, 'DDT')"),
                       {1 + (i * 3 + r) % lotti, numero, id, data});
        righePresenti += quante;
    }
    tx.commit();
}

// A document and its rows as the archive's corrections read them, on the raw API.
struct RigaGrezza
{
    // The corrections update a row by this key and not by its lot, so two rows of one document on
    // the same lot would still be told apart.
    qint64 rowid = 0;
    qint64 nMovimento = 0;
    double olio = 0;
};
struct DocumentoGrezzo
{
    qint64 id = 0;
    qint64 numero = 0;
    QByteArray data;
    double olio = 0;
    std::vector<RigaGrezza> righe;
};

// Reads the document by rowid, then its rows by the document's ID. The three raw corrections call
// it after their BEGIN IMMEDIATE, so what it returns cannot be changed by another connection
// before they write.
DocumentoGrezzo leggiGrezzo(sqlite3 *h, qint64 rowid)
{
    DocumentoGrezzo d;
    bench::QueryGrezza t(h, "SELECT rowid, ID, NDDT, Data, OLIO, IDPRODUTTORE FROM DDTSCARICO "
                            "WHERE rowid = ?");
    t.bind(1, rowid);
    // The exception leaves the caller's transaction open. Main ends the run on it, and since
    // SQLite keeps nothing that was not committed, no half-made correction stays in the file.
    if (!t.next())
        throw std::runtime_error("document not found");
    d.id = t.intero(1);
    d.numero = t.intero(2);
    d.data = t.value(3).toString().toUtf8();
    d.olio = t.value(4).toDouble();
    // A row marked 'DDT' belongs by DocumentoID alone; one with a null or blank type must also
    // carry the document's number. For document ID 12 numbered 7, a blank row with DocumentoID 12
    // and NDDT 8 is left out. The rows salvaGrezzo writes have no type given and come in by the
    // second way.
    bench::QueryGrezza r(h,
                         "SELECT s.rowid, s.NMovimento, s.Olio, s.Olive, s.NDDT, "
                         "s.DocumentoID, s.DataScarico, s.Ora, s.RITIROIMMEDIATO, "
                         "s.QualitaOliveID, s.TipoDocumento FROM Movimenti_Scarico s WHERE "
                         "s.DocumentoID = ? AND (s.TipoDocumento = 'DDT' OR "
                         "(COALESCE(s.TipoDocumento, '') = '' AND s.NDDT = ?)) ORDER BY s.rowid");
    r.bind(1, d.id);
    r.bind(2, d.numero);
    while (r.next()) {
        // Columns 0 to 2 are read just below. The others are converted and dropped, so that the
        // raw time includes reading the whole row and not only the three fields kept.
        for (int i = 3; i < r.columnCount(); ++i)
            r.value(i);
        d.righe.push_back({r.intero(0), r.intero(1), r.value(2).toDouble()});
    }
    return d;
}

// Binds text at a position counted from 1, with its length in bytes. SQLITE_TRANSIENT makes SQLite
// take its own copy at once, so the caller's array may change or go away before the statement
// runs.
void legaTesto(bench::QueryGrezza &q, int i, const QByteArray &testo)
{
    sqlite3_bind_text(q.handle(), i, testo.constData(), int(testo.size()), SQLITE_TRANSIENT);
}

// The date change done raw: the rows, their lots and the document, in one transaction.
void cambiaDataGrezzo(sqlite3 *h, qint64 rowid, const QByteArray &data)
{
    // IMMEDIATE takes the write lock before the document is read. A plain BEGIN would take it only
    // at the first UPDATE, leaving room for another connection to write between the read and the
    // change.
    bench::esegui(h, "BEGIN IMMEDIATE");
    const DocumentoGrezzo d = leggiGrezzo(h, rowid);
    bench::QueryGrezza riga(h, "UPDATE Movimenti_Scarico SET DataScarico = ? WHERE rowid = ?");
    // The condition on NDDTSCARICO touches a lot only while it still names this document. A lot
    // that names another one keeps its date: the UPDATE then matches no row, which is not an
    // error.
    bench::QueryGrezza lotto(h, "UPDATE Movimenti SET \"Data Scarico\" = ? WHERE NMovimento = ? "
                                "AND NDDTSCARICO = ?");
    for (const RigaGrezza &r : d.righe) {
        // Both statements are prepared once and run for each row. SQLite refuses new bindings on a
        // statement that has been stepped until it is reset, so the reset has to come before the
        // binds.
        riga.reset();
        legaTesto(riga, 1, data);
        riga.bind(2, r.rowid);
        riga.next();
        lotto.reset();
        legaTesto(lotto, 1, data);
        lotto.bind(2, r.nMovimento);
        lotto.bind(3, d.numero);
        lotto.next();
    }
    bench::QueryGrezza documento(h, "UPDATE DDTSCARICO SET Data = ? WHERE rowid = ?");
    legaTesto(documento, 1, data);
    documento.bind(2, rowid);
    documento.next();
    bench::esegui(h, "COMMIT");
}

// The number change done raw: the number checked free, then the rows, their lots and the
// document, in one transaction.
void cambiaNumeroGrezzo(sqlite3 *h, qint64 rowid, qint64 numero)
{
    bench::esegui(h, "BEGIN IMMEDIATE");
    // Read before any write, because the old number is needed twice: to find the rows with a blank
    // type, which match on it, and to recognise the lots that still name this document.
    const DocumentoGrezzo d = leggiGrezzo(h, rowid);
    // The date floor leaves out the documents of earlier years, so the same number used in 2024
    // does not count. The answer is not acted on: the caller has to pass a number that is free.
    bench::QueryGrezza libero(h, "SELECT 1 FROM DDTSCARICO WHERE NDDT = ? AND Data >= "
                                 "'2025-01-01' LIMIT 1");
    libero.bind(1, numero);
    libero.next();
    bench::QueryGrezza riga(h, "UPDATE Movimenti_Scarico SET NDDT = ? WHERE rowid = ?");
    bench::QueryGrezza lotto(h, "UPDATE Movimenti SET NDDTSCARICO = ? WHERE NMovimento = ? AND "
                                "NDDTSCARICO = ?");
    for (const RigaGrezza &r : d.righe) {
        riga.reset();
        riga.bind(1, numero);
        riga.bind(2, r.rowid);
        riga.next();
        lotto.reset();
        lotto.bind(1, numero);
        lotto.bind(2, r.nMovimento);
        // The old number goes in the condition and the new one in the SET. With the new number
        // here no lot would match, and the lots would go on naming the number the document had
        // before.
        lotto.bind(3, d.numero);
        lotto.next();
    }
    bench::QueryGrezza documento(h, "UPDATE DDTSCARICO SET NDDT = ? WHERE rowid = ?");
    documento.bind(1, numero);
    documento.bind(2, rowid);
    documento.next();
    bench::esegui(h, "COMMIT");
}

// The quantity raised raw by one kilogram: drawn from the document's first lot with custody
// left, its row and the lot moved, the document's total written.
void aumentaQuantitaGrezzo(sqlite3 *h, qint64 rowid, double nuova)
{
    bench::esegui(h, "BEGIN IMMEDIATE");
    const DocumentoGrezzo d = leggiGrezzo(h, rowid);
    bench::QueryGrezza custodia(h, "SELECT NMovimento, CDEPOSITO FROM Movimenti WHERE "
                                   "NMovimento = ?");
    qint64 scelto = 0;
    // The test on `scelto` comes last, so the custody of every lot is read even after one is
    // chosen, while the first with at least 1 kg is kept. Some lot must have that much, as main's
    // do: with `scelto` left at 0 the loop below moves nothing.
    for (const RigaGrezza &r : d.righe) {
        custodia.reset();
        custodia.bind(1, r.nMovimento);
        if (custodia.next() && custodia.value(1).toDouble() >= 1 && !scelto)
            scelto = r.nMovimento;
    }
    // For example, with a stored total of 64 and a new one of 65 the difference is 1: a row of 62
    // becomes 63, and its lot loses 1 kg of custody and gains 1 kg withdrawn. The document's total
    // thus stays the sum of its rows.
    const double differenza = nuova - d.olio;
    for (const RigaGrezza &r : d.righe) {
        if (r.nMovimento != scelto)
            continue;
        bench::QueryGrezza riga(h, "UPDATE Movimenti_Scarico SET Olio = ? WHERE rowid = ?");
        sqlite3_bind_double(riga.handle(), 1, r.olio + differenza);
        riga.bind(2, r.rowid);
        riga.next();
        bench::QueryGrezza lotto(h, "SELECT CDEPOSITO, OlioRitirato, Stato, NDDTSCARICO FROM "
                                    "Movimenti WHERE NMovimento = ?");
        lotto.bind(1, scelto);
        lotto.next();
        bench::QueryGrezza sposta(h, "UPDATE Movimenti SET CDEPOSITO = CDEPOSITO - ?, "
                                     "OlioRitirato = OlioRitirato + ?, Stato = Stato WHERE "
                                     "NMovimento = ?");
        sqlite3_bind_double(sposta.handle(), 1, differenza);
        sqlite3_bind_double(sposta.handle(), 2, differenza);
        sposta.bind(3, scelto);
        sposta.next();
        // Only the first row of the chosen lot takes the difference. Were the lot on two rows of
        // the document, going on would add it twice.
        break;
    }
    bench::QueryGrezza documento(h, "UPDATE DDTSCARICO SET OLIO = ? WHERE rowid = ?");
    sqlite3_bind_double(documento.handle(), 1, nuova);
    documento.bind(2, rowid);
    documento.next();
    bench::esegui(h, "COMMIT");
}

} // namespace

// The comparisons depend on their order. The test lots must exist before the preparation looks for
// them, the save sets `ultimo`, the document that the date, number and quantity changes then work
// on, and the delete comes last, with a fresh document for each round. An exception anywhere ends
// the run with exit code 2.
int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const int lotti = argc > 1 ? std::atoi(argv[1]) : 50000;
    const QString cartella = argc > 2
                                 ? QString::fromLocal8Bit(argv[2])
                                 : QDir::temp().filePath(QStringLiteral("torchivar_bench_ddt"));
    try {
        const QString modello = bench::stagioneInCartella(
            cartella, "ddt", lotti, [lotti](db::Database &db) { completa(db, lotti); });
        // Everything below writes to this copy, removed at the end of the run, so the season kept
        // in the folder stays as it was generated and later runs start from the same data.
        const QString percorso = bench::copiaDiLavoro(modello);
        auto db = db::Database::open(percorso);
        const qint32 postura = lottiDelProduttore(*db);
        std::printf(
            "Lotti: %lld, DDT: %lld, righe di scarico: %lld\n\n",
            db->scalar(QStringLiteral("SELECT COUNT(*) FROM Movimenti")).toLongLong(),
            db->scalar(QStringLiteral("SELECT COUNT(*) FROM DDTSCARICO")).toLongLong(),
            db->scalar(QStringLiteral("SELECT COUNT(*) FROM Movimenti_Scarico")).toLongLong());
        // The raw side works on the program's own connection, so both see the same data and
        // settings. It also means that neither side may leave a transaction open: SQLite does not
        // nest them, and the other side's BEGIN would fail.
        sqlite3 *h = db->handle();

        bench::intestazione("DDT di scarico olio");
        const auto preparazione = bench::confronta(
            "Preparazione (numero, lotti)", Volte,
            [&] {
                DDTRitiro::proponiNumero(*db);
                DDTRitiro::candidati(*db, Produttore, 0);
            },
            [&] {
                bench::QueryGrezza a(h,
                                     "SELECT MAX(NDDT) FROM DDTSCARICO WHERE Data >= '2024-01-01'");
                a.next();
                bench::QueryGrezza b(h, "SELECT * FROM Movimenti WHERE ClienteID = 990001 AND "
                                        "Stato = 'MOLITO' AND TipoOlio = 0 AND CDEPOSITO > 0 "
                                        "ORDER BY \"Data Molitura\"");
                while (b.next()) {
                }
            });

        // Read once, outside the timed part, and reused by every save and by salvaUno. One
        // kilogram from each lot makes a document of 3 kg, the same as salvaGrezzo writes, and
        // `numeriLotti` hands the raw side the same lots.
        auto candidati = DDTRitiro::candidati(*db, Produttore, 0);
        std::vector<qint64> numeriLotti;
        for (auto &l : candidati) {
            l.daScaricare = 1;
            numeriLotti.push_back(l.nMovimento);
        }
        // Holds what perID returns for the ID just saved, which the raw functions use as the rowid
        // of DDTSCARICO. Each round overwrites it, so after the comparison it names the last
        // document the program saved, never one written by salvaGrezzo.
        qint64 ultimo = 0;
        const auto salvataggio = bench::confronta(
            "Salva (tre lotti)", Volte,
            [&] {
                SalvataggioDDT::Documento d;
                d.numero = DDTRitiro::proponiNumero(*db);
                d.data = QDate(2025, 1, 31);
                d.produttore = Produttore;
                d.codiceProduttore = QString::number(Produttore);
                d.nMovimentoCorrente = numeriLotti.front();
                d.lotti = candidati;
                d.posturaRicevuta = postura;
                const auto e = SalvataggioDDT::salva(*db, d);
                // A refused save would otherwise be timed as if it had done the work, and `ultimo`
                // would not name a new document.
                if (!e.salvato())
                    throw std::runtime_error("salvataggio non riuscito: " +
                                             e.messaggio.toStdString());
                ultimo = *ArchivioDDTScarico::perID(*db, e.id);
            },
            [&] { salvaGrezzo(h, numeriLotti, 999999); });

        const auto apertura = bench::confronta(
            "Archivio (ordine e conteggio)", Volte,
            [&] {
                // The whole order is read, then one document in full, as on opening. front() needs
                // at least one document, and the save comparison before this has already written
                // some.
                const auto ordine = ArchivioDDTScarico::elenco(*db);
                ArchivioDDTScarico::leggi(*db, ordine.front());
            },
            [&] {
                bench::QueryGrezza a(h, "SELECT rowid FROM DDTSCARICO ORDER BY Data, NDDT");
                std::vector<qint64> ordine;
                while (a.next())
                    ordine.push_back(a.intero(0));
                bench::QueryGrezza b(h, "SELECT * FROM DDTSCARICO WHERE rowid = 1");
                b.next();
            });
        const auto lista = bench::confronta(
            "Lista (conteggio e totale)", Volte, [&] { ArchivioDDTScarico::totali(*db); },
            [&] {
                bench::QueryGrezza a(h, "SELECT COUNT(*), SUM(OLIO) FROM DDTSCARICO");
                a.next();
            });
        const auto differita = bench::confronta(
            "Stampa differita (un mese, record)", 5,
            [&] {
                // Both days are included. The callback receives each record and prints nothing, so
                // the time covers the selection and the making of the records without a printer.
                StampaDifferitaDDT::Scelta s;
                s.dal = QStringLiteral("01/11/2024");
                s.al = QStringLiteral("30/11/2024");
                StampaDifferitaDDT::stampa(*db, *StampaDifferitaDDT::selezione(*db, s),
                                           [](DocumentoStampa &) { return true; });
            },
            [&] {
                // The mill and the series once, then the month's documents with their
                // producers in one read, each made into the record the program hands to the
                // print: the same fields converted as it converts them.
                bench::QueryGrezza f(h, "SELECT * FROM InfoFrantoio ORDER BY rowid LIMIT 1");
                QString mittente[5];
                if (f.next()) {
                    QString campo[9];
                    for (int i = 0; i < f.columnCount(); ++i) {
                        // The query is a SELECT *, so fields are found by column name, ignoring
                        // case, and not by position. The order of this table fixes the indexes
                        // used below: 2, 3 and 4 are joined with spaces into the third sender
                        // line, so "06049", "Spoleto" and "PG" give "06049 Spoleto PG".
                        static const char *const nomi[] = {
                            "RagioneSociale", "Indirizzo",   "Cap",    "Sede", "Prov", "CF",
                            "PIVA",           "EnteCertBio", "CertBio"};
                        const QVariant v = f.value(i);
                        for (int k = 0; k < 9; ++k)
                            if (qstricmp(sqlite3_column_name(f.handle(), i), nomi[k]) == 0)
                                campo[k] = FUNZIONI::TestoNonNullo(v);
                    }
                    mittente[0] = campo[0];
                    mittente[1] = campo[1];
                    mittente[2] =
                        campo[2] + QLatin1Char(' ') + campo[3] + QLatin1Char(' ') + campo[4];
                    mittente[3] = campo[6];
                    mittente[4] = campo[5];
                }
                bench::QueryGrezza s(
                    h, "SELECT Serie_DDTSCARICOOLIO FROM Parametri ORDER BY rowid LIMIT 1");
                const QString serie = s.next() ? StampaDDTScarico::serie(s.value(0)) : QString();
                // The LEFT JOIN keeps a document whose producer is not in the registry, with nulls
                // in the producer's columns. The cast is there because IDPRODUTTORE is stored as
                // text, such as '990001'. The upper date is excluded, so a value of 30 November
                // followed by a time would still fall inside the month.
                bench::QueryGrezza a(
                    h, "SELECT d.rowid, d.NDDT, d.Data, d.DESTINAZIONE, d.OLIO, d.CAUSALE, "
                       "d.TRASPORTO, d.VETTORE, d.Colli, d.AspettoBeni, d.ANNOTAZIONI, "
                       "d.\"Tipo Olio\", d.IDPRODUTTORE, p.Codice, p.Cognome, p.Nome, "
                       "p.Indirizzo, p.Cap, p.Citta, p.Prov, p.CF, p.PIVA, p.EnteCertBio, "
                       "p.CertBio FROM DDTSCARICO d LEFT JOIN Produttori p ON p.Codice = "
                       "CAST(d.IDPRODUTTORE AS INTEGER) WHERE d.Data >= '2024-11-01' AND "
                       "d.Data < '2024-12-01' ORDER BY d.Data, d.NDDT");
                DocumentoStampa doc;
                // A null becomes empty text; converted straight to a double it would be shown as
                // 0.
                const auto numero = [](const QVariant &v) {
                    return v.isNull() ? QString() : Formato::testoNumero(v.toDouble());
                };
                while (a.next()) {
                    // One place for each of the 24 columns selected, and the numbers used below
                    // are positions in that SELECT. A column added there needs a larger array, and
                    // one put in the middle shifts every index after it.
                    QVariant v[24];
                    for (int i = 0; i < a.columnCount(); ++i)
                        v[i] = a.value(i);
                    const auto t = [&](int i) {
                        return FUNZIONI::TestoNonNullo(v[i]);
                    };
                    // The record is emptied for each document. Without this, one with no producer,
                    // which skips the recipient lines below, would keep those of the document
                    // before.
                    doc = DocumentoStampa{};
                    doc.Mittente_Riga1 = mittente[0];
                    doc.Mittente_Riga2 = mittente[1];
                    doc.Mittente_Riga3 = mittente[2];
                    doc.Mittente_Riga4 = mittente[3];
                    doc.Mittente_Riga5 = mittente[4];
                    if (!v[13].isNull()) {
                        doc.Destinatario_Riga1 =
                            numero(v[13]) + QLatin1Char(' ') + t(14) + QLatin1Char(' ') + t(15);
                        doc.Destinatario_Riga2 = t(16);
                        doc.Destinatario_Riga3 =
                            t(17) + QStringLiteral(" - ") + t(18) + QLatin1Char(' ') + t(19);
                        doc.Destinatario_Riga4 = t(20);
                        doc.Destinatario_Riga5 = t(21);
                    }
                    doc.NDOC = numero(v[1]);
                    doc.DataDoc = Formato::data(Formato::giornoIso(v[2].toString()));
                    doc.SERIEDOC = serie;
                    doc.DestinazioneMerci = t(3);
                    doc.Quantita[1] = numero(v[4]);
                    doc.UM[1] = QStringLiteral("K.G.");
                    doc.CAUSALE = t(5);
                    doc.Trasporto = t(6);
                    doc.Vettore = t(7);
                    doc.NColli = t(8);
                    doc.AspettoBeni = t(9);
                    doc.Annotazioni = t(10);
                    doc.DESCRIZIONE[1] = t(11);
                }
            });
        // Shared by both sides of the next three comparisons and never set back, so each call asks
        // for a value different from the call before, whichever side made it. The document is
        // saved with 31 January: the first call, at 1, moves it to the 30th, the second back to
        // the 31st.
        int giro = 0;
        const auto data = bench::confronta(
            "Cambio data (tre lotti)", Volte,
            [&] {
                ArchivioDDTScarico::cambiaData(*db, ultimo,
                                               (++giro % 2) ? QStringLiteral("30/01/2025")
                                                            : QStringLiteral("31/01/2025"),
                                               [](const QDate &) { return true; });
            },
            [&] {
                cambiaDataGrezzo(
                    h, ultimo, (++giro % 2) ? QByteArray("2025-01-30") : QByteArray("2025-01-31"));
            });
        // The counter goes on from the date changes, so no number is asked for twice: at 31 the
        // document becomes 800031, at 32 it becomes 800032.
        const auto numero = bench::confronta(
            "Cambio numero (tre lotti)", Volte,
            [&] {
                ArchivioDDTScarico::cambiaNumero(*db, ultimo, QString::number(800000 + ++giro));
            },
            [&] { cambiaNumeroGrezzo(h, ultimo, 800000 + ++giro); });
        // Taken once as the base of every raise. The counter is still running, so the first raise
        // is larger than the later ones: with 3 kg stored and the counter at 60, the first call
        // asks for 64 and the next for 65. Each total is above the last, so the change is always
        // an increase.
        const double olio = ArchivioDDTScarico::leggi(*db, ultimo)->olio;
        const auto quantita = bench::confronta(
            "Cambio quantita' (aumento)", Volte,
            [&] {
                ArchivioDDTScarico::cambiaQuantita(*db, ultimo,
                                                   QString::number(qint64(olio) + ++giro));
            },
            [&] { aumentaQuantitaGrezzo(h, ultimo, double(qint64(olio) + ++giro)); });
        // The delete of a three-lot document saved, untimed, before each round.
        auto salvaUno = [&] {
            // Builds the same document as the timed save and leaves it in `ultimo` for the
            // program's delete. The raw delete does not use `ultimo`: it finds its document as the
            // one with the highest ID.
            SalvataggioDDT::Documento d;
            d.numero = DDTRitiro::proponiNumero(*db);
            d.data = QDate(2025, 1, 31);
            d.produttore = Produttore;
            d.codiceProduttore = QString::number(Produttore);
            d.nMovimentoCorrente = numeriLotti.front();
            d.lotti = candidati;
            d.posturaRicevuta = postura;
            ultimo = *ArchivioDDTScarico::perID(*db, SalvataggioDDT::salva(*db, d).id);
        };
        const bench::Confronto eliminazione = bench::confronta(
            "Elimina (tre lotti)", Volte, [&] { ArchivioDDTScarico::elimina(*db, ultimo); },
            [&] {
                bench::esegui(h, "BEGIN IMMEDIATE");
                bench::esegui(h, "SELECT * FROM Movimenti_Scarico WHERE DocumentoID = "
                                 "(SELECT MAX(ID) FROM DDTSCARICO)");
                // Gives back to each of the producer's three lots the 1 kg the document took, in
                // one statement, since the lots with this ClienteID are exactly those it drew
                // from.
                bench::esegui(
                    h, "UPDATE Movimenti SET CDEPOSITO = CDEPOSITO + 1 WHERE ClienteID = 990001");
                bench::esegui(h, "DELETE FROM Movimenti_Scarico WHERE DocumentoID = "
                                 "(SELECT MAX(ID) FROM DDTSCARICO)");
                // The document's own row goes last. The statements before it find the document
                // through MAX(ID), which would name the previous one once this row was gone.
                bench::esegui(h,
                              "DELETE FROM DDTSCARICO WHERE ID = (SELECT MAX(ID) FROM DDTSCARICO)");
                bench::esegui(h, "COMMIT");
            },
            salvaUno);
        std::printf("\n");
        bench::entroObiettivo("Preparazione", preparazione);
        bench::entroObiettivo("Cambio quantita'", quantita);
        bench::entroObiettivo("Eliminazione", eliminazione);
        bench::entroObiettivo("Salvataggio", salvataggio);
        bench::entroObiettivo("Apertura archivio", apertura);
        bench::entroObiettivo("Lista", lista);
        // A month's deferred print is a print run over every document of the month, not a step
        // the clerk waits on at a window: held to raw SQLite's time and to a ceiling of 50 ms per
        // 1,000 documents (at least 100 ms).
        const double documentiMese =
            db->scalar(QStringLiteral("SELECT COUNT(*) FROM DDTSCARICO WHERE Data >= "
                                      "'2024-11-01' AND Data < '2024-12-01'"))
                .toDouble();
        // The ceiling grows with the month: 7,500 documents allow 375 ms, while at 2,000 or fewer
        // the floor of 100 ms applies. The 3 is the same limit against the raw time as for the
        // other steps.
        bench::entroLimiti("Stampa differita", differita, 3,
                           std::max(100.0, documentiMese * 50 / 1000));
        bench::entroObiettivo("Cambio data", data);
        bench::entroObiettivo("Cambio numero", numero);
        // The connection is closed before the file is removed, because Windows does not delete a
        // database file that is still open.
        db.reset();
        QFile::remove(percorso);
        return bench::esito();
    } catch (const std::exception &e) {
        std::fprintf(stderr, "Errore: %s\n", e.what());
        return 2;
    }
}
