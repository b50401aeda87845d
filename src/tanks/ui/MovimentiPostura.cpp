/*
 * Keeps one opener in a function-local static, empty until registra replaces it; apri calls it or
 * returns false.
 */
#include "tanks/ui/MovimentiPostura.h"

namespace MovimentiPostura {

namespace {
Apri &apertura()
{
    static Apri a;
    return a;
}
} // namespace

void registra(Apri apri)
{
    apertura() = std::move(apri);
}

bool apri(QWidget *padre, qint32 idPostura, Voce voce)
{
    if (!apertura())
        return false;
    apertura()(padre, idPostura, voce);
    return true;
}

} // namespace MovimentiPostura
