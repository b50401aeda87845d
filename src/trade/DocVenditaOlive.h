#pragma once

#include "foundation/db/Database.h"
#include "foundation/numbering/Progressivi.h"
#include "invoicing/CorsaStampa.h"
#include "printing/DocumentoStampa.h"

#include <QDate>
#include <QString>
#include <QVariant>
#include <optional>
#include <utility>
#include <vector>

// The olive sale documents (pomace in a pomace plant): one invoice, one outside customer, one
// line of goods, kept in `DocVenditaOlive`. The window types the document as text; here are its
// checks, its totals (the print engine's VAT figures, so that what is stored is what prints),
// its number in the invoices' series, the one-transaction store and delete, and the print
// record made from the stored row.
namespace DocVenditaOlive {

inline const QString Tabella = QStringLiteral("DocVenditaOlive");
inline constexpr char CodiceStampa[] = "CAT0:DOCUMENTO_VENDITA_OLIVE";

// The document as the boxes hold it.
struct Documento
{
    QString numero, data, ora, codiceCliente, destinazione, descrizione, quantita, prezzo, aliquota,
        note, colli, aspettoBeni, trasporto, vettore;
};

// The three totals as stored and printed (two decimals each, documento = imponibile + iva).
struct Totali
{
    double imponibile = 0;
    double iva = 0;
    double documento = 0;
};

// The series the documents are numbered in: the invoices' family with single numbering, the
// table's own otherwise.
Progressivi::Serie serie(db::Database &db);
// The number proposed for a new document.
qint32 prossimoNumero(db::Database &db);

// The quantity in whole kilograms read with the decimal comma ("1.500" is 1500); nothing when
// it is no whole number above 0.
std::optional<qint64> quantita(const QString &testo);
// A price or a rate rounded to two decimals; an empty box is 0; nothing when it is no number.
std::optional<double> importo(const QString &testo);

// The totals of the one row (quantity x price at the rate, prices net of VAT); zero totals for
// values that cannot be read.
Totali totali(const Documento &d);

// The checks in order; empty when the document may be stored, else the message. A new
// document may not be dated before the last of its series in its numbering year.
QString controllo(db::Database &db, const Documento &d, bool nuovo);

// The fields a save writes, every column but `Id`, with their values from `d` (the number as
// `numero`), the totals computed and `TipoDoc` "Fattura".
std::vector<std::pair<QString, QVariant>> valori(const Documento &d, qint32 numero);

struct Esito
{
    bool salvato = false;
    qint32 id = 0;
    qint32 numero = 0;
    // Why nothing was stored, or that the number moved on; empty otherwise.
    QString messaggio;
    // Refused for its number (already used): the series' next number, for the number's box.
    qint32 prossimo = 0;
};

// Before the store of a new document, outside any transaction: a number the user typed (not
// `numeroProposto`) that leaves numbers of the series without a document is asked about
// (CorsaStampa::confermaInizio, default No; on a No `prossimo` holds the series' next number).
CorsaStampa::Inizio chiediNumero(db::Database &db, const Documento &d, qint32 numeroProposto,
                                 Messaggi &messaggi);

// Stores a new document in one transaction: its `Id` one more than the highest, its number
// registered in the series (a proposed number taken meanwhile moves to the next free one, a
// typed one held is refused). The checks must have passed. A database error throws after
// rolling back.
Esito salva(db::Database &db, const Documento &d, qint32 numeroProposto);

// Deletes document `id` and releases its number in one transaction; false when it is gone.
bool elimina(db::Database &db, qint32 id);

// The print record of stored document `id`; false when it is gone.
bool compila(DocumentoStampa &doc, db::Database &db, qint32 id);

// Documents in stored order: the count, the position (from 1) of `id`, and the neighbours.
qint64 conta(db::Database &db);
qint64 posizione(db::Database &db, qint32 id);
std::optional<qint32> ultimo(db::Database &db);
std::optional<qint32> primo(db::Database &db);
std::optional<qint32> precedente(db::Database &db, qint32 id);
std::optional<qint32> successivo(db::Database &db, qint32 id);

// An outside customer as the window shows it; nothing when no customer has `codice`.
struct Cliente
{
    QString ragioneS, citta, cap, prov, cf, piva, destinazione;
};
std::optional<Cliente> cliente(db::Database &db, qint64 codice);

} // namespace DocVenditaOlive
