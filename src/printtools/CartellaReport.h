#pragma once

#include <QString>

// Where the print tools find their files: the program folder they share with the main program
// (DatiStampa.db) and its `Report` folder, the only place layouts are loaded from and saved to.
namespace printtools {

// The program folder by the rule the main program follows: the executable's folder when it can
// be written (a portable install), otherwise the per-user data folder of "Torchivar".
QString cartellaProgrammaPredefinita();

QString cartellaReport(const QString &cartellaProgramma);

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

// Copies into the Report folder every default layout of the program's resources (":/report")
// that the folder does not hold under any capitals; a layout already there is never replaced.
// Returns how many were copied.
int installaLayoutPredefiniti(const QString &cartellaReport);

} // namespace printtools
