/*
 * Draws the bands and objects of the designer's sheet as graphics items and turns mouse gestures
 * into calls on the EditorLayout. A press decides between resizing by a handle, changing the
 * selection and dragging; the choice is kept in m_maniglia, m_trascina and m_delta until the
 * release. While the mouse moves, only the items' own position and m_geometria change and the
 * layout keeps its old values. The release makes one editor call, hence at most one undo step, and
 * the items then take their places from the layout again.
 */
#include "printtools/ElementiFoglio.h"

#include "printtools/Espressioni.h"
#include "printtools/MotoreReport.h"

#include <QStyleOptionGraphicsItem>

namespace printtools {

ElementoBanda::ElementoBanda(FoglioDesigner &foglio, int i)
    : indice(i)
{
    // The band takes no clicks, and neither does its name, so they never cover up a press meant
    // for something else. The child items belong to this one and are deleted with it.
    setAcceptedMouseButtons(Qt::NoButton);
    // Width 0 makes a cosmetic pen: one pixel wide at any zoom.
    setPen(QPen(QColor(150, 150, 200), 0, Qt::DashLine));
    nome = new QGraphicsSimpleTextItem(this);
    nome->setBrush(QColor(90, 90, 140));
    nome->setScale(0.3);
    nome->setAcceptedMouseButtons(Qt::NoButton);
    bordo = new BordoBanda(foglio, this);
}

void ElementoBanda::aggiorna(double larghezza)
{
    // Only the width is given; the height already set on the rectangle is kept.
    setRect(0, 0, larghezza, rect().height());
    // The strip is 2 high and straddles the lower edge: for a band 20 high it runs from 19 to 21.
    bordo->setRect(0, rect().height() - 1, larghezza, 2);
}

void ElementoOggetto::disegnaTesto(QPainter *p, const Oggetto &g, const QString &testo)
{
    // Text is drawn at a tenth of the scale, so that small point sizes keep their shape.
    constexpr double k = 10;
    const double dpi = p->device() ? p->device()->logicalDpiY() : 96;
    QFont f = creaFont(g.carattere);
    // Qt turns points into units by dpi / 72, while the sheet is measured in millimetres. For 12
    // points at 96 dpi this gives 31.75, which Qt makes 42.33 units and the scale 4.23 mm, the
    // true size of 12 points. The minimum keeps the size above zero, as Qt requires.
    f.setPointSizeF(std::max(0.5, g.carattere.dimensione * 25.4 / dpi * k));
    p->save();
    p->scale(1 / k, 1 / k);
    p->setFont(f);
    p->setPen(Qt::black);
    int flag = g.allineamento == AllineamentoOrizzontale::Centro   ? Qt::AlignHCenter
               : g.allineamento == AllineamentoOrizzontale::Destra ? Qt::AlignRight
                                                                   : Qt::AlignLeft;
    flag |= g.allineamentoVerticale == AllineamentoVerticale::Alto    ? Qt::AlignTop
            : g.allineamentoVerticale == AllineamentoVerticale::Basso ? Qt::AlignBottom
                                                                      : Qt::AlignVCenter;
    if (g.aCapo)
        flag |= Qt::TextWordWrap;
    const QRectF r =
        m_geometria.adjusted(RientroTestoX, RientroTestoY, -RientroTestoX, -RientroTestoY);
    // The painter is scaled by 1 / k, so the rectangle is enlarged by k to land on the same place.
    p->drawText(QRectF(r.topLeft() * k, r.size() * k), flag, testo);
    p->restore();
}

void ElementoOggetto::paint(QPainter *p, const QStyleOptionGraphicsItem *, QWidget *)
{
    const Oggetto &g = oggetto();
    // The geometry comes from the item and not from the layout, so a drag in progress is shown;
    // everything else is read from the layout.
    const QRectF r = m_geometria;
    QPen penna(Qt::black, std::max(0.0, g.spessore));
    switch (g.tipo) {
    case TipoOggetto::Linea:
        p->setPen(penna);
        p->drawLine(r.topLeft(), r.bottomRight());
        break;
    case TipoOggetto::Rettangolo:
        p->setPen(penna);
        p->setBrush(g.sfondo.isValid() ? QBrush(g.sfondo) : Qt::NoBrush);
        p->drawRect(r);
        break;
    case TipoOggetto::Immagine: {
        p->setPen(QPen(Qt::darkGreen, 0, Qt::DotLine));
        p->drawRect(r);
        p->drawLine(r.topLeft(), r.bottomRight());
        p->drawLine(r.topRight(), r.bottomLeft());
        // A copy carries the fixed size and centring of the caption, leaving the layout's object
        // untouched.
        Oggetto nome = g;
        nome.carattere.dimensione = 7;
        nome.allineamento = AllineamentoOrizzontale::Centro;
        disegnaTesto(p, nome, g.testo);
        break;
    }
    case TipoOggetto::CodiceBarre: {
        p->setPen(Qt::NoPen);
        p->setBrush(Qt::black);
        // The stripes only suggest a bar code and do not encode the text. A box 10 wide gets six,
        // and the lower 30% of the height is left for the text.
        for (double x = r.left() + 1; x < r.right() - 1; x += 1.5)
            p->drawRect(QRectF(x, r.top(), 0.5, r.height() * 0.7));
        Oggetto t = g;
        t.allineamentoVerticale = AllineamentoVerticale::Basso;
        disegnaTesto(p, t, testoItaliano(g.testo));
        break;
    }
    case TipoOggetto::Testo:
        // The fill goes first, or it would cover the borders and the text.
        if (g.sfondo.isValid())
            p->fillRect(r, g.sfondo);
        p->setPen(penna);
        if (g.bordi.contains(QLatin1Char('L')))
            p->drawLine(r.topLeft(), r.bottomLeft());
        if (g.bordi.contains(QLatin1Char('T')))
            p->drawLine(r.topLeft(), r.topRight());
        if (g.bordi.contains(QLatin1Char('R')))
            p->drawLine(r.topRight(), r.bottomRight());
        if (g.bordi.contains(QLatin1Char('B')))
            p->drawLine(r.bottomLeft(), r.bottomRight());
        // An object without borders gets a faint dotted outline, so that its extent can be seen on
        // the sheet.
        if (g.bordi.isEmpty()) {
            p->setPen(QPen(QColor(180, 180, 220), 0, Qt::DotLine));
            p->drawRect(r);
        }
        disegnaTesto(p, g, testoItaliano(g.testo));
        break;
    }
    if (isSelected()) {
        // Half a handle's side, converted from pixels to millimetres so that handles look the same
        // at any zoom; the lower bound prevents a division by zero.
        const double m = ManigliaPx / 2 / std::max(0.01, pxPerMm(&m_f));
        p->setPen(QPen(QColor(0, 90, 200), 0));
        p->setBrush(Qt::NoBrush);
        if (g.tipo != TipoOggetto::Linea)
            p->drawRect(r.normalized());
        p->setBrush(QColor(0, 90, 200));
        for (QPointF c : maniglie())
            p->drawRect(QRectF(c.x() - m, c.y() - m, 2 * m, 2 * m));
    }
}

void ElementoOggetto::mousePressEvent(QGraphicsSceneMouseEvent *e)
{
    if (e->button() != Qt::LeftButton) {
        e->ignore();
        return;
    }
    // Accepting the press makes this item receive the moves and the release that follow.
    e->accept();
    EditorLayout &ed = m_f.editor();
    m_maniglia = manigliaIn(e->pos());
    m_trascina = false;
    m_delta = {};
    // A press on a handle starts a resize and leaves the selection as it is.
    if (m_maniglia >= 0)
        return;
    std::vector<RifOggetto> sel = ed.selezione();
    const auto it = std::find(sel.begin(), sel.end(), rif());
    if (e->modifiers() & Qt::ControlModifier) {
        if (it == sel.end())
            sel.push_back(rif());
        else
            sel.erase(it);
        // With Ctrl the click only adds or removes this object; m_trascina stays false, so no drag
        // follows.
        ed.seleziona(sel);
        return;
    }
    // An object already selected keeps the whole selection, so that a group can be dragged by any
    // of its members.
    if (it == sel.end())
        ed.seleziona({rif()});
    m_trascina = true;
    m_inizio = e->scenePos();
}

void ElementoOggetto::mouseMoveEvent(QGraphicsSceneMouseEvent *e)
{
    const Oggetto &g = oggetto();
    if (m_maniglia >= 0) {
        const QPointF q = m_banda->mapFromScene(e->scenePos());
        const QPointF s(m_f.aggancia(q.x()), m_f.aggancia(q.y()));
        // Must come before the geometry changes, or the scene's index would keep the old bounds
        // and leave traces on screen.
        prepareGeometryChange();
        if (g.tipo == TipoOggetto::Linea) {
            const QPointF a = m_maniglia == 0 ? s : QPointF(g.x, g.y);
            const QPointF b = m_maniglia == 1 ? s : QPointF(g.x + g.w, g.y + g.h);
            setPos(a);
            m_geometria = QRectF(QPointF(0, 0), b - a);
        } else {
            // Each move starts again from the layout's box, so nothing adds up. Handles run
            // clockwise from the top left corner (0) to the middle of the left side (7). A dragged
            // edge stops at the opposite one: the left edge of a box from 10 to 30 pulled to 40
            // stays at 30, with width 0.
            QRectF n(g.x, g.y, g.w, g.h);
            const int i = m_maniglia;
            if (i == 0 || i == 6 || i == 7)
                n.setLeft(std::min(s.x(), n.right()));
            if (i == 2 || i == 3 || i == 4)
                n.setRight(std::max(s.x(), n.left()));
            if (i == 0 || i == 1 || i == 2)
                n.setTop(std::min(s.y(), n.bottom()));
            if (i == 4 || i == 5 || i == 6)
                n.setBottom(std::max(s.y(), n.top()));
            setPos(n.topLeft());
            m_geometria = QRectF(QPointF(0, 0), n.size());
        }
        m_f.mostraStato(QRectF(pos(), m_geometria.size()));
        return;
    }
    if (!m_trascina)
        return;
    const QPointF d = e->scenePos() - m_inizio;
    // The object under the mouse lands on the grid; the others keep their distance from it.
    m_delta = QPointF(m_f.aggancia(g.x + d.x()) - g.x, m_f.aggancia(g.y + d.y()) - g.y);
    for (RifOggetto r : m_f.editor().selezione()) {
        if (ElementoOggetto *el = m_f.elemento(r))
            el->spostaProvvisorio(m_delta);
    }
    m_f.mostraStato(QRectF(pos(), m_geometria.size()));
}

void ElementoOggetto::mouseReleaseEvent(QGraphicsSceneMouseEvent *)
{
    EditorLayout &ed = m_f.editor();
    if (m_maniglia >= 0) {
        // The handle is released before the editor is called, so that anything its signals set off
        // no longer finds a resize in progress.
        const int maniglia = std::exchange(m_maniglia, -1);
        if (oggetto().tipo == TipoOggetto::Linea) {
            const QPointF fine = pos() + QPointF(m_geometria.width(), m_geometria.height());
            ed.spostaEstremo(rif(), maniglia, maniglia == 0 ? pos() : fine);
        } else {
            ed.impostaGeometria(rif(), QRectF(pos(), m_geometria.size()));
        }
        // Needed even when the editor finds nothing to change and sends no signal, and to show the
        // rounded values.
        aggiorna();
        return;
    }
    // A click without movement has a null delta and makes no undo step.
    if (m_trascina && !m_delta.isNull())
        ed.sposta(m_delta.x(), m_delta.y());
    m_trascina = false;
    // A move refused (or kept within the band) shows the layout's places again.
    for (RifOggetto r : ed.selezione()) {
        if (ElementoOggetto *el = m_f.elemento(r))
            el->aggiorna();
    }
}

} // namespace printtools
