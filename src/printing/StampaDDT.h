#pragma once

#include "printing/DocumentoStampa.h"
#include "printing/ImpostazioniStampa.h"

#include <QStringList>

namespace Stampa {

// The transport document on one 78-column page, control lines included: sender block (or the
// room of pre-printed paper), addressee, number, date and place of delivery, nine item rows
// (quantity, unit, description, as the window wrote them), the notes whole, the transport
// block and the two signatures.
QStringList LayoutDDT(const DocumentoStampa &doc, bool intestazione);

// Prints a transport document (pomace, waste water, oil withdrawal, oil sale, miscellaneous):
// sets the kind "DDT", writes the print file and sends it, or hands the document over when the
// job's print way is "GRAFICA" (the file is written all the same and not sent). No summary, no
// notes rule. `riservato` is not used. False when the print could not go out; the user has
// been told.
bool StampaDDT(DocumentoStampa &doc, bool riservato, const ImpostazioniStampa &impostazioni);

// The olive intake ticket, twice on one sheet: the mill and the producer, the ticket number,
// delivery date, weighing number, kilograms of olives and crate counts, the two signatures.
// Always framed; the kind in the record is not looked at.
QStringList LayoutBollettaCarico(const DocumentoStampa &doc);

// Prints the olive intake ticket, as text only: the job's print way, and the program's, become
// "TESTO" before it is written and stay so afterwards, so a later print that does not load its
// settings again prints as text too. `TipoDoc` is left as it is. False when the print could
// not go out; the user has been told.
bool StampaBollettaCarico(DocumentoStampa &doc, ImpostazioniStampa &impostazioni);

} // namespace Stampa
