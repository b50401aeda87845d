#include "foundation/Win1252.h"

#include <QList>

#include <array>
#include <cstring>

namespace {

// Bytes 0x80-0x9F; every other byte is the Latin-1 character of the same value. The five
// bytes the code page leaves undefined keep their own value (0x81, 0x8D, 0x8F, 0x90, 0x9D).
constexpr std::array<char16_t, 32> kAlti = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

constexpr unsigned char kSconosciuto = '?';

unsigned char codiceDi(char32_t u)
{
    if (u < 0x80 || (u >= 0xA0 && u <= 0xFF))
        return static_cast<unsigned char>(u);
    for (std::size_t i = 0; i < kAlti.size(); ++i) {
        if (kAlti[i] == u)
            return static_cast<unsigned char>(0x80 + i);
    }
    return kSconosciuto;
}

} // namespace

namespace Win1252 {

QByteArray codifica(const QString &testo)
{
    QByteArray out(0, Qt::Uninitialized);
    out.reserve(testo.size());
    aggiungi(out, testo);
    return out;
}

void aggiungi(QByteArray &destinazione, const QString &testo)
{
    const qsizetype prima = destinazione.size();
    destinazione.resize(prima + testo.size());
    // Written through the buffer's own pointer: the array is not shared after the resize, so no
    // byte needs the detach check of its index operator (the exports run this on every line).
    char *const inizio = destinazione.data() + prima;
    char *o = inizio;
    const QChar *c = testo.constData();
    const qsizetype fine = testo.size();
    qsizetype i = 0;
    // Four characters at a time while all four are of the first 128, as most characters of a
    // listing's or an export's lines are: each is its own byte.
    if constexpr (Q_BYTE_ORDER == Q_LITTLE_ENDIAN) {
        for (; i + 4 <= fine; i += 4) {
            quint64 q;
            std::memcpy(&q, c + i, sizeof q);
            if (q & 0xFF80FF80FF80FF80ULL)
                break;
            o[0] = static_cast<char>(q);
            o[1] = static_cast<char>(q >> 16);
            o[2] = static_cast<char>(q >> 32);
            o[3] = static_cast<char>(q >> 48);
            o += 4;
        }
    }
    for (; i < fine; ++i) {
        const char16_t u = c[i].unicode();
        if (u < 0x80) {
            *o++ = static_cast<char>(u);
            continue;
        }
        // A character outside the basic plane (a pair of surrogates) is one "?", not two; a
        // lone half of a pair is one too.
        if (QChar::isHighSurrogate(u) && i + 1 < fine && c[i + 1].isLowSurrogate())
            ++i;
        *o++ = static_cast<char>(QChar::isSurrogate(u) ? kSconosciuto : codiceDi(u));
    }
    destinazione.truncate(prima + (o - inizio));
}

QString decodifica(const QByteArray &byte)
{
    QString out;
    out.reserve(byte.size());
    for (char c : byte) {
        const auto b = static_cast<unsigned char>(c);
        out.append(b >= 0x80 && b < 0xA0 ? QChar(kAlti[b - 0x80]) : QChar(b));
    }
    return out;
}

unsigned char codice(QChar c)
{
    // A lone half of a surrogate pair cannot be held by the code page.
    if (c.isSurrogate())
        return kSconosciuto;
    return codiceDi(c.unicode());
}

} // namespace Win1252
