#pragma once

#include "foundation/numbering/Progressivi.h"
#include "invoicing/FatturaMolitura.h"
#include "printing/DocumentoStampa.h"
#include "printing/RiepilogoIVA.h"

#include <QDate>
#include <QString>
#include <array>
#include <optional>

namespace db {
class Database;
}
class ContestoParametri;

// The pomace hand-over documents (`DocCessioneSansa`): the self-invoice the mill issues in a
// producer's name, its receipt form for a producer without VAT number, and the producer's own
// invoice the mill registers. They pay a producer for the pomace he left at the mill and for the
// oil the mill kept as milling fee. Every road that pays (the batch run, the run after the
// processing declaration, the producers' receipts) uses these rules, so that a lot is paid once
// and a document is stored exactly as it was printed.
namespace CessioneSansa {

enum class Tipo { Nessuno, Autofattura, Ricevuta, Fattura };
// Which run decides: the batch over a period, or the one lot after its declaration (which never
// issues the receipt form).
enum class Corsa { Periodo, Lotto };

// The kind for a producer: `autofattura` "SI" gives a self-invoice (the receipt form in a batch
// run when the producer has no VAT number and the season asks for it), "NO" the producer's own
// invoice, any other value nothing. Values compared exactly, as the registry stores them.
Tipo tipo(const QString &autofattura, const QString &partitaIva, bool ricevutaAutofattura,
          Corsa corsa);
// "AUTOFATTURA", "RICEVUTA", "FATTURA" ("" for none), and back (case and blanks ignored).
QString testo(Tipo tipo);
Tipo daTesto(const QString &testo);
// The print settings of a kind.
QString codiceStampa(Tipo tipo);

// Whether the prices of a document of `tipo` include VAT: a self-invoice by the season's
// `PrezzoSansaIVAInclusa`, the receipt form always, a producer's invoice never. The same at
// first print, reprint, in the archive and in the stored totals.
bool prezziIvaInclusa(Tipo tipo, bool prezzoSansaIvaInclusa);
bool prezziIvaInclusa(Tipo tipo, const ContestoParametri &parametri);
bool prezzoSansaIvaInclusa(const ContestoParametri &parametri);

// The one rule of a lot still to pay for its pomace and in-kind oil: not marked by a hand-over
// document (`FATTURACESSIONESANSA` exactly "NO") and not linked to a producers' receipt
// (`IDRICEVUTAPRODUTTORE` Null or 0). An SQL condition on `Movimenti`, its fields prefixed
// with `alias` and a point when one is given.
QString condizioneDaPagare(const QString &alias = {});

inline const QString DescrizioneSansa = QStringLiteral("SANSA VERGINE DI OLIVA");
inline const QString DescrizioneMolenda = QStringLiteral("OLIO DI OLIVE CORRISP. IN NATURA");
inline const QString DescrizioneBiologica = QStringLiteral("DI AGRICOLTURA BIOLOGICA");

// The kinds of milling a batch run pays, each in its own run.
enum class Molitura { Standard = 0, PrimaSpremituraFreddo = 1, EstrattoFreddo = 2 };
// Description line 4 of a run of that kind ("" for the standard one).
QString rigaFreddo(Molitura molitura);
// "OLIVE MOLITE: 1250 KG ".
QString rigaOlive(double kgOlive);
// The yield in percent at two decimals; 0 when there are no olives.
double resa(double kgOlio, double kgOlive);
// "OLIO OTTENUTO: 200 KG (16%)".
QString rigaOlio(double kgOlio, double kgOlive);
// "Rif. Campagna olearia " and the season.
QString rigaCampagna(const QString &campagna);

// One of the three priced rows. A row that is not `prezzata` may still carry a description
// (a description line, printed and stored without quantity or price).
struct Riga
{
    bool prezzata = false;
    double quantita = 0;
    QString descrizione;
    double prezzoU = 0;
    std::optional<double> aliquota;
};

// A document as stored and printed.
struct Documento
{
    Tipo tipo = Tipo::Nessuno;
    qint32 numero = 0; // self-invoice number; the producer's number for his invoice; 0 else
    QDate data;
    qint64 produttore = 0;
    std::array<Riga, 3> righe;
    std::array<QString, 11> descrizioni; // description lines 4 to 10 at their index
    std::array<QString, 6> intestazioni; // heading lines 1 to 5 at their index
    double totImponibile = 0;
    double totIva = 0;
    double totDoc = 0;
};

// The figures of the document as its print computes them.
Stampa::TotaliIVA calcolaTotali(const Documento &documento, bool ivaInclusa);
// Sets the stored totals to the printed ones (two decimals).
void aggiornaTotali(Documento &documento, bool ivaInclusa);

// The print record: sender and addressee by kind (the mill sends a self-invoice and its receipt
// form, the producer his invoice), number (none on the receipt form; a producer's invoice
// without a number prints none), the series after a self-invoice's number only, the rows at
// their positions, description-only rows, the description and heading lines.
DocumentoStampa documentoStampa(const Documento &documento, const FatturaMolitura::Frantoio &mill,
                                const FatturaMolitura::Produttore &produttore,
                                const QString &serie = {});

// Prints a document on its kind's settings without preview: the self-invoice form, its receipt
// form or the producer's invoice, prices including VAT when `ivaInclusa`. False when it did not
// go out (the user has been told).
bool stampa(DocumentoStampa &documento, Tipo tipo, bool ivaInclusa);

// Inserts the document with its stored totals.
void scrivi(db::Database &db, const Documento &documento);

// The self-invoices' numbering series (the family's with unified numbering, otherwise the
// "AUTOFATTURA" rows of the table) and its proposal.
Progressivi::Serie serie(db::Database &db);
qint32 proponiNumero(db::Database &db);

} // namespace CessioneSansa
