#pragma once

#include "foundation/schede/ArchivioSchede.h"
#include "printing/StampaGriglia.h"

#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantMap>

// What the document list knows of each kind of document (the kind codes the archive windows
// give it): the fields of a row that name the document to its archive, the title and columns of
// the printed list, and the customer search of its filter.
namespace DocumentiElenco {

// The fields "Documento" reads from the picked row, by their names in the list's query: number
// and date, number, date and type, or the identifier. Empty for the kinds whose list positions
// nothing (9, 15 and any unknown kind): "Documento" then only closes the list.
QStringList CampiDocumento(int tipo);

// The picked row's fields for `tipo`, read through `valore` (which throws for a missing field);
// an empty map when the kind positions nothing or a field is missing.
QVariantMap LeggiDocumento(int tipo, const std::function<QVariant(const QString &)> &valore);

// Whether a value of the list equals a key value of the opener: numbers by value, dates by day
// (an ISO text of the archive against a QDate or another ISO text), texts as texts.
bool ValoriUguali(const QVariant &elenco, const QVariant &chiave);

// The kinds that list transport documents: withdrawal documents (0) and oil sale and movement
// documents (2).
bool DocumentiDiTrasporto(int tipo);
// The width in characters of a printed transport document list, as wide as the other text
// prints of an A4 portrait page.
inline constexpr int LarghezzaPaginaTrasporti = 78;

// The printed list: its title and its six columns. A transport document list prints the
// fields its query shows (number, date, producer and transport, or reason and buyer,
// description, quantity with its total); every other kind the invoice headings and totals.
QString TitoloStampa(int tipo);
ColonneGriglia ColonneStampa(int tipo);
inline const QString CodiceStampa = QStringLiteral("CAT1:ELENCO_DOCUMENTI");

// The search of the customer pickers (the list's filter and the producer's invoice): a number
// looks for that code, any other text for names that begin with it (typed "%" and "_" match
// themselves), an empty text lists every customer; always by name.
const StatementiRicerca &RicercaClienti();

} // namespace DocumentiElenco
