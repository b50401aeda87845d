#pragma once

#include <QDate>
#include <QString>
#include <QVariantList>
#include <optional>

// The list forms of the lot desk: which lots of `Movimenti` a view lists and in which order, as
// one condition, one ORDER BY and the values bound to the condition. The desk's list, its
// position count and its totals all read the same condition, and the current-lot context runs it.
namespace ElencoLotti {

// The state filter of the list of all lots.
enum class Stato {
    Tutti,      // every lot
    DaMolire,   // Stato "CARICATO"
    DaScaricare // Stato "MOLITO", the mill's own lots (ClienteID 0) left out
};

// The lots taken in or milled on one day, set by the daily quantities window for the desk's
// next reload, with the title the desk shows over the list.
struct FiltroGiorno
{
    QDate giorno;
    QString titolo;
    // The filter of `giorno` with the title "Movimenti effettuati in data : dd/mm/yyyy".
    static FiltroGiorno per(const QDate &giorno);
};

// Which rows the desk lists.
enum class Vista {
    TuttiILotti, // the lots passing the state filter (and the day filter when set)
    Produttore,  // every lot of one producer, whatever the filters
    Nessuno      // no rows: the producer search runs, or no producer matched
};

struct Richiesta
{
    Vista vista = Vista::TuttiILotti;
    Stato stato = Stato::Tutti;
    std::optional<FiltroGiorno> giorno; // only in the list of all lots
    qint64 produttore = -1;             // the view of one producer
    QString ordine;                     // an ORDER BY from ordine...(); empty: ordineIniziale()
};

// A list ready to run: "SELECT ... FROM Movimenti WHERE <condizione> ORDER BY <ordine>" with
// `parametri` bound in order.
struct Interrogazione
{
    QString condizione;
    QString ordine;
    QVariantList parametri;

    // The lots' `NMovimento` in list order.
    QString chiavi() const;
    // Every field of the lots, in list order.
    QString righe() const;
    // One COUNT over the condition.
    QString conteggio() const;
};

Interrogazione componi(const Richiesta &richiesta);

// Newest first: the list of all lots at load and after "show all".
QString ordineIniziale();
// Oldest first: the list of one producer after a choice.
QString ordinePerProduttore();
// The sort key of a list column's heading, empty for the columns that only reload
// (10, 12, 14, 15, 16) and for an unknown column.
QString chiaveColonna(int colonna);
// The order after a click on `colonna`'s heading: ascending on its key, descending when the
// order was already ascending on it; `attuale` unchanged for a column without a key.
QString ordineDopoClic(const QString &attuale, int colonna);

// The lot's yield as a number in SQL. `resa` is stored as text with a decimal comma ("18,90"),
// which a plain CAST reads as 18: this reads the comma as the decimal point ("18.9" as it is),
// and an empty yield as Null, like a missing one. Every statement that sorts, filters or sums
// lots by their yield reads it through this expression.
QString resaNumerica();

// The tax code the desk shows for a producer: `PIVA` unless empty or "0", else `CF`, else "0".
QString CodiceFiscaleProduttore(const QVariant &piva, const QVariant &cf);

} // namespace ElencoLotti
