/*
 * Builds the pages printed ahead of a register as plain lists of text lines, then writes them to
 * the print file and sends the job. A range typed as text should pass controllo first, because
 * stampa takes its two numbers as they come. stampa asks its callback for one sheet at a time;
 * foglioRegistro and foglioSemplice each return a whole page closed by the page-end line, so pages
 * can simply be joined one after another.
 */
#include "registers/IntestazioniFogli.h"

#include "foundation/FUNZIONI.h"
#include "foundation/Formato.h"
#include "printing/Uscita.h"
#include "registers/RegistroProvvisorio.h"

#include <cmath>

namespace IntestazioniFogli {

namespace {

// Accepts whole values from 1 to FoglioMassimo: 12 gives 12, while 0, 2.5 and 1000000 give
// nothing. The range is tested before the cast, which therefore cannot overflow or lose a
// fraction.
std::optional<qint64> foglioValido(const QString &testo)
{
    const std::optional<double> v = Formato::leggiNumero(testo);
    if (!v || *v != std::trunc(*v) || *v < 1 || *v > double(FoglioMassimo))
        return std::nullopt;
    return static_cast<qint64>(*v);
}

// A text at column `colonna` (counted from 1) of a line, blanks before it.
QString allaColonna(const QString &riga, int colonna, const QString &testo)
{
    // leftJustified pads but does not cut here: a line already longer than colonna - 1 keeps its
    // length and the text follows it directly.
    return riga.leftJustified(colonna - 1, QLatin1Char(' ')) + testo;
}

// Sheets written to the print file in one go.
constexpr qint64 FogliPerBlocco = 500;

} // namespace

QString controllo(const QString &dal, const QString &al)
{
    const std::optional<qint64> primo = foglioValido(dal);
    if (!primo)
        return QStringLiteral("Numero Foglio Iniziale Errato!");
    const std::optional<qint64> ultimo = foglioValido(al);
    if (!ultimo)
        return QStringLiteral("Numero Foglio Finale Errato!");
    if (*primo > *ultimo)
        return QStringLiteral("Pagina Iniziale Maggiore Di Quella Finale!");
    return QString();
}

QString totaleFogli(const QString &dal, const QString &al)
{
    // The range is not checked here, so a reversed one shows through: 3 to 12 gives 10, 12 to 3
    // gives -8.
    return Formato::testoNumero(FUNZIONI::ValoreNumerico2(al) - FUNZIONI::ValoreNumerico2(dal) + 1);
}

QString numeroFoglio(qint64 foglio)
{
    return QStringLiteral("%1").arg(foglio, 6, 10, QLatin1Char('0'));
}

QStringList foglioRegistro(const DatiRegistri::Frantoio &frantoio, bool cs, qint64 foglio)
{
    QStringList r = cs ? RegistroProvvisorio::intestazioneCS(frantoio, numeroFoglio(foglio))
                       : RegistroProvvisorio::intestazioneRC(frantoio, numeroFoglio(foglio));
    r << Stampa::FineModulo;
    return r;
}

QStringList frontespizio(const DatiRegistri::Frantoio &f, const QString &nome,
                         const QString &cognome, const QString &cf, const QString &totale)
{
    QStringList r{Stampa::PassoNormale};
    for (int i = 0; i < 7; ++i)
        r << QString();
    r << allaColonna(QString(), 10,
                     QStringLiteral("Registro di carico e scarico degli oli vergini ed extra "
                                    "vergini di oliva di cui al Reg. (CE) n. 1019/2002"));
    for (int i = 0; i < 4; ++i)
        r << QString();
    r << allaColonna(
        allaColonna(allaColonna(QString(), 10, QStringLiteral("Azienda")), 34, QStringLiteral(":")),
        36, f.ragioneSociale + QLatin1Char(' ') + f.indirizzo + QLatin1Char(' ') + f.sede);
    r << allaColonna(QString(), 36,
                     QStringLiteral("Partita IVA ") + f.piva + QStringLiteral(" Codice Fiscale ") +
                         f.cf);
    r << QString();
    r << allaColonna(allaColonna(allaColonna(QString(), 10, QStringLiteral("Responsabile Legale")),
                                 34, QStringLiteral(":")),
                     36,
                     nome + QLatin1Char(' ') + cognome + QStringLiteral(" Codice Fiscale ") + cf);
    r << QString() << QString();
    r << allaColonna(QString(), 10, QStringLiteral("Numero di pagine "));
    // The label fills columns 10 to 33 exactly, its last blank included, so the colon still lands
    // at column 34; a longer label would push it out of line with the colons above.
    r << allaColonna(
        allaColonna(allaColonna(QString(), 10, QStringLiteral("costituenti il registro ")), 34,
                    QStringLiteral(":")),
        36, totale);
    r << Stampa::FineModulo;
    return r;
}

QStringList foglioSemplice(const DatiRegistri::Frantoio &f, qint64 foglio)
{
    const QString identita = f.ragioneSociale + QLatin1Char(' ') + f.indirizzo + QLatin1Char(' ') +
                             f.sede + QStringLiteral(" P.IVA ") + f.piva + QStringLiteral(" CF ") +
                             f.cf;
    // The identity is cut at column 121, so that the number always stands at column 123.
    return {Stampa::PassoNormale,
            allaColonna(QLatin1Char(' ') + identita.left(120), 123, numeroFoglio(foglio)),
            Stampa::FineModulo};
}

Esito stampa(const QStringList &inizio, qint64 dal, qint64 al,
             const std::function<QStringList(qint64)> &foglio, const QStringList &fine,
             const Stampa::ImpostazioniStampa &imp, const Avanzamento &avanzamento)
{
    QStringList blocco = inizio;
    bool accoda = false;
    const qint64 totale = al - dal + 1;
    for (qint64 n = dal; n <= al; ++n) {
        blocco << foglio(n);
        // For sheets 1 to 1200 a block is written at 500 and at 1000, and the last 200 go out
        // after the loop together with `fine`.
        if ((n - dal + 1) % FogliPerBlocco == 0) {
            // Asked before the write and only at full blocks, so a range under 500 sheets never
            // calls it. Stopping returns before InviaStampa, although earlier blocks are already
            // in the file.
            if (avanzamento && !avanzamento(n - dal + 1, totale))
                return Esito::Annullata;
            if (!Stampa::ScriviFileStampa(blocco, imp, accoda))
                return Esito::NonInviata;
            accoda = true;
            blocco.clear();
        }
    }
    blocco << fine;
    if (!Stampa::ScriviFileStampa(blocco, imp, accoda))
        return Esito::NonInviata;
    return Stampa::InviaStampa(imp) ? Esito::Inviata : Esito::NonInviata;
}

Stampa::ImpostazioniStampa impostazioni(const QString &codice, bool anteprima)
{
    Stampa::ImpostazioniStampa base = Stampa::ImpostazioniCorrenti();
    base.DimensioneFont = QStringLiteral("6,50");
    base.OrientamentoStampa = QStringLiteral("O");
    Stampa::ImpostazioniStampa imp =
        Stampa::ImpostaStampa(codice, base, Stampa::ImpostazioniCorrenti().StampanteCorrente);
    // Set after ImpostaStampa, so the caller's choice holds whatever the print code's sections
    // contain.
    imp.ModoAnteprima = anteprima;
    return imp;
}

} // namespace IntestazioniFogli
