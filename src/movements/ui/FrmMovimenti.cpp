/*
 * Builds and drives the desk: the producer's header, the totals by day, month and season, the list
 * of lots with its footer, and the buttons that act on them. The current lot, the list and the day
 * filter belong to the shared ContestoLotto; the widgets follow its signals and pass the user's
 * row changes back to it. Construction goes in a fixed order, widgets first, then connections,
 * then the first load. Reloads and totals are put off through two single-shot timers, and
 * aggiornaPulsanti() derives the buttons' state from the view, the producer and the windows
 * available.
 */
#include "movements/ui/FrmMovimenti.h"

#include "foundation/ArchivioAperto.h"
#include "foundation/ControlloArchivi.h"
#include "foundation/FUNZIONI.h"
#include "foundation/Guardia.h"
#include "foundation/Messaggi.h"
#include "foundation/Parametri.h"
#include "foundation/ui/ComandiFinestre.h"
#include "foundation/ui/Misure.h"
#include "foundation/ui/Pulsanti.h"
#include "lots/ContestoLotto.h"
#include "movements/ui/ModelloLotti.h"

#include <QApplication>
#include <QComboBox>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QStackedLayout>
#include <QStandardItemModel>
#include <QTableView>
#include <QTimer>
#include <QVBoxLayout>
#include <memory>

using AzioniBanco::Azione;

namespace {

// Gives the label an object name besides its text, so that it can be found by name among the
// window's children.
QLabel *etichetta(QWidget *padre, const char *nome, const QString &testo)
{
    auto *l = new QLabel(testo, padre);
    l->setObjectName(QLatin1String(nome));
    return l;
}

} // namespace

FrmMovimenti::FrmMovimenti(ContestoLotto &contesto, QWidget *parent)
    : QWidget(parent)
    , m_contesto(contesto)
    , m_contestoVivo(&contesto)
{
    setObjectName(QStringLiteral("FrmMovimenti"));
    setWindowTitle(QStringLiteral("Movimenti"));
    // Closing the window also destroys it, so the connections to close() made in collega() end the
    // desk's life and do not merely hide it.
    setAttribute(Qt::WA_DeleteOnClose);
    // The order matters: collega() connects widgets and puts an event filter on children that must
    // already exist, and Form_Load() starts timers whose timeouts must already have a receiver.
    costruisci();
    collega();
    Form_Load();
}

FrmMovimenti::~FrmMovimenti() = default;

QWidget *FrmMovimenti::Crea(QWidget *principale, const QString &)
{
    ContestoLotto *contesto = ContestoLotto::corrente();
    // Without a current context there is nothing to list, so no window is made and the caller gets
    // a null pointer.
    if (!contesto)
        return nullptr;
    return new FrmMovimenti(*contesto, principale);
}

void FrmMovimenti::preimposta(const QString &)
{
    // The daily quantities set the context's day filter: the list shows it at the next
    // reload, as an option, F4 or a heading click with the code box empty asks.
    if (const auto &giorno = m_contesto.filtroGiorno())
        LblMovimenti->setText(giorno->titolo);
    // Emptying the box from code does not start a producer search, because the search hangs on
    // textEdited, which only typing by the user emits. An empty box is also one of the conditions
    // of vistaTutti().
    txtcodice->clear();
    Timer1->start();
}

// Lays the window out from top to bottom: header and totals, list and search list in one area,
// filters, buttons. It only creates the widgets and sizes the columns; the user's actions are
// connected later, in collega().
void FrmMovimenti::costruisci()
{
    auto *radice = new QVBoxLayout(this);
    auto *alto = new QHBoxLayout;
    radice->addLayout(alto);

    auto *produttore = new QGroupBox(QStringLiteral("Dati Anagrafici del Produttore"), this);
    costruisciIntestazione(produttore);
    alto->addWidget(produttore, 3);

    auto *totali = new QGroupBox(this);
    costruisciTotali(totali);
    alto->addWidget(totali, 2);

    // The producer search list lies over the lot list while a search runs.
    FrameRicerca = new QFrame(this);
    FrameRicerca->setObjectName(QStringLiteral("FrameRicerca"));
    auto *ricerca = new QVBoxLayout(FrameRicerca);
    ricerca->setContentsMargins(0, 0, 0, 0);
    DBGrid2 = new QTableView(FrameRicerca);
    DBGrid2->setObjectName(QStringLiteral("DBGrid2"));
    m_ricerca = new QStandardItemModel(0, 6, this);
    m_ricerca->setHorizontalHeaderLabels({QStringLiteral("Cod."), QStringLiteral("Cognome"),
                                          QStringLiteral("Nome"), QStringLiteral("Nato il"),
                                          QStringLiteral("Città"), QStringLiteral("Codice SIAN")});
    DBGrid2->setModel(m_ricerca);
    DBGrid2->setEditTriggers(QAbstractItemView::NoEditTriggers);
    DBGrid2->setSelectionBehavior(QAbstractItemView::SelectRows);
    DBGrid2->setSelectionMode(QAbstractItemView::SingleSelection);
    DBGrid2->verticalHeader()->hide();
    ricerca->addWidget(DBGrid2);

    auto *elenco = new QWidget(this);
    auto *elencoLayout = new QVBoxLayout(elenco);
    elencoLayout->setContentsMargins(0, 0, 0, 0);
    auto *titolo = new QHBoxLayout;
    LblMovimenti = etichetta(elenco, "LblMovimenti", QStringLiteral("Lista Movimenti"));
    LblNMovimento = etichetta(elenco, "LblNMovimento", QStringLiteral("Movimento: 0 di 0"));
    titolo->addWidget(LblMovimenti, 1);
    titolo->addWidget(LblNMovimento);
    elencoLayout->addLayout(titolo);

    m_modello = new ModelloLotti(m_contesto, this);
    DBGrid1 = new QTableView(elenco);
    DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
    DBGrid1->setModel(m_modello);
    DBGrid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    DBGrid1->setSelectionBehavior(QAbstractItemView::SelectRows);
    DBGrid1->setSelectionMode(QAbstractItemView::SingleSelection);
    DBGrid1->verticalHeader()->hide();
    DBGrid1->verticalHeader()->setDefaultSectionSize(20);
    DBGrid1->setContextMenuPolicy(Qt::CustomContextMenu);
    DBGrid1->horizontalHeader()->setSectionsClickable(true);
    elencoLayout->addWidget(DBGrid1, 1);
    // Each column as wide as its heading and its longest expected text, fitted again when the
    // view changes the headings (the mill's own lots, the pomace-plant mode).
    auto intestazioniAdattate = std::make_shared<QStringList>();
    const auto adattaColonne = [this, intestazioniAdattate] {
        QStringList intestazioni;
        for (int c = 0; c < m_modello->columnCount(); ++c)
            intestazioni << m_modello->headerData(c, Qt::Horizontal).toString();
        // With unchanged headings a reset of the list leaves the widths alone, so a column the
        // user has dragged keeps its width through ordinary reloads.
        if (intestazioni == *intestazioniAdattate)
            return;
        *intestazioniAdattate = intestazioni;
        for (int c = 0; c < m_modello->columnCount(); ++c) {
            // Dates, the lot and document numbers and quantities; the line and the olive kind
            // are one letter.
            const bool colonnaData = c == 1 || c == 3 || c == 9;
            const bool lettera = c == 13 || c == 14;
            Misure::adattaColonna(DBGrid1, c,
                                  colonnaData ? QStringLiteral("00/00/0000")
                                  : lettera   ? QStringLiteral("N")
                                              : QStringLiteral("0000000"));
        }
    };
    // Connected before the footer's own handler for the same signal: Qt calls the slots in order
    // of connection, so the list is fitted first and the footer then copies the final widths.
    connect(m_modello, &QAbstractItemModel::modelReset, this, adattaColonne);
    adattaColonne();

    // The listed lots' totals, one line under the list's columns.
    m_piedi = new QStandardItemModel(1, RigheLotti::NumeroColonne, this);
    Piedi = new QTableView(elenco);
    Piedi->setObjectName(QStringLiteral("Piedi"));
    Piedi->setModel(m_piedi);
    Piedi->horizontalHeader()->hide();
    Piedi->verticalHeader()->hide();
    Piedi->setEditTriggers(QAbstractItemView::NoEditTriggers);
    Piedi->setFocusPolicy(Qt::NoFocus);
    // The footer cannot be scrolled by itself: its bars are off and it takes no focus. Its
    // position comes from the list's horizontal bar, connected below, which keeps each total under
    // its column.
    Piedi->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    Piedi->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    Piedi->setFixedHeight(Piedi->verticalHeader()->defaultSectionSize() + 4);
    // Each footer cell as wide as its list column, from the start (the list's columns were
    // fitted before the footer existed) and after every fitting or drag of a column.
    const auto allineaPiedi = [this] {
        const QHeaderView *h = DBGrid1->horizontalHeader();
        for (int c = 0; c < m_piedi->columnCount(); ++c) {
            // The footer has a fixed number of columns, while the list may show fewer. With 12
            // columns in the list, footer column 12 and those after it are hidden, and a column
            // hidden in the list is hidden here too.
            Piedi->setColumnHidden(c, c >= h->count() || h->isSectionHidden(c));
            if (c < h->count())
                Piedi->setColumnWidth(c, h->sectionSize(c));
        }
    };
    allineaPiedi();
    connect(m_modello, &QAbstractItemModel::modelReset, Piedi, allineaPiedi);
    connect(DBGrid1->horizontalHeader(), &QHeaderView::sectionResized, Piedi,
            [this](int c, int, int larghezza) {
                // The list could have more columns than the footer, so a resize beyond the
                // footer's last column is ignored.
                if (c < m_piedi->columnCount())
                    Piedi->setColumnWidth(c, larghezza);
            });
    connect(DBGrid1->horizontalScrollBar(), &QScrollBar::valueChanged, Piedi->horizontalScrollBar(),
            &QScrollBar::setValue);
    elencoLayout->addWidget(Piedi);

    auto *centro = new QWidget(this);
    auto *pila = new QStackedLayout(centro);
    // StackAll keeps both pages visible in the same area with the current one in front, and the
    // first page added is the current one. The search frame therefore has to be raised to lie over
    // the list.
    pila->setStackingMode(QStackedLayout::StackAll);
    pila->addWidget(elenco);
    pila->addWidget(FrameRicerca);
    FrameRicerca->raise();
    radice->addWidget(centro, 1);

    // Filters, show-all, appointments.
    auto *sotto = new QHBoxLayout;
    FrameVisualizza = new QGroupBox(QStringLiteral("Visualizza"), this);
    FrameVisualizza->setObjectName(QStringLiteral("FrameVisualizza"));
    auto *opzioni = new QHBoxLayout(FrameVisualizza);
    OptionTutti = new QRadioButton(QStringLiteral("Tutti"), FrameVisualizza);
    OptionTutti->setObjectName(QStringLiteral("OptionTutti"));
    OptionDaMolire = new QRadioButton(QStringLiteral("Da molire"), FrameVisualizza);
    OptionDaMolire->setObjectName(QStringLiteral("OptionDaMolire"));
    OptionDaScaricare = new QRadioButton(QStringLiteral("Da scaricare"), FrameVisualizza);
    OptionDaScaricare->setObjectName(QStringLiteral("OptionDaScaricare"));
    OptionTutti->setChecked(true);
    for (QRadioButton *o : {OptionTutti, OptionDaMolire, OptionDaScaricare})
        opzioni->addWidget(o);
    sotto->addWidget(FrameVisualizza);

    CmdListaMovimenti = new QFrame(this);
    CmdListaMovimenti->setObjectName(QStringLiteral("CmdListaMovimenti"));
    CmdListaMovimenti->setFrameShape(QFrame::Box);
    auto *lista = new QHBoxLayout(CmdListaMovimenti);
    LblCmdMovimenti = etichetta(CmdListaMovimenti, "LblCmdMovimenti",
                                QStringLiteral(" VISUALIZZA TUTTI  I  MOVIMENTI  (F4)"));
    LblCmdMovimenti->setCursor(Qt::PointingHandCursor);
    lista->addWidget(LblCmdMovimenti);
    sotto->addWidget(CmdListaMovimenti);
    sotto->addStretch();
    LblPianifica = etichetta(this, "LblPianifica", QStringLiteral("Pianifica"));
    LblPianifica->setCursor(Qt::PointingHandCursor);
    sotto->addWidget(LblPianifica);
    radice->addLayout(sotto);

    // Buttons.
    CmdCarico = Controlli::pulsante(this, "CmdCarico", QStringLiteral("Carico Olive"),
                                    QStringLiteral("Nuovo Carico (F5)"));
    CmdMolitura = Controlli::pulsante(this, "CmdMolitura", QStringLiteral("&Produzione"),
                                      QStringLiteral("Molisci le olive caricato (F6)"));
    CmdDDT = Controlli::pulsante(this, "CmdDDT", QStringLiteral("Scarico Olio"),
                                 QStringLiteral("DDT di scarico Olio (F7)"));
    CmdAcquistoOlio = Controlli::pulsante(this, "CmdAcquistoOlio", QStringLiteral("Acqu. Olio"),
                                          QStringLiteral("Acquisto Olio (F8)"));
    CmdAcquistoOlive =
        Controlli::pulsante(this, "CmdAcquistoOlive", QStringLiteral("Acquista Olive"),
                            QStringLiteral("Acquisto Olive (F9)"));
    CmdElimina = Controlli::pulsante(this, "CmdElimina", QStringLiteral("&Elimina"),
                                     QStringLiteral("Elimina il movimento selezionato"));
    CmdVedi =
        Controlli::pulsante(this, "CmdVedi", QStringLiteral("Dettagli"),
                            QStringLiteral("Visualizza i dettagli del movimento selezionato"));
    CmdChiudi = Controlli::pulsante(this, "CmdChiudi", QStringLiteral("&Chiudi"),
                                    QStringLiteral("Chiude la schermata corrente"));
    CmdPosture = Controlli::pulsante(this, "CmdPosture", QStringLiteral("Posture"));
    CmdFatturazione = Controlli::pulsante(this, "CmdFatturazione", QStringLiteral("Fatt.Mol"),
                                          QStringLiteral("Conferma"));
    auto *pulsanti = new QHBoxLayout;
    for (QPushButton *p : {CmdCarico, CmdMolitura, CmdDDT, CmdAcquistoOlio, CmdAcquistoOlive,
                           CmdFatturazione, CmdPosture, CmdVedi, CmdElimina})
        pulsanti->addWidget(p);
    pulsanti->addStretch();
    pulsanti->addWidget(CmdChiudi);
    radice->addLayout(pulsanti);

    // Both timers fire once for each start, and starting one that is already running begins its
    // wait again. Several requests close together thus end in a single run: three requests to
    // Timer1 within 100 ms give one timeout, 200 ms after the last.
    TimerFocus = new QTimer(this);
    TimerFocus->setObjectName(QStringLiteral("TimerFocus"));
    TimerFocus->setSingleShot(true);
    TimerFocus->setInterval(50);
    Timer1 = new QTimer(this);
    Timer1->setObjectName(QStringLiteral("Timer1"));
    Timer1->setSingleShot(true);
    Timer1->setInterval(200);
    resize(1100, 700);
}

void FrmMovimenti::costruisciIntestazione(QWidget *c)
{
    auto *g = new QGridLayout(c);
    txtcodice = Controlli::casella(c, "txtcodice");
    // While the asterisk stands in the box the text is not empty, so vistaTutti() is false and the
    // actions on a lot are not offered on the strength of the list of all lots.
    txtcodice->setText(QStringLiteral("*"));
    TxtRagioneS = Controlli::casella(c, "TxtRagioneS", true);
    TXTCF = Controlli::casella(c, "TXTCF", true);
    TxtProvProduzione = new QComboBox(c);
    TxtProvProduzione->setObjectName(QStringLiteral("TxtProvProduzione"));
    TxtCodice2 = Controlli::casella(c, "TxtCodice2", true);
    TxtRagioneS2 = Controlli::casella(c, "TxtRagioneS2", true);
    TxtCF2 = Controlli::casella(c, "TxtCF2", true);
    TxtProvProduzione2 = Controlli::casella(c, "TxtProvProduzione2", true);

    // The mill frame covers the name box when the producer is the mill itself.
    FrameFrantOio = new QFrame(c);
    FrameFrantOio->setObjectName(QStringLiteral("FrameFrantOio"));
    auto *frantoio = new QHBoxLayout(FrameFrantOio);
    frantoio->setContentsMargins(0, 0, 0, 0);
    LblFrantOio = etichetta(FrameFrantOio, "LblFrantOio", QStringLiteral("Movimenti del Frantoio"));
    LblAnagraficaFrantoio = etichetta(FrameFrantOio, "LblAnagraficaFrantoio", {});
    frantoio->addWidget(LblFrantOio);
    frantoio->addWidget(LblAnagraficaFrantoio, 1);
    FrameFrantOio->hide();

    // Each row-producer box lies over its header box.
    const auto sovrapposti = [c](QWidget *sotto, QWidget *sopra, QWidget *terzo = nullptr) {
        auto *w = new QWidget(c);
        auto *pila = new QStackedLayout(w);
        pila->setStackingMode(QStackedLayout::StackAll);
        pila->addWidget(sotto);
        pila->addWidget(sopra);
        if (terzo)
            pila->addWidget(terzo);
        return w;
    };
    g->addWidget(new QLabel(QStringLiteral("Codice "), c), 0, 0);
    g->addWidget(sovrapposti(txtcodice, TxtCodice2), 0, 1);
    g->addWidget(new QLabel(QStringLiteral("Ragione S."), c), 1, 0);
    g->addWidget(sovrapposti(TxtRagioneS, TxtRagioneS2, FrameFrantOio), 1, 1);
    g->addWidget(new QLabel(QStringLiteral("P.IVA / CF"), c), 2, 0);
    g->addWidget(sovrapposti(TXTCF, TxtCF2), 2, 1);
    g->addWidget(new QLabel(QStringLiteral("Prov Prod."), c), 3, 0);
    g->addWidget(sovrapposti(TxtProvProduzione, TxtProvProduzione2), 3, 1);
    // Hidden once stacked, so the window opens with the header's own boxes in view.
    for (QLineEdit *t : {TxtCodice2, TxtRagioneS2, TxtCF2, TxtProvProduzione2})
        t->hide();
    const QString modifica = QStringLiteral("Modifica l'anagrafica del  produttore corrente");
    SSCommand4 = Controlli::pulsante(c, "SSCommand4", QStringLiteral("&Nuovo"),
                                     QStringLiteral("Aggiunge un produttore (F2)"));
    SSCommand1 = Controlli::pulsante(c, "SSCommand1", QStringLiteral("&Modifica"), modifica);
    CmdMagazzinoProd =
        Controlli::pulsante(c, "CmdMagazzinoProd", QStringLiteral("&Magaz"), modifica);
    auto *produttori = new QHBoxLayout;
    for (QPushButton *p : {SSCommand4, SSCommand1, CmdMagazzinoProd})
        produttori->addWidget(p);
    produttori->addStretch();
    g->addLayout(produttori, 4, 0, 1, 2);
}

// Lays out five quantities by three periods. Row 0 and column 0 of the grid hold the headings, so
// the label of [r][p] goes to cell (r + 1, p + 1): LblTotali[1][2] is "LblOliveA_M", at row 2 and
// column 3. The order of the names must match that of the titles, or figures would appear beside
// the wrong heading.
void FrmMovimenti::costruisciTotali(QWidget *c)
{
    auto *g = new QGridLayout(c);
    g->addWidget(new QLabel(QStringLiteral("GIORNO"), c), 0, 1);
    g->addWidget(new QLabel(QStringLiteral("MESE"), c), 0, 2);
    g->addWidget(new QLabel(QStringLiteral("CAMPAGNA"), c), 0, 3);
    // These two titles are kept in members because Form_Load() words them differently in the
    // pomace-plant mode; the other three never change here.
    LblOliveEntrateTitolo = etichetta(c, "LblOliveEntrateTitolo", QStringLiteral("Olive Entrate"));
    LblOliveMoliteTitolo = etichetta(c, "LblOliveMoliteTitolo", QStringLiteral("Olive Molite"));
    QLabel *titoli[5] = {LblOliveEntrateTitolo, LblOliveMoliteTitolo,
                         new QLabel(QStringLiteral("Olio  Ottenuto"), c),
                         new QLabel(QStringLiteral("Sansa Ottenuta "), c),
                         new QLabel(QStringLiteral("Punti"), c)};
    const char *nomi[5][3] = {{"LblOliveG", "LblOliveM", "LblOliveA"},
                              {"LblOliveG_M", "LblOliveM_M", "LblOliveA_M"},
                              {"LblOlioG", "LblOlioM", "LblOlioA"},
                              {"LblSansaG", "LblSansaM", "LblSansaA"},
                              {"LblPuntiG", "LblPuntiM", "LblPuntiA"}};
    for (int r = 0; r < 5; ++r) {
        g->addWidget(titoli[r], r + 1, 0);
        for (int p = 0; p < 3; ++p) {
            QLabel *l = etichetta(c, nomi[r][p], QStringLiteral("0"));
            l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
            LblTotali[size_t(r)][size_t(p)] = l;
            g->addWidget(l, r + 1, p + 1);
        }
    }
    CmdStatistichePRoduttore =
        Controlli::pulsante(c, "CmdStatistichePRoduttore", QStringLiteral("&Selezione"),
                            QStringLiteral("Cambia la visualizzazione delle statistiche"));
    CmdStatisticheCampagna =
        Controlli::pulsante(c, "CmdStatisticheCampagna", QStringLiteral("&Tutti prod."),
                            QStringLiteral("Cambia la visualizzazione delle statistiche"));
    g->addWidget(CmdStatistichePRoduttore, 6, 1);
    g->addWidget(CmdStatisticheCampagna, 6, 2);
}

void FrmMovimenti::collega()
{
    Guardia::collega(TimerFocus, &QTimer::timeout, this, &FrmMovimenti::RicaricaElenco);
    Guardia::collega(Timer1, &QTimer::timeout, this, &FrmMovimenti::Timer1_Timer);
    // The context may ask for the totals many times in a row; restarting the timer joins the
    // requests into one calculation.
    connect(&m_contesto, &ContestoLotto::totaliRichiesti, Timer1, qOverload<>(&QTimer::start));
    connect(&m_contesto, &ContestoLotto::elencoCambiato, this, &FrmMovimenti::aggiornaPosizione);
    connect(&m_contesto, &ContestoLotto::lottoCorrenteCambiato, this,
            &FrmMovimenti::aggiornaPosizione);
    // The context goes with its archive: so does the desk.
    connect(&m_contesto, &QObject::destroyed, this, &QWidget::close);
    connect(&ArchivioAperto::corrente(), &ArchivioAperto::inChiusura, this, &QWidget::close);

    // The selection model exists only once setModel() has been called, and a new model would bring
    // a new one, so this connection has to come after costruisci().
    Guardia::collega(DBGrid1->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
                     [this](const QModelIndex &corrente, const QModelIndex &) {
                         // The context is moved only when the row differs from its own position.
                         // Without this test, a selection set to follow the context would be sent
                         // back to it as if the user had moved. The row's header is refreshed in
                         // either case.
                         if (corrente.isValid() && corrente.row() != m_contesto.posizione())
                             m_contesto.vaiA(corrente.row());
                         AggiornaIntestazioneRiga();
                     });
    // The grid model resets with every list: the selection follows the context again.
    connect(m_modello, &QAbstractItemModel::modelReset, this, &FrmMovimenti::aggiornaPosizione);
    Guardia::collega(DBGrid1, &QTableView::doubleClicked, this, [this] {
        // A double click on the search list chooses the producer with its first click, and the
        // second may then land on the lot list underneath. Within the system's double-click
        // interval it is ignored: with an interval of 400 ms, a double click arriving 250 ms after
        // the choice does nothing, while one after 900 ms opens the details. Before any choice by
        // mouse the clock is not valid and the test does not apply.
        if (m_sceltaConClic.isValid() &&
            m_sceltaConClic.elapsed() <= QApplication::doubleClickInterval())
            return;
        CmdVedi_Click();
        Timer1->start();
    });
    Guardia::collega(DBGrid1->horizontalHeader(), &QHeaderView::sectionClicked, this,
                     &FrmMovimenti::IntestazioneColonna_Click);
    Guardia::collega(
        DBGrid1, &QWidget::customContextMenuRequested, this,
        [this](const QPoint &punto) { menuContestuale(DBGrid1->viewport()->mapToGlobal(punto)); });
    // A click on a producer chooses it, as Enter does.
    Guardia::collega(DBGrid2, &QTableView::clicked, this, [this] {
        // The clock starts before the choice is carried out, so the double-click test on the lot
        // list counts from the click itself.
        m_sceltaConClic.start();
        sceltaDaRicerca();
    });
    Guardia::collega(txtcodice, &QLineEdit::textEdited, this, &FrmMovimenti::txtcodice_Change);
    // This signal also comes when the program changes the box's text, not just when the user does,
    // so filling the box reaches the context too.
    Guardia::collega(TxtProvProduzione, &QComboBox::currentTextChanged, this,
                     [this](const QString &p) { m_contesto.impostaProvProduzione(p); });
    // The options use clicked, which setChecked() does not emit: code can set the option shown
    // without reloading the list.
    Guardia::collega(OptionTutti, &QRadioButton::clicked, this,
                     [this] { filtro(ElencoLotti::Stato::Tutti); });
    Guardia::collega(OptionDaMolire, &QRadioButton::clicked, this,
                     [this] { filtro(ElencoLotti::Stato::DaMolire); });
    Guardia::collega(OptionDaScaricare, &QRadioButton::clicked, this,
                     [this] { filtro(ElencoLotti::Stato::DaScaricare); });

    // Pairs the buttons that simply run a desk action through esegui(). A button added here also
    // needs its case in pulsanteAzione() if aggiornaPulsanti() is to enable and disable it.
    const std::pair<QPushButton *, Azione> azioni[] = {{CmdCarico, Azione::Carico},
                                                       {CmdMolitura, Azione::Molitura},
                                                       {CmdDDT, Azione::DDT},
                                                       {CmdAcquistoOlio, Azione::AcquistoOlio},
                                                       {CmdAcquistoOlive, Azione::AcquistoOlive},
                                                       {CmdFatturazione, Azione::Fatturazione},
                                                       {CmdMagazzinoProd, Azione::MagazzinoProd},
                                                       {CmdPosture, Azione::Posture}};
    for (const auto &[pulsante, azione] : azioni)
        Guardia::collega(pulsante, &QPushButton::clicked, this,
                         [this, azione = azione] { esegui(azione); });
    Guardia::collega(CmdVedi, &QPushButton::clicked, this, &FrmMovimenti::CmdVedi_Click);
    Guardia::collega(CmdElimina, &QPushButton::clicked, this, &FrmMovimenti::CmdElimina_Click);
    Guardia::collega(CmdChiudi, &QPushButton::clicked, this, [this] { close(); });
    Guardia::collega(SSCommand4, &QPushButton::clicked, this, &FrmMovimenti::NuovoProduttore);
    Guardia::collega(SSCommand1, &QPushButton::clicked, this, &FrmMovimenti::ModificaProduttore);
    Guardia::collega(CmdStatistichePRoduttore, &QPushButton::clicked, this,
                     [this] { ambito(TotaliBanco::Ambito::Produttore); });
    Guardia::collega(CmdStatisticheCampagna, &QPushButton::clicked, this,
                     [this] { ambito(TotaliBanco::Ambito::Tutti); });

    // Every key goes through the window first; the code box, the labels and the row-producer
    // boxes have their own focus and click handling.
    for (QWidget *w : findChildren<QWidget *>())
        w->installEventFilter(this);
}

// Brings the desk to its starting state. The parameters are read again first, since both the list
// and the pomace-plant mode are taken from the context after that, and the status filter and the
// sort order are set before mostraTutti() receives them. The last lines start the timers, whose
// work runs only when control is back in the event loop.
void FrmMovimenti::Form_Load()
{
    m_modoStatistiche = TotaliBanco::Ambito::Produttore;
    m_filtroStato = ElencoLotti::Stato::Tutti;
    m_ordinamento = ElencoLotti::ordineIniziale();
    m_contesto.parametri().ricarica();
    m_contesto.mostraTutti(m_filtroStato, m_ordinamento);
    ControlloArchivi::ControllaMovimentiCarico(m_contesto.database(), Messaggi::corrente());

    const bool sansificio = GLOBALI::ModoSansificio(m_contesto.parametri());
    m_modello->impostaColonne(false, sansificio);
    // Only the wording changes for a pomace plant: the buttons, titles and option keep their
    // handlers and the same actions.
    if (sansificio) {
        CmdCarico->setText(QStringLiteral("Carico Sansa"));
        CmdAcquistoOlive->setText(QStringLiteral("Acquista Sansa"));
        LblOliveEntrateTitolo->setText(QStringLiteral("Sansa Caricata"));
        LblOliveMoliteTitolo->setText(QStringLiteral("Sansa Lavorata"));
        OptionDaMolire->setText(QStringLiteral("Da lavor."));
    }
    ambito(TotaliBanco::Ambito::Produttore);
    // No producer has been chosen yet, so the actions on lots begin disabled.
    Pulsantiera_Enable(false);
    TimerFocus->start();
    Timer1->start();
}

// Maps an action to its button, or to null for the two actions that have none on the desk; callers
// must pass one with a button or test the result. The switch has no default, so a compiler can
// warn when a new action is left out.
QPushButton *FrmMovimenti::pulsanteAzione(Azione azione) const
{
    switch (azione) {
    case Azione::Carico:
        return CmdCarico;
    case Azione::Molitura:
        return CmdMolitura;
    case Azione::DDT:
        return CmdDDT;
    case Azione::AcquistoOlio:
        return CmdAcquistoOlio;
    case Azione::AcquistoOlive:
        return CmdAcquistoOlive;
    case Azione::Fatturazione:
        return CmdFatturazione;
    case Azione::MagazzinoProd:
        return CmdMagazzinoProd;
    case Azione::Posture:
        return CmdPosture;
    case Azione::DeterminazioneKg:
    case Azione::Pianifica:
        return nullptr;
    }
    return nullptr;
}

// Records whether the producer's view allows actions on lots and has the buttons worked out again.
// Passing true does not by itself enable a button: its window must also be available.
void FrmMovimenti::Pulsantiera_Enable(bool stato)
{
    m_lottiAbilitati = stato;
    aggiornaPulsanti();
}

// True while the desk lists the lots of all producers: none chosen, nothing in the code box, no
// search open and a current lot to act on. isHidden() tells whether the frame itself was hidden,
// so the answer holds even before the desk is shown on screen, when isVisible() would be false for
// all its children.
bool FrmMovimenti::vistaTutti() const
{
    return !m_produttoreScelto && txtcodice->text().isEmpty() && FrameRicerca->isHidden() &&
           m_contesto.haLotto();
}

void FrmMovimenti::aggiornaPulsanti()
{
    // A button is enabled when the view allows it and its window is there to open. In the
    // list of all lots the actions on a lot act on the lot listed as current, for its producer;
    // the intake starts a new lot and waits for a producer chosen.
    const bool tutti = vistaTutti();
    // Code "0" marks the mill itself. In the list of all lots the code comes from the producer of
    // the current lot, elsewhere from the header, because in the first case no producer has been
    // chosen there.
    const bool frantoio =
        tutti ? m_contesto.haProduttore() &&
                    FUNZIONI::TestoNonNullo(m_contesto.produttore(QStringLiteral("Codice")))
                            .trimmed() == QLatin1String("0")
              : m_contesto.intestazione().codice.trimmed() == QLatin1String("0");
    const auto registrata = [](Azione a) {
        return ComandiFinestre::disponibile(AzioniBanco::finestra(a));
    };
    for (Azione a : {Azione::Carico, Azione::Molitura, Azione::DDT, Azione::AcquistoOlio,
                     Azione::AcquistoOlive}) {
        // Example: in the list of all lots with m_lottiAbilitati false, milling is allowed and
        // intake is not. If the current lot belongs to code "0", the oil purchase stays off as
        // well, whatever the view.
        const bool vista = m_lottiAbilitati || (tutti && a != Azione::Carico);
        pulsanteAzione(a)->setEnabled(vista && registrata(a) &&
                                      !(a == Azione::AcquistoOlio && frantoio));
    }
    CmdVedi->setEnabled((m_lottiAbilitati || tutti) &&
                        ComandiFinestre::disponibile(QStringLiteral("FrmMovimenti.CmdVedi_Click")));
    CmdElimina->setEnabled(
        ComandiFinestre::disponibile(QStringLiteral("FrmMovimenti.EliminaMovimento")));
    // These three do not depend on the view or on the producer, only on whether their window can
    // be opened.
    for (Azione a : {Azione::Fatturazione, Azione::MagazzinoProd, Azione::Posture})
        pulsanteAzione(a)->setEnabled(registrata(a));
}
