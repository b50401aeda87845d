#pragma once

#include <QString>
#include <QStringList>
#include <array>
#include <optional>

namespace db {
class Database;
}

// The settings' oil-type table (`TipoOlio`, one row, by `rowid`) as the warehouse and the sale
// documents read it: position p (0-5) stands for oil category p, named by `TipoOlio`p, priced
// by `APrezzoV`p (olive kind 0) or `BPrezzoV`p (kind 1), proposed by `Standard`p, with the own
// initial stocks `EsistenzaI_Olive`k`_CProprio`p.
namespace TipiOlio {

// The six names; a Null name is "".
std::array<QString, 6> nomi(db::Database &db);

// The proposed oil type: the highest position flagged `Standard`, 0 when none is.
int standard(db::Database &db);

// The sale price per kilogram of position `tipo` (0-5) for olive kind `tipoOlive` (0 uses
// `APrezzoV`, any other `BPrezzoV`); nothing for a Null price or a position out of 0-5.
std::optional<double> prezzoVendita(db::Database &db, int tipo, int tipoOlive);

// The name of the field holding the own initial stock of `tipoOlive` (0, 1) and position `tipo`.
QString campoEsistenza(int tipoOlive, int tipo);

// The own initial stocks of one olive kind, positions 0-5 (Null as 0).
std::array<double, 6> esistenze(db::Database &db, int tipoOlive);

// Writes only the six initial stocks of `tipoOlive`, on the first row by `rowid`: the other
// fields (prices another workstation saved meanwhile) stay as they are. Throws db::DbError.
void salvaEsistenze(db::Database &db, int tipoOlive, const std::array<double, 6> &valori);

// The boxes of one kind read as the warehouse takes them: a number with the decimal comma or
// nothing (0). The first box whose text is no number is named by its position in `errata` and
// nothing is returned; the message is "Esistenza iniziale non valida" with the type's name.
struct LetturaEsistenze
{
    std::optional<std::array<double, 6>> valori;
    int errata = -1;
};
LetturaEsistenze leggiEsistenze(const std::array<QString, 6> &testi);

} // namespace TipiOlio
