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

std::optional<qint64> PerNome(const QList<Categoria> &categorie, const QString &nome)
{
    const QString cercato = nome.trimmed();
    if (cercato.isEmpty())
        return std::nullopt;
    for (const Categoria &c : categorie)
        if (c.descrizione.trimmed().compare(cercato, Qt::CaseInsensitive) == 0)
            return c.id;
    return std::nullopt;
}

int Indice(const QList<Categoria> &categorie, const QVariant &id)
{
    if (id.isNull() || !id.isValid())
        return -1;
    bool ok = false;
    const qint64 cercato = id.toLongLong(&ok);
    if (!ok)
        return -1;
    for (int i = 0; i < categorie.size(); ++i)
        if (categorie[i].id == cercato)
            return i;
    return -1;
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
