#include "support/MessaggiScriptati.h"

#include <gtest/gtest.h>

MessaggiScriptati::MessaggiScriptati()
{
    Messaggi::installa(this);
}

MessaggiScriptati::~MessaggiScriptati()
{
    Messaggi::installa(nullptr);
}

Messaggi::Risposta MessaggiScriptati::mostra(const Messaggio &m)
{
    messaggi.push_back(m);
    if (m.pulsanti == Pulsanti::Ok)
        return Risposta::Ok;
    if (risposte.empty()) {
        ADD_FAILURE() << "unexpected question: " << m.testo.toStdString();
        return m.predefinita;
    }
    Risposta r = risposte.front();
    risposte.pop_front();
    return r;
}

std::optional<QString> MessaggiScriptati::input(const QString &richiesta, const QString &titolo,
                                                const QString &predefinito)
{
    Q_UNUSED(titolo);
    Q_UNUSED(predefinito);
    messaggi.push_back({richiesta, titolo, Icona::Nessuna, Pulsanti::OkAnnulla, Risposta::Ok});
    if (testi.empty()) {
        ADD_FAILURE() << "unexpected input box: " << richiesta.toStdString();
        return std::nullopt;
    }
    std::optional<QString> t = std::move(testi.front());
    testi.pop_front();
    return t;
}

QStringList MessaggiScriptati::testi_mostrati() const
{
    QStringList out;
    for (const auto &m : messaggi)
        out << m.testo;
    return out;
}

bool MessaggiScriptati::contiene(const QString &parte) const
{
    for (const auto &m : messaggi)
        if (m.testo.contains(parte))
            return true;
    return false;
}
