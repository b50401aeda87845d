#pragma once

#include <QString>
#include <QStringList>

// Builds the lines of one fixed-width text table as strings, for a caller that writes them into
// the print file itself: "+"/"-" rules, a line of column titles, data lines whose cells are cut
// to their column's width and aligned, and labelled lines (daily and general totals) whose label
// covers the first cells. Each object holds one table, so two tables can be built at once.
//
// Use: RpInizializza(n), RpAggiungiCampo once per column (n times), RpIntestazione; then for
// each line RpAzzeraValori, RpAggiungiValore once per cell from the first column on (cells not
// filled stay empty), and RpRiga or RpRigaEtichetta; RpSeparatore wherever a rule is wanted.
class Report
{
public:
    // Starts a table of `nCampi` columns, all untitled, left-aligned, of width 0.
    void RpInizializza(int nCampi);
    // Declares the next column. Alignment "R" (exactly) is right, anything else left. A column
    // past the `nCampi` started with shows "Errore RpAggiungiCampo" and is ignored.
    void RpAggiungiCampo(const QString &titolo, const QString &allineamento, int larghezza);
    // Starts a new line: every cell empty, the cursor back before the first column.
    void RpAzzeraValori();
    // Fills the next cell of the line; a value past the last column is ignored.
    void RpAggiungiValore(const QString &valore);

    // Rule, title line and rule, each ended by CR LF.
    QString RpIntestazione() const;
    // "+", and for each column its width in "-" and one "+".
    QString RpSeparatore() const;
    // "|", and for each column its cell cut to the width and aligned, and "|".
    QString RpRiga() const;
    // "| " and the label over the first cells, then the rest of the cells right-aligned with
    // one blank between them and no inner bars, and "|": as long as a data line.
    QString RpRigaEtichetta(const QString &etichetta) const;

    // The width of column k (1 to the number of columns): the declared width, or the title's
    // length when that is longer, so no title is ever cut; 0 for a column that does not exist.
    int RpLarghezzaCampo(int k) const;
    // `testo` padded to column k's width, blanks on the left or on the right; an empty text
    // counts as one blank, a longer one stays whole.
    QString RpAllineaDestra(const QString &testo, int k) const;
    QString RpAllineaSinistra(const QString &testo, int k) const;

    int numeroCampi() const { return RpNumeroCampi; }
    int cursore() const { return RpCursore; }

private:
    QString titoli() const;
    // Entry k (1 to the number of columns) of a column list.
    static QString voce(const QStringList &lista, int k) { return lista.value(k - 1); }

    // The table: its number of columns, the last column declared or cell filled, and per column
    // (entry k - 1 for column k) the title, the declared width as text, the alignment and the
    // value of the line being built.
    int RpNumeroCampi = 0;
    int RpCursore = 0;
    QStringList RpTitoli;
    QStringList RpLarghezze;
    QStringList RpAllineamenti;
    QStringList RpValori;
};
