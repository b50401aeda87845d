/*
 * Reads rows by key, many at a time, into one flat array of values and a found flag per key. A
 * reader has one of two sources: a table, queried again by rowid on each read, or a spool that is
 * filled once by running a whole query and then addressed by row number. Either way read() cuts
 * the keys into blocks, and readBlock() puts each row at the position of its key, whatever order
 * SQLite returns the rows in.
 */
#include "foundation/db/RowReader.h"

#include <algorithm>
#include <sqlite3.h>

namespace db::detail {

RowReader::~RowReader() = default;

void RowReader::prepare(Database &db, const QString &selectList, const QString &from)
{
    // Only the address is kept, and later reads go through it, so the database must outlive a
    // table reader.
    m_db = &db;
    QStringList marks;
    for (int i = 0; i < Block; ++i)
        marks << QStringLiteral("?");
    // The rowid goes last, so that the query's own columns keep their positions.
    const QString head =
        QStringLiteral("SELECT %1, _rowid_ FROM %2 WHERE _rowid_ ").arg(selectList, from);
    // The number of marks is fixed, so one text serves shorter blocks too.
    m_byList = head + QStringLiteral("IN (") + marks.join(QLatin1Char(',')) + QLatin1Char(')');
    m_byRange = head + QStringLiteral("BETWEEN ? AND ?");
    // Preparing reads the column names without reading any row.
    Statement st(db, m_byRange, {0, -1});
    m_columns.clear();
    // The last column is the added rowid, which is not a field of the query.
    for (int i = 0; i < st.columnCount() - 1; ++i)
        m_columns << st.columnName(i);
}

std::unique_ptr<RowReader> RowReader::forTable(Database &db, const QString &selectList,
                                               const QString &from)
{
    std::unique_ptr<RowReader> r(new RowReader);
    r->prepare(db, selectList, from);
    return r;
}

std::unique_ptr<RowReader> RowReader::snapshot(Database &db, const QString &sql,
                                               const QVariantList &params,
                                               std::vector<qint64> &keys)
{
    std::unique_ptr<RowReader> r(new RowReader);
    Statement st(db, sql, params);
    const int n = st.columnCount();
    for (int i = 0; i < n; ++i)
        r->m_columns << st.columnName(i);
    r->m_spool = std::make_unique<RowSpool>(n);
    while (st.next())
        r->m_spool->append(st.handle());
    // The keys of a snapshot are its row numbers: three rows give 0, 1, 2.
    keys.resize(size_t(r->m_spool->size()));
    for (size_t i = 0; i < keys.size(); ++i)
        keys[i] = qint64(i);
    return r;
}

void RowReader::read(std::span<const qint64> keys, const std::vector<char> &wanted, QVariant *out,
                     char *found) const
{
    for (size_t start = 0; start < keys.size(); start += Block) {
        const size_t n = std::min(keys.size() - start, size_t(Block));
        readBlock(keys.subspan(start, n), wanted, out + start * size_t(columnCount()),
                  found + start);
    }
}

void RowReader::readBlock(std::span<const qint64> keys, const std::vector<char> &wanted,
                          QVariant *out, char *found) const
{
    const int ncol = columnCount();
    const int n = int(keys.size());
    // A key whose row is gone keeps 0 here, and its values in out are not written.
    std::fill(found, found + n, char(0));
    // A snapshot has neither m_db nor the SQL texts set, so it must not go past this branch.
    if (m_spool) {
        m_spool->read(keys, wanted, out, found);
        return;
    }
    auto vuole = [&](int c) {
        return wanted.empty() || wanted[size_t(c)];
    };
    std::vector<int> colonne;
    for (int c = 0; c < ncol; ++c)
        if (vuole(c))
            colonne.push_back(c);
    auto riempi = [&](sqlite3_stmt *st, int k) {
        QVariant *dst = out + k * ncol;
        for (int c : colonne)
            dst[c] = columnValue(st, c);
        found[k] = 1;
    };
    // Keys that climb closely (a table in its own order, a snapshot not sorted again) are read
    // by one range of rowids; any other order by the list of keys, which SQLite reads in rowid
    // order.
    const bool crescenti = std::is_sorted(keys.begin(), keys.end()) &&
                           std::adjacent_find(keys.begin(), keys.end()) == keys.end();
    // The limit on the span bounds how many unwanted rows lying between the keys are stepped over.
    if (crescenti && keys.back() - keys.front() < 4 * qint64(Block)) {
        Statement st(*m_db, m_byRange, {keys.front(), keys.back()});
        sqlite3_stmt *h = st.handle();
        int k = 0;
        while (k < n && st.next()) {
            const qint64 id = sqlite3_column_int64(h, ncol);
            // Both sides climb, so one pass pairs them. With keys 5, 7, 8 and rows 5, 6, 8, row 6
            // matches nothing, row 8 skips key 7, which stays not found, and fills position 2.
            while (k < n && keys[size_t(k)] < id)
                ++k;
            if (k < n && keys[size_t(k)] == id)
                riempi(h, k++);
        }
        return;
    }
    QVariantList params;
    params.reserve(Block);
    // Spare marks are bound to Null, which IN never matches.
    for (int k = 0; k < Block; ++k)
        params << (k < n ? QVariant(keys[size_t(k)]) : QVariant());
    // Pairs each key with its place in the output: keys 9, 4 sort to (4,1), (9,0), so row 4 fills
    // position 1.
    std::vector<std::pair<qint64, int>> posto(static_cast<size_t>(n));
    for (int k = 0; k < n; ++k)
        posto[size_t(k)] = {keys[size_t(k)], k};
    std::sort(posto.begin(), posto.end());
    Statement st(*m_db, m_byList, params);
    sqlite3_stmt *h = st.handle();
    while (st.next()) {
        const qint64 id = sqlite3_column_int64(h, ncol);
        const auto it = std::lower_bound(posto.begin(), posto.end(), std::make_pair(id, 0));
        if (it != posto.end() && it->first == id)
            riempi(h, it->second);
    }
}

} // namespace db::detail
