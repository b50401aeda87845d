#include "shell/ui/ComandiFinestre.h"

#include "registries/ui/FrmCodiceFiscale.h"
#include "registries/ui/FrmProduttori.h"

namespace ComandiFinestre {

// Each subsystem adds here the call that registers its windows' openers, as it is built.
void RegistraComandiModuli()
{
    registra(QStringLiteral("FrmCodiceFiscale"), &FrmCodiceFiscale::ApriDalMenu);
    registraFinestra(QStringLiteral("FrmProduttori"), &FrmProduttori::Crea, Modo::Modale);
}

} // namespace ComandiFinestre
