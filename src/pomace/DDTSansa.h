#pragma once

#include "foundation/numbering/Progressivi.h"
#include "printing/DocumentoStampa.h"

#include <QDate>
#include <QString>
#include <QTime>
#include <optional>
#include <vector>

class ContestoParametri;
class Messaggi;
namespace db {
class Database;
}

// Pomace transport documents (`DDTScaricoSansa`): the four reasons, their addressees and
// numbering series, the check of a new document and its save.
//
// A reason says who receives the pomace and which series numbers the document: "CS" (a pomace
// plant), "CE" and "AU" (outside customers) share the sale series; "RP" (the producer whose
// olives were milled) has the return series. With unified numbering both are the transport
// documents' family.
namespace DDTSansa {

struct Causale
{
    QString codice;            // "CS", "CE", "AU", "RP"
    QString tabella;           // the addressee's registry
    QString impostazioneSerie; // the settings field of the series text printed after the number
    bool restituzione = false; // the return series
};

// The reason of `codice` (compared exactly, capitals); nothing for any other text.
const Causale *causale(const QString &codice);
// The four reasons in the order the windows offer them.
const std::vector<Causale> &causali();

// The series tables: "CS", "CE", "AU" (sale) and "RP" (return) of `DdtScaricoSansa`.
const Progressivi::TabellaSerie &tabellaVendita();
const Progressivi::TabellaSerie &tabellaRestituzione();
// The series a document of reason `codice` is numbered in (unified or own).
Progressivi::Serie serie(db::Database &db, const QString &codice);
// The number proposed for a new document of reason `codice`.
qint32 proponiNumero(db::Database &db, const QString &codice);
// "/" and the series text of the reason's series, empty when the setting is empty.
QString testoSerie(const ContestoParametri &parametri, const QString &codice);

// The addressee of a document, read from its reason's registry.
struct Destinatario
{
    qint64 codice = 0;
    QString ragioneS; // producers: surname, a blank, first name
    QString indirizzo, citta, prov, cap, piva, cf;
    QString destinazione; // the default destination of goods
};
std::optional<Destinatario> destinatario(db::Database &db, const QString &causale, qint64 codice);
// The statements of the addressee search of reason `causale`: a numeric text by code, any other
// text by the start of the name (producers by surname), bound values only.
struct StatementiDestinatario
{
    QString select, perNumero, perTesto, tutti;
};
StatementiDestinatario ricercaDestinatari(const QString &causale);
// The first addressee of the reason's registry in code order (0 when none).
qint64 primoDestinatario(db::Database &db, const QString &causale);

// A new document as typed in its window (texts as they stand in the boxes).
struct Documento
{
    QString numero;
    QString data; // dd/mm/yyyy
    QString ora;  // hh:mm or hh:mm:ss
    QString causale;
    QString codice; // the addressee
    QString destinazione;
    QString descrizione;
    QString um;
    QString quantita;
    QString prezzo;
    QString causaleTrasporto;
    QString trasporto;
    QString vettore;
    QString aspettoBeni;
    QString colli;
    QString annotazioni;
    bool contoTerzi = false;
    // The milled lot whose pomace goes back to its producer right after its milling (0: a
    // return from the stock, which takes the producer's lots with pomace still free).
    qint64 nMovimento = 0;
    // The number came from the proposal (not typed).
    bool numeroProposto = true;
    // The user agreed that the typed number leaves numbers without a document (chiediNumero).
    bool vuotoAmmesso = false;
};

// The pomace a return document gives back to producer `produttore`: his milled lots whose
// pomace is still left at the mill and on no document (CompensoMolitura::sansaLibera), in
// lot-number order, and their pomace summed to hundredths. With `nMovimento` (the lot of a
// milling whose producer takes his pomace back) that lot alone, whatever its "Sansa Ritirata".
struct SansaDaRestituire
{
    std::vector<qint64> lotti;
    double kg = 0;
    QString rifiuto; // why nothing can be returned; empty when `lotti` is not empty
};
SansaDaRestituire sansaDaRestituire(db::Database &db, qint64 produttore, qint64 nMovimento = 0);

// The check of a new document: the first failing test's message, empty when it passes.
// `campagna` is the season text. The quantity must be above 0 and within Limiti::KgMassimi, a
// price typed not negative and within Limiti::PrezzoMassimoKg (the quantity's bound
// read in the document's unit).
QString Controllo(const Documento &d, const QString &campagna);

// The quantity a document of the typed `testo` stores: rounded once, half to even, to
// Limiti::DecimaliSansa; nothing when it is no number or rounds to 0 or less.
std::optional<double> quantitaDocumento(const QString &testo);
inline const QString MessaggioQuantita = QStringLiteral("Quantità da scaricare non valida");

// The time typed in the time box, invalid when it is none.
QTime leggiOra(const QString &testo);

struct Esito
{
    bool salvato = false;
    qint32 numero = 0;
    qint64 rowid = 0;
    // Why nothing was stored, or that the number changed; empty otherwise.
    QString messaggio;
    // Refused for its number: the series' next number, which the window offers in its box.
    qint32 prossimo = 0;
};

// Before the store: a number typed (not the one proposed) above the next number of the
// reason's series is asked about (Progressivi::chiediVuoto, default No); the user's Yes is kept
// in the document. False on No: nothing to store, and the document then holds the series' next
// number as its proposal, for the window's box.
bool chiediNumero(db::Database &db, Documento &d, Messaggi &messaggi);

// Stores a checked document in one BEGIN IMMEDIATE transaction, its quantity as
// quantitaDocumento rounds it (refused, nothing stored, when that is nothing). A return document
// ("RP") takes the pomace sansaDaRestituire gives, read again inside the transaction: refused
// when there is none or the quantity is not that pomace; its lots are marked withdrawn ("Sansa
// Ritirata" "SI") with the document's number in `NDDTRITIROSANSA`, so that no other pomace
// document takes their pomace and the registers count it withdrawn. Then: its number through the
// numbering (a document dated before its series' last in the numbering year is refused, a
// proposed number taken meanwhile moves to the next free one), the row with `NBolletta` 9999,
// `QuantitaAccertata` equal to the quantity and `Fatturato` false. A database error throws
// db::DbError after rolling everything back.
Esito salva(db::Database &db, const Documento &d);

// The print record of a stored document read by rowid, with its addressee from its reason's
// registry and the series text of its reason; nothing when the row is gone.
std::optional<DocumentoStampa> documentoStampa(db::Database &db, const ContestoParametri &parametri,
                                               qint64 rowid);

// The print code of every pomace transport document.
inline const QString CodiceStampa = QStringLiteral("CAT0:DDT_SCARICO_SANSA");

// The return-ticket number (`NBolletta`) a new document is stored with: no ticket recorded yet.
inline constexpr qint32 BollettaDaRegistrare = 9999;

// Description and unit every new document proposes.
inline const QString DescrizioneSansa = QStringLiteral("SANSA");
inline const QString UnitaKg = QStringLiteral("K.G.");

} // namespace DDTSansa
