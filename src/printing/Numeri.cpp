/*
 * Reads the numbers kept as text in the print record, trimming blanks first; numero turns a
 * missing value into 0.
 */
#include "printing/Numeri.h"

#include "foundation/Formato.h"

namespace Stampa {

std::optional<double> numeroOpzionale(const QString &testo)
{
    const QString t = senzaSpazi(testo);
    if (t.isEmpty())
        return std::nullopt;
    return Formato::leggiNumero(t);
}

double numero(const QString &testo)
{
    return numeroOpzionale(testo).value_or(0.0);
}

QString senzaSpazi(const QString &testo)
{
    // The text kept runs from a up to b, b excluded: "  12 " gives 2 and 4. A text of blanks ends
    // with a equal to b, hence empty.
    qsizetype a = 0, b = testo.size();
    while (a < b && testo.at(a) == QLatin1Char(' '))
        ++a;
    while (b > a && testo.at(b - 1) == QLatin1Char(' '))
        --b;
    return testo.mid(a, b - a);
}

} // namespace Stampa
