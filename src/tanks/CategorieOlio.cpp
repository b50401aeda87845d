/*
 * Reads the oil categories from their table and translates between a category's Id, its index in
 * an offered list and its settings position. Elenco builds the list that Indice and PerPosizione
 * search. The lookups that take a QVariant answer a Null or non-numeric id with -1, nullopt or an
 * empty string, so callers can pass a field's value unchecked.
 */
#include "tanks/CategorieOlio.h"

#include "foundation/FUNZIONI.h"
#include "foundation/db/Database.h"

namespace CategorieOlio {

QList<Categoria> Elenco(db::Database &db, bool sansificio)
{
    QList<Categoria> categorie;
    db::Statement st = db.query(
        sansificio ? QStringLiteral("SELECT Id, Descrizione FROM CategorieOlio WHERE Sansificio "
                                    "<> 0 ORDER BY rowid")
                   : QStringLiteral("SELECT Id, Descrizione FROM CategorieOlio WHERE Frantoio "
                                    "<> 0 ORDER BY rowid"));
    while (st.next())
        categorie.append({st.value(0).toLongLong(), FUNZIONI::TestoNonNullo(st.value(1))});
    return categorie;
}

int Indice(const QList<Categoria> &categorie, const QVariant &id)
{
    if (id.isNull() || !id.isValid())
        return -1;
    // Without the ok flag a text such as "abc" would convert to 0 and match category 0.
    bool ok = false;
    const qint64 cercato = id.toLongLong(&ok);
    if (!ok)
        return -1;
    for (int i = 0; i < categorie.size(); ++i)
        if (categorie[i].id == cercato)
            return i;
    return -1;
}

std::optional<int> Posizione(const QVariant &id)
{
    if (id.isNull() || !id.isValid() || id.toString().trimmed().isEmpty())
        return std::nullopt;
    bool ok = false;
    const qint64 c = id.toLongLong(&ok);
    // Id 5 gives position 5; id 6 is a valid category but gives nothing.
    if (!ok || c < 0 || c >= Posizioni)
        return std::nullopt;
    return int(c);
}

std::optional<qint64> PerPosizione(const QList<Categoria> &categorie, int posizione)
{
    // Position 3 gives Id 3 only if the list holds a category with Id 3, wherever it stands in it.
    if (posizione < 0 || posizione >= Posizioni || Indice(categorie, posizione) < 0)
        return std::nullopt;
    return posizione;
}

QString Descrizione(db::Database &db, const QVariant &id)
{
    if (id.isNull() || !id.isValid())
        return {};
    bool ok = false;
    const qint64 cercato = id.toLongLong(&ok);
    if (!ok)
        return {};
    return FUNZIONI::TestoNonNullo(db.scalar(
        QStringLiteral("SELECT Descrizione FROM CategorieOlio WHERE Id = ? ORDER BY rowid LIMIT 1"),
        {cercato}));
}

} // namespace CategorieOlio
