/*
 * Puts two tick boxes on the shared print window, enables its print and preview buttons from their
 * state, and passes the ticks, the document's ID and the preview choice to StampaDocAcquistoOlio
 * with the open archive's database.
 */
#include "trade/ui/FrmStampaDocAcquistoOlio.h"

#include "foundation/ArchivioAperto.h"
#include "foundation/Guardia.h"
#include "foundation/db/Database.h"
#include "foundation/ui/CentraForm.h"
#include "trade/StampaDocAcquistoOlio.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QPushButton>

FrmStampaDocAcquistoOlio::FrmStampaDocAcquistoOlio(qint64 id, QWidget *parent)
    : FinestraStampa(QStringLiteral("FrmStampaDocAcquistoOlio"),
                     QStringLiteral(" STAMPA DOC. ACQUISTO OLIO"), parent)
    , ID(id)
{
    CheckStampaDoc = new QCheckBox(QStringLiteral("STAMPA DOCUMENTO"), this);
    CheckStampaDoc->setObjectName(QStringLiteral("CheckStampaDoc"));
    CheckStampaRiepilogo = new QCheckBox(QStringLiteral("STAMPA RIEPILOGO RICEVUTE"), this);
    CheckStampaRiepilogo->setObjectName(QStringLiteral("CheckStampaRiepilogo"));
    // The ticks are set before the signal is connected, so this first change does not call
    // aggiornaPulsanti; it runs from the first change the user makes.
    for (QCheckBox *c : {CheckStampaDoc, CheckStampaRiepilogo}) {
        c->setChecked(true);
        campi()->addRow(c);
        Guardia::collega(c, &QCheckBox::toggled, this, &FrmStampaDocAcquistoOlio::aggiornaPulsanti);
    }
    impostaPulsanti(QStringLiteral(" Stampa "), QStringLiteral(" Anteprima"));
    impostaGuida(QStringLiteral("Guida non disponibile"));
    setChiudiDopoStampa(true);
    FUNZIONI::CentraForm(this);
}

void FrmStampaDocAcquistoOlio::Apri(QWidget *parent, qint64 id)
{
    // The window lives on the stack and exec() blocks until it closes, so it is destroyed on
    // return even though it has a parent.
    FrmStampaDocAcquistoOlio f(id, parent);
    f.exec();
}

void FrmStampaDocAcquistoOlio::aggiornaPulsanti()
{
    // Printing needs at least one of the two ticked.
    const bool qualcosa = CheckStampaDoc->isChecked() || CheckStampaRiepilogo->isChecked();
    CmdStampa->setEnabled(qualcosa);
    CmdAnteprima->setEnabled(qualcosa);
}

bool FrmStampaDocAcquistoOlio::esegui(bool anteprima)
{
    // Same condition as in aggiornaPulsanti, repeated so that a call made while the buttons are
    // disabled prints nothing.
    if (!CheckStampaDoc->isChecked() && !CheckStampaRiepilogo->isChecked())
        return false;
    // Stampato alone gives true; any other outcome is reported to the base window as false.
    return StampaDocAcquistoOlio::stampa(ArchivioAperto::corrente().database(), ID,
                                         CheckStampaDoc->isChecked(),
                                         CheckStampaRiepilogo->isChecked(),
                                         anteprima) == StampaDocAcquistoOlio::Esito::Stampato;
}
