#pragma once

#include "foundation/InfoFrantoio.h"
#include "foundation/Messaggi.h"
#include "foundation/numbering/Progressivi.h"
#include "invoicing/CorsaStampa.h"

#include <QDate>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantList>
#include <functional>
#include <optional>

namespace db {
class Database;
}

// The checks every purchase document shares (oil from a producer, olives, oil from a third
// party): the number typed for it, the figures of a row and the question on a supplier's number
// already used in the numbering year. Each purchase keeps its own words: the boxes named in a
// refusal and its own messages are its `Regole`.
namespace ControlliAcquisto {

// A document number as typed: digits only (blanks around allowed), whole, from 1 to
// Progressivi::NumeroMassimo; nothing otherwise.
std::optional<qint32> numeroDocumento(const QString &testo);

// A stored day: a date value or text starting "yyyy-mm-dd"; invalid for Null.
QDate giorno(const QVariant &valore);

// How one purchase checks its figures.
struct Regole
{
    // The refusal of a quantity not above 0.
    QString quantitaNonValida;
    // The cap on kilograms (Limiti::controllaKg): "Un acquisto", "olive", "Quantità". With no
    // `soggetto` there is no cap here (the lot's own oil bounds the quantity).
    QString soggetto, merce, casellaQuantita;
    // The refusal of a price below 0; empty where a price of 0 is refused before.
    QString prezzoNegativo;
    // The boxes named by the caps on price and VAT rate.
    QString casellaPrezzo;
    QString casellaAliquota = QStringLiteral("Aliquota IVA");
};

// Quantity above 0 and within the cap; empty when it may be stored, else the refusal.
QString controllaQuantita(double quantita, const Regole &regole);
// Price not below 0 (when the rules refuse it) and within Limiti::PrezzoMassimoKg.
QString controllaPrezzo(double prezzo, const Regole &regole);
// VAT rate from 0 to 100.
QString controllaAliquota(double aliquota, const Regole &regole);
// The three in order: quantity, price, rate; the first refusal, or empty.
QString controllaValori(double quantita, double prezzo, double aliquota, const Regole &regole);

// A supplier's own invoice number already stored for him in the numbering year of `data`:
// `sqlDate` selects the dates of his documents with that number (bound `valori`). When there is
// one the user is asked whether to go on ("Esiste già il documento N. <numero> di questo <chi>
// nell'anno <anno>: continuare?", default No). True when the store may go on.
bool confermaNumeroLibero(db::Database &db, const QString &sqlDate, const QVariantList &valori,
                          qint32 numero, const QDate &data, const QString &chi, Messaggi &messaggi);

// The numbering of a purchase's documents: receipts ("RICEVUTA") in the receipts family over
// the purchase's receipts table, self-invoices ("AUTOFATTURA") in the self-invoice family over
// its documents table; an invoice ("FATTURA") carries the number its issuer gave it.
struct Numerazione
{
    QString tabellaRicevute;
    QString tabellaDocumenti;

    const Progressivi::TabellaSerie &ricevute() const;
    const Progressivi::TabellaSerie &autofatture() const;
    Progressivi::Serie serieRicevute(db::Database &db) const;
    Progressivi::Serie serieAutofatture(db::Database &db) const;
    // The number proposed for a new document of `tipo`: the next receipt or self-invoice
    // number; nothing for an invoice (the user types it).
    std::optional<qint32> proponi(db::Database &db, const QString &tipo) const;
    // Before the store, outside any transaction: a receipt or self-invoice number the user
    // typed (not the one proposed) that leaves numbers of its series without a document is
    // asked about (CorsaStampa::confermaInizio, default No). On a No `prosegui` is false and
    // `prossimo` holds the series' next number, for the number's box.
    CorsaStampa::Inizio confermaNumero(db::Database &db, const QString &tipo, const QDate &data,
                                       qint32 numero, std::optional<qint32> proposto,
                                       Messaggi &messaggi) const;
    // Stores a new document of `tipo` through `scrivi(numero)` (Progressivi::memorizza, inside
    // the caller's transaction): a receipt or self-invoice in its series, the number checked
    // free again and registered (a proposed one taken meanwhile moves on); an invoice under
    // its own number.
    Progressivi::Esito memorizza(db::Database &db, const QString &tipo, const QDate &data,
                                 qint32 numero, std::optional<qint32> proposto,
                                 const std::function<void(qint32)> &scrivi) const;
    // Inside the caller's BEGIN IMMEDIATE transaction, takes back a document of `tipo` stored
    // and not printed: a receipt or self-invoice through its series (CorsaStampa::ritiraDocumenti:
    // `elimina` deletes it and its number is released, only while nothing of the series stands
    // above it, else it is kept); an invoice, under its issuer's number, is deleted by
    // `elimina`.
    CorsaStampa::Ritiro ritira(db::Database &db, const QString &tipo, const QDate &data,
                               qint32 numero, const std::function<void()> &elimina) const;
};

// Prints a purchase document of `tipo` ("RICEVUTA", "AUTOFATTURA", "FATTURA") of `merce`
// ("olio", "olive") that the window has just stored, as CorsaStampa::stampaDocumento does: the
// print job and the closing words named by the kind ("Autofattura acquisto olive",
// "Autofatture", "archivio delle autofatture di acquisto olive"); `ritira` takes it back when it
// did not print. True when it was taken back: it is no longer in the archive.
bool ritiratoSeNonStampato(const QString &tipo, const QString &merce,
                           const std::function<bool()> &stampa,
                           const std::function<CorsaStampa::Ritiro()> &ritira, Messaggi &messaggi);

// The columns of one row that a purchase's store wrote, as they were before it and as it left
// them, so that taking the purchase back puts the row back as it was.
struct RigaScritta
{
    QString tabella;
    QString chiave; // the key column ("NMovimento", "rowid")
    QVariant valoreChiave;
    QStringList colonne;
    QVariantList prima, dopo;
};
// Reads `colonne` of the row of `tabella` whose `chiave` is `valore` as they are now (`prima`):
// inside the store's transaction, before its writes. The table and column names are the
// program's own.
RigaScritta leggiPrima(db::Database &db, const QString &tabella, const QString &chiave,
                       const QVariant &valore, const QStringList &colonne);
// Reads the same columns once the store has written them (`dopo`).
void leggiDopo(db::Database &db, RigaScritta &riga);
// Puts back the values `prima` when the row still holds exactly what the store left (`dopo`);
// false, with nothing written, when the row is gone or another write changed it since.
bool ripristina(db::Database &db, const RigaScritta &riga);

// A stored number as a purchase's print record holds it: decimal comma, no grouping; empty for
// Null or blank.
QString testoStampa(const QVariant &v);

// The mill's own lines on a purchase document (`InfoFrantoio::leggi`).
using Frantoio = InfoFrantoio::Dati;

} // namespace ControlliAcquisto
