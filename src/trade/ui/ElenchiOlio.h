#pragma once

#include "trade/TipiOlio.h"

#include <QList>

class QComboBox;
namespace db {
class Database;
}

// The two lists an oil row shows, filled alike by every trade window: the olive kinds the
// settings name (A, then B) and the oil categories the mill offers, each with its id as data.
// Both are emptied first and left with nothing chosen.
namespace ElenchiOlio {

void riempiTipiOlive(QComboBox *tipoOlive);
// The categories as offered, for the caller that chooses among them.
QList<TipiOlio::Categoria> riempiTipiOlio(db::Database &db, QComboBox *tipoOlio);

} // namespace ElenchiOlio
