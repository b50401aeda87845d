#pragma once

#include "printing/DocumentoStampa.h"

#include <QDate>
#include <QString>
#include <QStringList>
#include <functional>
#include <vector>

class ContestoParametri;
namespace db {
class Database;
}

// Printing again, in one run, the pomace return documents ("RP") of a range of days, in date
// and number order, each with its producer and the return series.
namespace StampaRitiroSansa {

// The range check, first failure's message; empty when the range may be printed. Both dates
// must be dates of the season `campagna` and the end not before the start.
QString Controllo(const QString &dal, const QString &al, const QString &campagna);

// The return documents of the range (rowids by date, then number).
std::vector<qint64> selezione(db::Database &db, const QDate &dal, const QDate &al);

// The print record of a return document: the mill, the producer (code, surname, first name;
// empty lines when the producer is missing), the return series, the document's own unit.
// `produttoreTrovato` tells whether the producer was found.
DocumentoStampa documento(db::Database &db, const ContestoParametri &parametri, qint64 rowid,
                          bool &produttoreTrovato);

struct Esito
{
    int stampati = 0;
    // The numbers of the documents whose producer is missing from the registry.
    QStringList senzaProduttore;
};
// Hands each document's record to `invia` (true when it printed).
Esito stampa(db::Database &db, const ContestoParametri &parametri,
             const std::vector<qint64> &documenti,
             const std::function<bool(DocumentoStampa &)> &invia);

// The closing message: how many documents printed, and those without producer.
QString messaggioFinale(const Esito &esito);

inline const QString NessunDocumento =
    QStringLiteral("Nessun ddt di ritiro sansa trovato nell'intervallo di data specificato");

} // namespace StampaRitiroSansa
