#pragma once

#include <QString>

namespace db {
class Database;
}

// The synthetic season of the processing-line benchmarks: the common generator's season (lots
// milled on lines A to E) completed with each milled lot's diesel, the lines' kinds and meter
// readings, the general meter's settings and the waste-water discharges of every milling day.
// Made once per folder and scale and reused by later runs.
namespace bench {

// The season archive of `lotti` lots in `cartella` (bench::stagioneTenuta), made when
// missing. Prints what it does.
QString StagioneLinee(const QString &cartella, int lotti);

// What StagioneLinee adds to the common season, for a benchmark that builds on it.
void CompletaLinee(db::Database &db);

} // namespace bench
