#pragma once

#include <QByteArrayView>
#include <QtGlobal>

namespace db {

class Statement;

// A result column as the engine holds it, read without a variant: for readers of many rows that
// check and lay out values byte by byte. A text is its UTF-8 bytes as stored, valid until the
// statement steps or is reset; a blob's bytes are not read.
struct ValoreColonna
{
    enum class Tipo : quint8 { Nullo, Intero, Reale, Testo, Blob };
    Tipo tipo = Tipo::Nullo;
    qint64 intero = 0;
    double reale = 0;
    QByteArrayView testo;
};

// The first `n` columns of the row `st` stands on (from column `primo`: that column and the
// `n - 1` after it), into `valori`: one look at each column's type.
void leggiColonne(const Statement &st, ValoreColonna *valori, int n, int primo = 0);

} // namespace db
