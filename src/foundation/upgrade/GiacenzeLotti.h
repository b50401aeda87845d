#pragma once

namespace db {
class Database;
}

// Running figures of the lots (and of the documents that load and unload the tanks), kept by
// triggers declared with the schema so that every writer of
// `Movimenti` (this program on any workstation, older code paths, a repair by hand) keeps them in
// step inside its own transaction:
// - `GiacenzeLotti`, one row per oil type and olive kind as the lots hold them (an empty type or
//   kind included), with the lots counted and the sums that the oil warehouse, the custody oil
//   and the waste-water balance read over the whole season, and the season's statistics in
//   whole hundredths (`Statistiche...` columns, with the lots whose quantities those cannot
//   hold in `StatisticheIrregolari`);
// - `GiacenzeLottiMesi`, one row per month ("yyyy-MM" of the date), with the custody oil loaded
//   by month of milling and unloaded by month of withdrawal, and the waste water and its surplus
//   by month of milling;
// - `GiacenzeLottiGiorni`, one row per day ("yyyy-MM-dd" of the date), with the olives taken in
//   by day of intake and the milled olives (state milled or unloaded), oil and pomace by day of
//   milling, that the lot desk's day and month columns read, and the milling registers'
//   quantities of each day in whole hundredths (`Registro...` columns);
// - `GiacenzeLottiPosture`, one row per source (`Fonte`) and tank (`Postura`, an empty one
//   included) with up to three sums (`S1`..`S3`) that the tanks' content reads over the whole
//   season: source 0 by the tank that received the oil (own olives, bought olives, custody oil),
//   1 by the tank custody oil is drawn from (custody put in, custody still held), 2 by the tank
//   of the fee paid in oil; and, when the archive holds every document table, the documents'
//   sources by their tank field: 3 oil bought on producers' invoices, 4 on their receipts, 5
//   from third parties, 6 the transport documents' tank rows (S1 sold, S2 packaged: reason
//   "L"; a row without its document in neither), 7 the tank a transport document's oil goes
//   into, 8 the sale-invoice rows, 9 the tank operations into a tank (losses left out), 10 out
//   of it (category changes left out);
// - `GiacenzeLottiLinee`, one row per processing line (A to E) and calendar month of milling (0
//   for none), with the milled lots' consumption in millionths, olives in whole kilograms and
//   diesel in hundredths that the lines' monthly counters and meter readings read, and the
//   lots whose values those cannot hold (`Irregolari`);
// - `GiacenzeLottiProduttori`, one row per producer (`ClienteID`, the mill's own 0 included),
//   with the lots counted and what the producers' listings sum, in whole hundredths, the lots
//   giving olives, oil and pomace, the own lots past loading that a production-aid run sums
//   (`LottiDomande`, their olives `OliveDomande` and oil `OlioDomande`), the olives and oil of
//   every lot past loading that the registry's season totals show (`OliveLavorate`,
//   `OlioLavorato`, beside the producer in the table's index), and the lots whose quantities
//   those cannot hold (`Irregolari`).
// - `GiacenzeLottiScarichi`, one row per lot among the oil-out rows (`Movimenti_Scarico`) that
//   carry a date, with the earliest of those dates as stored (`Primo`), kept by triggers on the
//   oil-out rows: the oil stock at a date looks among a lot's oil-out rows only when this date is
//   before the day's end.
// The sums are the ones a full read of the lots gives: each column adds what one lot gives, 0
// where the lot gives nothing. A new season-wide sum that a window shows goes here as a
// column, with its case in tests/upgrade/TestGiacenzeLotti.cpp.
#include <QStringList>

namespace GiacenzeLotti {

// The tables of the running figures.
QStringList Tabelle();

// Whether the archive holds the lots but lacks a table or trigger of the running figures. Reads
// the schema only.
bool DaCompletare(db::Database &db);

// Makes the tables and triggers anew and fills the tables from the lots, inside the caller's
// transaction. Does nothing on an archive without the lots' table or one of the fields read.
void Completa(db::Database &db);

// Drops the triggers of the running figures inside the caller's transaction, on an archive
// Completa would make them for: for a run that empties whole tables (the season close), so that
// the engine empties each at once instead of working out row by row what it takes away from the
// figures. The caller then makes the figures anew with Completa in the same transaction.
void TogliTrigger(db::Database &db);
// The names of the triggers Completa makes (the lots' and the documents'), and the tables they
// are on: every trigger of the program on the figures' sources.
QStringList NomiTrigger();
QStringList TabelleSorgente();
// Whether the documents' sources are kept in `GiacenzeLottiPosture` (every document table was
// there when the figures were made).
bool FigureDocumenti(db::Database &db);

// Whether the lots' first withdrawals (`GiacenzeLottiScarichi`) are kept in this archive, with
// their triggers: a reader may then take a lot without a row there, or with a later date, for one
// none of whose oil had left by that date.
bool ScarichiTenuti(db::Database &db);

// Whether the producers' totals stand for the lots: `GiacenzeLottiProduttori` kept in this
// archive with `colonna`, and no lot holds a quantity they cannot hold (`Irregolari`). A reader
// of one row per producer then gets what a read of every lot gives.
bool ProduttoriTenuti(db::Database &db, const QString &colonna);

} // namespace GiacenzeLotti
