#pragma once

#include "printing/Tabulato.h"

#include <QString>
#include <QVariantList>
#include <optional>

namespace db {
class Database;
}

// A customer's movements: the oil transport documents and the pomace documents of other use
// ('AU') addressed to an outside customer, each list with its total quantity and its printed
// listing. The customer is compared as the text the documents hold; names come from the
// registry by the code's numeric value.
namespace MovimentiClienti {

enum class Lista { Olio, Sansa };

// A list's statement with its bound values, and the statement of its total.
struct Elenco
{
    QString sql;
    QString sqlTotale;
    QVariantList parametri;
};

// The list of `lista` (fields Nddt, Data, Ora, Quantita, Fatturato "S"/"N", Cliente, by date and
// time); `cliente` the code to keep, nothing for every customer.
Elenco elenco(Lista lista, const std::optional<QString> &cliente);
// The list's total quantity (0 when empty).
double totale(db::Database &db, const Elenco &e);
// The printed listing's columns: row number and the six fields, the quantity totalled.
LayoutTabulato layoutStampa();
// "DDT VENDITA OLIO" or "DDT SCARICO SANSA", with " - " and the customer's name when filtered.
QString titolo(Lista lista, bool filtrato, const QString &cliente);
inline const QString CodiceStampa = QStringLiteral("CAT1:TABULATO_MOVIMENTI_SANSIFICIO");

} // namespace MovimentiClienti
