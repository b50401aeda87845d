#pragma once

#include "printtools/MotoreReport.h"

#include <QString>

class QPainter;
class QPrinter;

// Drawing of prepared pages on a QPainter: the one routine behind the printer, the preview and
// the PDF files of the tests.
namespace printtools {

// Draws one page; the painter's origin is the top left corner of the paper and `pxPerMm` the
// device's resolution in pixels per millimetre.
void disegnaPagina(QPainter &painter, const PaginaPreparata &pagina, double pxPerMm);

// Sets the printer to the report's paper (size, orientation, no margins of its own: the layout
// places everything from the paper's corner).
void impostaStampante(QPrinter &printer, const ReportPreparato &report);

// Prints every page once, first to last, as one job. False (with the reason) when the printer
// cannot be driven.
bool stampaReport(const ReportPreparato &report, QPrinter &printer, QString *errore = nullptr);

// Draws the pages on a printer that is already set and started (the preview's).
void disegnaReport(const ReportPreparato &report, QPrinter &printer);

// The bars of a Code 39 symbol for a text (start and stop characters included), as widths in
// narrow modules, bar first; characters Code 39 cannot carry are left out.
QList<double> barreCode39(const QString &testo);

} // namespace printtools
