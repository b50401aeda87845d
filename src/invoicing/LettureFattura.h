#pragma once

#include "invoicing/FatturaMolitura.h"

#include <optional>

namespace db {
class Database;
class Statement;
} // namespace db
class ContestoParametri;

// Reading what a milling invoice needs from the season archive: lots with their producer and
// supplier, the mill, the settings.
namespace LettureFattura {

// "SELECT <lot, producer and supplier fields> FROM Movimenti m LEFT JOIN Produttori p ... LEFT
// JOIN Fornitori f ..." to be followed by the caller's WHERE.
QString selezioneLotti();
// The lot, producer (nothing when the lot's producer is not in the registry) and supplier
// (nothing when not found) of a row of `selezioneLotti`.
FatturaMolitura::Lotto lotto(const db::Statement &st);
std::optional<FatturaMolitura::Produttore> produttore(const db::Statement &st);
std::optional<FatturaMolitura::Fornitore> fornitore(const db::Statement &st);
// A producer by code; nothing when missing.
std::optional<FatturaMolitura::Produttore> produttore(db::Database &db, qint64 codice);

// The mill's data (`InfoFrantoio`, first row).
FatturaMolitura::Frantoio frantoio(db::Database &db);

// Prices, descriptions, rates as decimal numbers, flags, season and series from the settings.
FatturaMolitura::Impostazioni impostazioni(const ContestoParametri &parametri);
// A VAT rate of the settings: nothing when its field is empty or holds no number.
FatturaMolitura::Aliquota aliquota(const ContestoParametri &parametri, const QString &campo);

} // namespace LettureFattura
