#include "foundation/ui/CentraForm.h"

#include <QApplication>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QWidget>
#include <cmath>

namespace {
constexpr int kMargineVerticale = 1050;
constexpr int kMargineOrizzontale = 350;
} // namespace

namespace FUNZIONI {

int TwipInPixel(const QWidget *w, int twip)
{
    const int dpi = w ? w->logicalDpiY() : 96;
    return static_cast<int>(std::lround(twip * dpi / 1440.0));
}

void CentraForm(QWidget *finestra, QWidget *principale)
{
    if (!finestra)
        return;
    // Inside the MDI area the sub-window frame is what moves.
    QWidget *daMuovere = finestra;
    if (auto *sotto = qobject_cast<QMdiSubWindow *>(finestra->parentWidget()))
        daMuovere = sotto;
    if (!principale) {
        if (daMuovere->parentWidget())
            principale = daMuovere->parentWidget()->window();
        else
            principale = QApplication::activeWindow();
    }
    if (!principale || principale == daMuovere)
        return;

    const int alto =
        (principale->height() - daMuovere->height() - TwipInPixel(principale, kMargineVerticale)) /
        2;
    const int sinistra =
        (principale->width() - daMuovere->width() - TwipInPixel(principale, kMargineOrizzontale)) /
        2;
    if (daMuovere->parentWidget() && qobject_cast<QMdiSubWindow *>(daMuovere))
        daMuovere->move(sinistra, alto);
    else if (daMuovere->isWindow())
        daMuovere->move(principale->geometry().topLeft() + QPoint(sinistra, alto));
    else
        daMuovere->move(sinistra, alto);
}

} // namespace FUNZIONI
