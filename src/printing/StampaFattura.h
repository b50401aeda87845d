#pragma once

#include "printing/DocumentoStampa.h"
#include "printing/ImpostazioniStampa.h"

#include <QStringList>

namespace Stampa {

// Whether an invoice prints the line " PRODOTTO DI ORIGINE ITALIANA" under its rows: a document
// that sells a product does; a service invoice (the milling) leaves an empty row in its place.
enum class Origine { Stampata, Omessa };

// The invoice on one 78-column page, control lines included (normal pitch first, end of page
// last): sender block (or the room of pre-printed paper), addressee, number and date, twelve
// item rows, the line of origin, the VAT summary groups 1 and 2 beside the notes, and the
// totals.
QStringList LayoutFattura(const DocumentoStampa &doc, bool intestazione,
                          Origine origine = Origine::Stampata);

// Prints an invoice (milling, pomace, olive and oil purchase, oil sale, miscellaneous): sets
// the kind "FATTURA", with `ricalcola` computes amounts, summary and totals first (capital
// descriptions), applies the notes rule, writes the print file and sends it, or hands the
// document over when the job's print way is "GRAFICA". `riservato` is not used. False when
// the document was refused or the print could not go out; the user has been told.
bool StampaFattura(DocumentoStampa &doc, bool riservato, bool ricalcola, bool prezziIvaInclusa,
                   const ImpostazioniStampa &impostazioni, Origine origine = Origine::Stampata);

} // namespace Stampa
