#include "foundation/Messaggi.h"

#include <stdexcept>

namespace {
Messaggi *g_servizio = nullptr;
}

void Messaggi::informazione(const QString &testo, const QString &titolo)
{
    mostra({testo, titolo, Icona::Informazione, Pulsanti::Ok, Risposta::Ok});
}

void Messaggi::avviso(const QString &testo, const QString &titolo)
{
    mostra({testo, titolo, Icona::Esclamazione, Pulsanti::Ok, Risposta::Ok});
}

void Messaggi::errore(const QString &testo, const QString &titolo)
{
    mostra({testo, titolo, Icona::Critico, Pulsanti::Ok, Risposta::Ok});
}

bool Messaggi::domanda(const QString &testo, const QString &titolo, Icona icona, bool noPredefinito)
{
    return mostra({testo, titolo, icona, Pulsanti::SiNo,
                   noPredefinito ? Risposta::No : Risposta::Si}) == Risposta::Si;
}

Messaggi &Messaggi::corrente()
{
    if (!g_servizio)
        throw std::logic_error("no message service installed");
    return *g_servizio;
}

void Messaggi::installa(Messaggi *servizio)
{
    g_servizio = servizio;
}
