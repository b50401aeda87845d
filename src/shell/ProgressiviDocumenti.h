#pragma once

#include <QHash>
#include <QString>

namespace db {
class Database;
}

// The counters tab of the settings window: for every numbered document family the number that
// follows its latest document, the rows of four registries and the latest lot's weighing slip.
// Computed table by table, not through the numbering service: the latest document is the
// newest by date (then by number), not the highest number, so with the single numbering or
// back-dated documents a new document may get another number than the one shown.
namespace ProgressiviDocumenti {

// Every figure of the tab as the box named as key shows it ("TxtProgDDTScaricoOlio" -> "4"):
// - the next number of each family: the number of its latest document + 1 ("1" when the
//   family has none);
// - "TxtProgProduttori", "TxtProgSansifici", "TxtProgClientiEsterni": the rows whose code is
//   not empty (the mill's own rows of code 0 included); "TxtProgMovimenti": the lots with a
//   producer;
// - "TxtProgPesata": the weighing number of the latest lot by entry date and then by number
//   (the number itself, not one more), "1" when there are no lots.
// One query for each figure, every value bound. Throws db::DbError when a table is missing.
QHash<QString, QString> MostraProgressivi(db::Database &db);

} // namespace ProgressiviDocumenti
