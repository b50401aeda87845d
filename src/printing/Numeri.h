#pragma once

#include <QString>
#include <optional>

// Reading and writing the numbers that the print record holds as text, with the Italian
// regional rules ("1.234,56").
namespace Stampa {

// The number a text holds, or nullopt when it holds none (the empty text included).
std::optional<double> numeroOpzionale(const QString &testo);
// The number a text holds; empty or not a number reads as 0.
double numero(const QString &testo);
// The text with its leading and trailing blanks removed (blanks only).
QString senzaSpazi(const QString &testo);

} // namespace Stampa
