#pragma once

#include "foundation/db/Database.h"

#include <QDate>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <cstddef>
#include <functional>
#include <optional>
#include <utility>
#include <vector>

class Messaggi;

// Document numbering. The mill numbers its documents by family (self-invoices, transport
// documents, invoices, receipts). With `Parametri.NumeratoreUnico` a family is one sequence over
// all the tables that hold its documents, counted from 1 January of the numbering year (the first
// or second year of the season, by `Parametri.TipoNumeratore`); otherwise each window numbers its
// own table (and kind).
//
// The number is only proposed when a document is prepared (`proponi`). The save goes through
// `memorizza` (one document) or `memorizzaLotto` (several of one series), which inside one
// BEGIN IMMEDIATE transaction (the caller's, or one of their own) check the date and the number
// again, record the number in `NumeriDocumento`, whose primary key per series, numbering year and
// number makes two workstations storing the same number impossible, and let the caller write
// the document.
//
// Numbers of documents that the season close removes stay taken: `chiudiNumeriCampagna` keeps
// them in `NumeriDocumentoChiusi`, which every proposal and check reads like the tables.
namespace Progressivi {

// The highest number a document can hold (numbers are 32-bit whole numbers from 1 on).
inline constexpr qint64 NumeroMassimo = 2147483647;

// Empty when the `quanti` numbers from `primo` on (as typed: any value, a whole number is
// expected) all lie from 1 to NumeroMassimo; otherwise the message for the user, which names
// the limit. Every run checks its whole range with it before anything prints.
QString controllaIntervallo(double primo, qint64 quanti = 1);

// `Ricevuta` holds the receipts the mill issues for what it sells or charges (fiscal receipts,
// oil-sale receipts), `RicevutaAcquisto` the receipts of what it buys (oil, olives, the pomace
// and oil of occasional producers): a purchase never takes a number of the sale receipts'
// sequence, which the law reads without gaps.
enum class Famiglia { Autofattura, DDT, Fattura, Ricevuta, RicevutaAcquisto };

// One table that holds documents of a series: number field, date field, the name of its
// documents for messages, and, when one table holds documents of several series, the field
// that tells them apart with the values that belong to this series. Names come from the
// program's own lists only.
struct TabellaSerie
{
    QString tabella;
    QString campoNumero;
    QString campoData;
    QString descrizione; // e.g. "Fatture di molitura"
    // Empty: every row of the table belongs to the series. Otherwise only the rows whose
    // `campoTipo` is one of `tipi` (without regard to case; "" stands for an empty field).
    QString campoTipo;
    QStringList tipi;
    // Further fields the rows of the series must hold with exactly these values (text without
    // regard to case), e.g. the two parties of a miscellaneous document.
    std::vector<std::pair<QString, QVariant>> valoriFissi;
    // The kind field is a yes/no field: `tipi` hold "0" (no, or no value) and "1" (yes), and
    // the field is read as that value, never compared as text.
    bool tipoSiNo = false;
};

// A numbering series: the tables whose documents share one sequence, and the key under which
// its numbers are registered.
struct Serie
{
    QString chiave;
    std::vector<TabellaSerie> tabelle;
    // Counted over all dates instead of per numbering year: its numbers are registered under
    // year 0 and a number is taken whatever the date of the document holding it.
    bool tutteLeDate = false;
};

// The tables of a family, in the order they are scanned. A table whose rows are of several
// kinds appears in the family of each kind with that kind only: a row counts in one family.
const std::vector<TabellaSerie> &tabelleFamiglia(Famiglia famiglia);
// The entry of `tabella` (name without regard to case) in the family; throws
// std::invalid_argument when the family has no such table.
const TabellaSerie &tabellaFamiglia(Famiglia famiglia, const QString &tabella);
// The oil-sale takings documents ("Corrispettivo" rows of `FattureVenditaOlio`): always their
// own series, whatever the unified numbering says.
const TabellaSerie &tabellaCorrispettivi();
Serie serieFamiglia(Famiglia famiglia);
// The own series of one table (and kind), used when numbering is not unified.
Serie serieTabella(const TabellaSerie &tabella);
// The series of the rows of `tabella` (and kind) whose fields hold `valori`, counted over all
// dates (miscellaneous documents numbered per kind and pair of parties). Numbers kept from
// closed seasons do not count in it: they do not record those fields.
Serie serieValoriFissi(const TabellaSerie &tabella,
                       const std::vector<std::pair<QString, QVariant>> &valori);
// The series a document of `tabella` belongs to: its family's when unified numbering is on,
// otherwise its own table's.
Serie serieDocumento(db::Database &db, Famiglia famiglia, const TabellaSerie &tabella);
Serie serieDocumento(db::Database &db, Famiglia famiglia, const QString &tabella);

// `Parametri.NumeratoreUnico` of the archive's first `Parametri` row.
bool IsNumeratoreUnico(db::Database &db);
// `Parametri.NumeratoreSeparatoDocVarie`: miscellaneous documents counted per type and pair of
// parties (on, or no value), otherwise with the transport documents, invoices or self-invoices.
bool IsNumeratoreSeparatoDocVarie(db::Database &db);
// The series of the miscellaneous documents of `famiglia` when they are not numbered apart.
// Transport documents share the oil withdrawal documents' series, whichever numbering the
// season uses: the family's with unified numbering, otherwise the withdrawal documents' own,
// which then counts them too (`serieDocumento`), so that the two windows never issue one
// number twice. Invoices and self-invoices take their family's counter.
Serie serieDocVarie(db::Database &db, Famiglia famiglia);

// "01/01/" followed by the numbering year, and that day. The numbering year is a year of
// `Parametri.CampagnaOlearia` (Campagna::anni): a missing settings row or a season that is no
// valid one throws AzioneRifiutata with Campagna::messaggioNonValida().
QString DataInizioNumerazione(db::Database &db);
QDate inizioNumerazione(db::Database &db);

// One more than the highest number of the series on documents dated on or after `dal`, the
// numbers kept from closed seasons included; 1 when there is none. Throws AzioneRifiutata when
// that number would pass NumeroMassimo (a proposal is never a number a document cannot hold).
qint32 prossimoNumero(db::Database &db, const Serie &serie, const QDate &dal);
// The next number of a family from the start of the numbering year.
qint32 ProgressivoAutofattura(db::Database &db);
qint32 ProgressivoDDT(db::Database &db);
qint32 ProgressivoFattura(db::Database &db);
qint32 ProgressivoRicevuta(db::Database &db);
qint32 ProgressivoRicevutaAcquisto(db::Database &db);
// The proposal for a new document of `tabella`: the family's next number when unified, otherwise
// the highest of its own table (and kind) from the start of the numbering year plus one.
qint32 proponi(db::Database &db, Famiglia famiglia, const TabellaSerie &tabella);
// The proposal for a new document of `serie`: its next number from the start of the numbering
// year, or over all dates for a series counted so (which reads no season).
qint32 proponi(db::Database &db, const Serie &serie);

// One more than the highest `CodiceSoggettoSIAN` of producers, outside customers, suppliers and
// pomace plants.
qint32 ProgressivoCodiceSian(db::Database &db);

// The numbering year a document dated `data` belongs to: the season's numbering year from its
// start on, the document's own calendar year before it.
int annoNumerazione(const QDate &inizio, const QDate &data);

// A stored document that holds a number.
struct DocumentoNumerato
{
    QString tabella;
    QString descrizione;
    qint32 numero = 0;
    QDate data;
    bool chiuso = false; // a document of a closed season, kept only as its number
};

// Which document of the series holds `numero` in the numbering year of `data` (a window may
// ask it when the user types a number; the save checks again).
std::optional<DocumentoNumerato> documentoConNumero(db::Database &db, const Serie &serie,
                                                    const QDate &data, qint32 numero);
// The date of the latest document of the series in the numbering year of `data`; invalid when
// there is none. A new document may not be dated before it.
QDate dataUltimoDocumento(db::Database &db, const Serie &serie, const QDate &data);
// The latest document of the series in the numbering year of `data` (the highest number on
// its date); nothing when there is none. For messages that name it.
std::optional<DocumentoNumerato> ultimoDocumento(db::Database &db, const Serie &serie,
                                                 const QDate &data);
// "La data del documento non può essere anteriore al <dd/MM/yyyy>, data dell'ultimo ...".
QString messaggioDataAnteriore(const QDate &ultima);

// A document to store: its date, its number and where the number came from.
struct Documento
{
    QDate data;
    qint32 numero = 0;
    // True when the number is the one `proponi` gave (it was free then); false when the user
    // typed it.
    bool proposto = true;
    // Already printed with `numero`: it can only be stored with that number.
    bool stampato = false;
    // The user was told that the number leaves the numbers between the series' next one and
    // it without a document, and agreed (`chiediVuoto`): a proposed number (a run's first, typed
    // and agreed to) stays above the next number. Without it a proposed number standing above
    // the series' next number (the documents before it were taken back or deleted meanwhile)
    // moves down to the next number.
    bool vuotoAmmesso = false;
};

// Numbers of a series left without a document, as runs from the lowest up: {{22, 29}} is
// 22–29, {{5, 5}, {11, 19}} is 5 and 11–19.
using NumeriVuoti = std::vector<std::pair<qint32, qint32>>;
// "il numero 5 resta senza documento", "i numeri 22–29 restano senza documento", "i numeri 5,
// 11–19 restano senza documento".
QString testoNumeriVuoti(const NumeriVuoti &vuoti);

// The numbers a correction leaves without a document: in the series the document is numbered in
// afterwards and, when the correction moves it to another series (its kind changed), in the
// series it leaves. Made from the numbers of the document's own series alone where it stays.
struct VuotiSerie
{
    VuotiSerie(NumeriVuoti v = {}, NumeriVuoti p = {})
        : vuoti(std::move(v))
        , seriePrecedente(std::move(p))
    {}
    bool empty() const { return vuoti.empty() && seriePrecedente.empty(); }
    bool operator==(const VuotiSerie &) const = default;

    NumeriVuoti vuoti;
    NumeriVuoti seriePrecedente;
};

// The result of storing one document.
struct Esito
{
    enum class Stato {
        Memorizzato,    // stored, with `numero`
        NumeroOccupato, // not stored: `numeroInConflitto` is held by `occupante`
        DataAnteriore,  // not stored: dated before `dataUltimoDocumento`
        Escluso,        // not stored: the caller's check refused it, `motivo` says why
        // Not stored: the correction of `numeroPrecedente` into `numeroRichiesto` would leave
        // `vuoti` without a document, and the user had not agreed to them (`vuotoCambiato`: he
        // agreed to others, read before another workstation stored; `rinuncia`: he answered No).
        Vuoto
    };
    Stato stato = Stato::NumeroOccupato;
    qint32 numero = 0;            // the number the document was stored with
    qint32 numeroRichiesto = 0;   // the number the document came with
    qint32 numeroInConflitto = 0; // the number asked for when it was found taken, or 0
    // A proposed number taken meanwhile by another workstation (or another window): never set
    // for a number the user typed, nor for one held by a closed season's document.
    bool altraPostazione = false;
    std::optional<DocumentoNumerato> occupante; // the document holding `numeroInConflitto`
    QDate dataUltimoDocumento;                  // DataAnteriore: the date not to precede
    QString motivo;                             // Escluso: the caller's reason
    bool stampato = false;
    // A proposed number that stood above the series' next number when it was stored (the
    // documents before it were taken back meanwhile): stored with the next number instead.
    bool abbassato = false;
    // The series' next number (its highest in the numbering year plus one) when the document
    // was refused for its number (NumeroOccupato), or moved down to it: what a window offers in
    // the number's box.
    qint32 prossimo = 0;
    // Vuoto: the number the corrected document held (0 when it comes from another series), the
    // date it moves to, the numbers the correction would leave without a document in the series
    // it is numbered in and, when it moves to another series (`cambioSerie`), in the one it
    // leaves.
    qint32 numeroPrecedente = 0;
    QDate data;
    NumeriVuoti vuoti;
    NumeriVuoti vuotiSeriePrecedente;
    bool cambioSerie = false;
    bool vuotoCambiato = false;
    bool rinuncia = false;

    bool memorizzato() const { return stato == Stato::Memorizzato; }
    // Vuoto: the numbers left without a document, as the user agrees to them.
    VuotiSerie vuotiDaAmmettere() const { return {vuoti, vuotiSeriePrecedente}; }
    // The message for the user when the number changed or the document was not stored; empty
    // when it was stored with the number asked for.
    QString messaggio() const;
};

// The series' next number in the numbering year of `data`: its highest number there plus one
// (at least 1), the number that continues it without a hole. Throws AzioneRifiutata when it
// would pass NumeroMassimo.
qint32 prossimoNellAnno(db::Database &db, const Serie &serie, const QDate &data);

// The question put to the user who typed `numero` when the series' next number is `prossimo`
// (below it): "Il prossimo numero è 13: iniziando da 20 i numeri 13–19 restano senza documento.
// Continuare?".
QString domandaVuoto(qint32 prossimo, qint32 numero);

// How a typed number stands against the series' next number.
enum class Vuoto {
    Nessuno,  // the number leaves no number without a document
    Ammesso,  // it does, and the user agreed (a run stores its first document with
              // Documento::vuotoAmmesso)
    Rifiutato // it does, and the user answered No (the default): nothing to store
};
// For a number the user typed (or the first number of a run he typed): when it stands above the
// series' next number in the numbering year of `data`, asks `domandaVuoto` (default No), before
// the store and outside any write transaction. Every window and run that takes a typed number
// asks it: the store keeps a typed number as it is.
Vuoto chiediVuoto(db::Database &db, const Serie &serie, const QDate &data, qint32 numero,
                  Messaggi &messaggi);

// The question put to the user whose correction (Esito::Stato::Vuoto) would leave numbers
// without a document: "Correggendo il numero 22 in 30 i numeri 22–29 restano senza documento.
// Continuare?". A correction that moves the document to another series names the series of
// each group of numbers: "Correggendo il numero 5 in 3 i numeri 5 della serie di prima, 2 della
// nuova serie restano senza documento. Continuare?"; with the number unchanged, "Correggendo la
// serie del numero 5 il numero 5 della serie di prima resta senza documento. Continuare?".
QString domandaVuoto(const Esito &correzione);
// For a correction refused as `Vuoto` (not `vuotoCambiato`): asks its domandaVuoto, default No,
// as chiediVuoto asks for a typed number.
Vuoto chiediVuoto(const Esito &correzione, Messaggi &messaggi);

// Stores one document of `serie`: refuses a date before the series' latest document in its
// numbering year, checks that no document (stored or closed) of the series holds the number in
// that year, registers it, and calls `scrivi(numero)`, which must write the document's row with
// that number and date (checked afterwards; a row not found throws and undoes the save).
// When the number is taken: a proposed number of a document not yet printed moves to the next
// free one; a printed document, or a number the user typed, is not stored. When the number
// stands above the series' next number (its highest in the numbering year plus one): a proposed
// number of a document not yet printed moves down to the next number (`abbassato`), so that the
// numbers a take-back released meanwhile on another workstation are issued again and the series
// keeps no hole (unless `vuotoAmmesso`); a number the user typed is stored as typed (the
// window asked chiediVuoto first). A number outside 1
// to NumeroMassimo, or a move that would pass it, is not stored either (`Escluso`, with the
// message in `motivo`).
//
// Transaction: when `db` already holds a transaction, everything happens inside it (it should
// be a BEGIN IMMEDIATE one, so that no other workstation stores between the check and the
// caller's commit), with no begin or commit here; an exception from `scrivi` or from the
// archive reaches the caller, whose rollback undoes the registration too. Otherwise one
// BEGIN IMMEDIATE transaction of its own is committed on success and rolled back on exception.
Esito memorizza(db::Database &db, const Serie &serie, const Documento &documento,
                const std::function<void(qint32 numero)> &scrivi);

// Stores several documents of one series in one transaction (the caller's or its own, as for
// `memorizza`), in the order given, each with the rules of `memorizza`; `scrivi(indice, numero)`
// writes document `indice`. A document refused (date or number) is skipped and the others go
// on; the result holds one Esito per document, in order. An exception from `scrivi` undoes the
// whole batch (its own transaction) or reaches the caller (the caller's).
std::vector<Esito>
memorizzaLotto(db::Database &db, const Serie &serie, const std::vector<Documento> &documenti,
               const std::function<void(std::size_t indice, qint32 numero)> &scrivi);

// Stores several documents of one series in one transaction, with a check of the caller's made
// inside it before each document's number: `ammesso(indice)` returns an empty text to go on, or
// the reason why document `indice` must not be stored (its Esito is then `Escluso`, with that
// reason in `motivo`, and nothing of it is registered or written). Used to hold back a
// printed document whose subject changed meanwhile on another workstation.
std::vector<Esito>
memorizzaLotto(db::Database &db, const Serie &serie, const std::vector<Documento> &documenti,
               const std::function<QString(std::size_t indice)> &ammesso,
               const std::function<void(std::size_t indice, qint32 numero)> &scrivi);

// The numbers of the documents of a run that were not stored, each with its message, one a
// line ("" when every document was stored): for the report after a run.
QString rapportoNonMemorizzati(const std::vector<Esito> &esiti);

// What the user is told before a run prints when some of its numbers were not stored as
// proposed: taken meanwhile by another workstation (the run moved on past them), or released
// meanwhile by another workstation's take-back (the run moved down to them, so that the series
// keeps no hole), with the numbers the run's documents now hold ("le fatture sono numerate
// 1-32"). `documenti` names them in the plural ("fatture", "ricevute"). "" when every document
// stored kept its number.
QString avvisoNumeriSpostati(const std::vector<Esito> &esiti, const QString &documenti);

// A stored document whose number or date the user corrects.
struct Correzione
{
    QDate dataPrecedente;
    qint32 numeroPrecedente = 0;
    QDate data;
    qint32 numero = 0;
    // The numbers the user agreed to leave without a document (chiediVuoto on the Esito of a
    // first try), when any.
    std::optional<VuotiSerie> vuotoAmmesso;
    // The series the document leaves, when the correction moves it to another one (its kind or
    // its parties changed): the series `correggi` is given is then the one it enters. Nothing,
    // or the same series, for a document that stays in its series.
    std::optional<Serie> seriePrecedente;
};

// Corrects a stored document's number or date inside the transaction the caller holds (a
// BEGIN IMMEDIATE one: throws std::logic_error without one). When the number or its numbering
// year changes, the new number must be free in the series (else `NumeroOccupato`, nothing
// changed), and the numbers the correction would leave without a document (the old number
// freed below the series' highest, the numbers between the series' highest and a new number
// past it; a hole the series had already is not counted) must be those the user agreed to in
// `vuotoAmmesso` (else `Vuoto`, nothing changed); the old registration is released and the new
// one made; then `scrivi(numero)` writes the document, which must then hold the number
// (checked; throws otherwise). A number outside 1 to NumeroMassimo is refused (`Escluso`,
// nothing changed). A date correction alone keeps the number. The date rule of new documents
// does not apply: the document already has its place in the series.
// A document that moves from `correzione.seriePrecedente` into `serie` is corrected the same
// way, whatever its number: the number must be free in `serie`; its old number, freed in the
// series it leaves, counts as left without a document unless it was that series' highest (the
// series then ends one number earlier); both series' holes must be the ones agreed to; the
// old registration is released there and the new one made here.
Esito correggi(db::Database &db, const Serie &serie, const Correzione &correzione,
               const std::function<void(qint32 numero)> &scrivi);

// The numbers the correction would leave without a document, as `correggi` reads them (inside
// its transaction; outside one, as they stand now).
VuotiSerie vuotiCorrezione(db::Database &db, const Serie &serie, const Correzione &correzione);

// A correction asked about: `tenta(ammesso)` runs it in a transaction of its own with the
// numbers the user agreed to leave without a document (none at first) and returns its Esito,
// or nothing when the try stopped before the numbering (the caller's own refusal, or a document
// with no number to correct: the caller's result stands, nothing is asked). When the Esito is a
// hole not agreed to (`Vuoto`), asks chiediVuoto (default No), outside any transaction, and on
// Yes runs `tenta` once more with that hole agreed: a hole that changed meanwhile comes back
// refused (`vuotoCambiato`, its message says to retry). On No the Esito comes back with
// `rinuncia` and no message: nothing was stored. Returns the last try's answer.
std::optional<Esito> correggiChiedendo(
    Messaggi &messaggi,
    const std::function<std::optional<Esito>(const std::optional<VuotiSerie> &)> &tenta);

// Releases a number of the series when its document is deleted, so that it can be issued again.
// Works inside the caller's transaction when there is one.
void libera(db::Database &db, const Serie &serie, const QDate &data, qint32 numero);

// For the season close, before its statements remove the season's documents and before the
// season moves on (`Parametri.CampagnaOlearia` still names the season being closed), inside the
// close's transaction when it has one: keeps in `NumeriDocumentoChiusi` the table, kind, number
// and date of every document of every numbered table dated from 1 January of the season's
// second year on (the calendar years a later season can number in), and forgets those kept from
// earlier closes dated before that day. The proposals and the free checks then read them as
// documents of their tables, so a new season never reissues a number already used in the
// closed season's numbering year. Running it twice keeps nothing twice. Returns how many
// numbers it kept.
int chiudiNumeriCampagna(db::Database &db);

} // namespace Progressivi
