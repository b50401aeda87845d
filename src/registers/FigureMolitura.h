#pragma once

#include <QDate>
#include <QString>
#include <array>
#include <optional>
#include <vector>

namespace db {
class Database;
}

// The figures of the milling-activity register for a span of days: hours of activity, olives
// taken in and milled, own and bought olives, oil obtained and returned, pomace obtained, ceded
// and withdrawn, and the electricity meter's readings.
//
// The lots' running figures by day and line give every day and the span as a whole: the intake
// by day of `Data Entrata`, the milled lots by day of `Data Molitura` with the lines each day
// used, and the consumption of the lots milled before the span, in whole hundredths, so that
// each sum is the exact sum of its lots. A span holding a quantity with a third decimal (or an
// earlier day holding such an energy) is read from its lots in one grouped read. Sums are
// rounded to whole kilograms half to even after summing; oil returned is the difference of the
// two sums, rounded.
namespace FigureMolitura {

struct Figure
{
    double ore = 0; // whole hours, never capped here
    qint64 oliveEntrate = 0;
    qint64 oliveMolite = 0;
    qint64 produzioneFrantoio = 0;
    qint64 oliveAcquistate = 0;
    qint64 olioOttenuto = 0;
    qint64 olioRestituito = 0;
    qint64 sansaOttenuta = 0;
    qint64 sansaCeduta = 0;
    qint64 sansaRitirata = 0;
    // Meter readings at the start of the first day and at the end of the last; nothing when
    // the meter constant is not set.
    std::optional<qint64> letturaInizio;
    std::optional<qint64> letturaFine;

    // The nine quantities, from olives entered to pomace withdrawn, in the register's order.
    std::array<qint64, 9> quantita() const;
    // True when the hours and the nine quantities are all 0.
    bool nulle() const;
};

// The settings the figures read.
struct Impostazioni
{
    double letturaIniziale = 0;         // Parametri.LetturaInizialeENEL, its leading number
    double costanteK = 0;               // Parametri.CostanteK; 0 when not set
    std::array<double, 5> kgOliveOra{}; // each line's hourly capacity, A to E
};

// The settings of `db`: the meter's from `Parametri`, the lines' from `ContaKW`.
Impostazioni leggiImpostazioni(db::Database &db);

// The hourly capacity of the lines of indexes `indici` (0 to 4; each counted once): their
// capacities to two decimals added in line order, the running sum rounded to a whole number
// half to even after each addition.
double capacita(const std::vector<int> &indici, const std::array<double, 5> &kgOliveOra);

// Hours of activity: olives ÷ capacity to two decimals (half to even), then raised to the next
// whole hour when a fraction is left; 0 when the capacity is 0.
double ore(qint64 olive, double capacita);

// The day panel shows at most 24 hours in a day box.
inline double oreGiornoMostrate(double ore)
{
    return ore > 24 ? 24 : ore;
}

struct Periodo
{
    QDate dal;
    QDate al;
    std::vector<Figure> giorni; // one per day from `dal` to `al`
    Figure totale;              // the span as a whole
    // The reading at the start of the day after the span; nothing without a meter constant.
    std::optional<qint64> letturaDopo;
};

// The figures of each day from `dal` to `al` (both included) and of the span as a whole.
// Throws db::DbError when the archive cannot be read.
Periodo calcola(db::Database &db, const QDate &dal, const QDate &al,
                const Impostazioni &impostazioni);

// The refusal of a register when the meter constant is not set: nothing is printed, and the
// user is sent to the window where the constant is typed.
inline const QString MessaggioCostanteK = QStringLiteral(
    "Costante K del contatore non impostata, impossibile calcolare le letture del contatore: "
    "il registro non è stato stampato. Impostare la costante K attraverso il menu "
    "Parametri -> Linee di Lavorazione (COSTANTE 'K').");

// The warning shown when line A has no hourly capacity.
inline const QString MessaggioPotenzialita = QStringLiteral(
    "Potenzialità del frantoio non impostata, impossibile stabilire il numero di ore di "
    "attività, procedere attraverso il menu Parametri -> Linee di Lavorazione");

} // namespace FigureMolitura
