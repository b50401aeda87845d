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

QString testoNumero(double valore)
{
    QString t = QString::number(valore, 'g', 15);
    if (t.contains(QLatin1Char('e'))) // far beyond any amount; keep it readable all the same
        t = QString::number(valore, 'f', 6);
    if (t.contains(QLatin1Char('.'))) {
        while (t.endsWith(QLatin1Char('0')))
            t.chop(1);
        if (t.endsWith(QLatin1Char('.')))
            t.chop(1);
    }
    t.replace(QLatin1Char('.'), QLatin1Char(','));
    if (t == QLatin1String("-0"))
        t = QStringLiteral("0");
    return t;
}

QString senzaSpazi(const QString &testo)
{
    qsizetype a = 0, b = testo.size();
    while (a < b && testo.at(a) == QLatin1Char(' '))
        ++a;
    while (b > a && testo.at(b - 1) == QLatin1Char(' '))
        --b;
    return testo.mid(a, b - a);
}

} // namespace Stampa
