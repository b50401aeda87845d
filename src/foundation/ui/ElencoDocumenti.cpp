/*
 * Keeps the one registered opener in a function-local static, created at first use: registra fills
 * it, disponibile tests it, and apri calls it or returns false.
 */
#include "foundation/ui/ElencoDocumenti.h"

namespace ElencoDocumenti {

namespace {
Apri &registrata()
{
    static Apri apri;
    return apri;
}
} // namespace

void registra(Apri apri)
{
    registrata() = std::move(apri);
}

bool disponibile()
{
    return static_cast<bool>(registrata());
}

bool apri(QWidget *opener, const Apertura &apertura)
{
    if (!registrata())
        return false;
    registrata()(opener, apertura);
    return true;
}

} // namespace ElencoDocumenti
