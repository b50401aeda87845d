#pragma once

#include "printing/DocumentoStampa.h"

#include <QString>
#include <functional>

namespace db {
class Database;
}
class Messaggi;
class ContestoParametri;

// The milling invoice of one lot, issued right after its processing declaration was printed:
// decided by `Parametri.FM_dopo_ModelloF`, numbered in the milling invoices' series, dated on
// the lot's milling day, stored with the lot's mark and link in one transaction, then printed.
namespace FatturaLotto {

enum class Risultato {
    NonRichiesta,    // the setting or the user said no (to the invoice, or to its date
                     // outside the open season)
    Emessa,          // stored (and handed to the print)
    DataAnteriore,   // the milling date precedes the series' latest invoice: not issued
    SenzaImporti,    // no amount to invoice and the user declined
    LottoNonTrovato, // the lot (or its producer) is not in the archive
    GiaAddebitato,   // the lot's fee is charged already (an invoice or a fiscal receipt), or
                     // its producer is paid by receipt: not issued
    ErroreScrittura, // the write failed: nothing stored, the lot stays to invoice
    NonStampata      // stored, its print failed: taken back, the lot stays to invoice
};

struct Esito
{
    Risultato risultato = Risultato::NonRichiesta;
    qint32 numero = 0;
    bool stampata = false;
};

// Prints an invoice on "CAT0:FATTURA_MOLITURA", without preview. False when the print could not
// go out (the print engine has told the user why).
bool stampa(DocumentoStampa &documento);

// Issues the invoice of lot `nMovimento`, asking and telling through `messaggi`. `stampaFn`
// prints the stored invoice (the real print by default); when it fails the invoice is taken
// back (`NonStampata`, its number released and the lot left to invoice), or, when another
// workstation issued a later number meanwhile, kept and the user told to reprint it.
Esito emetti(db::Database &db, qint64 nMovimento, const ContestoParametri &parametri,
             Messaggi &messaggi, const std::function<bool(DocumentoStampa &)> &stampaFn = stampa);

} // namespace FatturaLotto
