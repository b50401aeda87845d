#pragma once

#include "foundation/db/Database.h"

#include <QString>

namespace DatabaseUtil {

// One more than the highest value of `campo` in `tabella` (1 for an empty table), as a 32-bit
// number. It is drawn inside the write transaction that will store it, so that no other
// workstation can draw the same value before it is stored: it throws db::DbError when `tx` is
// no longer open or does not hold the archive's write lock (a deferred transaction that has not
// written yet). Table and field come from the program's own lists; a name with blanks is quoted
// here.
qint32 GetNuovoID(db::Transaction &tx, const QString &tabella, const QString &campo);

} // namespace DatabaseUtil
