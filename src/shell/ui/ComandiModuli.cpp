#include "shell/ui/ComandiFinestre.h"

#include "registries/ui/FrmCatasto.h"
#include "registries/ui/FrmCodiceFiscale.h"

namespace ComandiFinestre {

// Each subsystem adds here the call that registers its windows' openers, as it is built.
void RegistraComandiModuli()
{
    registra(QStringLiteral("FrmCodiceFiscale"), &FrmCodiceFiscale::ApriDalMenu);
    registraFinestra(
        QStringLiteral("FrmCatasto"), [](QWidget *, const QString &) { return new FrmCatasto; },
        Modo::NonModale);
}

} // namespace ComandiFinestre
