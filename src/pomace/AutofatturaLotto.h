#pragma once

#include "pomace/CessioneSansa.h"
#include "printing/DocumentoStampa.h"

#include <functional>

namespace db {
class Database;
}
class Messaggi;
class ContestoParametri;

// The pomace document of one lot, issued right after its processing declaration: a producer
// with `Autofattura` "SI" gets a self-invoice in his name (by `Parametri.ACS_dopo_ModelloF`),
// one with "NO" his own invoice registered by the mill (by `Parametri.FCS_dopo_ModelloF`),
// each setting "SI" issuing at once and "RICHIESTA" after a question. A lot already paid (by a
// hand-over document or a producers' receipt) is left alone. The document is dated on the
// milling day, stored with its totals and the lot's mark in one transaction, then printed.
namespace AutofatturaLotto {

enum class Risultato {
    NonRichiesta,    // the settings or the user said no (to the document or its date)
    Emessa,          // stored and the lot marked (then handed to the print)
    GiaPagato,       // the lot is already paid: nothing done, nothing said
    SenzaRighe,      // neither pomace nor in-kind oil to pay: nothing done
    DataAnteriore,   // the milling date precedes the series' latest self-invoice: not issued
    LottoNonTrovato, // the lot (or its producer) is not in the archive
    ErroreScrittura  // the store failed: nothing stored, the lot stays to pay
};

struct Esito
{
    Risultato risultato = Risultato::NonRichiesta;
    CessioneSansa::Tipo tipo = CessioneSansa::Tipo::Nessuno;
    qint32 numero = 0;
    bool stampata = false;
};

// Prints a document of `tipo` on its kind's settings, without preview; prices including VAT
// when `prezziIvaInclusa`. False when it did not go out (the user has been told).
using FunzioneStampa =
    std::function<bool(DocumentoStampa &documento, CessioneSansa::Tipo tipo, bool ivaInclusa)>;
bool stampa(DocumentoStampa &documento, CessioneSansa::Tipo tipo, bool prezziIvaInclusa);

// Issues the document of lot `nMovimento`, asking and telling through `messaggi`; `stampaFn`
// prints the stored document (the real print by default).
Esito emetti(db::Database &db, qint64 nMovimento, const ContestoParametri &parametri,
             Messaggi &messaggi, const FunzioneStampa &stampaFn = stampa);

} // namespace AutofatturaLotto
