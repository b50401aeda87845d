#pragma once

#include "foundation/db/Schema.h"

#include <QString>
#include <vector>

namespace db {
class Database;
}

// A connection's own copy of a table the season archive declares: a TEMP table of the same
// name, so that unqualified reads on that connection resolve to it while other workstations
// keep theirs. It dies with the connection (an archive change drops it). Writes always name
// `temp.`.
namespace TabelleTemporanee {

// Creates the TEMP copy of `tabella` (as the current schema declares it) when the connection
// has none. A field of `cambiati` replaces the declared field of the same name (its type);
// `aggiunti` are appended. Throws std::logic_error when the table is not declared.
void crea(db::Database &db, const QString &tabella, const std::vector<db::FieldDef> &cambiati = {},
          const std::vector<db::FieldDef> &aggiunti = {});

// The CREATE statement `crea` runs, for callers that cache it.
QString istruzione(const QString &tabella, const std::vector<db::FieldDef> &cambiati = {},
                   const std::vector<db::FieldDef> &aggiunti = {});

} // namespace TabelleTemporanee
