/*
 * Supplies the checking, selection and printing behind a window whose boxes and buttons come from
 * FinestraStampaDifferita. A print request reads the boxes into one Scelta, has it checked, turns
 * it into a list of receipts and sends that list to the printer. Dates and numbers travel as typed
 * text, so converting them is left to StampaDifferitaRicevute. The event filter fills in the dates
 * and steers the keyboard towards the print button.
 */
#include "invoicing/ui/FrmStampaDifferitaRicevuteCDeposito.h"

#include "foundation/ArchivioAperto.h"
#include "foundation/FUNZIONI.h"
#include "foundation/Formato.h"
#include "foundation/Globali.h"
#include "foundation/Guardia.h"
#include "foundation/Messaggi.h"
#include "foundation/Parametri.h"
#include "foundation/db/Database.h"
#include "invoicing/StampaDifferitaRicevute.h"
#include "printing/ImpostazioniStampa.h"

#include <QEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

namespace {
const QString Modulo = QStringLiteral("FrmStampaDifferitaRicevuteCDeposito");
}

FrmStampaDifferitaRicevuteCDeposito::FrmStampaDifferitaRicevuteCDeposito(QWidget *parent)
    : FinestraStampaDifferita(Modulo,
                              QStringLiteral(" Stampa in differita delle Ricevute C/Deposito"),
                              {QStringLiteral("DATA RICEVUTA"), QStringLiteral(" N° RICEVUTA"),
                               QStringLiteral("Dal  N° :"), QStringLiteral("al  N°  :")},
                              parent)
{
    // With this mask a cleared box still returns its separators: text() gives "//", so isEmpty()
    // cannot tell that no date was typed.
    for (QLineEdit *t : {TxtDataFrom, TxtDataTo}) {
        t->setInputMask(QStringLiteral("99/99/9999;_"));
        t->clear();
    }
}

void FrmStampaDifferitaRicevuteCDeposito::dataScelta()
{
    const QString oggi = Formato::data(GLOBALI::stato().DataLavoro);
    TxtDataFrom->setText(oggi);
    TxtDataTo->setText(oggi);
}

QWidget *FrmStampaDifferitaRicevuteCDeposito::Crea(QWidget *principale, const QString &)
{
    return new FrmStampaDifferitaRicevuteCDeposito(principale);
}

namespace {

// Copies both ranges whichever is chosen; perData tells the receiver which pair counts.
StampaDifferitaRicevute::Scelta sceltaDi(const FrmStampaDifferitaRicevuteCDeposito &w)
{
    StampaDifferitaRicevute::Scelta s;
    s.perData = w.OptionData->isChecked();
    s.dal = w.TxtDataFrom->text();
    s.al = w.TxtDataTo->text();
    s.nDal = w.TxtNDDT_FROM->text();
    s.nAl = w.TxtNDDT_TO->text();
    return s;
}

} // namespace

bool FrmStampaDifferitaRicevuteCDeposito::Controllo()
{
    const auto &parametri = ContestoParametri::corrente();
    // A value returned here is the message to show, and no value means the range is good. The
    // season test is passed in as a callback bound to the current parameters.
    if (const auto errore =
            StampaDifferitaRicevute::Controllo(sceltaDi(*this), [&parametri](const QString &d) {
                return FUNZIONI::DataInCampagna(d, parametri);
            })) {
        Messaggi::corrente().informazione(*errore);
        return false;
    }
    return true;
}

void FrmStampaDifferitaRicevuteCDeposito::CmdStampa_Click()
{
    if (!Controllo())
        return;
    auto &msg = Messaggi::corrente();
    const auto s = sceltaDi(*this);
    auto &db = ArchivioAperto::corrente().database();
    const auto lotti = StampaDifferitaRicevute::selezione(db, s);
    // No value and an empty list are different outcomes: the first is an unusable range and sends
    // the user back to its first box, the second a good range without receipts.
    if (!lotti) {
        msg.avviso(QStringLiteral("Intervallo specificato non valido"));
        (s.perData ? TxtDataFrom : TxtNDDT_FROM)->setFocus();
        return;
    }
    if (lotti->empty()) {
        msg.avviso(QStringLiteral("Nessuna ricevuta da stampare"));
        return;
    }
    // The count reported below is the one stampa returns, not the size of lotti.
    const int inviate = StampaDifferitaRicevute::stampa(
        db, *lotti, Stampa::ImpostaStampa(Stampa::CodiceRicevutaCDeposito), msg);
    msg.informazione(StampaDifferitaRicevute::messaggioConteggio(inviate));
    accept();
}

bool FrmStampaDifferitaRicevuteCDeposito::eventFilter(QObject *oggetto, QEvent *evento)
{
    auto *t = qobject_cast<QLineEdit *>(oggetto);
    if (t && evento->type() == QEvent::FocusIn) {
        if ((t == TxtDataFrom || t == TxtDataTo) && !FUNZIONI::DataValida(t->text()))
            t->setText(Formato::data(GLOBALI::stato().DataLavoro));
        // Queued because a mouse click places the cursor after the focus event, which would undo a
        // selection made at once.
        QMetaObject::invokeMethod(t, &QLineEdit::selectAll, Qt::QueuedConnection);
    } else if (t && evento->type() == QEvent::KeyPress) {
        // Leaving the last box of a range goes to the print button.
        const int tasto = static_cast<QKeyEvent *>(evento)->key();
        // Returning true consumes the key, so Tab does not move the focus a second time. Shift+Tab
        // arrives as Key_Backtab and still goes backwards.
        if ((t == TxtDataTo || t == TxtNDDT_TO) &&
            (tasto == Qt::Key_Tab || tasto == Qt::Key_Return || tasto == Qt::Key_Enter)) {
            CmdStampa->setFocus();
            return true;
        }
    }
    return FinestraStampaDifferita::eventFilter(oggetto, evento);
}
