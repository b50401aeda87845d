#pragma once

#include "movements/StampaDDTScarico.h"
#include "printing/DocumentoStampa.h"
#include "tanks/SelettorePostura.h"

#include <QDate>
#include <QString>
#include <QTime>
#include <QtGlobal>
#include <optional>
#include <vector>

class Messaggi;
namespace db {
class Database;
}

// A new oil transport document (`DDT Vendita Olio` with its tank draws in
// `DDTVenditaOlioPosture`) as the entry window prepares it: a draft in memory, checked, then
// stored with its draws in one transaction, and printed from what was stored. Nothing reaches the
// archive before the save, so a draft abandoned in any way leaves nothing behind.
namespace DDTVenditaOlio {

inline const QString Tabella = QStringLiteral("DDT Vendita Olio");
inline constexpr char CodiceStampa[] = "CAT0:DDT_VENDITA_OLIO";

// One draw from a tank, not stored yet.
struct Prelievo
{
    qint32 idPostura = 0;
    QString postura; // the tank's `Descrizione`, for the list
    qint32 quantita = 0;
    qint32 idLottoProposto = 0; // the lot identifier proposed when the draw was added
    QString lotto;              // the code the user confirmed
};

struct Bozza
{
    QString numero; // as typed
    qint32 numeroProposto = 0;
    // The user agreed that the typed number leaves numbers without a document (chiediNumero).
    bool vuotoAmmesso = false;
    QString data; // "dd/mm/yyyy" as typed
    QString causaleScarico;
    QString codiceCliente; // as typed; stored as "-1" when the reason has no addressee
    QString destinazione;
    QString causale;
    QString trasporto;
    QString vettore;
    QString descrizione;  // the oil type's name
    qint32 tipoOlio = -1; // a category id; -1 while none is chosen
    qint32 tipoOlive = 0; // 0 or 1
    QString quantita;     // as typed, decimal comma
    QString aspettoBeni;
    QString colli;
    QString annotazioni;
    std::vector<Prelievo> prelievi;
    // The packaging reasons: the tank receiving the oil and its lot, chosen at the save.
    std::optional<qint32> posturaDestinazione;
    QString lottoConfezionato;
};

// The draft a new document starts from: the proposed number, the working date, customer "1",
// "VENDITA", "DESTINATARIO", "IDEM", "CE", the standard oil category (none when the settings
// propose none) and olive kind A.
Bozza nuova(db::Database &db, const QDate &dataLavoro);

// The kilograms drawn so far.
qint64 totalePrelevato(const Bozza &b);
// The draws not yet stored by tank, for the tank chooser.
PrelieviInSospeso inSospeso(const Bozza &b);
// The kilograms still to draw: the quantity (decimal comma, empty as 0, taken to whole kg half
// to even) less the drawn total.
qint64 daPrelevare(const Bozza &b);
// The lot identifier a new draw from `idPostura` would take, counting the draft's draws.
qint32 proponiIDLotto(db::Database &db, const Bozza &b, qint32 idPostura);

// The tank check of a draw: a tank's oil category must be the document's; a tank without one
// passes. Empty when the tank may be drawn from, else the message.
QString controllaPostura(db::Database &db, const Bozza &b, qint32 idPostura);
// The stock check of a draw of `quantita` kg from `idPostura`: the mill's own oil in the tank
// less the draft's draws not stored yet (ElencoPosture::ControllaScaricoProprio). Empty when it
// fits, else the refusal naming the tank and its stock.
QString controllaPrelievo(db::Database &db, const Bozza &b, qint32 idPostura, qint64 quantita);
// The mill's own oil the tanks of the document's oil category hold, less the draft's draws: what
// the document may still draw. Nothing when no tank holds that category.
std::optional<qint64> giacenzaPosture(db::Database &db, const Bozza &b);
inline const QString CasellaQuantita = QStringLiteral("Q.tà (Kg)");
inline const QString MessaggioTipoPostura = QStringLiteral("Tipo olio postura non valido");
inline const QString MessaggioGiaScaricato = QStringLiteral("Olio già scaricato");
inline const QString MessaggioTipoOlio = QStringLiteral("Scegliere il tipo di olio");

// Quantity in litres to kilograms: litres to 2 decimals times 0,916, whole kg half to even.
qint64 litriInKg(const QString &litri);

// The checks before a save or a print, in order; empty when the draft may be stored, else the
// message for the user. The oil type must be an offered category, the quantity (taken once to
// whole kilograms, half to even, as the document keeps it) above 0 and within Limiti::KgMassimi,
// and the draws within their tanks' own oil (the producers' custody oil in a tank is not sold).
// `clienteMostrato` is whether the reason shows the addressee block.
QString controllo(db::Database &db, const Bozza &b);

struct Esito
{
    bool salvato = false;
    qint32 id = 0;
    qint32 numero = 0;
    // For the user: why nothing was stored, or that the number changed; empty otherwise.
    QString messaggio;
};

// Stores the draft in one BEGIN IMMEDIATE transaction: the document's `ID` one more than the
// highest of `DDT Vendita Olio.ID` and `DDTVenditaOlioPosture.IDDDT`, its number registered in
// its series (a proposed number taken meanwhile moves on, a typed one held is refused), each draw
// with its row `ID` and its lot identifier drawn there; a lot code still equal to its proposal
// takes the code of the identifier drawn; the draws are checked again against their tanks'
// stock, which another workstation may have drawn from meanwhile (above it nothing is stored
// and `messaggio` names the tank). The checks must have passed. A database error throws
// after rolling everything back.
Esito salva(db::Database &db, const Bozza &b);

// Before the store: a number typed (not the one proposed) above the series' next number is
// asked about (Progressivi::chiediVuoto, default No); the user's Yes is kept in the draft.
// False on No: nothing to store.
bool chiediNumero(db::Database &db, Bozza &b, Messaggi &messaggi);

// The print record of the stored document `id`: the mill, the addressee from `Clienti Esterni`,
// the series, the document's fields. False when the document is missing.
bool compila(DocumentoStampa &doc, db::Database &db, qint32 id);

// The same on values already read.
struct Stampato
{
    QString numero, data, codiceCliente, destinazione, causale, trasporto, vettore, colli,
        aspettoBeni, annotazioni, quantita, tipoOlio, tipoOlive;
};
struct Cliente
{
    bool trovato = false;
    QString ragioneSociale, indirizzo, cap, citta, prov, cf, piva;
};
void compila(DocumentoStampa &doc, const StampaDDTScarico::Frantoio &frantoio,
             const QString &serieTesto, const Stampato &d, const Cliente &cliente);

} // namespace DDTVenditaOlio
