#pragma once

#include "foundation/db/Database.h"

#include <QHash>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <functional>
#include <memory>
#include <span>
#include <vector>

namespace db {

namespace detail {
class RowReader;
}

// A scrollable set of rows over a query, with the verbs the program's data code uses: Move*,
// EOF/BOF, RecordCount, FindFirst/FindNext/FindLast/NoMatch with a predicate,
// AddNew/Edit/Update/Delete.
//
// No statement stays open between calls, so a recordset (and the grid over it) never holds a
// read lock that would stop another workstation's save.
// - a query over a single table ("SELECT ... FROM T [alias] [WHERE ...] [ORDER BY ...]") is
//   updatable: only the rowids of its rows are kept, and rows are read by rowid in short reads
//   of a block of rows as they are visited, so a row shows what another workstation changed the
//   next time its block is read (refreshRow() forces it). Edits are written back by rowid; a row
//   deleted meanwhile by another workstation reads as all Null. Opening reads the keys of the
//   first rows and counts the rest (one COUNT, which SQLite answers from the smallest index):
//   the rest of the keys are read when a position past the first rows is first needed, so a
//   grid that shows the first screens of a long table reads what it shows. When that later
//   read finds another number of rows than the count (another workstation added or deleted
//   rows meanwhile), the rows already read keep their places, the others follow them in the
//   query's order, size() becomes the rows found, and the size-changed hook is called.
// - any other query (joins, groups) is read-only: a snapshot of its rows at opening, kept in
//   a private temporary database beyond a few hundred rows, so memory stays flat.
// Values are converted only for the fields that are read: the fields read on one row are read
// with the block of every row after it.
//
// Field names are matched without regard to case, and mapped to columns once per spelling.
// A null QVariant is Null.
class Recordset
{
public:
    using Predicate = std::function<bool(const Recordset &)>;

    Recordset(Database &db, const QString &sql, const QVariantList &params = {});
    // All rows of a table, in rowid order.
    static Recordset table(Database &db, const QString &tableName);
    Recordset(Recordset &&) noexcept;
    Recordset &operator=(Recordset &&) noexcept;
    ~Recordset();

    bool isEOF() const { return m_pos >= size(); }
    bool isBOF() const { return m_pos < 0 || size() == 0; }
    bool isEmpty() const { return size() == 0; }
    // Rows visited so far, like RecordCount before MoveLast; after moveLast() all of them.
    int recordCount() const { return m_visited; }
    // Every row of the query: counted at the opening, the rows found once every key is read.
    int size() const { return m_keysComplete ? int(m_keys.size()) : m_count; }
    // Position of the current row (0-based), -1 at BOF, size() at EOF.
    int position() const { return m_pos; }

    void moveFirst();
    void moveLast();
    void moveNext();
    void movePrevious();
    // Moves to the row at `index` (0-based); false (and EOF, or BOF below 0) outside the rows.
    bool moveTo(int index);

    // Searches forward from the first row (findFirst) or from the row after the current one
    // (findNext), backward from the last row (findLast) or the row before the current one
    // (findPrevious). On a match the recordset stands on it; otherwise noMatch() is true and
    // the current row stays where it was. Each search reads only the rows it passes.
    bool findFirst(const Predicate &pred);
    bool findNext(const Predicate &pred);
    bool findLast(const Predicate &pred);
    bool findPrevious(const Predicate &pred);
    bool noMatch() const { return m_noMatch; }

    int fieldCount() const { return int(m_columns.size()); }
    QString fieldName(int i) const { return m_columns.value(i); }
    QStringList fieldNames() const { return m_columns; }
    bool hasField(const QString &name) const { return fieldIndex(name) >= 0; }
    // The column of a field, without regard to case; -1 when missing.
    int fieldIndex(const QString &name) const;
    // The value of a field of the current row (or of the row being added or edited).
    // Throws DbError for an unknown field or when there is no current row. The reference
    // holds until the recordset moves or changes: keep a copy beyond that.
    const QVariant &value(const QString &name) const;
    const QVariant &value(int i) const
    {
        // The common case inline: a field already read on a row of the block in hand.
        const size_t r = size_t(unsigned(m_pos - m_block.first));
        const size_t ncol = m_block.read.size();
        if (m_editMode == EditMode::None && !m_deletedCurrent && r < size_t(m_block.count) &&
            size_t(unsigned(i)) < ncol && m_block.read[size_t(i)] && m_block.found[r])
            return m_block.values[r * ncol + size_t(i)];
        return valueSlow(i);
    }
    const QVariant &operator[](const QString &name) const { return value(name); }

    bool isUpdatable() const { return !m_table.isEmpty(); }
    QString tableName() const { return m_table; }
    // Starts a new row; setValue fills it; update() inserts it, adds it after the last row and
    // leaves the recordset on it.
    void addNew();
    // Starts editing the current row (read again from the archive); update() writes the
    // changed fields back by rowid.
    void edit();
    void setValue(const QString &name, const QVariant &value);
    void update();
    void cancelUpdate();
    // Deletes the current row; the recordset then stands on no row until it moves, and
    // moveNext() goes to the row that followed.
    void remove();
    // The rowid of the current row (updatable recordsets).
    qint64 rowId() const;
    // Reads the query again from the start and stands on the first row.
    void requery();
    // The next read of the current row takes it from the archive again.
    void refreshRow();

    // Orders the rows by a column (NULL first, then numbers, then text without regard to case)
    // and stays on the current row; stable, so rows with equal values keep the query's order.
    void sort(int column, Qt::SortOrder order);

    // The position of the row of `key` (a rowid for an updatable recordset, a row number of the
    // snapshot otherwise); -1 when no row has it. Reads the rest of the keys only when the key is
    // not among those read.
    int indexOfKey(qint64 key) const;
    // Every field of the rows at positions `first` to `first + count - 1` (fieldCount() values
    // per row, row after row; fewer rows where the rows end) in short reads; a row deleted
    // meanwhile reads as Null. The recordset does not move.
    std::vector<QVariant> readRowsAt(int first, int count) const;
    // Called when reading the rest of the keys finds another number of rows than the opening
    // counted (size() has changed); from inside whatever read needed the keys, so it should
    // only take note.
    void setSizeChangedHook(std::function<void()> hook) { m_sizeChanged = std::move(hook); }

private:
    enum class EditMode { None, Add, Edit };
    struct Block
    {
        int first = -1;
        int count = 0;
        std::vector<QVariant> values; // count x fieldCount()
        std::vector<char> found;      // per row
        std::vector<char> read;       // per column: converted for this block
    };
    void open();
    // The keys of the first `n` positions are in hand (all of them once a position past the
    // first rows is asked).
    void needKeys(int n) const
    {
        if (!m_keysComplete && size_t(n) > m_keys.size())
            readRemainingKeys();
    }
    void readRemainingKeys() const;
    std::vector<qint64> readKeys(const QString &sql, const QVariantList &params) const;
    const QVariant &valueSlow(int i) const;
    void standOn(int index);
    bool hasCurrent() const;
    const QVariant &cell(int column) const;
    void loadBlock(int column) const;
    bool findFrom(int start, int step, const Predicate &pred);
    void requireUpdatable() const;
    void requireCurrent() const;
    void finishEdit();
    int requireField(const QString &name) const;

    Database *m_db;
    QString m_sql;
    QVariantList m_params;
    QString m_table; // base table, empty for a read-only query
    QStringList m_columns;
    QHash<QString, int> m_byLowerName;
    mutable QHash<QString, int> m_bySpelling; // each spelling asked, mapped once
    std::unique_ptr<detail::RowReader> m_reader;
    // The keys read so far, in the query's order; all of them once m_keysComplete.
    mutable std::vector<qint64> m_keys;
    mutable bool m_keysComplete = true;
    int m_count = 0;         // the rows counted at the opening, while keys remain to be read
    QString m_keysSql;       // reads every key, in the query's order
    bool m_sortKeys = false; // the query has no order: keys in rowid order
    std::function<void()> m_sizeChanged;
    mutable Block m_block;
    mutable std::vector<char> m_hot; // columns read so far: read with every later block
    int m_pos = -1;
    int m_visited = 0;
    bool m_deletedCurrent = false;
    bool m_noMatch = false;
    EditMode m_editMode = EditMode::None;
    QVariantList m_editValues;
    std::vector<bool> m_dirty;
};

} // namespace db
