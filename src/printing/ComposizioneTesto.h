#pragma once

#include <QString>
#include <QStringList>
#include <functional>
#include <initializer_list>

// The machinery of the fixed-column text layouts: line composition, rules, frame, value masks
// and the notes block. Every document layout is a short list of lines written with these.
namespace Stampa {

// Lines of a text print, composed left to right with columns counted from 1.
class FoglioTesto
{
public:
    // →n: blanks up to column n; nothing when the line is at n; past n the line is ended and
    // the new line gets n - 1 blanks.
    FoglioTesto &vai(int colonna);
    // +n: n blanks.
    FoglioTesto &spazi(int n);
    // A text written whole, whatever its length.
    FoglioTesto &testo(const QString &t);
    FoglioTesto &operator<<(const QString &t) { return testo(t); }
    // Ends the current line.
    void fine();

    // A rule: '+' at the given columns and '-' between the first and the last, as one line.
    void regola(std::initializer_list<int> colonne);
    // A control line (character 12, 15 or 18) as a line of its own.
    void controllo(const QString &carattere);
    // An empty line.
    void vuota();

    // The column where the next character goes.
    int colonna() const { return static_cast<int>(m_riga.size()) + 1; }
    const QStringList &righe() const { return m_righe; }

    // Each line ended from now on goes to `uscita` as it is ended instead of into righe(): a long
    // listing written to its file is never held whole.
    using Uscita = std::function<void(const QString &riga)>;
    void manda(Uscita uscita) { m_uscita = std::move(uscita); }

private:
    QStringList m_righe;
    QString m_riga;
    Uscita m_uscita;
};

// The bar of the frames.
inline const QString Barra = QStringLiteral("|");
// The frame character: the bar on plain paper (IntestazioneStampa other than "NO"), nothing on
// pre-printed paper.
QString Cornice(bool intestazione);

// Value masks of the layouts. A text that is no number (the empty text too) passes unchanged.
QString M2(const QString &x);  // "#0.00": 1.234,5 gives 1234,50
QString M23(const QString &x); // "#0.00#": 3,5 gives 3,50; 0,125 stays 0,125
// x right-aligned in n columns; a longer text passes whole.
QString R(int n, const QString &x);
// The first n characters; n characters from position s (counted from 1).
QString L(const QString &x, int n);
QString Mid(const QString &x, int s, int n);
QString VZ(const QString &x);

// Chunk k (1 to 7) of the notes printed beside the VAT summary: 29 characters each, so that
// characters 1-29 fill N1, 30-58 N2 and so on up to the 203rd.
QString Nota(const QString &annotazioni, int k);

} // namespace Stampa
