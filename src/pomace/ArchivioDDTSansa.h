#pragma once

#include "foundation/numbering/Progressivi.h"
#include "pomace/DDTSansa.h"

#include <QDate>
#include <QString>
#include <QVariant>
#include <functional>
#include <optional>
#include <vector>

namespace db {
class Database;
}

// The stored pomace transport documents, as their archive window browses and corrects them:
// the two selections (sale and other use, return to the producers), the window's argument, the
// amounts of the verified weight, the check of a correction, the number carried into its series
// and the delete that releases it.
namespace ArchivioDDTSansa {

enum class Selezione {
    Scarico,     // "CS", "CE", "AU"
    Restituzione // "RP"
};

// What the window is opened on: "SCARICO" or "RESTITUZIONE", optionally followed by
// ";NDDT=<number>;DATA=<yyyy-mm-dd>" to stand on that document. An empty or unknown selection
// word reads as "SCARICO".
struct Apertura
{
    Selezione selezione = Selezione::Scarico;
    std::optional<qint32> numero;
    QDate data;
};
Apertura leggiArgomento(const QString &argomento);
QString argomento(Selezione selezione, qint32 numero, const QDate &data);

// Whether reason `causale` belongs to `selezione`.
bool inSelezione(Selezione selezione, const QString &causale);
// The documents of the selection (rowids) by date, then number.
std::vector<qint64> elenco(db::Database &db, Selezione selezione);
// The first document of the selection, by date and number, with `numero` (and `data` when
// valid).
std::optional<qint64> perNumero(db::Database &db, Selezione selezione, qint64 numero,
                                const QDate &data = {});

// The amounts shown for a verified weight and a unit price as typed (each read to 3 decimals,
// no number counting 0), with the pomace VAT rate: the taxable as shown, the VAT of the taxable
// as shown, and their sum. An empty rate leaves the VAT empty.
struct Importi
{
    QString imponibile, iva, totale;
};
Importi importi(const QString &pesoRiscontrato, const QString &prezzo, const QVariant &aliquota);

// A stored document as its archive corrects it (texts as the boxes show them).
struct Correzione
{
    DDTSansa::Documento documento;
    QString bolletta;  // NBolletta
    QString accertata; // QuantitaAccertata
    QString prezzo;    // PrezzoUnitario
};
// The check of a correction: the checks of a new document (the date rule apart), then the
// return ticket number (whole, from 0), the verified weight and the price (from 0); empty
// ones pass. The first failure's message, with the field it is about; empty when it passes.
struct Rifiuto
{
    QString messaggio;
    QString campo; // the field of `DDTScaricoSansa`
};
Rifiuto controlla(const Correzione &c, const QString &campagna);

// What numbers a document: its reason, date and number.
struct Numerazione
{
    QString causale;
    QDate data;
    qint32 numero = 0;
};
// Inside the caller's BEGIN IMMEDIATE transaction: carries a corrected number or date into the
// document's series (Progressivi::correggi). A reason change that moves the document to the
// other series releases the number in the old one and registers it in the new one, refused
// when a document of the new series holds it; the old number freed below the old series'
// highest counts as left without a document. `scrivi` writes the row with the number.
// `vuotoAmmesso`: the numbers the user agreed to leave without a document.
Progressivi::Esito
registraCorrezione(db::Database &db, const Numerazione &prima, const Numerazione &dopo,
                   const std::function<void(qint32)> &scrivi,
                   const std::optional<Progressivi::VuotiSerie> &vuotoAmmesso = std::nullopt);

// Deletes a document and releases its number in its series, in one transaction; the lots a
// return document (RP) returned the pomace of no longer name it and hold their pomace at the
// mill again ("Sansa Ritirata" "NO"), free for another document. False when the row was
// already gone.
bool elimina(db::Database &db, qint64 rowid);

} // namespace ArchivioDDTSansa
