// The lot desk's actions, keys and totals.
#include "movements/ui/FrmMovimenti.h"

#include "foundation/FUNZIONI.h"
#include "foundation/Globali.h"
#include "foundation/Parametri.h"
#include "foundation/db/Database.h"
#include "foundation/ui/ComandiFinestre.h"
#include "lots/ContestoLotto.h"
#include "movements/RigheLotti.h"
#include "registries/ui/Anagrafiche.h"

#include <QApplication>
#include <QCloseEvent>
#include <QFocusEvent>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QStandardItemModel>
#include <QTableView>
#include <QTimer>

using AzioniBanco::Azione;

namespace {
// The key is shared by CmdVedi_Click, which opens the detail, and closeEvent, which finds and
// closes it. If the two used different texts, the detail would stay open after the desk had gone.
const QString FinestraDettaglio = QStringLiteral("FrmMovimenti.CmdVedi_Click");
const QString ComandoElimina = QStringLiteral("FrmMovimenti.EliminaMovimento");
} // namespace

// Returning true swallows the event. The focus cases fall through to the base class, so the boxes
// still get their normal focus handling whatever the desk did with them.
bool FrmMovimenti::eventFilter(QObject *oggetto, QEvent *evento)
{
    switch (evento->type()) {
    case QEvent::KeyPress:
        if (tasto(oggetto, static_cast<QKeyEvent *>(evento)))
            return true;
        break;
    case QEvent::FocusIn:
        if (oggetto == txtcodice) {
            // The exchange clears m_senzaRicerca as it reads it, so the flag holds back one search
            // at most. A search started here overwrites the box with "*".
            if (!std::exchange(m_senzaRicerca, false))
                AvviaRicerca();
        } else if (auto *riga = qobject_cast<QLineEdit *>(oggetto);
                   riga && (riga == TxtCodice2 || riga == TxtRagioneS2 || riga == TxtCF2 ||
                            riga == TxtProvProduzione2)) {
            RigaProduttore_Focus(riga);
        }
        break;
    case QEvent::FocusOut:
        // Leaving the code box while a search runs chooses, unless the user goes to the search
        // list itself or to another window.
        if (oggetto == txtcodice && FrameRicerca->isVisible()) {
            const auto ragione = static_cast<QFocusEvent *>(evento)->reason();
            // The order of these tests matters: txtcodice_Validate changes the desk, so it runs
            // last, and only when the focus has really moved to another widget of the desk than
            // the search list. False from it means that no producer was chosen, and the focus goes
            // back to the box.
            if (ragione != Qt::ActiveWindowFocusReason && ragione != Qt::PopupFocusReason &&
                QApplication::focusWidget() != DBGrid2 && !txtcodice_Validate()) {
                m_senzaRicerca = true;
                txtcodice->setFocus();
            }
        }
        break;
    case QEvent::MouseButtonRelease:
        // The click that brought the focus in has put the cursor after the "*" of the search
        // just started: what is typed then replaces it rather than searching "*" and the text.
        if (oggetto == txtcodice && txtcodice->text() == QLatin1String("*") &&
            !txtcodice->hasSelectedText())
            txtcodice->selectAll();
        // The two labels work as buttons. They have no click signal of their own, so the release
        // of the mouse is caught here.
        if (oggetto == LblCmdMovimenti) {
            mostraTutti();
            return true;
        }
        if (oggetto == LblPianifica) {
            esegui(Azione::Pianifica);
            return true;
        }
        break;
    default:
        break;
    }
    return QWidget::eventFilter(oggetto, evento);
}

// Handles one key press for every filtered widget and tells eventFilter whether to swallow it. The
// function keys come first and work from any of them; the keys of the code box and of the lot list
// are tried only afterwards.
bool FrmMovimenti::tasto(QObject *oggetto, QKeyEvent *e)
{
    const int k = e->key();
    const auto modificatori = e->modifiers();
    // The combinations with Ctrl and Shift must be tested before the switch, which looks at the
    // bare key alone: Ctrl+F9 would otherwise run AcquistoOlive, and Shift+F5 would run Carico.
    if (k == Qt::Key_F9 && (modificatori & Qt::ControlModifier)) {
        esegui(Azione::DeterminazioneKg);
        return true;
    }
    if (k == Qt::Key_F5 && (modificatori & Qt::ShiftModifier)) {
        esegui(Azione::MagazzinoProd);
        return true;
    }
    switch (k) {
    case Qt::Key_F2:
        NuovoProduttore();
        return true;
    case Qt::Key_F4:
        mostraTutti();
        return true;
    case Qt::Key_F5:
        // An intake needs some text in the code box and a last search that found at least one
        // producer. The key is swallowed even when the intake is not started.
        if (!txtcodice->text().isEmpty() && m_ricercaTrovata)
            esegui(Azione::Carico);
        return true;
    case Qt::Key_F6:
        esegui(Azione::Molitura);
        return true;
    case Qt::Key_F7:
        esegui(Azione::DDT);
        return true;
    case Qt::Key_F8:
        esegui(Azione::AcquistoOlio);
        return true;
    case Qt::Key_F9:
        esegui(Azione::AcquistoOlive);
        return true;
    case Qt::Key_F11:
        esegui(Azione::Pianifica);
        return true;
    case Qt::Key_Delete:
        // A text box keeps its own Delete.
        if (qobject_cast<QLineEdit *>(oggetto))
            return false;
        CmdElimina_Click();
        return true;
    case Qt::Key_Escape:
        // Escape works in two steps. From the lot list it restores the per-producer order and
        // moves to the code box, where gaining the focus starts the search; pressed again in the
        // code box it closes the desk.
        if (oggetto == txtcodice) {
            close();
            return true;
        }
        m_ordinamento = ElencoLotti::ordinePerProduttore();
        TxtCodice2->hide();
        Timer1->start();
        txtcodice->setFocus();
        return true;
    default:
        break;
    }
    if (oggetto == txtcodice) {
        switch (k) {
        case Qt::Key_Up:
        case Qt::Key_PageUp:
            // The result is ignored on purpose: the key is swallowed at either end of the list
            // too. A page key moves by one row, like an arrow.
            spostaRicerca(-1);
            return true;
        case Qt::Key_Down:
        case Qt::Key_PageDown:
            spostaRicerca(1);
            return true;
        case Qt::Key_Return:
        case Qt::Key_Enter:
            txtcodice_Validate();
            return true;
        default:
            return false;
        }
    }
    if (oggetto == DBGrid1 && (k == Qt::Key_Return || k == Qt::Key_Enter)) {
        CmdVedi_Click();
        return true;
    }
    return false;
}

void FrmMovimenti::closeEvent(QCloseEvent *evento)
{
    // The detail works on the desk's current lot: it goes with the desk, and so does the day
    // filter set by the daily quantities.
    TimerFocus->stop();
    Timer1->stop();
    if (QWidget *dettaglio = ComandiFinestre::aperta(FinestraDettaglio))
        dettaglio->close();
    // The context is gone already when the archive closed under the desk.
    if (m_contestoVivo)
        m_contesto.lasciaFiltroGiorno();
    QWidget::closeEvent(evento);
}

// Runs an action through three gates: its button, the availability of its window, then the rules
// in AzioniBanco::valuta. The first two stop silently; only the third explains itself, with the
// message carried by the refusal.
void FrmMovimenti::esegui(Azione azione)
{
    // A key does nothing while its button is disabled.
    if (QPushButton *p = pulsanteAzione(azione); p && !p->isEnabled())
        return;
    if (!ComandiFinestre::disponibile(AzioniBanco::finestra(azione)))
        return;
    // m_filtroProduttore is the value left by the last successful run of Timer1_Timer, so the
    // decision depends on totals calculated earlier, not on a fresh calculation.
    const AzioniBanco::Esito esito = AzioniBanco::valuta(
        azione,
        AzioniBanco::daContesto(m_contesto, GLOBALI::stato().LineaMolitura, m_filtroProduttore));
    if (esito.rifiuto) {
        Messaggi::corrente().mostra(
            {esito.rifiuto->testo, esito.rifiuto->titolo, esito.rifiuto->icona});
        return;
    }
    if (esito.apertura)
        apri(*esito.apertura);
}

void FrmMovimenti::apri(const AzioniBanco::Apertura &a)
{
    // The follow-up may run long after this method has returned. It therefore holds its own copy
    // of the request, because the one referred to lives in esegui, and a guarded pointer that
    // turns null if the desk is destroyed first.
    const QPointer<FrmMovimenti> io(this);
    const auto dopo = [io, a] {
        if (!io)
            return;
        if (a.richiediTotali)
            io->Timer1->start();
        if (a.intestazioneFornitore)
            io->IntestazioneFornitore();
    };
    ComandiFinestre::apri(a.finestra, this, a.argomento);
    // A modal dialog has closed by now; a modal window that is not a dialog is still open.
    if (QWidget *aperta = ComandiFinestre::aperta(a.finestra))
        connect(aperta, &QObject::destroyed, this, dopo);
    else
        dopo();
}

void FrmMovimenti::CmdVedi_Click()
{
    if (ComandiFinestre::disponibile(FinestraDettaglio))
        ComandiFinestre::apri(FinestraDettaglio, this);
}

void FrmMovimenti::CmdElimina_Click()
{
    if (ComandiFinestre::disponibile(ComandoElimina))
        ComandiFinestre::apri(ComandoElimina, this);
}

// Puts a producer just entered on the desk as if it had been searched and chosen. No code back
// from the registry leaves the desk as it was.
void FrmMovimenti::NuovoProduttore()
{
    const auto codice = Anagrafiche::NuovoProduttore(this);
    if (!codice)
        return;
    m_ricercaSospesa = true;
    FrameRicerca->hide();
    // With its signals blocked the box does not report the new text as typing, which would start a
    // search of its own.
    txtcodice->blockSignals(true);
    txtcodice->setText(QString::number(*codice));
    txtcodice->blockSignals(false);
    // This load must come before txtcodice_Validate, which chooses among the rows of the search
    // list: with the old rows still there it could settle on another producer.
    caricaRicerca(RicercaProduttori::perTesto(QString::number(*codice)));
    txtcodice_Validate();
}

void FrmMovimenti::ModificaProduttore()
{
    // Stays empty when the desk has no producer, so the registry can tell "none" from a real code,
    // 0 included. The code that comes back then follows the same steps as in NuovoProduttore.
    std::optional<qint64> attuale;
    if (m_contesto.haProduttore())
        attuale = m_contesto.produttore(QStringLiteral("Codice")).toLongLong();
    const auto codice = Anagrafiche::Produttori(this, attuale);
    if (!codice)
        return;
    m_ricercaSospesa = true;
    txtcodice->blockSignals(true);
    txtcodice->setText(QString::number(*codice));
    txtcodice->blockSignals(false);
    caricaRicerca(RicercaProduttori::perTesto(QString::number(*codice)));
    txtcodice_Validate();
}

// Switches the totals between the producer and the whole campaign. Green text marks the active
// button, and the figures change only when Timer1 fires.
void FrmMovimenti::ambito(TotaliBanco::Ambito a)
{
    m_modoStatistiche = a;
    const bool produttore = a == TotaliBanco::Ambito::Produttore;
    const QColor verde(0, 128, 0), grigio(128, 128, 128);
    const auto colora = [](QPushButton *p, const QColor &c) {
        QPalette pal = p->palette();
        pal.setColor(QPalette::ButtonText, c);
        p->setPalette(pal);
    };
    colora(CmdStatistichePRoduttore, produttore ? verde : grigio);
    colora(CmdStatisticheCampagna, produttore ? grigio : verde);
    DBGrid1->setFocus();
    Timer1->start();
}

void FrmMovimenti::Timer1_Timer()
{
    // Stopping first makes the timer fire once per request. Starting a running timer merely
    // restarts it, so a choice that asks for the totals several times in a row pays for one
    // calculation.
    Timer1->stop();
    TotaliBanco::Richiesta r;
    r.giorno = GLOBALI::stato().DataLavoro;
    r.campagna =
        FUNZIONI::TestoNonNullo(m_contesto.parametri().valore(QStringLiteral("CampagnaOlearia")));
    r.ambito = m_modoStatistiche;
    r.codice = txtcodice->text();
    r.elenco = m_contesto.interrogazione();
    // The header is read only when a producer is chosen; code "0" is the mill itself.
    r.venduto =
        m_produttoreScelto && m_contesto.intestazione().codice.trimmed() == QLatin1String("0");
    // The milling texts on show go in with the request, so they have to be read before the panel
    // is rewritten below.
    for (int p = 0; p < 3; ++p)
        r.moliteAttuali[size_t(p)] = LblTotali[TotaliBanco::OliveMolite][size_t(p)]->text();
    TotaliBanco::Esito e;
    try {
        // The panel, the producer filter and the footers are assigned only after this call, so a
        // database error leaves the previous figures in place as a whole.
        e = TotaliBanco::calcola(m_contesto.database(), r);
    } catch (const db::DbError &) {
        // The totals never interrupt the work: they show again at the next run.
        return;
    }
    for (int riga = 0; riga < 5; ++riga)
        for (int p = 0; p < 3; ++p)
            LblTotali[size_t(riga)][size_t(p)]->setText(e.pannello[size_t(riga)][size_t(p)]);
    m_filtroProduttore = e.filtroProduttore;
    // Every column gets a new item, blank where the result has no footer, so a total from the
    // previous run cannot linger. The model owns the items and deletes the one it replaces.
    for (int c = 0; c < RigheLotti::NumeroColonne; ++c) {
        const auto it = e.piedi.find(c);
        m_piedi->setItem(0, c, new QStandardItem(it == e.piedi.end() ? QString() : it->second));
        m_piedi->item(0, c)->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
    }
}

// Before the first totals, or for a column out of range, there is no item and the text is empty.
QString FrmMovimenti::piede(int colonna) const
{
    const QStandardItem *i = m_piedi->item(0, colonna);
    return i ? i->text() : QString();
}
