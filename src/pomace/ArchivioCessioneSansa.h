#pragma once

#include "foundation/numbering/Progressivi.h"
#include "pomace/CessioneSansa.h"
#include "printing/DocumentoStampa.h"

#include <QDate>
#include <QString>
#include <QStringList>
#include <array>
#include <functional>
#include <optional>
#include <vector>

namespace db {
class Database;
}
class ContestoParametri;

// The stored hand-over documents (`DocCessioneSansa`) as their two archives browse, correct,
// delete, list and reprint them: the self-invoices with their receipt form, and the producers'
// own invoices. Each archive keeps to its own kinds; the totals are the printed figures of the
// document's kind, stored with a correction and never rewritten by showing a document.
namespace ArchivioCessioneSansa {

enum class Archivio { Autofatture, Fatture };

// What tells the two archives apart.
struct Configurazione
{
    QString nome;            // the window's name
    QString titolo;          // caption
    QString parola;          // counter word: "Autofattura " n " di " N
    QString etichettaNumero; // "N° AutoFattura :"
    QString etichettaTotale; // "Tot. Autofattura :"
    QString domandaElimina;
    int tipoLista = 0; // the document list's kind
};
const Configurazione &configurazione(Archivio archivio);

// The kinds an archive holds, as an SQL condition on `TIPODOC` (no values to bind).
QString condizione(Archivio archivio);

// The archive's documents by date, then number (rowids).
std::vector<qint64> elenco(db::Database &db, Archivio archivio);
// The first document of the archive with `numero` (and `data` when valid), in its order.
std::optional<qint64> perNumero(db::Database &db, Archivio archivio, qint64 numero,
                                const QDate &data = {});

// A document as its boxes show it.
struct Testi
{
    CessioneSansa::Tipo tipo = CessioneSansa::Tipo::Nessuno;
    QString numero, data, codice;
    struct Riga
    {
        QString descrizione, quantita, prezzo, aliquota;
    };
    std::array<Riga, 3> righe;
    std::array<QString, 11> descrizioni; // lines 4 to 10 at their index
    std::array<QString, 6> intestazioni; // heading lines 1 to 5 at their index
};

// The document the boxes describe: a row is priced when its quantity reads as a number other
// than 0 (two decimals), else a description line; an empty or unreadable price or rate counts
// 0 or none. Totals are the printed figures of its kind.
CessioneSansa::Documento documento(const Testi &testi, bool prezzoSansaIvaInclusa);

// The check of a correction, first failure first: the number ("N° Autofattura Non Valido!": a
// self-invoice's number a whole number from 1, a producer's invoice's a whole number from 0,
// the receipt form's 0), the date of the season ("Data Non Valida!"), the producer
// ("Codice Non Valido!", then a code naming no producer), quantities, prices and rates numbers
// or empty. The message and the field, empty when it passes.
struct Rifiuto
{
    QString messaggio;
    QString campo;
};
Rifiuto controlla(db::Database &db, Archivio archivio, const Testi &testi, const QString &campagna);

// Carries a correction into the numbering inside the caller's BEGIN IMMEDIATE transaction: a
// self-invoice through its series (a number of another document refused, the old released);
// the other kinds, outside the mill's numbering, are written as they are.
Progressivi::Esito registraCorrezione(db::Database &db, CessioneSansa::Tipo tipo,
                                      const Progressivi::Correzione &correzione,
                                      const std::function<void(qint32)> &scrivi);

// Whether the document was exported to the accounts.
bool esportato(db::Database &db, qint64 rowid);
// Deletes a document, releasing a self-invoice's number, in one transaction; a lot marked with
// its number (a self-invoice issued for the lot) is to pay again, the lots of a batch ("SI",
// which names no document) stay marked. False when it was already gone.
bool elimina(db::Database &db, qint64 rowid);

// The list of the archive's documents with the count and sums of the same documents as footers
// (under columns 0 to 5).
struct Lista
{
    QString sql;
    QStringList piedi;
};
Lista lista(db::Database &db, Archivio archivio);

// The print record of a document: the producer from the registry as it stands, the
// self-invoice series of the season.
DocumentoStampa documentoStampa(db::Database &db, const ContestoParametri &parametri,
                                const CessioneSansa::Documento &documento);

// The range reprint: from the current document (the numbers from it on, in the archive's
// order) up to the first bearing the final number, stopping before a higher one. The count to
// print, or "Numero Autofattura Finale non valido!" for a final number that is no whole number
// or is below the current one's.
struct Intervallo
{
    QString errore;
    int quante = 0;
};
Intervallo intervallo(const std::vector<qint32> &numeriDaCorrente, const QString &finale);

} // namespace ArchivioCessioneSansa
