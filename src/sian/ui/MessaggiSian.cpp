/*
 * Keeps one handler in a function-local static, built on first use and shared by both functions;
 * while it is empty, the messages are joined by newlines into a single warning.
 */
#include "sian/ui/MessaggiSian.h"

#include "foundation/Messaggi.h"

namespace MessaggiSian {

namespace {

Mostra &installata()
{
    static Mostra m;
    return m;
}

} // namespace

void imposta(Mostra mostra)
{
    installata() = std::move(mostra);
}

void mostra(const QStringList &messaggi)
{
    if (messaggi.isEmpty())
        return;
    if (installata())
        installata()(messaggi);
    else
        Messaggi::corrente().avviso(messaggi.join(QLatin1Char('\n')));
}

} // namespace MessaggiSian
