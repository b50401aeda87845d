#pragma once

#include <QString>
#include <QVariant>
#include <functional>

struct sqlite3;
struct sqlite3_stmt;

namespace bench {

// Minimum and median of several timings, in milliseconds.
struct Tempi
{
    double minimo = 0;
    double mediano = 0;
};

// The milliseconds `lavoro` takes once.
double ms(const std::function<void()> &lavoro);

// Times `lavoro` `volte` times, running `prepara` untimed before each.
Tempi misura(int volte, const std::function<void()> &prepara, const std::function<void()> &lavoro);

// A step of the program timed beside the raw SQLite reads it needs.
struct Confronto
{
    Tempi passo;
    Tempi grezzo;
    double rapportoMinimi() const { return grezzo.minimo > 0 ? passo.minimo / grezzo.minimo : 0; }
    double rapportoMediani() const
    {
        return grezzo.mediano > 0 ? passo.mediano / grezzo.mediano : 0;
    }
};

// Runs `passo` and `grezzo` once each untimed (to warm the page cache and the statement caches),
// then `volte` rounds of both, alternating which goes first so that neither always runs on a
// cache the other left warm, and prints one line: the name, minimum and median of each side,
// and the two ratios (step over raw).
Confronto confronta(const char *nome, int volte, const std::function<void()> &passo,
                    const std::function<void()> &grezzo);

// Prints whether a comparison meets the usual target (median under 100 ms and at most three
// times raw SQLite's median) and returns it.
bool entroObiettivo(const char *nome, const Confronto &c);

// Prints whether a comparison is at most three times raw SQLite's median, for steps whose target
// is the ratio alone (long runs over a whole season), and returns it.
bool entroRapporto(const char *nome, const Confronto &c);

// Prints a heading line over the lines of `confronta`.
void intestazione(const char *titolo);

// Runs `sql` on the raw SQLite API; throws std::runtime_error with SQLite's words on a failure.
void esegui(sqlite3 *db, const char *sql);

// The resident memory of this process in kB (-1 where it cannot be read).
long memoriaKb();

// A query run on the raw SQLite API, for the raw side of a comparison. Converts values to
// QVariant the way the database layer does (INTEGER qlonglong, REAL double, TEXT QString, BLOB
// QByteArray, NULL a null QVariant), so that both sides pay for the same result.
class QueryGrezza
{
public:
    QueryGrezza(sqlite3 *db, const char *sql);
    ~QueryGrezza();
    QueryGrezza(const QueryGrezza &) = delete;
    QueryGrezza &operator=(const QueryGrezza &) = delete;

    bool next();
    void reset();
    void bind(int i, qint64 valore); // i from 1
    int columnCount() const;
    QVariant value(int i) const;
    qint64 intero(int i) const;
    sqlite3_stmt *handle() const { return m_stmt; }

private:
    sqlite3 *m_db;
    sqlite3_stmt *m_stmt = nullptr;
};

} // namespace bench
