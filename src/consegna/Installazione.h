#pragma once

#include <QString>

// What the main program and the print tools share about the installation: the program folder
// they both use (settings, DatiStampa.db, the Report folder) and the default layouts copied
// into Report.
namespace Installazione {

// The name under which the per-user data folder is kept, whichever program asks.
inline const QString NomeProgramma = QStringLiteral("Torchivar");

// The program's icon, in the resources of the main program and of the print tools: the icon of
// their windows, sub-windows and dialogs.
inline const QString IconaProgramma = QStringLiteral(":/icona/torchivar.png");

// The program folder, with no trailing separator: the executable's folder when it can be
// written (a portable install), otherwise the per-user data folder of "Torchivar" (created
// when missing). The print tools carry names of their own and find the same folder.
QString cartellaProgrammaPredefinita();

// The folder of the graphical layouts inside a program folder.
QString cartellaReport(const QString &cartellaProgramma);

// Copies into `cartellaReport` every default layout of the program's resources (":/report")
// that the folder does not hold under any capitals; layouts already there (the user's own
// included) are never replaced. Returns how many files were copied.
int installaLayoutPredefiniti(const QString &cartellaReport);

} // namespace Installazione
