#pragma once

#include <QDate>
#include <QString>
#include <QStringList>
#include <QVector>
#include <array>
#include <optional>

namespace db {
class Database;
}
class ContestoLotto;
class Messaggi;

// The daily processed quantities of one month of the season: one row per calendar day with the
// olives taken in and milled, oil, pomace and waste water produced, waste water discharged,
// electricity and diesel consumed, the millings and the day's milling fees, each held as the
// text the grid shows. The month is computed in memory for the window that shows it, from the
// lots, the line settings, the milling prices and the discharge documents; nothing is written
// to the archive, so two workstations looking at the same month never disturb each other.
namespace QuantitaLavorazione {

// The value columns of a day row, in the grid's order, then the one the grid does not show.
enum Campo {
    KgOliveEntrate,
    KgOliveMolite,
    OlioProdotto,
    SansaProdotta,
    KWConsumati,
    GasolioConsumato,
    ModelliFC,
    AcquaProdotta,
    AcquaScaricata,
    IncassoLire,
    ModelliFS,
    NumeroCampi
};

struct RigaGiorno
{
    QString Mese;   // "NOVEMBRE"
    QString Giorno; // "MER 1"
    QDate data;     // the day in the season year
    std::array<QString, NumeroCampi> valori;
};

// What the month is computed with, read from the season's settings row.
struct Impostazioni
{
    QString campagnaOlearia; // "2023/2024"
    double prezzoMolituraOliveA = 0;
    double prezzoMolituraOliveB = 0;
};

// Reads the settings row of `db`; a field an archive lacks counts as empty.
Impostazioni LeggiImpostazioni(db::Database &db);

// The months in the order the month list offers them, September first ("Settembre").
QStringList MesiStagione();

// 1 to 12 for a month name in any case ("novembre"), nothing for any other text.
std::optional<int> NumeroMese(const QString &nomeMese);

// The year a month belongs to: August to December the season's first year (the first four
// characters of "2023/2024"), January to July the second (the last four). 0 when the season
// text holds no year there.
int AnnoDelMese(int mese, const QString &campagnaOlearia);

// The day's label: the Italian weekday's short name in capitals, a blank and the day of the
// month ("MER 1"), whatever the machine's locale.
QString EtichettaGiorno(const QDate &giorno);

// "A" 1 to "E" 5; 0 for anything else (other letters, lower case, empty).
int NumeroLinea(const QString &lettera);

// The rows of month `nomeMese` (a month name, any case) for line `lineaSelezionata` ("*" for
// all lines, or "A" to "E"): one per calendar day of the month in its season year (28 in a
// February without a 29th). Lots are selected when milled or taken in within the month, on the
// chosen line (with "*" whatever their line, lots without one included). A milled or emptied
// lot ("MOLITO", "SCARICATO") adds to its milling day's olives, oil, pomace, produced water,
// electricity, declarations and, on a line whose kind is "GASOLIO", diesel; the day's
// discharged water and fees are written in place from one grouped query each. Every lot adds
// its olives to its intake day. Running values are rounded to their column's mask at every lot,
// as the columns have always been kept. A lot whose line is not one of "A" to "E", or whose
// line settings cannot be read, counts everywhere except in the diesel.
//
// Throws std::invalid_argument for a month or line outside those lists, db::DbError when a
// query fails.
QVector<RigaGiorno> AggiornaMese(db::Database &db, const QString &nomeMese,
                                 const QString &lineaSelezionata, const Impostazioni &imp);

// The totals under the ten value columns (KgOliveEntrate to IncassoLire), each written with
// its column's footer mask: every cell read back as a number and rounded to 2 decimals.
std::array<QString, 10> Totali(const QVector<RigaGiorno> &righe);

// The footer mask of a value column.
QString MascheraTotale(Campo campo);

// Whether any lot was milled or taken in on `giorno`, whatever its line and state.
bool CiSonoLotti(db::Database &db, const QDate &giorno);

// The day's lots for the lot desk: with lots milled or taken in on `giorno` (any line, any
// state) the desk's context gets the day filter with its title and the answer is true, so the
// caller opens the desk; with none the user is told "Nessun movimento nel giorno selezionato"
// and nothing changes.
bool ImpostaLottiDelGiorno(db::Database &db, const QDate &giorno, ContestoLotto &contesto,
                           Messaggi &messaggi);

// The print's page header: "<mill> - P.IVA <vat> - LAVORAZIONE DEL MESE DI <MONTH>" from the
// first row of InfoFrantoio.
QString IntestazioneStampa(db::Database &db, const QString &nomeMese);

} // namespace QuantitaLavorazione
