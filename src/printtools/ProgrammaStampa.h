#pragma once

#include "printtools/ConsegnaStampa.h"

#include <QStringList>

// The body of both print programs: the services of a real run (message boxes, the system's
// default printer, a preview and a designer that stay until closed) around the shared start.
namespace printtools {

// Runs the tool with the command-line arguments after the program's path; the exit code.
int eseguiProgramma(Strumento strumento, const QStringList &parametri);

} // namespace printtools
