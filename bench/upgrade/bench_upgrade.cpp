// Times the schema upgrade chain on a large season: a version-398 archive holding 50,000 lots
// (their weighings, oil deliveries, milling invoices and delivery notes, 2,000 producers) is
// taken to the current version, beside raw SQLite replaying, on a copy of the same file, the
// very statements the upgrade ran (recorded once from its connection, values included). Also
// times a new season archive made from the base archive the same way. Target: at most 3x the
// replay; exits 1 when missed.
//
// Usage: bench_upgrade [work folder] (a temporary folder when none is given; the archives are
// left in a given folder for inspection).
#include "Confronto.h"

#include "foundation/db/Database.h"
#include "foundation/upgrade/AggiornamentoDB.h"
#include "foundation/upgrade/Archivi.h"

#include <QCoreApplication>
#include <QDate>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>
#include <sqlite3.h>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

// At 50,000 lots over 120 days, about 417 lots fall on each day; lotti multiplies the lot number
// by 120 in int, so a count above some 17.8 million would overflow there.
constexpr int Lotti = 50000;
constexpr int Produttori = 2000;
// Rounds handed to both comparisons; the two recording runs happen before them and are not
// counted.
constexpr int Ripetizioni = 5;

// The statements the program runs on the archive at `registrato`, recorded while `registro` is
// set: every connection opened on that file traces the statements it starts, with their values.
std::vector<std::string> *registro = nullptr;
// Absolute path in UTF-8, because allaConnessione compares it byte for byte with the name SQLite
// reports for the connection, which is absolute too.
QByteArray registrato;

// Trace callback: p is the prepared statement and x its unexpanded text. It tests registro as well
// as the event, since a connection opened during a recording keeps its trace after registra has
// cleared the pointer.
int traccia(unsigned tipo, void *, void *p, void *x)
{
    if (tipo != SQLITE_TRACE_STMT || !registro)
        return 0;
    // A trigger's own statements are part of the statement that fired it.
    const char *testo = static_cast<const char *>(x);
    // SQLite announces a trigger's statements as a comment starting with two dashes while p is
    // still the firing statement. Without this test that outer statement would be recorded once
    // more for each of them, and the replay would repeat its work.
    if (testo && testo[0] == '-' && testo[1] == '-')
        return 0;
    // Expansion writes the bound values into the text, so VALUES (?, ?) bound to 7 and 'BA' is
    // kept as VALUES (7, 'BA') and can be replayed without binding. The result is null when memory
    // or the length limit runs out; otherwise it belongs to the caller and goes back through
    // sqlite3_free.
    if (char *sql = sqlite3_expanded_sql(static_cast<sqlite3_stmt *>(p))) {
        registro->emplace_back(sql);
        sqlite3_free(sql);
    }
    return 0;
}

// SQLite calls this for each connection opened after main registers it. Anything but SQLITE_OK
// would make the opening itself fail, so a file that is not being recorded still gets SQLITE_OK.
int allaConnessione(sqlite3 *db, const char **, const struct sqlite3_api_routines *)
{
    // Null or empty for an in-memory or temporary database, hence the test on file before the
    // comparison.
    const char *file = sqlite3_db_filename(db, "main");
    // The trace is installed during a recording and on the chosen file alone, so the timed rounds,
    // which run with registro null, do not pay for it.
    if (registro && file && registrato == file)
        sqlite3_trace_v2(db, SQLITE_TRACE_STMT, traccia, nullptr);
    return SQLITE_OK;
}

// Runs `lavoro` once recording the statements it runs on `archivio`.
std::vector<std::string> registra(const QString &archivio, const std::function<void()> &lavoro)
{
    std::vector<std::string> istruzioni;
    // The path has to be set before lavoro runs, because the match is made when a connection
    // opens. For the same reason lavoro must open its own connection: one already open would not
    // be traced.
    registrato = QFileInfo(archivio).absoluteFilePath().toUtf8();
    registro = &istruzioni;
    lavoro();
    // Ends the recording before the list is returned; the pointer refers to a local variable and
    // must not stay set after this function.
    registro = nullptr;
    return istruzioni;
}

// The recorded statements run again on `archivio`, each in turn, as the program ran them.
void riproduci(const QString &archivio, const std::vector<std::string> &istruzioni)
{
    sqlite3 *db = nullptr;
    if (sqlite3_open(QFile::encodeName(archivio).constData(), &db) != SQLITE_OK)
        throw std::runtime_error("cannot open the copy");
    // No transaction is opened here. A BEGIN or COMMIT the program issued on the recorded
    // connection is in the list like any other statement, so the replay groups its writes the same
    // way.
    for (const std::string &istruzione : istruzioni) {
        char *errore = nullptr;
        // sqlite3_exec steps each statement to its end, and with no callback the rows of a
        // recorded SELECT are read and dropped.
        if (sqlite3_exec(db, istruzione.c_str(), nullptr, nullptr, &errore) != SQLITE_OK) {
            // The message is copied into a string before sqlite3_free releases it, and the
            // connection is closed before the throw, so the file can be replaced afterwards.
            const std::string motivo = std::string(errore ? errore : "?") + " in " + istruzione;
            sqlite3_free(errore);
            sqlite3_close(db);
            throw std::runtime_error("replay: " + motivo);
        }
    }
    sqlite3_close(db);
}

void copia(const QString &da, const QString &a)
{
    // QFile::copy refuses to overwrite, so the old destination goes first. A destination that does
    // not exist makes remove return false, which is harmless here.
    QFile::remove(a);
    if (!QFile::copy(da, a))
        throw std::runtime_error("copy failed");
}

QString data(const QDate &d)
{
    return d.toString(Qt::ISODate);
}

QString ora(int minuti)
{
    // Minutes after midnight become a time with padded fields: 425 gives 07:05:00. The latest
    // value used by lotti is 1079 + 180 = 1259, or 20:59:00, so the wrap at 24 hours does not come
    // into play.
    return QStringLiteral("%1:%2:00")
        .arg(minuti / 60 % 24, 2, 10, QLatin1Char('0'))
        .arg(minuti % 60, 2, 10, QLatin1Char('0'));
}

QString virgola(double v, int decimali)
{
    // Text with a decimal comma, whatever the locale: 12.5 with two decimals becomes "12,50". The
    // lots store resa and Acidita in this form.
    return QString::number(v, 'f', decimali).replace(QLatin1Char('.'), QLatin1Char(','));
}

// Producers with the fields the lot desk and the documents print.
void produttori(db::Database &d, QRandomGenerator &caso)
{
    // The two arrays are read with the same index, so a town and its province must stay at the
    // same position, and the bound of 7 drawn below must equal their length.
    const char *citta[] = {"ROMA", "ANDRIA", "BITONTO", "SPOLETO", "TRANI", "CORATO", "LECCE"};
    const char *prov[] = {"RM", "BT", "BA", "PG", "BT", "BA", "LE"};
    db::Statement ins(
        d,
        QStringLiteral("INSERT INTO Produttori (Codice, Cognome, Nome, Indirizzo, Citta, Prov, "
                       "Cap, CF, Telefono, Linea, Pagamento, Sconto, Superficie, Occasionale, "
                       "RicevutaFiscale, TRASMESSOSIAN, Sesso, PSF, MF, Privacy) VALUES (?, ?, "
                       "?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
        QVariantList(20));
    for (int p = 1; p <= Produttori; ++p) {
        const int c = int(caso.bounded(7));
        // Values follow the order of the column list above, one for each question mark. The text
        // ending in a letter repeats every 26 producers, so 1 and 27 share it; the producer is
        // identified by p.
        ins.reset({p,
                   QStringLiteral("COGNOME%1").arg(p),
                   QStringLiteral("NOME%1").arg(p % 97),
                   QStringLiteral("VIA DEGLI ULIVI %1").arg(p % 200 + 1),
                   QString::fromUtf8(citta[c]),
                   QString::fromUtf8(prov[c]),
                   QStringLiteral("70%1").arg(c, 3, 10, QLatin1Char('0')),
                   QStringLiteral("CGNNMO60A01H501%1").arg(QChar(u'A' + p % 26)),
                   QStringLiteral("080%1").arg(1000000 + p),
                   QStringLiteral("1"),
                   QStringLiteral("CONTANTI"),
                   0.0,
                   1.5 + (p % 40) / 10.0,
                   p % 10 == 0,
                   0,
                   p % 3 == 0,
                   p % 2 ? QStringLiteral("M") : QStringLiteral("F"),
                   0,
                   0,
                   1});
        ins.next();
    }
}

// The lots of a season from October to January: each with one to three weighings, milled the
// same day or the next, the oil delivered with a delivery note, every other lot invoiced.
void lotti(db::Database &d, QRandomGenerator &caso)
{
    // Prepared once and reused for all lots, like the four statements below, so building the
    // season does not parse the same SQL 50,000 times.
    db::Statement lotto(
        d,
        QStringLiteral(
            "INSERT INTO Movimenti (NMovimento, ClienteID, \"Numero Pesata\", \"Data Entrata\", "
            "\"Kg Olive\", Prov, TipoOlive, \"Data Molitura\", OraMolitura, LINEA, \"Tipo "
            "Molitura\", TipoLinea, \"Kg Olio\", resa, Acidita, Sansa, AcqueReflue, Consumo, "
            "TipoOlio, Pagamento, Molenda, CDEPOSITO, CPROPRIO, OlioRitirato, \"Data Scarico\", "
            "NDDTSCARICO, IDPostura, Stato, FATTURAMOLITURA, Temperatura, IDPosturaScarico, "
            "OraAcquistoOlio, QualitaOliveID, PSF, BIO, TipoOlioDesc, ConsumoGasolio) VALUES "
            "(?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, "
            "?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
        QVariantList(37));
    db::Statement pesata(
        d,
        QStringLiteral("INSERT INTO Movimenti_Carico (Nmovimento, NPesata, CodProduttore, "
                       "\"Data Entrata\", \"Kg Olive\", Prov, Molisci, OliveAcquistate, Molito, "
                       "Ora, QualitaOliveID) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
        QVariantList(11));
    db::Statement scarico(
        d,
        QStringLiteral("INSERT INTO Movimenti_Scarico (NMovimento, Olio, NDDT, RITIROIMMEDIATO, "
                       "Ora, DocumentoID, Olive) VALUES (?, ?, ?, ?, ?, ?, ?)"),
        QVariantList(7));
    db::Statement ddt(
        d,
        QStringLiteral("INSERT INTO DDTSCARICO (NDDT, Data, IDPRODUTTORE, DESTINAZIONE, \"Tipo "
                       "Olio\", OLIO, TRASPORTO, CAUSALE, Collegato, COLLI, ASPETTOBENI, ID, "
                       "Descrizione1, MF, PSF, BIO) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, "
                       "?, ?, ?, ?)"),
        QVariantList(16));
    db::Statement fattura(
        d,
        QStringLiteral("INSERT INTO FattureMolitura (NFattura, Data, ProduttoreID, Quantita1, "
                       "Descrizione1, PrezzoU1, Aliquota1, TotImponibile, TotIVA, TotDoc, Note) "
                       "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
        QVariantList(11));

    const QDate inizio(2024, 10, 1);
    int numeroPesata = 0;
    int numeroFattura = 0;
    for (int n = 1; n <= Lotti; ++n) {
        const int produttore = 1 + int(caso.bounded(Produttori));
        // Integer division moves the date on by whole days: lot 1 falls on 1 October 2024 and lot
        // 50,000 on day 120, 29 January 2025. Milling is on that day or the next.
        const QDate entrata = inizio.addDays(n * 120 / Lotti);
        const QDate molitura = entrata.addDays(caso.bounded(2));
        const int pesate = 1 + int(caso.bounded(3));
        // Arrival between 07:00 and 17:59. The other times derive from it: weighings 10 minutes
        // apart, milling after two hours, delivery after three.
        const int minuti = 7 * 60 + int(caso.bounded(11 * 60));
        double olive = 0;
        for (int p = 0; p < pesate; ++p) {
            const double kg = 100 + caso.bounded(1500);
            // The lot's olives are the sum of its weighings, so the two tables agree on the
            // quantity.
            olive += kg;
            // The weighing number runs on across lots without restarting, while n ties each
            // weighing to its lot.
            pesata.reset({n, ++numeroPesata, produttore, data(entrata), kg, QStringLiteral("BA"), 1,
                          0, 1, ora(minuti + 10 * p), 1});
            pesata.next();
        }
        const double resa = 12.0 + caso.bounded(800) / 100.0;
        // The yield is a percentage, and rounding before dividing by 100 keeps two decimals: 1,000
        // kg at 15.25 gives 15250 / 100 = 152.50 kg of oil.
        const double olio = std::round(olive * resa) / 100.0;
        const double molenda = std::round(olive * 0.12 * 100) / 100.0;
        const bool bio = caso.bounded(10) == 0;
        // The whole of the oil is marked as withdrawn, with nothing in deposit, to match the
        // delivery rows below. FATTURAMOLITURA is "S" for odd lots, the same test that decides
        // whether an invoice is written.
        lotto.reset({n,
                     produttore,
                     n,
                     data(entrata),
                     olive,
                     QStringLiteral("BA"),
                     bio ? 1 : 0,
                     data(molitura),
                     ora(minuti + 120),
                     QString::number(1 + n % 3),
                     QStringLiteral("CONTINUO"),
                     1,
                     olio,
                     virgola(resa, 2),
                     virgola(0.2 + caso.bounded(60) / 100.0, 2),
                     olive * 0.55,
                     olive * 0.6,
                     olive * 0.02,
                     1.0,
                     QStringLiteral("CONTANTI"),
                     molenda,
                     0.0,
                     0.0,
                     olio,
                     data(molitura),
                     n,
                     1 + n % 40,
                     QStringLiteral("MOLITO"),
                     n % 2 ? QStringLiteral("S") : QStringLiteral("N"),
                     22.0 + caso.bounded(60) / 10.0,
                     1 + n % 40,
                     QStringLiteral("00:00:00"),
                     1,
                     0,
                     bio ? 1 : 0,
                     QStringLiteral("EXTRAVERGINE"),
                     0.0});
        lotto.next();
        // The lot number also serves as the number and ID of the delivery note, which is how this
        // row, the lot and the DDTSCARICO row refer to one another.
        scarico.reset({n, olio, n, 1, ora(minuti + 180), n, 0});
        scarico.next();
        ddt.reset({n, data(molitura), QString::number(produttore), QStringLiteral("SEDE"),
                   QStringLiteral("EXTRAVERGINE"), olio, QStringLiteral("MITTENTE"),
                   QStringLiteral("RESTITUZIONE OLIO DA MOLITURA"), 1, QStringLiteral("1"),
                   QStringLiteral("LATTE"), n, QStringLiteral("Tipo Olio"), 0, 0, bio ? 1 : 0});
        ddt.next();
        if (n % 2) {
            const double imponibile = std::round(olive * 0.12 * 100) / 100.0;
            // The 22 percent tax is rounded to cents: 1,000 kg at 0.12 gives 120.00 taxable, 2640
            // / 100 = 26.40 tax and 146.40 in total.
            const double iva = std::round(imponibile * 22) / 100.0;
            fattura.reset({++numeroFattura, data(molitura), produttore, olive,
                           QStringLiteral("MOLITURA OLIVE"), 0.12, 22.0, imponibile, iva,
                           imponibile + iva, QString()});
            fattura.next();
        }
    }
}

// The base archive and a season archive at 398 holding the synthetic season.
void preparaArchivi(const QString &base, const QString &v398)
{
    Archivi::CreaArchivioBase(base);
    copia(base, v398);
    // The explicit 398 stops the chain at that version; the timed call in main leaves it out to
    // reach the current one.
    const auto r = AggiornamentoDB::AggiornaFrantoio(v398, {}, 398);
    if (r.esito != AggiornamentoDB::Esito::Aggiornato)
        throw std::runtime_error(r.messaggio.toStdString());
    auto d = db::Database::open(v398);
    // A fixed seed gives the same season on each run, which keeps results comparable. Both
    // builders draw from the one generator, so swapping them or adding a draw changes all the data
    // that follows.
    QRandomGenerator caso(443);
    // A single transaction spares a disk commit for each of the roughly 277,000 rows inserted.
    db::Transaction t(*d);
    produttori(*d, caso);
    lotti(*d, caso);
    t.commit();
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QTemporaryDir temporanea;
    const QString cartella = argc > 1 ? QFile::decodeName(argv[1]) : temporanea.path();
    QDir().mkpath(cartella);
    auto percorso = [&](const char *nome) {
        return QDir(cartella).filePath(QString::fromUtf8(nome));
    };
    const QString base = percorso("archivio.tvr");
    const QString v398 = percorso("stagione398.tvr");
    const QString lavoro = percorso("stagione.tvr");
    const QString nuovo = percorso("nuova.tvr");
    // Files left in a given folder by an earlier run would otherwise be taken for this run's
    // archives.
    for (const QString &f : {base, v398, lavoro, nuovo})
        QFile::remove(f);

    try {
        // Has to come before the recordings, since SQLite applies it to connections opened from
        // then on. The cast is the one its interface requires for an entry point with parameters.
        sqlite3_auto_extension(reinterpret_cast<void (*)()>(allaConnessione));
        const double preparazione = bench::ms([&] { preparaArchivi(base, v398); });
        auto d = db::Database::open(v398, db::Database::OpenMode::ReadOnly);
        std::printf("season at 398: %lld lots, %lld weighings, %lld delivery notes, %lld "
                    "invoices, %.1f MB (built in %.0f ms)\n\n",
                    d->scalar(QStringLiteral("SELECT COUNT(*) FROM Movimenti")).toLongLong(),
                    d->scalar(QStringLiteral("SELECT COUNT(*) FROM Movimenti_Carico")).toLongLong(),
                    d->scalar(QStringLiteral("SELECT COUNT(*) FROM DDTSCARICO")).toLongLong(),
                    d->scalar(QStringLiteral("SELECT COUNT(*) FROM FattureMolitura")).toLongLong(),
                    double(QFileInfo(v398).size()) / (1024.0 * 1024.0), preparazione);
        // Closes the reading connection before the file is used as the source of the copies.
        d.reset();

        // Any outcome but Aggiornato throws, so a run that did not upgrade the archive cannot pass
        // for a fast one.
        const auto aggiorna = [&] {
            const auto r = AggiornamentoDB::AggiornaFrantoio(lavoro);
            if (r.esito != AggiornamentoDB::Esito::Aggiornato)
                throw std::runtime_error(r.messaggio.toStdString());
        };
        copia(v398, lavoro);
        const auto istruzioniAggiornamento = registra(lavoro, aggiorna);
        std::printf("the upgrade runs %zu statements\n", istruzioniAggiornamento.size());
        bench::intestazione("upgrade beside the replay of its statements");
        // Both sides alter the archive, so the last function puts back a fresh copy at 398 for
        // them to start from.
        const bench::Confronto aggiornamento = bench::confronta(
            "upgrade 398 -> current", Ripetizioni, aggiorna,
            [&] { riproduci(lavoro, istruzioniAggiornamento); }, [&] { copia(v398, lavoro); });

        const auto crea = [&] {
            Archivi::NuovoArchivioCampagna(base, nuovo);
        };
        // The program works on a provisional copy of the base archive and renames it when whole;
        // the replay does the same with the statements recorded on that copy.
        const QString provvisorio = nuovo + QStringLiteral(".tmp");
        QFile::remove(nuovo);
        // The recording watches the provisional name, because that is the file the program's
        // connection opens; watching the final name would miss those statements.
        const auto istruzioniNuovo = registra(provvisorio, crea);
        std::printf("a new season archive runs %zu statements\n", istruzioniNuovo.size());
        const bench::Confronto nuovoArchivio = bench::confronta(
            "new season archive", Ripetizioni, crea,
            [&] {
                copia(base, provvisorio);
                riproduci(provvisorio, istruzioniNuovo);
                // QFile::rename does not replace an existing file, so the season archive must have
                // been removed beforehand, which the last function does.
                if (!QFile::rename(provvisorio, nuovo))
                    throw std::runtime_error("rename failed");
            },
            [&] { QFile::remove(nuovo); });
        bench::entroRapporto("upgrade of a large season", aggiornamento);
        bench::entroRapporto("new season archive", nuovoArchivio);
    } catch (const std::exception &e) {
        std::fprintf(stderr, "bench_upgrade: %s\n", e.what());
        // A failure exits with 2, apart from the 1 that stands for a missed target.
        return 2;
    }
    return bench::esito();
}
