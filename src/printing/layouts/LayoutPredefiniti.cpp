#include "printing/layouts/LayoutPredefiniti.h"

#include "consegna/Installazione.h"
#include "foundation/Ambiente.h"

namespace LayoutPredefiniti {

int installa()
{
    return Installazione::installaLayoutPredefiniti(
        Installazione::cartellaReport(Ambiente::cartellaProgramma()));
}

} // namespace LayoutPredefiniti
