#pragma once

#include "foundation/Messaggi.h"
#include "foundation/schede/ArchivioSchede.h"
#include "printing/Tabulato.h"
#include "tanks/SelettorePostura.h"

#include <QDate>
#include <QString>
#include <map>
#include <optional>
#include <vector>

class ContestoParametri;
namespace db {
class Database;
}

// The logic of the tank chooser and tank list: the refresh of the cached columns, the footers,
// the checks of OK, the delete guard, the new tank's proposed ID and the printed list.
namespace ElencoPosture {

// The list's statement: every tank in ID order.
QString SqlElenco();
// The same with each tank's `Giacenza` lowered by the caller's draws not yet stored (a Null
// stock counting as 0 for a tank drawn from), and the values to bind to it.
QString SqlElenco(const PrelieviInSospeso &inSospeso, QVariantList &parametri);

// Computes every tank (ContenutoPostura::CalcolaTutte) and writes `CapacitaResidua`,
// `Giacenza` (capacity less residual capacity), `Carico` and `Scarico` in one transaction, only
// on the rows whose stored values differ. Returns the rows written.
int AggiornaPosture(db::Database &db);

// The footers: the sums of capacity, load, unload and stock over every tank, each value taken
// to 2 decimals (Null as 0).
struct TotaliElenco
{
    int righe = 0; // the tanks counted: no footer is written for an empty list
    double Capacita = 0;
    double Carico = 0;
    double Scarico = 0;
    double Giacenza = 0;
};
TotaliElenco CalcolaTotali(db::Database &db);

// The chooser's modes.
enum Modalita : qint32 { Carico = 0, Scarico = 1, Consultazione = 2 };

// A typed quantity in whole kilograms: empty is 0, a number by the Italian rules ("1500,7" and
// "1.500,7" are 1500,7) rounded half to even; nothing for a text that is not a number or does not
// fit in 32 bits.
std::optional<qint32> LeggiQuantita(const QString &testo);

// The cached columns OK reads of the current tank.
struct RigaScelta
{
    qint32 ID = 0;
    QVariant CapacitaResidua;
    QVariant Giacenza;
    QString Descrizione;
    bool conRigheInSospeso = false; // the stock shown is lowered by the caller's draws
};

// OK's checks for the mode (the quantity already read): in load mode a quantity above the
// residual capacity asks the mode's question (Yes/No, "Torchivar"); in unload mode a quantity
// above the stock is refused at once (MessaggioGiacenza, as every document that draws refuses
// it): no question is asked that a refusal would follow. True when the choice may close the
// window.
bool ConfermaScelta(qint32 modalita, qint32 quantita, const RigaScelta &riga, Messaggi &messaggi);

// The stock an unload from tank `id` may take now, as the chooser shows it: the tank's content
// (ContenutoPostura, summed again from every document) less the draws of the caller's document
// not stored yet (`inSospeso`). Throws ErroreContenutoPostura for a tank that has no row.
qint64 GiacenzaDisponibile(db::Database &db, qint32 id, const PrelieviInSospeso &inSospeso = {});

// The refusal of an unload above the stock: "La postura 2 (SILOS 2) ha una giacenza di 88 kg:
// non se ne possono scaricare 150 kg." (`giacenza` what GiacenzaDisponibile gave; "tolte le
// righe non ancora salvate" is said when the document's rows lowered it).
QString MessaggioGiacenza(qint32 id, const QString &descrizione, qint64 giacenza, double kg,
                          bool conRigheInSospeso);

// Empty when `kg` may be unloaded from tank `id` with the document's other draws `inSospeso`
// (those of this draw not included), else the refusal (a tank that has no row, or whose
// content cannot be computed, ErroreContenutoPostura's sentence). Reads inside the caller's
// transaction when there is one, so a store checks what another workstation drew meanwhile.
QString ControllaScarico(db::Database &db, qint32 id, double kg,
                         const PrelieviInSospeso &inSospeso = {});
// The same for every tank of a document's draws at once (kilograms by tank): the first tank
// whose draws exceed its stock.
QString ControllaScarichi(db::Database &db, const std::map<qint32, double> &prelievi);

// What tank `id` holds on each account now, in whole kilograms: its whole content
// (ContenutoPostura) and the producers' custody oil in it (ContenutoPostura::Custodia); the rest
// is the mill's own oil, the only oil a sale or a tank operation may take. Throws
// ErroreContenutoPostura for a tank that has no row.
struct Conti
{
    qint64 contenuto = 0;
    qint64 custodia = 0;
    qint64 proprio() const { return contenuto - custodia; }
};
Conti ContiPostura(db::Database &db, qint32 id);

// The mill's own oil tank `id` offers a draw now: its own oil (ContiPostura) less the draws of
// the caller's document not stored yet (`inSospeso`).
qint64 GiacenzaPropria(db::Database &db, qint32 id, const PrelieviInSospeso &inSospeso = {});

// The refusal of a draw of own oil above it, naming both accounts when the tank holds custody
// oil: "La postura 4 (SILOS 4) contiene 150 kg, di cui 150 kg di olio dei produttori in
// c/deposito: l'olio del frantoio è di 0 kg, non se ne possono scaricare 100 kg." (a tank without
// custody oil is refused as MessaggioGiacenza says).
QString MessaggioGiacenzaPropria(qint32 id, const QString &descrizione, const Conti &conti,
                                 qint64 inSospeso, double kg);

// As ControllaScarico, for a draw of the mill's own oil (a sale, a tank operation): the limit is
// the tank's own oil, the producers' custody oil in it left where it is.
QString ControllaScaricoProprio(db::Database &db, qint32 id, double kg,
                                const PrelieviInSospeso &inSospeso = {});
// The same for every tank of a document's draws at once (kilograms by tank).
QString ControllaScarichiPropri(db::Database &db, const std::map<qint32, double> &prelievi);

// The refusal of a store or a delete that would leave tank `id` below nothing because later
// documents already drew the oil it counts on: "La postura 3 (SILOS 3) contiene 20 kg: questa
// operazione ne toglierebbe 50 kg. L'olio che manca è già stato scaricato da documenti
// successivi: correggere o eliminare prima quei documenti (...), poi ripetere."
QString MessaggioMancanza(qint32 id, const QString &descrizione, qint64 contenuto, double kg);
// The same for a tank holding producers' custody oil, whose own oil the operation would take
// below nothing: "La postura 4 (SILOS 4) contiene 150 kg, di cui 150 kg di olio dei produttori in
// c/deposito: l'olio del frantoio è di 0 kg e questa operazione ne toglierebbe 100 kg. L'olio
// che manca ..." (a tank without custody oil as the one above).
QString MessaggioMancanza(qint32 id, const QString &descrizione, const Conti &conti, double kg);

// Before a store or a delete takes loads away (kilograms by tank, the loads the document gives
// up): empty when each tank keeps its content, and its own oil beside the producers' custody,
// at 0 or above; else the first tank's refusal (MessaggioMancanza). Reads inside the caller's
// transaction when there is one.
QString ControllaCarichiTolti(db::Database &db, const std::map<qint32, double> &tolti);

// The accounts of tanks `ids` (a tank that has no row left out), read before a store writes, so
// that ControllaDopo can compare once the rows are written.
std::map<qint32, Conti> LeggiConti(db::Database &db, const std::vector<qint32> &ids);
// The tanks a stored row names, for LeggiConti: the positive codes among the columns `sql` reads
// of its first row (`parametri` bound), in column order; none when there is no row.
std::vector<qint32> PostureDellaRiga(db::Database &db, const QString &sql,
                                     const QVariantList &parametri);
// After a store's writes, inside its transaction: the refusal when a tank of `prima` now holds
// less than nothing, or less than the producers' custody oil of its lots, and the store made it
// so (a figure it left as it was, or raised, passes); empty otherwise. The caller then rolls
// back. The refusal names the tank, what it held and what the store would have taken.
// `togliCarico`: the store deletes or lowers a load (a lot, a purchase, a transfer, a packaging
// document), and a tank left below nothing, or its own oil below the custody oil, is refused
// with MessaggioMancanza, which sends the office to the later documents that drew the oil;
// otherwise (a draw) with MessaggioGiacenza or MessaggioGiacenzaPropria.
QString ControllaDopo(db::Database &db, const std::map<qint32, Conti> &prima,
                      bool togliCarico = false);

// Every field that names a tank: a tank one of them names may not be deleted, and a new tank
// may not take its number.
const std::vector<Riferimento> &Riferimenti();
// The delete guard's message.
QString MessaggioMovimentiCollegati();

// The references of tank `id` now (for the check before the question).
EsitoEliminazione ControllaRiferimenti(db::Database &db, qint32 id);
// Checks the references again and deletes the tank, in one transaction.
EsitoEliminazione Elimina(db::Database &db, qint32 id);

// A new tank's proposed ID: one more than the highest tank number in `Posture` or in any field
// that names a tank (1 when there is none).
qint32 ProponiNuovoID(db::Database &db);
// The opening-stock date a new tank proposes: the season's "Data Inizio lavorazioni" (Parametri
// `DataInizioMoliture`) when set, so that the tank holds the season's documents from its start;
// else `lavoro`, the working date.
QDate DataEsistenzaProposta(const ContestoParametri &parametri, const QDate &lavoro);
// True when a field of another table names tank `id`.
bool IDNominato(db::Database &db, qint32 id);

// The printed list "ELENCO POSTURE": its statement and its column layout.
QString SqlStampa();
LayoutTabulato LayoutStampa();
inline const QString TitoloStampa = QStringLiteral("ELENCO POSTURE");
inline const QString CodiceStampa = QStringLiteral("CAT1:ELENCO_POSTURE");

} // namespace ElencoPosture
