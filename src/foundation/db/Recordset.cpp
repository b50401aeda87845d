#include "foundation/db/Recordset.h"

#include <QRegularExpression>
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
    m_execSql = m_sql;
    if (const auto f = analizza(m_sql)) {
        const QString keyed =
            QStringLiteral("SELECT _rowid_, %1 FROM %2 %3").arg(f->selectList, f->from, f->rest);
        try {
            m_cursor.emplace(*m_db, keyed, m_params);
            m_execSql = keyed;
            m_table = f->table;
            m_selectList = f->selectList;
            m_from = f->from;
        } catch (const DbError &) {
            // Not a rowid table (a view, say): read it as a plain query.
            m_cursor.reset();
        }
    }
    if (!m_cursor)
        m_cursor.emplace(*m_db, m_sql, m_params);
    const int offset = isUpdatable() ? 1 : 0;
    m_columns.clear();
    m_index.clear();
    for (int i = offset; i < m_cursor->columnCount(); ++i) {
        const QString name = m_cursor->columnName(i);
        m_index.insert(name.toLower(), int(m_columns.size()));
        m_columns << name;
    }
    m_cursorDone = false;
    m_rowIds.clear();
    m_rows.clear();
    m_current.clear();
    m_currentIndex = -1;
    m_live = nullptr;
    m_editMode = EditMode::None;
    m_deletedCurrent = false;
    m_noMatch = false;
    m_pos = 0;
    if (fetchNext())
        standOnCursor(0);
}

void Recordset::requery()
{
    open();
}

int Recordset::rowsRead() const
{
    return int(isUpdatable() ? m_rowIds.size() : m_rows.size());
}

bool Recordset::fetchNext()
{
    if (m_cursorDone)
        return false;
    // The current row may be read straight off the cursor: keep its values before stepping on.
    if (m_live == &*m_cursor)
        materialize();
    if (!m_cursor->next()) {
        m_cursorDone = true;
        return false;
    }
    if (isUpdatable())
        m_rowIds.push_back(m_cursor->rowId());
    else
        m_rows.push_back(m_cursor->row());
    return true;
}

void Recordset::fetchAll()
{
    while (fetchNext()) {
    }
}

void Recordset::standOnCursor(int index)
{
    m_pos = index;
    m_deletedCurrent = false;
    if (isUpdatable()) {
        m_live = &*m_cursor;
        m_currentIndex = index;
    }
}

void Recordset::materialize()
{
    if (!m_live)
        return;
    const int n = m_live->columnCount();
    m_current.clear();
    m_current.reserve(n - 1);
    for (int i = 1; i < n; ++i)
        m_current << m_live->value(i);
    m_live = nullptr;
}

void Recordset::ensureCurrent() const
{
    auto *self = const_cast<Recordset *>(this);
    if (m_currentIndex == m_pos)
        return;
    self->m_live = nullptr;
    Statement st(*m_db,
                 QStringLiteral("SELECT %1 FROM %2 WHERE _rowid_ = ?").arg(m_selectList, m_from),
                 {QVariant(qlonglong(m_rowIds[size_t(m_pos)]))});
    if (st.next()) {
        self->m_current = st.row();
    } else {
        // Deleted by another workstation meanwhile: the row reads as all Null.
        self->m_current = QVariantList();
        for (int i = 0; i < m_columns.size(); ++i)
            self->m_current << QVariant();
    }
    self->m_currentIndex = m_pos;
}

bool Recordset::isEOF() const
{
    return m_pos >= rowsRead() && m_cursorDone;
}

bool Recordset::isBOF() const
{
    return m_pos < 0 || (rowsRead() == 0 && m_cursorDone);
}

int Recordset::recordCount() const
{
    return rowsRead();
}

bool Recordset::hasCurrent() const
{
    return m_pos >= 0 && m_pos < rowsRead() && !m_deletedCurrent;
}

void Recordset::moveFirst()
{
    finishEdit();
    m_deletedCurrent = false;
    m_pos = 0;
    if (rowsRead() == 0 && fetchNext())
        standOnCursor(0);
}

void Recordset::moveLast()
{
    finishEdit();
    fetchAll();
    m_deletedCurrent = false;
    m_pos = std::max(0, rowsRead() - 1);
    if (rowsRead() == 0)
        m_pos = 0;
}

void Recordset::moveNext()
{
    finishEdit();
    if (isEOF())
        errore(QStringLiteral("Nessun record corrente"), m_sql);
    if (m_deletedCurrent) {
        m_deletedCurrent = false;
        // After a deletion the row that followed now stands at the deleted row's index.
    } else {
        ++m_pos;
    }
    if (m_pos >= rowsRead()) {
        if (fetchNext())
            standOnCursor(rowsRead() - 1);
        else
            m_pos = rowsRead();
    }
}

void Recordset::movePrevious()
{
    finishEdit();
    if (isBOF())
        errore(QStringLiteral("Nessun record corrente"), m_sql);
    m_deletedCurrent = false;
    --m_pos;
    if (m_pos < 0)
        m_pos = -1;
}

bool Recordset::moveTo(int index)
{
    finishEdit();
    m_deletedCurrent = false;
    if (index < 0) {
        m_pos = -1;
        return false;
    }
    while (index >= rowsRead()) {
        if (!fetchNext()) {
            m_pos = rowsRead();
            return false;
        }
        if (index == rowsRead() - 1)
            standOnCursor(index);
    }
    m_pos = index;
    return true;
}

bool Recordset::findFrom(int start, const Predicate &pred)
{
    finishEdit();
    const int origPos = m_pos;
    const bool origDeleted = m_deletedCurrent;
    m_deletedCurrent = false;
    auto restore = [&] {
        m_pos = origPos;
        m_deletedCurrent = origDeleted;
        m_noMatch = true;
        return false;
    };
    int i = std::max(0, start);
    if (!isUpdatable()) {
        for (;; ++i) {
            if (i >= rowsRead() && !fetchNext())
                return restore();
            m_pos = i;
            if (pred(*this)) {
                m_noMatch = false;
                return true;
            }
        }
    }
    // Rows already passed: read them again in one scan, values taken straight off it.
    if (i < rowsRead()) {
        if (m_live == &*m_cursor)
            materialize();
        const int savedIndex = m_currentIndex;
        const QVariantList savedCurrent = m_current;
        Statement scan(*m_db, m_execSql, m_params);
        int k = 0;
        bool coherent = true;
        while (k < rowsRead() && scan.next()) {
            if (k >= i) {
                if (scan.rowId() != m_rowIds[size_t(k)]) {
                    coherent = false;
                    break;
                }
                m_pos = k;
                m_live = &scan;
                m_currentIndex = k;
                if (pred(*this)) {
                    materialize();
                    m_noMatch = false;
                    return true;
                }
            }
            ++k;
        }
        m_live = nullptr;
        m_current = savedCurrent;
        m_currentIndex = savedIndex;
        if (!coherent) {
            // The archive changed under the scan: fall back to reading row by row.
            for (; i < rowsRead(); ++i) {
                m_pos = i;
                if (pred(*this)) {
                    m_noMatch = false;
                    return true;
                }
            }
        }
        i = rowsRead();
    }
    // Rows not read yet: straight off the cursor. The rows tested and passed over are not kept.
    for (;;) {
        if (m_live == &*m_cursor) {
            m_live = nullptr;
            m_currentIndex = -1;
        }
        if (!fetchNext())
            break;
        standOnCursor(rowsRead() - 1);
        if (pred(*this)) {
            m_noMatch = false;
            return true;
        }
    }
    if (m_live == &*m_cursor)
        m_live = nullptr;
    m_currentIndex = -1;
    return restore();
}

bool Recordset::findFirst(const Predicate &pred)
{
    return findFrom(0, pred);
}

bool Recordset::findNext(const Predicate &pred)
{
    return findFrom(m_deletedCurrent ? m_pos : m_pos + 1, pred);
}

bool Recordset::findLast(const Predicate &pred)
{
    finishEdit();
    fetchAll();
    const int origPos = m_pos;
    for (int i = rowsRead() - 1; i >= 0; --i) {
        m_pos = i;
        if (pred(*this)) {
            m_noMatch = false;
            return true;
        }
    }
    m_pos = origPos;
    m_noMatch = true;
    return false;
}

bool Recordset::hasField(const QString &name) const
{
    return m_index.contains(name.toLower());
}

int Recordset::columnIndex(const QString &name) const
{
    const auto it = m_index.constFind(name.toLower());
    if (it == m_index.cend())
        errore(QStringLiteral("Campo inesistente: %1").arg(name), m_sql);
    return *it;
}

QVariant Recordset::value(const QString &name) const
{
    return value(columnIndex(name));
}

QVariant Recordset::value(int i) const
{
    if (i < 0 || i >= m_columns.size())
        errore(QStringLiteral("Campo inesistente: %1").arg(i), m_sql);
    if (m_editMode != EditMode::None)
        return m_editValues.at(i);
    if (!hasCurrent())
        errore(QStringLiteral("Nessun record corrente"), m_sql);
    if (!isUpdatable())
        return m_rows[size_t(m_pos)].at(i);
    ensureCurrent();
    if (m_live)
        return m_live->value(i + 1);
    return m_current.at(i);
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
    m_editValues = QVariantList();
    for (int i = 0; i < m_columns.size(); ++i)
        m_editValues << QVariant();
    m_dirty.assign(size_t(m_columns.size()), false);
}

void Recordset::edit()
{
    requireUpdatable();
    finishEdit();
    if (!hasCurrent())
        errore(QStringLiteral("Nessun record corrente"), m_sql);
    QVariantList values;
    for (int i = 0; i < m_columns.size(); ++i)
        values << value(i);
    m_editValues = values;
    m_editMode = EditMode::Edit;
    m_dirty.assign(size_t(m_columns.size()), false);
}

void Recordset::setValue(const QString &name, const QVariant &v)
{
    if (m_editMode == EditMode::None)
        errore(QStringLiteral("Modifica senza AddNew o Edit"), m_sql);
    const int i = columnIndex(name);
    m_editValues[i] = v;
    m_dirty[size_t(i)] = true;
}

void Recordset::update()
{
    if (m_editMode == EditMode::None)
        errore(QStringLiteral("Update senza AddNew o Edit"), m_sql);
    // Writing while the cursor is still open could make it meet changed rows again: take every
    // remaining key first, so each row is visited exactly once.
    if (m_live == &*m_cursor)
        materialize();
    fetchAll();
    QStringList names;
    QVariantList params;
    for (int i = 0; i < m_columns.size(); ++i) {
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
        m_db->execute(sql, params);
        m_rowIds.push_back(m_db->lastInsertRowId());
        m_editMode = EditMode::None;
        m_pos = rowsRead() - 1;
        m_currentIndex = -1;
        m_deletedCurrent = false;
        return;
    }
    if (!names.isEmpty()) {
        QStringList sets;
        for (const QString &n : names)
            sets << n + QStringLiteral(" = ?");
        params << QVariant(qlonglong(m_rowIds[size_t(m_pos)]));
        m_db->execute(QStringLiteral("UPDATE %1 SET %2 WHERE _rowid_ = ?")
                          .arg(table, sets.join(QStringLiteral(", "))),
                      params);
    }
    m_editMode = EditMode::None;
    m_currentIndex = -1;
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
    if (!hasCurrent())
        errore(QStringLiteral("Nessun record corrente"), m_sql);
    if (m_live == &*m_cursor)
        materialize();
    fetchAll();
    m_db->execute(
        QStringLiteral("DELETE FROM %1 WHERE _rowid_ = ?").arg(Database::quoteIdentifier(m_table)),
        {QVariant(qlonglong(m_rowIds[size_t(m_pos)]))});
    m_rowIds.erase(m_rowIds.begin() + m_pos);
    m_currentIndex = -1;
    m_live = nullptr;
    m_deletedCurrent = true;
}

qint64 Recordset::rowId() const
{
    requireUpdatable();
    if (!hasCurrent())
        errore(QStringLiteral("Nessun record corrente"), m_sql);
    return m_rowIds[size_t(m_pos)];
}

} // namespace db
