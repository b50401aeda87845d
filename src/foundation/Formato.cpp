#include "foundation/Formato.h"

#include "foundation/Ambiente.h"

#include <QRegularExpression>
#include <charconv>
#include <cmath>

namespace {

enum class Meta { AlPari, LontanoDaZero };

// Drops leading zeros, keeping at least `minimo` characters.
QString senzaZeriIniziali(const QString &cifre, qsizetype minimo = 1)
{
    qsizetype i = 0;
    while (i < cifre.size() - minimo && cifre[i] == QLatin1Char('0'))
        ++i;
    return cifre.mid(i);
}

// |v| rounded to `decimali` decimals, as the integer N of N * 10^-decimali written in decimal
// digits (no leading zeros, "0" for zero). The rounding looks at the 15 significant digits of
// v, which is the decimal value a user typed and sees: 0,125 and 1,005 are exact halves here,
// although their binary values lie a little below or above.
QString scalato(double v, int decimali, Meta meta)
{
    v = std::fabs(v);
    if (v == 0.0 || !std::isfinite(v))
        return QStringLiteral("0");

    char buf[40];
    const auto res = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::scientific, 14);
    const std::string testo(buf, res.ptr);
    const auto e = testo.find('e');
    std::string cifre = testo.substr(0, 1) + testo.substr(2, e - 2); // 15 digits
    const int esponente = std::stoi(testo.substr(e + 1));

    // Digit i has weight 10^(esponente - i); the last digit kept has weight 10^-decimali.
    const int tenute = esponente + decimali + 1;
    if (tenute < 0)
        return QStringLiteral("0");
    if (tenute >= static_cast<int>(cifre.size()))
        return QString::fromStdString(cifre + std::string(tenute - cifre.size(), '0'));

    const std::string resto = cifre.substr(tenute);
    std::string n = cifre.substr(0, tenute);
    const std::string metaEsatta = "5" + std::string(resto.size() - 1, '0');
    bool suPiu = false;
    if (resto > metaEsatta) {
        suPiu = true;
    } else if (resto == metaEsatta) {
        const int ultima = n.empty() ? 0 : n.back() - '0';
        suPiu = meta == Meta::LontanoDaZero || (ultima % 2) == 1;
    }
    if (n.empty())
        n = "0";
    if (suPiu) {
        int i = static_cast<int>(n.size()) - 1;
        while (i >= 0 && n[i] == '9') {
            n[i] = '0';
            --i;
        }
        if (i < 0)
            n.insert(n.begin(), '1');
        else
            ++n[i];
    }
    return senzaZeriIniziali(QString::fromStdString(n));
}

// The rounded value as integer digits and decimal digits.
struct Parti
{
    QString intera;
    QString decimali;
    bool zero = true;
};

Parti parti(double v, int decimali, Meta meta)
{
    QString n = scalato(v, decimali, meta);
    Parti p;
    p.zero = n == QLatin1String("0");
    if (n.size() < decimali + 1)
        n = QString(decimali + 1 - n.size(), QLatin1Char('0')) + n;
    p.intera = n.left(n.size() - decimali);
    p.decimali = n.right(decimali);
    return p;
}

double componi(double v, const Parti &p)
{
    if (p.zero)
        return 0.0;
    QString t = p.intera;
    if (!p.decimali.isEmpty())
        t += QLatin1Char('.') + p.decimali;
    const double r = t.toDouble();
    return v < 0 ? -r : r;
}

} // namespace

namespace Formato {

double arrotonda(double v, int decimali)
{
    if (!std::isfinite(v))
        return v;
    // A whole number has nothing to round (the common case of kilograms and counts); adding 0
    // turns a negative zero into zero, as the rounding below does.
    if (v == std::trunc(v) && std::fabs(v) < 1e15)
        return v + 0.0;
    return componi(v, parti(v, std::max(decimali, 0), Meta::AlPari));
}

double arrotondaComeFormato(double v, int decimali)
{
    if (!std::isfinite(v))
        return v;
    // A whole number has nothing to round (the common case of kilograms and counts); adding 0
    // turns a negative zero into zero, as the rounding below does.
    if (v == std::trunc(v) && std::fabs(v) < 1e15)
        return v + 0.0;
    return componi(v, parti(v, std::max(decimali, 0), Meta::LontanoDaZero));
}

QString numero(double v, const QString &maschera)
{
    // The mask's placeholders run from the first to the last of "#0.,"; anything around them
    // is literal text kept as it stands.
    static const QRegularExpression nucleo(QStringLiteral("[#0.,]+"));
    const auto m = nucleo.match(maschera);
    if (!m.hasMatch())
        return maschera;
    const QString prima = maschera.left(m.capturedStart());
    const QString dopo = maschera.mid(m.capturedEnd());
    const QString core = m.captured();

    const qsizetype punto = core.indexOf(QLatin1Char('.'));
    const QString parteIntera = punto < 0 ? core : core.left(punto);
    const QString parteDecimale = punto < 0 ? QString() : core.mid(punto + 1);
    const bool raggruppa = parteIntera.contains(QLatin1Char(','));
    const int minimoInteri = static_cast<int>(parteIntera.count(QLatin1Char('0')));
    const int minimoDecimali = static_cast<int>(parteDecimale.count(QLatin1Char('0')));
    const int massimoDecimali =
        minimoDecimali + static_cast<int>(parteDecimale.count(QLatin1Char('#')));

    if (!std::isfinite(v))
        return prima + QString::number(v) + dopo;

    Parti p = parti(v, massimoDecimali, Meta::LontanoDaZero);
    QString decimali = p.decimali;
    while (decimali.size() > minimoDecimali && decimali.endsWith(QLatin1Char('0')))
        decimali.chop(1);
    QString intera = p.intera;
    intera = senzaZeriIniziali(intera, 0);
    if (intera.size() < minimoInteri)
        intera = QString(minimoInteri - intera.size(), QLatin1Char('0')) + intera;
    if (raggruppa) {
        for (qsizetype i = intera.size() - 3; i > 0; i -= 3)
            intera.insert(i, QLatin1Char('.'));
    }

    QString out = intera;
    if (!decimali.isEmpty())
        out += QLatin1Char(',') + decimali;
    // A value that rounds to zero shows no minus sign.
    if (v < 0 && !p.zero)
        out.prepend(QLatin1Char('-'));
    return prima + out + dopo;
}

std::optional<double> leggiNumero(const QString &testo)
{
    const QString t = testo.trimmed();
    if (t.isEmpty())
        return std::nullopt;
    bool ok = false;
    const double v = Ambiente::locale().toDouble(t, &ok);
    if (!ok || !std::isfinite(v))
        return std::nullopt;
    return v;
}

double leggiNumeroIniziale(const QString &testo)
{
    const qsizetype n = testo.size();
    qsizetype i = 0;
    while (i < n && testo.at(i).isSpace())
        ++i;
    QString numero;
    if (i < n && (testo.at(i) == QLatin1Char('-') || testo.at(i) == QLatin1Char('+')))
        numero += testo.at(i++);
    bool punto = false;
    for (; i < n; ++i) {
        const QChar c = testo.at(i);
        if (c >= QLatin1Char('0') && c <= QLatin1Char('9'))
            numero += c;
        else if (c == QLatin1Char('.') && !punto) {
            punto = true;
            numero += c;
        } else
            break;
    }
    // The text is read in the C locale: the point is the decimal point here.
    bool ok = false;
    const double v = numero.toDouble(&ok);
    return ok && v != 0.0 ? v : 0.0;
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

QString data(const QDate &d)
{
    return d.isValid() ? d.toString(QStringLiteral("dd/MM/yyyy")) : QString();
}

QDate leggiData(const QString &testo)
{
    static const QRegularExpression forma(QStringLiteral("^(\\d{1,2})/(\\d{1,2})/(\\d{4})$"));
    const auto m = forma.match(testo.trimmed());
    if (!m.hasMatch())
        return {};
    const QDate d(m.captured(3).toInt(), m.captured(2).toInt(), m.captured(1).toInt());
    return d.isValid() ? d : QDate();
}

} // namespace Formato
