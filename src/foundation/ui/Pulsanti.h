#pragma once

#include <QString>
#include <QStringList>

class QComboBox;
class QLineEdit;
class QPushButton;
class QWidget;

// The controls every window builds, made alike: each named for the window's tests and key
// handling (the object name is what they find it by).
namespace Controlli {

// A push button of a window: never the dialog's default button by itself, so Enter in an entry
// box does not press it.
QPushButton *pulsante(QWidget *padre, const char *nome, const QString &testo,
                      const QString &suggerimento = {});

// A line edit. A read-only one takes no focus either, so Tab passes it by.
QLineEdit *casella(QWidget *padre, const QString &nome, bool solaLettura = false);
// A date box "dd/mm/yyyy": the mask shows "__/__/____" while empty, and the box is wide enough
// for a whole date.
QLineEdit *casellaData(QWidget *padre, const QString &nome);
// A number box: right-aligned, a typed point becomes the decimal comma.
QLineEdit *casellaNumero(QWidget *padre, const QString &nome, bool solaLettura = false);
// A point typed in `casella` becomes the decimal comma as the text is edited, the cursor kept
// (for a window that does not install the keyboard conventions).
void virgolaDecimale(QLineEdit *casella);

// A drop-down list offering `voci`. An editable one keeps what is typed in its box without
// adding it to the list.
QComboBox *elenco(QWidget *padre, const QString &nome, const QStringList &voci = {},
                  bool modificabile = false);

// A "SI"/"NO" list showing `proposto`.
QComboBox *siNo(QWidget *padre, const QString &nome, const QString &proposto,
                bool modificabile = false);

} // namespace Controlli
