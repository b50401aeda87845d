#pragma once

class QTranslator;

// Qt's own dialogs (the buttons of a message box, the file, print and page set-up dialogs)
// speak Italian: the toolkit's Italian translations, from the distribution's Qt translations
// package, installed on the application, with the texts they lack (see LinguaItaliana, shared
// with the print tools).
namespace TraduzioniQt {

// Installs the translations on the running application and makes the program use Qt's own
// dialogs. The translator, owned by the application, or null when the translations are not
// installed (the dialogs then stay in English and the program goes on).
QTranslator *installa();

} // namespace TraduzioniQt
