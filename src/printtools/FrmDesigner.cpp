/*
 * Builds the print layout editor window and turns user actions into calls on the session and its
 * EditorLayout. Field lists, menu actions and dropped text end in an Oggetto that is handed to the
 * editor with a band index, while file commands and the preview go to the session. State flows
 * back through signals: the editor reports selection, layout and modified changes, and the window
 * refreshes its title and the enabled state of its actions. The sheet must exist before the
 * actions are created, and the actions before the first refresh, because each step uses pointers
 * set by the one before.
 */
#include "printtools/FrmDesigner.h"

#include "consegna/ui/DialoghiFile.h"

#include "printtools/AvvioStampa.h"
#include "printtools/CampiStrumento.h"
#include "printtools/FinestraAnteprima.h"
#include "printtools/FoglioDesigner.h"
#include "printtools/PannelloProprieta.h"

#include <QAction>
#include <QCloseEvent>
#include <QComboBox>
#include <QDockWidget>
#include <QFileInfo>
#include <QImageReader>
#include <QInputDialog>
#include <QLabel>
#include <QMenuBar>
#include <QMimeData>
#include <QScrollArea>
#include <QStatusBar>
#include <QToolBar>
#include <QTreeWidget>

namespace printtools {

namespace {

constexpr int RuoloTesto = Qt::UserRole + 1; // the text a field item inserts

// The field list: a field dragged out of it carries the text it inserts.
class ElencoCampi : public QTreeWidget
{
public:
    using QTreeWidget::QTreeWidget;

protected:
    // Takes the text from the first item of the drag. Heading rows are created without a
    // RuoloTesto value, so they give nullptr here and Qt starts no drag for them. The returned
    // object passes to the caller, which hands it to the drag.
    QMimeData *mimeData(const QList<QTreeWidgetItem *> &voci) const override
    {
        if (voci.isEmpty() || voci.first()->data(0, RuoloTesto).toString().isEmpty())
            return nullptr;
        auto *m = new QMimeData;
        m->setText(voci.first()->data(0, RuoloTesto).toString());
        return m;
    }
};

// Creates an action owned by `w` and also adds it to `w` itself, so its shortcut works in the
// window without depending on a menu or toolbar holding the action. An empty `tasto` leaves the
// action without a shortcut.
QAction *azione(QWidget *w, const QString &nome, const QString &testo,
                const QKeySequence &tasto = {})
{
    auto *a = new QAction(testo, w);
    a->setObjectName(nome);
    if (!tasto.isEmpty())
        a->setShortcut(tasto);
    w->addAction(a);
    return a;
}

} // namespace

// The session is built in the initializer list, so editor() is usable from the first line of the
// body. The sheet, the panel, the actions and the signal connections then follow in that order.
FrmDesigner::FrmDesigner(QString percorso, Layout layout, const DatiReport &dati,
                         Strumento strumento, ServiziStampa &servizi, QWidget *parent)
    : QMainWindow(parent)
    , m_sessione(std::move(percorso), std::move(layout), dati, strumento, servizi)
{
    setObjectName(QStringLiteral("FrmDesigner"));
    // Must come before creaAzioni(), which reads the sheet's snapping state and connects actions
    // to the sheet.
    m_foglio = new FoglioDesigner(editor(), this);
    setCentralWidget(m_foglio);

    QStringList tabelle;
    for (const TabellaCampi &t : tabelleStrumento(strumento))
        tabelle << t.nome;
    // Created without a parent: the scroll area takes ownership in setWidget(), and the dock in
    // turn takes the scroll area.
    m_pannello = new PannelloProprieta(editor(), tabelle);
    auto *scorri = new QScrollArea;
    scorri->setWidget(m_pannello);
    scorri->setWidgetResizable(true);
    auto *destra = new QDockWidget(QStringLiteral("Proprietà"), this);
    destra->setObjectName(QStringLiteral("DockProprieta"));
    destra->setWidget(scorri);
    // Without features the dock can't be closed, moved or floated. The window has no command to
    // bring a closed dock back.
    destra->setFeatures(QDockWidget::NoDockWidgetFeatures);
    addDockWidget(Qt::RightDockWidgetArea, destra);

    creaCampi();
    creaAzioni();
    LblStato = new QLabel;
    LblStato->setObjectName(QStringLiteral("LblStato"));
    statusBar()->addWidget(LblStato, 1);

    connect(m_foglio, &FoglioDesigner::stato, LblStato, &QLabel::setText);
    // inserisciTesto has two overloads, so qOverload has to name the one that takes a band and a
    // position.
    connect(m_foglio, &FoglioDesigner::testoRilasciato, this,
            qOverload<int, QPointF, const QString &>(&FrmDesigner::inserisciTesto));
    connect(m_pannello, &PannelloProprieta::rimozioneBandaChiesta, this,
            &FrmDesigner::rimuoviBanda);
    // A change of the modified state adds or removes the asterisk in the title.
    connect(&editor(), &EditorLayout::modificatoCambiato, this, &FrmDesigner::aggiornaTitolo);
    connect(&editor(), &EditorLayout::selezioneCambiata, this, &FrmDesigner::aggiornaAzioni);
    connect(&editor(), &EditorLayout::layoutCambiato, this, &FrmDesigner::aggiornaTitolo);
    // The signals above report later changes only, so the first title and the first enabled states
    // are set by hand. Both calls dereference actions made in creaAzioni().
    aggiornaTitolo();
    aggiornaAzioni();
    resize(1300, 900);
}

FrmDesigner::~FrmDesigner() = default;

// Fills the tree from the tool's tables: one heading per table, then its fields, then a SOMMA
// entry for each numeric field. A field listed in both `campi` and `numerici` therefore appears
// twice, once plain and once as a sum.
void FrmDesigner::creaCampi()
{
    m_campi = new ElencoCampi;
    m_campi->setObjectName(QStringLiteral("ElencoCampi"));
    m_campi->setHeaderHidden(true);
    m_campi->setDragEnabled(true);
    // Entries can leave the tree but nothing can be dropped into it, so dragging can't reorder the
    // list.
    m_campi->setDragDropMode(QAbstractItemView::DragOnly);
    // Keeps the visible label apart from the text to insert. The inserted text is stored under
    // RuoloTesto, where dragging and double click read it, and is repeated as the tooltip.
    auto voce = [](QTreeWidgetItem *padre, const QString &testo, const QString &inserito) {
        auto *v = new QTreeWidgetItem(padre, {testo});
        v->setData(0, RuoloTesto, inserito);
        v->setToolTip(0, inserito);
        return v;
    };
    for (const TabellaCampi &t : tabelleStrumento(m_sessione.strumento())) {
        // Built directly and not through `voce`, so the heading has no text to insert and neither
        // a drag nor a double click inserts anything from it.
        auto *tabella = new QTreeWidgetItem(m_campi, {t.nome});
        for (const QString &c : t.campi)
            voce(tabella, c, testoCampo(t.nome, c));
        for (const QString &c : t.numerici)
            voce(tabella, QStringLiteral("SOMMA(%1)").arg(c), testoSomma(t.nome, c));
    }
    auto *pagine = new QTreeWidgetItem(m_campi, {QStringLiteral("Pagine")});
    voce(pagine, QStringLiteral("Numero di pagina"), QStringLiteral("[Pagina]"));
    voce(pagine, QStringLiteral("Numero di pagine"), QStringLiteral("[Pagine]"));
    // A double click has no target point, so the text goes to the top left corner of the band
    // chosen by bandaPerInserire(). A drop instead arrives through testoRilasciato with its own
    // band and position.
    connect(m_campi, &QTreeWidget::itemDoubleClicked, this, [this](QTreeWidgetItem *v) {
        const QString t = v->data(0, RuoloTesto).toString();
        if (!t.isEmpty())
            inserisciTesto(t);
    });
    auto *sinistra = new QDockWidget(QStringLiteral("Campi"), this);
    sinistra->setObjectName(QStringLiteral("DockCampi"));
    sinistra->setWidget(m_campi);
    sinistra->setFeatures(QDockWidget::NoDockWidgetFeatures);
    addDockWidget(Qt::LeftDockWidgetArea, sinistra);
}

// Creates the actions first, then places the same QAction objects in menus and toolbar, and
// connects them last. Enabling, hiding or checking an action once is therefore reflected wherever
// it appears.
void FrmDesigner::creaAzioni()
{
    EditorLayout &ed = editor();
    CmdApri =
        azione(this, QStringLiteral("CmdApri"), QStringLiteral("&Apri..."), QKeySequence::Open);
    CmdSalva =
        azione(this, QStringLiteral("CmdSalva"), QStringLiteral("&Salva"), QKeySequence::Save);
    CmdSalvaConNome =
        azione(this, QStringLiteral("CmdSalvaConNome"), QStringLiteral("Salva con &nome..."));
    CmdRipristina =
        azione(this, QStringLiteral("CmdRipristina"), QStringLiteral("&Ripristina predefinito"));
    CmdAnteprima = azione(this, QStringLiteral("CmdAnteprima"), QStringLiteral("An&teprima"),
                          QKeySequence(Qt::Key_F5));
    CmdChiudi = azione(this, QStringLiteral("CmdChiudi"), QStringLiteral("&Chiudi"));

    // The undo stack makes this action and the redo one, and keeps their enabled state and text
    // current, which is why aggiornaAzioni() leaves them alone. They don't pass through azione(),
    // so name, shortcut and addAction() are set here.
    CmdAnnulla = ed.pila().createUndoAction(this, QStringLiteral("&Annulla"));
    CmdAnnulla->setObjectName(QStringLiteral("CmdAnnulla"));
    CmdAnnulla->setShortcut(QKeySequence::Undo);
    addAction(CmdAnnulla);
    CmdRipeti = ed.pila().createRedoAction(this, QStringLiteral("&Ripeti"));
    CmdRipeti->setObjectName(QStringLiteral("CmdRipeti"));
    // Both common redo shortcuts are given explicitly, so they work the same whichever one the
    // platform prefers.
    CmdRipeti->setShortcuts(
        {QKeySequence(Qt::CTRL | Qt::Key_Y), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z)});
    addAction(CmdRipeti);
    CmdTaglia =
        azione(this, QStringLiteral("CmdTaglia"), QStringLiteral("&Taglia"), QKeySequence::Cut);
    CmdCopia =
        azione(this, QStringLiteral("CmdCopia"), QStringLiteral("&Copia"), QKeySequence::Copy);
    CmdIncolla =
        azione(this, QStringLiteral("CmdIncolla"), QStringLiteral("&Incolla"), QKeySequence::Paste);
    CmdDuplica = azione(this, QStringLiteral("CmdDuplica"), QStringLiteral("&Duplica"),
                        QKeySequence(Qt::CTRL | Qt::Key_D));
    CmdElimina = azione(this, QStringLiteral("CmdElimina"), QStringLiteral("&Elimina"));

    CmdTesto = azione(this, QStringLiteral("CmdTesto"), QStringLiteral("&Testo"));
    CmdNumeroPagina =
        azione(this, QStringLiteral("CmdNumeroPagina"), QStringLiteral("&Numero di pagina"));
    CmdLinea = azione(this, QStringLiteral("CmdLinea"), QStringLiteral("&Linea"));
    CmdRettangolo = azione(this, QStringLiteral("CmdRettangolo"), QStringLiteral("&Rettangolo"));
    CmdImmagine = azione(this, QStringLiteral("CmdImmagine"), QStringLiteral("&Immagine..."));
    CmdCodiceBarre =
        azione(this, QStringLiteral("CmdCodiceBarre"), QStringLiteral("&Codice a barre"));
    // Hiding the action removes it from the menu and the toolbar together. The bar code's default
    // text in inserisci() names a register field, which fits this tool alone.
    CmdCodiceBarre->setVisible(m_sessione.strumento() == Strumento::Registri);

    CmdAllineaSinistra =
        azione(this, QStringLiteral("CmdAllineaSinistra"), QStringLiteral("Allinea a sinistra"));
    CmdAllineaCentro =
        azione(this, QStringLiteral("CmdAllineaCentro"), QStringLiteral("Allinea al centro"));
    CmdAllineaDestra =
        azione(this, QStringLiteral("CmdAllineaDestra"), QStringLiteral("Allinea a destra"));
    CmdAllineaAlto =
        azione(this, QStringLiteral("CmdAllineaAlto"), QStringLiteral("Allinea in alto"));
    CmdAllineaMezzo =
        azione(this, QStringLiteral("CmdAllineaMezzo"), QStringLiteral("Allinea al mezzo"));
    CmdAllineaBasso =
        azione(this, QStringLiteral("CmdAllineaBasso"), QStringLiteral("Allinea in basso"));
    CmdStessaLarghezza =
        azione(this, QStringLiteral("CmdStessaLarghezza"), QStringLiteral("Stessa larghezza"));
    CmdStessaAltezza =
        azione(this, QStringLiteral("CmdStessaAltezza"), QStringLiteral("Stessa altezza"));
    CmdPrimoPiano =
        azione(this, QStringLiteral("CmdPrimoPiano"), QStringLiteral("Porta in primo piano"));
    CmdSecondoPiano =
        azione(this, QStringLiteral("CmdSecondoPiano"), QStringLiteral("Manda in secondo piano"));
    CmdGriglia =
        azione(this, QStringLiteral("CmdGriglia"), QStringLiteral("Aggancia alla griglia"));
    CmdGriglia->setCheckable(true);
    // Takes the starting state from the sheet, so the check mark and the sheet's snapping agree
    // before the first click.
    CmdGriglia->setChecked(m_foglio->aggancio());
    CmdAdatta = azione(this, QStringLiteral("CmdAdatta"), QStringLiteral("Adatta alla larghezza"));
    CmbZoom = new QComboBox(this);
    CmbZoom->setObjectName(QStringLiteral("CmbZoom"));
    // The percentage is stored as item data, so the zoom handler reads a number and needn't parse
    // the label. The values span the 50 to 400 range that setZoom() accepts.
    for (int z : {50, 75, 100, 150, 200, 300, 400})
        CmbZoom->addItem(QStringLiteral("%1%").arg(z), z);
    // Index 2 is the 100% entry, equal to the sheet's initial zoom. If the list above changes,
    // this index must still point to that entry.
    CmbZoom->setCurrentIndex(2);

    QMenu *menuFile = menuBar()->addMenu(QStringLiteral("&File"));
    menuFile->addActions({CmdApri, CmdSalva, CmdSalvaConNome, CmdRipristina});
    menuFile->addSeparator();
    menuFile->addActions({CmdAnteprima});
    menuFile->addSeparator();
    menuFile->addAction(CmdChiudi);
    QMenu *modifica = menuBar()->addMenu(QStringLiteral("&Modifica"));
    modifica->addActions({CmdAnnulla, CmdRipeti});
    modifica->addSeparator();
    modifica->addActions({CmdTaglia, CmdCopia, CmdIncolla, CmdDuplica, CmdElimina});
    QMenu *menuInserisci = menuBar()->addMenu(QStringLiteral("&Inserisci"));
    menuInserisci->addActions(
        {CmdTesto, CmdNumeroPagina, CmdLinea, CmdRettangolo, CmdImmagine, CmdCodiceBarre});
    QMenu *disponi = menuBar()->addMenu(QStringLiteral("&Disponi"));
    disponi->addActions({CmdAllineaSinistra, CmdAllineaCentro, CmdAllineaDestra, CmdAllineaAlto,
                         CmdAllineaMezzo, CmdAllineaBasso});
    disponi->addSeparator();
    disponi->addActions({CmdStessaLarghezza, CmdStessaAltezza, CmdPrimoPiano, CmdSecondoPiano});
    QMenu *vista = menuBar()->addMenu(QStringLiteral("&Vista"));
    vista->addActions({CmdGriglia, CmdAdatta});

    QToolBar *barra = addToolBar(QStringLiteral("Strumenti"));
    barra->setObjectName(QStringLiteral("BarraDesigner"));
    barra->setMovable(false);
    barra->addActions({CmdSalva, CmdAnteprima});
    barra->addSeparator();
    barra->addActions({CmdAnnulla, CmdRipeti});
    barra->addSeparator();
    barra->addActions({CmdTesto, CmdLinea, CmdRettangolo, CmdImmagine, CmdCodiceBarre});
    barra->addSeparator();
    barra->addActions({CmdAllineaSinistra, CmdAllineaAlto});
    barra->addSeparator();
    barra->addWidget(CmbZoom);
    barra->addActions({CmdAdatta, CmdGriglia});

    connect(CmdApri, &QAction::triggered, this, [this] {
        bool ok = false;
        // The list is not editable, so the choice is one of the session's own names. An empty list
        // can still give an empty name, hence the second check below.
        const QString nome = QInputDialog::getItem(this, windowTitle(),
                                                   QStringLiteral("Modulo di stampa da aprire:"),
                                                   m_sessione.elencoLayout(), 0, false, &ok);
        if (ok && !nome.isEmpty())
            m_sessione.apri(nome);
        aggiornaTitolo();
    });
    connect(CmdSalva, &QAction::triggered, this, [this] { m_sessione.salva(); });
    connect(CmdSalvaConNome, &QAction::triggered, this, [this] {
        bool ok = false;
        // Proposes the current file name without its folder and last suffix: completeBaseName()
        // turns "a.b.c" into "a.b".
        const QString nome = QInputDialog::getText(
            this, windowTitle(), QStringLiteral("Nome del modulo di stampa:"), QLineEdit::Normal,
            QFileInfo(m_sessione.percorso()).completeBaseName(), &ok);
        if (ok && m_sessione.salvaConNome(nome))
            aggiornaTitolo();
    });
    connect(CmdRipristina, &QAction::triggered, this,
            [this] { m_sessione.ripristinaPredefinito(); });
    connect(CmdAnteprima, &QAction::triggered, this, &FrmDesigner::anteprima);
    connect(CmdChiudi, &QAction::triggered, this, &QWidget::close);
    connect(CmdTaglia, &QAction::triggered, &ed, &EditorLayout::taglia);
    // Copying fills the clipboard without needing a selection change, and aggiornaAzioni()
    // otherwise runs on that signal. The explicit call is what enables Incolla after the first
    // copy.
    connect(CmdCopia, &QAction::triggered, this, [this] {
        editor().copia();
        aggiornaAzioni();
    });
    // Pasting into a layout with no bands first creates one, through bandaPerInserire().
    connect(CmdIncolla, &QAction::triggered, this,
            [this] { editor().incolla(bandaPerInserire()); });
    connect(CmdDuplica, &QAction::triggered, &ed, &EditorLayout::duplica);
    connect(CmdElimina, &QAction::triggered, &ed, &EditorLayout::elimina);
    connect(CmdTesto, &QAction::triggered, this, [this] { inserisci(TipoOggetto::Testo); });
    connect(CmdNumeroPagina, &QAction::triggered, this,
            [this] { inserisciTesto(QStringLiteral("Pagina [Pagina] di [Pagine]")); });
    connect(CmdLinea, &QAction::triggered, this, [this] { inserisci(TipoOggetto::Linea); });
    connect(CmdRettangolo, &QAction::triggered, this,
            [this] { inserisci(TipoOggetto::Rettangolo); });
    connect(CmdCodiceBarre, &QAction::triggered, this,
            [this] { inserisci(TipoOggetto::CodiceBarre); });
    connect(CmdImmagine, &QAction::triggered, this, [this] {
        const QString file = DialoghiFile::apri(
            this, QStringLiteral("Immagine"), m_sessione.cartella(),
            QStringLiteral("Immagini (*.png *.jpg *.jpeg *.bmp *.gif)"));
        // An empty file name means nothing was chosen, so nothing is imported.
        if (!file.isEmpty())
            inserisciImmagine(file);
    });
    const std::pair<QAction *, Allineamento> allinea[] = {
        {CmdAllineaSinistra, Allineamento::Sinistra},
        {CmdAllineaCentro, Allineamento::CentroOrizzontale},
        {CmdAllineaDestra, Allineamento::Destra},
        {CmdAllineaAlto, Allineamento::Alto},
        {CmdAllineaMezzo, Allineamento::CentroVerticale},
        {CmdAllineaBasso, Allineamento::Basso}};
    // `modo` is copied into the lambda as `m`, because the array and the loop variables are gone
    // by the time the action is triggered.
    for (const auto &[a, modo] : allinea)
        connect(a, &QAction::triggered, this, [this, m = modo] { editor().allinea(m); });
    // The first flag asks for equal width and the second for equal height, so this action leaves
    // heights as they are and the next one leaves widths.
    connect(CmdStessaLarghezza, &QAction::triggered, this,
            [this] { editor().stessaDimensione(true, false); });
    connect(CmdStessaAltezza, &QAction::triggered, this,
            [this] { editor().stessaDimensione(false, true); });
    connect(CmdPrimoPiano, &QAction::triggered, &ed, &EditorLayout::portaInPrimoPiano);
    connect(CmdSecondoPiano, &QAction::triggered, &ed, &EditorLayout::mandaInSecondoPiano);
    connect(CmdGriglia, &QAction::toggled, m_foglio, &FoglioDesigner::setAggancio);
    connect(CmdAdatta, &QAction::triggered, m_foglio, &FoglioDesigner::adattaLarghezza);
    // `activated` is sent when the user picks an entry, not when code sets the index, so setting
    // the box from code doesn't change the sheet's zoom.
    connect(CmbZoom, &QComboBox::activated, this,
            [this](int i) { m_foglio->setZoom(CmbZoom->itemData(i).toDouble()); });
}

// Appends " *" to the file name while the editor has unsaved changes. Both values go into a single
// arg() call, so a file name that itself contains "%2" is not expanded. Also refreshes Ripristina,
// since having a default depends on the session's current state.
void FrmDesigner::aggiornaTitolo()
{
    setWindowTitle(
        QStringLiteral("Personalizza stampa - %1%2")
            .arg(m_sessione.nomeFile(), editor().modificato() ? QStringLiteral(" *") : QString()));
    CmdRipristina->setEnabled(m_sessione.haPredefinito());
}

// Sets the enabled states from the number of selected objects. With one object selected, cut,
// copy, delete and stacking are on, while alignment and equal size stay off because they need a
// second object to compare with.
void FrmDesigner::aggiornaAzioni()
{
    const std::size_t n = editor().selezione().size();
    for (QAction *a : {CmdTaglia, CmdCopia, CmdDuplica, CmdElimina, CmdPrimoPiano, CmdSecondoPiano})
        a->setEnabled(n > 0);
    for (QAction *a : {CmdAllineaSinistra, CmdAllineaCentro, CmdAllineaDestra, CmdAllineaAlto,
                       CmdAllineaMezzo, CmdAllineaBasso, CmdStessaLarghezza, CmdStessaAltezza})
        a->setEnabled(n > 1);
    // Pasting depends on the clipboard and not on the selection, so it can be enabled with nothing
    // selected.
    CmdIncolla->setEnabled(!editor().appuntiVuoti());
}

// Gives the band that receives a new object. In a layout without bands it adds one, its kind
// depending on whether layout().master is empty, and returns the result of that call. Since it can
// change the layout, call it when an insertion is certain and not just to query the current band.
int FrmDesigner::bandaPerInserire()
{
    EditorLayout &ed = editor();
    if (ed.layout().bande.empty())
        return ed.aggiungiBanda(ed.layout().master.isEmpty() ? TipoBanda::Master
                                                             : TipoBanda::IntestazionePagina);
    return ed.bandaCorrente();
}

void FrmDesigner::inserisciTesto(const QString &testo)
{
    inserisciTesto(bandaPerInserire(), QPointF(0, 0), testo);
}

// The other text insertions end here: double click and page number through the short overload,
// drops directly from the sheet. The new object is 40 mm wide and 5 mm high and takes the layout's
// own font.
void FrmDesigner::inserisciTesto(int banda, QPointF posizione, const QString &testo)
{
    Oggetto g;
    g.x = posizione.x();
    g.y = posizione.y();
    g.w = 40;
    g.h = 5;
    g.testo = testo;
    g.carattere = layout().carattere;
    editor().aggiungiOggetto(banda, g);
    // Gives the keyboard back to the sheet, so the arrow keys act there and not in the field list
    // or toolbar the insertion came from.
    m_foglio->setFocus();
}

// Inserts an object of the given type with a starting size in millimetres. Its position is not
// set, so it keeps the defaults of Oggetto.
void FrmDesigner::inserisci(TipoOggetto tipo)
{
    Oggetto g;
    g.tipo = tipo;
    g.carattere = layout().carattere;
    switch (tipo) {
    case TipoOggetto::Testo:
        g.w = 40;
        g.h = 5;
        g.testo = QStringLiteral("Testo");
        break;
    // Only the width is given; the height stays at Oggetto's default.
    case TipoOggetto::Linea:
        g.w = 40;
        break;
    case TipoOggetto::Rettangolo:
        g.w = 40;
        g.h = 20;
        break;
    case TipoOggetto::CodiceBarre:
        g.w = 50;
        g.h = 15;
        g.testo = QStringLiteral("[TbRegistroMolitura.Giorno]");
        break;
    // The image command goes through inserisciImmagine() instead, which also sets the file name
    // and the proportions. An image made here has a fixed size and no file name assigned.
    case TipoOggetto::Immagine:
        g.w = 40;
        g.h = 20;
        break;
    }
    editor().aggiungiOggetto(bandaPerInserire(), g);
    m_foglio->setFocus();
}

// Imports the file through the session first and inserts nothing if that yields no name. The
// object stores the name returned by the session, not the path the user picked.
void FrmDesigner::inserisciImmagine(const QString &file)
{
    const std::optional<QString> nome = m_sessione.importaImmagine(file);
    if (!nome)
        return;
    Oggetto g;
    g.tipo = TipoOggetto::Immagine;
    g.testo = *nome;
    // The image keeps its proportions within a 40 mm width.
    const QSize dim = QImageReader(file).size();
    g.w = 40;
    // An 800 x 600 picture gives 40.0 * 600 / 800 = 30 mm; 1000 x 333 gives 13.32, rounded to 13.
    // Writing 40.0 keeps the division in floating point. If the size can't be read, the height
    // falls back to 20 mm, which also avoids dividing by zero.
    g.h = dim.isValid() && dim.width() > 0 ? std::round(40.0 * dim.height() / dim.width()) : 20;
    editor().aggiungiOggetto(bandaPerInserire(), g);
}

// Ignores an index outside the layout, then asks for confirmation, naming the band and the number
// of objects that go with it. Any answer other than Si leaves the layout untouched.
void FrmDesigner::rimuoviBanda(int banda)
{
    if (banda < 0 || banda >= int(layout().bande.size()))
        return;
    // Refers to the band inside the layout, so it is valid for the question but must not be used
    // once rimuoviBanda() has run.
    const Banda &b = layout().bande[std::size_t(banda)];
    if (m_sessione.servizi().messaggi->chiedi(
            QStringLiteral(
                "Rimuovere la banda %1?\nGli oggetti che contiene (%2) saranno eliminati.")
                .arg(etichettaBanda(b.tipo))
                .arg(b.oggetti.size()),
            false) != MessaggiStrumenti::Risposta::Si)
        return;
    editor().rimuoviBanda(banda);
}

// Prepares the report through the session and stops if there is none to show. The report is
// declared before the window, so it outlives it.
void FrmDesigner::anteprima()
{
    const std::optional<ReportPreparato> report = m_sessione.preparaAnteprima();
    if (!report)
        return;
    FinestraAnteprima finestra(*report, layout().titolo, m_sessione.servizi());
    // The window is local and is destroyed when this method returns, so the callback has to finish
    // with it before returning. With no callback set, nothing is shown.
    if (m_sessione.servizi().mostraAnteprima)
        m_sessione.servizi().mostraAnteprima(finestra);
}

// CmdChiudi and the window's own close button both arrive here. If the session refuses, ignoring
// the event keeps the window open and `chiusa` is not emitted; otherwise `chiusa` goes out while
// the window is still visible, since Qt hides it after this handler.
void FrmDesigner::closeEvent(QCloseEvent *evento)
{
    if (!m_sessione.puoChiudere()) {
        evento->ignore();
        return;
    }
    evento->accept();
    emit chiusa();
}

// The designer lives on the stack for the length of this call. `mostra` must therefore block until
// the window closes and must not keep the reference; an empty `mostra` means the window is built
// and destroyed without being shown.
void apriDesignerLayout(const QString &percorso, Layout layout, const DatiReport &dati,
                        Strumento strumento, ServiziStampa &servizi,
                        const std::function<void(FrmDesigner &)> &mostra)
{
    FrmDesigner finestra(percorso, std::move(layout), dati, strumento, servizi);
    if (mostra)
        mostra(finestra);
}

} // namespace printtools
