#pragma once

#include "foundation/numbering/Progressivi.h"
#include "invoicing/CorsaStampa.h"
#include "invoicing/FatturaMolitura.h"

#include <QDate>
#include <QString>
#include <QVariantList>
#include <deque>
#include <optional>
#include <vector>

namespace db {
class Database;
struct ValoreColonna;
} // namespace db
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
    // The user agreed to start above the series' next number (CorsaStampa::confermaInizio).
    bool vuotoAmmesso = false;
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
    // The producers the run's lots name, as read with the lots, each once, in code order: the
    // invoices' addressees among them. Kept as read, not moved into a list of their own.
    std::vector<std::pair<qint64, FatturaMolitura::Produttore>> produttori;
    FatturaMolitura::Frantoio frantoio; // the mill, read once for the run
    QString serie;                      // the series printed after the number
    bool vuotoAmmesso = false;          // Richiesta::vuotoAmmesso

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
// run's kind of milling (and producer), in milling-date order. With `senzaARicevuta` false the
// lots of the producers paid by receipt are left in, for the reader to leave out
// (ProduttoriARicevuta).
Selezione selezioneLotti(const Richiesta &r, bool senzaARicevuta = true);

// The producers paid by receipt, whose lots are the receipts' to charge, read once for a run and
// told lot by lot exactly as the statement's "NOT IN" tells them: a lot of one of them is left
// out, and so is a lot without producer when there is any. Tested in memory rather than by the
// statement, which would look each lot up in a table of them.
class ProduttoriARicevuta
{
public:
    // Nothing when a code among them is not a whole number (Null, a text): the statement
    // leaves their lots out then.
    static std::optional<ProduttoriARicevuta> leggi(db::Database &db);
    // Whether the lot whose producer column is `cliente` is left out.
    bool escluso(const db::ValoreColonna &cliente) const;

private:
    std::vector<qint64> m_codici; // in order
};

// The milling invoices' series (the family's with unified numbering, else their own table's).
Progressivi::Serie serie(db::Database &db);
// The first number proposed for a run.
qint32 proponiNumero(db::Database &db);

// The checks before anything is printed: every number of the run from 1 to
// Progressivi::NumeroMassimo, the invoice date not before the series' latest in its numbering
// year, and no number of the run already used. Empty when the run may go on,
// otherwise the message; a number already used names the series' next number, which
// `prossimo` (when given) receives for the first number's box.
QString controllaNumerazione(db::Database &db, const QDate &dataFattura, qint32 primo,
                             std::size_t quante, qint32 *prossimo = nullptr);
// The same checks for a run of another invoice series.
QString controllaNumerazione(db::Database &db, const Progressivi::Serie &serie,
                             const QDate &dataFattura, qint32 primo, std::size_t quante,
                             qint32 *prossimo = nullptr);

// The check of the VAT rates before anything is printed: a row charged at a rate whose setting
// is empty would print and store an invoice without VAT. Empty when every rate the run's rows
// need is set, otherwise the message naming the settings to fill.
QString controllaAliquote(const Preparazione &p);

// What taking a run's invoices and lots before printing did.
struct Esito
{
    std::vector<qint32> memorizzate;       // numbers of the invoices stored
    std::vector<Progressivi::Esito> esiti; // one per prepared invoice, in order
    // The places in Preparazione::fatture of the invoices stored, in order, with their ids:
    // exactly these are printed, and a run undone takes exactly these back.
    std::vector<std::size_t> riservate;
    std::vector<qint64> id;
    // The invoices left out before printing (a lot charged meanwhile, the date or the series
    // refused), one line each with the producer and why; "" when none was.
    QString nonEmesse;
    // The numbers not stored as proposed (taken or released meanwhile by another workstation),
    // told before the print (Progressivi::avvisoNumeriSpostati); "" when none moved.
    QString numeriSpostati;
    // The lots left to invoice by producer: those of groups without invoice and those of the
    // invoices left out, less any that meanwhile was invoiced or deleted elsewhere.
    std::vector<std::pair<qint64, std::vector<qint64>>> lottiDaFatturare;

    // What the clerk is told before the print: the invoices left out and the numbers moved
    // ("" when every invoice was taken with the number proposed).
    QString avvisoPrimaDellaStampa() const;
    // The closing report of a confirmed run: the lots left to invoice ("" when none is).
    QString rapporto() const;
};

// Takes the run's lots and numbers before anything is printed, in one short BEGIN IMMEDIATE
// transaction, so that a run started meanwhile on another workstation finds them taken: each
// invoice whose lots are all still to invoice, as stored now, is stored and its lots marked "SI"
// and linked to it; an invoice with a lot charged meanwhile is left out. The invoices stored are
// numbered one by one from the run's first number (a number taken meanwhile moves them on past
// the series' highest), and `p` is given the numbers stored, which are the numbers printed.
Esito riserva(db::Database &db, Preparazione &p);

// Takes back the reserved invoices from place `da` up to, not including, `a` of
// Esito::riservate, of a run undone, in one BEGIN IMMEDIATE transaction: from the highest number
// down while nothing of the series stands above it (Progressivi::ritira), each invoice is
// deleted, its lots are left to invoice again and its number is released; the others stay
// stored, so that the series has no hole.
CorsaStampa::Ritiro ritira(db::Database &db, const Preparazione &p, const Esito &riservate,
                           std::size_t da, std::size_t a);

} // namespace FatturazioneMoliture
