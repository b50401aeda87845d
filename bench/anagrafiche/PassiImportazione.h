#pragma once

#include "foundation/db/Database.h"

// The subject imports and the registries' totals refresh, timed on a large mill's archive beside
// raw SQLite doing the same reads and writes. Each run is undone afterwards, so every round
// starts from the same rows.
namespace bench {

// A SIAN list, a Pressaverde file and a Brivo file of 32,766 lines each (half the subjects
// already in the registry, half new), each imported within 3x raw and under 2 s; the totals
// refresh of producers, suppliers and customers: a season's first within 3x raw, one a day after
// the last under the interactive ceiling.
void importazioniEListati(const db::DatabasePtr &d);

} // namespace bench
