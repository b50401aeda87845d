/*
 * Checks a range given by dates or by numbers and returns the message for the first problem found,
 * or nothing when the range is accepted.
 */
#include "printing/IntervalloDifferito.h"

#include "foundation/FUNZIONI.h"

namespace IntervalloDifferito {

std::optional<QString> Controllo(const Intervallo &s, const QString &documento,
                                 const std::function<bool(const QString &)> &dataInCampagna)
{
    if (s.perData) {
        // dataInCampagna is asked only about a date that passed DataValida, and the order test
        // runs only when both dates passed both checks.
        if (!FUNZIONI::DataValida(s.dal) || !dataInCampagna(s.dal))
            return QStringLiteral("Data Iniziale non valida!");
        if (!FUNZIONI::DataValida(s.al) || !dataInCampagna(s.al))
            return QStringLiteral("Data Finale non Valida!");
        if (!FUNZIONI::DataMaggioreUguale(s.dal, s.al))
            return QStringLiteral("Data Iniziale Maggiore di quella Finale!");
        return std::nullopt;
    }
    // Numbers need only be non-blank: their order is not compared here.
    if (s.nDal.trimmed().isEmpty())
        return QStringLiteral("Numero Iniziale %1 non Valido!").arg(documento);
    if (s.nAl.trimmed().isEmpty())
        return QStringLiteral("Numero Finale %1 non Valido!").arg(documento);
    return std::nullopt;
}

} // namespace IntervalloDifferito
