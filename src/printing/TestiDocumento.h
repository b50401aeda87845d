#pragma once

#include "printing/DocumentoStampa.h"

#include <QString>

// Texts the documents compose from their parts, and a description fitted to the rows of the
// invoices' text layouts.
namespace Stampa {

// What follows `prima` in a composed text: `seguito` trimmed, less its first word when `prima`
// ends with that word (letter case aside), so that "PER MOLITURA OLIVE" followed by the kind
// "OLIVE NORMALI" reads "... OLIVE NORMALI", not "... OLIVE OLIVE NORMALI".
QString SeguitoSenzaRipetere(const QString &prima, const QString &seguito);

// The room of a row's description in the invoices' text layouts (columns 12 to 45).
inline constexpr int LarghezzaDescrizione = 34;

// The cold-process indication of an oil as every document prints it: cold milling "OLIO
// OTTENUTO CON MOLITURA A FREDDO", first cold pressing "OLIO OTTENUTO CON PRIMA SPREMITURA A
// FREDDO", nothing for neither.
QString IndicazioneFreddo(bool molituraFreddo, bool primaSpremitura);

// Writes `testo` whole into the description rows from `riga` on, broken between words at
// LarghezzaDescrizione, and returns the row after the last one written (`riga` itself for an
// empty text). Rows past RigheDocumentoStampa are not written.
int DescrizioneSuRighe(DocumentoStampa &doc, int riga, const QString &testo);

} // namespace Stampa
