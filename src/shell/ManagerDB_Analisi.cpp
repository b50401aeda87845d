// The console's reading of a typed text: how many statements, whether it writes, and whether
// its rows can be written back to one table.
#include "shell/ManagerDB.h"

#include "foundation/db/Database.h"

#include <sqlite3.h>

namespace ManagerDB {

namespace {

// A prepared statement that finalizes itself.
struct Preparato
{
    sqlite3_stmt *st = nullptr;
    ~Preparato() { sqlite3_finalize(st); }
};

// A word of the text, with where it begins.
struct Parola
{
    enum class Tipo { Nome, Citato, Testo, Segno };
    Tipo tipo;
    QString testo; // a name in capitals; a quoted name without its quotes; a sign as it is
    qsizetype inizio;
    qsizetype fine;
};

// The words of an SQL text, comments and blanks left out.
std::vector<Parola> parole(const QString &sql)
{
    std::vector<Parola> out;
    qsizetype i = 0;
    const qsizetype n = sql.size();
    auto chiusura = [&](QChar apre) -> QChar {
        if (apre == QLatin1Char('['))
            return QLatin1Char(']');
        return apre;
    };
    while (i < n) {
        const QChar c = sql[i];
        if (c.isSpace()) {
            ++i;
        } else if (c == QLatin1Char('-') && i + 1 < n && sql[i + 1] == QLatin1Char('-')) {
            while (i < n && sql[i] != QLatin1Char('\n'))
                ++i;
        } else if (c == QLatin1Char('/') && i + 1 < n && sql[i + 1] == QLatin1Char('*')) {
            const qsizetype fine = sql.indexOf(QStringLiteral("*/"), i + 2);
            i = fine < 0 ? n : fine + 2;
        } else if (c == QLatin1Char('\'') || c == QLatin1Char('"') || c == QLatin1Char('[') ||
                   c == QLatin1Char('`')) {
            const QChar chiude = chiusura(c);
            const qsizetype inizio = i++;
            QString testo;
            while (i < n) {
                if (sql[i] == chiude) {
                    // A doubled quote stands for itself (not inside brackets).
                    if (chiude != QLatin1Char(']') && i + 1 < n && sql[i + 1] == chiude) {
                        testo += chiude;
                        i += 2;
                        continue;
                    }
                    break;
                }
                testo += sql[i++];
            }
            ++i;
            out.push_back({c == QLatin1Char('\'') ? Parola::Tipo::Testo : Parola::Tipo::Citato,
                           testo, inizio, i});
        } else if (c.isLetterOrNumber() || c == QLatin1Char('_') || c == QLatin1Char('$')) {
            const qsizetype inizio = i;
            while (i < n && (sql[i].isLetterOrNumber() || sql[i] == QLatin1Char('_') ||
                             sql[i] == QLatin1Char('$')))
                ++i;
            out.push_back({Parola::Tipo::Nome, sql.mid(inizio, i - inizio).toUpper(), inizio, i});
        } else {
            out.push_back({Parola::Tipo::Segno, QString(c), i, i + 1});
            ++i;
        }
    }
    return out;
}

bool e(const Parola &p, const char *parola)
{
    return p.tipo == Parola::Tipo::Nome && p.testo == QLatin1String(parola);
}

bool segno(const Parola &p, char s)
{
    return p.tipo == Parola::Tipo::Segno && p.testo == QLatin1Char(s);
}

} // namespace

Analisi Analizza(db::Database &db, const QString &sql)
{
    Analisi a;
    const QByteArray testo = sql.toUtf8();
    Preparato p;
    const char *coda = nullptr;
    const int rc =
        sqlite3_prepare_v2(db.handle(), testo.constData(), int(testo.size()), &p.st, &coda);
    if (rc != SQLITE_OK) {
        a.genere = Analisi::Genere::Errore;
        a.codice = sqlite3_extended_errcode(db.handle());
        a.errore = QString::fromUtf8(sqlite3_errmsg(db.handle()));
        return a;
    }
    if (!p.st) {
        a.genere = Analisi::Genere::Vuoto;
        return a;
    }
    // Whatever follows is read by the words of the text, not prepared: the engine applies some
    // settings while it prepares.
    if (!db::Database::onlySeparators(QString::fromUtf8(coda))) {
        a.genere = Analisi::Genere::PiuComandi;
        return a;
    }
    const bool legge = sqlite3_stmt_readonly(p.st) != 0 && sqlite3_column_count(p.st) > 0;
    a.genere = legge ? Analisi::Genere::Lettura : Analisi::Genere::Scrittura;
    return a;
}

QString TabellaModificabile(const QString &sql)
{
    std::vector<Parola> w = parole(sql);
    while (!w.empty() && segno(w.back(), ';'))
        w.pop_back();
    if (w.empty() || !e(w[0], "SELECT"))
        return {};
    size_t i = 1;
    if (i < w.size() && e(w[i], "DISTINCT"))
        return {};
    int profondita = 0;
    size_t from = 0;
    for (; i < w.size(); ++i) {
        const Parola &p = w[i];
        if (segno(p, '('))
            ++profondita;
        else if (segno(p, ')'))
            --profondita;
        if (profondita != 0)
            continue;
        for (const char *vietata : {"GROUP", "UNION", "INTERSECT", "EXCEPT", "WINDOW", "JOIN",
                                    "HAVING", "VALUES", "SELECT"})
            if (e(p, vietata))
                return {};
        if (e(p, "FROM")) {
            if (from != 0)
                return {};
            from = i;
        }
    }
    if (from == 0 || from + 1 >= w.size())
        return {};
    const Parola &tabella = w[from + 1];
    if (tabella.tipo != Parola::Tipo::Nome && tabella.tipo != Parola::Tipo::Citato)
        return {};
    // After the table: an alias perhaps, then the end or WHERE, ORDER BY, LIMIT.
    size_t j = from + 2;
    if (j < w.size() && e(w[j], "AS"))
        ++j;
    const auto clausola = [&](size_t k) {
        return e(w[k], "WHERE") || e(w[k], "ORDER") || e(w[k], "LIMIT");
    };
    if (j < w.size() && !clausola(j) &&
        (w[j].tipo == Parola::Tipo::Nome || w[j].tipo == Parola::Tipo::Citato))
        ++j;
    if (j < w.size() && !clausola(j))
        return {};
    // The name as typed: the caller checks it against the archive's tables.
    return tabella.tipo == Parola::Tipo::Nome
               ? sql.mid(tabella.inizio, tabella.fine - tabella.inizio)
               : tabella.testo;
}

// Where the rowid goes in a one-table query: after SELECT and a following ALL.
qsizetype PuntoRowid(const QString &sql)
{
    const std::vector<Parola> w = parole(sql);
    if (w.empty() || !e(w[0], "SELECT"))
        return -1;
    if (w.size() > 1 && e(w[1], "ALL"))
        return w[1].fine;
    return w[0].fine;
}

} // namespace ManagerDB
