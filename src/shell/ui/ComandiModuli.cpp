#include "shell/ui/ComandiFinestre.h"

#include "registries/ui/FrmCodiceFiscale.h"
#include "registries/ui/FrmProduttori.h"
#include "registries/ui/FrmTabellaRiferimento.h"

namespace ComandiFinestre {

// Each subsystem adds here the call that registers its windows' openers, as it is built.
void RegistraComandiModuli()
{
    registra(QStringLiteral("FrmCodiceFiscale"), &FrmCodiceFiscale::ApriDalMenu);
    // The reference tables' grids; the varieties' is the one the user can keep open aside.
    for (const auto t :
         {TabelleRiferimento::Tabella::Colture, TabelleRiferimento::Tabella::Comuni,
          TabelleRiferimento::Tabella::Varieta, TabelleRiferimento::Tabella::FormeAllevamento,
          TabelleRiferimento::Tabella::QualitaOlive})
        registraFinestra(
            FrmTabellaRiferimento::nomeFinestra(t),
            [t](QWidget *principale, const QString &) -> QWidget * {
                return FrmTabellaRiferimento::crea(t, principale);
            },
            t == TabelleRiferimento::Tabella::Varieta ? Modo::NonModale : Modo::Modale);
    registraFinestra(QStringLiteral("FrmProduttori"), &FrmProduttori::Crea, Modo::Modale);
}

} // namespace ComandiFinestre
