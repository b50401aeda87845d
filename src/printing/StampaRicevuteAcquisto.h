#pragma once

#include "printing/DocumentoStampa.h"
#include "printing/ImpostazioniStampa.h"

#include <QString>
#include <QStringList>

// The text-only receipts: the oil and olive purchase receipts in their 61-column box, and the
// fiscal receipt on the pre-printed forms. They never hand a document over: whatever the print
// way, the file goes out through InviaStampa ("GRAFICA" prints it as text). None looks at
// IntestazioneStampa or applies the notes rule; all three set the kind "RICEVUTA".
namespace Stampa {

// The oil purchase (or delivery) receipt: one line of goods with its acidity. It ends without
// a form feed, so two printed in a row share a sheet.
QStringList LayoutRicevutaAcquistoOlio(const DocumentoStampa &doc);
bool StampaRicevutaAcquistoOlio(DocumentoStampa &doc, bool riservato,
                                const ImpostazioniStampa &impostazioni);

// The olive purchase receipt, twice on one sheet, without a form feed.
QStringList LayoutRicevutaAcquistoOlive(const DocumentoStampa &doc);
bool StampaRicevutaAcquistoOlive(DocumentoStampa &doc, bool riservato,
                                 const ImpostazioniStampa &impostazioni);

// The fiscal receipt on the pre-printed form: values only, at the places of the form's boxes
// (five item rows, descriptions of rows 6 to 20, VAT groups 1 and 2, the total twice).
QStringList LayoutRicevutaFiscaleModulo(const DocumentoStampa &doc);
// Computes amounts, summary and totals (prices without VAT, descriptions as they are), then
// prints the form. The form has two VAT rows: a receipt with amounts at three rates is refused
// (MessaggioTreAliquoteModulo) and nothing is written, as is one beyond the summary's three.
// The `riservato` arguments are not used. False when refused or the print did not go out; the
// user has been told.
bool StampaRicevutaFiscaleModulo(DocumentoStampa &doc, bool riservato, bool riservato2,
                                 const ImpostazioniStampa &impostazioni);

inline const QString MessaggioTreAliquoteModulo =
    QStringLiteral("La ricevuta ha tre aliquote IVA: il modulo prestampato ne riporta due.");

} // namespace Stampa
