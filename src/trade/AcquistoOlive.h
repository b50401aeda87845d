#pragma once

#include "foundation/Messaggi.h"
#include "foundation/numbering/Progressivi.h"
#include "foundation/schede/ArchivioSchede.h"
#include "printing/DocumentoStampa.h"
#include "printing/RiepilogoIVA.h"
#include "trade/ControlliAcquisto.h"

#include <QDate>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <optional>

class ContestoParametri;

namespace db {
class Database;
class Statement;
} // namespace db

// The purchase of the olives of one intake lot from a supplier: who sold them, from which
// parcel and province, and, for the mill's own lots, the receipt, self-invoice or supplier's
// invoice that documents it. Receipts are numbered in the receipts family, self-invoices in the
// self-invoice family; a supplier's invoice carries the number the supplier gave it.
namespace AcquistoOlive {

inline const QString Ricevuta = QStringLiteral("RICEVUTA");
inline const QString Fattura = QStringLiteral("FATTURA");
inline const QString Autofattura = QStringLiteral("AUTOFATTURA");
inline const QString DescrizioneDocumento = QStringLiteral("OLIVE DA OLIO");

inline const QString CodiceStampaRicevuta = QStringLiteral("CAT0:RICEVUTE_ACQUISTO_OLIVE");
inline const QString CodiceStampaRicevutaArchivio = QStringLiteral("CAT0:RICEVUTA_ACQUISTO_OLIVE");
inline const QString CodiceStampaAutofattura = QStringLiteral("CAT0:AUTOFATTURA_ACQUISTO_OLIVE");
inline const QString CodiceStampaFattura = QStringLiteral("CAT0:FATTURA_ACQUISTO_OLIVE");

inline const QString MessaggioMolito = QStringLiteral(
    "Operazione non disponibile, le olive sono state gia molite per conto del produttore "
    "corrente!");
inline const QString MessaggioAcquistate = QStringLiteral("Olive già acquistate");
inline const QString MessaggioFornitoreAssente = QStringLiteral("Produttore non trovato.");
inline const QString MessaggioSenzaPesata =
    QStringLiteral("Impossibile trovare il movimento di carico");

// --- numbering ---
inline const ControlliAcquisto::Numerazione numerazione{QStringLiteral("RicevuteAcquistoOlive"),
                                                        QStringLiteral("DocAcquistoOlive")};

// --- the supplier ---
struct Fornitore
{
    qint64 codice = 0;
    QString cognome, nome, indirizzo, cap, citta, prov, cf, piva, autofattura;
    QStringList provinceProduzione; // ProvProduzione, ProvProduzione1 .. 4
    QString ragioneSociale() const { return cognome + QLatin1Char(' ') + nome; }
    bool emetteAutofattura() const { return autofattura == QLatin1String("SI"); }
    // The province of production proposed: ProvProduzione, else the supplier's Prov.
    QString provinciaProposta() const;
};
std::optional<Fornitore> leggiFornitore(db::Database &db, qint64 codice);
// The supplier's columns leggiFornitore reads, in its order, for a read of several suppliers;
// and the supplier of the row such a read stands on.
const QString &colonneFornitore();
Fornitore fornitoreLetto(const db::Statement &st);

using ControlliAcquisto::Frantoio;

// The kind the choice of a supplier sets: "AUTOFATTURA" for a self-invoicing supplier, else
// "RICEVUTA" when chosen with Enter or Tab and "FATTURA" with a double click.
QString tipoPerScelta(const Fornitore &fornitore, bool doppioClic);

// --- the window's check ---
struct Campi
{
    QString fornitore; // the supplier box: code, a blank and name
    QString tipo;
    QString data; // "dd/mm/yyyy"
    QString kg;
    QString prezzo;
    QString iva;
};
// The six checks in order, then the values' (controllaValori); empty when every one passes,
// else the first failing message.
QString Controllo(const Campi &campi, const ContestoParametri &parametri);
// The values a document of `tipo` may carry: kilograms above 0 and within Limiti::KgMassimi;
// for the kinds with a price (all but a receipt) a price from 0 to Limiti::PrezzoMassimoKg and
// a VAT rate from 0 to 100. Empty when they may be stored, else the message.
QString controllaValori(const QString &tipo, double kg, double prezzo, double iva);
// The code at the start of the supplier box (text up to the first blank), when it is a number.
std::optional<qint64> codiceFornitore(const QString &casella);

// --- the land parcel ---
// The statements of the parcel box's list: the parcels of one supplier, whose code is bound to
// the one "?" of `select`, whose alias begins with what is typed (all of them when nothing is),
// by alias and town. The list shows Comune, Prov, Localita, Foglio, Particella and Alias; `ID`
// tells the rows apart.
StatementiRicerca ricercaTerreni();
// How the box shows a chosen parcel: "Comune - Localita".
QString descrizioneTerreno(const QVariant &comune, const QVariant &localita);

// --- amounts ---
// The totals of one row of `kg` at `prezzo` per kilogram and `iva` percent, by the rule the
// print and the stored document use.
Stampa::TotaliIVA totali(double kg, double prezzo, double iva);

// --- the store ---
struct Acquisto
{
    qint64 nMovimento = 0;
    qint64 fornitore = 0;
    qint64 terreno = 0;
    QString provincia;
    bool documento = false; // the document part is shown: the mill's own lot
    QString tipo;
    QString numero;                 // the number box
    std::optional<qint32> proposto; // the number proposed for it, when any
    QDate data;
    double kg = 0;
    double prezzo = 0;
    double iva = 0;
};

struct Esito
{
    bool ok = false;
    QString messaggio; // the refusal, or a notice on a stored purchase (a number moved on)
    Messaggi::Icona icona = Messaggi::Icona::Informazione;
    qint32 numero = 0;      // the number stored
    qint64 idDocumento = 0; // rowid of the receipt or document stored (0 without one)
    // Refused for its number (already used, or a typed number leaving a hole that the user did
    // not accept): the series' next number, for the number's box; 0 otherwise.
    qint32 prossimo = 0;
    // Stored: the document's kind (empty without one), date, supplier and lot, and the columns
    // of the lot and its first weighing the store wrote, before and after, for a take-back
    // (AcquistoOliveArchivi::ritiraAcquisto).
    QString tipo;
    QDate data;
    qint64 fornitore = 0;
    qint64 nMovimento = 0;
    ControlliAcquisto::RigaScritta lotto, pesata;
};

// Every check first (supplier, the values by controllaValori, number, date), then one
// transaction: the lot read again
// (milled or bought meanwhile: refused), its first weighing row found (none: refused), the
// document stored with its number registered, the lot and its first weighing written. With
// the document part hidden no document is stored and no kind, number or date is recorded on
// the lot. A supplier's invoice number already stored for the supplier in its numbering year
// asks `messaggi` whether to go on (default No); a typed receipt or self-invoice number that
// leaves numbers of its series without a document is asked about too
// (Numerazione::confermaNumero, default No). Nothing is stored on any refusal.
Esito salva(db::Database &db, const Acquisto &acquisto, const ContestoParametri &parametri,
            Messaggi &messaggi);

// --- the prints ---
// The series printed after a self-invoice number: "/" and Serie_AUTOACQUISTOOLIVE, unless
// that is empty or a number equal to 0.
QString serieDocumento(const ContestoParametri &parametri);

// A stored purchase document (DocAcquistoOlive row).
struct RigaDocumento
{
    QString descrizione;
    QVariant quantita, prezzo;
    QString iva;
};
struct Documento
{
    qint64 id = 0; // rowid
    QString tipo;
    qint32 numero = 0;
    QDate data;
    qint64 fornitore = 0;
    RigaDocumento righe[3];
    QVariant totImponibile, totIva, totDoc;
    QString note;
    qint64 nMovimento = 0;
};
std::optional<Documento> leggiDocumento(db::Database &db, qint64 id);
// The totals of a stored document by the print's rule.
Stampa::TotaliIVA totali(const Documento &documento);

// The print record of a purchase document as the purchase prints it (row 1 only, the supplier
// without its code) or, with `ristampa`, as the archives print it (up to three rows with their
// unit, the supplier's code on its first line, an invoice numbered 0 without number).
DocumentoStampa documentoStampa(const Documento &documento, const Fornitore &fornitore,
                                const Frantoio &frantoio, const QString &serie, bool ristampa);

// A stored receipt.
struct RicevutaLetta
{
    qint64 id = 0;
    qint32 numero = 0;
    QDate data;
    qint64 fornitore = 0;
    double quantita = 0;
    int tipoOlive = 0;
    QString descrizione;
    bool fatturata = false;
};
std::optional<RicevutaLetta> leggiRicevuta(db::Database &db, qint64 id);
// The receipt's print record as the purchase prints it.
DocumentoStampa documentoRicevuta(const RicevutaLetta &ricevuta, const Fornitore &fornitore,
                                  const Frantoio &frantoio);

// Prints stored document `id` of kind `tipo` ("RICEVUTA": a receipt's rowid; otherwise a
// DocAcquistoOlive rowid) as the purchase prints it, under the kind's print code; with
// `anteprima` previewed. False when it did not go out (the user has been told) or the
// document is gone.
bool stampa(db::Database &db, const ContestoParametri &parametri, const QString &tipo, qint64 id,
            bool anteprima = false);

// The supplier's olive sales: total and latest lot over all lots and over the lots of producer
// `produttore`.
struct Vendite
{
    double totale = 0;
    std::optional<QDate> dataUltima;
    double kgUltima = 0;
};
Vendite venduto(db::Database &db, qint64 fornitore, std::optional<qint64> produttore = {});

} // namespace AcquistoOlive
