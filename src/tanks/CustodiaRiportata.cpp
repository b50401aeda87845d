/*
 * Manages custody oil carried over in the tanks: the carried rows, the draws that documents make
 * on them and the amounts noted when a tank changes category. What is left of a row is computed at
 * each read as its quantity less its summed draws, so adding or deleting a draw is enough to
 * change it. Most functions ask presente first and give an empty or zero result where the tables
 * do not exist. No function here opens a transaction, so a caller that needs several writes to
 * stand or fall together must hold one.
 */
#include "tanks/CustodiaRiportata.h"

#include "foundation/Formato.h"
#include "foundation/db/Database.h"
#include "foundation/db/Schema.h"

namespace CustodiaRiportata {

namespace {

// Null counts as 0 kilograms, and so does text that does not convert to a number.
double numero(const QVariant &v)
{
    return v.isNull() ? 0.0 : v.toDouble();
}

// Takes a date value or ISO text; cutting to ten characters drops a time, so "2024-10-31 08:15:00"
// gives 31 October 2024. Other text gives an invalid date.
QDate giorno(const QVariant &v)
{
    return v.typeId() == QMetaType::QDate ? v.toDate()
                                          : QDate::fromString(v.toString().left(10), Qt::ISODate);
}

// Each carried row with its draws summed: "r" the row, "ritirato" the draws.
const char *const RigheConRitirato =
    "SELECT r.ID, r.Produttore, r.IDPostura, r.TipoOlio, r.DataRiporto, r.Quantita, "
    "(SELECT TOTAL(s.Olio) FROM CustodiaRiportataScarichi s WHERE s.IDRiporto = r.ID) "
    "FROM CustodiaRiportata r";

// Reads by column position, so it must change together with the SELECT list of RigheConRitirato. A
// Null producer or tank becomes 0, while the oil type stays a QVariant to keep Null apart from
// category 0.
Riga leggiRiga(db::Statement &st)
{
    Riga r;
    r.id = st.value(0).toLongLong();
    r.produttore = st.value(1).toLongLong();
    r.postura = qint32(st.value(2).toLongLong());
    r.tipoOlio = st.value(3);
    r.data = giorno(st.value(4));
    r.quantita = numero(st.value(5));
    r.ritirato = numero(st.value(6));
    return r;
}

} // namespace

// Rounding removes binary residue, so that 50.3 less 50.1 is exactly the double 0.2 and a fully
// drawn row compares equal to 0. The result is negative when the draws exceed the quantity, which
// is why callers test for more than 0.
double Riga::residuo() const
{
    return Formato::arrotonda(quantita - ritirato, 2);
}

// Requires both tables: with only one the count is 1 and the archive is treated as having no
// carried custody. Names are lowered because SQLite ignores their case.
bool presente(db::Database &db)
{
    // Both tables in one look at the schema: most readers of the tanks ask it first.
    return db.scalar(QStringLiteral("SELECT COUNT(DISTINCT lower(name)) FROM sqlite_master WHERE "
                                    "type = 'table' AND lower(name) IN ('custodiariportata', "
                                    "'custodiariportatascarichi')"))
               .toInt() == 2;
}

// Gives the producer's rows that still hold oil, oldest carry-over first and by ID within a day.
// The oil type is ignored unless soloCategoria is set.
std::vector<Riga> righe(db::Database &db, qint64 produttore, const QVariant &tipoOlio,
                        bool soloCategoria)
{
    std::vector<Riga> v;
    if (!presente(db))
        return v;
    QString sql = QString::fromLatin1(RigheConRitirato) + QStringLiteral(" WHERE r.Produttore = ?");
    QVariantList p{produttore};
    if (soloCategoria) {
        // IS rather than = lets a Null type find the rows without a category; = would match none
        // of them.
        sql += QStringLiteral(" AND r.TipoOlio IS ?");
        p << (tipoOlio.isValid() ? tipoOlio : QVariant());
    }
    db::Statement st = db.query(sql + QStringLiteral(" ORDER BY r.DataRiporto, r.ID"), p);
    while (st.next()) {
        Riga r = leggiRiga(st);
        if (r.residuo() > 0)
            v.push_back(r);
    }
    return v;
}

// Unlike righe, keeps the rows already used up, because perCategoria needs their full quantity and
// draws.
std::vector<Riga> tutte(db::Database &db)
{
    std::vector<Riga> v;
    if (!presente(db))
        return v;
    db::Statement st =
        db.query(QString::fromLatin1(RigheConRitirato) + QStringLiteral(" ORDER BY r.ID"));
    while (st.next())
        v.push_back(leggiRiga(st));
    return v;
}

double residuoProduttore(db::Database &db, qint64 produttore)
{
    double totale = 0;
    for (const Riga &r : righe(db, produttore))
        totale = Formato::arrotonda(totale + r.residuo(), 2);
    return totale;
}

// Overdrawn rows are left out instead of being subtracted: rows with 30 and -5 left give 30. The
// sum is not rounded here; ContenutoPostura::Custodia rounds it after adding the lots' custody.
double residuoPostura(db::Database &db, qint32 postura)
{
    if (!presente(db))
        return 0;
    db::Statement st =
        db.query(QString::fromLatin1(RigheConRitirato) + QStringLiteral(" WHERE r.IDPostura = ?"),
                 {postura});
    double totale = 0;
    while (st.next()) {
        const Riga r = leggiRiga(st);
        if (r.residuo() > 0)
            totale += r.residuo();
    }
    return totale;
}

// Sums draws under the tank of the carried row they belong to. A null pointer means every tank,
// and a tank without draws has no entry in the map.
std::map<qint32, double> ritiratoPerPostura(db::Database &db, const qint32 *postura)
{
    std::map<qint32, double> m;
    if (!presente(db))
        return m;
    QString sql = QStringLiteral("SELECT r.IDPostura, TOTAL(s.Olio) FROM CustodiaRiportataScarichi "
                                 "s JOIN CustodiaRiportata r ON r.ID = s.IDRiporto");
    QVariantList p;
    if (postura) {
        sql += QStringLiteral(" WHERE r.IDPostura = ?");
        p << *postura;
    }
    // The grouping matters for a single tank too: without it, a tank with no draws would still
    // return one row, with a Null tank.
    db::Statement st = db.query(sql + QStringLiteral(" GROUP BY r.IDPostura"), p);
    while (st.next())
        if (!st.value(0).isNull())
            m[qint32(st.value(0).toLongLong())] += numero(st.value(1));
    return m;
}

std::map<qint64, PerCategoria> perCategoria(db::Database &db)
{
    std::map<qint64, PerCategoria> m;
    for (const Riga &r : tutte(db)) {
        // Rows without an oil type are gathered under key -1.
        PerCategoria &c = m[r.tipoOlio.isNull() ? -1 : r.tipoOlio.toLongLong()];
        c.riportato += r.quantita;
        c.ritirato += r.ritirato;
    }
    return m;
}

// Adds up the monthly figures for each producer. The date limit applies to single draws before
// they are grouped, so a date in mid-month counts that month only up to that day.
std::map<qint64, double> ritiratoFinoAl(db::Database &db, const QDate &data)
{
    std::map<qint64, double> m;
    for (const auto &[chiave, kg] : ritiratoPerMese(db, data))
        m[chiave.first] += kg;
    return m;
}

// Keys are the producer and the month as "yyyy-MM". An invalid date sets no limit.
std::map<std::pair<qint64, QString>, double> ritiratoPerMese(db::Database &db, const QDate &data)
{
    std::map<std::pair<qint64, QString>, double> m;
    if (!presente(db))
        return m;
    QString sql = QStringLiteral("SELECT r.Produttore, substr(s.DataScarico, 1, 7), TOTAL(s.Olio) "
                                 "FROM CustodiaRiportataScarichi s "
                                 "JOIN CustodiaRiportata r ON r.ID = s.IDRiporto");
    QVariantList p;
    if (data.isValid()) {
        // ISO dates sort as text in calendar order, so a string comparison is enough. A draw with
        // a Null date fails it and is left out, whereas without a limit it is counted under an
        // empty month.
        sql += QStringLiteral(" WHERE substr(s.DataScarico, 1, 10) <= ?");
        p << data.toString(Qt::ISODate);
    }
    db::Statement st = db.query(sql + QStringLiteral(" GROUP BY 1, 2"), p);
    while (st.next())
        m[{st.value(0).toLongLong(), st.value(1).toString()}] += numero(st.value(2));
    return m;
}

Mesi perMese(db::Database &db)
{
    Mesi m;
    if (!presente(db))
        return m;
    // The first column tells the two parts apart: 0 is the single total carried over, 1 a month of
    // draws. GROUP BY 2 applies only to the second SELECT.
    db::Statement st = db.query(QStringLiteral(
        "SELECT 0, NULL, TOTAL(Quantita) FROM CustodiaRiportata UNION ALL "
        "SELECT 1, substr(s.DataScarico, 1, 7), TOTAL(s.Olio) FROM CustodiaRiportataScarichi s "
        "JOIN CustodiaRiportata r ON r.ID = s.IDRiporto GROUP BY 2"));
    while (st.next()) {
        if (st.value(0).toInt() == 0)
            m.riportato += numero(st.value(2));
        else
            m.ritirato[st.value(1).toString()] += numero(st.value(2));
    }
    return m;
}

// The table of changes is checked on its own because an archive can hold the other two without it.
bool cambiPresenti(db::Database &db)
{
    return presente(db) && db::Schema::tableExists(db, QStringLiteral("CustodiaRiportataCambi"));
}

// Gives every carried row of the tank the new type, then notes for the operation what each row
// still held, and returns the kilograms noted. Where the table of changes is absent the type still
// changes, but the result is 0.
double cambiaCategoria(db::Database &db, qint32 postura, const QVariant &nuovoTipoOlio,
                       qint64 operazione)
{
    if (!presente(db))
        return 0;
    db.execute(QStringLiteral("UPDATE CustodiaRiportata SET TipoOlio = ? WHERE IDPostura = ?"),
               {nuovoTipoOlio.isValid() ? nuovoTipoOlio : QVariant(), postura});
    if (!cambiPresenti(db))
        return 0;
    // Made again on the same tank: what the tank held at the first change stands.
    {
        db::Statement st = db.query(
            QStringLiteral("SELECT TOTAL(c.Olio), COUNT(*) FROM CustodiaRiportataCambi c JOIN "
                           "CustodiaRiportata r ON r.ID = c.IDRiporto WHERE c.IDOperazione = ? "
                           "AND r.IDPostura = ?"),
            {operazione, postura});
        // The count, not the total, tells whether notes exist. If 320 kg were noted and 100 drawn
        // since, repeating the operation still returns 320, though the type has been updated
        // again.
        if (st.next() && st.value(1).toLongLong() > 0)
            return numero(st.value(0));
    }
    // Any notes left at this point belong to another tank, as when the operation is moved from one
    // tank to another, and must not add to the new ones.
    eliminaCambi(db, operazione);
    double notato = 0;
    std::vector<Riga> righe;
    {
        // The rows are collected and the statement ended before the inserts start, so no read is
        // open while writing.
        db::Statement st = db.query(QString::fromLatin1(RigheConRitirato) +
                                        QStringLiteral(" WHERE r.IDPostura = ?"),
                                    {postura});
        while (st.next())
            righe.push_back(leggiRiga(st));
    }
    for (const Riga &r : righe) {
        if (r.residuo() <= 0)
            continue;
        db.execute(QStringLiteral("INSERT INTO CustodiaRiportataCambi (IDRiporto, IDOperazione, "
                                  "Olio) VALUES (?, ?, ?)"),
                   {r.id, operazione, r.residuo()});
        notato = Formato::arrotonda(notato + r.residuo(), 2);
    }
    return notato;
}

void eliminaCambi(db::Database &db, qint64 operazione)
{
    if (!cambiPresenti(db))
        return;
    db.execute(QStringLiteral("DELETE FROM CustodiaRiportataCambi WHERE IDOperazione = ?"),
               {operazione});
}

// Adds the carried custody moved by category changes to the old type's outgoing and the new type's
// incoming kilograms. A tipoOlive of -1 takes all operations.
Spostamenti spostatiDaiCambi(db::Database &db, int tipoOlive)
{
    Spostamenti s;
    if (!cambiPresenti(db))
        return s;
    // The notes are summed by operation before the comparison, so the operation's quantity caps
    // their total, not each row. With 320 kg noted, an operation of 500 moves 320 and one of 200
    // moves 200; a Null or negative quantity moves 0.
    QString sql = QStringLiteral(
        "SELECT t.VecchioTipoOlio, t.NuovoTipoOlio, MAX(0, MIN(IFNULL(t.Quantita, 0), c.Olio)) "
        "FROM TrasferimentoOlio t JOIN (SELECT IDOperazione, TOTAL(Olio) AS Olio FROM "
        "CustodiaRiportataCambi GROUP BY IDOperazione) c ON c.IDOperazione = t.ID "
        "WHERE t.Causale = 'Cambio Categoria'");
    QVariantList p;
    if (tipoOlive != -1) {
        sql += QStringLiteral(" AND t.TipoOlive = ?");
        p << tipoOlive;
    }
    db::Statement st = db.query(sql, p);
    while (st.next()) {
        const double kg = numero(st.value(2));
        if (!st.value(0).isNull())
            s.uscito[st.value(0).toLongLong()] += kg;
        if (!st.value(1).isNull())
            s.entrato[st.value(1).toLongLong()] += kg;
    }
    return s;
}

// Expects the tables to exist and does not compare kg with what the row still holds; the caller
// settles both beforehand.
void registraScarico(db::Database &db, qint64 riga, qint64 documentoID, qint32 nddt,
                     const QDate &data, const QString &ora, double kg)
{
    db.execute(QStringLiteral("INSERT INTO CustodiaRiportataScarichi (IDRiporto, DocumentoID, "
                              "NDDT, DataScarico, Ora, Olio) VALUES (?, ?, ?, ?, ?, ?)"),
               {riga, documentoID, nddt, data, ora, kg});
}

std::vector<Scarico> scarichiDocumento(db::Database &db, qint64 documentoID)
{
    std::vector<Scarico> v;
    if (!presente(db))
        return v;
    // The LEFT JOIN keeps a draw whose carried row is gone; it comes back with tank and producer 0
    // and a Null type.
    db::Statement st =
        db.query(QStringLiteral("SELECT s.IDRiporto, r.IDPostura, r.TipoOlio, r.Produttore, s.Olio "
                                "FROM CustodiaRiportataScarichi s LEFT JOIN CustodiaRiportata r "
                                "ON r.ID = s.IDRiporto WHERE s.DocumentoID = ? ORDER BY s.ID"),
                 {documentoID});
    while (st.next())
        v.push_back({st.value(0).toLongLong(), qint32(st.value(1).toLongLong()), st.value(2),
                     st.value(3).toLongLong(), numero(st.value(4))});
    return v;
}

// Removing the draws gives their oil back to the carried rows, since what is left is recomputed
// from the draws that remain.
void eliminaScarichiDocumento(db::Database &db, qint64 documentoID)
{
    if (!presente(db))
        return;
    db.execute(QStringLiteral("DELETE FROM CustodiaRiportataScarichi WHERE DocumentoID = ?"),
               {documentoID});
}

// Replaces the whole carried custody. Only quantita is written, not ritirato, so each row starts
// undrawn and the caller passes the amount to carry; data replaces the date in each Riga.
void sostituisci(db::Database &db, const std::vector<Riga> &righe, const QDate &data)
{
    // An archive opened by this version has the tables; one that was never opened by it keeps
    // the total in the producers' opening custody alone, as before.
    if (!presente(db))
        return;
    // Draws and changes go with the rows they name. The inserts below leave ID out, so any kept
    // would point to IDs that no longer exist or now belong to other rows.
    db.execute(QStringLiteral("DELETE FROM CustodiaRiportataScarichi"));
    if (cambiPresenti(db))
        db.execute(QStringLiteral("DELETE FROM CustodiaRiportataCambi"));
    db.execute(QStringLiteral("DELETE FROM CustodiaRiportata"));
    for (const Riga &r : righe)
        db.execute(QStringLiteral("INSERT INTO CustodiaRiportata (Produttore, IDPostura, "
                                  "TipoOlio, Quantita, DataRiporto) VALUES (?, ?, ?, ?, ?)"),
                   {r.produttore, r.postura, r.tipoOlio.isValid() ? r.tipoOlio : QVariant(),
                    r.quantita, data});
}

QString etichetta()
{
    return QStringLiteral("RIPORTO");
}

} // namespace CustodiaRiportata
