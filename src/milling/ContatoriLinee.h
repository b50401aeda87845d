#pragma once

#include <QString>
#include <QVariant>
#include <array>
#include <optional>

namespace db {
class Database;
}

// The monthly counters of the processing lines and the meter readings, rebuilt whenever the
// lines window asks for them: from the lots' running figures by line and calendar month
// (`GiacenzeLottiLinee`, kept by the archive's triggers), or from the milled lots one by one
// when the archive lacks those figures or a milled lot holds a value they cannot add.
namespace ContatoriLinee {

// The month name in capitals of the characters 4 and 5 of a "dd/mm/yyyy" text ("01" gives
// "GENNAIO"); empty text for any other pair.
QString mese(const QString &data);
// The calendar month (1 to 12) of a stored date: a QDate, an ISO text "yyyy-mm-dd[ ...]" or a
// "dd/mm/yyyy" text; 0 when it holds none.
int meseDellaData(const QVariant &data);

// The twelve month names in calendar order, as the monthly table's columns spell them.
const std::array<QString, 12> &nomiMesi();

// What the lines window holds when the recompute runs: the texts of its boxes.
struct Ingresso
{
    std::array<QString, 5> letturaI; // each line's initial meter reading
    QString nLinee;                  // number of lines in use
    QString costanteK;               // the general meter's constant K
    QString extra;                   // extra consumption: "+n"/"-n" an amount, else a percentage
    QString letturaGeneraleI;        // the general meter's initial reading
};

// One line's figures per calendar month (index 0 January ... 11 December).
struct MesiLinea
{
    std::array<double, 12> kwh{};     // consumption, whole kWh
    std::array<double, 12> kg{};      // olives, whole kilograms per lot
    std::array<double, 12> gasolio{}; // diesel (hexane at a pomace plant), 2 decimals per lot
};

struct Esito
{
    std::array<MesiLinea, 5> mesi;
    std::array<QString, 5> letturaI;  // the initial readings as normalised (whole numbers)
    std::array<double, 5> letturaF{}; // final readings, whole kWh
    // Each line's consumption (final minus initial reading), for the lines in use only: the
    // others keep what the window showed before.
    std::array<std::optional<double>, 5> consumo;
    qint64 consumoTotaleLinee = 0; // summed consumption of the lines in use
    QString costanteK;             // as typed: an unset K stays empty
    double totConsumo = 0;         // consumoTotaleLinee / costanteEffettiva(K)
    QString totExtra;              // the extra consumption, as the window shows it
    double letturaGeneraleF = 0;   // general meter: initial + total + extra
};

// The milled lots' sums of the five lines: the monthly figures (consumption rounded to whole
// kWh, a half to even; whole kilograms; diesel) and each line's consumption over every lot,
// with or without a milling month. Consumptions and diesel of at most six decimals add up
// exactly (in millionths), so the figures do not depend on the order the lots are read in.
struct Letture
{
    std::array<MesiLinea, 5> mesi;
    std::array<double, 5> consumo{};
};

// The sums from the running figures by line and month: nothing when the archive does not keep
// them or a milled lot on lines A to E holds a value they cannot add (a text, more than six
// decimals, a milling date not "yyyy-mm-dd").
std::optional<Letture> lettureDalleFigure(db::Database &db);
// The same sums read lot by lot: the lots in state "MOLITO" or "SCARICATO" on lines A to E.
Letture lettureDaiLotti(db::Database &db);

// Recomputes the counters from the lots of `db` in state "MOLITO" or "SCARICATO" on lines A to
// E (the running figures, or the lots one by one), and writes the five rows of
// `SituazioneMensileContatori` in one transaction.
// Throws LineeLavorazione::RigaMancante when a line's row is missing (nothing is written),
// db::DbError when the archive cannot be read or written.
Esito AGGIORNACONTATORI(db::Database &db, const Ingresso &ingresso);

// The constant K the window's figures divide and multiply by: the typed K, or 1 when it reads
// 0 (unset). The box itself keeps showing what is stored, so an unset K shows empty.
double costanteEffettiva(const QString &costanteK);

// The general meter's final reading while its initial reading is typed: the leading number of
// the typed text plus the lines' summed consumption of the last recompute.
double letturaGeneraleProvvisoria(const QString &letturaGeneraleI, qint64 consumoTotaleLinee);

// The daily capacity from the hourly one: hours per day x kilograms per hour, each read by its
// leading number.
double potenzialita(const QString &kgOliveOra, const QString &oreGiorno);
// The kilograms per hour from a typed daily capacity: only when the line's kilograms per hour
// read 0 and its hours per day do not (capacity / hours, unrounded); nothing otherwise.
std::optional<double> kgOliveOraDaPotenzialita(const QString &potenzialita,
                                               const QString &kgOliveOra, const QString &oreGiorno);
// The product shown by the effective-consumption display: nothing when the box is empty or not
// a number (its product box is then left empty), else the value times K.
std::optional<double> valoreEffettivo(const QString &testo, double k);

} // namespace ContatoriLinee
