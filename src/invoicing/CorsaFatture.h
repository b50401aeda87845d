#pragma once

#include "invoicing/CorsaStampa.h"
#include "invoicing/FatturazioneMoliture.h"

#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

namespace db {
class Database;
}
class ContestoParametri;
class Messaggi;

// The batch run of the milling invoices as the window starts it: the input check, the run's
// messages and questions in their order, the lots and numbers taken in the archive before the
// print pass (FatturazioneMoliture::riserva), the print pass and, after the user's answer, the
// printed invoices kept or taken back (FatturazioneMoliture::ritira).
namespace CorsaFatture {

// The kinds of milling a run invoices, one per run, by `Ingressi::tipoMoliture`: the names the
// window offers and the run's messages use.
inline const QStringList TipiMoliture{QStringLiteral("Standard"),
                                      QStringLiteral("Prima spremitura a freddo"),
                                      QStringLiteral("Estratto a freddo")};

// The window's inputs as typed.
struct Ingressi
{
    QString dal, al, dataFattura, ultimo;
    // `ultimo` still holds the number the window proposed (not one the user typed).
    bool ultimoProposto = false;
    bool unSoloProduttore = false;
    std::optional<qint64> produttore; // the producer chosen in the list, when any
    bool perProvincia = false, perFornitore = false, dettaglio = false;
    int tipoMoliture = 0, riferimenti = 0;
    QString prezzoA, prezzoB, prezzoOlio, prezzoOlioBio, prezzoSansa;
    QString descrizioneA, descrizioneB, descrizioneMolenda, descrizioneMolendaBio, descrizioneSansa;
};

// The box a refusal or an end sends the focus to.
enum class Campo { Nessuno, DataDal, DataAl, Ultimo, DataFattura, Prezzi, Produttore };

struct EsitoControllo
{
    bool ok = true;
    QString messaggio;
    Campo campo = Campo::Nessuno;
};

// The input check, failing at the first wrong input in the window's order: "Data Errata!" for
// either period date outside the season's two years, "Data Iniziale Maggiore Di Quella
// Finale!", "Inizio Numerazione Errato!" (also for a number that is not a whole number above
// 0), "Data Fattura Errata!", "dati Non Validi!" when no price can charge anything.
EsitoControllo controllo(const Ingressi &in, const ContestoParametri &parametri);

// The run's request from checked inputs and the settings.
FatturazioneMoliture::Richiesta richiesta(const Ingressi &in, const ContestoParametri &parametri);

enum class Fine {
    Rifiutata, // inputs, a missing VAT rate or the numbering refused before printing
    NienteDaFatturare,
    Annullata, // cancelled (or a print failed) before anything printed: all taken back
    NessunaStampata,
    NonConfermata, // No at the final question: the printed invoices taken back
    Memorizzata    // the printed invoices kept: the window closes
};

struct Risultato
{
    Fine fine = Fine::Rifiutata;
    Campo campo = Campo::Nessuno;
    int stampate = 0;
    // The number the first number's box is given after a refusal of the numbering: the
    // series' next one (0: the box stays as it is).
    qint32 inizio = 0;
    FatturazioneMoliture::Esito esito;
};

// What the window lends the run: the progress (position, total; events are processed there
// once per invoice), the cancel request and its withdrawal, and the print of one invoice.
struct Osservatore : CorsaStampa::Avanzamento
{
    std::function<bool(DocumentoStampa &)> stampa;
};

Risultato esegui(db::Database &db, const Ingressi &in, const ContestoParametri &parametri,
                 Messaggi &messaggi, const Osservatore &osservatore);

// The invoice print of the run ("CAT0:FATTURA_MOLITURA", recomputed, prices net of VAT).
bool stampaFattura(DocumentoStampa &documento);

} // namespace CorsaFatture
