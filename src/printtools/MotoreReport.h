#pragma once

#include "printtools/DatiReport.h"
#include "printtools/ModelloLayout.h"

#include <QFont>
#include <QImage>
#include <QLineF>
#include <QRectF>
#include <QSizeF>
#include <QString>
#include <vector>

// Preparation of a report: the layout's bands laid out over the data, page by page, into
// positioned items (millimetres from the top left corner of the paper). Printing, preview and
// PDF all draw these same items, so what a test reads in a PDF is what the printer gets.
namespace printtools {

struct ElementoPagina
{
    TipoOggetto tipo = TipoOggetto::Testo;
    QRectF rett;   // the box on the page; a line runs from its top left to its bottom right
    QString testo; // the text or coded value, fields and page numbers filled in
    Carattere carattere;
    AllineamentoOrizzontale allineamento = AllineamentoOrizzontale::Sinistra;
    AllineamentoVerticale allineamentoVerticale = AllineamentoVerticale::Centro;
    bool aCapo = false;
    QString bordi;
    double spessore = 0.2;
    QColor sfondo;
    QImage immagine;
};

struct PaginaPreparata
{
    std::vector<ElementoPagina> elementi;
    int numero = 1; // within its run (the whole report, or one master row)
    int totale = 1;
};

struct ReportPreparato
{
    QSizeF dimensione; // mm, orientation applied
    bool orizzontale = false;
    std::vector<PaginaPreparata> pagine;
    // The name of its print job in the printer's queue; "Torchivar" when empty.
    QString nomeLavoro;
};

// Inner room between a text box's frame and its text, in millimetres.
inline constexpr double RientroTestoX = 0.8;
inline constexpr double RientroTestoY = 0.3;

// Lays the layout out over the data. `cartellaImmagini` is the Report folder, the only place
// images are read from. Throws ErrorePreparazione when the layout names a table or field the
// data do not hold, when the master table has no row (nothing to print), or when an image
// cannot be read.
ReportPreparato preparaReport(const Layout &layout, const DatiReport &dati,
                              const QString &cartellaImmagini);

// Height in millimetres that a text needs in a box `larghezza` wide (wrapped when asked).
double altezzaTesto(const QString &testo, const Carattere &carattere, double larghezza, bool aCapo);
// The font of a layout's object; the point size is kept exact (fractions included).
QFont creaFont(const Carattere &carattere);

} // namespace printtools
