// How every benchmark measures, so that its figures compare like with like and a missed target
// is seen:
// - The raw side does the same work as the step: the same rows, the same columns, the same
//   conversions (QueryGrezza converts as the database layer does), the same writes to the same
//   rows, the same file written. No extra work that flatters the step, none left out that
//   flatters raw SQLite.
// - Both sides run through confronta, which alternates them round by round; the ratio is taken
//   pair by pair (step over raw of the same round, both sides under the same load), and a target
//   on the ratio is judged on the median of those ratios: a lucky or unlucky round of either side
//   moves neither the judgement nor the other side's figure. A step of a few milliseconds runs
//   its work several times in each round, so that each side's share of a round is long enough
//   to be measured beside the timer's and the scheduler's noise.
// - Every figure that has a target is checked with entroObiettivo, entroRapporto, entroTempo or
//   entroMemoria; each check prints one "RISULTATO" line and main returns esito(), non-zero when
//   any target was missed, after listing the steps that missed it.
// - Memory is measured on a season made by an earlier process (stagioneInCartella keeps it), never
//   right after generating it in the same process.
#pragma once

#include <QString>
#include <QVariant>
#include <functional>
#include <map>
#include <memory>
#include <string>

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

// A step of the program timed beside raw SQLite doing the same work.
struct Confronto
{
    Tempi passo;
    Tempi grezzo;
    // Step over raw, round by round: minimum and median.
    Tempi rapporto;
    // Runs of the work in each side's share of a round (1 for a step of GiroMinimoMs or more).
    int ripetizioni = 1;
    // What the ratio targets judge: the median of the round-by-round ratios.
    double rapportoGiudicato() const { return rapporto.mediano; }
};

// The least time each side's share of a round lasts: a step quicker than this runs its work as
// many times in a round as reach it (at most RipetizioniMassime), each run after its `prepara`,
// and its figures are per run.
inline constexpr double GiroMinimoMs = 5.0;
inline constexpr int RipetizioniMassime = 500;

// Runs `passo` and `grezzo` once each untimed (to warm the page cache and the statement caches),
// then `volte` rounds of both, alternating which goes first so that neither always runs on a
// cache the other left warm, and prints one line: the name, minimum and median of each side (per
// run), and the minimum and median of the ratios of each round (step over raw), with the runs a
// side makes in a round when more than one. `prepara`, when set, runs untimed before each run of
// either side (a row put back for a delete to remove), so a step whose work leaves a trace must
// put it back there to run several times in a round.
Confronto confronta(const char *nome, int volte, const std::function<void()> &passo,
                    const std::function<void()> &grezzo, const std::function<void()> &prepara = {});

// The usual target of an interactive step: median under its ceiling and at most three times raw
// SQLite's median. The ceiling is 100 ms on a season of up to 50,000 lots and 300 ms on a larger
// one (ten seasons kept in one archive), as set by stagioneDiLotti. Prints the check's line,
// records it for esito and returns it.
bool entroObiettivo(const char *nome, const Confronto &c);

// The number of lots of the season the benchmark measures: the season helpers set it when they
// make or hand out a season, so that entroObiettivo applies the ceiling of that size.
void stagioneDiLotti(int lotti);

// A ratio target alone (at most `limite` times raw SQLite), for long runs over a whole season.
bool entroRapporto(const char *nome, const Confronto &c, double limite = 3);

// A ratio target and a time target of the step's median.
bool entroLimiti(const char *nome, const Confronto &c, double limiteRapporto, double limiteMs);

// A time alone: the median under `limiteMs`.
bool entroTempo(const char *nome, const Tempi &t, double limiteMs);

// Memory grown by a step: at most `limiteKb`.
bool entroMemoria(const char *nome, long crescitaKb, long limiteKb);

// Lists the checks that missed their target and returns the exit status of the benchmark: 0
// when every check met its target, 1 otherwise.
int esito();

// Prints a heading line over the lines of `confronta`.
void intestazione(const char *titolo);

// Runs `sql` on the raw SQLite API; throws std::runtime_error with SQLite's words on a failure.
void esegui(sqlite3 *db, const char *sql);

// The resident memory of this process in kB (-1 where it cannot be read).
long memoriaKb();

// The memory a step takes at its peak above what the process held before it, in kB: the
// resident memory's high-water mark is reset to the current figure (Linux), the step runs,
// and the new mark less the figure before is returned (-1 where it cannot be read).
long piccoMemoriaKb(const std::function<void()> &passo);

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

// The raw side's statements, each prepared once and kept, as the database layer keeps its own.
// `prepara` resets one and binds the values (integer and yes/no as integers, real, a date as its
// ISO text as the layer stores it, any other value as UTF-8 text, null); `corri` runs it reading
// every column of every row into a QVariant and returns the first column of the last row (null
// when there is none).
class StatementiGrezzi
{
public:
    explicit StatementiGrezzi(sqlite3 *db)
        : m_db(db)
    {}
    QueryGrezza &prepara(const char *sql, const QVariantList &valori = {});
    QVariant corri(const char *sql, const QVariantList &valori = {});

private:
    sqlite3 *m_db;
    std::map<std::string, std::unique_ptr<QueryGrezza>> m_cache;
};

} // namespace bench
