#pragma once

#include "foundation/numbering/Progressivi.h"
#include "invoicing/FatturaMolitura.h"

#include <QDate>
#include <QString>
#include <QVariantList>
#include <deque>
#include <optional>
#include <vector>

namespace db {
class Database;
}
class ContestoParametri;

// The milling invoices of a period in one run: the lots to invoice, one invoice per producer
// and olive kind (and cold milling, and optionally province and supplier), numbered from the
// first number given, printed, and stored only once the user says the print came out right.
namespace FatturazioneMoliture {

// What a run is asked: period, invoice date, first number, producers, options, and the prices
// and descriptions of the window's boxes.
struct Richiesta
{
    QDate dal, al;
    QDate dataFattura;
    qint32 primoNumero = 1;
    std::optional<qint64> produttore; // one producer; nothing: all of them
    bool perProvincia = false;
    bool perFornitore = false;
    FatturaMolitura::SceltaLotti scelta;
    // Prices and descriptions from the boxes; rates, flags, season and series from the settings
    // (`impostazioni`).
    FatturaMolitura::Impostazioni prezzi;
};

// The settings a run reads: rates as whole numbers, the pomace flags, the season and the
// series; prices and descriptions as the window proposes them.
FatturaMolitura::Impostazioni impostazioni(const ContestoParametri &parametri);

// One invoice of the run, held from the print to the storing. Its addressee is held once by
// the run (Preparazione::produttori) for all the producer's invoices, not copied into each.
struct FatturaPronta
{
    FatturaMolitura::Fattura fattura;
    std::size_t produttore = 0; // the addressee's place in Preparazione::produttori
    std::vector<qint64> lotti;  // the lots it covers
};

// A prepared run: the priced invoices in order, numbered from the first number, and the lots
// of the groups that give no invoice (producer missing, nothing to charge) by producer. The
// print documents are built one at a time, when each invoice is printed.
struct Preparazione
{
    // Held one by one rather than in one block: a month of every producer is tens of thousands
    // of invoices, and a block that large would be fresh memory, page by page, at every run.
    std::deque<FatturaPronta> fatture;
    int gruppi = 0;
    std::vector<std::pair<qint64, std::vector<qint64>>> senzaFattura;
    // The addressees of the invoices as read with the lots, each once, in code order.
    std::vector<FatturaMolitura::Produttore> produttori;
    FatturaMolitura::Frantoio frantoio; // the mill, read once for the run
    QString serie;                      // the series printed after the number

    // The addressee of invoice `i`.
    const FatturaMolitura::Produttore &produttore(std::size_t i) const;
    // The print document of invoice `i`.
    DocumentoStampa documento(std::size_t i) const;
};

// Reads the period's lots with their producers and suppliers in one query, forms the groups,
// and computes their invoices. Lots of an unknown producer give no invoice.
Preparazione prepara(db::Database &db, const Richiesta &r);

// A statement with the values it binds.
struct Selezione
{
    QString sql;
    QVariantList parametri;
};
// The statement `prepara` reads the run's lots with: the period's lots still to charge, of the
// run's kind of milling (and producer), in milling-date order.
Selezione selezioneLotti(const Richiesta &r);

// The milling invoices' series (the family's with unified numbering, else their own table's).
Progressivi::Serie serie(db::Database &db);
// The first number proposed for a run.
qint32 proponiNumero(db::Database &db);

// The checks before anything is printed: every number of the run from 1 to
// Progressivi::NumeroMassimo, the invoice date not before the series' latest in its numbering
// year, and no number of the run already used. Empty when the run may go on,
// otherwise the message.
QString controllaNumerazione(db::Database &db, const QDate &dataFattura, qint32 primo,
                             std::size_t quante);
// The same checks for a run of another invoice series.
QString controllaNumerazione(db::Database &db, const Progressivi::Serie &serie,
                             const QDate &dataFattura, qint32 primo, std::size_t quante);

// The check of the VAT rates before anything is printed: a row charged at a rate whose setting
// is empty would print and store an invoice without VAT. Empty when every rate the run's rows
// need is set, otherwise the message naming the settings to fill.
QString controllaAliquote(const Preparazione &p);

// What storing a confirmed run did.
struct Esito
{
    std::vector<qint32> memorizzate;       // numbers of the invoices stored
    std::vector<Progressivi::Esito> esiti; // one per printed invoice, in order
    QString nonMemorizzate;                // the report of the invoices left unstored
    // The lots left to invoice by producer: those of groups without invoice and those of the
    // invoices not stored, less any that meanwhile was invoiced or deleted elsewhere.
    std::vector<std::pair<qint64, std::vector<qint64>>> lottiDaFatturare;

    // The closing report ("" when everything printed was stored and no lot is left).
    QString rapporto() const;
};

// Stores the printed invoices in one BEGIN IMMEDIATE transaction: each with its printed number
// (a number taken meanwhile leaves it unstored), only when all its lots are still to invoice;
// the lots of each stored invoice are marked "SI" and linked to it.
Esito memorizza(db::Database &db, const Preparazione &p);

} // namespace FatturazioneMoliture
