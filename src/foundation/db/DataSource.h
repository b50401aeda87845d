#pragma once

#include "foundation/db/Recordset.h"

#include <QAbstractTableModel>
#include <QObject>
#include <memory>

namespace db {

// The data source of a window: a record source (SQL and its parameters) over a database, the
// current row, and signals when either changes. Windows keep the names their data sources have
// in the program (DataMovimenti, DataParametri); other windows read shared state through the
// owning module's context object, not through another window's data source.
class DataSource : public QObject
{
    Q_OBJECT
public:
    explicit DataSource(QObject *parent = nullptr);
    ~DataSource() override;

    void setDatabase(std::shared_ptr<Database> db);
    std::shared_ptr<Database> database() const { return m_db; }
    void setRecordSource(const QString &sql, const QVariantList &params = {});
    QString recordSource() const { return m_sql; }
    QVariantList parameters() const { return m_params; }

    // Runs the record source again and stands on the first row.
    void refresh();
    bool isOpen() const { return m_rs != nullptr; }
    // The recordset behind the source (null before the first refresh).
    Recordset *recordset() const { return m_rs.get(); }

    bool isEOF() const;
    bool isBOF() const;
    int currentRow() const;
    void setCurrentRow(int row);
    QVariant value(const QString &field) const;

Q_SIGNALS:
    void refreshed();
    void currentRowChanged(int row);

private:
    std::shared_ptr<Database> m_db;
    QString m_sql;
    QVariantList m_params;
    std::unique_ptr<Recordset> m_rs;
};

// A read-only table model over a data source, for grids. Rows are fetched as the view scrolls
// (canFetchMore/fetchMore), so a large table is never read up front.
class DataSourceModel : public QAbstractTableModel
{
    Q_OBJECT
public:
    explicit DataSourceModel(DataSource *source, QObject *parent = nullptr);

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation,
                        int role = Qt::DisplayRole) const override;
    bool canFetchMore(const QModelIndex &parent) const override;
    void fetchMore(const QModelIndex &parent) override;

    // Column titles in place of the field names.
    void setHeaders(const QStringList &headers);
    // Display text of a value; dates and numbers the Italian way. Replaceable per column.
    using Formatter = std::function<QString(const QVariant &)>;
    void setFormatter(int column, Formatter f);

private:
    void reset();
    DataSource *m_source;
    int m_fetched = 0;
    bool m_allFetched = false;
    QStringList m_headers;
    QHash<int, Formatter> m_formatters;
};

} // namespace db
