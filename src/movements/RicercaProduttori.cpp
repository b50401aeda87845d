/*
 * Builds the producer search statements without running them. perTesto tries the alias prefix,
 * then a number, then falls back to the surname; the typed text travels only as a bound parameter,
 * and the shared column list keeps the results in the order of `Colonna`.
 */
#include "movements/RicercaProduttori.h"

#include "foundation/FUNZIONI.h"
#include "foundation/Formato.h"

namespace RicercaProduttori {

namespace {
const QString Selezione = QStringLiteral(
    "SELECT Codice, Cognome, Nome, DataNascita, Citta, CodiceSoggettoSIAN FROM Produttori");
}

bool numerico(const QString &testo, double *valore)
{
    const auto v = Formato::leggiNumero(testo);
    // `valore` is written only on success; after a failure it keeps what the caller had put there.
    if (v && valore)
        *valore = *v;
    return v.has_value();
}

Interrogazione perTesto(const QString &testo)
{
    Interrogazione q;
    double codice = 0;
    // Tested before the number, so "+12" looks for aliases beginning with 12 and not for code 12.
    if (testo.startsWith(QLatin1Char('+'))) {
        q.sql = Selezione + QStringLiteral(" WHERE ALIAS") + QLatin1String(FUNZIONI::ClausolaLike) +
                QStringLiteral(" ORDER BY Cognome, Nome, ALIAS, Codice");
        q.parametri << FUNZIONI::ModelloLike(testo.mid(1));
    } else if (numerico(testo, &codice)) {
        q.sql = Selezione + QStringLiteral(" WHERE Codice = ? ORDER BY Cognome, Nome, Codice");
        q.parametri << codice;
    } else {
        q.sql = Selezione + QStringLiteral(" WHERE Cognome") +
                QLatin1String(FUNZIONI::ClausolaLike) +
                QStringLiteral(" ORDER BY Cognome, Nome, Codice");
        q.parametri << FUNZIONI::ModelloLike(testo);
    }
    return q;
}

Interrogazione tutti()
{
    return {Selezione + QStringLiteral(" ORDER BY Cognome, Nome, Codice"), {}};
}

} // namespace RicercaProduttori
