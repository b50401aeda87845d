#pragma once

#include <functional>

namespace db {
class Database;
}
class ContestoParametri;
class Messaggi;

// What follows a confirmed processing declaration after the lot's milling invoice: the
// producer's pomace self-invoice (or invoice for third parties) of the lot. It belongs to the
// pomace documents, which register it here, so that the declarations never depend on them;
// until one is registered nothing happens at that step. The function decides by its own
// settings whether to issue, ask or do nothing, tells the user itself, and stores in its own
// transaction.
namespace SeguitiModelloF {

using Autofattura = std::function<void(db::Database &db, qint64 nMovimento,
                                       const ContestoParametri &parametri, Messaggi &messaggi)>;

void registraAutofattura(Autofattura funzione);
// The registered function; empty when none is.
const Autofattura &autofattura();

} // namespace SeguitiModelloF
