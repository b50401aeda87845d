/*
 * Supplies what the listing of pomace sold to plants needs: the plant chosen, the date check, the
 * query with its values, the column layout and the title. The chooser's code, "*" or a number as
 * text, is the form the query builder expects. Only the chooser reads the database; the query is
 * handed back for the caller to run.
 */
#include "pomace/TabulatoSansa.h"

#include "foundation/FUNZIONI.h"
#include "foundation/Formato.h"
#include "foundation/db/Database.h"

namespace TabulatoSansa {

QString tuttiISansifici()
{
    return QStringLiteral("Tutti i sansifici");
}

std::optional<Scelta> scegli(db::Database &db, const QString &testo)
{
    const QString t = testo.trimmed();
    if (t.isEmpty())
        return Scelta{QStringLiteral("*"), tuttiISansifici()};
    bool numero = false;
    // The whole text must be a number to be taken as a code: "12" looks up code 12, "12A" is
    // searched as a name.
    const qint64 codice = t.toLongLong(&numero);
    db::Statement st =
        numero ? db.query(QStringLiteral("SELECT Codice, RagioneS FROM Sansifici WHERE Codice = ? "
                                         "ORDER BY RagioneS LIMIT 1"),
                          {codice})
               : db.query(QStringLiteral("SELECT Codice, RagioneS FROM Sansifici WHERE RagioneS") +
                              QLatin1String(FUNZIONI::ClausolaLike) +
                              QStringLiteral(" ORDER BY RagioneS LIMIT 1"),
                          {FUNZIONI::ModelloLike(t)});
    if (!st.next())
        return std::nullopt;
    return Scelta{QString::number(st.value(0).toLongLong()), st.value(1).toString()};
}

StatementiRicerca ricercaSansifici()
{
    StatementiRicerca s;
    // The other statements are tails to this one, hence their leading space. The text search
    // declares the backslash as escape character, so a pattern can hold a literal percent sign or
    // underscore.
    s.select = QStringLiteral("SELECT Codice, RagioneS FROM Sansifici");
    s.perNumero = QStringLiteral(" WHERE Codice = ? ORDER BY RagioneS");
    s.perTesto = QStringLiteral(" WHERE RagioneS LIKE ? ESCAPE '\\' ORDER BY RagioneS");
    s.tutti = QStringLiteral(" ORDER BY RagioneS");
    s.jolly = true;
    return s;
}

QString controllaDate(const QString &dal, const QString &al)
{
    if (!Formato::leggiData(dal).isValid())
        return QStringLiteral("Data iniziale non valida");
    if (!Formato::leggiData(al).isValid())
        return QStringLiteral("Data finale non valida");
    return {};
}

Interrogazione interrogazione(const QString &codice, const QDate &dal, const QDate &al)
{
    Interrogazione q;
    q.sql = QStringLiteral("SELECT NDDT, Data, Descrizione, UM, Quantita, NBolletta, "
                           "QuantitaAccertata FROM DDTScaricoSansa WHERE CausaleScarico = 'CS' "
                           "AND Data >= ? AND Data < ?");
    // The upper bound is the day after the last one, excluded: for 31 October it is 1 November,
    // which keeps a document stored with a time on the 31st.
    q.valori = {dal, al.addDays(1)};
    const QString c = codice.trimmed();
    if (c != QLatin1String("*")) {
        bool numero = false;
        const qint64 n = c.toLongLong(&numero);
        // Text that names no code lists nothing.
        q.sql += QStringLiteral(" AND IdSansificio = ?");
        // Equality with NULL is never true in SQL, so the empty variant lets no row through; an
        // empty code ends here too.
        q.valori << (numero ? QVariant(n) : QVariant());
    }
    q.sql += QStringLiteral(" ORDER BY Data, NDDT");
    return q;
}

LayoutTabulato layout()
{
    LayoutTabulato l;
    l.NumeroColonne = 8;
    const int larghezze[] = {4, 4, 10, 45, 3, 9, 10, 10};
    int posizione = 2;
    l.Posizione << QString::number(posizione);
    for (int w : larghezze) {
        // Each step adds the column's width and a gap of 2, giving 2, 8, 14, 26, 73, 78, 89, 101
        // and 113: nine positions for eight columns.
        posizione += 2 + w;
        l.Posizione << QString::number(posizione);
    }
    l.Intestazione = {
        QStringLiteral("ID"),          QStringLiteral("NDDT"),       QStringLiteral("DATA"),
        QStringLiteral("DESCRIZIONE"), QStringLiteral("UM"),         QStringLiteral("QUANTITA'"),
        QStringLiteral("N.BOLLETTA"),  QStringLiteral("PESO RISC."), QString()};
    // The flags count the query's columns, where Quantita is 4 and QuantitaAccertata 6; among the
    // headings, which start with ID, they stand at 5 and 7.
    for (int i = 0; i <= 8; ++i)
        l.Totalizza << (i == 4 || i == 6);
    return l;
}

QString titolo(const QString &nome, const QString &dal, const QString &al)
{
    return QStringLiteral("RIEPILOGO DDT VENDITA SANSA AL SANSIFICIO : ") + nome.toUpper() +
           QStringLiteral(" - DALLA DATA : ") + dal + QStringLiteral(" ALLA DATA : ") + al;
}

} // namespace TabulatoSansa
