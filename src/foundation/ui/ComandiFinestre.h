#pragma once

#include <QString>
#include <QStringList>
#include <functional>

class QPoint;
class QWidget;

// The windows that the menus, the button bar and the status bar open, by window name. Each
// subsystem registers the opener of its windows (from the shell's `RegistraComandiModuli`,
// shell/ui/ComandiModuli.h); a menu item or button whose window has no opener yet stays visible
// and disabled. An opener shows its window the way the program always has (modal, modeless,
// centred) and reads the preset the caller passes in `argomento` (a registry listing's table, an
// archive's document kind...).
namespace ComandiFinestre {

using Apri = std::function<void(QWidget *principale, const QString &argomento)>;

void registra(const QString &finestra, Apri apri);

// How a window made by a factory is shown.
enum class Modo {
    Modale,    // modal over the main window, centred
    NonModale, // a modeless child of the main window, centred
};
// Makes the window. `argomento` is the caller's preset.
using Crea = std::function<QWidget *(QWidget *principale, const QString &argomento)>;
// Registers a window by factory: the shell keeps one instance per window name; a second opening
// while it is open brings the open one forward (and hands it the new `argomento` through its
// `preimposta(QString)` slot, when it has one) instead of making another.
void registraFinestra(const QString &finestra, Crea crea, Modo modo);
// The open instance of `finestra`, if any.
QWidget *aperta(const QString &finestra);
// The names of the open windows in the order they were opened (the registered windows, and
// those an opener of its own marks with segnaAperta).
QStringList aperteInOrdine();
// Records `w`, opened by an opener of its own as `finestra`, among the open windows; it leaves
// the list when it is destroyed.
void segnaAperta(const QString &finestra, QWidget *w);
// Forgets `w` as the open instance of its window: a window closed while its deletion is still
// pending calls it, so that an opening before that deletion makes a new instance instead of
// bringing forward the closed one.
void dimentica(QWidget *w);
void rimuovi(const QString &finestra);
bool disponibile(const QString &finestra);
// The names registered, in alphabetical order.
QStringList registrate();
// Declares a window that works without a season archive open (the installation's settings, the
// base archive's password, the season chooser, About...). Every other window works on the open
// season archive: while none is open it cannot be opened, and its menu items and buttons are
// disabled.
void senzaArchivio(const QString &finestra);
bool richiedeArchivio(const QString &finestra);
// Whether `finestra` can be opened now: registered, and the season archive open when it needs
// one. Menu items and buttons are enabled by it.
bool apribile(const QString &finestra);
// Opens `finestra` under the error guard; false when no opener is registered, when the window
// needs the season archive and none is open (the user is told), or the opener threw (the error
// was shown and logged).
bool apri(const QString &finestra, QWidget *principale, const QString &argomento = {});
// The same, with a window made by a factory placed with its top-left corner at `posizione`
// (screen coordinates) instead of centred.
bool apri(const QString &finestra, QWidget *principale, const QString &argomento,
          const QPoint &posizione);

} // namespace ComandiFinestre
