#pragma once

#include "foundation/numbering/Progressivi.h"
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

// The stored producers' receipts (`RicevuteProduttori`) as their archive browses, corrects,
// deletes, lists and reprints them. A receipt is linked to exactly the lots it paid
// (`Movimenti.IDRICEVUTAPRODUTTORE`); deleting it frees them and releases its number.
namespace ArchivioRicevuteProduttori {

// The receipts by date, then number (`ID`s).
std::vector<qint64> elenco(db::Database &db);
// The first receipt with `numero`, in the archive's order.
std::optional<qint64> perNumero(db::Database &db, qint64 numero);

// One of the four rows as its boxes show it.
struct Riga
{
    QString quantita, descrizione, prezzo, aliquota;
};

// The totals shown: each quantity at two decimals times its unrounded price, the VAT of each
// row at its unrounded rate, the document total rounded once from the unrounded sum (so it may
// differ by a cent from the two rounded figures above it). Display only.
struct Totali
{
    double imponibile = 0, iva = 0, totale = 0;
};
Totali totali(const std::array<Riga, 4> &righe);

// The check of a correction, first failure first: the number a whole number from 1, the date
// of the season, quantities whole numbers from 0, prices and rates numbers or empty. The
// message and the field, empty when it passes.
struct Rifiuto
{
    QString messaggio;
    QString campo;
};
Rifiuto controlla(const QString &numero, const QString &data, const std::array<Riga, 4> &righe,
                  const QString &campagna);

// Carries a corrected number or date into the receipts' series inside the caller's BEGIN
// IMMEDIATE transaction (a number of another receipt refused, the old released).
Progressivi::Esito registraCorrezione(db::Database &db, const Progressivi::Correzione &correzione,
                                      const std::function<void(qint32)> &scrivi);

// In one transaction: frees the receipt's lots, deletes it and releases its number. False when
// it was already gone (nothing changed).
bool elimina(db::Database &db, qint64 id);

// The list: ID (hidden), number, date, producer (empty when he is not in the registry).
QString lista();

// The print record: the producer (from the registry as it stands) sends, the mill receives;
// the number as shown (the archive's print leaves the number line out).
DocumentoStampa documento(db::Database &db, const QString &numero, const QDate &data,
                          qint64 produttore, const std::array<Riga, 4> &righe);

} // namespace ArchivioRicevuteProduttori
