#pragma once

#include "foundation/db/Database.h"

// The benchmarks of bench_shell, each in its own file, each run on the season archive `d`
// and printing its lines through bench::confronta.
namespace bench::shell {

// The counters tab of the settings window: every figure at once (target under 100 ms and at
// most 3x raw SQLite reading the same rows).
void Contatori(const db::DatabasePtr &d);

} // namespace bench::shell
