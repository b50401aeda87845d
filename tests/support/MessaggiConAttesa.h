#pragma once

#include "support/MessaggiScriptati.h"

#include <functional>
#include <utility>

// Passes every message to the test's service; on the first question it first lets `prima` run:
// another workstation acting while the clerk reads the question, between a window's check and
// its save. Installs itself on construction and gives the service back on destruction.
class MessaggiConAttesa : public Messaggi
{
public:
    MessaggiConAttesa(MessaggiScriptati &servizio, std::function<void()> prima)
        : m_servizio(servizio), m_prima(std::move(prima))
    {
        Messaggi::installa(this);
    }
    ~MessaggiConAttesa() override { Messaggi::installa(&m_servizio); }

    Risposta mostra(const Messaggio &m) override
    {
        if (m.pulsanti != Pulsanti::Ok && m_prima) {
            const auto prima = std::move(m_prima);
            m_prima = nullptr;
            prima();
        }
        return m_servizio.mostra(m);
    }
    std::optional<QString> input(const QString &richiesta, const QString &titolo,
                                 const QString &predefinito) override
    {
        return m_servizio.input(richiesta, titolo, predefinito);
    }

private:
    MessaggiScriptati &m_servizio;
    std::function<void()> m_prima;
};
