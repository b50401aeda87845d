#pragma once

#include "milling/ContatoriLinee.h"

#include <QString>
#include <array>
#include <optional>

namespace db {
class Database;
}

// The monthly counters of one line as the monthly details window shows them: each month's
// olives, hours of work, electricity and diesel with their averages, and the season totals.
namespace ContatoriMensili {

// The calendar months (0 January ... 11 December) in the order of the olive season, September
// first.
const std::array<int, 12> &ordineStagione();

struct Mese
{
    QString olive;   // kilograms of olives
    QString ore;     // hours of work
    QString kw;      // kWh, whole
    QString kwMedia; // kWh per kg, "###,###,##0.000"
    QString litri;   // diesel litres
    // Litres per quintal, "###,###,##0.000"; nothing for a month without olives, whose box keeps
    // what it showed.
    std::optional<QString> litriMedia;
};

struct Prospetto
{
    std::array<Mese, 12> mesi; // calendar order
    QString totOlive;
    QString totOre;
    QString totKw;
    QString totLitri;
    // Nothing when the season has no olives: the two boxes keep their text.
    std::optional<QString> totMediaKw;
    std::optional<QString> totMediaLitri;
};

// Computes the window's figures from a line's monthly row and its kilograms per hour (0 gives
// zero hours in every month). The diesel averages count whole litres, the total litres the
// exact sum.
Prospetto calcola(const ContatoriLinee::MesiLinea &riga, double kgOliveOra);

// Reads the monthly row of the line of index `indice` from `SituazioneMensileContatori`.
// Throws LineeLavorazione::RigaMancante when the row is missing.
ContatoriLinee::MesiLinea leggiRiga(db::Database &db, int indice);

} // namespace ContatoriMensili
