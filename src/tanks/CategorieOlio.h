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
namespace CategorieOlio {

struct Categoria
{
    qint64 id = 0;
    QString descrizione;
};

// The categories offered: those of pomace plants (`sansificio`) or of mills, in the table's
// order.
QList<Categoria> Elenco(db::Database &db, bool sansificio);

// The category named `nome` among `categorie`, letter case and surrounding blanks aside;
// nothing for an empty name or one that matches none.
std::optional<qint64> PerNome(const QList<Categoria> &categorie, const QString &nome);

// The place of category `id` in `categorie`; -1 for a Null id or one not among them.
int Indice(const QList<Categoria> &categorie, const QVariant &id);

// The name of category `id`; empty for a Null id or one the table does not hold.
QString Descrizione(db::Database &db, const QVariant &id);

} // namespace CategorieOlio
