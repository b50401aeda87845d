#pragma once

#include <QVariant>
#include <memory>
#include <span>
#include <vector>

class QTemporaryFile;
struct sqlite3_stmt;

namespace db::detail {

// The rows of a read-only query, kept as SQLite gave them: each value as a type byte and its
// bytes (text as UTF-8), rows one after the other. The last megabyte stays in memory, the rest
// goes to a temporary file, so the memory held stays flat however many rows there are; a row is
// found by its number through the offsets kept for every row. Values become QVariants only when
// read.
class RowSpool
{
public:
    explicit RowSpool(int columns);
    ~RowSpool();
    RowSpool(const RowSpool &) = delete;
    RowSpool &operator=(const RowSpool &) = delete;

    // Appends the row `st` stands on.
    void append(sqlite3_stmt *st);
    int size() const { return int(m_offsets.size()) - 1; }

    // Reads rows `keys` (row numbers) into `out` as RowReader::read does.
    void read(std::span<const qint64> keys, const std::vector<char> &wanted, QVariant *out,
              char *found) const;

private:
    void flush();
    // Copies the bytes [from, from + n) of the spool into `dst`.
    void copy(qint64 from, qint64 n, char *dst) const;
    void decode(const char *p, const std::vector<char> &wanted, QVariant *out) const;

    int m_columns;
    std::vector<qint64> m_offsets{0}; // start of every row, then the end of the last
    std::vector<char> m_tail;         // the bytes not yet in the file
    qint64 m_flushed = 0;             // bytes in the file
    std::unique_ptr<QTemporaryFile> m_file;
    mutable std::vector<char> m_buffer;
};

} // namespace db::detail
