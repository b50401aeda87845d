#pragma once

#include "foundation/db/Database.h"

#include <QDate>
#include <QString>
#include <vector>

// "Allinea Totali Documenti": brings the stored totals of the milling invoices, the documents
// paying producers for pomace and oil and the olive-purchase documents back in line with their
// rows, computed as the documents are printed (each row's quantity x unit price at full
// precision rounded to 2 decimals, VAT summed by rate, the total as taxable plus VAT;
// Stampa::CalcolaTotaliIVA). Each kind of document follows the rule of its print: the pomace
// and oil self-invoices and receipts take their prices as including VAT while the season's
// `Parametri.PrezzoSansaIVAInclusa` is set; every other document is net of VAT.
namespace AllineaTotali {

struct Totali
{
    double imponibile = 0;
    double iva = 0;
    double documento = 0;
    bool operator==(const Totali &) const = default;
};

// A document whose stored totals differ from its rows.
struct Documento
{
    QString tabella;
    qint64 numero = 0;
    QDate data;
    Totali vecchi;
    Totali nuovi;
    // Exported to the accounting package: left as it is.
    bool esportato = false;
};

struct Esito
{
    // Every document changed or left different, table by table in table order.
    std::vector<Documento> documenti;
    int aggiornati = 0;
};

// Recomputes every document of the three tables and rewrites those whose totals differ, all
// in one transaction. Documents flagged as exported (`Flag_Export`) are never rewritten; they
// are reported when different. Throws db::DbError, with nothing changed.
Esito Allinea(db::Database &db);

// One line of the list shown after the run: table, number, date, old and new totals.
QString Descrizione(const Documento &d);

} // namespace AllineaTotali
