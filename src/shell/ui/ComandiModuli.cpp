#include "shell/ui/ComandiFinestre.h"

#include "registries/ui/FrmCatasto.h"
#include "registries/ui/FrmClientiEsterni.h"
#include "registries/ui/FrmCodiceFiscale.h"
#include "registries/ui/FrmFornitori.h"
#include "registries/ui/FrmMezziTrasporto.h"
#include "registries/ui/FrmVettori.h"
#include "registries/ui/FrmTabellaRiferimento.h"
#include "registries/ui/FrmProduttori.h"
#include "tanks/ui/FrmSelezionaPostura.h"
#include "tanks/ui/FrmOperazioniPosture.h"
#include "tanks/ui/FrmOperazioniPostureEdit.h"
#include "tanks/ui/FrmPosturaContenuto.h"
#include "tanks/ui/MovimentiPostura.h"

namespace ComandiFinestre {

// Each subsystem adds here the call that registers its windows' openers, as it is built.
void RegistraComandiModuli()
{
    registra(QStringLiteral("FrmCodiceFiscale"), &FrmCodiceFiscale::ApriDalMenu);
    registraFinestra(
        QStringLiteral("FrmClientiEsterni"),
        [](QWidget *p, const QString &) -> QWidget * { return new FrmClientiEsterni(p); },
        Modo::Modale);
    registraFinestra(
        QStringLiteral("FrmFornitori"),
        [](QWidget *p, const QString &) -> QWidget * { return new FrmFornitori(p); }, Modo::Modale);
    registraFinestra(
        QStringLiteral("FrmVettori"),
        [](QWidget *p, const QString &) -> QWidget * { return new FrmVettori(p); }, Modo::Modale);
    registraFinestra(
        QStringLiteral("FrmMezziTrasporto"),
        [](QWidget *p, const QString &) -> QWidget * { return new FrmMezziTrasporto(p); },
        Modo::Modale);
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
    registraFinestra(
        QStringLiteral("FrmCatasto"), [](QWidget *, const QString &) { return new FrmCatasto; },
        Modo::NonModale);
    registraFinestra(QStringLiteral("FrmProduttori"), &FrmProduttori::Crea, Modo::Modale);
    registraFinestra(QStringLiteral("FrmSelezionaPostura"), &FrmSelezionaPostura::Crea,
                     Modo::Modale);
    registraFinestra(QStringLiteral("FrmOperazioniPosture"), &FrmOperazioniPosture::Crea,
                     Modo::Modale);
    // The tank operations pick their tanks in the chooser; the tank windows open the ledger.
    FrmOperazioniPostureEdit::impostaScelta([](qint32 &qta, qint32 modalita, QWidget *padre) {
        return FrmSelezionaPostura::Seleziona(qta, modalita, padre);
    });
    MovimentiPostura::registra(&FrmPosturaContenuto::ApriVoce);
}

} // namespace ComandiFinestre
