#pragma once

#include "foundation/Parametri.h"
#include "movements/StampaDDTScarico.h"
#include "printing/DocumentoStampa.h"
#include "tanks/SelettorePostura.h"
#include "trade/NumerazioneVenditaOlio.h"

#include <QDate>
#include <QString>
#include <QTime>
#include <QtGlobal>
#include <map>
#include <optional>
#include <vector>

class Messaggi;
namespace db {
class Database;
class Transaction;
} // namespace db

// One oil sale document (`FattureVenditaOlio` and its rows in `FattureVenditaOlio_Tab`): an
// invoice, a receipt or a takings document, as the immediate sale entry, the sale archive and
// the deferred invoicing run build, total, store and print it. The header and its rows are
// values; the totals are the VAT summary the print computes, so what is stored is what prints;
// a new document is stored whole in one transaction with its identifier, number and lot
// identifiers drawn there.
namespace DocumentoVenditaOlio {

inline const QString Tabella = QStringLiteral("FattureVenditaOlio");
inline const QString TabellaRighe = QStringLiteral("FattureVenditaOlio_Tab");

// The rows a document holds: the layouts print 12, and a reference to transport documents
// takes the row after the next below the last one.
inline constexpr int MassimoRighe = 12;
inline constexpr int MassimoRigheConRiferimento = 10;
inline const QString MessaggioTroppeRighe =
    QStringLiteral("Il documento può contenere al massimo 12 righe");
inline const QString MessaggioTroppeRigheRiferimento =
    QStringLiteral("Con il riferimento ai DDT il documento può contenere al massimo 10 righe: "
                   "togliere delle righe o il riferimento.");
inline const QString MessaggioEsportato =
    QStringLiteral("Documento già esportato in contabilità: non modificabile.");
inline const QString MessaggioNonStampato =
    QStringLiteral("Documento salvato in archivio ma non stampato: ristamparlo dall'archivio.");
inline const QString MessaggioTipoNonValido =
    QStringLiteral("Tipo documento non valido: scegliere Fattura, Ricevuta o Corrispettivo.");
inline const QString MessaggioPosturaMancante = QStringLiteral("Attenzione! Postura non trovata");

// The unload reasons of a sale document and their captions ("CE" "CESSIONE A TERZI", ...);
// empty for any other code.
QString descrizioneCausale(const QString &codice);
inline const QString MessaggioCausale =
    QStringLiteral("Causale specificata non valida, fare clic sul pulsante a fianco per "
                   "selezionare le causali possibili");

// The print code of a kind.
QString codiceStampa(NumerazioneVenditaOlio::Tipo tipo);

// One row. In a draft `idLotto` is the lot identifier proposed when the row was added (the code
// `lotto` followed it unless the user typed one); once stored it is the row's own.
struct Riga
{
    qint64 id = 0;        // the stored row's `ID`; 0 in a draft
    qint32 idPostura = 0; // the tank drawn from; 0 on rows of deferred invoices
    qint32 idLotto = 0;
    QString lotto;
    double qta = 0;       // kg
    double prezzoU = 0;   // per kg, VAT included or not as the header says
    qint32 tipoOlive = 0; // 0 or 1
    qint32 tipoOlio = 0;  // oil category id
    QString descTipoOlive, descTipoOlio;
    bool immediata = true; // drawn from a tank by the document itself ("SI")
};

struct Testata
{
    qint32 id = 0;
    QString tipoDoc = QStringLiteral("Fattura");
    qint32 numero = 0;
    QDate data;
    QTime ora;
    QString codiceCliente;
    QString causaleScarico = QStringLiteral("CE");
    QString causale, trasporto, vettore, destinazione, annotazioni, rifDDT;
    bool ivaInclusa = false;
    double aliquota = 0;
    bool esportato = false; // `FLAG_EXPORT`
};

struct Documento
{
    Testata testata;
    std::vector<Riga> righe;
};

// The stored totals.
struct Totali
{
    double imponibile = 0, iva = 0, documento = 0;
    double olio = 0; // kg, the rows' quantities
};
// Through the print engine's VAT summary (each row's quantity to 2 decimals x its price, at the
// document's rate), so the taxable amount plus VAT is the total and both are what prints.
Totali calcolaTotali(const std::vector<Riga> &righe, double aliquota, bool ivaInclusa);

// The rows a document may hold with the reference `rifDDT` (12, or 10 with a reference).
int righeAmmesse(const QString &rifDDT);
// Empty when `righe` rows fit with the reference, else the message.
QString controllaNumeroRighe(std::size_t righe, const QString &rifDDT);

// A row as its boxes hold it, before it joins a document.
struct RigaTesto
{
    QString postura, lotto, quantita, prezzo;
    int tipoOlive = -1; // -1: none chosen (counts as 0)
    int tipoOlio = -1;  // -1: none chosen
    QString descTipoOlive, descTipoOlio;
};
struct LetturaRiga
{
    enum class Campo { Nessuno, Prezzo, Quantita, Postura, TipoOlio, Righe };
    std::optional<Riga> riga;
    Campo campo = Campo::Nessuno; // the box to go back to
    QString messaggio;
};
inline const QString MessaggioPrezzo = QStringLiteral("Specificare il prezzo unitario di vendita");
inline const QString MessaggioQuantita = QStringLiteral("Specificare la quantita di vendita");
inline const QString MessaggioPostura = QStringLiteral("Postura non trovata");
inline const QString MessaggioTipoOlio = QStringLiteral("Selezionare il tipo olio");
// The checks of a new row, in order: a price and a quantity that are numbers, the quantity
// taken to whole kilograms (half to even: what the row's tank gives) and above 0, an
// existing tank, an oil type, room in a document holding `righeGia` rows with `rifDDT`. The row
// has no lot yet (the caller proposes one when the box is empty).
LetturaRiga leggiRiga(db::Database &db, const RigaTesto &t, std::size_t righeGia,
                      const QString &rifDDT);

// The captions of the row boxes the refusals name.
inline const QString CasellaQuantita = QStringLiteral("Q.tà (Kg)");
inline const QString CasellaPrezzo = QStringLiteral("Prezzo (Kg)");
// The bounds of a row read by leggiRiga: at most Limiti::KgMassimi kilograms at at most
// Limiti::PrezzoMassimoKg euros per kilogram. No campo and no message when it is within them.
LetturaRiga controllaLimiti(const Riga &r);
// The kilograms the draft's rows not stored yet draw from each tank.
std::map<qint32, double> prelievi(const std::vector<Riga> &righe);
// The stock tank `idPostura` offers a new row: its own stock less the draft's rows not stored
// yet drawn from it (ElencoPosture::GiacenzaDisponibile); nothing for a tank that has no row.
std::optional<qint64> giacenzaPostura(db::Database &db, qint32 idPostura,
                                      const std::vector<Riga> &bozza);
// A new row `r` checked before it joins the draft: its bounds, then its tank's stock less the
// draft's rows `bozza` not stored yet ("La postura 2 (SILOS 2) ha una giacenza di 88 kg...").
LetturaRiga controllaRiga(db::Database &db, const Riga &r, const std::vector<Riga> &bozza);

// The lot identifier a new row from `idPostura` would take in document `idDocumento` (0 for one
// not stored), the draft's rows `inSospeso` counting.
qint32 proponiIDLotto(db::Database &db, qint32 idPostura, qint32 idDocumento,
                      const std::vector<Riga> &inSospeso);

// The draft the entry holds: the header as typed, the rows as values.
struct Bozza
{
    QString tipoDoc = QStringLiteral("Fattura");
    QString numero;
    qint32 numeroProposto = 0;
    // The user agreed that the typed number leaves numbers without a document (chiediNumero).
    bool vuotoAmmesso = false;
    QString data; // "dd/mm/yyyy"
    QTime ora;
    QString codiceCliente;
    QString causaleScarico = QStringLiteral("CE");
    QString causale, trasporto, vettore, destinazione, annotazioni, rifDDT;
    QString aliquota;
    bool ivaInclusa = false;
    std::vector<Riga> righe;
};

// A new document's defaults: an invoice with its proposed number, the working date, customer
// "1", "VENDITA", "DESTINATARIO", "CE", the oil sale VAT rate.
Bozza nuova(db::Database &db, const QDate &dataLavoro,
            const ContestoParametri &parametri = ContestoParametri::corrente());

// The rows not yet stored by tank, for the tank chooser.
PrelieviInSospeso inSospeso(const std::vector<Riga> &righe);

// The totals of a draft whose rate may not be a number yet (as 0).
Totali totaliBozza(const Bozza &b);

// The checks before a save or a print, in order, the first failing one's message; empty when
// the draft may be stored. After the header's checks every row's bounds, and for a new
// document the rows' draws against their tanks' stock. `nuovo`: a new document (its date may not
// precede the last of its series, and the transport needs its reason and carrier); an archive
// correction keeps its place in the series.
QString controllo(db::Database &db, const Bozza &b, bool nuovo = true,
                  const ContestoParametri &parametri = ContestoParametri::corrente());

// The document of a draft that passed the checks.
Documento documento(const Bozza &b);

struct Esito
{
    bool salvato = false;
    qint32 id = 0;
    qint32 numero = 0;
    QString messaggio; // why nothing was stored, or that the number changed; empty otherwise
};

// Stores a new document in one BEGIN IMMEDIATE transaction: its `ID` (nuovoID), its number
// registered in its kind's series (a proposed number taken meanwhile moves on and the user is
// told, a typed one held is refused, a date before the series' last is refused; the rows'
// draws checked again against their tanks' stock, which another workstation may have drawn
// from meanwhile: above it nothing is stored and `messaggio` says which tank), the header
// with its totals and `TotOlio`, and each row through scrivi. The checks must have passed.
// A database error throws after rolling everything back.
Esito salva(db::Database &db, const Bozza &b);

// Before the store: a number typed (not the one proposed) above its kind's series' next number
// is asked about (Progressivi::chiediVuoto, default No); the user's Yes is kept in the draft.
// False on No: nothing to store.
bool chiediNumero(db::Database &db, Bozza &b, Messaggi &messaggi);

// Inside the caller's write transaction: one more than the highest of the headers' `ID`, the
// rows' `IDFattura` and the transport documents' `IDFattura`.
qint32 nuovoID(db::Database &db);

// Inside the caller's write transaction: writes the header as `id` with `numero` and the
// totals of its rows, then the rows, each with its row `ID`, the header's `ID`, number, date
// and rate; a row drawn from a tank gets its lot identifier by the shared rule (a code still
// equal to its proposal follows the identifier drawn; a typed code is kept), a deferred row
// ("NO") no tank and no lot.
void scrivi(db::Transaction &tx, const Documento &d, qint32 id, qint32 numero);

// The stored document `id`; nothing when there is none.
std::optional<Documento> leggi(db::Database &db, qint64 id);

// How the printed rows are described: the entry by the settings' template ("$" the olive kind,
// "%" the oil type) with its lot, or "OLIO " and the type with its lot when the template is
// empty; the archive as "OLIO " and the type. A row stored without the type's name prints its
// category's.
enum class Descrizioni { Entrata, Archivio };

// What the print record reads besides the document.
struct Cliente
{
    bool trovato = false;
    QString ragioneSociale, indirizzo, cap, citta, prov, cf, piva;
};
struct DatiStampa
{
    StampaDDTScarico::Frantoio frantoio;
    Cliente cliente;
    QString serie;   // `Parametri.Serie_FATTUREVENDITAOLIO` as stored
    QString modello; // `Parametri.DescrizioneRigaDoc_VenditaOlio`
    // The tanks the rows name that exist, with their cold-extraction mark.
    std::map<qint32, bool> postureMF;
};
// The print record of a document (pure). `postureMancanti` counts the rows whose tank no
// longer exists (each is told "Attenzione! Postura non trovata" by the caller).
void compila(DocumentoStampa &doc, const Documento &d, const DatiStampa &dati, Descrizioni modo,
             int *postureMancanti = nullptr);
// The same from the stored document `id`; false when it is missing.
bool compila(DocumentoStampa &doc, db::Database &db, qint64 id, Descrizioni modo,
             int *postureMancanti = nullptr);

// Prints (or previews) a filled record by the document's kind with its code and routine:
// the accompanying invoice with the VAT-included mark, the receipt, the takings document.
// False when nothing went out: `motivo` then holds the reason for an unknown kind (a print
// routine that refused has told the user itself).
bool stampa(DocumentoStampa &doc, const Testata &t, bool anteprima, QString *motivo = nullptr);

} // namespace DocumentoVenditaOlio
