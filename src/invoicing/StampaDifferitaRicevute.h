#pragma once

#include "printing/ImpostazioniStampa.h"
#include "printing/IntervalloDifferito.h"
#include "printing/layouts/RicevutaCDeposito.h"

#include <QString>
#include <functional>
#include <optional>
#include <vector>

namespace db {
class Database;
}
class Messaggi;

// Printing the custody receipts of a range of receipt numbers or of milling dates again, one
// print job per receipt, in milling date and receipt number order. Nothing is written.
namespace StampaDifferitaRicevute {

using Scelta = IntervalloDifferito::Intervallo;

// The checks of the range, in order; the first failure's message.
std::optional<QString> Controllo(const Scelta &scelta,
                                 const std::function<bool(const QString &)> &dataInCampagna);

// The lots (`NMovimento`) holding a receipt (number neither empty nor 0) in the range, both
// bounds included, by `Data Molitura` then `NBollettaCDeposito`; a reversed range selects
// nothing. Nothing when a bound is not a number or a date ("Intervallo specificato non valido").
std::optional<std::vector<qint64>> selezione(db::Database &db, const Scelta &scelta);

// The deferred receipt of one lot. `produttoreTrovato` false when the registry has no producer
// for the lot: its producer lines are then printed empty, never with another producer's data.
struct Ricevuta
{
    Stampa::RicevutaCDeposito testo;
    bool produttoreTrovato = true;
};
std::optional<Ricevuta> ricevuta(db::Database &db, qint64 nMovimento);

// Prints the receipts of `lotti` in order, each as its own job with `impostazioni` ("GRAFICA"
// goes out as text); a missing producer is reported and its receipt printed all the same; a lot
// the archive fails to read is reported and skipped. Returns the receipts sent to the printer.
int stampa(db::Database &db, const std::vector<qint64> &lotti,
           Stampa::ImpostazioniStampa impostazioni, Messaggi &messaggi);

inline const QString ProduttoreMancante =
    QStringLiteral("Errore. Produttore allegato alla ricevuta c/deposito non trovato");

// "<n> ricevuta/e  inviata/e alla stampante".
QString messaggioConteggio(int ricevute);

} // namespace StampaDifferitaRicevute
