#pragma once

#include "printing/DocumentoStampa.h"

#include <QString>
#include <optional>
#include <vector>

namespace Stampa {

// Results of CalcolaRiepilogoIVA.
inline constexpr int RiepilogoCompleto = 0;
// The document has amounts at more VAT rates than the three summary groups can show: the
// record is filled (totals over every rate) but must not be printed.
inline constexpr int RiepilogoTroppeAliquote = 1;

// One row of a document as the VAT summary reads it. A row without a rate (empty or not a
// number) counts at rate 0.
struct RigaIVA
{
    double quantita = 0;
    double prezzoU = 0;
    std::optional<double> aliquota;
};

// The amounts of one VAT rate, as computed (not rounded).
struct GruppoIVA
{
    double aliquota = 0;
    double imponibile = 0;
    double imposta = 0;
};

// The figures of a document computed from its rows the way it is printed.
struct TotaliIVA
{
    // Each row's amount: quantity x unit price at full precision, rounded half to even to two
    // decimals.
    std::vector<double> importi;
    // One group per rate, highest rate first.
    std::vector<GruppoIVA> gruppi;
    // The totals as printed: each group rounded to two decimals and then added.
    double totImponibile = 0;
    double totIva = 0;
    // The taxable total plus the VAT total, each at two decimals.
    double totDocumento = 0;
};

// What a VAT-included amount at `aliquota` percent is divided by to give its taxable amount:
// 1 + rate / 100, the rate with its decimals (5,5 divides by 1,055); no rate divides by 1. Every
// reader of VAT-included prices takes the taxable amount through this one rule, so that the
// taxable amount and its tax add up to what was charged.
double DivisoreIVA(const std::optional<double> &aliquota);

// The taxable amount and the tax of one amount at one rate.
struct ImponibileImposta
{
    double imponibile = 0;
    double imposta = 0;
};

// Splits one row's amount (not rounded here) at `aliquota` percent: with `prezziIvaInclusa` the
// amount includes VAT and its taxable part is the amount divided by DivisoreIVA(); the tax is
// the rate of the taxable part. No rate counts as rate 0. The one rule of the documents' totals
// and of whatever books their rows elsewhere.
ImponibileImposta RipartisciImporto(double importo, const std::optional<double> &aliquota,
                                    bool prezziIvaInclusa);

// The numeric core of the VAT summary, shared by the prints and by whatever stores a
// document's totals, so that the stored totals are the printed ones. With `prezziIvaInclusa`
// the row amounts include VAT: each row's taxable amount is its amount divided by
// DivisoreIVA() of its rate, and its tax the rate of that.
TotaliIVA CalcolaTotaliIVA(const std::vector<RigaIVA> &righe, bool prezziIvaInclusa);

// Computes the amounts of rows 1 to 12 (quantity x unit price, rounded half to even to two
// decimals), groups them by VAT rate, highest rate first, into the three summary groups, and
// fills the totals; then blanks zero amounts (and, with `descrizioniMaiuscole`, writes the
// descriptions in capitals cut to 34 characters). With `prezziIvaInclusa` the row amounts
// include VAT and the summary shows the net amount and the tax of each rate.
//
// The grouping is done in memory, so workstations sharing an archive never mix their rows.
// Rows without a rate, empty rows included, form the group of rate 0. Totals cover every
// group; when a group past the third carries an amount, the summary cannot show the document
// truthfully and the result is RiepilogoTroppeAliquote (the caller refuses the print with
// MessaggioTroppeAliquote()).
int CalcolaRiepilogoIVA(DocumentoStampa &doc, bool prezziIvaInclusa, bool descrizioniMaiuscole);

// The message shown when a document is refused for its number of VAT rates.
QString MessaggioTroppeAliquote();

} // namespace Stampa
