/*
 * Works out a line's milling limit from its meter readings and, separately, sums the olives it
 * milled in a day; nothing here subtracts one from the other.
 */
#include "registers/DeterminazioneKgOlive.h"

#include "foundation/FUNZIONI.h"
#include "foundation/Formato.h"
#include "foundation/db/Database.h"
#include "lots/LineeLavorazione.h"

namespace DeterminazioneKgOlive {

int indiceLinea(const QString &testo)
{
    return LineeLavorazione::indiceDaLettera(testo).value_or(0);
}

Calcolo calcola(double partenza, double arrivo, double costanteK, double consumoMax)
{
    Calcolo c;
    if (partenza > arrivo) {
        c.datiCorretti = false;
        return c;
    }
    const double energia = (arrivo - partenza) * costanteK;
    // Readings 100 and 150 with K 2 and consumption 0.5 give 200; zero consumption leaves
    // `massimo` empty though `datiCorretti` stays true.
    if (consumoMax != 0)
        c.massimo = Formato::arrotonda(energia / consumoMax, 0);
    return c;
}

double oliveMolite(db::Database &db, const QDate &giorno, const QString &lettera)
{
    // The upper bound is the next day, excluded, so lots stored with a time of day still count.
    return FUNZIONI::ValoreNumerico(db.scalar(
        QStringLiteral("SELECT SUM(\"Kg Olive\") FROM Movimenti WHERE \"Data Molitura\" >= ?"
                       " AND \"Data Molitura\" < ? AND LINEA = ?"),
        {FUNZIONI::DataSQL(giorno), FUNZIONI::DataSQL(giorno.addDays(1)), lettera}));
}

} // namespace DeterminazioneKgOlive
