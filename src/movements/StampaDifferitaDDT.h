#pragma once

#include "printing/DocumentoStampa.h"
#include "printing/IntervalloDifferito.h"

#include <QDate>
#include <QString>
#include <functional>
#include <optional>
#include <vector>

namespace db {
class Database;
}

// Printing stored withdrawal documents again in one run, chosen by a range of dates or of
// numbers, in date and number order. The run counts the documents that printed and remembers
// the last of them for the next run's proposals.
namespace StampaDifferitaDDT {

using Scelta = IntervalloDifferito::Intervallo;

// The checks of the range, in order; the first failure's message.
std::optional<QString> Controllo(const Scelta &scelta,
                                 const std::function<bool(const QString &)> &dataInCampagna);
// The documents of the range (rowids by `Data`, `NDDT`); nothing when a bound is not a number
// or a date ("Intervallo specificato non valido").
std::optional<std::vector<qint64>> selezione(db::Database &db, const Scelta &scelta);

struct Esito
{
    int stampati = 0;
    std::optional<qint64> ultimo; // the rowid of the last document printed
};
// Fills each document's record and hands it to `invia` (true when it printed).
Esito stampa(db::Database &db, const std::vector<qint64> &documenti,
             const std::function<bool(DocumentoStampa &)> &invia);

// The proposals of the range from the last document printed (Config.ini): the number after it
// (nothing when none is kept) and its date (`dataLavoro` when none is kept).
std::optional<QString> propostaNumero();
QString propostaData(const QDate &dataLavoro);
// Keeps the number and date of `rowid` as the last document printed.
void ricordaUltimo(db::Database &db, qint64 rowid);

QString messaggioConteggio(int stampati);

} // namespace StampaDifferitaDDT
