#pragma once

#include "invoicing/CorsaStampa.h"
#include "printing/RiepilogoIVA.h"
#include "trade/AcquistoOlio.h"

#include <QString>
#include <QVariant>
#include <QtGlobal>
#include <array>
#include <optional>
#include <vector>

namespace db {
class Database;
}

// The corrections of a stored custody oil purchase receipt that move oil between the lot's
// accounts: its deletion and its quantity change, each one transaction on the lot named by the
// receipt's `IDMovimento` and on the lot's oil-out row of that receipt.
namespace AcquistoOlioArchivi {

inline const QString MessaggioLottoAssente =
    QStringLiteral("Lotto della ricevuta non trovato: modifica non apportata");
inline const QString MessaggioDepositoInsufficiente =
    QStringLiteral("Quantità Inserita non presente in C/Deposito.Modifica non apportata");

struct Esito
{
    bool ok = false;
    QString messaggio; // why nothing changed; empty when nothing was asked for
};

// The document whose attachment lists receipt `idRicevuta` (by producer, number and date), as
// the refusal names it; empty when no document lists it.
QString documentoCheLaComprende(db::Database &db, qint64 idRicevuta);

// Deletes receipt `idRicevuta`: a receipt listed in a document is refused; the lot (when it is
// still there) gets the oil back into custody, its own account back to fee plus what is still
// bought, "MOLITO", the removal date emptied when all its oil is in custody again, and its
// receipt number cleared when it names this receipt; the purchase's oil-out row goes; the number
// is released. Refused, with nothing changed, when the oil given back to custody is no longer
// in the tank as the mill's (ElencoPosture::ControllaDopo names the tank).
Esito eliminaRicevuta(db::Database &db, qint64 idRicevuta);
// What eliminaRicevuta would answer now, with nothing written: the window refuses before it
// asks.
Esito provaEliminaRicevuta(db::Database &db, qint64 idRicevuta);

// Changes the quantity of receipt `idRicevuta` to the leading number of `risposta` (point as
// decimal mark, whole kilograms half to even). Nothing is asked for (ok false, no message) when
// that is 0 or less or the current quantity. Refused: a receipt listed in a document, a lot no
// longer stored, a rise beyond the lot's custody oil. Otherwise the lot's accounts, its state
// ("SCARICATO" at no custody, else "MOLITO"), the oil-out row's oil and the receipt move
// together; a lower quantity whose oil the tank no longer holds as the mill's is refused
// (ElencoPosture::ControllaDopo).
Esito modificaQuantita(db::Database &db, qint64 idRicevuta, const QString &risposta);

// --- the archive windows ---

inline const QString MessaggioRicevutaAssente =
    QStringLiteral("Impossibile aprire la ricevuta associata");
inline const QString MessaggioQuantitaDocumento =
    QStringLiteral("Per correggere la quantità eliminare il documento e ripetere l'acquisto.");

// The receipts by date, then number (rowids).
std::vector<qint64> ricevute(db::Database &db);
// The self-invoices or invoices of `tipo` by date, then number (rowids).
std::vector<qint64> documenti(db::Database &db, const QString &tipo);

// The receipt (rowid) an opener names: "<number>;<lot>" gives the receipt of that number bought
// on that lot; "<number>" alone the latest-dated receipt of that number. Nothing when none
// matches or the text names no number.
std::optional<qint64> ricevutaDaArgomento(db::Database &db, const QString &argomento);
// The argument that opens the receipts archive on receipt `numero` of lot `lotto`.
QString argomentoRicevuta(const QString &numero, qint64 lotto);

// Inside the transaction that writes a corrected receipt or self-invoice number: the lot's
// references to the old number and the purchase's oil-out row follow the new one. `tipo` is the
// document's kind, `id` its own ID, `lotto` the lot it bought (0: none).
void numeroCorretto(db::Database &db, const QString &tipo, qint64 id, qint64 lotto, qint32 vecchio,
                    qint32 nuovo);

// A goods row of a self-invoice or invoice as stored or typed (decimal comma).
struct RigaDocumento
{
    QVariant quantita, prezzo, iva;
};
// The document's totals by the rule its print uses: a row without quantity and price counts
// nothing, an empty or non-numeric value counts 0.
Stampa::TotaliIVA totaliDocumento(const std::array<RigaDocumento, 3> &righe);

// Deletes self-invoice or invoice `rowid` in one transaction: its attachment rows, the billed
// mark of the receipts they list (by producer, number and date), for a document that bought a
// lot's oil the oil given back to custody as a receipt's deletion does and its oil-out row
// removed, the document, and a self-invoice's number released. Refused, with nothing changed,
// when its tank no longer holds the oil bought as the mill's, or the oil given back to custody
// (ElencoPosture::ControllaDopo names the tank and what it holds).
Esito eliminaDocumento(db::Database &db, qint64 rowid);
// What eliminaDocumento would answer now, with nothing written.
Esito provaEliminaDocumento(db::Database &db, qint64 rowid);

// Takes back, in one BEGIN IMMEDIATE transaction, the purchase document the window has just
// stored (`memorizzato`, the store's outcome) when its print failed: the document and its
// oil-out row go, and the lot's columns the store wrote are put back as they were, so that the
// lot and its tank read as before the store; a lot that another write changed since gets its
// oil back as a deletion gives it. A receipt's or self-invoice's number goes back to its series
// only while nothing of the series stands above it; otherwise the document stays (`tenute`).
// Nothing is taken back either, the reason in `motivo`, when the tank no longer holds the oil
// as the mill's (ElencoPosture::ControllaDopo). A document no longer stored is neither.
CorsaStampa::Ritiro ritiraAcquisto(db::Database &db, const AcquistoOlio::Esito &memorizzato);

} // namespace AcquistoOlioArchivi
