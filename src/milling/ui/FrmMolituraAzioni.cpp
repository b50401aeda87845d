// The milling window's field rules, line and payment, actions, keys and receipts.
#include "milling/ui/FrmMolitura.h"

#include "foundation/FUNZIONI.h"
#include "foundation/Formato.h"
#include "foundation/Globali.h"
#include "foundation/Guardia.h"
#include "foundation/Messaggi.h"
#include "foundation/Parametri.h"
#include "foundation/ui/ComandiFinestre.h"
#include "lots/ContestoLotto.h"
#include "lots/LineeLavorazione.h"
#include "lots/NumeriCDeposito.h"
#include "milling/RicevuteMolitura.h"
#include "printing/ImpostazioniStampa.h"
#include "printing/Uscita.h"

#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <algorithm>

namespace {

const QString Modulo = QStringLiteral("FrmMolitura");
// These names serve ComandiFinestre twice, once to ask whether the window is available and once to
// open it, so both uses must keep the same constant. The waste-water window is only opened, when a
// save asks for it.
const QString FinestraRitiro = QStringLiteral("FrmDDTRitiro");
const QString FinestraAcquisto = QStringLiteral("FrmAcquistoOlio");
const QString FinestraAcqueReflue = QStringLiteral("FrmAcqueReflue");

// A null parameter counts as false. Text follows Qt's conversion: empty, "0" and "false" in any
// case are false, and other text is true.
bool vero(const QVariant &v)
{
    return !v.isNull() && v.toBool();
}

} // namespace

// --- Values in and out ---

QuantitaMolitura::Valori FrmMolitura::valori() const
{
    // A snapshot for the rules, which work on this copy and change no widget; mostra() puts the
    // result back. Figures travel as the text shown, and the three "typed" flags go along so that
    // a rule knows which member of each pair to keep.
    QuantitaMolitura::Valori v;
    v.kgOlive = TxtKGOlive->text();
    // displayText keeps the blanks of an input mask that text() would strip; mostra() compares the
    // yield in the same form.
    v.resa = LblResa->displayText();
    v.olio = TXTKGOLIO->text();
    v.sansa = txtsansa->text();
    v.sansaPerc = TxtSansaPercentuale->text();
    v.nocciolino = TxtNocciolino->text();
    v.nocciolinoPerc = TxtNocciolinoPercentuale->text();
    v.gasolio = TxtGasolio->text();
    v.gasolioPerc = TxtGasolioPercentuale->text();
    v.kwKg = TxtKWConsumati1KG->text();
    v.totConsumo = TxtTotConsumo->text();
    v.molenda = TxtMolenda->text();
    v.acqueReflue = TxtAcqueReflue->text();
    v.plus = TxtPlus->text();
    v.pagamento = CmbPagamento->currentText();
    v.sansaDigitata = m_sansaDigitata;
    v.nocciolinoDigitato = m_nocciolinoDigitato;
    v.gasolioDigitato = m_gasolioDigitato;
    return v;
}

void FrmMolitura::mostra(const QuantitaMolitura::Valori &v)
{
    // setText moves the cursor to the end, drops the selection and clears the undo history, so a
    // box that already shows the right text is left alone.
    const auto scrivi = [](QLineEdit *t, const QString &testo) {
        if (t->text() != testo)
            t->setText(testo);
    };
    // The rule may have changed which member of a pair counts as typed, so the flags come back
    // with the figures. The olive kilograms and the payment are read by valori() but never written
    // here.
    m_sansaDigitata = v.sansaDigitata;
    m_nocciolinoDigitato = v.nocciolinoDigitato;
    m_gasolioDigitato = v.gasolioDigitato;
    if (LblResa->displayText() != v.resa)
        LblResa->setText(v.resa);
    scrivi(TXTKGOLIO, v.olio);
    scrivi(txtsansa, v.sansa);
    scrivi(TxtSansaPercentuale, v.sansaPerc);
    scrivi(TxtNocciolino, v.nocciolino);
    scrivi(TxtNocciolinoPercentuale, v.nocciolinoPerc);
    scrivi(TxtGasolio, v.gasolio);
    scrivi(TxtGasolioPercentuale, v.gasolioPerc);
    scrivi(TxtKWConsumati1KG, v.kwKg);
    scrivi(TxtTotConsumo, v.totConsumo);
    scrivi(TxtMolenda, v.molenda);
    scrivi(TxtAcqueReflue, v.acqueReflue);
    scrivi(TxtPlus, v.plus);
}

QuantitaMolitura::Impostazioni FrmMolitura::impostazioni() const
{
    // Built afresh for each rule, so a change of line counts at once: the plus is taken from
    // m_stato.linea, which CmbLINEA_Click replaces.
    const ContestoParametri &p = m_contesto.parametri();
    QuantitaMolitura::Impostazioni imp;
    imp.resaMin = FUNZIONI::ValoreNumerico(p.valore(QStringLiteral("ResaMin")));
    imp.resaMax = FUNZIONI::ValoreNumerico(p.valore(QStringLiteral("ResaMax")));
    imp.percentualeSu = FUNZIONI::TestoNonNullo(p.valore(QStringLiteral("PercentualeSu")));
    imp.percentualeMolenda =
        FUNZIONI::ValoreNumerico(p.valore(QStringLiteral("Percentualemolenda")));
    imp.plusLinea = m_stato.linea.plus;
    return imp;
}

void FrmMolitura::esitoRegola(const QuantitaMolitura::Esito &e)
{
    // Set here and not reset when a later rule reports no oil. From then on CmbLINEA_Click runs
    // the oil rule again at each change of line.
    if (e.olioInserito)
        m_olioInserito = true;
    if (e.avvisoResa) {
        Messaggi::Messaggio m;
        m.testo = e.avviso;
        m.icona = Messaggi::Icona::Esclamazione;
        Messaggi::corrente().mostra(m);
    }
    // Oil, pomace and pits above the olives: said once for each set of figures; the confirm
    // refuses them until they are corrected.
    if (e.eccedenza.isEmpty()) {
        // Forgetting the message once the figures fit lets it appear again. With the same text E:
        // first excess shows E, a second rule with E is silent, a fitting figure clears it, and
        // the next E is shown.
        m_eccedenzaAvvisata.clear();
    } else if (e.eccedenza != m_eccedenzaAvvisata) {
        m_eccedenzaAvvisata = e.eccedenza;
        Messaggi::corrente().avviso(e.eccedenza);
    }
}

Molitura::Dati FrmMolitura::dati() const
{
    // Starts from the window's state, which carries what no box shows (customer, movement, line,
    // destination, tanks, printed receipt), then overlays the boxes. The caller gets a copy: what
    // an action changes in it is lost unless copied back to m_stato, as CmdOk_Click does for the
    // tanks.
    Molitura::Dati d = m_stato;
    d.kgOlive = TxtKGOlive->text();
    d.dataMolitura = TxtDataMolitura->displayText();
    d.resa = LblResa->displayText();
    d.olio = TXTKGOLIO->text();
    d.sansa = txtsansa->text();
    d.nocciolino = TxtNocciolino->text();
    d.gasolio = TxtGasolio->text();
    d.acidita = TxtAcidita->text();
    d.kwKg = TxtKWConsumati1KG->text();
    d.totConsumo = TxtTotConsumo->text();
    d.molenda = TxtMolenda->text();
    d.acqueReflue = TxtAcqueReflue->text();
    d.plus = TxtPlus->text();
    d.pagamento = CmbPagamento->currentText();
    d.sansaRitirata = CmbSansaRitirata->currentText();
    d.molituraFreddo = CmbMolituraFreddo->currentText();
    d.psf = CmbPSF->currentText();
    d.bio = CmbBIO->currentText();
    d.ora = TxtOra->text();
    d.temperatura = TxtTemperatura->text();
    // With no entry selected the key is an invalid QVariant, while the description still takes
    // whatever text the combo shows.
    d.tipoOlio = CmbTipoOlio->currentIndex() >= 0 ? CmbTipoOlio->currentData() : QVariant();
    d.tipoOlioDesc = CmbTipoOlio->currentText();
    return d;
}

// --- Line, payment, cold milling, destination ---

void FrmMolitura::CmbLINEA_Click()
{
    db::Database &db = m_contesto.database();
    // The handler may settle on a line other than the one chosen. Its answer is the one that
    // counts, and the combo is brought into step with it below.
    m_stato.linea = LineaMolitura::Gestisci(db, CmbLINEA->currentText(),
                                            LineeLavorazione::lineeInUso(m_contesto.parametri()),
                                            TxtKGOlive->text(), GLOBALI::stato().DataLavoro);
    if (CmbLINEA->currentText() != m_stato.linea.lettera) {
        // Signals are blocked so that correcting the combo does not set off another round of line
        // handling.
        const QSignalBlocker blocco(CmbLINEA);
        CmbLINEA->setCurrentText(m_stato.linea.lettera);
    }
    LblOliveMoliteGiorno->setStyleSheet(m_stato.linea.sopraCapacita
                                            ? QStringLiteral("color: rgb(255, 0, 0);")
                                            : QStringLiteral("color: rgb(0, 160, 96);"));
    LblOliveMoliteGiorno->setText(Formato::testoNumero(m_stato.linea.caricoGiorno));
    const bool attiva =
        FUNZIONI::TestoNonNullo(m_contesto.parametri().valore(QStringLiteral("AttivaConsumo"))) ==
        QLatin1String("SI");
    // Needs the new line, so it follows Gestisci. It must also come before valori() below, which
    // reads this box for the oil rule.
    TxtKWConsumati1KG->setText(LineaMolitura::ConsumoLinea(m_stato.linea, attiva, m_casuale));
    // Oil already entered was worked out with the previous line's plus and consumption, so its
    // rule runs again. With no oil yet there is nothing to recompute.
    if (m_olioInserito) {
        QuantitaMolitura::Valori v = valori();
        const auto e = QuantitaMolitura::RegolaOlio(v, impostazioni());
        mostra(v);
        esitoRegola(e);
    }
}

void FrmMolitura::CmbPagamento_Click()
{
    QuantitaMolitura::Valori v = valori();
    // The rule answers whether the milling charge can be edited and leaves its text in v. Only
    // that box is written back, not the whole set through mostra().
    const bool attiva = QuantitaMolitura::MolendaDaPagamento(v, impostazioni());
    TxtMolenda->setText(v.molenda);
    TxtMolenda->setEnabled(attiva);
    LblMolenda->setEnabled(attiva);
}

void FrmMolitura::CmbMolituraFreddo_Click()
{
    // Hiding the hour and temperature does not empty them: dati() still copies their text when
    // cold milling is not "SI".
    const bool freddo = CmbMolituraFreddo->currentText() == QLatin1String("SI");
    for (QWidget *w :
         {static_cast<QWidget *>(LblOra), static_cast<QWidget *>(TxtOra),
          static_cast<QWidget *>(LblTemperatura), static_cast<QWidget *>(TxtTemperatura)})
        w->setVisible(freddo);
}

void FrmMolitura::ImpostaDestinazioneOlio(Molitura::Destinazione destinazione)
{
    m_stato.destinazione = destinazione;
    CmdOk->setText(AzioniMolitura::DidascaliaConferma(destinazione));
    CmdOk->setToolTip(AzioniMolitura::SuggerimentoConferma(destinazione));
    // Withdrawal and purchase need oil on deposit and also a window to go on to; the deposit
    // receipt needs only the first. The action handlers test isEnabled(), so these settings govern
    // F7 and F8 as well as the buttons.
    const bool deposito = destinazione == Molitura::Destinazione::Deposito;
    CmdScaricoOlio->setEnabled(deposito && ComandiFinestre::disponibile(FinestraRitiro));
    CmdAcquistoOlio->setEnabled(deposito && ComandiFinestre::disponibile(FinestraAcquisto));
    CmdBollettaCDEPOSITO->setEnabled(deposito);
}

// --- Field rules ---

bool FrmMolitura::validaData()
{
    if (FUNZIONI::DataValida(TxtDataMolitura->displayText()))
        return true;
    Messaggi::corrente().informazione(QStringLiteral("Data di molitura non valida"));
    return false;
}

bool FrmMolitura::validaPagamento()
{
    const QString p = CmbPagamento->currentText();
    // The two sets of values exclude each other. With customer 0 only "X" passes and "DENARO" is
    // refused; with any other customer "X" is refused and one of the three real payments is
    // required. Case matters.
    const bool valido = m_stato.clienteID == 0
                            ? p == QLatin1String("X")
                            : (p == QLatin1String("DENARO") || p == QLatin1String("NATURA") ||
                               p == QLatin1String("CORRISPETTIVO"));
    if (!valido)
        Messaggi::corrente().informazione(QStringLiteral("Valore immesso non valido"));
    return valido;
}

bool FrmMolitura::validaSansaRitirata()
{
    // The comparison is exact, so "si" or an empty text is refused.
    const QString s = CmbSansaRitirata->currentText();
    if (s == QLatin1String("SI") || s == QLatin1String("NO"))
        return true;
    Messaggi::corrente().informazione(QStringLiteral("Valore non valido"));
    return false;
}

bool FrmMolitura::regolaCampo(QObject *c)
{
    // In an editable combo the focus sits on its inner line edit; both are treated as the combo,
    // so the check runs whichever object reports the event.
    if (c == CmbSansaRitirata->lineEdit())
        c = CmbSansaRitirata;
    if (c == CmbPagamento->lineEdit())
        c = CmbPagamento;
    // These three checks come before the unchanged-text test below, so a value merely tabbed over
    // is checked too. They are also the only ones that can answer false.
    if (c == TxtDataMolitura)
        return validaData();
    // A disabled payment cannot be corrected by the user, so it is accepted as it stands.
    if (c == CmbPagamento)
        return !CmbPagamento->isEnabled() || validaPagamento();
    if (c == CmbSansaRitirata)
        return validaSansaRitirata();

    auto *casella = qobject_cast<QLineEdit *>(c);
    if (casella && c == m_campoEntrato && casella->displayText() == m_testoEntrata)
        return true; // left as it was shown: nothing typed, nothing to derive
    QuantitaMolitura::Valori v = valori();
    QuantitaMolitura::Esito e;
    using QuantitaMolitura::Campo;
    if (c == LblResa) {
        e = QuantitaMolitura::RegolaResa(v, impostazioni());
    } else if (c == TXTKGOLIO) {
        e = QuantitaMolitura::RegolaOlio(v, impostazioni());
    } else if (c == TxtKWConsumati1KG) {
        // This rule gives back no outcome; e keeps its defaults and the steps below raise no
        // warning from it.
        QuantitaMolitura::RegolaConsumo(v);
    } else {
        // Each pair has a kilogram or quantity box and a percent box. The box left tells
        // LasciaCoppia which member was typed, and so which one to derive.
        const std::pair<QLineEdit *, Campo> coppie[] = {
            {TxtSansaPercentuale, Campo::SansaPerc},           {txtsansa, Campo::Sansa},
            {TxtNocciolinoPercentuale, Campo::NocciolinoPerc}, {TxtNocciolino, Campo::Nocciolino},
            {TxtGasolioPercentuale, Campo::GasolioPerc},       {TxtGasolio, Campo::Gasolio}};
        bool trovato = false;
        for (const auto &[t, campo] : coppie) {
            if (c == t) {
                e = QuantitaMolitura::LasciaCoppia(v, campo);
                trovato = true;
            }
        }
        // Fields without a rule, and buttons, end here before anything is written back.
        if (!trovato)
            return true;
    }
    mostra(v);
    // The rule may have rewritten the box just left. Taking the new text as the starting point
    // stops the rule from running a second time, for example when F10 applies it and the focus
    // then moves away.
    if (casella && c == m_campoEntrato)
        m_testoEntrata = casella->displayText();
    // Must be worked out before esitoRegola(), which stores the message in m_eccedenzaAvvisata;
    // afterwards the two texts would be equal and the focus would never go back.
    const bool eccedenzaNuova = !e.eccedenza.isEmpty() && e.eccedenza != m_eccedenzaAvvisata;
    esitoRegola(e);
    // Figures above the olives take the focus back to the field just left, to correct it.
    if (auto *w = qobject_cast<QWidget *>(c); eccedenzaNuova && w) {
        QPointer<QWidget> campo(w);
        // Deferred until the focus change under way is finished. The guarded pointer covers a box
        // destroyed in the meantime.
        QTimer::singleShot(0, this, [campo] {
            if (campo) {
                campo->setFocus();
                if (auto *t = qobject_cast<QLineEdit *>(campo.data()))
                    t->selectAll();
            }
        });
        // An excess does not count as a refusal: true lets the action or focus change go on.
        // Returning here also skips the yield step, so two fields never compete for the focus.
        return true;
    }
    // A yield outside the band takes the focus back once for each value typed.
    if (e.tornaAResa && LblResa->displayText() != m_resaAvvisata) {
        // Remembering the value lets the user insist. A 35 outside the band brings the focus back
        // once; leaving it at 35 then passes, while a new 36 outside the band brings it back
        // again. The focus goes to the yield whichever field's rule asked for it.
        m_resaAvvisata = LblResa->displayText();
        QTimer::singleShot(0, this, [this] {
            LblResa->setFocus();
            LblResa->selectAll();
        });
    }
    return true;
}

bool FrmMolitura::regolaCampoAttivo()
{
    // Function keys do not move the focus, so no FocusOut has applied the rule to what was just
    // typed. Without this step F10 would save figures not yet derived from it. With no focused
    // widget there is nothing to apply.
    QWidget *f = focusWidget();
    return !f || regolaCampo(f);
}

bool FrmMolitura::eventFilter(QObject *oggetto, QEvent *evento)
{
    if (evento->type() == QEvent::FocusIn) {
        // The working date is put back each time the box takes the focus, so a different date must
        // be typed after entering it.
        if (oggetto == TxtDataMolitura)
            TxtDataMolitura->setText(Formato::data(GLOBALI::stato().DataLavoro));
        if (oggetto == TXTKGOLIO) {
            // Entering the oil box sets again whether the milling charge can be edited, from the
            // payment as it now stands; its text is untouched.
            const bool natura = CmbPagamento->currentText() == QLatin1String("NATURA");
            TxtMolenda->setEnabled(natura);
            LblMolenda->setEnabled(natura);
        }
        if (auto *t = qobject_cast<QLineEdit *>(oggetto)) {
            // The text on entry is what regolaCampo() later compares with to tell typing from
            // passing through. The selection is queued because a mouse press places the cursor
            // after the focus arrives and would undo it.
            m_campoEntrato = t;
            m_testoEntrata = t->displayText();
            QMetaObject::invokeMethod(t, &QLineEdit::selectAll, Qt::QueuedConnection);
        }
    } else if (evento->type() == QEvent::FocusOut) {
        const auto motivo = static_cast<QFocusEvent *>(evento)->reason();
        // Leaving the window or opening a popup is not leaving the field.
        if (motivo != Qt::ActiveWindowFocusReason && motivo != Qt::PopupFocusReason &&
            m_campoInRifiuto != oggetto) {
            // Starts as true so that a rule ending without an answer does not hold the user in the
            // field.
            bool ok = true;
            Guardia::esegui(Modulo, QStringLiteral("Validate"), [&] { ok = regolaCampo(oggetto); });
            if (!ok) {
                if (auto *w = qobject_cast<QWidget *>(oggetto)) {
                    m_campoInRifiuto = w;
                    // The focus goes back only after the present change is complete, and the mark
                    // is lifted after that, making the field subject to its check again.
                    QTimer::singleShot(0, this, [this, w] {
                        if (w)
                            w->setFocus();
                        m_campoInRifiuto = nullptr;
                    });
                }
            }
        }
    } else if (evento->type() == QEvent::KeyPress) {
        auto *k = static_cast<QKeyEvent *>(evento);
        const QObject *virgola[] = {TxtAcidita,
                                    TxtGasolio,
                                    TxtGasolioPercentuale,
                                    TxtNocciolino,
                                    TxtNocciolinoPercentuale,
                                    TxtKWConsumati1KG};
        // In these boxes a typed dot becomes a comma, so the keys 0 . 5 give "0,5". Returning true
        // swallows the dot; insert() replaces a selection just as typing would.
        if (k->text() == QLatin1String(".") &&
            std::find(std::begin(virgola), std::end(virgola), oggetto) != std::end(virgola)) {
            static_cast<QLineEdit *>(oggetto)->insert(QStringLiteral(","));
            return true;
        }
    }
    return QDialog::eventFilter(oggetto, evento);
}

void FrmMolitura::keyPressEvent(QKeyEvent *e)
{
    switch (e->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        // Enter moves on like Tab instead of pressing the dialog's default button, and the field
        // left runs its rule through the FocusOut in eventFilter().
        focusNextChild();
        return;
    case Qt::Key_F10:
        Guardia::esegui(Modulo, QStringLiteral("CmdOk_Click"), [this] { CmdOk_Click(); });
        return;
    case Qt::Key_F7:
        Guardia::esegui(Modulo, QStringLiteral("CmdScaricoOlio_Click"),
                        [this] { CmdScaricoOlio_Click(); });
        return;
    case Qt::Key_F8:
        Guardia::esegui(Modulo, QStringLiteral("CmdAcquistoOlio_Click"),
                        [this] { CmdAcquistoOlio_Click(); });
        return;
    default:
        QDialog::keyPressEvent(e);
    }
}

// --- Actions ---

AzioniMolitura::Contesto FrmMolitura::contestoAzioni()
{
    // The chooser is dereferenced here, so m_selettore must be set before any of the three actions
    // runs.
    return {m_contesto.database(), m_contesto.parametri(), Messaggi::corrente(), *m_selettore,
            GLOBALI::stato().DataLavoro};
}

void FrmMolitura::dopoAzione(const AzioniMolitura::Esito &esito, const QString &finestraSeguente,
                             const QString &argomento)
{
    // An action that did not save touches neither the shared line nor the desk.
    if (esito.salvato) {
        GLOBALI::stato().LineaMolitura = m_stato.linea.lettera;
        // Refresh first, then find: the lot is looked up by its movement number in the refreshed
        // data.
        m_contesto.aggiorna();
        m_contesto.trova(m_stato.nMovimento);
        if (esito.acqueReflue)
            ComandiFinestre::apri(FinestraAcqueReflue, this, QStringLiteral("MODALE"));
        if (!finestraSeguente.isEmpty()) {
            // Opened on this window's parent, since this window itself may close a few lines
            // below. The desk is then refreshed and repositioned once more, to take in what that
            // window may have changed.
            ComandiFinestre::apri(finestraSeguente, parentWidget(), argomento);
            m_contesto.aggiorna();
            m_contesto.trova(m_stato.nMovimento);
        }
        m_contesto.richiediTotali();
    }
    // Closing is separate from saving: an action can close without saving, which reports Rejected,
    // or do neither and leave the window open for corrections.
    if (esito.chiudi)
        done(esito.salvato ? QDialog::Accepted : QDialog::Rejected);
}

void FrmMolitura::CmdOk_Click()
{
    // F10 arrives here without going through the button, so its enabled state has to be tested;
    // the same holds for F7 and F8 in the next two actions.
    if (!CmdOk->isEnabled() || !regolaCampoAttivo())
        return;
    Molitura::Dati d = dati();
    auto c = contestoAzioni();
    const auto esito = AzioniMolitura::Conferma(c, d);
    // The tanks chosen during the confirm are kept even when it does not save. The next attempt
    // starts from m_stato and finds them again.
    m_stato.posturaOlio = d.posturaOlio;
    m_stato.posturaMolenda = d.posturaMolenda;
    dopoAzione(esito, {}, {});
}

void FrmMolitura::CmdScaricoOlio_Click()
{
    if (!CmdScaricoOlio->isEnabled() || !regolaCampoAttivo())
        return;
    Molitura::Dati d = dati();
    auto c = contestoAzioni();
    const auto esito = AzioniMolitura::Ritiro(c, d);
    // The withdrawal window receives the milling date as its argument, taken from the same copy
    // the action worked on.
    dopoAzione(esito, FinestraRitiro, d.dataMolitura);
}

void FrmMolitura::CmdAcquistoOlio_Click()
{
    if (!CmdAcquistoOlio->isEnabled() || !regolaCampoAttivo())
        return;
    Molitura::Dati d = dati();
    auto c = contestoAzioni();
    const auto esito = AzioniMolitura::Acquisto(c, d);
    dopoAzione(esito, FinestraAcquisto, QStringLiteral("IMMEDIATO"));
}

void FrmMolitura::cmbannulla_Click()
{
    // The ticks live in the window: nothing to clear in the archive.
    reject();
}

// --- Receipts ---

void FrmMolitura::CmdBolla_Click()
{
    if (!CmdBolla->isEnabled() || !regolaCampoAttivo())
        return;
    const Molitura::Dati d = dati();
    QString msg;
    // The print goes through Molitura::Controllo but saves nothing. When the check is cancelled
    // the window closes; its message is shown in either case, since reject() does not end this
    // function.
    const auto e = Molitura::Controllo(m_contesto.database(), d, m_contesto.parametri(),
                                       Messaggi::corrente(), msg);
    if (e != Molitura::EsitoControllo::Superato) {
        if (e == Molitura::EsitoControllo::Annullato)
            reject();
        Messaggi::corrente().informazione(msg);
        return;
    }
    const Stampa::ImpostazioniStampa imp = RicevuteMolitura::ImpostazioniRicevute();
    // Nothing is sent to the printer unless the print file was written.
    if (Stampa::ScriviFileStampa(
            Stampa::LayoutProspettoLavorazione(RicevuteMolitura::Prospetto(m_contesto, d)), imp))
        Stampa::InviaStampa(imp);
}

void FrmMolitura::CmdBollettaCDEPOSITO_Click()
{
    if (!CmdBollettaCDEPOSITO->isEnabled() || !regolaCampoAttivo())
        return;
    Molitura::Dati d = dati();
    QString msg;
    const auto e = Molitura::Controllo(m_contesto.database(), d, m_contesto.parametri(),
                                       Messaggi::corrente(), msg);
    if (e != Molitura::EsitoControllo::Superato) {
        if (e == Molitura::EsitoControllo::Annullato)
            reject();
        Messaggi::corrente().informazione(msg);
        return;
    }
    // The number the save will check again; the receipt prints the custody quantity.
    const int numero = m_stato.bollettaStampata
                           ? m_stato.numeroBolletta
                           : NumeriCDeposito::Successivo(m_contesto.database());
    Stampa::ImpostazioniStampa imp = RicevuteMolitura::ImpostazioniRicevute();
    imp.TipoStampa = QStringLiteral("TESTO");
    const bool acidita =
        vero(m_contesto.parametri().valore(QStringLiteral("Altri_StampaAciditaResa")));
    // A print that fails leaves the state as it was, so a first number is not kept and the next
    // attempt asks for one again.
    if (!Stampa::StampaRicevutaCDeposito(RicevuteMolitura::Ricevuta(m_contesto, d, numero, acidita),
                                         imp))
        return;
    // What was printed is recorded from the same copy the receipt was built from. dati() carries
    // the number and quantities into the later save, so changing a box afterwards does not alter
    // the record of the printed figures.
    m_stato.numeroBolletta = numero;
    m_stato.quantitaBolletta = Molitura::CDeposito(d);
    m_stato.bollettaStampata = true;
    m_stato.olioStampato = Molitura::OlioKg(d);
    m_stato.molendaStampata = Molitura::MolendaKg(d);
}
