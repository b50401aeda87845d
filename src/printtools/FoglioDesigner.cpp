#include "printtools/FoglioDesigner.h"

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

namespace {

constexpr double Striscia = 5.0; // mm above each band for its name
constexpr int LatoRighello = 22; // px
constexpr double ManigliaPx = 7; // handle side in screen pixels

double pxPerMm(const QGraphicsView *v)
{
    return v->transform().m11();
}

} // namespace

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

ElementoBanda::ElementoBanda(FoglioDesigner &foglio, int i)
    : indice(i)
{
    setAcceptedMouseButtons(Qt::NoButton);
    setPen(QPen(QColor(150, 150, 200), 0, Qt::DashLine));
    nome = new QGraphicsSimpleTextItem(this);
    nome->setBrush(QColor(90, 90, 140));
    nome->setScale(0.3);
    nome->setAcceptedMouseButtons(Qt::NoButton);
    bordo = new BordoBanda(foglio, this);
}

void ElementoBanda::aggiorna(double larghezza)
{
    setRect(0, 0, larghezza, rect().height());
    bordo->setRect(0, rect().height() - 1, larghezza, 2);
}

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

void ElementoOggetto::disegnaTesto(QPainter *p, const Oggetto &g, const QString &testo)
{
    // Text is drawn at a tenth of the scale, so that small point sizes keep their shape.
    constexpr double k = 10;
    const double dpi = p->device() ? p->device()->logicalDpiY() : 96;
    QFont f = creaFont(g.carattere);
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
    p->drawText(QRectF(r.topLeft() * k, r.size() * k), flag, testo);
    p->restore();
}

void ElementoOggetto::paint(QPainter *p, const QStyleOptionGraphicsItem *, QWidget *)
{
    const Oggetto &g = oggetto();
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
        Oggetto nome = g;
        nome.carattere.dimensione = 7;
        nome.allineamento = AllineamentoOrizzontale::Centro;
        disegnaTesto(p, nome, g.testo);
        break;
    }
    case TipoOggetto::CodiceBarre: {
        p->setPen(Qt::NoPen);
        p->setBrush(Qt::black);
        for (double x = r.left() + 1; x < r.right() - 1; x += 1.5)
            p->drawRect(QRectF(x, r.top(), 0.5, r.height() * 0.7));
        Oggetto t = g;
        t.allineamentoVerticale = AllineamentoVerticale::Basso;
        disegnaTesto(p, t, g.testo);
        break;
    }
    case TipoOggetto::Testo:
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
        if (g.bordi.isEmpty()) {
            p->setPen(QPen(QColor(180, 180, 220), 0, Qt::DotLine));
            p->drawRect(r);
        }
        disegnaTesto(p, g, g.testo);
        break;
    }
    if (isSelected()) {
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
    e->accept();
    EditorLayout &ed = m_f.editor();
    m_maniglia = manigliaIn(e->pos());
    m_trascina = false;
    m_delta = {};
    if (m_maniglia >= 0)
        return;
    std::vector<RifOggetto> sel = ed.selezione();
    const auto it = std::find(sel.begin(), sel.end(), rif());
    if (e->modifiers() & Qt::ControlModifier) {
        if (it == sel.end())
            sel.push_back(rif());
        else
            sel.erase(it);
        ed.seleziona(sel);
        return;
    }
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
        prepareGeometryChange();
        if (g.tipo == TipoOggetto::Linea) {
            const QPointF a = m_maniglia == 0 ? s : QPointF(g.x, g.y);
            const QPointF b = m_maniglia == 1 ? s : QPointF(g.x + g.w, g.y + g.h);
            setPos(a);
            m_geometria = QRectF(QPointF(0, 0), b - a);
        } else {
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
        const int maniglia = std::exchange(m_maniglia, -1);
        if (oggetto().tipo == TipoOggetto::Linea) {
            const QPointF fine = pos() + QPointF(m_geometria.width(), m_geometria.height());
            ed.spostaEstremo(rif(), maniglia, maniglia == 0 ? pos() : fine);
        } else {
            ed.impostaGeometria(rif(), QRectF(pos(), m_geometria.size()));
        }
        aggiorna();
        return;
    }
    if (m_trascina && !m_delta.isNull())
        ed.sposta(m_delta.x(), m_delta.y());
    m_trascina = false;
    // A move refused (or kept within the band) shows the layout's places again.
    for (RifOggetto r : ed.selezione()) {
        if (ElementoOggetto *el = m_f.elemento(r))
            el->aggiorna();
    }
}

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
    disconnect(m_scena, nullptr, this, nullptr);
}

double FoglioDesigner::aggancia(double mm) const
{
    return m_aggancio ? std::round(mm) : std::round(mm * 100) / 100;
}

void FoglioDesigner::setZoom(double percento)
{
    m_zoom = std::clamp(percento, 50.0, 400.0);
    const double k = m_zoom / 100.0 * logicalDpiX() / 25.4;
    setTransform(QTransform::fromScale(k, k));
    aggiornaRighelli();
}

void FoglioDesigner::adattaLarghezza()
{
    const double larghezza = m_editor.layout().dimensionePagina().width() + 10;
    const double k = viewport()->width() / larghezza;
    setZoom(k / (logicalDpiX() / 25.4) * 100.0);
}

void FoglioDesigner::ricostruisci()
{
    m_sincronizzando = true;
    for (ElementoBanda *b : m_bande)
        delete b;
    m_bande.clear();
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
    m_sincronizzando = false;
    for (int i = 0; i < int(bande.size()); ++i)
        ricostruisciBanda(i);
    disponiBande();
    sincronizzaSelezione();
}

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
    QString nome = nomeBanda(banda.tipo);
    if (banda.nuovaPagina)
        nome += QStringLiteral(" (nuova pagina)");
    if (banda.ripeti)
        nome += QStringLiteral(" (ripetuta)");
    if (banda.inFondo)
        nome += QStringLiteral(" (in fondo)");
    b->nome->setText(nome);
    b->setRect(0, 0, b->rect().width(), banda.altezza);
    m_sincronizzando = false;
    disponiBande();
    sincronizzaSelezione();
}

void FoglioDesigner::disponiBande()
{
    const Layout &l = m_editor.layout();
    const QSizeF carta = l.dimensionePagina();
    const double larghezza = carta.width() - l.margini.left() - l.margini.right();
    double y = l.margini.top();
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
        if (l.y() >= -Striscia && l.y() <= b->rect().height() && l.x() >= -5 &&
            l.x() <= b->rect().width() + 5) {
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
    const int banda = bandaIn(e->position().toPoint(), nullptr);
    if (banda >= 0)
        m_editor.setBandaCorrente(banda);
    QGraphicsView::mousePressEvent(e);
}

void FoglioDesigner::dragEnterEvent(QDragEnterEvent *e)
{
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
    const int passo = k >= 4 ? 1 : 5;
    p->setPen(QPen(QColor(235, 235, 245), 0));
    const QRectF area = rett.intersected(pagina);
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
    if (!m_righelloX)
        return;
    const QRect v = viewport()->geometry();
    m_righelloX->setGeometry(v.left() - LatoRighello, v.top() - LatoRighello,
                             v.width() + LatoRighello, LatoRighello);
    m_righelloY->setGeometry(v.left() - LatoRighello, v.top() - LatoRighello, LatoRighello,
                             v.height() + LatoRighello);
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
