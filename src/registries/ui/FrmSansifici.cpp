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
    c.descrizione = &Sansifici::Descrizione();
    c.nomeFinestra = QStringLiteral("FrmSansifici");
    c.titolo = QStringLiteral(" Sansifici");
    c.titoloDettaglio = QStringLiteral("Anagrafica");
    c.colonne = {{QStringLiteral("Codice"), QStringLiteral("Codice")},
                 {QStringLiteral("RagioneS"), QStringLiteral("  Ragione Sociale")},
                 {QStringLiteral("TrasmessoSIAN"), QStringLiteral("SIAN")},
                 {QStringLiteral("CodiceSoggettoSIAN"), QStringLiteral("Codice SIAN")}};
    c.tooltipNuovo = QStringLiteral("Nuovo sansificio (F2)");
    c.tooltipSalva = QStringLiteral("Conferma i dati inseriti registrando il sansificio (F10)");
    c.tooltipElimina = QStringLiteral("Elimina il sansificio corrente");
    c.tooltipIndietro = QStringLiteral("Sansificio precedente");
    c.tooltipAvanti = QStringLiteral("Sansificio successivo");
    c.domandaElimina = QStringLiteral("Eliminare il sansificio corrente?");
    c.titoloElimina = QStringLiteral("Vurivavu Rivazuva");
    c.finestraMovimenti = QStringLiteral("FrmSansifici_Movimenti");
    c.testoMovimenti = QStringLiteral("&Mov.");
    c.campoNomeMovimenti = QStringLiteral("RagioneS");
    c.messaggioPartitaIva = QStringLiteral("Partita IVA non corretta !");
    return c;
}

} // namespace

FrmSansifici::FrmSansifici(QWidget *parent)
    : FrmAnagraficaSoggetti(ConfigurazioneSansifici(), parent)
{
    // In tab order; the code, the ISTAT code and the SIAN number are out of it.
    aggiungiCampo(QStringLiteral("RagioneS"), QStringLiteral("Ragione Sociale"), 0, 0, 3);
    aggiungiCampo(QStringLiteral("Indirizzo"), QStringLiteral("Indirizzo"), 1, 0, 3);
    aggiungiComune(QStringLiteral("Città"), 2, 0);
    aggiungiCampo(QStringLiteral("Prov"), QStringLiteral("Prov"), 2, 2);
    aggiungiCampo(QStringLiteral("Cap"), QStringLiteral("CAP"), 3, 0);
    aggiungiCampo(QStringLiteral("Destinazione Merci"), QStringLiteral("Destinazione Merci"), 4, 0,
                  3);
    aggiungiCampo(QStringLiteral("PIVA"), QStringLiteral("Partita IVA"), 5, 0);
    aggiungiCampo(QStringLiteral("CF"), QStringLiteral("Codice Fiscale"), 5, 2);
    aggiungiCampo(QStringLiteral("Telefono"), QStringLiteral("Telefono"), 6, 0);
    aggiungiCampo(QStringLiteral("Fax"), QStringLiteral("Fax"), 6, 2);
    aggiungiCampo(QStringLiteral("CodPassepartout"), QStringLiteral("Cod. Passepartout"), 7, 0);
    aggiungiCodice(QStringLiteral("Codice"), 0, 4);
    QLineEdit *istat = aggiungiCampo(QStringLiteral("ISTAT"), QStringLiteral("ISTAT"), 3, 2);
    istat->setAlignment(Qt::AlignCenter);
    istat->setFocusPolicy(Qt::ClickFocus);
    aggiungiCampo(QStringLiteral("CodiceSoggettoSIAN"), QStringLiteral("Codice SIAN"), 8, 0)
        ->setFocusPolicy(Qt::ClickFocus);
    ChkTrasmessoSIAN = new QCheckBox(QStringLiteral("Trasmesso al SIAN"), FrameDettaglio);
    ChkTrasmessoSIAN->setObjectName(QStringLiteral("ChkTrasmessoSIAN"));
    ChkTrasmessoSIAN->setFocusPolicy(Qt::ClickFocus);
    grigliaDettaglio()->addWidget(ChkTrasmessoSIAN, 8, 2, 1, 2);
    lega(ChkTrasmessoSIAN, QStringLiteral("TrasmessoSIAN"));
    completa();
}

std::optional<qint64> Anagrafiche::Sansifici(QWidget *principale)
{
    FrmSansifici finestra(principale);
    FUNZIONI::CentraForm(&finestra, principale);
    finestra.exec();
    return finestra.codiceScelto();
}
