#pragma once

#include <QString>
#include <QVariant>
#include <functional>
#include <optional>

// The figures of a lot that follow from its olives, oil and yield, as the lot detail recomputes
// them when the user corrects a figure. Everything works on the boxes' texts (decimal comma) and
// gives the new texts back: the window only shows them and the tests call the same functions.
//
// Three readings of a text are used, each where the mill's rules always used it:
// - the value: the number the text spells ("12,5" is 12.5);
// - the value to two decimals: the same rounded half to even, anything unreadable counting 0;
// - the leading number: the leading digits up to the decimal comma ("12,5" is 12).
namespace RicalcoloLotto {

// The boxes of the detail that the recomputation reads and writes.
struct Caselle
{
    QString olive;      // Kg Olive
    QString resa;       // resa, "17,50"
    QString olio;       // Kg Olio
    QString sansa;      // Sansa
    QString nocciolino; // Nocciolino, pits (read, never recomputed here)
    QString molenda;    // Molenda, the fee kept in oil
    QString acque;      // AcqueReflue, hectolitres
    QString plus;       // Plus, hectolitres
    QString consumo;    // Consumo, kWh
    QString pagamento;  // "DENARO", "NATURA", "CORRISPETTIVO"
};

// The settings of the lot's line (the `ContaKW` fields of its digit).
struct Linea
{
    double resaSansa = 0; // pomace, per cent of the olives
    double plus = 0;      // extra waste water, per cent of the olives
    double consumoMin = 0;
    double consumoMax = 0;
};

// The settings of `Parametri` the recomputation reads.
struct Impostazioni
{
    QVariant resaMin;
    QVariant resaMax;
    QVariant percentualeMolenda;
    QVariant percentualeSu;
};

// A draw of the electricity per kg between the line's two bounds.
using Estrazione = std::function<double(double minimo, double massimo)>;
// The program's draw: uniform from the lower bound (included) to the upper.
Estrazione estrazioneCasuale();

struct Esito
{
    Caselle caselle;
    double consumoUnitario = 0; // the draw kept, three decimals
    bool ricalcolato = false;   // false: a lot not milled, left alone
    QString avviso;             // the yield-range warning to show, empty when none
    // Oil, pomace and pits above the olives: the refusal to show (the lot is not written until
    // they fit), empty when they fit.
    QString eccedenza;
};

// The yield text always with two decimals and one to three integer digits: 17.6 gives "17,60".
QString testoResa(double resa);

// The oil recomputation: yield from the oil, oil in whole kg, the range check of the yield,
// pomace, fee in oil, waste water (olives less oil, pomace and pits, the milling's balance),
// extra waste water, a fresh consumption draw and the balance check. A lot whose oil reads 0
// is left alone (only an empty oil box becomes "0").
Esito RicalcolaOlio(const Caselle &caselle, const Linea &linea, const Impostazioni &imp,
                    const Estrazione &estrai, double consumoUnitario = 0);

// The yield box as typed completed to two decimals: "17,__" and "17" give "17,00", "17,5_"
// gives "17,50". Nothing when the text is no yield (one to three integer digits, at most two
// decimals).
std::optional<QString> CompletaResa(const QString &testo);

// A yield typed: the exact range check ("... % e ...% come da intervallo ..."), the oil from the
// yield and the olives, then the oil recomputation. `avvisoDigitato` holds the typed-yield
// warning, `esito.avviso` the recomputation's own. The yield must have been completed.
struct EsitoResa
{
    QString avvisoDigitato;
    Esito esito;
};
EsitoResa ResaDigitata(const Caselle &caselle, const Linea &linea, const Impostazioni &imp,
                       const Estrazione &estrai, double consumoUnitario = 0);

// The olives corrected on a milled lot: the oil follows from the yield kept, then the oil
// recomputation. A lot not milled (`molito` false) changes nothing but the olives.
Esito OliveCambiate(const Caselle &caselle, bool molito, const Linea &linea,
                    const Impostazioni &imp, const Estrazione &estrai, double consumoUnitario = 0);

// The milling amount the detail shows: "0,00" for a lot only taken in ("CARICATO"), else the
// leading number of its olives times the price of its olive kind, to two decimals.
QString ImportoMolitura(const QString &stato, const QVariant &kgOlive, double prezzo);

// The line digit (1 to 5) of a line letter; any other text gives 1.
int IndiceLinea(const QString &lettera);

} // namespace RicalcoloLotto
