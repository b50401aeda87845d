// Times the grid listing of the document list (six columns, two of them totalled) over a
// season's documents into the print file, beside raw SQLite reading the same rows twice (the
// rows, then the totals). Target: at most 3x, with memory flat (rows streamed, none held).
//
// Usage: bench_stampe [documents]; 100,000 without it.
#include "Confronto.h"

#include "foundation/ArchivioAperto.h"
#include "foundation/db/Database.h"
#include "printing/ImpostazioniStampa.h"
#include "printing/StampaGriglia.h"

#include <QCoreApplication>
#include <QDate>
#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>
#include <cstdio>
#include <exception>
#include <sqlite3.h>

namespace {

constexpr int Volte = 7;

const char *const Sql = "SELECT NDoc, DataDoc, TipoDoc, Cliente, Imponibile, Totale FROM "
                        "Documenti ORDER BY DataDoc, NDoc";

volatile double pozzo = 0;

// A season archive of `n` documents of realistic shape: numbers, dates over four months, five
// kinds, customers' names, amounts in cents.
void riempi(db::Database &db, int n)
{
    db.executeScript(QStringLiteral(
        "CREATE TABLE InfoFrantoio (RagioneSociale VARCHAR(50), Indirizzo VARCHAR(50), "
        "Sede VARCHAR(50), PIVA VARCHAR(11));"
        "INSERT INTO InfoFrantoio VALUES ('OLEIFICIO MONTEVERDE S.R.L.', 'VIA DEGLI ULIVI 12', "
        "'FOLIGNO', '01234567890');"
        "CREATE TABLE Documenti (NDoc INTEGER, DataDoc DATETIME, TipoDoc VARCHAR(20), "
        "Cliente VARCHAR(50), Imponibile CURRENCY, Totale CURRENCY);"));
    const QString tipi[] = {QStringLiteral("FATTURA"), QStringLiteral("RICEVUTA"),
                            QStringLiteral("AUTOFATTURA"), QStringLiteral("DDT"),
                            QStringLiteral("CORRISPETTIVO")};
    const QDate inizio(2024, 10, 1);
    db.begin();
    for (int i = 0; i < n; ++i) {
        // Amounts in cents, as documents store them.
        const qint64 centesimi = (qint64(i) * 7919) % 500000;
        const double imponibile = double(centesimi) / 100.0;
        const double totale = double(centesimi * 122 / 100) / 100.0;
        db.execute(QStringLiteral("INSERT INTO Documenti VALUES (?, ?, ?, ?, ?, ?)"),
                   {i + 1, inizio.addDays(i % 120).toString(Qt::ISODate), tipi[i % 5],
                    QStringLiteral("PRODUTTORE %1 DI VIA DEI CAMPI").arg(i % 5000), imponibile,
                    totale});
    }
    db.commit();
}

ColonneGriglia colonne()
{
    const QString maschera = QStringLiteral("###,###,##0.00");
    ColonneGriglia c;
    c.aggiungi(QStringLiteral("N.DOC"), 10);
    c.aggiungi(QStringLiteral("DATA"), 10);
    c.aggiungi(QStringLiteral("TIPO"), 15);
    c.aggiungi(QStringLiteral("INTESTATARIO"), 50);
    c.aggiungi(QStringLiteral("IMPONIBILE"), 15, maschera, true);
    c.aggiungi(QStringLiteral("TOTALE"), 15, maschera, true);
    return c;
}

void misura(int documenti)
{
    QTemporaryDir cartella;
    const QString percorso = QDir(cartella.path()).filePath(QStringLiteral("stagione.tvr"));
    {
        auto db = db::Database::open(percorso, db::Database::OpenMode::Create);
        riempi(*db, documenti);
    }
    ArchivioAperto::corrente().apri(db::Database::open(percorso),
                                    {QStringLiteral("TORCHIVAR"), QStringLiteral("stagione.tvr")});
    Stampa::ImpostazioniStampa imp;
    imp.FileTabulato = QDir(cartella.path()).filePath(QStringLiteral("tabulato.txt"));

    sqlite3 *raw = nullptr;
    if (sqlite3_open_v2(percorso.toUtf8().constData(), &raw, SQLITE_OPEN_READONLY, nullptr) !=
        SQLITE_OK)
        throw std::runtime_error("cannot open the archive raw");

    const long memoriaPrima = bench::memoriaKb();
    bench::intestazione(qPrintable(QStringLiteral("grid listing, %1 documents").arg(documenti)));
    bool scritto = true;
    bench::confronta(
        "StampaElenco, 6 columns with totals", Volte,
        [&] {
            ColonneGriglia c = colonne();
            scritto = scritto && StampaGriglia::StampaElenco(percorso, QString::fromLatin1(Sql), c,
                                                             QStringLiteral("Elenco Documenti"),
                                                             true, 0, false, false, true, imp);
            pozzo = pozzo + c.Totale.value(5);
        },
        [&] {
            bench::QueryGrezza righe(raw, Sql);
            while (righe.next())
                for (int i = 0; i < righe.columnCount(); ++i)
                    pozzo = pozzo + (righe.value(i).isNull() ? 0 : 1);
            bench::QueryGrezza totali(raw, Sql);
            double a = 0, b = 0;
            while (totali.next()) {
                a += totali.value(4).toDouble();
                b += totali.value(5).toDouble();
            }
            pozzo = pozzo + a + b;
        });
    const long memoriaDopo = bench::memoriaKb();
    std::printf("print file %lld bytes; resident memory %ld kB before, %ld kB after (%+ld kB)%s\n",
                QFileInfo(imp.FileTabulato).size(), memoriaPrima, memoriaDopo,
                memoriaDopo - memoriaPrima, scritto ? "" : "; THE LISTING FAILED");
    sqlite3_close(raw);
    ArchivioAperto::corrente().chiudi();
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    std::setvbuf(stdout, nullptr, _IONBF, 0);
    int documenti = 100000;
    if (argc > 1)
        documenti = QString::fromLocal8Bit(argv[1]).toInt();
    if (documenti < 1) {
        std::fprintf(stderr, "uso: bench_stampe [documenti]\n");
        return 2;
    }
    try {
        // A tenth first: the memory after the full run stays where the small one left it when
        // no row is held.
        misura(std::max(1, documenti / 10));
        misura(documenti);
    } catch (const std::exception &e) {
        std::fprintf(stderr, "bench_stampe: %s\n", e.what());
        return 1;
    }
    return 0;
}
