#pragma once

#include <QString>
#include <QStringList>

// The default layouts of the graphical prints, shipped in the program's resources: one for
// every print code that can be printed "GRAFICA", named after the code's document
// ("FATTURA_MOLITURA.frf", "REGISTRO_MOLITURA.frf") and "RegSansa.frf" for the pomace register.
namespace LayoutPredefiniti {

// Copies into `<program folder>/Report` every default layout that the folder does not hold
// under any capitals (consegna/Installazione.h, the rule the print tools follow too); layouts
// already there, the user's own included, are never replaced. Then names the default layouts
// in Stampanti.ini (ScriviNomiPredefiniti), so that a graphical print on a fresh install
// starts its tool on a layout. Returns how many files were copied. Called at the main
// program's start; a settings file that cannot be written leaves the names unwritten.
int installa();

// The default layouts of the program's resources, by file name.
QStringList predefiniti();

// For each layout of `layout` (file names) named after a print code's document, writes
// "FILE_STAMPA_GRAFICA" = that file name into the code's section of Stampanti.ini, where
// neither the code's section nor its category's holds a value: a layout the user chose, for
// the document or for its whole category, is never replaced. Layouts named after no print code
// ("RegSansa.frf") are left out. Returns how many sections were written, or -1 when the file
// could not be written.
int ScriviNomiPredefiniti(const QStringList &layout);

} // namespace LayoutPredefiniti
