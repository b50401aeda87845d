/*
 * Keeps one function in a local static, created at first use; a later registration replaces the
 * earlier one.
 */
#include "declarations/SeguitiModelloF.h"

namespace SeguitiModelloF {

namespace {
Autofattura &registrata()
{
    static Autofattura f;
    return f;
}
} // namespace

void registraAutofattura(Autofattura funzione)
{
    registrata() = std::move(funzione);
}

const Autofattura &autofattura()
{
    return registrata();
}

} // namespace SeguitiModelloF
