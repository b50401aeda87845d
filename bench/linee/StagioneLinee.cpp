#include "StagioneLinee.h"

#include "Stagione.h"

#include "foundation/db/Database.h"

#include <QDate>
#include <QDir>
#include <QFileInfo>
#include <cstdio>

namespace bench {

namespace {

// Lines D and E burn diesel; every line has a meter that starts the season at some reading.
void completa(db::Database &db)
{
    db::Transaction tx(db);
    db.execute(QStringLiteral("UPDATE Parametri SET NContaKW = 5, CostanteK = '1', "
                              "ExtraConsumo = '5', LetturaInizialeENEL = '150000'"));
    for (int i = 1; i <= 5; ++i)
        db.execute(QStringLiteral("UPDATE ContaKW SET TIPO%1 = ?, TIPOLINEA%1 = ?, "
                                  "LetturaI%1 = ?, KgOliveOra%1 = ?, ConsumoLTQL%1 = ?")
                       .arg(i),
                   {QStringLiteral("CONTINUO"),
                    i >= 4 ? QStringLiteral("GASOLIO") : QStringLiteral("ELETTRICA"), 10000.0 * i,
                    1500.0, i >= 4 ? 1.2 : 0.0});
    // Diesel per lot on the diesel lines: litres per quintal of olives, 2 decimals.
    db.execute(QStringLiteral("UPDATE Movimenti SET ConsumoGasolio = ROUND(\"Kg Olive\" * 1.2 / "
                              "100.0, 2) WHERE LINEA IN (?, ?) AND \"Data Molitura\" IS NOT NULL"),
               {QStringLiteral("D"), QStringLiteral("E")});
    // One or two waste-water discharges on every milling day.
    auto giorni = db.query(QStringLiteral("SELECT DISTINCT substr(\"Data Molitura\", 1, 10) "
                                          "FROM Movimenti WHERE \"Data Molitura\" IS NOT NULL"));
    QStringList date;
    while (giorni.next())
        date << giorni.value(0).toString();
    int n = 0;
    for (const QString &d : date)
        for (int k = 0; k < 1 + (n++ % 2); ++k)
            db.execute(QStringLiteral("INSERT INTO DDTScaricoAcqueReflue (Data, Quantita) "
                                      "VALUES (?, ?)"),
                       {d, 10.0 + (n % 17)});
    tx.commit();
}

} // namespace

void CompletaLinee(db::Database &db)
{
    completa(db);
}

QString StagioneLinee(const QString &cartella, int lotti)
{
    return stagioneInCartella(cartella, "linee", lotti, completa);
}

} // namespace bench
