#include "invoicing/RicevutaCDeposito.h"

#include "foundation/FUNZIONI.h"
#include "foundation/Formato.h"
#include "foundation/db/Database.h"
#include "movements/NumeriCDeposito.h"

#include <QVariant>
#include <cmath>

namespace RicevutaCDeposito {

std::optional<Ricevuta> leggi(db::Database &db, qint64 nMovimento)
{
    db::Statement st = db.query(QStringLiteral("SELECT \"NBollettaCDeposito\", "
                                               "\"QuantitaBollettaCDeposito\" FROM \"Movimenti\" "
                                               "WHERE \"NMovimento\" = ?"),
                                {nMovimento});
    if (!st.next())
        return std::nullopt;
    return Ricevuta{nMovimento, static_cast<qint32>(FUNZIONI::ValoreNumerico(st.value(0))),
                    FUNZIONI::ValoreNumerico(st.value(1))};
}

Esito salva(db::Database &db, qint64 nMovimento, const QString &numero, const QString &quantita)
{
    Esito e;
    const auto n =
        numero.trimmed().isEmpty() ? std::optional<double>(0) : Formato::leggiNumero(numero);
    if (!n || *n < 0 || std::floor(*n) != *n || *n > 2147483647.0) {
        e.errore = QStringLiteral("Il numero della ricevuta non è valido: ") + numero;
        return e;
    }
    const auto q =
        quantita.trimmed().isEmpty() ? std::optional<double>(0) : Formato::leggiNumero(quantita);
    if (!q) {
        e.errore = QStringLiteral("La quantità della ricevuta non è un numero: ") + quantita;
        return e;
    }
    db::Transaction tx(db, db::Database::TransactionMode::Immediate);
    if (!leggi(db, nMovimento)) {
        e.errore = QStringLiteral("Il lotto %1 non è in archivio.").arg(nMovimento);
        return e;
    }
    const int numeroFinale =
        *n > 0 ? NumeriCDeposito::Assegna(tx, static_cast<int>(*n), nMovimento) : 0;
    const double quantitaFinale = numeroFinale > 0 ? *q : 0.0;
    db.execute(QStringLiteral("UPDATE \"Movimenti\" SET \"NBollettaCDeposito\" = ?, "
                              "\"QuantitaBollettaCDeposito\" = ? WHERE \"NMovimento\" = ?"),
               {numeroFinale, quantitaFinale, nMovimento});
    tx.commit();
    e.ricevuta = {nMovimento, numeroFinale, quantitaFinale};
    return e;
}

} // namespace RicevutaCDeposito
