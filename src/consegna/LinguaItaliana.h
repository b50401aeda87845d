#pragma once

class QTranslator;

// Qt's own dialogs in Italian, for the main program and the print tools alike: the file, print,
// page set-up, colour and input dialogs and the standard buttons of message boxes.
namespace LinguaItaliana {

// Makes Italian (Italy) the application's default locale and installs on the running
// application Qt's Italian translations ("qtbase_it" from Qt's
// translations folder, the distribution's package qt6-translations-l10n) and, in front of them,
// the few texts they lack (the file dialog's "Computer", its "Folder" and file types). Makes
// the program use Qt's own dialogs rather than the desktop's, which follow the desktop's
// language and not the program's. Returns the translator of Qt's translations, owned by the
// application, or null when they are not installed: the dialogs then stay in English, with a
// warning on the console, and the program goes on.
QTranslator *installa();

} // namespace LinguaItaliana
