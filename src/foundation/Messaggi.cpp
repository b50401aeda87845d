/*
 * Builds the usual notices and the Yes/No question on the virtual mostra, and holds the one
 * service pointer of the process. installa has to run before corrente, which throws
 * std::logic_error while no service is set.
 */
#include "foundation/Messaggi.h"

#include <stdexcept>

namespace {
// Not owned: nothing here deletes it, so the service must stay alive until another one, or null,
// is installed.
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
    // Any answer other than Si counts as a refusal.
    return mostra({testo, titolo, icona, Pulsanti::SiNo,
                   noPredefinito ? Risposta::No : Risposta::Si}) == Risposta::Si;
}

QString Messaggi::conMotivo(const QString &premessa, const QString &motivo)
{
    QString m = motivo.trimmed();
    // "L'archivio", "Impossibile": a capital followed by a small letter or an apostrophe.
    if (m.size() >= 2 && m.at(0).isUpper() && !m.at(1).isUpper())
        m[0] = m.at(0).toLower();
    // A blank `motivo` still leaves the colon and its space after `premessa`.
    return premessa + QStringLiteral(": ") + m;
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
