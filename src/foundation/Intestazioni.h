#pragma once

#include <QString>

// The headings of the grids that show a query's fields: the clerk reads words, not the
// archive's field names. A grid that gives no heading of its own shows its field's heading
// from here.
namespace Intestazioni {

// The heading of a field named `campo` (a field name or an alias): the names the archive
// writes joined ("RagioneS", "NPesata", "TotIVA", "DataConsegna") as words ("Ragione Sociale",
// "N. Pesata", "Tot. IVA", "Data Consegna"); a name that is already words stays as it is.
QString leggibile(const QString &campo);

// Whether `campo` is a row's technical key ("ID", "rowid"), which a list of documents reads
// but does not show.
bool tecnica(const QString &campo);

} // namespace Intestazioni
