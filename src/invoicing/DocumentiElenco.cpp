/*
 * Decides, from the kind code of a document list, which fields identify a picked row, how the
 * printed list is titled and laid out, and supplies the SQL of the customer search. A picked row
 * goes through LeggiDocumento, which takes the field names from CampiDocumento and reads each
 * through the caller's function; ValoriUguali compares such values with a key. On the printing
 * side DocumentiDiTrasporto separates the transport layout from the invoice one.
 */
#include "invoicing/DocumentiElenco.h"

#include <QDate>

namespace DocumentiElenco {

// Each name goes unchanged to the row reader and becomes a key of the map LeggiDocumento returns,
// so a changed spelling breaks both lookups.
QStringList CampiDocumento(int tipo)
{
    switch (tipo) {
    case 0:
    case 2:
        return {QStringLiteral("N°DDT"), QStringLiteral("Data")};
    case 3:
    case 4:
    case 5:
        return {QStringLiteral("NDoc"), QStringLiteral("DataDoc")};
    case 6:
        // Number and date do not tell an invoice from a receipt: the hidden identifier does.
        return {QStringLiteral("N° Fattura"), QStringLiteral("Data"), QStringLiteral("ID")};
    case 7:
    case 8:
        return {QStringLiteral("NFattura"), QStringLiteral("Data")};
    case 10:
    case 11:
        return {QStringLiteral("ID")};
    case 12:
        return {QStringLiteral("NDoc"), QStringLiteral("Data")};
    case 13:
    case 14:
        return {QStringLiteral("NRicevuta"), QStringLiteral("Data")};
    case 16:
        return {QStringLiteral("NDoc"), QStringLiteral("DataDoc"), QStringLiteral("TipoDoc")};
    default:
        return {};
    }
}

QVariantMap LeggiDocumento(int tipo, const std::function<QVariant(const QString &)> &valore)
{
    QVariantMap campi;
    try {
        for (const QString &campo : CampiDocumento(tipo))
            campi.insert(campo, valore(campo));
    } catch (const std::exception &) {
        // Drops what was read so far: the caller gets all the fields of the kind or none, not a
        // number without its date.
        return {};
    }
    return campi;
}

namespace {
// Takes a date, a date with time or a text starting as yyyy-mm-dd, and drops the time: "2024-03-05
// 14:30" gives 5 March 2024. A text such as "05/03/2024" gives nothing and is left to the later
// comparisons.
std::optional<QDate> comeData(const QVariant &v)
{
    if (v.typeId() == QMetaType::QDate)
        return v.toDate();
    if (v.typeId() == QMetaType::QDateTime)
        return v.toDateTime().date();
    if (v.typeId() == QMetaType::QString) {
        const QString s = v.toString();
        if (s.size() >= 10 && s.at(4) == QLatin1Char('-') && s.at(7) == QLatin1Char('-')) {
            const QDate d = QDate::fromString(s.left(10), Qt::ISODate);
            if (d.isValid())
                return d;
        }
    }
    return std::nullopt;
}

bool numerico(const QVariant &v)
{
    switch (v.typeId()) {
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::UInt:
    case QMetaType::ULongLong:
    case QMetaType::Double:
    case QMetaType::Bool:
        return true;
    default:
        return false;
    }
}
} // namespace

bool ValoriUguali(const QVariant &elenco, const QVariant &chiave)
{
    // A null equals only another null; without this test the conversions below could match it with
    // 0 or an empty text.
    if (elenco.isNull() || chiave.isNull())
        return elenco.isNull() && chiave.isNull();
    const auto d1 = comeData(elenco);
    const auto d2 = comeData(chiave);
    if (d1 && d2)
        return *d1 == *d2;
    // One numeric side is enough: the number 12 equals the text "12.0", since both convert to 12.
    // If either side does not convert, the texts decide.
    if (numerico(elenco) || numerico(chiave)) {
        bool ok1 = false;
        bool ok2 = false;
        const double a = elenco.toDouble(&ok1);
        const double b = chiave.toDouble(&ok2);
        if (ok1 && ok2)
            return a == b;
    }
    return elenco.toString() == chiave.toString();
}

bool DocumentiDiTrasporto(int tipo)
{
    return tipo == 0 || tipo == 2;
}

QString TitoloStampa(int tipo)
{
    if (tipo == 5)
        return QStringLiteral("Autofatture Cessione Sansa");
    if (tipo == 7)
        return QStringLiteral("Fatture di Molitura");
    if (DocumentiDiTrasporto(tipo))
        return QStringLiteral("Elenco Documenti di Trasporto");
    return QStringLiteral("Elenco Documenti");
}

ColonneGriglia ColonneStampa(int tipo)
{
    ColonneGriglia c;
    if (DocumentiDiTrasporto(tipo)) {
        // The list's own fields, quantities in whole kilograms; the rooms add up to a line of
        // LarghezzaPaginaTrasporti columns, the width of the other A4 portrait text prints. The
        // subject and the goods' description are printed whole, going on over the lines of
        // their row as they need.
        const QString nulla;
        c.aggiungi(QStringLiteral("N. DDT"), 6);
        c.aggiungi(QStringLiteral("DATA"), 10);
        // Both kinds add one column of 12 and one of 21, in opposite order, so the line is equally
        // wide for either.
        if (tipo == 0) {
            c.aggiungi(QStringLiteral("PRODUTTORE"), 21, nulla, false, true);
            c.aggiungi(QStringLiteral("TRASPORTO"), 12);
        } else {
            c.aggiungi(QStringLiteral("CAUSALE"), 12);
            c.aggiungi(QStringLiteral("ACQUIRENTE"), 21, nulla, false, true);
        }
        c.aggiungi(QStringLiteral("DESCRIZIONE"), 12, nulla, false, true);
        c.aggiungi(QStringLiteral("QUANTITA'"), 9, QStringLiteral("###,###,##0"), true);
        return c;
    }
    const QString importo = QStringLiteral("###,###,##0.00");
    c.aggiungi(QStringLiteral("N. FATTURA"), 10);
    c.aggiungi(QStringLiteral("DATA"), 10);
    c.aggiungi(tipo == 5 || tipo == 7 ? QStringLiteral("PRODUTTORE") : QStringLiteral("SOGGETTO"),
               50);
    c.aggiungi(QStringLiteral("TOT.IMPONIBILE"), 15, importo, true);
    c.aggiungi(QStringLiteral("TOT. IVA"), 10, importo, true);
    c.aggiungi(QStringLiteral("TOT. DOCUMENTO"), 15, importo, true);
    return c;
}

const StatementiRicerca &RicercaClienti()
{
    // Built at the first call and shared afterwards. The LIKE value must carry a backslash before
    // any "%" or "_" that is to count as a plain character.
    static const StatementiRicerca s{
        QStringLiteral("SELECT Codice, RagioneS FROM \"Clienti Esterni\""),
        QStringLiteral(" WHERE Codice = ? ORDER BY RagioneS"),
        QStringLiteral(" WHERE RagioneS LIKE ? ESCAPE '\\' ORDER BY RagioneS"),
        QStringLiteral(" ORDER BY RagioneS")};
    return s;
}

} // namespace DocumentiElenco
