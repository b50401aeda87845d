#pragma once

#include "foundation/RicercaArchivi.h"
#include "foundation/numbering/Progressivi.h"
#include "invoicing/FatturaMolitura.h"
#include "printing/DocumentoStampa.h"

#include <QDate>
#include <QString>
#include <QVariantMap>
#include <functional>
#include <optional>
#include <vector>

namespace db {
class Database;
}
class ContestoParametri;

// The stored pomace sale invoices (`FatturaScaricoSansa`) as their archive window browses,
// corrects, deletes, searches, lists and prints them. The totals follow one rule everywhere:
// the figures the invoice prints (its rows 1 to 12 through the print's VAT summary), stored by
// the invoicing run and with each correction, never rewritten by showing an invoice.
namespace ArchivioFattureSansa {

// The invoices by date, then number (rowids).
std::vector<qint64> elenco(db::Database &db);
// The invoices dated from `dal` to `al`, both included, by date, then number.
std::vector<qint64> nelPeriodo(db::Database &db, const QDate &dal, const QDate &al);
// The first invoice with `numero` (and `data` when valid).
std::optional<qint64> perNumero(db::Database &db, qint64 numero, const QDate &data = {});

// One row of an invoice as its boxes show it.
struct Riga
{
    QString descrizione, quantita, prezzo, aliquota;
};
// The name of an invoice row's field: `base` ("Descrizione", "Quantita", "PrezzoU", "IVA")
// for row 1, followed by the row number for rows 2 to 20.
QString campo(const QString &base, int riga);

// The figures an invoice with these rows prints (rows past the 12th print nothing).
FatturaMolitura::Totali totali(const std::vector<Riga> &righe);

// The registry of the addressee of an invoice of reason `causale`: plants for "CS", outside
// customers for every other reason.
QString causaleAnagrafica(const QString &causale);

// The check of a correction: "N° Fattura Non Valido!" (not a whole number from 1), "Data Non
// Valida!" (outside the season's two years), "Causale Scarico Non Valida!" (not CS, CE or AU),
// "Codice Non Valido!" (not a whole number), and a row past the 12 an invoice prints. The first
// failure's message and its field, empty when it passes.
struct Rifiuto
{
    QString messaggio;
    QString campo;
};
Rifiuto controlla(const QString &numero, const QString &data, const QString &causale,
                  const QString &codice, const std::vector<Riga> &righe, const QString &campagna);

// Carries a corrected number or date into the invoice series, inside the caller's BEGIN
// IMMEDIATE transaction (Progressivi::correggi: a number of another invoice is refused).
Progressivi::Esito registraCorrezione(db::Database &db, const Progressivi::Correzione &correzione,
                                      const std::function<void(qint32)> &scrivi);

// Deletes an invoice and releases its number, in one transaction; its documents stay invoiced.
// False when the row was already gone.
bool elimina(db::Database &db, qint64 rowid);

// The search of the advanced dialog, forward from `dopo` and then from the first: number and
// date as given, a customer among the CE and AU invoices, a plant among the CS ones (both: none
// can match). Bound values only.
std::optional<qint64> cerca(db::Database &db, const RicercaArchivi::Criteri &criteri, qint64 dopo);

// The list of the invoices: number, date, addressee (from the registry of each invoice's
// reason), taxable, VAT, total; the count and the sums as footers.
struct Lista
{
    QString sql;
    QStringList piedi; // under columns 0 to 5
};
Lista lista(db::Database &db);

// The print record of a stored invoice: the mill, the addressee from its reason's registry, the
// series, number, date and rows 1 to 12 (a row without quantity as its description alone).
std::optional<DocumentoStampa> documento(db::Database &db, const ContestoParametri &parametri,
                                         qint64 rowid);

} // namespace ArchivioFattureSansa
