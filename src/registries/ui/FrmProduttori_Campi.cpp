// The producers window's field handlers, keys and activation.
#include "registries/ui/FrmProduttori.h"

#include "foundation/ArchivioAperto.h"
#include "foundation/FUNZIONI.h"
#include "foundation/Formato.h"
#include "foundation/Guardia.h"
#include "foundation/Messaggi.h"
#include "foundation/ui/ElencoRicerca.h"
#include "registries/Comuni.h"
#include "registries/Produttori.h"
#include "registries/Soggetti.h"
#include "registries/ui/SceltaComune.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTimer>

namespace {

// A focus that leaves for a popup (a drop-down's list, a completion) or because another window
// became active is no leaving of the field.
bool uscitaVera(QEvent *evento)
{
    if (evento->type() != QEvent::FocusOut)
        return false;
    // The cast holds because the type was tested just above. Tab, Backtab and mouse reasons count
    // as a real leave.
    const Qt::FocusReason motivo = static_cast<QFocusEvent *>(evento)->reason();
    return motivo != Qt::PopupFocusReason && motivo != Qt::ActiveWindowFocusReason;
}

void messaggio(const QString &testo, Messaggi::Icona icona)
{
    Messaggi::Messaggio m;
    m.testo = testo;
    m.icona = icona;
    Messaggi::corrente().mostra(m);
}

// Puts the focus back into `campo` once the focus change under way is over.
void trattieni(QWidget *campo)
{
    // The caller runs inside the focus-out event, while Qt is still moving the focus, so a direct
    // setFocus() could be undone by the move. A zero timer waits for the next turn of the event
    // loop. With `campo` as context, the call is dropped if the field is destroyed first.
    QTimer::singleShot(0, campo, [campo] { campo->setFocus(); });
}

} // namespace

void FrmProduttori::collegaCampi()
{
    Guardia::collega(
        cboComune, &SceltaComune::comuneTrovato, this,
        [this](const Comuni::Comune &c) { cboComune_Trovato(c.SiglaProv, c.CAP, c.ISTAT); });
    // The birth municipality fills just its own province and postal code; unlike the residence one
    // it has no ISTAT field and leaves the production provinces alone.
    Guardia::collega(cboComuneNascita, &SceltaComune::comuneTrovato, this,
                     [this](const Comuni::Comune &c) {
                         txtProvNascita->setText(c.SiglaProv);
                         txtCapNascita->setText(c.CAP);
                     });
    Guardia::collega(chkOccasionale, &QCheckBox::toggled, this,
                     &FrmProduttori::chkOccasionale_Change);
    Guardia::collega(this, &FinestraScheda::schedaMostrata, this, &FrmProduttori::aggiornaStato);
    Guardia::collega(Elenco, &ElencoRicerca::intestazioneCliccata, this,
                     &FrmProduttori::intestazione_Click);
    // Connected after the frame's own: a search that finds nothing leaves the detail on the
    // producer shown before.
    Guardia::collega(Elenco, &ElencoRicerca::rigaCorrenteCambiata, this,
                     [this](const QVariant &chiave) { Elenco_RigaCambiata(chiave); });

    // eventFilter() recognises these widgets by pointer, so the two lists go together: a field
    // added here needs a branch there, and a branch there never runs for a field not listed here.
    for (QWidget *w : std::initializer_list<QWidget *>{txtDataNascita, txtSesso, txtNome, txtCF,
                                                       txtPIVA, cboPagamento, cboAutofattura,
                                                       cboLinea, Elenco->casella()})
        w->installEventFilter(this);
}

// Sees the events of the watched fields before they do. A real loss of focus runs the field's
// handler, and the event then goes on its way. A refusing handler therefore does not stop the
// focus from leaving; it asks trattieni() to bring it back.
bool FrmProduttori::eventFilter(QObject *oggetto, QEvent *evento)
{
    const QString nome = objectName();
    // F9 in the fiscal-code field runs the fiscal-code button.
    if (oggetto == txtCF && evento->type() == QEvent::KeyPress &&
        static_cast<QKeyEvent *>(evento)->key() == Qt::Key_F9 &&
        !(static_cast<QKeyEvent *>(evento)->modifiers() & Qt::ControlModifier)) {
        // Ctrl+F9 is kept out of the condition above, so that it can reach keyPressEvent(), where
        // it opens the P1 statement.
        Guardia::esegui(nome, QStringLiteral("txtCF_KeyDown"),
                        [this] { CmdCodiceFiscale_Click(); });
        // Consumed here, so neither the field nor the window's keyPressEvent() handles the same F9
        // again.
        return true;
    }
    if (!uscitaVera(evento))
        return FinestraScheda::eventFilter(oggetto, evento);

    QObject *campo = oggetto;
    // Runs a handler under Guardia with the window's name and the handler's name, the same way the
    // buttons and keys run theirs.
    auto esegui = [&](const char *procedura, auto azione) {
        Guardia::esegui(nome, QString::fromLatin1(procedura), azione);
    };
    if (campo == txtDataNascita) {
        esegui("txtDataNascita_Validate", [this] {
            if (!txtDataNascita_Validate())
                trattieni(txtDataNascita);
        });
    } else if (campo == txtSesso) {
        esegui("txtSesso_LostFocus", [this] { txtSesso_LostFocus(); });
    } else if (campo == txtNome) {
        esegui("txtNome_LostFocus", [this] { txtNome_LostFocus(); });
    } else if (campo == txtCF) {
        esegui("txtCF_LostFocus", [this] { txtCF_LostFocus(); });
    } else if (campo == txtPIVA) {
        esegui("txtPIVA_LostFocus", [this] { txtPIVA_LostFocus(); });
    } else if (campo == cboPagamento) {
        esegui("cboPagamento_Validate", [this] {
            if (!cboPagamento_Validate())
                trattieni(cboPagamento);
        });
    } else if (campo == cboAutofattura) {
        esegui("cboAutofattura_Validate", [this] {
            if (!cboAutofattura_Validate())
                trattieni(cboAutofattura);
        });
    } else if (campo == cboLinea) {
        esegui("cboLinea_Validate", [this] {
            if (!cboLinea_Validate())
                trattieni(cboLinea);
        });
    } else if (campo == Elenco->casella()) {
        esegui("txtRicerca_LostFocus", [this] { Ricerca_LostFocus(); });
    }
    // Passed on even after a refusal: the field needs its own focus-out event to finish its work,
    // such as hiding the cursor.
    return FinestraScheda::eventFilter(oggetto, evento);
}

// Gets the keys that the focused field did not use itself. The cases handled here return before
// the base class sees the key, so its own reaction to them, Esc included, does not run.
void FrmProduttori::keyPressEvent(QKeyEvent *evento)
{
    switch (evento->key()) {
    case Qt::Key_Escape:
        // Esc goes to the search box; a second Esc there closes the window as Chiudi does.
        if (focusWidget() == Elenco->casella())
            Guardia::esegui(objectName(), QStringLiteral("CmdChiudi"),
                            [this] { CmdChiudi_Click(); });
        else
            Elenco->casella()->setFocus();
        evento->accept();
        return;
    case Qt::Key_F5:
        Guardia::esegui(objectName(), QStringLiteral("CmdUlterioriDati"),
                        [this] { CmdUlterioriDati_Click(); });
        evento->accept();
        return;
    case Qt::Key_F7:
        Guardia::esegui(objectName(), QStringLiteral("CmdCodiciContabili"),
                        [this] { CmdCodiciContabili_Click(); });
        evento->accept();
        return;
    case Qt::Key_F9:
        // Ctrl+F9 opens the P1 statement; F9 alone acts only in the fiscal-code field.
        if (evento->modifiers() & Qt::ControlModifier)
            Guardia::esegui(objectName(), QStringLiteral("P1"), [this] { P1_Click(); });
        // Accepted with or without Ctrl, so a plain F9 outside the fiscal-code field does nothing
        // and goes no further.
        evento->accept();
        return;
    default:
        FinestraScheda::keyPressEvent(evento);
    }
}

bool FrmProduttori::event(QEvent *evento)
{
    // Activation comes at the first showing and again each time a side window or a message box
    // closes, so Attivazione() has to bear being run many times.
    if (evento->type() == QEvent::WindowActivate)
        Guardia::esegui(objectName(), QStringLiteral("Form_Activate"), [this] { Attivazione(); });
    return FinestraScheda::event(evento);
}

void FrmProduttori::Elenco_RigaCambiata(const QVariant &chiave)
{
    // Three cases need nothing: the list has a current row, a record is still shown, or no stored
    // producer has been shown yet.
    if (!chiave.isNull() || haScheda() || m_ultimaMostrata.isNull())
        return;
    // Read again from the archive instead of kept in memory; if the row has been deleted
    // meanwhile, leggi() gives nothing and the detail stays as it is.
    if (auto memorizzata =
            archivio().leggi(ArchivioAperto::corrente().database(), m_ultimaMostrata))
        mostra(*memorizzata);
}

void FrmProduttori::Attivazione()
{
    // What a side window wrote into the fields waits for Save: the stored row is shown again
    // only when nothing is pending.
    if (!haScheda() || !ArchivioAperto::corrente().aperto())
        return;
    const Scheda &attuale = scheda(); // the widgets as they stand
    // Has to come before mostra(), which would put the stored values over what the user typed or a
    // side window handed back. A new row has no stored version to read.
    if (attuale.isNuova() || modificata())
        return;
    const QVariant codice = attuale.chiave();
    // Code 0, the mill's own row in cboPagamento_Validate(), is not read again on activation.
    if (codice.isNull() || codice.toLongLong() == 0)
        return;
    if (auto memorizzata = archivio().leggi(ArchivioAperto::corrente().database(), codice))
        mostra(*memorizzata);
}

void FrmProduttori::intestazione_Click(int colonna)
{
    // The position in this table is the grid's column number, so the order must follow the list's
    // columns: a click on column 1 sorts by RagioneSociale, one on column 5 by CodiceSoggettoSIAN.
    static const QString campi[] = {
        QStringLiteral("Codice"),        QStringLiteral("RagioneSociale"),
        QStringLiteral("DataNascita"),   QStringLiteral("Privacy"),
        QStringLiteral("TrasmessoSIAN"), QStringLiteral("CodiceSoggettoSIAN")};
    if (colonna < 0 || colonna >= int(std::size(campi)))
        return;
    const QString sql = Produttori::StatementoOrdinamento(campi[colonna]);
    // Without a statement for the column the list keeps its present order.
    if (!sql.isEmpty())
        Elenco->setStatemento(sql);
}

void FrmProduttori::Ricerca_LostFocus()
{
    // A search that found nothing: the list shows every producer again.
    if (Elenco->righe() == 0)
        Elenco->setStatemento(Produttori::StatementoApertura());
}

void FrmProduttori::cboComune_Trovato(const QString &siglaProv, const QString &cap,
                                      const QString &istat)
{
    txtProv->setText(siglaProv);
    // The residence province also goes into the first of the five production provinces, replacing
    // what was there; the other four are not touched.
    txtProvProduzione[0]->setText(siglaProv);
    txtCap->setText(cap);
    txtIstat->setText(istat);
}

bool FrmProduttori::txtDataNascita_Validate()
{
    QString testo = txtDataNascita->text();
    // Stays 0 when the date is accepted; another value makes the method return false, and
    // eventFilter() then brings the focus back.
    int errore = 0;
    const QString letta = FUNZIONI::FormattaData(testo, errore, Messaggi::corrente());
    // Written back only when the formatted text differs, because setText() moves the cursor and
    // clears the undo history even for the same text.
    if (letta != txtDataNascita->text())
        txtDataNascita->setText(letta);
    return errore == 0;
}

void FrmProduttori::txtSesso_LostFocus()
{
    // Changes the case and nothing else: "m" becomes "M", while a wrong letter stays until
    // ControlloCodiceFiscale() or the save's check meets it.
    const QString maiuscolo = txtSesso->text().toUpper();
    if (maiuscolo != txtSesso->text())
        txtSesso->setText(maiuscolo);
}

void FrmProduttori::txtNome_LostFocus()
{
    // An empty name becomes a single blank, so code that tests the field for emptiness will not
    // find it empty after the user has passed through it. A read-only field is left alone.
    if (txtNome->text().isEmpty() && !txtNome->isReadOnly())
        txtNome->setText(QStringLiteral(" "));
}

void FrmProduttori::txtCF_LostFocus()
{
    QString codice = txtCF->text();
    if (codice.isEmpty())
        return;
    // The check may rewrite `codice`, which is why it works on a copy; the field takes the
    // rewritten code before the message appears, even when the code is not valid.
    const bool valido = Soggetti::CodiceFiscaleValido(codice);
    if (codice != txtCF->text())
        txtCF->setText(codice);
    // A warning and no more: the wrong code stays in the field and the focus moves on.
    if (!valido)
        messaggio(QStringLiteral("Codice fiscale formalmente errato"), Messaggi::Icona::Nessuna);
}

void FrmProduttori::txtPIVA_LostFocus()
{
    // Like the fiscal code, an empty number is accepted and a wrong one is reported without
    // holding the focus.
    if (!txtPIVA->text().isEmpty() && !FUNZIONI::PartitaIvaValida(txtPIVA->text()))
        Messaggi::corrente().informazione(QStringLiteral("Partita IVA non corretta !"));
}

bool FrmProduttori::cboPagamento_Validate()
{
    // The mill's own row holds "X", which its check lets through.
    if (txtCodice->text() == QLatin1String("0") ||
        Produttori::PagamentoValido(cboPagamento->currentText()))
        return true;
    Messaggi::corrente().informazione(QStringLiteral("Pagamento non valido"));
    // The false is what makes eventFilter() call trattieni() for this field.
    return false;
}

bool FrmProduttori::cboAutofattura_Validate()
{
    // Row 0 is let through here as well, whatever its self-invoicing value.
    if (txtCodice->text() == QLatin1String("0") ||
        Produttori::AutofatturaValida(cboAutofattura->currentText()))
        return true;
    Messaggi::corrente().informazione(QStringLiteral("Specificare il parametro autofattura"));
    return false;
}

bool FrmProduttori::cboLinea_Validate()
{
    // The tidied text is both what is checked and what is put back in the box: " a " is judged as
    // "A" and shown as "A". Row 0 has no exemption here, unlike in the two checks above.
    const QString linea = cboLinea->currentText().trimmed().toUpper();
    if (linea != cboLinea->currentText())
        cboLinea->setEditText(linea);
    if (Produttori::LineaValida(linea))
        return true;
    Messaggi::corrente().avviso(QStringLiteral("Linea di molitura non valida"));
    return false;
}

void FrmProduttori::chkOccasionale_Change()
{
    // Self-invoicing does not apply to an occasional producer, who gets receipts.
    const bool occasionale = chkOccasionale->isChecked();
    // Only what the user can reach changes: the self-invoicing value and the receipt tick keep
    // their contents, and come back as they were when the occasional tick is removed.
    cboAutofattura->setEnabled(!occasionale);
    chkRicevutaFiscale->setVisible(!occasionale);
}

void FrmProduttori::CmdCodiceFiscale_Click()
{
    // Stays empty when no archive is open or the birth municipality is not found; the check below
    // is told just whether there is one.
    std::optional<Comuni::Comune> comune;
    if (ArchivioAperto::corrente().aperto())
        comune = Comuni::PerNome(ArchivioAperto::corrente().database(), cboComuneNascita->testo());
    QString msg;
    if (!Produttori::ControlloCodiceFiscale(txtNome->text(), txtCognome->text(),
                                            txtDataNascita->text(), txtSesso->text(),
                                            comune.has_value(), msg)) {
        Messaggi::corrente().avviso(msg);
        return;
    }
    // Reading `comune` here relies on ControlloCodiceFiscale() refusing when its found flag is
    // false; if that check were loosened, this would dereference an empty optional. The computed
    // code replaces whatever the field held.
    txtCF->setText(FUNZIONI::CalcolaCodiceFiscale(
        txtCognome->text(), txtNome->text(), Formato::leggiData(txtDataNascita->text().trimmed()),
        txtSesso->text(), comune->CodiceFiscale));
}
