#pragma once

#include <QDate>
#include <QString>
#include <QStringList>
#include <map>
#include <vector>

namespace db {
class Database;
}

// The register of takings: the fiscal receipts of a period, one row per day with the day's
// takings (VAT included) by rate, and the period's totals; a fixed-width text print.
//
// The columns: the rate of `Iva sansa normale` and that of `Iva Normale` first (when both hold
// the same rate, the first takes it), then one column per further rate present in the period
// (ascending), then the exempt column "ES" (rate 0 or none, taxable amount only). No line is ever
// left out. A period without further rates prints exactly the two-rate layout.
namespace RegistroCorrispettivi {

struct Giorno
{
    QDate data;
    // Rate -> the day's amount: sum of taxable amounts plus the sum of their VAT.
    std::map<double, double> perAliquota;
    double esente = 0; // rate 0 or none: taxable amounts
};

// The period's receipts grouped in memory by day (ascending) and rate; both days included.
std::vector<Giorno> Leggi(db::Database &db, const QDate &dal, const QDate &al);

// The register's lines, from the two settings' rates (texts as stored).
QStringList Layout(const std::vector<Giorno> &giorni, const QString &ivaSansaNormale,
                   const QString &ivaNormale);

// "Data iniziale non valida!" / "Data finale non valida!"; empty when both dates are valid.
QString Controlla(const QString &dal, const QString &al);

// Checks, writes and sends the register (the preview with `anteprima`) under
// "CAT1:TABULATO_FATTURATO" in font "7,20" portrait unless that code says otherwise; a graphical
// way prints it as text. False when refused or not sent (the user has been told).
bool Stampa(db::Database &db, const QString &dal, const QString &al, bool anteprima);

} // namespace RegistroCorrispettivi
