#include "registries/Comuni.h"

#include "foundation/FUNZIONI.h"
#include "foundation/db/Database.h"

namespace Comuni {

std::optional<Comune> PerNome(db::Database &db, const QString &nome)
{
    auto q = db.query(QStringLiteral("SELECT Descrizione, SiglaProv, CAP, ISTAT, CodiceFiscale "
                                     "FROM Comuni WHERE Descrizione = ? ORDER BY rowid LIMIT 1"),
                      {nome.toUpper()});
    if (!q.next())
        return std::nullopt;
    Comune c;
    c.Descrizione = FUNZIONI::TestoNonNullo(q.value(0));
    c.SiglaProv = FUNZIONI::TestoNonNullo(q.value(1));
    c.CAP = FUNZIONI::TestoNonNullo(q.value(2));
    c.ISTAT = FUNZIONI::TestoNonNullo(q.value(3));
    c.CodiceFiscale = FUNZIONI::TestoNonNullo(q.value(4));
    return c;
}

QStringList Nomi(db::Database &db)
{
    QStringList nomi;
    auto q = db.query(QStringLiteral(
        "SELECT Descrizione FROM Comuni WHERE Descrizione IS NOT NULL ORDER BY Descrizione"));
    while (q.next())
        nomi << q.value(0).toString();
    return nomi;
}

} // namespace Comuni
