#pragma once

#include "invoicing/CorsaStampa.h"
#include "printing/DocumentoStampa.h"

#include <QDate>
#include <QString>
#include <array>
#include <optional>
#include <vector>

class Messaggi;

namespace db {
class Database;
class Transaction;
} // namespace db

// The fiscal receipts for milling: who gets one in a run, what it charges, its print record and
// its store. The content is computed once per run (`Prepara`), before printing: the print and
// the store both use it, so the stored receipt is the printed one.
namespace RicevuteFiscali {

// The kind of receipt a producer gets, from his registry row.
enum class TipoProduttore { Ordinario = 1, Autofattura = 2, Occasionale = 3 };

// The four line slots: olives A, olives B, oil kept in kind, pomace.
inline constexpr int Righe = 4;

// What the user sets for a run: the period of milling dates (both days included), the
// descriptions and the price texts of the four lines.
struct ValoriRun
{
    QDate dal;
    QDate al;
    std::array<QString, Righe> descrizioni;
    std::array<QString, Righe> prezzi; // as typed, decimal comma
};

// The VAT rates and the pomace switch of the settings.
struct Impostazioni
{
    QString ivaNormale;
    QString ivaOlio;
    QString ivaSansaNormale;
    QString ivaSansaRidotta;
    bool rigaSansa = false;
    static Impostazioni leggi(db::Database &db);
};

struct Riga
{
    bool presente = false;
    QString descrizione;
    qint64 quantita = 0;
    QString prezzoTesto; // as printed: the typed text, or the occasional gross price
    double prezzo = 0;   // as stored
    QString aliquota;
};

struct Ricevuta
{
    qint64 codProduttore = 0;
    TipoProduttore tipo = TipoProduttore::Ordinario;
    std::array<qint64, Righe> quantita{}; // Q1..Q4, whole kilograms
    std::array<Riga, Righe> righe;
    std::vector<qint64> lotti; // NMovimento of every lot the receipt covers
    qint32 numero = 0;
};

// The kind of a producer from his `Occasionale` and `Autofattura` fields.
TipoProduttore Tipo(bool occasionale, const QString &autofattura);

// A sum of kilograms as the receipt holds it: rounded to two decimals, then to a whole number,
// halves to even both times.
qint64 Chilogrammi(double somma);

// The lines of a receipt from its quantities, the run's values and the settings.
std::array<Riga, Righe> Linee(TipoProduttore tipo, const std::array<qint64, Righe> &q,
                              const ValoriRun &valori, const Impostazioni &imp);

// The run's read of a period's lots still to put on a receipt (bound: the first day, the day
// after the last): producer, lot and the four quantities each adds, NULL where it adds nothing.
QString SqlLotti();

// The receipts of a run, in ascending producer code: every producer paid by receipt
// (`RicevutaFiscale` or `Occasionale`, code not 0, within the bounds; 0 is no bound) with some
// quantity to charge in the period, from one grouped read of the period's lots not yet covered.
// Numbers are not set.
std::vector<Ricevuta> Prepara(db::Database &db, const ValoriRun &valori, qint64 dalProduttore,
                              qint64 alProduttore);

// The print record of a receipt: the mill as sender, the producer as addressee, number, date
// and the rows of the lines present.
DocumentoStampa Documento(db::Database &db, const Ricevuta &r, const QString &data);

// A producer bound as the window shows it: "<code> <surname> <name>", or "0 Primo produttore" /
// "0 Ultimo produttore" for no bound.
struct CampoProduttore
{
    qint64 codice = 0;
    QString testo;
    bool trovato = true; // false: no producer has the code (the text is left as typed)
};
CampoProduttore ValidaProduttore(db::Database &db, const QString &testo, bool primo);
// A bound box left by the user: the text it shows from now on, or nothing after warning
// "Codice produttore inesistente!" (the box keeps what was typed).
std::optional<QString> TestoProduttore(db::Database &db, const QString &testo, bool primo,
                                       Messaggi &messaggi);
// The code of a bound field: the value of its first word (0 when it is not a number).
qint64 CodiceCampo(const QString &testo);

// Prints one receipt under "CAT0:RICEVUTE_FISCALI".
bool StampaRicevuta(db::Database &db, const Ricevuta &r, const QString &data);
inline const QString CodiceStampa = QStringLiteral("CAT0:RICEVUTE_FISCALI");

// The fiscal receipts' series (the family's with unified numbering, else their own table's).
Progressivi::Serie serie(db::Database &db);

// The first number a run proposes: the next of the receipts' series.
qint32 NumeroProposto(db::Database &db);

// Checks before printing: every number from `primo` (as typed, rounded) for `quante` receipts
// from 1 to Progressivi::NumeroMassimo, the receipt date not before the series' latest receipt,
// and each of those numbers free in the series. The message, empty when the run may go.
// A number already used names the series' next number, which `prossimo` (when given) receives
// for the first number's box.
QString ControllaNumeri(db::Database &db, const QDate &data, double primo, int quante,
                        qint32 *prossimo = nullptr);

// What a store did.
struct Esito
{
    std::vector<qint32> memorizzate;
    // Receipts left out, with the reason, for the message before the print.
    QStringList scartate;
    // When another workstation took or released the proposed numbers meanwhile, the numbers the
    // receipts got (Progressivi::avvisoNumeriSpostati); "" otherwise.
    QString spostate;
    // The places in the run of the receipts stored, in order, with the number each was stored
    // with (which is the number printed) and its id.
    std::vector<std::size_t> riservate;
    std::vector<qint32> numeri;
    std::vector<qint64> id;
};

// Stores a run's receipts dated `data` before they are printed, in one short BEGIN IMMEDIATE
// transaction, so that a run started meanwhile on another workstation finds their lots and
// numbers taken: each receipt whose lots are all still free gets a new `ID` (past every ID of
// the table and of the lots' marks) and its lines, and stamps exactly its lots. A receipt one
// of whose lots was charged meanwhile is left out and named in `scartate`. The receipts stored
// are numbered one by one from the first receipt's number; a number taken meanwhile moves them
// on past the series' highest. Exactly the receipts stored are then printed, with `numeri`.
// With `vuotoAmmesso` the user agreed that the first receipt's number leaves the numbers
// before it without a document (CorsaStampa::confermaInizio).
Esito Memorizza(db::Database &db, const std::vector<Ricevuta> &ricevute, const QDate &data,
                bool vuotoAmmesso = false);

// The message before the print of a store that left receipts out or moved their numbers;
// empty when it stored all of them with the numbers asked for.
QString MessaggioEsito(const Esito &esito);

// Takes back the stored receipts from place `da` up to, not including, `a` of Esito::riservate,
// of a run undone before or after its print, in one BEGIN IMMEDIATE transaction: from the
// highest number down while nothing of the series stands above it (Progressivi::ritira), each
// receipt is deleted, its lots are left to charge again and its number is released; the others
// stay stored, so that the series has no hole.
CorsaStampa::Ritiro Ritira(db::Database &db, const Esito &esito, std::size_t da, std::size_t a,
                           const QDate &data);

} // namespace RicevuteFiscali
