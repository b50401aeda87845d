#pragma once

#include "milling/SalvaMolitura.h"
#include "pomace/DDTSansa.h"

#include <QDate>
#include <QTime>
#include <optional>

class ContestoParametri;
class ContestoSansa;
class Messaggi;
namespace db {
class Database;
}

// The three ways a new pomace transport document starts: a sale and a return from the stock
// (or from the list of documents), and the return of a lot's pomace right after its milling.
// Each prepares the proposal the new-document window shows.
namespace AvvioDDTSansa {

enum class Tipo { Vendita, Restituzione, RestituzioneMolitura };

struct Proposta
{
    Tipo tipo = Tipo::Vendita;
    DDTSansa::Documento documento;
    // The residual pomace shown beside the quantity (whole kilograms).
    double residua = 0;
    // The reason cannot be changed (return documents).
    bool causaleBloccata = false;
};

// Sale: reason "AU" for a pomace-plant installation, else "CS"; the first addressee of the
// reason's registry with its destination ("IDEM" when it has none); the whole residual as the
// quantity. When the residual is not above 0 the user is asked whether to go on: No gives
// nothing.
std::optional<Proposta> vendita(db::Database &db, ContestoSansa &sansa,
                                const ContestoParametri &parametri, Messaggi &messaggi,
                                const QDate &dataLavoro, const QTime &adesso);
// Return to a producer from the stock: reason "RP", the time `adesso` as a sale proposes it;
// the producer of lot `lotto` (the desk's current lot) as addressee and the pomace of his lots
// still left at the mill and on no document as quantity (quantitaDaRestituire), no addressee
// and no quantity without a lot (or for a lot not in the archive). A return is not a sale: no
// price. The same question.
std::optional<Proposta> restituzione(db::Database &db, ContestoSansa &sansa,
                                     const ContestoParametri &parametri, Messaggi &messaggi,
                                     const QDate &dataLavoro, const QTime &adesso,
                                     qint64 lotto = 0);
// The quantity a return from the stock proposes for producer `produttore`: the pomace
// DDTSansa::sansaDaRestituire gives him, empty when he has none.
QString quantitaDaRestituire(db::Database &db, qint64 produttore);
// Return of a milled lot's pomace to its producer, at the time `adesso`: nothing when the lot
// or its producer cannot be read.
std::optional<Proposta> restituzioneMolitura(db::Database &db, const ContestoParametri &parametri,
                                             const SalvaMolitura::RestituzioneSansa &r,
                                             const QTime &adesso);

// The question asked when the residual is not above 0.
inline const QString DomandaResidua =
    QStringLiteral("Sansa residua = 0, Continuare con l'emissione del ddt?");

} // namespace AvvioDDTSansa
