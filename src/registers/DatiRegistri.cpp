/*
 * Reads the season from the archive's `Parametri` table, taking the row with the lowest rowid if
 * there are several.
 */
#include "registers/DatiRegistri.h"

#include "foundation/FUNZIONI.h"
#include "foundation/db/Database.h"

namespace DatiRegistri {

QString campagna(db::Database &db)
{
    return FUNZIONI::TestoNonNullo(
        db.scalar(QStringLiteral("SELECT CampagnaOlearia FROM Parametri ORDER BY rowid LIMIT 1")));
}

} // namespace DatiRegistri
