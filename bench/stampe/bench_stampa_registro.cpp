// Times the output of a season's register: the provisional RC register of the whole season,
// written into the print file, then sent through the printer path to a PDF printer (the file
// read once, in blocks, to print: its widest line and longest page come with it from the
// writer), sent raw to a device that only counts the bytes, and opened in the preview, whose
// first sheet must show at once while the rest of the file is read on in steps.
// Targets: the peak memory of each above the open archive under 300 MB (the file is never held
// whole); the preview's first sheet and the printer's wait for its first page within the
// interactive ceiling (100 ms up to 50,000 lots, 300 ms above), whatever the season's size; the
// raw send within 25 ms per MB of the file; the whole preview read within 60 ms per MB. The PDF
// print's whole time is the PDF device's and is only reported. The reading of the whole file
// for its measure (what a file written otherwise waits for) is only reported.
//
// Usage: bench_stampa_registro [lots] [folder]. Defaults: 50,000 lots, the season kept in the
// system's temporary folder for later runs.
#include "Confronto.h"
#include "MessaggiMuti.h"
#include "Stagione.h"

#include "foundation/db/Database.h"
#include "printing/ImpostazioniStampa.h"
#include "printing/TestoStampa.h"
#include "printing/Uscita.h"
#include "printing/ui/FrmAnteprima.h"
#include "printing/ui/StampantiQt.h"
#include "registers/RegistroProvvisorio.h"

#include <QApplication>
#include <QDate>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QPrinter>
#include <QProcess>
#include <cstdio>
#include <exception>
#include <functional>

namespace {

// A raw device that takes every byte and keeps only their count.
class DirettaCheConta : public Stampa::UscitaDiretta
{
public:
    bool apri(const QString &, QString &) override
    {
        byte = 0;
        return true;
    }
    bool blocco(const QByteArray &dati, QString &) override
    {
        byte += dati.size();
        return true;
    }
    bool chiudi(QString &) override { return true; }
    qint64 byte = 0;
};

// One PDF printer, its file in the benchmark's folder; `chiesta` tells when the print asked
// for the printer, ready to lay out its first page.
class StampantePdf : public StampantiQt
{
public:
    explicit StampantePdf(const QString &file)
        : StampantiQt([file, this](const QString &, int) {
            if (chiesta)
                chiesta();
            auto p = std::make_unique<QPrinter>(QPrinter::HighResolution);
            p->setOutputFormat(QPrinter::PdfFormat);
            p->setOutputFileName(file);
            return p;
        })
    {}
    QStringList installate() override { return {QStringLiteral("PDF")}; }
    QString predefinita() override { return QStringLiteral("PDF"); }
    std::function<void()> chiesta;
};

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    std::setvbuf(stdout, nullptr, _IONBF, 0);
    bench::MessaggiMuti messaggi;
    Messaggi::installa(&messaggi);
    const int lotti = argc > 1 ? std::atoi(argv[1]) : 50000;
    const QString cartella = argc > 2 ? QString::fromLocal8Bit(argv[2])
                                      : QDir::temp().filePath(QStringLiteral("torchivar_bench"));
    try {
        // The memory figures start from a process that has only opened the season: when this
        // run had to make it, a fresh run of this program measures.
        const bool esisteva = QFile::exists(bench::stagioneTenuta(cartella, "stampa", lotti));
        const QString modello = bench::stagioneInCartella(cartella, "stampa", lotti);
        if (!esisteva)
            return QProcess::execute(QCoreApplication::applicationFilePath(),
                                     {QString::number(lotti), cartella});
        auto db = db::Database::open(bench::copiaDiLavoro(modello));

        Stampa::ImpostazioniStampa imp;
        imp.FileTabulato = QDir(cartella).filePath(QStringLiteral("tabulato_stampa.txt"));
        imp.StampanteCorrente = QStringLiteral("PDF");
        imp.Documento = QStringLiteral("CAT2:REGISTRO_PROVVISORIO");
        const QDate dal(2024, 9, 1);
        const RegistroProvvisorio::Opzioni o{false, 1, 50, {}};
        if (RegistroProvvisorio::scrivi(*db, RegistroProvvisorio::Tipo::RC, dal,
                                        dal.addYears(1).addDays(-1), o, imp)
                .stato != RegistroProvvisorio::Scrittura::Stato::Scritta)
            throw std::runtime_error("the provisional register was not written");
        const double mb = double(QFileInfo(imp.FileTabulato).size()) / (1024.0 * 1024.0);

        bench::intestazione("Stampa e anteprima del registro della campagna");
        std::printf("registro provvisorio RC: %.1f MB\n", mb);

        const QString pdf = QDir(cartella).filePath(QStringLiteral("registro_stampa.pdf"));
        StampantePdf stampante(pdf);
        Stampa::servizi().stampanti = &stampante;

        // The preview first, in a process that has only opened the season and written the file.
        double primoFoglio = 0;
        double tuttoLetto = 0;
        qsizetype fogliAnteprima = 0;
        const long memoriaAnteprima = bench::piccoMemoriaKb([&] {
            auto *f = new FrmAnteprima;
            QElapsedTimer t;
            t.start();
            f->carica(imp.FileTabulato, imp);
            primoFoglio = double(t.nsecsElapsed()) / 1e6;
            if (f->foglioMostrato() != 0)
                throw std::runtime_error("the preview did not show its first sheet");
            while (!f->lettoTutto())
                QCoreApplication::processEvents();
            tuttoLetto = double(t.nsecsElapsed()) / 1e6;
            fogliAnteprima = f->fogli();
            f->mostraFoglio(fogliAnteprima - 1);
            delete f;
        });
        std::printf("  anteprima: primo foglio %.1f ms, %lld fogli letti in %.1f ms\n",
                    primoFoglio, qint64(fogliAnteprima), tuttoLetto);

        Stampa::MisuraTesto misura;
        double tempoMisura = 0;
        const long memoriaMisura = bench::piccoMemoriaKb([&] {
            Stampa::TestoDaStampare testo(imp.FileTabulato);
            QString errore;
            if (!testo.apri(errore))
                throw std::runtime_error(qPrintable(errore));
            tempoMisura = bench::ms([&] { misura = Stampa::Misura(testo); });
        });
        std::printf("  misura letta dal file: %.1f ms (%lld righe, %lld pagine, %.0f "
                    "colonne)\n",
                    tempoMisura, misura.righe, misura.pagine, misura.colonne);
        Stampa::MisuraInScrittura data;
        if (!Stampa::LeggiMisura(imp.FileTabulato, data) || data.misura().righe != misura.righe ||
            data.misura().colonne != misura.colonne ||
            data.misura().righePagina != misura.righePagina)
            throw std::runtime_error("the register's measure was not handed over with it");

        DirettaCheConta diretta;
        Stampa::servizi().diretta = &diretta;
        imp.TipoStampa = QStringLiteral("DIRETTA");
        double tempoDiretta = 0;
        const long memoriaDiretta = bench::piccoMemoriaKb([&] {
            tempoDiretta = bench::ms([&] {
                if (!Stampa::InviaStampa(imp))
                    throw std::runtime_error("the raw print did not go out");
            });
        });
        std::printf("  invio diretto: %.1f ms, %lld byte\n", tempoDiretta, diretta.byte);

        imp.TipoStampa = QStringLiteral("TESTO");
        double tempoStampa = 0;
        double primaPagina = -1;
        QElapsedTimer inizioStampa;
        stampante.chiesta = [&] {
            if (primaPagina < 0)
                primaPagina = double(inizioStampa.nsecsElapsed()) / 1e6;
        };
        const long memoriaStampa = bench::piccoMemoriaKb([&] {
            inizioStampa.start();
            tempoStampa = bench::ms([&] {
                if (!Stampa::InviaStampa(imp))
                    throw std::runtime_error("the print did not go out");
            });
        });
        if (primaPagina < 0)
            throw std::runtime_error("the print never asked for the printer");
        std::printf("  stampa su PDF: prima pagina dopo %.1f ms, tutta %.1f ms, %lld byte\n",
                    primaPagina, tempoStampa, QFileInfo(pdf).size());
        QFile::remove(pdf);

        const double tetto = lotti > 50000 ? 300 : 100;
        const long limiteKb = 300 * 1024;
        bench::entroTempo("anteprima del registro: primo foglio", {primoFoglio, primoFoglio},
                          tetto);
        bench::entroTempo("anteprima del registro: tutto letto", {tuttoLetto, tuttoLetto},
                          60 * mb);
        bench::entroMemoria("memoria dell'anteprima del registro", memoriaAnteprima, limiteKb);
        bench::entroTempo("stampa del registro: prima pagina", {primaPagina, primaPagina}, tetto);
        bench::entroMemoria("memoria della misura del registro", memoriaMisura, limiteKb);
        bench::entroTempo("invio diretto del registro", {tempoDiretta, tempoDiretta}, 25 * mb);
        bench::entroMemoria("memoria dell'invio diretto del registro", memoriaDiretta, limiteKb);
        bench::entroMemoria("memoria della stampa del registro su PDF", memoriaStampa, limiteKb);
    } catch (const std::exception &e) {
        std::fprintf(stderr, "bench_stampa_registro: %s\n", e.what());
        return 2;
    }
    return bench::esito();
}
