#pragma once

#include "foundation/db/Database.h"
#include "foundation/numbering/Progressivi.h"
#include "invoicing/CorsaStampa.h"
#include "printing/DocumentoStampa.h"
#include "printing/ImpostazioniStampa.h"

#include <QDate>
#include <QString>
#include <vector>

// The deferred oil sale invoices: the sale transport documents ("CE", not invoiced) of a period
// gathered into one invoice per customer, one row per olive kind and oil type, priced from the
// settings' sale prices (net of VAT). The run is worked out in memory from one grouped read,
// checked whole before anything is stored, stored in one transaction that also marks the
// transport documents with their invoice, printed from the stored rows, and either kept or
// undone in one transaction.
namespace FattureDifferiteOlio {

inline constexpr char CodiceStampa[] = "CAT0:FATTURA_VENDITA_OLIO";
// An invoice prints twelve rows.
inline constexpr int RigheMassime = 12;

// What the window's boxes hold. The notes are stored with every invoice of the run and
// printed with it, the first print and every reprint alike.
struct Richiesta
{
    QString dal, al, primoNumero, dataFattura;
    QString notaTesta; // printed under the invoice date
    QString notaRiga;  // when not empty, the description of every row
};

// The series of the oil sale invoices.
Progressivi::Serie serie(db::Database &db);
// The first number proposed.
qint32 proponiNumero(db::Database &db);

// The checks of the boxes in order; empty when the run may be prepared.
QString controllo(db::Database &db, const Richiesta &r);

struct Riga
{
    qint32 tipoOlive = 0;
    qint32 tipoOlio = -1; // a category id; -1 for a document stored without one
    double quantita = 0;
    double prezzo = 0;
    QString descOlive, descOlio;
};

struct Fattura
{
    QString codiceCliente;
    QString causale;
    qint32 numero = 0;
    std::vector<Riga> righe;
    // The number and date of every transport document it covers, in number order: stored as
    // the invoice's notes and printed with them.
    QString riferimenti;
};

// What the notes of a printed invoice hold: seven lines of 29 characters.
inline constexpr int LunghezzaNote = 7 * 29;

struct Piano
{
    std::vector<Fattura> fatture; // in the order of the customer codes as text
    double aliquota = 0;
    QString errore; // why the run cannot be stored; empty when it can
    // A number of the run already used: the series' next number, for the first number's box.
    qint32 prossimo = 0;
};

// The invoices the boxes give, numbered from the first number; `errore` holds the first
// reason not to store them (a document without an oil category, an oil category and olive kind
// without a sale price in the settings, an invoice over twelve rows, one whose transport
// documents cannot all be cited in its notes, a code naming no customer, a number of the run
// already used, a date before the last invoice). No invoice: an empty plan.
Piano prepara(db::Database &db, const Richiesta &r);

inline const QString MessaggioSenzaTipo =
    QStringLiteral("I DDT del cliente %1 da fatturare non hanno un tipo di olio: sceglierlo "
                   "dall'archivio dei DDT.");
inline const QString MessaggioSenzaPrezzo =
    QStringLiteral("Manca il prezzo di vendita dell'olio %1 da %2: inserirlo nei Parametri "
                   "(scheda Olio) prima di fatturare.");

// The message when there is nothing to invoice.
inline const QString MessaggioNessuno =
    QStringLiteral("Nessun DDT di vendita olio in archivio da fatturare");

// Before the store, outside any transaction: a first number the user typed (not
// `numeroProposto`) that leaves numbers of the series without a document is asked about
// (CorsaStampa::confermaInizio, default No; on a No `prossimo` holds the series' next number).
CorsaStampa::Inizio confermaInizio(db::Database &db, const Richiesta &r, qint32 numeroProposto,
                                   Messaggi &messaggi);

struct Esito
{
    bool salvato = false;
    std::vector<qint32> ids; // the invoices stored, in number order
    QString messaggio;       // why nothing was stored
    QString avviso;          // numbers that moved on, for the user
    // Not stored because a number was taken (or used): the series' next number, for the box.
    qint32 prossimo = 0;
};

// Stores the run in one transaction: the selection read again (documents invoiced meanwhile
// left out), checked again, the heads with their totals, oil kilograms and the references to
// their transport documents (`Annotazioni`) and the run's notes, the rows, and each transport
// document covered marked invoiced with its invoice. A proposed first number taken
// meanwhile moves the run on to the next free numbers; a typed one taken stops it. Nothing is
// stored when anything fails.
Esito memorizza(db::Database &db, const Richiesta &r, qint32 numeroProposto);

// The print record of stored invoice `id`, with the run's head note, the invoice's notes (the
// transport documents it cites) and, when not empty, the run's row note in place of every
// row's description.
bool compila(DocumentoStampa &doc, db::Database &db, qint32 id);

// Whether the stored sale invoice `id` is one of these: it has rows, and every row was stored
// as drawn from transport documents ("Immediata" = "NO"), with no tank of its own.
bool differita(db::Database &db, qint64 id);

// Prints stored invoice `id` on the run's paper: its print record (compila) on the invoice
// layout, amounts recomputed, prices net of VAT, with `impostazioni`. The archive's reprint
// comes out as the run printed it, notes included. False when the invoice is missing or the
// print did not go out.
bool stampa(db::Database &db, qint32 id, const Stampa::ImpostazioniStampa &impostazioni);

// Undoes a run in one transaction: its invoices and their rows removed, their numbers
// released, their transport documents not invoiced again.
void annulla(db::Database &db, const std::vector<qint32> &ids);

} // namespace FattureDifferiteOlio
