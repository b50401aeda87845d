#pragma once

#include <QString>
#include <QStringList>

#include <functional>
#include <initializer_list>
#include <span>
#include <utility>

class QComboBox;
class QGridLayout;
class QLineEdit;
class QPushButton;
class QTableWidget;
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

// A read-only list with the headings `colonne`, one whole row selected at a time, without row
// numbers; each column at least as wide as its heading, the last one filling the list.
QTableWidget *tabella(QWidget *padre, const QString &nome, const QStringList &colonne);

// A "SI"/"NO" list showing `proposto`.
QComboBox *siNo(QWidget *padre, const QString &nome, const QString &proposto,
                bool modificabile = false);

// Places labelled fields `perRiga` to a row of `griglia` from row `primaRiga` and column
// `primaColonna`: label, field, label, field.
void coppie(QGridLayout *griglia, std::span<const std::pair<const char *, QWidget *>> campi,
            int primaRiga = 0, int perRiga = 2, int primaColonna = 0);

// A column of a document's lines: its heading, the name its boxes take before the line's
// number, and the boxes, one a line.
struct Colonna
{
    const char *titolo;
    QString nome;
    std::span<QLineEdit *> caselle;
};
// The lines of a document in `griglia`: the headings in row 0, then a row of boxes a line, the
// boxes numbered from `primo` and made by `crea` (given each box's name).
void righe(QGridLayout *griglia, std::initializer_list<Colonna> colonne, int primo,
           const std::function<QLineEdit *(const QString &nome)> &crea);

// Sets the Tab order of `ordine`, each widget after the one before it, and gives the first the
// focus the window opens with; a window whose base made its buttons first puts them after its
// boxes this way.
void ordineTab(std::initializer_list<QWidget *> ordine);

} // namespace Controlli
