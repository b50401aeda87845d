#pragma once

#include "consegna/Installazione.h"

#include <QString>

// Where the print tools find their layouts: the `Report` folder of the program folder they
// share with the main program (consegna/Installazione.h), the only place layouts are loaded
// from and saved to.
namespace printtools {

using Installazione::cartellaReport;

// A layout name as the engine uses it: ".frf" is added when the name's extension is not
// ".frf" in any capitals ("FATTURA" gives "FATTURA.frf").
QString nomeConEstensione(const QString &nome);

// A layout name is a bare file name: no folder, no drive, no "..".
bool nomeLayoutAmmesso(const QString &nome);

struct RicercaLayout
{
    enum class Esito { Trovato, NonTrovato, NomeRifiutato };
    Esito esito = Esito::NonTrovato;
    QString percorso; // the file found (its own capitals), or where a new one would go
};

// Finds a layout inside the Report folder, without regard to case: the program passes names in
// capitals (FATTURA.FRF) while the files keep the names they were given (RegSansa.frf).
RicercaLayout cercaLayout(const QString &cartellaReport, const QString &nome);

} // namespace printtools
