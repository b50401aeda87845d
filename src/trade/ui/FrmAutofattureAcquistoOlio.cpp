/*
 * Turns a producer's unbilled oil receipts into one purchase document. The user picks the producer
 * from a search list, displays the receipts of a period, unticks those to leave out and confirms.
 * The display fills m_righe, and grid row r always stands for m_righe[r]; the footers and the
 * confirmation read m_righe, not the cells. A display must come before a confirmation, because it
 * also sets the producer and the proposed number that corsa() sends. After a stored document the
 * list empties, the print window opens and the focus returns to the producer box.
 */
#include "trade/ui/FrmAutofattureAcquistoOlio.h"

#include "foundation/ArchivioAperto.h"
#include "foundation/FUNZIONI.h"
#include "foundation/Formato.h"
#include "foundation/Globali.h"
#include "foundation/Guardia.h"
#include "foundation/Messaggi.h"
#include "foundation/Parametri.h"
#include "foundation/db/Database.h"
#include "foundation/ui/CentraForm.h"
#include "foundation/ui/ElencoRicerca.h"
#include "foundation/ui/Misure.h"
#include "foundation/ui/Pulsanti.h"
#include "registries/Produttori.h"
#include "trade/AcquistoOlio.h"
#include "trade/ui/EsitoAcquisto.h"
#include "trade/ui/FrmStampaDocAcquistoOlio.h"

#include <QComboBox>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTimer>
#include <QVBoxLayout>

namespace FO = AcquistoOlioFatturazione;

namespace {

const QString ModuloAutofattureOlio = QStringLiteral("FrmAutofattureAcquistoOlio");
// Shared by the grid's prices and totals and by the three footer figures, so that they read alike.
const QString MascheraFooter = QStringLiteral("###,###,##0.00");

// The producers' search list without the mill (code 0).
const StatementiRicerca &ricercaProduttoriOlio()
{
    // Built at the first call and then reused. The replacement works on a copy, so the producers'
    // own statements stay as they are for other users.
    static const StatementiRicerca statementi = [] {
        StatementiRicerca s = Produttori::Ricerca();
        // The subquery keeps the name Produttori, so column references elsewhere in the statement
        // still resolve. The match is on the exact text: a select worded differently would pass
        // unchanged and list code 0 again.
        s.select.replace(QStringLiteral(" FROM Produttori"),
                         QStringLiteral(" FROM (SELECT * FROM Produttori WHERE Codice > 0) AS "
                                        "Produttori"));
        return s;
    }();
    return statementi;
}

} // namespace

// The window stays open after a run (chiudeDopo is false), so that one producer can follow
// another.
FrmAutofattureAcquistoOlio::FrmAutofattureAcquistoOlio(QWidget *parent)
    : FinestraCorsa({.nomeStampa = QStringLiteral("CmdOk"),
                     .testoStampa = QStringLiteral("Conferma"),
                     .tastoCorsa = Qt::Key_F10,
                     .progresso = Progresso::Nessuno,
                     .guida = Guida::InFondo,
                     .chiudeDopo = false},
                    parent)
{
    setObjectName(ModuloAutofattureOlio);
    setWindowTitle(QStringLiteral(" Autofatture/Fatture Acquisto Olio"));

    elenco = new ElencoRicerca(this);
    elenco->setStatementi(ricercaProduttoriOlio());
    elenco->setCampoChiave(QStringLiteral("Codice"));
    // The search box is taken from elenco and laid out on its own row, so that the list can be
    // hidden while the box stays visible.
    TxtCodice = elenco->casella();
    TxtCodice->setObjectName(QStringLiteral("TxtCodice"));
    Misure::adattaCasella(TxtCodice, QStringLiteral("99999 AZIENDA AGRICOLA ROSSI MARIO"));
    elenco->griglia()->setObjectName(QStringLiteral("DBGrid2"));
    elenco->aggiorna();
    elenco->setColonne({{QStringLiteral("Codice"), QStringLiteral("Codice")},
                        {QStringLiteral("RagioneSociale"), QStringLiteral("Ragione Sociale")}});
    Misure::adattaColonna(elenco->griglia(), 1, QStringLiteral("AZIENDA AGRICOLA ROSSI MARIO"));
    // The limit is ten times the width of an M, so it follows the font in use.
    elenco->setMaximumHeight(Misure::larghezzaTesto(this, QStringLiteral("M")) * 10);
    // The list keeps its room while hidden: choosing a producer does not move the fields below.
    Misure::riservaSpazio(elenco);
    elenco->setVisible(false);

    TxtDataFrom = Controlli::casellaData(this, "TxtDataFrom");
    TxtDataTo = Controlli::casellaData(this, "TxtDataTo");
    TxtPrezzoBase5 = Controlli::casella(this, "TxtPrezzoBase5");
    Misure::adattaCasella(TxtPrezzoBase5, QStringLiteral("00/00/00000"));
    CmbTipoDOC = new QComboBox(this);
    CmbTipoDOC->setObjectName(QStringLiteral("CmbTipoDOC"));
    // The empty first entry means that no type is chosen until a display proposes one.
    CmbTipoDOC->addItems({QString(), AcquistoOlio::Autofattura, AcquistoOlio::Fattura});
    TxtNDoc = Controlli::casella(this, "TxtNDoc");
    Misure::adattaCasella(TxtNDoc, QStringLiteral("00/00/00000"));
    TxtDataDoc = Controlli::casellaData(this, "TxtDataDoc");
    CmbTipoOlio = new QComboBox(this);
    CmbTipoOlio->setObjectName(QStringLiteral("CmbTipoOlio"));
    CmbTipoOlio->addItems(FO::descrizioniOlio(ArchivioAperto::corrente().database()));
    // The display proposes the receipts' oil; nothing is chosen before it.
    CmbTipoOlio->setCurrentIndex(-1);
    TxtAliquotaIVA = Controlli::casella(this, "TxtAliquotaIVA");
    Misure::adattaCasella(TxtAliquotaIVA, QStringLiteral("00/00/00000"));

    auto *testa = new QGridLayout;
    testa->addWidget(new QLabel(QStringLiteral("Produttore :"), this), 0, 0);
    testa->addWidget(TxtCodice, 0, 1, 1, 3);
    testa->addWidget(elenco, 1, 1, 1, 5);
    testa->addWidget(
        new QLabel(QStringLiteral("Visualizza Ricevute Acquisto Olio dalla data :"), this), 2, 0);
    testa->addWidget(TxtDataFrom, 2, 1);
    testa->addWidget(new QLabel(QStringLiteral("alla data :"), this), 2, 2);
    testa->addWidget(TxtDataTo, 2, 3);
    // The run reads the base price as VAT included (the document's net price is the average
    // less its VAT): the label says so.
    testa->addWidget(new QLabel(QStringLiteral("Prezzo Olio base 5° IVA inclusa :"), this), 2, 4);
    testa->addWidget(TxtPrezzoBase5, 2, 5);
    testa->addWidget(new QLabel(QStringLiteral("Tipo Doc :"), this), 3, 0);
    testa->addWidget(CmbTipoDOC, 3, 1);
    testa->addWidget(new QLabel(QStringLiteral("N° Doc :"), this), 3, 2);
    testa->addWidget(TxtNDoc, 3, 3);
    testa->addWidget(new QLabel(QStringLiteral("Data Doc :"), this), 3, 4);
    testa->addWidget(TxtDataDoc, 3, 5);
    testa->addWidget(new QLabel(QStringLiteral("Tipo Olio :"), this), 4, 0);
    testa->addWidget(CmbTipoOlio, 4, 1);
    testa->addWidget(new QLabel(QStringLiteral("Aliq.IVA :"), this), 4, 2);
    testa->addWidget(TxtAliquotaIVA, 4, 3);

    auto *frame = new QGroupBox(QStringLiteral("Ricevute da Fatturare"), this);
    frame->setObjectName(QStringLiteral("FrameCarico"));
    auto *fl = new QVBoxLayout(frame);
    TDBGrid1 = new QTableWidget(0, 7, frame);
    TDBGrid1->setObjectName(QStringLiteral("TDBGrid1"));
    // Column 0 holds the tick; the six texts of a receipt fill columns 1 to 6.
    TDBGrid1->setHorizontalHeaderLabels(
        {QStringLiteral("Fatturare ?"), QStringLiteral("N° Ricevuta"),
         QStringLiteral("Data Ricevuta"), QStringLiteral("Quantità"), QStringLiteral("Acidità"),
         QStringLiteral("Prezzo Unitario"), QStringLiteral("Totale")});
    Misure::intestazioniIntere(TDBGrid1);
    TDBGrid1->verticalHeader()->setVisible(false);
    TDBGrid1->setSelectionBehavior(QAbstractItemView::SelectRows);
    fl->addWidget(TDBGrid1);
    auto *piede = new QHBoxLayout;
    LblQuantita = new QLabel(frame);
    LblQuantita->setObjectName(QStringLiteral("LblQuantita"));
    LblPrezzoMedio = new QLabel(frame);
    LblPrezzoMedio->setObjectName(QStringLiteral("LblPrezzoMedio"));
    LblTotale = new QLabel(frame);
    LblTotale->setObjectName(QStringLiteral("LblTotale"));
    piede->addStretch();
    piede->addWidget(new QLabel(QStringLiteral("Quantità:"), frame));
    piede->addWidget(LblQuantita);
    piede->addWidget(new QLabel(QStringLiteral("Prezzo medio:"), frame));
    piede->addWidget(LblPrezzoMedio);
    piede->addWidget(new QLabel(QStringLiteral("Totale:"), frame));
    piede->addWidget(LblTotale);
    fl->addLayout(piede);

    CmdVisualizzaRicevute =
        Controlli::pulsante(this, "CmdVisualizzaRicevute", QStringLiteral("&Visualizza Ricevute"));
    // Nothing can be confirmed until a display has put receipts in the grid.
    confermabile(false);

    auto *layout = new QVBoxLayout(this);
    layout->addLayout(testa);
    layout->addWidget(frame, 1);
    chiudiLayout(layout, {CmdVisualizzaRicevute});

    TxtAliquotaIVA->setText(
        FUNZIONI::TestoNonNullo(ContestoParametri::corrente().valore(QStringLiteral("IVA OLIO"))));
    // A missing rate becomes an explicit 0, so the box does not start blank.
    if (TxtAliquotaIVA->text().trimmed().isEmpty())
        TxtAliquotaIVA->setText(QStringLiteral("0"));
    // Run on the still empty rows, so the footers show figures from the start.
    CalcolaFooters();
    // The period and the base price proposed: the working day, the default oil's purchase price.
    const QString oggi = Formato::data(GLOBALI::stato().DataLavoro);
    TxtDataFrom->setText(oggi);
    TxtDataTo->setText(oggi);
    proponiPrezzoBase();

    for (QLineEdit *c :
         {TxtCodice, TxtDataFrom, TxtDataTo, TxtPrezzoBase5, TxtNDoc, TxtDataDoc, TxtAliquotaIVA})
        c->installEventFilter(this);
    // `activated` fires only for a choice made by the user. The display sets this box by code, so
    // it does not change the base price it has just used.
    Guardia::collega(CmbTipoOlio, &QComboBox::activated, this, [this] { proponiPrezzoBase(); });
    Guardia::collega(CmdVisualizzaRicevute, &QPushButton::clicked, this,
                     [this] { CmdVisualizzaRicevute_Click(); });
    Guardia::collega(TDBGrid1, &QTableWidget::itemChanged, this, [this](QTableWidgetItem *i) {
        // Qt sends itemChanged also for items placed by code, so without the flag each tick added
        // during a fill would recompute the footers. The row test guards the access to m_righe.
        if (m_riempimento || i->column() != 0 || i->row() >= int(m_righe.size()))
            return;
        // The grid's row number is the index in m_righe, so the grid must not be sorted or have
        // rows moved unless this link is changed too.
        m_righe[std::size_t(i->row())].fatturare = i->checkState() == Qt::Checked;
        CalcolaFooters();
    });
    FUNZIONI::CentraForm(this, parent);
}

void FrmAutofattureAcquistoOlio::proponiPrezzoBase()
{
    // A price the user typed stays: only an empty box or the last proposal is replaced.
    if (!TxtPrezzoBase5->text().trimmed().isEmpty() && TxtPrezzoBase5->text() != m_prezzoProposto)
        return;
    // With no oil chosen the combo's text is empty, and the proposal is asked for with that.
    const auto p =
        FO::prezzoBaseProposto(ArchivioAperto::corrente().database(), CmbTipoOlio->currentText());
    // The proposal is remembered as the very text put in the box, because the test above compares
    // texts. If the box still shows it, choosing another oil replaces it; once the user edits it,
    // it differs and stays. With no price found both become empty, so a later call can propose
    // again.
    m_prezzoProposto = p ? Formato::testoNumero(*p) : QString();
    TxtPrezzoBase5->setText(m_prezzoProposto);
}

QWidget *FrmAutofattureAcquistoOlio::Crea(QWidget *principale, const QString &)
{
    return new FrmAutofattureAcquistoOlio(principale);
}

// Drops the displayed receipts and with them the right to confirm. m_produttore and m_proposto
// keep their values, which is harmless to the button because it stays disabled until the next
// display.
void FrmAutofattureAcquistoOlio::svuota()
{
    m_righe.clear();
    // The flag covers the change of the grid, so its signals do not reach the tick handler.
    m_riempimento = true;
    TDBGrid1->setRowCount(0);
    m_riempimento = false;
    confermabile(false);
    CalcolaFooters();
}

void FrmAutofattureAcquistoOlio::prendiProduttoreDallElenco()
{
    const QVariant codice = elenco->chiaveCorrente();
    // With no row to take, the box keeps what the user typed.
    if (codice.isNull() || elenco->righe() == 0)
        return;
    // IFNULL keeps one missing part from making the whole name null, as `||` with a null operand
    // would.
    const QString nome = FUNZIONI::TestoNonNullo(ArchivioAperto::corrente().database().scalar(
        QStringLiteral("SELECT IFNULL(Cognome,'') || ' ' || IFNULL(Nome,'') FROM Produttori "
                       "WHERE Codice = ?"),
        {codice}));
    // The code comes first, then the name: code 12 with surname OLIVETO and no first name gives
    // "12 OLIVETO ". This whole text is what the display later passes on as the producer.
    TxtCodice->setText(codice.toString() + QLatin1Char(' ') + nome);
}

bool FrmAutofattureAcquistoOlio::CmdVisualizzaRicevute_Click()
{
    db::Database &db = ArchivioAperto::corrente().database();
    const FO::Esposizione e = FO::visualizza(
        db, {TxtPrezzoBase5->text(), TxtDataFrom->text(), TxtDataTo->text(), TxtCodice->text()},
        ContestoParametri::corrente());
    // An error returns before anything is touched, so the receipts already displayed stay as they
    // were.
    if (!e.errore.isEmpty()) {
        Messaggi::corrente().avviso(e.errore);
        return false;
    }
    // Kept for corsa(), which sends this producer and not the text of the box.
    m_produttore = e.produttore;
    m_proposto = e.numero;
    // This combo is not editable, so setCurrentText() selects an entry only on a match and
    // otherwise leaves the choice alone. For the oil below, findText() gives -1 without a match,
    // which clears the choice.
    CmbTipoDOC->setCurrentText(e.tipo);
    CmbTipoOlio->setCurrentIndex(CmbTipoOlio->findText(e.tipoOlio));
    TxtNDoc->setText(e.numero ? QString::number(*e.numero) : QString());
    TxtDataDoc->setText(Formato::data(GLOBALI::stato().DataLavoro));
    svuota();
    // Nothing was found only when there are neither rows nor notes on receipts without acidity.
    // With notes alone the method goes on: the grid stays empty, the confirmation stays disabled
    // and the notes are shown at the end.
    if (e.righe.empty() && e.senzaAcidita.isEmpty()) {
        Messaggi::corrente().avviso(FO::MessaggioNessunaRicevuta);
        return false;
    }
    m_righe = e.righe;
    // Raised while the cells are put in; the footers are then computed once, after the flag is
    // lowered.
    m_riempimento = true;
    TDBGrid1->setRowCount(int(m_righe.size()));
    for (int r = 0; r < int(m_righe.size()); ++r) {
        const FO::Riga &x = m_righe[std::size_t(r)];
        auto *spunta = new QTableWidgetItem;
        spunta->setFlags(Qt::ItemIsUserCheckable | Qt::ItemIsEnabled | Qt::ItemIsSelectable);
        // The tick is set without reading x.fatturare and the handler is silent here, so the rows
        // must arrive with fatturare true for grid and data to agree.
        spunta->setCheckState(Qt::Checked);
        TDBGrid1->setItem(r, 0, spunta);
        const QStringList testi{QString::number(x.numero),
                                Formato::data(x.data),
                                Formato::testoNumero(x.quantita),
                                Formato::testoNumero(x.acidita),
                                Formato::numero(x.prezzo, MascheraFooter),
                                Formato::numero(x.totale, MascheraFooter)};
        // Text c goes to column c + 1, after the tick. From c = 2, the quantity in column 3, the
        // cells are aligned to the right; number and date stay on the left.
        for (int c = 0; c < testi.size(); ++c) {
            auto *i = new QTableWidgetItem(testi[c]);
            i->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
            if (c >= 2)
                i->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
            TDBGrid1->setItem(r, c + 1, i);
        }
    }
    m_riempimento = false;
    CalcolaFooters();
    confermabile(!m_righe.empty());
    // Told after the grid is filled, so the user reads the notes with the usable receipts already
    // listed.
    if (!e.senzaAcidita.isEmpty())
        Messaggi::corrente().avviso(e.senzaAcidita.join(QLatin1Char('\n')));
    return !m_righe.empty();
}

void FrmAutofattureAcquistoOlio::CalcolaFooters()
{
    // Works on m_righe alone, so a change of tick must be stored there before this is called.
    const FO::Totali t = FO::calcolaFooters(m_righe);
    LblQuantita->setText(Formato::numero(double(t.quantita), MascheraFooter));
    LblPrezzoMedio->setText(Formato::numero(t.prezzoMedio, MascheraFooter));
    LblTotale->setText(Formato::numero(t.importo, MascheraFooter));
}

void FrmAutofattureAcquistoOlio::confermabile(bool si)
{
    // The state is remembered apart from the button, so that sblocca() can restore it after the
    // button has been locked.
    m_confermabile = si;
    CmdOk->setEnabled(si);
}

void FrmAutofattureAcquistoOlio::sblocca()
{
    // Returns the button to the recorded state instead of simply enabling it: after a stored
    // document svuota() has recorded false, and the button stays disabled.
    CmdOk->setEnabled(m_confermabile);
}

bool FrmAutofattureAcquistoOlio::corsa()
{
    // Cleared first, so that a run that fails does not make dopoCorsa() move the focus, which
    // would empty the list.
    m_memorizzato = false;
    FO::Conferma c;
    c.produttore = m_produttore;
    c.tipo = CmbTipoDOC->currentText();
    c.numero = TxtNDoc->text();
    // The proposed number is sent only for a self-invoice; for the other types conferma() receives
    // none.
    c.proposto = c.tipo == AcquistoOlio::Autofattura ? m_proposto : std::nullopt;
    c.data = TxtDataDoc->text();
    c.tipoOlio = CmbTipoOlio->currentText();
    c.iva = TxtAliquotaIVA->text();
    // All the rows go, unticked ones too; their fatturare flag tells them apart.
    c.righe = m_righe;
    const auto e =
        EsitoAcquisto::memorizza(ModuloAutofattureOlio, QStringLiteral("CmdOk_Click"), [&] {
            return FO::conferma(ArchivioAperto::corrente().database(), c,
                                ContestoParametri::corrente(), Messaggi::corrente());
        });
    if (!e)
        return false;
    if (!e->ok) {
        // Refused for its number: the box offers the series' next one, as a proposal.
        if (e->prossimo > 0) {
            // The proposal and the box change together. If 7 is refused and 8 is next, both become
            // 8, so a new confirmation sends a number equal to its proposal. The rows are kept,
            // and the user can confirm again at once.
            m_proposto = e->prossimo;
            TxtNDoc->setText(QString::number(e->prossimo));
        }
        return false;
    }
    // Ready for the next producer: the list empties and the confirmation waits for a display;
    // meanwhile the stored document goes to its print window.
    svuota();
    m_memorizzato = true;
    FrmStampaDocAcquistoOlio::Apri(this, e->id);
    return true;
}

void FrmAutofattureAcquistoOlio::dopoCorsa()
{
    // The focus moves here and not in corsa(), because eventFilter() passes over the producer box
    // while a run is in progress. Outside a run, gaining the focus opens the list and selects the
    // text, ready for the next producer.
    if (m_memorizzato)
        TxtCodice->setFocus();
}

void FrmAutofattureAcquistoOlio::keyPressEvent(QKeyEvent *e)
{
    // Enter takes the list's current producer, then the key still goes on to the base window.
    if ((e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) && TxtCodice->hasFocus())
        prendiProduttoreDallElenco();
    FinestraCorsa::keyPressEvent(e);
}

bool FrmAutofattureAcquistoOlio::eventFilter(QObject *oggetto, QEvent *evento)
{
    // Null for an object that is not a line edit; the comparisons below then fail and the event
    // goes to the base.
    auto *c = qobject_cast<QLineEdit *>(oggetto);
    // While the confirmation runs the boxes lock and the focus wanders: nothing is emptied.
    if (c == TxtCodice && inCorso())
        return FinestraCorsa::eventFilter(oggetto, evento);
    if (c == TxtCodice && evento->type() == QEvent::FocusIn) {
        elenco->setVisible(true);
        // The producer may be about to change, so receipts displayed for the previous one must not
        // remain confirmable.
        svuota();
        // Delayed until the event loop runs again, because the mouse press that gave the focus
        // would otherwise clear the selection.
        QTimer::singleShot(0, c, &QLineEdit::selectAll);
    } else if (c == TxtCodice && evento->type() == QEvent::FocusOut) {
        // Leaving the box takes the list's current row, even without Enter. It is read before the
        // list is hidden.
        prendiProduttoreDallElenco();
        elenco->setVisible(false);
    } else if ((c == TxtDataFrom || c == TxtDataTo) && evento->type() == QEvent::FocusIn) {
        // A date that is not valid is replaced by the working day when the box is entered, not
        // when it is left.
        if (!FUNZIONI::DataValida(c->text()))
            c->setText(Formato::data(GLOBALI::stato().DataLavoro));
        QTimer::singleShot(0, c, &QLineEdit::selectAll);
    } else if (c && evento->type() == QEvent::KeyPress) {
        auto *k = static_cast<QKeyEvent *>(evento);
        if ((c == TxtPrezzoBase5 || c == TxtAliquotaIVA) && k->text() == QLatin1String(".")) {
            // The point typed becomes a comma: 6.5 is entered as 6,5. Returning true drops the
            // original key, which would otherwise be added as well.
            c->insert(QStringLiteral(","));
            return true;
        }
        // Stops printable characters other than digits. Backspace and Enter, whose text is a
        // control character, and the arrows, which have none, still pass.
        if (c == TxtNDoc && !k->text().isEmpty() && k->text().at(0).isPrint() &&
            !k->text().at(0).isDigit())
            return true;
    }
    return FinestraCorsa::eventFilter(oggetto, evento);
}
