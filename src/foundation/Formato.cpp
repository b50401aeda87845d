#include "foundation/Formato.h"

#include "foundation/Ambiente.h"

#include <QHash>
#include <QRegularExpression>
#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>

namespace {

enum class Meta { AlPari, LontanoDaZero };

// |v| rounded to `decimali` decimals, as the integer N of N * 10^-decimali written in decimal
// digits (possibly with leading zeros; empty for zero). The rounding looks at the 15 significant
// digits of v, which is the decimal value a user typed and sees: 0,125 and 1,005 are exact halves
// here, although their binary values lie a little below or above.
std::string cifreScalate(double v, int decimali, Meta meta)
{
    v = std::fabs(v);
    if (v == 0.0 || !std::isfinite(v))
        return {};

    char buf[40];
    const auto res = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::scientific, 14);
    // buf holds "d.dddddddddddddde[+-]x": 15 significant digits, then the exponent.
    char *e = std::find(buf, res.ptr, 'e');
    std::string cifre;
    cifre.reserve(40);
    cifre.push_back(buf[0]);
    cifre.append(buf + 2, e);
    int esponente = 0;
    std::from_chars(e + 1 + (e[1] == '+' ? 1 : 0), res.ptr, esponente);

    // Digit i has weight 10^(esponente - i); the last digit kept has weight 10^-decimali.
    const int tenute = esponente + decimali + 1;
    if (tenute < 0)
        return {};
    if (tenute >= static_cast<int>(cifre.size())) {
        cifre.append(static_cast<size_t>(tenute) - cifre.size(), '0');
        return cifre;
    }

    // Compare the dropped digits with an exact half ("5000...").
    const char *resto = cifre.data() + tenute;
    const size_t lunghezzaResto = cifre.size() - static_cast<size_t>(tenute);
    int confronto = resto[0] < '5' ? -1 : (resto[0] > '5' ? 1 : 0);
    for (size_t i = 1; confronto == 0 && i < lunghezzaResto; ++i)
        if (resto[i] != '0')
            confronto = 1;
    cifre.resize(static_cast<size_t>(tenute));
    bool suPiu = confronto > 0;
    if (confronto == 0) {
        const int ultima = cifre.empty() ? 0 : cifre.back() - '0';
        suPiu = meta == Meta::LontanoDaZero || (ultima % 2) == 1;
    }
    if (suPiu) {
        int i = static_cast<int>(cifre.size()) - 1;
        while (i >= 0 && cifre[static_cast<size_t>(i)] == '9') {
            cifre[static_cast<size_t>(i)] = '0';
            --i;
        }
        if (i < 0)
            cifre.insert(cifre.begin(), '1');
        else
            ++cifre[static_cast<size_t>(i)];
    }
    return cifre;
}

// v rounded to `decimali` decimals as a double: the nearest double to the rounded decimal value,
// the same number reading its text would give. When N fits a double's 53 bits, N / 10^decimali
// is that number, since a correctly rounded division of two exact values is the nearest double
// to their quotient; larger values go through the text.
double arrotondato(double v, int decimali, Meta meta)
{
    static constexpr double potenze[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                         1e8,  1e9,  1e10, 1e11, 1e12, 1e13, 1e14, 1e15,
                                         1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};
    if (decimali <= 22) {
        // Away from a half, the digits need not be written: |v| scaled by 10^decimali is then
        // on the same side of the half as its 15 significant digits scaled (they differ by at
        // most 10^-14 of it, the product's own error is far below that), so the nearest whole
        // number is the same one, and the result is the same division as below.
        const double scalato = std::fabs(v) * potenze[decimali];
        if (scalato < 1e14) {
            const double intero = std::floor(scalato);
            const double frazione = scalato - intero;
            if (std::fabs(frazione - 0.5) > scalato * 2e-14) {
                const double n = frazione > 0.5 ? intero + 1 : intero;
                if (n == 0)
                    return 0.0;
                const double r = n / potenze[decimali];
                return v < 0 ? -r : r;
            }
        }
    }
    const std::string n = cifreScalate(v, decimali, meta);
    const size_t primo = n.find_first_not_of('0');
    if (primo == std::string::npos)
        return 0.0;
    double r;
    const size_t lunghezza = n.size() - primo;
    if (lunghezza <= 15 && decimali <= 22) {
        std::uint64_t intero = 0;
        std::from_chars(n.data() + primo, n.data() + n.size(), intero);
        r = static_cast<double>(intero) / potenze[decimali];
    } else {
        std::string testo = n.substr(primo);
        if (decimali > 0) {
            if (testo.size() <= static_cast<size_t>(decimali))
                testo.insert(0, static_cast<size_t>(decimali) + 1 - testo.size(), '0');
            testo.insert(testo.size() - static_cast<size_t>(decimali), 1, '.');
        }
        std::from_chars(testo.data(), testo.data() + testo.size(), r);
    }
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
    return arrotondato(v, std::max(decimali, 0), Meta::AlPari);
}

double arrotondaComeFormato(double v, int decimali)
{
    if (!std::isfinite(v))
        return v;
    // A whole number has nothing to round (the common case of kilograms and counts); adding 0
    // turns a negative zero into zero, as the rounding below does.
    if (v == std::trunc(v) && std::fabs(v) < 1e15)
        return v + 0.0;
    return arrotondato(v, std::max(decimali, 0), Meta::LontanoDaZero);
}

namespace {

// A mask as numero reads it: the literal text around its placeholders, grouping, and the
// least and most digits it shows.
struct MascheraLetta
{
    bool valida = false;
    QString prima;
    QString dopo;
    bool raggruppa = false;
    int minimoInteri = 0;
    int minimoDecimali = 0;
    int massimoDecimali = 0;
};

MascheraLetta leggiMaschera(const QString &maschera)
{
    // The mask's placeholders run from the first to the last of "#0.,"; anything around them
    // is literal text kept as it stands.
    static const QRegularExpression nucleo(QStringLiteral("[#0.,]+"));
    MascheraLetta l;
    const auto m = nucleo.match(maschera);
    if (!m.hasMatch())
        return l;
    l.valida = true;
    l.prima = maschera.left(m.capturedStart());
    l.dopo = maschera.mid(m.capturedEnd());
    const QString core = m.captured();
    const qsizetype punto = core.indexOf(QLatin1Char('.'));
    const QString parteIntera = punto < 0 ? core : core.left(punto);
    const QString parteDecimale = punto < 0 ? QString() : core.mid(punto + 1);
    l.raggruppa = parteIntera.contains(QLatin1Char(','));
    l.minimoInteri = static_cast<int>(parteIntera.count(QLatin1Char('0')));
    l.minimoDecimali = static_cast<int>(parteDecimale.count(QLatin1Char('0')));
    l.massimoDecimali = l.minimoDecimali + static_cast<int>(parteDecimale.count(QLatin1Char('#')));
    return l;
}

// Masks come from a handful of layouts and are read once each: a listing formats hundreds of
// thousands of values with the same few masks.
MascheraLetta mascheraLetta(const QString &maschera)
{
    thread_local QHash<QString, MascheraLetta> lette;
    auto it = lette.constFind(maschera);
    if (it != lette.constEnd())
        return *it;
    if (lette.size() >= 64)
        lette.clear();
    return *lette.insert(maschera, leggiMaschera(maschera));
}

} // namespace

QString numero(double v, const QString &maschera)
{
    const MascheraLetta l = mascheraLetta(maschera);
    if (!l.valida)
        return maschera;
    const QString &prima = l.prima;
    const QString &dopo = l.dopo;
    const bool raggruppa = l.raggruppa;
    const int minimoInteri = l.minimoInteri;
    const int minimoDecimali = l.minimoDecimali;
    const int massimoDecimali = l.massimoDecimali;

    if (!std::isfinite(v))
        return prima + QString::number(v) + dopo;

    // The digits are laid out in one buffer and turned into text once.
    const std::string scalate = cifreScalate(v, massimoDecimali, Meta::LontanoDaZero);
    const size_t primaCifra = scalate.find_first_not_of('0');
    const bool zero = primaCifra == std::string::npos;
    std::string cifre = zero ? std::string("0") : scalate.substr(primaCifra);
    if (cifre.size() < size_t(massimoDecimali) + 1)
        cifre.insert(0, size_t(massimoDecimali) + 1 - cifre.size(), '0');
    const size_t fineIntera = cifre.size() - size_t(massimoDecimali);
    size_t fineDecimali = cifre.size();
    while (fineDecimali - fineIntera > size_t(minimoDecimali) && cifre[fineDecimali - 1] == '0')
        --fineDecimali;
    size_t inizioIntera = 0;
    while (inizioIntera < fineIntera && cifre[inizioIntera] == '0')
        ++inizioIntera;
    std::string intera = cifre.substr(inizioIntera, fineIntera - inizioIntera);
    if (intera.size() < size_t(minimoInteri))
        intera.insert(0, size_t(minimoInteri) - intera.size(), '0');
    if (raggruppa) {
        for (qsizetype i = qsizetype(intera.size()) - 3; i > 0; i -= 3)
            intera.insert(size_t(i), 1, '.');
    }

    std::string out;
    out.reserve(intera.size() + (fineDecimali - fineIntera) + 2);
    // A value that rounds to zero shows no minus sign.
    if (v < 0 && !zero)
        out.push_back('-');
    out += intera;
    if (fineDecimali > fineIntera) {
        out.push_back(',');
        out.append(cifre, fineIntera, fineDecimali - fineIntera);
    }
    const QString testo = QString::fromLatin1(out.data(), qsizetype(out.size()));
    if (prima.isEmpty() && dopo.isEmpty())
        return testo;
    return prima + testo + dopo;
}

QString cifreFisse(double v, int decimali)
{
    decimali = std::max(decimali, 0);
    const std::string n = cifreScalate(v, decimali, Meta::LontanoDaZero);
    size_t primo = n.find_first_not_of('0');
    const bool zero = primo == std::string::npos;
    if (zero)
        primo = n.size();
    const size_t cifre = n.size() - primo;
    const size_t minimo = static_cast<size_t>(decimali) + 1;
    QString out;
    out.reserve(static_cast<qsizetype>(std::max(cifre, minimo)) + 1);
    if (v < 0 && !zero)
        out += QLatin1Char('-');
    for (size_t i = cifre; i < minimo; ++i)
        out += QLatin1Char('0');
    out += QLatin1String(n.data() + primo, static_cast<qsizetype>(cifre));
    return out;
}

namespace {

bool cifra(QChar c)
{
    return c >= QLatin1Char('0') && c <= QLatin1Char('9');
}

bool soloCifre(QStringView t)
{
    for (QChar c : t)
        if (!cifra(c))
            return false;
    return true;
}

// True when `intera` is digits grouped in threes by points after a first group of one to three
// digits that does not start with 0 ("1.234", "12.345.678").
bool migliaiaValide(QStringView intera)
{
    const auto gruppi = intera.split(QLatin1Char('.'));
    if (gruppi.size() < 2)
        return false;
    const QStringView primo = gruppi.front();
    if (primo.isEmpty() || primo.size() > 3 || primo.front() == QLatin1Char('0') ||
        !soloCifre(primo))
        return false;
    for (qsizetype i = 1; i < gruppi.size(); ++i)
        if (gruppi[i].size() != 3 || !soloCifre(gruppi[i]))
            return false;
    return true;
}

// The value of `t` when it is at most 15 digits with at most two decimals after a comma, the
// form testoNumero writes weights and amounts in (a run of applications reads back thousands):
// the whole digits over 1, 10 or 100, which is the double nearest to the decimal number as the
// full reading gives it (both numbers exact in a double, the division correctly rounded).
// Nothing for any other form.
std::optional<double> centesimiLetti(QStringView t)
{
    const qsizetype virgola = t.indexOf(QLatin1Char(','));
    const qsizetype decimali = virgola < 0 ? 0 : t.size() - virgola - 1;
    if (t.size() - (virgola < 0 ? 0 : 1) > 15 || virgola == 0 || decimali > 2 ||
        (virgola > 0 && decimali == 0))
        return std::nullopt;
    qint64 n = 0;
    for (qsizetype i = 0; i < t.size(); ++i) {
        if (i == virgola)
            continue;
        const char16_t c = t[i].unicode();
        if (c < u'0' || c > u'9')
            return std::nullopt;
        n = n * 10 + (c - u'0');
    }
    return double(n) / (decimali == 0 ? 1 : decimali == 1 ? 10 : 100);
}

} // namespace

std::optional<double> leggiNumero(const QString &testo)
{
    QStringView t = QStringView(testo).trimmed();
    QString segno;
    const bool meno = !t.isEmpty() && t.front() == QLatin1Char('-');
    if (!t.isEmpty() && (meno || t.front() == QLatin1Char('+')))
        t = t.mid(1);
    if (t.isEmpty())
        return std::nullopt;
    if (const auto v = centesimiLetti(t))
        return *v == 0.0 ? 0.0 : (meno ? -*v : *v);
    if (meno)
        segno = QStringLiteral("-");

    QStringView intera = t;
    QStringView decimali;
    bool separatore = false;
    const qsizetype virgola = t.indexOf(QLatin1Char(','));
    if (virgola >= 0) {
        intera = t.left(virgola);
        decimali = t.mid(virgola + 1);
        separatore = true;
        if (intera.contains(QLatin1Char('.'))) {
            if (!migliaiaValide(intera))
                return std::nullopt;
        }
    } else if (t.contains(QLatin1Char('.')) && !migliaiaValide(t)) {
        const qsizetype punto = t.indexOf(QLatin1Char('.'));
        intera = t.left(punto);
        decimali = t.mid(punto + 1);
        separatore = true;
    }
    QString cifre = intera.toString();
    cifre.remove(QLatin1Char('.')); // thousands separators, checked above
    if (!soloCifre(cifre) || !soloCifre(decimali) || (cifre.isEmpty() && decimali.isEmpty()))
        return std::nullopt;
    QString numero = segno + (cifre.isEmpty() ? QStringLiteral("0") : cifre);
    if (separatore && !decimali.isEmpty())
        numero += QLatin1Char('.') + decimali.toString();
    bool ok = false;
    const double v = numero.toDouble(&ok); // C locale: the point is the decimal point here
    if (!ok || !std::isfinite(v))
        return std::nullopt;
    return v == 0.0 ? 0.0 : v;
}

LetturaCasella leggiCasella(const QString &testo, const QString &casella,
                            const RegolaNumero &regola)
{
    LetturaCasella l;
    const auto rifiuta = [&](ErroreNumero e, const QString &messaggio) {
        l.valore.reset();
        l.errore = e;
        l.messaggio = messaggio;
        return l;
    };
    if (testo.trimmed().isEmpty()) {
        if (!regola.obbligatorio)
            return l;
        return rifiuta(ErroreNumero::Vuoto,
                       QStringLiteral("Scrivere un numero nel campo \"%1\".").arg(casella));
    }
    l.valore = leggiNumero(testo);
    if (!l.valore)
        return rifiuta(ErroreNumero::NonNumero,
                       (regola.intero ? QStringLiteral("Il campo \"%1\" accetta solo un numero "
                                                       "intero, scritto in cifre: correggere "
                                                       "\"%2\".")
                                      : QStringLiteral("Il campo \"%1\" accetta solo un numero "
                                                       "(cifre, con la virgola o il punto per i "
                                                       "decimali): correggere \"%2\"."))
                           .arg(casella, testo.trimmed()));
    const double v = *l.valore;
    if (regola.intero && v != std::trunc(v)) {
        const QString cosa = regola.unita.isEmpty() ? QStringLiteral("numeri interi")
                                                    : regola.unita + QStringLiteral(" interi");
        return rifiuta(ErroreNumero::Decimali,
                       QStringLiteral("Il campo \"%1\" accetta solo %2, senza decimali: "
                                      "correggere \"%3\".")
                           .arg(casella, cosa, testo.trimmed()));
    }
    const QString maschera =
        regola.intero ? QStringLiteral("###,###,###,##0") : QStringLiteral("###,###,###,##0.####");
    if (regola.minimo && v < *regola.minimo)
        return rifiuta(ErroreNumero::SottoMinimo,
                       QStringLiteral("Il campo \"%1\" non accetta numeri minori di %2: "
                                      "correggere \"%3\".")
                           .arg(casella, numero(*regola.minimo, maschera), testo.trimmed()));
    if (regola.massimo && v > *regola.massimo)
        return rifiuta(ErroreNumero::SopraMassimo,
                       QStringLiteral("Il campo \"%1\" non accetta numeri maggiori di %2: "
                                      "correggere \"%3\".")
                           .arg(casella, numero(*regola.massimo, maschera), testo.trimmed()));
    return l;
}

double leggiNumeroIniziale(const QString &testo)
{
    const qsizetype n = testo.size();
    qsizetype i = 0;
    while (i < n && testo.at(i).isSpace())
        ++i;
    // Digits alone, a code as most are written, are counted up without a conversion of text.
    {
        qsizetype j = i;
        qint64 intero = 0;
        while (j < n && j - i < 15 && testo.at(j) >= QLatin1Char('0') &&
               testo.at(j) <= QLatin1Char('9'))
            intero = intero * 10 + (testo.at(j++).unicode() - u'0');
        const bool segue =
            j < n && ((testo.at(j) >= QLatin1Char('0') && testo.at(j) <= QLatin1Char('9')) ||
                      testo.at(j) == QLatin1Char('.'));
        if (j > i && !segue)
            return double(intero);
    }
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
    // A whole number (most quantities and every document number) needs no digit search.
    if (valore == std::trunc(valore) && std::abs(valore) < 1e15)
        return QString::number(valore == 0 ? qint64(0) : static_cast<qint64>(valore));
    // A number of cents (most weights and amounts) written by hand: when it is the double
    // nearest to its cents over 100, its 15 significant digits are those cents.
    if (std::abs(valore) < 1e12) {
        const double centesimi = std::nearbyint(valore * 100);
        if (centesimi / 100 == valore) {
            const qint64 c = static_cast<qint64>(std::abs(centesimi));
            QString t;
            t.reserve(20);
            if (valore < 0)
                t += QLatin1Char('-');
            t += QString::number(c / 100);
            t += QLatin1Char(',');
            t += QLatin1Char(char('0' + (c % 100) / 10));
            if (c % 10 != 0)
                t += QLatin1Char(char('0' + c % 10));
            return t;
        }
    }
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
    QString t;
    if (d.isValid()) {
        t.reserve(10);
        aggiungiData(t, d);
    }
    return t;
}

void aggiungiData(QString &testo, const QDate &d)
{
    if (!d.isValid())
        return;
    int anno = 0, mese = 0, giorno = 0;
    d.getDate(&anno, &mese, &giorno);
    // Years of four digits, every date an archive holds, are written by hand: the locale's
    // formatting costs more than the rest of a printed record.
    if (anno < 1 || anno > 9999) {
        testo += d.toString(QStringLiteral("dd/MM/yyyy"));
        return;
    }
    char16_t t[10];
    const auto cifre = [&t](int da, int valore, int quante) {
        for (int k = quante - 1; k >= 0; --k, valore /= 10)
            t[da + k] = char16_t(u'0' + valore % 10);
    };
    cifre(0, giorno, 2);
    t[2] = u'/';
    cifre(3, mese, 2);
    t[5] = u'/';
    cifre(6, anno, 4);
    testo.append(reinterpret_cast<const QChar *>(t), 10);
}

QDate giorno(const QVariant &valore)
{
    if (valore.typeId() == QMetaType::QDate || valore.typeId() == QMetaType::QDateTime)
        return valore.toDate();
    return giornoIso(valore.toString());
}

namespace {

char16_t unita(QChar c)
{
    return c.unicode();
}

char16_t unita(char c)
{
    return char16_t(static_cast<unsigned char>(c));
}

// The usual shape, "yyyy-mm-dd" in the first ten characters, read digit by digit in either
// encoding; invalid when the text has another shape (or is no day of the calendar).
template<typename Testo>
QDate giornoIsoSemplice(Testo testo)
{
    const auto cifre = [testo](qsizetype da, qsizetype quante) {
        int valore = 0;
        for (qsizetype i = da; i < da + quante; ++i) {
            const char16_t c = unita(testo[i]);
            if (c < u'0' || c > u'9')
                return -1;
            valore = valore * 10 + (c - u'0');
        }
        return valore;
    };
    if (testo.size() >= 10 && unita(testo[4]) == u'-' && unita(testo[7]) == u'-') {
        const int anno = cifre(0, 4), mese = cifre(5, 2), giorno = cifre(8, 2);
        if (anno >= 0 && mese >= 0 && giorno >= 0)
            return QDate(anno, mese, giorno);
    }
    return {};
}

} // namespace

QDate giornoIso(QStringView testo)
{
    if (const QDate d = giornoIsoSemplice(testo); d.isValid())
        return d;
    // Any other text as Qt reads an ISO date.
    return QDate::fromString(testo.left(10).toString(), Qt::ISODate);
}

QDate giornoIso(QByteArrayView utf8)
{
    if (const QDate d = giornoIsoSemplice(utf8); d.isValid())
        return d;
    return giornoIso(QString::fromUtf8(utf8));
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
