#include "foundation/db/DataSource.h"

#include <QDate>

namespace db {

DataSource::DataSource(QObject *parent)
    : QObject(parent)
{}

DataSource::~DataSource() = default;

void DataSource::setDatabase(std::shared_ptr<Database> db)
{
    m_db = std::move(db);
    m_rs.reset();
}

void DataSource::setRecordSource(const QString &sql, const QVariantList &params)
{
    m_sql = sql;
    m_params = params;
}

void DataSource::refresh()
{
    m_rs.reset();
    if (m_db && !m_sql.isEmpty())
        m_rs = std::make_unique<Recordset>(*m_db, m_sql, m_params);
    Q_EMIT refreshed();
    Q_EMIT currentRowChanged(currentRow());
}

bool DataSource::isEOF() const
{
    return !m_rs || m_rs->isEOF();
}

bool DataSource::isBOF() const
{
    return !m_rs || m_rs->isBOF();
}

int DataSource::currentRow() const
{
    if (!m_rs || m_rs->isEOF() || m_rs->isBOF())
        return -1;
    return m_rs->position();
}

void DataSource::setCurrentRow(int row)
{
    if (!m_rs || row == currentRow())
        return;
    m_rs->moveTo(row);
    Q_EMIT currentRowChanged(currentRow());
}

QVariant DataSource::value(const QString &field) const
{
    if (!m_rs || currentRow() < 0)
        return {};
    return m_rs->value(field);
}

// --- DataSourceModel --------------------------------------------------------------------------

namespace {
constexpr int Blocco = 256;
}

DataSourceModel::DataSourceModel(DataSource *source, QObject *parent)
    : QAbstractTableModel(parent)
    , m_source(source)
{
    connect(source, &DataSource::refreshed, this, &DataSourceModel::reset);
    reset();
}

void DataSourceModel::reset()
{
    beginResetModel();
    Recordset *rs = m_source->recordset();
    m_fetched = rs ? std::min(rs->recordCount(), Blocco) : 0;
    m_allFetched = !rs || rs->isEmpty();
    endResetModel();
}

int DataSourceModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : m_fetched;
}

int DataSourceModel::columnCount(const QModelIndex &parent) const
{
    Recordset *rs = m_source->recordset();
    return parent.isValid() || !rs ? 0 : rs->fieldCount();
}

QVariant DataSourceModel::data(const QModelIndex &index, int role) const
{
    Recordset *rs = m_source->recordset();
    if (!rs || !index.isValid() || (role != Qt::DisplayRole && role != Qt::EditRole))
        return {};
    // Reading a cell moves the recordset, not the data source's current row.
    const int keep = rs->position();
    if (!rs->moveTo(index.row()))
        return {};
    const QVariant v = rs->value(index.column());
    if (keep >= 0 && keep != index.row())
        rs->moveTo(keep);
    if (role == Qt::EditRole)
        return v;
    if (const auto f = m_formatters.constFind(index.column()); f != m_formatters.cend())
        return (*f)(v);
    return v;
}

QVariant DataSourceModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (role != Qt::DisplayRole)
        return {};
    if (orientation == Qt::Vertical)
        return section + 1;
    if (section < m_headers.size())
        return m_headers.at(section);
    Recordset *rs = m_source->recordset();
    return rs ? rs->fieldName(section) : QVariant();
}

bool DataSourceModel::canFetchMore(const QModelIndex &parent) const
{
    return !parent.isValid() && !m_allFetched;
}

void DataSourceModel::fetchMore(const QModelIndex &parent)
{
    Recordset *rs = m_source->recordset();
    if (parent.isValid() || !rs)
        return;
    const int keep = rs->position();
    int target = m_fetched + Blocco;
    int have = m_fetched;
    while (have < target && rs->moveTo(have))
        ++have;
    if (have < target)
        m_allFetched = true;
    if (keep >= 0 && keep < have)
        rs->moveTo(keep);
    if (have > m_fetched) {
        beginInsertRows({}, m_fetched, have - 1);
        m_fetched = have;
        endInsertRows();
    }
}

void DataSourceModel::setHeaders(const QStringList &headers)
{
    m_headers = headers;
    Q_EMIT headerDataChanged(Qt::Horizontal, 0, std::max(0, int(headers.size()) - 1));
}

void DataSourceModel::setFormatter(int column, Formatter f)
{
    m_formatters.insert(column, std::move(f));
}

} // namespace db
