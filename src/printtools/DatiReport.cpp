/*
 * Stores the report's tables and converts single values to printed text and to numbers. Lookups
 * signal a miss by value (-1, an invalid QVariant, a null pointer, nullopt) and do not throw, so
 * results can be chained.
 */
#include "printtools/DatiReport.h"

#include <QLocale>
#include <cmath>

namespace printtools {

namespace {
const QLocale &italiano()
{
    static const QLocale l(QLocale::Italian, QLocale::Italy);
    return l;
}
} // namespace

int Tabella::colonna(const QString &n) const
{
    for (int i = 0; i < colonne.size(); ++i) {
        if (colonne.at(i).compare(n, Qt::CaseInsensitive) == 0)
            return i;
    }
    return -1;
}

// Accepts the -1 that colonna returns for a missing column. A row shorter than the column list
// also gives an invalid value.
QVariant Tabella::valore(qsizetype riga, int c) const
{
    if (riga < 0 || riga >= qsizetype(righe.size()) || c < 0)
        return {};
    return righe.at(std::size_t(riga)).value(c);
}

void DatiReport::aggiungi(Tabella tabella)
{
    for (Tabella &t : m_tabelle) {
        if (t.nome.compare(tabella.nome, Qt::CaseInsensitive) == 0) {
            // A table of the same name is replaced in its place, so names stay unique and the
            // order is kept.
            t = std::move(tabella);
            return;
        }
    }
    m_tabelle.push_back(std::move(tabella));
}

// The pointer leads into the vector: it must not be used after a later aggiungi, which may move
// the tables.
const Tabella *DatiReport::tabella(const QString &nome) const
{
    for (const Tabella &t : m_tabelle) {
        if (t.nome.compare(nome, Qt::CaseInsensitive) == 0)
            return &t;
    }
    return nullptr;
}

QString testoValore(const QVariant &v)
{
    if (v.isNull() || !v.isValid())
        return {};
    switch (v.typeId()) {
    case QMetaType::Double:
    case QMetaType::Float: {
        const double d = v.toDouble();
        if (d == std::floor(d) && std::abs(d) < 1e15)
            return italiano().toString(qlonglong(d));
        return italiano().toString(d, 'f', 2).remove(QLatin1Char('.'));
    }
    case QMetaType::LongLong:
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::ULongLong:
        return QString::number(v.toLongLong());
    default:
        return v.toString();
    }
}

std::optional<double> numeroValore(const QVariant &v)
{
    if (v.isNull() || !v.isValid())
        return std::nullopt;
    switch (v.typeId()) {
    case QMetaType::Double:
    case QMetaType::Float:
    case QMetaType::LongLong:
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::ULongLong:
        return v.toDouble();
    default:
        break;
    }
    const QString t = v.toString().trimmed();
    if (t.isEmpty())
        return std::nullopt;
    bool ok = false;
    // The Italian form is tried first, so "1.234" is read as 1234. "12.5" is refused there,
    // because the dot does not separate three digits, and the second attempt reads it as 12.5.
    double d = italiano().toDouble(t, &ok);
    if (ok)
        return d;
    d = QLocale::c().toDouble(t, &ok);
    if (ok)
        return d;
    return std::nullopt;
}

} // namespace printtools
