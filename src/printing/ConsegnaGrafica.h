#pragma once

#include "foundation/db/Database.h"
#include "printing/DocumentoStampa.h"

#include <QString>
#include <functional>

// The graphical print: the document or register goes into the hand-over database, then the
// print tool is started on it. See printing/DatiStampa.h for the protocol with the tools.
namespace Stampa {

inline const QString ProgrammaDocumenti = QStringLiteral("Torchivar_StampaDoc");
inline const QString ProgrammaRegistri = QStringLiteral("Torchivar_StampaReg");

// Empties DOC and DOC_TAB on an open hand-over connection.
void SvuotaDatiStampa(db::Database &dati);
// Writes one document as one DOC row (ID = highest + 1) and its rows 1 to 11 as DOC_TAB rows.
void ScriviDatiStampa(db::Database &dati, const DocumentoStampa &doc);
// Empties DOC and DOC_TAB once the last hand-over was read. False when it was not read in time
// or the database cannot be written; the user has been told.
bool SvuotaDatiStampa();

// The path of a print tool, in the main program's own folder ("Torchivar_StampaDoc.exe" and
// "Torchivar_StampaDoc" name the same tool).
QString PercorsoProgrammaStampa(const QString &programma);

// Starts the tool `programma` in mode `modo` with the layout `report`, without writing the
// hand-over: "PERSONALIZZA" once; "STAMPA" once per copy (CopieStampa, at least one), or once
// as "ANTEPRIMA" when ModoAnteprima is set, and then `modo` reads "ANTEPRIMA"; any other mode
// starts nothing. False when a start failed; the user has been told.
bool AvviaStampaGrafica(QString &modo, const QString &programma, const QString &report);

// A complete graphical print. For each start of the tool (one per copy, or one preview): waits
// until the previous hand-over was read, then in one transaction `riempi` empties and fills the
// hand-over tables and the hand-over is marked waiting; then the tool is started. So two
// documents of a batch never share the tables. False when nothing (or not every copy) went out;
// the user has been told.
bool ConsegnaStampaGrafica(const QString &programma, const QString &report,
                           const std::function<void(db::Database &)> &riempi);

// The graphical print of one document with the document tool and FileStampaGrafica.
bool StampaGraficaDocumento(const DocumentoStampa &doc);

// How long a hand-over may wait for the previous one to be read (milliseconds).
int AttesaLettura();
void ImpostaAttesaLettura(int millisecondi);

} // namespace Stampa
