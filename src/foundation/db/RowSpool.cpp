/*
 * Packs the rows a statement steps through into one byte stream and turns chosen rows back into
 * QVariants. append encodes a row onto m_tail and records where it ends; once the tail reaches
 * Coda, flush moves all of it to the temporary file. read finds each key's byte range in
 * m_offsets, has copy gather the bytes from file and tail, and has decode unpack them. append and
 * decode must agree on the layout byte for byte, since the stream itself marks no row boundaries.
 */
#include "foundation/db/RowSpool.h"

#include "foundation/db/DbError.h"

#include <QTemporaryFile>
#include <algorithm>
#include <cstring>
#include <sqlite3.h>

namespace db::detail {

namespace {

// Bytes kept in memory before they go to the file.
constexpr size_t Coda = 1 << 20;

// The tag before each value. append and decode must both know every tag: decode takes an unknown
// one for a null without bytes, and would then read the rest of the row out of step.
enum Tipo : char { Nullo, Intero, Reale, Testo, Binario };

void aggiungi(std::vector<char> &v, const void *p, size_t n)
{
    const char *c = static_cast<const char *>(p);
    v.insert(v.end(), c, c + n);
}

} // namespace

RowSpool::RowSpool(int columns)
    : m_columns(columns)
{
    // The size is tested only after a whole row, so the tail can pass Coda; the extra room spares
    // a reallocation when the last row is short.
    m_tail.reserve(Coda + 4096);
}

// Defined here because the header only declares QTemporaryFile, and unique_ptr needs the full type
// to delete it.
RowSpool::~RowSpool() = default;

void RowSpool::append(sqlite3_stmt *st)
{
    for (int i = 0; i < m_columns; ++i) {
        switch (sqlite3_column_type(st, i)) {
        case SQLITE_INTEGER: {
            const sqlite3_int64 v = sqlite3_column_int64(st, i);
            m_tail.push_back(Intero);
            aggiungi(m_tail, &v, sizeof v);
            break;
        }
        case SQLITE_FLOAT: {
            const double v = sqlite3_column_double(st, i);
            m_tail.push_back(Reale);
            aggiungi(m_tail, &v, sizeof v);
            break;
        }
        case SQLITE_TEXT:
        case SQLITE_BLOB: {
            const bool testo = sqlite3_column_type(st, i) == SQLITE_TEXT;
            const void *p = testo ? static_cast<const void *>(sqlite3_column_text(st, i))
                                  : sqlite3_column_blob(st, i);
            // Asked after the pointer, so that it is the length of the UTF-8 form just obtained.
            // An empty blob gives a null pointer and n = 0, and only its tag and length are
            // stored.
            const quint32 n = quint32(sqlite3_column_bytes(st, i));
            m_tail.push_back(testo ? Testo : Binario);
            aggiungi(m_tail, &n, sizeof n);
            aggiungi(m_tail, p, n);
            break;
        }
        default:
            m_tail.push_back(Nullo);
            break;
        }
    }
    // Offsets count from the start of the whole stream, so a flush leaves them valid. A first row
    // of two integers takes 2 x (1 + 8) bytes and makes m_offsets {0, 18}.
    m_offsets.push_back(m_flushed + qint64(m_tail.size()));
    if (m_tail.size() >= Coda)
        flush();
}

void RowSpool::flush()
{
    if (!m_file) {
        m_file = std::make_unique<QTemporaryFile>();
        if (!m_file->open())
            throw DbError(SQLITE_CANTOPEN,
                          QStringLiteral("Impossibile creare un file temporaneo: %1")
                              .arg(m_file->errorString()));
    }
    // Writes land at the file's current position, which copy moves by seeking: append all rows
    // before the first read.
    if (m_file->write(m_tail.data(), qint64(m_tail.size())) != qint64(m_tail.size()))
        throw DbError(SQLITE_IOERR, QStringLiteral("Scrittura del file temporaneo non riuscita: %1")
                                        .arg(m_file->errorString()));
    m_flushed += qint64(m_tail.size());
    m_tail.clear();
}

// A range may straddle file and tail. With m_flushed = 100, from = 90 and n = 30, ten bytes come
// from the file, then twenty from the start of m_tail.
void RowSpool::copy(qint64 from, qint64 n, char *dst) const
{
    if (from < m_flushed) {
        const qint64 dalFile = std::min(n, m_flushed - from);
        if (!m_file->seek(from) || m_file->read(dst, dalFile) != dalFile)
            throw DbError(SQLITE_IOERR,
                          QStringLiteral("Lettura del file temporaneo non riuscita: %1")
                              .arg(m_file->errorString()));
        from += dalFile;
        n -= dalFile;
        dst += dalFile;
    }
    if (n > 0)
        std::memcpy(dst, m_tail.data() + (from - m_flushed), size_t(n));
}

// Columns not wanted are still walked over, because the next value's place is known only from the
// lengths before it. memcpy is used since the packed numbers are not aligned.
void RowSpool::decode(const char *p, const std::vector<char> &wanted, QVariant *out) const
{
    for (int c = 0; c < m_columns; ++c) {
        const bool vuole = wanted.empty() || wanted[size_t(c)];
        switch (*p++) {
        case Intero: {
            qint64 v;
            std::memcpy(&v, p, sizeof v);
            p += sizeof v;
            if (vuole)
                out[c] = QVariant(qlonglong(v));
            break;
        }
        case Reale: {
            double v;
            std::memcpy(&v, p, sizeof v);
            p += sizeof v;
            if (vuole)
                out[c] = QVariant(v);
            break;
        }
        case Testo:
        case Binario: {
            // p has passed the tag but not yet the length, so p[-1] is still the tag.
            const bool testo = p[-1] == Testo;
            quint32 n;
            std::memcpy(&n, p, sizeof n);
            p += sizeof n;
            if (vuole)
                out[c] = testo ? QVariant(QString::fromUtf8(p, qsizetype(n)))
                               : QVariant(QByteArray(p, qsizetype(n)));
            p += n;
            break;
        }
        default:
            if (vuole)
                out[c] = QVariant();
            break;
        }
    }
}

void RowSpool::read(std::span<const qint64> keys, const std::vector<char> &wanted, QVariant *out,
                    char *found) const
{
    const qint64 n = size();
    qint64 primo = -1, ultimo = -1, utili = 0;
    for (const qint64 k : keys) {
        if (k < 0 || k >= n)
            continue;
        primo = primo < 0 ? k : std::min(primo, k);
        ultimo = std::max(ultimo, k);
        utili += m_offsets[size_t(k) + 1] - m_offsets[size_t(k)];
    }
    // Cleared before the early return, so keys out of range report 0 even when no key is usable.
    std::fill(found, found + keys.size(), char(0));
    if (primo < 0)
        return;
    const qint64 inizio = m_offsets[size_t(primo)];
    const qint64 fine = m_offsets[size_t(ultimo) + 1];
    // Rows close together (read in order, as scrolling does) come in one read; rows spread
    // over the file (a sorted snapshot) one by one.
    const bool insieme = fine - inizio <= 2 * utili;
    // With rows of 100 bytes, keys 10 to 19 span 1000 bytes, all useful, and come in one read;
    // keys 0 and 9 span 1000 for 200 useful, over the limit of 400, and are read singly. Both ways
    // share m_buffer, so two threads must not read one spool at once.
    if (insieme) {
        m_buffer.resize(size_t(fine - inizio));
        copy(inizio, fine - inizio, m_buffer.data());
    }
    for (size_t i = 0; i < keys.size(); ++i) {
        const qint64 k = keys[i];
        if (k < 0 || k >= n)
            continue;
        const qint64 da = m_offsets[size_t(k)];
        const char *p;
        if (insieme) {
            p = m_buffer.data() + (da - inizio);
        } else {
            const qint64 lunghezza = m_offsets[size_t(k) + 1] - da;
            m_buffer.resize(size_t(lunghezza));
            copy(da, lunghezza, m_buffer.data());
            p = m_buffer.data();
        }
        // The slot follows the key's position in keys, not its row number, so repeated or
        // unordered keys each fill their own row of out.
        decode(p, wanted, out + i * size_t(m_columns));
        found[i] = 1;
    }
}

} // namespace db::detail
