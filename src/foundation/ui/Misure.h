#pragma once

#include <QString>

class QGridLayout;
class QLineEdit;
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

// Keeps the place of `w` in its layout while it is hidden (a progress bar shown only while a
// run goes on, a panel shown on request), so that the rest of the window does not move when it
// appears or goes.
void riservaSpazio(QWidget *w);

} // namespace Misure
