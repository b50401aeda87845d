#pragma once

#include "foundation/Messaggi.h"

#include <QDate>
#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

class ContestoParametri;

namespace db {
class Database;
}

// The batch invoicing of a producer's custody oil purchase receipts: the unbilled receipts of a
// period, each priced from one base price at acidity 5 corrected by its own acidity, gathered
// into one self-invoice (or the producer's invoice) with one attachment row per receipt kept.
// The list lives in memory, one per window: no table is shared between workstations.
namespace AcquistoOlioFatturazione {

inline const QString MessaggioPrezzoBase =
    QStringLiteral("Inserire il prezzo unitario base 5 gradi");
inline const QString MessaggioDataIniziale = QStringLiteral("Data iniziale non valida!");
inline const QString MessaggioDataFinale = QStringLiteral("Data finale non valida!");
inline const QString MessaggioIntervallo =
    QStringLiteral("Data finale maggiore di quella iniziale");
inline const QString MessaggioProduttore = QStringLiteral("Codice produttore non valido");
inline const QString MessaggioNessunaRicevuta =
    QStringLiteral("Nessuna ricevuta di acquisto olio trovata per questo produttore "
                   "nell'intervallo data specificato");
inline const QString MessaggioNessunaSpuntata =
    QStringLiteral("Spuntare almeno una ricevuta da fatturare.");

// What the display reads from the window.
struct Selezione
{
    QString prezzoBase;
    QString dal, al;    // "dd/mm/yyyy"
    QString produttore; // the producer box: code, a blank and the name
};

// One receipt offered.
struct Riga
{
    qint64 idRicevuta = 0;
    qint32 numero = 0;
    QDate data;
    double quantita = 0;
    double acidita = 0;
    double prezzo = 0; // per kilogram at the receipt's acidity, 4 decimals
    double totale = 0; // prezzo x quantity at 2 decimals, unrounded
    qint64 produttore = 0;
    bool fatturare = true;
};

struct Esposizione
{
    QString errore; // the first failed check; empty when the display ran
    qint64 produttore = 0;
    QString tipo;                 // "AUTOFATTURA" or "FATTURA"
    std::optional<qint32> numero; // the proposed self-invoice number
    std::vector<Riga> righe;      // in (date, number) order, every one ticked
    QStringList senzaAcidita;     // receipts left out, one message each
    QString tipoOlio; // the description proposed: the receipts' type, else the default's
};

// The description of the oil of category name `categoria`: "OLIO " and the name in capitals.
QString descrizioneOlio(const QString &categoria);
// The descriptions offered, one per oil category a trade window offers.
QStringList descrizioniOlio(db::Database &db);
inline const QString MessaggioTipoOlio = QStringLiteral("Scegliere il tipo di olio.");
// The base price proposed for the oil of description `tipoOlio` (empty, or no description
// offered: the default category's): the category's purchase price for olives of the first kind
// (TipiOlio::prezzoAcquisto); nothing when the settings give none. The base price is read as
// VAT included: the document's net price is the average less its VAT.
std::optional<double> prezzoBaseProposto(db::Database &db, const QString &tipoOlio);

// The display: the five checks in order, the kind and number by the producer's mark, then the
// producer's unbilled receipts of the period (both bounds included), read once.
Esposizione visualizza(db::Database &db, const Selezione &selezione,
                       const ContestoParametri &parametri);

struct Totali
{
    qint64 quantita = 0; // whole kilograms, rounded half to even after each addition
    double importo = 0;  // sum of the rows' amounts at 2 decimals
    double prezzoMedio = 0;
};
// The footers of the ticked rows.
Totali calcolaFooters(const std::vector<Riga> &righe);
// The net unit price from the average VAT-inclusive price: average x 100 / (rate + 100), to 6
// decimals, half to even.
double prezzoNetto(double prezzoMedio, double iva);

struct Conferma
{
    qint64 produttore = 0;
    QString tipo;
    QString numero;
    std::optional<qint32> proposto;
    QString data;
    QString tipoOlio;
    QString iva;
    std::vector<Riga> righe;
};

struct Esito
{
    bool ok = false;
    QString messaggio;
    Messaggi::Icona icona = Messaggi::Icona::Esclamazione;
    qint64 id = 0; // the stored document's ID
    qint32 numero = 0;
    // Refused for its self-invoice number (already used, or a typed number leaving a hole that
    // the user did not accept): the series' next number, for the number's box; 0 otherwise.
    qint32 prossimo = 0;
};

// The confirmation: number, date of the season, numeric rate and at least one ticked row
// checked, a typed self-invoice number that leaves numbers of the series without a document
// asked about (Numerazione::confermaNumero, default No); then one transaction storing the document
// with its totals, one attachment row per ticked receipt and the receipts marked billed by their
// ID. A receipt billed or deleted meanwhile refuses the whole confirmation, naming it. Unticked
// receipts are left as they are.
Esito conferma(db::Database &db, const Conferma &conferma, const ContestoParametri &parametri,
               Messaggi &messaggi);

} // namespace AcquistoOlioFatturazione
