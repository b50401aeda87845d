/*
 * Works out what is left of the olives' weight, and words a refusal when the products exceed it.
 */
#include "lots/BilancioLotto.h"

#include "foundation/FUNZIONI.h"
#include "foundation/Formato.h"

namespace BilancioLotto {

namespace {

QString testoKg(double v)
{
    return Formato::testoNumero(v) + QStringLiteral(" kg");
}

} // namespace

// Olives 1000, oil 150, pomace 500 and pits 100 leave 250 kg, so 2.5 hectolitres. Excess products
// give a negative result, not zero.
double AcqueReflue(double olive, double olio, double sansa, double nocciolino)
{
    return FUNZIONI::PercentualeDecimale(olive - olio - sansa - nocciolino);
}

// With 0.1 + 0.2 against 0.3 the binary remainder rounds to 0, so equal weights pass.
bool Eccede(double olive, double olio, double sansa, double nocciolino)
{
    // The figures carry two decimals: compare them as hundredths.
    return Formato::arrotonda(olio + sansa + nocciolino - olive, 2) > 0;
}

QString Eccedenza(double olive, double olio, double sansa, double nocciolino)
{
    if (!Eccede(olive, olio, sansa, nocciolino))
        return {};
    return QStringLiteral("Olio (%1), sansa (%2) e nocciolino (%3) fanno %4, più delle olive "
                          "lavorate (%5): correggere le quantità.")
        .arg(testoKg(olio), testoKg(sansa), testoKg(nocciolino),
             testoKg(Formato::arrotonda(olio + sansa + nocciolino, 2)), testoKg(olive));
}

} // namespace BilancioLotto
