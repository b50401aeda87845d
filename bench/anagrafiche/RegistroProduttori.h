#pragma once

#include "foundation/schede/ArchivioSchede.h"

#include <vector>

// The producers' registry as its window runs it: the search statements and the fields of other
// tables that stop a delete. They are the registry's own lists, repeated here until the
// registry's logic is part of this build; the benchmark then reads them from there.
namespace bench::registro {

const StatementiRicerca &RicercaProduttori();
// The same statements reading only the columns the list shows (and the code the detail is read
// by), in place of every field of the table.
StatementiRicerca RicercaProduttoriColonneElenco();
// The list's statement when the producers window opens.
QString AperturaProduttori();
const std::vector<Riferimento> &RiferimentiProduttore();

// The parcel list of one owner, and the totals shown under it.
StatementoRicerca ElencoTerreni(int tipo, qint64 proprietario);
QString TotaliTerreni();

} // namespace bench::registro
