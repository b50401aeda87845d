// The fixed-width formatters, the file helpers and the error log of FUNZIONI.
#include "foundation/FUNZIONI.h"

#include "foundation/Ambiente.h"
#include "foundation/Formato.h"
#include "foundation/Win1252.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <cmath>

namespace {

// Lays out dates, times, numbers and texts as fixed-width record fields, and also copies files and
// appends to the error log. Most formatters come in pairs: the const overload builds the field,
// while the other first normalises the caller's own variable and then hands over to it. Dates and
// times that can't be read become blanks of the full width, so the columns after them stay in
// place. Failures while copying or logging are thrown as ErroreFile.
constexpr qint64 kBlocco = 1024;

// Typed dates are used directly; text is tried as dd/MM/yyyy first, then as ISO. The result is
// invalid when neither fits, and callers must test it.
QDate comeData(const QVariant &v)
{
    if (v.typeId() == QMetaType::QDate)
        return v.toDate();
    if (v.typeId() == QMetaType::QDateTime)
        return v.toDateTime().date();
    const QString t = v.toString().trimmed();
    QDate d = Formato::leggiData(t);
    // An archive's Date/Time field reads as ISO text, with or without a time.
    if (!d.isValid())
        d = QDate::fromString(t.left(10), Qt::ISODate);
    return d;
}

// Text is reduced to its time part before parsing: "05/03/2024 08.15.00" becomes "08.15.00", then
// "08:15:00". An invalid QTime means nothing could be read.
QTime comeOra(const QVariant &v)
{
    if (v.typeId() == QMetaType::QTime)
        return v.toTime();
    if (v.typeId() == QMetaType::QDateTime)
        return v.toDateTime().time();
    QString t = v.toString().trimmed();
    // A date and time text keeps its time after the blank.
    if (t.contains(QLatin1Char(' ')))
        t = t.section(QLatin1Char(' '), -1);
    // Times kept as text may use points ("00.00.00").
    t.replace(QLatin1Char('.'), QLatin1Char(':'));
    // The form with seconds goes first; "8:05" fails it and is read by the second.
    for (const char *forma : {"H:mm:ss", "H:mm"}) {
        const QTime ora = QTime::fromString(t, QLatin1String(forma));
        if (ora.isValid())
            return ora;
    }
    return {};
}

// Pads but never cuts: a text already longer than larghezza comes back whole, so keeping within
// the width is up to the caller.
QString riempi(const QString &testo, int larghezza, QChar riempitivo, bool davanti)
{
    const qsizetype k = larghezza - testo.size();
    if (k <= 0)
        return testo;
    const QString pieno(k, riempitivo);
    return davanti ? pieno + testo : testo + pieno;
}

} // namespace

namespace FUNZIONI {

QString DataFissa(const QVariant &data)
{
    // A date value, the common case of the files' date fields, needs neither text nor format.
    if (data.typeId() == QMetaType::QDate && !data.isNull()) {
        const QDate d = data.toDate();
        // The quick path writes the year as two pairs of digits, which only works for four-digit
        // years. 5 March 2024 becomes "05", "03", "20", "24". Other years go on to the general
        // path below.
        if (d.isValid() && d.year() >= 1000 && d.year() <= 9999) {
            char16_t c[8];
            const auto due = [](char16_t *p, int n) {
                p[0] = static_cast<char16_t>(u'0' + n / 10);
                p[1] = static_cast<char16_t>(u'0' + n % 10);
            };
            due(c, d.day());
            due(c + 2, d.month());
            due(c + 4, d.year() / 100);
            due(c + 6, d.year() % 100);
            return QString(reinterpret_cast<const QChar *>(c), 8);
        }
    }
    if (TestoNonNullo(data).isEmpty())
        return QString(8, QLatin1Char(' '));
    const QDate d = comeData(data);
    // A text that is no date leaves the field blank rather than putting garbage in a record.
    return d.isValid() ? d.toString(QStringLiteral("ddMMyyyy")) : QString(8, QLatin1Char(' '));
}

QString DataFissa(QVariant &data)
{
    data = ValoreNonNullo(data, true);
    // The cast selects the const overload; without it this function would call itself without end.
    return DataFissa(static_cast<const QVariant &>(data));
}

QString OraFissa(const QVariant &ora)
{
    if (TestoNonNullo(ora).isEmpty())
        return QString(8, QLatin1Char(' '));
    const QTime t = comeOra(ora);
    return t.isValid() ? t.toString(QStringLiteral("HH:mm:ss")) : QString(8, QLatin1Char(' '));
}

QString OraFissa(QVariant &ora)
{
    ora = ValoreNonNullo(ora, true);
    return OraFissa(static_cast<const QVariant &>(ora));
}

// The 17 characters are 8 for the date, a dash and 8 for the time. If either value is empty the
// whole field is blank, dash included. Both parameters are const, so the caller's variables stay
// unchanged.
QString DataOraFissa(const QVariant &data, const QVariant &ora)
{
    if (TestoNonNullo(data).trimmed().isEmpty() || TestoNonNullo(ora).trimmed().isEmpty())
        return QString(17, QLatin1Char(' '));
    return DataFissa(data) + QLatin1Char('-') + OraFissa(ora);
}

// Zeros go in front: "42" in a width of 5 gives "00042".
QString RiempiZeri(const QVariant &valore, int larghezza)
{
    return riempi(TestoNonNullo(valore), larghezza, QLatin1Char('0'), true);
}

QString RiempiZeri(QVariant &valore, int larghezza)
{
    valore = ValoreNonNullo(valore, true);
    return RiempiZeri(static_cast<const QVariant &>(valore), larghezza);
}

// Blanks go after the text, which stays aligned to the left.
QString RiempiSpazi(const QVariant &valore, int larghezza)
{
    return riempi(TestoNonNullo(valore), larghezza, QLatin1Char(' '), false);
}

QString RiempiSpazi(QVariant &valore, int larghezza)
{
    valore = ValoreNonNullo(valore, true);
    return RiempiSpazi(static_cast<const QVariant &>(valore), larghezza);
}

// The field has no decimal separator; its last three characters are the thousandths. For 12.5 in a
// width of 8, the integer part is padded to "00012" and "500" follows, giving "00012500".
QString NumeroFisso(const QVariant &numero, int larghezza)
{
    // "##0.000": at least one integer digit, three decimals, halves away from zero.
    const double v = ValoreNumerico(numero);
    // cifreFisse would write an infinity or a NaN as plain zeros, so these values go through the
    // masked text instead.
    if (!std::isfinite(v)) {
        const QString testo = Formato::numero(v, QStringLiteral("##0.000"));
        const QString intera = testo.left(testo.size() - 4);
        const QString decimali = testo.right(3);
        return RiempiZeri(QVariant(intera), larghezza - 3) + decimali;
    }
    // The same digits without the mask: files write this field for every row.
    const QString cifre = Formato::cifreFisse(v, 3);
    // cifreFisse returns at least four digits here (0.5 gives "0500"), so there is an integer
    // digit to the left of the three decimals.
    QString campo = riempi(cifre.left(cifre.size() - 3), larghezza - 3, QLatin1Char('0'), true);
    campo += QStringView(cifre).right(3);
    return campo;
}

QString NumeroFisso(QVariant &numero, int larghezza)
{
    ValoreNumerico(numero);
    return NumeroFisso(static_cast<const QVariant &>(numero), larghezza);
}

// Opening the file is part of the test: a directory, or a file this process can't read, counts as
// missing.
bool EsisteFile(const QString &percorso)
{
    if (!QFileInfo(percorso).isFile())
        return false;
    QFile f(percorso);
    return f.open(QIODevice::ReadOnly);
}

// Returns 0 on success; every failure is thrown, so there is no error code to check.
int CopiaFile(const QString &origine, const QString &destinazione)
{
    QFile sorgente(origine);
    if (!sorgente.open(QIODevice::ReadOnly))
        throw ErroreFile(QStringLiteral("Impossibile leggere il file \"%1\": %2")
                             .arg(origine, sorgente.errorString())
                             .toStdString());
    // The copy appears whole or not at all: a full disk never leaves half an archive behind.
    QSaveFile copia(destinazione);
    if (!copia.open(QIODevice::WriteOnly))
        throw ErroreFile(QStringLiteral("Impossibile scrivere il file \"%1\": %2")
                             .arg(destinazione, copia.errorString())
                             .toStdString());
    while (!sorgente.atEnd()) {
        const QByteArray blocco = sorgente.read(kBlocco);
        // An empty block with a read error must end the loop, since atEnd may never become true
        // after a failure.
        if (blocco.isEmpty() && sorgente.error() != QFileDevice::NoError)
            break;
        // A short write only leaves the loop here; QSaveFile remembers the write error and makes
        // commit fail below.
        if (copia.write(blocco) != blocco.size())
            break;
    }
    // The read error is tested first so that commit is skipped after a failed read. The unfinished
    // copy is then discarded and an existing destination keeps its old content.
    if (sorgente.error() != QFileDevice::NoError || !copia.commit())
        throw ErroreFile(QStringLiteral("Copia di \"%1\" in \"%2\" non riuscita: %3")
                             .arg(origine, destinazione,
                                  sorgente.error() != QFileDevice::NoError ? sorgente.errorString()
                                                                           : copia.errorString())
                             .toStdString());
    return 0;
}

// Adds one line per error to Error.log in the program's folder. It can throw ErroreFile itself,
// which matters to callers already handling an error.
void ScriviLogErrori(const QString &modulo, const QString &procedura, const QString &numero,
                     const QString &descrizione, const QString &archivioCampagna)
{
    // The clock is read once, so date and time belong to the same moment even around midnight.
    const QDateTime ora = Ambiente::adesso();
    const QString riga = QLatin1Char('[') + ora.toString(QStringLiteral("dd/MM/yyyy")) +
                         QStringLiteral(" - ") + ora.toString(QStringLiteral("HH:mm:ss")) +
                         QStringLiteral("]  * PROG_Ver. 24/10/2016 DB_Ver( ") + archivioCampagna +
                         QStringLiteral(") * Errore in -> ") + modulo + QStringLiteral(" - ") +
                         procedura + QStringLiteral(" Errore N. ") + numero +
                         QStringLiteral(" : ") + descrizione + QStringLiteral("\r\n");
    QFile log(Ambiente::percorsoProgramma(QStringLiteral("Error.log")));
    if (!log.open(QIODevice::WriteOnly | QIODevice::Append))
        throw ErroreFile(QStringLiteral("Impossibile scrivere Error.log: %1")
                             .arg(log.errorString())
                             .toStdString());
    // The line is encoded before writing, so the check below compares bytes with bytes rather than
    // with characters.
    const QByteArray byte = Win1252::codifica(riga);
    if (log.write(byte) != byte.size())
        throw ErroreFile(QStringLiteral("Impossibile scrivere Error.log: %1")
                             .arg(log.errorString())
                             .toStdString());
}

} // namespace FUNZIONI
