#pragma once

#include <QList>
#include <QString>
#include <QStringList>

class QAbstractItemModel;
class QPrinter;
class QPrintPreviewDialog;
class QTextDocument;
class QWidget;

// The one print of a window's grid: the rows as the grid shows them, under a page header that
// repeats on every page, with the column titles and, when given, a totals line. Pages have
// margins of 600 twips on every side; the preview opens maximised at a zoom of 95 %, and the
// user prints from it.
namespace StampaGrigliaVista {

struct Griglia
{
    QString intestazione; // the page header
    QStringList titoli;
    QList<QStringList> righe;
    QStringList totali; // empty: no totals line
};

// The page margin in millimetres (600 twips).
constexpr double MargineMm = 600.0 / 1440.0 * 25.4;
// The preview's zoom factor.
constexpr double ZoomAnteprima = 0.95;

// The grid of a model: its horizontal headers as titles and the display text of its cells.
Griglia DaModello(const QAbstractItemModel &modello, const QString &intestazione,
                  const QStringList &totali = {});

// The printed page as rich text: one table whose header rows (the page header and the column
// titles) repeat on every page. Texts are escaped.
QString Html(const Griglia &griglia);

// Lays the printer's page out: A4 and the margins.
void ImpostaPagina(QPrinter &stampante);

// Prints the grid on `stampante` (a real printer or a PDF file).
void Stampa(QPrinter &stampante, const Griglia &griglia);

// Shows the print preview of the grid over `genitore` and waits until the user closes it.
void Anteprima(QWidget *genitore, const Griglia &griglia);

} // namespace StampaGrigliaVista
