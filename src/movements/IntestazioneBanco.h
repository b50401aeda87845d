#pragma once

#include <QString>
#include <optional>

class ContestoLotto;
namespace db {
class Database;
}

// What the lot desk's header shows beside the chosen producer: the producer of the current lot
// while all lots are listed, and the supplier of the current lot in the pomace-plant mode.
namespace IntestazioneBanco {

struct Riga
{
    QString codice;
    QString ragioneSociale; // surname + " " + name, the mill's name for code "0"
    QString codiceFiscale;  // ElencoLotti::CodiceFiscaleProduttore
    QString provProduzione; // the lot's own province of production
    bool frantoio = false;  // the mill's own lot
};

// The current lot's producer as the context holds it (the one found before when the lot's
// producer is missing); nothing without a current lot or producer.
std::optional<Riga> riga(const ContestoLotto &contesto);

// The supplier of the olives of the current lot while it waits to be milled ("CARICATO" in any
// letter case): surname and name trimmed; nothing for a lot in any other state or a supplier
// that is not in the registry.
std::optional<QString> fornitore(db::Database &db, const ContestoLotto &contesto);

} // namespace IntestazioneBanco
