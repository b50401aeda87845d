#pragma once

#include <QString>
#include <QVariantList>

// The producer search of the lot desk: what the code box's text lists, as one statement with
// its values bound. The text keeps the search boxes' meaning ("*" any text, "?" any one
// character, letter case aside); "%", "_" and "\" typed by the user match only themselves.
namespace RicercaProduttori {

struct Interrogazione
{
    QString sql;
    QVariantList parametri;
};

// The columns every statement selects, in this order.
enum Colonna { Codice, Cognome, Nome, DataNascita, Citta, CodiceSoggettoSIAN };

// The producers listed for `testo`:
// - "+" then a text: those whose alias begins with that text, by surname, name and alias;
// - a number: the producer of that code;
// - any other text, the empty text too: those whose surname begins with it, by surname and
//   name ("*" lists every producer that has a surname).
Interrogazione perTesto(const QString &testo);
// Every producer by surname and name: the list the arrow keys move on once a name was taken.
Interrogazione tutti();
// The code a text names when it is a number (whole or not, blanks around it ignored).
bool numerico(const QString &testo, double *valore = nullptr);

} // namespace RicercaProduttori
