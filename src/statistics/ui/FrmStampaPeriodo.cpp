/*
 * Runs prints that need only a start and an end date, with one window class serving both the
 * invoicing summary and the appointments. Each factory method supplies the window's texts and a
 * function that does the printing. The constructor stores that function in m_stampa, and esegui
 * calls it with the open archive and the text of the two boxes.
 */
#include "statistics/ui/FrmStampaPeriodo.h"

#include "foundation/ArchivioAperto.h"
#include "foundation/ErroriDatabase.h"
#include "foundation/Messaggi.h"
#include "foundation/db/Database.h"
#include "foundation/db/DbError.h"
#include "foundation/ui/CentraForm.h"
#include "statistics/RiepilogoFatturato.h"
#include "statistics/StampaImpegni.h"

#include <QLineEdit>
#include <QPushButton>

// The stampa argument must hold a callable: an empty std::function would throw
// std::bad_function_call in esegui, which handles only DbError.
FrmStampaPeriodo::FrmStampaPeriodo(const QString &nome, const QString &titolo,
                                   const QString &etichettaDal, Funzione stampa, QWidget *parent)
    : FinestraStampa(nome, titolo, parent)
    , m_stampa(std::move(stampa))
{
    TxtDataFrom = aggiungiData(QStringLiteral("TxtDataFrom"), etichettaDal, true, Fuoco::Seleziona);
    TxtDataTo = aggiungiData(QStringLiteral("TxtDataTo"), QStringLiteral("alla data :"), true,
                             Fuoco::Seleziona);
    impostaPulsanti(QStringLiteral(" Stampa "), QStringLiteral(" Anteprima"), false);
    CmdAnteprima->setToolTip(QStringLiteral("Stampa a Video (F11)"));
    // Its help button does nothing.
    impostaGuida(QString());
    // Shown explicitly after impostaGuida, so the button stays in view although it has no help
    // text to give.
    CMBGUIDA->show();
    FUNZIONI::CentraForm(this);
}

QWidget *FrmStampaPeriodo::CreaRiepilogoFatturato(QWidget *principale, const QString &)
{
    return new FrmStampaPeriodo(
        QStringLiteral("FrmStampaRiepilogoFatturato"), QStringLiteral(" Riepilogo Fatturato"),
        QStringLiteral("Stampa riepilogo fatturato dalla data :"),
        [](db::Database &db, const QString &dal, const QString &al, bool anteprima) {
            // The lambda captures nothing; everything it needs arrives as arguments when the user
            // prints, so it can outlive this factory call.
            return RiepilogoFatturato::stampa(db, dal, al,
                                              RiepilogoFatturato::impostazioni(anteprima));
        },
        principale);
}

QWidget *FrmStampaPeriodo::CreaImpegni(QWidget *principale, const QString &)
{
    return new FrmStampaPeriodo(
        QStringLiteral("FrmStampaImpegni"), QStringLiteral("Stampa Impegni"),
        QStringLiteral("Dalla data :"),
        [](db::Database &db, const QString &dal, const QString &al, bool anteprima) {
            return StampaImpegni::stampa(db, dal, al, StampaImpegni::impostazioni(anteprima));
        },
        principale);
}

bool FrmStampaPeriodo::esegui(bool anteprima)
{
    try {
        // The dates are passed on as typed, with no check here; refusing a bad period is left to
        // the stored function, whose false is returned unchanged.
        return m_stampa(ArchivioAperto::corrente().database(), TxtDataFrom->text(),
                        TxtDataTo->text(), anteprima);
    } catch (const db::DbError &e) {
        Messaggi::corrente().errore(ErroriDatabase::Testo(e));
        return false;
    }
}
