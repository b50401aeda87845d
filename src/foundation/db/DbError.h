#pragma once

#include <QString>
#include <stdexcept>

namespace db {

// A failure of the database engine: the statement or file it concerns and SQLite's own words.
// `code` is SQLite's extended result code (SQLITE_BUSY, SQLITE_CONSTRAINT_UNIQUE, ...).
class DbError : public std::runtime_error
{
public:
    DbError(int code, const QString &message, const QString &context = {});

    int code() const { return m_code; }
    // SQLite's primary result code (the low byte of the extended one).
    int primaryCode() const { return m_code & 0xff; }
    QString message() const { return m_message; }
    QString context() const { return m_context; }
    bool isBusy() const;
    bool isConstraint() const;
    bool isUniqueViolation() const;

private:
    int m_code;
    QString m_message;
    QString m_context;
};

} // namespace db
