#pragma once

#include "foundation/Parametri.h"
#include "printing/DocumentoStampa.h"
#include "printing/ImpostazioniStampa.h"

#include <QStringList>

// The documents the mill issues on a producer's behalf: the self-invoice (with its receipt form
// for a private seller) and the occasional producer's receipt. Both end with the seller's
// declaration and a signature line.
namespace Stampa {

// The self-invoice. With `ricevutaPrivato` its receipt form: no VAT number line, no number
// line, "DATA RICEVUTA", no rates, the document total in place of the taxable and VAT totals,
// and the private seller's declaration. The amount column is titled "  IMPORTO" when the
// prices include VAT, "IMPONIBILE" otherwise.
QStringList LayoutAutofattura(const DocumentoStampa &doc, bool intestazione, bool prezziIvaInclusa,
                              bool ricevutaPrivato);

// The occasional producer's receipt: "MITTENTE" over the sender (the producer, printed on any
// paper: `intestazione` changes nothing), "DESTINATARIO", the descriptive line (how the unit
// prices are reckoned), the receipt number when `stampaNumero`, the items, the document total
// only, the private seller's declaration and the note that the producer is outside the scope
// of VAT.
QStringList LayoutRicevutaProduttore(const DocumentoStampa &doc, bool intestazione,
                                     bool stampaNumero);

// Whether a pomace self-invoice prints on the receipt form: the producer has no VAT number and
// the season's settings ask for it (Parametri.RicevutaAutofattura).
bool RicevutaPrivato(const QString &partitaIvaProduttore,
                     const ContestoParametri &parametri = ContestoParametri::corrente());

// Prints a self-invoice (or, with `ricevutaPrivato`, its receipt form): with `ricalcola`
// amounts, summary and totals first (capital descriptions, prices including VAT when
// `prezziIvaInclusa`); the kind "AUTOFATTURA"; the notes rule. On "GRAFICA" the hand-over says
// which form it is (DOC.RicevutaPrivato), so that the graphical print agrees. `riservato` is
// not used. False when the document was refused (more VAT rates than the summary holds) or
// did not go out; the user has been told.
bool StampaAutofattura(DocumentoStampa &doc, bool riservato, bool prezziIvaInclusa, bool ricalcola,
                       bool ricevutaPrivato, const ImpostazioniStampa &impostazioni);

// Prints an occasional producer's receipt: amounts, summary and totals first, the amounts
// taken as including VAT (capital descriptions); the kind "RICEVUTA"; no notes rule. It shows
// the document total only, so no document is refused for its rates. False when it did not go
// out; the user has been told.
bool StampaRicevutaProduttore(DocumentoStampa &doc, bool stampaNumero,
                              const ImpostazioniStampa &impostazioni);

} // namespace Stampa
