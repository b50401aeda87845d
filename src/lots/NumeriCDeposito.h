#pragma once

#include <QtGlobal>

namespace db {
class Database;
class Transaction;
} // namespace db

// Custody receipt numbers. All custody receipts of a season form one sequence over the lots'
// `NBollettaCDeposito`: the milling window, the lot detail and the withdrawal document issue
// them. There is no counter of its own, so a number is proposed when the receipt is prepared
// and checked again inside the transaction that stores it.
namespace NumeriCDeposito {

// 1 + the highest `NBollettaCDeposito` of the season archive (1 when no lot has one).
// Inside a write transaction the result cannot be taken by another workstation before commit.
// Throws AzioneRifiutata when that number would pass Progressivi::NumeroMassimo.
int Successivo(db::Database &db);

// True when no lot other than `nMovimento` holds receipt `numero`, read inside the transaction
// that stores the number.
bool Libero(db::Transaction &tx, int numero, qint64 nMovimento);

// The number to store on lot `nMovimento` inside the caller's write transaction: `proposto`
// when it is above 0 and still free, otherwise the next free one.
int Assegna(db::Transaction &tx, int proposto, qint64 nMovimento);

} // namespace NumeriCDeposito
