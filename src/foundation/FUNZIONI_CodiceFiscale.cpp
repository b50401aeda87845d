// The Italian fiscal code of a natural person and the VAT number: computing one, testing both.
#include "foundation/FUNZIONI.h"

#include <algorithm>

namespace FUNZIONI {

namespace {

const QString kVocali = QStringLiteral("AEIOU");
const QString kConsonanti = QStringLiteral("BCDFGHJKLMNPQRSTVWXYZ");
const QString kLettereMesi = QStringLiteral("ABCDEHLMPRST");

// What a character outside both check tables adds while a code is computed: only an ill-formed
// town code can bring one, and the sum it makes still gives a letter.
constexpr int kFuoriTabella = 16383;

// Check values of the characters in odd positions (1, 3, ... 15): "0" or "A" 1, "1" or "B" 0...
constexpr int kDispari[26] = {1,  0,  5, 7, 9, 13, 15, 17, 19, 21, 2,  4,  18,
                              20, 11, 3, 6, 8, 12, 14, 16, 10, 22, 25, 24, 23};

// The odd-position value of `c`, or -1 when the table does not hold it.
int valoreDispari(QChar c)
{
    const char16_t u = c.unicode();
    if (u >= u'0' && u <= u'9')
        return kDispari[u - u'0'];
    if (u >= u'A' && u <= u'Z')
        return kDispari[u - u'A'];
    return -1;
}

// The even-position value of `c` (digits their value, letters A 0 to Z 25), or -1.
int valorePari(QChar c)
{
    const char16_t u = c.unicode();
    if (u >= u'0' && u <= u'9')
        return u - u'0';
    if (u >= u'A' && u <= u'Z')
        return u - u'A';
    return -1;
}

QChar letteraDiControllo(int somma)
{
    return QChar(u'A' + somma % 26);
}

// The first three of `lettere`, completed with "X".
QString treLettere(const QString &lettere)
{
    return lettere.left(3).leftJustified(3, QLatin1Char('X'));
}

QString parteCognome(const QString &cognome)
{
    QString vocali;
    QString consonanti;
    for (const QChar c : cognome.toUpper()) {
        if (consonanti.size() == 3)
            break;
        if (kVocali.contains(c))
            vocali += c;
        else if (kConsonanti.contains(c))
            consonanti += c;
    }
    return treLettere(consonanti + vocali);
}

QString parteNome(const QString &nome)
{
    QString vocali;
    QString consonanti;
    for (const QChar c : nome.toUpper()) {
        if (kVocali.contains(c))
            vocali += c;
        else if (kConsonanti.contains(c))
            consonanti += c;
    }
    if (consonanti.size() > 3)
        return QString(consonanti[0]) + consonanti[2] + consonanti[3];
    return treLettere(consonanti + vocali);
}

} // namespace

QString CalcolaCodiceFiscale(const QString &cognome, const QString &nome, const QDate &dataNascita,
                             const QString &sesso, const QString &codiceComune)
{
    if (!dataNascita.isValid())
        return {};
    int giorno = dataNascita.day();
    if (sesso.toUpper() == QLatin1String("F"))
        giorno += 40;
    QString codice = parteCognome(cognome) + parteNome(nome);
    codice += QStringLiteral("%1").arg(dataNascita.year() % 100, 2, 10, QLatin1Char('0'));
    codice += kLettereMesi[dataNascita.month() - 1];
    codice += QStringLiteral("%1").arg(giorno, 2, 10, QLatin1Char('0'));
    codice += codiceComune;

    int somma = 0;
    // Over the first fifteen positions; one that a short town code leaves empty counts as a
    // character outside the tables. Position i + 1 is odd for the even indexes.
    for (int i = 0; i < 15; ++i) {
        const QChar c = i < codice.size() ? codice[i] : QChar();
        const int valore = (i % 2 == 0) ? valoreDispari(c) : valorePari(c);
        somma += valore < 0 ? kFuoriTabella : valore;
    }
    return codice + letteraDiControllo(somma);
}

bool ControllaCodiceFiscale(QString &codice)
{
    if (codice.size() != 16)
        return false;
    codice = codice.toUpper();
    for (const QChar c : codice) {
        const char16_t u = c.unicode();
        const bool ammesso = (u >= u'A' && u <= u'Z') || (u >= u'0' && u <= u'9') || u == u'_';
        if (!ammesso)
            return false;
    }
    int somma = 0;
    for (int i = 1; i < 15; i += 2) {
        const char16_t u = codice[i].unicode();
        somma += (u >= u'0' && u <= u'9') ? u - u'0' : u - u'A';
    }
    for (int i = 0; i < 15; i += 2)
        somma += std::max(valoreDispari(codice[i]), 0);
    return codice[15] == letteraDiControllo(somma);
}

std::optional<DatiNascita> DatiNascitaDaCodiceFiscale(const QString &codice, const QDate &oggi)
{
    QString c = codice.trimmed();
    if (!ControllaCodiceFiscale(c))
        return std::nullopt;
    // A digit of the date, or the letter that stands for it.
    static const QString Sostituti = QStringLiteral("LMNPQRSTUV");
    const auto cifra = [&c](int i) {
        const QChar x = c.at(i);
        if (x.isDigit())
            return x.unicode() - u'0';
        return int(Sostituti.indexOf(x));
    };
    const int a1 = cifra(6), a2 = cifra(7), g1 = cifra(9), g2 = cifra(10);
    const int mese = int(kLettereMesi.indexOf(c.at(8))) + 1;
    if (a1 < 0 || a2 < 0 || g1 < 0 || g2 < 0 || mese < 1)
        return std::nullopt;
    int giorno = g1 * 10 + g2;
    DatiNascita d;
    d.sesso = giorno > 40 ? QStringLiteral("F") : QStringLiteral("M");
    if (giorno > 40)
        giorno -= 40;
    const int anno = a1 * 10 + a2;
    const int secolo = oggi.isValid() ? oggi.year() / 100 * 100 : 2000;
    d.data = QDate(secolo + anno, mese, giorno);
    if (oggi.isValid() && d.data.isValid() && d.data > oggi)
        d.data = QDate(secolo - 100 + anno, mese, giorno);
    if (!d.data.isValid())
        return std::nullopt;
    return d;
}

bool ControllaPartitaIva(const QVariant &valore)
{
    const QString piva = TestoNonNullo(valore);
    if (piva.size() != 11)
        return false;
    for (const QChar c : piva) {
        if (c.unicode() < u'0' || c.unicode() > u'9')
            return false;
    }
    int somma = 0;
    for (int i = 0; i < 10; ++i) {
        const int cifra = piva[i].unicode() - u'0';
        if (i % 2 == 0) {
            somma += cifra;
        } else {
            const int doppio = 2 * cifra;
            somma += doppio > 9 ? doppio - 9 : doppio;
        }
    }
    return piva[10].unicode() - u'0' == (10 - somma % 10) % 10;
}

bool PartitaIvaValida(const QString &partitaIva)
{
    return ControllaPartitaIva(QVariant(partitaIva));
}

} // namespace FUNZIONI
