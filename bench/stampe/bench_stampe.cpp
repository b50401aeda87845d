// Times the grid listing of the document list (six columns, two of them totalled) over a
// season's documents into the print file, beside raw SQLite reading the same rows twice (the
// rows, then the totals) and writing the same columns to a file. Target: at most 3x, with
// memory flat (rows streamed, none held): the whole run grows no more than a tenth's run left.
// The archives are made once, by an earlier run, and kept in the folder.
//
// Usage: bench_stampe [documents] [folder]; 100,000 documents without them.
#include "Confronto.h"

#include "foundation/ArchivioAperto.h"
#include "foundation/Formato.h"
#include "foundation/db/Database.h"
#include "printing/ImpostazioniStampa.h"
#include "printing/StampaGriglia.h"

#include <QCoreApplication>
#include <QDate>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTextStream>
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

QString archivio(const QString &cartella, int documenti)
{
    return QDir(cartella).filePath(QStringLiteral("stampe_%1.tvr").arg(documenti));
}

// Makes the archive of `documenti` documents when the folder lacks it; false when it was there.
bool prepara(const QString &cartella, int documenti)
{
    const QString percorso = archivio(cartella, documenti);
    if (QFileInfo::exists(percorso))
        return false;
    QDir().mkpath(cartella);
    const QString parziale = percorso + QStringLiteral(".parziale");
    QFile::remove(parziale);
    {
        auto db = db::Database::open(parziale, db::Database::OpenMode::Create);
        riempi(*db, documenti);
    }
    if (!QFile::rename(parziale, percorso))
        throw std::runtime_error("cannot keep the archive");
    return true;
}

// The raw side's listing: the rows written as fixed columns, the amounts with the mask, then
// the totals line.
void scriviGrezzo(sqlite3 *raw, const QString &file)
{
    static const int larghezze[] = {10, 10, 15, 50, 15, 15};
    const QString maschera = QStringLiteral("###,###,##0.00");
    QFile f(file);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        throw std::runtime_error("cannot write the raw listing");
    QTextStream out(&f);
    bench::QueryGrezza righe(raw, Sql);
    while (righe.next()) {
        QString riga;
        for (int i = 0; i < 6; ++i) {
            const QVariant v = righe.value(i);
            const QString testo = i >= 4 ? Formato::numero(v.toDouble(), maschera) : v.toString();
            riga += i >= 4 ? testo.rightJustified(larghezze[i], QLatin1Char(' '), true)
                           : testo.leftJustified(larghezze[i], QLatin1Char(' '), true);
        }
        out << riga << "\r\n";
    }
    bench::QueryGrezza totali(raw, Sql);
    double a = 0, b = 0;
    while (totali.next()) {
        a += totali.value(4).toDouble();
        b += totali.value(5).toDouble();
    }
    out << QString(85, QLatin1Char(' ')) << Formato::numero(a, maschera).rightJustified(15)
        << Formato::numero(b, maschera).rightJustified(15) << "\r\n";
    pozzo = pozzo + a + b;
}

// The resident memory after the run.
long misura(const QString &cartella, int documenti)
{
    const QString percorso = archivio(cartella, documenti);
    ArchivioAperto::corrente().apri(db::Database::open(percorso),
                                    {QStringLiteral("TORCHIVAR"), QFileInfo(percorso).fileName()});
    Stampa::ImpostazioniStampa imp;
    imp.FileTabulato = QDir(cartella).filePath(QStringLiteral("tabulato.txt"));
    const QString fileGrezzo = QDir(cartella).filePath(QStringLiteral("tabulato_grezzo.txt"));

    sqlite3 *raw = nullptr;
    if (sqlite3_open_v2(percorso.toUtf8().constData(), &raw, SQLITE_OPEN_READONLY, nullptr) !=
        SQLITE_OK)
        throw std::runtime_error("cannot open the archive raw");

    const long memoriaPrima = bench::memoriaKb();
    bench::intestazione(qPrintable(QStringLiteral("grid listing, %1 documents").arg(documenti)));
    bool scritto = true;
    const bench::Confronto c = bench::confronta(
        "StampaElenco, 6 columns with totals", Volte,
        [&] {
            ColonneGriglia c = colonne();
            scritto = scritto && StampaGriglia::StampaElenco(percorso, QString::fromLatin1(Sql), c,
                                                             QStringLiteral("Elenco Documenti"),
                                                             true, 0, false, false, true, imp);
            pozzo = pozzo + c.Totale.value(5);
        },
        [&] { scriviGrezzo(raw, fileGrezzo); });
    const long memoriaDopo = bench::memoriaKb();
    std::printf("print file %lld bytes; resident memory %ld kB before, %ld kB after (%+ld kB)%s\n",
                QFileInfo(imp.FileTabulato).size(), memoriaPrima, memoriaDopo,
                memoriaDopo - memoriaPrima, scritto ? "" : "; THE LISTING FAILED");
    sqlite3_close(raw);
    ArchivioAperto::corrente().chiudi();
    if (!scritto)
        throw std::runtime_error("the listing failed");
    bench::entroRapporto(qPrintable(QStringLiteral("listing of %1 documents").arg(documenti)), c);
    return memoriaDopo;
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
        std::fprintf(stderr, "uso: bench_stampe [documenti] [cartella]\n");
        return 2;
    }
    const QString cartella = argc > 2 ? QString::fromLocal8Bit(argv[2])
                                      : QDir::temp().filePath(QStringLiteral("torchivar_bench"));
    try {
        const int decimo = std::max(1, documenti / 10);
        // The memory figures start from a process that has only opened the archives: when this
        // run had to make them, a fresh run of this program measures.
        const bool fatti = prepara(cartella, decimo) | prepara(cartella, documenti);
        if (fatti)
            return QProcess::execute(QCoreApplication::applicationFilePath(),
                                     {QString::number(documenti), cartella});
        // A tenth first: the memory after the full run stays where the small one left it when
        // no row is held.
        const long dopoDecimo = misura(cartella, decimo);
        const long dopoTutti = misura(cartella, documenti);
        bench::entroMemoria("memory grown by the whole listing", dopoTutti - dopoDecimo, 8 * 1024);
    } catch (const std::exception &e) {
        std::fprintf(stderr, "bench_stampe: %s\n", e.what());
        return 2;
    }
    return bench::esito();
}
