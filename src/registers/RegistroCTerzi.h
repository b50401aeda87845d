#pragma once

#include "printing/ImpostazioniStampa.h"

#include <QDate>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <array>
#include <vector>

namespace db {
class Database;
}
class ContestoParametri;

// The register of processing for third parties: one row per lot milled on a date, numbered
// progressively over the season, with the day's and the season's totals, followed by choice by
// the listing of the oil withdrawn that day; and its definitive archive, which stores exactly
// the printed rows under their numbers.
namespace RegistroCTerzi {

struct Riga
{
    qint64 prog = 0;
    qint64 clienteID = 0;
    QString cliente;
    QString cfPiva;
    QString via;
    QString citta;
    QVariant dataEntrata;
    QString nPesata;
    double kgOlive = 0;
    QString nDocAcquistoOlive;
    QVariant dataLavorazione;
    double olioProdotto = 0;
    double olioRitirato = 0;
    QVariant dataRitiro; // Null unless withdrawn on the milling day
    double nScarico = 0;
    double cProprio = 0;
    double cDeposito = 0;
    double cMolenda = 0;
    double acquistato = 0;
    double totaleGiacenza = 0;
    double sansaRicavata = 0;
    double sansaCeduta = 0;
    double sansaRestituita = 0;
};

// The eleven totalled columns: olives, oil produced, oil withdrawn, own account, custody, fee,
// bought, total held, pomace obtained, ceded, returned.
using Totali = std::array<double, 11>;

// The custody the season close carried over (held in the tanks from the season's start, no lot
// of this season's): what it was, what the withdrawal documents drew of it up to the end of
// `giorno` and what is left, as the line printed under the season's totals. Empty when the close
// carried none.
QString rigaCustodiaRiportata(db::Database &db, const QDate &giorno);

// "Progressivo Non Valido!" or "Data Errata!"; empty when the input is good.
QString controllo(const QString &progressivo, const QString &data,
                  const ContestoParametri &parametri);

// The lots milled on `giorno` ("MOLITO" or "SCARICATO"; without the mill's own lots with
// `escludiFrantoio`), by intake date, weighing number as text and milling date, numbered from
// `primo`. One read, producers joined; a code with no producer leaves its fields empty. Each
// lot's oil as it stood at the end of that day, whenever the register is printed: the oil
// withdrawn that day, and the rest under exactly one of own account (the fee, or all the oil
// of the mill's own olives), custody and bought (the custody oil the mill bought that day);
// the total held is the three together, the fee shown again on its own. The day is told by
// the lot's unloading rows (withdrawals and purchases), as the oil stock at a date tells what
// left a lot by a day: for the day's lots that stock lists their own and custody oil.
std::vector<Riga> righe(db::Database &db, const QDate &giorno, bool escludiFrantoio, qint64 primo);

// The rows of `giorno` as the definitive archive stored them, by number; none when the day is
// not archived.
std::vector<Riga> righeArchiviate(db::Database &db, const QDate &giorno);

Totali totali(const std::vector<Riga> &righe);
// The archive's totals over the dates other than `giorno`.
Totali totaliArchivio(db::Database &db, const QDate &giorno);

// The register's lines: heading, group box, column headings, the rows, "TOTALE GIORNO" and
// "TOTALE GENERALE" (the season's: the archive's other dates plus this day), a form feed with
// `saltoPagina`. Lines are 206 characters long, 248 in the extended form (`estesa`).
QStringList componi(const std::vector<Riga> &righe, const Totali &giorno, const Totali &stagione,
                    const QString &ragioneSociale, const QString &data, bool estesa,
                    bool saltoPagina);

// The print settings of the whole print, the withdrawn-oil listing included.
Stampa::ImpostazioniStampa impostazioni(bool anteprima);

struct Scelte
{
    QString data; // as typed, "dd/mm/yyyy"
    qint64 primo = 1;
    bool estesa = false;
    bool escludiFrantoio = false;
    bool saltoPagina = true;
    bool olioRitirato = true;
};

struct Invio
{
    bool inviato = false;
    bool ristampa = false;   // the day is in the definitive archive: its stored rows printed
    std::vector<Riga> righe; // the rows printed
};

// Builds and sends the register: the register's file when the date has lots (a day of the
// definitive archive: its stored rows under their numbers, whatever the first number and the
// mill's choice say); by choice the withdrawn-oil listing appended; the file sent once. "Data
// non valida" for a date that is not one; "Nessun Movimento da Stampare" when there is nothing
// at all with the listing chosen, silence without it.
Invio InviaReport(db::Database &db, const Scelte &scelte,
                  const Stampa::ImpostazioniStampa &impostazioni);

// The number to propose: the archive's highest Prog + 1, 1 when it is empty.
qint64 proponi(db::Database &db);

// Why the rows of `giorno` cannot be stored: the date already archived, or before the latest
// archived date; empty when they can.
QString ostacolo(db::Database &db, const QDate &giorno);

struct Memorizzazione
{
    bool memorizzata = false;
    qint64 prossimo = 0; // the last number stored + 1
    QString messaggio;   // why nothing was stored
};

// Stores the printed rows of `giorno` in one write transaction, after checking again the date
// and that none of their numbers is in the archive. Nothing is stored on a refusal or a
// database error (the message says which).
Memorizzazione memorizza(db::Database &db, const QDate &giorno, const std::vector<Riga> &righe);

} // namespace RegistroCTerzi
