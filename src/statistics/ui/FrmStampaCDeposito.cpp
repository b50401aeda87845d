/*
 * Offers print and preview of the producers' season totals. It has no fields to fill in, so esegui
 * builds the listing afresh from the open archive at each request and passes it straight to
 * TotaliMovimenti::stampa.
 */
#include "statistics/ui/FrmStampaCDeposito.h"

#include "foundation/ArchivioAperto.h"
#include "foundation/ErroriDatabase.h"
#include "foundation/Messaggi.h"
#include "foundation/db/Database.h"
#include "foundation/db/DbError.h"
#include "foundation/ui/CentraForm.h"
#include "statistics/TotaliMovimenti.h"

#include <QFormLayout>
#include <QLabel>

FrmStampaCDeposito::FrmStampaCDeposito(QWidget *parent)
    : FinestraStampa(QStringLiteral("FrmStampaCDeposito"),
                     QStringLiteral(" Stampa Totali Movimenti "), parent)
{
    campi()->addRow(new QLabel(
        QStringLiteral("Totali della campagna di ogni produttore, con l'olio in conto deposito."),
        this));
    impostaPulsanti(QStringLiteral("Stampa "), QStringLiteral(" Anteprima"));
    CmdStampa->setToolTip(QStringLiteral("Stampa (F12)"));
    CmdAnteprima->setToolTip(QStringLiteral("Stampa a Video (F11)"));
    impostaGuida(QStringLiteral("Guida in linea non disponibile"));
    setChiudiDopoStampa(true);
    FUNZIONI::CentraForm(this);
}

QWidget *FrmStampaCDeposito::Crea(QWidget *principale, const QString &)
{
    return new FrmStampaCDeposito(principale);
}

// Preparation and printing share one try block, so a database error in either is shown to the user
// and gives false. A refusal, such as a season without lots, also gives false, but stampa has
// already shown its text.
bool FrmStampaCDeposito::esegui(bool anteprima)
{
    db::Database &db = ArchivioAperto::corrente().database();
    try {
        return TotaliMovimenti::stampa(db, TotaliMovimenti::prepara(db),
                                       TotaliMovimenti::impostazioni(anteprima));
    } catch (const db::DbError &e) {
        Messaggi::corrente().errore(ErroriDatabase::Testo(e));
        return false;
    }
}
