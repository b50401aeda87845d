/*
 * Recomputes the dependent figures of a lot from the texts of its boxes and returns them in a new
 * set, storing nothing. A corrected yield or corrected olives of a milled lot are first turned
 * into oil, then everything goes through RicalcolaOlio. There the order matters, because later
 * steps read the texts that earlier ones have just rewritten: yield, whole oil, pomace, fee, waste
 * water, consumption.
 */
#include "movements/RicalcoloLotto.h"

#include "foundation/FUNZIONI.h"
#include "foundation/Formato.h"
#include "lots/BilancioLotto.h"

#include <QRegularExpression>
#include <cmath>

namespace RicalcoloLotto {

namespace {

double iniziale(const QString &testo)
{
    return Formato::leggiNumeroIniziale(testo);
}

// The value a text spells; nothing when it is no number (the step using it is skipped).
std::optional<double> valore(const QString &testo)
{
    return Formato::leggiNumero(testo);
}

double valore2(const QString &testo)
{
    return FUNZIONI::ValoreNumerico2(QVariant(testo));
}

QString testo(double v)
{
    return Formato::testoNumero(v);
}

// A settings value as the settings window shows it ("12,5").
QString testoImpostazione(const QVariant &v)
{
    if (v.isNull() || !v.isValid())
        return {};
    bool ok = false;
    const double d = v.toDouble(&ok);
    // A setting stored as text is shown exactly as written, even when it would convert to a
    // number; only real numeric types are reformatted.
    if (ok && v.typeId() != QMetaType::QString)
        return testo(d);
    return v.toString();
}

} // namespace

Estrazione estrazioneCasuale()
{
    return [](double minimo, double massimo) {
        return FUNZIONI::NumeroCasuale(minimo, massimo);
    };
}

QString testoResa(double resa)
{
    return Formato::numero(resa, QStringLiteral("##0.00"));
}

Esito RicalcolaOlio(const Caselle &caselle, const Linea &linea, const Impostazioni &imp,
                    const Estrazione &estrai, double consumoUnitario)
{
    Esito e;
    e.caselle = caselle;
    e.consumoUnitario = consumoUnitario;
    Caselle &c = e.caselle;
    if (c.olio.trimmed().isEmpty())
        c.olio = QStringLiteral("0");
    // The test reads the leading number, so an oil of "0,8" counts as 0 and the lot comes back
    // with `ricalcolato` false and the consumption passed in.
    if (iniziale(c.olio) == 0)
        return e;
    e.ricalcolato = true;

    // Yield from the oil before it is rounded; with no olives the yield stays as it was.
    const auto olio = valore(c.olio);
    const auto olive = valore(c.olive);
    // With 1000 kg of olives and "175,4" of oil the yield becomes "17,54", and only then is the
    // oil cut to 175. Rounding first would give 17,50.
    if (olio && olive && *olive != 0)
        c.resa = testoResa(Formato::arrotonda(*olio * 100 / *olive, 2));
    if (olio)
        c.olio = testo(Formato::arrotonda(*olio, 0));

    // The range check on whole parts, the bounds shown as the settings hold them.
    const double lo = iniziale(testoImpostazione(imp.resaMin));
    const double hi = iniziale(testoImpostazione(imp.resaMax));
    // Decimals are dropped on both sides: with a maximum of 25, a yield of "25,9" reads as 25 and
    // raises no warning.
    const double r = iniziale(c.resa);
    if (r < lo || r > hi)
        e.avviso = QStringLiteral("Attenzione resa non compresa tra ") +
                   testoImpostazione(imp.resaMin) + QStringLiteral(" e ") +
                   testoImpostazione(imp.resaMax) +
                   QStringLiteral("% come da intercdbllo indicato nei parametri di base!");

    const double kg = iniziale(c.olive);
    // The pomace rate goes through its text to lose its decimals too: 45.5 per cent counts as 45,
    // so 1000 kg of olives give 450.
    const double sansa = Formato::arrotonda(iniziale(testo(linea.resaSansa)) * kg / 100, 0);
    c.sansa = testo(sansa);

    if (c.pagamento == QLatin1String("NATURA")) {
        const double f = valore2(testoImpostazione(imp.percentualeMolenda));
        const bool suOlive = FUNZIONI::TestoNonNullo(imp.percentualeSu) == QLatin1String("OLIVE");
        // The oil is already in whole kg here. At 6 per cent, 1000 kg of olives give a fee of 60,
        // while 180 kg of oil give 10.8, kept as 11.
        const double base = suOlive ? kg : iniziale(c.olio);
        c.molenda = testo(Formato::arrotonda(f * base / 100, 0));
    } else {
        c.molenda = QStringLiteral("0");
    }

    // The balance reads the boxes again, so it works on the rounded oil and pomace that the user
    // will see.
    const double o = valore2(c.olive);
    const double q = valore2(c.olio);
    const double s = valore2(c.sansa);
    const double n = valore2(c.nocciolino);
    c.acque = testo(BilancioLotto::AcqueReflue(o, q, s, n));
    e.eccedenza = BilancioLotto::Eccedenza(o, q, s, n);
    const double x = Formato::arrotonda(linea.plus, 2);
    // The first division applies the percentage, the second turns the result into hectolitres:
    // 1000 kg at 5 per cent give 0.5.
    c.plus = testo(Formato::arrotonda(o * x / 100 / 100, 4));

    // Each full run replaces the consumption passed in with a new draw, rounded before use so that
    // the kept figure and the total agree: 0.043 on 1000 kg gives 43.
    e.consumoUnitario =
        Formato::arrotondaComeFormato(estrai(linea.consumoMin, linea.consumoMax), 3);
    c.consumo = testo(e.consumoUnitario * kg);
    return e;
}

std::optional<QString> CompletaResa(const QString &testo)
{
    static const QRegularExpression forma(
        QStringLiteral("^\\s*(\\d{1,3})(?:,([\\d_]{0,2}))?\\s*$"));
    const auto m = forma.match(testo);
    if (!m.hasMatch())
        return std::nullopt;
    QString decimali = m.captured(2);
    const int cifre = decimali.indexOf(QLatin1Char('_'));
    if (cifre >= 0) {
        // An underscore is an unfilled position. A digit after one, as in "17,_5", is refused
        // because its decimal place would be ambiguous.
        if (decimali.mid(cifre).contains(QRegularExpression(QStringLiteral("\\d"))))
            return std::nullopt;
        decimali.truncate(cifre);
    }
    while (decimali.size() < 2)
        decimali += QLatin1Char('0');
    // The conversion to a number drops leading zeros, so "017,5" gives "17,50".
    return QString::number(m.captured(1).toInt()) + QLatin1Char(',') + decimali;
}

EsitoResa ResaDigitata(const Caselle &caselle, const Linea &linea, const Impostazioni &imp,
                       const Estrazione &estrai, double consumoUnitario)
{
    EsitoResa r;
    Caselle c = caselle;
    const double resa = valore(c.resa).value_or(0);
    const double lo = FUNZIONI::ValoreNumerico(imp.resaMin);
    const double hi = FUNZIONI::ValoreNumerico(imp.resaMax);
    // This check keeps the decimals, unlike the one in RicalcolaOlio: with a maximum of 25, "25,9"
    // warns here and not there.
    if (resa < lo || resa > hi)
        r.avvisoDigitato = QStringLiteral("Attenzione resa non compresa tra ") +
                           testoImpostazione(imp.resaMin) + QStringLiteral("% e ") +
                           testoImpostazione(imp.resaMax) +
                           QStringLiteral("% come da intervallo indicato nei parametri di base!");
    // The oil is left unrounded so that the yield can be found again from it: "17,54" on 1000 kg
    // gives 175,4, which leads back to 17,54.
    c.olio = testo(resa * iniziale(c.olive) / 100);
    r.esito = RicalcolaOlio(c, linea, imp, estrai, consumoUnitario);
    return r;
}

Esito OliveCambiate(const Caselle &caselle, bool molito, const Linea &linea,
                    const Impostazioni &imp, const Estrazione &estrai, double consumoUnitario)
{
    if (!molito) {
        Esito e;
        e.caselle = caselle;
        e.consumoUnitario = consumoUnitario;
        return e;
    }
    Caselle c = caselle;
    c.olio = testo(valore(c.resa).value_or(0) * iniziale(c.olive) / 100);
    return RicalcolaOlio(c, linea, imp, estrai, consumoUnitario);
}

QString ImportoMolitura(const QString &stato, const QVariant &kgOlive, double prezzo)
{
    if (stato == QLatin1String("CARICATO"))
        return QStringLiteral("0,00");
    // A decimal point becomes the comma where the leading number stops: 1250.5 counts as 1250 kg,
    // which at 0.15 makes 187,50.
    const double kg =
        iniziale(FUNZIONI::TestoNonNullo(kgOlive).replace(QLatin1Char('.'), QLatin1Char(',')));
    return Formato::numero(Formato::arrotonda(kg * prezzo, 2), QStringLiteral("###,###,##0.00"));
}

int IndiceLinea(const QString &lettera)
{
    static const QString lettere = QStringLiteral("ABCDE");
    if (lettera.size() == 1) {
        // The match is on capital letters: "C" gives 3, while "c" falls through to 1.
        const int i = lettere.indexOf(lettera.at(0));
        if (i >= 0)
            return i + 1;
    }
    return 1;
}

} // namespace RicalcoloLotto
