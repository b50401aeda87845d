#pragma once

#include "printing/DocumentoStampa.h"

#include <QString>

namespace Stampa {

// Results of CalcolaRiepilogoIVA.
inline constexpr int RiepilogoCompleto = 0;
// The document has amounts at more VAT rates than the three summary groups can show: the
// record is filled (totals over every rate) but must not be printed.
inline constexpr int RiepilogoTroppeAliquote = 1;

// Computes the amounts of rows 1 to 12 (quantity x unit price, rounded half to even to two
// decimals), groups them by VAT rate, highest rate first, into the three summary groups, and
// fills the totals; then blanks zero amounts (and, with `descrizioniMaiuscole`, writes the
// descriptions in capitals cut to 34 characters). With `prezziIvaInclusa` the row amounts
// include VAT and the summary shows the net amount and the tax of each rate.
//
// The grouping is done in memory, so workstations sharing an archive never mix their rows.
// Rows without a rate, empty rows included, form the group of rate 0. Totals cover every
// group; when a group past the third carries an amount, the summary cannot show the document
// truthfully and the result is RiepilogoTroppeAliquote (the caller refuses the print with
// MessaggioTroppeAliquote()).
int CalcolaRiepilogoIVA(DocumentoStampa &doc, bool prezziIvaInclusa, bool descrizioniMaiuscole);

// The message shown when a document is refused for its number of VAT rates.
QString MessaggioTroppeAliquote();

} // namespace Stampa
