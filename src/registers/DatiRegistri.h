#pragma once

#include "foundation/InfoFrantoio.h"

#include <QString>

namespace db {
class Database;
}

// What the registers' headings read of the season archive: the mill's data
// (`InfoFrantoio::leggi`) and the season (`Parametri.CampagnaOlearia`).
namespace DatiRegistri {

using Frantoio = InfoFrantoio::Dati;

// `Parametri.CampagnaOlearia` ("2024/2025"); empty when not set.
QString campagna(db::Database &db);

} // namespace DatiRegistri
