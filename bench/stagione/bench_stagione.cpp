// Makes the synthetic season and prints what it holds, how long it took and the file's size,
// then how long the damage check that every opening of a season runs takes on it (under a
// second; exits 1 when it takes longer, 2 on an error).
//
// Usage: bench_stagione [lots] [folder] (50,000 lots by default; a temporary folder when none is
// given; a given folder keeps the archives for inspection).
#include "Confronto.h"
#include "Stagione.h"

#include "foundation/Database.h"
#include "foundation/db/ControlloDanni.h"
#include "foundation/db/Database.h"
#include "foundation/upgrade/Archivi.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <exception>
#include <stdexcept>
#include <vector>

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    bench::OpzioniStagione opzioni;
    if (argc > 1)
        opzioni.lotti = QString::fromLocal8Bit(argv[1]).toInt();
    if (opzioni.lotti < 1) {
        std::fprintf(stderr, "uso: bench_stagione [lotti] [cartella]\n");
        return 2;
    }
    QTemporaryDir temporanea;
    const QString cartella = argc > 2 ? QFile::decodeName(argv[2]) : temporanea.path();
    QDir().mkpath(cartella);
    const QString base = QDir(cartella).filePath(QStringLiteral("archivio.tvr"));
    const QString stagione = QDir(cartella).filePath(QStringLiteral("stagione.tvr"));
    QFile::remove(stagione);
    try {
        const double msBase =
            QFileInfo::exists(base) ? 0.0 : bench::ms([&] { Archivi::CreaArchivioBase(base); });
        const double msNuova = bench::ms([&] { Archivi::NuovoArchivioCampagna(base, stagione); });
        const qint64 vuota = QFileInfo(stagione).size();
        bench::RiepilogoStagione riepilogo;
        const double msRiempi = bench::ms([&] {
            auto d = db::Database::open(stagione);
            riepilogo = bench::riempiStagione(*d, opzioni);
        });
        std::printf("season of %d lots, %d producers, %d tanks, %lld documents\n", opzioni.lotti,
                    opzioni.produttori(), opzioni.posture(), riepilogo.documenti);
        for (const auto &[tabella, righe] : riepilogo.righe)
            std::printf("  %-28s %9lld rows\n", qPrintable(tabella), righe);
        if (!riepilogo.campiMancanti.isEmpty())
            std::printf("fields the archive does not declare (left out): %s\n",
                        qPrintable(riepilogo.campiMancanti.join(QStringLiteral(", "))));
        std::printf("\nbase archive            %9.0f ms%s\n", msBase,
                    msBase == 0.0 ? " (already there)" : "");
        std::printf("new season archive      %9.0f ms   %8.1f MB\n", msNuova,
                    double(vuota) / (1024.0 * 1024.0));
        std::printf("season filled           %9.0f ms   %8.1f MB\n", msRiempi,
                    double(QFileInfo(stagione).size()) / (1024.0 * 1024.0));
        // The damage check as the opening runs it, on its own connection; the file is in the
        // system's cache after filling, as it is after the first opening of a working day. The
        // opening waits for it under a second; the whole check that goes on beside the office's
        // work is timed apart, up to its outcome.
        std::vector<double> aperture;
        for (int prova = 1; prova <= 3; ++prova) {
            const double msApertura = bench::ms([&] { Database::ControllaAllApertura(stagione); });
            QStringList problemi;
            const double msIntero =
                bench::ms([&] { problemi = db::ControlloDanni::esito(stagione); });
            if (!problemi.isEmpty())
                throw std::runtime_error("the season archive was found damaged");
            std::printf("opening check, run %d   %9.0f ms   (whole check after it %.0f ms)\n",
                        prova, msApertura, msIntero);
            aperture.push_back(msApertura);
        }
        std::sort(aperture.begin(), aperture.end());
        bench::entroTempo("Controllo danni all'apertura", {aperture.front(), aperture[1]}, 1000);
    } catch (const std::exception &e) {
        std::fprintf(stderr, "bench_stagione: %s\n", e.what());
        return 2;
    }
    return bench::esito();
}
