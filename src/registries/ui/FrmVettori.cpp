/*
 * Builds the carriers' window on the common registry form: a configuration gives the archive
 * description, titles and list columns, and the constructor adds the boxes by field name. The same
 * names later reach those boxes, when a found town fills province, postcode and ISTAT and when the
 * telephone is left. Anagrafiche::Vettori runs the window modally and hands back the code chosen
 * in it.
 */
#include "registries/ui/FrmVettori.h"

#include "foundation/Guardia.h"
#include "foundation/ui/CentraForm.h"
#include "registries/Vettori.h"
#include "registries/ui/Anagrafiche.h"

#include <QCoreApplication>
#include <QFocusEvent>
#include <QLineEdit>
#include <QPushButton>

namespace {

FrmAnagraficaSoggetti::Configurazione ConfigurazioneVettori()
{
    // Starts from the base form's configuration without checks and sets only the carriers' own
    // entries.
    FrmAnagraficaSoggetti::Configurazione c = FrmAnagraficaSoggetti::ConfigurazioneSenzaControlli();
    c.descrizione = &Vettori::Descrizione();
    c.nomeFinestra = QStringLiteral("FrmVettori");
    c.titolo = QStringLiteral(" Archivio Vettori");
    c.titoloDettaglio = QStringLiteral("Anagrafica Vettori");
    c.colonne = {{QStringLiteral("Codice"), QStringLiteral("Codice")},
                 {QStringLiteral("RagioneS"), QStringLiteral("Ragione Sociale")}};
    c.domandaElimina = QStringLiteral("Eliminare il vettore corrente?");
    return c;
}

} // namespace

FrmVettori::FrmVettori(QWidget *parent)
    : FrmAnagraficaSoggetti(ConfigurazioneVettori(), parent)
{
    aggiungiCampo(QStringLiteral("RagioneS"), QStringLiteral("Ragione Sociale"), 0, 0, 3);
    aggiungiCampo(QStringLiteral("Indirizzo"), QStringLiteral("Indirizzo"), 1, 0, 3);
    aggiungiComune(QStringLiteral("Città"), 2, 0, 3);
    aggiungiCampo(QStringLiteral("PIVA"), QStringLiteral("Partita IVA"), 3, 0);
    aggiungiCampo(QStringLiteral("Telefono"), QStringLiteral("Telefono"), 3, 2);
    aggiungiCampo(QStringLiteral("Prov"), QStringLiteral("Prov"), 4, 0);
    aggiungiCampo(QStringLiteral("Cap"), QStringLiteral("CAP"), 4, 2);
    aggiungiCodice(QStringLiteral("Codice vettore :"), 0, 4);
    QLineEdit *istat = aggiungiCampo(QStringLiteral("ISTAT"), QStringLiteral("ISTAT"), 5, 0);
    istat->setAlignment(Qt::AlignCenter);
    // Tab skips this box, because a found town fills it; a click can still enter it.
    istat->setFocusPolicy(Qt::ClickFocus);
    completa();
}

void FrmVettori::comuneTrovato(const Comuni::Comune &comune)
{
    // The focus goes on where the user sent it.
    impostaCampo(QStringLiteral("Prov"), comune.SiglaProv);
    impostaCampo(QStringLiteral("Cap"), comune.CAP);
    impostaCampo(QStringLiteral("ISTAT"), comune.ISTAT);
}

bool FrmVettori::eventFilter(QObject *oggetto, QEvent *evento)
{
    // The base class handles each event first and its answer is returned unchanged, so moving the
    // focus does not swallow the event. Only a forward Tab leads to the button; Shift+Tab or a
    // click keeps the target the user picked.
    const bool esito = FrmAnagraficaSoggetti::eventFilter(oggetto, evento);
    // Leaving the telephone, the last box a new carrier needs, goes to " Salva ".
    if (oggetto == campo(QStringLiteral("Telefono")) && evento->type() == QEvent::FocusOut &&
        static_cast<QFocusEvent *>(evento)->reason() == Qt::TabFocusReason && CmdSalva->isEnabled())
        CmdSalva->setFocus();
    return esito;
}

std::optional<qint64> Anagrafiche::Vettori(QWidget *principale)
{
    FrmVettori finestra(principale);
    FUNZIONI::CentraForm(&finestra, principale);
    finestra.exec();
    return finestra.codiceScelto();
}
