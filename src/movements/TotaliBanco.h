#pragma once

#include "lots/ElencoLotti.h"

#include <QDate>
#include <QString>
#include <array>
#include <map>
#include <optional>

namespace db {
class Database;
}

// The totals of the lot desk: the panel of the working day, its month and the season (olives
// taken in, olives milled, oil, pomace, points), for the chosen producer or for all, and the
// footers of the listed lots' columns with their average yield.
namespace TotaliBanco {

// The panel's rows and columns.
enum Riga { OliveEntrate, OliveMolite, Olio, Sansa, Punti };
enum Periodo { Giorno, Mese, Campagna };
using Pannello = std::array<std::array<QString, 3>, 5>;

// The scope of the panel (the desk's two switches).
enum class Ambito { Produttore = 0, Tutti = 1 };

struct Richiesta
{
    QDate giorno;     // the working date
    QString campagna; // Parametri.CampagnaOlearia, "2015/2016"
    Ambito ambito = Ambito::Produttore;
    QString codice;                     // the text of the desk's code box
    ElencoLotti::Interrogazione elenco; // the listed lots
    bool venduto = false;               // the mill's own lots listed: column 11 is the oil sold
    // The milled-olive row as the panel shows it now: kept, with the points drawn from it,
    // when the sums cannot be read.
    std::array<QString, 3> moliteAttuali{QStringLiteral("0"), QStringLiteral("0"),
                                         QStringLiteral("0")};
};

struct Esito
{
    Pannello pannello;
    // The producer of the run: the code box's code, or "'*'" for all producers.
    QString filtroProduttore;
    // Footer texts by list column (2, 4, 5, 6, 7, 8, 11).
    std::map<int, QString> piedi;
};

// The month of the working day: its first and last day, the year taken from the season
// (the second year for January to July, the first for August to December). Nothing when the
// day or the season is not well formed.
std::optional<std::pair<QDate, QDate>> mese(const QDate &giorno, const QString &campagna);
// Points from the milled-olive text: its leading number / 100, rounded half to even.
QString punti(const QString &molite);
// The yield footer: oil x 100 / milled olives rounded half to even to 2 decimals, then "%";
// "0%" without oil or without milled olives.
QString resa(double olio, double molite);
// The producer code of the panel's condition: the code box's text when the scope is the
// producer and the text is a code; nothing for all producers.
std::optional<qint64> produttore(const Richiesta &richiesta);

// One run: the fifteen panel sums in one query, the footers in one query over the listed lots
// (each lot adding the whole part of its values). A panel that cannot be read shows "0" but
// the milled-olive row, which keeps `moliteAttuali`; the footers of an empty list read "0".
Esito calcola(db::Database &db, const Richiesta &richiesta);

} // namespace TotaliBanco
