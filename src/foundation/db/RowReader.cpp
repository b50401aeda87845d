#include "foundation/db/RowReader.h"

#include <algorithm>
#include <sqlite3.h>

namespace db::detail {

namespace {

// Rows of a query beyond this many go to the snapshot's temporary database.
constexpr int RigheInMemoria = 256;

} // namespace

RowReader::~RowReader() = default;

void RowReader::prepare(Database &db, const QString &selectList, const QString &from)
{
    m_db = &db;
    QStringList marks;
    for (int i = 0; i < Block; ++i)
        marks << QStringLiteral("?");
    // The rowid goes last, so that the query's own columns keep their positions.
    const QString head =
        QStringLiteral("SELECT %1, _rowid_ FROM %2 WHERE _rowid_ ").arg(selectList, from);
    m_byList = head + QStringLiteral("IN (") + marks.join(QLatin1Char(',')) + QLatin1Char(')');
    m_byRange = head + QStringLiteral("BETWEEN ? AND ?");
    // Preparing reads the column names without reading any row.
    Statement st(db, m_byRange, {0, -1});
    m_columns.clear();
    for (int i = 0; i < st.columnCount() - 1; ++i)
        m_columns << st.columnName(i);
}

std::unique_ptr<RowReader> RowReader::forTable(Database &db, const QString &selectList,
                                               const QString &from)
{
    std::unique_ptr<RowReader> r(new RowReader);
    r->prepare(db, selectList, from);
    return r;
}

std::unique_ptr<RowReader> RowReader::snapshot(Database &db, const QString &sql,
                                               const QVariantList &params,
                                               std::vector<qint64> &keys)
{
    std::unique_ptr<RowReader> r(new RowReader);
    keys.clear();
    Statement st(db, sql, params);
    const int n = st.columnCount();
    for (int i = 0; i < n; ++i)
        r->m_columns << st.columnName(i);
    std::optional<Statement> ins;
    auto versa = [&] {
        // Past the rows kept in memory: the rows so far and every one after them go to a
        // private temporary database, whose values are copied as SQLite holds them.
        r->m_scratch = Database::open(QString(), Database::OpenMode::Create);
        // Nobody else opens it: no journal, no syncing, no file locks to take per read.
        r->m_scratch->executeScript(QStringLiteral(
            "PRAGMA journal_mode=OFF; PRAGMA synchronous=OFF; PRAGMA locking_mode=EXCLUSIVE"));
        QStringList cols, marks;
        for (int i = 0; i < n; ++i) {
            cols << QStringLiteral("c%1").arg(i);
            marks << QStringLiteral("?");
        }
        r->m_scratch->executeScript(
            QStringLiteral("CREATE TABLE righe (%1)").arg(cols.join(QLatin1Char(','))));
        r->m_scratch->begin(Database::TransactionMode::Immediate);
        ins.emplace(
            *r->m_scratch,
            QStringLiteral("INSERT INTO righe VALUES (%1)").arg(marks.join(QLatin1Char(','))),
            QVariantList(n));
        for (const QVariantList &riga : r->m_memory) {
            ins->reset(riga);
            ins->next();
        }
        r->m_memory.clear();
        r->m_memory.shrink_to_fit();
    };
    try {
        while (st.next()) {
            if (!ins && r->m_memory.size() < size_t(RigheInMemoria)) {
                r->m_memory.push_back(st.row());
                continue;
            }
            if (!ins)
                versa();
            sqlite3_stmt *dst = ins->handle();
            sqlite3_stmt *src = st.handle();
            sqlite3_reset(dst);
            for (int i = 0; i < n; ++i)
                sqlite3_bind_value(dst, i + 1, sqlite3_column_value(src, i));
            ins->next();
        }
        if (ins) {
            ins.reset();
            r->m_scratch->commit();
        }
    } catch (...) {
        ins.reset();
        if (r->m_scratch)
            r->m_scratch->rollback();
        throw;
    }
    if (r->m_scratch) {
        const qint64 tot =
            r->m_scratch->scalar(QStringLiteral("SELECT count(*) FROM righe")).toLongLong();
        keys.resize(size_t(tot));
        for (qint64 i = 0; i < tot; ++i)
            keys[size_t(i)] = i + 1;
        QStringList marks;
        for (int i = 0; i < Block; ++i)
            marks << QStringLiteral("?");
        r->m_db = r->m_scratch.get();
        const QString head = QStringLiteral("SELECT *, _rowid_ FROM righe WHERE _rowid_ ");
        r->m_byList =
            head + QStringLiteral("IN (") + marks.join(QLatin1Char(',')) + QLatin1Char(')');
        r->m_byRange = head + QStringLiteral("BETWEEN ? AND ?");
    } else {
        keys.resize(r->m_memory.size());
        for (size_t i = 0; i < keys.size(); ++i)
            keys[i] = qint64(i);
    }
    return r;
}

void RowReader::read(std::span<const qint64> keys, const std::vector<char> &wanted, QVariant *out,
                     char *found) const
{
    for (size_t start = 0; start < keys.size(); start += Block) {
        const size_t n = std::min(keys.size() - start, size_t(Block));
        readBlock(keys.subspan(start, n), wanted, out + start * size_t(columnCount()),
                  found + start);
    }
}

void RowReader::readBlock(std::span<const qint64> keys, const std::vector<char> &wanted,
                          QVariant *out, char *found) const
{
    const int ncol = columnCount();
    const int n = int(keys.size());
    std::fill(found, found + n, char(0));
    auto vuole = [&](int c) {
        return wanted.empty() || wanted[size_t(c)];
    };
    if (!m_db) {
        for (int k = 0; k < n; ++k) {
            const qint64 key = keys[size_t(k)];
            if (key < 0 || key >= qint64(m_memory.size()))
                continue;
            const QVariantList &riga = m_memory[size_t(key)];
            for (int c = 0; c < ncol; ++c)
                if (vuole(c))
                    out[k * ncol + c] = riga.at(c);
            found[k] = 1;
        }
        return;
    }
    std::vector<int> colonne;
    for (int c = 0; c < ncol; ++c)
        if (vuole(c))
            colonne.push_back(c);
    auto riempi = [&](sqlite3_stmt *st, int k) {
        QVariant *dst = out + k * ncol;
        for (int c : colonne)
            dst[c] = columnValue(st, c);
        found[k] = 1;
    };
    // Keys that climb closely (a table in its own order, a snapshot not sorted again) are read
    // by one range of rowids; any other order by the list of keys, which SQLite reads in rowid
    // order.
    const bool crescenti = std::is_sorted(keys.begin(), keys.end()) &&
                           std::adjacent_find(keys.begin(), keys.end()) == keys.end();
    if (crescenti && keys.back() - keys.front() < 4 * qint64(Block)) {
        Statement st(*m_db, m_byRange, {keys.front(), keys.back()});
        sqlite3_stmt *h = st.handle();
        int k = 0;
        while (k < n && st.next()) {
            const qint64 id = sqlite3_column_int64(h, ncol);
            while (k < n && keys[size_t(k)] < id)
                ++k;
            if (k < n && keys[size_t(k)] == id)
                riempi(h, k++);
        }
        return;
    }
    QVariantList params;
    params.reserve(Block);
    for (int k = 0; k < Block; ++k)
        params << (k < n ? QVariant(keys[size_t(k)]) : QVariant());
    std::vector<std::pair<qint64, int>> posto(static_cast<size_t>(n));
    for (int k = 0; k < n; ++k)
        posto[size_t(k)] = {keys[size_t(k)], k};
    std::sort(posto.begin(), posto.end());
    Statement st(*m_db, m_byList, params);
    sqlite3_stmt *h = st.handle();
    while (st.next()) {
        const qint64 id = sqlite3_column_int64(h, ncol);
        const auto it = std::lower_bound(posto.begin(), posto.end(), std::make_pair(id, 0));
        if (it != posto.end() && it->first == id)
            riempi(h, it->second);
    }
}

} // namespace db::detail
