#include "printtools/FrmDesigner.h"

#include "printtools/AvvioStampa.h"
#include "printtools/CartellaReport.h"

#include <QAction>
#include <QCheckBox>
#include <QCloseEvent>
#include <QDir>
#include <QDoubleSpinBox>
#include <QFileInfo>
#include <QFormLayout>
#include <QGraphicsRectItem>
#include <QGraphicsScene>
#include <QGraphicsSimpleTextItem>
#include <QGraphicsView>
#include <QInputDialog>
#include <QLineEdit>
#include <QSaveFile>
#include <QSplitter>
#include <QToolBar>

namespace printtools {

namespace {

constexpr double Scala = 4.0;         // scene units per millimetre
constexpr double StrisciaBanda = 5.0; // mm of the band's name above it

// A layout object on the sheet: moving it moves the object in the layout.
class ElementoDesigner : public QGraphicsRectItem
{
public:
    ElementoDesigner(const QRectF &r, std::function<void(QPointF)> spostato)
        : QGraphicsRectItem(r)
        , m_spostato(std::move(spostato))
    {
        setFlags(ItemIsMovable | ItemIsSelectable | ItemSendsGeometryChanges);
    }

protected:
    QVariant itemChange(GraphicsItemChange cambio, const QVariant &valore) override
    {
        if (cambio == ItemPositionHasChanged && m_spostato)
            m_spostato(valore.toPointF());
        return QGraphicsRectItem::itemChange(cambio, valore);
    }

private:
    std::function<void(QPointF)> m_spostato;
};

QDoubleSpinBox *campoNumero(QWidget *parent, const QString &nome, double massimo)
{
    auto *s = new QDoubleSpinBox(parent);
    s->setObjectName(nome);
    s->setDecimals(1);
    s->setRange(0, massimo);
    s->setSingleStep(0.5);
    return s;
}

} // namespace

FrmDesigner::FrmDesigner(QString percorso, Layout layout, const DatiReport &dati,
                         ServiziStampa &servizi, QWidget *parent)
    : QMainWindow(parent)
    , m_percorso(std::move(percorso))
    , m_layout(std::move(layout))
    , m_servizi(servizi)
{
    Q_UNUSED(dati);
    setObjectName(QStringLiteral("FrmDesigner"));
    setWindowTitle(
        QStringLiteral("Personalizza stampa - %1").arg(QFileInfo(m_percorso).fileName()));

    QToolBar *barra = addToolBar(QStringLiteral("Designer"));
    barra->setMovable(false);
    CmdSalva = barra->addAction(QStringLiteral("&Salva"));
    CmdSalva->setObjectName(QStringLiteral("CmdSalva"));
    CmdSalva->setShortcut(QKeySequence::Save);
    CmdSalvaConNome = barra->addAction(QStringLiteral("Salva con &nome..."));
    CmdSalvaConNome->setObjectName(QStringLiteral("CmdSalvaConNome"));
    barra->addSeparator();
    CmdNuovoTesto = barra->addAction(QStringLiteral("Nuovo &testo"));
    CmdNuovoTesto->setObjectName(QStringLiteral("CmdNuovoTesto"));
    CmdElimina = barra->addAction(QStringLiteral("&Elimina"));
    CmdElimina->setObjectName(QStringLiteral("CmdElimina"));
    barra->addSeparator();
    CmdChiudi = barra->addAction(QStringLiteral("&Chiudi"));
    CmdChiudi->setObjectName(QStringLiteral("CmdChiudi"));

    m_scena = new QGraphicsScene(this);
    Vista = new QGraphicsView(m_scena);
    Vista->setObjectName(QStringLiteral("Vista"));

    auto *pannello = new QWidget;
    auto *form = new QFormLayout(pannello);
    TxtTesto = new QLineEdit(pannello);
    TxtTesto->setObjectName(QStringLiteral("TxtTesto"));
    const QSizeF pagina = m_layout.dimensionePagina();
    TxtX = campoNumero(pannello, QStringLiteral("TxtX"), pagina.width());
    TxtY = campoNumero(pannello, QStringLiteral("TxtY"), pagina.height());
    TxtW = campoNumero(pannello, QStringLiteral("TxtW"), pagina.width());
    TxtH = campoNumero(pannello, QStringLiteral("TxtH"), pagina.height());
    TxtDimensione = campoNumero(pannello, QStringLiteral("TxtDimensione"), 72);
    ChkGrassetto = new QCheckBox(QStringLiteral("Grassetto"), pannello);
    ChkGrassetto->setObjectName(QStringLiteral("ChkGrassetto"));
    form->addRow(QStringLiteral("Testo"), TxtTesto);
    form->addRow(QStringLiteral("X (mm)"), TxtX);
    form->addRow(QStringLiteral("Y (mm)"), TxtY);
    form->addRow(QStringLiteral("Larghezza (mm)"), TxtW);
    form->addRow(QStringLiteral("Altezza (mm)"), TxtH);
    form->addRow(QStringLiteral("Carattere (pt)"), TxtDimensione);
    form->addRow(QString(), ChkGrassetto);

    auto *divisore = new QSplitter(this);
    divisore->addWidget(Vista);
    divisore->addWidget(pannello);
    divisore->setStretchFactor(0, 4);
    setCentralWidget(divisore);

    connect(CmdSalva, &QAction::triggered, this, &FrmDesigner::salva);
    connect(CmdSalvaConNome, &QAction::triggered, this, [this] {
        bool ok = false;
        const QString nome =
            QInputDialog::getText(this, windowTitle(), QStringLiteral("Nome del modulo di stampa:"),
                                  QLineEdit::Normal, QString(), &ok);
        if (ok)
            salvaConNome(nome);
    });
    connect(CmdNuovoTesto, &QAction::triggered, this, &FrmDesigner::aggiungiTesto);
    connect(CmdElimina, &QAction::triggered, this, &FrmDesigner::eliminaOggetto);
    connect(CmdChiudi, &QAction::triggered, this, &QWidget::close);
    connect(m_scena, &QGraphicsScene::selectionChanged, this, [this] {
        const QList<QGraphicsItem *> scelti = m_scena->selectedItems();
        if (!scelti.isEmpty())
            seleziona(scelti.first()->data(0).toInt(), scelti.first()->data(1).toInt());
    });
    connect(TxtTesto, &QLineEdit::editingFinished, this, &FrmDesigner::proprietaCambiate);
    for (QDoubleSpinBox *s : {TxtX, TxtY, TxtW, TxtH, TxtDimensione})
        connect(s, &QDoubleSpinBox::editingFinished, this, &FrmDesigner::proprietaCambiate);
    connect(ChkGrassetto, &QCheckBox::toggled, this, &FrmDesigner::proprietaCambiate);

    ricostruisci();
    mostraProprieta();
    resize(1200, 900);
}

double FrmDesigner::inizioBanda(int banda) const
{
    double y = 0;
    for (int i = 0; i < banda; ++i)
        y += StrisciaBanda + m_layout.bande[std::size_t(i)].altezza;
    return y + StrisciaBanda;
}

void FrmDesigner::ricostruisci()
{
    m_aggiornando = true;
    m_scena->clear();
    const double larghezza = m_layout.dimensionePagina().width();
    for (int b = 0; b < int(m_layout.bande.size()); ++b) {
        const Banda &banda = m_layout.bande[std::size_t(b)];
        const double y0 = inizioBanda(b);
        auto *nome = m_scena->addSimpleText(nomeBanda(banda.tipo));
        nome->setPos(0, (y0 - StrisciaBanda) * Scala);
        auto *fondo = m_scena->addRect(0, y0 * Scala, larghezza * Scala, banda.altezza * Scala,
                                       QPen(Qt::gray), QBrush(QColor(250, 250, 245)));
        fondo->setZValue(-1);
        for (int o = 0; o < int(banda.oggetti.size()); ++o) {
            const Oggetto &g = banda.oggetti[std::size_t(o)];
            const QRectF r(0, 0, std::max(1.0, g.w) * Scala, std::max(1.0, g.h) * Scala);
            auto *e =
                new ElementoDesigner(r, [this, b, o](QPointF p) { oggettoSpostato(b, o, p); });
            e->setData(0, b);
            e->setData(1, o);
            e->setPen(QPen(g.tipo == TipoOggetto::Testo ? Qt::darkBlue : Qt::black));
            m_scena->addItem(e);
            e->setPos((m_layout.margini.left() + g.x) * Scala, (y0 + g.y) * Scala);
            if (g.tipo == TipoOggetto::Testo || g.tipo == TipoOggetto::CodiceBarre) {
                auto *t = new QGraphicsSimpleTextItem(g.testo, e);
                QFont f = t->font();
                f.setPointSizeF(std::max(4.0, g.carattere.dimensione * Scala * 0.35));
                f.setBold(g.carattere.grassetto);
                t->setFont(f);
            }
            if (b == m_banda && o == m_oggetto)
                e->setSelected(true);
        }
    }
    m_aggiornando = false;
}

Oggetto *FrmDesigner::selezionato()
{
    if (m_banda < 0 || m_banda >= int(m_layout.bande.size()))
        return nullptr;
    auto &oggetti = m_layout.bande[std::size_t(m_banda)].oggetti;
    if (m_oggetto < 0 || m_oggetto >= int(oggetti.size()))
        return nullptr;
    return &oggetti[std::size_t(m_oggetto)];
}

void FrmDesigner::seleziona(int banda, int oggetto)
{
    m_banda = banda;
    m_oggetto = oggetto;
    mostraProprieta();
}

void FrmDesigner::mostraProprieta()
{
    const Oggetto *g = selezionato();
    m_aggiornando = true;
    for (QWidget *w : std::initializer_list<QWidget *>{TxtTesto, TxtX, TxtY, TxtW, TxtH,
                                                       TxtDimensione, ChkGrassetto})
        w->setEnabled(g != nullptr);
    if (g) {
        TxtTesto->setText(g->testo);
        TxtX->setValue(g->x);
        TxtY->setValue(g->y);
        TxtW->setValue(g->w);
        TxtH->setValue(g->h);
        TxtDimensione->setValue(g->carattere.dimensione);
        ChkGrassetto->setChecked(g->carattere.grassetto);
    }
    m_aggiornando = false;
}

void FrmDesigner::proprietaCambiate()
{
    Oggetto *g = selezionato();
    if (m_aggiornando || !g)
        return;
    g->testo = TxtTesto->text();
    g->x = TxtX->value();
    g->y = TxtY->value();
    g->w = TxtW->value();
    g->h = TxtH->value();
    g->carattere.dimensione = std::max(1.0, TxtDimensione->value());
    g->carattere.grassetto = ChkGrassetto->isChecked();
    ricostruisci();
}

void FrmDesigner::oggettoSpostato(int banda, int oggetto, QPointF posizione)
{
    if (m_aggiornando)
        return;
    Oggetto &g = m_layout.bande[std::size_t(banda)].oggetti[std::size_t(oggetto)];
    g.x = std::max(0.0, posizione.x() / Scala - m_layout.margini.left());
    g.y = std::max(0.0, posizione.y() / Scala - inizioBanda(banda));
    if (banda == m_banda && oggetto == m_oggetto)
        mostraProprieta();
}

void FrmDesigner::aggiungiTesto()
{
    if (m_layout.bande.empty()) {
        Banda b;
        b.tipo = m_layout.master.isEmpty() ? TipoBanda::Master : TipoBanda::IntestazionePagina;
        b.altezza = 20;
        m_layout.bande.push_back(b);
    }
    const int banda = m_banda >= 0 ? m_banda : 0;
    Oggetto g;
    g.w = 40;
    g.h = 5;
    g.testo = QStringLiteral("Testo");
    g.carattere = m_layout.carattere;
    auto &oggetti = m_layout.bande[std::size_t(banda)].oggetti;
    oggetti.push_back(g);
    seleziona(banda, int(oggetti.size()) - 1);
    ricostruisci();
}

void FrmDesigner::eliminaOggetto()
{
    if (!selezionato())
        return;
    auto &oggetti = m_layout.bande[std::size_t(m_banda)].oggetti;
    oggetti.erase(oggetti.begin() + m_oggetto);
    m_oggetto = -1;
    ricostruisci();
    mostraProprieta();
}

bool FrmDesigner::salva()
{
    QSaveFile f(m_percorso);
    QDir().mkpath(QFileInfo(m_percorso).absolutePath());
    if (!f.open(QIODevice::WriteOnly) || f.write(scriviLayout(m_layout)) < 0 || !f.commit()) {
        m_servizi.messaggi->mostra(QStringLiteral("Impossibile salvare il modulo di stampa %1: %2")
                                       .arg(QFileInfo(m_percorso).fileName(), f.errorString()),
                                   MessaggiStrumenti::Icona::Errore);
        return false;
    }
    return true;
}

bool FrmDesigner::salvaConNome(const QString &nome)
{
    // Layouts are saved in the Report folder only, as they are loaded from there only.
    if (!nomeLayoutAmmesso(nome)) {
        m_servizi.messaggi->mostra(
            QStringLiteral("Il modulo di stampa si può salvare solo nella cartella Report."),
            MessaggiStrumenti::Icona::Avviso);
        return false;
    }
    m_percorso =
        QDir(QFileInfo(m_percorso).absolutePath()).filePath(nomeConEstensione(nome.trimmed()));
    setWindowTitle(
        QStringLiteral("Personalizza stampa - %1").arg(QFileInfo(m_percorso).fileName()));
    return salva();
}

void FrmDesigner::closeEvent(QCloseEvent *evento)
{
    evento->accept();
    emit chiusa();
}

void apriDesignerLayout(const QString &percorso, Layout layout, const DatiReport &dati,
                        ServiziStampa &servizi, const std::function<void(FrmDesigner &)> &mostra)
{
    FrmDesigner finestra(percorso, std::move(layout), dati, servizi);
    if (mostra)
        mostra(finestra);
}

} // namespace printtools
