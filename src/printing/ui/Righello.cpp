/*
 * Draws the scale marks of a text view: the spacing comes from the measured text's font, the
 * numbers are written in the widget's own. The setters store a value and ask for a repaint, so
 * their order is free; each paint works out the positions anew.
 */
#include "printing/ui/Righello.h"

#include <QFontMetricsF>
#include <QPainter>

Righello::Righello(Verso verso, QWidget *parent)
    : QFrame(parent)
    , m_verso(verso)
{
    setFrameShape(QFrame::NoFrame);
    setObjectName(verso == Verso::Orizzontale ? QStringLiteral("FrameRighelloO")
                                              : QStringLiteral("FrameRighelloV"));
}

void Righello::impostaFont(const QFont &font)
{
    m_font = font;
    updateGeometry();
    update();
}

void Righello::impostaMargine(int pixel)
{
    m_margine = pixel;
    update();
}

void Righello::impostaScostamento(int pixel)
{
    m_scostamento = pixel;
    update();
}

QSize Righello::sizeHint() const
{
    const QFontMetrics m(font());
    return m_verso == Verso::Orizzontale
               ? QSize(200, m.height() + 6)
               : QSize(m.horizontalAdvance(QStringLiteral("66")) + 8, 200);
}

void Righello::paintEvent(QPaintEvent *event)
{
    QFrame::paintEvent(event);
    QPainter p(this);
    const QFontMetricsF testo(m_font);
    const QFontMetricsF etichette(font());
    if (m_verso == Verso::Orizzontale) {
        const qreal passo = testo.horizontalAdvance(QLatin1Char('M'));
        for (int c = 1; c <= 130; ++c) {
            // The offset moves the marks back as the text scrolls: margin 20, offset 50 and 8
            // pixels a column put column 5 at 20 - 50 + 32 = 2.
            const qreal x = m_margine - m_scostamento + (c - 1) * passo;
            const bool etichetta = c == 1 || c % 5 == 0;
            p.drawLine(QPointF(x, height() - (etichetta ? 6 : 3)), QPointF(x, height()));
            if (etichetta)
                p.drawText(QPointF(x + 1, etichette.ascent()), QString::number(c));
        }
    } else {
        const qreal passo = testo.lineSpacing();
        for (int r = 1; r <= 66; ++r) {
            const qreal y = m_margine - m_scostamento + (r - 1) * passo;
            // The text font's ascent, not the label font's, puts the number on the baseline of its
            // text line.
            p.drawText(QPointF(2, y + testo.ascent()), QString::number(r));
        }
    }
}
