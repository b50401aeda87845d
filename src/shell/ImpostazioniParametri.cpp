/*
 * Judges the texts typed in the settings window and derives a few values shown there. Controlla
 * picks the rule for a field and returns an Esito: no messages means accepted, and blocca says
 * whether the focus is held. Fields that depend on another box get its text through Contesto, so
 * unsaved values are compared with each other. Nothing here reads or writes the archive, and the
 * only state kept between calls is the arming flag of GruppoPredefinito.
 */
#include "shell/ImpostazioniParametri.h"

#include "foundation/FUNZIONI.h"
#include "foundation/Formato.h"
#include "foundation/Parametri.h"

#include <vector>

namespace ImpostazioniParametri {

namespace {

// The -1 asks CampoValido for a number, where DatiFrantoio passes 0 to ask for a filled box.
bool numerico(const QString &testo)
{
    return FUNZIONI::CampoValido(testo, -1);
}

// The text is exactly empty: the fields where empty is allowed skip their check then.
bool IsVuota(const QString &testo)
{
    return testo.isEmpty();
}

// One message that also holds the focus in the field; the milling date warning is built by hand
// because it must not block.
Esito rifiuto(const QString &messaggio)
{
    return {{messaggio}, true};
}

// A number that may be left empty.
Esito numeroFacoltativo(const QString &testo, const QString &messaggio)
{
    // Only an exactly empty text is exempt: a box holding blanks still goes through the numeric
    // check.
    if (IsVuota(testo) || numerico(testo))
        return {};
    return rifiuto(messaggio);
}

Esito numeroObbligatorio(const QString &testo, const QString &messaggio)
{
    return numerico(testo) ? Esito{} : rifiuto(messaggio);
}

// A season the program can number its documents in and close: Campagna::anni.
Esito campagna(const QString &testo)
{
    if (Campagna::anni(testo))
        return {};
    return rifiuto(QStringLiteral("Data Campagna errata"));
}

// Two levels of answer: a date that does not exist blocks, while one outside the season only
// warns. Blank text skips the first check and is left to the season check.
Esito inizioMoliture(const QString &testo, const QString &stagione)
{
    // A date that does not exist ("31/02/2026", a half-typed one) is never kept.
    if (!testo.trimmed().isEmpty() && !FUNZIONI::DataValida(testo))
        return rifiuto(QStringLiteral("La data di inizio lavorazioni \"%1\" non esiste: inserire "
                                      "una data valida nel formato gg/mm/aaaa.")
                           .arg(testo));
    // DataInCampagna takes its season from a parameter set, so a temporary one is filled with the
    // season as typed, which may not be saved yet.
    ContestoParametri parametri;
    parametri.imposta(QStringLiteral("CampagnaOlearia"), stagione);
    if (FUNZIONI::DataInCampagna(testo, parametri))
        return {};
    // Only a warning: the date is kept and the focus moves on.
    return {{QStringLiteral("Data Inizio Lavorazione non valida")}, false};
}

Esito resaMassima(const QString &testo, const QString &resaMin)
{
    // Both checks add to the same list. With a minimum of 15, "12" gives one message and "abc"
    // gives two, since it counts as 0; with a minimum of 0, "abc" gives only the first. A maximum
    // equal to the minimum passes.
    Esito e;
    if (!numerico(testo))
        e.messaggi << QStringLiteral("Valore di resa Massima errato");
    // Checked in every case, a number that cannot be read counting as 0: a non-numeric
    // maximum over a minimum above 0 gives both messages.
    if (FUNZIONI::ValoreNumerico2(QVariant(testo)) < FUNZIONI::ValoreNumerico2(QVariant(resaMin)))
        e.messaggi << QStringLiteral("Resa massima maggiore della resa minima");
    e.blocca = !e.messaggi.isEmpty();
    return e;
}

// The share of the milling paid in oil: a percentage, so from 0 to 100.
Esito percentualeMolenda(const QString &testo)
{
    Esito e = numeroFacoltativo(testo, QStringLiteral("Percentuale di Molenda non valida"));
    if (!e.ok() || IsVuota(testo))
        return e;
    const double valore = Formato::leggiNumero(testo).value_or(0);
    // Both ends are allowed: 0 and 100 pass, 100,5 is refused.
    if (valore < 0 || valore > 100)
        return rifiuto(QStringLiteral("La percentuale per il pagamento in molenda deve essere "
                                      "compresa tra 0 e 100."));
    return {};
}

} // namespace

Esito Controlla(Campo campo, const QString &testo, const Contesto &contesto)
{
    // The switch has no default, so a compiler can warn when a new Campo lacks a case. A value
    // matching no case falls to the final return and is accepted.
    switch (campo) {
    case Campo::CampagnaOlearia:
        return campagna(testo);
    case Campo::DataInizioMoliture:
        return inizioMoliture(testo, contesto.campagna);
    case Campo::ModelloF:
        return numeroObbligatorio(testo, QStringLiteral("Numero inizio modelli F errato"));
    case Campo::ResaMin:
        return numeroObbligatorio(testo, QStringLiteral("Valore di resa Minima errato"));
    case Campo::ResaMax:
        return resaMassima(testo, contesto.resaMin);
    case Campo::PercentualeMolenda:
        return percentualeMolenda(testo);
    case Campo::PrezzoMolenda:
        return numeroFacoltativo(testo, QStringLiteral("Prezzo molenda specificato non valido"));
    case Campo::PrezzoSansaContinuo:
    case Campo::PrezzoSansaTradizionale:
        return numeroFacoltativo(testo, QStringLiteral("Prezzo sansa specificato non valido"));
    case Campo::IvaNormale:
        return numeroFacoltativo(testo, QStringLiteral("IVA molitura specificata non valida"));
    case Campo::IvaOlive:
        return numeroFacoltativo(testo, QStringLiteral("IVA Olive specificata non valida"));
    case Campo::IvaOlio:
        return numeroFacoltativo(testo, QStringLiteral("IVA Olio specificata non valida"));
    case Campo::IvaSansaNormale:
        return numeroFacoltativo(testo, QStringLiteral("IVA sansa normale specificata non valida"));
    case Campo::IvaSansaRidotta:
        return numeroFacoltativo(testo, QStringLiteral("IVA sansa ridotta specificata non valida"));
    }
    return {};
}

// Measures the longest numeric prefix, rewrites it with a comma and divides by ten. "12.5 hl"
// gives the prefix "12.5", then "12,5", then "1,25".
QString MetriCubi(const QString &ettolitri)
{
    // The number at the start of the box: an optional sign, then digits with the decimal
    // comma (a point, as typed before it becomes a comma, is taken as one too).
    const QString t = ettolitri.trimmed();
    qsizetype fine = 0;
    if (fine < t.size() && (t[fine] == QLatin1Char('-') || t[fine] == QLatin1Char('+')))
        ++fine;
    bool decimale = false;
    while (fine < t.size()) {
        const QChar c = t[fine];
        // QChar::isDigit also accepts the digits of other scripts, so the limit of 128 keeps only
        // 0 to 9.
        if (c.isDigit() && c.unicode() < 128) {
            ++fine;
        } else if ((c == QLatin1Char(',') || c == QLatin1Char('.')) && !decimale) {
            decimale = true;
            ++fine;
        } else {
            // A second separator ends the number too: "1,2,5" is read as 1,2.
            break;
        }
    }
    QString numero = t.left(fine);
    numero.replace(QLatin1Char('.'), QLatin1Char(','));
    // A number still being typed, such as "12,", is read as 12.
    if (numero.endsWith(QLatin1Char(',')))
        numero.chop(1);
    // Text with no leading number leaves an empty string here, which counts as 0.
    const double hl = Formato::leggiNumero(numero).value_or(0);
    return Formato::testoNumero(hl / 10);
}

QString NormalizzaPercentualeSu(const QVariant &valore)
{
    const QString t = FUNZIONI::TestoNonNullo(valore);
    return t.compare(QLatin1String("OLIVE"), Qt::CaseInsensitive) == 0 ? QStringLiteral("OLIVE")
                                                                       : QStringLiteral("OLIO");
}

// On an armed group holding only mark 0, ticking box 2 leaves only mark 2. Unticking a box of an
// armed group clears the others as well, so no mark remains. An index out of range changes nothing
// and leaves the group armed.
std::array<bool, 6> GruppoPredefinito::clic(std::array<bool, 6> stati, int indice, bool spuntato)
{
    if (indice < 0 || indice >= int(stati.size()))
        return stati;
    stati[size_t(indice)] = spuntato;
    if (m_armato) {
        for (size_t i = 0; i < stati.size(); ++i)
            if (int(i) != indice)
                stati[i] = false;
    }
    m_armato = false;
    return stati;
}

QString AvvisoNumerazione(bool numeratoreUnico,
                          const std::function<QString(const QString &)> &serie)
{
    if (numeratoreUnico)
        return {};
    struct Famiglia
    {
        const char *nome;
        std::vector<const char *> campi;
    };
    // Series are compared within one family only: a transport document and an invoice may share a
    // series without any warning.
    static const Famiglia famiglie[] = {
        {"DDT",
         {"Serie_DDTSCARICOOLIO", "Serie_DDTVENDITAOLIO", "Serie_DDTSCARICOSANSA",
          "Serie_DDTRESTITUZIONESANSA", "Serie_DDTSCARICOACQUA", "Serie_DDTVARIE"}},
        {"FATTURE",
         {"Serie_FATTUREMOLITURA", "Serie_FATTUREVENDITAOLIO", "Serie_FATTURESCARICOSANSA",
          "Serie_FATTUREVARIE"}},
        {"AUTOFATTURE",
         {"Serie_AUTOACQUISTOOLIVE", "Serie_AUTOACQUISTOOLIO", "Serie_AUTOCESSIONESANSA",
          "Serie_AUTOFATTUREVARIE"}},
    };
    QStringList uguali;
    for (const Famiglia &f : famiglie) {
        QStringList testi;
        for (const char *campo : f.campi) {
            QString t = serie(QString::fromLatin1(campo)).trimmed().toUpper();
            // "0" and an empty box both print no series, so they must compare as equal.
            if (t == QLatin1String("0"))
                t.clear();
            testi << t;
        }
        // removeDuplicates returns how many entries it dropped. Series A, B, C, D, E and " a"
        // become five distinct texts after trimming and upper-casing, so one is dropped and the
        // family is named.
        if (testi.removeDuplicates() > 0)
            uguali << QString::fromLatin1(f.nome);
    }
    if (uguali.isEmpty())
        return {};
    return QStringLiteral("Attenzione: la numerazione UNICO (01/01) non è attiva e le serie di %1 "
                          "non distinguono i tipi di documento, che possono essere stampati con "
                          "lo stesso numero. Spuntare UNICO (01/01) oppure dare a ogni tipo una "
                          "serie diversa.")
        .arg(uguali.join(QStringLiteral(", ")));
}

} // namespace ImpostazioniParametri
