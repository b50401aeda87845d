#pragma once

#include "foundation/schede/ArchivioSchede.h"
#include "printing/ImpostazioniStampa.h"
#include "printing/Tabulato.h"

#include <QString>
#include <QVariantList>
#include <optional>

namespace db {
class Database;
}

// Two boxed listings of the season's lots by producer: every producer's season totals with his
// custody oil, and the olives one supplier sold to each producer. Each is one grouped query
// with its bound values (no work table: two workstations each get their own rows), a column
// layout and a title.
namespace TotaliMovimenti {

inline const QString NessunMovimento = QStringLiteral("Nessun movimento da stampare!");
inline const QString SelezionareFornitore = QStringLiteral("Selezionare un fornitore");
inline const QString DataNonValida = QStringLiteral("Data non valida");

// A listing ready to print, or the reason it is not.
struct Preparazione
{
    QString rifiuto; // one of the texts above; empty when ready
    QString sql;
    QVariantList parametri;
    LayoutTabulato layout;
    QString titolo;
};

// Every producer's totals, the mill's own lots left out, a producer code without a registry
// row listed with an empty name and address. Refused when no producer has a lot.
Preparazione prepara(db::Database &db);

// The supplier whose sales are listed.
struct Fornitore
{
    qint64 codice = 0;
    QString cognome;
    QString nome;
};

// The olives `fornitore` sold to each producer (the mill's own row included) among the lots
// taken in from `dal` to `al` ("dd/mm/yyyy" as typed, both days included). Refused without a
// supplier, with a date that is not valid, or when the supplier sold nothing in the period.
Preparazione preparaFornitore(db::Database &db, const std::optional<Fornitore> &fornitore,
                              const QString &dal, const QString &al);

// The two splits of each producer's olives and oil.
enum class Suddivisione {
    TipoOlive,       // the season's two olive kinds (TipoOlive 0 and 1), the mill's lots left out
    OliveAcquistate, // own olives and olives the mill bought, the mill's lots included
};

// Each producer's olives and oil in the two parts of `suddivisione` and in all (a lot of
// another kind, or with no mark, counts only in the totals). `nomeA`, `nomeB`: the kinds' names
// (the settings' TipoOliveA and TipoOliveB) for the headings, cut to 13; empty reads "0".
// Refused when there is no lot to list.
Preparazione preparaOlio(db::Database &db, Suddivisione suddivisione,
                         const QString &nomeA = QString(), const QString &nomeB = QString());
Stampa::ImpostazioniStampa impostazioniOlio(Suddivisione suddivisione, bool anteprima);

// The job's settings over the program's print state: producer totals landscape, supplier
// movements portrait, both "8,60" with 50 rows a page.
Stampa::ImpostazioniStampa impostazioni(bool anteprima);
Stampa::ImpostazioniStampa impostazioniFornitore(bool anteprima);

// The supplier search of the supplier movements' field: a number the code, one word the
// beginning of the surname, two words those of the surname and the name, the empty text every
// supplier; fields Codice, Cognome, Nome.
StatementiRicerca ricercaFornitori();

// Prints a prepared listing; false when refused (the user is told) or when nothing went out.
bool stampa(db::Database &db, const Preparazione &p, const Stampa::ImpostazioniStampa &imp);

} // namespace TotaliMovimenti
