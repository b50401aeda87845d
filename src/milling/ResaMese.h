#pragma once

#include "foundation/schede/ArchivioSchede.h"

#include <QString>
#include <array>
#include <vector>

namespace db {
class Database;
}

// The monthly yield bands (`ResaMese`): for each calendar month a band of oil yield from which
// the milling may draw a random yield, and the average yield the season's millings of that
// month gave, recomputed every time the bands window opens.
namespace ResaMese {

// The year a month of the season belongs to: January to April fall in the season's second
// year, May to December in its first.
int annoDelMese(int mese, int primoAnno, int secondoAnno);

// The yield of one month from its totals: the whole kilograms of oil x 100 / the whole kilograms
// of olives, rounded half to even to 2 decimals; 0 when the oil reads 0, and 0 when the olives
// read 0 while the oil does not (no average can be given).
double resaMedia(double totOlio, double totOlive);

// Recomputes `ResaMese.ResaMedia` of every month of the season `campagnaOlearia` ("yyyy/yyyy")
// from the lots "MOLITO" or "SCARICATO" milled in it: one query grouped by month, then each
// month's row (found by its name, case aside) rewritten, all in one transaction. A month
// without a row is skipped. A season text whose years cannot be read gives 0 everywhere.
// Returns the twelve results in calendar order.
std::array<double, 12> RicalcolaResaMedia(db::Database &db, const QString &campagnaOlearia);

// One month's row as the bands window shows it, in the order of `ResaMese.ID`.
struct Banda
{
    qint64 rowid = 0;
    QString mese;
    QString resaMin; // as typed, decimal comma
    QString resaMax;
    QVariant resaMedia;
};

std::vector<Banda> LeggiBande(db::Database &db);
// Writes the two band values of the row `rowid` as typed. A value longer than the field holds
// is refused naming the field; a row gone meanwhile is reported.
EsitoScheda ScriviBanda(db::Database &db, qint64 rowid, const QString &resaMin,
                        const QString &resaMax);

} // namespace ResaMese
