#pragma once

#include "foundation/db/Recordset.h"

#include <QAbstractTableModel>
#include <QHash>
#include <QObject>
#include <list>
#include <memory>

namespace db {

// The data source of a window: a record source (SQL and its parameters) over a database, the
// current row, and signals when either changes. Windows keep the names their data sources have
// in the program (DataMovimenti, DataParametri); other windows read shared state through the
// owning module's context object, not through another window's data source.
//
// The recordset behind it keeps no statement open between calls (see Recordset), so a window
// left open on a data source never stops another workstation's save.
class DataSource : public QObject
{
    Q_OBJECT
public:
    // Where refresh() leaves the current row.
    enum class Keep {
        FirstRow,  // on the first row
        CurrentRow // on the same row, found by its key; where it no longer is, on the row now
                   // at its position (the last row when fewer remain)
    };

    explicit DataSource(QObject *parent = nullptr);
    ~DataSource() override;

    void setDatabase(std::shared_ptr<Database> db);
    std::shared_ptr<Database> database() const { return m_db; }
    void setRecordSource(const QString &sql, const QVariantList &params = {});
    QString recordSource() const { return m_sql; }
    QVariantList parameters() const { return m_params; }
    // The field that tells rows apart when the record source is read-only (a join): what
    // refresh(Keep::CurrentRow) finds the current row by. Updatable record sources use the
    // rowid and need none.
    void setKeyField(const QString &field) { m_keyField = field; }

    // Runs the record source again (sorted as last asked) and stands as `keep` says.
    void refresh(Keep keep = Keep::FirstRow);
    bool isOpen() const { return m_rs != nullptr; }
    // The recordset behind the source (null before the first refresh). Data code may move it;
    // after deleting or editing rows through it, say so with rowRemoved()/rowChanged() so that
    // grids follow.
    Recordset *recordset() const { return m_rs.get(); }
    // Every row of the record source.
    int rowCount() const { return m_rs ? m_rs->size() : 0; }

    bool isEOF() const;
    bool isBOF() const;
    int currentRow() const;
    // Stands on `row` and reads it again from the archive.
    void setCurrentRow(int row);
    QVariant value(const QString &field) const;

    // Orders the rows by a column (a grid's heading) and stays on the current row; column -1
    // goes back to the record source's own order.
    void sort(int column, Qt::SortOrder order = Qt::AscendingOrder);
    int sortColumn() const { return m_sortColumn; }
    Qt::SortOrder sortOrder() const { return m_sortOrder; }

    // Deletes the current row through the recordset and tells the grids.
    void deleteCurrent();
    // Tells the grids that `row` was written (an edit through the recordset).
    void rowChanged(int row);
    // Tells the grids that values of the listed rows were written, the rows and their order
    // staying as they are (one UPDATE over many rows): they read them again when shown, with no
    // new query of the keys.
    void rowsChanged();

Q_SIGNALS:
    void refreshed();
    void currentRowChanged(int row);
    void rowRemovedAt(int row);
    void rowDataChanged(int row);
    void rowsDataChanged();
    // The recordset found another number of rows than it counted at the opening (another
    // workstation added or deleted rows meanwhile): rowCount() has changed. Sent once the read
    // that found it is over.
    void rowCountChanged();

private:
    std::shared_ptr<Database> m_db;
    QString m_sql;
    QVariantList m_params;
    QString m_keyField;
    int m_sortColumn = -1;
    Qt::SortOrder m_sortOrder = Qt::AscendingOrder;
    std::unique_ptr<Recordset> m_rs;
};

// A read-only table model over a data source, for grids. It shows every row of the record
// source and keeps its own cache of the rows it shows, read a block of rows at a time with all
// their columns by their positions in the recordset (whose keys past the first rows are read
// when first shown). It never moves the data source's recordset: painting a grid changes
// neither the current row nor a position after a deletion or before the first row. A heading
// click sorts through the data source.
class DataSourceModel : public QAbstractTableModel
{
    Q_OBJECT
public:
    explicit DataSourceModel(DataSource *source, QObject *parent = nullptr);

    DataSource *source() const { return m_source; }
    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation,
                        int role = Qt::DisplayRole) const override;
    void sort(int column, Qt::SortOrder order = Qt::AscendingOrder) override;

    // Column titles in place of the field names.
    void setHeaders(const QStringList &headers);
    // The title of a column without one of setHeaders, from its field's name (by default the
    // name itself).
    using HeaderRule = std::function<QString(const QString &field)>;
    void setHeaderRule(HeaderRule rule);
    // Display text of a value: a date as the archive stores it ("yyyy-mm-dd", perhaps with a
    // time) shows "dd/mm/yyyy"; other values as read. Replaceable per column.
    using Formatter = std::function<QString(const QVariant &)>;
    void setFormatter(int column, Formatter f);

private:
    void reset();
    void removeRowAt(int row);
    void changeRow(int row);
    void changeRows();
    void followRowCount();
    void dropBlocks();
    const QVariant *row(int row) const;

    DataSource *m_source;
    int m_rows = 0; // the rows shown: the recordset's size as last told
    int m_columns = 0;
    // Blocks of rows read, by block number, the most recently used first.
    mutable std::list<std::pair<int, std::vector<QVariant>>> m_blocks;
    mutable QHash<int, std::list<std::pair<int, std::vector<QVariant>>>::iterator> m_blockIndex;
    mutable int m_lastBlock = -1; // the block the last read came from
    mutable const QVariant *m_lastValues = nullptr;
    mutable int m_lastRows = 0; // rows in that block
    QStringList m_headers;
    HeaderRule m_headerRule;
    QHash<int, Formatter> m_formatters;
};

} // namespace db
