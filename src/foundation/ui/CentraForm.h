#pragma once

class QWidget;

namespace FUNZIONI {

// Places `finestra` in the middle of the program's work area, once its layout has given it the
// size it will be shown with (a window never resized by hand takes its size hint, as showing it
// would). A window inside the MDI area is centred within that area; any other window over the
// work area of `principale` (its MDI area when it has one, else the whole window), or over the
// available screen when there is no visible main window. A window always stays within the
// available screen: one larger than the area starts at its top-left corner, so that its title
// and buttons stay in reach. `principale` is the main window; when null, the window that holds
// `finestra`'s parent, or the application's active window. A `principale` that is not a window
// (the content of a sub-window of the work area) stands for the window that holds it.
void CentraForm(QWidget *finestra, QWidget *principale = nullptr);

// The window that asks for a new one (a preview, a print tool's window): the modal window in
// front, else the active window, else the program's main window; nullptr when none is shown.
// A window opened as its child stays in front of it and takes input while it is modal.
QWidget *FinestraRichiedente();

// Twips (1/1440 inch) as pixels of the screen `w` is on.
int TwipInPixel(const QWidget *w, int twip);

} // namespace FUNZIONI
