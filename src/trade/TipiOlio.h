#pragma once

#include "tanks/CategorieOlio.h"

#include <QString>
#include <QStringList>
#include <array>
#include <optional>

namespace db {
class Database;
}

// The oil types of the trade. Every window offers the oil categories (`CategorieOlio`) by name
// and stores the category id; the settings' oil-type table (`TipoOlio`, one row, by `rowid`)
// is read for a category at its position (CategorieOlio::Posizione): position p belongs to
// category p, its price `APrezzoV`p (olive kind 0) or `BPrezzoV`p (kind 1), its default flag
// `Standard`p and its own initial stocks `EsistenzaI_Olive`k`_CProprio`p. The position's own
// name `TipoOlio`p is only a label of the settings.
namespace TipiOlio {

using Categoria = CategorieOlio::Categoria;

// The categories a trade window offers: those of mills, or of pomace plants in that mode.
QList<Categoria> offerti(db::Database &db, bool sansificio);

// The six position names of the settings; a Null name is "".
std::array<QString, 6> nomi(db::Database &db);

// The warehouse's six detail columns: column p is category p, headed by its name ("" for a
// position without a category).
std::array<QString, 6> intestazioni(db::Database &db);

// The proposed category: that of the highest position flagged `Standard`, when `categorie`
// offers it; nothing otherwise (the user chooses).
std::optional<qint64> standard(db::Database &db, const QList<Categoria> &categorie);

// The sale price per kilogram of category `categoria` for olive kind `tipoOlive` (0 uses
// `APrezzoV`, any other `BPrezzoV`), read at the category's position; nothing for a Null
// price or a category without a position.
std::optional<double> prezzoVendita(db::Database &db, qint64 categoria, int tipoOlive);
// The purchase price per kilogram of the category, by the same rule from `APrezzoA` and
// `BPrezzoA`: what a purchase of that oil proposes.
std::optional<double> prezzoAcquisto(db::Database &db, qint64 categoria, int tipoOlive);

// The settings rows of an archive made before the rule whose name contradicts their category
// (a name that is not the category's, or a name on a position without a category), and a
// default flag on a position whose category is not offered. Empty when every row agrees;
// otherwise the message shown at opening, naming each row to check. Nothing is changed: the
// stored documents keep their category ids, and the office corrects the settings.
QString righeDaControllare(db::Database &db, bool sansificio);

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
