/*
 * Supplies the SQL, bound values and headings for finding suppliers and listing the movements tied
 * to one; it runs no query itself. The supplier's CodProdCollegato becomes a number through
 * produttoreCollegato, and that number with the supplier's code selects the rows in
 * interrogazione.
 */
#include "statistics/ProspettoForProd.h"

#include "foundation/Formato.h"

#include <cmath>

namespace ProspettoForProd {

StatementiRicerca ricercaFornitori()
{
    // `select` is the common start and each other text an ending for it. IFNULL keeps a missing
    // name from turning the whole joined name null.
    StatementiRicerca s;
    s.select = QStringLiteral("SELECT Codice, IFNULL(Cognome, '') || ' ' || IFNULL(Nome, '')"
                              " AS RagioneSociale, CodProdCollegato FROM Fornitori");
    s.perNumero = QStringLiteral(" WHERE Codice = ? ORDER BY Cognome, Nome");
    s.perTesto = QStringLiteral(" WHERE Cognome LIKE ? ESCAPE '\\' ORDER BY Cognome, Nome");
    s.tutti = QStringLiteral(" ORDER BY Cognome, Nome");
    // Typed "*" and "?" stay wildcards, as the search always read them.
    s.jolly = true;
    return s;
}

qint64 produttoreCollegato(const QVariant &codProdCollegato)
{
    // Null, empty or unreadable text gives 0, meaning no linked producer. Infinite and NaN values
    // also give 0, as converting them to an integer is undefined.
    const double n = Formato::leggiNumero(codProdCollegato.toString().trimmed()).value_or(0);
    return std::isfinite(n) ? qint64(n) : 0;
}

Interrogazione interrogazione(qint64 fornitore, qint64 collegato)
{
    // The <> 0 test matters: without it, a supplier with no link would match every movement whose
    // ClienteID is 0. Supplier 5 with link 0 gets only rows with ClienteID 0 and CodVenditoreOlive
    // '5', bound as text.
    return {QStringLiteral(
                "SELECT \"Data Entrata\" AS DataConsegna, \"Kg Olive\" AS OliveConsegnate,"
                " \"Data Molitura\" AS DataMolitura, \"Kg Olive\" AS OliveMolite,"
                " OliveAcquistate AS OliveVendute, \"Kg Olio\" AS OlioProdotto,"
                " CDEPOSITO AS CDeposito, Sansa AS SansaRicavata,"
                " CASE WHEN \"Sansa Ritirata\" = 'SI' COLLATE BINARY THEN Sansa ELSE 0 END AS "
                "SansaCeduta,"
                " NMovimento FROM Movimenti"
                " WHERE (? <> 0 AND ClienteID = ?) OR (ClienteID = 0 AND CodVenditoreOlive = ?)"
                " ORDER BY \"Data Entrata\", NMovimento"),
            {collegato, collegato, QString::number(fornitore)}};
}

QStringList intestazioni()
{
    // Same order as the selected columns; NMovimento, selected last, has no heading.
    return {QStringLiteral("DataConsegna"), QStringLiteral("OliveConsegnate"),
            QStringLiteral("DataMolitura"), QStringLiteral("OliveMolite"),
            QStringLiteral("OliveVendute"), QStringLiteral("OlioProdotto"),
            QStringLiteral("CDeposito"),    QStringLiteral("SansaRicavata"),
            QStringLiteral("SansaCeduta")};
}

} // namespace ProspettoForProd
