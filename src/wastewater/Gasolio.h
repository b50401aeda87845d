#pragma once

#include "foundation/db/Database.h"

#include <QString>
#include <vector>

// The diesel store (hexane in a pomace plant): the loads typed in from the suppliers' documents
// (`CaricoGasolio`, a table with no key: a row is told by its rowid) and the consumption recorded
// on the milled lots.
namespace Gasolio {

struct Figure
{
    QString caricato = QStringLiteral("0");
    QString consumato = QStringLiteral("0");
    QString giacenza = QStringLiteral("0"); // may be negative
    double capacita = 0;                    // the store's capacity: the chart's scale
};
// Loaded and consumed unrounded; the stock from those two shown texts, rounded half to even
// to 2 decimals.
Figure calcola(db::Database &db);

// The checks of a load, in order; empty when it may be stored. `campagna` is the season
// ("2016/2017"; empty: any year).
QString controllaCarico(const QString &data, const QString &quantita, const QString &nDoc,
                        const QString &campagna);
// Appends one load in a write transaction: the document number read up to its comma, the
// quantity rounded half to even to 2 decimals.
void registraCarico(db::Database &db, const QString &data, const QString &quantita,
                    const QString &nDoc, const QString &note);

struct Carico
{
    qint64 riga = 0; // rowid
    QString nDoc, data, quantita, note;
};
// Every load in stored order.
std::vector<Carico> carichi(db::Database &db);
void eliminaCarico(db::Database &db, qint64 riga);

} // namespace Gasolio
