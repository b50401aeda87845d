#pragma once

#include <QString>

namespace db {
class DbError;
}

// How a failure of the database engine reaches the user: the engine speaks English ("attempt to
// write a readonly database", "file is not a database", "database is locked", "disk I/O
// error", "database or disk is full"); the user reads one Italian sentence for each, and the
// engine's own words go to Error.log. Every message that reports a database error goes through
// here (the error guard, the archive opening, the registries' refusals, the SQL console).
namespace ErroriDatabase {

// The text for the user: the engine's English replaced by its Italian sentence (a message of
// the program's own that quotes the engine keeps its own words around it); a failure with no
// sentence of its own (a typed statement's syntax error, a missing table) keeps its text.
QString Testo(const QString &messaggio);
QString Testo(const db::DbError &errore);

// True when the message holds one of the engine's texts that have an Italian sentence.
bool HaFrase(const QString &messaggio);

// The text for a statement the user typed (the SQL console) that the engine refused: an Italian
// sentence chosen by SQLite's result code (`codice`, extended or primary) and by the engine's
// common texts, quoting the names the engine names ("no such table: Lotti" -> the table
// "Lotti" does not exist), then, after a blank line, the engine's words for the technician
// ("Messaggio del motore: no such table: Lotti"). A failure of the archive's file (read-only,
// locked, full) reads as Testo says it; a refusal with no sentence of its own says that the
// engine refused the statement, with its code.
QString TestoComando(int codice, const QString &messaggio);
QString TestoComando(const db::DbError &errore);

// Testo(errore), after writing the engine's own words (and the statement or file) to
// Error.log under `modulo` and `procedura`. A log that cannot be written is left aside: the
// user is told all the same.
QString Registra(const db::DbError &errore, const QString &modulo, const QString &procedura);

} // namespace ErroriDatabase
