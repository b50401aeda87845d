#pragma once

#include <QString>
#include <QtGlobal>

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
// is released.
Esito eliminaRicevuta(db::Database &db, qint64 idRicevuta);

// Changes the quantity of receipt `idRicevuta` to the leading number of `risposta` (point as
// decimal mark, whole kilograms half to even). Nothing is asked for (ok false, no message) when
// that is 0 or less or the current quantity. Refused: a receipt listed in a document, a lot no
// longer stored, a rise beyond the lot's custody oil. Otherwise the lot's accounts, its state
// ("SCARICATO" at no custody, else "MOLITO"), the oil-out row's oil and the receipt move
// together.
Esito modificaQuantita(db::Database &db, qint64 idRicevuta, const QString &risposta);

} // namespace AcquistoOlioArchivi
