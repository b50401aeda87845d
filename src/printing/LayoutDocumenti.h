#pragma once

#include "printing/ComposizioneTesto.h"
#include "printing/DocumentoStampa.h"
#include "printing/ImpostazioniStampa.h"

#include <QString>
#include <QStringList>

// What the document text layouts share: the opening (kind, summary, notes rule), the sender
// block and the closing that writes the print file and sends it or hands it over. A layout is
// then a pure function from the record to its lines plus a few lines of glue:
//
//   bool StampaX(DocumentoStampa &doc, ..., const ImpostazioniStampa &imp) {
//       if (!AperturaDocumento(doc, "TIPO", ricalcola, prezziIvaInclusa, true)) return false;
//       return ChiusuraDocumento(LayoutX(doc, IntestazioneAttiva(imp)), doc, true, imp);
//   }
namespace Stampa {

// True when the text layouts print the sender's heading: always but with IntestazioneStampa
// "NO" (pre-printed forms), so that a document names its issuer on a fresh installation.
bool IntestazioneAttiva(const ImpostazioniStampa &impostazioni);

// The notes rule: a note exactly 208 characters long once trimmed is emptied in the record.
void ApplicaRegola208(DocumentoStampa &doc);

// Opening steps of a layout: sets the kind (unless `tipo` is empty), computes the summary when
// `ricalcola` (descriptions in capitals), applies the notes rule when asked. False when the
// document cannot be printed truthfully (more VAT rates than the summary holds): the user has
// been told and nothing is written.
bool AperturaDocumento(DocumentoStampa &doc, const QString &tipo, bool ricalcola,
                       bool prezziIvaInclusa, bool regola208);

// The normal-pitch control line and the sender block: eight framed lines on plain paper, eight
// empty lines (the room of the pre-printed heading) otherwise.
void InizioDocumento(FoglioTesto &f, const DocumentoStampa &doc, bool intestazione);
// The same with the block's own texts: `titolo` on its third line in place of "Mittente :", and
// `titoloRiga2` (a title that ends with its own bar) from column 59 of its second line.
void InizioDocumento(FoglioTesto &f, const DocumentoStampa &doc, bool intestazione,
                     const QString &titolo, const QString &titoloRiga2);

// Closing of a layout whose lines end with the end-of-page line: the job's print file is
// rewritten with `righe`; then, when the job's TipoStampa is "GRAFICA" and the layout has a
// graphical form (`graficaAmmessa`), the document is handed over to the document tool;
// otherwise the file is sent (InviaStampa). False when the file could not be written or the
// print did not go out; the user has been told. While a run's job is open (LavoroUnico) the
// document joins it instead, and goes out when the run sends its job.
bool ChiusuraDocumento(const QStringList &righe, const DocumentoStampa &doc, bool graficaAmmessa,
                       const ImpostazioniStampa &impostazioni);

// How a layout that accepts every print way hands its document over on "GRAFICA".
struct ModoConsegna
{
    // The document joins the hand-over for a later print and no tool is started.
    bool accoda = false;
    // With `accoda`: the hand-over is emptied first (the takings document).
    bool svuotaAccodando = false;
    // The self-invoice on its receipt form (DOC.RicevutaPrivato "SI").
    bool ricevutaPrivato = false;
};

// Closing of a layout that accepts every print way: the print file is rewritten with `righe`;
// on "GRAFICA" the document is handed over as `modo` says, and the file is not sent; on any
// other way the file is sent (InviaStampa). False when the file could not be written or the
// document did not go out; the user has been told. While a run's job is open (LavoroUnico) the
// document joins it, unless it is queued for a later graphical print.
bool ChiusuraDocumento(const QStringList &righe, const DocumentoStampa &doc,
                       const ImpostazioniStampa &impostazioni, const ModoConsegna &modo);

} // namespace Stampa
