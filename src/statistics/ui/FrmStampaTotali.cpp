/*
 * Prints the producers' listings that need no input, each described by a Listato value instead of
 * a class of its own. A factory method fills the Listato with the window's texts and two
 * functions, one that reads the rows and one that gives the print settings. The constructor keeps
 * it in m_listato, and esegui calls both functions and hands their results to
 * TotaliMovimenti::stampa.
 */
#include "statistics/ui/FrmStampaTotali.h"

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
#include <QPushButton>

using TotaliMovimenti::Suddivisione;

namespace {

// Builds the Listato shared by the two oil listings. Both lambdas capture suddivisione by value
// because they run long after this function has returned.
FrmStampaTotali::Listato listatoOlio(Suddivisione suddivisione, const QString &nome,
                                     const QString &titolo, const QString &descrizione)
{
    return {nome, titolo, descrizione,
            [suddivisione](db::Database &db) {
                // The olive type parameters are looked up when the rows are prepared, so a change
                // made while the window is open is picked up by the next print.
                const ContestoParametri &p = ContestoParametri::corrente();
                return TotaliMovimenti::preparaOlio(
                    db, suddivisione,
                    FUNZIONI::TestoNonNullo(p.valore(QStringLiteral("TipoOliveA"))),
                    FUNZIONI::TestoNonNullo(p.valore(QStringLiteral("TipoOliveB"))));
            },
            [suddivisione](bool anteprima) {
                return TotaliMovimenti::impostazioniOlio(suddivisione, anteprima);
            }};
}

} // namespace

// The base class is initialised before m_listato, so nome and titolo are read before the move
// empties the parameter; the body must therefore use m_listato, not listato.
FrmStampaTotali::FrmStampaTotali(Listato listato, QWidget *parent)
    : FinestraStampa(listato.nome, listato.titolo, parent)
    , m_listato(std::move(listato))
{
    campi()->addRow(new QLabel(m_listato.descrizione, this));
    impostaPulsanti(QStringLiteral("Stampa "), QStringLiteral(" Anteprima"));
    CmdStampa->setToolTip(QStringLiteral("Stampa (F12)"));
    CmdAnteprima->setToolTip(QStringLiteral("Stampa a Video (F11)"));
    impostaGuida(QStringLiteral("Guida in linea non disponibile"));
    setChiudiDopoStampa(true);
    FUNZIONI::CentraForm(this);
}

QWidget *FrmStampaTotali::CreaCDeposito(QWidget *principale, const QString &)
{
    // This listing needs no captured choice, so plain function pointers fill the two std::function
    // fields.
    return new FrmStampaTotali(
        {QStringLiteral("FrmStampaCDeposito"), QStringLiteral(" Stampa Totali Movimenti "),
         QStringLiteral("Totali della campagna di ogni produttore, con l'olio in conto deposito."),
         &TotaliMovimenti::prepara, &TotaliMovimenti::impostazioni},
        principale);
}

QWidget *FrmStampaTotali::CreaTipoOlive(QWidget *principale, const QString &)
{
    return new FrmStampaTotali(
        listatoOlio(Suddivisione::TipoOlive, QStringLiteral("FrmStampaOlioTipoOlive"),
                    QStringLiteral(" Stampa Riepilogo Olio per Tipo Olive"),
                    QStringLiteral("Olive e olio di ogni produttore per tipo di olive.")),
        principale);
}

QWidget *FrmStampaTotali::CreaOliveProprieAcquistate(QWidget *principale, const QString &)
{
    return new FrmStampaTotali(
        listatoOlio(
            Suddivisione::OliveAcquistate, QStringLiteral("FrmStampaOlioOliveProprieAcquistate"),
            QStringLiteral(" Stampa Riepilogo Olio da Olive Proprie/Acquistate"),
            QStringLiteral("Olive e olio di ogni produttore da olive proprie e acquistate.")),
        principale);
}

bool FrmStampaTotali::esegui(bool anteprima)
{
    db::Database &db = ArchivioAperto::corrente().database();
    try {
        // The rows are prepared anew on each call: a preview followed by a print reads the archive
        // twice.
        return TotaliMovimenti::stampa(db, m_listato.prepara(db),
                                       m_listato.impostazioni(anteprima));
    } catch (const db::DbError &e) {
        Messaggi::corrente().errore(ErroriDatabase::Testo(e));
        return false;
    }
}
