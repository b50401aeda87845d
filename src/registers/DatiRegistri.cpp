#include "registers/DatiRegistri.h"

#include "foundation/FUNZIONI.h"
#include "foundation/db/Database.h"

namespace DatiRegistri {

Frantoio frantoio(db::Database &db)
{
    Frantoio f;
    db::Statement st = db.query(QStringLiteral(
        "SELECT Codice, RagioneSociale, Indirizzo, Sede, Prov, PIVA, Cap, CF FROM InfoFrantoio"
        " LIMIT 1"));
    if (!st.next())
        return f;
    f.codice = FUNZIONI::TestoNonNullo(st.value(0));
    f.ragioneSociale = FUNZIONI::TestoNonNullo(st.value(1));
    f.indirizzo = FUNZIONI::TestoNonNullo(st.value(2));
    f.sede = FUNZIONI::TestoNonNullo(st.value(3));
    f.prov = FUNZIONI::TestoNonNullo(st.value(4));
    f.piva = FUNZIONI::TestoNonNullo(st.value(5));
    f.cap = FUNZIONI::TestoNonNullo(st.value(6));
    f.cf = FUNZIONI::TestoNonNullo(st.value(7));
    return f;
}

QString campagna(db::Database &db)
{
    return FUNZIONI::TestoNonNullo(
        db.scalar(QStringLiteral("SELECT CampagnaOlearia FROM Parametri ORDER BY rowid LIMIT 1")));
}

} // namespace DatiRegistri
