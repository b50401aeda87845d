/*
 * Passes the desk's delete command to EliminazioneLotto; without a current lot context it does
 * nothing.
 */
#include "movements/ui/ComandiLotto.h"

#include "foundation/Messaggi.h"
#include "lots/ContestoLotto.h"
#include "movements/EliminazioneLotto.h"

namespace ComandiLotto {

void EliminaMovimento(QWidget *, const QString &)
{
    if (ContestoLotto *contesto = ContestoLotto::corrente())
        EliminazioneLotto::Esegui(*contesto, Messaggi::corrente());
}

} // namespace ComandiLotto
