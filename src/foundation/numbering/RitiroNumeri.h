#pragma once

#include "foundation/numbering/Progressivi.h"

#include <QString>
#include <cstddef>
#include <functional>
#include <vector>

// Numbers given back: the documents of a batch run stored before they were printed, taken back
// when the run is undone, without leaving a hole in their series.
namespace Progressivi {

// Takes back documents of a run that were stored before they were printed, when the run is
// undone (the user says the print went wrong, or cancels it): inside one BEGIN IMMEDIATE
// transaction (the caller's, or one of their own), from the highest number down, each document
// is deleted by `elimina(indice)` and its number released, as a deletion releases it, only while
// it holds the highest number of its series in its numbering year. A document below a number
// that another document took meanwhile (another workstation's) stays stored, and so do those
// below it: releasing their numbers would leave a hole in the series that no later document
// fills. Returns the indices of the documents kept, in the order given; a document no longer in
// the archive (deleted elsewhere) is neither taken back nor kept.
std::vector<std::size_t> ritira(db::Database &db, const Serie &serie,
                                const std::vector<Documento> &documenti,
                                const std::function<void(std::size_t indice)> &elimina);

// Numbers as a reader names them: in ascending order, each run of consecutive numbers as
// "first-last" ("1-4, 6, 8-65"); "" for none.
QString elencoNumeri(std::vector<qint32> numeri);

} // namespace Progressivi
