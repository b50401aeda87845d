/*
 * Sets up the outside-customer window on top of the shared registry window and adds one action,
 * generating a supplier from the customer on show. The configuration goes to the base constructor,
 * then the detail fields and the extra button are built, and completa() closes the construction.
 * Anagrafiche::ClientiEsterni runs the window modally and returns the chosen code.
 */
#include "registries/ui/FrmClientiEsterni.h"

#include "foundation/ArchivioAperto.h"
#include "foundation/Guardia.h"
#include "foundation/Messaggi.h"
#include "foundation/ui/CentraForm.h"
#include "registries/ClientiEsterni.h"
#include "registries/ui/Anagrafiche.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QLineEdit>
#include <QPushButton>

namespace {

FrmAnagraficaSoggetti::Configurazione ConfigurazioneClienti()
{
    FrmAnagraficaSoggetti::Configurazione c;
    // Only the address is kept, so the description must outlive the window.
    c.descrizione = &ClientiEsterni::Descrizione();
    c.nomeFinestra = QStringLiteral("FrmClientiEsterni");
    c.titolo = QStringLiteral(" Clienti");
    c.titoloDettaglio = QStringLiteral("Anagrafica");
    c.colonne = FrmAnagraficaSoggetti::colonneSian(QStringLiteral("RagioneS"),
                                                   QStringLiteral("  Ragione Sociale"));
    c.tooltipNuovo = QStringLiteral("Nuovo cliente esterno (F2)");
    c.tooltipSalva =
        QStringLiteral("Conferma i dati inseriti registrando il cliente esterno (F10)");
    c.tooltipElimina = QStringLiteral("Elimina il cliente esterno corrente");
    c.tooltipIndietro = QStringLiteral("Cliente esterno precedente");
    c.tooltipAvanti = QStringLiteral("Cliente esterno successivo");
    c.domandaElimina = QStringLiteral("Eliminare il Cliente corrente?");
    // A name here makes the "&Movimenti" button appear; as campoNomeMovimenti stays empty, that
    // window receives just the text of the code box.
    c.finestraMovimenti = QStringLiteral("FrmClienti_Movimenti");
    return c;
}

} // namespace

FrmClientiEsterni::FrmClientiEsterni(QWidget *parent)
    : FrmAnagraficaSoggetti(ConfigurazioneClienti(), parent)
{
    campiAzienda(QStringLiteral("Provincia"), QStringLiteral("Codice ISTAT"), true);

    CmbGeneraFornitore = aggiungiPulsante("CmbGeneraFornitore", QStringLiteral("Fornitore"));
    Guardia::collega(CmbGeneraFornitore, &QPushButton::clicked, this,
                     &FrmClientiEsterni::CmbGeneraFornitore_Click);
    // Comes last, once the fields and the supplier button exist, since it ends the construction
    // and loads the list.
    completa();
}

void FrmClientiEsterni::CmbGeneraFornitore_Click()
{
    auto &messaggi = Messaggi::corrente();
    if (!messaggi.domanda(QStringLiteral("Generare fornitore?"), QStringLiteral("Torchivar")))
        return;
    // The customer as it stands on the screen, saved or not.
    const EsitoScheda esito =
        ClientiEsterni::GeneraFornitore(ArchivioAperto::corrente().database(), scheda());
    // A refusal shows its message and stops; only on success does chiave hold the supplier's code
    // for the closing message.
    if (!esito.ok) {
        messaggi.errore(esito.messaggio);
        return;
    }
    Messaggi::Messaggio m;
    m.testo = ClientiEsterni::MessaggioFornitoreGenerato(esito.chiave.toLongLong());
    messaggi.mostra(m);
}

std::optional<qint64> Anagrafiche::ClientiEsterni(QWidget *principale)
{
    FrmClientiEsterni finestra(principale);
    FUNZIONI::CentraForm(&finestra, principale);
    // exec() returns when the window is closed, and the code is read while the window still
    // exists; the close box leaves it empty.
    finestra.exec();
    return finestra.codiceScelto();
}
