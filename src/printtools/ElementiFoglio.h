#pragma once

// The items of the designer's sheet (bands, their lower edges, objects, rulers): shared by the
// sheet and the file that draws and drags them; nothing else includes this.
#include "printtools/FoglioDesigner.h"

#include <QGraphicsItem>
#include <QGraphicsRectItem>
#include <QGraphicsSceneMouseEvent>
#include <QGraphicsSimpleTextItem>
#include <QPainter>
#include <QPainterPathStroker>
#include <cmath>

namespace printtools {

namespace foglio {

inline constexpr double Striscia = 5.0; // mm above each band for its name
inline constexpr int LatoRighello = 22; // px
inline constexpr double ManigliaPx = 7; // handle side in screen pixels

inline double pxPerMm(const QGraphicsView *v)
{
    return v->transform().m11();
}

} // namespace foglio

using namespace foglio;

// A band: its area on the sheet (objects are its children, placed in its millimetres), its
// name above it and its lower edge, which the mouse drags to change the height.
class ElementoBanda : public QGraphicsRectItem
{
public:
    ElementoBanda(FoglioDesigner &foglio, int indice);
    void aggiorna(double larghezza);
    int indice = 0;
    std::vector<ElementoOggetto *> oggetti;
    QGraphicsSimpleTextItem *nome = nullptr;
    QGraphicsRectItem *bordo = nullptr;
};

// The lower edge of a band.
class BordoBanda : public QGraphicsRectItem
{
public:
    BordoBanda(FoglioDesigner &f, ElementoBanda *banda)
        : QGraphicsRectItem(banda)
        , m_f(f)
        , m_banda(banda)
    {
        setCursor(Qt::SizeVerCursor);
        setPen(Qt::NoPen);
        setBrush(Qt::NoBrush);
        setZValue(1000);
    }

protected:
    void mousePressEvent(QGraphicsSceneMouseEvent *e) override { e->accept(); }
    void mouseMoveEvent(QGraphicsSceneMouseEvent *e) override
    {
        const double h = std::max(0.0, m_f.aggancia(m_banda->mapFromScene(e->scenePos()).y()));
        QRectF r = m_banda->rect();
        r.setHeight(h);
        m_banda->setRect(r);
        setRect(0, h - 1, r.width(), 2);
        m_f.mostraStato(QRectF(0, 0, r.width(), h));
    }
    void mouseReleaseEvent(QGraphicsSceneMouseEvent *) override
    {
        const Banda &b = m_f.editor().layout().bande[std::size_t(m_banda->indice)];
        OpzioniBanda o{m_banda->rect().height(), b.nuovaPagina, b.ripeti, b.inFondo};
        m_f.editor().impostaBanda(m_banda->indice, o);
    }

private:
    FoglioDesigner &m_f;
    ElementoBanda *m_banda;
};

// An object of the layout, drawn as it will print with its fields as written.
class ElementoOggetto : public QGraphicsItem
{
public:
    ElementoOggetto(FoglioDesigner &f, ElementoBanda *banda, int indice)
        : QGraphicsItem(banda)
        , m_f(f)
        , m_banda(banda)
        , m_indice(indice)
    {
        setFlag(ItemIsSelectable);
        setAcceptHoverEvents(true);
        f.contaCreato();
        aggiorna();
    }

    RifOggetto rif() const { return {m_banda->indice, m_indice}; }
    const Oggetto &oggetto() const { return *m_f.editor().oggetto(rif()); }

    // Reads the object again from the layout.
    void aggiorna()
    {
        prepareGeometryChange();
        const Oggetto &g = oggetto();
        m_geometria = QRectF(0, 0, g.w, g.h);
        setPos(g.x, g.y);
        update();
    }

    // Shows the object moved by `delta` while the mouse drags it.
    void spostaProvvisorio(QPointF delta)
    {
        const Oggetto &g = oggetto();
        setPos(g.x + delta.x(), g.y + delta.y());
    }

    // Room for the handles at the smallest zoom, so that the box does not change with it.
    QRectF boundingRect() const override
    {
        constexpr double m = 5.0;
        return m_geometria.normalized().adjusted(-m, -m, m, m);
    }

    // Where a click takes the object: a text, an image or a filled box anywhere inside; a line
    // and an empty frame only near their strokes, so that what lies inside a frame can be
    // taken; a selected object by its handles too.
    QPainterPath shape() const override
    {
        const double k = std::max(0.01, pxPerMm(&m_f));
        const Oggetto &g = oggetto();
        QPainterPath p;
        if (g.tipo == TipoOggetto::Linea ||
            (g.tipo == TipoOggetto::Rettangolo && !g.sfondo.isValid())) {
            QPainterPath tratto;
            if (g.tipo == TipoOggetto::Linea) {
                tratto.moveTo(m_geometria.topLeft());
                tratto.lineTo(m_geometria.bottomRight());
            } else {
                tratto.addRect(m_geometria);
            }
            QPainterPathStroker s;
            s.setWidth(6 / k);
            p = s.createStroke(tratto);
        } else {
            p.addRect(m_geometria.normalized().adjusted(-2 / k, -2 / k, 2 / k, 2 / k));
        }
        if (isSelected()) {
            const double m = ManigliaPx / k;
            for (QPointF c : maniglie())
                p.addRect(QRectF(c.x() - m, c.y() - m, 2 * m, 2 * m));
        }
        return p;
    }

    void paint(QPainter *p, const QStyleOptionGraphicsItem *, QWidget *) override;

protected:
    void mousePressEvent(QGraphicsSceneMouseEvent *e) override;
    void mouseMoveEvent(QGraphicsSceneMouseEvent *e) override;
    void mouseReleaseEvent(QGraphicsSceneMouseEvent *e) override;

private:
    std::vector<QPointF> maniglie() const
    {
        const QRectF r = m_geometria;
        if (oggetto().tipo == TipoOggetto::Linea)
            return {r.topLeft(), r.bottomRight()};
        const QRectF n = r.normalized();
        return {n.topLeft(),     QPointF(n.center().x(), n.top()),
                n.topRight(),    QPointF(n.right(), n.center().y()),
                n.bottomRight(), QPointF(n.center().x(), n.bottom()),
                n.bottomLeft(),  QPointF(n.left(), n.center().y())};
    }
    int manigliaIn(QPointF locale) const
    {
        if (!isSelected())
            return -1;
        const double m = ManigliaPx / std::max(0.01, pxPerMm(&m_f));
        const auto mm = maniglie();
        for (int i = 0; i < int(mm.size()); ++i) {
            if (std::abs(locale.x() - mm[std::size_t(i)].x()) <= m &&
                std::abs(locale.y() - mm[std::size_t(i)].y()) <= m)
                return i;
        }
        return -1;
    }
    void disegnaTesto(QPainter *p, const Oggetto &g, const QString &testo);

    FoglioDesigner &m_f;
    ElementoBanda *m_banda;
    int m_indice;
    QRectF m_geometria;
    int m_maniglia = -1;
    bool m_trascina = false;
    QPointF m_inizio;
    QPointF m_delta;
};

// A ruler in millimetres along one side of the sheet.
class Righello : public QWidget
{
public:
    Righello(FoglioDesigner *f, Qt::Orientation o)
        : QWidget(f)
        , m_f(f)
        , m_o(o)
    {}

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.fillRect(rect(), QColor(240, 240, 235));
        p.setPen(Qt::darkGray);
        QFont f = font();
        f.setPixelSize(9);
        p.setFont(f);
        const double k = pxPerMm(m_f);
        const int passo = k >= 4 ? 1 : 5;
        const QPointF zero = m_f->mapFromScene(QPointF(0, 0));
        const double origine = (m_o == Qt::Horizontal ? zero.x() : zero.y());
        const int lunghezza = m_o == Qt::Horizontal ? width() : height();
        const int primo = int(std::floor(-origine / k));
        for (int mm = primo - primo % passo; mm * k + origine < lunghezza; mm += passo) {
            const double pos = mm * k + origine + LatoRighello;
            const int tacca = mm % 10 == 0 ? 10 : (mm % 5 == 0 ? 6 : 3);
            if (m_o == Qt::Horizontal) {
                p.drawLine(QPointF(pos, LatoRighello), QPointF(pos, LatoRighello - tacca));
                if (mm % 10 == 0)
                    p.drawText(QPointF(pos + 2, 9), QString::number(mm));
            } else {
                p.drawLine(QPointF(LatoRighello, pos), QPointF(LatoRighello - tacca, pos));
                if (mm % 10 == 0)
                    p.drawText(QPointF(1, pos - 2), QString::number(mm));
            }
        }
    }

private:
    FoglioDesigner *m_f;
    Qt::Orientation m_o;
};

} // namespace printtools
