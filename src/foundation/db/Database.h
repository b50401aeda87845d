#pragma once

#include "foundation/db/DbError.h"

#include <QByteArrayView>
#include <QHash>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantList>
#include <memory>
#include <optional>
#include <string>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

namespace db {

class Statement;
class LimitiIstruzioni;

// The refusal of a statement text that holds more statements than the one it is run for.
inline constexpr const char *kPiuComandi = "Eseguire un solo comando alla volta.";

// One connection to an SQLite archive. Opened shared and read-write, in rollback-journal mode
// (archives may sit on a shared network folder, where WAL does not work), with a busy timeout
// so that a second workstation waits for a lock instead of failing at once.
//
// Double-quoted string literals are turned off on every connection: "Name" is always an
// identifier, so a misspelt or missing field is an error ("no such column: Name"), never the
// text of its name.
//
// Values always travel as bound parameters: nothing here splices a value into SQL text.
// Value mapping: a null QVariant is SQL NULL; bool and integers bind as INTEGER; double as REAL;
// QString as TEXT; QDate as "yyyy-MM-dd"; QDateTime as "yyyy-MM-dd hh:mm:ss"; QByteArray as BLOB.
// Read back: INTEGER as qlonglong, REAL as double, TEXT as QString, BLOB as QByteArray.
class Database
{
public:
    enum class OpenMode {
        ReadWrite, // the file must exist
        ReadOnly,  // the file must exist; nothing can be written
        Create     // create the file when missing
    };
    enum class TransactionMode { Deferred, Immediate, Exclusive };

    // Opens `path`. Throws DbError when the file is missing (unless Create), locked beyond the
    // busy timeout, or not an SQLite database.
    static std::shared_ptr<Database> open(const QString &path, OpenMode mode = OpenMode::ReadWrite,
                                          int busyTimeoutMs = 10000);
    ~Database();
    Database(const Database &) = delete;
    Database &operator=(const Database &) = delete;

    QString path() const { return m_path; }
    bool isReadOnly() const { return m_readOnly; }

    // Runs one statement with bound parameters; returns the rows it changed.
    //
    // execute, scalar, query and Statement take one statement: blanks, comments and semicolons
    // may follow it, any other text is refused (DbError SQLITE_MISUSE, kPiuComandi) before
    // anything runs, so that no text is ever dropped unread.
    int execute(const QString &sql, const QVariantList &params = {});
    // Runs several statements without parameters (schema scripts of the program's own).
    void executeScript(const QString &sql);
    // The first column of the first row, or a null QVariant when there is no row.
    QVariant scalar(const QString &sql, const QVariantList &params = {});
    // A forward-only cursor over a query.
    Statement query(const QString &sql, const QVariantList &params = {});
    qint64 lastInsertRowId() const;

    void begin(TransactionMode mode = TransactionMode::Deferred);
    void commit();
    void rollback();
    bool inTransaction() const;
    // Whether this connection holds the archive's write lock: inside BEGIN IMMEDIATE or
    // EXCLUSIVE, or a deferred transaction that has already written. Only there is a value
    // drawn from the archive (highest + 1) still the highest when it is stored.
    bool inWriteTransaction() const;
    // Throws DbError (SQLITE_MISUSE, naming `what`) unless inWriteTransaction().
    void requireWriteTransaction(const QString &what) const;

    // The engine's quick check of the whole file (PRAGMA quick_check): the problems it reports,
    // none when every page is whole. It reads every page once, without checking that indexes
    // match their tables. Throws DbError when the file cannot be read at all (no database, a
    // damaged header or schema page, locked beyond the busy timeout).
    QStringList quickCheck();

    // A reading that changes whenever the archive's rows may have changed: a commit of any
    // other connection on the file (the engine's data version), or any row this connection
    // inserted, changed or deleted. Two equal readings mean that what was counted between them
    // still stands.
    struct VersioneDati
    {
        qint64 altri = 0;
        qint64 propri = 0;
        bool operator==(const VersioneDati &) const = default;
    };
    VersioneDati versioneDati();

    sqlite3 *handle() const { return m_db; }

    // Quotes an identifier the standard way ("Clienti Esterni"). Only for names from the
    // program's own fixed lists.
    static QString quoteIdentifier(const QString &name);

    // Whether `text` holds nothing but blanks, comments and semicolons: what may follow the one
    // statement of a text. Read by the words, never prepared (the engine applies some settings
    // while it prepares a statement).
    static bool onlySeparators(const QString &text);

private:
    friend class Statement;
    friend class Transaction;
    friend class LimitiIstruzioni;
    friend class CacheContenuta;
    Database(sqlite3 *handle, const QString &path, bool readOnly);
    // Prepared statements are kept for reuse: the data code runs the same few statements
    // thousands of times in a batch (an UPDATE by rowid per edited row).
    sqlite3_stmt *acquire(const QString &sql);
    void release(const QString &sql, sqlite3_stmt *stmt);
    sqlite3 *m_db;
    // A statement waiting for reuse and when it was last given back: when the cache is full the
    // one unused longest makes room, so that a batch's statements are always among those kept.
    struct InCache
    {
        sqlite3_stmt *stmt;
        quint64 uso;
    };
    QHash<QString, InCache> m_cache;
    quint64 m_usi = 0;
    QString m_path;
    bool m_readOnly;
    int m_savepoints = 0;                 // names the savepoints of nested transactions
    LimitiIstruzioni *m_limiti = nullptr; // the limits in force, see LimitiIstruzioni
    // The page cache inside a transaction, in kB (the engine's "-N" setting); see CacheContenuta.
    int m_cacheTransazioneKb = 32768;
};

using DatabasePtr = std::shared_ptr<Database>;

// Limits for statement texts that come from outside the program (the statements a season
// close reads from its file, a statement typed in the SQL console), in force on a connection
// while the object lives.
//
// The engine checks every statement as it reads it (an authorizer), so no spelling, comment or
// letter case gets round the check: a statement that begins, commits, rolls back or releases a
// transaction or a savepoint, attaches or detaches a file, or sets a PRAGMA that changes how the
// connection or the file behaves (locking mode, query only, journal mode, writable schema, page
// size, ...) is refused before it does anything, with DbError SQLITE_AUTH and an Italian
// sentence saying why. Reading a setting and the PRAGMAs that only read the schema or check
// the file stay allowed. While the limits hold the connection commits nothing: a commit (a
// statement run outside a transaction too) is turned into a rollback by the engine and counted.
// Statements prepared before are not reused meanwhile, since they were read without the check.
//
// With Trigger::Rifiutati a statement that creates a trigger is refused too: the SQL console's
// user may not add a trigger of his own, which would run on every later write of the program
// (dropping one stays allowed: the program makes its own again).
class LimitiIstruzioni
{
public:
    enum class Trigger { Ammessi, Rifiutati };
    explicit LimitiIstruzioni(Database &db, Trigger trigger = Trigger::Ammessi);
    ~LimitiIstruzioni();
    LimitiIstruzioni(const LimitiIstruzioni &) = delete;
    LimitiIstruzioni &operator=(const LimitiIstruzioni &) = delete;

    // Commits the engine was asked for, and turned into rollbacks, while the limits held.
    int commitRifiutati() const { return m_commitRifiutati; }
    // Why the last statement the limits refused was refused (for a reader that prepares a
    // statement by the engine's own calls and gets only SQLITE_AUTH); empty when none was.
    QString motivo() const { return m_motivo; }

private:
    friend class Database;
    static int autorizza(void *self, int azione, const char *a, const char *b, const char *,
                         const char *);
    static int commit(void *self);
    Database &m_db;
    Trigger m_trigger;
    QString m_motivo; // why the last statement refused was refused
    int m_commitRifiutati = 0;
};

// The connection's page cache held to `kb` kilobytes while the object lives, inside transactions
// too (where it otherwise takes up to 32 MB): for a run over a whole season whose memory must not
// grow with the season. Reads past it are served by the system's file cache; a transaction's
// changed pages past it are written to the file before its commit. The engine's sorts take no
// more than the same room before they go to a temporary file. On destruction the connection
// gets back the cache it had. Guards nest; each gives back what it found.
class CacheContenuta
{
public:
    static constexpr int KbPredefiniti = 2000;
    explicit CacheContenuta(Database &db, int kb = KbPredefiniti);
    ~CacheContenuta();
    CacheContenuta(const CacheContenuta &) = delete;
    CacheContenuta &operator=(const CacheContenuta &) = delete;

private:
    Database &m_db;
    int m_precedente;
};

// A transaction as a scope object: rolled back when it goes out of scope uncommitted.
//
// Transactions nest: opened on a connection that is already inside a transaction (another
// Transaction, or begin()), it is a savepoint of the open one. Committing a nested transaction
// keeps its changes inside the outer one (they are written or rolled back with it); rolling it
// back undoes only its own. A nested transaction takes the lock the outer one holds, whatever
// mode it is asked for.
//
// Logic functions that write take the open transaction as the database to write with
// (`void salva(db::Transaction &tx, ...)`): the parameter says the caller holds the write lock,
// and `tx.database()` (or the reference itself, which converts) runs the statements. A function
// that must store several rows all-or-nothing inside it opens `db::Transaction inner(tx)`.
class Transaction
{
public:
    explicit Transaction(Database &db,
                         Database::TransactionMode mode = Database::TransactionMode::Immediate);
    // A savepoint inside `outer`.
    explicit Transaction(Transaction &outer);
    ~Transaction();
    Transaction(const Transaction &) = delete;
    Transaction &operator=(const Transaction &) = delete;

    void commit();
    // Undoes the transaction now (the destructor does the same when it was not committed).
    void rollback();
    // Still open: neither committed nor rolled back.
    bool isOpen() const { return !m_done; }
    bool isNested() const { return !m_savepoint.isEmpty(); }

    Database &database() const { return m_db; }
    operator Database &() const { return m_db; }

private:
    Database &m_db;
    QString m_savepoint; // empty for the outermost transaction
    bool m_done = false;
};

// A prepared statement stepping forward through its rows.
class Statement
{
public:
    Statement(Database &db, const QString &sql, const QVariantList &params = {});
    ~Statement();
    Statement(Statement &&other) noexcept;
    Statement &operator=(Statement &&other) noexcept;
    Statement(const Statement &) = delete;
    Statement &operator=(const Statement &) = delete;

    // Steps to the next row; false at the end.
    bool next();
    int columnCount() const;
    QString columnName(int i) const;
    // The index of a column by name, without regard to case; -1 when missing.
    int columnIndex(const QString &name) const;
    QVariant value(int i) const;
    QVariant value(const QString &name) const;
    // Column `i` when it holds text: its UTF-8 bytes as stored, valid until the next step or
    // reset; nothing for a number, a blob or Null. A reader of many rows compares or parses a
    // text this way without making a QString of it.
    std::optional<QByteArrayView> testoUtf8(int i) const;
    // Column `i` when it holds an INTEGER; nothing otherwise. Likewise a number, INTEGER or REAL,
    // as a double. For readers of many rows: no variant per field.
    std::optional<qint64> intero(int i) const;
    std::optional<double> numero(int i) const;
    QVariantList row() const;
    // The type a result column's table declares for it; empty for an expression.
    QString declaredType(int i) const;
    // The first column as a 64-bit integer (the rowid a recordset selects first).
    qint64 rowId() const;
    void reset(const QVariantList &params);
    // Runs a statement that returns no rows (an INSERT of a batch) once more with `n` values
    // from `valori`, mapped as Database maps them. Texts and dates are encoded into buffers the
    // statement keeps for its next run, so a batch of thousands of rows allocates nothing per
    // value; it is ready for the next run when it returns.
    void esegui(const QVariant *valori, qsizetype n);
    // The SQLite statement itself, for the layer's own readers.
    sqlite3_stmt *handle() const { return m_stmt; }

private:
    void bindAll(const QVariantList &params);
    Database *m_db;
    sqlite3_stmt *m_stmt = nullptr;
    QString m_sql;
    std::vector<std::string> m_testi; // esegui's buffers, one per parameter
};

namespace detail {
// A result column of the row `st` stands on, typed as Statement::value documents.
QVariant columnValue(sqlite3_stmt *st, int i);
// Binds `v` to parameter `i` of `st` with the value mapping of Database; throws DbError naming
// `sql` when SQLite refuses it.
void bindValue(sqlite3 *h, sqlite3_stmt *st, int i, const QVariant &v, const QString &sql);
} // namespace detail

} // namespace db
