#pragma once

#include <QString>

namespace db {
class Database;
}

// The mill's own data: the first row of `InfoFrantoio` (the company data the settings edit), the
// sender of every document, the heading of every register and the mill's identity in the SIAN
// files. Every reader of the row reads it here.
namespace InfoFrantoio {

struct Dati
{
    bool trovato = false; // the archive holds a row
    QString codice, ragioneSociale, indirizzo, cap, sede, prov, piva, cf;
    QString cciaa, registroImprese, telefono, fax;
    QString idDeposito; // the SIAN plant identifier, as stored
    QString enteCertBio, certBio;
    bool cfCuaa = false; // the SIAN files name the mill by its fiscal code, else by VAT number

    // Postcode, town and province on one line, single spaces between them.
    QString riga3() const;
    // The mill's CUAA: the fiscal code when `cfCuaa`, otherwise the VAT number.
    QString cuaa() const;
};

// The first row by `rowid`. Each field as text ("" for NULL), a column the table lacks reads
// empty; no row gives empty values with `trovato` false. A database error is thrown.
Dati leggi(db::Database &db);

} // namespace InfoFrantoio
