#pragma once

#include <QString>
#include <functional>
#include <optional>

// The range of a deferred print: the documents of a period, or of a run of numbers.
namespace IntervalloDifferito {

struct Intervallo
{
    bool perData = true;
    QString dal, al;   // "dd/mm/yyyy"
    QString nDal, nAl; // document numbers
};

// The checks of the range, in order; the first failure's message. `documento` names the kind
// in the number messages ("Numero Iniziale <documento> non Valido!"); `dataInCampagna` tells a
// date of the season.
std::optional<QString> Controllo(const Intervallo &intervallo, const QString &documento,
                                 const std::function<bool(const QString &)> &dataInCampagna);

} // namespace IntervalloDifferito
