/*
 * Prints or previews the olives one supplier sold to each producer in a period. The supplier field
 * is a search box, and what it finds counts once convalida has accepted it and stored it in
 * m_fornitore, which is what esegui hands to TotaliMovimenti. Enter, a double click and leaving
 * the field lead there by different routes, and esegui adds the case of a shortcut pressed while
 * the field still has the focus.
 */
#include "statistics/ui/FrmStampaMovimentiFornitore.h"

#include "foundation/ArchivioAperto.h"
#include "foundation/ErroriDatabase.h"
#include "foundation/FUNZIONI.h"
#include "foundation/Messaggi.h"
#include "foundation/db/Database.h"
#include "foundation/db/DbError.h"
#include "foundation/ui/CasellaSoggetto.h"
#include "foundation/ui/CentraForm.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>

// The order in which the fields are created matters, as Qt's default tab order follows it:
// supplier, then start date, then end date.
FrmStampaMovimentiFornitore::FrmStampaMovimentiFornitore(QWidget *parent)
    : FinestraStampa(QStringLiteral("FrmStampaMovimentiFornitore"),
                     QStringLiteral("Movimenti Fornitore"), parent)
{
    txtcodice = new CasellaSoggetto(
        TotaliMovimenti::ricercaFornitori(),
        {QStringLiteral("Cod."), QStringLiteral("    Cognome"), QStringLiteral("       Nome")},
        QStringLiteral("Codice"), this);
    txtcodice->setObjectName(QStringLiteral("txtcodice"));
    txtcodice->setMaximumWidth(fontMetrics().horizontalAdvance(QStringLiteral("0000000000")));
    TxtRagioneS = new QLineEdit(this);
    TxtRagioneS->setObjectName(QStringLiteral("TxtRagioneS"));
    TxtRagioneS->setReadOnly(true);
    // The name is filled in by convalida, so Tab and focusNextChild pass over this field.
    TxtRagioneS->setFocusPolicy(Qt::NoFocus);
    TxtRagioneS->setMinimumWidth(fontMetrics().horizontalAdvance(QLatin1Char('M')) * 24);
    auto *riga = new QHBoxLayout;
    riga->addWidget(txtcodice);
    riga->addWidget(TxtRagioneS, 1);
    campi()->addRow(QStringLiteral("Fornitore :"), riga);
    TxtDataFrom = aggiungiData(QStringLiteral("TxtDataFrom"), QStringLiteral("Dalla Data :"), true,
                               Fuoco::Seleziona);
    TxtDataTo = aggiungiData(QStringLiteral("TxtDataTo"), QStringLiteral("Alla Data       :"), true,
                             Fuoco::Seleziona);
    impostaPulsanti(QStringLiteral("Stampa "), QStringLiteral(" Anteprima"));
    CmdStampa->setToolTip(QStringLiteral("Stampa (F12)"));
    CmdAnteprima->setToolTip(QStringLiteral("Stampa a Video (F11)"));
    impostaGuida(QStringLiteral("Guida in linea non disponibile"));
    setChiudiDopoStampa(true);

    // Room for the search list under the supplier field.
    setMinimumSize(fontMetrics().horizontalAdvance(QLatin1Char('M')) * 46,
                   fontMetrics().height() * 17);

    // Enter puts the code in the field before moving on, and the check runs through the uscita
    // signal below.
    connect(txtcodice, &CasellaSoggetto::invio, this, [this] {
        prendiCorrente();
        focusNextChild(); // leaving the field validates it
    });
    // A double click calls the check itself and then goes to the start date by name, without
    // relying on the tab order.
    connect(txtcodice, &CasellaSoggetto::doppioClic, this, [this] {
        txtcodice->nascondiElenco();
        prendiCorrente();
        convalida();
        TxtDataFrom->setFocus();
    });
    connect(txtcodice, &CasellaSoggetto::uscita, this, [this] { convalida(); });
    FUNZIONI::CentraForm(this);
}

QWidget *FrmStampaMovimentiFornitore::Crea(QWidget *principale, const QString &)
{
    return new FrmStampaMovimentiFornitore(principale);
}

// Turns a search by surname into the code of the row found, so that convalida meets a code and not
// a name. Without a current row the typed text stays, and convalida decides on it.
void FrmStampaMovimentiFornitore::prendiCorrente()
{
    if (txtcodice->haCorrente())
        txtcodice->setText(txtcodice->valore(QStringLiteral("Codice")).toString());
}

// Keeps the field, the name beside it and m_fornitore in step: all three are filled from the same
// row or all three are emptied. An empty text, one that CampoValido rejects or a search without a
// current row empties them, and a print then ends in SelezionareFornitore.
void FrmStampaMovimentiFornitore::convalida()
{
    const QString testo = txtcodice->text().trimmed();
    if (!testo.isEmpty() && FUNZIONI::CampoValido(testo, -1) && txtcodice->haCorrente()) {
        // The row is read in full before setText, which may start a new search and move the list
        // from it.
        TotaliMovimenti::Fornitore f;
        f.codice = txtcodice->valore(QStringLiteral("Codice")).toLongLong();
        f.cognome = txtcodice->valore(QStringLiteral("Cognome")).toString();
        f.nome = txtcodice->valore(QStringLiteral("Nome")).toString();
        m_fornitore = f;
        txtcodice->setText(QString::number(f.codice));
        TxtRagioneS->setText(f.cognome + QLatin1Char(' ') + f.nome);
        return;
    }
    m_fornitore.reset();
    txtcodice->clear();
    TxtRagioneS->clear();
}

// A shortcut does not take the focus from the field, so without the check m_fornitore could still
// hold the former supplier, or none.
bool FrmStampaMovimentiFornitore::esegui(bool anteprima)
{
    // F11 or F12 pressed in the field: what it holds counts as if it were left.
    if (txtcodice->hasFocus())
        convalida();
    db::Database &db = ArchivioAperto::corrente().database();
    try {
        // The dates are passed as typed; preparaFornitore parses them, and stampa shows its
        // refusal and returns false.
        return TotaliMovimenti::stampa(db,
                                       TotaliMovimenti::preparaFornitore(
                                           db, m_fornitore, TxtDataFrom->text(), TxtDataTo->text()),
                                       TotaliMovimenti::impostazioniFornitore(anteprima));
    } catch (const db::DbError &e) {
        Messaggi::corrente().errore(ErroriDatabase::Testo(e));
        return false;
    }
}
