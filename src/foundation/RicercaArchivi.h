#pragma once

#include <QString>
#include <QVariant>
#include <optional>
#include <vector>

namespace db {
class Database;
}

// The searches of the archive windows: the simple search finds one document of a table by its
// number or its date; the advanced search hands back up to five criteria, which the archive
// window turns into its own search.
namespace RicercaArchivi {

// Where the simple search looks: set by the archive window from its own constants. Plain
// names as the archive spells them (no brackets or quotes): "DDTSCARICO", "NDDT", "Data".
struct Origine
{
    QString Tabella;
    QString CampoRicercaNumerico;
    QString CampoRicercaData;
};

enum class Modo { Numerico, Data };

// The outcome of a simple search: the number found, or the message that says why not.
struct Esito
{
    std::optional<QVariant> numero; // the number field of the first row found
    QString messaggio; // "Valore non valido", "data non valido", "Nessun documento trovato"
};

// The two statements of a simple search, made from names checked against the archive.
struct Verificata
{
    QString perNumero;
    QString perData;
};

// Throws std::invalid_argument, naming it, when the table or one of its two fields is not in
// the archive: the names come from the opener's constants and are checked before they reach
// SQL (once, when the dialog opens).
Verificata VerificaOrigine(db::Database &db, const Origine &origine);

// The simple search. By number: the text must be a number in the program's sense ("007" is 7,
// a decimal part is kept and so finds no document); by date: a whole "dd/mm/yyyy" date, the
// whole day whether the field keeps a time or not. The value is bound; the first row the
// engine returns is taken.
Esito Trova(db::Database &db, const Verificata &ricerca, Modo modo, const QString &testo);
// The same, checking the names first.
Esito Trova(db::Database &db, const Origine &origine, Modo modo, const QString &testo);

// The criteria of the advanced search, as texts: empty means no criterion.
struct Criteri
{
    QString Numero;
    QString Data; // "dd/mm/yyyy"
    QString CodiceProduttore;
    QString CodiceCliente;
    QString CodiceSansificio;
};

// The criteria the advanced search hands back for what was typed: a number that is no number
// and a date that is no whole date become empty criteria, without a word.
Criteri Conferma(const QString &numero, const QString &data, const QString &codiceProduttore,
                 const QString &codiceCliente, const QString &codiceSansificio);

// A row of the advanced search's drop-down lists: the code it yields and its two columns.
struct Voce
{
    QVariant codice;
    QString testo;   // shown: the producer's name, the customer's or plant's company name
    QString secondo; // the producer's birth date "dd/mm/yyyy", the others' VAT number
};
// The producers ("Denominazione": surname and name), the outside customers and the pomace
// plants, in the engine's order.
std::vector<Voce> Produttori(db::Database &db);
std::vector<Voce> ClientiEsterni(db::Database &db);
std::vector<Voce> Sansifici(db::Database &db);

} // namespace RicercaArchivi
