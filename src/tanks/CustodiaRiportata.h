#pragma once

#include <QDate>
#include <QString>
#include <QVariant>
#include <QtGlobal>
#include <map>
#include <vector>

namespace db {
class Database;
}

// The producers' custody oil a season close carried into the new season, kept tank by tank.
//
// The close writes one row of `CustodiaRiportata` for each producer and tank that held his
// custody (his lots' custody still owed and what was still left of the custody carried the
// season before), with the tank's oil category; the producer's `Olio_EsistenzaI` keeps the
// total as before. A withdrawal document of the new season draws on those rows as it draws on a
// lot's custody: one row of `CustodiaRiportataScarichi` per carried row drawn, under the
// document's `ID`. What a carried row still holds is its quantity less its draws; it is the
// producer's oil in its tank, which no sale, tank operation or purchase may take.
//
// An archive closed by an older version has no rows: its "Esistenza Iniziale" typed by hand
// stays a figure of the warehouse only. Every reader treats missing tables as holding nothing.
namespace CustodiaRiportata {

struct Riga
{
    qint64 id = 0;
    qint64 produttore = 0;
    qint32 postura = 0;
    QVariant tipoOlio; // the tank's category at the close (`CategorieOlio.Id`), or Null
    QDate data;        // the close's day
    double quantita = 0;
    double ritirato = 0;
    double residuo() const;
};

// Whether the archive holds the two tables.
bool presente(db::Database &db);
// Whether it holds the notes of the tanks' category changes too.
bool cambiPresenti(db::Database &db);

// Producer `produttore`'s carried rows still holding oil, by close day and row: every category
// when `tipoOlio` is invalid, otherwise those of that category (Null: those without one).
std::vector<Riga> righe(db::Database &db, qint64 produttore, const QVariant &tipoOlio = {},
                        bool soloCategoria = false);
// Every carried row, each with what is drawn from it (the close reads them all).
std::vector<Riga> tutte(db::Database &db);
// What producer `produttore` still holds of his carried custody, in kilograms.
double residuoProduttore(db::Database &db, qint64 produttore);
// What tank `postura` still holds of carried custody, and what was drawn from it, in kilograms.
double residuoPostura(db::Database &db, qint32 postura);
std::map<qint32, double> ritiratoPerPostura(db::Database &db, const qint32 *postura = nullptr);
// What was carried and what was drawn of it, by oil category (a row without one under -1).
struct PerCategoria
{
    double riportato = 0;
    double ritirato = 0;
};
std::map<qint64, PerCategoria> perCategoria(db::Database &db);
// The kilograms drawn from carried rows up to `data` (included), by producer.
std::map<qint64, double> ritiratoFinoAl(db::Database &db, const QDate &data);
// The same draws by producer and by the month of their withdrawal document ("yyyy-MM"): those
// dated up to `data` (included), every draw when `data` is invalid. One grouped read.
std::map<std::pair<qint64, QString>, double> ritiratoPerMese(db::Database &db,
                                                             const QDate &data = {});

// What the close carried over in all and its draws by the month of their withdrawal document
// ("yyyy-MM"), for the month-by-month custody window: one read.
struct Mesi
{
    double riportato = 0;
    std::map<QString, double> ritirato;
};
Mesi perMese(db::Database &db);

// A tank's category change (operation `operazione`, a `TrasferimentoOlio.ID`) carries the
// tank's carried rows into category `nuovoTipoOlio`, inside the caller's transaction: the
// producers' oil stays theirs, listed and given back under the tank's new category. What each
// row still held is noted under the operation, since the change's quantity (the tank's whole
// content) moves that much producers' custody, not the mill's own oil: the warehouse counts it
// so (`spostatiDaiCambi`). A change made again on the same tank keeps what it noted the first
// time (the oil the tank held then); on another tank its notes are made anew. Returns the
// kilograms noted.
double cambiaCategoria(db::Database &db, qint32 postura, const QVariant &nuovoTipoOlio,
                       qint64 operazione);
// Removes the notes of a category change (its delete): its quantity no longer counts anywhere.
void eliminaCambi(db::Database &db, qint64 operazione);
// The carried custody the tanks' category changes carried along, by the change's old and new
// category (`VecchioTipoOlio`, `NuovoTipoOlio`), each change's at most its own quantity; only
// the changes of olive kind `tipoOlive` when it is not -1.
struct Spostamenti
{
    std::map<qint64, double> uscito;  // by old category
    std::map<qint64, double> entrato; // by new category
};
Spostamenti spostatiDaiCambi(db::Database &db, int tipoOlive = -1);

// A draw of a withdrawal document from a carried row, inside the caller's transaction.
void registraScarico(db::Database &db, qint64 riga, qint64 documentoID, qint32 nddt,
                     const QDate &data, const QString &ora, double kg);
// The draws of a withdrawal document (its `ID`).
struct Scarico
{
    qint64 riga = 0;
    qint32 postura = 0;
    QVariant tipoOlio;
    qint64 produttore = 0;
    double olio = 0;
};
std::vector<Scarico> scarichiDocumento(db::Database &db, qint64 documentoID);
// Removes the draws of a withdrawal document (its delete): the oil is the producer's again.
void eliminaScarichiDocumento(db::Database &db, qint64 documentoID);

// The carried rows of a close, replacing the old ones and their draws (inside the close's
// transaction): `righe` gives producer, tank, category and quantity.
void sostituisci(db::Database &db, const std::vector<Riga> &righe, const QDate &data);

// The text the withdrawal list shows for a carried row in place of a weighing number.
QString etichetta();

} // namespace CustodiaRiportata
