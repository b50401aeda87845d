#include "foundation/upgrade/TotaliRegistroCTerzi.h"

#include "foundation/db/Database.h"

#include <QSet>
#include <QStringList>

namespace TotaliRegistroCTerzi {

namespace {

// No trigger on insertion: a trigger that writes another table makes every INSERT statement keep
// a journal of its own, which made the store of a busy day's rows several times slower. The
// store adds its rows itself (Aggiungi), and the count of rows tells a figure that missed rows
// stored any other way.
const char *const Trigger[] = {"TR_ArchivioRegistroCTerzi_TotaliEliminazione",
                               "TR_ArchivioRegistroCTerzi_TotaliModifica"};

QString quota(const char *nome)
{
    return db::Database::quoteIdentifier(QString::fromLatin1(nome));
}

// The value of column `c` of the row `r` ("NEW", "OLD" or a table alias) in whole hundredths,
// Null as 0.
QString centesimi(const QString &r, const char *c)
{
    return QStringLiteral("CAST(round(COALESCE(%1.%2, 0) * 100) AS INTEGER)").arg(r, quota(c));
}

// 1 when a value of the row `r` cannot be summed in whole hundredths: not Null nor a number, 10^11
// or more, or with a third decimal (the error of its binary form left aside); 0 otherwise.
QString irregolare(const QString &r)
{
    QStringList regolari;
    for (const char *c : Colonne()) {
        const QString v = r + QLatin1Char('.') + quota(c);
        regolari << QStringLiteral("(%1 IS NULL OR (typeof(%1) IN ('integer', 'real') AND abs(%1) "
                                   "< 1e11 AND abs(%1 * 100 - round(%1 * 100)) < 1e-6))")
                        .arg(v);
    }
    return QStringLiteral("(CASE WHEN %1 THEN 0 ELSE 1 END)")
        .arg(regolari.join(QStringLiteral(" AND ")));
}

// The figure's columns: rows, irregular rows, the hundredths of each totalled column.
QStringList nomiColonne()
{
    QStringList n{QStringLiteral("Righe"), QStringLiteral("Irregolari")};
    for (const char *c : Colonne())
        n << quota(c);
    return n;
}

// What the row `r` gives each of the figure's columns, in their order.
QStringList valori(const QString &r)
{
    QStringList v{QStringLiteral("1"), irregolare(r)};
    for (const char *c : Colonne())
        v << centesimi(r, c);
    return v;
}

// The sums over the rows `a` of the archive that `condizione` selects, in the figure's order,
// named v0, v1...
QString somme(const QString &condizione)
{
    const QStringList v = valori(QStringLiteral("a"));
    QStringList s;
    for (int i = 0; i < v.size(); ++i)
        s << QStringLiteral("TOTAL(%1) AS v%2").arg(v[i]).arg(i);
    return QStringLiteral("SELECT %1 FROM ArchivioRegistroCTerzi AS a%2")
        .arg(s.join(QStringLiteral(", ")), condizione);
}

// The assignments that add (`segno` "+") or take away ("-") the row `r`.
QString passi(const QString &r, const char *segno)
{
    const QStringList n = nomiColonne();
    const QStringList v = valori(r);
    QStringList a;
    for (int i = 0; i < n.size(); ++i)
        a << QStringLiteral("%1 = %1 %2 %3").arg(n[i], QString::fromLatin1(segno), v[i]);
    return QStringLiteral("UPDATE TotaliRegistroCTerzi SET %1; ").arg(a.join(QStringLiteral(", ")));
}

// The statements that make the triggers, as the schema stores them. A change leaves the count of
// rows as it is.
QStringList trigger()
{
    QStringList campi;
    for (const char *c : Colonne())
        campi << quota(c);
    return {QStringLiteral("CREATE TRIGGER %1 AFTER DELETE ON ArchivioRegistroCTerzi BEGIN %2END")
                .arg(quota(Trigger[0]), passi(QStringLiteral("OLD"), "-")),
            QStringLiteral("CREATE TRIGGER %1 AFTER UPDATE OF %2 ON ArchivioRegistroCTerzi BEGIN "
                           "%3%4END")
                .arg(quota(Trigger[1]), campi.join(QStringLiteral(", ")),
                     passi(QStringLiteral("OLD"), "-"), passi(QStringLiteral("NEW"), "+"))};
}

// Whether the register's archive is there with every column the figure sums.
bool archivioCompleto(db::Database &db)
{
    QSet<QString> campi;
    auto st = db.query(
        QStringLiteral("SELECT lower(name) FROM pragma_table_info('ArchivioRegistroCTerzi')"));
    while (st.next())
        campi.insert(st.value(0).toString());
    if (campi.isEmpty())
        return false;
    for (const char *c : Colonne())
        if (!campi.contains(QString::fromLatin1(c).toLower()))
            return false;
    return true;
}

bool tabellaPresente(db::Database &db)
{
    return db
        .scalar(QStringLiteral("SELECT 1 FROM sqlite_master WHERE type = 'table' AND name = "
                               "'TotaliRegistroCTerzi'"))
        .isValid();
}

} // namespace

const std::array<const char *, NumeroColonne> &Colonne()
{
    static const std::array<const char *, NumeroColonne> c = {
        "KgOlive",       "OlioProdotto", "OlioRitirato",   "C/PROPRIO",
        "C/Deposito",    "C/Molenda",    "Acquistato",     "TotaleGiacenza",
        "SansaRicavata", "SansaCeduta",  "SansaRestituita"};
    return c;
}

bool DaCompletare(db::Database &db)
{
    if (!archivioCompleto(db))
        return false;
    const QStringList attesi = trigger();
    for (int i = 0; i < attesi.size(); ++i)
        if (db.scalar(QStringLiteral("SELECT sql FROM sqlite_master WHERE type = 'trigger' AND "
                                     "name = ?"),
                      {QString::fromLatin1(Trigger[i])})
                .toString() != attesi[i])
            return true;
    if (!tabellaPresente(db))
        return true;
    return db.scalar(QStringLiteral("SELECT COUNT(*) FROM TotaliRegistroCTerzi")).toLongLong() != 1;
}

QStringList NomiTrigger()
{
    QStringList n;
    for (const char *t : Trigger)
        n << QString::fromLatin1(t);
    return n;
}

void TogliTrigger(db::Database &db)
{
    if (!archivioCompleto(db))
        return;
    for (const char *t : Trigger)
        db.execute(QStringLiteral("DROP TRIGGER IF EXISTS %1").arg(quota(t)));
}

void Completa(db::Database &db)
{
    if (!archivioCompleto(db))
        return;
    TogliTrigger(db);
    db.execute(QStringLiteral("DROP TABLE IF EXISTS TotaliRegistroCTerzi"));
    QStringList definizioni;
    for (const QString &n : nomiColonne())
        definizioni << n + QStringLiteral(" INTEGER NOT NULL DEFAULT 0");
    db.execute(QStringLiteral("CREATE TABLE TotaliRegistroCTerzi (%1)")
                   .arg(definizioni.join(QStringLiteral(", "))));
    db.execute(QStringLiteral("INSERT INTO TotaliRegistroCTerzi (%1) %2")
                   .arg(nomiColonne().join(QStringLiteral(", ")), somme(QString())));
    for (const QString &t : trigger())
        db.execute(t);
}

void Aggiungi(db::Database &db, const QVariant &dal, const QVariant &al)
{
    if (!tabellaPresente(db))
        return;
    const QStringList n = nomiColonne();
    QStringList assegna;
    for (int i = 0; i < n.size(); ++i)
        assegna << QStringLiteral("%1 = %1 + CAST(s.v%2 AS INTEGER)").arg(n[i]).arg(i);
    db.execute(
        QStringLiteral("UPDATE TotaliRegistroCTerzi SET %1 FROM (%2) AS s")
            .arg(assegna.join(QStringLiteral(", ")),
                 somme(QStringLiteral(" WHERE a.datalavorazione >= ? AND a.datalavorazione < ?"))),
        {dal, al});
}

namespace {

std::optional<std::array<double, NumeroColonne>>
fuoriDalPeriodo(db::Database &db, const QVariant &dal, const QVariant &al)
{
    // The figure stands for the rows only while it and its triggers are there (a register's
    // archive made again takes its triggers with the old one) and it counts every row (none
    // stored past Aggiungi), and while no value is irregular; otherwise the rows are summed one
    // by one until the next opening makes the figure again.
    if (db.scalar(QStringLiteral("SELECT COUNT(*) FROM sqlite_master WHERE (type = 'trigger' AND "
                                 "name IN (?, ?)) OR (type = 'table' AND name = "
                                 "'TotaliRegistroCTerzi')"),
                  {QString::fromLatin1(Trigger[0]), QString::fromLatin1(Trigger[1])})
            .toInt() != 3)
        return std::nullopt;
    db::Statement t = db.query(QStringLiteral("SELECT %1 FROM TotaliRegistroCTerzi")
                                   .arg(nomiColonne().join(QStringLiteral(", "))));
    if (!t.next() || t.value(1).toLongLong() != 0)
        return std::nullopt;
    const qint64 righe = t.value(0).toLongLong();
    std::array<qint64, NumeroColonne> tutte{};
    for (std::size_t i = 0; i < NumeroColonne; ++i)
        tutte[i] = t.value(int(i) + 2).toLongLong();
    if (t.next()) // a second row: not the figure this version keeps
        return std::nullopt;
    if (db.scalar(QStringLiteral("SELECT COUNT(*) FROM ArchivioRegistroCTerzi")).toLongLong() !=
        righe)
        return std::nullopt;
    db::Statement p =
        db.query(somme(QStringLiteral(" WHERE a.datalavorazione >= ? AND a.datalavorazione < ?")),
                 {dal, al});
    p.next();
    std::array<double, NumeroColonne> fuori{};
    for (std::size_t i = 0; i < NumeroColonne; ++i)
        fuori[i] = double(tutte[i] - qint64(p.value(int(i) + 2).toDouble())) / 100;
    return fuori;
}

} // namespace

std::optional<std::array<double, NumeroColonne>>
FuoriDalPeriodo(db::Database &db, const QVariant &dal, const QVariant &al)
{
    // One read of the archive: the figure, the count and the span's rows of the same state, even
    // while another workstation stores a day.
    db::Transaction lettura(db, db::Database::TransactionMode::Deferred);
    auto fuori = fuoriDalPeriodo(db, dal, al);
    lettura.commit();
    return fuori;
}

} // namespace TotaliRegistroCTerzi
