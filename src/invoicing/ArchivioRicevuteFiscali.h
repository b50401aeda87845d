#pragma once

#include "foundation/numbering/Progressivi.h"
#include "invoicing/RicevuteFiscali.h"
#include "printing/DocumentoStampa.h"

#include <QDate>
#include <QString>
#include <array>
#include <optional>
#include <vector>

namespace db {
class Database;
}

// The archive of the stored fiscal receipts: totals shown, the print record with the seller's
// declaration, the choice of the pre-printed form, corrections and deletion.
namespace ArchivioRicevuteFiscali {

// A line as the archive's boxes hold it (texts, decimal comma).
struct RigaTesto
{
    QString descrizione;
    QString quantita;
    QString prezzo;
    QString aliquota;
};
using Righe = std::array<RigaTesto, RicevuteFiscali::Righe>;

// The three totals boxes: each line's amount is its quantity (rounded to two decimals) times its
// price, unrounded; VAT the sum of rate x amount / 100; each total rounded half to even to two
// decimals only when shown ("###,###,##0.00").
struct Totali
{
    QString imponibile;
    QString iva;
    QString totale;
};
Totali CalcolaTotali(const Righe &righe);

// The producer kind at print time, from the registry: 3 occasional, 2 self-invoicing ("SI"),
// 1 ordinary (also when the producer is gone).
int TipoProduttore(db::Database &db, qint64 codProduttore);

// Writes the declaration of kind 2 or 3 into the DESCRIZIONE column below the lines (kind 1:
// none).
void Dichiarazione(DocumentoStampa &doc, int tipo);

// What the window shows of a receipt: its number and date, its producer's code, its lines.
struct Ricevuta
{
    QString numero;
    QDate data;
    qint64 codProduttore = 0;
    Righe righe;
};

// The print record: the mill as sender, the producer's stored registry row as addressee (the
// addressee is never typed in the archive), number, date, the four lines, the declaration.
DocumentoStampa CompilaDocumento(db::Database &db, const Ricevuta &r);

// Whether the receipt prints on the pre-printed form: TIPOSTAMPA of the document section of
// Stampanti.ini is exactly "PRESTAMPATO" (the category section does not count).
bool Prestampato();
inline const QString SezioneStampa = QStringLiteral("CAT0:RICEVUTE_FISCALI");

// Prints (or previews, with `anteprima`) the receipt: the pre-printed layout or the framed one.
bool StampaRicevuta(db::Database &db, const Ricevuta &r, bool anteprima);

// The receipts' IDs by date, then number.
std::vector<qint64> Elenco(db::Database &db);

// The query of the shared list: ID, number, date and producer, by date and number.
QString Lista();
// The first receipt in that order with number `numero`, compared as the engine compares the
// stored number with the value given.
std::optional<qint64> PerNumero(db::Database &db, const QVariant &numero);

// Deletes receipt `id` in one transaction: its lots freed, its row deleted, its number released.
// False (nothing changed) when no receipt has that ID.
bool Elimina(db::Database &db, qint64 id);

// A correction of number, date or lines. Checked and written in one transaction: a whole number
// above 0, a valid date, numbers in quantity and price, the number free in its series (the old
// one released) and leaving no number without a document but those agreed to. The reason of a
// refusal, empty when written (nothing written otherwise).
struct Correzione
{
    qint64 id = 0;
    QString numero;
    QString data; // "dd/mm/yyyy"
    Righe righe;
    // The numbers of the series the user agreed to leave without a document.
    std::optional<Progressivi::VuotiSerie> vuotoAmmesso;
};
QString Correggi(db::Database &db, const Correzione &c);

} // namespace ArchivioRicevuteFiscali
