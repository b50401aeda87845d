#pragma once

#include "printing/layouts/RicevutaCDeposito.h"

#include <QString>
#include <optional>

namespace db {
class Database;
}

// The custody receipt of one lot: its number and the oil put in custody under it
// (`Movimenti.NBollettaCDeposito`, `QuantitaBollettaCDeposito`).
namespace RicevutaCDeposito {

struct Ricevuta
{
    qint64 nMovimento = 0;
    qint32 numero = 0; // 0: the lot has no receipt
    double quantita = 0;
};

// The lot's receipt; nothing when the lot is not in the archive.
std::optional<Ricevuta> leggi(db::Database &db, qint64 nMovimento);

// Stores the receipt as typed on the lot in one write transaction: a number above 0 goes
// through the custody receipt sequence (kept when still free, else the next free one), 0 or
// an empty number deletes the receipt (0 and 0). Returns what was stored; the refusal in
// `errore` (a number or quantity that is not a number, the lot missing), nothing written then.
// The quantity is the custody oil the lot put in its tank (`IDPostura`), while the custody
// drawn counts in the tank it is drawn from (`IDPosturaScarico`): where the two differ, a lower
// quantity takes oil out of the first. Both tanks are checked after the write, inside the
// transaction (ElencoPosture::ControllaDopo): a tank left below nothing, or its own oil below
// the producers' custody, refuses the store with its message, nothing written.
struct Esito
{
    Ricevuta ricevuta;
    QString errore;
};
Esito salva(db::Database &db, qint64 nMovimento, const QString &numero, const QString &quantita);
// What salva would refuse now (empty: it would store), with nothing written: the receipt's
// delete asks its question only after it.
QString provaSalva(db::Database &db, qint64 nMovimento, const QString &numero,
                   const QString &quantita);

// The producer with `Produttori.Codice` equal to `codice`, as the receipt prints it; nothing
// when the registry has none.
std::optional<Stampa::ProduttoreRicevuta> produttore(db::Database &db, qint64 codice);

// The receipt window's text of the lot: number and quantity as the window shows them (also
// when changed and not yet stored), the rest from the lot and its producer as they stand; a
// producer not in the registry leaves its three lines out. Nothing when the lot is missing.
std::optional<Stampa::RicevutaCDeposito>
testoFinestra(db::Database &db, qint64 nMovimento, const QString &numero, const QString &quantita);

// Prints the receipt window's text of the lot under "CAT0:RICEVUTA_CDEPOSITO", always as a
// text print. False when the lot is missing or the print did not go out (the user told).
bool stampaFinestra(db::Database &db, qint64 nMovimento, const QString &numero,
                    const QString &quantita);

} // namespace RicevutaCDeposito
