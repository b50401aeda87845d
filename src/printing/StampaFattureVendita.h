#pragma once

#include "printing/DocumentoStampa.h"
#include "printing/ImpostazioniStampa.h"

#include <QStringList>

// The sale invoices on the invoice's frame: a producer's oil sale invoice and the
// accompanying invoice of olive and oil sales, which also serves as transport document. Both
// always print the framed sender block, whatever the paper.
namespace Stampa {

// The producer's oil sale invoice: "FATTURA DI VENDITA" in the sender block, bars on every
// heading line, unit prices with two decimals, amounts and totals as the summary wrote them
// (with their thousands points), eight empty item rows and no origin line.
QStringList LayoutFatturaVendita(const DocumentoStampa &doc);

// The accompanying invoice: number, date and place of delivery, item rows 1 to 11 (and 12 when
// it holds a quantity, description or amount, since it counts in the totals), the origin line,
// the VAT summary with "TOTALE DOCUMENTO", the transport lines and the driver's signature. The
// carrier prints only when `Trasporto` is "INCARICATO" or "VETTORE". With `numeroRicevuta` the
// number line reads "NUMERO RICEVUTA".
QStringList LayoutFatturaAccompagnatoria(const DocumentoStampa &doc, bool numeroRicevuta);

// True when the transport is by a carrier ("INCARICATO" or "VETTORE"), so the carrier prints.
bool TrasportoConVettore(const DocumentoStampa &doc);

// Prints a producer's oil sale invoice: amounts, summary and totals first (capital
// descriptions), the kind "FATTURA", the notes rule. `riservato` is not used. False when the
// document was refused (more VAT rates than the summary holds) or did not go out; the user
// has been told.
bool StampaFatturaVendita(DocumentoStampa &doc, bool riservato,
                          const ImpostazioniStampa &impostazioni);

// Prints an accompanying invoice: amounts, summary and totals first (prices including VAT when
// `prezziIvaInclusa`), the notes rule, the kind "FATTURA"; a carrier not printed is emptied in
// the record too. `riservato` is not used. False as StampaFatturaVendita.
bool StampaFatturaAccompagnatoria(DocumentoStampa &doc, bool riservato, bool prezziIvaInclusa,
                                  bool numeroRicevuta, const ImpostazioniStampa &impostazioni);

} // namespace Stampa
