/*
 * Reads column values into plain structs, either straight from a statement's row or from a packed
 * byte string. ValoriImpacchettati::aggiungi writes a tag and the value's bytes, and leggi walks
 * them back in the same order. The packed form holds neither row marks nor column counts, so the
 * caller must remember where rows start and how many values each has. Texts are handed out as
 * views into memory owned elsewhere.
 */
#include "foundation/db/ValoreColonna.h"

#include "foundation/db/Database.h"
#include "foundation/db/ValoreSql.h"

#include <QDate>
#include <QDateTime>
#include <QTime>

#include <cstdio>
#include <cstring>
#include <sqlite3.h>

namespace db {

// Sets only the member that matches tipo. The others keep what an earlier row left there, so look
// at tipo before reading a value; for a blob, testo is not touched.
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

// Copies the value's bytes in the machine's own order, so T must be a plain number type and leggi
// must read back the same width.
template<typename T>
void aggiungiBytes(std::string &dati, const T &v)
{
    dati.append(reinterpret_cast<const char *>(&v), sizeof v);
}

// The length takes four bytes: "abc" packs into 1 + 4 + 3 = 8 bytes.
void aggiungiTesto(std::string &dati, Tipo t, const char *p, qsizetype n)
{
    aggiungiTipo(dati, t);
    aggiungiBytes(dati, static_cast<quint32>(n));
    dati.append(p, static_cast<std::size_t>(n));
}

} // namespace

// Text pointers handed to the last callback live only during the call, so their bytes are copied
// into m_dati at once.
void ValoriImpacchettati::aggiungi(const QVariant &v)
{
    // The mapping of Database's binding, value by value.
    detail::comeValoreSql(
        v, [this] { aggiungiTipo(m_dati, Tipo::Nullo); },
        [this](qint64 n) {
            aggiungiTipo(m_dati, Tipo::Intero);
            aggiungiBytes(m_dati, n);
        },
        [this](double x) {
            aggiungiTipo(m_dati, Tipo::Reale);
            aggiungiBytes(m_dati, x);
        },
        [this](const char *p, qsizetype n, bool blob) {
            aggiungiTesto(m_dati, blob ? Tipo::Blob : Tipo::Testo, p, n);
        });
}

// When n is the row's number of values, the result is the next row's start: an integer and a null
// take 9 + 1 bytes, so reading them from 0 returns 10.
qsizetype ValoriImpacchettati::leggi(qsizetype posto, ValoreColonna *valori, int n) const
{
    return static_cast<qsizetype>(leggi(m_dati.data() + posto, valori, n) - m_dati.data());
}

// No end is passed and tags are not checked: p must stand at the start of a value written by
// aggiungi, with at least n values from there on.
const char *ValoriImpacchettati::leggi(const char *p, ValoreColonna *valori, int n)
{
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
            // Here a blob's bytes do go into testo, unlike in leggiColonne.
            v.testo = QByteArrayView(p, static_cast<qsizetype>(lunghezza));
            p += lunghezza;
            break;
        }
        }
    }
    return p;
}

} // namespace db
