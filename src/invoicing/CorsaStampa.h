#pragma once

#include <QString>
#include <QStringList>

#include <functional>

class Messaggi;

// The steps every batch print run goes through (milling invoices, pomace invoices and
// self-invoices, producers' receipts): the print pass with its progress and cancel question,
// and the final question followed by the store of what printed.
namespace CorsaStampa {

// The first number of a run as typed: empty when it is a whole number from 1 to the highest
// a series holds; the numbering's own message (Progressivi::controllaIntervallo) for a whole
// number past it; `errato` for anything else.
QString controllaPrimoNumero(const QString &testo, const QString &errato);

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

} // namespace CorsaStampa
