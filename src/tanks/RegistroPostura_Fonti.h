#pragma once

#include "tanks/RegistroPostura.h"

#include <array>
#include <utility>

class Messaggi;

// The loaders of the tank ledger, one per kind of movement: each reads its source rows with
// their lookups in one query, then adds a movement per row (or tells the user why a row is
// left out). A loader only appends.
//
// The sources are read in passes, one per source table (two kinds read two tables each). A
// loader reads every row of its passes that names the tank, or, for a page of the ledger, only
// the rows of one day (`Contesto::giorno`).
namespace RegistroPostura::Fonti {

enum Passo {
    PassoDocAcquisto,
    PassoRicevuteAcquisto,
    PassoAcquistoTerzi,
    PassoOliveProprie,
    PassoOliveAcquistate,
    PassoCaricoCDeposito,
    PassoScaricoCDeposito,
    PassoMolenda,
    PassoTrasferimentoCarico,
    PassoTrasferimentoScarico,
    PassoConfezionato,
    PassoDdtVendita,
    PassoFatturaVendita,
    PassoScaricoCDepositoRiportato, // the custody a season close carried over, withdrawn
    NumeroPassi
};

// The rows of one pass that a page reads: those whose stored date is one of `valori`, a JSON
// array of the values as the archive holds them ("[]": none), or Null when `nullo`. `tutti` reads
// every row of the tank (a stored value that JSON cannot carry); the rows are then kept by their
// day.
struct GiornoPasso
{
    bool leggi = false; // the pass has rows on that day
    bool tutti = false;
    bool nullo = false;
    QString valori = QStringLiteral("[]");
};

// One day of the ledger: its text ("yyyy-mm-dd", empty for the rows without a date) and what
// each pass reads of it.
struct Giorno
{
    QString giorno;
    std::array<GiornoPasso, NumeroPassi> passi;
};

struct Contesto
{
    db::Database &db;
    qint32 idPostura;
    QString postura;    // the tank's `Descrizione`
    Messaggi *messaggi; // null: the rows left out are not told again (a page of the ledger)
    std::vector<Movimento> &movimenti;
    const Giorno *giorno = nullptr; // set: only the rows of that day
};

void OlioAcquistatoDaProduttori(Contesto &c);
void OlioAcquistatoDaTerzi(Contesto &c);
void OlioDaOliveProprie(Contesto &c);
void OlioDaOliveAcquistate(Contesto &c);
void OlioCaricatoInCDeposito(Contesto &c);
void OlioScaricatoDaCDeposito(Contesto &c);
void OlioDaMolenda(Contesto &c);
void OlioTrasferimentoCarico(Contesto &c);
void OlioTrasferimentoScarico(Contesto &c);
void OlioConfezionato(Contesto &c);
void OlioVenduto(Contesto &c);

// A pass's rows of the tank by stored date: per stored date value, how many rows the ledger
// lists and what their whole kilograms add up to, each row rounded as its movement rounds it.
// The query has the tank as its one parameter; its columns: the stored date, the rows, the sum
// of the quantities each rounded half away from zero, and the rows whose rounding the caller
// makes itself (ChiliRiepilogo). `soggettiUnici`: no two producers share a code
// (SqlSoggettiUnici), so the lots' sums need not look their producer up.
struct Riepilogo
{
    Passo passo;
    bool carico;
    QString sql;
};
const std::array<Riepilogo, NumeroPassi> &Riepiloghi(bool soggettiUnici);
QString SqlSoggettiUnici();
// The whole kilograms of a group of a pass's sums, from its last two columns.
qint64 ChiliRiepilogo(const QVariant &somma, const QVariant &daArrotondare);

// The messages of the rows that the loaders of `passi` leave out or cannot tie to what they
// name, in the order the loaders tell them; the query has the tank as its one parameter and
// returns the message of each such row.
QString SqlAvvisi(Passo passo);

// The loader's query of a pass limited to the rows of one day, and its parameters: the tank,
// then the day's stored date values as a JSON array when there are any.
std::pair<QString, QVariantList> IstruzioneGiorno(Passo passo, qint32 idPostura,
                                                  const GiornoPasso &g);

// The day a stored date falls on, as the ledger keeps it: "yyyy-mm-dd", Null when it is no date.
QVariant GiornoDi(const QVariant &data);
// A movement's whole kilograms from a stored quantity.
qint32 Chili(const QVariant &quantita);

} // namespace RegistroPostura::Fonti
