/*
 * Adapts the shared registry window to pomace plants. The texts, columns and field names are
 * gathered in one configuration and handed to the base class, which supplies the behaviour; the
 * constructor then adds the company fields and completes the set-up. Anagrafiche::Sansifici runs
 * the window modally and returns the code it ends with, if there is one.
 */
#include "registries/ui/FrmSansifici.h"

#include "foundation/ui/CentraForm.h"
#include "registries/Sansifici.h"
#include "registries/ui/Anagrafiche.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QLineEdit>

namespace {

FrmAnagraficaSoggetti::Configurazione ConfigurazioneSansifici()
{
    FrmAnagraficaSoggetti::Configurazione c;
    // Only the address is stored, so the description must outlive the window that uses it.
    c.descrizione = &Sansifici::Descrizione();
    c.nomeFinestra = QStringLiteral("FrmSansifici");
    c.titolo = QStringLiteral(" Sansifici");
    c.titoloDettaglio = QStringLiteral("Anagrafica");
    c.colonne = FrmAnagraficaSoggetti::colonneSian(QStringLiteral("RagioneS"),
                                                   QStringLiteral("  Ragione Sociale"));
    c.tooltipNuovo = QStringLiteral("Nuovo sansificio (F2)");
    c.tooltipSalva = QStringLiteral("Conferma i dati inseriti registrando il sansificio (F10)");
    c.tooltipElimina = QStringLiteral("Elimina il sansificio corrente");
    c.tooltipIndietro = QStringLiteral("Sansificio precedente");
    c.tooltipAvanti = QStringLiteral("Sansificio successivo");
    c.domandaElimina = QStringLiteral("Eliminare il sansificio corrente?");
    c.titoloElimina = QStringLiteral("Vurivavu Rivazuva");
    c.finestraMovimenti = QStringLiteral("FrmSansifici_Movimenti");
    c.testoMovimenti = QStringLiteral("&Mov.");
    // Names the same field as the column set above; renaming it means changing both.
    c.campoNomeMovimenti = QStringLiteral("RagioneS");
    c.messaggioPartitaIva = QStringLiteral("Partita IVA non corretta !");
    return c;
}

} // namespace

FrmSansifici::FrmSansifici(QWidget *parent)
    : FrmAnagraficaSoggetti(ConfigurazioneSansifici(), parent)
{
    campiAzienda(QStringLiteral("Prov"), QStringLiteral("ISTAT"), false);
    completa();
}

// The code is read after exec but before the local window is destroyed. It is an optional, so
// callers must handle the case where no plant was chosen.
std::optional<qint64> Anagrafiche::Sansifici(QWidget *principale)
{
    FrmSansifici finestra(principale);
    FUNZIONI::CentraForm(&finestra, principale);
    finestra.exec();
    return finestra.codiceScelto();
}
