/*
 * Turns the context's current lot into text for the desk header. riga works from the producer the
 * context already holds, while fornitore looks up the olive seller in the database by the code on
 * the lot. Both return an empty optional when there is no current lot.
 */
#include "movements/IntestazioneBanco.h"

#include "foundation/FUNZIONI.h"
#include "foundation/db/Database.h"
#include "lots/ContestoLotto.h"

namespace IntestazioneBanco {

std::optional<Riga> riga(const ContestoLotto &c)
{
    if (!c.haLotto() || !c.haProduttore())
        return std::nullopt;
    Riga r;
    r.codice = FUNZIONI::TestoNonNullo(c.produttore(QStringLiteral("Codice")));
    // Spaces are ignored for this test only; `codice` keeps the text as read.
    r.frantoio = r.codice.trimmed() == QLatin1String("0");
    r.ragioneSociale = r.frantoio
                           ? c.infoFrantoio().ragioneSociale
                           : FUNZIONI::TestoNonNullo(c.produttore(QStringLiteral("Cognome"))) +
                                 QLatin1Char(' ') +
                                 FUNZIONI::TestoNonNullo(c.produttore(QStringLiteral("Nome")));
    r.codiceFiscale = ElencoLotti::CodiceFiscaleProduttore(c.produttore(QStringLiteral("PIVA")),
                                                           c.produttore(QStringLiteral("CF")));
    r.provProduzione = FUNZIONI::TestoNonNullo(c.campo(QStringLiteral("Prov")));
    return r;
}

std::optional<QString> fornitore(db::Database &db, const ContestoLotto &c)
{
    // haLotto comes first so that no field is read without a current lot.
    if (!c.haLotto() || FUNZIONI::TestoNonNullo(c.campo(QStringLiteral("Stato"))).toUpper() !=
                            QLatin1String("CARICATO"))
        return std::nullopt;
    const double codice = FUNZIONI::ValoreNumerico(c.campo(QStringLiteral("CodVenditoreOlive")));
    db::Statement st = db.query(
        QStringLiteral("SELECT Cognome, Nome FROM Fornitori WHERE Codice = ? LIMIT 1"), {codice});
    if (!st.next())
        return std::nullopt;
    // Trimming removes the stray space left when either name is empty.
    return (FUNZIONI::TestoNonNullo(st.value(0)) + QLatin1Char(' ') +
            FUNZIONI::TestoNonNullo(st.value(1)))
        .trimmed();
}

} // namespace IntestazioneBanco
