#pragma once

#include "printing/Tabulato.h"

#include <QString>
#include <QVariantList>
#include <optional>

class Scheda;
namespace db {
class Database;
}

// Statement P1: a producer's oil sold to outside buyers (table P1_ScaricoOlio, one row per sale
// document), the producer's oil produced, sold and left, and the statement of all producers.
namespace ProspettoP1 {

struct Interrogazione
{
    QString sql;
    QVariantList parametri;
};

// A range of buyer codes, both ends included.
struct Acquirenti
{
    double dal = 0;
    double al = 0;
};

// The producer's rows by date and document number: ID, Data, NDoc, Quantita and Acquirente
// (the buyer's code, a blank and its name). With `acquirenti`, only the rows whose buyer code
// falls in the range: a row without a buyer falls outside every range.
Interrogazione elenco(qint64 produttore, std::optional<Acquirenti> acquirenti = std::nullopt);

// A range box's text as a buyer code: the decimal comma read, empty or non-numeric text 0.
double codiceAcquirente(const QString &testo);

// The oil of every lot of the producer, the oil of its statement rows, and the difference.
struct Totali
{
    double prodotto = 0;
    double scaricato = 0;
    double giacenza() const { return prodotto - scaricato; }
};
Totali totali(db::Database &db, qint64 produttore);

// The check of a row as typed: a date field holding anything but a date or nothing gives
// "Data non valida"; empty text when the row may be written.
QString controllo(const Scheda &scheda);

// Completes a row before it is written: an empty document number or quantity becomes 0, the
// buyer is `acquirente` (none for nothing or 0), the producer is `produttore`.
void completa(Scheda &scheda, qint64 produttore, std::optional<qint64> acquirente);

// A number box's text as it is stored: the decimal comma read, empty or non-numeric text 0.
double numero(const QString &testo);

// The window's caption: "P1 -  " + code + " (" + surname + " " + name + ") - " + birth date;
// a producer not found gives the code alone in that frame.
QString didascalia(db::Database &db, qint64 produttore);

// The statement of every producer's rows, by surname, name, date and document number.
Interrogazione prospetto();
LayoutTabulato layout();
QString titolo();
// No print code of its own: the listing category "CAT1".
Stampa::ImpostazioniStampa impostazioni(bool anteprima);
// True when the statement holds a row.
bool haRighe(db::Database &db);

// Prints (or previews) the statement: "Non ci sono record da stampare" when there is no row.
// True when it went out.
bool stampa(db::Database &db, bool anteprima);

} // namespace ProspettoP1
