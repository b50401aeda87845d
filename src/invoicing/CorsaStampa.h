#pragma once

#include "foundation/numbering/Progressivi.h"

#include <QString>
#include <QStringList>

#include <cstddef>
#include <functional>
#include <vector>

class Messaggi;

// The steps every batch print run goes through (milling invoices, pomace invoices and
// self-invoices, producers' receipts): the print pass with its progress and cancel question,
// and the final question followed by the store of what printed.
namespace CorsaStampa {

// The first number of a run as typed: empty when it is a whole number from 1 to the highest
// a series holds; the numbering's own message (Progressivi::controllaIntervallo) for a whole
// number past it; `errato` for anything else.
QString controllaPrimoNumero(const QString &testo, const QString &errato);

// The first number of a run against the series' next number in the numbering year of `data`:
// a number the window proposed goes on (the store moves it down to the next number when the
// numbers before it were taken back meanwhile); a number the user typed that leaves numbers
// without a document is asked about (Progressivi::chiediVuoto, default No).
struct Inizio
{
    bool prosegui = true;
    bool vuotoAmmesso = false; // the user agreed to the hole: the first document's flag
    qint32 prossimo = 0;       // after a No: the series' next number, for the box
};
Inizio confermaInizio(db::Database &db, const Progressivi::Serie &serie, const QDate &data,
                      qint32 primo, bool proposto, Messaggi &messaggi);

// What the window lends a run: the progress (position, total; events are processed there once
// per document), the cancel request and its withdrawal. A run's own observer adds its print.
struct Avanzamento
{
    std::function<void(int posizione, int totale)> avanzamento;
    std::function<bool()> annullaRichiesto;
    std::function<void()> ritiraAnnulla;
};

// The print pass over `totale` documents: before each one the progress is told and, when the
// user asked to stop, the request is withdrawn and `domandaAnnulla` asked (exclamation icon):
// "Yes" ends the pass. Then `stampa(i)` prints document i, false when its print failed (the
// print engine told the user). True when every document was handed to the print.
bool stampaTutti(int totale, const Avanzamento &osservatore, Messaggi &messaggi,
                 const QString &domandaAnnulla, const std::function<bool(int)> &stampa);

// The end of a run that printed: `domanda` ("No" stores nothing: false); then `memorizza`,
// which answers the documents printed and not stored, one line each, listed after
// `intestazione`. A database failure stores nothing: it is told as `perdita` with its reason
// (written to Error.log under `modulo`) and answers false. True when the run was stored.
bool confermaEMemorizza(Messaggi &messaggi, const QString &domanda,
                        const std::function<QStringList()> &memorizza, const QString &perdita,
                        const QString &modulo, const QString &intestazione,
                        QStringList &nonMemorizzati);

// What taking back documents of a run stored before printing did (the numbering's
// Progressivi::ritira): the numbers released, of which nothing stays in the archive, and those
// kept because a later number of the series stands above them.
struct Ritiro
{
    std::vector<qint32> ritirate;
    std::vector<qint32> tenute;
    // A take-back that a check of its own refused (a tank that no longer holds the oil the
    // document bought): its words. Nothing was taken back: the documents stay in the archive.
    QString motivo;
};

// Progressivi::ritira over a run's `documenti`, each deleted by `elimina(indice)`: the numbers
// taken back and those kept, as the run's closing message names them.
Ritiro ritiraDocumenti(db::Database &db, const Progressivi::Serie &serie,
                       const std::vector<Progressivi::Documento> &documenti,
                       const std::function<void(std::size_t indice)> &elimina);

// How the print pass of a run whose `totale` documents are already stored ended.
struct FineRiservata
{
    int stampate = 0;
    bool confermata = false; // Yes at the final question: the printed documents stay
    // A print failed (the print engine, the print tool or the printer refused it), as opposed
    // to a cancel: the documents from it on were not printed and were taken back.
    bool fallita = false;
    // The printed papers whose numbers were released, the documents not printed whose numbers
    // were released, and the documents left in the archive that a later number held.
    std::vector<qint32> distruggere, nonStampate, tenute;
};

// The print pass of a run that stored its documents before printing, then the final question.
// The pass is `stampaTutti`, inside one print job named after `lavoro` ("Fatture di molitura")
// and the numbers it holds (Stampa::LavoroUnico): the documents handed over go out together
// when the pass ends, so that a job the printer or the print tool refuses prints none of them.
// A cancel or a failed print takes back the documents not printed (`ritira(da, a)` takes back
// those from place `da` up to, not including, `a`), and when none printed it ends there without
// a question. Otherwise `domanda` (information icon): Yes keeps what printed; No takes it back.
// An empty `domanda` asks nothing: what printed stays.
FineRiservata stampaRiservati(const QString &lavoro, int totale, const Avanzamento &osservatore,
                              Messaggi &messaggi, const QString &domandaAnnulla,
                              const std::function<bool(int)> &stampa, const QString &domanda,
                              const std::function<Ritiro(int da, int a)> &ritira);

// The print of one document a window stored just before printing it (the purchase windows): a
// run of one through stampaRiservati, without a cancel or a final question, so that a print the
// printer or the print tool refuses, or whose wait the user cancelled, takes the document back
// through `ritira` as the runs take theirs back (its number released only while nothing of its
// series stands above it). When it did not print, the closing words are told through `messaggi`:
// messaggioFineCorsa with `documenti` and `archivio` naming the document's kind ("Ricevute",
// "archivio delle ricevute di acquisto olio"), and a take-back refused by its own check is told
// with its reason and where to reprint the document. `lavoro` names the print job.
FineRiservata stampaDocumento(const QString &lavoro, Messaggi &messaggi,
                              const std::function<bool()> &stampa,
                              const std::function<Ritiro()> &ritira, const QString &documenti,
                              const QString &archivio);

// The closing words on the documents of a run taken back: `distruggere` the numbers of printed
// papers released (no longer in the archive, so the papers must be destroyed), `tenute` those left
// in the archive because another workstation issued a later number meanwhile (to reprint from
// `archivio` when their paper is not right). `documenti` names them ("Fatture", "Ricevute").
// "" when neither list holds a number.
QString messaggioRitiro(const QString &documenti, const std::vector<qint32> &distruggere,
                        const std::vector<qint32> &tenute, const QString &archivio);

// The closing words of a run's print pass: when a print failed, that nothing was printed (or
// how many documents were, when the failure came after some printed) and which numbers were
// taken back; then messaggioRitiro of what else was taken back or kept. "" when there is
// nothing to say.
QString messaggioFineCorsa(const QString &documenti, const FineRiservata &fine,
                           const QString &archivio);

} // namespace CorsaStampa
