#pragma once

#include "printing/ImpostazioniStampa.h"
#include "printing/Tabulato.h"

#include <QString>
#include <QStringList>

namespace db {
class Database;
}

// The registry listings: producers, outside customers, suppliers, pomace plants and carriers as
// a boxed text listing, in an order chosen from a fixed list, with the season totals of the
// first three refreshed first when asked. A registry is named as the menu names it
// ("PRODUTTORI", "CLIENTI ESTERNI", "FORNITORI", "SANSIFICI", "VETTORI"), without regard to case;
// every statement takes its table from the program's own list.
namespace StampaAnagrafica {

inline constexpr char CodiceStampa[] = "CAT1:ANAGRAFICA";
inline constexpr char VoceIniziale[] = "Ragione Sociale";

// The registries that can be listed.
QStringList Registri();
// The registry in capitals when it is one of Registri(); empty otherwise.
QString Normalizza(const QString &registro);

// The order entries of the registry's combo box.
QStringList VociOrdine(const QString &registro);
// "Stampa Anagrafica " + the registry in small letters + " ordinata per :".
QString Descrizione(const QString &registro);
// Whether the registry has season totals (producers, suppliers, customers).
bool HaTotali(const QString &registro);
// The listing's title: "ANAGRAFICA " + the registry.
QString Titolo(const QString &registro);

// The columns of the listing, with the total columns and their totalling when `conTotali`
// (ignored for a registry without totals).
LayoutTabulato Layout(const QString &registro, bool conTotali);
// The listing's statement, ordered by `voceOrdine`, one of VociOrdine(registro). Throws
// std::invalid_argument for a registry or an order that is not in the lists.
QString Query(const QString &registro, const QString &voceOrdine);

// Recomputes the registry's stored season totals from the season's lots and documents, for
// every row (code 0 included), fractions dropped: one statement, in one transaction, writing
// only the rows whose totals change. Throws db::DbError when it fails; nothing is changed then.
// A registry without totals does nothing.
void AggiornaTotali(db::Database &db, const QString &registro);
// The refresh's one statement on `db`; empty for a registry without totals. The producers'
// totals are taken from their running figures while those stand for the lots, from the lots
// otherwise. Throws std::invalid_argument for a registry that is not in the list.
QString IstruzioneTotali(db::Database &db, const QString &registro);

// The print settings: "6,50" under the settings of CodiceStampa, the job's rows a page
// (RighePerPagina), each page of the listing on one sheet, turned the way it prints larger
// (a page of 50 ruled rows is taller than wide: portrait), unless the settings set the
// orientation.
Stampa::ImpostazioniStampa Impostazioni(bool anteprima);

// The whole listing: the refresh when `conTotali` (a failure is told to the user and ends the
// listing), then the listing written and sent (previewed when `impostazioni` say so). False
// when nothing was sent.
bool Invia(db::Database &db, const QString &registro, const QString &voceOrdine, bool conTotali,
           const Stampa::ImpostazioniStampa &impostazioni);

} // namespace StampaAnagrafica
