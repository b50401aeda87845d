#pragma once

#include <QString>
#include <QtGlobal>

namespace db {
class Database;
}

// The synthetic season the tank benchmarks share: the common generator's season at a chosen
// scale (at 50,000 lots: 200 tanks, with transport-document tank rows, sale-invoice rows,
// purchases, third-party rows and tank operations in proportion), made once per folder and
// scale and reused by later runs.
namespace bench {

// The season archive of `lotti` lots in `cartella` (bench::stagioneTenuta), made when
// missing (the base archive beside it). Prints what it does.
QString StagionePosture(const QString &cartella, int lotti);

// The tank that the most rows of the season name (lots, documents, operations): the fullest
// ledger.
qint32 PosturaPiuPiena(db::Database &db);

// Prints the rows of each table that names tanks, and the tanks.
void DescriviStagionePosture(db::Database &db);

} // namespace bench
