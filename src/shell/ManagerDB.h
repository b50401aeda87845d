#pragma once

#include "foundation/schede/ArchivioSchede.h"

#include <QDateTime>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <optional>
#include <vector>

namespace db {
class Database;
}
class Messaggi;

// The SQL console of the maintenance window: statements typed by the user on the open archive.
// "Visualizza" shows only what changes nothing; the rows of a one-table query can be edited and
// are written back by rowid. "Query di Esecuzione" runs one statement in a transaction, after a
// question, and writes every run to GestioneArchivi.log in the program folder.
namespace ManagerDB {

// What the engine makes of a typed text.
struct Analisi
{
    enum class Genere {
        Vuoto,      // nothing but blanks and comments
        Errore,     // the engine refused it (`errore`, `codice`)
        PiuComandi, // more than one statement
        Lettura,    // one statement that returns rows and changes nothing
        Scrittura,  // one statement that changes the archive or the connection
    };
    Genere genere = Genere::Vuoto;
    QString errore;
    int codice = 0;
};
// Prepares `sql` on `db` without running it. Whether it changes anything is the engine's own
// word (sqlite3_stmt_readonly); a statement that returns no rows (BEGIN, ATTACH, a PRAGMA
// setting) counts as one that changes, since it changes the connection. Whether a second
// statement follows is what the engine leaves after the first.
Analisi Analizza(db::Database &db, const QString &sql);

// The table a query reads its rows from when they can be written back: one plain table of the
// archive after FROM, no join, grouping, DISTINCT or compound; empty otherwise.
QString TabellaModificabile(const QString &sql);

// Where a one-table query takes the rowid as its first column: the end of SELECT (and of a
// following ALL) in `sql`; -1 when the text does not begin with SELECT.
qsizetype PuntoRowid(const QString &sql);

// A row of a result: the rowid of the table's row (0 for a read-only result or a new row) and
// the values of the columns, as the engine writes them as text (Null as Null).
struct Riga
{
    qint64 id = 0;
    QVariantList valori;
};

// The rows of a query, ready for the grid.
struct Risultato
{
    QStringList colonne;
    // Per column: the table's field it shows, when the rows can be written back and the column
    // is a plain field of that table; empty for expressions and for read-only results.
    QStringList campi;
    QString tabella;         // the table written back, empty for a read-only result
    QString rowid;           // the name the table's rowid is read by ("rowid", or "_rowid_"/"oid")
    std::vector<Riga> righe; // id = the rowid when `tabella` is set
    bool modificabile() const { return !tabella.isEmpty(); }
};

extern const QString kMessaggioScrittura;  // "Il comando modifica l'archivio: usare ..."
extern const QString kMessaggioPiuComandi; // "Eseguire un solo comando alla volta."

// "Visualizza": refuses a text that changes anything or holds more than one statement (the
// message), reports the engine's refusal; otherwise reads every row through a read-only
// connection of its own to the archive file of `db` (so a PRAGMA or lock the text asks for
// never reaches the program's connection). nullopt when nothing is shown (the user was told).
std::optional<Risultato> Visualizza(db::Database &db, const QString &sql, Messaggi &messaggi);

// Writes a row of a one-table result back by its rowid: the changed columns of a stored row, or a
// new row (id 0) with the columns typed. An empty text is written as Null. One statement in a
// transaction, followed in it by the running figures made again from the lots and documents
// (as after a statement run), so that an edited row of the figures is made again too; a row
// gone meanwhile, or the engine's refusal, is a refusal with its message. The row as read is
// the one of `r.righe` with the same id; it is replaced by what was stored (read again after
// the figures were made). EliminaRiga deletes the same way.
EsitoScheda ScriviRiga(db::Database &db, Risultato &r, Riga &riga);
EsitoEliminazione EliminaRiga(db::Database &db, Risultato &r, const Riga &riga);

// Who runs a statement, for the log.
struct Postazione
{
    QString terminale;
    QString archivio;     // the archive's file
    QString fileRegistro; // GestioneArchivi.log in the program folder
};

struct Esecuzione
{
    bool eseguita = false; // run and committed
    int righe = 0;         // rows the statement changed
    QString errore;        // the engine's refusal, rolled back
};

// "Query di Esecuzione": refuses an empty text, one holding more than one statement, and one
// that db::LimitiIstruzioni refuses (a transaction of its own, ATTACH, a PRAGMA that changes
// the connection or the file: locking mode, query only, journal mode, ..., and a trigger of
// one's own, which would change how every later write keeps the running figures), all before
// the question; asks the question (No runs nothing); runs the statement under those limits inside
// a transaction, on a connection of its own to the file of `db` that is closed afterwards, and
// counts the rows it changed; makes the archive's running figures again from its lots and
// documents (GiacenzeLotti::Completa) in the same transaction, so that no console write leaves
// them off; appends the run (or its failure) to the log and only then commits. A failure, or
// a log that cannot be written, rolls the statement back. Tells the user the outcome.
// Temporary tables of the program's connection are not seen there.
Esecuzione Esegui(db::Database &db, const QString &sql, const Postazione &postazione,
                  Messaggi &messaggi);

// One line of GestioneArchivi.log: "dd/mm/yyyy hh:mm:ss | Terminale t | archive | statement
// on one line | Record modificati n" or "| ERRORE: text".
QString RigaRegistro(const QDateTime &quando, const Postazione &postazione, const QString &sql,
                     const Esecuzione &esito);

} // namespace ManagerDB
