#pragma once

#include "foundation/db/Database.h"
#include "printing/DocumentoStampa.h"
#include "printing/ImpostazioniStampa.h"

#include <QString>
#include <functional>

// The graphical print: the document or register goes into the hand-over database, the print
// tool is started on it, and the main program waits until the tool has claimed it. See
// consegna/DatiStampa.h for the protocol with the tools.
namespace Stampa {

inline const QString ProgrammaDocumenti = QStringLiteral("Torchivar_StampaDoc");
inline const QString ProgrammaRegistri = QStringLiteral("Torchivar_StampaReg");

// The hand-over database in the program folder, and a connection of its own to it (created
// with its tables when missing; a damaged one is moved aside and made anew, and the user is
// told so once).
QString PercorsoDatiStampa();
db::DatabasePtr ApriDatiStampa();

// Empties DOC and DOC_TAB on an open hand-over connection.
void SvuotaDatiStampa(db::Database &dati);
// Writes one document as one DOC row (ID = highest + 1) and its rows 1 to 11 as DOC_TAB rows,
// and row 12 as a twelfth when it holds anything (it counts in the totals, so it must print).
// `ricevutaPrivato` fills DOC.RicevutaPrivato ("SI"/"NO"): the self-invoice printed on its
// receipt form, which the default self-invoice layouts choose their form by.
void ScriviDatiStampa(db::Database &dati, const DocumentoStampa &doc, bool ricevutaPrivato = false);
// True when row 12 of the record holds a quantity, description, price, amount or rate.
bool DodicesimaRigaPiena(const DocumentoStampa &doc);
// Empties DOC and DOC_TAB once no hand-over is waiting. False when one was not read in time,
// the user stopped waiting or the database cannot be written; the user has been told.
bool SvuotaDatiStampa();

// The path of a print tool, in the main program's own folder ("Torchivar_StampaDoc.exe" and
// "Torchivar_StampaDoc" name the same tool).
QString PercorsoProgrammaStampa(const QString &programma);

// Starts the tool `programma` in mode `modo` with the layout `report`, without writing the
// hand-over: "PERSONALIZZA" once; "STAMPA" once per copy of the job (CopieStampa, at least
// one), or once as "ANTEPRIMA" when the job is a preview, and then `modo` reads "ANTEPRIMA";
// any other mode starts nothing. False when a start failed; the user has been told.
bool AvviaStampaGrafica(QString &modo, const QString &programma, const QString &report,
                        const ImpostazioniStampa &impostazioni);

// A complete graphical print. For each start of the tool (one per copy, or one preview): in
// one transaction `riempi` empties and fills the hand-over tables and the hand-over is marked
// waiting; the tool is started; then the user waits, in a modal wait with a cancel button
// (AttesaLettura), until the tool has claimed it. A hand-over not claimed in time, or whose
// wait the user cancels, is given up, so that a tool starting later prints nothing. A
// hand-over still waiting from before is waited for (and given up) the same way first. A print
// (not a preview) then waits, the same way, for the tool's word on it (DatiStampa::Esito): a
// print the tool did not make, or a tool that claimed it and said nothing in time, is a print
// not done. False when nothing (or not every copy) went out; the user has been told.
bool ConsegnaStampaGrafica(const QString &programma, const QString &report,
                           const ImpostazioniStampa &impostazioni,
                           const std::function<void(db::Database &)> &riempi);

// The graphical print of one document with the document tool and the job's FileStampaGrafica.
bool StampaGraficaDocumento(const DocumentoStampa &doc, const ImpostazioniStampa &impostazioni,
                            bool ricevutaPrivato = false);

// Adds one document to the hand-over tables without starting a tool (a document queued for a
// later print): once the previous hand-over was read (waited for, and given up, as in
// ConsegnaStampaGrafica), in one transaction, after emptying the tables when `svuota`. The
// hand-over is not marked waiting. False when it could not be written; the user has been told.
bool AccodaDatiStampa(const DocumentoStampa &doc, bool svuota);

// How long the main program waits for a tool to claim a hand-over (milliseconds).
int TempoAttesaLettura();
void ImpostaTempoAttesaLettura(int millisecondi);

// The texts of the wait and of a hand-over given up.
inline const QString MessaggioAttesaLettura =
    QStringLiteral("Stampa grafica in corso: attendere che il programma di stampa legga i dati.");
inline const QString MessaggioNonLetta =
    QStringLiteral("Il programma di stampa grafica non ha letto la stampa: la stampa non è "
                   "stata eseguita. Riprovare.");
inline const QString MessaggioAttesaEsito =
    QStringLiteral("Stampa grafica in corso: attendere l'esito della stampa.");
inline const QString MessaggioSenzaEsito =
    QStringLiteral("Il programma di stampa grafica non ha comunicato l'esito della stampa: la "
                   "stampa è considerata non eseguita. Controllare la stampante.");
inline const QString MessaggioPrecedenteNonLetta =
    QStringLiteral("Il programma di stampa grafica non ha letto la stampa precedente: la "
                   "stampa non è stata eseguita. Riprovare.");

} // namespace Stampa
