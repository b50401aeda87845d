/*
 * Lists the pomace unloading documents of one reason code and date range in a grid with totals
 * beneath. The radio buttons and the two date boxes hold the filter: VisualizzaDDT reads them
 * afresh, queries into m_elenco, and mostraElenco copies that into the grid. A grid row number is
 * also an index into m_elenco.righe, so the two must be replaced together and the grid must not be
 * sorted on its own. Construction builds the controls, applies the opening argument, then places
 * the selection after a short delay. Detail and print windows are opened by name, and the list is
 * re-read after a detail window.
 */
#include "pomace/ui/FrmElencoDDTScaricoSansa.h"

#include "foundation/ArchivioAperto.h"
#include "foundation/Formato.h"
#include "foundation/Guardia.h"
#include "foundation/Messaggi.h"
#include "foundation/ui/ComandiFinestre.h"
#include "consegna/ui/DialoghiFile.h"
#include "foundation/ui/Misure.h"
#include "foundation/ui/Pulsanti.h"
#include "pomace/DDTSansa.h"
#include "pomace/GiacenzaSansa.h"
#include "pomace/ui/ComandiSansa.h"

#include <QCloseEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QStandardItemModel>
#include <QTableView>
#include <QTableWidget>
#include <QTimer>
#include <QVBoxLayout>

namespace {
// The same name serves both to ask whether the window is registered and to open it, so a button is
// enabled exactly for the window it will request.
const QString FinestraArchivio = QStringLiteral("FrmArchivioDdtScaricoSansa");
const QString FinestraTabulato = QStringLiteral("FrmStampaTabDDTScaricoSansa");
const QString TitoloIniziale = QStringLiteral("  ELENCO DDT DI SCARICO SANSA DEL MESE DI :");
const QString TitoloMovimenti = QStringLiteral("MOVIMENTI DI SCARICO SANSA");
// The order is shared by the header labels, the sample widths, the footer cells and the values
// from valoriInElenco. Moving a column means changing all of them, and the literal 7 used for the
// column count.
enum ColonnaElenco { ColNddt, ColData, ColSoggetto, ColUM, ColQuantita, ColBolletta, ColPeso };
} // namespace

// The window has no Qt parent; principale is only kept to be handed on to new documents.
// costruisci must come before preimposta, which writes into the controls it creates.
FrmElencoDDTScaricoSansa::FrmElencoDDTScaricoSansa(QWidget *principale, const QString &argomento)
    : QWidget(nullptr, Qt::Window | Qt::FramelessWindowHint)
    , m_principale(principale)
{
    setObjectName(QStringLiteral("FrmElencoDDTScaricoSansa"));
    setWindowTitle(TitoloIniziale);
    // The window deletes itself once closed, so a pointer to it must not be kept past that point.
    setAttribute(Qt::WA_DeleteOnClose);
    costruisci();
    preimposta(argomento);
    // A new list stands, once it shows, on the first document without a return ticket.
    QTimer::singleShot(100, this, [this] { posizionamentoDifferito(); });
}

// Returns null when no archive is open, because the constructor already queries the database. The
// caller doesn't delete the result: closing it does.
QWidget *FrmElencoDDTScaricoSansa::Crea(QWidget *principale, const QString &argomento)
{
    if (!ArchivioAperto::corrente().aperto())
        return nullptr;
    return new FrmElencoDDTScaricoSansa(principale, argomento);
}

void FrmElencoDDTScaricoSansa::costruisci()
{
    auto *radice = new QVBoxLayout(this);
    auto *titolo = new QLabel(this);
    titolo->setObjectName(QStringLiteral("LblTitolo"));
    QFont grassetto = titolo->font();
    grassetto.setBold(true);
    titolo->setFont(grassetto);
    // A frameless window has no title bar, so this label shows the title. The title set before
    // this connection doesn't reach it; both paths through preimposta change the title again and
    // so fill it.
    connect(this, &QWidget::windowTitleChanged, titolo, &QLabel::setText);
    radice->addWidget(titolo);

    auto *filtri = new QHBoxLayout;
    filtri->addWidget(new QLabel(QStringLiteral("Causale"), this));
    // The button's text is the reason code itself: causale() returns it to the query and
    // scegliCausale compares with it, so it can't be reworded freely. Reloading hangs on clicked,
    // which setChecked doesn't emit; code that selects a button must reload by itself.
    auto opzione = [this, filtri](const char *nome, const QString &testo) {
        auto *o = new QRadioButton(testo, this);
        o->setObjectName(QString::fromLatin1(nome));
        filtri->addWidget(o);
        Guardia::collega(o, &QRadioButton::clicked, this, [this] { VisualizzaDDT(); });
        return o;
    };
    OptCS = opzione("OptCS", QStringLiteral("CS"));
    OptCE = opzione("OptCE", QStringLiteral("CE"));
    OptAU = opzione("OptAU", QStringLiteral("AU"));
    OptRP = opzione("OptRP", QStringLiteral("RP"));
    OptCS->setChecked(true);
    filtri->addSpacing(20);
    auto casellaData = [this](const char *nome) {
        auto *e = new QLineEdit(this);
        e->setObjectName(QString::fromLatin1(nome));
        // With this mask an untouched box returns its separators, "//", rather than an empty
        // string. Whether a date was entered is therefore judged by parsing it, not by isEmpty().
        e->setInputMask(QStringLiteral("99/99/9999;_"));
        Misure::adattaCasella(e, QStringLiteral("00/00/00000"));
        e->setMaximumWidth(Misure::larghezzaCasella(e, QStringLiteral("00/00/00000")));
        return e;
    };
    filtri->addWidget(new QLabel(QStringLiteral("Dal"), this));
    TxtDallaData = casellaData("TxtDallaData");
    filtri->addWidget(TxtDallaData);
    filtri->addWidget(new QLabel(QStringLiteral("al"), this));
    TxtAllaData = casellaData("TxtAllaData");
    filtri->addWidget(TxtAllaData);
    CmdApplicaFiltroData = Controlli::pulsante(this, "CmdApplicaFiltroData",
                                               QStringLiteral("Applica filtro per data"));
    filtri->addWidget(CmdApplicaFiltroData);
    filtri->addStretch();
    radice->addLayout(filtri);

    DBGrid1 = new QTableView(this);
    DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
    DBGrid1->setSelectionBehavior(QAbstractItemView::SelectRows);
    DBGrid1->setSelectionMode(QAbstractItemView::SingleSelection);
    DBGrid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // No row numbers, so that the footers stand under their columns.
    DBGrid1->verticalHeader()->hide();
    m_modello = new QStandardItemModel(0, 7, this);
    m_modello->setHorizontalHeaderLabels(
        {QStringLiteral("N° DDT"), QStringLiteral("DATA"), QStringLiteral("SOGGETTO"),
         QStringLiteral("UM"), QStringLiteral("QUANTITA'"), QStringLiteral("N° BOLLETTA "),
         QStringLiteral("PESO RISC. KG")});
    DBGrid1->setModel(m_modello);
    // Sample texts in column order. The subject has none, as its width is set after the loop,
    // which would otherwise overwrite it.
    const QString campioni[] = {
        QStringLiteral("999999"),    QStringLiteral("00/00/0000"), QString(),
        QStringLiteral("K.G."),      QStringLiteral("9999999,99"), QStringLiteral("999999"),
        QStringLiteral("9999999,99")};
    for (int c = 0; c < 7; ++c)
        Misure::adattaColonna(DBGrid1, c, campioni[c]);
    DBGrid1->setColumnWidth(ColSoggetto,
                            Misure::larghezzaTesto(DBGrid1, QString(26, QLatin1Char('M'))));
    // Key presses go to the grid while it has the focus, so Ctrl+F9 has to be caught there, before
    // the table handles it.
    DBGrid1->installEventFilter(this);
    radice->addWidget(DBGrid1, 1);

    // The footers: the two totals under their columns.
    m_piedi = new QTableWidget(1, 7, this);
    m_piedi->setObjectName(QStringLiteral("Piedi"));
    m_piedi->horizontalHeader()->hide();
    m_piedi->verticalHeader()->hide();
    m_piedi->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_piedi->setFocusPolicy(Qt::NoFocus);
    m_piedi->setSelectionMode(QAbstractItemView::NoSelection);
    // The hidden bar still scrolls when its value is set, and that is how the footer follows the
    // grid sideways.
    m_piedi->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_piedi->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_piedi->setFixedHeight(m_piedi->verticalHeader()->defaultSectionSize() + 4);
    // Each footer cell gets its item here, so mostraElenco can write the totals without testing
    // for null.
    for (int c = 0; c < 7; ++c) {
        auto *item = new QTableWidgetItem;
        item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
        m_piedi->setItem(0, c, item);
    }
    auto allinea = [this] {
        for (int c = 0; c < 7; ++c)
            m_piedi->setColumnWidth(c, DBGrid1->columnWidth(c));
    };
    connect(DBGrid1->horizontalHeader(), &QHeaderView::sectionResized, this, allinea);
    connect(DBGrid1->horizontalScrollBar(), &QScrollBar::valueChanged,
            m_piedi->horizontalScrollBar(), &QScrollBar::setValue);
    radice->addWidget(m_piedi);

    auto *pulsanti = new QHBoxLayout;
    CmbDDT = Controlli::pulsante(this, "CmbDDT", QStringLiteral("&Dettagli"));
    CmdNuovoDoc = Controlli::pulsante(this, "CmdNuovoDoc", QStringLiteral("&Nuovo Doc."));
    CmdStampaElenco = Controlli::pulsante(this, "CmdStampaElenco", QStringLiteral(" Stampa"));
    CmdEsporta = Controlli::pulsante(this, "CmdEsporta", QStringLiteral("Esporta"));
    CmdChiudi = Controlli::pulsante(this, "CmdChiudi", QStringLiteral("&Chiudi"));
    for (QPushButton *p : {CmbDDT, CmdNuovoDoc, CmdStampaElenco, CmdEsporta})
        pulsanti->addWidget(p);
    pulsanti->addStretch();
    pulsanti->addWidget(CmdChiudi);
    radice->addLayout(pulsanti);
    // The archive and the listing by plant open by name, while they are registered.
    CmbDDT->setEnabled(ComandiFinestre::disponibile(FinestraArchivio));
    CmdStampaElenco->setEnabled(ComandiFinestre::disponibile(FinestraTabulato));

    Guardia::collega(CmdApplicaFiltroData, &QPushButton::clicked, this,
                     [this] { CmdApplicaFiltroData_Click(); });
    Guardia::collega(CmbDDT, &QPushButton::clicked, this, [this] { ApriDDT(); });
    // A double click doesn't pass through the button, so its enabled state is tested here too;
    // otherwise the archive would be requested while not registered.
    Guardia::collega(DBGrid1, &QTableView::doubleClicked, this, [this] {
        if (CmbDDT->isEnabled())
            ApriDDT();
    });
    Guardia::collega(CmdNuovoDoc, &QPushButton::clicked, this, [this] { CmdNuovoDoc_Click(); });
    Guardia::collega(CmdStampaElenco, &QPushButton::clicked, this,
                     [this] { CmdStampaElenco_Click(); });
    Guardia::collega(CmdEsporta, &QPushButton::clicked, this, [this] { CmdEsporta_Click(); });
    Guardia::collega(CmdChiudi, &QPushButton::clicked, this, [this] { CmdChiudi_Click(); });
    resize(940, 600);
    // The columns got their widths before sectionResized was connected, so the footer needs this
    // first alignment by hand.
    allinea();
}

// Reads the opening argument, fields parted by semicolons: "MESE;CS;2024-03;title" for a month,
// "DDT;…;rowid" for one document, or a bare reason code such as "CS". Anything that doesn't fit
// falls through to the general title and the reason checked by default, CS. Every path loads the
// list once.
void FrmElencoDDTScaricoSansa::preimposta(const QString &argomento)
{
    const QStringList parti = argomento.split(QLatin1Char(';'));
    const QString modo = parti.value(0);
    if (modo == QLatin1String("MESE") && parti.size() >= 4 && DDTSansa::causale(parti.at(1))) {
        // The month arrives as year and month, so "2024-03" becomes "2024-03-01", which ISO
        // parsing accepts; a malformed month gives an invalid date and the general list instead.
        const QDate inizio = QDate::fromString(parti.at(2) + QStringLiteral("-01"), Qt::ISODate);
        if (inizio.isValid()) {
            const ElencoDDTSansa::Selezione s =
                ElencoDDTSansa::mese(parti.at(1), inizio.year(), inizio.month());
            scegliCausale(s.causale);
            // The month stays in the date boxes, so that every reload keeps to it.
            TxtDallaData->setText(Formato::data(s.dal));
            TxtAllaData->setText(Formato::data(s.al));
            setWindowTitle(windowTitle() + QLatin1Char(' ') + parti.at(3));
            VisualizzaDDT();
            return;
        }
    }
    setWindowTitle(TitoloMovimenti);
    if (parti.size() == 1 && DDTSansa::causale(modo))
        scegliCausale(modo);
    if (modo == QLatin1String("DDT") && parti.size() >= 3) {
        const qint64 rowid = parti.at(2).toLongLong();
        // The reason is looked up from the document itself, since the list shows one reason at a
        // time and the row would be absent under another. The second field of the argument isn't
        // read.
        const QString causale =
            ElencoDDTSansa::causaleDi(ArchivioAperto::corrente().database(), rowid);
        if (!causale.isEmpty()) {
            scegliCausale(causale);
            VisualizzaDDT();
            const int riga = ElencoDDTSansa::posizioneDi(m_elenco, rowid);
            if (riga >= 0) {
                // The delayed positioning is cancelled, or it would move the selection away from
                // the requested document a moment later. When the document isn't in the list, it
                // stays active.
                m_posizionamentoAttivo = false;
                DBGrid1->selectRow(riga);
            }
            return;
        }
    }
    VisualizzaDDT();
}

// A code matching none of the buttons leaves the current choice as it was. Nothing is reloaded
// here.
void FrmElencoDDTScaricoSansa::scegliCausale(const QString &causale)
{
    for (QRadioButton *o : {OptCS, OptCE, OptAU, OptRP})
        if (o->text() == causale)
            o->setChecked(true);
}

QString FrmElencoDDTScaricoSansa::causale() const
{
    for (QRadioButton *o : {OptCS, OptCE, OptAU, OptRP})
        if (o->isChecked())
            return o->text();
    return QStringLiteral("CS");
}

// Takes the whole filter from the controls, so every reload repeats what they show at that moment,
// including dates typed but not yet applied. It ends on the first row; callers wanting another one
// select it afterwards.
void FrmElencoDDTScaricoSansa::VisualizzaDDT()
{
    ElencoDDTSansa::Selezione s;
    s.causale = causale();
    s.dal = Formato::leggiData(TxtDallaData->text());
    s.al = Formato::leggiData(TxtAllaData->text());
    m_elenco = ElencoDDTSansa::leggi(ArchivioAperto::corrente().database(), s);
    mostraElenco(0);
}

void FrmElencoDDTScaricoSansa::mostraElenco(int riga)
{
    // Removing the rows keeps the column headers, which clearing the model would drop.
    m_modello->removeRows(0, m_modello->rowCount());
    for (const ElencoDDTSansa::Riga &r : m_elenco.righe) {
        QList<QStandardItem *> celle;
        for (const QString &t : ElencoDDTSansa::valoriInElenco(r))
            celle << new QStandardItem(t);
        // These cells are reached by index, so valoriInElenco must supply a value for every column
        // up to ColPeso.
        for (int c : {ColNddt, ColQuantita, ColBolletta, ColPeso})
            celle[c]->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
        m_modello->appendRow(celle);
    }
    m_piedi->item(0, ColQuantita)->setText(ElencoDDTSansa::testoTotale(m_elenco.totQuantita));
    m_piedi->item(0, ColPeso)->setText(ElencoDDTSansa::testoTotale(m_elenco.totPesoRiscontrato));
    // With an empty list there is no row 0, and nothing is selected.
    if (riga >= 0 && riga < m_modello->rowCount())
        DBGrid1->selectRow(riga);
}

void FrmElencoDDTScaricoSansa::posizionamentoDifferito()
{
    // The flag is read and cleared in one step, so the positioning happens at most once. If no row
    // qualifies, the selection made by the load remains.
    if (!std::exchange(m_posizionamentoAttivo, false))
        return;
    const int riga = ElencoDDTSansa::posizioneIniziale(m_elenco);
    if (riga >= 0)
        DBGrid1->selectRow(riga);
}

// Gives an index valid for m_elenco.righe, or -1 when the grid has no current row. Callers test
// for the negative value before indexing.
int FrmElencoDDTScaricoSansa::rigaCorrente() const
{
    const QModelIndex i = DBGrid1->currentIndex();
    if (!i.isValid() || i.row() >= int(m_elenco.righe.size()))
        return -1;
    return i.row();
}

QString FrmElencoDDTScaricoSansa::piede(int colonna) const
{
    const QTableWidgetItem *item = m_piedi->item(0, colonna);
    return item ? item->text() : QString();
}

void FrmElencoDDTScaricoSansa::CmdApplicaFiltroData_Click()
{
    // Both dates are required here, and the first unreadable one gets the focus while the list
    // stays as it was. The reason buttons reload without this check.
    for (QLineEdit *casella : {TxtDallaData, TxtAllaData}) {
        if (!Formato::leggiData(casella->text()).isValid()) {
            Messaggi::corrente().avviso(QStringLiteral("Data non valida."));
            casella->setFocus();
            return;
        }
    }
    VisualizzaDDT();
}

void FrmElencoDDTScaricoSansa::ApriDDT()
{
    if (m_elenco.righe.empty()) {
        Messaggi::corrente().informazione(QStringLiteral("Nessun ddt da visualizzare"));
        return;
    }
    const int riga = rigaCorrente();
    if (riga < 0)
        return;
    // Copied, not referenced: the reload below replaces m_elenco, and the rowid is still needed
    // after it to find the document again.
    const ElencoDDTSansa::Riga r = m_elenco.righe[riga];
    ComandiFinestre::apri(FinestraArchivio, this, ElencoDDTSansa::argomentoArchivio(causale(), r));
    // Back from the archive: the list read again, on the same document when it is still listed.
    VisualizzaDDT();
    const int dopo = ElencoDDTSansa::posizioneDi(m_elenco, r.rowid);
    if (dopo >= 0)
        DBGrid1->selectRow(dopo);
}

// The reason and the parent window are read before closing, because the list is then due for
// deletion. RP starts a return document; CS, CE and AU start a sale document.
void FrmElencoDDTScaricoSansa::CmdNuovoDoc_Click()
{
    const bool restituzione = OptRP->isChecked();
    QWidget *padre = m_principale;
    CmdChiudi_Click();
    if (restituzione)
        ComandiSansa::NuovoDDTRestituzione(padre);
    else
        ComandiSansa::NuovoDDTVendita(padre);
}

void FrmElencoDDTScaricoSansa::CmdStampaElenco_Click()
{
    ComandiFinestre::apri(FinestraTabulato, this);
}

void FrmElencoDDTScaricoSansa::CmdEsporta_Click()
{
    if (m_elenco.righe.empty()) {
        Messaggi::corrente().avviso(QStringLiteral("Non ci sono documenti da esportare"));
        return;
    }
    const QString percorso =
        DialoghiFile::salva(this, QString(), QStringLiteral("esportazione.csv"),
                            QStringLiteral("Comma-separated values (*.csv)"));
    // An empty path means the dialog was cancelled, so nothing is written and no message appears.
    if (percorso.isEmpty())
        return;
    esportaIn(percorso);
}

// Writes the list as last loaded, not a fresh query. An empty string from esporta means success;
// otherwise it is the reason shown to the user.
void FrmElencoDDTScaricoSansa::esportaIn(const QString &percorso)
{
    const QString errore = ElencoDDTSansa::esporta(m_elenco, percorso);
    if (errore.isEmpty())
        Messaggi::corrente().informazione(QStringLiteral("L'esportazione è avvenuta con successo"));
    else
        Messaggi::corrente().errore(
            Messaggi::conMotivo(QStringLiteral("Esportazione non riuscita"), errore));
}

void FrmElencoDDTScaricoSansa::CmdChiudi_Click()
{
    // close() runs closeEvent at once but only schedules the deletion, so the rest of this method
    // can still run. The stock context may not exist, hence the test.
    close();
    // The stock window's figures follow what was done from the list.
    if (ContestoSansa *sansa = ContestoSansa::corrente())
        sansa->richiediCalcolo();
}

// Flips the sign flag of the current document in the database. The row in memory takes the new
// value only when one is returned; otherwise it keeps the old one. The list isn't reloaded, so the
// selection stays put.
void FrmElencoDDTScaricoSansa::invertiSegno()
{
    const int riga = rigaCorrente();
    if (riga < 0)
        return;
    ElencoDDTSansa::Riga &r = m_elenco.righe[riga];
    if (const auto nuovo =
            ElencoDDTSansa::invertiSegno(ArchivioAperto::corrente().database(), r.rowid))
        r.flag1 = *nuovo;
}

void FrmElencoDDTScaricoSansa::closeEvent(QCloseEvent *evento)
{
    QWidget::closeEvent(evento);
    // Closed, it waits for its deletion: an opening meanwhile (a document saved from "&Nuovo
    // Doc.") makes a new list rather than bringing this one back.
    if (evento->isAccepted())
        ComandiFinestre::dimentica(this);
}

bool FrmElencoDDTScaricoSansa::eventFilter(QObject *oggetto, QEvent *evento)
{
    if (oggetto == DBGrid1 && evento->type() == QEvent::KeyPress) {
        // Other modifiers, such as the keypad one, are masked out before comparing: Ctrl+F9
        // matches, Ctrl+Shift+F9 doesn't.
        const auto *tasto = static_cast<QKeyEvent *>(evento);
        const Qt::KeyboardModifiers modificatori =
            tasto->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier);
        if (tasto->key() == Qt::Key_F9 && modificatori == Qt::ControlModifier) {
            Guardia::esegui(objectName(), QStringLiteral("invertiSegno"),
                            [this] { invertiSegno(); });
            // Returning true consumes the key, so the table doesn't see it as well.
            return true;
        }
    }
    return QWidget::eventFilter(oggetto, evento);
}
