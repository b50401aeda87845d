#pragma once

#include "foundation/schede/ArchivioSchede.h"
#include "printing/Tabulato.h"

#include <QDate>
#include <QString>
#include <QVariantList>
#include <optional>

namespace db {
class Database;
}

// The listing of the pomace sold to plants (CS documents) of one plant or all, over a range of
// document dates: its plant chooser, its query with bound values, its columns and title.
namespace TabulatoSansa {

QString tuttiISansifici();

// A plant as the chooser shows it: code ("*" for every plant) and name.
struct Scelta
{
    QString codice;
    QString nome;
};
// What the plant field chooses when left: empty, every plant ("*", "Tutti i sansifici"); a
// number, the plant with that code; other text, the first plant in name order whose name begins
// with it ("*" any text: the first plant). Nothing when no plant matches (the field keeps what
// was typed).
std::optional<Scelta> scegli(db::Database &db, const QString &testo);

// The statements of the plant field's chooser list: a number the plant with that code, other
// text the plants whose name begins with it ("*" any), nothing typed every plant; by name.
StatementiRicerca ricercaSansifici();

// The date check: "Data iniziale non valida", "Data finale non valida"; empty when both are
// dates. No order check.
QString controllaDate(const QString &dal, const QString &al);

struct Interrogazione
{
    QString sql;
    QVariantList valori;
};
// The documents of the field's choice: "*" every plant, a whole number that plant, any other
// text none; dated from `dal` to `al`, both included, by date and number.
Interrogazione interrogazione(const QString &codice, const QDate &dal, const QDate &al);

// The eight columns: ID, NDDT, DATA, DESCRIZIONE, UM, QUANTITA', N.BOLLETTA, PESO RISC., the
// quantity and the verified weight totalled.
LayoutTabulato layout();

QString titolo(const QString &nome, const QString &dal, const QString &al);

} // namespace TabulatoSansa
