#include "foundation/db/ValoreColonna.h"

#include "foundation/db/Database.h"

#include <QDate>
#include <QDateTime>
#include <QTime>

#include <cstdio>
#include <cstring>
#include <sqlite3.h>

namespace db {

void leggiColonne(const Statement &st, ValoreColonna *valori, int n, int primo)
{
    sqlite3_stmt *h = st.handle();
    for (int i = 0; i < n; ++i) {
        ValoreColonna &v = valori[i];
        // The column's value itself, read by the value functions: one call of the statement's
        // own per column.
        sqlite3_value *c = sqlite3_column_value(h, primo + i);
        switch (sqlite3_value_type(c)) {
        case SQLITE_INTEGER:
            v.tipo = ValoreColonna::Tipo::Intero;
            v.intero = sqlite3_value_int64(c);
            break;
        case SQLITE_FLOAT:
            v.tipo = ValoreColonna::Tipo::Reale;
            v.reale = sqlite3_value_double(c);
            break;
        case SQLITE_TEXT:
            v.tipo = ValoreColonna::Tipo::Testo;
            v.testo = QByteArrayView(reinterpret_cast<const char *>(sqlite3_value_text(c)),
                                     sqlite3_value_bytes(c));
            break;
        case SQLITE_BLOB:
            v.tipo = ValoreColonna::Tipo::Blob;
            break;
        default:
            v.tipo = ValoreColonna::Tipo::Nullo;
            break;
        }
    }
}

namespace {

using Tipo = ValoreColonna::Tipo;

void aggiungiTipo(std::string &dati, Tipo t)
{
    dati.push_back(static_cast<char>(t));
}

template<typename T>
void aggiungiBytes(std::string &dati, const T &v)
{
    dati.append(reinterpret_cast<const char *>(&v), sizeof v);
}

void aggiungiTesto(std::string &dati, Tipo t, const char *p, qsizetype n)
{
    aggiungiTipo(dati, t);
    aggiungiBytes(dati, static_cast<quint32>(n));
    dati.append(p, static_cast<std::size_t>(n));
}

void aggiungiTesto(std::string &dati, const QByteArray &t)
{
    aggiungiTesto(dati, Tipo::Testo, t.constData(), t.size());
}

} // namespace

void ValoriImpacchettati::aggiungi(const QVariant &v)
{
    // The mapping of Database's binding, value by value.
    if (!v.isValid() || v.isNull()) {
        aggiungiTipo(m_dati, Tipo::Nullo);
        return;
    }
    switch (v.typeId()) {
    case QMetaType::Bool:
        aggiungiTipo(m_dati, Tipo::Intero);
        aggiungiBytes(m_dati, qint64(v.toBool() ? 1 : 0));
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
        aggiungiTipo(m_dati, Tipo::Intero);
        aggiungiBytes(m_dati, qint64(v.toLongLong()));
        return;
    case QMetaType::Double:
    case QMetaType::Float:
        aggiungiTipo(m_dati, Tipo::Reale);
        aggiungiBytes(m_dati, v.toDouble());
        return;
    case QMetaType::QString:
        aggiungiTesto(m_dati, static_cast<const QString *>(v.constData())->toUtf8());
        return;
    case QMetaType::QDate: {
        const QDate d = v.toDate();
        if (d.isValid() && d.year() >= 0 && d.year() <= 9999) {
            char t[11];
            std::snprintf(t, sizeof t, "%04d-%02d-%02d", d.year(), d.month(), d.day());
            aggiungiTesto(m_dati, Tipo::Testo, t, 10);
        } else {
            aggiungiTesto(m_dati, d.toString(Qt::ISODate).toUtf8());
        }
        return;
    }
    case QMetaType::QDateTime:
        aggiungiTesto(m_dati,
                      v.toDateTime().toString(QStringLiteral("yyyy-MM-dd hh:mm:ss")).toUtf8());
        return;
    case QMetaType::QTime:
        aggiungiTesto(m_dati, v.toTime().toString(QStringLiteral("hh:mm:ss")).toUtf8());
        return;
    case QMetaType::QByteArray: {
        const QByteArray b = v.toByteArray();
        aggiungiTesto(m_dati, Tipo::Blob, b.constData(), b.size());
        return;
    }
    default:
        aggiungiTesto(m_dati, v.toString().toUtf8());
        return;
    }
}

qsizetype ValoriImpacchettati::leggi(qsizetype posto, ValoreColonna *valori, int n) const
{
    const char *p = m_dati.data() + posto;
    for (int i = 0; i < n; ++i) {
        ValoreColonna &v = valori[i];
        v.tipo = static_cast<Tipo>(*p++);
        switch (v.tipo) {
        case Tipo::Nullo:
            break;
        case Tipo::Intero:
            std::memcpy(&v.intero, p, sizeof v.intero);
            p += sizeof v.intero;
            break;
        case Tipo::Reale:
            std::memcpy(&v.reale, p, sizeof v.reale);
            p += sizeof v.reale;
            break;
        case Tipo::Testo:
        case Tipo::Blob: {
            quint32 lunghezza = 0;
            std::memcpy(&lunghezza, p, sizeof lunghezza);
            p += sizeof lunghezza;
            v.testo = QByteArrayView(p, static_cast<qsizetype>(lunghezza));
            p += lunghezza;
            break;
        }
        }
    }
    return static_cast<qsizetype>(p - m_dati.data());
}

} // namespace db
