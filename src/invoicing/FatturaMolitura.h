#pragma once

#include "foundation/InfoFrantoio.h"
#include "printing/DocumentoStampa.h"

#include <QDate>
#include <QString>
#include <array>
#include <optional>
#include <span>
#include <vector>

namespace db {
class Database;
class Transaction;
} // namespace db
namespace Stampa {
struct ImpostazioniStampa;
}

// One milling invoice: what it charges a producer for the milling of his lots (the money fee
// per kilogram of olives, the oil kept as fee in kind, the pomace left to the mill), its
// descriptive lines, the print document and the stored row. The batch run and the per-lot
// invoice compute it here; the archive and the totals realignment take the totals from here.
namespace FatturaMolitura {

// A lot as an invoice reads it.
struct Lotto
{
    qint64 nMovimento = 0;
    qint64 clienteId = 0;
    int tipoOlive = 0; // 0 kind A, 1 kind B
    QString pagamento; // "DENARO" or "NATURA"
    double kgOlive = 0;
    double kgOlio = 0;
    double molenda = 0;
    double sansa = 0;
    // "NO": the pomace stayed at the mill and no hand-over document has paid it (as read for an
    // invoice: "CEDUTA" when one has)
    QString sansaRitirata;
    bool molituraFreddo = false;
    bool psf = false;
    QString prov;
    QString codVenditore; // supplier code, "0" or empty when none
    QDate dataMolitura;
    QString nbc; // intake note number as text, "" when none
    QDate dataEntrata;
    QString nddtScarico; // withdrawal document number as text, "" when none
    QDate dataScarico;
};

// The kilograms of pomace of `lotti` left to the mill (`sansaRitirata` "NO"): the quantity of
// a milling invoice's pomace row.
double sansaLasciata(std::span<const Lotto> lotti);

struct Produttore
{
    qint64 codice = 0;
    QString cognome, nome, indirizzo, cap, citta, prov, cf, piva;
    double sconto = 0;
    QString autofattura; // "SI": reduced pomace rate
    QString certBio, enteCertBio;
};

using Frantoio = InfoFrantoio::Dati;

struct Fornitore
{
    QString cognome, nome;
};

// The setting a row's VAT rate comes from.
enum class VoceIva { Olive, Olio, SansaNormale, SansaRidotta };

// A VAT rate as the settings hold it: nothing when its setting is empty or not a number.
using Aliquota = std::optional<double>;

// One priced row; absent rows print and store empty.
struct Riga
{
    bool presente = false;
    double quantita = 0;
    QString descrizione;
    double prezzoU = 0;
    double aliquota = 0;
    VoceIva voceIva = VoceIva::Olive;
    // The rate's setting is not set: `aliquota` is 0 and the row must not be invoiced.
    bool aliquotaMancante = false;
};

// The invoice as computed: rows 1 to 4 (index 0 to 3) and its lines.
struct Fattura
{
    qint32 numero = 0;
    QDate data;
    qint64 produttoreId = 0;
    std::array<Riga, 4> righe;
    QString rigaDescrittiva;
    QString descrizione5; // batch: cold-process line; per lot: season line
    QString descrizione6; // batch: season line
    QString descrizione9, descrizione10, descrizione11; // detail lines
    QString note;                // stored: batch the references, per lot the season line
    QString annotazioni;         // printed: batch the references, per lot nothing
    bool certificazioni = false; // the organic certificate headers (batch)

    // At least one row produced.
    bool prezzata() const;
    // The settings of the rates that the produced rows need and that are not set, each once,
    // in row order.
    std::vector<VoceIva> aliquoteMancanti() const;
};

// The settings an invoice reads, prices and rates as the run takes them (batch: rates whole).
struct Impostazioni
{
    double prezzoOliveA = 0, prezzoOliveB = 0;
    QString descrizioneA, descrizioneB; // row 1 and 2 descriptions
    double prezzoMolenda = 0;           // row 3 is considered when set (not 0)
    double prezzoMolendaB = 0;          // batch: the price of row 3 for kind B
    QString descrizioneMolenda = QStringLiteral("OLIO CORR. IN NATURA");
    QString descrizioneMolendaB = QStringLiteral("OLIO BIOLOGICO CORR. IN NATURA");
    double prezzoSansa = 0;
    QString descrizioneSansa = QStringLiteral("SANSA VERGINE DI OLIVA");
    Aliquota ivaOlive = 0, ivaOlio = 0, ivaSansaNormale = 0, ivaSansaRidotta = 0;
    bool ricevutaAutofattura = false; // batch: no VAT number gives the normal pomace rate
    bool rigaSansaSempre = false;     // batch: row 4 also without a row 3
    QString campagna;                 // "2015/2016"
    QString serie;                    // the series text printed after the number
};

// "PER MOLITURA OLIVE " + the trimmed kind name in capitals + " VS/CONTO ", within the room of a
// row's description (Stampa::LarghezzaDescrizione): a longer name drops "PER ", then
// " VS/CONTO ", and only a name that fits none of them is cut.
QString descrizioneTipo(const QString &tipoOlive);
// "Rif. Campagna olearia " + season.
QString rigaCampagna(const QString &campagna);

// The choices of a batch run that shape an invoice.
struct SceltaLotti
{
    int tipoMoliture = 0; // 0 standard, 1 first cold pressing, 2 cold extraction
    bool dettaglio = false;
    int riferimenti = 0; // 0 withdrawal documents, 1 intake notes, 2 none
};

// The batch invoice of one group: its lots, the producer's lots of the run for the references
// (in lot-number order), the descriptive line already chosen by the split options.
Fattura componiLotti(const Produttore &produttore, std::span<const Lotto> lotti,
                     std::span<const Lotto> lottiRiferimento, const Impostazioni &imp,
                     const SceltaLotti &scelta, const QString &rigaDescrittiva, qint32 numero,
                     const QDate &data);
// The same with the references already written by `riferimenti`: a producer's groups share
// them.
Fattura componiLotti(const Produttore &produttore, std::span<const Lotto> lotti,
                     const QString &riferimenti, const Impostazioni &imp, const SceltaLotti &scelta,
                     const QString &rigaDescrittiva, qint32 numero, const QDate &data);
// The references of a batch invoice to `lotti` (in lot-number order) by the run's choice
// (`SceltaLotti::riferimenti`): "Rif. DDT N.<n> del <date>" and ",<n> del <date>" for each
// further lot; empty when none.
QString riferimenti(std::span<const Lotto> lotti, int scelta);
// One transport document an invoice cites: its number as text and its date.
struct RiferimentoDDT
{
    QString numero;
    QDate data;
};
// The references to transport documents in their order, written as `riferimenti` writes them
// (a document without a number left out, one without a date cited by number alone).
QString riferimenti(std::span<const RiferimentoDDT> ddt);
// One lot's reference as a batch holds it: the document's number as the documents quote it (a
// view of the batch's own text of them) and its date.
struct RiferimentoLotto
{
    QStringView numero;
    QDate data;
};
// The references of a batch invoice to its lots' documents (in lot-number order), written as
// `riferimenti` of the lots writes them: empty when none.
QString riferimenti(std::span<const RiferimentoLotto> lotti);

// The invoice of one declared lot, dated on its milling day (rates as decimal numbers).
Fattura componiLotto(const Produttore &produttore, const Lotto &lotto, const Impostazioni &imp,
                     qint32 numero);

// The descriptive line of a batch group by the split options (empty: none). `fornitore` is the
// group's supplier when its code was found.
QString rigaDescrittiva(bool perProvincia, bool perFornitore, const QString &prov,
                        const QString &codVenditore, const std::optional<Fornitore> &fornitore);

// The print document of an invoice, cleared and filled field by field.
DocumentoStampa documento(const Fattura &f, const Frantoio &frantoio, const Produttore &p,
                          const QString &serie);

// The print code of the milling invoices.
inline const QString CodiceStampa = QStringLiteral("CAT0:FATTURA_MOLITURA");
// Prints a milling invoice (batch, per lot or from the archive) on the invoice layout, amounts
// recomputed from its rows, prices net of VAT, without the line of Italian origin that only
// documents selling a product carry: the milling is a service.
bool stampa(DocumentoStampa &documento, const Stampa::ImpostazioniStampa &impostazioni);

// The totals as the print computes them from the document's rows.
struct Totali
{
    double imponibile = 0;
    double iva = 0;
    double documento = 0;
};
Totali totali(const DocumentoStampa &doc);
Totali totali(const Fattura &f); // through the document the invoice prints

// The next `FattureMolitura.ID`: one above the highest in that table and in the lots' links, so
// that an id is never given twice. Inside the storing transaction.
qint64 nuovoId(db::Database &db);
// Adds the invoice's row with `id`, its rows and totals as printed.
void scrivi(db::Transaction &tx, const Fattura &f, qint64 id);

} // namespace FatturaMolitura
