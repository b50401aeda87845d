// Times what the opening of a season's archive costs the office, on a working copy of the kept
// synthetic season:
// - the opening and the first save after it (one row) on an archive checked whole earlier in
//   the day, as every opening but the day's first finds it: under the interactive ceiling;
// - the same when the day's whole check is due: the save waits for the check, and is held to the
//   time raw SQLite takes for one whole quick check and the same save;
// - a save of another workstation (a connection of the engine's own, its usual 10 s wait)
//   begun 0.3 s after an opening whose whole check runs: it waits for one table of the check at
//   most, under the interactive ceiling; printed beside the same save during one whole quick
//   check of the engine's, as the opening ran it before;
// - both again cold: the season file's pages dropped from the system's cache before each round
//   (as after a restart, or on a shared folder read afresh), where the system allows it;
// - the day's first opening while another workstation (a process of its own) saves once a
//   second, as a weighing desk at the peak does: the opening workstation's first save waits for
//   the check, which those saves must not make start its tables again (at most twice its wait
//   on a quiet archive), and each of the other's saves waits for one range of the check at most
//   (median under the interactive ceiling, none over a second).
// Exits 1 when a target is missed, 2 on an error.
//
// Usage: bench_apertura [lots] [folder of the kept seasons] (50,000 lots by default);
// bench_apertura --salvataggi <archive> is the other workstation: it saves once a second until
// a line comes on its input, then writes the wait of each save in milliseconds.
#include "Confronto.h"
#include "Stagione.h"

#include "foundation/Database.h"
#include "foundation/db/ControlloDanni.h"
#include "foundation/db/Database.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <exception>
#include <functional>
#include <iostream>
#include <sqlite3.h>
#include <string>
#include <stdexcept>
#include <thread>
#include <vector>
#ifdef Q_OS_LINUX
#include <fcntl.h>
#include <unistd.h>
#endif

namespace {

constexpr int Volte = 5;
// Rounds of the steps that read the whole file: seconds each on a large season.
constexpr int VolteControllo = 3;

const char *const CreaTabella = "CREATE TABLE IF NOT EXISTS ProvaSalvataggi (n INTEGER)";

void rimuoviSegno(const QString &stagione)
{
    QFile::remove(stagione + QStringLiteral("-verificato"));
}

// Drops the season file's pages from the system's cache, so that the next read comes from the
// disk. Returns false where the system cannot.
bool dimentica(const QString &stagione)
{
#ifdef Q_OS_LINUX
    const int fd = ::open(QFile::encodeName(stagione).constData(), O_RDONLY);
    if (fd < 0)
        return false;
    ::fsync(fd);
    const bool fatto = ::posix_fadvise(fd, 0, 0, POSIX_FADV_DONTNEED) == 0;
    ::close(fd);
    return fatto;
#else
    Q_UNUSED(stagione);
    return false;
#endif
}

// The opening as the program runs it, then a save of one row on the connection it opened.
void apriESalva(const QString &stagione)
{
    Database::ControllaAllApertura(stagione);
    auto d = Database::ApriDatabase(stagione);
    db::Transaction tx(*d);
    d->execute(QStringLiteral("INSERT INTO ProvaSalvataggi VALUES (?)"), {1});
    tx.commit();
}

struct Grezza
{
    sqlite3 *h = nullptr;
    explicit Grezza(const QString &percorso)
    {
        if (sqlite3_open_v2(percorso.toUtf8().constData(), &h, SQLITE_OPEN_READWRITE, nullptr) !=
            SQLITE_OK)
            throw std::runtime_error("cannot open the season");
        sqlite3_busy_timeout(h, 10000);
    }
    ~Grezza() { sqlite3_close_v2(h); }
    void salva()
    {
        bench::esegui(h, "BEGIN IMMEDIATE; INSERT INTO ProvaSalvataggi VALUES (2); COMMIT");
    }
};

// The other workstation: one save a second on a connection of the engine's own (its usual 10 s
// wait), until its input gives a line; then "attese" and each save's milliseconds.
int salvataggiOgniSecondo(const QString &stagione)
{
    Grezza altra(stagione);
    std::atomic<bool> fine = false;
    std::thread lettore([&] {
        std::string riga;
        std::getline(std::cin, riga);
        fine = true;
    });
    std::printf("pronto\n");
    std::fflush(stdout);
    std::vector<double> attese;
    while (!fine) {
        for (int i = 0; i < 20 && !fine; ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        if (fine)
            break;
        attese.push_back(bench::ms([&] { altra.salva(); }));
    }
    lettore.join();
    std::printf("attese");
    for (const double a : attese)
        std::printf(" %.2f", a);
    std::printf("\n");
    return 0;
}

// The day's first opening and its first save while another workstation saves once a second.
void aperturaConSalvataggiAltrui(const QString &stagione, double soffitto, double quieto)
{
    QProcess altra;
    altra.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--salvataggi"), stagione});
    if (!altra.waitForStarted(10000) || !altra.waitForReadyRead(10000) ||
        !altra.readLine().startsWith("pronto"))
        throw std::runtime_error("the saving workstation did not start");
    // Openings one after another for some seconds, so that several saves fall in the checks.
    std::vector<double> prime;
    QElapsedTimer durata;
    durata.start();
    while (prime.size() < std::size_t(VolteControllo) || durata.elapsed() < 10000) {
        rimuoviSegno(stagione);
        prime.push_back(bench::ms([&] { apriESalva(stagione); }));
        if (!db::ControlloDanni::esito(stagione).isEmpty())
            throw std::runtime_error("the season archive was found damaged");
    }
    altra.write("fine\n");
    altra.closeWriteChannel();
    if (!altra.waitForFinished(60000))
        throw std::runtime_error("the saving workstation did not end");
    std::vector<double> attese;
    for (const QByteArray &riga : altra.readAllStandardOutput().split('\n'))
        if (riga.startsWith("attese"))
            for (const QByteArray &a : riga.mid(6).trimmed().split(' '))
                if (!a.isEmpty())
                    attese.push_back(a.toDouble());
    if (attese.empty())
        throw std::runtime_error("the saving workstation made no save");
    std::sort(prime.begin(), prime.end());
    std::sort(attese.begin(), attese.end());
    const bench::Tempi primo{prime.front(), prime[prime.size() / 2]};
    const bench::Tempi altrui{attese.front(), attese[attese.size() / 2]};
    std::printf("%-38s %9.1f / %9.1f (quiet %.1f)\n", "first save, another saving each second",
                primo.minimo, primo.mediano, quieto);
    std::printf("%-38s %9.1f / %9.1f (max %.1f, %zu saves)\n", "the other's saves meanwhile",
                altrui.minimo, altrui.mediano, attese.back(), attese.size());
    bench::entroTempo("Primo salvataggio, altri salvano ogni secondo", primo, 2 * quieto);
    bench::entroTempo("Salvataggi altrui ogni secondo, attesa", altrui, soffitto);
    bench::entroTempo("Salvataggi altrui ogni secondo, attesa massima",
                      {attese.back(), attese.back()}, 1000);
}

double primoSalvataggio(const QString &stagione, double soffitto)
{
    bench::intestazione("First save after opening");
    // The day's first opening has checked the archive whole and marked it.
    rimuoviSegno(stagione);
    apriESalva(stagione);
    if (!db::ControlloDanni::esito(stagione).isEmpty())
        throw std::runtime_error("the season archive was found damaged");
    const bench::Tempi segnato = bench::misura(Volte, {}, [&] { apriESalva(stagione); });
    std::printf("%-38s %9.1f / %9.1f\n", "opening + first save, checked today", segnato.minimo,
                segnato.mediano);
    bench::entroTempo("Apertura e primo salvataggio", segnato, soffitto);

    // The day's whole check due: the save waits for it. Raw SQLite reads the file whole once
    // and saves the same row.
    Grezza grezza(stagione);
    const auto c = bench::confronta(
        "opening + first save, check due", VolteControllo, [&] { apriESalva(stagione); },
        [&] {
            bench::esegui(grezza.h, "PRAGMA quick_check");
            grezza.salva();
        },
        [&] { rimuoviSegno(stagione); });
    bench::entroRapporto("Primo salvataggio, controllo dovuto", c, 1.5);

    if (!dimentica(stagione)) {
        std::printf("  (the system keeps the file's pages: no cold rounds)\n");
        return c.passo.mediano;
    }
    const auto freddo = bench::confronta(
        "opening + first save, check due, cold", VolteControllo, [&] { apriESalva(stagione); },
        [&] {
            bench::esegui(grezza.h, "PRAGMA quick_check");
            grezza.salva();
        },
        [&] {
            rimuoviSegno(stagione);
            dimentica(stagione);
        });
    bench::entroRapporto("Primo salvataggio, controllo dovuto, a freddo", freddo, 1.5);
    return c.passo.mediano;
}

// Another workstation's save (a connection of the engine's own, its usual 10 s wait) begun
// 0.3 s after the start of a whole check: the program's, which lets the file go after each
// table, beside the engine's whole quick check in one read, as the opening ran it before.
void salvataggioAltraPostazione(const QString &stagione, double soffitto, bool freddo)
{
    Grezza altra(stagione);
    const auto attesa = [&](const std::function<void()> &avvia, const std::function<void()> &fine) {
        std::vector<double> attese;
        for (int i = 0; i < VolteControllo; ++i) {
            avvia();
            std::this_thread::sleep_for(std::chrono::milliseconds(300));
            // A save refused as locked after the engine's wait counts as the wait it had.
            double ms = 0;
            bool rifiutato = false;
            ms = bench::ms([&] {
                try {
                    altra.salva();
                } catch (const std::runtime_error &) {
                    rifiutato = true;
                    sqlite3_exec(altra.h, "ROLLBACK", nullptr, nullptr, nullptr);
                }
            });
            if (rifiutato)
                std::printf("  the other workstation's save was refused after %.0f ms\n", ms);
            attese.push_back(ms);
            fine();
        }
        std::sort(attese.begin(), attese.end());
        return std::pair{bench::Tempi{attese.front(), attese[attese.size() / 2]}, attese.back()};
    };
    const auto [programma, massimo] = attesa(
        [&] {
            rimuoviSegno(stagione);
            if (freddo)
                dimentica(stagione);
            Database::ControllaAllApertura(stagione);
        },
        [&] {
            if (!db::ControlloDanni::esito(stagione).isEmpty())
                throw std::runtime_error("the season archive was found damaged");
        });
    std::thread intero;
    const auto [grezzo, massimoGrezzo] = attesa(
        [&] {
            if (freddo)
                dimentica(stagione);
            intero = std::thread([&] {
                sqlite3 *h = nullptr;
                sqlite3_open_v2(stagione.toUtf8().constData(), &h, SQLITE_OPEN_READONLY, nullptr);
                sqlite3_busy_timeout(h, 10000);
                sqlite3_exec(h, "PRAGMA quick_check", nullptr, nullptr, nullptr);
                sqlite3_close_v2(h);
            });
        },
        [&] { intero.join(); });
    const char *const aFreddo = freddo ? ", cold" : "";
    std::printf("%-38s %9.1f / %9.1f (max %.1f)\n",
                qPrintable(QStringLiteral("other's save, check by tables%1").arg(aFreddo)),
                programma.minimo, programma.mediano, massimo);
    std::printf("%-38s %9.1f / %9.1f (max %.1f)\n",
                qPrintable(QStringLiteral("other's save, whole quick check%1").arg(aFreddo)),
                grezzo.minimo, grezzo.mediano, massimoGrezzo);
    bench::entroTempo(freddo ? "Salvataggio altrui durante il controllo, a freddo"
                             : "Salvataggio altrui durante il controllo",
                      programma, soffitto);
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    std::setvbuf(stdout, nullptr, _IONBF, 0);
    if (argc > 2 && QByteArray(argv[1]) == "--salvataggi") {
        try {
            return salvataggiOgniSecondo(QString::fromLocal8Bit(argv[2]));
        } catch (const std::exception &e) {
            std::fprintf(stderr, "bench_apertura: %s\n", e.what());
            return 2;
        }
    }
    int lotti = 50000;
    if (argc > 1)
        lotti = QString::fromLocal8Bit(argv[1]).toInt();
    if (lotti < 1) {
        std::fprintf(stderr, "uso: bench_apertura [lotti] [cartella]\n");
        return 2;
    }
    const QString cartella = argc > 2 ? QString::fromLocal8Bit(argv[2])
                                      : QDir::temp().filePath(QStringLiteral("torchivar_bench"));
    try {
        const QString modello =
            bench::stagioneInCartella(cartella, "apertura", lotti, [](db::Database &d) {
                d.execute(QString::fromLatin1(CreaTabella));
            });
        const QString stagione = bench::copiaDiLavoro(modello);
        const double soffitto = lotti > 50000 ? 300 : 100;
        const double quieto = primoSalvataggio(stagione, soffitto);
        salvataggioAltraPostazione(stagione, soffitto, false);
        bench::intestazione("Day's first opening, another workstation saving");
        aperturaConSalvataggiAltrui(stagione, soffitto, quieto);
        if (dimentica(stagione))
            salvataggioAltraPostazione(stagione, soffitto, true);
    } catch (const std::exception &e) {
        std::fprintf(stderr, "bench_apertura: %s\n", e.what());
        return 2;
    }
    return bench::esito();
}
