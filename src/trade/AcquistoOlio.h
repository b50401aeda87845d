#pragma once

#include "foundation/Messaggi.h"
#include "foundation/numbering/Progressivi.h"
#include "printing/DocumentoStampa.h"
#include "printing/RiepilogoIVA.h"
#include "trade/ControlliAcquisto.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QVariant>
#include <optional>

class ContestoParametri;

namespace db {
class Database;
}

// The purchase of a producer's custody oil on a milled lot: a receipt, a self-invoice issued in
// the producer's name or the producer's own invoice. The lot's oil moves from custody to the
// mill's account, the document and the lot's oil-out row are stored in one transaction, and
// only then is the document printed, from the stored row.
namespace AcquistoOlio {

inline const QString Ricevuta = QStringLiteral("RICEVUTA");
inline const QString Autofattura = QStringLiteral("AUTOFATTURA");
inline const QString Fattura = QStringLiteral("FATTURA");

inline const QString CodiceStampaRicevuta = QStringLiteral("CAT0:RICEVUTA_ACQUISTO_OLIO");
inline const QString CodiceStampaAutofattura = QStringLiteral("CAT0:AUTOFATTURA_ACQUISTO_OLIO");
inline const QString CodiceStampaFattura = QStringLiteral("CAT0:FATTURA_ACQUISTO_OLIO");

inline const QString MessaggioQuantita = QStringLiteral("Quantità non valida");
inline const QString MessaggioSopraDeposito =
    QStringLiteral("Quantità superiore all'olio in C/Deposito");

// --- numbering ---
inline const ControlliAcquisto::Numerazione numerazione{QStringLiteral("RicevuteAcquistoOlio"),
                                                        QStringLiteral("DocAcquisto")};

// The second kind a producer may be paid with: "AUTOFATTURA" when his mark is exactly "SI",
// else "FATTURA".
QString secondoTipo(const QString &autofatturaProduttore);

// --- the lot ---
struct Lotto
{
    qint64 nMovimento = 0;
    qint64 produttore = 0;
    QDate dataMolitura;
    QVariant tipoOlio; // CategorieOlio.Id
    QString acidita;
    double cDeposito = 0;
    double cProprio = 0;
    double olioAcquistato = 0;
    double kgOlive = 0;
    QVariant qualitaOliveID;
    QString stato;
};
std::optional<Lotto> leggiLotto(db::Database &db, qint64 nMovimento);

// The oil types offered: the oil categories of mills (of pomace plants in that mode) by name,
// each carrying its id (TipiOlio::offerti).
struct VoceTipoOlio
{
    QString nome;
    int categoria = 0;
};
QList<VoceTipoOlio> tipiOlio(db::Database &db, bool sansificio);
// The entry of `categoria`; -1 for an empty category or one no entry carries.
int voceDi(const QList<VoceTipoOlio> &voci, const QVariant &categoria);

// --- amounts ---
// The one reading of a quantity, price or rate typed in the window (decimal comma).
double valore(const QString &testo);
// The kilograms a purchase of the typed `testo` stores, on the document, the lot's accounts and
// its oil-out row alike: whole kilograms (half to even), as the tank keeps them, or the lot's
// whole custody `cDeposito` when the text takes all of it; nothing when that rounds to 0.
std::optional<double> quantitaAcquisto(const QString &testo, double cDeposito);
// The whole kilograms the tank chooser is asked for: half to even.
qint32 kgPostura(double quantita);
// The totals of one row, by the rule the print and the stored document use.
Stampa::TotaliIVA totali(double quantita, double prezzo, double iva);

// The tank that holds the custody oil of lot `nMovimento`: the tank its custody is drawn from
// (`IDPosturaScarico`, else the tank the milling loaded, `IDPostura`) when its custody receipt put
// oil in a tank; nothing when it did not (bought at milling: the oil is in no tank yet). The oil
// bought stays where it is: the purchase takes this tank without asking; moving the oil to
// another tank is a transfer of its own.
std::optional<qint64> posturaLotto(db::Database &db, qint64 nMovimento);
// The refusal of a purchase into another tank than the lot's `postura`.
QString messaggioAltraPostura(qint64 postura);

// Whether tank `idPostura` exists and takes oil of category `categoria`; a refusal is shown
// through `messaggi`.
bool controllaPostura(db::Database &db, qint64 idPostura, int categoria, Messaggi &messaggi);

// --- the store ---
struct Acquisto
{
    qint64 nMovimento = 0;
    QString tipo;
    QString numero;                 // the number box of the kind
    std::optional<qint32> proposto; // the number proposed for it, when any
    QString data;                   // "dd/mm/yyyy"
    QString quantita;
    QString tipoOlioNome;
    std::optional<int> tipoOlio; // category of the chosen entry; nothing when none is chosen
    QString acidita;
    QString prezzo;
    QString iva;
    // Bought at milling: the milling put the oil in no tank and gave it no custody receipt, so
    // the purchase takes the lot's whole custody oil into its tank; a part would leave the rest
    // in custody in no tank.
    bool immediato = false;
};

// The refusal of an immediate purchase of less than the lot's whole custody oil `cDeposito`.
QString messaggioImmediato(double cDeposito);

// The checks before the tank is chosen, in order: kind, quantity above 0 and not above the
// lot's custody oil (all of it in an immediate purchase), oil type, the lot's producer in
// `Produttori`, number and date, price and rate of a self-invoice or invoice (controllaLimiti).
// Empty when all pass, else the first message.
QString Controllo(db::Database &db, const Acquisto &acquisto);
// The price within Limiti::PrezzoMassimoKg and the VAT rate from 0 to 100.
QString controllaLimiti(const Acquisto &acquisto);

struct Esito
{
    bool ok = false;
    QString messaggio; // the refusal, or a notice on a stored purchase (a number moved on)
    Messaggi::Icona icona = Messaggi::Icona::Informazione;
    qint32 numero = 0; // the number stored
    qint64 id = 0;     // the stored document's ID (RicevuteAcquistoOlio or DocAcquisto)
    // Refused for its number (already used, or a typed number leaving a hole that the user did
    // not accept): the series' next number, for the number's box; 0 otherwise.
    qint32 prossimo = 0;
    // Stored: its kind and date, and the lot's columns the store wrote, before and after, for
    // a take-back (AcquistoOlioArchivi::ritiraAcquisto).
    QString tipo;
    QDate data;
    ControlliAcquisto::RigaScritta lotto;
};

// Stores the purchase into tank `idPostura`: the checks of `Controllo`, the season date
// question, the question on an invoice number the producer already used in the numbering year
// (default No), the question on a typed receipt or self-invoice number that leaves numbers of
// its series without a document (Numerazione::confermaNumero, default No); then one
// transaction: the lot read again (custody lowered meanwhile below the
// quantity, or in an immediate purchase no longer the quantity: refused; a tank other than
// posturaLotto's: refused), the document with its
// number registered and its totals, the lot's accounts and purchase references, and the oil-out row
// with the document's kind and ID. Nothing is stored on any refusal; a database error rolls
// everything back and reaches the caller.
Esito salva(db::Database &db, const Acquisto &acquisto, qint64 idPostura,
            const ContestoParametri &parametri, Messaggi &messaggi);

// --- the print ---
struct Produttore
{
    qint64 codice = 0;
    QString cognome, nome, indirizzo, cap, citta, cf, piva, autofattura;
    QDate dataNascita;
    QString ragioneSociale() const { return cognome + QLatin1Char(' ') + nome; }
};
std::optional<Produttore> leggiProduttore(db::Database &db, qint64 codice);

using ControlliAcquisto::Frantoio;

// A stored purchase: a receipt (`tipo` "RICEVUTA") or a self-invoice or invoice.
struct Documento
{
    qint64 id = 0;
    QString tipo;
    qint32 numero = 0;
    QDate data;
    qint64 produttore = 0;
    QString tipoOlio;
    double quantita = 0;
    QVariant acidita, prezzo, iva;
};
std::optional<Documento> leggiDocumento(db::Database &db, const QString &tipo, qint64 id);

// The print record of a stored purchase, row 1 only; `provincia` is the province of
// production shown for the lot.
DocumentoStampa documentoStampa(const Documento &documento, const Produttore &produttore,
                                const Frantoio &frantoio, const QString &provincia);

// Prints stored document `id` of kind `tipo` under its print code; false when it did not go
// out (the user has been told) or the document is gone.
bool stampa(db::Database &db, const QString &tipo, qint64 id, const QString &provincia);

} // namespace AcquistoOlio
