#pragma once

#include "Confronto.h"

#include "foundation/db/Database.h"
#include "tanks/ContenutoPostura.h"

#include <algorithm>
#include <stdexcept>
#include <utility>
#include <vector>

namespace bench {

// The `quante` tanks holding the most oil, most first: the documents a benchmark stores draw
// from them, so that every draw passes the stock check. The synthetic season sells without
// regard to what a tank holds, and a draw takes only the mill's own oil (the content less the
// producers' custody oil), so a chosen tank whose own oil is under `minimo` kilograms gets the
// shortfall as opening stock (`EsistenzaI`) before anything is timed. Throws when the season has
// fewer tanks.
inline std::vector<qint32> postureConOlio(db::Database &db, std::size_t quante, qint32 minimo)
{
    std::vector<std::pair<qint32, qint32>> contenuti;
    for (const auto &[id, t] : ContenutoPostura::CalcolaTutte(db))
        contenuti.push_back({t.Contenuto(), id});
    std::sort(contenuti.rbegin(), contenuti.rend());
    if (contenuti.size() < quante)
        throw std::runtime_error("the season has too few tanks");
    std::vector<qint32> posture;
    for (std::size_t i = 0; i < quante; ++i) {
        const auto [contenuto, id] = contenuti[i];
        const qint32 proprio = contenuto - std::max<qint32>(ContenutoPostura::Custodia(db, id), 0);
        if (proprio < minimo)
            db.execute(QStringLiteral("UPDATE Posture SET EsistenzaI = COALESCE(EsistenzaI, 0) + ? "
                                      "WHERE ID = ?"),
                       {minimo - proprio, id});
        posture.push_back(id);
    }
    return posture;
}

// One tank's stock as a store reads it under its write lock: the tank's row and the sums of
// every source that names it, each statement bound to the tank.
inline const char *const SqlGiacenzaPostura[] = {
    "SELECT EsistenzaI, Capacita FROM Posture WHERE ID = ?",
    "SELECT SUM(CASE WHEN OliveAcquistate = 0 AND ClienteID = 0 THEN \"Kg Olio\" END), "
    "SUM(CASE WHEN OliveAcquistate <> 0 AND ClienteID = 0 THEN \"Kg Olio\" END), "
    "SUM(CASE WHEN ClienteID > 0 THEN QuantitaBollettaCDeposito END) FROM Movimenti "
    "WHERE IDPostura = ?",
    "SELECT SUM(CASE WHEN QuantitaBollettaCDeposito >= 0 AND CDeposito >= 0 AND ClienteID > 0 "
    "THEN QuantitaBollettaCDeposito END), SUM(CASE WHEN QuantitaBollettaCDeposito >= 0 AND "
    "CDeposito >= 0 AND ClienteID > 0 THEN CDeposito END) FROM Movimenti "
    "WHERE IDPosturaScarico = ?",
    "SELECT SUM(CASE WHEN Pagamento = 'NATURA' THEN Molenda END) FROM Movimenti "
    "WHERE IDPosturaMolenda = ?",
    "SELECT SUM(Quantita) FROM DocAcquisto WHERE IDPostura = ?",
    "SELECT SUM(Quantita) FROM RicevuteAcquistoOlio WHERE IDPostura = ?",
    "SELECT SUM(Qta) FROM DocAcquistoOlioTerzi_Tab WHERE IDPostura = ?",
    "SELECT SUM(p.Quantita) FROM DDTVenditaOlioPosture AS p LEFT JOIN \"DDT Vendita Olio\" AS d "
    "ON p.IDDDT = d.ID WHERE p.IDPostura = ?",
    "SELECT SUM(Quantita) FROM \"DDT Vendita Olio\" WHERE IDPosturaDest = ?",
    "SELECT SUM(Qta) FROM FattureVenditaOlio_Tab WHERE IDPostura = ?",
    "SELECT SUM(Quantita) FROM TrasferimentoOlio WHERE IDPosturaC = ?",
    "SELECT SUM(Quantita) FROM TrasferimentoOlio WHERE IDPosturaS = ?",
};

// Reads the stock of `posture` by the statements above on the raw handle.
inline void leggiGiacenze(sqlite3 *h, const std::vector<qint32> &posture)
{
    for (qint32 postura : posture)
        for (const char *sql : SqlGiacenzaPostura) {
            QueryGrezza q(h, sql);
            q.bind(1, postura);
            while (q.next())
                ;
        }
}

} // namespace bench
