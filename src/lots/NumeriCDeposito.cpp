#include "lots/NumeriCDeposito.h"

#include "foundation/db/Database.h"

namespace NumeriCDeposito {

int Successivo(db::Database &db)
{
    const QVariant massimo =
        db.scalar(QStringLiteral("SELECT MAX(CAST(NBollettaCDeposito AS INTEGER)) FROM Movimenti"));
    return (massimo.isNull() ? 0 : massimo.toInt()) + 1;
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
