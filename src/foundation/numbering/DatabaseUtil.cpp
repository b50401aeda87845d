#include "foundation/numbering/DatabaseUtil.h"

namespace DatabaseUtil {

qint32 GetNuovoID(db::Database &db, const QString &tabella, const QString &campo)
{
    const QVariant massimo = db.scalar(
        QStringLiteral("SELECT MAX(%1) FROM %2")
            .arg(db::Database::quoteIdentifier(campo), db::Database::quoteIdentifier(tabella)));
    return static_cast<qint32>((massimo.isNull() ? 0 : massimo.toLongLong()) + 1);
}

} // namespace DatabaseUtil
