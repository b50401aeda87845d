/*
 * Builds the exception's what() text from message and context, and sorts SQLite result codes into
 * kinds of failure.
 */
#include "foundation/db/DbError.h"

#include <sqlite3.h>

namespace db {

namespace {
std::string testo(const QString &message, const QString &context)
{
    return (context.isEmpty() ? message
                              : message + QStringLiteral(" [") + context + QLatin1Char(']'))
        .toStdString();
}
} // namespace

DbError::DbError(int code, const QString &message, const QString &context)
    : std::runtime_error(testo(message, context))
    , m_code(code)
    , m_message(message)
    , m_context(context)
{}

bool DbError::isBusy() const
{
    // The low byte decides, so SQLITE_BUSY_SNAPSHOT (517 = 2 * 256 + 5) counts too.
    return primaryCode() == SQLITE_BUSY || primaryCode() == SQLITE_LOCKED;
}

bool DbError::isConstraint() const
{
    return primaryCode() == SQLITE_CONSTRAINT;
}

bool DbError::isUniqueViolation() const
{
    // Compares the whole code: a NOT NULL failure has the same low byte, 19.
    return m_code == SQLITE_CONSTRAINT_UNIQUE || m_code == SQLITE_CONSTRAINT_PRIMARYKEY;
}

} // namespace db
