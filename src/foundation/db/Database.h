#pragma once

#include "foundation/db/DbError.h"

#include <QHash>
#include <QString>
#include <QVariant>
#include <QVariantList>
#include <memory>

struct sqlite3;
struct sqlite3_stmt;

namespace db {

class Statement;

// One connection to an SQLite archive. Opened shared and read-write, in rollback-journal mode
// (archives may sit on a shared network folder, where WAL does not work), with a busy timeout
// so that a second workstation waits for a lock instead of failing at once.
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

    sqlite3 *handle() const { return m_db; }

    // Quotes an identifier the standard way ("Clienti Esterni"). Only for names from the
    // program's own fixed lists.
    static QString quoteIdentifier(const QString &name);

private:
    friend class Statement;
    Database(sqlite3 *handle, const QString &path, bool readOnly);
    // Prepared statements are kept for reuse: the data code runs the same few statements
    // thousands of times in a batch (an UPDATE by rowid per edited row).
    sqlite3_stmt *acquire(const QString &sql);
    void release(const QString &sql, sqlite3_stmt *stmt);
    sqlite3 *m_db;
    QHash<QString, sqlite3_stmt *> m_cache;
    QString m_path;
    bool m_readOnly;
};

using DatabasePtr = std::shared_ptr<Database>;

// A transaction as a scope object: rolled back when it goes out of scope uncommitted.
class Transaction
{
public:
    explicit Transaction(Database &db,
                         Database::TransactionMode mode = Database::TransactionMode::Immediate);
    ~Transaction();
    Transaction(const Transaction &) = delete;
    Transaction &operator=(const Transaction &) = delete;
    void commit();

private:
    Database &m_db;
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
    QVariantList row() const;
    // The type a result column's table declares for it; empty for an expression.
    QString declaredType(int i) const;
    // The first column as a 64-bit integer (the rowid a recordset selects first).
    qint64 rowId() const;
    void reset(const QVariantList &params);

private:
    void bindAll(const QVariantList &params);
    Database *m_db;
    sqlite3_stmt *m_stmt = nullptr;
    QString m_sql;
};

} // namespace db
