#pragma once

#include <QString>
#include <QtGlobal>
#include <optional>
#include <vector>

// The ordered keys of an archive window that shows one stored document at a time: the list as
// the archive reads it (by date and number, by ID...), the moves over it, where the window stands
// after the list is read again and the "Ricevuta n di N" counter. The position is never stored:
// it is the place of the key the window shows, so a row reached any other way (a search, the
// list window) counts from where it really is.
class OrdineChiavi
{
public:
    enum class Mossa { Primo, Precedente, Successivo, Ultimo };

    void imposta(std::vector<qint64> chiavi) { m_chiavi = std::move(chiavi); }
    const std::vector<qint64> &chiavi() const { return m_chiavi; }
    int quante() const { return static_cast<int>(m_chiavi.size()); }
    bool vuoto() const { return m_chiavi.empty(); }

    // The place of `chiave` from 0; -1 when it is not listed (or no key).
    int posizioneDi(std::optional<qint64> chiave) const;
    // The key at `posizione`; none outside the list.
    std::optional<qint64> chiave(int posizione) const;
    // Where to stand once the list has been read again (after a delete, a save, a change of
    // selection): `voluta` while it is listed, else the first key; none on an empty list.
    std::optional<qint64> daMostrare(std::optional<qint64> voluta) const;
    // The key a move from `corrente` leads to. None where there is nowhere to go: an empty list,
    // already at that end, or (previous and next) a current key that is not listed.
    std::optional<qint64> destinazione(Mossa mossa, std::optional<qint64> corrente) const;
    // The first key, in the list's order from position `da`, among `trovate` (the rows a search
    // found); none when the search found nothing listed, so the window stays where it is.
    std::optional<qint64> primaTra(const std::vector<qint64> &trovate, int da = 0) const;
    // "<parola>n di N" for the key shown, "<parola>0 di 0" when it is not listed: the caller gives
    // the word with its blank ("Ricevuta ").
    QString contatore(const QString &parola, std::optional<qint64> corrente) const;

private:
    std::vector<qint64> m_chiavi;
};
