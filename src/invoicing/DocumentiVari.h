#pragma once

#include "foundation/numbering/Progressivi.h"
#include "printing/DocumentoStampa.h"

#include <QDate>
#include <QString>
#include <QVariant>
#include <array>
#include <functional>
#include <optional>
#include <vector>

class Messaggi;
namespace db {
class Database;
}

// A miscellaneous document (`DocVarie`): a transport document, an invoice or a self-invoice
// between two parties of the registries, with up to twenty free rows and a note. The windows
// hand their boxes' texts over as they stand; the rules here check, total, number, store and
// print them.
namespace DocumentiVari {

inline constexpr int Righe = 20;

struct Riga
{
    QString quantita, descrizione, prezzoU, iva; // as typed
    bool vuota() const;
};

struct Documento
{
    QString tipo;                   // "FATTURA", "AUTOFATTURA" or "DDT"
    QString numero;                 // the number box's text
    QString data;                   // "dd/mm/yyyy"
    QString mittente, destinatario; // party codes ("P12", "C3")
    std::array<Riga, Righe> righe;
    QString note;
    // The number is the one the window proposed (not typed by the user).
    bool numeroProposto = true;
    // The user agreed that the typed number leaves numbers without a document (chiediNumero).
    bool vuotoAmmesso = false;
};

// The rows a type's print lays out: 12 for invoices and self-invoices, 9 for transport
// documents (0 for an unknown type).
int righeStampabili(const QString &tipo);

struct Totali
{
    double imponibile = 0, iva = 0, documento = 0; // rounded to cents, half to even
};
// The totals shown on screen. Texts that are not numbers count as 0. With `arrotondaAliquota`
// (the new-document window) a rate counts rounded to two decimals, half to even; the archive
// counts it as typed.
Totali totali(const Documento &doc, bool arrotondaAliquota);

// The check before a save or a print: empty text when the document may be stored, otherwise
// the reason (the first failed rule). `campo` receives which box it is about: "tipo", "numero",
// "data", "mittente", "destinatario", "riga<n>" or "" for the document as a whole.
QString controlla(db::Database &db, const Documento &doc, QString *campo = nullptr);

// The numbering series of the document (family, or type and pair of parties by the setting).
std::optional<Progressivi::Serie> serie(db::Database &db, const Documento &doc);

// The values of the row's fields by name, as they are stored (numbers as numbers, empty texts as
// Null): what a save writes.
QVariantMap valori(const Documento &doc, qint32 numero);
Documento daValori(const std::function<QVariant(const QString &campo)> &valore);

// Before the store of a new document: a number typed (not the one proposed) above the next
// number of its series is asked about (Progressivi::chiediVuoto, default No); the user's Yes is
// kept in the document. False on No: nothing to store, and the document then holds the series'
// next number as its proposal, for the window's box.
bool chiediNumero(db::Database &db, Documento &doc, Messaggi &messaggi);

// Stores a new document in one BEGIN IMMEDIATE transaction (the caller's when it holds one):
// the check, then its number registered in its series and the row written. A proposed number
// taken meanwhile moves to the next free one (the document is not printed yet), one standing
// above the series' next number comes down to it, and the Esito says so; `doc.numero` then
// holds the number stored. A typed number held by another document is refused (the Esito's
// `prossimo` names the next free number). Throws db::DbError on a failed write (nothing
// stored). `rowid` receives the stored row's number.
Progressivi::Esito salvaNuovo(db::Database &db, Documento &doc, qint64 *rowid = nullptr);

// Whether a correction moves the document to another series: its type or a party changed.
bool cambiaSerie(const Documento &prima, const Documento &dopo);

// Registers the number of a corrected document inside the caller's BEGIN IMMEDIATE
// transaction through `Progressivi::correggi`: in its own series, or, when the type or a party
// changed, moved from the old series into the new one (the new number must be free there, else
// NumeroOccupato; the old number freed below the old series' highest counts as left without a
// document). `scrivi` writes the row.
// `vuotoAmmesso`: the numbers the user agreed to leave without a document
// (Progressivi::Correzione).
Progressivi::Esito
registraCorrezione(db::Database &db, const Documento &prima, const Documento &dopo,
                   const std::function<void(qint32 numero)> &scrivi,
                   const std::optional<Progressivi::VuotiSerie> &vuotoAmmesso = std::nullopt);

// Releases the number of a deleted document.
void libera(db::Database &db, const Documento &doc);

// The stored documents (row numbers), oldest date first, then by number.
std::vector<qint64> elenco(db::Database &db);
// The stored document `rowid`; nothing when it is gone.
std::optional<Documento> leggi(db::Database &db, qint64 rowid);
// The first stored document (in the archive's order) with number `numero`, whatever its type.
std::optional<qint64> primoConNumero(db::Database &db, qint64 numero);
// The first stored document with that number, date and type (the document list's pick).
std::optional<qint64> trova(db::Database &db, const QVariant &numero, const QVariant &data,
                            const QVariant &tipo);
// Deletes a stored document and releases its number, in one transaction.
void elimina(db::Database &db, qint64 rowid);

// The print document: both parties from their registries, the family's series after "/", the
// number and date, the rows and the note as typed. Nothing when a party names no registry row
// (`motivo` says which).
std::optional<DocumentoStampa> compila(db::Database &db, const Documento &doc,
                                       QString *motivo = nullptr);

// Prints under "CAT0:DOC_VARIE" by the type: the invoice, the transport document, any other
// type the self-invoice. False when the print did not go out (the user has been told).
bool stampa(DocumentoStampa &stampa, const QString &tipo, bool anteprima);

} // namespace DocumentiVari
