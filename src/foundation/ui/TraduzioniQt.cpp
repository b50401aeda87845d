/*
 * Forwards to the installer shared with the print tools and returns its translator.
 */
#include "foundation/ui/TraduzioniQt.h"

#include "consegna/LinguaItaliana.h"

namespace TraduzioniQt {

QTranslator *installa()
{
    return LinguaItaliana::installa();
}

} // namespace TraduzioniQt
