#pragma once

#include <QDate>
#include <QString>
#include <QTime>
#include <QVariant>
#include <QVector>
#include <optional>

namespace db {
class Database;
}

// Milling appointments (`Impegni`): a producer books a day, a time and a quantity of olives.
namespace Impegni {

struct Impegno
{
    qint64 id = 0;
    QDate data;
    QString ora; // "HH:MM:SS" as stored
    qint64 idProduttore = 0;
    QVariant quantita;
    QString cognome; // in the range list only (empty when the producer is gone)
    QString nome;
};

// An appointment as typed in the edit fields.
struct Digitato
{
    QString data;     // "dd/mm/yyyy"
    QString ora;      // "hh.mm" or "hh:mm"
    QString quantita; // a number; stored whole, rounded half to even
};

// The values checked for storing; `campo` names the field of a refusal.
struct Controllo
{
    QString messaggio; // "Data non valida", "Ora non valida", "Quantità non valida"; empty: valid
    enum class Campo { Nessuno, Data, Ora, Quantita } campo = Campo::Nessuno;
    QDate data;
    QTime ora;
    qint64 quantita = 0;
};
Controllo Controlla(const Digitato &d);

// A time of day typed "hh.mm" or "hh:mm" (seconds allowed); nothing for any other text.
std::optional<QTime> LeggiOra(const QString &testo);

// The producer's appointments, in stored order.
QVector<Impegno> DelProduttore(db::Database &db, qint64 idProduttore);
// Every producer's appointments from `dal` to `al`, both included, by day and time; an invalid
// day lists nothing.
QVector<Impegno> NelPeriodo(db::Database &db, const QDate &dal, const QDate &al);

// Stores the checked appointment in one write transaction: a new row (`idEsistente` empty) or
// the row `*idEsistente` rewritten. Either way it gets a new `ID`, one more than the highest,
// drawn inside that transaction. Returns the new `ID`.
qint64 Salva(db::Database &db, const Controllo &valori, qint64 idProduttore,
             std::optional<qint64> idEsistente);
void Elimina(db::Database &db, qint64 id);

// The footer of a list's quantities: each rounded to 2 decimals, added as a whole number,
// formatted "###,###,###" (empty for 0).
QString Totale(const QVector<Impegno> &righe);

} // namespace Impegni
