/*
 * Collects a query's first column as integers; a null or non-numeric value becomes 0, no rows an
 * empty vector.
 */
#include "foundation/db/Chiavi.h"

#include "foundation/db/Database.h"

namespace db {

std::vector<qint64> chiavi(Database &db, const QString &sql, const QVariantList &valori)
{
    std::vector<qint64> trovate;
    Statement st = db.query(sql, valori);
    while (st.next())
        trovate.push_back(st.value(0).toLongLong());
    return trovate;
}

} // namespace db
