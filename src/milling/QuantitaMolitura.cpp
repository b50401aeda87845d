/*
 * Keeps the figures of one milled lot in step with each other, all held as texts in a Valori that
 * the caller owns and the functions edit in place. A yield goes through RegolaResa, which turns it
 * into oil and hands over to RegolaOlio; that one recomputes the yield, by-products, diesel,
 * molenda, balance, plus and consumption. LasciaCoppia settles a percentage and quantity pair and
 * records in Valori which of the two was typed, a choice RegolaOlio reads on later runs. Warnings
 * and outcomes travel back in Esito, and nothing is shown to the user from here.
 */
#include "milling/QuantitaMolitura.h"

#include "foundation/FUNZIONI.h"
#include "foundation/Formato.h"
#include "lots/BilancioLotto.h"

namespace QuantitaMolitura {

namespace {

double valore(const QString &testo)
{
    return FUNZIONI::ValoreNumerico2(QVariant(testo));
}

double intero(double v)
{
    return Formato::arrotonda(v, 0);
}

QString testo(double v)
{
    return Formato::testoNumero(v);
}

bool numerico(const QString &t)
{
    return FUNZIONI::CampoValido(t, -1);
}

} // namespace

double Quantita(const Valori &v)
{
    return valore(v.kgOlive);
}

QString AvvisoResa(const Impostazioni &imp)
{
    return QStringLiteral("Attenzione resa non compresa tra ") + testo(imp.resaMin) +
           QStringLiteral(" e ") + testo(imp.resaMax) + QStringLiteral("%");
}

// Completes a half-filled yield, derives the oil from it and lets RegolaOlio do the rest. Without
// a positive olive quantity the oil is left alone and only tornaAResa can be set.
Esito RegolaResa(Valori &v, const Impostazioni &imp)
{
    const QChar vuoto = QLatin1Char('_');
    // Two blanks must be tested before one: "15,__" becomes "15,00" here, while "15,3_" falls to
    // the next test and becomes "15,30".
    if (v.resa.endsWith(QString(2, vuoto)))
        v.resa = v.resa.left(3) + QStringLiteral("00");
    if (v.resa.endsWith(vuoto))
        v.resa = v.resa.left(4) + QStringLiteral("0");

    Esito esito;
    if (numerico(v.resa)) {
        const double resa = valore(v.resa);
        esito.tornaAResa = resa < imp.resaMin || resa > imp.resaMax;
    }
    const double q = Quantita(v);
    if (!(q > 0))
        return esito;
    // The oil is passed on unrounded so that RegolaOlio finds the same yield again: 15.30% of 333
    // kg is 50.949, which gives back 15.30, whereas the whole 51 would give 15.32.
    v.olio = testo(valore(v.resa) * q / 100.0);
    const Esito olio = RegolaOlio(v, imp);
    esito.avvisoResa = olio.avvisoResa;
    esito.avviso = olio.avviso;
    esito.olioInserito = olio.olioInserito;
    return esito;
}

Esito RegolaOlio(Valori &v, const Impostazioni &imp)
{
    Esito esito;
    if (v.olio.isEmpty())
        v.olio = QStringLiteral("0");
    // Oil that truncates to 0 stops here, before the yield, pairs, molenda or balance are touched
    // and with olioInserito not set.
    if (static_cast<long long>(Formato::leggiNumeroIniziale(v.olio)) == 0)
        return esito;

    const double q = Quantita(v);
    const double olioDigitato = valore(v.olio);
    if (q != 0) {
        const double resa = Formato::arrotonda(olioDigitato * 100.0 / q, 2);
        // The yield field holds two integer digits: a yield of 100 or more leaves it as it was.
        if (resa < 100 && resa > -100)
            v.resa = Formato::numero(resa, QStringLiteral("00.00"));
    }
    // Rounded only after the yield has been taken from the typed figure; the molenda and balance
    // below read this whole number.
    const double olio = intero(olioDigitato);
    v.olio = testo(olio);

    if (!(q > 0)) {
        v.resa = QStringLiteral("00,00");
    } else {
        const double resa = valore(v.resa);
        if (resa < imp.resaMin || resa > imp.resaMax) {
            esito.avvisoResa = true;
            esito.avviso = AvvisoResa(imp);
        }
    }

    // Each pair from the member the clerk typed: kilograms typed stay as they are.
    v.sansaDigitata ? PercentualeSansa(v) : SansaDaPercentuale(v);
    v.nocciolinoDigitato ? PercentualeNocciolino(v) : NocciolinoDaPercentuale(v);
    v.gasolioDigitato ? PercentualeGasolio(v) : GasolioDaPercentuale(v);
    MolendaDaPagamento(v, imp);
    // Has to follow the pairs, because the balance reads the pomace and nocciolino they have just
    // settled.
    esito.eccedenza = Bilancio(v).eccedenza;
    v.plus = testo(FUNZIONI::PercentualeDecimale(q * Formato::arrotonda(imp.plusLinea, 2) / 100.0));
    RegolaConsumo(v);
    esito.olioInserito = true;
    return esito;
}

// The waste water is rewritten only when the oil has a non-zero whole part, but the surplus is
// worked out in either case.
Esito Bilancio(Valori &v)
{
    const double q = Quantita(v);
    const double olio = valore(v.olio);
    const double sansa = valore(v.sansa);
    const double nocciolino = valore(v.nocciolino);
    if (static_cast<long long>(Formato::leggiNumeroIniziale(v.olio)) != 0)
        v.acqueReflue = testo(BilancioLotto::AcqueReflue(q, olio, sansa, nocciolino));
    Esito esito;
    esito.eccedenza = BilancioLotto::Eccedenza(q, olio, sansa, nocciolino);
    return esito;
}

void SansaDaPercentuale(Valori &v)
{
    v.sansa = testo(intero(Quantita(v) * valore(v.sansaPerc) / 100.0));
}

void NocciolinoDaPercentuale(Valori &v)
{
    v.nocciolino = testo(intero(Quantita(v) * valore(v.nocciolinoPerc) / 100.0));
}

void GasolioDaPercentuale(Valori &v)
{
    v.gasolio = testo(Formato::arrotonda(Quantita(v) * valore(v.gasolioPerc) / 100.0, 2));
}

void PercentualeSansa(Valori &v)
{
    // With no olives the percentage keeps its old text, which avoids a division by zero.
    const double q = Quantita(v);
    if (q != 0)
        v.sansaPerc = testo(intero(valore(v.sansa) / q * 100.0));
}

void PercentualeNocciolino(Valori &v)
{
    const double q = Quantita(v);
    if (q != 0)
        v.nocciolinoPerc = testo(intero(valore(v.nocciolino) / q * 100.0));
}

void PercentualeGasolio(Valori &v)
{
    const double q = Quantita(v);
    if (q != 0)
        v.gasolioPerc = testo(Formato::arrotonda(valore(v.gasolio) / q * 100.0, 2));
}

Esito LasciaCoppia(Valori &v, Campo campo)
{
    // The flag protects typed kilograms: 401 kg on 1000 gives 40%, and deriving them again from
    // that percentage would turn them into 400.
    switch (campo) {
    case Campo::SansaPerc:
    case Campo::Sansa:
        v.sansaDigitata = campo == Campo::Sansa;
        break;
    case Campo::NocciolinoPerc:
    case Campo::Nocciolino:
        v.nocciolinoDigitato = campo == Campo::Nocciolino;
        break;
    case Campo::GasolioPerc:
    case Campo::Gasolio:
        v.gasolioDigitato = campo == Campo::Gasolio;
        break;
    }
    switch (campo) {
    case Campo::SansaPerc:
        v.sansaPerc = testo(intero(valore(v.sansaPerc)));
        SansaDaPercentuale(v);
        break;
    case Campo::Sansa:
        v.sansa = testo(intero(valore(v.sansa)));
        PercentualeSansa(v);
        break;
    case Campo::NocciolinoPerc:
        v.nocciolinoPerc = testo(intero(valore(v.nocciolinoPerc)));
        NocciolinoDaPercentuale(v);
        break;
    case Campo::Nocciolino:
        v.nocciolino = testo(intero(valore(v.nocciolino)));
        PercentualeNocciolino(v);
        break;
    case Campo::GasolioPerc:
        v.gasolioPerc = testo(valore(v.gasolioPerc));
        GasolioDaPercentuale(v);
        // Diesel takes no part in the balance, so its two cases return an empty outcome.
        return {};
    case Campo::Gasolio:
        v.gasolio = testo(valore(v.gasolio));
        PercentualeGasolio(v);
        return {};
    }
    return Bilancio(v);
}

void RegolaConsumo(Valori &v)
{
    if (!numerico(v.kwKg))
        v.kwKg = QStringLiteral("0");
    v.totConsumo = testo(FUNZIONI::ValoreNumerico(QVariant(v.kwKg)) * Quantita(v));
}

// Returns true only for payment "NATURA"; any other payment resets the molenda to "0". The base is
// the olives when percentualeSu is "OLIVE" and the oil otherwise: 8% on 153 kg of oil is 12.24,
// stored as 12.
bool MolendaDaPagamento(Valori &v, const Impostazioni &imp)
{
    if (v.pagamento != QLatin1String("NATURA")) {
        v.molenda = QStringLiteral("0");
        return false;
    }
    const double percentuale = Formato::arrotonda(imp.percentualeMolenda, 2);
    const double base = imp.percentualeSu == QLatin1String("OLIVE")
                            ? Formato::leggiNumeroIniziale(v.kgOlive)
                            : Formato::leggiNumeroIniziale(v.olio);
    v.molenda = testo(intero(percentuale * base / 100.0));
    return true;
}

} // namespace QuantitaMolitura
