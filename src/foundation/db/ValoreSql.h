#pragma once

#include <QByteArray>
#include <QDate>
#include <QDateTime>
#include <QTime>
#include <QVariant>

#include <cstdio>

namespace db::detail {

// The one mapping of a value bound into a statement to the engine's types, shared by the
// statement's binding and the packed rows: calls `nullo()`, `intero(qint64)`, `reale(double)`
// or `testo(const char *, qsizetype, bool blob)` once for `v`. A text's bytes live only during
// the call. Dates are ISO text ("yyyy-MM-dd"), date-times "yyyy-MM-dd hh:mm:ss", times
// "hh:mm:ss", any other value its text.
template<typename Nullo, typename Intero, typename Reale, typename Testo>
void comeValoreSql(const QVariant &v, Nullo &&nullo, Intero &&intero, Reale &&reale, Testo &&testo)
{
    if (!v.isValid() || v.isNull()) {
        nullo();
        return;
    }
    const auto comeTesto = [&testo](const QByteArray &t) {
        testo(t.constData(), t.size(), false);
    };
    switch (v.typeId()) {
    case QMetaType::Bool:
        intero(qint64(v.toBool() ? 1 : 0));
        return;
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Long:
    case QMetaType::LongLong:
    case QMetaType::ULong:
    case QMetaType::ULongLong:
    case QMetaType::Char:
    case QMetaType::SChar:
    case QMetaType::UChar:
        intero(qint64(v.toLongLong()));
        return;
    case QMetaType::Double:
    case QMetaType::Float:
        reale(v.toDouble());
        return;
    case QMetaType::QDate: {
        // Composed directly for the years of four digits, since a numbering read binds its
        // window's dates into every part of the read.
        const QDate d = v.toDate();
        if (d.isValid() && d.year() >= 0 && d.year() <= 9999) {
            char t[11];
            std::snprintf(t, sizeof t, "%04d-%02d-%02d", d.year(), d.month(), d.day());
            testo(t, 10, false);
        } else {
            comeTesto(d.toString(Qt::ISODate).toUtf8());
        }
        return;
    }
    case QMetaType::QDateTime:
        comeTesto(v.toDateTime().toString(QStringLiteral("yyyy-MM-dd hh:mm:ss")).toUtf8());
        return;
    case QMetaType::QTime:
        comeTesto(v.toTime().toString(QStringLiteral("hh:mm:ss")).toUtf8());
        return;
    case QMetaType::QByteArray: {
        const QByteArray b = v.toByteArray();
        testo(b.constData(), b.size(), true);
        return;
    }
    default:
        comeTesto(v.toString().toUtf8());
        return;
    }
}

} // namespace db::detail
