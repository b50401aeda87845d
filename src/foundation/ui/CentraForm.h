#pragma once

class QWidget;

namespace FUNZIONI {

// Places `finestra` in the middle of the main window's work area, as the program always has:
// the main window's height less 1050 twips (its menus, button bar and status bar) and its
// width less 350 twips, halved. A window inside the MDI area is placed within that area; any
// other window relative to the main window. `principale` is the main window; when null, the
// window that holds `finestra`'s parent, or the application's active window.
void CentraForm(QWidget *finestra, QWidget *principale = nullptr);

// Twips (1/1440 inch) as pixels of the screen `w` is on.
int TwipInPixel(const QWidget *w, int twip);

} // namespace FUNZIONI
