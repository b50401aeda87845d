#pragma once

#include "invoicing/CorsaStampa.h"
#include "trade/AcquistoOlive.h"

#include <QDate>
#include <QString>
#include <QStringList>
#include <cstddef>
#include <functional>
#include <optional>
#include <vector>

class ContestoParametri;

namespace db {
class Database;
}

// The batch invoicing of the olive purchase receipts: for a period and one supplier or all,
// one document per supplier (a self-invoice for a self-invoicing supplier, numbered from the
// run's first number; otherwise an invoice numbered 0) with row 1 the kind-A receipts and row 2
// the kind-B ones at the season's prices. The run reads the receipts once, checks its numbers,
// stores its documents marked with this workstation's mark, prints them, and after the user's
// answer confirms them (marking exactly the receipts read) or deletes them.
namespace AcquistoOliveFatturazione {

struct Campi
{
    QString fornitore; // "TUTTI" or a supplier code (then its name)
    QString dal, al;   // receipt dates, "dd/mm/yyyy"
    QString dataDoc;   // document date
    QString inizio;    // first self-invoice number
};
// The five checks in order; empty when they pass.
QString Controllo(const Campi &campi, const ContestoParametri &parametri);

// The supplier field when left: "TUTTI" for no code, else the supplier's code, surname and
// name; `trovato` false (and "TUTTI") for a code no supplier has, the focus then stays.
struct EsitoFornitore
{
    QString testo;
    bool trovato = true;
    std::optional<qint64> codice;
};
EsitoFornitore controllaFornitore(db::Database &db, const QString &testo);

// The proposal of the run's first number.
qint32 proponiInizio(db::Database &db);

// The mark of the documents of a run of this workstation not yet confirmed.
QString marca();

struct Documento
{
    AcquistoOlive::Fornitore fornitore;
    QString tipo; // AUTOFATTURA or FATTURA
    qint32 numero = 0;
    QDate data;
    bool haA = false, haB = false;
    double quantitaA = 0, quantitaB = 0;
    QString descrizioneA, descrizioneB;
    double prezzoA = 0, prezzoB = 0, iva = 0;
    std::vector<qint64> ricevute; // rowids of the receipts read for it
    qint64 id = 0;                // rowid once stored
};

struct Preparazione
{
    std::vector<Documento> documenti;
    int ricevuteLette = 0;
    // Receipts left unbilled, one line each: a supplier missing from the registry, an olive
    // kind other than A and B.
    QStringList escluse;
    std::vector<qint64> fornitoriAssenti;
    // The first number is the one the window proposed: the store moves the self-invoices down
    // to the series' next number when another workstation took numbers back meanwhile.
    bool primoProposto = false;
    // The user agreed that a typed first number leaves numbers without a document
    // (Progressivi::chiediVuoto).
    bool vuotoAmmesso = false;
};

// One read of the unbilled receipts from `dal` to `al` (both included), of `fornitore` or of
// all, ordered by supplier, olive kind, date and number; documents built in memory.
Preparazione prepara(db::Database &db, const ContestoParametri &parametri, const QDate &dal,
                     const QDate &al, std::optional<qint64> fornitore, const QDate &dataDoc,
                     qint32 primo);

// Before anything is stored: the run's self-invoice numbers within range and free in their
// series, the date not before the series' last document. Empty when they pass.
QString controllaNumeri(db::Database &db, const Preparazione &p);

// Stores every document in one transaction with `marca` in Note and their totals; sets each
// document's id. Empty when stored, else the refusal (nothing stored).
QString memorizza(db::Database &db, Preparazione &p, const QString &marca);

// The print record of a run's document.
DocumentoStampa documentoStampa(const Documento &d, const AcquistoOlive::Frantoio &frantoio,
                                const QString &serie);
// Prints a stored document of the run under the self-invoice print code.
bool stampa(const Documento &d, const AcquistoOlive::Frantoio &frantoio, const QString &serie);

// Yes: one transaction; each document still marked whose receipts are all still unbilled is
// confirmed and its receipts billed; any other is deleted, its number released, and named in
// the result (one line each).
QStringList conferma(db::Database &db, const Preparazione &p, const QString &marca);
// No: one BEGIN IMMEDIATE transaction taking back the run's documents still marked: the
// invoices deleted; the self-invoices from the highest number down, each deleted and its number
// released only while nothing of the series stands above it (Progressivi::ritira). A
// self-invoice below a number another workstation issued meanwhile stays in the archive,
// confirmed with its receipts billed, so that the series has no hole. The numbers released and
// those kept, for the closing message (CorsaStampa::messaggioRitiro).
CorsaStampa::Ritiro annulla(db::Database &db, const Preparazione &p, const QString &marca);
// The same for the run's documents from place `da` up to, not including, `a`.
CorsaStampa::Ritiro annulla(db::Database &db, const Preparazione &p, const QString &marca,
                            std::size_t da, std::size_t a);

// The print pass of a stored run and its end: each document printed in turn by `stampa`, which
// answers false when its print did not go out (the print tool's or the print service's refusal:
// the pass ends there); a cancel asked through the progress ends it too. The documents not
// printed are taken back; when none printed nothing is asked. Otherwise "I documenti sono stati
// stampati correttamente?": Yes confirms the printed ones (conferma), No takes them back. The
// closing words (that nothing was printed, what was taken back or kept, the documents a
// confirmation deleted) are told through `messaggi`. True when the run was confirmed.
bool stampaEConferma(db::Database &db, const Preparazione &p, const QString &marca,
                     const CorsaStampa::Avanzamento &osservatore, Messaggi &messaggi,
                     const std::function<bool(const Documento &)> &stampa);
// At opening: the documents still carrying this workstation's mark (a run ended before its
// answer) deleted with their numbers released; one line each for the user.
QStringList eliminaInterrotte(db::Database &db, const QString &marca);

} // namespace AcquistoOliveFatturazione
