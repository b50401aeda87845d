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

// The environment variable through which the main program tells a print tool the native id of
// the window that asked for the print: the tool's windows open in front of it, as its children.
inline constexpr char VariabileFinestraChiamante[] = "TORCHIVAR_FINESTRA";

// The program folder, with no trailing separator, as `cartellaProgrammaPer` chooses it for the
// running executable's folder and the per-user data folder of "Torchivar" (created when chosen
// and missing). The print tools carry names of their own and find the same folder.
QString cartellaProgrammaPredefinita();

// The program folder of an executable kept in `cartellaEseguibile`:
// - an executable of a build folder (the build's CMakeCache.txt in its folder or the one above)
//   keeps its data in `datiUtente`, where deleting or cleaning the build cannot reach it, unless
//   its folder already holds an installation (Config.ini or archivio.tvr), which goes on there;
// - otherwise its own folder when it can be written (a portable install), else `datiUtente`.
QString cartellaProgrammaPer(const QString &cartellaEseguibile, const QString &datiUtente);

// The folder of the graphical layouts inside a program folder.
QString cartellaReport(const QString &cartellaProgramma);

// Copies into `cartellaReport` every default layout of the program's resources (":/report")
// that the folder does not hold under any capitals; layouts already there (the user's own
// included) are never replaced. Returns how many files were copied.
int installaLayoutPredefiniti(const QString &cartellaReport);

} // namespace Installazione
