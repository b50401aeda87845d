#pragma once

#include "foundation/numbering/Progressivi.h"
#include "printing/DocumentoStampa.h"

#include <QDate>
#include <QString>
#include <QVariantList>
#include <array>
#include <optional>
#include <vector>

namespace db {
class Database;
}

// The invoices a producer issues through the mill for the oil he sells to an outside customer
// (`MovScProduttori`): the producer is the sender, the customer the addressee. Each producer
// numbers his own invoices in one series over all dates. The rows carry no key field: the
// windows address them by the archive's row number.
namespace DocProduttori {

inline const QString SezioneStampa = QStringLiteral("CAT0:PRODUTTORI_FATTURA_VENDITA_OLIO");
inline constexpr int Righe = 3;

// The series of producer `codProduttore`: the rows whose `CodMittente` is his code, over all
// dates.
Progressivi::Serie serie(qint64 codProduttore);

// The number proposed for a new invoice: the next number of his series (`serie`), the highest
// he holds plus one, through the numbering; 1 when he has none.
qint32 PropostaNumero(db::Database &db, qint64 codProduttore);

// "Cognome Nome" of the producer (empty when he is not in the registry): the windows' captions.
QString NomeProduttore(db::Database &db, qint64 codProduttore);

// The outside customer's fields the invoice shows and prints.
struct Cliente
{
    QString ragioneS, indirizzo, cap, citta, prov, cf, piva, destinazioneMerci;
};
std::optional<Cliente> LeggiCliente(db::Database &db, qint64 codice);

// A line as its boxes hold it (texts, decimal comma).
struct Riga
{
    QString descrizione;
    QString quantita;
    QString prezzo;
    QString aliquota;
};
using RigheFattura = std::array<Riga, Righe>;

// The refusal of a document whose totals are no finite number (quantities or prices too large).
inline const QString MessaggioImportiFuoriMisura = QStringLiteral(
    "Gli importi del documento sono troppo grandi: correggere quantità e prezzi delle righe.");

struct Totali
{
    double imponibile = 0;
    double iva = 0;
    double totale = 0;
};
// The entry window's totals: taxable = sum of quantity x price, VAT = sum of amount x rate / 100
// (the rate rounded to 2 decimals), each rounded half to even to 2 decimals, the document total
// the rounded sum of the two unrounded ones. An empty or non-numeric value counts 0.
Totali TotaliFattura(const RigheFattura &righe);
// The archive's totals: the same taxable and VAT, the document total the sum of the two rounded
// totals (it may differ by a cent from the entry window's).
Totali TotaliArchivio(const RigheFattura &righe);
// "###,###,##0.00".
QString Importo(double valore);

// An invoice as the entry window holds it.
struct Fattura
{
    qint64 codProduttore = 0;
    QString numero;
    QString data;                          // "dd/mm/yyyy"
    std::optional<qint64> codDestinatario; // the customer the picker stands on
    RigheFattura righe;
    QString note;
};

// Why an invoice cannot be stored: the message and the field it is about ("Destinatario",
// "NDOC", "DataDoc", "QUANTITA<i>", "PREZZOU<i>", "IVA<i>", i from 0).
struct Rifiuto
{
    QString messaggio;
    QString campo;
};
// The checks before an invoice is stored or printed: an addressee with a name, a whole number
// above 0, a valid date, every quantity, price and rate a number or empty. Nothing when it
// passes.
std::optional<Rifiuto> Controllo(db::Database &db, const Fattura &f);

struct EsitoMemorizza
{
    bool ok = false;
    qint32 numero = 0;
    qint64 riga = 0;   // the stored row's number in the archive
    QString messaggio; // the refusal, or (when stored) what changed: the number moved on
};
// Checks and stores the invoice in one transaction, its number registered in the producer's
// series with the entry window's totals. The invoice is not printed yet: when its number is
// taken, whether it is the proposal (`proposta`) or a typed one, it moves to the next free
// number and says so. Database errors propagate (nothing is stored then).
EsitoMemorizza Memorizza(db::Database &db, const Fattura &f, qint32 proposta);

// The print record: the producer as sender (his registry row, empty when missing), the customer
// as addressee, number, date, the three lines' texts and the notes.
DocumentoStampa Documento(db::Database &db, qint64 codProduttore,
                          std::optional<qint64> codDestinatario, const QString &numero,
                          const QString &data, const RigheFattura &righe, const QString &note);

// Prints with the sale-invoice layout (the entry window) or the general invoice layout (the
// archive, amounts recomputed, prices without VAT). False when the print did not go out.
bool StampaEntrata(DocumentoStampa doc);
bool StampaArchivio(DocumentoStampa doc);

// --- the archive ---

// The producer's invoices by date, then number: their row numbers.
std::vector<qint64> Elenco(db::Database &db, qint64 codProduttore);
// The first of the producer's invoices in that order with number `numero` (compared as the
// engine compares the stored number with the value given).
std::optional<qint64> PerNumero(db::Database &db, qint64 codProduttore, const QVariant &numero);
// Deletes invoice `riga` and releases its number, in one transaction; false when it is gone.
bool Elimina(db::Database &db, qint64 riga);

// The document list of a producer's invoices: the query (empty first quantities read as empty
// totals, empty second and third as 0, nothing written) and the footers, one per column.
struct Lista
{
    QString sql;
    QVariantList valori;
    std::array<QString, 7> piedi;
};
Lista ListaDocumenti(db::Database &db, qint64 codProduttore);

} // namespace DocProduttori
