#pragma once

#include <QString>
#include <QtGlobal>
#include <memory>
#include <optional>

namespace db {
class Database;
}

// A producer's season situation: olives, oil and pomace of this season beside the previous
// season's, what became of his oil, and his own oil sales through the mill. The situation window
// is the only writer of the previous-season totals kept in his row.
namespace SituazioneProduttore {

// The previous season's three totals.
struct Precedente
{
    double olive = 0;
    double olio = 0;
    double sansa = 0;
    bool operator==(const Precedente &) const = default;
};

// The figures of the season, at full precision (Null sums count 0).
struct Figure
{
    double olive = 0;
    double olio = 0; // produced
    double sansa = 0;
    double cDeposito = 0;
    double acquistato = 0;
    double molenda = 0;
    double ritirato = 0;
    double scarico = 0; // oil sold on his invoices
    double ricavo = 0;  // their taxable total
    // What his withdrawal documents drew of the custody the season close carried over.
    double riportatoRitirato = 0;
};

struct Magazzino
{
    Figure corrente;
    // The previous season's totals, when its archive was given and could be read.
    std::optional<Precedente> precedente;
};

// The sums of producer `codice` on the open archive and, when `precedente` is given, on the
// previous season's archive. A previous archive that cannot be read (no Movimenti, damaged)
// gives no previous totals; the open archive's failures propagate.
Magazzino AggiornaMagazzino(db::Database &db, db::Database *precedente, qint64 codice);

// Load: oil produced less the milling fee oil.
double Carico(const Figure &f);
// Stock: initial stock + load - sales.
double Giacenza(double esistenzaIniziale, const Figure &f);
// The custody carried over that he still leaves at the mill: the opening custody less what he
// withdrew of it.
double RiportatoResiduo(double esistenzaIniziale, const Figure &f);

// The previous season's archive: inside the archive folder, in the folder named after the
// mill's archive file less its 4-character extension, the file `posizione`
// ("Mulino.tvr" and "2005_2006.tvr" give "<folder>/Mulino/2005_2006.tvr"). Empty when
// `posizione` is empty (no previous season).
QString PercorsoAnnoPrecedente(const QString &percorsoArchivi, const QString &archivioCampagna,
                               const QString &posizione);
// Opens that archive read-only on a connection of its own, never upgraded; nullptr when the
// file is missing or no database.
std::shared_ptr<db::Database> ApriAnnoPrecedente(const QString &percorso);

// Writes the previous-season totals into the producer's row when they differ from the stored
// ones; true when it wrote.
bool ScriviPrecedente(db::Database &db, qint64 codice, const Precedente &valori);
// The totals stored in the producer's row (Null as 0); nothing when he is not there.
std::optional<Precedente> PrecedenteMemorizzato(db::Database &db, qint64 codice);

// The per-province breakdown of his consignments: Prov, Olive, Olio, TotSansa by province.
QString StatementoPerProvincia();

// "Esistenza iniziale non valida" unless `testo` is a number or empty.
bool ControlloEsistenza(const QString &testo, QString &MsgErr);

} // namespace SituazioneProduttore
