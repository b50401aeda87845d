/*
 * Draws the layout as a sheet in a graphics scene whose unit is the millimetre, and turns keys,
 * clicks and drops into calls on the editor or into a signal. The layout stays in the editor,
 * whose signals come back here to rebuild bands, refresh single objects or move the selection.
 * Items find their object by its index in the layout. Selection runs both ways between scene and
 * editor, and m_sincronizzando marks the changes made from this side so that they are not sent
 * back.
 */
#include "printtools/FoglioDesigner.h"

#include "printtools/ElementiFoglio.h"

#include "printtools/MotoreReport.h"

#include <QGraphicsRectItem>
#include <QGraphicsSceneMouseEvent>
#include <QGraphicsSimpleTextItem>
#include <QKeyEvent>
#include <QMimeData>
#include <QPainter>
#include <QPainterPathStroker>
#include <QScrollBar>
#include <QStyleOptionGraphicsItem>
#include <cmath>

namespace printtools {

FoglioDesigner::FoglioDesigner(EditorLayout &editor, QWidget *parent)
    : QGraphicsView(parent)
    , m_editor(editor)
{
    setObjectName(QStringLiteral("Foglio"));
    m_scena = new QGraphicsScene(this);
    setScene(m_scena);
    setDragMode(RubberBandDrag);
    setRubberBandSelectionMode(Qt::IntersectsItemShape);
    setAcceptDrops(true);
    setFocusPolicy(Qt::StrongFocus);
    setTransformationAnchor(AnchorUnderMouse);
    setRenderHint(QPainter::Antialiasing);
    setViewportMargins(LatoRighello, LatoRighello, 0, 0);
    m_righelloX = new Righello(this, Qt::Horizontal);
    m_righelloY = new Righello(this, Qt::Vertical);

    connect(&m_editor, &EditorLayout::oggettiCambiati, this, &FoglioDesigner::oggettiCambiati);
    connect(&m_editor, &EditorLayout::bandaCambiata, this, &FoglioDesigner::ricostruisciBanda);
    connect(&m_editor, &EditorLayout::layoutCambiato, this, &FoglioDesigner::ricostruisci);
    connect(&m_editor, &EditorLayout::selezioneCambiata, this,
            &FoglioDesigner::sincronizzaSelezione);
    connect(m_scena, &QGraphicsScene::selectionChanged, this, &FoglioDesigner::selezioneScena);
    setZoom(100);
    ricostruisci();
}

FoglioDesigner::~FoglioDesigner()
{
    // The scene is a child, deleted by the base class destructors. Removing selected items can
    // then emit selectionChanged, which must no longer reach a half destroyed view.
    disconnect(m_scena, nullptr, this, nullptr);
}

double FoglioDesigner::aggancia(double mm) const
{
    // With snapping on 12.6 becomes 13; with it off 12.346 becomes 12.35, as values keep to
    // hundredths of a millimetre.
    return m_aggancio ? std::round(mm) : std::round(mm * 100) / 100;
}

void FoglioDesigner::setZoom(double percento)
{
    m_zoom = std::clamp(percento, 50.0, 400.0);
    // Pixels per millimetre: at 100 percent and 96 dpi, 96 / 25.4 gives about 3.78. The lower
    // limit above also keeps the scale away from zero, since the rulers divide by it.
    const double k = m_zoom / 100.0 * logicalDpiX() / 25.4;
    setTransform(QTransform::fromScale(k, k));
    aggiornaRighelli();
}

void FoglioDesigner::adattaLarghezza()
{
    // The extra 10 mm leave some room beside the paper. For a 210 mm page in 880 pixels k is 4,
    // about 106 percent at 96 dpi; setZoom still applies its limits.
    const double larghezza = m_editor.layout().dimensionePagina().width() + 10;
    const double k = viewport()->width() / larghezza;
    setZoom(k / (logicalDpiX() / 25.4) * 100.0);
}

void FoglioDesigner::ricostruisci()
{
    // Deleting selected items makes the scene emit selectionChanged while m_bande still holds dead
    // pointers; the flag makes selezioneScena return before it reads them.
    m_sincronizzando = true;
    for (ElementoBanda *b : m_bande)
        delete b;
    m_bande.clear();
    // The page outline is made once and then resized by disponiBande. It takes no mouse button, so
    // a press on it can start the rubber band.
    if (!m_pagina) {
        m_pagina = m_scena->addRect(QRectF(), QPen(Qt::gray, 0), Qt::NoBrush);
        m_pagina->setZValue(-10);
        m_pagina->setAcceptedMouseButtons(Qt::NoButton);
    }
    const auto &bande = m_editor.layout().bande;
    for (int i = 0; i < int(bande.size()); ++i) {
        auto *b = new ElementoBanda(*this, i);
        m_scena->addItem(b);
        m_bande.push_back(b);
    }
    // The flag is a plain bool that ricostruisciBanda sets and clears by itself, so this stretch
    // ends before those calls.
    m_sincronizzando = false;
    for (int i = 0; i < int(bande.size()); ++i)
        ricostruisciBanda(i);
    disponiBande();
    sincronizzaSelezione();
}

// Replaces the object items of one band but keeps the band item, so the pointers in m_bande stay
// good. Each new item stores its position in banda.oggetti, which shifts when objects come or go;
// that is why they are all made again. An index without a band item is ignored.
void FoglioDesigner::ricostruisciBanda(int indice)
{
    if (indice < 0 || indice >= int(m_bande.size()))
        return;
    m_sincronizzando = true;
    ElementoBanda *b = m_bande[std::size_t(indice)];
    for (ElementoOggetto *o : b->oggetti)
        delete o;
    b->oggetti.clear();
    const Banda &banda = m_editor.layout().bande[std::size_t(indice)];
    for (int o = 0; o < int(banda.oggetti.size()); ++o)
        b->oggetti.push_back(new ElementoOggetto(*this, b, o));
    QString nome = etichettaBanda(banda.tipo);
    if (banda.nuovaPagina)
        nome += QStringLiteral(" (nuova pagina)");
    if (banda.ripeti)
        nome += QStringLiteral(" (ripetuta)");
    if (banda.inFondo)
        nome += QStringLiteral(" (in fondo)");
    b->nome->setText(nome);
    b->setRect(0, 0, b->rect().width(), banda.altezza);
    m_sincronizzando = false;
    // A new height moves the bands below, and the new items start unselected, so positions and
    // selection are both redone.
    disponiBande();
    sincronizzaSelezione();
}

void FoglioDesigner::disponiBande()
{
    const Layout &l = m_editor.layout();
    const QSizeF carta = l.dimensionePagina();
    const double larghezza = carta.width() - l.margini.left() - l.margini.right();
    double y = l.margini.top();
    // Each band takes a strip for its name and then its height. With a top margin of 10 and
    // heights 20 and 50, the bands start at 15 and 40 and y ends at 90. The double limit covers a
    // moment when items and layout differ in number.
    for (std::size_t i = 0; i < m_bande.size() && i < l.bande.size(); ++i) {
        ElementoBanda *b = m_bande[i];
        y += Striscia;
        b->setPos(l.margini.left(), y);
        b->setRect(0, 0, larghezza, l.bande[i].altezza);
        b->aggiorna(larghezza);
        b->nome->setPos(0, -Striscia + 0.5);
        y += l.bande[i].altezza;
    }
    const double altezza = std::max(carta.height(), y + l.margini.bottom());
    m_pagina->setRect(0, 0, carta.width(), altezza);
    m_scena->setSceneRect(-10, -10, carta.width() + 20, altezza + 20);
    viewport()->update();
}

ElementoOggetto *FoglioDesigner::elemento(RifOggetto r) const
{
    if (r.banda < 0 || r.banda >= int(m_bande.size()))
        return nullptr;
    const auto &o = m_bande[std::size_t(r.banda)]->oggetti;
    if (r.oggetto < 0 || r.oggetto >= int(o.size()))
        return nullptr;
    return o[std::size_t(r.oggetto)];
}

void FoglioDesigner::oggettiCambiati(const std::vector<RifOggetto> &oggetti)
{
    for (RifOggetto r : oggetti) {
        if (ElementoOggetto *e = elemento(r))
            e->aggiorna();
    }
    // The status text shows position and size, so it is refreshed even if the selection is the
    // same.
    sincronizzaSelezione();
}

void FoglioDesigner::sincronizzaSelezione()
{
    m_sincronizzando = true;
    const auto &sel = m_editor.selezione();
    for (ElementoBanda *b : m_bande) {
        for (ElementoOggetto *o : b->oggetti) {
            const bool s = std::find(sel.begin(), sel.end(), o->rif()) != sel.end();
            if (o->isSelected() != s)
                o->setSelected(s);
        }
    }
    m_sincronizzando = false;
    if (sel.empty()) {
        emit stato(QString());
        return;
    }
    // The smallest box around the selection: 20 x 10 at (10, 5) and 10 x 10 at (40, 5) give X 10,
    // Y 5, width 40, height 10. normalized() turns a negative width or height into a proper
    // extent.
    QRectF r;
    for (RifOggetto x : sel) {
        const Oggetto *g = m_editor.oggetto(x);
        if (g)
            r = r.united(QRectF(g->x, g->y, g->w, g->h).normalized());
    }
    mostraStato(r);
}

void FoglioDesigner::selezioneScena()
{
    if (m_sincronizzando)
        return;
    // The rubber band selected these items: the editor's selection follows, keeping the
    // order of the objects already selected.
    std::vector<RifOggetto> nuova;
    for (RifOggetto r : m_editor.selezione()) {
        if (ElementoOggetto *e = elemento(r); e && e->isSelected())
            nuova.push_back(r);
    }
    for (QGraphicsItem *i : m_scena->selectedItems()) {
        if (auto *e = dynamic_cast<ElementoOggetto *>(i))
            nuova.push_back(e->rif());
    }
    m_editor.seleziona(nuova);
}

void FoglioDesigner::mostraStato(const QRectF &r)
{
    emit stato(QStringLiteral("X %1  Y %2  Larghezza %3  Altezza %4 mm")
                   .arg(r.x(), 0, 'f', 1)
                   .arg(r.y(), 0, 'f', 1)
                   .arg(r.width(), 0, 'f', 1)
                   .arg(r.height(), 0, 'f', 1));
}

QPoint FoglioDesigner::puntoOggetto(RifOggetto r) const
{
    ElementoOggetto *e = elemento(r);
    if (!e)
        return {};
    const Oggetto &g = e->oggetto();
    return mapFromScene(e->mapToScene(QPointF(g.w / 2, g.h / 2)));
}

QPoint FoglioDesigner::puntoBordoBanda(int banda) const
{
    if (banda < 0 || banda >= int(m_bande.size()))
        return {};
    ElementoBanda *b = m_bande[std::size_t(banda)];
    return mapFromScene(b->mapToScene(QPointF(b->rect().width() / 2, b->rect().height())));
}

int FoglioDesigner::bandaIn(QPoint vista, QPointF *locale) const
{
    const QPointF s = mapToScene(vista);
    for (ElementoBanda *b : m_bande) {
        const QPointF l = b->mapFromScene(s);
        // The name strip above a band counts as part of it, with 5 mm of tolerance at the sides.
        // On the border shared by two bands the upper one wins, being tested first.
        if (l.y() >= -Striscia && l.y() <= b->rect().height() && l.x() >= -5 &&
            l.x() <= b->rect().width() + 5) {
            // A point in the strip or left of the band is moved to its edge: (-2, -3) becomes (0,
            // 0). Without a hit locale is left untouched.
            if (locale)
                *locale = QPointF(std::max(0.0, l.x()), std::max(0.0, l.y()));
            return b->indice;
        }
    }
    return -1;
}

void FoglioDesigner::keyPressEvent(QKeyEvent *e)
{
    const bool ctrl = e->modifiers() & Qt::ControlModifier;
    const bool maiusc = e->modifiers() & Qt::ShiftModifier;
    const double passo = ctrl ? 0.1 : 1.0;
    double dx = 0, dy = 0;
    switch (e->key()) {
    case Qt::Key_Left:
        dx = -passo;
        break;
    case Qt::Key_Right:
        dx = passo;
        break;
    case Qt::Key_Up:
        dy = -passo;
        break;
    case Qt::Key_Down:
        dy = passo;
        break;
    case Qt::Key_Delete:
        m_editor.elimina();
        return;
    default:
        QGraphicsView::keyPressEvent(e);
        return;
    }
    if (maiusc)
        m_editor.ridimensiona(dx, dy);
    else
        m_editor.sposta(dx, dy);
}

void FoglioDesigner::mousePressEvent(QMouseEvent *e)
{
    // The band is made current before the items see the press; a click outside the bands keeps the
    // earlier one.
    const int banda = bandaIn(e->position().toPoint(), nullptr);
    if (banda >= 0)
        m_editor.setBandaCorrente(banda);
    QGraphicsView::mousePressEvent(e);
}

void FoglioDesigner::dragEnterEvent(QDragEnterEvent *e)
{
    // Any text may enter; dragMoveEvent then accepts or refuses it by position.
    if (e->mimeData()->hasText())
        e->acceptProposedAction();
}

void FoglioDesigner::dragMoveEvent(QDragMoveEvent *e)
{
    if (e->mimeData()->hasText() && bandaIn(e->position().toPoint(), nullptr) >= 0)
        e->acceptProposedAction();
    else
        e->ignore();
}

void FoglioDesigner::dropEvent(QDropEvent *e)
{
    QPointF locale;
    const int banda = bandaIn(e->position().toPoint(), &locale);
    if (banda < 0 || !e->mimeData()->hasText())
        return;
    e->acceptProposedAction();
    emit testoRilasciato(banda, QPointF(aggancia(locale.x()), aggancia(locale.y())),
                         e->mimeData()->text());
}

void FoglioDesigner::drawBackground(QPainter *p, const QRectF &rett)
{
    p->fillRect(rett, QColor(200, 200, 200));
    const Layout &l = m_editor.layout();
    const QRectF pagina = m_pagina ? m_pagina->rect() : QRectF();
    p->fillRect(pagina, Qt::white);
    // The grid: every millimetre when it can be seen, every 5 otherwise.
    const double k = pxPerMm(this);
    // The same threshold as in Righello, so that grid and ticks agree. At 96 dpi, 100 percent
    // gives 3.78 and 5 mm steps, 200 percent gives 7.56 and 1 mm steps.
    const int passo = k >= 4 ? 1 : 5;
    p->setPen(QPen(QColor(235, 235, 245), 0));
    const QRectF area = rett.intersected(pagina);
    // Starts at the first multiple of the step inside the exposed area: 7.3 with step 5 gives 10.
    for (double x = std::ceil(area.left() / passo) * passo; x <= area.right(); x += passo)
        p->drawLine(QPointF(x, area.top()), QPointF(x, area.bottom()));
    for (double y = std::ceil(area.top() / passo) * passo; y <= area.bottom(); y += passo)
        p->drawLine(QPointF(area.left(), y), QPointF(area.right(), y));
    p->setPen(QPen(QColor(200, 120, 120), 0, Qt::DashLine));
    const QSizeF carta = l.dimensionePagina();
    p->drawRect(QRectF(l.margini.left(), l.margini.top(),
                       carta.width() - l.margini.left() - l.margini.right(),
                       carta.height() - l.margini.top() - l.margini.bottom()));
    if (pagina.height() > carta.height()) {
        // The bands run beyond one sheet of paper: its end is marked.
        p->setPen(QPen(Qt::red, 0, Qt::DashDotLine));
        p->drawLine(QPointF(0, carta.height()), QPointF(carta.width(), carta.height()));
    }
}

void FoglioDesigner::aggiornaRighelli()
{
    // Resizing and scrolling can call this before the constructor has made the rulers.
    if (!m_righelloX)
        return;
    const QRect v = viewport()->geometry();
    // Both rulers start in the corner, LatoRighello before the viewport, which is why Righello
    // adds that amount to each position.
    m_righelloX->setGeometry(v.left() - LatoRighello, v.top() - LatoRighello,
                             v.width() + LatoRighello, LatoRighello);
    m_righelloY->setGeometry(v.left() - LatoRighello, v.top() - LatoRighello, LatoRighello,
                             v.height() + LatoRighello);
    // Zooming and scrolling change the ticks but not the geometry, so a repaint is asked for in
    // any case.
    m_righelloX->update();
    m_righelloY->update();
}

void FoglioDesigner::resizeEvent(QResizeEvent *e)
{
    QGraphicsView::resizeEvent(e);
    aggiornaRighelli();
}

void FoglioDesigner::scrollContentsBy(int dx, int dy)
{
    QGraphicsView::scrollContentsBy(dx, dy);
    aggiornaRighelli();
}

} // namespace printtools
