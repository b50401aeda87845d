/*
 * Composes the SQL text and the print layout for the list of oil or pomace documents, optionally
 * narrowed to one customer. The FROM and WHERE part is built once and shared by the row query and
 * the sum, so both take the same bound values and cover the same documents. Only the total is run
 * here.
 */
#include "trade/MovimentiClienti.h"

#include "foundation/db/Database.h"

namespace MovimentiClienti {

Elenco elenco(Lista lista, const std::optional<QString> &cliente)
{
    const bool olio = lista == Lista::Olio;
    const QString tabella =
        olio ? QStringLiteral("\"DDT Vendita Olio\"") : QStringLiteral("DDTScaricoSansa");
    const QString codice =
        olio ? QStringLiteral("IdClienteEsterno") : QStringLiteral("IdSansificio");
    // The LEFT JOIN keeps a document whose code matches no registry entry; its Cliente is then
    // Null.
    QString da = QStringLiteral(" FROM %1 d LEFT JOIN \"Clienti Esterni\" c"
                                " ON CAST(d.%2 AS INTEGER) = c.Codice")
                     .arg(tabella, codice);
    QStringList condizioni;
    Elenco e;
    if (!olio)
        condizioni << QStringLiteral("d.CausaleScarico = 'AU'");
    if (cliente) {
        condizioni << QStringLiteral("d.%1 = ?").arg(codice);
        e.parametri << *cliente;
    }
    if (!condizioni.isEmpty())
        da += QStringLiteral(" WHERE ") + condizioni.join(QStringLiteral(" AND "));
    e.sql = QStringLiteral("SELECT d.NDDT AS Nddt, d.Data AS Data, d.Ora AS Ora,"
                           " d.Quantita AS Quantita,"
                           " CASE WHEN COALESCE(d.Fatturato, 0) <> 0 THEN 'S' ELSE 'N' END"
                           " AS Fatturato, c.RagioneS AS Cliente") +
            da + QStringLiteral(" ORDER BY d.Data, d.Ora");
    e.sqlTotale = QStringLiteral("SELECT SUM(d.Quantita)") + da;
    return e;
}

double totale(db::Database &db, const Elenco &e)
{
    return db.scalar(e.sqlTotale, e.parametri).toDouble();
}

LayoutTabulato layoutStampa()
{
    LayoutTabulato l;
    l.NumeroColonne = 7;
    l.Intestazione = {QStringLiteral("ID"),          QStringLiteral("NDDT"),
                      QStringLiteral("DATA"),        QStringLiteral("ORA"),
                      QStringLiteral("QUANTITA KG"), QStringLiteral("FATTURATO"),
                      QStringLiteral("CLIENTE")};
    // Each start is the previous one plus two and the column's width: 2, 8, 20, 37, 54, 69, 83 and
    // finally 165, the end of the last column.
    const int larghezze[] = {4, 10, 15, 15, 13, 12, 80};
    int inizio = 2;
    l.Posizione << QString::number(inizio);
    for (int larghezza : larghezze) {
        inizio += 2 + larghezza;
        l.Posizione << QString::number(inizio);
    }
    // Six entries against seven columns, because the row number is not a query field; index 3 is
    // Quantita.
    for (int campo = 0; campo < 6; ++campo) {
        l.Totalizza << (campo == 3);
        l.Totale << 0.0;
    }
    return l;
}

QString titolo(Lista lista, bool filtrato, const QString &cliente)
{
    QString t = lista == Lista::Olio ? QStringLiteral("DDT VENDITA OLIO")
                                     : QStringLiteral("DDT SCARICO SANSA");
    if (filtrato)
        t += QStringLiteral(" - ") + cliente;
    return t;
}

} // namespace MovimentiClienti
