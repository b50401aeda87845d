#pragma once

#include <QString>

class QGridLayout;
class QLineEdit;
class QScrollArea;
class QTableView;
class QWidget;

// Widths that follow what a box or a column has to show, measured in the widget's own font, so
// that the longest expected text shows whole at any font size.
namespace Misure {

// The width of `campione` written in `w`'s font.
int larghezzaTesto(const QWidget *w, const QString &campione);

// Makes `casella` at least wide enough to show `campione` whole (frame and margins included),
// e.g. a fiscal code's 16 characters as "WWWWWWWWWWWWWWWW".
void adattaCasella(QLineEdit *casella, const QString &campione);
// The width `casella` needs to show `campione` whole (frame and margins included).
int larghezzaCasella(const QLineEdit *casella, const QString &campione);

// Sizes `casella`, placed in `griglia`, by `campione` alone: its column is made at least that
// wide, and the box asks for no more (rather than the usual room for some twenty characters),
// taking the column's width. For the boxes of a wide table of fields.
void compattaInGriglia(QGridLayout *griglia, QLineEdit *casella, const QString &campione);

// A fiscal code's box: its 16 characters show whole.
void adattaCodiceFiscale(QLineEdit *casella);

// The width column `colonna` of `griglia` needs for its heading and for `campione`, the longest
// text the column is expected to hold.
int larghezzaColonna(const QTableView *griglia, int colonna, const QString &campione = {});
// Gives column `colonna` of `griglia` that width.
void adattaColonna(QTableView *griglia, int colonna, const QString &campione = {});
// The width a column headed `intestazione` needs for its heading and for `campione`, before
// the grid has a model that names it (a list whose first search has not run yet).
int larghezzaColonna(const QTableView *griglia, const QString &intestazione,
                     const QString &campione);

// Widens every shown column of `griglia` that is narrower than its heading, so that no heading
// is cut; a column already wider keeps its width.
void intestazioniIntere(QTableView *griglia);
// Keeps every heading of `griglia` whole from now on: now, whenever its model is reset or its
// headings change.
void mantieniIntestazioniIntere(QTableView *griglia);
// The width `griglia` needs to show all its shown columns side by side: their widths, its row
// headings, its frame and the room of its vertical scroll bar.
int larghezzaColonneGriglia(const QTableView *griglia);

// A page of fields that scrolls when the window is lower than the page needs (a small screen):
// it asks for the page's whole size, scroll bar included, and lets the window make it lower;
// its width never shrinks below what the fields need.
QScrollArea *scorrevole(QWidget *pagina, QWidget *padre = nullptr);

// Keeps the place of `w` in its layout while it is hidden (a progress bar shown only while a
// run goes on, a panel shown on request), so that the rest of the window does not move when it
// appears or goes.
void riservaSpazio(QWidget *w);

} // namespace Misure
