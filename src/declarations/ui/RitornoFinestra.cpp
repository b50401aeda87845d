/*
 * Runs a callback when the user returns to a window after visiting another registered one. Focus
 * changes among top-level windows and activations inside the MDI area both feed the one flag
 * m_altraFinestra: a registered window sets it, and tornata tests and clears it.
 */
#include "declarations/ui/RitornoFinestra.h"

#include "foundation/ui/ComandiFinestre.h"

#include <QApplication>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QWidget>
#include <QWindow>

namespace {
bool registrata(const QWidget *w)
{
    return w && ComandiFinestre::registrate().contains(w->objectName());
}
} // namespace

RitornoFinestra::RitornoFinestra(QWidget *finestra, std::function<void()> ricomincia)
    : QObject(finestra)
    , m_finestra(finestra)
    , m_ricomincia(std::move(ricomincia))
{
    connect(qApp, &QGuiApplication::focusWindowChanged, this, [this](QWindow *f) {
        if (!f)
            return;
        QWidget *cima = nullptr;
        for (QWidget *t : QApplication::topLevelWidgets())
            if (t->windowHandle() == f)
                cima = t;
        if (!cima)
            return;
        if (cima == m_finestra->window()) {
            auto *sotto = qobject_cast<QMdiSubWindow *>(m_finestra->parentWidget());
            // With another sub-window active, focus on the main window is not yet a return.
            if (!sotto || !sotto->mdiArea() || sotto->mdiArea()->activeSubWindow() == sotto)
                tornata();
        } else if (registrata(cima)) {
            m_altraFinestra = true;
        }
    });
    // The sub-window must already be the parent here, or this signal stays unconnected.
    if (auto *sotto = qobject_cast<QMdiSubWindow *>(m_finestra->parentWidget()))
        if (QMdiArea *area = sotto->mdiArea())
            connect(area, &QMdiArea::subWindowActivated, this, [this, sotto](QMdiSubWindow *a) {
                if (!a)
                    return;
                if (a == sotto)
                    tornata();
                else if (registrata(a->widget()))
                    m_altraFinestra = true;
            });
}

void RitornoFinestra::tornata()
{
    if (!m_altraFinestra)
        return;
    // Cleared first: focus changes during the callback then find nothing to restart.
    m_altraFinestra = false;
    m_ricomincia();
}
