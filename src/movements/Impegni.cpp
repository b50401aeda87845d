/*
 * Checks typed milling appointments, stores them and lists them. Typed text passes through
 * Controlla, whose result is what Salva writes; Salva does not look at `messaggio`, so it must be
 * called only when that is empty. DelProduttore and NelPeriodo build their rows through the same
 * reader, and Totale adds up the rows they return. Salva and Elimina each open and commit their
 * own transaction.
 */
#include "movements/Impegni.h"

#include "foundation/FUNZIONI.h"
#include "foundation/Formato.h"
#include "foundation/db/Database.h"
#include "foundation/numbering/DatabaseUtil.h"

#include <QRegularExpression>
#include <cmath>

namespace Impegni {

std::optional<QTime> LeggiOra(const QString &testo)
{
    // Hours may have one digit but minutes need two: "8.30" gives 08:30:00, while "8.5" is refused
    // instead of being taken for 8:05 or 8:50.
    static const QRegularExpression forma(
        QStringLiteral("^\\s*(\\d{1,2})[.:](\\d{2})(?:[.:](\\d{2}))?\\s*$"));
    const auto m = forma.match(testo);
    if (!m.hasMatch())
        return std::nullopt;
    const QTime t(m.captured(1).toInt(), m.captured(2).toInt(),
                  m.captured(3).isEmpty() ? 0 : m.captured(3).toInt());
    // The pattern checks only the shape, so "25.70" gets this far; QTime rejects hours above 23
    // and minutes or seconds above 59.
    if (!t.isValid())
        return std::nullopt;
    return t;
}

Controllo Controlla(const Digitato &d)
{
    // Checking stops at the first wrong field, in the order date, time, quantity. Fields after it
    // keep their defaults, so the values are complete only when `messaggio` is empty.
    Controllo c;
    c.data = Formato::leggiData(d.data.trimmed());
    if (!c.data.isValid()) {
        c.messaggio = QStringLiteral("Data non valida");
        c.campo = Controllo::Campo::Data;
        return c;
    }
    const auto ora = LeggiOra(d.ora);
    if (!ora) {
        c.messaggio = QStringLiteral("Ora non valida");
        c.campo = Controllo::Campo::Ora;
        return c;
    }
    c.ora = *ora;
    const auto q = Formato::leggiNumero(d.quantita);
    // The limit is the largest signed 32-bit integer: 2147483647 passes and 2147483648 is refused.
    // Testing before the conversion below also keeps the cast within range.
    if (!q || std::abs(*q) > 2147483647.0) {
        c.messaggio = QStringLiteral("Quantità non valida");
        c.campo = Controllo::Campo::Quantita;
        return c;
    }
    // Halves go to the even neighbour: 2.5 is stored as 2 and 3.5 as 4.
    c.quantita = static_cast<qint64>(Formato::arrotonda(*q, 0));
    return c;
}

namespace {

// Columns are read by name, so `conNomi` may be true only when the query also selects Cognome and
// Nome.
Impegno leggi(db::Statement &st, bool conNomi)
{
    Impegno i;
    i.id = st.value(QStringLiteral("ID")).toLongLong();
    i.data = QDate::fromString(st.value(QStringLiteral("Data")).toString().left(10), Qt::ISODate);
    const QString ora = st.value(QStringLiteral("Ora")).toString();
    // A 19-character value loses its first 11 characters, the day and the separator; an
    // 8-character time is kept whole.
    i.ora = ora.size() > 10 ? ora.mid(11) : ora; // a date and time keeps only its time
    i.idProduttore = st.value(QStringLiteral("IdProduttore")).toLongLong();
    i.quantita = st.value(QStringLiteral("Quantita"));
    if (conNomi) {
        i.cognome = FUNZIONI::TestoNonNullo(st.value(QStringLiteral("Cognome")));
        i.nome = FUNZIONI::TestoNonNullo(st.value(QStringLiteral("Nome")));
    }
    return i;
}

} // namespace

QVector<Impegno> DelProduttore(db::Database &db, qint64 idProduttore)
{
    QVector<Impegno> r;
    auto st = db.query(QStringLiteral("SELECT ID, Data, Ora, IdProduttore, Quantita FROM Impegni "
                                      "WHERE IdProduttore = ? ORDER BY rowid"),
                       {idProduttore});
    while (st.next())
        r << leggi(st, false);
    return r;
}

QVector<Impegno> NelPeriodo(db::Database &db, const QDate &dal, const QDate &al)
{
    QVector<Impegno> r;
    if (!dal.isValid() || !al.isValid())
        return r;
    // The left join keeps appointments whose producer is no longer registered. Comparing only the
    // day part lets a value stored with a time still fall on the last day, `al`.
    auto st = db.query(
        QStringLiteral("SELECT Impegni.ID, Impegni.Data, Impegni.Ora, Impegni.IdProduttore, "
                       "Impegni.Quantita, Produttori.Cognome, Produttori.Nome FROM Impegni "
                       "LEFT JOIN Produttori ON Impegni.IdProduttore = Produttori.Codice "
                       "WHERE substr(Impegni.Data, 1, 10) BETWEEN ? AND ? "
                       "ORDER BY Impegni.Data, Impegni.Ora"),
        {dal, al});
    while (st.next())
        r << leggi(st, true);
    return r;
}

qint64 Salva(db::Database &db, const Controllo &valori, qint64 idProduttore,
             std::optional<qint64> idEsistente)
{
    db::Transaction tx(db);
    const qint64 id = DatabaseUtil::GetNuovoID(tx, QStringLiteral("Impegni"), QStringLiteral("ID"));
    const QVariantList campi{id, valori.data, valori.ora.toString(QStringLiteral("HH:mm:ss")),
                             idProduttore, valori.quantita};
    if (idEsistente) {
        QVariantList p = campi;
        // The old ID is bound last, for the WHERE, after the five new values. The row then carries
        // the new ID, so the caller must replace the one it held with the returned value.
        p << *idEsistente;
        db.execute(QStringLiteral("UPDATE Impegni SET ID = ?, Data = ?, Ora = ?, IdProduttore = ?, "
                                  "Quantita = ? WHERE ID = ?"),
                   p);
    } else {
        db.execute(QStringLiteral("INSERT INTO Impegni (ID, Data, Ora, IdProduttore, Quantita) "
                                  "VALUES (?, ?, ?, ?, ?)"),
                   campi);
    }
    tx.commit();
    return id;
}

void Elimina(db::Database &db, qint64 id)
{
    db::Transaction tx(db);
    db.execute(QStringLiteral("DELETE FROM Impegni WHERE ID = ?"), {id});
    tx.commit();
}

QString Totale(const QVector<Impegno> &righe)
{
    // Each quantity is rounded before it is added, so the total matches whole-number rows: 10.4
    // and 10.4 give 20, not 21.
    qint64 totale = 0;
    for (const auto &r : righe)
        totale += static_cast<qint64>(Formato::arrotonda(FUNZIONI::ValoreNumerico2(r.quantita), 0));
    return Formato::numero(static_cast<double>(totale), QStringLiteral("###,###,###"));
}

} // namespace Impegni
