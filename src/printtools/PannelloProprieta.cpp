/*
 * Builds three groups of form widgets (object, band, page and data) and keeps them in step with
 * the EditorLayout, which holds the real state. A user's edit travels from a widget's signal to a
 * command on the editor; the editor's own signals lead back to aggiorna(), which rewrites the
 * widgets from the layout. Since rewriting a widget can fire the same signal as an edit,
 * aggiorna() raises m_aggiornando for its whole run and the handlers that could be triggered that
 * way do nothing while it is up. Removing a band is the exception to the command path: it is only
 * announced by a signal.
 */
#include "printtools/PannelloProprieta.h"

#include "printtools/Espressioni.h"

#include <QCheckBox>
#include <QColorDialog>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QFontDatabase>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QVBoxLayout>

namespace printtools {

namespace {

// The kinds of band that can be added, in the order the list for new bands offers them. aggiorna()
// drops those the layout already has; a kind left out here could not be added from this panel.
constexpr TipoBanda TutteLeBande[] = {
    TipoBanda::IntestazionePagina,    TipoBanda::IntestazioneMaster, TipoBanda::Master,
    TipoBanda::IntestazioneDettaglio, TipoBanda::Dettaglio,          TipoBanda::PiedeDettaglio,
    TipoBanda::PiedeMaster,           TipoBanda::Riepilogo,          TipoBanda::PiedePagina};

// A spin box with its object name, range and precision; setValue() rounds to the decimals and
// clamps to the range. The arrows step by 0.1 with two decimals and by 0.5 with one.
QDoubleSpinBox *numero(const QString &nome, double minimo, double massimo, int decimali = 1)
{
    auto *s = new QDoubleSpinBox;
    s->setObjectName(nome);
    s->setDecimals(decimali);
    s->setRange(minimo, massimo);
    s->setSingleStep(decimali > 1 ? 0.1 : 0.5);
    // Without keyboard tracking valueChanged waits for Enter, loss of focus or a step, so typing
    // 125 sends one command with 125 and not three with 1, 12 and 125.
    s->setKeyboardTracking(false);
    return s;
}

QCheckBox *casella(const QString &nome, const QString &testo)
{
    auto *c = new QCheckBox(testo);
    c->setObjectName(nome);
    return c;
}

QLineEdit *testo(const QString &nome)
{
    auto *t = new QLineEdit;
    t->setObjectName(nome);
    return t;
}

// An editable list can show a text that is not among its entries, which setCurrentText() cannot do
// on a fixed one; the font and table lists need this, because a layout may name a font or table
// that is not in them.
QComboBox *elenco(const QString &nome, const QStringList &voci, bool modificabile = false)
{
    auto *c = new QComboBox;
    c->setObjectName(nome);
    c->addItems(voci);
    c->setEditable(modificabile);
    return c;
}

// A font family without the foundry that the font list adds when two foundries share the
// family name ("C059 [UKWN]" is shown "C059"): the family alone finds the font.
QString senzaFonderia(const QString &famiglia)
{
    // Matches one bracketed part at the very end, with the blanks before it; brackets in the
    // middle of a name stay. The expression is static so that it is compiled once and not for each
    // family in the list.
    static const QRegularExpression fonderia(QStringLiteral("\\s*\\[[^\\]]*\\]$"));
    return QString(famiglia).remove(fonderia);
}

// The families offered by both font lists. Dropping the foundry can leave the same name several
// times, hence the removal of duplicates after the loop.
QStringList famiglie()
{
    QStringList f;
    for (const QString &famiglia : QFontDatabase::families())
        f << senzaFonderia(famiglia);
    f.removeDuplicates();
    // The default family of a Carattere is offered even where it is not installed, so it can
    // always be chosen again.
    if (!f.contains(Carattere{}.famiglia))
        f.prepend(Carattere{}.famiglia);
    return f;
}

} // namespace

// The editor is held by reference and must outlive the panel. The three groups are created first,
// since aggiorna() writes to widgets of all of them without testing the pointers.
PannelloProprieta::PannelloProprieta(EditorLayout &editor, const QStringList &tabelle,
                                     QWidget *parent)
    : QWidget(parent)
    , m_editor(editor)
{
    setObjectName(QStringLiteral("PannelloProprieta"));
    auto *v = new QVBoxLayout(this);
    m_oggetto = creaOggetto();
    v->addWidget(m_oggetto);
    v->addWidget(creaBanda());
    v->addWidget(creaPagina());
    v->addStretch();
    // The lists exist only after creaPagina(). The empty first entry lets the user choose no
    // table. Filling them here sends nothing to the editor, as activated answers only to the user.
    CmbMaster->addItems(QStringList{QString()} + tabelle);
    CmbDettaglio->addItems(QStringList{QString()} + tabelle);

    // Whatever changed, the whole panel is read again, so a change made elsewhere, on the page for
    // instance, shows here too. The last call fills the widgets for the first time.
    connect(&m_editor, &EditorLayout::selezioneCambiata, this, &PannelloProprieta::aggiorna);
    connect(&m_editor, &EditorLayout::oggettiCambiati, this, &PannelloProprieta::aggiorna);
    connect(&m_editor, &EditorLayout::bandaCambiata, this, &PannelloProprieta::aggiorna);
    connect(&m_editor, &EditorLayout::layoutCambiato, this, &PannelloProprieta::aggiorna);
    aggiorna();
}

QWidget *PannelloProprieta::creaOggetto()
{
    auto *g = new QGroupBox(QStringLiteral("Oggetto"));
    auto *f = new QFormLayout(g);
    TxtTesto = testo(QStringLiteral("TxtTesto"));
    TxtX = numero(QStringLiteral("TxtX"), -1000, 1000, 2);
    TxtY = numero(QStringLiteral("TxtY"), -1000, 1000, 2);
    TxtW = numero(QStringLiteral("TxtW"), -1000, 1000, 2);
    TxtH = numero(QStringLiteral("TxtH"), -1000, 1000, 2);
    CmbFamiglia = elenco(QStringLiteral("CmbFamiglia"), famiglie(), true);
    TxtDimensione = numero(QStringLiteral("TxtDimensione"), 1, 200);
    ChkGrassetto = casella(QStringLiteral("ChkGrassetto"), QStringLiteral("Grassetto"));
    ChkCorsivo = casella(QStringLiteral("ChkCorsivo"), QStringLiteral("Corsivo"));
    // The index of an entry goes to the editor as the alignment, and aggiorna() casts the enum
    // back to an index. The entries here and in CmbVerticale must therefore keep the order of
    // their enum's values; translating them is harmless, reordering them is not.
    CmbAllineamento =
        elenco(QStringLiteral("CmbAllineamento"),
               {QStringLiteral("Sinistra"), QStringLiteral("Centro"), QStringLiteral("Destra")});
    CmbVerticale =
        elenco(QStringLiteral("CmbVerticale"),
               {QStringLiteral("Alto"), QStringLiteral("Centro"), QStringLiteral("Basso")});
    ChkACapo = casella(QStringLiteral("ChkACapo"), QStringLiteral("A capo"));
    ChkCresce = casella(QStringLiteral("ChkCresce"), QStringLiteral("Cresce"));
    ChkEstendi = casella(QStringLiteral("ChkEstendi"), QStringLiteral("Si estende con la banda"));
    ChkBordoS = casella(QStringLiteral("ChkBordoS"), QStringLiteral("Sin."));
    ChkBordoA = casella(QStringLiteral("ChkBordoA"), QStringLiteral("Alto"));
    ChkBordoD = casella(QStringLiteral("ChkBordoD"), QStringLiteral("Des."));
    ChkBordoB = casella(QStringLiteral("ChkBordoB"), QStringLiteral("Basso"));
    TxtSpessore = numero(QStringLiteral("TxtSpessore"), 0, 10, 2);
    TxtSfondo = testo(QStringLiteral("TxtSfondo"));
    TxtSfondo->setPlaceholderText(QStringLiteral("nessuno"));
    CmdSfondo = new QPushButton(QStringLiteral("..."));
    CmdSfondo->setObjectName(QStringLiteral("CmdSfondo"));
    CmbFormato = elenco(QStringLiteral("CmbFormato"),
                        {QString(), QStringLiteral("n0"), QStringLiteral("n1"),
                         QStringLiteral("n2"), QStringLiteral("n3"), QStringLiteral("n4")});
    TxtSeCampo = testo(QStringLiteral("TxtSeCampo"));
    TxtSeVuoto = testo(QStringLiteral("TxtSeVuoto"));

    // Puts several widgets in one field of the form. The margins are zero so that these rows line
    // up with those holding a single widget; the layouts take over the ownership of the widgets.
    auto riga = [](std::initializer_list<QWidget *> w) {
        auto *c = new QWidget;
        auto *h = new QHBoxLayout(c);
        h->setContentsMargins(0, 0, 0, 0);
        for (QWidget *x : w)
            h->addWidget(x);
        return c;
    };
    f->addRow(QStringLiteral("Testo"), TxtTesto);
    f->addRow(QStringLiteral("X, Y (mm)"), riga({TxtX, TxtY}));
    f->addRow(QStringLiteral("Larghezza, altezza (mm)"), riga({TxtW, TxtH}));
    f->addRow(QStringLiteral("Carattere"), CmbFamiglia);
    f->addRow(QStringLiteral("Dimensione (pt)"), riga({TxtDimensione, ChkGrassetto, ChkCorsivo}));
    f->addRow(QStringLiteral("Allineamento"), riga({CmbAllineamento, CmbVerticale}));
    f->addRow(QString(), riga({ChkACapo, ChkCresce, ChkEstendi}));
    f->addRow(QStringLiteral("Bordi"), riga({ChkBordoS, ChkBordoA, ChkBordoD, ChkBordoB}));
    f->addRow(QStringLiteral("Spessore linea (mm)"), TxtSpessore);
    f->addRow(QStringLiteral("Sfondo"), riga({TxtSfondo, CmdSfondo}));
    f->addRow(QStringLiteral("Formato numeri"), CmbFormato);
    f->addRow(QStringLiteral("Visibile solo se pieno"), TxtSeCampo);
    f->addRow(QStringLiteral("Visibile solo se vuoto"), TxtSeVuoto);

    // The box shows the Italian names of a text's page and sum fields; leaving it unchanged
    // leaves the text as it is stored.
    connect(TxtTesto, &QLineEdit::editingFinished, this, [this] {
        // The comparison uses the first selected object because that is the one aggiorna() shows.
        // editingFinished also comes when the focus merely leaves the box: without the comparison,
        // passing through it would replace the stored text with its Italian form, and do so on
        // every selected object.
        const Oggetto *scelto =
            m_editor.selezione().empty() ? nullptr : m_editor.oggetto(m_editor.selezione().front());
        if (!m_aggiornando && !(scelto && TxtTesto->text() == testoItaliano(scelto->testo)))
            m_editor.impostaProprieta(Proprieta::Testo, TxtTesto->text());
    });
    collega(TxtX, Proprieta::X);
    collega(TxtY, Proprieta::Y);
    collega(TxtW, Proprieta::Larghezza);
    collega(TxtH, Proprieta::Altezza);
    collega(TxtDimensione, Proprieta::Dimensione);
    collega(ChkGrassetto, Proprieta::Grassetto);
    collega(ChkCorsivo, Proprieta::Corsivo);
    collega(ChkACapo, Proprieta::ACapo);
    collega(ChkCresce, Proprieta::Cresce);
    collega(ChkEstendi, Proprieta::Estendi);
    collega(TxtSpessore, Proprieta::Spessore);
    collega(TxtSeCampo, Proprieta::SeCampo);
    collega(TxtSeVuoto, Proprieta::SeVuoto);
    // The four sides are one property of the object, a string of letters, so they share a slot
    // that reads all four boxes instead of going through collega().
    for (QCheckBox *c : {ChkBordoS, ChkBordoA, ChkBordoD, ChkBordoB})
        connect(c, &QCheckBox::clicked, this, &PannelloProprieta::bordiCambiati);
    connect(CmbFamiglia, &QComboBox::textActivated, this, [this](const QString &t) {
        if (!m_aggiornando)
            m_editor.impostaProprieta(Proprieta::Famiglia, t);
    });
    // activated and textActivated come only from the user's choice, not from setCurrentIndex() or
    // setCurrentText(), so these handlers can do without the test on m_aggiornando.
    connect(CmbAllineamento, &QComboBox::activated, this,
            [this](int i) { m_editor.impostaProprieta(Proprieta::Allineamento, i); });
    connect(CmbVerticale, &QComboBox::activated, this,
            [this](int i) { m_editor.impostaProprieta(Proprieta::AllineamentoVerticale, i); });
    connect(CmbFormato, &QComboBox::textActivated, this,
            [this](const QString &t) { m_editor.impostaProprieta(Proprieta::Formato, t); });
    connect(TxtSfondo, &QLineEdit::editingFinished, this, [this] {
        if (m_aggiornando)
            return;
        const QString t = TxtSfondo->text().trimmed();
        const QColor c = t.isEmpty() ? QColor() : QColor::fromString(t);
        // An empty box gives an invalid colour, which stands for no background. A text that is no
        // colour is not sent: aggiorna() puts the stored value back. So "#ffcc00" is applied,
        // while "#ffcc0" returns to what was there before.
        if (t.isEmpty() || c.isValid())
            m_editor.impostaProprieta(Proprieta::Sfondo, c);
        else
            aggiorna();
    });
    connect(CmdSfondo, &QPushButton::clicked, this, [this] {
        const QColor c = QColorDialog::getColor(QColor::fromString(TxtSfondo->text()), this);
        // Cancelling the dialog returns an invalid colour, which here means no change and not no
        // background; the background is taken away by emptying the text box.
        if (c.isValid())
            m_editor.impostaProprieta(Proprieta::Sfondo, c);
    });
    return g;
}

QWidget *PannelloProprieta::creaBanda()
{
    auto *g = new QGroupBox(QStringLiteral("Banda"));
    auto *f = new QFormLayout(g);
    // This list and CmbNuovaBanda start empty because their entries depend on the layout;
    // aggiorna() rebuilds them each time.
    CmbBanda = elenco(QStringLiteral("CmbBanda"), {});
    TxtAltezzaBanda = numero(QStringLiteral("TxtAltezzaBanda"), 0, 1000, 2);
    ChkNuovaPagina =
        casella(QStringLiteral("ChkNuovaPagina"), QStringLiteral("Nuova pagina per ogni riga"));
    ChkRipeti = casella(QStringLiteral("ChkRipeti"),
                        QStringLiteral("Ripetuta in cima alle pagine seguenti"));
    ChkInFondo = casella(QStringLiteral("ChkInFondo"), QStringLiteral("In fondo alla pagina"));
    CmbNuovaBanda = elenco(QStringLiteral("CmbNuovaBanda"), {});
    CmdAggiungiBanda = new QPushButton(QStringLiteral("Aggiungi banda"));
    CmdAggiungiBanda->setObjectName(QStringLiteral("CmdAggiungiBanda"));
    CmdRimuoviBanda = new QPushButton(QStringLiteral("Rimuovi banda"));
    CmdRimuoviBanda->setObjectName(QStringLiteral("CmdRimuoviBanda"));
    f->addRow(QStringLiteral("Banda"), CmbBanda);
    f->addRow(QStringLiteral("Altezza (mm)"), TxtAltezzaBanda);
    f->addRow(QString(), ChkNuovaPagina);
    f->addRow(QString(), ChkRipeti);
    f->addRow(QString(), ChkInFondo);
    f->addRow(CmdRimuoviBanda);
    f->addRow(CmbNuovaBanda, CmdAggiungiBanda);

    // The entry's data holds the band's index in the layout. The refresh then loads that band's
    // height and options into the widgets below.
    connect(CmbBanda, &QComboBox::activated, this, [this](int i) {
        m_editor.setBandaCorrente(CmbBanda->itemData(i).toInt());
        aggiorna();
    });
    connect(TxtAltezzaBanda, &QDoubleSpinBox::valueChanged, this,
            &PannelloProprieta::bandaCambiata);
    for (QCheckBox *c : {ChkNuovaPagina, ChkRipeti, ChkInFondo})
        connect(c, &QCheckBox::clicked, this, &PannelloProprieta::bandaCambiata);
    connect(CmdAggiungiBanda, &QPushButton::clicked, this, [this] {
        // The list has no current entry when the layout already holds every kind of band.
        if (CmbNuovaBanda->currentIndex() < 0)
            return;
        m_editor.aggiungiBanda(TipoBanda(CmbNuovaBanda->currentData().toInt()));
        aggiorna();
    });
    connect(CmdRimuoviBanda, &QPushButton::clicked, this, [this] {
        // Nothing is removed here: the index goes out with the signal, and whoever receives it
        // decides and calls the editor.
        if (bandaScelta() >= 0)
            emit rimozioneBandaChiesta(bandaScelta());
    });
    return g;
}

QWidget *PannelloProprieta::creaPagina()
{
    auto *g = new QGroupBox(QStringLiteral("Pagina e dati"));
    auto *f = new QFormLayout(g);
    TxtTitolo = testo(QStringLiteral("TxtTitolo"));
    CmbCarta = elenco(QStringLiteral("CmbCarta"),
                      {QStringLiteral("A4"), QStringLiteral("A3"), QStringLiteral("A5")});
    // The position counts, not the text: paginaCambiata() takes index 1 as landscape, and
    // aggiorna() selects 0 or 1 accordingly.
    CmbOrientamento = elenco(QStringLiteral("CmbOrientamento"),
                             {QStringLiteral("Verticale"), QStringLiteral("Orizzontale")});
    TxtMargineS = numero(QStringLiteral("TxtMargineS"), 0, 100);
    TxtMargineA = numero(QStringLiteral("TxtMargineA"), 0, 100);
    TxtMargineD = numero(QStringLiteral("TxtMargineD"), 0, 100);
    TxtMargineB = numero(QStringLiteral("TxtMargineB"), 0, 100);
    CmbFamigliaPagina = elenco(QStringLiteral("CmbFamigliaPagina"), famiglie(), true);
    TxtDimensionePagina = numero(QStringLiteral("TxtDimensionePagina"), 1, 200);
    CmbMaster = elenco(QStringLiteral("CmbMaster"), {}, true);
    CmbDettaglio = elenco(QStringLiteral("CmbDettaglio"), {}, true);
    TxtChiaveMaster = testo(QStringLiteral("TxtChiaveMaster"));
    TxtChiaveDettaglio = testo(QStringLiteral("TxtChiaveDettaglio"));
    ChkNumeriPerMaster = casella(QStringLiteral("ChkNumeriPerMaster"),
                                 QStringLiteral("Pagine numerate per ogni riga principale"));
    f->addRow(QStringLiteral("Titolo"), TxtTitolo);
    f->addRow(QStringLiteral("Carta"), CmbCarta);
    f->addRow(QStringLiteral("Orientamento"), CmbOrientamento);
    f->addRow(QStringLiteral("Margine sinistro"), TxtMargineS);
    f->addRow(QStringLiteral("Margine superiore"), TxtMargineA);
    f->addRow(QStringLiteral("Margine destro"), TxtMargineD);
    f->addRow(QStringLiteral("Margine inferiore"), TxtMargineB);
    f->addRow(QStringLiteral("Carattere predefinito"), CmbFamigliaPagina);
    f->addRow(QStringLiteral("Dimensione (pt)"), TxtDimensionePagina);
    f->addRow(QStringLiteral("Tabella principale"), CmbMaster);
    f->addRow(QStringLiteral("Chiave principale"), TxtChiaveMaster);
    f->addRow(QStringLiteral("Tabella di dettaglio"), CmbDettaglio);
    f->addRow(QStringLiteral("Chiave di dettaglio"), TxtChiaveDettaglio);
    f->addRow(QString(), ChkNumeriPerMaster);

    // One slot serves all the page's widgets, since it reads them all again at each change. The
    // text boxes report when editing ends, not at each key.
    for (QLineEdit *t : {TxtTitolo, TxtChiaveMaster, TxtChiaveDettaglio})
        connect(t, &QLineEdit::editingFinished, this, &PannelloProprieta::paginaCambiata);
    for (QComboBox *c : {CmbCarta, CmbOrientamento, CmbMaster, CmbDettaglio, CmbFamigliaPagina})
        connect(c, &QComboBox::activated, this, &PannelloProprieta::paginaCambiata);
    for (QDoubleSpinBox *s :
         {TxtMargineS, TxtMargineA, TxtMargineD, TxtMargineB, TxtDimensionePagina})
        connect(s, &QDoubleSpinBox::valueChanged, this, &PannelloProprieta::paginaCambiata);
    connect(ChkNumeriPerMaster, &QCheckBox::clicked, this, &PannelloProprieta::paginaCambiata);
    return g;
}

// valueChanged also comes from setValue(), so the test on m_aggiornando is essential here: without
// it, merely selecting several objects would write the first one's position and size to all the
// others.
void PannelloProprieta::collega(QDoubleSpinBox *s, Proprieta p)
{
    connect(s, &QDoubleSpinBox::valueChanged, this, [this, p](double v) {
        if (!m_aggiornando)
            m_editor.impostaProprieta(p, v);
    });
}

// Listens to clicked and not to toggled, so setChecked() in aggiorna() does not reach the editor.
void PannelloProprieta::collega(QCheckBox *c, Proprieta p)
{
    connect(c, &QCheckBox::clicked, this, [this, p](bool v) {
        if (!m_aggiornando)
            m_editor.impostaProprieta(p, v);
    });
}

// The text is read when editing ends (Enter or loss of focus), so a half-typed field name is not
// applied at each key.
void PannelloProprieta::collega(QLineEdit *t, Proprieta p)
{
    connect(t, &QLineEdit::editingFinished, this, [this, t, p] {
        if (!m_aggiornando)
            m_editor.impostaProprieta(p, t->text());
    });
}

// Builds the string of sides from scratch: left and bottom checked give "LB", none gives an empty
// string. aggiorna() looks for each letter on its own, so their order does not matter when reading
// back.
void PannelloProprieta::bordiCambiati()
{
    QString b;
    if (ChkBordoS->isChecked())
        b += QLatin1Char('L');
    if (ChkBordoA->isChecked())
        b += QLatin1Char('T');
    if (ChkBordoD->isChecked())
        b += QLatin1Char('R');
    if (ChkBordoB->isChecked())
        b += QLatin1Char('B');
    m_editor.impostaProprieta(Proprieta::Bordi, b);
}

// The current band is kept by the editor, not by the list; a negative value means that there is
// none.
int PannelloProprieta::bandaScelta() const
{
    return m_editor.bandaCorrente();
}

// Sends height and options together, whichever of them changed. The guard matters because
// aggiorna() sets the height first: at that moment the check boxes still show the previous band's
// options, which would otherwise be written to the new one.
void PannelloProprieta::bandaCambiata()
{
    const int b = bandaScelta();
    if (m_aggiornando || b < 0)
        return;
    // The values are matched by position, and three of them are booleans: a swap would compile and
    // silently exchange the options.
    m_editor.impostaBanda(b, {TxtAltezzaBanda->value(), ChkNuovaPagina->isChecked(),
                              ChkRipeti->isChecked(), ChkInFondo->isChecked()});
}

void PannelloProprieta::paginaCambiata()
{
    if (m_aggiornando)
        return;
    // Starts from the editor's present values, so that a property with no widget in this panel
    // passes through unchanged.
    ProprietaLayout p = m_editor.proprietaLayout();
    p.titolo = TxtTitolo->text();
    p.formatoPagina = CmbCarta->currentText();
    p.orizzontale = CmbOrientamento->currentIndex() == 1;
    // QMarginsF takes left, top, right, bottom, the same order as the four boxes in the form.
    p.margini = QMarginsF(TxtMargineS->value(), TxtMargineA->value(), TxtMargineD->value(),
                          TxtMargineB->value());
    p.carattere.famiglia = CmbFamigliaPagina->currentText();
    p.carattere.dimensione = TxtDimensionePagina->value();
    p.master = CmbMaster->currentText();
    p.dettaglio = CmbDettaglio->currentText();
    p.chiaveMaster = TxtChiaveMaster->text();
    p.chiaveDettaglio = TxtChiaveDettaglio->text();
    p.numeriPerMaster = ChkNumeriPerMaster->isChecked();
    m_editor.impostaProprietaLayout(p);
}

// Copies the editor's state into the widgets and never the other way. The flag must come down on
// every path: an early return added in between would leave the panel ignoring most edits.
void PannelloProprieta::aggiorna()
{
    m_aggiornando = true;
    const Layout &l = m_editor.layout();

    // Objects: the first selected one's values.
    const Oggetto *g =
        m_editor.selezione().empty() ? nullptr : m_editor.oggetto(m_editor.selezione().front());
    // With nothing selected the group is only disabled; its widgets keep the values of the last
    // object shown.
    m_oggetto->setEnabled(g != nullptr);
    if (g) {
        TxtTesto->setText(testoItaliano(g->testo));
        TxtX->setValue(g->x);
        TxtY->setValue(g->y);
        TxtW->setValue(g->w);
        TxtH->setValue(g->h);
        // The family is shown as famiglie() lists it, without the foundry, so it matches an entry.
        CmbFamiglia->setCurrentText(senzaFonderia(g->carattere.famiglia));
        TxtDimensione->setValue(g->carattere.dimensione);
        ChkGrassetto->setChecked(g->carattere.grassetto);
        ChkCorsivo->setChecked(g->carattere.corsivo);
        CmbAllineamento->setCurrentIndex(int(g->allineamento));
        CmbVerticale->setCurrentIndex(int(g->allineamentoVerticale));
        ChkACapo->setChecked(g->aCapo);
        ChkCresce->setChecked(g->cresce);
        ChkEstendi->setChecked(g->estendi);
        ChkBordoS->setChecked(g->bordi.contains(QLatin1Char('L')));
        ChkBordoA->setChecked(g->bordi.contains(QLatin1Char('T')));
        ChkBordoD->setChecked(g->bordi.contains(QLatin1Char('R')));
        ChkBordoB->setChecked(g->bordi.contains(QLatin1Char('B')));
        TxtSpessore->setValue(g->spessore);
        // The reverse of the box's handler: an invalid colour is shown as empty, pure red as
        // "#ff0000".
        TxtSfondo->setText(g->sfondo.isValid() ? g->sfondo.name() : QString());
        CmbFormato->setCurrentText(g->formato);
        TxtSeCampo->setText(g->seCampo);
        TxtSeVuoto->setText(g->seVuoto);
    }

    // Band: the current one.
    CmbBanda->clear();
    // Entries are added in the layout's order, so position in the list, entry data and band index
    // are the same number.
    for (int i = 0; i < int(l.bande.size()); ++i)
        CmbBanda->addItem(etichettaBanda(l.bande[std::size_t(i)].tipo), i);
    const int b = bandaScelta();
    // Needed even when b is -1: adding to an empty list selects its first entry, and -1 clears
    // that choice.
    CmbBanda->setCurrentIndex(b);
    const bool esiste = b >= 0;
    // The element type is spelled out because the widgets are of different classes and the
    // compiler could not deduce a common one.
    for (QWidget *w : std::initializer_list<QWidget *>{TxtAltezzaBanda, ChkNuovaPagina, ChkRipeti,
                                                       ChkInFondo, CmdRimuoviBanda})
        w->setEnabled(esiste);
    if (esiste) {
        const Banda &banda = l.bande[std::size_t(b)];
        TxtAltezzaBanda->setValue(banda.altezza);
        ChkNuovaPagina->setChecked(banda.nuovaPagina);
        ChkRipeti->setChecked(banda.ripeti);
        ChkInFondo->setChecked(banda.inFondo);
    }
    CmbNuovaBanda->clear();
    // Offers only the kinds the layout lacks: with just Master and Dettaglio present, seven of the
    // nine remain. The kind travels as an integer in the entry's data and is cast back when the
    // band is added.
    for (TipoBanda t : TutteLeBande) {
        if (!l.banda(t))
            CmbNuovaBanda->addItem(etichettaBanda(t), int(t));
    }
    CmdAggiungiBanda->setEnabled(CmbNuovaBanda->count() > 0);

    // Page and data.
    TxtTitolo->setText(l.titolo);
    // The entries are in capitals and the search is case sensitive, so a layout that says "a4"
    // still selects A4.
    CmbCarta->setCurrentText(l.formatoPagina.toUpper());
    CmbOrientamento->setCurrentIndex(l.orizzontale ? 1 : 0);
    // Each of these calls can fire paginaCambiata(), which reads all the page's widgets. Without
    // the flag, the first margin set would send the old values of those not yet refreshed back to
    // the layout.
    TxtMargineS->setValue(l.margini.left());
    TxtMargineA->setValue(l.margini.top());
    TxtMargineD->setValue(l.margini.right());
    TxtMargineB->setValue(l.margini.bottom());
    CmbFamigliaPagina->setCurrentText(senzaFonderia(l.carattere.famiglia));
    TxtDimensionePagina->setValue(l.carattere.dimensione);
    CmbMaster->setCurrentText(l.master);
    CmbDettaglio->setCurrentText(l.dettaglio);
    TxtChiaveMaster->setText(l.chiaveMaster);
    TxtChiaveDettaglio->setText(l.chiaveDettaglio);
    ChkNumeriPerMaster->setChecked(l.numeriPerMaster);
    // Lowered only after the last widget is written; from here on the widgets' signals count as
    // the user's edits again.
    m_aggiornando = false;
}

} // namespace printtools
