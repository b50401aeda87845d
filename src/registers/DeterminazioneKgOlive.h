#pragma once

#include <QDate>
#include <QString>
#include <optional>

namespace db {
class Database;
}

// How many kilograms of olives a processing line may still mill today, from the energy its
// meter read between two readings: (end - start) x the meter's constant K gives the energy,
// divided by the line's maximum consumption per kilogram it gives the most olives the line may
// mill; less the olives already milled on the line that day, what is left to mill.
namespace DeterminazioneKgOlive {

// The refusal of a start reading above the end reading.
inline const QString DatiNonCorretti = QStringLiteral("Dati non corretti");

// The index (0 to 4) of the line named by `testo`; any text other than a letter A to E gives
// line A.
int indiceLinea(const QString &testo);

struct Calcolo
{
    bool datiCorretti = true;      // false when the start reading is above the end reading
    std::optional<double> massimo; // the whole kilograms, nothing when it cannot be worked out
};

// The most olives, rounded to a whole kilogram with halves to the even neighbour; nothing when
// `consumoMax` is 0 (the previous figure stands) or the readings are reversed.
Calcolo calcola(double partenza, double arrivo, double costanteK, double consumoMax);

// The kilograms of olives milled on `giorno` on the line `lettera`.
double oliveMolite(db::Database &db, const QDate &giorno, const QString &lettera);

} // namespace DeterminazioneKgOlive
