#pragma once

#include <functional>

class FrmAvvio;
class MDI;
class Messaggi;

// The start of the main program: the wait window, the archive folders from Config.ini, the
// archives a fresh installation needs, the default print layouts, then the login window, which
// hands over to the main window.
namespace AvvioProgramma {

// Runs the start routine and returns the login window shown (owned by the caller until the
// exit removes it), or null when the program cannot start (the reason has been shown).
FrmAvvio *Main(Messaggi &messaggi);

// The archive-folder window as the start's "Scegli cartella..." opens it (it writes Config.ini);
// empty when the window is not registered.
std::function<void()> SceltaCartellaArchivi();

// The main window opened by the last successful login, or null.
MDI *finestraPrincipale();

} // namespace AvvioProgramma
