#pragma once

#include <QDate>
#include <QString>
#include <array>

namespace db {
class Database;
}

// The producers' custody oil month by month over the season and for the whole archive, read
// from the olive lots (`Movimenti`). A lot's custody oil (`QuantitaBollettaCDeposito`) counts as
// loaded in the month of its `Data Molitura`; all of it that has left custody
// (`QuantitaBollettaCDeposito` - `CDeposito`, lots with custody oil only) counts as unloaded in
// the month of its `Data Scarico`. The custody a season close carried over (CustodiaRiportata)
// counts as loaded in the season's first month, its draws as unloaded in the month of their
// withdrawal document; the archive figures count it whole. Nothing is written.
namespace OlioCDeposito {

struct Mese
{
    QString nome; // "SETTEMBRE" ... "AGOSTO"
    int anno = 0; // 0 when the season's years cannot be read
    double carico = 0;
    double scarico = 0;
    // The stock at the month's end: the running stock of the earlier months plus this month's
    // load minus its unload, computed only when the working date is later than the month's
    // first day; 0 otherwise (and the running stock goes on unchanged).
    double giacenza = 0;
    bool operator==(const Mese &) const = default;
};

struct Situazione
{
    // September of the season's first year to August of its second.
    std::array<Mese, 12> mesi;
    // The whole archive, whatever the dates.
    double carico = 0;
    double scarico = 0;
    double giacenza() const { return carico - scarico; }
};

// The figures of the season `campagnaOlearia` ("yyyy/yyyy": first year its first four
// characters, second year its last four) as they stand on `dataLavoro`. The months come from
// one grouped read, the archive figures from one more; each month's bounds are both included.
// A season text whose years cannot be read leaves every month at 0 (the archive figures are
// still read). Throws db::DbError when a read fails.
Situazione Calcola(db::Database &db, const QString &campagnaOlearia, const QDate &dataLavoro);

} // namespace OlioCDeposito
