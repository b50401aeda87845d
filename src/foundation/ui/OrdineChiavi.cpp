/*
 * Finds places and moves in an ordered list of keys, always starting from a key and never from a
 * remembered position. The other lookups build on posizioneDi, where -1 means not listed, and on
 * chiave, which turns a position outside the list into no key.
 */
#include "foundation/ui/OrdineChiavi.h"

#include <algorithm>
#include <unordered_set>

int OrdineChiavi::posizioneDi(std::optional<qint64> chiave) const
{
    if (!chiave)
        return -1;
    const auto it = std::find(m_chiavi.begin(), m_chiavi.end(), *chiave);
    return it == m_chiavi.end() ? -1 : static_cast<int>(it - m_chiavi.begin());
}

std::optional<qint64> OrdineChiavi::chiave(int posizione) const
{
    if (posizione < 0 || posizione >= quante())
        return std::nullopt;
    return m_chiavi[static_cast<std::size_t>(posizione)];
}

std::optional<qint64> OrdineChiavi::daMostrare(std::optional<qint64> voluta) const
{
    if (m_chiavi.empty())
        return std::nullopt;
    if (posizioneDi(voluta) >= 0)
        return voluta;
    return m_chiavi.front();
}

std::optional<qint64> OrdineChiavi::destinazione(Mossa mossa, std::optional<qint64> corrente) const
{
    const int p = posizioneDi(corrente);
    int verso = -1;
    switch (mossa) {
    case Mossa::Primo:
        verso = 0;
        break;
    case Mossa::Ultimo:
        verso = quante() - 1;
        break;
    case Mossa::Precedente:
        verso = p < 0 ? -1 : p - 1;
        break;
    case Mossa::Successivo:
        verso = p < 0 ? -1 : p + 1;
        break;
    }
    // Covers standing at the requested end, and an unlisted key with previous or next, where both
    // are -1. Stepping past an end is left to chiave: from place 2 of three keys, next gives 3 and
    // so no key.
    if (verso == p)
        return std::nullopt;
    return chiave(verso);
}

std::optional<qint64> OrdineChiavi::primaTra(const std::vector<qint64> &trovate, int da) const
{
    if (trovate.empty())
        return std::nullopt;
    // The list's order decides, not the search's: with keys 7, 3, 9 and found 9, 3, the result is
    // 3 from position 0 and 9 from position 2. The scan does not wrap round.
    const std::unordered_set<qint64> insieme(trovate.begin(), trovate.end());
    for (int i = std::max(0, da); i < quante(); ++i)
        if (insieme.count(m_chiavi[static_cast<std::size_t>(i)]))
            return m_chiavi[static_cast<std::size_t>(i)];
    return std::nullopt;
}

QString OrdineChiavi::contatore(const QString &parola, std::optional<qint64> corrente) const
{
    const int p = posizioneDi(corrente);
    if (p < 0)
        return parola + QStringLiteral("0 di 0");
    return parola + QStringLiteral("%1 di %2").arg(p + 1).arg(quante());
}
