#pragma once

#include "printing/Tabulato.h"

#include <QString>
#include <QVariantList>
#include <optional>

namespace db {
class Database;
}

// The olive (or, in a pomace plant, pomace) intake weighings with the purchase document and the
// supplier who sold them: all of them or one supplier's, with the total kilograms and the
// printed listing. The supplier is compared as a number.
namespace MovimentiCarico {

struct Elenco
{
    QString sql;
    QString sqlTotale;
    QVariantList parametri;
};

// NPesata, Data Entrata, OraEntrata, Kg Olive, purchase document kind, number and date, supplier
// ("Cognome Nome", empty when either is missing), by intake date and time.
Elenco elenco(const std::optional<qint64> &fornitore);
double totale(db::Database &db, const Elenco &e);
// The suppliers for the choice: code and "Cognome Nome" (empty when either is missing).
std::vector<std::pair<qint64, QString>> fornitori(db::Database &db);
// The listing's columns; the quantity's heading "KG SANSA" in a pomace plant.
LayoutTabulato layoutStampa(bool sansificio);
QString titolo(bool filtrato, const QString &fornitore);
inline const QString CodiceStampa = QStringLiteral("CAT1:TABULATO_MOVIMENTI_CARICO_FORNITORE");

} // namespace MovimentiCarico
