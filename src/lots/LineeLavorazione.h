#pragma once

#include <QString>
#include <QStringList>
#include <QVariant>
#include <array>
#include <optional>
#include <stdexcept>

namespace db {
class Database;
}
class ContestoParametri;

// The mill's processing lines, A to E, and their settings in the one row of `ContaKW`.
//
// A line has three names: its letter ("A" to "E", as `Movimenti.LINEA` and every line list
// spell it), its digit (1 to 5, ending the names of its `ContaKW` columns: `KgOliveOra1` is
// line A's) and its index (0 to 4, the position in the windows' per-line controls and the text
// "0" to "4" of `SituazioneMensileContatori.ID`). Every window and computation that reads a
// line's settings goes through here.
namespace LineeLavorazione {

constexpr int NumeroLinee = 5;

// A fixed row the archive must hold is missing (the `ContaKW` row, a line's monthly row):
// the archive is damaged. The message names the table.
class RigaMancante : public std::runtime_error
{
public:
    explicit RigaMancante(const QString &tabella, const QString &dettaglio = QString());
};

// --- Letter, digit and index ---

// The index 0 to 4 of a letter "A" to "E" (blanks around it ignored, lower case accepted);
// nothing for any other text, the empty text included.
std::optional<int> indiceDaLettera(const QString &lettera);
// The letter of index 0 to 4; empty text for any other index.
QString letteraDaIndice(int indice);
// The column digit of index 0 to 4 (index + 1); 0 for any other index.
int cifraDaIndice(int indice);
// The row key of a line in `SituazioneMensileContatori` ("0" to "4"); empty text outside.
QString idSituazione(int indice);

// --- Lines in use ---

// The number of lines in use from a value of `Parametri.NContaKW`: the value rounded to a whole
// number and kept between 1 and 5, so an archive holding 0, an empty value or 9 still offers
// at least line A and never more than five lines.
int lineeInUso(const QVariant &nContaKW);
// The same from the open archive's settings.
int lineeInUso(const ContestoParametri &parametri);
// The letters of the first `n` lines ("A" up to the n-th letter); `n` is kept within 1 to 5.
QStringList lettereInUso(int n);
// True when `lettera` is one of the first `n` lines. A letter outside A-E is never in use.
bool inUso(const QString &lettera, int n);

// --- The line proposed for milling a lot ---

// What the proposal reads: the producer's `Linea`, the lot's `TipoOlive` (0 is kind A, any
// other value kind B; empty counts as 0), the settings' `LineaTipoOliveA` and
// `LineaTipoOliveB`, and the line of the last milling saved (`GLOBALI::stato().LineaMolitura`).
struct DatiProposta
{
    QVariant lineaProduttore;
    QVariant tipoOlive;
    QVariant lineaTipoOliveA;
    QVariant lineaTipoOliveB;
    QString lineaMolitura;
};

// The line to propose: the producer's line unless it is "NESSUNA"; otherwise the line of the
// lot's olive kind unless that is "NESSUNA"; otherwise the last milling's line. The result is
// always a letter A-E: a text that names no line (an empty producer line, for one) proposes
// "A", the line the milling falls back on. It is not checked against the lines in use.
QString lineaProposta(const DatiProposta &dati);

// --- Settings of one line in `ContaKW` ---

// The per-line columns of `ContaKW`. Their names are built from this fixed list and the
// line's digit, never from typed text.
enum class Colonna {
    Tipo,           // "CONTINUO", "TRADIZIONALE", "FREDDO"
    TipoLinea,      // "ELETTRICA", "GASOLIO"
    LetturaI,       // initial meter reading
    LetturaF,       // final meter reading
    KgOliveOra,     // kg of olives per hour
    OreGiorno,      // working hours per day
    Potenzialita,   // daily capacity, kg
    ConsumoMin,     // least kWh per kg
    ConsumoMax,     // most kWh per kg
    ConstanteK,     // the line meter's constant
    Plus,           // water added, per cent of the olives
    ResaSansa,      // proposed pomace yield, per cent
    ResaNocciolino, // proposed pit yield, per cent (a text column)
    ConsumoLTQL     // diesel (hexane at a pomace plant) per quintal of olives
};

// The column's name for the line of index `indice` (0 to 4), e.g. (KgOliveOra, 0) gives
// "KgOliveOra1". Throws std::out_of_range for an index outside 0 to 4.
QString nomeColonna(Colonna colonna, int indice);
// Every per-line column, in the order of the enum.
const std::array<Colonna, 14> &colonne();

// One line's settings as `ContaKW` holds them; an empty column reads 0 or empty text.
struct ImpostazioniLinea
{
    int indice = 0;
    QString tipo;      // milling kind
    QString tipoLinea; // power source
    double letturaI = 0;
    double letturaF = 0;
    double kgOliveOra = 0;
    double oreGiorno = 0;
    double potenzialita = 0;
    double consumoMin = 0;
    double consumoMax = 0;
    double constanteK = 0;
    double plus = 0;
    double resaSansa = 0;
    QString resaNocciolino;
    double consumoLTQL = 0;

    // A diesel line: its power source is exactly "GASOLIO".
    bool gasolio() const { return tipoLinea == QLatin1String("GASOLIO"); }
};

// The per-cent columns of a line (water added, pomace and pit yields) hold a number from 0 to
// 100, or nothing. Returns the refusal of `testo` for the line of index `indice`, naming the
// line and the box, or an empty text when it is accepted. Other columns are not checked here.
QString controllaPercentuale(Colonna colonna, int indice, const QString &testo);

// Reads the settings of the line of index `indice` (0 to 4) from the `ContaKW` row of `db`.
// Throws RigaMancante when the archive holds no `ContaKW` row, std::out_of_range for an index
// outside 0 to 4, db::DbError when the table cannot be read.
ImpostazioniLinea leggiLinea(db::Database &db, int indice);
// The five lines at once, with one read of the row.
std::array<ImpostazioniLinea, NumeroLinee> leggiLinee(db::Database &db);

} // namespace LineeLavorazione
