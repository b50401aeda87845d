#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <vector>

// The three files the mill sends to the agricultural information service: the register's
// operations, the tanks and the subjects. One layout table per file says, field by field,
// which staged column(s) it reads, its width and its encoding; the one encoder (`riga`) and the
// one validator (`valida`) both work from it, so a line that passes the validator is exactly
// the line the encoder writes.
namespace db {
struct ValoreColonna;
}

namespace TracciatiSian {

enum class Tracciato { Operazioni, Posture, Anagrafiche };

enum class Codifica {
    Testo,    // blanks behind up to the width
    Zeri,     // "0" in front up to the width; only digits
    Data,     // "ddmmyyyy", 8 blanks when empty
    Quantita, // three implied decimals, zero-padded; not below 0
    DataOra,  // "ddmmyyyy-HH:MM:SS", 17 blanks unless both date and time are given
};

// What the value must be beyond its encoding.
enum class Regola {
    Libera,
    Flag,             // empty or "X"
    OrigineRegistro,  // empty, "1", "12" or "13"
    OriginePostura,   // empty or "1"
    Obbligatoria,     // not blank
    CodiceOperazione, // one of the operation codes the writers produce
    TipoRecord,       // "I"
    Stato,            // "IT"
};

struct Campo
{
    int colonna;    // index in colonne(tracciato)
    int colonnaOra; // DataOra: index of the time column; -1 otherwise
    int larghezza;
    Codifica codifica;
    Regola regola;
};

// One staged row: its values in the order of colonne(tracciato).
using Riga = std::vector<QVariant>;

// The staged columns of each file, in the order a Riga holds them. The operations columns
// end with `ora_operazione`, `invia` and `id`, which the file does not carry; the subject
// columns with the staging-only ones.
const QStringList &colonne(Tracciato t);
const std::vector<Campo> &campi(Tracciato t);
// The length of a line of values that fit (877, 201, 361), before its CR LF.
int lunghezzaRiga(Tracciato t);
// The column's index in colonne(t); throws std::logic_error for an unknown name.
int indice(Tracciato t, const QString &colonna);

// The codes the operation writers produce.
const QStringList &codiciOperazione();

// The encoded text of field `campo` (from 0) of the row.
QString codificaCampo(Tracciato t, const Riga &r, int campo);
// The file line of the row: every field encoded, each followed by ";", no line end.
QString riga(Tracciato t, const Riga &r);
// The same line appended to `testo` as the file holds it, in Windows-1252: the bytes of
// Win1252::codifica(riga(t, r)), laid out without the line's text for the usual values.
void aggiungiRiga(QByteArray &testo, Tracciato t, const Riga &r);

// The same line for a row of values as read from the staging table (db::leggiColonne, in the
// order of colonne(t)), straight in the file's bytes, when every field holds a usual value that
// passes each check of valida(): then the line is appended to `testo`, byte for byte as
// aggiungiRiga lays it out, and true is returned. Otherwise `testo` is left as it was and false
// returned, whether the row has a problem or a value that only riga() and valida() read (a text
// beyond ASCII, a date of another shape, a quantity as text): the row is then to be read as
// variants and given to them.
bool aggiungiRigaLetta(QByteArray &testo, Tracciato t, const db::ValoreColonna *valori);

// The heading the windows' grids give a staged column ("Codice operazione" for
// `codice_operazione`), the columns the file does not carry included; the column's own name
// when it has none.
QString intestazione(Tracciato t, const QString &colonna);

struct Problema
{
    int campo;            // from 1, as the layout numbers them
    int posizione;        // the field's first position in the line, from 1
    QString colonna;      // the staged column
    QString valore;       // the value as staged
    QString motivo;       // why it is refused, in Italian
    QString intestazione; // the column's heading in the grids (intestazione())
};

// Every problem of the row against the layout: an empty list means the line may be written.
std::vector<Problema> valida(Tracciato t, const Riga &r);
// "campo 7 (Codice operazione, posizione 69) "XX": codice operazione sconosciuto": the field
// named by the heading the user reads in the grid, with its number and position in the line.
QString descrivi(const Problema &p);

} // namespace TracciatiSian
