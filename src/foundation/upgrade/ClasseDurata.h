#pragma once

#include <QString>

// The length classes of the span between two stored dates of a row, shared by the indexes that
// key rows by them and the listings that seek those indexes.
namespace SchemaArchivi {

// How long the span from the stored date `inizio` to the stored date `fine` lasts, as a class:
// k for under 2^k days (0 for under a day, a span that ends before it starts included); the
// last class for longer spans and for a value that is not a date written year first
// ("yyyy-mm-dd", with or without a time), whose place among the days its text does not tell.
// A span of class k still open at the start of a day therefore began at most 2^k days before
// it (a day more either side for a time zone written after the time): a listing of what was
// open on a day seeks each class from its earliest start in an index keyed by this expression
// and the start, and the last class from its first row. The index and the listing state it
// word for word, from here.
constexpr int ClassiDurata = 10;
inline QString classeDurata(const QString &inizio, const QString &fine)
{
    const QString data = QStringLiteral("'[0-9][0-9][0-9][0-9]-[0-9][0-9]-[0-9][0-9]*'");
    const QString durata = QStringLiteral("julianday(%2) - julianday(%1)").arg(inizio, fine);
    QString c = QStringLiteral("(CASE WHEN NOT (%1 GLOB %3 AND %2 GLOB %3) THEN %4")
                    .arg(inizio, fine, data)
                    .arg(ClassiDurata - 1);
    for (int k = 0; k < ClassiDurata - 1; ++k)
        c += QStringLiteral(" WHEN %1 < %2 THEN %3").arg(durata).arg(1 << k).arg(k);
    return c + QStringLiteral(" ELSE %1 END)").arg(ClassiDurata - 1);
}

} // namespace SchemaArchivi
