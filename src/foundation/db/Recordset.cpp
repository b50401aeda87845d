#include "foundation/db/Recordset.h"

#include "foundation/db/RowReader.h"

#include <QRegularExpression>
#include <algorithm>
#include <climits>
#include <numeric>
#include <sqlite3.h>

namespace db {

namespace {

// "SELECT <list> FROM <table> [[AS] alias] [WHERE ...] [ORDER BY ...]" over one table: the only
// shape whose rows can be written back by rowid. Anything with joins, groups or set operations
// falls through to a read-only recordset.
struct FormaSemplice
{
    QString selectList;
    QString from; // table and alias as written
    QString table;
    QString rest;
};

std::optional<FormaSemplice> analizza(const QString &sql)
{
    static const QRegularExpression re(
        QStringLiteral(R"(^\s*SELECT\s+(.+?)\s+FROM\s+("[^"]+"|\[[^\]]+\]|[A-Za-z_][A-Za-z0-9_]*))"
                       R"((\s+(?:AS\s+)?(?!WHERE\b|ORDER\b)[A-Za-z_][A-Za-z0-9_]*)?)"
                       R"(\s*((?:WHERE|ORDER\s+BY)\b.*)?;?\s*$)"),
        QRegularExpression::CaseInsensitiveOption | QRegularExpression::DotMatchesEverythingOption);
    static const QRegularExpression vietate(
        QStringLiteral(
            R"(\b(JOIN|GROUP\s+BY|UNION|INTERSECT|EXCEPT|DISTINCT|HAVING)\b|\b(COUNT|SUM|AVG|MIN|MAX|TOTAL|GROUP_CONCAT)\s*\()"),
        QRegularExpression::CaseInsensitiveOption);
    const auto m = re.match(sql);
    if (!m.hasMatch())
        return std::nullopt;
    FormaSemplice f;
    f.selectList = m.captured(1).trimmed();
    f.table = m.captured(2);
    f.from = (m.captured(2) + m.captured(3)).trimmed();
    f.rest = m.captured(4).trimmed();
    while (f.rest.endsWith(QLatin1Char(';')))
        f.rest = f.rest.chopped(1).trimmed();
    if (f.selectList.contains(vietate) || f.rest.contains(vietate) ||
        f.rest.contains(QRegularExpression(QStringLiteral(R"(\bFROM\b|\bSELECT\b)"),
                                           QRegularExpression::CaseInsensitiveOption)))
        return std::nullopt;
    if (f.table.startsWith(QLatin1Char('[')) || f.table.startsWith(QLatin1Char('"')))
        f.table = f.table.mid(1, f.table.size() - 2);
    return f;
}

[[noreturn]] void errore(const QString &msg, const QString &ctx = {})
{
    throw DbError(SQLITE_MISUSE, msg, ctx);
}

// Whether the ORDER BY of `rest` names a column by its position in the select list ("ORDER BY
// 2"): then the rowids must be read beside the same select list, or the order would change.
bool ordinePerPosizione(const QString &rest)
{
    static const QRegularExpression ordine(
        QStringLiteral(R"(\bORDER\s+BY\s+(.*?)(\bLIMIT\b.*)?;?\s*$)"),
        QRegularExpression::CaseInsensitiveOption | QRegularExpression::DotMatchesEverythingOption);
    static const QRegularExpression posizione(QStringLiteral(R"(^\s*\d+(\s+(ASC|DESC))?\s*$)"),
                                              QRegularExpression::CaseInsensitiveOption);
    const auto m = ordine.match(rest);
    if (!m.hasMatch())
        return false;
    const QStringList termini = m.captured(1).split(QLatin1Char(','));
    return std::any_of(termini.begin(), termini.end(),
                       [](const QString &t) { return posizione.match(t).hasMatch(); });
}

bool haOrdine(const QString &rest)
{
    static const QRegularExpression ordine(QStringLiteral(R"(\bORDER\s+BY\b)"),
                                           QRegularExpression::CaseInsensitiveOption);
    return rest.contains(ordine);
}

// The conditions of `rest` without its order: what the rows are counted by. Nothing when the
// query takes a part of its rows (LIMIT, OFFSET): such a query reads its keys at once.
std::optional<QString> condizioni(const QString &rest)
{
    static const QRegularExpression limite(QStringLiteral(R"(\b(LIMIT|OFFSET)\b)"),
                                           QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression ordine(QStringLiteral(R"(\bORDER\s+BY\b)"),
                                           QRegularExpression::CaseInsensitiveOption);
    if (rest.contains(limite))
        return std::nullopt;
    // The conditions hold no SELECT (see analizza): the last ORDER BY is the query's own.
    const qsizetype inizio = rest.lastIndexOf(ordine);
    return inizio < 0 ? rest : rest.left(inizio).trimmed();
}

// The keys a recordset reads at its opening: a few screens of a grid, and the thousand rows that
// fitting columns to their contents reads.
constexpr int PrimeChiavi = 2048;

// Order of values as SQLite sorts them: Null, numbers, text (here without regard to case),
// blobs.
int confronta(const QVariant &a, const QVariant &b)
{
    auto rango = [](const QVariant &v) {
        if (v.isNull())
            return 0;
        switch (v.typeId()) {
        case QMetaType::LongLong:
        case QMetaType::Double:
            return 1;
        case QMetaType::QByteArray:
            return 3;
        default:
            return 2;
        }
    };
    const int ra = rango(a), rb = rango(b);
    if (ra != rb)
        return ra < rb ? -1 : 1;
    switch (ra) {
    case 1:
        if (a.typeId() == QMetaType::LongLong && b.typeId() == QMetaType::LongLong)
            return a.toLongLong() < b.toLongLong() ? -1 : a.toLongLong() > b.toLongLong() ? 1 : 0;
        return a.toDouble() < b.toDouble() ? -1 : a.toDouble() > b.toDouble() ? 1 : 0;
    case 2:
        return a.toString().compare(b.toString(), Qt::CaseInsensitive);
    case 3:
        return a.toByteArray().compare(b.toByteArray());
    default:
        return 0;
    }
}

} // namespace

Recordset::Recordset(Database &db, const QString &sql, const QVariantList &params)
    : m_db(&db)
    , m_sql(sql)
    , m_params(params)
{
    open();
}

Recordset Recordset::table(Database &db, const QString &tableName)
{
    return Recordset(db, QStringLiteral("SELECT * FROM ") + Database::quoteIdentifier(tableName));
}

Recordset::Recordset(Recordset &&) noexcept = default;
Recordset &Recordset::operator=(Recordset &&) noexcept = default;
Recordset::~Recordset() = default;

void Recordset::open()
{
    m_table.clear();
    m_reader.reset();
    m_keys.clear();
    m_keysComplete = true;
    m_count = 0;
    m_keysSql.clear();
    m_sortKeys = false;
    if (const auto f = analizza(m_sql)) {
        // The rowids alone where the query allows it; beside the select list when the order or
        // the conditions refer to it.
        QStringList tentativi;
        if (!ordinePerPosizione(f->rest))
            tentativi << QStringLiteral("SELECT _rowid_ FROM %1 %2").arg(f->from, f->rest);
        tentativi
            << QStringLiteral("SELECT %1, _rowid_ FROM %2 %3").arg(f->selectList, f->from, f->rest);
        // Without ORDER BY the rows come in rowid order (the order they were written in),
        // whichever index SQLite reads the rowids from.
        const bool ordinata = haOrdine(f->rest);
        const auto dove = condizioni(f->rest);
        for (const QString &sql : std::as_const(tentativi)) {
            const auto tutteLeChiavi = [&] {
                m_keys = readKeys(sql, m_params);
                if (!ordinata)
                    std::sort(m_keys.begin(), m_keys.end());
            };
            try {
                if (dove) {
                    // The first keys, and the count when there are more.
                    QVariantList parametri = m_params;
                    parametri << PrimeChiavi;
                    m_keys =
                        readKeys(sql + (ordinata ? QStringLiteral(" LIMIT ?")
                                                 : QStringLiteral(" ORDER BY _rowid_ LIMIT ?")),
                                 parametri);
                    if (m_keys.size() == size_t(PrimeChiavi)) {
                        std::optional<qint64> contati;
                        try {
                            contati = m_db->scalar(QStringLiteral("SELECT COUNT(*) FROM %1 %2")
                                                       .arg(f->from, *dove),
                                                   m_params)
                                          .toLongLong();
                        } catch (const DbError &) {
                            // The conditions name a column of the select list: counted by
                            // reading every key.
                        }
                        if (contati) {
                            m_count = int(std::clamp<qint64>(*contati, PrimeChiavi, INT_MAX));
                            m_keysComplete = false;
                            m_keysSql = sql;
                            m_sortKeys = !ordinata;
                        } else {
                            tutteLeChiavi();
                        }
                    }
                } else {
                    tutteLeChiavi();
                }
                m_reader = detail::RowReader::forTable(*m_db, f->selectList, f->from);
                m_table = f->table;
                break;
            } catch (const DbError &) {
                // Not a table with rowids (a view, say), or the shape needs the select list.
                m_keys.clear();
                m_keysComplete = true;
                m_reader.reset();
            }
        }
    }
    if (!m_reader)
        m_reader = detail::RowReader::snapshot(*m_db, m_sql, m_params, m_keys);
    m_columns = m_reader->columns();
    m_byLowerName.clear();
    m_bySpelling.clear();
    for (int i = int(m_columns.size()) - 1; i >= 0; --i)
        m_byLowerName.insert(m_columns.at(i).toLower(), i);
    m_hot.assign(size_t(m_columns.size()), 0);
    m_block = Block();
    m_editMode = EditMode::None;
    m_noMatch = false;
    m_visited = 0;
    m_pos = 0;
    standOn(0);
}

std::vector<qint64> Recordset::readKeys(const QString &sql, const QVariantList &params) const
{
    std::vector<qint64> chiavi;
    Statement st(*m_db, sql, params);
    sqlite3_stmt *h = st.handle();
    const int chiave = st.columnCount() - 1;
    while (st.next())
        chiavi.push_back(sqlite3_column_int64(h, chiave));
    return chiavi;
}

void Recordset::readRemainingKeys() const
{
    std::vector<qint64> tutte = readKeys(m_keysSql, m_params);
    if (m_sortKeys)
        std::sort(tutte.begin(), tutte.end());
    if (tutte.size() >= m_keys.size() && std::equal(m_keys.begin(), m_keys.end(), tutte.begin())) {
        m_keys = std::move(tutte);
    } else {
        // Rows changed since the opening (here, or by another workstation): the rows in hand
        // keep their places, and every other row of the query follows them in its order.
        std::vector<qint64> lette = m_keys;
        std::sort(lette.begin(), lette.end());
        for (const qint64 k : tutte)
            if (!std::binary_search(lette.begin(), lette.end(), k))
                m_keys.push_back(k);
    }
    m_keysComplete = true;
    if (int(m_keys.size()) != m_count && m_sizeChanged)
        m_sizeChanged();
}

int Recordset::indexOfKey(qint64 key) const
{
    auto it = std::find(m_keys.begin(), m_keys.end(), key);
    if (it == m_keys.end() && !m_keysComplete) {
        const size_t lette = m_keys.size();
        readRemainingKeys();
        it = std::find(m_keys.begin() + qsizetype(std::min(lette, m_keys.size())), m_keys.end(),
                       key);
    }
    return it == m_keys.end() ? -1 : int(it - m_keys.begin());
}

void Recordset::requery()
{
    open();
}

void Recordset::refreshRow()
{
    m_block.first = -1;
    m_block.count = 0;
}

void Recordset::standOn(int index)
{
    m_pos = index;
    m_deletedCurrent = false;
    if (index >= 0 && index < size())
        m_visited = std::max(m_visited, index + 1);
}

bool Recordset::hasCurrent() const
{
    return m_pos >= 0 && m_pos < size() && !m_deletedCurrent;
}

void Recordset::requireCurrent() const
{
    if (!hasCurrent())
        errore(QStringLiteral("Nessun record corrente"), m_sql);
}

void Recordset::loadBlock(int column) const
{
    const int ncol = fieldCount();
    m_hot[size_t(column)] = 1;
    std::vector<char> wanted = m_hot;
    if (m_block.first < 0 || m_pos < m_block.first || m_pos >= m_block.first + m_block.count) {
        constexpr int B = detail::RowReader::Block;
        m_block.first = m_pos - m_pos % B;
        needKeys(std::min(m_block.first + B, size()));
        // Reading the rest of the keys may have found fewer rows than counted.
        m_block.count = std::max(0, std::min(B, size() - m_block.first));
        // Cells of columns not read keep what an earlier block left there: never handed out,
        // and not worth clearing one by one.
        m_block.values.resize(size_t(m_block.count * ncol));
        m_block.found.assign(size_t(m_block.count), 0);
        m_block.read.assign(size_t(ncol), 0);
    } else {
        for (int c = 0; c < ncol; ++c)
            wanted[size_t(c)] = m_hot[size_t(c)] && !m_block.read[size_t(c)];
    }
    if (m_block.count > 0)
        m_reader->read(
            std::span<const qint64>(m_keys).subspan(size_t(m_block.first), size_t(m_block.count)),
            wanted, m_block.values.data(), m_block.found.data());
    for (int c = 0; c < ncol; ++c)
        if (wanted[size_t(c)])
            m_block.read[size_t(c)] = 1;
}

const QVariant &Recordset::cell(int column) const
{
    if (m_block.first < 0 || m_pos < m_block.first || m_pos >= m_block.first + m_block.count ||
        !m_block.read[size_t(column)])
        loadBlock(column);
    const int r = m_pos - m_block.first;
    if (r >= m_block.count || !m_block.found[size_t(r)]) {
        // Deleted by another workstation meanwhile (or counted at the opening and gone when the
        // keys were read): the row reads as all Null.
        static const QVariant nulla;
        return nulla;
    }
    return m_block.values[size_t(r * fieldCount() + column)];
}

void Recordset::moveFirst()
{
    finishEdit();
    standOn(0);
}

void Recordset::moveLast()
{
    finishEdit();
    standOn(std::max(0, size() - 1));
    m_visited = size();
}

void Recordset::moveNext()
{
    finishEdit();
    if (isEOF())
        errore(QStringLiteral("Nessun record corrente"), m_sql);
    // After a deletion the row that followed stands at the deleted row's index.
    standOn(m_deletedCurrent ? m_pos : m_pos + 1);
}

void Recordset::movePrevious()
{
    finishEdit();
    if (isBOF())
        errore(QStringLiteral("Nessun record corrente"), m_sql);
    standOn(std::max(-1, m_pos - 1));
}

bool Recordset::moveTo(int index)
{
    finishEdit();
    if (index < 0) {
        standOn(-1);
        return false;
    }
    if (index >= size()) {
        standOn(size());
        return false;
    }
    standOn(index);
    return true;
}

bool Recordset::findFrom(int start, int step, const Predicate &pred)
{
    finishEdit();
    const int origPos = m_pos;
    const bool origDeleted = m_deletedCurrent;
    m_deletedCurrent = false;
    for (int i = start; i >= 0 && i < size(); i += step) {
        m_pos = i;
        if (pred(*this)) {
            standOn(i);
            m_noMatch = false;
            return true;
        }
    }
    m_pos = origPos;
    m_deletedCurrent = origDeleted;
    m_noMatch = true;
    return false;
}

bool Recordset::findFirst(const Predicate &pred)
{
    return findFrom(0, 1, pred);
}

bool Recordset::findNext(const Predicate &pred)
{
    return findFrom(m_deletedCurrent ? m_pos : std::max(0, m_pos + 1), 1, pred);
}

bool Recordset::findLast(const Predicate &pred)
{
    return findFrom(size() - 1, -1, pred);
}

bool Recordset::findPrevious(const Predicate &pred)
{
    return findFrom(std::min(m_pos, size()) - 1, -1, pred);
}

int Recordset::fieldIndex(const QString &name) const
{
    if (const auto it = m_bySpelling.constFind(name); it != m_bySpelling.cend())
        return *it;
    const int i = m_byLowerName.value(name.toLower(), -1);
    // Names come from the program's own code: a few spellings each. The bound only guards
    // against a caller that builds names on the fly.
    if (m_bySpelling.size() < 1024)
        m_bySpelling.insert(name, i);
    return i;
}

int Recordset::requireField(const QString &name) const
{
    const int i = fieldIndex(name);
    if (i < 0)
        errore(QStringLiteral("Campo inesistente: %1").arg(name), m_sql);
    return i;
}

const QVariant &Recordset::value(const QString &name) const
{
    return value(requireField(name));
}

const QVariant &Recordset::valueSlow(int i) const
{
    if (i < 0 || i >= fieldCount())
        errore(QStringLiteral("Campo inesistente: %1").arg(i), m_sql);
    if (m_editMode != EditMode::None)
        return m_editValues.at(i);
    requireCurrent();
    return cell(i);
}

void Recordset::sort(int column, Qt::SortOrder order)
{
    if (column < 0 || column >= fieldCount())
        errore(QStringLiteral("Campo inesistente: %1").arg(column), m_sql);
    finishEdit();
    needKeys(INT_MAX);
    const int ncol = fieldCount();
    const bool corrente = hasCurrent();
    const qint64 chiaveCorrente = corrente ? m_keys[size_t(m_pos)] : 0;
    std::vector<char> wanted(size_t(ncol), 0);
    wanted[size_t(column)] = 1;
    std::vector<QVariant> colonna(m_keys.size());
    std::vector<QVariant> blocco;
    std::vector<char> found;
    constexpr size_t B = detail::RowReader::Block;
    for (size_t start = 0; start < m_keys.size(); start += B) {
        const size_t n = std::min(B, m_keys.size() - start);
        blocco.assign(n * size_t(ncol), QVariant());
        found.assign(n, 0);
        m_reader->read(std::span<const qint64>(m_keys).subspan(start, n), wanted, blocco.data(),
                       found.data());
        for (size_t k = 0; k < n; ++k)
            colonna[start + k] = std::move(blocco[k * size_t(ncol) + size_t(column)]);
    }
    std::vector<size_t> ordine(m_keys.size());
    std::iota(ordine.begin(), ordine.end(), size_t(0));
    std::stable_sort(ordine.begin(), ordine.end(), [&](size_t a, size_t b) {
        const int c = confronta(colonna[a], colonna[b]);
        return order == Qt::AscendingOrder ? c < 0 : c > 0;
    });
    std::vector<qint64> chiavi(m_keys.size());
    for (size_t i = 0; i < ordine.size(); ++i)
        chiavi[i] = m_keys[ordine[i]];
    m_keys = std::move(chiavi);
    m_block = Block();
    if (corrente)
        standOn(int(std::find(m_keys.begin(), m_keys.end(), chiaveCorrente) - m_keys.begin()));
}

std::vector<QVariant> Recordset::readRowsAt(int first, int count) const
{
    if (first < 0 || count <= 0)
        return {};
    needKeys(first + count);
    const int n = std::max(0, std::min(count, int(m_keys.size()) - first));
    const std::span<const qint64> chiavi = std::span<const qint64>(m_keys).subspan(
        size_t(std::min(first, int(m_keys.size()))), size_t(n));
    std::vector<QVariant> out(chiavi.size() * size_t(fieldCount()));
    std::vector<char> found(chiavi.size());
    m_reader->read(chiavi, {}, out.data(), found.data());
    return out;
}

void Recordset::requireUpdatable() const
{
    if (!isUpdatable())
        errore(QStringLiteral("Il recordset non è aggiornabile"), m_sql);
}

void Recordset::addNew()
{
    requireUpdatable();
    finishEdit();
    m_editMode = EditMode::Add;
    m_editValues = QVariantList(fieldCount());
    m_dirty.assign(size_t(fieldCount()), false);
}

void Recordset::edit()
{
    requireUpdatable();
    finishEdit();
    requireCurrent();
    needKeys(m_pos + 1);
    requireCurrent();
    // The row as the archive holds it now, not as it was when its block was read.
    const qint64 chiave = m_keys[size_t(m_pos)];
    std::vector<QVariant> valori(static_cast<size_t>(fieldCount()));
    char trovato = 0;
    m_reader->read(std::span<const qint64>(&chiave, 1), {}, valori.data(), &trovato);
    if (!trovato)
        throw DbError(SQLITE_NOTFOUND,
                      QStringLiteral("Il record è stato eliminato da un'altra postazione"), m_sql);
    m_editValues = QVariantList(valori.begin(), valori.end());
    m_editMode = EditMode::Edit;
    m_dirty.assign(size_t(fieldCount()), false);
}

void Recordset::setValue(const QString &name, const QVariant &v)
{
    if (m_editMode == EditMode::None)
        errore(QStringLiteral("Modifica senza AddNew o Edit"), m_sql);
    const int i = requireField(name);
    m_editValues[i] = v;
    m_dirty[size_t(i)] = true;
}

void Recordset::update()
{
    if (m_editMode == EditMode::None)
        errore(QStringLiteral("Update senza AddNew o Edit"), m_sql);
    QStringList names;
    QVariantList params;
    for (int i = 0; i < fieldCount(); ++i) {
        if (!m_dirty[size_t(i)])
            continue;
        names << Database::quoteIdentifier(m_columns.at(i));
        params << m_editValues.at(i);
    }
    const QString table = Database::quoteIdentifier(m_table);
    if (m_editMode == EditMode::Add) {
        QString sql;
        if (names.isEmpty()) {
            sql = QStringLiteral("INSERT INTO %1 DEFAULT VALUES").arg(table);
        } else {
            QStringList marks;
            for (int i = 0; i < names.size(); ++i)
                marks << QStringLiteral("?");
            sql = QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                      .arg(table, names.join(QLatin1Char(',')), marks.join(QLatin1Char(',')));
        }
        // The new row goes after the last row: the keys before it are read first.
        needKeys(INT_MAX);
        m_db->execute(sql, params);
        m_keys.push_back(m_db->lastInsertRowId());
        m_editMode = EditMode::None;
        m_block = Block();
        standOn(size() - 1);
        return;
    }
    if (!names.isEmpty()) {
        QStringList sets;
        for (const QString &n : std::as_const(names))
            sets << n + QStringLiteral(" = ?");
        params << QVariant(qlonglong(m_keys[size_t(m_pos)]));
        m_db->execute(QStringLiteral("UPDATE %1 SET %2 WHERE _rowid_ = ?")
                          .arg(table, sets.join(QStringLiteral(", "))),
                      params);
    }
    m_editMode = EditMode::None;
    m_block = Block();
}

void Recordset::cancelUpdate()
{
    m_editMode = EditMode::None;
}

void Recordset::finishEdit()
{
    // Moving away from a row being edited drops the edit, as the data code expects.
    m_editMode = EditMode::None;
}

void Recordset::remove()
{
    requireUpdatable();
    finishEdit();
    requireCurrent();
    needKeys(m_pos + 1);
    requireCurrent();
    m_db->execute(
        QStringLiteral("DELETE FROM %1 WHERE _rowid_ = ?").arg(Database::quoteIdentifier(m_table)),
        {QVariant(qlonglong(m_keys[size_t(m_pos)]))});
    m_keys.erase(m_keys.begin() + m_pos);
    if (!m_keysComplete)
        --m_count;
    m_visited = std::max(0, m_visited - 1);
    m_block = Block();
    m_deletedCurrent = true;
}

qint64 Recordset::rowId() const
{
    requireUpdatable();
    requireCurrent();
    needKeys(m_pos + 1);
    requireCurrent();
    return m_keys[size_t(m_pos)];
}

} // namespace db
