/*
 * Asks for one day and two options, then has TrasmissioneGiornaliera produce the sheet for that
 * day. The constructor only lays out the fields; the work is in esegui, which checks the day,
 * sends the sheet and, if that succeeds, may send the movement list as a second print. The order
 * matters, as a refused day or a sheet that did not go out must stop the second print.
 */
#include "registers/ui/FrmTrasmissioneGiornaliera.h"

#include "foundation/ArchivioAperto.h"
#include "foundation/Messaggi.h"
#include "foundation/Parametri.h"
#include "foundation/db/Database.h"
#include "registers/TrasmissioneGiornaliera.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QLineEdit>
#include <QPushButton>

FrmTrasmissioneGiornaliera::FrmTrasmissioneGiornaliera(QWidget *parent)
    : FinestraStampa(QStringLiteral("FrmTrasmissioneGiornaliera"),
                     QStringLiteral(" Trasmissione Dati Giornaliera"), parent)
{
    Txtdata =
        aggiungiData(QStringLiteral("Txtdata"), QStringLiteral("Data :"), true, Fuoco::Seleziona);
    ChkStampaConsumo = new QCheckBox(QStringLiteral("Stampa Consumo "), this);
    ChkStampaConsumo->setObjectName(QStringLiteral("ChkStampaConsumo"));
    ChkStampaMovimenti = new QCheckBox(QStringLiteral("Stampa Movimenti"), this);
    ChkStampaMovimenti->setObjectName(QStringLiteral("ChkStampaMovimenti"));
    campi()->addRow(ChkStampaConsumo);
    campi()->addRow(ChkStampaMovimenti);
    impostaPulsanti(QStringLiteral("Stampa "), QStringLiteral(" Anteprima"), false);
    CmdStampa->setToolTip(QStringLiteral("Stampa (F12)"));
    CmdAnteprima->setToolTip(QStringLiteral("Stampa a Video (F11)"));
    impostaGuida(QStringLiteral("Guida in linea non disponibile"));
}

bool FrmTrasmissioneGiornaliera::esegui(bool anteprima)
{
    const QString giorno = Txtdata->text();
    // The check answers with the text of the refusal, and an empty text means the day is accepted.
    // It comes before the archive is used, so a bad day ends in a warning with nothing printed.
    const QString rifiuto = TrasmissioneGiornaliera::controllo(giorno);
    if (!rifiuto.isEmpty()) {
        Messaggi::corrente().avviso(rifiuto);
        return false;
    }
    db::Database &db = ArchivioAperto::corrente().database();
    const Stampa::ImpostazioniStampa correnti = Stampa::ImpostazioniCorrenti();
    // The consumption option is passed for a preview and a print alike, unlike the movement list
    // below.
    const bool inviata = TrasmissioneGiornaliera::stampa(
        db, giorno, ChkStampaConsumo->isChecked(),
        TrasmissioneGiornaliera::impostazioni(correnti, correnti.StampanteCorrente, anteprima));
    // The movement list goes with a print only, never with a preview.
    if (inviata && !anteprima && ChkStampaMovimenti->isChecked())
        TrasmissioneGiornaliera::stampaMovimenti(db, giorno, ContestoParametri::corrente(),
                                                 Stampa::ImpostazioniCorrenti());
    // The result speaks for the sheet alone. What stampaMovimenti returns is not looked at, so
    // true does not tell whether the movement list went out.
    return inviata;
}
