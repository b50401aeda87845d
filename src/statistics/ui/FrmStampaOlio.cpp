/*
 * Offers two summaries of each producer's olives and oil, one split by olive type and one into own
 * and bought olives. The two factory methods differ only in the Suddivisione they pass. The
 * constructor derives the window's name, title and description from it and keeps it in
 * m_suddivisione, which esegui uses both to prepare the rows and to pick the print settings. The
 * rows are not read while the window is built, only when esegui runs.
 */
#include "statistics/ui/FrmStampaOlio.h"

#include "foundation/ArchivioAperto.h"
#include "foundation/ErroriDatabase.h"
#include "foundation/FUNZIONI.h"
#include "foundation/Messaggi.h"
#include "foundation/Parametri.h"
#include "foundation/db/Database.h"
#include "foundation/db/DbError.h"
#include "foundation/ui/CentraForm.h"

#include <QFormLayout>
#include <QLabel>

using TotaliMovimenti::Suddivisione;

// Each choice here tests for TipoOlive, so any other Suddivisione value gets the texts of the own
// and bought listing.
FrmStampaOlio::FrmStampaOlio(Suddivisione suddivisione, QWidget *parent)
    : FinestraStampa(suddivisione == Suddivisione::TipoOlive
                         ? QStringLiteral("FrmStampaOlioTipoOlive")
                         : QStringLiteral("FrmStampaOlioOliveProprieAcquistate"),
                     suddivisione == Suddivisione::TipoOlive
                         ? QStringLiteral(" Stampa Riepilogo Olio per Tipo Olive")
                         : QStringLiteral(" Stampa Riepilogo Olio da Olive Proprie/Acquistate"),
                     parent)
    , m_suddivisione(suddivisione)
{
    campi()->addRow(new QLabel(suddivisione == Suddivisione::TipoOlive
                                   ? QStringLiteral("Olive e olio di ogni produttore per tipo di"
                                                    " olive.")
                                   : QStringLiteral("Olive e olio di ogni produttore da olive"
                                                    " proprie e acquistate."),
                               this));
    impostaPulsanti(QStringLiteral("Stampa "), QStringLiteral(" Anteprima"));
    CmdStampa->setToolTip(QStringLiteral("Stampa (F12)"));
    CmdAnteprima->setToolTip(QStringLiteral("Stampa a Video (F11)"));
    impostaGuida(QStringLiteral("Guida in linea non disponibile"));
    setChiudiDopoStampa(true);
    FUNZIONI::CentraForm(this);
}

QWidget *FrmStampaOlio::CreaTipoOlive(QWidget *principale, const QString &)
{
    return new FrmStampaOlio(Suddivisione::TipoOlive, principale);
}

QWidget *FrmStampaOlio::CreaOliveProprieAcquistate(QWidget *principale, const QString &)
{
    // OliveAcquistate selects the whole split into own and bought olives, not the bought ones
    // alone.
    return new FrmStampaOlio(Suddivisione::OliveAcquistate, principale);
}

// The rows and the TipoOliveA and TipoOliveB parameters are fetched on each call, so a print made
// after a preview reads them again.
bool FrmStampaOlio::esegui(bool anteprima)
{
    db::Database &db = ArchivioAperto::corrente().database();
    try {
        const ContestoParametri &p = ContestoParametri::corrente();
        return TotaliMovimenti::stampa(
            db,
            TotaliMovimenti::preparaOlio(
                db, m_suddivisione, FUNZIONI::TestoNonNullo(p.valore(QStringLiteral("TipoOliveA"))),
                FUNZIONI::TestoNonNullo(p.valore(QStringLiteral("TipoOliveB")))),
            TotaliMovimenti::impostazioniOlio(m_suddivisione, anteprima));
    } catch (const db::DbError &e) {
        // A database failure while preparing or printing is shown to the user and becomes false.
        Messaggi::corrente().errore(ErroriDatabase::Testo(e));
        return false;
    }
}
