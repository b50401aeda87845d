#pragma once

#include "consegna/LetturaConsegna.h"
#include "printtools/DatiReport.h"

#include <QString>
#include <optional>

// The print tools' use of the hand-over database (consegna/DatiStampa.h): a print or preview
// claims the waiting hand-over and holds its tables in memory; the designer reads them without
// claiming.
namespace printtools {

using DatiStampa::ErroreConsegna;
using DatiStampa::Strumento;

// A claimed hand-over, as the layouts read it.
struct Consegna
{
    DatiReport dati;
    qint64 sequenza = 0;
};

// Claims the hand-over waiting in the program folder for the tool: nullopt when nothing was
// waiting, so nothing is printed. Throws ErroreConsegna when the file or a table is missing.
std::optional<Consegna> rivendicaConsegna(const QString &cartellaProgramma, Strumento strumento);
// The data of the last hand-over, left to the tool it was written for. Throws ErroreConsegna.
DatiReport leggiUltimaConsegna(const QString &cartellaProgramma, Strumento strumento);

} // namespace printtools
