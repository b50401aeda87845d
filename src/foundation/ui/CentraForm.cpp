#include "foundation/ui/CentraForm.h"

#include <QApplication>
#include <QEvent>
#include <QLayout>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QScreen>
#include <QTimer>
#include <QWidget>
#include <algorithm>
#include <cmath>

namespace {

// Lets the layout settle the size the window will be shown with: its minimum size applies, and
// a window never resized by hand takes its size hint now rather than when it is shown.
void assestaDimensioni(QWidget *finestra, QWidget *daMuovere)
{
    if (QLayout *l = finestra->layout())
        l->activate();
    if (daMuovere != finestra) {
        if (QLayout *l = daMuovere->layout())
            l->activate();
    }
    if (!daMuovere->testAttribute(Qt::WA_Resized)) {
        daMuovere->adjustSize();
        // A window takes the size its layout asks for, not only the two thirds of the screen
        // that a new window is granted: a page that scrolls would otherwise open half empty.
        // The work area bounds it afterwards (entraIn).
        if (daMuovere->isWindow())
            daMuovere->resize(daMuovere->size().expandedTo(daMuovere->sizeHint()));
    }
    const QSize minima = daMuovere->minimumSize();
    if (daMuovere->width() < minima.width() || daMuovere->height() < minima.height())
        daMuovere->resize(daMuovere->size().expandedTo(minima));
}

// `dimensione` placed in the middle of `area`; when it is larger, from the area's top-left.
QPoint alCentro(const QRect &area, const QSize &dimensione)
{
    const int sinistra = area.left() + std::max(0, (area.width() - dimensione.width()) / 2);
    const int alto = area.top() + std::max(0, (area.height() - dimensione.height()) / 2);
    return {sinistra, alto};
}

// The part of the screen where windows may go (the task bar left out).
QRect schermoDisponibile(const QWidget *riferimento)
{
    QScreen *schermo = riferimento ? riferimento->screen() : nullptr;
    if (!schermo)
        schermo = QGuiApplication::primaryScreen();
    return schermo ? schermo->availableGeometry() : QRect();
}

// The program's main window: the visible window that holds the MDI area.
QWidget *finestraConArea()
{
    for (QWidget *w : QApplication::topLevelWidgets())
        if (w->isVisible() && w->findChild<QMdiArea *>())
            return w;
    return nullptr;
}

// A window larger than `area` is made to fit, as far as its layout lets it shrink: what it
// cannot show then scrolls or wraps.
void entraIn(QWidget *daMuovere, const QSize &area, const QSize &cornice)
{
    if (area.isEmpty())
        return;
    const QSize massima = (area - cornice).expandedTo(daMuovere->minimumSize());
    if (daMuovere->width() > massima.width() || daMuovere->height() > massima.height())
        daMuovere->resize(daMuovere->size().boundedTo(massima));
}

// The work area of the main window, in screen coordinates: its MDI area when it has one.
QRect areaDiLavoro(const QWidget *principale)
{
    if (const auto *area = principale->findChild<QMdiArea *>(); area && area->isVisible()) {
        const QWidget *vista = area->viewport();
        return {vista->mapToGlobal(QPoint(0, 0)), vista->size()};
    }
    return principale->geometry();
}

// The window manager's frame around `finestra` (title bar and borders). Known once the window
// is shown, and not always at once: until then the frame of the main window (its title bar; a
// maximised window has no borders) with room for a dialog's borders stands for it, so that a
// window fitted to the work area keeps its title and its buttons on the screen.
QSize corniceDi(const QWidget *finestra, const QWidget *principale)
{
    QSize cornice(0, 0);
    if (finestra->isVisible())
        cornice = finestra->frameGeometry().size() - finestra->size();
    if (cornice.height() <= 0 && principale && principale != finestra && principale->isVisible()) {
        const QSize suo = principale->frameGeometry().size() - principale->size();
        // No frame there either: the platform draws none (a test's offscreen screen).
        constexpr int bordi = 8;
        if (suo.height() > 0)
            cornice = suo + QSize(bordi, bordi);
    }
    return cornice.expandedTo(QSize(0, 0));
}

// Places the window once more when it has been shown: the window manager's frame is known
// only then, and a window may still settle its size while it is shown.
const QString NomeCentraAllaComparsa = QStringLiteral("CentraAllaComparsa");

class CentraAllaComparsa : public QObject
{
public:
    CentraAllaComparsa(QWidget *finestra, QWidget *principale)
        : QObject(finestra)
        , m_principale(principale)
    {
        setObjectName(NomeCentraAllaComparsa);
        finestra->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject *oggetto, QEvent *evento) override
    {
        if (evento->type() == QEvent::Show) {
            oggetto->removeEventFilter(this);
            QPointer<QWidget> finestra = qobject_cast<QWidget *>(oggetto);
            QPointer<QWidget> principale = m_principale;
            QTimer::singleShot(0, finestra, [finestra, principale] {
                if (finestra && finestra->isVisible())
                    FUNZIONI::CentraForm(finestra, principale);
            });
            deleteLater();
        }
        return false;
    }

private:
    QPointer<QWidget> m_principale;
};

} // namespace

namespace FUNZIONI {

QWidget *FinestraRichiedente()
{
    for (QWidget *w :
         {QApplication::activeModalWidget(), QApplication::activeWindow(), finestraConArea()}) {
        if (w && w->isVisible())
            return w->window();
    }
    return nullptr;
}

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
    assestaDimensioni(finestra, daMuovere);
    if (!daMuovere->isVisible() &&
        !daMuovere->findChild<QObject *>(NomeCentraAllaComparsa, Qt::FindDirectChildrenOnly))
        new CentraAllaComparsa(daMuovere, principale);

    if (auto *sotto = qobject_cast<QMdiSubWindow *>(daMuovere); sotto && sotto->mdiArea()) {
        const QRect area = sotto->mdiArea()->viewport()->rect();
        entraIn(daMuovere, area.size(), QSize());
        daMuovere->move(alCentro(area, daMuovere->size()));
        return;
    }
    if (!daMuovere->isWindow()) {
        if (QWidget *padre = daMuovere->parentWidget())
            daMuovere->move(alCentro(padre->rect(), daMuovere->size()));
        return;
    }

    if (!principale) {
        if (daMuovere->parentWidget())
            principale = daMuovere->parentWidget()->window();
        else
            principale = QApplication::activeWindow();
    }
    // A window opened from a sub-window of the work area (the desk, the trade window) is placed
    // over the main window's work area: the sub-window's own geometry is relative to that area,
    // and would put the window in the screen's top-left corner.
    if (principale && !principale->isWindow())
        principale = principale->window();
    if (principale == daMuovere || (principale && !principale->isVisible()))
        principale = nullptr;
    if (!principale)
        principale = finestraConArea();
    if (principale == daMuovere)
        principale = nullptr;
    const QRect schermo = schermoDisponibile(principale ? principale : daMuovere);
    QRect area = principale && principale->isVisible() ? areaDiLavoro(principale) : schermo;
    if (!schermo.isEmpty())
        area = area.intersected(schermo);
    if (area.isEmpty())
        area = schermo;
    const QSize cornice = corniceDi(daMuovere, principale ? principale : finestraConArea());
    // A window opened from another window (not the main one) is centred over it, but its size is
    // bounded by the main window's work area (the screen without one), not by that window: a
    // grid opened from a small dialog keeps the room its columns need.
    QRect limite = area;
    if (principale) {
        QWidget *programma = finestraConArea();
        if (programma != principale) {
            limite = programma && programma != daMuovere ? areaDiLavoro(programma) : schermo;
            if (!schermo.isEmpty())
                limite = limite.intersected(schermo);
            if (limite.isEmpty())
                limite = schermo;
        }
    }
    entraIn(daMuovere, limite.size(), cornice);
    const QSize fuori = daMuovere->size() + cornice;
    const bool entra = fuori.width() <= area.width() && fuori.height() <= area.height();
    QPoint angolo = alCentro(entra ? area : limite, fuori);
    if (!schermo.isEmpty()) {
        angolo.setX(std::clamp(angolo.x(), schermo.left(),
                               std::max(schermo.left(), schermo.right() + 1 - fuori.width())));
        angolo.setY(std::clamp(angolo.y(), schermo.top(),
                               std::max(schermo.top(), schermo.bottom() + 1 - fuori.height())));
    }
    daMuovere->move(angolo);
}

} // namespace FUNZIONI
