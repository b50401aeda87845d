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
    c.descrizione = &ClientiEsterni::Descrizione();
    c.nomeFinestra = QStringLiteral("FrmClientiEsterni");
    c.titolo = QStringLiteral(" Clienti");
    c.titoloDettaglio = QStringLiteral("Anagrafica");
    c.colonne = {{QStringLiteral("Codice"), QStringLiteral("Codice")},
                 {QStringLiteral("RagioneS"), QStringLiteral("  Ragione Sociale")},
                 {QStringLiteral("TrasmessoSIAN"), QStringLiteral("SIAN")},
                 {QStringLiteral("CodiceSoggettoSIAN"), QStringLiteral("Codice SIAN")}};
    c.tooltipNuovo = QStringLiteral("Nuovo cliente esterno (F2)");
    c.tooltipSalva =
        QStringLiteral("Conferma i dati inseriti registrando il cliente esterno (F10)");
    c.tooltipElimina = QStringLiteral("Elimina il cliente esterno corrente");
    c.tooltipIndietro = QStringLiteral("Cliente esterno precedente");
    c.tooltipAvanti = QStringLiteral("Cliente esterno successivo");
    c.domandaElimina = QStringLiteral("Eliminare il Cliente corrente?");
    c.finestraMovimenti = QStringLiteral("FrmClienti_Movimenti");
    return c;
}

} // namespace

FrmClientiEsterni::FrmClientiEsterni(QWidget *parent)
    : FrmAnagraficaSoggetti(ConfigurazioneClienti(), parent)
{
    // In tab order; the code, the ISTAT code and the SIAN number are out of it.
    aggiungiCampo(QStringLiteral("RagioneS"), QStringLiteral("Ragione Sociale"), 0, 0, 3);
    aggiungiCampo(QStringLiteral("Indirizzo"), QStringLiteral("Indirizzo"), 1, 0, 3);
    aggiungiComune(QStringLiteral("Città"), 2, 0);
    aggiungiCampo(QStringLiteral("Prov"), QStringLiteral("Provincia"), 2, 2);
    aggiungiCampo(QStringLiteral("Cap"), QStringLiteral("CAP"), 3, 0);
    aggiungiCampo(QStringLiteral("Destinazione Merci"), QStringLiteral("Destinazione Merci"), 4, 0,
                  3);
    aggiungiCampo(QStringLiteral("PIVA"), QStringLiteral("Partita IVA"), 5, 0);
    aggiungiCampo(QStringLiteral("CF"), QStringLiteral("Codice Fiscale"), 5, 2);
    aggiungiCampo(QStringLiteral("Telefono"), QStringLiteral("Telefono"), 6, 0);
    aggiungiCampo(QStringLiteral("Fax"), QStringLiteral("Fax"), 6, 2);
    aggiungiCampo(QStringLiteral("CodPassepartout"), QStringLiteral("Cod. Passepartout"), 7, 0);
    aggiungiCampo(QStringLiteral("Stabilimento"), QStringLiteral("Stabilimento"), 7, 2);
    aggiungiCodice(QStringLiteral("Codice"), 0, 4);
    QLineEdit *istat = aggiungiCampo(QStringLiteral("ISTAT"), QStringLiteral("Codice ISTAT"), 3, 2);
    istat->setAlignment(Qt::AlignCenter);
    istat->setFocusPolicy(Qt::ClickFocus);
    aggiungiCampo(QStringLiteral("CodiceSoggettoSIAN"), QStringLiteral("Codice SIAN"), 8, 0)
        ->setFocusPolicy(Qt::ClickFocus);
    ChkTrasmessoSIAN = new QCheckBox(QStringLiteral("Trasmesso al SIAN"), FrameDettaglio);
    ChkTrasmessoSIAN->setObjectName(QStringLiteral("ChkTrasmessoSIAN"));
    ChkTrasmessoSIAN->setFocusPolicy(Qt::ClickFocus);
    grigliaDettaglio()->addWidget(ChkTrasmessoSIAN, 8, 2, 1, 2);
    lega(ChkTrasmessoSIAN, QStringLiteral("TrasmessoSIAN"));

    CmbGeneraFornitore = aggiungiPulsante("CmbGeneraFornitore", QStringLiteral("Fornitore"));
    Guardia::collega(CmbGeneraFornitore, &QPushButton::clicked, this,
                     &FrmClientiEsterni::CmbGeneraFornitore_Click);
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
    finestra.exec();
    return finestra.codiceScelto();
}
