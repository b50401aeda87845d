#pragma once

#include <QString>
#include <QVariant>
#include <vector>

namespace db {
class Statement;
}

// What the boxed listing and the grid listing share about their cells: the kind of each result
// field, the text of a value, the number masks, the geometry of the ruled columns and the
// message of a listing that cannot be read. Each listing keeps only its own cutting rules.
namespace Elenchi {

// The kind of a result field: numbers right-aligned, yes/no as "S"/"N", text (dates included)
// left-aligned. A field without a declared type (an expression) is judged by each value.
enum class Genere { Numerico, SiNo, Testo, Data, Libero };

// The kinds of the result fields of a prepared statement, from the types their tables declare.
std::vector<Genere> GeneriCampi(const db::Statement &query);
// The kind of field `campo` of `generi` (Libero past its end), with Libero settled by the value.
Genere GenereValore(const std::vector<Genere> &generi, int campo, const QVariant &valore);

// A value in its plain form: numbers with a decimal comma and no grouping (1234,5), dates
// day/month/year, texts as stored; Null gives the empty text.
QString TestoValore(const QVariant &valore, Genere genere);
// The text of a numeric cell: as TestoValore, with "0" for Null or empty.
QString TestoNumerico(const QVariant &valore, Genere genere);
// The text of a yes/no cell: "S" when the value is true, "N" otherwise (Null included).
QString TestoSiNo(const QVariant &valore);
// A number's text with a mask ("###,###,##0.00"); an empty mask, or a text that is no number,
// leaves the text as it is.
QString ConMaschera(const QString &testo, const QString &maschera);

// The total of a column: each value rounded half to even to two decimals, as the program reads
// an amount, and added in cents, so that a long listing adds exactly.
class Totale
{
public:
    void aggiungi(const QVariant &valore);
    double valore() const { return double(m_centesimi) / 100.0; }

private:
    qint64 m_centesimi = 0;
};

// The columns of a ruled listing from their start positions P(0) .. P(N): column k (0 to N - 1)
// has the room P(k + 1) - P(k) - 2 and its bar at P(k) - k; the closing bar stands at P(N) - N.
struct Geometria
{
    std::vector<int> P;
    int N = 0;

    int stanza(int k) const { return P[k + 1] - P[k] - 2; }
    int barra(int k) const { return P[k] - k; }
    // "+" followed, for each column, by its room in "-" and one "+"; written from column P(0),
    // its "+" signs fall on the bars.
    QString regola() const;
};

// The geometry from positions written as text (entries 0 to `colonne`; a missing or unreadable
// entry counts 0).
Geometria GeometriaDaPosizioni(const QStringList &posizioni, int colonne);

// The message of a listing whose data cannot be read whole.
QString MessaggioLetturaFallita(const QString &titolo, const QString &errore);

} // namespace Elenchi
