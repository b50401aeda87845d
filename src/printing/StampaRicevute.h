#pragma once

#include "printing/DocumentoStampa.h"
#include "printing/ImpostazioniStampa.h"

#include <QStringList>

// The receipts on the invoice's frame: the fiscal receipt for milling, the oil sale receipt
// and the oil sale takings document.
//
// `accoda` queues a document for a later graphical print: with the print way "GRAFICA" the
// document is added to the hand-over (the takings document empties it first) once the
// previous hand-over was read, and no tool is started; with any other way it changes nothing.
// Without it, "GRAFICA" hands the document over and starts the document tool.
namespace Stampa {

// The fiscal receipt: the invoice page with the receipt's number and date labels, eight empty
// item rows in place of seven and the origin line, and "TOTALE RICEVUTA".
QStringList LayoutRicevutaFiscale(const DocumentoStampa &doc, bool intestazione);

// The oil sale receipt: the heading of the fiscal receipt, then a four-column table without
// VAT, the first 28 characters of the notes and the total taxable amount.
QStringList LayoutRicevutaVenditaOlio(const DocumentoStampa &doc, bool intestazione);

// The takings document: the oil sale receipt with its own number and date labels.
QStringList LayoutCorrispettivo(const DocumentoStampa &doc, bool intestazione);

// Prints a fiscal receipt: the kind "RICEVUTA"; with `ricalcola` amounts, summary and totals
// first (capital descriptions); the notes rule. False when the document was refused (more
// VAT rates than the summary holds) or did not go out; the user has been told.
bool StampaRicevutaFiscale(DocumentoStampa &doc, bool accoda, bool ricalcola,
                           const ImpostazioniStampa &impostazioni);

// Prints an oil sale receipt, as the fiscal receipt. It shows no VAT summary, so a document
// with more rates than the summary holds still prints: its total covers them all.
bool StampaRicevutaVenditaOlio(DocumentoStampa &doc, bool accoda, bool ricalcola,
                               const ImpostazioniStampa &impostazioni);

// Prints a takings document, as the oil sale receipt, leaving the kind the caller set.
bool StampaCorrispettivo(DocumentoStampa &doc, bool accoda, bool ricalcola,
                         const ImpostazioniStampa &impostazioni);

} // namespace Stampa
