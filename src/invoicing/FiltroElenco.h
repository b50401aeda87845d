#pragma once

#include <QDate>
#include <QString>
#include <QVariantList>
#include <QVector>
#include <optional>

namespace db {
class Database;
}

// The filter of the document list: the list's query for a date range (both days included) and,
// by kind, one customer, with the columns' layout and the footers computed from the same rows.
//   kind 9: one producer's invoices to one customer, or with `tutti` one row per customer name;
//   kind 2: oil transport documents of one customer (footers: count and quantity);
//   kind 7: milling invoices of the range, no customer;
//   kind 6 and any other: oil sale invoices of one customer.
// A customer is matched as text against the document's stored code; the name shown comes from
// a join on the code's numeric value.
namespace FiltroElenco {

struct Richiesta
{
    int tipo = 6;
    QDate dal;
    QDate al;
    std::optional<qint64> cliente; // the picked customer's code
    bool tutti = false;            // kind 9: every customer, totals per customer
    qint64 codProduttore = 0;      // kind 9: the producer whose invoices are listed
};

// A column's settings; what is not set leaves the list's column as it was.
struct Colonna
{
    int larghezza = 0; // twips; 0: untouched
    std::optional<QString> formato;
    std::optional<QString> piede;
};

struct Risultato
{
    QString sql;
    QVariantList valori;
    QVector<Colonna> colonne;
};

// Whether the kind filters by customer (the customer controls are shown).
bool ConCliente(int tipo);

// The reason the request cannot be applied ("Data non valida", "Selezionare un cliente"),
// empty when it can.
QString Controlla(const Richiesta &r);

// The list's query and layout for `r`, its footers computed on `db`. Throws db::DbError when
// the totals cannot be read.
Risultato Applica(db::Database &db, const Richiesta &r);

} // namespace FiltroElenco
