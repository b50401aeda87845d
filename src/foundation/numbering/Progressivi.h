#pragma once

#include "foundation/db/Database.h"

#include <QDate>
#include <QString>
#include <functional>
#include <vector>

// Document numbering. The mill numbers its documents by family (self-invoices, transport
// documents, invoices, receipts). With `Parametri.NumeratoreUnico` a family is one sequence over
// all the tables that hold its documents, counted from 1 January of the numbering year (the first
// or second year of the season, by `Parametri.TipoNumeratore`); otherwise each window numbers its
// own table.
//
// The number is only proposed when a document is prepared. The save goes through `memorizza`,
// which checks the number again inside the BEGIN IMMEDIATE transaction that stores the document
// and records it in `NumeriDocumento`, whose unique index per series, numbering year and number
// makes two workstations storing the same number impossible.
namespace Progressivi {

enum class Famiglia { Autofattura, DDT, Fattura, Ricevuta };

// One table that holds documents of a series: number field, date field and the document kind
// its rows must have (empty: every row). Names come from the program's own lists only.
struct TabellaSerie
{
    QString tabella;
    QString campoNumero;
    QString campoData;
    QString tipoDoc; // matched on field TipoDoc, without regard to case
};

// A numbering series: the tables whose documents share one sequence, and the key under which
// its numbers are registered.
struct Serie
{
    QString chiave;
    std::vector<TabellaSerie> tabelle;
};

// The tables of a family, in the order they are scanned.
const std::vector<TabellaSerie> &tabelleFamiglia(Famiglia famiglia);
Serie serieFamiglia(Famiglia famiglia);
// The own series of one table (numbering not unified).
Serie serieTabella(const TabellaSerie &tabella);
// The series a document of `tabella` belongs to: its family's when unified numbering is on,
// otherwise its own table's.
Serie serieDocumento(db::Database &db, Famiglia famiglia, const TabellaSerie &tabella);

// `Parametri.NumeratoreUnico` of the archive's first `Parametri` row.
bool IsNumeratoreUnico(db::Database &db);
// "01/01/" followed by the numbering year.
QString DataInizioNumerazione(db::Database &db);
QDate inizioNumerazione(db::Database &db);

// One more than the highest number of the series on documents dated on or after `dal`; 1 when
// there is none.
qint32 prossimoNumero(db::Database &db, const Serie &serie, const QDate &dal);
// The next number of a family from the start of the numbering year.
qint32 ProgressivoAutofattura(db::Database &db);
qint32 ProgressivoDDT(db::Database &db);
qint32 ProgressivoFattura(db::Database &db);
qint32 ProgressivoRicevuta(db::Database &db);
// The proposal for a new document of `tabella`: the family's next number when unified, otherwise
// the highest of its own table (from the start of the numbering year) plus one.
qint32 proponi(db::Database &db, Famiglia famiglia, const TabellaSerie &tabella);

// One more than the highest `CodiceSoggettoSIAN` of producers, outside customers, suppliers and
// pomace plants.
qint32 ProgressivoCodiceSian(db::Database &db);

// The result of storing a numbered document.
struct Esito
{
    bool memorizzato = false;
    qint32 numero = 0;            // the number the document was stored with
    qint32 numeroInConflitto = 0; // the proposed number that another workstation took, or 0
    // The message for the user when the number changed or the document was not stored; empty
    // when it was stored with the proposed number.
    QString messaggio() const;
};

// Stores a document of `serie` dated `data` with the proposed `numero`, inside one
// BEGIN IMMEDIATE transaction: checks that no document of the series holds the number in its
// numbering year, registers it, and calls `scrivi(numero)` to write the document's rows.
// When the number was taken meanwhile: a document not yet printed takes the next free number;
// a printed one (`stampato`) is not stored. An exception from `scrivi` rolls everything back
// and reaches the caller. The caller must not hold a transaction of its own on `db`.
Esito memorizza(db::Database &db, const Serie &serie, const QDate &data, qint32 numero,
                bool stampato, const std::function<void(qint32 numero)> &scrivi);

// Releases a number of the series when its document is deleted, so that it can be issued again.
void libera(db::Database &db, const Serie &serie, const QDate &data, qint32 numero);

// The numbering year a document dated `data` belongs to: the season's numbering year from its
// start on, the document's own calendar year before it.
int annoNumerazione(const QDate &inizio, const QDate &data);

} // namespace Progressivi
