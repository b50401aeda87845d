#pragma once

#include "foundation/ErroriDatabase.h"
#include "foundation/Messaggi.h"
#include "foundation/db/DbError.h"

#include <optional>
#include <type_traits>

// How the purchase entries (olives, oil, the oil self-invoices) run the store of a purchase and
// tell its outcome, the same in each.
namespace EsitoAcquisto {

// Runs `salva`, whose outcome carries `ok`, `messaggio` and `icona`. A database error is written
// to the log under `modulo` and `passo` and shown: nothing is returned. A refusal shows its
// message, when it has one, with its icon; a store that went through shows its notice, when it
// has one. Returns the outcome (`ok` false: refused).
template<typename Salva>
std::optional<std::invoke_result_t<Salva>> memorizza(const QString &modulo, const QString &passo,
                                                     Salva salva)
{
    Messaggi &messaggi = Messaggi::corrente();
    std::optional<std::invoke_result_t<Salva>> e;
    try {
        e = salva();
    } catch (const db::DbError &err) {
        messaggi.errore(ErroriDatabase::Registra(err, modulo, passo));
        return std::nullopt;
    }
    if (!e->messaggio.isEmpty()) {
        if (e->ok)
            messaggi.informazione(e->messaggio);
        else
            messaggi.mostra({e->messaggio, QStringLiteral("Torchivar"), e->icona});
    }
    return e;
}

} // namespace EsitoAcquisto
