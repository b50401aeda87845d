#include "foundation/Database.h"

#include "foundation/ErroriDatabase.h"
#include "foundation/db/ControlloDanni.h"

#include <QDir>
#include <QFileInfo>
#include <sqlite3.h>

namespace Database {

db::DatabasePtr ApriDatabase(const QString &percorso, int attesaMs)
{
    const QFileInfo info(percorso);
    const QString nome = QDir::toNativeSeparators(percorso);
    // Checked here so that no engine ever gets the chance to create a file in a wrong place.
    if (!info.exists())
        throw db::DbError(SQLITE_CANTOPEN,
                          QStringLiteral("L'archivio \"%1\" non esiste.").arg(nome), percorso);
    if (!info.isFile())
        throw db::DbError(SQLITE_CANTOPEN,
                          QStringLiteral("\"%1\" non è un file di archivio.").arg(nome), percorso);

    db::DatabasePtr archivio;
    try {
        archivio = db::Database::open(percorso, db::Database::OpenMode::ReadWrite, attesaMs);
        // Opening reads nothing: reading the schema is what finds a file that is no database
        // or one held locked by another workstation.
        archivio->scalar(QStringLiteral("SELECT count(*) FROM sqlite_master"));
    } catch (const db::DbError &e) {
        QString perche;
        if (e.isBusy() || e.primaryCode() == SQLITE_LOCKED)
            perche = QStringLiteral("è bloccato da un'altra postazione: riprovare tra qualche "
                                    "istante.");
        else if (e.primaryCode() == SQLITE_NOTADB || e.primaryCode() == SQLITE_CORRUPT)
            perche = QStringLiteral("non è un archivio valido oppure è danneggiato.");
        else if (e.primaryCode() == SQLITE_READONLY || e.primaryCode() == SQLITE_PERM)
            perche = QStringLiteral("non può essere scritto.");
        else
            perche = QStringLiteral("non può essere aperto: ") + ErroriDatabase::Testo(e);
        // The engine's own words stay in the error's detail, which the log keeps.
        throw db::DbError(e.code(), QStringLiteral("L'archivio \"%1\" %2").arg(nome, perche),
                          percorso + QStringLiteral(": ") + e.message());
    }
    VerificaScrittura(*archivio);
    return archivio;
}

void ControllaIntegrita(db::Database &archivio)
{
    const QString percorso = archivio.path();
    QStringList problemi;
    try {
        problemi = archivio.quickCheck();
    } catch (const db::DbError &e) {
        if (e.primaryCode() != SQLITE_CORRUPT && e.primaryCode() != SQLITE_NOTADB)
            throw;
        problemi << e.message();
    }
    if (problemi.isEmpty())
        return;
    throw db::DbError(
        SQLITE_CORRUPT,
        QStringLiteral("L'archivio \"%1\" è danneggiato.").arg(QDir::toNativeSeparators(percorso)),
        percorso + QStringLiteral(": ") + problemi.mid(0, 10).join(u"; "));
}

void ControllaAllApertura(const QString &percorso, qint64 sogliaImmediato)
{
    // A journal left with content is the mark of a write that did not finish: the engine rolls
    // it back at the first read, and a file that was being written is checked whole at once.
    const bool interrotto = QFileInfo(percorso + QStringLiteral("-journal")).size() > 0;
    auto archivio = ApriDatabase(percorso);
    if (interrotto || QFileInfo(percorso).size() <= sogliaImmediato) {
        ControllaIntegrita(*archivio);
        return;
    }
    db::ControlloDanni::avvia(percorso);
}

QString DannoArchivioBase(const QString &percorso)
{
    const QString danneggiato =
        QStringLiteral("L'archivio di base \"%1\" è danneggiato%2: non è stato modificato. "
                       "Ripristinarlo da una copia.");
    const QString nome = QDir::toNativeSeparators(percorso);
    // The engine would take a file of no bytes for a new database and make it anew.
    if (QFileInfo(percorso).size() == 0)
        return danneggiato.arg(nome, QStringLiteral(" (il file è vuoto)"));
    try {
        auto base = db::Database::open(percorso, db::Database::OpenMode::ReadOnly);
        if (base->scalar(QStringLiteral("SELECT count(*) FROM sqlite_master")).toLongLong() == 0)
            return danneggiato.arg(nome, QStringLiteral(" (non contiene alcuna tabella)"));
        ControllaIntegrita(*base);
    } catch (const db::DbError &e) {
        if (e.primaryCode() == SQLITE_CORRUPT || e.primaryCode() == SQLITE_NOTADB)
            return danneggiato.arg(nome, QString());
    }
    return {};
}

void VerificaScrittura(db::Database &archivio)
{
    const QString percorso = archivio.path();
    const QString nome = QDir::toNativeSeparators(percorso);
    // A write-protected file is opened by the engine for reading only, without a word: the
    // first save would fail. The folder must take the journal the engine writes beside it.
    if (archivio.isReadOnly() || sqlite3_db_readonly(archivio.handle(), "main") == 1)
        throw db::DbError(SQLITE_READONLY,
                          QStringLiteral("L'archivio \"%1\" è di sola lettura: le modifiche non "
                                         "potrebbero essere salvate. Togliere la protezione da "
                                         "scrittura al file e riavviare il programma.")
                              .arg(nome),
                          percorso);
    const QFileInfo cartella(QFileInfo(percorso).absolutePath());
    if (!cartella.isWritable())
        throw db::DbError(SQLITE_READONLY,
                          QStringLiteral("La cartella \"%1\" che contiene l'archivio \"%2\" è di "
                                         "sola lettura: le modifiche non potrebbero essere "
                                         "salvate. Consentire la scrittura nella cartella e "
                                         "riavviare il programma.")
                              .arg(QDir::toNativeSeparators(cartella.absoluteFilePath()), nome),
                          percorso);
}

} // namespace Database
