#pragma once

#include "foundation/Messaggi.h"

#include <optional>

namespace bench {

// The message service of a benchmark run: every message takes its default answer and every
// input is cancelled, so a step that reports (a print sent, a listing written) is timed without
// a window.
class MessaggiMuti : public Messaggi
{
public:
    Risposta mostra(const Messaggio &m) override { return m.predefinita; }
    std::optional<QString> input(const QString &, const QString &, const QString &) override
    {
        return std::nullopt;
    }
};

} // namespace bench
