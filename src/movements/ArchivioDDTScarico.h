#pragma once

#include "movements/RigheScarico.h"

#include <QDate>
#include <QString>
#include <QtGlobal>
#include <functional>
#include <optional>
#include <vector>

namespace db {
class Database;
}

// The stored oil withdrawal documents: browsing order, lookups, and the corrections that carry
// into the unloading rows and the lots (date, number, quantity) and the delete, which gives the
// oil back to custody. Each change is one transaction and changes nothing when it fails. Only
// the document's own unloading rows are touched (RigheScarico), never a purchase's.
namespace ArchivioDDTScarico {

struct Documento
{
    qint64 rowid = 0;
    std::optional<qint64> id;
    qint32 numero = 0;
    QDate data;
    double olio = 0;
    QString produttore; // IDPRODUTTORE
};

std::optional<Documento> leggi(db::Database &db, qint64 rowid);
// Every document by date, then number (rowids).
std::vector<qint64> elenco(db::Database &db);
// The document with `ID` `id`.
std::optional<qint64> perID(db::Database &db, qint64 id);
// The first document, in date and number order, with number `numero` (and date `data` when
// given).
std::optional<qint64> perNumero(db::Database &db, qint64 numero, const QDate &data = {});

// The archive window's argument that opens it on `documento`: its `ID` as text, or for a
// document stored before documents had an `ID`, "NDDT=<number>;DATA=<yyyy-mm-dd>" (the date
// empty for a document without one).
QString argomento(const RigheScarico::Documento &documento);
// The document (rowid) an argument names: a number is an `ID`; the second form a document
// without `ID` of that number and date. Nothing when no document matches.
std::optional<qint64> perArgomento(db::Database &db, const QString &argomento);

// The list view: the query with its values, and the count and total quantity of all documents.
QString queryElenco();
struct Totali
{
    qint64 documenti = 0;
    double quantita = 0;
};
Totali totali(db::Database &db);

// The result of a change.
struct Esito
{
    enum class Tipo { Nulla, Modificato, Avviso, Errore, Semplice };
    Tipo tipo = Tipo::Nulla; // Nulla: nothing to do and nothing to say
    QString messaggio;       // for Avviso (warning), Errore (error icon), Semplice (no icon)
    bool modificato() const { return tipo == Tipo::Modificato; }
};

// An answer read as a date: day and month of one or two digits, a year of four digits or of
// two read in the 2000s. Invalid when it is no calendar date.
QDate leggiData(const QString &risposta);

// Date change. `inCampagna` tells whether a date lies in the season.
Esito cambiaData(db::Database &db, qint64 rowid, const QString &risposta,
                 const std::function<bool(const QDate &)> &inCampagna);
// Number change.
Esito cambiaNumero(db::Database &db, qint64 rowid, const QString &risposta);
// Quantity change.
Esito cambiaQuantita(db::Database &db, qint64 rowid, const QString &risposta);
// Delete: the oil of each row back to its lot, rows and document removed, the number released.
void elimina(db::Database &db, qint64 rowid);

// Messages of the archive.
QString domandaElimina();

} // namespace ArchivioDDTScarico
