/*
 * Checks the transaction first and reads the column's maximum only afterwards, so a refused call
 * yields no identifier.
 */
#include "foundation/numbering/DatabaseUtil.h"

#include <sqlite3.h>

namespace DatabaseUtil {

qint32 GetNuovoID(db::Transaction &tx, const QString &tabella, const QString &campo)
{
    db::Database &db = tx.database();
    const QString cosa = QStringLiteral("Il nuovo identificativo di %1").arg(tabella);
    // The lock check below is asked of the database, not of `tx`, so a closed `tx` is caught here.
    if (!tx.isOpen())
        throw db::DbError(SQLITE_MISUSE,
                          QStringLiteral("%1 richiede una transazione aperta").arg(cosa),
                          db.path());
    db.requireWriteTransaction(cosa);
    const QVariant massimo = db.scalar(
        QStringLiteral("SELECT MAX(%1) FROM %2")
            .arg(db::Database::quoteIdentifier(campo), db::Database::quoteIdentifier(tabella)));
    // MAX over no rows is NULL, counted as 0: an empty table gives 1, a highest value of 41 gives
    // 42.
    return static_cast<qint32>((massimo.isNull() ? 0 : massimo.toLongLong()) + 1);
}

} // namespace DatabaseUtil
