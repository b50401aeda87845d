#pragma once

#include <QString>

// The mass balance of a milled lot, one rule for the milling and the lot detail: what the olives
// give is oil, pomace, pits and, for the rest, waste water. Oil, pomace and pits together can
// never weigh more than the olives they come from.
namespace BilancioLotto {

// The waste water in hectolitres: olives less oil, pomace and pits (kilograms), divided by 100
// and rounded to four decimals.
double AcqueReflue(double olive, double olio, double sansa, double nocciolino);

// Whether oil, pomace and pits together weigh more than the olives.
bool Eccede(double olive, double olio, double sansa, double nocciolino);

// The refusal of such figures, naming each of them; empty when they fit in the olives.
QString Eccedenza(double olive, double olio, double sansa, double nocciolino);

} // namespace BilancioLotto
