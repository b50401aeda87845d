/*
 * Asks for a period and prints or previews the milling appointments in it. The two date fields are
 * built by the base window, and esegui passes their texts on to StampaImpegni together with the
 * settings for print or preview.
 */
#include "statistics/ui/FrmStampaImpegni.h"

#include "foundation/ArchivioAperto.h"
#include "foundation/ErroriDatabase.h"
#include "foundation/Messaggi.h"
#include "foundation/db/Database.h"
#include "foundation/db/DbError.h"
#include "foundation/ui/CentraForm.h"
#include "statistics/StampaImpegni.h"

#include <QLineEdit>
#include <QPushButton>

FrmStampaImpegni::FrmStampaImpegni(QWidget *parent)
    : FinestraStampa(QStringLiteral("FrmStampaImpegni"), QStringLiteral("Stampa Impegni"), parent)
{
    TxtDataFrom = aggiungiData(QStringLiteral("TxtDataFrom"), QStringLiteral("Dalla data :"), true,
                               Fuoco::Seleziona);
    TxtDataTo = aggiungiData(QStringLiteral("TxtDataTo"), QStringLiteral("alla data :"), true,
                             Fuoco::Seleziona);
    impostaPulsanti(QStringLiteral(" Stampa "), QStringLiteral(" Anteprima"), false);
    CmdAnteprima->setToolTip(QStringLiteral("Stampa a Video (F11)"));
    // Its help button does nothing.
    impostaGuida(QString());
    // This must follow impostaGuida: the button then ends up visible whatever the empty text did
    // to it.
    CMBGUIDA->show();
    FUNZIONI::CentraForm(this);
}

QWidget *FrmStampaImpegni::Crea(QWidget *principale, const QString &)
{
    return new FrmStampaImpegni(principale);
}

// The dates go on as typed, with no check here. A database error is shown to the user and gives
// false, like a print that did not go out.
bool FrmStampaImpegni::esegui(bool anteprima)
{
    try {
        return StampaImpegni::stampa(ArchivioAperto::corrente().database(), TxtDataFrom->text(),
                                     TxtDataTo->text(), StampaImpegni::impostazioni(anteprima));
    } catch (const db::DbError &e) {
        Messaggi::corrente().errore(ErroriDatabase::Testo(e));
        return false;
    }
}
