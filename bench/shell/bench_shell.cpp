// Times what the application shell does on a large mill's season archive, beside raw SQLite
// doing the same reads: the counters tab of the settings window.
//
// Usage: bench_shell [lots] [folder of the kept seasons]. Without them, a large mill's season:
// 50,000 lots and 100,000 documents.
#include "BenchShell.h"
#include "Confronto.h"
#include "Stagione.h"

#include <QCoreApplication>
#include <QDir>
#include <cstdio>
#include <exception>

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    std::setvbuf(stdout, nullptr, _IONBF, 0);
    bench::OpzioniStagione opzioni;
    if (argc > 1)
        opzioni.lotti = QString::fromLocal8Bit(argv[1]).toInt();
    if (opzioni.lotti < 1) {
        std::fprintf(stderr, "uso: bench_shell [lotti]\n");
        return 2;
    }
    const QString cartella = argc > 2 ? QString::fromLocal8Bit(argv[2])
                                      : QDir::temp().filePath(QStringLiteral("torchivar_bench"));
    try {
        const QString stagione = bench::stagioneInCartella(cartella, "base", opzioni.lotti);
        auto d = db::Database::open(stagione);
        bench::intestazione(qPrintable(QStringLiteral("shell, %1 lots").arg(opzioni.lotti)));
        bench::shell::Contatori(d);
    } catch (const std::exception &e) {
        std::fprintf(stderr, "bench_shell: %s\n", e.what());
        return 2;
    }
    return bench::esito();
}
