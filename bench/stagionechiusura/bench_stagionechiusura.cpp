// The document totals realignment and the season close on a synthetic season, each beside the
// raw SQLite work it cannot do without: reading and writing the same document rows; and, in one
// write transaction, an online backup plus integrity check of the same archive followed by the
// close file's statements and the new season. Both sides alternate, each on a fresh copy.
//
// Usage: bench_stagionechiusura [lots] [folder of the kept seasons] (50,000 lots, 200 tanks and
// 100,000 documents by default). Targets: each at most 3x its raw side.
#include "Confronto.h"
#include "Stagione.h"

#include "foundation/Messaggi.h"
#include "foundation/db/Database.h"
#include "shell/AllineaTotali.h"
#include "shell/ChiusuraCampagna.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <cstdio>
#include <exception>
#include <sqlite3.h>

namespace {

// Messages of the close on standard output; questions answer Yes.
class MessaggiStampati : public Messaggi
{
public:
    Risposta mostra(const Messaggio &m) override
    {
        std::printf("  [%s]\n", qPrintable(m.testo.simplified()));
        return Risposta::Si;
    }
    std::optional<QString> input(const QString &, const QString &, const QString &) override
    {
        return std::nullopt;
    }
};

struct TabellaDoc
{
    const char *nome;
    const char *campi; // number, date and export flag, then the rows
    int righe;
};

const TabellaDoc Tabelle[] = {
    {"FattureMolitura",
     "NFattura, Data, Flag_Export, Quantita1, PrezzoU1, Aliquota1, Quantita2, PrezzoU2, Aliquota2, "
     "Quantita3, PrezzoU3, "
     "Aliquota3, Quantita4, PrezzoU4, Aliquota4",
     4},
    {"DocCessioneSansa",
     "NDOC, DATADOC, Flag_Export, Quantita, PrezzoU, IVA, Quantita2, PrezzoU2, IVA2, Quantita3, "
     "PrezzoU3, IVA3",
     3},
    {"DocAcquistoOlive",
     "NDoc, DATADOC, FLAG_EXPORT, QUANTITA, PREZZOU, IVA, QUANTITA2, PREZZOU2, IVA2, QUANTITA3, "
     "PREZZOU3, IVA3",
     3},
};

// Raw side of the realignment: every document's rows read and its three totals written, in one
// transaction.
void allineaGrezzo(sqlite3 *db)
{
    bench::esegui(db, "BEGIN IMMEDIATE");
    for (const TabellaDoc &t : Tabelle) {
        const QByteArray select =
            QStringLiteral("SELECT rowid, TotImponibile, TotIVA, TotDoc, %1 FROM %2")
                .arg(QString::fromLatin1(t.campi), QString::fromLatin1(t.nome))
                .toUtf8();
        const QByteArray update = QStringLiteral("UPDATE %1 SET TotImponibile = ?, TotIVA = ?, "
                                                 "TotDoc = ? WHERE rowid = ?")
                                      .arg(QString::fromLatin1(t.nome))
                                      .toUtf8();
        sqlite3_stmt *scrivi = nullptr;
        sqlite3_prepare_v2(db, update.constData(), -1, &scrivi, nullptr);
        bench::QueryGrezza leggi(db, select.constData());
        while (leggi.next()) {
            double imponibile = 0;
            double iva = 0;
            for (int i = 0; i < t.righe; ++i) {
                const int c = 7 + i * 3;
                const double importo = leggi.value(c).toDouble() * leggi.value(c + 1).toDouble();
                imponibile += importo;
                iva += importo * leggi.value(c + 2).toDouble() / 100.0;
            }
            sqlite3_bind_double(scrivi, 1, imponibile);
            sqlite3_bind_double(scrivi, 2, iva);
            sqlite3_bind_double(scrivi, 3, imponibile + iva);
            sqlite3_bind_int64(scrivi, 4, leggi.intero(0));
            sqlite3_step(scrivi);
            sqlite3_reset(scrivi);
        }
        sqlite3_finalize(scrivi);
    }
    bench::esegui(db, "COMMIT");
}

// The stored totals cleared, so that both sides write every document.
void azzeraTotali(const QString &percorso)
{
    auto db = db::Database::open(percorso);
    db::Transaction tx(*db);
    for (const TabellaDoc &t : Tabelle)
        db->execute(QStringLiteral("UPDATE %1 SET TotImponibile = NULL, TotIVA = NULL, "
                                   "TotDoc = NULL")
                        .arg(QString::fromLatin1(t.nome)));
    tx.commit();
}

// Raw side of the close: the online backup of the archive and the copy's integrity check.
void copiaGrezza(const QString &origine, const QString &destinazione)
{
    sqlite3 *da = nullptr;
    sqlite3 *a = nullptr;
    sqlite3_open_v2(QFile::encodeName(origine).constData(), &da, SQLITE_OPEN_READONLY, nullptr);
    sqlite3_open(QFile::encodeName(destinazione).constData(), &a);
    sqlite3_backup *b = sqlite3_backup_init(a, "main", da, "main");
    while (sqlite3_backup_step(b, 1024) == SQLITE_OK) {
    }
    sqlite3_backup_finish(b);
    bench::QueryGrezza controllo(a, "PRAGMA integrity_check");
    while (controllo.next()) {
    }
    sqlite3_close(a);
    sqlite3_close(da);
}

// The schema of the running figures: their tables with their indexes, then their triggers.
std::vector<std::pair<QByteArray, QByteArray>> schemaCifre(sqlite3 *db, const char *tipo)
{
    std::vector<std::pair<QByteArray, QByteArray>> v;
    bench::QueryGrezza q(db, "SELECT name, sql FROM sqlite_schema WHERE type = ? AND sql IS NOT "
                             "NULL AND (tbl_name LIKE 'GiacenzeLotti%' OR tbl_name = "
                             "'TotaliRegistroCTerzi' OR name LIKE 'TR\\_%' ESCAPE '\\') "
                             "ORDER BY type DESC, rowid");
    sqlite3_bind_text(q.handle(), 1, tipo, -1, SQLITE_STATIC);
    while (q.next())
        v.emplace_back(q.value(0).toString().toUtf8(), q.value(1).toString().toUtf8());
    return v;
}

// The close done raw: the write lock, the online backup of the archive with its integrity
// check, the running figures' triggers dropped, the close file's statements, the figures made
// anew (the tables, their indexes and triggers: the shipped file empties every table they sum)
// and the new season, committed.
void chiusuraGrezza(const QString &archivio, const QString &copia, const QStringList &istruzioni)
{
    sqlite3 *db = nullptr;
    sqlite3_open(QFile::encodeName(archivio).constData(), &db);
    bench::esegui(db, "BEGIN IMMEDIATE");
    copiaGrezza(archivio, copia);
    const auto tabelle = schemaCifre(db, "table");
    const auto indici = schemaCifre(db, "index");
    const auto trigger = schemaCifre(db, "trigger");
    for (const auto &[nome, sql] : trigger)
        bench::esegui(db, ("DROP TRIGGER \"" + nome + "\"").constData());
    for (const QString &istruzione : istruzioni)
        bench::esegui(db, istruzione.toUtf8().constData());
    for (const auto &[nome, sql] : tabelle)
        bench::esegui(db, ("DROP TABLE \"" + nome + "\"").constData());
    for (const auto *parte : {&tabelle, &indici, &trigger})
        for (const auto &[nome, sql] : *parte)
            bench::esegui(db, sql.constData());
    bench::esegui(db, "UPDATE Parametri SET CampagnaOlearia = '2025/2026', "
                      "PosizioneArchivi_AnnoPrecedente = 'CAMPAGNA 2024-2025.tvr'");
    bench::esegui(db, "COMMIT");
    sqlite3_close(db);
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    bench::OpzioniStagione opzioni;
    if (argc > 1)
        opzioni.lotti = QString::fromLocal8Bit(argv[1]).toInt();
    if (opzioni.lotti < 1) {
        std::fprintf(stderr, "uso: bench_stagionechiusura [lotti]\n");
        return 2;
    }
    const QString cartellaStagioni = argc > 2
                                         ? QString::fromLocal8Bit(argv[2])
                                         : QDir::temp().filePath(QStringLiteral("torchivar_bench"));
    QTemporaryDir cartella;
    const QString lavoro = QDir(cartella.path()).filePath(QStringLiteral("TORCHIVAR.tvr"));
    const QString frantoio = QDir(cartella.path()).filePath(QStringLiteral("TORCHIVAR"));
    MessaggiStampati messaggi;
    Messaggi::installa(&messaggi);
    try {
        const QString stagione = bench::stagioneInCartella(cartellaStagioni, "base", opzioni.lotti);
        std::printf("season: %d lots, %d tanks\n", opzioni.lotti, opzioni.posture());
        QFile::copy(stagione, lavoro);

        bench::intestazione("document totals realignment, one transaction");
        qint64 documenti = 0;
        const bench::Confronto riallineamento = bench::confronta(
            "realignment", 3,
            [&] {
                auto db = db::Database::open(lavoro);
                const auto esito = AllineaTotali::Allinea(*db);
                documenti = esito.aggiornati;
            },
            [&] {
                sqlite3 *db = nullptr;
                sqlite3_open(QFile::encodeName(lavoro).constData(), &db);
                allineaGrezzo(db);
                sqlite3_close(db);
            },
            [&] { azzeraTotali(lavoro); });
        std::printf("realignment: %lld documents written\n", documenti);

        bench::intestazione("season close beside the same work done raw");
        ChiusuraCampagna::InstallaFileChiusura(cartella.path());
        const QString fileChiusura = ChiusuraCampagna::FileChiusura(cartella.path());
        const auto istruzioni = ChiusuraCampagna::LeggiIstruzioni(fileChiusura);
        if (!istruzioni)
            throw std::runtime_error("close file unreadable");
        const QString copiaRaw = QDir(cartella.path()).filePath(QStringLiteral("grezza.tvr"));
        auto prepara = [&] {
            QFile::remove(lavoro);
            QFile::copy(stagione, lavoro);
            QFile::remove(copiaRaw);
            QDir(frantoio).removeRecursively();
        };
        const bench::Confronto chiusura = bench::confronta(
            "season close", 3,
            [&] {
                auto db = db::Database::open(lavoro);
                ChiusuraCampagna::Richiesta r;
                r.archivio = db.get();
                r.cartellaFrantoio = frantoio;
                r.fileChiusura = fileChiusura;
                r.nomeFrantoio = QStringLiteral("TORCHIVAR");
                if (!ChiusuraCampagna::Esegui(r, messaggi))
                    throw std::runtime_error("season close failed");
            },
            [&] { chiusuraGrezza(lavoro, copiaRaw, *istruzioni); }, prepara);
        bench::entroRapporto("document totals realignment", riallineamento);
        bench::entroRapporto("season close", chiusura);
    } catch (const std::exception &e) {
        std::fprintf(stderr, "bench_stagionechiusura: %s\n", e.what());
        return 2;
    }
    return bench::esito();
}
