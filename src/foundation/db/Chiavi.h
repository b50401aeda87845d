#pragma once

#include <QString>
#include <QVariantList>

#include <vector>

namespace db {

class Database;

// The first column of every row of a query as 64-bit integers: the keys it lists, in its order.
std::vector<qint64> chiavi(Database &db, const QString &sql, const QVariantList &valori = {});

} // namespace db
