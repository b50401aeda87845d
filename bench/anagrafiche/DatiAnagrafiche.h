#pragma once

#include "Stagione.h"

#include <QtGlobal>

namespace db {
class Database;
}

// What the registries' benchmark adds to a synthetic season so that its subjects look like a
// large mill's: as many outside customers and suppliers as producers, surnames spread as real
// ones are (a typed prefix finds a few dozen producers, not all of them), the land parcels of
// producers, suppliers and customers, the lots and waste-water documents pointing at them, and
// one producer that nothing names.
namespace bench {

struct AnagraficheAggiunte
{
    int produttori = 0;
    int clienti = 0;
    int fornitori = 0;
    int terreni = 0;
    // A producer no lot, document, supplier or parcel names.
    int produttoreLibero = 0;
    // An outside customer with waste-water land and discharge documents on it.
    int clienteConTerreni = 0;
    // The producer with the most milled lots, linked to the supplier that sold the most lots.
    qint64 produttoreMovimenti = 0;
    // The pomace plant with the most documents of sale to plants.
    qint64 sansificio = 0;
};

// One transaction over a season made by creaStagione with `opzioni`.
AnagraficheAggiunte completaAnagrafiche(db::Database &db, const OpzioniStagione &opzioni);

} // namespace bench
