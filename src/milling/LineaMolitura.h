#pragma once

#include <QDate>
#include <QString>
#include <functional>

namespace db {
class Database;
}

// The processing line of a milling: the letter the user picks becomes the line's digit, kind
// and energy source, the day's load against the line's daily capacity and the proposed
// consumption per kilogram. The milling window runs `Gestisci` at every change of the line, by
// mouse or keyboard, and once for each opener before it shows.
namespace LineaMolitura {

// A uniform random value in [0, 1): the consumption proposal's draw. The window passes the
// program's generator; tests pass a fixed value.
using Casuale = std::function<double()>;
Casuale CasualeDiSistema();

struct Linea
{
    QString lettera;      // the letter the line list shows: "A" for a text outside the lines
    QString numeroLinea;  // "1" to "5"
    QString tipoMolitura; // the line's kind (ContaKW TIPOn), empty when unreadable
    int lineaGasolio = 1; // 1 diesel (also when its energy source cannot be read), 0 electric
    double capacita = 0;  // daily capacity, whole kg (0 when unreadable)
    double plus = 0;      // extra water, per cent of the olives
    double consumoMin = 0;
    double consumoMax = 0;
    double caricoGiorno = 0;    // kg already milled on the line on the day
    bool sopraCapacita = false; // the day's load with this lot exceeds a set capacity (red)
};

// The kilograms milled on `giorno` on line `lettera` (one bound query; 0 when none).
double CaricoGiorno(db::Database &db, const QDate &giorno, const QString &lettera);

// The line handler: `lettera` is the text of the line list; a text that is not one of the
// `lineeInUso` letters (lower case included) becomes "A". Reads the line's settings (failures
// leave the defaults: a diesel line of capacity 0), the day's load on `giorno` (the working
// date) and compares it, with `kgOlive` (leading number, whole kg), with the capacity.
Linea Gestisci(db::Database &db, const QString &lettera, int lineeInUso, const QString &kgOlive,
               const QDate &giorno);

// The consumption per kilogram proposed for the line: with `attivaConsumo` a draw between its
// least and most consumption, formatted "0.000"; otherwise the empty text.
QString ConsumoLinea(const Linea &linea, bool attivaConsumo, const Casuale &casuale);

} // namespace LineaMolitura
