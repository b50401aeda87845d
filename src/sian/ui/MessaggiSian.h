#pragma once

#include <QStringList>
#include <functional>

// Where the SIAN windows hand the messages of a run, a preparation or a refused file: the shell
// installs the program's message window (collected and shown together); without it they are
// shown as one message.
namespace MessaggiSian {

using Mostra = std::function<void(const QStringList &messaggi)>;
void imposta(Mostra mostra);
// Shows the messages together; nothing when there are none.
void mostra(const QStringList &messaggi);

} // namespace MessaggiSian
