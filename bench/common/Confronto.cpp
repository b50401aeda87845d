/*
 * Times a step against raw SQLite doing the same work, and keeps score of the targets missed. A
 * comparison warms up both sides, picks how many runs fill a round, then alternates the sides and
 * sums up times and ratios as minimum and median. The target checks print one result line each and
 * add failures to a list shared by the whole process, which esito() turns into the exit status, so
 * it must come after the checks. The raw side runs on thin statement wrappers that throw on a
 * failed prepare or step.
 */
#include "Confronto.h"

#include <QDate>
#include <QElapsedTimer>
#include <QFile>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <sqlite3.h>
#include <stdexcept>
#include <string>
#include <vector>

namespace bench {

namespace {

Tempi riassumi(std::vector<double> tempi)
{
    // The median below indexes the vector and would read past its end if it were empty.
    if (tempi.empty())
        return {};
    std::sort(tempi.begin(), tempi.end());
    const std::size_t n = tempi.size();
    // An even count averages the two middle values: 1, 2, 4, 9 gives (2 + 4) / 2 = 3.
    const double mediano = n % 2 ? tempi[n / 2] : (tempi[n / 2 - 1] + tempi[n / 2]) / 2;
    return {tempi.front(), mediano};
}

} // namespace

double ms(const std::function<void()> &lavoro)
{
    QElapsedTimer t;
    t.start();
    lavoro();
    return double(t.nsecsElapsed()) / 1e6;
}

Tempi misura(int volte, const std::function<void()> &prepara, const std::function<void()> &lavoro)
{
    std::vector<double> tempi;
    for (int i = 0; i < volte; ++i) {
        // Runs outside the timed call, so its cost never enters the figures.
        if (prepara)
            prepara();
        tempi.push_back(ms(lavoro));
    }
    return riassumi(std::move(tempi));
}

namespace {

std::vector<std::string> &mancati()
{
    static std::vector<std::string> v;
    return v;
}

// One line per check, the same shape in every benchmark, for scripts/bench.sh to collect:
// RISULTATO | step | target | ratio | median ms | OK or FALLITO.
bool registra(const char *nome, const QString &obiettivo, bool ok, double rapporto,
              double msMediano)
{
    std::printf("RISULTATO | %-40s | %-18s | %7.2fx | %9.2f ms | %s\n", nome,
                obiettivo.toUtf8().constData(), rapporto, msMediano, ok ? "OK" : "FALLITO");
    // Output to a pipe is held in a buffer; flushing lets the collecting script see the line even
    // if a later step crashes.
    std::fflush(stdout);
    if (!ok)
        mancati().push_back(nome);
    return ok;
}

} // namespace

namespace {

int &lottiMisurati()
{
    static int lotti = 0;
    return lotti;
}

} // namespace

void stagioneDiLotti(int lotti)
{
    lottiMisurati() = lotti;
}

bool entroObiettivo(const char *nome, const Confronto &c)
{
    // The ratio limit stays 3 at any size; only the time limit grows. Exactly 50,000 lots still
    // get 100 ms, 50,001 get 300. Without an earlier stagioneDiLotti() the count is 0 and 100 ms
    // applies.
    return entroLimiti(nome, c, 3, lottiMisurati() > 50000 ? 300 : 100);
}

bool entroRapporto(const char *nome, const Confronto &c, double limite)
{
    return registra(nome, QStringLiteral("<= %1x").arg(limite), c.rapportoGiudicato() <= limite,
                    c.rapportoGiudicato(), c.passo.mediano);
}

bool entroLimiti(const char *nome, const Confronto &c, double limiteRapporto, double limiteMs)
{
    const bool ok = c.passo.mediano < limiteMs && c.rapportoGiudicato() <= limiteRapporto;
    return registra(nome, QStringLiteral("<= %1x, < %2 ms").arg(limiteRapporto).arg(limiteMs), ok,
                    c.rapportoGiudicato(), c.passo.mediano);
}

bool entroTempo(const char *nome, const Tempi &t, double limiteMs)
{
    // There is no raw side here, so the ratio column shows 0.00x.
    return registra(nome, QStringLiteral("< %1 ms").arg(limiteMs), t.mediano < limiteMs, 0,
                    t.mediano);
}

bool entroMemoria(const char *nome, long crescitaKb, long limiteKb)
{
    const bool ok = crescitaKb <= limiteKb;
    std::printf("RISULTATO | %-40s | <= %-15ld | %8ld kB grown | %s\n", nome, limiteKb, crescitaKb,
                ok ? "OK" : "FALLITO");
    std::fflush(stdout);
    if (!ok)
        mancati().push_back(nome);
    return ok;
}

int esito()
{
    if (mancati().empty()) {
        std::printf("\nOgni obiettivo raggiunto.\n");
        return 0;
    }
    std::printf("\nObiettivi mancati:\n");
    for (const std::string &n : mancati())
        std::printf("  %s\n", n.c_str());
    std::fflush(stdout);
    return 1;
}

void esegui(sqlite3 *db, const char *sql)
{
    if (sqlite3_exec(db, sql, nullptr, nullptr, nullptr) != SQLITE_OK)
        throw std::runtime_error(sqlite3_errmsg(db));
}

void intestazione(const char *titolo)
{
    // The widths match the rows of confronta(): 21 is two 9-wide figures with " / " between them,
    // 13 is two 5-wide ones.
    std::printf("\n%-38s %21s %21s %13s\n", titolo, "step min / median ms", "raw min / median ms",
                "ratio min/med");
}

Confronto confronta(const char *nome, int volte, const std::function<void()> &passo,
                    const std::function<void()> &grezzo, const std::function<void()> &prepara)
{
    const auto tempo = [&prepara](const std::function<void()> &lavoro) {
        if (prepara)
            prepara();
        return ms(lavoro);
    };
    // The warm-up runs tell how long a run lasts; a quick step is timed once more, warm, to
    // tell how many runs fill a round.
    const double primoPasso = tempo(passo);
    double piuBreve = std::min(primoPasso, tempo(grezzo));
    int ripetizioni = 1;
    if (piuBreve < GiroMinimoMs) {
        const double secondoPasso = tempo(passo);
        piuBreve = std::min({piuBreve, secondoPasso, tempo(grezzo)});
        // If the shortest run takes a quarter of GiroMinimoMs, a round holds 4 runs, up to
        // RipetizioniMassime. A zero time would divide by zero, and clamping before the cast keeps
        // a huge quotient within int. Both sides use the same count.
        ripetizioni = piuBreve <= 0 ? RipetizioniMassime
                                    : int(std::clamp(std::ceil(GiroMinimoMs / piuBreve), 1.0,
                                                     double(RipetizioniMassime)));
    }
    // A side's share of a round: its runs timed as one when nothing runs between them, so that
    // the timer's own cost is not counted once per run.
    const auto giro = [&](const std::function<void()> &lavoro) {
        double somma = 0;
        if (prepara) {
            for (int r = 0; r < ripetizioni; ++r)
                somma += tempo(lavoro);
        } else {
            somma = ms([&] {
                for (int r = 0; r < ripetizioni; ++r)
                    lavoro();
            });
        }
        return somma / ripetizioni;
    };
    std::vector<double> tempiPasso;
    std::vector<double> tempiGrezzo;
    std::vector<double> rapporti;
    for (int i = 0; i < volte; ++i) {
        double p = 0;
        double g = 0;
        // The sides take turns at going first, so that warm caches, or a table growing with each
        // save, don't always favour the same one.
        if (i % 2 == 0) {
            p = giro(passo);
            g = giro(grezzo);
        } else {
            g = giro(grezzo);
            p = giro(passo);
        }
        tempiPasso.push_back(p);
        tempiGrezzo.push_back(g);
        // Each ratio pairs two neighbouring rounds, so a slow spell of the machine hits both
        // sides. The median ratio is therefore not the ratio of the medians: steps 2, 4, 9 over
        // raw 1, 4, 3 give ratios 2, 1, 3 and median 2, while the medians give 4 / 3.
        rapporti.push_back(g > 0 ? p / g : 0);
    }
    Confronto c{riassumi(std::move(tempiPasso)), riassumi(std::move(tempiGrezzo)),
                riassumi(std::move(rapporti)), ripetizioni};
    std::printf("%-38s %9.2f / %9.2f %9.2f / %9.2f %5.2f / %5.2f", nome, c.passo.minimo,
                c.passo.mediano, c.grezzo.minimo, c.grezzo.mediano, c.rapporto.minimo,
                c.rapporto.mediano);
    if (ripetizioni > 1)
        std::printf("  x%d", ripetizioni);
    std::printf("\n");
    std::fflush(stdout);
    return c;
}

long memoriaKb()
{
    QFile f(QStringLiteral("/proc/self/status"));
    if (!f.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray &riga : f.readAll().split('\n'))
        if (riga.startsWith("VmRSS:"))
            return riga.mid(6).trimmed().split(' ').first().toLong();
    return -1;
}

namespace {

// voce must include the colon, since whatever follows it is read as the number: "VmHWM: 62000 kB"
// gives 62000. Returns -1 where /proc or the entry is absent.
long statoKb(const char *voce)
{
    QFile f(QStringLiteral("/proc/self/status"));
    if (!f.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray &riga : f.readAll().split('\n'))
        if (riga.startsWith(voce))
            return riga.mid(qsizetype(std::strlen(voce))).trimmed().split(' ').first().toLong();
    return -1;
}

} // namespace

long piccoMemoriaKb(const std::function<void()> &passo)
{
    // "5" resets the high-water mark of the resident memory to the present figure.
    QFile azzera(QStringLiteral("/proc/self/clear_refs"));
    // Without the reset an earlier, higher peak would be measured instead, so passo is not run at
    // all.
    if (!azzera.open(QIODevice::WriteOnly) || azzera.write("5") != 1)
        return -1;
    // QFile buffers the write; closing sends it to the kernel before the step starts.
    azzera.close();
    const long prima = statoKb("VmRSS:");
    passo();
    const long picco = statoKb("VmHWM:");
    // 50000 kB resident before and a peak of 62000 give 12000, even if the step has freed that
    // memory since.
    return prima < 0 || picco < 0 ? -1 : picco - prima;
}

QueryGrezza::QueryGrezza(sqlite3 *db, const char *sql)
    : m_db(db)
{
    // SQLite leaves the statement null on failure, so nothing leaks although the destructor won't
    // run after this throw.
    if (sqlite3_prepare_v2(db, sql, -1, &m_stmt, nullptr) != SQLITE_OK)
        throw std::runtime_error(std::string("raw query: ") + sqlite3_errmsg(db) + " in " + sql);
}

// Also ends a read left on a row, as after a single next(). Must run before the connection is
// closed.
QueryGrezza::~QueryGrezza()
{
    sqlite3_finalize(m_stmt);
}

// An INSERT does its work in one call and returns false, as it yields no row.
bool QueryGrezza::next()
{
    const int rc = sqlite3_step(m_stmt);
    if (rc == SQLITE_ROW)
        return true;
    if (rc != SQLITE_DONE)
        throw std::runtime_error(std::string("raw query: ") + sqlite3_errmsg(m_db));
    return false;
}

void QueryGrezza::reset()
{
    sqlite3_reset(m_stmt);
}

// Parameters count from 1, while columns count from 0. Bind before the first next() or after
// reset(): SQLite refuses a bind on a running statement.
void QueryGrezza::bind(int i, qint64 valore)
{
    sqlite3_bind_int64(m_stmt, i, valore);
}

int QueryGrezza::columnCount() const
{
    return sqlite3_column_count(m_stmt);
}

// NULL reads as 0, so MAX over an empty table, which still yields one row, leads salvaGrezzo() to
// number 1.
qint64 QueryGrezza::intero(int i) const
{
    return sqlite3_column_int64(m_stmt, i);
}

QVariant QueryGrezza::value(int i) const
{
    // The type is that of the value in the current row, as SQLite columns may mix types. Text and
    // blobs are copied, so the result outlives the next step.
    switch (sqlite3_column_type(m_stmt, i)) {
    case SQLITE_INTEGER:
        return QVariant(qlonglong(sqlite3_column_int64(m_stmt, i)));
    case SQLITE_FLOAT:
        return QVariant(sqlite3_column_double(m_stmt, i));
    case SQLITE_TEXT:
        return QVariant(
            QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(m_stmt, i)),
                              sqlite3_column_bytes(m_stmt, i)));
    case SQLITE_BLOB: {
        const void *b = sqlite3_column_blob(m_stmt, i);
        return QVariant(QByteArray(static_cast<const char *>(b), sqlite3_column_bytes(m_stmt, i)));
    }
    default:
        return QVariant();
    }
}

// The cache keeps ownership: a second call with the same SQL resets the statement returned
// earlier.
QueryGrezza &StatementiGrezzi::prepara(const char *sql, const QVariantList &valori)
{
    auto &q = m_cache[sql];
    if (!q)
        q = std::make_unique<QueryGrezza>(m_db, sql);
    q->reset();
    sqlite3_stmt *st = q->handle();
    // A reset keeps the old values, which a shorter list would otherwise reuse.
    sqlite3_clear_bindings(st);
    for (int i = 0; i < valori.size(); ++i) {
        const QVariant &v = valori[i];
        QByteArray testo;
        switch (v.typeId()) {
        case QMetaType::Int:
        case QMetaType::LongLong:
        case QMetaType::Bool:
            sqlite3_bind_int64(st, i + 1, v.toLongLong());
            continue;
        case QMetaType::Double:
            sqlite3_bind_double(st, i + 1, v.toDouble());
            continue;
        case QMetaType::QDate:
            testo = v.toDate().toString(Qt::ISODate).toUtf8();
            break;
        default:
            if (v.isNull()) {
                sqlite3_bind_null(st, i + 1);
                continue;
            }
            testo = v.toString().toUtf8();
        }
        // testo dies at the end of this pass, so SQLite must take its own copy.
        sqlite3_bind_text(st, i + 1, testo.constData(), int(testo.size()), SQLITE_TRANSIENT);
    }
    return *q;
}

QVariant StatementiGrezzi::corri(const char *sql, const QVariantList &valori)
{
    QueryGrezza &q = prepara(sql, valori);
    QVariant primo;
    while (q.next()) {
        // Reads every column so that fetching the values counts in the raw time. What is returned
        // is the first column of the last row, or an invalid QVariant when there are no rows.
        for (int c = 0; c < q.columnCount(); ++c)
            q.value(c);
        primo = q.value(0);
    }
    return primo;
}

} // namespace bench
