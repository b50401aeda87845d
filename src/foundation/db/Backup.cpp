/*
 * Copies a live archive page by page into a provisional file, checks that file and gives it its
 * final name last. The copy, the integrity check and the optional row comparison run in that order
 * on one connection to the provisional file, which must be closed before the rename. Failures
 * travel as DbError with the destination as context, and copiaArchivio uses that context to tell
 * messages already worded for the user from raw database errors.
 */
#include "foundation/db/Backup.h"

#include "foundation/db/Database.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringList>
#include <sqlite3.h>

namespace db {

namespace {

// Pages copied per step: small enough that other connections get the archive between steps.
constexpr int PaginePerPasso = 1024;

// The destination goes in as the error's context too; the handler in copiaArchivio depends on it.
// It never returns, so callers need no code after it.
[[noreturn]] void fallisci(int codice, const QString &destinazione, const QString &causa)
{
    throw DbError(codice,
                  QStringLiteral("Copia dell'archivio in %1 non riuscita: %2")
                      .arg(QDir::toNativeSeparators(destinazione), causa),
                  destinazione);
}

// Runs the backup from `origine` into the open connection `copia`.
void copia(Database &origine, Database &copia, const QString &destinazione,
           const AvanzamentoCopia &avanzamento)
{
    // SQLite records a failed init on the destination connection, hence the error is read from
    // `copia` and not from `origine`.
    sqlite3_backup *b = sqlite3_backup_init(copia.handle(), "main", origine.handle(), "main");
    if (!b)
        fallisci(sqlite3_extended_errcode(copia.handle()), destinazione,
                 QString::fromUtf8(sqlite3_errmsg(copia.handle())));
    // A lock the source cannot get is waited for by its connection's busy handler (the busy
    // timeout of Database::open); SQLITE_BUSY here means that time ran out.
    int rc = SQLITE_OK;
    // SQLITE_OK means pages remain; any other code ends the loop. If another connection changes
    // the source between steps, SQLite restarts the backup, so the remaining pages reported may
    // rise again.
    do {
        rc = sqlite3_backup_step(b, PaginePerPasso);
        if (avanzamento && (rc == SQLITE_OK || rc == SQLITE_DONE))
            avanzamento(sqlite3_backup_remaining(b), sqlite3_backup_pagecount(b));
    } while (rc == SQLITE_OK);
    // Must come before the check of rc: fallisci throws, and the backup object would otherwise
    // never be released.
    sqlite3_backup_finish(b);
    if (rc != SQLITE_DONE)
        fallisci(rc, destinazione,
                 rc == SQLITE_BUSY || rc == SQLITE_LOCKED
                     ? QStringLiteral("l'archivio è in uso da un'altra postazione.")
                     : QString::fromUtf8(sqlite3_errstr(rc)));
}

void verifica(Database &copia, const QString &destinazione)
{
    Statement controllo = copia.query(QStringLiteral("PRAGMA integrity_check"));
    QStringList problemi;
    while (controllo.next() && problemi.size() < 5) {
        const QString riga = controllo.value(0).toString();
        if (riga != QLatin1String("ok"))
            problemi << riga;
    }
    if (!problemi.isEmpty())
        fallisci(SQLITE_CORRUPT, destinazione,
                 QStringLiteral("la copia non supera la verifica (%1).")
                     .arg(problemi.join(QStringLiteral("; "))));
}

// Every table of `origine` with the same number of rows in `copia`.
void confronta(Database &origine, Database &copia, const QString &destinazione)
{
    QStringList tabelle;
    Statement elenco = origine.query(QStringLiteral(
        "SELECT name FROM sqlite_master WHERE type = 'table' AND name NOT LIKE 'sqlite_%' "
        "ORDER BY name"));
    while (elenco.next())
        tabelle << elenco.value(0).toString();
    for (const QString &t : tabelle) {
        const QString conta =
            QStringLiteral("SELECT COUNT(*) FROM %1").arg(Database::quoteIdentifier(t));
        const qint64 attese = origine.scalar(conta).toLongLong();
        // -1 can never equal a real count, so even an empty table missing from the copy is caught
        // (-1 against 0).
        qint64 trovate = -1;
        try {
            trovate = copia.scalar(conta).toLongLong();
        } catch (const DbError &) {
            // A table missing from the copy is reported below.
        }
        if (trovate != attese)
            fallisci(SQLITE_CORRUPT, destinazione,
                     QStringLiteral("la tabella %1 della copia ha %2 righe invece di %3.")
                         .arg(t)
                         .arg(trovate < 0 ? 0 : trovate)
                         .arg(attese));
    }
}

} // namespace

void copiaArchivio(Database &origine, const QString &destinazione,
                   const AvanzamentoCopia &avanzamento, bool confrontaRighe)
{
    // Tested outside the try, so the clean-up below does not run when the destination already
    // exists.
    if (QFileInfo::exists(destinazione))
        fallisci(SQLITE_CANTOPEN, destinazione, QStringLiteral("il file esiste già."));
    const QString provvisorio = destinazione + QStringLiteral(".copia");
    // A leftover from an interrupted run is cleared, so the backup starts on a new file.
    QFile::remove(provvisorio);
    try {
        {
            // The inner block closes this connection before the rename, since Windows refuses to
            // rename a file that SQLite holds open.
            auto d = Database::open(provvisorio, Database::OpenMode::Create);
            copia(origine, *d, destinazione, avanzamento);
            verifica(*d, destinazione);
            if (confrontaRighe)
                confronta(origine, *d, destinazione);
        }
        // QFile::rename does not overwrite: a file that appeared at the destination during the
        // copy is kept, and the copy fails.
        if (!QFile::rename(provvisorio, destinazione))
            fallisci(SQLITE_CANTOPEN, destinazione,
                     QStringLiteral("impossibile dare il nome al file copiato."));
    } catch (const DbError &e) {
        // Unwinding has already closed the connection here, so the provisional file and its
        // rollback journal can be deleted.
        QFile::remove(provvisorio);
        QFile::remove(provvisorio + QStringLiteral("-journal"));
        // An error from fallisci already carries the full message and is rethrown as it is; others
        // are wrapped once, keeping their code.
        if (e.context() == destinazione)
            throw;
        fallisci(e.code(), destinazione, e.message());
    } catch (...) {
        QFile::remove(provvisorio);
        QFile::remove(provvisorio + QStringLiteral("-journal"));
        throw;
    }
}

} // namespace db
