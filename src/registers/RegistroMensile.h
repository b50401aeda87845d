#pragma once

#include "printing/ImpostazioniStampa.h"
#include "registers/DatiRegistri.h"
#include "registers/FigureMolitura.h"

#include <QDate>
#include <QString>
#include <QStringList>

namespace db {
class Database;
}
class ContestoParametri;

// The window's input check and month list, and the monthly milling register: a short boxed
// text summing up one month for the agency it is sent to.
namespace RegistroMensile {

// The daily register's span check, first failure wins: "Data Iniziale non valida!", "Data
// Finale non Valida!", "Data Iniziale Maggiore di quella Finale!"; empty when the span is good.
QString controllo(const QString &dal, const QString &al, const ContestoParametri &parametri);

// The twelve months of the season "2024/2025" in the season's order: "SETTEMBRE - 2024" to
// "DICEMBRE - 2024", then "GENNAIO - 2025" to "AGOSTO - 2025". Empty when the season text has
// no years.
QStringList mesiCampagna(const QString &campagna);

// Which of `mesi` (as mesiCampagna lists them) the window proposes: the month of `dataLavoro`
// when lots were milled in it; else the last month before it in which lots were milled; else
// the month of `dataLavoro` itself, or the first month when that is not in the list. -1 for an
// empty list.
int meseProposto(db::Database &db, const QStringList &mesi, const QDate &dataLavoro);

// The first and the last day of a month of the list ("NOVEMBRE - 2024"); invalid dates for a
// text that names no month.
struct Mese
{
    QString nome;
    QString anno;
    QDate dal;
    QDate al;
};
Mese mese(const QString &voce);

// The agency's two address lines: Config.ini, section PERSONALIZZAZIONI, keys
// REGISTRO_MENSILE_ENTE1 and REGISTRO_MENSILE_ENTE2.
struct Ente
{
    QString riga1;
    QString riga2;
};
Ente ente();

// `testo` right-aligned in `larghezza` characters; a longer text is returned whole.
QString AllineaDestra(const QString &testo, int larghezza);

// The register's lines for the month's figures (their readings required).
QStringList componi(const FigureMolitura::Figure &figure, const DatiRegistri::Frantoio &frantoio,
                    const Mese &mese, const Ente &ente);

// Prints the register of the month chosen (`voce` as the list shows it): "Specificare il mese"
// when empty, the meter constant's refusal when not set. A graphical print way prints it as
// text. False when nothing went out (the user has been told).
bool StampaRegistroMensile(db::Database &db, const QString &voce,
                           const Stampa::ImpostazioniStampa &impostazioni);

} // namespace RegistroMensile
