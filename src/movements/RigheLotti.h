#pragma once

#include <QSet>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVector>
#include <array>

namespace db {
class Database;
}

// The lot desk's list: its seventeen columns (caption and field of `Movimenti`), which change
// with the view (the mill's own lots show the sale fields) and the mode (a pomace plant lists
// the purchase document first), the rows of a page of lots read in one statement, and the text
// each cell shows.
namespace RigheLotti {

constexpr int NumeroColonne = 17;

struct Colonna
{
    QString titolo;
    QString campo;
};
using Colonne = std::array<Colonna, NumeroColonne>;

// The columns: `frantoio` while the mill's own lots (code "0") are listed, `sansificio` in the
// pomace-plant mode.
Colonne colonne(bool frantoio, bool sansificio);

// The fields of `Movimenti` this archive holds (lower case): a column whose field is missing
// shows empty text.
QSet<QString> campiPresenti(db::Database &db);

// The values of `colonne` for the lots `chiavi`, one row per key in the order given (a lot
// deleted meanwhile gives a row of Null values).
QVector<QVector<QVariant>> leggi(db::Database &db, const QVector<qint64> &chiavi,
                                 const Colonne &colonne, const QSet<QString> &presenti);

// The text of a cell: dates "dd/mm/yyyy", numbers in plain form, yes/no fields "Sì" or
// empty; column 14 (olive kind) shows 0 as the first letter of `tipoOliveA` and 1 as that of
// `tipoOliveB` ("0" for an empty name), any other value as stored.
QString testo(int colonna, const QVariant &valore, const QString &tipoOliveA,
              const QString &tipoOliveB);

} // namespace RigheLotti
