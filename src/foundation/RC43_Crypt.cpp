#include "foundation/RC43_Crypt.h"

#include "foundation/Win1252.h"

#include <cstdint>

namespace {

constexpr int kLunghezzaMassima = 40;

// CRC-16/XMODEM: polynomial 0x1021, initial value 0, most significant bit first, no
// reflection, no final exclusive-or.
std::uint16_t crc16Xmodem(const QByteArray &codici)
{
    std::uint16_t crc = 0;
    for (char c : codici) {
        crc ^= static_cast<std::uint16_t>(static_cast<unsigned char>(c) << 8);
        for (int bit = 0; bit < 8; ++bit) {
            crc = (crc & 0x8000) ? static_cast<std::uint16_t>((crc << 1) ^ 0x1021)
                                 : static_cast<std::uint16_t>(crc << 1);
        }
    }
    return crc;
}

QString esadecimale(quint64 v)
{
    return QString::number(v, 16).toUpper().rightJustified(4, QLatin1Char('0'));
}

} // namespace

namespace RC43_Crypt {

QString CriptaTesto(const QString &testo)
{
    // Only the space character is trimmed, not tabs or other blanks.
    qsizetype inizio = 0;
    qsizetype fine = testo.size();
    while (inizio < fine && testo[inizio] == QLatin1Char(' '))
        ++inizio;
    while (fine > inizio && testo[fine - 1] == QLatin1Char(' '))
        --fine;
    const QString t = testo.mid(inizio, fine - inizio).left(kLunghezzaMassima);
    if (t.isEmpty())
        return {};

    // Each character counts with its Windows-1252 code; one the code page cannot hold is "?".
    QByteArray codici;
    for (QChar c : t)
        codici.append(static_cast<char>(Win1252::codice(c)));

    const quint64 controllo = (crc16Xmodem(codici) + 99u) % 65536u;
    quint64 somma = 0;
    for (qsizetype i = 0; i < codici.size(); ++i)
        somma += static_cast<quint64>(static_cast<unsigned char>(codici[i])) * i;
    return esadecimale(controllo) + esadecimale(somma);
}

} // namespace RC43_Crypt
