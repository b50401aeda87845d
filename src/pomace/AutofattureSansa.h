#pragma once

#include "invoicing/CorsaStampa.h"
#include "pomace/CessioneSansa.h"

#include <QString>
#include <QStringList>
#include <deque>
#include <functional>
#include <optional>
#include <vector>

namespace db {
class Database;
}
class ContestoParametri;
class Messaggi;

// The batch run that pays producers for the pomace and in-kind oil of their unpaid lots milled
// in a period: one document per producer (self-invoice, its receipt form, or the producer's own
// invoice), prepared once, stored with exactly its lots marked in one transaction before it is
// printed, and kept or taken back after the user's answer.
namespace AutofattureSansa {

// The window's inputs as typed.
struct Ingressi
{
    QString dal, al, dataAutofattura, ultimo;
    // `ultimo` still holds the number the window proposed (not one the user typed).
    bool ultimoProposto = false;
    bool unSoloProduttore = false;
    std::optional<qint64> produttore; // the producer chosen in the list, when any
    bool biologiche = false;
    int tipoMoliture = 0; // 0 standard, 1 first cold pressing, 2 cold extraction
    QString descrizioneSansa = CessioneSansa::DescrizioneSansa;
    QString prezzoSansa;
    QString descrizioneMolenda = CessioneSansa::DescrizioneMolenda;
    QString prezzoMolenda;
    QString stampaAutofatture = QStringLiteral("SI");
    QString stampaFattureTerzi = QStringLiteral("SI");
};

// The first number to propose (the self-invoices' series).
QString primoNumero(db::Database &db);

enum class Campo {
    Nessuno,
    DataDal,
    DataAl,
    Ultimo,
    DataAutofattura,
    PrezzoSansa,
    PrezzoMolenda,
    Produttore
};

struct EsitoControllo
{
    bool ok = true;
    QString messaggio;
    Campo campo = Campo::Nessuno;
};

// The input check, stopping at the first failure in the window's order: the period dates and
// the first number, the document date, the pomace price, the period's order; then a
// single-producer run without a producer and an oil price that is not a number.
EsitoControllo controllo(const Ingressi &in, const ContestoParametri &parametri);

// One prepared document: as stored (totals included), its producer and the lots it pays. Its
// producer is held once by the run (Preparazione::produttori), not copied into it.
struct Pronto
{
    CessioneSansa::Documento documento;
    std::size_t produttore = 0; // the producer's place in Preparazione::produttori
    std::vector<qint64> lotti;
    // The lots whose pomace the document pays: those of `lotti` whose pomace no milling
    // invoice or fiscal receipt has charged.
    std::vector<qint64> lottiSansa;
};

struct Preparazione
{
    int gruppi = 0; // producers with unpaid lots in the period
    // Held one by one rather than in one block: a month of every producer is tens of thousands
    // of documents, and a block that large would be fresh memory, page by page, at every run.
    std::deque<Pronto> documenti;
    // The producers the run's lots name, as read, each once, in code order: the documents'
    // producers among them.
    std::vector<std::pair<qint64, FatturaMolitura::Produttore>> produttori;
    // The user agreed to start above the series' next number (CorsaStampa::confermaInizio).
    bool vuotoAmmesso = false;
    int autofatture() const;
    // The producer of document `i`.
    const FatturaMolitura::Produttore &produttore(std::size_t i) const;
};

// Reads the period's unpaid lots once and prepares every document, in the order of the producer
// codes; self-invoices numbered from the checked first number.
Preparazione prepara(db::Database &db, const Ingressi &in, const ContestoParametri &parametri);

// What storing a run's documents before printing did.
struct Riserva
{
    // The places in Preparazione::documenti of the documents stored, in order, with their
    // rowids: exactly these are printed, and a run undone takes exactly these back.
    std::vector<std::size_t> riservati;
    std::vector<qint64> id;
    // One line per document left out (a lot paid meanwhile, the series refused).
    QStringList nonEmessi;
    // When another workstation took or released the proposed numbers meanwhile, the numbers the
    // self-invoices got (Progressivi::avvisoNumeriSpostati); "" otherwise.
    QString spostati;
};

// Stores the run's documents before anything is printed, in one short BEGIN IMMEDIATE
// transaction, and marks their lots "SI", so that a run started meanwhile on another
// workstation finds them paid: a document one of whose lots is no longer unpaid is left out and
// its lots stay as they are. The self-invoices stored are numbered one by one from the run's
// first number (a number taken meanwhile moves them on past the series' highest), and `p` is
// given the numbers stored, which are the numbers printed.
Riserva riserva(db::Database &db, Preparazione &p);

// Takes back the stored documents from place `da` up to, not including, `a` of
// Riserva::riservati, of a run undone, in one BEGIN IMMEDIATE transaction: a self-invoice only
// from the highest number down while nothing of the series stands above it
// (Progressivi::ritira), each document deleted with its lots left unpaid again; a self-invoice
// below a later number stays stored, so that the series has no hole.
CorsaStampa::Ritiro ritira(db::Database &db, const Preparazione &p, const Riserva &riserva,
                           std::size_t da, std::size_t a);

enum class Fine {
    Rifiutata,        // inputs or numbering refused before printing
    NienteDaEmettere, // no unpaid lot in the period
    Annullata,        // cancelled (or a print failed) before anything printed: all taken back
    NessunaStampata,  // lots, but no document for any producer
    NonConfermata,    // No to the final question: the printed documents taken back
    Memorizzata       // the printed documents kept: the window closes
};

struct Risultato
{
    Fine fine = Fine::Rifiutata;
    Campo campo = Campo::Nessuno;
    int stampate = 0;
    QStringList nonMemorizzati;
    // The number the first number's box is given after a refusal of the numbering (0: none).
    qint32 inizio = 0;
};

// What the window lends the run: the progress (events processed there once per document), the
// cancel request and its withdrawal, and the print of one document.
struct Osservatore : CorsaStampa::Avanzamento
{
    std::function<bool(DocumentoStampa &, CessioneSansa::Tipo, bool ivaInclusa)> stampa;
};

Risultato esegui(db::Database &db, const Ingressi &in, const ContestoParametri &parametri,
                 Messaggi &messaggi, const Osservatore &osservatore);

} // namespace AutofattureSansa
