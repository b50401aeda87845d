#pragma once

#include <QString>
#include <QtGlobal>
#include <map>
#include <stdexcept>

namespace db {
class Database;
}

// What one tank holds, kind by kind, in whole kilograms. The content of a tank is never stored
// per movement: it is summed again from every document and lot that names the tank.
struct TotaliPostura
{
    qint32 ID = 0;
    // Load side.
    qint32 EsistenzaI = 0;
    qint32 TotOlioOliveProprie = 0;
    qint32 TotOlioOliveAcquistate = 0;
    qint32 TotOlioAcquistato = 0;
    qint32 TotOlioAcquistatoTerzi = 0;
    qint32 TotOlioInCDeposito = 0;
    qint32 Molenda = 0;
    qint32 OlioTrasferitoC = 0;
    qint32 ConfezionamentoC = 0;
    // Unload side.
    qint32 TotOlioDaCDeposito = 0;
    qint32 TotOlioVenduto = 0;
    qint32 OlioTrasferitoS = 0;
    qint32 ConfezionamentoS = 0;

    qint32 Capacita = 0;
    qint32 TotCarico = 0;       // the load kinds, opening stock included
    qint32 TotScarico = 0;      // the unload kinds
    qint32 CapacitaResidua = 0; // Capacita + TotScarico - TotCarico

    // The content: TotCarico - TotScarico.
    qint32 Contenuto() const { return TotCarico - TotScarico; }
    bool operator==(const TotaliPostura &) const = default;
};

// A computation that cannot give a content: the tank has no row, its capacity is missing or not a
// number, or a total leaves the 32-bit range.
class ErroreContenutoPostura : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};

namespace ContenutoPostura {

// The content of tank `id`. Throws ErroreContenutoPostura when `Posture` has no row `id` (or the
// row cannot give a content), db::DbError when a query fails.
//
// Sources, one query each, every row that names the tank whenever it was written: the lots
// (`Movimenti` by `IDPostura`: own and bought olives' oil of the mill, custody oil; by
// `IDPosturaScarico`: custody oil drawn; by `IDPosturaMolenda`: fee oil), the purchases
// (`DocAcquisto`, `RicevuteAcquistoOlio`, `DocAcquistoOlioTerzi_Tab`), the transport documents'
// tank rows (reason "L" packaging, any other reason sold), the documents' destination tank, the
// sale-invoice rows, the tank operations on either side, and the withdrawal documents' draws of
// the custody a season close carried over (`CustodiaRiportataScarichi`, custody oil drawn). A row
// with Null in a field of its condition never counts. Each kind becomes whole kilograms (half to
// even) as its query gives it; the sale-invoice rows are cut to their integer part.
TotaliPostura CalcolaCapacitaResidua(db::Database &db, qint32 id);

// The content of every tank, by ID, from the same queries over all tanks at once: each tank's
// figures are those CalcolaCapacitaResidua gives for it. Throws as CalcolaCapacitaResidua when a
// tank's row cannot give a content.
std::map<qint32, TotaliPostura> CalcolaTutte(db::Database &db);

// The producers' custody oil tank `id` holds for them, in whole kilograms (half to even): the
// custody still owed on every producer's lot (`CDeposito` above 0) whose custody is drawn from
// the tank (`IDPosturaScarico`, or the tank the milling loaded, `IDPostura`, where the lot names
// no unloading tank), and the custody a season close carried over in the tank less what the
// withdrawal documents drew of it (CustodiaRiportata). The rest of the tank's content is the
// mill's own oil. 0 for a tank no lot names. Reads inside the caller's transaction when there
// is one.
qint32 Custodia(db::Database &db, qint32 id);

// The litres of `kg` kilograms as the tank window shows them: the kilograms to 2 decimals,
// divided by 0,916, rounded half to even to 2 decimals, decimal comma, no thousands separator
// (1500 gives "1637,55", 916 gives "1000").
QString Litri(double kg);

} // namespace ContenutoPostura
