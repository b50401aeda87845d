#include "lots/NumeriCDeposito.h"

#include "foundation/Messaggi.h"
#include "foundation/db/Database.h"
#include "foundation/numbering/Progressivi.h"

#include <algorithm>

namespace NumeriCDeposito {

int Successivo(db::Database &db)
{
    // The highest number as a whole number, read through the numbers' index: the highest
    // numeric value (numbers sort before any text, and cutting to a whole keeps their order),
    // beside the numbers held as text, which an archive seldom has. A cast of every row would
    // read the whole index at each receipt.
    const QVariant massimo = db.scalar(QStringLiteral(
        "SELECT MAX(n) FROM (SELECT CAST(NBollettaCDeposito AS INTEGER) AS n FROM (SELECT "
        "NBollettaCDeposito FROM Movimenti WHERE NBollettaCDeposito < '' ORDER BY "
        "NBollettaCDeposito DESC LIMIT 1) UNION ALL SELECT CAST(NBollettaCDeposito AS INTEGER) "
        "FROM Movimenti WHERE NBollettaCDeposito >= '')"));
    const qint64 successivo = (massimo.isNull() ? 0 : massimo.toLongLong()) + 1;
    if (successivo > Progressivi::NumeroMassimo)
        throw AzioneRifiutata(
            QStringLiteral("La numerazione delle ricevute di conto deposito ha raggiunto il "
                           "limite di %1: correggere il numero dell'ultima ricevuta.")
                .arg(Progressivi::NumeroMassimo));
    return static_cast<int>(std::max<qint64>(successivo, 1));
}

bool Libero(db::Transaction &tx, int numero, qint64 nMovimento)
{
    const QVariant n =
        tx.database().scalar(QStringLiteral("SELECT COUNT(*) FROM Movimenti "
                                            "WHERE NBollettaCDeposito = ? AND NMovimento <> ?"),
                             {numero, nMovimento});
    return n.toLongLong() == 0;
}

int Assegna(db::Transaction &tx, int proposto, qint64 nMovimento)
{
    if (proposto > 0 && Libero(tx, proposto, nMovimento))
        return proposto;
    return Successivo(tx);
}

} // namespace NumeriCDeposito
