#pragma once

#include "foundation/db/Database.h"
#include "foundation/numbering/Progressivi.h"
#include "foundation/schede/ArchivioSchede.h"
#include "printing/DocumentoStampa.h"
#include "wastewater/BilancioAcqueReflue.h"

#include <QDate>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>
#include <vector>

class Messaggi;
class Scheda;

// The waste-water discharge documents (`DDTScaricoAcqueReflue`), one row each, of three kinds:
// a spreading from the first-collection tank onto a customer's parcel, a transfer from it into
// the storage tank, a spreading from the storage tank. The first-collection tank and the
// storage tank number their documents apart unless numbering is unified.
namespace DDTAcqueReflue {

inline const QString Tabella = QStringLiteral("DDTScaricoAcqueReflue");
inline const QString FileConfig = QStringLiteral("Config.ini");
inline const QString SezioneConfig = QStringLiteral("VARIE");
inline const QString ChiaveEstremi = QStringLiteral("ESTREMI_COMUNICAZIONE_ACQUE");

// A document as the window shows it: texts as typed, the two yes/no fields and the parcel.
struct DDT
{
    qint64 id = 0; // 0: not stored yet
    QString nddt;
    QString data;                      // "dd/mm/yyyy"
    QString codice;                    // the recipient's customer code
    bool invioVascaStoccaggio = false; // the water goes into the storage tank
    bool scaricoStoccaggio = false;    // the water leaves the storage tank
    qint32 idTerreno = 0;              // the parcel chosen, 0 for none
    QString descrizioneMerci;
    QString um;
    QString quantita; // hectolitres
    QString quantitaApplicata;
    QString dataSpandimento;
    QString destinazioneMerci;
    QString causale;
    QString trasporto; // "MITTENTE", "DESTINATARIO", "VETTORE"
    QString vettore;
    QString mezzoTrasporto;
    QString targa;
    QString estremiComunicazione;
    QString annotazioni;
    // The user agreed that the typed number leaves numbers without a document (chiediNumero).
    bool vuotoAmmesso = false;

    // A transfer into the storage tank touches no land.
    bool trasferimento() const { return invioVascaStoccaggio && !scaricoStoccaggio; }
};

// The series a document of the tank joins: the transport documents' family when numbering is
// unified, otherwise the tank's own (the two tanks told apart by `ScaricoStoccaggio`).
Progressivi::TabellaSerie tabellaVasca(bool scaricoStoccaggio);
Progressivi::Serie serie(db::Database &db, bool scaricoStoccaggio);

// A new document of a tank, as the balance starts it.
struct Proposta
{
    DDT ddt;
    QString residuaHl; // the tank's water in hectolitres, which the quantity is checked against
    QString residuaPrimaRaccolta; // the first-collection tank's figure (m3) the warning quotes
    bool t1Completa = false;
};
// `estremi` is the reference of the last document saved (Config.ini).
Proposta proponi(db::Database &db, bool scaricoStoccaggio, const AcqueReflue::Bilancio &bilancio,
                 const QDate &dataLavoro, const QString &estremi);
// Config.ini's reference of the last document saved.
QString estremiSalvati();

// The checks before a document is printed or stored, in order; empty when it may go on,
// otherwise the message. A new document dated before the latest of its series in the
// numbering year is refused, and so is a spreading with no parcel (MessaggioTerreno).
QString Controllo(db::Database &db, const DDT &d);
inline const QString MessaggioTerreno = QStringLiteral("Scegliere il terreno di spandimento");
// The quantities' own check, part of Controllo and made again by salva before a number is
// taken: the quantity above 0 once rounded to the hundredths of a hectolitre the document
// stores (both quantities are stored so rounded) and the quantity applied to the land not negative,
// both within Limiti::HlMassimi. Empty when they may be stored, else the message.
QString controllaQuantita(const DDT &d);

// What the soil has taken, in cubic metres, leaving out the document `idEscluso` itself:
// spreadings of either tank (transfers never count) on the parcel on the day and in the
// season, and every spreading on it.
struct SommeTerreno
{
    double giorno = 0;
    double stagione = 0;
    double inviato = 0;
};
SommeTerreno sommeTerreno(db::Database &db, qint32 idTerreno, const QDate &data, qint64 idEscluso);

// The parcel as the window shows it.
struct DatiTerreno
{
    qint32 id = 0;
    QString descrizione; // "Comune - Localita"
    QString foglio, particella, subParticella, superficie;
    double capacita = 0; // m3: CapAssorbimento times Superficie, single precision
};
std::optional<DatiTerreno> terreno(db::Database &db, qint32 id);

struct Avviso
{
    QString testo;
    QString titolo;
};
// The warnings on leaving the quantity (they never block): the residual water, then the daily
// and the yearly absorption of the parcel (`superficie` hectares; capacities m3 per hectare).
// A limit warns only when exceeded. A transfer, and a spreading with no parcel chosen yet, draw
// only the residual warning.
std::vector<Avviso> avvisiQuantita(const DDT &d, double residuaHl,
                                   const QString &residuaPrimaRaccolta, const SommeTerreno &somme,
                                   double superficie, double capGiornaliera, double capAnnuale);
// The capacities per hectare of the settings.
struct CapacitaSuolo
{
    double giornaliera = 0;
    double annuale = 0;
};
CapacitaSuolo capacitaSuolo(db::Database &db);

inline const QString DomandaCapacita =
    QStringLiteral("Attenzione! Si sta superando la capacità di assorbimento del terreno scelto. "
                   "Continuare?");
// Whether the store must first ask DomandaCapacita: a spreading on a parcel whose water already
// sent plus this quantity passes its capacity.
bool chiedeCapacita(const DDT &d, double inviato, float capacita);

struct EsitoSalva
{
    bool salvato = false;
    qint64 id = 0;
    qint32 numero = 0;
    QString messaggio;      // a refusal, or what the user must know of a save that went through
    bool avvisoIni = false; // the reference could not be written to Config.ini
    // Refused for its number: the series' next number, which the window offers in its box.
    qint32 prossimo = 0;
};
// Before a new document is stored: a number typed (not `numeroProposto`) above the next number
// of the tank's series is asked about (Progressivi::chiediVuoto, default No); the user's Yes is
// kept in the document. False on No: nothing to store, and the document then holds the series'
// next number, for the window's box and as the new proposal.
bool chiediNumero(db::Database &db, DDT &d, qint32 numeroProposto, Messaggi &messaggi);
// Stores the document in one BEGIN IMMEDIATE transaction (nothing when controllaQuantita
// refuses it, its message in `messaggio`): a new one with its number checked
// again (a proposed number taken meanwhile moves on, a typed one held by another document is
// refused) and its ID drawn inside; a stored one through the correction of its number. The
// storage tank as addressee is stored as customer -1, a transfer without parcel. After the
// commit Config.ini keeps the reference. `numeroProposto` is the number the document was
// proposed with (0 when none). A corrected number that would leave numbers of the series
// without a document is asked about first (Progressivi::correggiChiedendo, default No): a "No"
// stores nothing and leaves `messaggio` empty.
EsitoSalva salva(db::Database &db, const DDT &d, qint32 numeroProposto);

// The row a document is stored as, written into `scheda` (a row of Tabella): the number as
// typed, the storage tank as customer -1, a transfer without parcel. The one rule of salva's
// insert and of a stored document's correction.
void riempiScheda(Scheda &scheda, const DDT &d);
// The correction of a stored document's number or date in its tank's series, inside the
// caller's transaction; `scrivi` writes the row.
Progressivi::Esito correggi(db::Database &db, const DDT &d, const Progressivi::Correzione &c,
                            const std::function<void(qint32)> &scrivi);
// Keeps the reference of the document saved last in Config.ini (also when empty); false when it
// could not be written.
bool scriviEstremi(const QString &estremi);

// The stored document, or nothing when it is no longer there.
std::optional<DDT> leggi(db::Database &db, qint64 id);
// Deletes the document and releases its number, in one transaction; false when it was gone.
bool elimina(db::Database &db, qint64 id);

// --- What the document window lists and shows ---

// A recipient as the window shows it.
struct Destinatario
{
    qint64 codice = 0;
    QString ragioneS, citta, prov, cap, piva, cf;
};
std::optional<Destinatario> cliente(db::Database &db, qint64 codice);
// The customer search of the document: a number looks for that code, other text for names that
// begin with it (bound, "%" and "_" plain), by code.
const StatementiRicerca &ricercaClienti();
// The storage-tank holder of the settings (name, place and VAT number in `citta`, `piva`).
Destinatario titolareStoccaggio(db::Database &db);
// The waste-water parcels of customer `cliente` whose alias begins with `alias` (bound, its
// "%" and "_" plain), by alias and town; an empty `alias` lists every waste-water parcel of
// every customer.
std::vector<DatiTerreno> terreni(db::Database &db, qint64 cliente, const QString &alias);
// The carriers' names, and the vehicles as plate and type.
QStringList vettori(db::Database &db);
std::vector<std::pair<QString, QString>> mezzi(db::Database &db);

// The transport document's print record: the sender by the tank the water leaves, the addressee
// by the storage-tank box, the number with the series.
DocumentoStampa recordDDT(db::Database &db, const DDT &d);

} // namespace DDTAcqueReflue
