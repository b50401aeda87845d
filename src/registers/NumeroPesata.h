#pragma once

#include <QString>

// The weighing number of a lot as the registers and summaries print and sort it.
//
// `Movimenti."Numero Pesata"` is a number; a merged lot keeps the "-"-joined list of its
// weighings in `CumNPesate`. The text is that list when the lot is `Cumulativo` and the list is
// not empty, otherwise the whole number of the weighing. Lots sort by the whole number written
// as text, so weighing 10 comes before weighing 9.
namespace NumeroPesata {

// The SQL expression of the text; `tabella` is the alias of `Movimenti` in the query ("m"), or
// empty for an unqualified reference.
inline QString testo(const QString &tabella = QString())
{
    const QString p = tabella.isEmpty() ? QString() : tabella + QLatin1Char('.');
    return QStringLiteral("(CASE WHEN COALESCE(%1Cumulativo, 0) <> 0 AND "
                          "COALESCE(%1CumNPesate, '') <> '' THEN %1CumNPesate "
                          "ELSE CAST(CAST(%1\"Numero Pesata\" AS INTEGER) AS TEXT) END)")
        .arg(p);
}

// The SQL order key: the whole weighing number compared as text.
inline QString ordine(const QString &tabella = QString())
{
    const QString p = tabella.isEmpty() ? QString() : tabella + QLatin1Char('.');
    return QStringLiteral("CAST(CAST(%1\"Numero Pesata\" AS INTEGER) AS TEXT)").arg(p);
}

} // namespace NumeroPesata
