#pragma once

#include "foundation/schede/ArchivioSchede.h"

#include <QString>
#include <QVariant>
#include <QVariantList>

// The statement of a supplier in both his roles: the lots of the producer linked to him
// (`Fornitori.CodProdCollegato`) and the mill's own lots of olives bought from him. It is read
// by one query and shown as it is read: no work table, so two workstations each see their own.
namespace ProspettoForProd {

// The supplier search of the statement's field: a number the code, other text the beginning
// of the surname, the empty text every supplier; fields Codice, RagioneSociale ("surname
// name"), CodProdCollegato.
StatementiRicerca ricercaFornitori();

// The linked producer's code: the numeric value of the text field, 0 when empty or not a number.
qint64 produttoreCollegato(const QVariant &codProdCollegato);

// The statement's nine fields (DataConsegna to SansaCeduta) and, last, the lot's NMovimento,
// in intake-date then lot-number order. The lots of `collegato` (none when it is 0: a supplier
// without a linked producer has only the lots the mill bought from him) and the mill's lots
// whose seller is `fornitore`, compared as the text of its digits.
struct Interrogazione
{
    QString sql;
    QVariantList parametri;
};
Interrogazione interrogazione(qint64 fornitore, qint64 collegato);

// The nine headings the grid shows.
QStringList intestazioni();

} // namespace ProspettoForProd
