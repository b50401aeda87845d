#include "foundation/db/Database.h"

#include "foundation/db/ControlloDanni.h"
#include "foundation/db/ValoreColonna.h"
#include "foundation/db/ValoreSql.h"

#include <QCoreApplication>
#include <QDate>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QThread>
#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <filesystem>
#include <limits>
#include <map>
#include <mutex>
#include <optional>
#include <sqlite3.h>
#include <thread>

namespace db {

// --- ControlloDanni ---------------------------------------------------------------------------

Impronta improntaDi(const QString &percorso)
{
    const std::filesystem::path file(percorso.toStdU16String());
    std::error_code e;
    const auto dimensione = std::filesystem::file_size(file, e);
    if (e)
        return {};
    const auto modifica = std::filesystem::last_write_time(file, e);
    if (e)
        return {};
    return {qint64(dimensione), qint64(modifica.time_since_epoch().count())};
}

namespace {

// The mark a check that read the archive whole and found it whole leaves beside it: the file's
// size and time of last change as they were after the check, or after a later commit of a
// connection of this program that was under a whole check, and when the file was last checked
// whole. An opening that finds the file as marked, checked less than a day before, has no need
// to read it again: the file was last changed by this program, on pages the engine read and
// found whole when it changed them. A file changed by anything else (a copy put back, another
// program's write, a workstation stopped between its commit and the mark) no longer matches its
// mark and is read whole again; damage that leaves the file's size and time alone (a failing
// disk) is found by the day's whole check.

// How long a whole check holds: a file is read whole again at least once a day, by the first
// workstation that opens it, so that damage no commit of this program caused (a failing disk)
// is found within the day.
constexpr qint64 ValiditaControlloMs = 24LL * 3600 * 1000;

struct Sigillo
{
    Impronta impronta;
    qint64 controllatoMs = 0;
};

QString fileSigillo(const QString &percorso)
{
    return percorso + QStringLiteral("-verificato");
}

std::optional<Sigillo> leggiSigillo(const QString &percorso)
{
    QFile f(fileSigillo(percorso));
    if (!f.open(QIODevice::ReadOnly))
        return std::nullopt;
    const QList<QByteArray> parti = f.read(200).trimmed().split(' ');
    if (parti.size() != 3)
        return std::nullopt;
    bool ok[3] = {};
    Sigillo s{{parti[0].toLongLong(&ok[0]), parti[1].toLongLong(&ok[1])},
              parti[2].toLongLong(&ok[2])};
    if (!ok[0] || !ok[1] || !ok[2])
        return std::nullopt;
    return s;
}

// Marks the file as it is now. A mark that cannot be written (a folder that takes no new file)
// only means the next opening reads the file whole; a mark cut short reads as no mark.
void scriviSigillo(const QString &percorso, qint64 controllatoMs)
{
    const Impronta ora = improntaDi(percorso);
    if (ora.dimensione < 0)
        return;
    QFile f(fileSigillo(percorso));
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return;
    f.write(QByteArray::number(ora.dimensione) + ' ' + QByteArray::number(ora.modifica) + ' ' +
            QByteArray::number(controllatoMs) + '\n');
}

// What the damage check of one file has found, shared by the thread that runs it and by the
// connections that wait for it.
struct StatoControlloDanni
{
    QString percorso;
    std::mutex m;
    std::condition_variable cv;
    bool finito = false;
    qint64 controllatoMs = 0;   // when the archive was last read whole and found whole
    bool fermato = false;       // the process is ending: the check stops where it is
    sqlite3 *lettore = nullptr; // the check's own connection, while it reads
    QStringList problemi;       // what the check found; empty when every page is whole
    QStringList incontrati;     // damaged pages a statement met, while or after the check read
    std::thread thread;

    // Letting the file go for another's save. Under the rollback journal a commit needs every
    // reader off the file, so a save begun while the check reads a large table would wait for
    // the whole table. A watcher looks every few milliseconds whether a connection holds the
    // write reservation (the first step of every save); while one does, the check reads
    // nothing, and a table it is reading is interrupted and read again from its start once the
    // save has ended. The reservation of a connection of this process that is itself waiting
    // for the check is not another's: the check goes on for it, or neither would end.
    std::condition_variable cvSentinella;
    int riservaPropria = 0;     // connections under this check waiting for it, reservation held
    bool riservaAltrui = false; // the reservation is held by a connection not waiting for it
    bool osservato = false;     // the watcher has looked at the file once
    bool inPezzo = false;       // a table is being read
    bool cedibile = false;      // ... and may be interrupted for another's save
    bool ceduto = false;        // ... and was interrupted for one
    bool letturaFinita = false; // the check reads no more: the watcher stops
    int tabelleDaLeggere = 0;   // the tables to read, once listed
    int tabelleLette = 0;       // ... and those read whole

    void attendi()
    {
        std::unique_lock l(m);
        cv.wait(l, [this] { return finito; });
    }
    bool danneggiato()
    {
        attendi();
        std::lock_guard l(m);
        return !problemi.isEmpty() || !incontrati.isEmpty();
    }
    bool finitoOra()
    {
        std::lock_guard l(m);
        return finito;
    }
    void esegui();
    void sorveglia(const QByteArray &file);
};

// The checks started by this process, by file. At the process's end a check still running is
// interrupted and waited for.
struct RegistroControlli
{
    std::mutex m;
    std::map<QString, std::shared_ptr<StatoControlloDanni>> perFile;
    ~RegistroControlli()
    {
        for (auto &[file, stato] : perFile) {
            {
                std::lock_guard l(stato->m);
                stato->fermato = true;
                if (stato->lettore)
                    sqlite3_interrupt(stato->lettore);
            }
            stato->cvSentinella.notify_all();
            if (stato->thread.joinable())
                stato->thread.join();
        }
    }
};

RegistroControlli &registroControlli()
{
    static RegistroControlli registro;
    return registro;
}

// The check each connection opened for writing is under, by connection: its commit hook
// waits for it.
struct Guardie
{
    std::mutex m;
    std::map<sqlite3 *, std::shared_ptr<StatoControlloDanni>> perConnessione;
};

Guardie &guardie()
{
    static Guardie g;
    return g;
}

std::shared_ptr<StatoControlloDanni> guardiaDi(sqlite3 *h)
{
    auto &g = guardie();
    std::lock_guard l(g.m);
    const auto c = g.perConnessione.find(h);
    return c == g.perConnessione.end() ? nullptr : c->second;
}

// Waits, before a statement that writes runs on `h`, for the check `h` is under. It waits
// while the connection holds no more than the write reservation, which lets the check read on;
// the commit would be too late, since the engine takes the file whole for it first.
ControlloDanni::Attesa &attesaMostrata()
{
    static ControlloDanni::Attesa attesa;
    return attesa;
}

bool sulThreadPrincipale()
{
    const auto *app = QCoreApplication::instance();
    return app && app->thread() == QThread::currentThread();
}

void attendiControllo(sqlite3 *h)
{
    const auto stato = guardiaDi(h);
    if (!stato)
        return;
    // Inside a write transaction the connection holds the reservation while it waits: the
    // check must not let the file go for it.
    const bool riserva = sqlite3_txn_state(h, nullptr) == SQLITE_TXN_WRITE;
    std::unique_lock l(stato->m);
    if (stato->finito)
        return;
    if (riserva) {
        ++stato->riservaPropria;
        stato->cvSentinella.notify_all();
    }
    // The window thread tells the user what the save is waiting for.
    if (const auto &attesa = attesaMostrata(); attesa && sulThreadPrincipale()) {
        l.unlock();
        attesa(stato->percorso, [stato] {
            std::lock_guard g(stato->m);
            return ControlloDanni::Avanzamento{stato->tabelleLette, stato->tabelleDaLeggere,
                                               stato->finito};
        });
        l.lock();
    }
    stato->cv.wait(l, [&] { return stato->finito; });
    if (riserva)
        --stato->riservaPropria;
}

// After a commit on `h` (no transaction left open on it), when `h` is under a check that found
// the file whole: the file's mark follows the change this program made.
void dopoScrittura(sqlite3 *h)
{
    if (!sqlite3_get_autocommit(h))
        return;
    const auto stato = guardiaDi(h);
    if (!stato)
        return;
    qint64 controllato = 0;
    {
        std::lock_guard l(stato->m);
        if (!stato->finito || !stato->problemi.isEmpty() || !stato->incontrati.isEmpty())
            return;
        controllato = stato->controllatoMs;
    }
    scriviSigillo(stato->percorso, controllato);
}

// Non-zero turns the commit into a rollback: a damaged archive, or a write that did not wait
// for the check (which cannot end while the commit holds the file).
int guardiaCommit(void *stato)
{
    auto *s = static_cast<StatoControlloDanni *>(stato);
    return !s->finitoOra() || s->danneggiato() ? 1 : 0;
}

// Puts the commit hook of the check `h` is under back on `h`, or none.
void installaGuardia(sqlite3 *h)
{
    if (const auto stato = guardiaDi(h))
        sqlite3_commit_hook(h, &guardiaCommit, stato.get());
    else
        sqlite3_commit_hook(h, nullptr, nullptr);
}

QString chiaveFile(const QString &path)
{
    const QFileInfo info(path);
    const QString canonico = info.canonicalFilePath();
    return canonico.isEmpty() ? info.absoluteFilePath() : canonico;
}

std::shared_ptr<StatoControlloDanni> controlloDi(const QString &path)
{
    auto &registro = registroControlli();
    std::lock_guard l(registro.m);
    if (registro.perFile.empty())
        return {};
    const auto c = registro.perFile.find(chiaveFile(path));
    return c == registro.perFile.end() ? nullptr : c->second;
}

// One piece of the check: the engine's quick check of one table and its indexes, one read
// transaction, so that the read lock on the file is let go between pieces and another
// workstation's commit waits for one table at most, not for the whole file. Returns the
// engine's result code; what the piece found is added to `trovati`.
int controllaPezzo(sqlite3 *h, const QByteArray &tabella, QStringList &trovati)
{
    QByteArray nome = tabella;
    nome.replace('"', "\"\"");
    const QByteArray sql = "PRAGMA quick_check(\"" + nome + "\")";
    sqlite3_stmt *st = nullptr;
    int rc = sqlite3_prepare_v2(h, sql.constData(), int(sql.size()), &st, nullptr);
    while (rc == SQLITE_OK) {
        const int passo = sqlite3_step(st);
        if (passo != SQLITE_ROW) {
            rc = passo == SQLITE_DONE ? SQLITE_OK : passo;
            break;
        }
        const QString riga =
            QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(st, 0)));
        if (riga != QLatin1String("ok"))
            trovati << riga;
    }
    sqlite3_finalize(st);
    return rc;
}

// The tables of the file, the schema's own first, in one read.
int tabelleDa(sqlite3 *h, QList<QByteArray> &tabelle)
{
    tabelle = {QByteArrayLiteral("sqlite_schema")};
    sqlite3_stmt *st = nullptr;
    int rc = sqlite3_prepare_v2(
        h, "SELECT name FROM sqlite_schema WHERE type = 'table' AND rootpage > 0 ORDER BY rootpage",
        -1, &st, nullptr);
    while (rc == SQLITE_OK) {
        const int passo = sqlite3_step(st);
        if (passo != SQLITE_ROW) {
            rc = passo == SQLITE_DONE ? SQLITE_OK : passo;
            break;
        }
        tabelle << QByteArray(reinterpret_cast<const char *>(sqlite3_column_text(st, 0)));
    }
    sqlite3_finalize(st);
    return rc;
}

// A table read in ranges, once another's save has interrupted its whole check: its rows in
// ranges of their rowid, then each of its indexes, each range or index in a read of its own, so
// that a save costs the check the range it was reading and the check goes on from there. A
// range reads the last value of each row's record through the table's tree (the record's
// header and the overflow pages before it), an index is walked page by page, and a page that is
// not a page of its tree is damage, as the whole check reports it.
struct Intervalli
{
    bool attivi = false;
    qint64 dopo = 0;          // the rows after this rowid are still to read
    bool primaRiga = true;    // ... or every row, before the first range
    bool righeLette = false;
    QList<QByteArray> indici; // the indexes still to walk
    QByteArray ultima;        // the table's last column: read, it takes the whole record
};

constexpr int RighePerIntervallo = 2000;

// Whether `tabella` can be read in ranges (a table with rowids and indexes listed), and they
// are set to its start.
bool apriIntervalli(sqlite3 *h, const QByteArray &tabella, Intervalli &v)
{
    v = {};
    if (tabella == "sqlite_schema")
        return false;
    sqlite3_stmt *st = nullptr;
    if (sqlite3_prepare_v2(h, "SELECT wr FROM pragma_table_list WHERE schema = 'main' AND name = ?",
                           -1, &st, nullptr) != SQLITE_OK) {
        sqlite3_finalize(st);
        return false;
    }
    sqlite3_bind_text(st, 1, tabella.constData(), int(tabella.size()), SQLITE_TRANSIENT);
    const bool conRowid = sqlite3_step(st) == SQLITE_ROW && sqlite3_column_int(st, 0) == 0;
    sqlite3_finalize(st);
    if (!conRowid)
        return false;
    if (sqlite3_prepare_v2(h, "SELECT name FROM pragma_index_list(?)", -1, &st, nullptr) !=
        SQLITE_OK) {
        sqlite3_finalize(st);
        return false;
    }
    sqlite3_bind_text(st, 1, tabella.constData(), int(tabella.size()), SQLITE_TRANSIENT);
    int rc = SQLITE_ROW;
    while ((rc = sqlite3_step(st)) == SQLITE_ROW)
        v.indici << QByteArray(reinterpret_cast<const char *>(sqlite3_column_text(st, 0)));
    sqlite3_finalize(st);
    if (rc != SQLITE_DONE)
        return false;
    if (sqlite3_prepare_v2(h, "SELECT name FROM pragma_table_info(?) ORDER BY cid DESC LIMIT 1", -1,
                           &st, nullptr) != SQLITE_OK) {
        sqlite3_finalize(st);
        return false;
    }
    sqlite3_bind_text(st, 1, tabella.constData(), int(tabella.size()), SQLITE_TRANSIENT);
    if (sqlite3_step(st) == SQLITE_ROW)
        v.ultima = QByteArray(reinterpret_cast<const char *>(sqlite3_column_text(st, 0)));
    sqlite3_finalize(st);
    if (v.ultima.isEmpty())
        return false;
    v.attivi = true;
    return true;
}

// Reads the next range of `tabella` in a read of its own. Returns the engine's result code (what
// a damaged page makes it answer is added to `trovati`), and `finita` once the table and its
// indexes are read; on an interruption nothing moves on, so the range is read again.
int controllaIntervallo(sqlite3 *h, const QByteArray &tabella, Intervalli &v, QStringList &trovati,
                        bool &finita)
{
    finita = false;
    QByteArray nome = tabella;
    nome.replace('"', "\"\"");
    sqlite3_stmt *st = nullptr;
    int rc = SQLITE_OK;
    if (!v.righeLette) {
        // The last column of each row: its record read whole, from the overflow pages too.
        QByteArray colonna = v.ultima;
        colonna.replace('"', "\"\"");
        // Through the table's own tree, never an index that holds the column.
        const QByteArray sql = "SELECT rowid, \"" + colonna + "\" FROM \"" + nome +
                               "\" NOT INDEXED WHERE rowid > ? ORDER BY rowid LIMIT " +
                               QByteArray::number(RighePerIntervallo);
        rc = sqlite3_prepare_v2(h, sql.constData(), int(sql.size()), &st, nullptr);
        if (rc == SQLITE_OK)
            sqlite3_bind_int64(st, 1, v.primaRiga ? std::numeric_limits<qint64>::min() : v.dopo);
        int righe = 0;
        qint64 ultima = v.dopo;
        while (rc == SQLITE_OK) {
            const int passo = sqlite3_step(st);
            if (passo != SQLITE_ROW) {
                rc = passo == SQLITE_DONE ? SQLITE_OK : passo;
                break;
            }
            ++righe;
            ultima = sqlite3_column_int64(st, 0);
            if (sqlite3_column_type(st, 1) == SQLITE_BLOB)
                sqlite3_column_blob(st, 1);
        }
        sqlite3_finalize(st);
        if (rc == SQLITE_OK) {
            v.primaRiga = false;
            v.dopo = ultima;
            v.righeLette = righe < RighePerIntervallo;
        } else if ((rc & 0xff) == SQLITE_CORRUPT) {
            // Damage found: the rest of the table has nothing more to tell.
            trovati << QStringLiteral("Tabella %1: %2")
                           .arg(QString::fromUtf8(tabella), QString::fromUtf8(sqlite3_errmsg(h)));
            finita = true;
            return SQLITE_OK;
        }
        return rc;
    }
    if (!v.indici.isEmpty()) {
        // The index's tree walked page by page: a page of another kind than its tree's is damage.
        rc = sqlite3_prepare_v2(h,
                                "SELECT count(*) FROM dbstat WHERE name = ? AND pagetype NOT IN "
                                "('internal', 'leaf', 'overflow')",
                                -1, &st, nullptr);
        if (rc == SQLITE_OK) {
            const QByteArray &indice = v.indici.front();
            sqlite3_bind_text(st, 1, indice.constData(), int(indice.size()), SQLITE_TRANSIENT);
            const int passo = sqlite3_step(st);
            if (passo == SQLITE_ROW && sqlite3_column_int64(st, 0) > 0)
                trovati << QStringLiteral("Indice %1: %2 pagine danneggiate")
                               .arg(QString::fromUtf8(indice))
                               .arg(sqlite3_column_int64(st, 0));
            rc = passo == SQLITE_ROW ? SQLITE_OK : passo;
        }
        sqlite3_finalize(st);
        if ((rc & 0xff) == SQLITE_CORRUPT) {
            trovati << QStringLiteral("Indice %1: %2")
                           .arg(QString::fromUtf8(v.indici.front()),
                                QString::fromUtf8(sqlite3_errmsg(h)));
            rc = SQLITE_OK;
        }
        if (rc == SQLITE_OK)
            v.indici.removeFirst();
        if (rc != SQLITE_OK)
            return rc;
    }
    finita = v.indici.isEmpty();
    return SQLITE_OK;
}

// How long the check waits, before a table, for another's save to end, and how many times one
// table may be started again for others' saves before it is read through.
constexpr auto AttesaSalvataggioAltrui = std::chrono::seconds(2);
constexpr int RipreseMassime = 20;
constexpr auto IntervalloSentinella = std::chrono::milliseconds(5);

// The watcher: on a connection of its own, which never reads and so holds no lock, it asks the
// engine's file layer every few milliseconds whether any connection (of this process or of
// another workstation) holds the write reservation.
void StatoControlloDanni::sorveglia(const QByteArray &file)
{
    sqlite3 *o = nullptr;
    sqlite3_file *f = nullptr;
    if (sqlite3_open_v2(file.constData(), &o, SQLITE_OPEN_READONLY | SQLITE_OPEN_NOMUTEX,
                        nullptr) == SQLITE_OK)
        sqlite3_file_control(o, "main", SQLITE_FCNTL_FILE_POINTER, &f);
    const bool puoGuardare = f && f->pMethods && f->pMethods->xCheckReservedLock;
    std::unique_lock l(m);
    while (!letturaFinita && !fermato) {
        int riservato = 0;
        if (puoGuardare) {
            l.unlock();
            if (f->pMethods->xCheckReservedLock(f, &riservato) != SQLITE_OK)
                riservato = 0;
            l.lock();
        }
        riservaAltrui = riservato != 0 && riservaPropria == 0;
        // Again at every look while the table is read: an interrupt that reaches the check's
        // connection between two of its statements is lost.
        if (riservaAltrui && inPezzo && cedibile && lettore) {
            ceduto = true;
            sqlite3_interrupt(lettore);
        }
        osservato = true;
        cvSentinella.notify_all();
        // Without the file layer's answer the check reads on as it would without a watcher.
        if (!puoGuardare)
            break;
        cvSentinella.wait_for(l, IntervalloSentinella, [this] {
            return letturaFinita || fermato || (riservaAltrui && riservaPropria > 0);
        });
    }
    osservato = true;
    l.unlock();
    cvSentinella.notify_all();
    sqlite3_close_v2(o);
}

void StatoControlloDanni::esegui()
{
    QStringList trovati;
    const QByteArray file = percorso.toUtf8();
    sqlite3 *h = nullptr;
    int rc =
        sqlite3_open_v2(file.constData(), &h, SQLITE_OPEN_READONLY | SQLITE_OPEN_NOMUTEX, nullptr);
    bool stop = false;
    if (rc == SQLITE_OK) {
        // A piece waits for another workstation's commit as a save does.
        sqlite3_busy_timeout(h, 10000);
        {
            std::lock_guard l(m);
            stop = fermato;
            if (!stop)
                lettore = h;
        }
        QList<QByteArray> tabelle;
        if (!stop)
            rc = tabelleDa(h, tabelle);
        {
            std::lock_guard l(m);
            tabelleDaLeggere = int(tabelle.size());
        }
        std::thread sentinella;
        if (!stop && rc == SQLITE_OK) {
            sentinella = std::thread([this, file] { sorveglia(file); });
            std::unique_lock l(m);
            cvSentinella.wait(l, [this] { return osservato || fermato; });
        }
        int cedutiDelPezzo = 0;
        bool leggiSenzaAttendere = false;
        Intervalli intervalli;
        for (qsizetype i = 0; rc == SQLITE_OK && i < tabelle.size();) {
            {
                // Another's save under way: the table is read after it, unless it holds the
                // reservation past the wait, or has made the table start again too often; then
                // the table is read through and the save waits for it, as before. A save held
                // past the wait (a long run on another workstation) is not waited for again by
                // the tables after it, so the check is never held for each of them in turn.
                std::unique_lock l(m);
                if (!leggiSenzaAttendere)
                    leggiSenzaAttendere = !cvSentinella.wait_for(
                        l, AttesaSalvataggioAltrui, [this] { return !riservaAltrui || fermato; });
                stop = fermato;
                inPezzo = true;
                // A range is short: it always lets the file go, and only it is read again.
                cedibile = !leggiSenzaAttendere &&
                           (intervalli.attivi || cedutiDelPezzo < RipreseMassime);
                ceduto = false;
            }
            if (stop)
                break;
            QStringList delPezzo;
            bool tabellaFinita = true;
            const int pezzo = intervalli.attivi
                                  ? controllaIntervallo(h, tabelle[i], intervalli, delPezzo,
                                                        tabellaFinita)
                                  : controllaPezzo(h, tabelle[i], delPezzo);
            bool interrottoPerAltri = false;
            {
                std::lock_guard l(m);
                stop = fermato;
                inPezzo = false;
                interrottoPerAltri = ceduto;
            }
            if (stop)
                break;
            // Interrupted for another's save: what was read of the table counts for nothing
            // (an interrupted check may report pages it never reached); it is read again.
            // A table whose whole check a save interrupted goes on in ranges, so that the next
            // saves cost it a range each, not the table again.
            if ((pezzo & 0xff) == SQLITE_INTERRUPT && interrottoPerAltri) {
                ++cedutiDelPezzo;
                if (!intervalli.attivi)
                    apriIntervalli(h, tabelle[i], intervalli);
                continue;
            }
            cedutiDelPezzo = 0;
            // Another workstation holding the file past the wait: the piece is read again,
            // since its outcome is what every commit waits for.
            if ((pezzo & 0xff) == SQLITE_BUSY) {
                std::this_thread::sleep_for(std::chrono::milliseconds(200));
                continue;
            }
            // A table another workstation dropped meanwhile has nothing left to check.
            if (pezzo == SQLITE_ERROR &&
                QByteArray(sqlite3_errmsg(h)).startsWith("no such table")) {
                intervalli = {};
                ++i;
                continue;
            }
            rc = pezzo;
            trovati << delPezzo;
            if (rc == SQLITE_OK && !tabellaFinita)
                continue;
            intervalli = {};
            ++i;
            std::lock_guard l(m);
            tabelleLette = int(i);
        }
        {
            std::lock_guard l(m);
            letturaFinita = true;
            riservaAltrui = false;
        }
        cvSentinella.notify_all();
        if (sentinella.joinable())
            sentinella.join();
    }
    const QString errore =
        rc == SQLITE_OK ? QString() : QString::fromUtf8(h ? sqlite3_errmsg(h) : "");
    {
        std::lock_guard l(m);
        lettore = nullptr;
        stop = stop || fermato;
    }
    sqlite3_close_v2(h);
    // A file that cannot be read whole is taken as damaged: nothing is written into it.
    if (rc != SQLITE_OK && (rc & 0xff) != SQLITE_INTERRUPT)
        trovati << errore;
    const qint64 adesso = QDateTime::currentMSecsSinceEpoch();
    // The mark beside the file tells the next opening, here or on another workstation, what
    // this check found: a whole file is marked, a damaged one loses its mark. A damaged page
    // a statement met meanwhile counts as found.
    std::lock_guard l(m);
    if (!stop && trovati.isEmpty() && incontrati.isEmpty())
        scriviSigillo(percorso, adesso);
    else if (!trovati.isEmpty() || !incontrati.isEmpty())
        QFile::remove(fileSigillo(percorso));
    problemi = trovati;
    controllatoMs = adesso;
    finito = true;
    cv.notify_all();
}

} // namespace

void ControlloDanni::avvia(const QString &path)
{
    auto stato = std::make_shared<StatoControlloDanni>();
    stato->percorso = path;
    // A file as its mark says, checked whole within the day, is not read again.
    const qint64 adesso = QDateTime::currentMSecsSinceEpoch();
    const auto sigillo = leggiSigillo(path);
    const bool valido = sigillo && sigillo->impronta == improntaDi(path) &&
                        sigillo->controllatoMs <= adesso &&
                        adesso - sigillo->controllatoMs < ValiditaControlloMs;
    if (valido) {
        stato->finito = true;
        stato->controllatoMs = sigillo->controllatoMs;
    }
    std::shared_ptr<StatoControlloDanni> prima;
    {
        auto &registro = registroControlli();
        std::lock_guard l(registro.m);
        auto &posto = registro.perFile[chiaveFile(path)];
        prima = posto;
        posto = stato;
    }
    // Connections already open on the file keep the check they were opened under; a check
    // replaced here still ends, so they are not left waiting.
    if (!valido)
        stato->thread = std::thread([stato] { stato->esegui(); });
    if (prima && prima->thread.joinable())
        prima->thread.detach();
}

QStringList ControlloDanni::esito(const QString &path)
{
    const auto stato = controlloDi(path);
    if (!stato)
        return {};
    stato->attendi();
    std::lock_guard l(stato->m);
    return stato->problemi + stato->incontrati;
}

void ControlloDanni::impostaAttesa(Attesa attesa)
{
    attesaMostrata() = std::move(attesa);
}

bool ControlloDanni::inCorso(const QString &path)
{
    const auto stato = controlloDi(path);
    return stato && !stato->finitoOra();
}

namespace {

// A statement on `h` met a damaged page (the engine's SQLITE_CORRUPT), where the last whole
// check did not look again (damage that left the file's size and time alone, found before the
// next day's check): the archive is taken as damaged, as the whole check would take it. Its mark
// goes, so that the next opening anywhere reads it whole, and every commit of a connection under
// its check is refused from now on.
void segnaDanno(sqlite3 *h)
{
    const auto stato = guardiaDi(h);
    if (!stato) {
        // A file no check watches (the print hand-over, which is put aside and made anew at the
        // same place) keeps no state: only a mark beside it goes.
        const char *nome = sqlite3_db_filename(h, "main");
        if (nome && *nome)
            QFile::remove(fileSigillo(QString::fromUtf8(nome)));
        return;
    }
    const QString messaggio = QString::fromUtf8(sqlite3_errmsg(h));
    std::lock_guard l(stato->m);
    if (!stato->incontrati.contains(messaggio))
        stato->incontrati << messaggio;
    QFile::remove(fileSigillo(stato->percorso));
}

bool paginaDanneggiata(sqlite3 *h)
{
    const int codice = h ? sqlite3_extended_errcode(h) : SQLITE_OK;
    return (codice & 0xff) == SQLITE_CORRUPT && codice != SQLITE_CORRUPT_VTAB;
}

[[noreturn]] void fallisci(sqlite3 *h, int rc, const QString &context)
{
    // A commit the damage check refused: the archive is damaged.
    if (h && sqlite3_extended_errcode(h) == SQLITE_CONSTRAINT_COMMITHOOK) {
        const auto stato = guardiaDi(h);
        if (stato && !stato->finitoOra())
            throw DbError(SQLITE_BUSY,
                          QStringLiteral("L'archivio \"%1\" è ancora in verifica: le modifiche non "
                                         "sono state salvate. Riprovare tra qualche istante.")
                              .arg(QDir::toNativeSeparators(stato->percorso)),
                          context);
        if (stato && stato->danneggiato()) {
            QStringList problemi;
            {
                std::lock_guard l(stato->m);
                problemi = stato->problemi + stato->incontrati;
            }
            throw DbError(SQLITE_CORRUPT,
                          QStringLiteral("L'archivio \"%1\" è danneggiato: le modifiche non sono "
                                         "state salvate.")
                              .arg(QDir::toNativeSeparators(stato->percorso)),
                          stato->percorso + QStringLiteral(": ") + problemi.mid(0, 10).join(u"; "));
        }
    }
    if (paginaDanneggiata(h))
        segnaDanno(h);
    const int code = h ? sqlite3_extended_errcode(h) : rc;
    const QString msg =
        h ? QString::fromUtf8(sqlite3_errmsg(h)) : QString::fromUtf8(sqlite3_errstr(rc));
    throw DbError(code ? code : rc, msg, context);
}

void bindValueImpl(sqlite3 *h, sqlite3_stmt *st, int i, const QVariant &v, const QString &sql)
{
    int rc = SQLITE_OK;
    detail::comeValoreSql(
        v, [&] { rc = sqlite3_bind_null(st, i); },
        [&](qint64 n) { rc = sqlite3_bind_int64(st, i, n); },
        [&](double x) { rc = sqlite3_bind_double(st, i, x); },
        [&](const char *p, qsizetype n, bool blob) {
            rc = blob ? sqlite3_bind_blob(st, i, p, int(n), SQLITE_TRANSIENT)
                      : sqlite3_bind_text(st, i, p, int(n), SQLITE_TRANSIENT);
        });
    if (rc != SQLITE_OK)
        fallisci(h, rc, sql);
}

} // namespace

void detail::bindValue(sqlite3 *h, sqlite3_stmt *st, int i, const QVariant &v, const QString &sql)
{
    bindValueImpl(h, st, i, v, sql);
}

QVariant detail::columnValue(sqlite3_stmt *st, int i)
{
    switch (sqlite3_column_type(st, i)) {
    case SQLITE_INTEGER:
        return QVariant(qlonglong(sqlite3_column_int64(st, i)));
    case SQLITE_FLOAT:
        return QVariant(sqlite3_column_double(st, i));
    case SQLITE_TEXT:
        return QVariant(
            QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(st, i)),
                              sqlite3_column_bytes(st, i)));
    case SQLITE_BLOB:
        return QVariant(QByteArray(static_cast<const char *>(sqlite3_column_blob(st, i)),
                                   sqlite3_column_bytes(st, i)));
    default:
        return {};
    }
}

// --- Database ---------------------------------------------------------------------------------

Database::Database(sqlite3 *handle, const QString &path, bool readOnly)
    : m_db(handle)
    , m_path(path)
    , m_readOnly(readOnly)
{}

Database::~Database()
{
    for (const InCache &c : std::as_const(m_cache))
        sqlite3_finalize(c.stmt);
    {
        auto &g = guardie();
        std::lock_guard l(g.m);
        g.perConnessione.erase(m_db);
    }
    sqlite3_close_v2(m_db);
}

sqlite3_stmt *Database::acquire(const QString &sql)
{
    // Under limits every statement is read again, so that the limits check it.
    if (!m_limiti) {
        if (const auto c = m_cache.constFind(sql); c != m_cache.constEnd()) {
            sqlite3_stmt *st = c->stmt;
            m_cache.erase(c);
            return st;
        }
    }
    sqlite3_stmt *st = nullptr;
    const QByteArray text = sql.toUtf8();
    const char *tail = nullptr;
    const int rc = sqlite3_prepare_v2(m_db, text.constData(), int(text.size()), &st, &tail);
    if (rc != SQLITE_OK) {
        sqlite3_finalize(st);
        if (m_limiti && (rc & 0xff) == SQLITE_AUTH && !m_limiti->m_motivo.isEmpty())
            throw DbError(SQLITE_AUTH, m_limiti->m_motivo, sql);
        fallisci(m_db, rc, sql);
    }
    // Text with no statement in it (blanks, a comment) prepares to nothing: running it would
    // hand the engine a null statement.
    if (!st)
        throw DbError(SQLITE_MISUSE, QStringLiteral("Nessuna istruzione SQL nel testo"), sql);
    // A second statement is refused rather than left unrun.
    const qsizetype letti = tail ? qsizetype(tail - text.constData()) : text.size();
    if (letti < text.size() && !onlySeparators(QString::fromUtf8(text.mid(letti)))) {
        sqlite3_finalize(st);
        throw DbError(SQLITE_MISUSE, QString::fromUtf8(kPiuComandi), sql);
    }
    return st;
}

void Database::release(const QString &sql, sqlite3_stmt *stmt)
{
    constexpr int MassimoInCache = 64;
    sqlite3_reset(stmt);
    sqlite3_clear_bindings(stmt);
    if (m_limiti || m_cache.contains(sql)) {
        sqlite3_finalize(stmt);
        return;
    }
    if (m_cache.size() >= MassimoInCache) {
        auto piuVecchia = m_cache.begin();
        for (auto c = m_cache.begin(); c != m_cache.end(); ++c)
            if (c->uso < piuVecchia->uso)
                piuVecchia = c;
        sqlite3_finalize(piuVecchia->stmt);
        m_cache.erase(piuVecchia);
    }
    m_cache.insert(sql, InCache{stmt, ++m_usi});
}

std::shared_ptr<Database> Database::open(const QString &path, OpenMode mode, int busyTimeoutMs)
{
    if (mode != OpenMode::Create && !QFileInfo(path).isFile())
        throw DbError(SQLITE_CANTOPEN, QStringLiteral("Archivio non trovato: %1").arg(path), path);
    // A file made here is new: whatever damage a statement met in a file once at this path (set
    // aside and made anew, as the print hand-over is) is not this file's.
    if (mode == OpenMode::Create && !QFileInfo::exists(path)) {
        auto &registro = registroControlli();
        std::lock_guard l(registro.m);
        const auto c = registro.perFile.find(chiaveFile(path));
        if (c != registro.perFile.end()) {
            std::unique_lock ls(c->second->m);
            const bool finito = c->second->finito;
            ls.unlock();
            if (finito) {
                // Its reading has ended: the thread that did it only has to be let go.
                if (c->second->thread.joinable())
                    c->second->thread.detach();
                registro.perFile.erase(c);
            }
        }
    }
    int flags = SQLITE_OPEN_NOMUTEX;
    switch (mode) {
    case OpenMode::ReadOnly:
        flags |= SQLITE_OPEN_READONLY;
        break;
    case OpenMode::ReadWrite:
        flags |= SQLITE_OPEN_READWRITE;
        break;
    case OpenMode::Create:
        flags |= SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE;
        break;
    }
    sqlite3 *h = nullptr;
    const QByteArray file = path.toUtf8();
    int rc = sqlite3_open_v2(file.constData(), &h, flags, nullptr);
    if (rc != SQLITE_OK) {
        const QString msg =
            h ? QString::fromUtf8(sqlite3_errmsg(h)) : QString::fromUtf8(sqlite3_errstr(rc));
        sqlite3_close_v2(h);
        throw DbError(rc, QStringLiteral("Impossibile aprire l'archivio %1: %2").arg(path, msg),
                      path);
    }
    sqlite3_extended_result_codes(h, 1);
    sqlite3_busy_timeout(h, busyTimeoutMs);
    // "Name" is an identifier only: a quoted name of a missing field must fail, not read as text.
    sqlite3_db_config(h, SQLITE_DBCONFIG_DQS_DML, 0, nullptr);
    sqlite3_db_config(h, SQLITE_DBCONFIG_DQS_DDL, 0, nullptr);
    std::shared_ptr<Database> db(new Database(h, path, mode == OpenMode::ReadOnly));
    // Reading the schema proves the file is an SQLite database (a text file or another format
    // fails here with SQLITE_NOTADB), before anyone relies on it.
    try {
        db->scalar(QStringLiteral("SELECT count(*) FROM sqlite_master"));
        if (mode != OpenMode::ReadOnly) {
            // Rollback journal: archives may sit on a shared network folder, where WAL fails.
            db->scalar(QStringLiteral("PRAGMA journal_mode=DELETE"));
        }
        db->execute(QStringLiteral("PRAGMA foreign_keys=OFF"));
        // A row that REPLACE (or UPDATE OR REPLACE) removes to make room fires its delete
        // triggers only with recursive triggers on: without them the running figures kept by
        // triggers would count the removed row for good. Their triggers write only the figures'
        // own tables, which have none, so every trigger still ends.
        db->execute(QStringLiteral("PRAGMA recursive_triggers=ON"));
        // TEMP tables (a run's staged rows, a season's worth at a time) and large sorts live in
        // a temporary file behind a small page cache: held in memory they would grow with the
        // season. The engine's undo copies of those files and of nested transactions keep its
        // own limit before going to a file: with a larger one (SQLITE_CONFIG_STMTJRNL_SPILL)
        // the engine this program runs on refuses, as "database or disk is full", to empty a
        // TEMP table of some hundred thousand rows in the second transaction that fills it.
        db->execute(QStringLiteral("PRAGMA temp_store=FILE"));
        if (mode != OpenMode::ReadOnly) {
            if (auto stato = controlloDi(path)) {
                auto &g = guardie();
                std::lock_guard l(g.m);
                g.perConnessione[h] = std::move(stato);
            }
            installaGuardia(h);
        }
    } catch (const DbError &e) {
        throw DbError(
            e.code(),
            QStringLiteral("Il file %1 non è un archivio valido: %2").arg(path, e.message()), path);
    }
    return db;
}

int Database::execute(const QString &sql, const QVariantList &params)
{
    Statement st(*this, sql, params);
    st.next();
    return sqlite3_changes(m_db);
}

void Database::executeScript(const QString &sql)
{
    attendiControllo(m_db);
    char *err = nullptr;
    const QByteArray text = sql.toUtf8();
    const int rc = sqlite3_exec(m_db, text.constData(), nullptr, nullptr, &err);
    if (rc != SQLITE_OK && sqlite3_extended_errcode(m_db) == SQLITE_CONSTRAINT_COMMITHOOK) {
        sqlite3_free(err);
        fallisci(m_db, rc, sql.left(200));
    }
    if (rc != SQLITE_OK) {
        const QString msg = QString::fromUtf8(err ? err : sqlite3_errstr(rc));
        sqlite3_free(err);
        if (paginaDanneggiata(m_db))
            segnaDanno(m_db);
        throw DbError(sqlite3_extended_errcode(m_db), msg, sql.left(200));
    }
    dopoScrittura(m_db);
}

QVariant Database::scalar(const QString &sql, const QVariantList &params)
{
    Statement st(*this, sql, params);
    if (st.next())
        return st.value(0);
    return {};
}

Statement Database::query(const QString &sql, const QVariantList &params)
{
    return Statement(*this, sql, params);
}

Database::VersioneDati Database::versioneDati()
{
    return {scalar(QStringLiteral("PRAGMA data_version")).toLongLong(),
            qint64(sqlite3_total_changes64(m_db))};
}

qint64 Database::lastInsertRowId() const
{
    return sqlite3_last_insert_rowid(m_db);
}

namespace {

// The page cache of a connection inside a transaction: a batch of a season (an import, a season
// close, a run of invoices) would otherwise spill its changed pages to the file midway. Outside
// one, the engine's own (about 2 MB): reads are served by the system's file cache, and a new
// connection's first read of the season does not grow a large cache page by page.
// A run held to a smaller cache (CacheContenuta) keeps it inside its transactions too.
// A setting of the cache that cannot be made (under LimitiIstruzioni) leaves the one in force.
void cacheTransazione(sqlite3 *h, bool aperta, int kbTransazione)
{
    const int kb = aperta ? kbTransazione : std::min(kbTransazione, 2000);
    const QByteArray sql = "PRAGMA cache_size=-" + QByteArray::number(kb);
    sqlite3_exec(h, sql.constData(), nullptr, nullptr, nullptr);
}

} // namespace

void Database::begin(TransactionMode mode)
{
    switch (mode) {
    case TransactionMode::Deferred:
        executeScript(QStringLiteral("BEGIN DEFERRED"));
        break;
    case TransactionMode::Immediate:
        executeScript(QStringLiteral("BEGIN IMMEDIATE"));
        break;
    case TransactionMode::Exclusive:
        executeScript(QStringLiteral("BEGIN EXCLUSIVE"));
        break;
    }
    cacheTransazione(m_db, true, m_cacheTransazioneKb);
}

void Database::commit()
{
    executeScript(QStringLiteral("COMMIT"));
    cacheTransazione(m_db, false, m_cacheTransazioneKb);
}

void Database::rollback()
{
    if (inTransaction())
        executeScript(QStringLiteral("ROLLBACK"));
    cacheTransazione(m_db, false, m_cacheTransazioneKb);
}

bool Database::inTransaction() const
{
    return sqlite3_get_autocommit(m_db) == 0;
}

bool Database::inWriteTransaction() const
{
    return inTransaction() && sqlite3_txn_state(m_db, "main") == SQLITE_TXN_WRITE;
}

void Database::requireWriteTransaction(const QString &what) const
{
    if (!inWriteTransaction())
        throw DbError(SQLITE_MISUSE,
                      QStringLiteral("%1 richiede una transazione di scrittura aperta").arg(what),
                      m_path);
}

QStringList Database::quickCheck()
{
    QStringList problemi;
    Statement st(*this, QStringLiteral("PRAGMA quick_check"));
    while (st.next()) {
        const QString riga = st.value(0).toString();
        if (riga != QLatin1String("ok"))
            problemi << riga;
    }
    return problemi;
}

QString Database::quoteIdentifier(const QString &name)
{
    QString q = name;
    q.replace(QLatin1Char('"'), QStringLiteral("\"\""));
    return QLatin1Char('"') + q + QLatin1Char('"');
}

bool Database::onlySeparators(const QString &text)
{
    // The engine's own blanks and comments: "--" to the end of the line, "/*" to "*/" or to the
    // end of the text.
    const qsizetype n = text.size();
    qsizetype i = 0;
    while (i < n) {
        const char16_t c = text[i].unicode();
        if (c == u' ' || c == u'\t' || c == u'\n' || c == u'\r' || c == u'\f' || c == u';') {
            ++i;
        } else if (c == u'-' && i + 1 < n && text[i + 1] == u'-') {
            const qsizetype fine = text.indexOf(u'\n', i + 2);
            i = fine < 0 ? n : fine + 1;
        } else if (c == u'/' && i + 1 < n && text[i + 1] == u'*') {
            const qsizetype fine = text.indexOf(QStringLiteral("*/"), i + 2);
            i = fine < 0 ? n : fine + 2;
        } else {
            return false;
        }
    }
    return true;
}

// --- LimitiIstruzioni -------------------------------------------------------------------------

namespace {

// PRAGMAs that may be given an argument under limits: they read the schema or check the file,
// and change nothing. Any other PRAGMA may only be read (no argument).
bool pragmaCheLegge(const QString &nome)
{
    static const QStringList lettura = {
        QStringLiteral("table_info"),       QStringLiteral("table_xinfo"),
        QStringLiteral("table_list"),       QStringLiteral("index_info"),
        QStringLiteral("index_xinfo"),      QStringLiteral("index_list"),
        QStringLiteral("foreign_key_list"), QStringLiteral("foreign_key_check"),
        QStringLiteral("integrity_check"),  QStringLiteral("quick_check")};
    return lettura.contains(nome, Qt::CaseInsensitive);
}

} // namespace

LimitiIstruzioni::LimitiIstruzioni(Database &db, Trigger trigger)
    : m_db(db)
    , m_trigger(trigger)
{
    if (m_db.m_limiti)
        throw DbError(SQLITE_MISUSE, QStringLiteral("Limiti già in vigore sulla connessione"),
                      m_db.path());
    m_db.m_limiti = this;
    sqlite3_set_authorizer(m_db.m_db, &LimitiIstruzioni::autorizza, this);
    sqlite3_commit_hook(m_db.m_db, &LimitiIstruzioni::commit, this);
}

LimitiIstruzioni::~LimitiIstruzioni()
{
    installaGuardia(m_db.m_db);
    sqlite3_set_authorizer(m_db.m_db, nullptr, nullptr);
    m_db.m_limiti = nullptr;
}

int LimitiIstruzioni::autorizza(void *self, int azione, const char *a, const char *b, const char *,
                                const char *)
{
    auto *limiti = static_cast<LimitiIstruzioni *>(self);
    switch (azione) {
    case SQLITE_TRANSACTION:
    case SQLITE_SAVEPOINT:
        limiti->m_motivo = QStringLiteral("Comando non ammesso: apre, conferma o annulla una "
                                          "transazione (BEGIN, COMMIT, ROLLBACK, SAVEPOINT, "
                                          "RELEASE).");
        return SQLITE_DENY;
    case SQLITE_ATTACH:
    case SQLITE_DETACH:
        limiti->m_motivo = QStringLiteral("Comando non ammesso: collega o scollega un altro "
                                          "archivio (ATTACH, DETACH).");
        return SQLITE_DENY;
    case SQLITE_CREATE_TRIGGER:
    case SQLITE_CREATE_TEMP_TRIGGER:
        if (limiti->m_trigger == Trigger::Ammessi)
            return SQLITE_OK;
        limiti->m_motivo = QStringLiteral("Comando non ammesso: un trigger aggiunto all'archivio "
                                          "cambierebbe ogni scrittura successiva del programma "
                                          "(CREATE TRIGGER).");
        return SQLITE_DENY;
    case SQLITE_PRAGMA: {
        const QString nome = QString::fromUtf8(a ? a : "");
        if (!b || pragmaCheLegge(nome))
            return SQLITE_OK;
        limiti->m_motivo = QStringLiteral("Comando non ammesso: PRAGMA %1 cambia il "
                                          "funzionamento della connessione o dell'archivio.")
                               .arg(nome.toLower());
        return SQLITE_DENY;
    }
    default:
        return SQLITE_OK;
    }
}

int LimitiIstruzioni::commit(void *self)
{
    ++static_cast<LimitiIstruzioni *>(self)->m_commitRifiutati;
    return 1; // the engine rolls back instead
}

// --- Transaction ------------------------------------------------------------------------------

Transaction::Transaction(Database &db, Database::TransactionMode mode)
    : m_db(db)
{
    if (!m_db.inTransaction()) {
        m_db.begin(mode);
        return;
    }
    m_savepoint = QStringLiteral("annidata_%1").arg(++m_db.m_savepoints);
    m_db.executeScript(QStringLiteral("SAVEPOINT ") + m_savepoint);
}

Transaction::Transaction(Transaction &outer)
    : m_db(outer.m_db)
{
    if (!outer.isOpen() || !m_db.inTransaction())
        throw DbError(SQLITE_MISUSE, QStringLiteral("Transazione esterna già conclusa"),
                      m_db.path());
    m_savepoint = QStringLiteral("annidata_%1").arg(++m_db.m_savepoints);
    m_db.executeScript(QStringLiteral("SAVEPOINT ") + m_savepoint);
}

Transaction::~Transaction()
{
    if (!m_done) {
        try {
            rollback();
        } catch (...) {
            // A failed rollback leaves SQLite to roll back when the connection closes.
        }
    }
}

void Transaction::commit()
{
    if (m_done)
        throw DbError(SQLITE_MISUSE, QStringLiteral("Transazione già conclusa"), m_db.path());
    if (isNested())
        m_db.executeScript(QStringLiteral("RELEASE SAVEPOINT ") + m_savepoint);
    else
        m_db.commit();
    m_done = true;
}

void Transaction::rollback()
{
    if (m_done)
        return;
    m_done = true;
    // An outer transaction that ended first took this one's savepoint with it.
    if (!m_db.inTransaction())
        return;
    if (isNested())
        m_db.executeScript(
            QStringLiteral("ROLLBACK TO SAVEPOINT %1; RELEASE SAVEPOINT %1").arg(m_savepoint));
    else
        m_db.rollback();
}

CacheContenuta::CacheContenuta(Database &db, int kb)
    : m_db(db)
    , m_precedente(db.m_cacheTransazioneKb)
{
    m_db.m_cacheTransazioneKb = std::min(kb, m_precedente);
    cacheTransazione(m_db.m_db, m_db.inTransaction(), m_db.m_cacheTransazioneKb);
}

CacheContenuta::~CacheContenuta()
{
    m_db.m_cacheTransazioneKb = m_precedente;
    cacheTransazione(m_db.m_db, m_db.inTransaction(), m_precedente);
}

// --- Statement --------------------------------------------------------------------------------

Statement::Statement(Database &db, const QString &sql, const QVariantList &params)
    : m_db(&db)
    , m_sql(sql)
{
    m_stmt = db.acquire(sql);
    try {
        bindAll(params);
    } catch (...) {
        db.release(sql, m_stmt);
        m_stmt = nullptr;
        throw;
    }
}

Statement::~Statement()
{
    if (m_stmt)
        m_db->release(m_sql, m_stmt);
}

Statement::Statement(Statement &&other) noexcept
    : m_db(other.m_db)
    , m_stmt(other.m_stmt)
    , m_sql(std::move(other.m_sql))
    , m_testi(std::move(other.m_testi))
{
    other.m_stmt = nullptr;
}

Statement &Statement::operator=(Statement &&other) noexcept
{
    if (this != &other) {
        if (m_stmt)
            m_db->release(m_sql, m_stmt);
        m_db = other.m_db;
        m_stmt = other.m_stmt;
        m_sql = std::move(other.m_sql);
        m_testi = std::move(other.m_testi);
        other.m_stmt = nullptr;
    }
    return *this;
}

void Statement::bindAll(const QVariantList &params)
{
    const int expected = sqlite3_bind_parameter_count(m_stmt);
    if (expected != params.size())
        throw DbError(
            SQLITE_RANGE,
            QStringLiteral("Parametri attesi %1, forniti %2").arg(expected).arg(params.size()),
            m_sql);
    for (int i = 0; i < params.size(); ++i)
        detail::bindValue(m_db->handle(), m_stmt, i + 1, params.at(i), m_sql);
}

void Statement::reset(const QVariantList &params)
{
    sqlite3_reset(m_stmt);
    sqlite3_clear_bindings(m_stmt);
    bindAll(params);
}

namespace {

// The UTF-8 of `t` into `buffer`, whose room is kept from one row to the next: plain ASCII, the
// usual text of a batch, byte by byte.
void utf8In(const QString &t, std::string &buffer)
{
    const qsizetype n = t.size();
    buffer.resize(static_cast<std::size_t>(n));
    const QChar *c = t.constData();
    for (qsizetype i = 0; i < n; ++i) {
        if (c[i].unicode() >= 0x80) {
            const QByteArray u = t.toUtf8();
            buffer.assign(u.constData(), static_cast<std::size_t>(u.size()));
            return;
        }
        buffer[static_cast<std::size_t>(i)] = static_cast<char>(c[i].unicode());
    }
}

} // namespace

void Statement::esegui(const QVariant *valori, qsizetype n)
{
    const int attesi = sqlite3_bind_parameter_count(m_stmt);
    if (attesi != n)
        throw DbError(SQLITE_RANGE,
                      QStringLiteral("Parametri attesi %1, forniti %2").arg(attesi).arg(n), m_sql);
    sqlite3_reset(m_stmt);
    if (!sqlite3_stmt_readonly(m_stmt))
        attendiControllo(m_db->handle());
    m_testi.resize(static_cast<std::size_t>(n));
    sqlite3 *h = m_db->handle();
    for (int i = 0; i < n; ++i) {
        const QVariant &v = valori[i];
        std::string &testo = m_testi[static_cast<std::size_t>(i)];
        if (v.typeId() == QMetaType::QString) {
            utf8In(*static_cast<const QString *>(v.constData()), testo);
        } else if (v.typeId() == QMetaType::QDate &&
                   static_cast<const QDate *>(v.constData())->isValid() &&
                   static_cast<const QDate *>(v.constData())->year() >= 1 &&
                   static_cast<const QDate *>(v.constData())->year() <= 9999) {
            // "yyyy-MM-dd", as Qt::ISODate writes it.
            const QDate &d = *static_cast<const QDate *>(v.constData());
            int a = 0, m = 0, g = 0;
            d.getDate(&a, &m, &g);
            testo.resize(10);
            const auto cifre = [&testo](std::size_t da, int valore, int quante) {
                for (int k = quante - 1; k >= 0; --k, valore /= 10)
                    testo[da + static_cast<std::size_t>(k)] = static_cast<char>('0' + valore % 10);
            };
            cifre(0, a, 4);
            testo[4] = '-';
            cifre(5, m, 2);
            testo[7] = '-';
            cifre(8, g, 2);
        } else {
            detail::bindValue(h, m_stmt, i + 1, v, m_sql);
            continue;
        }
        const int rc = sqlite3_bind_text(m_stmt, i + 1, testo.data(),
                                         static_cast<int>(testo.size()), SQLITE_STATIC);
        if (rc != SQLITE_OK)
            fallisci(h, rc, m_sql);
    }
    const int rc = sqlite3_step(m_stmt);
    if (rc != SQLITE_DONE && rc != SQLITE_ROW)
        fallisci(m_db->handle(), rc, m_sql);
    sqlite3_reset(m_stmt);
    if (!sqlite3_stmt_readonly(m_stmt))
        dopoScrittura(h);
}

void esegui(Statement &st, const ValoreColonna *valori, int n)
{
    sqlite3_stmt *s = st.handle();
    sqlite3 *h = sqlite3_db_handle(s);
    const auto testo = [s] {
        return QString::fromUtf8(sqlite3_sql(s));
    };
    const int attesi = sqlite3_bind_parameter_count(s);
    if (attesi != n)
        throw DbError(SQLITE_RANGE,
                      QStringLiteral("Parametri attesi %1, forniti %2").arg(attesi).arg(n),
                      testo());
    sqlite3_reset(s);
    if (!sqlite3_stmt_readonly(s))
        attendiControllo(h);
    for (int i = 0; i < n; ++i) {
        const ValoreColonna &v = valori[i];
        int rc = SQLITE_OK;
        switch (v.tipo) {
        case ValoreColonna::Tipo::Nullo:
            rc = sqlite3_bind_null(s, i + 1);
            break;
        case ValoreColonna::Tipo::Intero:
            rc = sqlite3_bind_int64(s, i + 1, v.intero);
            break;
        case ValoreColonna::Tipo::Reale:
            rc = sqlite3_bind_double(s, i + 1, v.reale);
            break;
        case ValoreColonna::Tipo::Testo:
            rc = sqlite3_bind_text(s, i + 1, v.testo.data() ? v.testo.data() : "",
                                   static_cast<int>(v.testo.size()), SQLITE_STATIC);
            break;
        case ValoreColonna::Tipo::Blob:
            rc = sqlite3_bind_blob(s, i + 1, v.testo.data() ? v.testo.data() : "",
                                   static_cast<int>(v.testo.size()), SQLITE_STATIC);
            break;
        }
        if (rc != SQLITE_OK)
            fallisci(h, rc, testo());
    }
    const int rc = sqlite3_step(s);
    // The values are the caller's: none is left bound once the statement has run.
    sqlite3_clear_bindings(s);
    if (rc != SQLITE_DONE && rc != SQLITE_ROW)
        fallisci(h, rc, testo());
    sqlite3_reset(s);
    if (!sqlite3_stmt_readonly(s))
        dopoScrittura(h);
}

bool Statement::next()
{
    if (!sqlite3_stmt_busy(m_stmt) && !sqlite3_stmt_readonly(m_stmt))
        attendiControllo(m_db->handle());
    const int rc = sqlite3_step(m_stmt);
    if (rc == SQLITE_ROW)
        return true;
    if (rc == SQLITE_DONE) {
        if (!sqlite3_stmt_readonly(m_stmt))
            dopoScrittura(m_db->handle());
        return false;
    }
    fallisci(m_db->handle(), rc, m_sql);
}

int Statement::columnCount() const
{
    return sqlite3_column_count(m_stmt);
}

QString Statement::columnName(int i) const
{
    return QString::fromUtf8(sqlite3_column_name(m_stmt, i));
}

int Statement::columnIndex(const QString &name) const
{
    const int n = columnCount();
    for (int i = 0; i < n; ++i)
        if (columnName(i).compare(name, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

QVariant Statement::value(int i) const
{
    return detail::columnValue(m_stmt, i);
}

QVariant Statement::value(const QString &name) const
{
    const int i = columnIndex(name);
    if (i < 0)
        throw DbError(SQLITE_ERROR, QStringLiteral("Campo inesistente: %1").arg(name), m_sql);
    return value(i);
}

QString Statement::declaredType(int i) const
{
    const char *d = sqlite3_column_decltype(m_stmt, i);
    return d ? QString::fromUtf8(d) : QString();
}

std::optional<QByteArrayView> Statement::testoUtf8(int i) const
{
    if (sqlite3_column_type(m_stmt, i) != SQLITE_TEXT)
        return std::nullopt;
    const auto *testo = reinterpret_cast<const char *>(sqlite3_column_text(m_stmt, i));
    return QByteArrayView(testo, sqlite3_column_bytes(m_stmt, i));
}

std::optional<qint64> Statement::intero(int i) const
{
    if (sqlite3_column_type(m_stmt, i) != SQLITE_INTEGER)
        return std::nullopt;
    return sqlite3_column_int64(m_stmt, i);
}

std::optional<double> Statement::numero(int i) const
{
    switch (sqlite3_column_type(m_stmt, i)) {
    case SQLITE_INTEGER:
        return double(sqlite3_column_int64(m_stmt, i));
    case SQLITE_FLOAT:
        return sqlite3_column_double(m_stmt, i);
    default:
        return std::nullopt;
    }
}

qint64 Statement::rowId() const
{
    return sqlite3_column_int64(m_stmt, 0);
}

QVariantList Statement::row() const
{
    QVariantList out;
    const int n = columnCount();
    out.reserve(n);
    for (int i = 0; i < n; ++i)
        out << value(i);
    return out;
}

} // namespace db
