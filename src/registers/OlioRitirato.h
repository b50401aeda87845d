#pragma once

#include "printing/Tabulato.h"

#include <QDate>
#include <QString>
#include <QVariant>
#include <array>
#include <vector>

namespace db {
class Database;
}

// The listing of the oil withdrawn from lots held under a custody note, shared by the registers
// that print it. Its rows go into `temp.RegistroOlioRitirato`, a TEMP table of the connection
// that builds the listing, so two workstations never see each other's rows; the listing reads
// the fields by name, in the order below, from that table.
namespace OlioRitirato {

// One row of the listing, in the table's field order: Cliente, CF/PIVA, Via, Citta,
// DataEntrata, NPESATA, KgOlive, datalavorazione, Olioprodotto, DataScarico, nDOC,
// olioritirato, OLIOACQUISTATO.
using Riga = std::array<QVariant, 13>;

// Makes the connection's TEMP table when missing, with the fields and kinds the archive declares
// for `RegistroOlioRitirato`.
void preparaTabella(db::Database &db);

// Empties the connection's TEMP table and writes `righe` into it, in one transaction.
void scrivi(db::Database &db, const std::vector<Riga> &righe);

// The listing's query over the TEMP table, the fields by name in the table's order.
QString interrogazione();

// The listing's columns: 14 of them (the running number first), starts 2 to 197, totals on
// olives, oil produced, oil withdrawn and oil bought.
LayoutTabulato layout();

// The rows of the register of processing for third parties: the lots withdrawn on `giorno`
// whose custody note is present and not 0, by intake date and weighing number as text.
std::vector<Riga> righeDelGiorno(db::Database &db, const QDate &giorno);

// The rows of the withdrawn-oil listing of `giorno`: the lots whose oil left that day, by the
// day and time it left, then intake date and milling date. The producer's VAT number unless it
// is "0" or missing, else the fiscal code; oil withdrawn and bought in whole kilograms, the
// fraction dropped, 0 when missing; a producer not found leaves its four columns empty.
std::vector<Riga> righeRitiro(db::Database &db, const QDate &giorno);
// The read of righeRitiro, bound to the day and the day after: the day's lots in the listing's
// order with every field it prints, from the index of the withdrawal day alone.
QString letturaRitiro();

} // namespace OlioRitirato
