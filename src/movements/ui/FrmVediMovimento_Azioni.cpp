/*
 * Carries out what the user does in the lot detail: edits, column clicks, buttons, keys and window
 * events. The edit handlers collect the boxes as text with caselle, pass them with the line's
 * figures and the settings to RicalcoloLotto, and show the answer through applica, which also
 * keeps the unit consumption for the next computation. Handlers that reorder the list or open
 * another window first call assesta and stop if it refuses; after such a window they call riapri.
 * Closing passes the lot shown to the desk's context, once.
 */
#include "movements/ui/FrmVediMovimento.h"
#include "movements/ui/FrmVediMovimento_p.h"

#include "foundation/ArchivioAperto.h"
#include "foundation/FUNZIONI.h"
#include "foundation/Formato.h"
#include "foundation/Guardia.h"
#include "foundation/Messaggi.h"
#include "foundation/Parametri.h"
#include "foundation/ui/ComandiFinestre.h"
#include "foundation/ui/Pulsanti.h"
#include "lots/ContestoLotto.h"
#include "lots/ElencoLotti.h"
#include "lots/LineeLavorazione.h"
#include "movements/ArchivioDDTScarico.h"
#include "movements/DettaglioLotto.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

using namespace VediMovimento;

// Takes the boxes as raw text and leaves the reading of numbers to RicalcoloLotto. The olives,
// Text4 and the payment are inputs only: applica does not write them back.
RicalcoloLotto::Caselle FrmVediMovimento::caselle() const
{
    RicalcoloLotto::Caselle c;
    c.olive = TXTKGOLIVE->text();
    c.resa = LblResa->text();
    c.olio = TXTKGOLIO->text();
    c.sansa = TXTSANSA->text();
    c.nocciolino = Text4->text();
    c.molenda = TxtMolenda->text();
    c.acque = TxtAcqueReflue->text();
    c.plus = TxtPlus->text();
    c.consumo = TxtTotConsumo->text();
    c.pagamento = CmbPagamento->currentText();
    return c;
}

// Replaces the dependent boxes with the computed ones and keeps the unit consumption in
// m_consumoUnitario, which the next computation receives as its starting value.
void FrmVediMovimento::applica(const RicalcoloLotto::Esito &e)
{
    LblResa->setText(e.caselle.resa);
    TXTKGOLIO->setText(e.caselle.olio);
    TXTSANSA->setText(e.caselle.sansa);
    TxtMolenda->setText(e.caselle.molenda);
    TxtAcqueReflue->setText(e.caselle.acque);
    TxtPlus->setText(e.caselle.plus);
    TxtTotConsumo->setText(e.caselle.consumo);
    m_consumoUnitario = e.consumoUnitario;
    // The notices come after the boxes are filled, so the user reads them with the new figures
    // already showing. Both can appear, one after the other.
    if (!e.avviso.isEmpty())
        Messaggi::corrente().avviso(e.avviso);
    if (!e.eccedenza.isEmpty())
        Messaggi::corrente().avviso(e.eccedenza);
}

void FrmVediMovimento::ricalcola()
{
    const auto e =
        RicalcoloLotto::RicalcolaOlio(caselle(), lineaLotto(m_indiceLinea),
                                      DettaglioLotto::LeggiImpostazioni(contesto().parametri()),
                                      RicalcoloLotto::estrazioneCasuale(), m_consumoUnitario);
    // The oil text that comes back is shown even when nothing was recomputed; the other boxes
    // change only when ricalcolato is set.
    TXTKGOLIO->setText(e.caselle.olio);
    if (e.ricalcolato)
        applica(e);
}

void FrmVediMovimento::RicalcolaSeMolito()
{
    // A lot whose oil box reads as zero has nothing to recompute yet, so its figures stay as they
    // are.
    if (FUNZIONI::ValoreNumerico2(QVariant(TXTKGOLIO->text())) != 0)
        ricalcola();
}

void FrmVediMovimento::TXTKGOLIVE_Validate()
{
    if (!TXTKGOLIVE->isEnabled())
        return;
    // A zero weight is refused before the weighing row or the dependent figures are touched, and
    // the focus returns to the box.
    if (FUNZIONI::ValoreNumerico2(QVariant(TXTKGOLIVE->text())) == 0) {
        Messaggi::corrente().avviso(QStringLiteral("Inserire la quantità di Kg olive"));
        TXTKGOLIVE->setFocus();
        return;
    }
    // With exactly one weighing the lot's weight is also that weighing's weight, so the row must
    // follow the box. With two or more, the total cannot be assigned to a single row and the rows
    // are left alone. Text that cannot be read as a number is stored as 0.
    if (m_pesate == 1) {
        Scheda pesata = schedaRiga(m_rigaPesata);
        pesata.imposta(QStringLiteral("Kg Olive"),
                       Formato::leggiNumero(TXTKGOLIVE->text()).value_or(0));
        impostaRiga(m_rigaPesata, pesata);
    }
    const auto e =
        RicalcoloLotto::OliveCambiate(caselle(), molito(), lineaLotto(m_indiceLinea),
                                      DettaglioLotto::LeggiImpostazioni(contesto().parametri()),
                                      RicalcoloLotto::estrazioneCasuale(), m_consumoUnitario);
    if (e.ricalcolato)
        applica(e);
}

void FrmVediMovimento::LblResa_Validate()
{
    const auto completa = RicalcoloLotto::CompletaResa(LblResa->text());
    if (!completa)
        return; // refused when the lot is written
    // The completed text goes into the box before caselle reads it, so the computation works on
    // the completed yield and not on what was typed.
    LblResa->setText(*completa);
    const auto r =
        RicalcoloLotto::ResaDigitata(caselle(), lineaLotto(m_indiceLinea),
                                     DettaglioLotto::LeggiImpostazioni(contesto().parametri()),
                                     RicalcoloLotto::estrazioneCasuale(), m_consumoUnitario);
    // This warning does not end the handler: the result below is still shown in the boxes.
    if (!r.avvisoDigitato.isEmpty()) {
        Messaggi::corrente().avviso(r.avvisoDigitato);
        LblResa->setFocus();
        LblResa->selectAll();
    }
    TXTKGOLIO->setText(r.esito.caselle.olio);
    if (r.esito.ricalcolato)
        applica(r.esito);
}

void FrmVediMovimento::TxtDataEntrata_Validate()
{
    // An invalid date returns here, before the weighing row is changed.
    const QDate giorno = Formato::leggiData(TxtDataEntrata->text().trimmed());
    if (!giorno.isValid()) {
        Messaggi::corrente().avviso(QStringLiteral("Data di Carico non valida!"));
        TxtDataEntrata->setFocus();
        return;
    }
    // Unlike the weight, the date is copied to the row at m_rigaPesata even when the lot has
    // several weighings; the other rows keep their own dates.
    if (m_pesate >= 1) {
        Scheda pesata = schedaRiga(m_rigaPesata);
        pesata.imposta(QStringLiteral("Data Entrata"), giorno);
        impostaRiga(m_rigaPesata, pesata);
    }
}

void FrmVediMovimento::CmbLINEA_Click()
{
    // The index is taken from the text before the list can be reset to its first entry, which
    // happens when the text is not a known line letter.
    m_indiceLinea = RicalcoloLotto::IndiceLinea(CmbLINEA->currentText());
    if (!LineeLavorazione::indiceDaLettera(CmbLINEA->currentText()))
        CmbLINEA->setCurrentIndex(0);
    // The line's type and its gasolio value go into hidden boxes, because they are fields of the
    // lot with no visible control of their own here.
    const auto tipo = DettaglioLotto::LeggiTipoLinea(database(), m_indiceLinea);
    m_tipoMolitura->setText(tipo.tipo);
    m_tipoLinea->setText(QString::number(tipo.gasolio));
    // Recomputing comes last because ricalcola reads the line's figures through m_indiceLinea, set
    // above.
    ricalcola();
}

void FrmVediMovimento::ordinaColonna(int colonna)
{
    // Once an order is in force, a click on a column without a sort key is ignored. With no order
    // yet the click goes on, and the list still widens to the producer's lots.
    const QString chiave = DettaglioLotto::ChiaveColonna(colonna);
    if (chiave.isEmpty() && !m_ordinamento.isEmpty())
        return;
    // If assesta refuses, the list and its order remain as they were.
    if (!assesta())
        return;
    m_ordinamento = DettaglioLotto::OrdineDopoClic(m_ordinamento, colonna);
    // From now on the window moves among all lots of the desk's producer.
    const qint64 produttore = static_cast<qint64>(Formato::leggiNumeroIniziale(
        FUNZIONI::TestoNonNullo(contesto().produttore(QStringLiteral("Codice")))));
    QString sql = QStringLiteral("SELECT * FROM Movimenti WHERE ClienteID = ?");
    // An ORDER BY clause cannot be a bound parameter, so it is joined as text; it is built from
    // the column number and the previous order. The producer's code is bound.
    if (!m_ordinamento.isEmpty())
        sql += QStringLiteral(" ORDER BY ") + m_ordinamento;
    caricaElenco(sql, {produttore});
    // In the new order the lot may stand on another row, so it is found again by its number.
    selezionaRiga(lottoMostrato());
}

void FrmVediMovimento::CmdRicevuteCDeposito_Click()
{
    // Without a record, or with a lot that has no producer, the button does nothing.
    if (!haScheda() || FUNZIONI::ValoreNumerico(scheda().valore(QStringLiteral("ClienteID"))) == 0)
        return;
    if (!assesta())
        return;
    // The lot's number is kept before the receipt window opens, so that the detail can return to
    // the same lot afterwards.
    const qint64 n = lottoMostrato();
    const auto numero =
        static_cast<qint64>(Formato::leggiNumeroIniziale(TxtNBollettaCDEPosito->text()));
    // Zero means that no receipt is linked. Only then is the user asked whether to issue one, and
    // a refusal still goes through riapri because assesta has already run.
    if (numero == 0 &&
        !Messaggi::corrente().domanda(
            QStringLiteral("Nessuna ricevuta di C/Deposito legata al movimento. Emettere "
                           "ricevuta C/Deposito per la quantità presente in C/Deposito?"),
            QStringLiteral("Torchivar"), Messaggi::Icona::Informazione)) {
        riapri(n);
        return;
    }
    ComandiFinestre::apri(
        CDeposito, this,
        DettaglioLotto::ArgomentoRicevutaCDeposito(database(), n, numero, TxtCDeposito->text()));
    // The context rereads its lot only if it is the one just handled; a different current lot on
    // the desk is left alone.
    if (contesto().nMovimento() == n)
        contesto().rileggiCorrente();
    riapri(n);
}

void FrmVediMovimento::CmdArchivioRicevuteAcquistoOlio_Click()
{
    QString rifiuto;
    bool critico = false;
    // The number is checked before assesta, so a refusal leaves the edits pending in the window.
    // When no number comes back, rifiuto holds the message and critico chooses between an error
    // and a warning.
    const auto numero = DettaglioLotto::RicevutaAcquistoOlio(
        database(), TxtNRicevutaAcquistoOlio->text(), rifiuto, critico);
    if (!numero) {
        if (critico)
            Messaggi::corrente().errore(rifiuto);
        else
            Messaggi::corrente().avviso(rifiuto);
        return;
    }
    if (!assesta())
        return;
    // The receipt of that number bought on this lot ("<number>;<lot>").
    const qint64 n = lottoMostrato();
    // For receipt 15 and lot 320 the argument is "15;320".
    ComandiFinestre::apri(AcquistoOlio, this,
                          QString::number(*numero) + QLatin1Char(';') + QString::number(n));
    riapri(n);
}

void FrmVediMovimento::SSCommand3_Click()
{
    if (TxtDdtRitiro->currentText().trimmed().isEmpty()) {
        Messaggi::corrente().avviso(QStringLiteral("Nessun ddt associato al movimento"));
        return;
    }
    apriDocumentoRitiro(TxtDdtRitiro->currentIndex());
}

void FrmVediMovimento::DbgridOlioRitirato_DblClick()
{
    apriDocumentoRitiro(DbgridOlioRitirato->currentRow());
}

// The index comes from the DDT list or from the withdrawals grid and is used directly on
// m_scarichi, so both must keep that vector's order. With nothing chosen Qt gives -1, which ends
// in the error message.
void FrmVediMovimento::apriDocumentoRitiro(int i)
{
    // The row's own document: an oil purchase's row opens nothing here.
    const auto documento = i >= 0 && i < m_scarichi.size()
                               ? MovimentiLotto::DocumentoRitiro(database(), m_scarichi[i].rowid)
                               : std::nullopt;
    if (!documento) {
        Messaggi::corrente().errore(QStringLiteral("Impossibile aprire il ddt associato"));
        return;
    }
    if (!assesta())
        return;
    ComandiFinestre::apri(ArchivioDDT, this, ArchivioDDTScarico::argomento(*documento));
    riapri(contesto().nMovimento());
}

void FrmVediMovimento::CmdChiudi_Click()
{
    // closeEvent runs inside close() and reads this flag, so it must be set first. If the closing
    // is refused it is cleared, and a later closing by another route does not ask for the totals.
    m_chiudi = true;
    if (!close())
        m_chiudi = false;
}

void FrmVediMovimento::closeEvent(QCloseEvent *evento)
{
    // The base class decides first whether the window may close; if it ignores the event, nothing
    // is passed to the desk. m_consegnato keeps a second close event from doing the handover
    // again.
    FinestraScheda::closeEvent(evento);
    if (!evento->isAccepted() || m_consegnato)
        return;
    // The lot shown last becomes the desk's current lot; only "Chiudi" asks for the totals.
    m_consegnato = true;
    // The pointer is tested here instead of calling contesto(), which throws when there is no
    // current context; closing must work in that case too.
    if (ContestoLotto *ctx = ContestoLotto::corrente()) {
        const qint64 n = lottoMostrato();
        // The context is updated before the lot is looked up, so trova searches the updated list.
        // With no lot shown, the desk's current lot is not moved.
        ctx->aggiorna();
        if (n != 0)
            ctx->trova(n);
        if (m_chiudi)
            ctx->richiediTotali();
    }
}

void FrmVediMovimento::showEvent(QShowEvent *evento)
{
    FinestraScheda::showEvent(evento);
    auto *sotto = qobject_cast<QMdiSubWindow *>(parentWidget());
    // The property marks a subwindow already prepared. It is set before the flags change, because
    // the show() at the end brings a new show event that would otherwise connect the signals
    // twice.
    if (!sotto || sotto->property("dettaglio").toBool())
        return;
    sotto->setProperty("dettaglio", true);
    sotto->setWindowFlags(sotto->windowFlags() | Qt::FramelessWindowHint);
    QWidget *banco = ComandiFinestre::aperta(QStringLiteral("FrmMovimenti"));
    if (auto *sottoBanco = banco ? qobject_cast<QMdiSubWindow *>(banco->parentWidget()) : nullptr)
        sotto->move(sottoBanco->pos());
    // The queued connection delays the closing until control returns to the event loop, so it does
    // not run in the middle of the desk's destruction.
    if (banco)
        connect(
            banco, &QObject::destroyed, this, [this] { close(); }, Qt::QueuedConnection);
    if (QMdiArea *area = sotto->mdiArea())
        connect(area, &QMdiArea::subWindowActivated, this, [this, sotto](QMdiSubWindow *w) {
            // Qt sends a null window when no subwindow is active, and that does not close the
            // detail; only the activation of a different subwindow does.
            if (w && w != sotto)
                Guardia::esegui(Modulo, QStringLiteral("Form_Deactivate"), [this] { close(); });
        });
    // Changing the window flags hides the window, so it has to be shown again.
    sotto->show();
}

void FrmVediMovimento::keyPressEvent(QKeyEvent *evento)
{
    if (evento->key() == Qt::Key_F9 && (evento->modifiers() & Qt::ControlModifier)) {
        FrameCorrispettivoManuale->setVisible(!FrameCorrispettivoManuale->isVisible());
        return;
    }
    // Enter moves to the next control as Tab does. While the seller search is open, eventFilter
    // takes the key first.
    if (evento->key() == Qt::Key_Return || evento->key() == Qt::Key_Enter) {
        focusNextChild();
        return;
    }
    FinestraScheda::keyPressEvent(evento);
}

void FrmVediMovimento::TxtVenditoreOlive_Change()
{
    // The grid rows follow m_fornitori one for one, since ScegliFornitore uses the row number as
    // an index into it.
    m_fornitori = DettaglioLotto::CercaFornitori(database(), TxtVenditoreOlive->text());
    // Blocks the grid's signals while its rows are replaced and the first is selected.
    const QSignalBlocker blocco(DBGrid2);
    DBGrid2->setRowCount(m_fornitori.size());
    for (int i = 0; i < m_fornitori.size(); ++i) {
        DBGrid2->setItem(i, 0, new QTableWidgetItem(QString::number(m_fornitori[i].codice)));
        DBGrid2->setItem(i, 1, new QTableWidgetItem(m_fornitori[i].ragioneSociale));
    }
    // Selecting the first match lets Enter accept it straight after typing.
    if (!m_fornitori.isEmpty())
        DBGrid2->selectRow(0);
}

void FrmVediMovimento::ScegliFornitore()
{
    const int r = DBGrid2->currentRow();
    // The panel closes even when there is no supplier to take, as after a search without matches;
    // the stored code then stays unchanged.
    FrameRicerca->hide();
    if (r < 0 || r >= m_fornitori.size())
        return;
    const auto &f = m_fornitori[r];
    TxtCodVenditore->setText(QString::number(f.codice));
    TxtVenditoreOlive->setText(QString::number(f.codice) + QLatin1Char(' ') + f.ragioneSociale);
}

// Mouse presses toggle the weighings and withdrawals panels without being consumed, so the boxes
// still receive them. While the seller search is open, its keys are handled here, and the text box
// keeps the focus while the selection moves in the grid.
bool FrmVediMovimento::eventFilter(QObject *oggetto, QEvent *evento)
{
    if (evento->type() == QEvent::MouseButtonPress) {
        if (oggetto == TXTKGOLIVE)
            FrameCarico->setVisible(!FrameCarico->isVisible());
        else if (oggetto == TxtOlioRitirato)
            FrameOlioRitirato->setVisible(!FrameOlioRitirato->isVisible());
    }
    if (oggetto == TXTKGOLIVE && evento->type() == QEvent::FocusOut)
        FrameCarico->hide();
    if (oggetto == TxtVenditoreOlive) {
        if (evento->type() == QEvent::FocusIn && TxtVenditoreOlive->isEnabled()) {
            // Only the visible text is cleared: TxtCodVenditore keeps the stored code until a
            // supplier is chosen. The search is then called directly, because clearing an already
            // empty box emits no change signal and the list would not be filled.
            TxtVenditoreOlive->clear();
            FrameRicerca->show();
            FrameRicerca->raise();
            Guardia::esegui(Modulo, QStringLiteral("TxtVenditoreOlive_GotFocus"),
                            [this] { TxtVenditoreOlive_Change(); });
        } else if (evento->type() == QEvent::KeyPress && FrameRicerca->isVisible()) {
            const int tasto = static_cast<QKeyEvent *>(evento)->key();
            const int r = DBGrid2->currentRow();
            switch (tasto) {
            case Qt::Key_Up:
            case Qt::Key_PageUp:
                // The page keys also move by one row. At either end the selection stays put, but
                // the key is still consumed: with 3 rows, Down goes from row 1 to row 2 and then
                // no further.
                if (r > 0)
                    DBGrid2->selectRow(r - 1);
                return true;
            case Qt::Key_Down:
            case Qt::Key_PageDown:
                if (r + 1 < DBGrid2->rowCount())
                    DBGrid2->selectRow(r + 1);
                return true;
            case Qt::Key_Tab:
            case Qt::Key_Return:
            case Qt::Key_Enter:
                Guardia::esegui(Modulo, QStringLiteral("TxtVenditoreOlive_KeyDown"),
                                [this] { ScegliFornitore(); });
                // Tab chooses the supplier and is then passed on, so the focus moves to the next
                // control. Enter is consumed, so the focus stays in the box.
                return tasto != Qt::Key_Tab;
            default:
                break;
            }
        }
    }
    return FinestraScheda::eventFilter(oggetto, evento);
}
