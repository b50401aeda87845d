/*
 * Looks towns up by name, ISTAT code or beginning of a name, and lists their names. The three
 * lookups differ only in the end of the statement and the value they pass to primo, which runs it
 * and fills a Comune.
 */
#include "registries/Comuni.h"

#include "foundation/FUNZIONI.h"
#include "foundation/db/Database.h"

namespace Comuni {

namespace {

// The first town the statement's tail gives.
std::optional<Comune> primo(db::Database &db, const QString &coda, const QVariant &valore)
{
    // The tail is joined in as SQL, so it must be fixed text; what the user typed travels only as
    // the bound value. The order of the columns must match the indexes read below.
    auto q = db.query(
        QStringLiteral("SELECT Descrizione, SiglaProv, CAP, ISTAT, CodiceFiscale FROM Comuni ") +
            coda,
        {valore});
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

} // namespace

std::optional<Comune> PerNome(db::Database &db, const QString &nome)
{
    // Of several towns with one name, the row order makes the same one win each time.
    return primo(db, QStringLiteral("WHERE Descrizione = ? ORDER BY rowid LIMIT 1"),
                 nome.toUpper());
}

std::optional<Comune> PerIstat(db::Database &db, const QString &istat)
{
    return primo(db, QStringLiteral("WHERE ISTAT = ? ORDER BY rowid LIMIT 1"), istat);
}

std::optional<Comune> PerInizioNome(db::Database &db, const QString &inizio)
{
    return primo(db,
                 QStringLiteral("WHERE Descrizione") + QLatin1String(FUNZIONI::ClausolaLike) +
                     QStringLiteral(" ORDER BY Descrizione LIMIT 1"),
                 FUNZIONI::ModelloLike(inizio.toUpper(), FUNZIONI::Corrispondenza::Inizio, false));
}

QStringList Nomi(db::Database &db)
{
    QStringList nomi;
    // A Null name would otherwise become an empty entry in the list.
    auto q = db.query(QStringLiteral(
        "SELECT Descrizione FROM Comuni WHERE Descrizione IS NOT NULL ORDER BY Descrizione"));
    while (q.next())
        nomi << q.value(0).toString();
    return nomi;
}

} // namespace Comuni
