#pragma once

#include "foundation/Globali.h"

#include <QString>
#include <QStringList>

namespace db {
class Database;
}

// The print settings of each print code, from Stampanti.ini into the print state.
namespace Stampa {

// The settings file of the installation, in the program folder.
inline const QString FileImpostazioni = QStringLiteral("Stampanti.ini");

// Loads the settings of a print code ("CAT0:FATTURA_MOLITURA", or a bare category "CAT3") into
// the print state: printer, print way, font, size, orientation, copies, heading, layout file.
// A key left empty by the document section takes the category's value; one left empty by both
// keeps the state's value. The printer falls back to the program's current printer, the print
// way to "TESTO".
void ImpostaStampa(const QString &codice);
// The same on an explicit state, with the program's current printer given.
void ImpostaStampa(const QString &codice, GLOBALI::StatoLavoro &stato,
                   const QString &stampanteProgramma);

// The copies of raw prints from the season's settings (Parametri.NCOPIEStampa; 0 or empty
// means 1) into CopieStampaDiretta.
void LeggiCopieStampaDiretta(GLOBALI::StatoLavoro &stato = GLOBALI::stato());
int CopieStampaDiretta(db::Database &archivio);

// Writes the default printer into each category section "CAT0" to "CAT4" whose "STAMPANTE"
// names no installed printer (the main window does it at start-up).
void VerificaStampantiCategorie(const QStringList &installate, const QString &predefinita);

} // namespace Stampa
