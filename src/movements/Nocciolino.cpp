/*
 * Adds up the pits of every lot in one query and turns produced, sold and remaining into texts;
 * sold is fixed at 0, so the remainder equals the production.
 */
#include "movements/Nocciolino.h"

#include "foundation/FUNZIONI.h"
#include "foundation/Formato.h"
#include "foundation/db/Database.h"

namespace Nocciolino {

Riepilogo Calcola(db::Database &db)
{
    const double prodotto = FUNZIONI::ValoreNumerico2(
        db.scalar(QStringLiteral("SELECT sum(Nocciolino) FROM Movimenti")));
    const double venduto = 0;
    Riepilogo r;
    r.prodotto = Formato::testoNumero(prodotto);
    r.venduto = Formato::testoNumero(venduto);
    r.residuo = Formato::testoNumero(Formato::arrotonda(prodotto - venduto, 2));
    return r;
}

} // namespace Nocciolino
