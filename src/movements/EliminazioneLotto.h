#pragma once

#include <QString>
#include <QStringList>

class ContestoLotto;
class Messaggi;
namespace db {
class Database;
class Transaction;
} // namespace db

// Deleting a lot entered by mistake, with what hangs on it directly: its oil withdrawals (the
// withdrawal documents reduced by the oil drawn from the lot, or removed when nothing is left),
// its weighings with the olive purchase receipts, invoices and self-invoices recorded on them,
// then the lot. A lot that a fiscal document covers (an invoice or receipt this deletion could
// not correct) is refused. Everything runs in one write transaction.
namespace EliminazioneLotto {

// The fiscal documents recorded on lot `nMovimento`, named for the user in a fixed order:
// "fattura di molitura", "fattura/autofattura cessione sansa", "ricevuta fiscale",
// "ricevuta produttore", "ricevuta acquisto olio". Empty when none (or no such lot).
QStringList DocumentiFiscali(db::Database &db, qint64 nMovimento);

// The refusal for the documents found.
QString MessaggioRifiuto(const QStringList &documenti);

struct Esito
{
    bool eliminato = false;
    QStringList documenti; // the refusal's documents when not deleted
    // When not deleted for a tank: the lot's oil is no longer there (the mill sold or moved it),
    // and deleting the lot would leave the tank below zero or below its producers' custody oil
    // (ElencoPosture::ControllaDopo's refusal, naming the tank and what it holds).
    QString giacenza;
    QStringList avvisi; // the purchase documents that were not found, to show afterwards
};

// Deletes lot `nMovimento` inside `tx`: checks the documents again first (nothing is deleted
// when one is found), and the tanks the lot names after its writes (Esito::giacenza: the caller
// then rolls back). A database error propagates and the caller's transaction rolls back.
Esito Elimina(db::Transaction &tx, qint64 nMovimento);

// The desk's delete command on the context's current lot: the messages and question, the
// delete in one BEGIN IMMEDIATE transaction, then the messages of missing purchase documents,
// the last lot made current and the totals requested. True when the lot was deleted.
bool Esegui(ContestoLotto &contesto, Messaggi &messaggi);

} // namespace EliminazioneLotto
