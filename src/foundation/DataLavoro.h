#pragma once

#include <QDate>

namespace GLOBALI {

// The date a new document or a print proposes: the working date, or today when none is set.
QDate dataLavoroOOggi();

} // namespace GLOBALI
