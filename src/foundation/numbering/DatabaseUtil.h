#pragma once

#include "foundation/db/Database.h"

#include <QString>

namespace DatabaseUtil {

// One more than the highest value of `campo` in `tabella` (1 for an empty table), as a 32-bit
// number. Table and field come from the program's own lists; a name with blanks is quoted here.
qint32 GetNuovoID(db::Database &db, const QString &tabella, const QString &campo);

} // namespace DatabaseUtil
