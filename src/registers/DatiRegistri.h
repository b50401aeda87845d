#pragma once

#include <QString>

namespace db {
class Database;
}

// What the registers' headings read of the season archive: the mill's data (`InfoFrantoio`) and
// the season (`Parametri.CampagnaOlearia`).
namespace DatiRegistri {

struct Frantoio
{
    QString codice;
    QString ragioneSociale;
    QString indirizzo;
    QString sede;
    QString prov;
    QString piva;
    QString cap;
    QString cf;
};

// The first row of `InfoFrantoio`; empty values when there is none.
Frantoio frantoio(db::Database &db);

// `Parametri.CampagnaOlearia` ("2024/2025"); empty when not set.
QString campagna(db::Database &db);

} // namespace DatiRegistri
