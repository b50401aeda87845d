#pragma once

#include <QDate>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QtGlobal>
#include <functional>
#include <optional>
#include <vector>

namespace db {
class Database;
}

// Preparing an oil withdrawal document: the producer's lots that hold custody oil of one oil
// type, the number proposal, the spread of the quantity over the lots (first in, first out)
// and the checks of the document's fields. Pure apart from the two reads.
namespace DDTRitiro {

// One lot of the window's list, with what the window draws from it.
struct Lotto
{
    qint64 nMovimento = 0;
    QString numeroPesata;
    QDate dataMolitura;
    double cdeposito = 0;   // custody oil when the list was read
    double daScaricare = 0; // kilograms to draw on this document
    qint64 kgOlive = 0;     // the whole lot's olives
    double kgOliveEsatti = 0;
    qint64 idPostura = 0;                   // the tank the oil went into at milling
    std::optional<qint64> idPosturaScarico; // the unloading tank: stored, or chosen
    int qualitaOliveID = 0;
    // A row of the custody a season close carried over (CustodiaRiportata): its id. Such a row
    // has no lot (`nMovimento` 0), the close's day as its date and its tank as both tanks.
    std::optional<qint64> riporto;
    // A carried row's category when the list was read: the store refuses the row once a tank's
    // category change moved it meanwhile.
    std::optional<QVariant> categoriaRiporto;
};

// The producer's milled lots ("MOLITO") with custody oil above 0 of oil type `tipoOlio` (the
// current lot's `TipoOlio`, a `CategorieOlio.Id`; Null lists the lots without one), by milling
// date, then weighing number compared as text (so 10 comes before 9 within a day). Ahead of
// them, the producer's custody carried over by the season close in tanks of that category, still
// held, by close day: the oldest oil goes first.
std::vector<Lotto> candidati(db::Database &db, qint64 produttore, const QVariant &tipoOlio);
// The categories of the producer's carried-over custody still held, each with the kilograms he
// holds in it, that of his oldest oil first. One withdrawal document gives back one category, as
// the lots: the window offers these to choose from.
struct CategoriaRiportata
{
    QVariant tipoOlio; // `CategorieOlio.Id`, or Null
    double residuo = 0;
};
std::vector<CategoriaRiportata> categorieRiportate(db::Database &db, qint64 produttore);
// The category the withdrawal of a producer without a current lot offers first: that of his
// oldest carried-over custody still held; nothing when he holds none.
std::optional<QVariant> categoriaRiportata(db::Database &db, qint64 produttore);
// Whether two categories as the carried rows keep them (`CategorieOlio.Id`, or Null) are one.
bool stessaCategoria(const QVariant &a, const QVariant &b);
// A category's name in capitals, "SENZA CATEGORIA" for none.
QString nomeCategoria(db::Database &db, const QVariant &tipoOlio);
// The chooser's text for a category of carried-over custody: its name and the kilograms,
// "EXTRAVERGINE - KG 100".
QString testoCategoriaRiportata(db::Database &db, const CategoriaRiportata &c);

// The number proposed for a new document of `DDTSCARICO` (the family's next number when the
// numbering is unified, otherwise the table's own next one in the numbering year).
qint32 proponiNumero(db::Database &db);

// The goods description of a lot of oil type `tipoOlio` (its `TipoOlio`, a `CategorieOlio.Id`):
// "OLIO DI OLIVA " followed by the category's name in capitals; "OLIO DI OLIVA" for a lot
// without a category or with one the table does not hold.
QString descrizioneTipoOlio(db::Database &db, const QVariant &tipoOlio);

// The spread of a quantity over the lots, oldest first.
struct Ripartizione
{
    std::vector<double> quantita; // per lot, in list order
    double totale = 0;            // what was drawn
    double disponibile = 0;       // the lots' whole custody
    bool oltre = false;           // the quantity asked was above `disponibile` and was capped
};
// `richiesta` is rounded half to even to 2 decimals (a negative one draws nothing); above the
// lots' custody it is capped to it. Each lot gives all its custody or the rest, in order.
Ripartizione ripartisci(const std::vector<double> &custodie, double richiesta);
// The spread applied to the list's `daScaricare`.
Ripartizione ripartisci(std::vector<Lotto> &lotti, double richiesta);

// The message for a quantity above the custody of the listed lots.
QString messaggioOltreCustodia();
// The message for a quantity that is no number or draws nothing.
QString messaggioQuantitaNonValida();
// The message for a cell above its lot's custody.
QString messaggioCellaOltreCustodia();

// The whole kilograms of olives of the lots drawn (each lot whole, even when drawn in part),
// the running total rounded half to even after each addition.
qint64 TotaleOliveScaricate(const std::vector<Lotto> &lotti);
// The milling tanks (`IDPostura` > 0) of the lots drawn, each once, in list order, joined by ","
// ("3,7"); empty when none.
QString ElencoPosture(const std::vector<Lotto> &lotti);
// The total drawn, rounded half to even to 2 decimals.
double totaleDaScaricare(const std::vector<Lotto> &lotti);

// The document's fields as the window holds them.
struct Campi
{
    QString numero;
    QString data; // "dd/mm/yyyy"
    QString destinazione;
    QString descrizione;
    QString quantita;
    QString causale;
    QString trasporto;
    QString vettore;
    QString annotazioni;
    QString colli;
    QString aspettoBeni;
    QString sansa;
};

// The checks of the document's fields, in order; the first failure's message, or nothing.
// `dataInCampagna` tells whether a "dd/mm/yyyy" text is a date of the season.
// Beyond the field checks: the number is a whole number from 1, the quantity above 0.
std::optional<QString> Controllo(const Campi &campi,
                                 const std::function<bool(const QString &)> &dataInCampagna);

// The checks of the lots drawn against the document's quantity: each lot between 0 and its
// custody, the total equal to the quantity; the message of the first failure, or nothing.
std::optional<QString> ControlloQuantita(const std::vector<Lotto> &lotti, double quantita);

// The carriers' names (`Vettori.RagioneS`) for the carrier list.
QStringList vettori(db::Database &db);
// The destination an outside customer gives: his address when his `Destinazione Merci` reads
// "IDEM" (trimmed, in capitals), otherwise that destination; nothing when no customer has the
// code.
std::optional<QString> destinazioneCliente(db::Database &db, qint64 codice);

// The document's number read from the box: a whole number from 1 (32-bit), else nothing.
std::optional<qint32> leggiNumero(const QString &testo);

} // namespace DDTRitiro
