#pragma once

#include "foundation/Messaggi.h"

// The message service of the program: QMessageBox and QInputDialog, parented to the active
// window, with Italian button texts.
class MessaggiBox : public Messaggi
{
public:
    Risposta mostra(const Messaggio &m) override;
    std::optional<QString> input(const QString &richiesta, const QString &titolo,
                                 const QString &predefinito) override;
};
