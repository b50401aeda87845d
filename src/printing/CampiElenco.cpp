/*
 * Turns database values into the text of listing cells, and also adds up columns and lays out
 * their ruled lines. GeneriCampi takes the kinds of the fields once from the query, GenereValore
 * settles the kind of a single cell, and the text functions then work from value and kind
 * together. Masks are applied last, to text already made. Totale reads textual values through
 * TestoValore too, so that a total follows the same reading as the cells.
 */
#include "printing/CampiElenco.h"

#include "foundation/Formato.h"
#include "foundation/db/Database.h"
#include "foundation/db/Schema.h"
#include "printing/Numeri.h"

#include <QDate>
#include <QDateTime>
#include <QStringList>
#include <cmath>
#include <optional>

namespace Elenchi {

// Each column adds exactly one entry, so an index in the result is also the column index in the
// query.
std::vector<Genere> GeneriCampi(const db::Statement &query)
{
    std::vector<Genere> g;
    for (int i = 0; i < query.columnCount(); ++i) {
        const QString d = query.declaredType(i);
        if (d.isEmpty()) {
            g.push_back(Genere::Libero);
            continue;
        }
        switch (db::Schema::parseDeclaredType(QString(), d).type) {
        case db::FieldType::YesNo:
            g.push_back(Genere::SiNo);
            break;
        case db::FieldType::Integer:
        case db::FieldType::Long:
        case db::FieldType::Currency:
        case db::FieldType::Single:
        case db::FieldType::Double:
            g.push_back(Genere::Numerico);
            break;
        case db::FieldType::DateTime:
            g.push_back(Genere::Data);
            break;
        default:
            g.push_back(Genere::Testo);
        }
    }
    return g;
}

// A declared kind wins over the value. Only a Libero field looks at the value's own type, so the
// same column can give Numerico in one row and Testo in another; Null gives Testo.
Genere GenereValore(const std::vector<Genere> &generi, int campo, const QVariant &valore)
{
    const Genere g = campo < int(generi.size()) ? generi[campo] : Genere::Libero;
    if (g != Genere::Libero)
        return g;
    const auto t = valore.typeId();
    const bool numero = t == QMetaType::LongLong || t == QMetaType::Int || t == QMetaType::Double;
    return numero ? Genere::Numerico : Genere::Testo;
}

namespace {

// The archive's dates ("yyyy-mm-dd") as day/month/year, read by hand: a listing prints one per
// row, and reading them as date-times would consult the time zone each time. Nullopt for any
// other shape, which goes the general way.
std::optional<QString> dataIso(const QString &s)
{
    if (s.size() != 10 || s.at(4) != QLatin1Char('-') || s.at(7) != QLatin1Char('-'))
        return std::nullopt;
    // Gives -1 as soon as a character is not a digit, which the caller tells apart from any real
    // number.
    auto cifre = [&s](int da, int n) {
        int v = 0;
        for (int i = da; i < da + n; ++i) {
            const char16_t c = s.at(i).unicode();
            if (c < u'0' || c > u'9')
                return -1;
            v = v * 10 + (c - u'0');
        }
        return v;
    };
    const int a = cifre(0, 4), m = cifre(5, 2), g = cifre(8, 2);
    // A well-shaped but impossible date such as "2023-02-30" is refused here; TestoValore then
    // finds no other reading and prints it as stored.
    if (a < 0 || m < 0 || g < 0 || !QDate::isValid(a, m, g))
        return std::nullopt;
    // Starting from ten slashes, only the digits are written and positions 2 and 5 stay as
    // separators: "2024-11-05" becomes "05/11/2024".
    QString t(10, QLatin1Char('/'));
    const QChar *c = s.constData();
    t[0] = c[8];
    t[1] = c[9];
    t[3] = c[5];
    t[4] = c[6];
    for (int i = 0; i < 4; ++i)
        t[6 + i] = c[i];
    return t;
}

} // namespace

QString TestoValore(const QVariant &v, Genere g)
{
    if (v.isNull())
        return {};
    // Comes before the date test, so a floating-point value prints as a number even in a date
    // field.
    if (v.typeId() == QMetaType::Double)
        return Formato::testoNumero(v.toDouble());
    if (g == Genere::Data) {
        const QString s = v.toString();
        if (auto d = dataIso(s))
            return *d;
        const QDateTime dt = QDateTime::fromString(s, Qt::ISODate);
        // The time is printed only when it is not midnight: "2024-11-05T08:30:00" gives
        // "05/11/2024 08:30:00", while a time of 00:00:00 leaves the date alone.
        if (dt.isValid() && dt.time() != QTime(0, 0))
            return dt.toString(QStringLiteral("dd/MM/yyyy HH:mm:ss"));
        const QDate d = QDate::fromString(s.left(10), Qt::ISODate);
        if (d.isValid())
            return Formato::data(d);
        return s;
    }
    return v.toString();
}

QString TestoNumerico(const QVariant &valore, Genere genere)
{
    const QString t = TestoValore(valore, genere);
    return t.isEmpty() ? QStringLiteral("0") : t;
}

QString TestoSiNo(const QVariant &valore)
{
    return !valore.isNull() && valore.toLongLong() != 0 ? QStringLiteral("S") : QStringLiteral("N");
}

QString ConMaschera(const QString &testo, const QString &maschera)
{
    if (maschera.isEmpty())
        return testo;
    const auto v = Stampa::numeroOpzionale(testo);
    return v ? Formato::numero(*v, maschera) : testo;
}

void Totale::aggiungi(const QVariant &valore)
{
    double v = 0;
    const auto t = valore.typeId();
    if (t == QMetaType::LongLong || t == QMetaType::Int || t == QMetaType::Double)
        v = valore.toDouble();
    else
        v = Stampa::numero(TestoValore(valore, Genere::Libero));
    // NaN and infinity cannot be converted to whole cents, so they are left out of the total.
    if (!std::isfinite(v))
        return;
    // A value already in cents (as amounts are) needs no rounding; any other is rounded half
    // to even to two decimals first.
    const double c = v * 100.0;
    // The tolerance absorbs binary error: 1.1 * 100 gives 110.00000000000001, which counts as 110
    // cents.
    const double intero = std::nearbyint(c);
    if (std::fabs(c - intero) < 1e-6)
        m_centesimi += static_cast<qint64>(intero);
    else
        m_centesimi += std::llround(Formato::arrotonda(v, 2) * 100.0);
}

QString Geometria::regola() const
{
    // With positions 0, 10 and 20 each room is 8, so the rule is "+--------+--------+" and its
    // signs fall at 0, 9 and 18, the values of barra. Positions closer than 2 give no dashes
    // instead of a negative length.
    QString r = QStringLiteral("+");
    for (int k = 0; k < N; ++k)
        r += QString(std::max(0, stanza(k)), QLatin1Char('-')) + QLatin1Char('+');
    return r;
}

Geometria GeometriaDaPosizioni(const QStringList &posizioni, int colonne)
{
    Geometria g;
    // N columns need N + 1 positions, because the room of the last column reads P[N]. A negative
    // count becomes 0 and still leaves one position.
    g.N = std::max(0, colonne);
    for (int k = 0; k <= g.N; ++k)
        g.P.push_back(posizioni.value(k).trimmed().toInt());
    return g;
}

QString MessaggioLetturaFallita(const QString &titolo, const QString &errore)
{
    // Both texts go in through a single arg call, so a "%2" inside the title is not taken for the
    // place of the error.
    return QStringLiteral("Impossibile leggere i dati del tabulato \"%1\": %2\nLa stampa non è "
                          "stata eseguita.")
        .arg(titolo.trimmed(), errore);
}

} // namespace Elenchi
