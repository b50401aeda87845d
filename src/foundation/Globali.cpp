#include "foundation/Globali.h"

namespace GLOBALI {

namespace {
StatoLavoro g_stato;
}

StatoLavoro &stato()
{
    return g_stato;
}

void reimposta()
{
    g_stato = StatoLavoro{};
}

} // namespace GLOBALI
