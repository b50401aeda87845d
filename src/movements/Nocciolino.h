#pragma once

#include <QString>

namespace db {
class Database;
}

// The pits separated at milling over the season: produced, sold (none is recorded as sold) and
// left, as the texts the summary shows (plain numbers, decimal comma).
namespace Nocciolino {

struct Riepilogo
{
    QString prodotto;
    QString venduto;
    QString residuo;
};

// The sum of `Movimenti.Nocciolino` over every lot, rounded to 2 decimals.
Riepilogo Calcola(db::Database &db);

} // namespace Nocciolino
