#pragma once

#include <QByteArrayView>
#include <QVariant>
#include <QtGlobal>

#include <string>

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

// Runs `st`, a statement that returns no rows (an INSERT of a batch), once more with the `n`
// values of `valori` bound as they are (a blob's bytes in `testo`), without a variant: for rows
// kept packed (ValoriImpacchettati). Checked and refused as Statement::esegui.
void esegui(Statement &st, const ValoreColonna *valori, int n);

// Values kept packed one after the other, each as Database binds it (Null, an INTEGER, a REAL,
// a text's or a blob's bytes: a date as "yyyy-MM-dd", a flag as 0 or 1), for a batch that holds
// many rows before it stores them: a value takes its type byte and its bytes instead of a
// variant. Rows are read back by their offset into ValoreColonna, for esegui.
class ValoriImpacchettati
{
public:
    // Appends `v` as Database would bind it.
    void aggiungi(const QVariant &v);
    // The offset the next value is appended at: a row's start.
    qsizetype fine() const { return static_cast<qsizetype>(m_dati.size()); }
    // The `n` values from offset `posto` into `valori` (texts and blobs pointing into this
    // object, valid until it changes); returns the offset after them.
    qsizetype leggi(qsizetype posto, ValoreColonna *valori, int n) const;
    // The same from packed bytes kept elsewhere (a copy of dati() read back from a file):
    // returns the byte after them.
    static const char *leggi(const char *dati, ValoreColonna *valori, int n);
    // The packed bytes, to be kept elsewhere and read back by the static leggi.
    QByteArrayView dati() const { return {m_dati.data(), static_cast<qsizetype>(m_dati.size())}; }
    // Empties the values, keeping their room for the next batch.
    void svuota() { m_dati.clear(); }

private:
    std::string m_dati;
};

} // namespace db
