#pragma once

#include "printtools/EditorLayout.h"

#include <QGraphicsView>
#include <vector>

class QGraphicsRectItem;
class QWidget;

// The designer's sheet: the page at its paper size with its margins, the bands one under the
// other with their names, the objects as they will print (fields as written), rulers in
// millimetres, zoom and a 1 mm grid. Objects are selected by click, Ctrl+click or rubber band,
// moved with the mouse or the arrow keys, resized by their handles or Shift+arrows; a band's
// height follows its lower edge. Every change goes to the EditorLayout, and the sheet redraws
// only what the change touched.
namespace printtools {

class ElementoOggetto;
class ElementoBanda;

class FoglioDesigner : public QGraphicsView
{
    Q_OBJECT

public:
    explicit FoglioDesigner(EditorLayout &editor, QWidget *parent = nullptr);
    ~FoglioDesigner() override;

    EditorLayout &editor() { return m_editor; }
    // Zoom in percent (50 to 400) of the paper's real size.
    void setZoom(double percento);
    double zoom() const { return m_zoom; }
    void adattaLarghezza();
    void setAggancio(bool attivo) { m_aggancio = attivo; }
    bool aggancio() const { return m_aggancio; }
    // A measure in mm on the grid when snapping is on.
    double aggancia(double mm) const;

    // Where an object's middle is in the view's viewport (tests drive the mouse there).
    QPoint puntoOggetto(RifOggetto r) const;
    // Where the lower edge of a band is in the viewport.
    QPoint puntoBordoBanda(int banda) const;
    // The band under a viewport point and the point in the band's millimetres; -1 when none.
    int bandaIn(QPoint vista, QPointF *locale) const;
    // Object items made since the sheet was built: a change that touches one object makes none.
    int elementiCreati() const { return m_creati; }
    void contaCreato() { ++m_creati; }

    // The text of the status bar for the selection (place and size), also while it moves.
    void mostraStato(const QRectF &rett);

signals:
    void stato(const QString &testo);
    // A field dragged from the field list and dropped into a band.
    void testoRilasciato(int banda, QPointF posizione, const QString &testo);

protected:
    void keyPressEvent(QKeyEvent *evento) override;
    void mousePressEvent(QMouseEvent *evento) override;
    void dragEnterEvent(QDragEnterEvent *evento) override;
    void dragMoveEvent(QDragMoveEvent *evento) override;
    void dropEvent(QDropEvent *evento) override;
    void drawBackground(QPainter *painter, const QRectF &rett) override;
    void resizeEvent(QResizeEvent *evento) override;
    void scrollContentsBy(int dx, int dy) override;

private:
    friend class ElementoOggetto;
    friend class ElementoBanda;

    void ricostruisci();
    void ricostruisciBanda(int banda);
    void disponiBande();
    void oggettiCambiati(const std::vector<RifOggetto> &oggetti);
    void sincronizzaSelezione();
    void selezioneScena();
    ElementoOggetto *elemento(RifOggetto r) const;
    void aggiornaRighelli();

    EditorLayout &m_editor;
    QGraphicsScene *m_scena = nullptr;
    QGraphicsRectItem *m_pagina = nullptr;
    std::vector<ElementoBanda *> m_bande;
    QWidget *m_righelloX = nullptr;
    QWidget *m_righelloY = nullptr;
    double m_zoom = 100;
    bool m_aggancio = true;
    bool m_sincronizzando = false;
    int m_creati = 0;
};

} // namespace printtools
