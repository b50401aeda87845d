/*
 * Reads loosely typed field values as text or numbers, and builds on that the acidity price, the
 * diesel total and some small helpers for input and searches. Two private functions carry the
 * conversions: nulloOVuoto decides what counts as missing, and comeNumero turns the rest into a
 * number, so the variant overloads agree on both. The overloads on a statement first try to read
 * the column directly and make a variant only when that gives nothing. The roundings come from
 * Formato, and no state is kept here between calls.
 */
#include "foundation/FUNZIONI.h"

#include "foundation/Formato.h"
#include "foundation/db/Database.h"

#include <QRandomGenerator>
#include <sqlite3.h>

namespace {

// Null is the null QVariant; "empty" is a value that reads as empty text (an unassigned
// variant, empty text). A value that cannot be read as text at all counts as Null.
bool nulloOVuoto(const QVariant &v)
{
    if (!v.isValid() || v.isNull())
        return true;
    // Text, the common case, needs no look-up of the conversions.
    switch (v.typeId()) {
    case QMetaType::QString:
        // The cast is valid because typeId has just said that the variant holds a QString; it
        // reads the text in place, without a copy.
        return static_cast<const QString *>(v.constData())->isEmpty();
    // A number's text is never empty: no need to write it out to know.
    case QMetaType::Double:
    case QMetaType::Float:
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Bool:
        return false;
    default:
        break;
    }
    if (!v.canConvert<QString>())
        return true;
    return v.toString().isEmpty();
}

// Never fails: text that Formato cannot read as a number gives 0, and so does a type outside this
// list, such as a date. A caller cannot tell such a 0 from a stored one.
double comeNumero(const QVariant &v)
{
    if (nulloOVuoto(v))
        return 0.0;
    switch (v.typeId()) {
    case QMetaType::QString:
        return Formato::leggiNumero(v.toString()).value_or(0.0);
    case QMetaType::Double:
    case QMetaType::Float:
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Bool:
        return v.toDouble();
    default:
        return 0.0;
    }
}

} // namespace

namespace FUNZIONI {

QVariant ValoreNonNullo(const QVariant &valore, bool comeTesto)
{
    // The 0 is an int variant, whatever type the field has elsewhere.
    if (nulloOVuoto(valore))
        return comeTesto ? QVariant(QString()) : QVariant(0);
    return valore;
}

QString TestoNonNullo(const QVariant &valore)
{
    if (nulloOVuoto(valore))
        return {};
    switch (valore.typeId()) {
    case QMetaType::QDate:
        return Formato::data(valore.toDate());
    case QMetaType::QDateTime:
        return valore.toDateTime().toString(QStringLiteral("dd/MM/yyyy HH:mm:ss"));
    case QMetaType::QTime:
        return valore.toTime().toString(QStringLiteral("HH:mm:ss"));
    // Fifteen significant digits hide the binary tail of a double: 0.1 + 0.2 reads "0,3" and
    // 1234.5 reads "1234,5". From 1e15 upwards the 'g' format changes to an exponent, "1e+15".
    case QMetaType::Double:
    case QMetaType::Float:
        // A number as text has a decimal comma and no thousands separators.
        return QString::number(valore.toDouble(), 'g', 15)
            .replace(QLatin1Char('.'), QLatin1Char(','));
    default:
        return valore.toString();
    }
}

QString TestoNonNullo(const db::Statement &st, int colonna)
{
    if (const auto testo = st.testoUtf8(colonna))
        return testo->isEmpty() ? QString() : QString::fromUtf8(*testo);
    if (sqlite3_column_type(st.handle(), colonna) == SQLITE_NULL)
        return {};
    return TestoNonNullo(st.value(colonna));
}

double ValoreNumerico(const QVariant &valore)
{
    return comeNumero(valore);
}

// Text in the column ends in comeNumero when `numero` gives no value, so it follows the same
// reading rules as a variant.
double ValoreNumerico(const db::Statement &st, int colonna)
{
    if (const auto n = st.numero(colonna))
        return *n;
    // An empty field, the common case of a document's unused lines, reads as 0 unconverted.
    if (sqlite3_column_type(st.handle(), colonna) == SQLITE_NULL)
        return 0.0;
    return comeNumero(st.value(colonna));
}

double ValoreNumerico(QVariant &valore)
{
    // Only a missing value is overwritten. Text that is no number also returns 0, but stays in
    // `valore` as it was.
    if (nulloOVuoto(valore))
        valore = 0;
    return comeNumero(valore);
}

double ValoreNumerico2(const QVariant &valore)
{
    return Formato::arrotonda(comeNumero(valore), 2);
}

double ValoreNumerico2(QVariant &valore)
{
    // `valore` is not const here, so this picks the overload that stores the 0 back; calling
    // comeNumero directly, as the const version does, would leave the argument untouched.
    return Formato::arrotonda(ValoreNumerico(valore), 2);
}

double ValoreNumerico3(const QVariant &valore)
{
    return Formato::arrotonda(comeNumero(valore), 3);
}

double ValoreNumerico3(QVariant &valore)
{
    return Formato::arrotonda(ValoreNumerico(valore), 3);
}

QVariant VuotoANull(const QVariant &valore)
{
    if (!valore.isValid() || valore.isNull())
        return QVariant();
    // A number 0 reads as "0" and is kept. A value that cannot become text is kept too, whereas
    // nulloOVuoto counts it as missing.
    if (valore.canConvert<QString>() && valore.toString().isEmpty())
        return QVariant();
    return valore;
}

double PercentualeDecimale(double x)
{
    return Formato::arrotonda(x / 100.0, 4);
}

double NumeroCasuale(double minimo, double massimo)
{
    return QRandomGenerator::global()->generateDouble() * (massimo - minimo) + minimo;
}

FasceAcidita FasceAcidita::da(const ContestoParametri &parametri)
{
    // A missing or empty parameter reads as 0, which leaves the price unchanged within that band.
    return {ValoreNumerico(parametri.valore(QStringLiteral("Commercio_Intervallo1"))),
            ValoreNumerico(parametri.valore(QStringLiteral("Commercio_Intervallo2"))),
            ValoreNumerico(parametri.valore(QStringLiteral("Commercio_Intervallo3"))),
            ValoreNumerico(parametri.valore(QStringLiteral("Commercio_Intervallo4")))};
}

double PrezzoAcidita(double prezzo, double acidita, const ContestoParametri &parametri)
{
    return PrezzoAcidita(prezzo, acidita, FasceAcidita::da(parametri));
}

// Works from the highest band down, cutting `a` to each limit so that the next band charges only
// its own degrees. With price 4, b2 = 2, b3 = 3 and acidity 9: the degree over 8 costs 0.12, the
// three from 5 to 8 cost 0.24, and the result is 3.64. Starting from the lowest band would charge
// the upper degrees more than once.
double PrezzoAcidita(double prezzo, double acidita, const FasceAcidita &fasce)
{
    const double b1 = fasce.b1;
    const double b2 = fasce.b2;
    const double b3 = fasce.b3;
    const double b4 = fasce.b4;

    // The bands add up: each degree is charged at the band it falls in.
    double a = acidita;
    double detrazioni = 0.0;
    if (a > 10) {
        detrazioni = b4 * prezzo / 100 * (a - 10);
        a = 10;
    }
    if (a > 8) {
        detrazioni += b3 * prezzo / 100 * (a - 8);
        a = 8;
    }
    if (a > 5)
        detrazioni += b2 * prezzo / 100 * (a - 5);
    // Below 5 degrees the price rises instead: with price 4, b1 = 1 and acidity 3 the bonus is
    // 0.08, giving 4.08. At exactly 5 there is neither bonus nor deduction.
    const double bonus = a >= 5 ? 0.0 : prezzo * b1 / 100 * (5 - a);
    return Formato::arrotondaComeFormato(prezzo + bonus - detrazioni, 4);
}

bool CampoValido(const QString &testo, int modo)
{
    if (modo == -1)
        return Formato::leggiNumero(testo).has_value();
    return !testo.trimmed().isEmpty();
}

int TastoMaiuscolo(int codice)
{
    return codice >= 'a' && codice <= 'z' ? codice - 32 : codice;
}

QString NomeUtente()
{
    QString nome = qEnvironmentVariable("USER");
    // Windows sets USERNAME rather than USER, hence the second attempt.
    if (nome.isEmpty())
        nome = qEnvironmentVariable("USERNAME");
    return nome;
}

int VerificaStampante(const QString &)
{
    return 0;
}

double TotaleGasolio(db::Database &db)
{
    // The query gives a row only when the table exists; without one the result is an invalid
    // variant, and the sum is taken from Movimenti.
    const bool figure =
        db.scalar(QStringLiteral("SELECT 1 FROM sqlite_master WHERE type = 'table' AND name = "
                                 "'GiacenzeLotti'"))
            .isValid();
    // Over no rows TOTAL gives 0.0 but Sum gives Null, which ValoreNumerico turns into 0, so both
    // branches agree on an empty archive.
    return ValoreNumerico(db.scalar(
        figure ? QStringLiteral("SELECT TOTAL(ConsumoGasolio) FROM GiacenzeLotti")
               : QStringLiteral("SELECT Sum(ConsumoGasolio) AS TotGasolio FROM Movimenti")));
}

// Translates character by character: "A_B*C" matched at the beginning becomes "A\_B%C%". Empty
// text gives "%" with Inizio, which matches every field that is not Null, and an empty pattern
// with Esatta.
QString ModelloLike(const QString &testo, Corrispondenza corrispondenza, bool asteriscoJolly)
{
    QString modello;
    modello.reserve(testo.size() + 4);
    if (corrispondenza == Corrispondenza::Ovunque)
        modello += QLatin1Char('%');
    for (const QChar c : testo) {
        // The backslash is escaped as well, since ClausolaLike declares it the escape character.
        // This branch goes on to append the character itself, while the two wildcard branches skip
        // that step because they have already written its replacement.
        if (c == QLatin1Char('%') || c == QLatin1Char('_') || c == QLatin1Char('\\'))
            modello += QLatin1Char('\\');
        else if (asteriscoJolly && c == QLatin1Char('*')) {
            modello += QLatin1Char('%');
            continue;
        } else if (asteriscoJolly && c == QLatin1Char('?')) {
            modello += QLatin1Char('_');
            continue;
        }
        modello += c;
    }
    if (corrispondenza != Corrispondenza::Esatta)
        modello += QLatin1Char('%');
    return modello;
}

} // namespace FUNZIONI
