#pragma once

#include <QString>

// The quantities of a milling and the rules that keep them consistent as the user types: the
// yield and the oil determine each other through the quantity in process, and pomace, pits,
// diesel, fee in oil, waste water, extra water and total consumption follow the oil. The
// milling window copies its texts into `Valori`, runs one rule and copies the texts back; the
// rules never touch a widget or the archive.
//
// Numbers are read by the decimal reading (comma, rounded to 2 decimals, empty or no number
// as 0) unless said otherwise; every rounding is half to even. Texts are written in the plain
// form (decimal comma, no grouping, no trailing zeros), the yield with "00.00".
namespace QuantitaMolitura {

// The window's quantities, as texts.
struct Valori
{
    QString kgOlive;        // quantity in process (whole kilograms)
    QString resa;           // yield, as the masked field shows it ("15,__" while incomplete)
    QString olio;           // oil produced
    QString sansa;          // pomace kg
    QString sansaPerc;      // pomace per cent
    QString nocciolino;     // pits kg (pomace consumed, at a pomace plant)
    QString nocciolinoPerc; // pits per cent
    QString gasolio;        // diesel litres (hexane kg)
    QString gasolioPerc;    // diesel per 100 kg of olives
    QString kwKg;           // consumption per kg of olives
    QString totConsumo;     // total consumption
    QString molenda;        // fee oil kept by the mill, kg
    QString acqueReflue;    // waste water, hl
    QString plus;           // extra water of the line, hl
    QString pagamento;      // "DENARO", "NATURA", "CORRISPETTIVO" ("X" for the mill's lot)
    // Which member of each pair the clerk typed last: the kilograms (litres of diesel) when
    // true, else the percent. The oil rule derives each pair again from that member, so a
    // percent shown (rounded) from typed kilograms never changes them.
    bool sansaDigitata = false;
    bool nocciolinoDigitato = false;
    bool gasolioDigitato = false;
};

// The settings the rules read.
struct Impostazioni
{
    double resaMin = 0;            // Parametri.ResaMin
    double resaMax = 0;            // Parametri.ResaMax
    QString percentualeSu;         // Parametri.PercentualeSu: "OLIVE" or anything else (the oil)
    double percentualeMolenda = 0; // Parametri.Percentualemolenda
    double plusLinea = 0;          // the chosen line's ContaKW Plus column, per cent
};

struct Esito
{
    // The yield is outside the season's band: the window shows `avviso` (exclamation box).
    bool avvisoResa = false;
    QString avviso;
    // The yield rule found the yield outside the band: the focus goes back to the yield.
    bool tornaAResa = false;
    // The oil-quantity rule ran to its end (the window's OlioInserito).
    bool olioInserito = false;
    // Oil, pomace and pits together weigh more than the quantity in process: the refusal to
    // show, naming the figures (the confirm refuses them too); empty when they fit.
    QString eccedenza;
};

// The warning of a yield outside the band, bounds as the settings hold them.
QString AvvisoResa(const Impostazioni &imp);

// Yield rule (leaving the yield): completes missing decimals ("15,__" gives "15,00", "15,5_"
// gives "15,50"), notes a yield outside the band, and with a quantity in process above 0 sets
// the oil to yield x quantity / 100 and runs the oil-quantity rule.
Esito RegolaResa(Valori &v, const Impostazioni &imp);

// Oil-quantity rule (leaving the oil): an empty oil becomes "0"; an oil without a whole
// kilogram stops here; otherwise the yield from the oil as typed, the oil to whole kilograms,
// the band warning, pomace, pits and diesel from their percentages (or, where the clerk typed
// the kilograms, their percentages from them), the fee in oil, waste
// water, extra water, total consumption and the balance check.
Esito RegolaOlio(Valori &v, const Impostazioni &imp);

// The balance of the figures as they stand: once the oil holds a whole kilogram the waste
// water follows the quantity in process, oil, pomace and pits; oil, pomace and pits above the
// quantity in process give `eccedenza`.
Esito Bilancio(Valori &v);

// The six pair procedures: one member of a pair from the other and the quantity in process.
// With no quantity in process a percentage is left as it was.
void SansaDaPercentuale(Valori &v);
void NocciolinoDaPercentuale(Valori &v);
void GasolioDaPercentuale(Valori &v);
void PercentualeSansa(Valori &v);
void PercentualeNocciolino(Valori &v);
void PercentualeGasolio(Valori &v);

// Leaving a member of a pair: the field is rounded (percentages and kilograms of pomace and
// pits to whole numbers, diesel to two decimals), then its partner is derived, and the member
// left is noted as the typed one; pomace and pits then run the balance (`Bilancio`).
enum class Campo { SansaPerc, Sansa, NocciolinoPerc, Nocciolino, GasolioPerc, Gasolio };
Esito LasciaCoppia(Valori &v, Campo campo);

// Leaving the consumption per kg: a text that is no number becomes "0"; the total consumption
// is that number times the quantity in process, unrounded.
void RegolaConsumo(Valori &v);

// The fee in oil by payment (choosing a payment, and step 7 of the oil rule): "NATURA" takes
// Percentualemolenda per cent of the olives (PercentualeSu "OLIVE") or of the oil, to whole
// kilograms; any other payment "0". True when the fee field is enabled (payment "NATURA").
bool MolendaDaPagamento(Valori &v, const Impostazioni &imp);

// The quantity in process as a number (decimal reading).
double Quantita(const Valori &v);

} // namespace QuantitaMolitura
