#pragma once

#include "foundation/schede/ArchivioSchede.h"
#include "printing/ImpostazioniStampa.h"
#include "printing/Tabulato.h"

#include <QDate>
#include <QString>
#include <QVariantList>
#include <optional>

namespace db {
class Database;
}

// The movement views of the registries: a producer's milled lots and the olives he sold to the
// mill as a supplier, a pomace plant's transport documents, and the filter of a supplier's sold
// olives. Every statement binds its codes.

// Totals of a list in whole kilograms: each row's value (Null as 0) is added to the running
// total, which is rounded to a whole number (half to even) after each addition, so a total may
// differ from the listing's own by that rounding.
namespace TotaliInteri {
double aggiungi(double totale, const QVariant &valore);
}

namespace MovimentiProduttore {

// The filters of the milled lots: -1 shows every olive kind (0, 1) or oil type (0 to 3).
// `ordinato` once a filter label was clicked: the list is then ordered by milling date and
// weighing number; the opener's list keeps the stored order.
struct Filtro
{
    int tipoOlive = -1;
    int tipoOlio = -1;
    bool ordinato = false;
};
// A click on a legend label: the value already selected clears its filter, another selects it.
int Commuta(int filtroAttuale, int valoreEtichetta);

// The producer's milled lots (every lot but those only taken in, "CARICATO"): Data Molitura,
// Olive Molite, Olio Prodotto, Olio Ceduto, Olio Ritirato, Sansa Prodotta, Sansa Rit,
// TipoOlive, TipoOlio.
StatementoRicerca Molite(qint64 codProduttore, const Filtro &filtro = {});

// The supplier linked to the producer: the first whose CodProdCollegato is the producer's code
// as text; nothing when none.
std::optional<qint64> FornitoreCollegato(db::Database &db, qint64 codProduttore);

// The filter of a supplier's sold olives: one buyer (a producer) or all, and the milling dates
// from `dal` to `al` inclusive when both are valid.
struct FiltroVendite
{
    std::optional<qint64> acquirente;
    QDate dal;
    QDate al;
};
// The lots of olives sold by supplier `codFornitore` (nothing sold for no supplier): Produttore
// (the buyer's code, surname and name), Indirizzo, Numero Pesata, Data Entrata, Kg Olive, Data
// Molitura, Kg Olio, Resa, Sansa, ordered by intake date and weighing number. The base of the
// supplier movements window's sold-olives list.
StatementoRicerca Vendite(std::optional<qint64> codFornitore, const FiltroVendite &filtro = {});

struct TotaliVendite
{
    int righe = 0;
    double olive = 0;
    double olio = 0;
    double sansa = 0;
    double resa = 0; // oil x 100 / olives, 2 decimals; 0 unless both totals are above 0
};
TotaliVendite CalcolaTotaliVendite(db::Database &db, const StatementoRicerca &vendite);

struct TotaliMolite
{
    double olive = 0;
    double olio = 0;
    double ceduto = 0;
    double ritirato = 0;
    double sansa = 0;
};
TotaliMolite CalcolaTotaliMolite(db::Database &db, const StatementoRicerca &molite);

// The listing of the milled lots: its layout, title and settings ("8,60", "V", 50 rows, then the
// print code "CAT1:MOVIMENTI_PRODUTTORE").
LayoutTabulato Layout();
// The producer's name and the legend of the olive kind and oil type columns.
QString Titolo(const QString &produttore);
Stampa::ImpostazioniStampa Impostazioni(bool anteprima);

} // namespace MovimentiProduttore

namespace MovimentiSansificio {

// What the pomace plants window hands over: the plant's code, a tab, its name as shown. Nothing
// unless the code is a number above 0.
struct Apertura
{
    qint64 codice = 0;
    QString nome;
};
std::optional<Apertura> LeggiArgomento(const QString &argomento);

// The documents of plant `codice`: only the sales to pomace plants (reason "CS"), so that a
// customer with the same code is not listed. NDDT, Data, Descrizione, Quantita, CausaleScarico,
// Fatturato, in the stored order.
StatementoRicerca Documenti(qint64 codice);

struct Totali
{
    int righe = 0;
    double quantita = 0;
};
Totali CalcolaTotali(db::Database &db, const StatementoRicerca &documenti);

LayoutTabulato Layout();
QString Titolo(const QString &sansificio);

} // namespace MovimentiSansificio

namespace MovimentiFornitore {

// The supplier as his movements window shows him.
struct Fornitore
{
    qint64 codice = 0;
    QString cognome, nome, piva, cf;
    // The producer linked to him (CodProdCollegato read as a number); none when empty.
    std::optional<qint64> produttoreCollegato;
};
std::optional<Fornitore> Leggi(db::Database &db, qint64 codice);
// "Movimenti del fornitore : " surname and name.
QString Titolo(const Fornitore &f);
// Surname, name, " - PIVA " VAT number, " - CF " fiscal code: the listings' title ends with it.
QString Descrizione(const Fornitore &f);

// The filters of both lists: an olive kind (0, 1) and an oil type (0 to 3), -1 for none, set by
// the legend; and the search of the sold olives (one buyer, milling dates), which narrows the
// sold-olives list only.
struct Filtro
{
    int tipoOlive = -1;
    int tipoOlio = -1;
    MovimentiProduttore::FiltroVendite ricerca;
};

// The lots whose olives supplier `codice` sold: Produttore (the buyer's code, surname and name),
// Indirizzo, Numero Pesata, Data Entrata, Kg Olive, Data Molitura, Kg Olio, Resa, Sansa,
// IDPostura; ordered by intake date and weighing number.
StatementoRicerca Vendite(qint64 codice, const Filtro &filtro);
// The lots milled for the supplier's linked producer (none without one): Numero Pesata, Data
// Entrata, Kg Olive, Data Molitura, Kg Olio, Resa, Sansa, CProprio, CDeposito, IDPostura;
// ordered by milling date and weighing number.
StatementoRicerca Molite(std::optional<qint64> produttore, const Filtro &filtro);

// A list's totals in whole kilograms: each value's decimals dropped, Null as 0. The yield is
// oil x 100 / olives to 2 decimals, 0 unless both totals are above 0.
struct Totali
{
    int righe = 0;
    double olive = 0;
    double olio = 0;
    double sansa = 0;
    double proprio = 0;
    double deposito = 0;
    double resa = 0;
};
Totali CalcolaTotali(db::Database &db, const StatementoRicerca &lista);

// The two listings: layout, title and print code.
LayoutTabulato LayoutVendite();
LayoutTabulato LayoutMolite();
QString TitoloVendite(const QString &descrizione);
QString TitoloMolite(const QString &descrizione);
inline constexpr char CodiceStampaVendite[] = "CAT1:TABULATO_MOVIMENTI_VENDITA_FORNITORE";
inline constexpr char CodiceStampaMolite[] = "CAT1:TABULATO_MOVIMENTI_MOLITURA_FORNITORE";

} // namespace MovimentiFornitore

namespace FiltroFornitori {

// The dates the filter dialog opens with: from the working date's day and month in the first
// year of the season, to the working date.
struct Date
{
    QString dal;
    QString al;
};
Date DateIniziali(const QDate &dataLavoro, const QString &campagna);

// The filter of the dialog's fields: code "*" means every buyer, another a producer's code;
// the dates only when both are valid.
MovimentiProduttore::FiltroVendite Componi(const QString &codice, const QString &dal,
                                           const QString &al);

// The supplier movements window receives the filter through this: it sets itself as receiver
// while it is open, and the dialog hands its "OK" to it.
class Ricevitore
{
public:
    virtual ~Ricevitore() = default;
    virtual void applicaFiltro(const MovimentiProduttore::FiltroVendite &filtro) = 0;
};
void impostaRicevitore(Ricevitore *ricevitore);
Ricevitore *ricevitore();

} // namespace FiltroFornitori
