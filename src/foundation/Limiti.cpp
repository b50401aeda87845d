/*
 * Rounds typed quantities and tests figures against fixed ceilings, keeping no state. The rounding
 * functions return nothing for a figure that cannot be used; the checks return an empty text for a
 * pass and otherwise the sentence to show. Ceilings are inclusive, and the kilogram and hectolitre
 * checks share controllaQuantita.
 */
#include "foundation/Limiti.h"

#include "foundation/Formato.h"

#include <cmath>

namespace Limiti {

namespace {

QString cifre(double v)
{
    return Formato::numero(v, QStringLiteral("#,##0"));
}

} // namespace

std::optional<double> quantitaDocumento(double valore, int decimali)
{
    if (!std::isfinite(valore))
        return std::nullopt;
    const double q = Formato::arrotonda(valore, decimali);
    // Tested after rounding, so with 0 decimals 0.4 becomes 0 and is refused, while 0.6 becomes 1
    // and passes.
    if (!(q > 0))
        return std::nullopt;
    return q;
}

std::optional<double> prelievo(double richiesta, double disponibile, int decimali)
{
    // With a stock of 120.404 and a request of 120.4 both round to 120.40, so 120.404 is returned;
    // rounding the request to 0 decimals would leave 0.404 behind. A request above the stock is
    // not capped here.
    if (std::isfinite(richiesta) && std::isfinite(disponibile) && disponibile > 0 &&
        Formato::arrotonda(richiesta, 2) == Formato::arrotonda(disponibile, 2))
        return disponibile;
    return quantitaDocumento(richiesta, decimali);
}

QString controllaQuantita(double valore, double massimo, const QString &soggetto,
                          const QString &unita, const QString &merce, const QString &casella)
{
    // Only the upper bound is tested, so zero and negative figures pass; NaN and either infinity
    // get the sentence.
    if (std::isfinite(valore) && valore <= massimo)
        return {};
    return QStringLiteral("%1 non può superare %2 %3 di %4: correggere il campo \"%5\".")
        .arg(soggetto, cifre(massimo), unita, merce, casella);
}

QString controllaKg(double kg, const QString &soggetto, const QString &merce,
                    const QString &casella)
{
    return controllaQuantita(kg, KgMassimi, soggetto, QStringLiteral("kg"), merce, casella);
}

QString controllaHl(double hl, const QString &casella)
{
    return controllaQuantita(hl, HlMassimi, QStringLiteral("Un documento"), QStringLiteral("hl"),
                             QStringLiteral("acque reflue"), casella);
}

QString controllaPrezzo(double prezzo, const QString &casella)
{
    if (std::isfinite(prezzo) && prezzo <= PrezzoMassimoKg)
        return {};
    return QStringLiteral("Un prezzo non può superare %1 € al kg: correggere il campo \"%2\".")
        .arg(cifre(PrezzoMassimoKg), casella);
}

QString controllaAliquota(double aliquota, const QString &casella)
{
    if (std::isfinite(aliquota) && aliquota >= 0 && aliquota <= AliquotaMassima)
        return {};
    return QStringLiteral("L'aliquota IVA va da 0 a %1: correggere il campo \"%2\".")
        .arg(cifre(AliquotaMassima), casella);
}

} // namespace Limiti
