/*
 * Builds fixed-column text lines in one buffer, whose length gives the current column. Texts and
 * blanks are appended to it until fine() hands the line to the output function, if one was set, or
 * to the stored list, and empties the buffer. A last line that is never ended therefore stays in
 * the buffer and reaches neither. The masks below work on strings alone and know nothing of the
 * sheet.
 */
#include "printing/ComposizioneTesto.h"

#include "foundation/Formato.h"
#include "printing/DocumentoStampa.h"
#include "printing/Numeri.h"

#include <algorithm>

namespace Stampa {

FoglioTesto &FoglioTesto::vai(int colonna)
{
    // The column is the buffer length plus one: with 4 characters written it is 5, so vai(10) pads
    // to 9 and the next character lands in column 10.
    const int attuale = this->colonna();
    if (attuale < colonna) {
        m_riga.resize(colonna - 1, QLatin1Char(' '));
    } else if (attuale > colonna) {
        fine();
        m_riga.resize(std::max(0, colonna - 1), QLatin1Char(' '));
    }
    return *this;
}

FoglioTesto &FoglioTesto::spazi(int n)
{
    m_riga.resize(m_riga.size() + std::max(0, n), QLatin1Char(' '));
    return *this;
}

FoglioTesto &FoglioTesto::testo(const QString &t)
{
    m_riga += t;
    return *this;
}

// The line goes out as a copy of its own length; the line being written keeps its room for the
// next, so that a long listing makes one allocation per line.
void FoglioTesto::fine()
{
    if (m_uscita)
        m_uscita(m_riga);
    else
        m_righe.append(QString(m_riga.constData(), m_riga.size()));
    m_riga.resize(0);
}

// The columns must be in ascending order, because the first and the last set the length of the
// rule and the others index into it: 1, 5, 9 gives "+---+---+".
void FoglioTesto::regola(std::initializer_list<int> colonne)
{
    if (colonne.size() == 0)
        return;
    const int primo = *colonne.begin();
    const int ultimo = *(colonne.end() - 1);
    vai(primo);
    QString r(ultimo - primo + 1, QLatin1Char('-'));
    for (int c : colonne)
        r[c - primo] = QLatin1Char('+');
    testo(r);
    fine();
}

void FoglioTesto::controllo(const QString &carattere)
{
    // Pending text is ended first, so that the control character never shares a line with it.
    if (!m_riga.isEmpty())
        fine();
    if (m_uscita)
        m_uscita(carattere);
    else
        m_righe.append(carattere);
}

void FoglioTesto::vuota()
{
    fine();
}

QString Cornice(bool intestazione)
{
    return intestazione ? Barra : QString();
}

QString M2(const QString &x)
{
    const auto v = numeroOpzionale(x);
    return v ? Formato::numero(*v, QStringLiteral("#0.00")) : x;
}

QString M23(const QString &x)
{
    const auto v = numeroOpzionale(x);
    if (!v)
        return x;
    // The third decimal shows only when it is not zero.
    QString t = Formato::numero(*v, QStringLiteral("#0.000"));
    // At most one zero goes, so two decimals remain: 3,000 becomes 3,00.
    if (t.endsWith(QLatin1Char('0')))
        t.chop(1);
    return t;
}

QString R(int n, const QString &x)
{
    return x.size() >= n ? x : QString(n - x.size(), QLatin1Char(' ')) + x;
}

QString L(const QString &x, int n)
{
    return x.left(std::max(0, n));
}

QString Mid(const QString &x, int s, int n)
{
    return x.mid(std::max(0, s - 1), std::max(0, n));
}

QString VZ(const QString &x)
{
    return VuotoSeZero(x);
}

QString Nota(const QString &annotazioni, int k)
{
    // Chunk 2 starts at 1 + 29 = 30; a chunk beyond the end of the notes is empty.
    return Mid(annotazioni, 1 + (k - 1) * 29, 29);
}

} // namespace Stampa
