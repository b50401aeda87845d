#pragma once

#include "foundation/numbering/Progressivi.h"
#include "invoicing/CorsaStampa.h"
#include "invoicing/FatturaMolitura.h"
#include "pomace/DDTSansa.h"
#include "printing/DocumentoStampa.h"

#include <QDate>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <functional>
#include <optional>
#include <vector>

namespace db {
class Database;
}
class ContestoParametri;
class Messaggi;

// The cumulative pomace sale invoices: the sale documents (CS, CE, AU) of a period not yet
// invoiced, one invoice per addressee, reason and description, one row per unit price, numbered
// from the first number given, stored before they are printed (marking exactly the documents of
// the stored rows), printed, and kept or taken back after the user's answer.
namespace FattureSansa {

// The rows an invoice prints, reference rows included: an invoice holds no more.
inline constexpr int RigheMassime = 12;
// The window's text for "every plant".
QString tuttiISansifici();
// The print code of the invoices.
QString codiceStampa();

// The window's inputs as typed.
struct Ingressi
{
    QString dal, al;
    QString causale = QStringLiteral("TUTTE"); // "CS", "CE", "AU" or "TUTTE"
    QString sansificio;                        // "<code> <name>"; code 0: every plant
    QString dataFattura, ultimo;
    // `ultimo` still holds the number the window proposed (not one the user typed).
    bool ultimoProposto = false;
    QString prezzoSansa, prezzoNocciolino;
    bool usaPrezzoDDT = false;
    bool elencoDDT = false;
};

enum class Campo { Nessuno, DataDal, DataAl, DataFattura, Ultimo, PrezzoSansa };

struct EsitoControllo
{
    bool ok = true;
    QString messaggio;
    Campo campo = Campo::Nessuno;
};

// The input check, failing at the first wrong input: "Data Iniziale non valida!", "Data Finale
// non Valida!" (each outside the season's two years), "Data Iniziale Maggiore di quella
// Finale!", "Data Fattura non Valida!", "Inserire inizio Numerazione fatturazione!" (not a whole
// number from 1), "Inserire Prezzo Unitario Sansa Continuo!" (also with the documents' prices).
EsitoControllo Controllo(const Ingressi &in, const ContestoParametri &parametri);

// The plant code the plant box names (its first word), 0 for every plant or any other text.
qint64 codiceSansificio(const QString &testo);

// One row of an invoice: a priced row, or a document reference (description only).
struct Riga
{
    double quantita = 0;
    QString descrizione;
    double prezzoU = 0;
    QString iva;
    bool riferimento = false;
};

// A document as the run read it, to find it unchanged when the run is stored.
struct DDT
{
    qint64 rowid = 0;
    qint64 nddt = 0;
    QDate data;
    QVariantList valori; // addressee, reason, description, quantity, verified weight, price
};

struct Fattura
{
    qint32 numero = 0;
    QDate data;
    qint64 destinatario = 0;
    QString causale;
    QString descrizione; // trimmed, in capitals
    std::vector<Riga> righe;
    std::vector<DDT> ddt; // the documents of its rows
    // The addressee from the reason's registry; nothing when the code names no row.
    std::optional<DDTSansa::Destinatario> anagrafica;
    // The figures the invoice prints: stored with it.
    FatturaMolitura::Totali totali;
};

// What a run is asked, from checked inputs.
struct Richiesta
{
    QDate dal, al, dataFattura;
    QString causale = QStringLiteral("TUTTE");
    qint64 sansificio = 0;
    qint32 primoNumero = 1;
    double prezzoSansa = 0, prezzoNocciolino = 0;
    bool usaPrezzoDDT = false;
    bool elencoDDT = false;
    QString iva;   // the pomace VAT rate as the settings hold it
    QString serie; // the series text printed after the number
};
Richiesta richiesta(const Ingressi &in, const ContestoParametri &parametri);

// A prepared run: every invoice once, with its print record, its rows, totals and documents.
struct Preparazione
{
    std::vector<Fattura> fatture;
    int gruppi = 0;
    // The run's warnings in their order: a description priced as pomace, a row past the limit,
    // an addressee missing from its registry.
    QStringList avvisi;
    FatturaMolitura::Frantoio frantoio;
    QString serie;
    // The user agreed to start above the series' next number (CorsaStampa::confermaInizio).
    bool vuotoAmmesso = false;

    DocumentoStampa documento(std::size_t i) const;
};

// Reads the selection in one query (bound values: reason, period, plant; the plant filter
// takes CS documents only), forms the groups ordered by addressee, reason, description and
// price, and the invoices with their rows, reference rows and printed totals.
Preparazione prepara(db::Database &db, const Richiesta &r);

// The invoices' series (the family's with unified numbering, else their own table's).
Progressivi::Serie serie(db::Database &db);
// The first number proposed for a run.
qint32 proponiNumero(db::Database &db);

struct Esito
{
    std::vector<qint32> memorizzate;
    std::vector<Progressivi::Esito> esiti; // one per prepared invoice, in order
    // The places in Preparazione::fatture of the invoices stored, in order, with their rowids:
    // exactly these are printed, and a run undone takes exactly these back.
    std::vector<std::size_t> riservate;
    std::vector<qint64> id;
    // What the clerk is told before the print: the invoices left out and the numbers moved;
    // empty when every invoice was stored with the number proposed.
    QString rapporto;
};

// Takes the run's documents and numbers before anything is printed, in one short BEGIN
// IMMEDIATE transaction, so that a run started meanwhile on another workstation finds them
// taken: each invoice whose documents are all as the run read them and still not invoiced is
// stored and its documents marked invoiced; the others are left out. The invoices stored are
// numbered one by one from the run's first number (a number taken meanwhile moves them on past
// the series' highest), and `p` is given the numbers stored, which are the numbers printed.
Esito riserva(db::Database &db, Preparazione &p);

// Takes back the stored invoices from place `da` up to, not including, `a` of Esito::riservate,
// of a run undone, in one BEGIN IMMEDIATE transaction: from the highest number down while
// nothing of the series stands above it (Progressivi::ritira), each invoice is deleted, its
// documents are left to invoice again and its number is released; the others stay stored, so
// that the series has no hole.
CorsaStampa::Ritiro ritira(db::Database &db, const Preparazione &p, const Esito &esito,
                           std::size_t da, std::size_t a);

enum class Fine { Rifiutata, NienteDaFatturare, Annullata, NonConfermata, Memorizzata };

struct Risultato
{
    Fine fine = Fine::Rifiutata;
    Campo campo = Campo::Nessuno;
    int stampate = 0;
    // The number the first number's box is given after a refusal of the numbering (0: none).
    qint32 inizio = 0;
    Esito esito;
};

// What the window lends the run: the progress (events processed there once per invoice), the
// cancel request and its withdrawal, and the print of one invoice.
struct Osservatore : CorsaStampa::Avanzamento
{
    std::function<bool(DocumentoStampa &)> stampa;
};

// The run: check, selection, numbering check, warnings, store, print pass, final question.
Risultato esegui(db::Database &db, const Ingressi &in, const ContestoParametri &parametri,
                 Messaggi &messaggi, const Osservatore &osservatore);

// The print of one invoice (amounts recomputed by the print, prices net of VAT).
bool stampaFattura(DocumentoStampa &documento);

} // namespace FattureSansa
