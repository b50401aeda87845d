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
#include <QTime>
#include <optional>
#include <vector>

class ContestoParametri;
namespace db {
class Database;
}

// The documents by which the mill buys bulk oil from its suppliers and loads it into its tanks
// (`DocAcquistoOlioTerzi`, one row a tank load in `DocAcquistoOlioTerzi_Tab`). A document is
// edited in memory, header and rows together, and reaches the archive only through `salva`, in
// one transaction: tanks and stock never count a row of a document that was not saved.
namespace AcquistoOlioTerzi {

inline const QString Tabella = QStringLiteral("DocAcquistoOlioTerzi");
inline const QString TabellaRighe = QStringLiteral("DocAcquistoOlioTerzi_Tab");
inline const QString CodiceStampa = QStringLiteral("CAT0:DOC_ACQUISTO_OLIO_TERZI");

inline const QString Autofattura = QStringLiteral("AUTOFATTURA");
inline const QString Fattura = QStringLiteral("FATTURA");
inline const QString DDT = QStringLiteral("DDT");
// The kinds in the order the window lists them.
QStringList tipi();
// The four load reasons a document may carry.
QStringList causali();

inline constexpr int RigheMassime = 12;

inline const QString MessaggioPrezzo = QStringLiteral("Specificare il prezzo unitario di vendita");
inline const QString MessaggioQuantita = QStringLiteral("Specificare la quantita di vendita");
inline const QString MessaggioPostura =
    QStringLiteral("Indicare una postura esistente: sceglierla con il pulsante Postura.");
inline const QString MessaggioTipoOlio = QStringLiteral("Scegliere il tipo di olio della riga.");
inline const QString MessaggioTipoOlive = QStringLiteral("Scegliere il tipo di olive della riga.");
inline const QString MessaggioTipoPostura =
    QStringLiteral("Attenzione la postura non prevede questa tipologia di olio");
inline const QString MessaggioRighe =
    QStringLiteral("Il documento può contenere al massimo 12 righe");
inline const QString MessaggioVuoto =
    QStringLiteral("Il documento non è valorizzato. E' necessario premere il tasto +");
inline const QString MessaggioNumero = QStringLiteral("Indicare il numero di documento");
inline const QString MessaggioCausale =
    QStringLiteral("Causale specificata non valida, fare clic sul pulsante a fianco per "
                   "selezionare le causali possibili");
inline const QString MessaggioFornitore =
    QStringLiteral("Fornitore non presente in anagrafica: sceglierlo dall'elenco.");

// One tank load.
struct Riga
{
    qint32 idPostura = 0;
    int tipoOlio = 0;  // a category id
    int tipoOlive = 0; // 0 kind A, 1 kind B
    QString descTipoOlio, descTipoOlive, lotto;
    double qta = 0;
    double prezzoU = 0;
    double aliq = 0; // the document's rate when the row was added
    bool operator==(const Riga &) const = default;
};

// A document as the window holds it. `id` 0: not stored yet.
struct Documento
{
    qint64 id = 0;
    QString tipo = Autofattura;
    QString numero;                 // as typed
    std::optional<qint32> proposto; // the self-invoice number proposed when it was started
    QString data;                   // "dd/mm/yyyy"
    QTime ora;                      // when it was stored
    QString causale = QStringLiteral("C0");
    QString fornitore; // the supplier's code as typed
    QString destinazione, annotazioni, acidita;
    QString aliquota; // as typed, decimal comma
    bool ivaInclusa = false;
    std::vector<Riga> righe;
    bool operator==(const Documento &) const = default;
};

// The proposed self-invoice number: the family's when numbering is unified, else this table's.
qint32 proponi(db::Database &db);
// A new document: kind "AUTOFATTURA" with the proposal, the working date, reason "C0", the
// settings' oil VAT rate.
Documento nuovo(db::Database &db, const QDate &dataLavoro, const QString &ivaOlio);

// The stored documents' IDs in browsing order.
std::vector<qint64> elenco(db::Database &db);
std::optional<Documento> leggi(db::Database &db, qint64 id);

// The row about to be added, as typed.
struct NuovaRiga
{
    QString postura;
    std::optional<int> tipoOlio, tipoOlive;
    QString descTipoOlio, descTipoOlive, lotto;
    QString prezzo, quantita;
};
// Checks the row against the document and the tanks and returns it ready to add; the message
// of the first refusal otherwise (price, quantity, row cap, tank, oil and olive type, the
// tank's oil type).
struct EsitoRiga
{
    std::optional<Riga> riga;
    QString messaggio;
};
EsitoRiga preparaRiga(db::Database &db, const Documento &d, const NuovaRiga &r);
// The bounds of a row, part of preparaRiga: a price not negative and within
// Limiti::PrezzoMassimoKg, a quantity within Limiti::KgMassimi. Empty when within them.
QString controllaLimiti(double qta, double prezzo);

// The oil category a tank takes; nothing for a missing tank or one without a type.
std::optional<int> tipoOlioPostura(db::Database &db, qint32 idPostura);
// The proposed price of oil category `tipo` for olive kind `tipoOlive`: the category's purchase
// price (TipiOlio::prezzoAcquisto), what the mill pays for that oil.
std::optional<double> prezzoProposto(db::Database &db, int tipo, int tipoOlive);

// The totals of the document as its print computes them (rows 1 to 12; with VAT included the
// taxable part through the one divisor of the VAT summary).
Stampa::TotaliIVA totali(const Documento &d);

// The checks of a print, in order (number, date in the season, supplier in the registry,
// reason, rate); empty when the document may be printed.
// (A new document of kind "AUTOFATTURA" for a supplier the mill does not self-invoice is
// refused with MessaggioNonAutofattura.)
QString controlloStampa(db::Database &db, const Documento &d, const ContestoParametri &parametri);
// The checks of a save: rows present, a whole number from 1, then those of the print.
QString controlloSalva(db::Database &db, const Documento &d, const ContestoParametri &parametri);

struct Esito
{
    bool salvato = false;
    qint64 id = 0;
    qint32 numero = 0;
    QString messaggio; // why nothing was stored, or that the number moved on
    // Refused for its self-invoice number (already used, or a typed number leaving a hole that
    // the user did not accept): the series' next number, for the number's box; 0 otherwise.
    qint32 prossimo = 0;
};

// The refusal of a change of rows from `prima` to `dopo` that takes from a tank more than it
// now holds (its loads lowered, moved to another tank or removed after the oil was drawn from
// it): ElencoPosture::ControllaCarichiTolti's sentence, naming the first such tank, what it
// holds and the later documents to correct first; empty when every tank keeps its stock at 0
// or above. Reads inside the caller's transaction when there is one.
QString controlloGiacenze(db::Database &db, const std::vector<Riga> &prima,
                          const std::vector<Riga> &dopo);

// Stores the document in one transaction: the checks, the season date question, for a
// supplier's number already stored for him in the numbering year the question (default No),
// and for a new self-invoice (or a document made one) whose typed number leaves numbers of the
// series without a document the question of Numerazione::confermaNumero (default No);
// then the header (its `ID` drawn inside for a new document, the self-invoice number
// registered, corrected or released as the kind and number change), its rows replaced, each
// row `ID` drawn inside, and the totals. The stock of every tank whose load the edit lowers is
// checked inside the transaction (controlloGiacenze), so an edit cannot leave a tank below 0
// even when another workstation drew from it meanwhile. A database error rolls back and
// reaches the caller.
Esito salva(db::Database &db, const Documento &d, const ContestoParametri &parametri,
            Messaggi &messaggi);

// Deletes document `id` and its rows in one transaction, releasing a self-invoice's number.
// Refused (nothing deleted, `messaggio` set) when a tank it loaded no longer holds the oil
// (controlloGiacenze, checked inside the transaction); `eliminato` false with no message when
// the document is no longer there.
struct EsitoEliminazione
{
    bool eliminato = false;
    QString messaggio;
};
EsitoEliminazione elimina(db::Database &db, qint64 id);
// The stock check of a delete, for the window to refuse before it asks; empty when allowed.
QString controlloElimina(db::Database &db, qint64 id);

// The supplier's registry data shown and printed.
struct Fornitore
{
    QString codice, ragioneSociale, indirizzo, cap, citta, prov, cf, piva;
    QString autofattura; // the registry's "Autofattura": "SI" when the mill self-invoices him
};
std::optional<Fornitore> leggiFornitore(db::Database &db, const QString &codice);
// The kind a new document takes when its supplier is chosen: "AUTOFATTURA" for a supplier the
// mill self-invoices ("Autofattura" exactly "SI"), else his own "FATTURA".
QString tipoPerFornitore(const Fornitore &fornitore);
// The refusal of a new self-invoice for a supplier the mill does not self-invoice.
inline const QString MessaggioNonAutofattura =
    QStringLiteral("Il fornitore non è in autofattura (Autofattura: NO): registrare la sua "
                   "fattura (Tipo Doc: FATTURA) o il suo DDT.");
// The supplier search of the code box: a number is the code, other text a surname prefix.
StatementiRicerca ricercaFornitori();

using ControlliAcquisto::Frantoio;

// The print record: a self-invoice from the mill to the supplier, an invoice or transport
// document from the supplier to the mill; rows 1 to 20.
DocumentoStampa documentoStampa(const Documento &d, const Frantoio &frantoio,
                                const Fornitore &fornitore);
// Prints (or previews) stored document `id`: a self-invoice with the self-invoice layout, the
// other kinds with the invoice layout. False when it is missing or did not go out.
bool stampa(db::Database &db, qint64 id, bool anteprima);

// For the document list: its query, the count and totals of every document.
struct TotaliElenco
{
    qint64 documenti = 0;
    double imponibile = 0, iva = 0, totale = 0;
};
QString sqlElenco();
TotaliElenco totaliElenco(db::Database &db);

} // namespace AcquistoOlioTerzi
