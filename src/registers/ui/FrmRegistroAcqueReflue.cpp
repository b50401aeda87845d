/*
 * Collects a period, an opening stock and a reduced-print choice, and hands them to the
 * waste-water register for printing or preview. The constructor adds its fields to the form that
 * FinestraStampa provides; esegui gathers them into one request, has it checked against the
 * current parameters and goes on to print only when no refusal comes back. Meanwhile eventFilter
 * looks after the stock field, which falls back to zero when it is left empty.
 */
#include "registers/ui/FrmRegistroAcqueReflue.h"

#include "foundation/ArchivioAperto.h"
#include "foundation/Messaggi.h"
#include "foundation/Parametri.h"
#include "foundation/db/Database.h"
#include "registers/RegistroAcqueReflue.h"

#include <QCheckBox>
#include <QEvent>
#include <QFormLayout>
#include <QLineEdit>
#include <QTimer>

FrmRegistroAcqueReflue::FrmRegistroAcqueReflue(QWidget *parent)
    : FinestraStampa(QStringLiteral("FrmRegistroAcqueReflue"),
                     QStringLiteral("Registro Acque Reflue"), parent)
{
    TxtDataFrom = aggiungiData(QStringLiteral("TxtDataFrom"),
                               QStringLiteral("Registro Acque Reflue dalla data :"), true,
                               Fuoco::DataLavoroSeVuota);
    TxtDataTO = aggiungiData(QStringLiteral("TxtDataTO"), QStringLiteral("alla data :"), true,
                             Fuoco::DataLavoroSempre);
    TxtGiacenzaIniziale = new QLineEdit(QStringLiteral("0"), this);
    TxtGiacenzaIniziale->setObjectName(QStringLiteral("TxtGiacenzaIniziale"));
    TxtGiacenzaIniziale->setMaximumWidth(120);
    // Routes this field's focus events through eventFilter; without it neither the selection on
    // entry nor the zero on exit would happen.
    TxtGiacenzaIniziale->installEventFilter(this);
    campi()->addRow(QStringLiteral("Giacenza iniziale (Mc) :"), TxtGiacenzaIniziale);
    ChkStampaRidotta = new QCheckBox(this);
    ChkStampaRidotta->setObjectName(QStringLiteral("ChkStampaRidotta"));
    campi()->addRow(QStringLiteral("Stampa Ridotta :"), ChkStampaRidotta);
    impostaPulsanti(QStringLiteral(" Stampa "), QStringLiteral("Anteprima "));
    impostaGuida(QStringLiteral("Guida non disponibile"));
    setChiudiDopoStampa(true);
}

bool FrmRegistroAcqueReflue::eventFilter(QObject *oggetto, QEvent *evento)
{
    if (oggetto == TxtGiacenzaIniziale) {
        // The selection waits for the event loop because a mouse click that gives the focus places
        // the cursor after FocusIn, which would undo an immediate selectAll.
        if (evento->type() == QEvent::FocusIn)
            QTimer::singleShot(0, TxtGiacenzaIniziale, &QLineEdit::selectAll);
        else if (evento->type() == QEvent::FocusOut && TxtGiacenzaIniziale->text().isEmpty())
            TxtGiacenzaIniziale->setText(QStringLiteral("0"));
    }
    // The event is passed on in both cases, so the base class decides whether it is consumed.
    return FinestraStampa::eventFilter(oggetto, evento);
}

bool FrmRegistroAcqueReflue::esegui(bool anteprima)
{
    RegistroAcqueReflue::Richiesta r;
    r.dal = TxtDataFrom->text();
    r.al = TxtDataTO->text();
    r.giacenzaIniziale = TxtGiacenzaIniziale->text();
    r.ridotta = ChkStampaRidotta->isChecked();
    // An empty text means the request is accepted; any other text is the reason shown to the user,
    // and false tells the caller that nothing was printed.
    const QString rifiuto = RegistroAcqueReflue::controllo(r, ContestoParametri::corrente());
    if (!rifiuto.isEmpty()) {
        Messaggi::corrente().informazione(rifiuto);
        return false;
    }
    const Stampa::ImpostazioniStampa correnti = Stampa::ImpostazioniCorrenti();
    return RegistroAcqueReflue::stampa(
        ArchivioAperto::corrente().database(), r,
        RegistroAcqueReflue::impostazioni(correnti, correnti.StampanteCorrente, anteprima));
}
