#pragma once

#include "foundation/db/Database.h"

#include <QHash>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <functional>
#include <optional>
#include <vector>

namespace db {

// A scrollable set of rows over a query, with the verbs the program's data code uses: Move*,
// EOF/BOF, RecordCount, FindFirst/FindNext/NoMatch with a predicate, AddNew/Edit/Update/Delete.
//
// Rows are fetched as they are read: opening a recordset over a large table reads nothing
// beyond the first row. A query over a single table ("SELECT ... FROM T [WHERE ...] [ORDER BY
// ...]") is updatable: the recordset keeps only the rowid of every row passed and reads a row
// again by its rowid when it comes back to it; edits are written back by rowid. Any other query
// (joins, groups) is read-only and keeps the rows it has read.
//
// Field names are matched without regard to case. A null QVariant is Null.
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

    bool isEOF() const;
    bool isBOF() const;
    bool isEmpty() const { return isEOF() && isBOF(); }
    // Rows visited so far, like RecordCount before MoveLast; after moveLast() all of them.
    int recordCount() const;
    // Position of the current row (0-based), -1 at BOF, recordCount() at EOF.
    int position() const { return m_pos; }

    void moveFirst();
    void moveLast();
    void moveNext();
    void movePrevious();
    // Moves to the row at `index` (0-based), reading forward as needed; false past the end.
    bool moveTo(int index);

    // Searches from the first row (findFirst) or from the row after the current one (findNext).
    // On a match the recordset stands on it; otherwise noMatch() is true and the current row
    // stays where it was.
    bool findFirst(const Predicate &pred);
    bool findNext(const Predicate &pred);
    bool findLast(const Predicate &pred);
    bool noMatch() const { return m_noMatch; }

    int fieldCount() const { return m_columns.size(); }
    QString fieldName(int i) const { return m_columns.value(i); }
    QStringList fieldNames() const { return m_columns; }
    bool hasField(const QString &name) const;
    // The value of a field of the current row (or of the row being added or edited).
    // Throws DbError for an unknown field or when there is no current row.
    QVariant value(const QString &name) const;
    QVariant value(int i) const;
    QVariant operator[](const QString &name) const { return value(name); }

    bool isUpdatable() const { return !m_table.isEmpty(); }
    QString tableName() const { return m_table; }
    // Starts a new row; setValue fills it; update() inserts it and leaves the recordset on it.
    void addNew();
    // Starts editing the current row; update() writes the changed fields back by rowid.
    void edit();
    void setValue(const QString &name, const QVariant &value);
    void update();
    void cancelUpdate();
    // Deletes the current row; the recordset then stands on no row until it moves.
    void remove();
    // The rowid of the current row (updatable recordsets).
    qint64 rowId() const;
    // Reads the query again from the start and stands on the first row.
    void requery();

private:
    enum class EditMode { None, Add, Edit };
    void open();
    int rowsRead() const;
    bool fetchNext();
    void fetchAll();
    void standOnCursor(int index);
    void materialize();
    void ensureCurrent() const;
    bool hasCurrent() const;
    bool findFrom(int start, const Predicate &pred);
    void requireUpdatable() const;
    void finishEdit();
    int columnIndex(const QString &name) const;

    Database *m_db;
    QString m_sql;
    QString m_execSql; // the statement actually run (with the rowid in front when updatable)
    QVariantList m_params;
    QString m_table;      // base table, empty for a read-only query
    QString m_selectList; // select list and FROM of a single-table query, to read a row by rowid
    QString m_from;
    QStringList m_columns;
    QHash<QString, int> m_index; // lower-case name -> column
    std::optional<Statement> m_cursor;
    bool m_cursorDone = false;
    std::vector<qint64> m_rowIds;     // updatable: rowid of every row read
    std::vector<QVariantList> m_rows; // read-only: every row read
    // Values of the current row of an updatable recordset: read straight off a statement that
    // stands on it (m_live), or kept in m_current for the row at m_currentIndex.
    Statement *m_live = nullptr;
    QVariantList m_current;
    int m_currentIndex = -1;
    int m_pos = -1;
    bool m_deletedCurrent = false;
    bool m_noMatch = false;
    EditMode m_editMode = EditMode::None;
    QVariantList m_editValues;
    std::vector<bool> m_dirty;
};

} // namespace db
