#pragma once

#include "printing/Tabulato.h"

#include <QString>
#include <QVariantList>
#include <optional>

class ContestoParametri;
namespace db {
class Database;
}

// The listing of the fees agreed at intake for the lots taken in during a period: producer,
// intake date, olives, fee in kind, fee in money, with totals.
namespace ElencoCorrispettivi {

// "Data Errata!" for a date outside the season, "Data Iniziale Maggiore Di Quella Finale!" for
// a reversed period; empty when the period is good.
QString controllo(const QString &dal, const QString &al, const ContestoParametri &parametri);

// The column layout of the listing.
LayoutTabulato layout();

// The query and its bound values: lots taken in from `dal` to `al` (both days), of one producer
// when `produttore` is given.
struct Interrogazione
{
    QString sql;
    QVariantList parametri;
};
// The fee fields the intake writes are read as empty on an archive that lacks them.
Interrogazione interrogazione(db::Database &db, const QDate &dal, const QDate &al,
                              std::optional<qint64> produttore);

// "MOVIMENTI DALLA DATA : <dal> ALLA DATA : <al>", the dates as typed.
QString titolo(const QString &dal, const QString &al);

// The print settings: font size "6,20", landscape, 50 lines a page, unless "CAT1:MOVIMENTI"
// says otherwise.
Stampa::ImpostazioniStampa impostazioni(bool anteprima);

} // namespace ElencoCorrispettivi
