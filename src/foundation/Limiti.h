#pragma once

#include <QString>
#include <optional>

// The largest figures a mill's documents may carry. A quantity or a price typed beyond them is a
// typing slip (an extra digit, a pasted code), never a real figure, and it would overflow the
// day's, month's and season's totals and the tanks' stock: the entry refuses it with a sentence
// naming the box, as the olive intake does.
namespace Limiti {

// Kilograms in one lot, one document row or one document (olives, oil, pomace).
inline constexpr double KgMassimi = 1000000;
// Hectolitres of waste water in one transport document (1.000 m3, as many kilograms as
// KgMassimi).
inline constexpr double HlMassimi = 10000;
// Euros per kilogram (olives, oil, pomace): above any oil's price.
inline constexpr double PrezzoMassimoKg = 10000;
// A VAT rate is a percentage.
inline constexpr double AliquotaMassima = 100;

// The decimals a quantity keeps on its document and in what it draws, so that a document, its
// lots' rows and its tanks give one figure. Oil lies in tanks whose stock is whole kilograms;
// pomace documents keep hundredths of a kilogram (a weighed figure), waste water hundredths of
// a hectolitre.
inline constexpr int DecimaliOlio = 0;
inline constexpr int DecimaliSansa = 2;
inline constexpr int DecimaliHl = 2;

// A typed quantity as its document stores it: rounded once, half to even, to `decimali`
// decimals. Nothing when it is no finite number or rounds to 0 or less: it would move nothing
// and is refused.
std::optional<double> quantitaDocumento(double valore, int decimali);
// What a document draws from a stock of `disponibile` (a lot's custody oil): `richiesta` as
// quantitaDocumento rounds it, or `disponibile` itself when the request, to the hundredth, takes
// all of it (a stock an older archive left with decimals is emptied whole). Nothing as
// quantitaDocumento.
std::optional<double> prelievo(double richiesta, double disponibile, int decimali);

// Empty when `valore` is within `massimo`, else "<soggetto> non può superare <massimo>
// <unita> di <merce>: correggere il campo "<casella>"." (`massimo` written with thousands
// points).
QString controllaQuantita(double valore, double massimo, const QString &soggetto,
                          const QString &unita, const QString &merce, const QString &casella);
// Empty when `kg` is within KgMassimi, else "<soggetto> non può superare 1.000.000 kg di
// <merce>: correggere il campo "<casella>"." ("Un lotto", "olive", "Quantità (Kg)").
QString controllaKg(double kg, const QString &soggetto, const QString &merce,
                    const QString &casella);
// Empty when `hl` is within HlMassimi, else "Un documento non può superare 10.000 hl di acque
// reflue: correggere il campo "<casella>".".
QString controllaHl(double hl, const QString &casella);
// Empty when `prezzo` is within PrezzoMassimoKg, else "Un prezzo non può superare 10.000 € al
// kg: correggere il campo "<casella>".".
QString controllaPrezzo(double prezzo, const QString &casella);
// Empty when `aliquota` is from 0 to 100, else "L'aliquota IVA va da 0 a 100: correggere il
// campo "<casella>".".
QString controllaAliquota(double aliquota, const QString &casella);

} // namespace Limiti
