#pragma once

#include <QList>
#include <QString>
#include <QVariant>
#include <optional>

namespace db {
class Database;
}

// The oil categories (`CategorieOlio`): the one meaning of an oil type for a tank
// (`Posture.IDTipoOlio`) and for a lot (`Movimenti.TipoOlio`), always a `CategorieOlio.Id`,
// shown by its name. The six oil types of the settings (`TipoOlio`) only name the default
// category and carry prices and acidity bands; their positions are never stored as a type.
//
// The one rule between the two: position p (0-5) of the settings belongs to category p. Its
// name, prices, default flag, acidity band and initial stocks are those of category p; a
// category outside 0-5 has no position.
namespace CategorieOlio {

inline constexpr int Posizioni = 6;

struct Categoria
{
    qint64 id = 0;
    QString descrizione;
};

// The categories offered: those of pomace plants (`sansificio`) or of mills, in the table's
// order.
QList<Categoria> Elenco(db::Database &db, bool sansificio);

// The place of category `id` in `categorie`; -1 for a Null id or one not among them.
int Indice(const QList<Categoria> &categorie, const QVariant &id);

// The settings position of category `id` (the id itself when 0-5); nothing otherwise.
std::optional<int> Posizione(const QVariant &id);

// The category of settings position `posizione` when `categorie` offers it; nothing otherwise.
std::optional<qint64> PerPosizione(const QList<Categoria> &categorie, int posizione);

// The name of category `id`; empty for a Null id or one the table does not hold.
QString Descrizione(db::Database &db, const QVariant &id);

} // namespace CategorieOlio
