// Times the grid listing of the document list (six columns, two of them totalled) over a
// season's documents into the print file, beside raw SQLite reading the same rows once and
// writing the same file, byte for byte (checked after each size). Target: at most 3x, with
// memory flat (rows streamed, none held): from a tenth's run to the whole run, the resident
// memory grows by no more than SQLite's own caches and sorter grew, give or take 8 MB.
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
#include <QSaveFile>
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

// The raw side's listing: the same file, byte for byte, as the step's: the mill's line and the
// title, the headings, each row between bars with its ruled line, the dates shown day first,
// the amounts with the mask, the totals summed in cents in the same reading, the closing rule
// and the form feed; written in blocks through a file that replaces the old one when complete.
void scriviGrezzo(sqlite3 *raw, const QString &file)
{
    static const int larghezze[] = {10, 10, 15, 50, 15, 15};
    const QString maschera = QStringLiteral("###,###,##0.00");
    QSaveFile f(file);
    if (!f.open(QIODevice::WriteOnly))
        throw std::runtime_error("cannot write the raw listing");
    QByteArray dati;
    dati.reserve(1 << 17);
    const auto riga = [&](const QString &testo) {
        dati += testo.toLatin1();
        dati += "\r\n";
        if (dati.size() >= 1 << 16) {
            f.write(dati);
            dati.truncate(0);
        }
    };
    QString regola = QStringLiteral(" +");
    for (int l : larghezze)
        regola += QString(l, QLatin1Char('-')) + QLatin1Char('+');

    QString frantoio;
    {
        bench::QueryGrezza info(
            raw, "SELECT RagioneSociale, Indirizzo, Sede, PIVA FROM InfoFrantoio LIMIT 1");
        if (info.next())
            frantoio = QStringLiteral(" %1 %2 %3 P.IVA %4")
                           .arg(info.value(0).toString(), info.value(1).toString(),
                                info.value(2).toString(), info.value(3).toString());
    }
    riga(QString(QChar(18)));
    riga(frantoio);
    riga(QStringLiteral(" Elenco Documenti"));
    riga(QString(QChar(15)));
    riga(regola);
    static const char *const titoli[] = {"N.DOC",        "DATA",       "TIPO",
                                         "INTESTATARIO", "IMPONIBILE", "TOTALE"};
    QString testa = QStringLiteral(" ");
    for (int i = 0; i < 6; ++i)
        testa += QLatin1Char('|') + QString::fromLatin1(titoli[i]).leftJustified(larghezze[i]);
    riga(testa + QLatin1Char('|'));
    riga(regola);

    bench::QueryGrezza righe(raw, Sql);
    qint64 centesimi[2] = {0, 0};
    while (righe.next()) {
        QString r = QStringLiteral(" ");
        for (int i = 0; i < 6; ++i) {
            const QVariant v = righe.value(i);
            QString testo;
            if (i == 0) {
                testo = QString::number(v.toLongLong()).rightJustified(larghezze[i] - 1) +
                        QLatin1Char(' ');
            } else if (i == 1) {
                const QString d = v.toString();
                testo = d.mid(8, 2) + QLatin1Char('/') + d.mid(5, 2) + QLatin1Char('/') + d.left(4);
            } else if (i >= 4) {
                centesimi[i - 4] += qRound64(v.toDouble() * 100);
                testo = Formato::numero(v.toDouble(), maschera).rightJustified(larghezze[i] - 1) +
                        QLatin1Char(' ');
            } else {
                testo = v.toString().left(larghezze[i]);
            }
            r += QLatin1Char('|') + testo.leftJustified(larghezze[i]);
        }
        riga(r + QLatin1Char('|'));
        riga(regola);
    }
    // The totals row as the layouts compose a line: a field that would start left of where the
    // line already is (a total wider than its column) starts at its column on a new line.
    QString totali = QStringLiteral(" | TOTALI ");
    const auto vai = [&](int colonna) {
        if (totali.size() + 1 > colonna) {
            riga(totali);
            totali = QString(colonna - 1, QLatin1Char(' '));
        } else {
            totali = totali.leftJustified(colonna - 1);
        }
    };
    int barra = 2;
    for (int i = 0; i < 4; ++i)
        barra += larghezze[i] + 1;
    for (int i = 4; i < 6; ++i) {
        vai(barra);
        totali += QLatin1Char('|') + Formato::numero(double(centesimi[i - 4]) / 100.0, maschera)
                                         .rightJustified(larghezze[i] - 1);
        barra += larghezze[i] + 1;
    }
    vai(barra);
    riga(totali + QLatin1Char('|'));
    riga(regola);
    riga(QString(QChar(12)));
    if (f.write(dati) != dati.size() || !f.commit())
        throw std::runtime_error("cannot write the raw listing");
    pozzo = pozzo + double(centesimi[0] + centesimi[1]);
}

// What a run leaves in memory: the resident memory of the process, and the most SQLite itself
// held at once during the run (its page caches and the sorter of ORDER BY, both sized by the
// connection's settings, not by what the listing keeps).
struct Memoria
{
    long residente = 0;
    long sqlite = 0;
};

long kb(sqlite3_int64 byte)
{
    return long(byte / 1024);
}

// Times the listing of `documenti` documents beside the raw side and returns what the run
// leaves in memory.
Memoria misura(const QString &cartella, int documenti)
{
    sqlite3_int64 usata = 0;
    sqlite3_int64 massima = 0;
    sqlite3_status64(SQLITE_STATUS_MEMORY_USED, &usata, &massima, 1);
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
            ColonneGriglia colonneElenco = colonne();
            scritto = scritto &&
                      StampaGriglia::StampaElenco(percorso, QString::fromLatin1(Sql), colonneElenco,
                                                  QStringLiteral("Elenco Documenti"), true, 0,
                                                  false, false, true, imp);
            pozzo = pozzo + colonneElenco.Totale.value(5);
        },
        [&] { scriviGrezzo(raw, fileGrezzo); });
    const long memoriaDopo = bench::memoriaKb();
    sqlite3_status64(SQLITE_STATUS_MEMORY_USED, &usata, &massima, 0);
    std::printf("print file %lld bytes; resident memory %ld kB before, %ld kB after (%+ld kB), "
                "of which SQLite's caches and sorter at most %ld kB%s\n",
                QFileInfo(imp.FileTabulato).size(), memoriaPrima, memoriaDopo,
                memoriaDopo - memoriaPrima, kb(massima), scritto ? "" : "; THE LISTING FAILED");
    sqlite3_close(raw);
    ArchivioAperto::corrente().chiudi();
    if (!scritto)
        throw std::runtime_error("the listing failed");
    // Both sides write the same file: a difference means they did not do the same work.
    // Compared in blocks, so that the check adds nothing to the process's peak memory.
    QFile passo(imp.FileTabulato);
    QFile grezzo(fileGrezzo);
    if (!passo.open(QIODevice::ReadOnly) || !grezzo.open(QIODevice::ReadOnly) ||
        passo.size() != grezzo.size())
        throw std::runtime_error("the raw listing differs from the program's");
    while (!passo.atEnd())
        if (passo.read(1 << 20) != grezzo.read(1 << 20))
            throw std::runtime_error("the raw listing differs from the program's");
    bench::entroRapporto(qPrintable(QStringLiteral("listing of %1 documents").arg(documenti)), c);
    return {memoriaDopo, kb(massima)};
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
        const Memoria dopoDecimo = misura(cartella, decimo);
        const Memoria dopoTutti = misura(cartella, documenti);
        // SQLite's page caches fill with the bigger archive and its sorter orders ten times the
        // rows, up to the limits the connection sets; what the listing itself holds is the rest.
        const long crescita = dopoTutti.residente - dopoDecimo.residente;
        const long sqlite = dopoTutti.sqlite - dopoDecimo.sqlite;
        std::printf("\nresident memory grown from the tenth to the whole: %+ld kB, SQLite's own "
                    "%+ld kB, the listing's %+ld kB\n",
                    crescita, sqlite, crescita - sqlite);
        bench::entroMemoria("memory grown by the whole listing", crescita - sqlite, 8 * 1024);
    } catch (const std::exception &e) {
        std::fprintf(stderr, "bench_stampe: %s\n", e.what());
        return 2;
    }
    return bench::esito();
}
