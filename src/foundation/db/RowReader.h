#pragma once

#include "foundation/db/Database.h"
#include "foundation/db/RowSpool.h"

#include <QStringList>
#include <QVariant>
#include <memory>
#include <span>
#include <vector>

namespace db::detail {

// Reads rows of a recordset by their keys, in short reads: each call runs its statements to the
// end, so no statement stays open (and no lock stays held) between calls.
//
// Two kinds of rows:
// - rows of a table, keyed by rowid, read from the archive as they are asked (so another
//   workstation's change shows the next time a row is read);
// - a snapshot of a read-only query (joins, groups): the query runs once, to the end, and its
//   rows are kept by row number in a RowSpool (the last megabyte in memory, the rest in a
//   temporary file), so the memory held stays flat however many rows are scrolled. Re-running
//   the query by windows (LIMIT/OFFSET) would cost the whole query up to each window, and a
//   join or a group has no key of its own to read a row again by.
class RowReader
{
public:
    // At most this many keys are read by one statement.
    static constexpr int Block = 128;

    // Rows of `from` (a table with its alias, as written in the query) by rowid; `selectList`
    // as written in the query.
    static std::unique_ptr<RowReader> forTable(Database &db, const QString &selectList,
                                               const QString &from);
    // Runs `sql` to the end and keeps its rows; `keys` receives their keys in the query's order.
    static std::unique_ptr<RowReader> snapshot(Database &db, const QString &sql,
                                               const QVariantList &params,
                                               std::vector<qint64> &keys);
    ~RowReader();
    RowReader(const RowReader &) = delete;
    RowReader &operator=(const RowReader &) = delete;

    const QStringList &columns() const { return m_columns; }
    int columnCount() const { return int(m_columns.size()); }

    // Reads the rows of `keys`: into `out` (keys.size() x columnCount(), row after row) only the
    // columns whose flag in `wanted` is set (all of them when `wanted` is empty); `found[k]` is
    // set to 1 when the row of keys[k] exists. Slots of rows that are gone, and columns not
    // wanted, are left as they were.
    void read(std::span<const qint64> keys, const std::vector<char> &wanted, QVariant *out,
              char *found) const;

private:
    RowReader() = default;
    void prepare(Database &db, const QString &selectList, const QString &from);
    void readBlock(std::span<const qint64> keys, const std::vector<char> &wanted, QVariant *out,
                   char *found) const;

    Database *m_db = nullptr;
    std::unique_ptr<RowSpool> m_spool; // the snapshot's rows
    QStringList m_columns;
    QString m_byList;  // "... WHERE _rowid_ IN (?, ... Block times)"
    QString m_byRange; // "... WHERE _rowid_ BETWEEN ? AND ?"
};

} // namespace db::detail
