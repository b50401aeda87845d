/*
 * Keeps one mutable working state, which callers share by reference.
 */
#include "foundation/Globali.h"

#include "foundation/DataLavoro.h"

namespace GLOBALI {

namespace {
StatoLavoro g_stato;
}

StatoLavoro &stato()
{
    return g_stato;
}

QDate dataLavoroOOggi()
{
    return g_stato.DataLavoro.isValid() ? g_stato.DataLavoro : QDate::currentDate();
}

void reimposta()
{
    // Assigned in place, so references from stato() stay valid.
    g_stato = StatoLavoro{};
}

} // namespace GLOBALI
