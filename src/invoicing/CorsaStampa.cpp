#include "invoicing/CorsaStampa.h"

#include "foundation/ErroriDatabase.h"
#include "foundation/Formato.h"
#include "foundation/Messaggi.h"
#include "foundation/db/DbError.h"
#include "foundation/numbering/Progressivi.h"

#include <cmath>

namespace CorsaStampa {

QString controllaPrimoNumero(const QString &testo, const QString &errato)
{
    const auto primo = Formato::leggiNumero(testo);
    if (!primo || *primo < 1 || std::floor(*primo) != *primo)
        return errato;
    return Progressivi::controllaIntervallo(*primo);
}

bool stampaTutti(int totale, const Avanzamento &o, Messaggi &messaggi,
                 const QString &domandaAnnulla, const std::function<bool(int)> &stampa)
{
    for (int i = 0; i < totale; ++i) {
        if (o.avanzamento)
            o.avanzamento(i + 1, totale);
        if (o.annullaRichiesto && o.annullaRichiesto()) {
            if (o.ritiraAnnulla)
                o.ritiraAnnulla();
            if (messaggi.domanda(domandaAnnulla, QStringLiteral("Torchivar"),
                                 Messaggi::Icona::Esclamazione))
                return false;
        }
        if (!stampa(i))
            return false;
    }
    return true;
}

bool confermaEMemorizza(Messaggi &messaggi, const QString &domanda,
                        const std::function<QStringList()> &memorizza, const QString &perdita,
                        const QString &modulo, const QString &intestazione,
                        QStringList &nonMemorizzati)
{
    if (!messaggi.domanda(domanda, QStringLiteral("Torchivar"), Messaggi::Icona::Informazione))
        return false;
    try {
        nonMemorizzati = memorizza();
    } catch (const db::DbError &e) {
        messaggi.errore(Messaggi::conMotivo(
            perdita, ErroriDatabase::Registra(e, modulo, QStringLiteral("memorizza"))));
        return false;
    }
    if (!nonMemorizzati.isEmpty())
        messaggi.avviso(intestazione + nonMemorizzati.join(QLatin1Char('\n')));
    return true;
}

} // namespace CorsaStampa
