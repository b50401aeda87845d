#pragma once

#include "printing/ImpostazioniStampa.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariantList>

// The column set of a grid listing. Column j (1 to NumeroColonne) shows query field j - 1; the
// lists are indexed by column from 1, as the listing numbers its columns (index 0 unused), and
// Posizione from 0.
struct ColonneGriglia
{
    int NumeroColonne = 0;
    QStringList Titolo{QString()};
    // Room of each column in characters.
    QList<int> Larghezza{0};
    // Mask of a numeric column ("###,###,##0.00"); empty: no mask.
    QStringList Formato{QString()};
    QList<bool> Totalizza{false};
    // A text column whose whole text is printed, word by word on as many lines of its row as it
    // needs, rather than cut at its room.
    QList<bool> ACapo{false};
    // Filled by the listing when totals are asked for: entries 1 to NumeroColonne.
    QList<double> Totale;
    // Filled by the listing: start columns as text, entry 0 is 2 and entry j is entry j - 1
    // plus Larghezza(j) plus 2.
    QStringList Posizione;

    // Adds the next column.
    void aggiungi(const QString &titolo, int larghezza, const QString &formato = QString(),
                  bool totalizza = false, bool aCapo = false);
};

namespace StampaGriglia {

// Prints the rows of `sql` on the open season archive as a boxed grid into the job's print
// file: the mill line and the title, the headings, one ruled line per row (more when a column
// that goes on over lines, `ACapo`, needs them), with `conTotali` a
// totals line of the totalled columns, the closing rule and, with `saltoPagina`, a form feed.
// No page breaks: the heading is written once however many rows there are. The file is
// appended to when `modo` is 1, rewritten otherwise; with `stampaAlTermine` it is sent
// (Stampa::InviaStampa). Rows are written as they are read, none is held.
//
// `percorsoDb` is the archive's path that callers pass; the open archive is used and no
// connection is replaced. `valori` are the query's bound values. A query with fewer fields than
// columns leaves the further columns empty. False when the query gave no rows ("Nessun movimento da
// stampare" when `avvisaSeVuoto`; the file is not touched), when the query fails or its reading
// stops part-way, when the file cannot be written (the user is told; a rewritten file keeps its
// previous contents, an appended one is put back as it was) or when the print did not go out.
bool StampaElenco(const QString &percorsoDb, const QString &sql, ColonneGriglia &colonne,
                  const QString &titolo, bool conTotali, int modo, bool stampaAlTermine,
                  bool avvisaSeVuoto, bool saltoPagina,
                  const Stampa::ImpostazioniStampa &impostazioni, const QVariantList &valori = {});

// `testo` in lines of at most `larghezza` characters, broken between words (a word longer than
// the room is cut); one empty line for an empty text.
QStringList RigheACapo(const QString &testo, int larghezza);

// Fills colonne.Posizione from the rooms.
void CalcolaPosizioni(ColonneGriglia &colonne);

} // namespace StampaGriglia
