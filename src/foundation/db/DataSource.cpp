#include "foundation/db/DataSource.h"

#include "foundation/db/RowReader.h"

#include <QDate>
#include <QDateTime>
#include <algorithm>
#include <optional>

namespace db {

namespace {
// The number written in `n` ASCII digits of `t` from `da`; -1 when one of them is not a digit.
int cifre(QStringView t, qsizetype da, int n)
{
    int valore = 0;
    for (qsizetype i = da; i < da + n; ++i) {
        const char16_t c = t[i].unicode();
        if (c < u'0' || c > u'9')
            return -1;
        valore = valore * 10 + (c - u'0');
    }
    return valore;
}

// True when `t` is made of ASCII digits alone.
bool soloCifre(QStringView t)
{
    return std::all_of(t.begin(), t.end(), [](QChar c) { return c >= u'0' && c <= u'9'; });
}

// Writes `valore` in `n` digits at `p`, zeros in front; returns the position after them.
QChar *scriviCifre(QChar *p, int valore, int n)
{
    for (int i = n - 1; i >= 0; --i, valore /= 10)
        p[i] = QChar(char16_t(u'0' + valore % 10));
    return p + n;
}

// "dd/mm/yyyy", with " hh:mm" or " hh:mm:ss" when `ora` is set.
QString testoData(QDate giorno, std::optional<QTime> ora)
{
    if (giorno.year() < 1 || giorno.year() > 9999)
        return giorno.toString(QStringLiteral("dd/MM/yyyy")) +
               (ora ? ora->toString(ora->second() ? QStringLiteral(" hh:mm:ss")
                                                  : QStringLiteral(" hh:mm"))
                    : QString());
    QString out(ora ? (ora->second() ? 19 : 16) : 10, Qt::Uninitialized);
    QChar *p = out.data();
    p = scriviCifre(p, giorno.day(), 2);
    *p++ = u'/';
    p = scriviCifre(p, giorno.month(), 2);
    *p++ = u'/';
    p = scriviCifre(p, giorno.year(), 4);
    if (ora) {
        *p++ = u' ';
        p = scriviCifre(p, ora->hour(), 2);
        *p++ = u':';
        p = scriviCifre(p, ora->minute(), 2);
        if (ora->second()) {
            *p++ = u':';
            scriviCifre(p, ora->second(), 2);
        }
    }
    return out;
}

// The display of a date stored as text, "yyyy-mm-dd" perhaps followed (after a blank or a "T")
// by "hh:mm", "hh:mm:ss" or "hh:mm:ss.fraction". Read by hand, not through the time zone: a
// grid asks this of every text cell it paints.
std::optional<QString> dataItalianaDaTesto(QStringView t)
{
    if (t.size() < 10 || t[4] != u'-' || t[7] != u'-')
        return std::nullopt;
    const int anno = cifre(t, 0, 4);
    const int mese = cifre(t, 5, 2);
    const int giorno = cifre(t, 8, 2);
    if (anno < 0 || mese < 0 || giorno < 0)
        return std::nullopt;
    const QDate data(anno, mese, giorno);
    if (!data.isValid())
        return std::nullopt;
    if (t.size() == 10)
        return testoData(data, std::nullopt);
    if (t.size() < 16 || (t[10] != u' ' && t[10] != u'T') || t[13] != u':')
        return std::nullopt;
    const int ore = cifre(t, 11, 2);
    const int minuti = cifre(t, 14, 2);
    int secondi = 0;
    if (t.size() > 16) {
        if (t.size() < 19 || t[16] != u':' || (secondi = cifre(t, 17, 2)) < 0)
            return std::nullopt;
        if (t.size() > 19 && (t.size() == 20 || t[19] != u'.' || !soloCifre(t.sliced(20))))
            return std::nullopt;
    }
    if (ore < 0 || minuti < 0 || !QTime::isValid(ore, minuti, secondi))
        return std::nullopt;
    const QTime ora(ore, minuti, secondi);
    return testoData(data, ora == QTime(0, 0) ? std::nullopt : std::optional(ora));
}

// The display of a date as the archive stores it ("yyyy-mm-dd", perhaps with a time): the
// Italian "dd/mm/yyyy", followed by the time when it is not midnight. Nothing for any other
// value.
std::optional<QString> dataItaliana(const QVariant &v)
{
    switch (v.typeId()) {
    case QMetaType::QString:
        return dataItalianaDaTesto(*static_cast<const QString *>(v.constData()));
    case QMetaType::QDate:
        return v.toDate().isValid() ? testoData(v.toDate(), std::nullopt) : QString();
    case QMetaType::QDateTime: {
        const QDateTime momento = v.toDateTime();
        if (!momento.isValid())
            return std::nullopt;
        const QTime ora = momento.time();
        return testoData(momento.date(), ora == QTime(0, 0) ? std::nullopt : std::optional(ora));
    }
    default:
        return std::nullopt;
    }
}
} // namespace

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

void DataSource::refresh(Keep keep)
{
    // What identifies the current row: its rowid, or the value of the key field.
    std::optional<QVariant> chiave;
    int posizione = -1;
    if (keep == Keep::CurrentRow && m_rs && currentRow() >= 0) {
        posizione = currentRow();
        if (m_rs->isUpdatable())
            chiave = QVariant(m_rs->rowId());
        else if (!m_keyField.isEmpty() && m_rs->hasField(m_keyField))
            chiave = m_rs->value(m_keyField);
    }
    const bool eraAggiornabile = m_rs && m_rs->isUpdatable();
    m_rs.reset();
    if (m_db && !m_sql.isEmpty()) {
        m_rs = std::make_unique<Recordset>(*m_db, m_sql, m_params);
        // Told from inside a read of the recordset: the grids follow once that read is over.
        m_rs->setSizeChangedHook([this] {
            QMetaObject::invokeMethod(this, &DataSource::rowCountChanged, Qt::QueuedConnection);
        });
        if (m_sortColumn >= 0 && m_sortColumn < m_rs->fieldCount())
            m_rs->sort(m_sortColumn, m_sortOrder);
        if (posizione >= 0 && !m_rs->isEmpty()) {
            bool trovata = false;
            if (chiave && eraAggiornabile && m_rs->isUpdatable()) {
                const int indice = m_rs->indexOfKey(chiave->toLongLong());
                trovata = indice >= 0 && m_rs->moveTo(indice);
            } else if (chiave) {
                const int campo = m_rs->fieldIndex(m_keyField);
                trovata = campo >= 0 && m_rs->findFirst([&](const Recordset &r) {
                    return r.value(campo) == *chiave;
                });
            }
            if (!trovata)
                m_rs->moveTo(std::min(posizione, m_rs->size() - 1));
        }
    }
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
    if (!m_rs)
        return;
    const bool cambia = row != currentRow();
    m_rs->moveTo(row);
    m_rs->refreshRow();
    if (cambia)
        Q_EMIT currentRowChanged(currentRow());
}

QVariant DataSource::value(const QString &field) const
{
    if (!m_rs || currentRow() < 0)
        return {};
    return m_rs->value(field);
}

void DataSource::sort(int column, Qt::SortOrder order)
{
    if (column < 0)
        column = -1;
    if (column == m_sortColumn && (column < 0 || order == m_sortOrder))
        return;
    m_sortColumn = column;
    m_sortOrder = order;
    if (!m_rs)
        return;
    if (column < 0 || column >= m_rs->fieldCount()) {
        m_sortColumn = -1;
        refresh(Keep::CurrentRow);
        return;
    }
    m_rs->sort(column, order);
    Q_EMIT refreshed();
    Q_EMIT currentRowChanged(currentRow());
}

void DataSource::deleteCurrent()
{
    if (!m_rs)
        return;
    const int row = m_rs->position();
    m_rs->remove();
    Q_EMIT rowRemovedAt(row);
    Q_EMIT currentRowChanged(currentRow());
}

void DataSource::rowChanged(int row)
{
    if (m_rs && row == currentRow())
        m_rs->refreshRow();
    Q_EMIT rowDataChanged(row);
}

void DataSource::rowsChanged()
{
    if (m_rs)
        m_rs->refreshRow();
    Q_EMIT rowsDataChanged();
}

// --- DataSourceModel --------------------------------------------------------------------------

namespace {
// A block is about a screen of rows: a list opened or searched reads what it shows, not four
// screens more.
constexpr int RigheBlocco = 32;
static_assert(RigheBlocco <= detail::RowReader::Block);
// Blocks kept: a few screens of rows whichever way the grid is scrolled, and the thousand rows
// that fitting columns to their contents reads column by column.
constexpr int BlocchiInCache = 64;
} // namespace

DataSourceModel::DataSourceModel(DataSource *source, QObject *parent)
    : QAbstractTableModel(parent)
    , m_source(source)
{
    connect(source, &DataSource::refreshed, this, &DataSourceModel::reset);
    connect(source, &DataSource::rowRemovedAt, this, &DataSourceModel::removeRowAt);
    connect(source, &DataSource::rowDataChanged, this, &DataSourceModel::changeRow);
    connect(source, &DataSource::rowsDataChanged, this, &DataSourceModel::changeRows);
    connect(source, &DataSource::rowCountChanged, this, &DataSourceModel::followRowCount);
    reset();
}

void DataSourceModel::dropBlocks()
{
    m_blocks.clear();
    m_blockIndex.clear();
    m_lastBlock = -1;
    m_lastValues = nullptr;
    m_lastRows = 0;
}

void DataSourceModel::reset()
{
    beginResetModel();
    const Recordset *rs = m_source->recordset();
    m_rows = rs ? rs->size() : 0;
    m_columns = rs ? rs->fieldCount() : 0;
    dropBlocks();
    endResetModel();
}

void DataSourceModel::followRowCount()
{
    const Recordset *rs = m_source->recordset();
    const int righe = rs ? rs->size() : 0;
    if (righe > m_rows) {
        beginInsertRows({}, m_rows, righe - 1);
        m_rows = righe;
        dropBlocks();
        endInsertRows();
    } else if (righe < m_rows) {
        beginRemoveRows({}, righe, m_rows - 1);
        m_rows = righe;
        dropBlocks();
        endRemoveRows();
    }
}

void DataSourceModel::removeRowAt(int row)
{
    if (row < 0 || row >= m_rows)
        return;
    beginRemoveRows({}, row, row);
    --m_rows;
    dropBlocks();
    endRemoveRows();
}

void DataSourceModel::changeRow(int row)
{
    if (row < 0 || row >= m_rows)
        return;
    if (const auto it = m_blockIndex.find(row / RigheBlocco); it != m_blockIndex.end()) {
        m_blocks.erase(*it);
        m_blockIndex.erase(it);
    }
    m_lastBlock = -1;
    Q_EMIT dataChanged(index(row, 0), index(row, std::max(0, m_columns - 1)));
}

void DataSourceModel::changeRows()
{
    // The rows stay: only the blocks read are dropped, and the rows shown are read again.
    dropBlocks();
    if (m_rows > 0 && m_columns > 0)
        Q_EMIT dataChanged(index(0, 0), index(m_rows - 1, m_columns - 1));
}

const QVariant *DataSourceModel::row(int r) const
{
    const Recordset *rs = m_source->recordset();
    if (!rs || r < 0 || r >= m_rows)
        return nullptr;
    const int numero = r / RigheBlocco;
    const int dentro = r % RigheBlocco;
    // Painting asks the cells of one row, then of the next: mostly the block of the last call.
    if (numero != m_lastBlock) {
        auto it = m_blockIndex.find(numero);
        if (it == m_blockIndex.end()) {
            // The rows of the block by their positions in the recordset: fewer where the rows
            // turned out to end earlier than counted.
            m_blocks.emplace_front(numero, rs->readRowsAt(numero * RigheBlocco, RigheBlocco));
            it = m_blockIndex.insert(numero, m_blocks.begin());
            if (int(m_blocks.size()) > BlocchiInCache) {
                m_blockIndex.remove(m_blocks.back().first);
                m_blocks.pop_back();
            }
        } else if (*it != m_blocks.begin()) {
            m_blocks.splice(m_blocks.begin(), m_blocks, *it);
        }
        m_lastBlock = numero;
        m_lastValues = m_blocks.front().second.data();
        m_lastRows = m_columns > 0 ? int(m_blocks.front().second.size()) / m_columns : 0;
    }
    if (dentro >= m_lastRows)
        return nullptr;
    return m_lastValues + size_t(dentro) * size_t(m_columns);
}

int DataSourceModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : m_rows;
}

int DataSourceModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : m_columns;
}

QVariant DataSourceModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || (role != Qt::DisplayRole && role != Qt::EditRole) ||
        index.column() >= m_columns)
        return {};
    const QVariant *valori = row(index.row());
    if (!valori)
        return {};
    const QVariant &v = valori[index.column()];
    if (role == Qt::EditRole)
        return v;
    if (const auto f = m_formatters.constFind(index.column()); f != m_formatters.cend())
        return (*f)(v);
    if (const auto data = dataItaliana(v))
        return *data;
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
    const Recordset *rs = m_source->recordset();
    if (!rs)
        return {};
    const QString field = rs->fieldName(section);
    return m_headerRule ? m_headerRule(field) : field;
}

void DataSourceModel::sort(int column, Qt::SortOrder order)
{
    m_source->sort(column, order);
}

void DataSourceModel::setHeaders(const QStringList &headers)
{
    m_headers = headers;
    Q_EMIT headerDataChanged(Qt::Horizontal, 0, std::max(0, int(headers.size()) - 1));
}

void DataSourceModel::setHeaderRule(HeaderRule rule)
{
    m_headerRule = std::move(rule);
    if (m_columns > 0)
        Q_EMIT headerDataChanged(Qt::Horizontal, 0, m_columns - 1);
}

void DataSourceModel::setFormatter(int column, Formatter f)
{
    m_formatters.insert(column, std::move(f));
}

} // namespace db
