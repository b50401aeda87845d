#pragma once

// The default layouts of the graphical prints, shipped in the program's resources: one for
// every print code that can be printed "GRAFICA", named after the code's document
// ("FATTURA_MOLITURA.frf", "REGISTRO_MOLITURA.frf") and "RegSansa.frf" for the pomace register.
namespace LayoutPredefiniti {

// Copies into `<program folder>/Report` every default layout that the folder does not hold
// under any capitals (consegna/Installazione.h, the rule the print tools follow too); layouts
// already there, the user's own included, are never replaced. Returns how many files were
// copied. Called at the main program's start.
int installa();

} // namespace LayoutPredefiniti
