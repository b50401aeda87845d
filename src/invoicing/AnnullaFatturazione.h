#pragma once

#include <QDate>
#include <QString>

namespace db {
class Database;
}

// Undoing a day's invoicing: the milling invoices and/or the pomace documents of one date are
// deleted and the lots milled in a period become to invoice again, all in one transaction. A
// lot goes back to invoice only when no remaining milling invoice covers it.
namespace AnnullaFatturazione {

struct Richiesta
{
    QDate dataDocumenti;
    QDate dal, al; // milling period of the lots, both days included
    bool fattureMolitura = true;
    bool autofattureSansa = true;
};

// What a cancellation would do.
struct Conteggio
{
    int documenti = 0; // documents dated `dataDocumenti` that would be deleted
    int lotti = 0;     // lots of the period that would become to invoice
};

// Counts without changing anything.
Conteggio conta(db::Database &db, const Richiesta &r);

// "Verranno eliminati N documenti del gg/mm/aaaa e tornano da fatturare M lotti. Continuare?"
QString domanda(const Richiesta &r, const Conteggio &c);

// Deletes and resets in one BEGIN IMMEDIATE transaction; the numbers of the deleted milling
// invoices are released. Throws (everything rolled back) when a statement fails.
Conteggio esegui(db::Database &db, const Richiesta &r);

} // namespace AnnullaFatturazione
