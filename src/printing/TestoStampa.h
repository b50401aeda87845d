#pragma once

#include <QByteArray>
#include <QFile>
#include <QString>
#include <QVarLengthArray>
#include <functional>
#include <vector>

// The print file as the printer path reads it: a line at a time from blocks of the file, never
// the whole file in memory, with the pitch each line is printed at; how wide and how long its
// pages are; how they fit a sheet; and where each sheet begins, for the preview.
namespace Stampa {

// Width of a character against the normal pitch (10 characters per inch): the condensed pitch
// prints about 17 characters per inch.
inline constexpr double PassoNormaleLarghezza = 1.0;
inline constexpr double PassoCondensatoLarghezza = 10.0 / 17.14;

// A line of the print file with its pitch: the characters to print (pitch characters left
// out) and, from each position on, the width of a character against the normal pitch.
struct RigaTesto
{
    struct Tratto
    {
        qsizetype inizio = 0;
        double passo = PassoNormaleLarghezza;
    };
    QString testo;
    QVarLengthArray<Tratto, 2> tratti;

    // Width of the line in columns of the normal pitch (trailing blanks included).
    double larghezza() const;
    // The characters from tratti[i] to the next change of pitch.
    QStringView tratto(qsizetype i) const;
};

// Reads the print file (Windows-1252, CR LF) a line at a time from blocks of the file.
class LettoreRighe
{
public:
    explicit LettoreRighe(const QString &percorso);
    bool apri(QString &errore);
    // The next line without its line break; false at the end of the file.
    bool riga(QString &testo);
    // Byte offset where the next line begins.
    qint64 posizione() const { return m_base + m_inizio; }
    // Goes back (or on) to a byte offset given by posizione().
    bool vaiA(qint64 posizione);
    qint64 dimensione() const { return m_file.size(); }
    QString percorso() const { return m_file.fileName(); }

private:
    QFile m_file;
    QByteArray m_blocco;
    qsizetype m_inizio = 0; // start of the next line in the block
    qint64 m_base = 0;      // file offset of the block's first byte
    bool m_finito = false;  // the block holds the rest of the file
};

// The print file as the printer path prints it: its lines with their pitch and its page ends.
// A line that is exactly a pitch character sets the pitch and prints nothing; a pitch
// character inside a line sets the pitch from there on and takes no column; a line left with
// blanks only by them prints as an empty line; a line that is exactly a form feed ends the page.
class TestoDaStampare
{
public:
    enum class Voce { Riga, FinePagina, Fine };

    explicit TestoDaStampare(const QString &percorso);
    bool apri(QString &errore);
    // The next item; for a line, its text and pitch in `riga`.
    Voce prossima(RigaTesto &riga);
    // Back to the start of the file, at the normal pitch.
    bool riavvolgi() { return riprendi(0, PassoNormaleLarghezza); }
    // On from a byte offset (posizione()) with the pitch in force there.
    bool riprendi(qint64 posizione, double passo);
    qint64 posizione() const { return m_righe.posizione(); }
    double passo() const { return m_passo; }
    qint64 dimensione() const { return m_righe.dimensione(); }
    QString percorso() const { return m_righe.percorso(); }

private:
    LettoreRighe m_righe;
    QString m_letta;
    double m_passo = PassoNormaleLarghezza;
};

// How wide and how long the pages of a print file are.
struct MisuraTesto
{
    double colonne = 0;        // widest line, in columns of the normal pitch
    int righePagina = 0;       // most lines of a page closed by a form feed, among those fitted
    int righePaginaIntera = 0; // most lines of a page closed by a form feed, however long
    qint64 pagine = 0;         // pages with at least one line
    qint64 righe = 0;          // printed lines
};
// The measure taken as the lines come, so that a window can read the file in steps.
class Misuratore
{
public:
    void riga(const RigaTesto &riga) { rigaDi(riga.larghezza()); }
    // A line of `larghezza` columns of the normal pitch.
    void rigaDi(double larghezza);
    void finePagina();
    // The measure of what was read, the last page closed.
    MisuraTesto misura() const;

private:
    friend class MisuraInScrittura;
    MisuraTesto m_misura;
    int m_righePagina = 0;
};
// Reads the whole file once, from where it stands.
MisuraTesto Misura(TestoDaStampare &testo);

// The measure taken by the writer of a print file from the bytes it writes, line by line, with
// the very rules TestoDaStampare reads them back by (a line break inside a line's bytes ends a
// line there, a pitch line sets the pitch, a form-feed line ends the page), so that the printer
// needs no reading of the file before its first page. Handed over beside the file
// (FileMisura), with the file's size and time, by ScriviMisura; MisuraDelFile takes it when it
// still describes the file as it stands, and reads the file otherwise.
class MisuraInScrittura
{
public:
    // The bytes of one line as written to the file (Windows-1252), without the line break that
    // follows it.
    void riga(const char *byte, qsizetype n);
    // The file closed: with `fineRiga` false its last line has no line break after it.
    void chiudi(bool fineRiga);
    MisuraTesto misura() const { return m_misuratore.misura(); }
    // Whether the file ends with a line break (or is empty), so that lines added at its end
    // start lines of their own.
    bool fineRiga() const { return m_fineRiga; }

    // What the writer hands over, and an appending writer goes on from.
    QByteArray stato() const;
    bool riprendi(const QByteArray &stato);

private:
    void rigaLetta(const char *byte, qsizetype n);
    Misuratore m_misuratore;
    double m_passo = PassoNormaleLarghezza;
    bool m_vuotaInSospeso = false; // an empty last segment: a line only if a line break follows
    bool m_fineRiga = true;        // the file ends with a line break (or is empty)
};
// The file that carries the measure of the print file `percorso`.
QString FileMisura(const QString &percorso);
// Writes the measure beside the print file as it now stands (its size and time with it); false
// when it cannot, and then no measure is left there.
bool ScriviMisura(const QString &percorso, const MisuraInScrittura &misura);
// The measure handed over beside `percorso` while it still matches the file's size and time.
bool LeggiMisura(const QString &percorso, MisuraInScrittura &misura);
// The measure of the print file: the one its writer handed over when it still describes the
// file, otherwise read from the file once, from where `testo` stands.
MisuraTesto MisuraDelFile(TestoDaStampare &testo);

// Pages longer than this are listings that flow onto as many sheets as they need: only pages up
// to this length are shrunk to fit one sheet, unless the print puts every page on a sheet of its
// own (PerFoglio).
inline constexpr int RighePaginaAdattata = 100;
// The measure as a print fits it: with `paginaPerFoglio` the longest page, however long, is the
// one its sheet must hold.
MisuraTesto PerFoglio(MisuraTesto misura, bool paginaPerFoglio);

// The printable area of a sheet and the print's text, in the printer's units.
struct FoglioStampa
{
    double larghezza = 0;
    double altezza = 0;
};
struct CaratteriStampa
{
    double larghezzaColonna = 0; // one character at the normal pitch
    double altezzaRiga = 0;      // line spacing
};
// How a text print sits on its sheets.
struct Impaginazione
{
    bool orizzontale = false;
    double scala = 1;    // 1, or less when the widest line or a page would not fit otherwise
    int righeFoglio = 1; // lines a sheet holds at that scale
};
// The sheet's orientation and the scale of the text: `orientamento` 2 (landscape) is kept;
// otherwise the orientation the printer has (`stampanteOrizzontale`) is kept while the widest
// line and the longest page fit it, and the sheet turns when the other orientation prints the
// text larger. The text is scaled down only as far as its widest line, and each page closed by
// a form feed (up to RighePaginaAdattata lines), fits the sheet.
Impaginazione Impagina(const MisuraTesto &misura, const CaratteriStampa &caratteri,
                       const FoglioStampa &verticale, const FoglioStampa &orizzontale,
                       int orientamento, bool stampanteOrizzontale);

// Where each printed sheet of a print file begins, found by reading the file once (in steps, so
// that a window can show the first sheet at once and go on reading): a sheet begins at a page of
// the file, and a page longer than a sheet goes on over as many sheets as it needs.
class IndiceFogli
{
public:
    struct Inizio
    {
        qint64 posizione = 0;                 // byte offset of the sheet's first line
        double passo = PassoNormaleLarghezza; // pitch in force there
    };

    IndiceFogli(const QString &percorso, int righeFoglio);
    bool apri(QString &errore);
    // Reads on for about `righe` lines; false once the file is read to its end.
    bool avanza(qint64 righe);
    bool completo() const { return m_completo; }
    qsizetype fogli() const { return qsizetype(m_fogli.size()); }
    const Inizio &foglio(qsizetype n) const { return m_fogli[size_t(n)]; }
    // The lines of sheet `n` (0 from the first), read from the file; false when it is not there.
    bool righe(qsizetype n, std::vector<RigaTesto> &righe);
    // Bytes read so far, and the file's size.
    qint64 letti() const { return m_testo.posizione(); }
    qint64 dimensione() const { return m_testo.dimensione(); }

private:
    TestoDaStampare m_testo;
    int m_righeFoglio;
    std::vector<Inizio> m_fogli;
    int m_righeSulFoglio = 0;
    bool m_foglioAperto = false;
    Inizio m_prossimo;
    bool m_completo = false;
};

// Copies the print file's bytes as they are, in blocks, to `scrivi`, `copie` times; a file whose
// last line lacks its CR LF gets it, so that each copy ends with a whole line. False when the
// file cannot be read (reason in `errore`) or `scrivi` refuses a block.
bool CopiaFile(const QString &percorso, int copie,
               const std::function<bool(const QByteArray &)> &scrivi, QString &errore);

} // namespace Stampa
