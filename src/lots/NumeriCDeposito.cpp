#include "lots/NumeriCDeposito.h"

#include "foundation/Messaggi.h"
#include "foundation/db/Database.h"
#include "foundation/numbering/Progressivi.h"

#include <algorithm>

namespace NumeriCDeposito {

int Successivo(db::Database &db)
{
    const QVariant massimo =
        db.scalar(QStringLiteral("SELECT MAX(CAST(NBollettaCDeposito AS INTEGER)) FROM Movimenti"));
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
