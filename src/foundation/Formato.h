#pragma once

#include <QDate>
#include <QString>
#include <QVariant>
#include <optional>

// The one formatting and rounding helper: numbers and dates as the program shows them
// (Italian separators, "dd/mm/yyyy"), and the two roundings the program uses.
//
// Rounding works on the decimal value of a double (its 15 significant digits), not on its
// binary expansion, so 0,125 and 1,005 are the exact halves a user sees.
namespace Formato {

// Rounds as a number: an exact half goes to the even digit (0,125 -> 0,12; 0,375 -> 0,38).
double arrotonda(double v, int decimali);

// Rounds as formatting does: an exact half goes away from zero (0,125 -> 0,13). This is the
// value of numero(v, mask with `decimali` decimals) read back as a number.
double arrotondaComeFormato(double v, int decimali);

// Formats with a number mask: "#" optional digit, "0" required digit, "," thousands grouping
// (anywhere in the integer part), "." decimal point. Output uses Italian separators ("." for
// thousands, "," for decimals); halves are rounded away from zero. "###,###,##0.00" gives
// "1.234,50"; "##0.000" gives "12,346"; "0" gives a whole number. A value that rounds to zero
// is shown without a minus sign.
QString numero(double v, const QString &maschera);

// The digits of a finite v rounded as numero rounds (halves away from zero) to `decimali`
// decimals, without separators: the integer part (at least "0", "-" before it when the rounded
// value is not zero), then exactly `decimali` digits. 2,5 with 3 decimals gives "2500";
// -0,0004 gives "0000". The mask-free path of the fixed-width file fields, run per field.
QString cifreFisse(double v, int decimali);

// The one reading of a number typed in a box (and of a number kept as text). Leading and
// trailing blanks are ignored; an optional sign, then digits with at most one decimal
// separator, which may be the comma or the point:
// - with a comma, the comma is the decimal separator and points may only group thousands:
//   "1.234,5" and "1234,5" are 1234,5;
// - without a comma, points that group the digits in threes after a first group of one to three
//   digits (not starting with 0) are thousands separators, as the program writes whole numbers:
//   "1.234" is 1234 and "1.234.567" is 1234567; any other single point is the decimal point:
//   "1250.5", "12.50" and "0.125" are 1250,5, 12,5 and 0,125.
// Anything else (letters, blanks inside, an exponent, a second decimal separator, points that
// group badly beside a comma) is no number: nullopt, as for the empty text.
std::optional<double> leggiNumero(const QString &testo);

// What a box's number must be, for leggiCasella.
struct RegolaNumero
{
    bool obbligatorio = true; // an empty box is refused (else it reads as nothing, accepted)
    bool intero = false;      // a fraction is refused (never rounded behind the user's back)
    QString unita;            // what whole units the box holds ("chili"), for the message
    std::optional<double> minimo;
    std::optional<double> massimo;
};

// Why a box's text was refused, or Nessuno.
enum class ErroreNumero { Nessuno, Vuoto, NonNumero, Decimali, SottoMinimo, SopraMassimo };

struct LetturaCasella
{
    std::optional<double> valore; // the number read; nothing for an empty box or a refusal
    ErroreNumero errore = ErroreNumero::Nessuno;
    QString messaggio; // the refusal as the user reads it, naming the box; empty when accepted
    bool ok() const { return errore == ErroreNumero::Nessuno; }
};

// Reads the text of the box the user knows as `casella` (its label) by leggiNumero's rule and
// checks it against `regola`. A refusal carries one Italian sentence naming the box and saying
// what to type; an optional empty box is accepted with no value.
LetturaCasella leggiCasella(const QString &testo, const QString &casella,
                            const RegolaNumero &regola = {});

// The leading number of a text: after leading blanks, an optional sign, then digits with at most
// one decimal point, up to the first character that cannot continue it. The decimal comma ends
// it, so "12,5" reads 12 and "1.500" reads 1,5; "3 copie" reads 3; a text that does not begin
// with a number (the empty text included) reads 0.
double leggiNumeroIniziale(const QString &testo);

// A number in its plain form, as totals and documents write it: decimal comma, no thousands
// separator, no trailing zeros (20 gives "20", 8.8 gives "8,8", 1234.5 gives "1234,5"), at
// most 15 significant digits; minus zero is "0".
QString testoNumero(double valore);

// "dd/MM/yyyy"; empty text for an invalid date.
QString data(const QDate &d);
// The same written at the end of `testo`, with no text of its own made: a batch writes one date
// per lot into a line.
void aggiungiData(QString &testo, const QDate &d);
// The day of a text as the archive stores dates ("yyyy-mm-dd", perhaps followed by a time): its
// first ten characters read as an ISO date, the usual shape by hand; invalid when they are none.
QDate giornoIso(QStringView testo);
// The same of a text in UTF-8, as the archive hands it over.
QDate giornoIso(QByteArrayView utf8);
// The day of a stored value: a date (or date and time) as it is, a text as giornoIso reads it;
// invalid for Null.
QDate giorno(const QVariant &valore);

// Reads "dd/mm/yyyy" (day and month may have one digit, the year has four); an invalid QDate
// when the text is not a real calendar date.
QDate leggiData(const QString &testo);

} // namespace Formato
