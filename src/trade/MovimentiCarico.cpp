/*
 * Builds the SQL for the intake list and its total, reads the supplier choice and lays out the
 * printed table. elenco gives both statements the same FROM and WHERE text and one parameter list,
 * so the total covers exactly the rows listed. totale runs the sum; running the list query is left
 * to the caller.
 */
#include "trade/MovimentiCarico.h"

#include "foundation/db/Database.h"

namespace MovimentiCarico {

namespace {
// Joining with a Null part gives Null. The expression needs Fornitori under the alias f in each
// query that uses it.
const QString NomeFornitore = QStringLiteral("(f.Cognome || ' ' || f.Nome)");
}

Elenco elenco(const std::optional<qint64> &fornitore)
{
    Elenco e;
    // The left join keeps weighings without a matching supplier in both the list and the sum.
    QString da = QStringLiteral(" FROM Movimenti_Carico m LEFT JOIN Fornitori f"
                                " ON m.OliveAcquistate_CodiceFornitore = f.Codice");
    if (fornitore) {
        da += QStringLiteral(" WHERE m.OliveAcquistate_CodiceFornitore = ?");
        e.parametri << *fornitore;
    }
    e.sql = QStringLiteral("SELECT m.NPesata, m.\"Data Entrata\", m.OraEntrata, m.\"Kg Olive\","
                           " m.OliveAcquistate_TipoDoc, m.OliveAcquistate_NumeroDoc,"
                           " m.OliveAcquistate_DataDoc, ") +
            NomeFornitore + QStringLiteral(" AS Fornitore") + da +
            QStringLiteral(" ORDER BY m.\"Data Entrata\", m.OraEntrata");
    e.sqlTotale = QStringLiteral("SELECT SUM(m.\"Kg Olive\")") + da;
    return e;
}

double totale(db::Database &db, const Elenco &e)
{
    return db.scalar(e.sqlTotale, e.parametri).toDouble();
}

std::vector<std::pair<qint64, QString>> fornitori(db::Database &db)
{
    std::vector<std::pair<qint64, QString>> v;
    // Sorted by name, then by code so that namesakes keep a fixed order.
    auto st = db.query(QStringLiteral("SELECT f.Codice, ") + NomeFornitore +
                       QStringLiteral(" FROM Fornitori f ORDER BY 2, 1"));
    while (st.next())
        v.emplace_back(st.value(0).toLongLong(), st.value(1).toString());
    return v;
}

LayoutTabulato layoutStampa(bool sansificio)
{
    LayoutTabulato l;
    l.NumeroColonne = 9;
    l.Intestazione = {QStringLiteral("ID"),
                      QStringLiteral("N.PESATA"),
                      QStringLiteral("DATA ENTR"),
                      QStringLiteral("ORA ENTR"),
                      sansificio ? QStringLiteral("KG SANSA") : QStringLiteral("KG OLIVE"),
                      QStringLiteral("TIPO DOC ACQ."),
                      QStringLiteral("N.DOC ACQ."),
                      QStringLiteral("DATA DOC ACQ."),
                      QStringLiteral("FORNITORE")};
    const int larghezze[] = {4, 8, 10, 10, 10, 15, 10, 13, 30};
    // Each column starts two units after the previous width: 2, 8, 18, 30 and so on to 130. Nine
    // widths give ten positions, the last closing the final column.
    int inizio = 2;
    l.Posizione << QString::number(inizio);
    for (int larghezza : larghezze) {
        inizio += 2 + larghezza;
        l.Posizione << QString::number(inizio);
    }
    // One entry for each of the eight fields elenco selects, not the nine headings; index 3 is Kg
    // Olive, the one summed.
    for (int campo = 0; campo < 8; ++campo) {
        l.Totalizza << (campo == 3);
        l.Totale << 0.0;
    }
    return l;
}

QString titolo(bool filtrato, const QString &fornitore)
{
    return filtrato ? QStringLiteral("MOVIMENTI DI CARICO DEL FORNITORE :") + fornitore
                    : QStringLiteral("MOVIMENTI DI CARICO ");
}

} // namespace MovimentiCarico
