/*
 * Builds what a filtered document list needs: the SQL text, the values to bind to it, and
 * per-column widths, formats and footers. Applica picks one of four builders by the request's type
 * number. Each builder runs only its totals query, to fill the footers; the list query goes back
 * unexecuted in the result, its values in placeholder order. List and totals share the same
 * conditions and values, so the footers always describe the filtered rows. Controlla has to come
 * first, because Applica does not check dates or client itself.
 */
#include "invoicing/FiltroElenco.h"

#include "foundation/FUNZIONI.h"
#include "foundation/Formato.h"
#include "foundation/db/Database.h"

namespace FiltroElenco {

namespace {

// The two masks serve both as the column's format and to write its footer, so a total reads like
// the rows above it.
const QString Importo = QStringLiteral("###,###,##0.00");
const QString Intero = QStringLiteral("###,###,##0");

// SUM over no rows gives NULL in SQL, so an empty period shows zero totals.
double numero(const QVariant &v)
{
    return v.isNull() ? 0.0 : v.toDouble();
}

// A total shown as its own text.
QString comeE(const QVariant &v)
{
    return Formato::testoNumero(numero(v));
}

QString conMaschera(const QVariant &v, const QString &maschera)
{
    return Formato::numero(numero(v), maschera);
}

// Sets only what is given: a width of 0 and an absent format or footer leave the column as it was.
// The list grows on demand, so columns may be skipped: after columns 0 and 1, setting column 5
// makes six entries, with 2 to 4 at their defaults.
void imposta(Risultato &r, int colonna, int larghezza, std::optional<QString> formato = {},
             std::optional<QString> piede = {})
{
    if (r.colonne.size() <= colonna)
        r.colonne.resize(colonna + 1);
    // Taken after the resize, which may move the elements and leave an earlier reference dangling.
    Colonna &c = r.colonne[colonna];
    if (larghezza > 0)
        c.larghezza = larghezza;
    if (formato)
        c.formato = formato;
    if (piede)
        c.piede = piede;
}

// The range as bound values: from the first day, up to (not including) the day after the last.
QVariantList periodo(const Richiesta &r)
{
    // With an end date of 31 October the upper bound is 1 November, excluded, so a row carrying a
    // time on the 31st still counts.
    return {FUNZIONI::DataSQL(r.dal), FUNZIONI::DataSQL(r.al.addDays(1))};
}

// Client and producer codes are bound as text; the joins, by contrast, cast the client column to
// INTEGER to match Codice.
QString testoCodice(qint64 codice)
{
    return QString::number(codice);
}

Risultato produttore(db::Database &db, const Richiesta &r)
{
    Risultato x;
    // Without IFNULL one missing quantity would make the whole sum NULL: 10, NULL and 5 give 15
    // here.
    const QString quantita =
        QStringLiteral("IFNULL(m.QUANTITA0,0)+IFNULL(m.QUANTITA1,0)+IFNULL(m.QUANTITA2,0)");
    const QString da =
        QStringLiteral(" FROM MovScProduttori m LEFT JOIN \"Clienti Esterni\" c"
                       " ON CAST(m.CodDestinatario AS INTEGER) = c.Codice WHERE m.CodMittente = ?");
    // The values follow the order of the placeholders: producer, then the client unless all are
    // asked, then the two dates. A condition added to the text needs its value added at the same
    // point.
    QVariantList filtro{testoCodice(r.codProduttore)};
    QString condizione;
    if (!r.tutti) {
        condizione = QStringLiteral(" AND m.CodDestinatario = ?");
        filtro << testoCodice(r.cliente.value_or(0));
    }
    condizione += QStringLiteral(" AND m.DataDoc >= ? AND m.DataDoc < ?");
    filtro << periodo(r);

    // For all clients there is one summed row per client name; documents whose client is not found
    // share a row with a NULL name. For a single client there is one row per document.
    if (r.tutti) {
        x.sql = QStringLiteral("SELECT c.RagioneS AS Cliente, SUM(") + quantita +
                QStringLiteral(") AS TotaleQuantita, SUM(m.TotImponibile) AS TotaleImponibile,"
                               " SUM(m.TotIva) AS TotaleIVA, SUM(m.TotFattura) AS TotaleFattura") +
                da + condizione + QStringLiteral(" GROUP BY c.RagioneS ORDER BY c.RagioneS");
    } else {
        x.sql = QStringLiteral("SELECT m.NDOC, m.DataDoc, c.RagioneS AS Cliente, ") + quantita +
                QStringLiteral(" AS TotaleQuantita, m.TotImponibile AS TotaleImponibile,"
                               " m.TotIva AS TotaleIVA, m.TotFattura AS TotaleFattura") +
                da + condizione + QStringLiteral(" ORDER BY m.DataDoc, m.NDOC");
    }
    x.valori = filtro;

    // Totals are taken without the client join, which is possible because the condition names only
    // columns of m.
    db::Statement t =
        db.query(QStringLiteral("SELECT COUNT(*), SUM(") + quantita +
                     QStringLiteral("), SUM(m.TotImponibile), SUM(m.TotIva), SUM(m.TotFattura)"
                                    " FROM MovScProduttori m WHERE m.CodMittente = ?") +
                     condizione,
                 filtro);
    // An aggregate without GROUP BY returns exactly one row even when nothing matches, so the
    // values can be read without testing the result.
    t.next();
    // Column numbers follow the SELECT chosen above: the grouped list has five columns, the
    // detailed one seven. The document count, value 0, is shown only in the detailed list.
    if (r.tutti) {
        imposta(x, 0, 3000);
        imposta(x, 1, 2000, Intero, conMaschera(t.value(1), Intero));
        imposta(x, 2, 2250, Importo, conMaschera(t.value(2), Importo));
        imposta(x, 3, 1154, Importo, conMaschera(t.value(3), Importo));
        imposta(x, 4, 1844, Importo, conMaschera(t.value(4), Importo));
    } else {
        imposta(x, 0, 900, {}, QStringLiteral("Tot Doc :"));
        imposta(x, 1, 945, {}, comeE(t.value(0)));
        imposta(x, 2, 2250);
        imposta(x, 3, 1154, Intero, conMaschera(t.value(1), Intero));
        imposta(x, 4, 1844, Importo, conMaschera(t.value(2), Importo));
        imposta(x, 5, 1785, Importo, conMaschera(t.value(3), Importo));
        imposta(x, 6, 1695, Importo, conMaschera(t.value(4), Importo));
    }
    return x;
}

Risultato trasporti(db::Database &db, const Richiesta &r)
{
    Risultato x;
    // Both statements below use this text, so each must keep the alias d.
    const QString condizione =
        QStringLiteral(" WHERE d.IdClienteEsterno = ? AND d.Data >= ? AND d.Data < ?");
    x.valori = QVariantList{testoCodice(r.cliente.value_or(0))} + periodo(r);
    x.sql =
        QStringLiteral("SELECT d.NDDT AS \"N°DDT\", d.Data, d.CausaleScarico,"
                       " c.Codice || ' ' || c.RagioneS AS Acquirente, d.Descrizione, d.Quantita,"
                       " d.Annotazioni FROM \"DDT Vendita Olio\" d LEFT JOIN \"Clienti Esterni\" c"
                       " ON CAST(d.IdClienteEsterno AS INTEGER) = c.Codice") +
        condizione + QStringLiteral(" ORDER BY d.Data, d.NDDT");
    // The opener's footers (count and quantity of its documents) follow the filtered rows.
    db::Statement t = db.query(
        QStringLiteral("SELECT COUNT(*), SUM(d.Quantita) FROM \"DDT Vendita Olio\" d") + condizione,
        x.valori);
    t.next();
    // Only the footers are set here; widths stay at their defaults because 0 is passed.
    imposta(x, 0, 0, {}, QStringLiteral("Tot Doc :"));
    imposta(x, 1, 0, {}, comeE(t.value(0)));
    imposta(x, 5, 0, {}, comeE(t.value(1)));
    return x;
}

// The one list without a client condition: the two dates are its only values, and the totals query
// binds the same pair.
Risultato molitura(db::Database &db, const Richiesta &r)
{
    Risultato x;
    x.valori = periodo(r);
    x.sql = QStringLiteral(
        "SELECT f.NFattura, f.Data, p.Cognome || ' ' || p.Nome AS Produttore, f.TotImponibile,"
        " f.TotIVA, f.TotDoc FROM FattureMolitura f LEFT JOIN Produttori p"
        " ON f.ProduttoreID = p.Codice WHERE f.Data >= ? AND f.Data < ?"
        " ORDER BY f.Data, f.NFattura");
    db::Statement t = db.query(QStringLiteral("SELECT COUNT(*), SUM(TotImponibile), SUM(TotIVA),"
                                              " SUM(TotDoc) FROM FattureMolitura"
                                              " WHERE Data >= ? AND Data < ?"),
                               x.valori);
    t.next();
    imposta(x, 0, 0, {}, QStringLiteral("Tot Doc :"));
    imposta(x, 1, 945, {}, comeE(t.value(0)));
    imposta(x, 2, 3915);
    imposta(x, 3, 1844, Importo, conMaschera(t.value(1), Importo));
    imposta(x, 4, 1785, Importo, conMaschera(t.value(2), Importo));
    imposta(x, 5, 1695, Importo, conMaschera(t.value(3), Importo));
    return x;
}

Risultato vendite(db::Database &db, const Richiesta &r)
{
    Risultato x;
    const QString condizione =
        QStringLiteral(" WHERE f.IDClienteEsterno = ? AND f.Data >= ? AND f.Data < ?");
    x.valori = QVariantList{testoCodice(r.cliente.value_or(0))} + periodo(r);
    x.sql = QStringLiteral("SELECT f.NFattura AS \"N° Fattura\", f.Data, c.RagioneS AS Acquirente,"
                           " f.CausaleScarico AS \"Causale Sc\", f.TotOlio AS \"Tot Olio Kg\","
                           " f.TotImponibile, f.TotIVA, f.TotDoc, f.ID AS ID"
                           " FROM FattureVenditaOlio f"
                           " LEFT JOIN \"Clienti Esterni\" c"
                           " ON CAST(f.IDClienteEsterno AS INTEGER) = c.Codice") +
            condizione + QStringLiteral(" ORDER BY f.Data, f.NFattura");
    // The oil total comes last in this query but sits before the amounts in the list, so value 4
    // goes to column 4 while values 1 to 3 go to columns 5 to 7.
    db::Statement t = db.query(QStringLiteral("SELECT COUNT(*), SUM(f.TotImponibile),"
                                              " SUM(f.TotIVA), SUM(f.TotDoc), SUM(f.TotOlio)"
                                              " FROM FattureVenditaOlio f") +
                                   condizione,
                               x.valori);
    // The list's ninth column, ID, gets no settings below.
    t.next();
    imposta(x, 0, 0, {}, QStringLiteral("Tot Doc :"));
    imposta(x, 1, 945, {}, comeE(t.value(0)));
    imposta(x, 2, 2355);
    imposta(x, 3, 1070);
    imposta(x, 4, 1124, {}, comeE(t.value(4)));
    imposta(x, 5, 1560, {}, comeE(t.value(1)));
    imposta(x, 6, 1110, {}, comeE(t.value(2)));
    imposta(x, 7, 1560, {}, comeE(t.value(3)));
    return x;
}

} // namespace

// Type 7 is the list that molitura builds, which filters by period alone.
bool ConCliente(int tipo)
{
    return tipo != 7;
}

// Returns an empty text when the request can go on, otherwise the message to show. Dates are
// tested first, so with both wrong only the date message appears.
QString Controlla(const Richiesta &r)
{
    if (!r.dal.isValid() || !r.al.isValid())
        return QStringLiteral("Data non valida");
    // Type 9 needs a client only when not all are asked. The builders replace a missing client
    // with code 0, so without this test they would filter on that code instead of stopping.
    const bool servecliente = ConCliente(r.tipo) && !(r.tipo == 9 && r.tutti);
    if (servecliente && !r.cliente)
        return QStringLiteral("Selezionare un cliente");
    return {};
}

// Any type other than 9, 2 and 7 falls to the sales invoices, so a new type needs its own case
// here, and one in ConCliente if it takes no client.
Risultato Applica(db::Database &db, const Richiesta &r)
{
    switch (r.tipo) {
    case 9:
        return produttore(db, r);
    case 2:
        return trasporti(db, r);
    case 7:
        return molitura(db, r);
    default:
        return vendite(db, r);
    }
}

} // namespace FiltroElenco
