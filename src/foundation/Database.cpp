#include "foundation/Database.h"

#include <QFileInfo>
#include <sqlite3.h>

namespace Database {

db::DatabasePtr ApriDatabase(const QString &percorso, int attesaMs)
{
    const QFileInfo info(percorso);
    // Checked here so that no engine ever gets the chance to create a file in a wrong place.
    if (!info.exists())
        throw db::DbError(SQLITE_CANTOPEN,
                          QStringLiteral("L'archivio \"%1\" non esiste.").arg(percorso), percorso);
    if (!info.isFile())
        throw db::DbError(SQLITE_CANTOPEN,
                          QStringLiteral("\"%1\" non è un file di archivio.").arg(percorso),
                          percorso);

    db::DatabasePtr archivio;
    try {
        archivio = db::Database::open(percorso, db::Database::OpenMode::ReadWrite, attesaMs);
        // Opening reads nothing: reading the schema is what finds a file that is no database
        // or one held locked by another workstation.
        archivio->scalar(QStringLiteral("SELECT count(*) FROM sqlite_master"));
    } catch (const db::DbError &e) {
        QString perche;
        if (e.isBusy() || e.primaryCode() == SQLITE_LOCKED)
            perche = QStringLiteral("è bloccato da un'altra postazione");
        else if (e.primaryCode() == SQLITE_NOTADB || e.primaryCode() == SQLITE_CORRUPT)
            perche = QStringLiteral("non è un archivio valido");
        else if (e.primaryCode() == SQLITE_READONLY || e.primaryCode() == SQLITE_PERM)
            perche = QStringLiteral("non può essere scritto");
        else
            perche = QStringLiteral("non può essere aperto");
        throw db::DbError(
            e.code(),
            QStringLiteral("L'archivio \"%1\" %2 (%3).").arg(percorso, perche, e.message()),
            percorso);
    }
    return archivio;
}

} // namespace Database
