/*
 * Decides what each lot desk action does and touches no window itself. daContesto copies the
 * current lot, the producer, the header and the settings into a plain Dati, and valuta then works
 * on that copy alone. The answer is an Esito holding a refusal, a window to open, or neither when
 * there is nothing to act on. Refusals and openings are built by two small helpers, so each case
 * in valuta is a run of checks ending in an opening.
 */
#include "movements/AzioniBanco.h"

#include "foundation/FUNZIONI.h"
#include "foundation/Parametri.h"
#include "lots/ContestoLotto.h"
#include "lots/LineeLavorazione.h"
#include "movements/RicercaProduttori.h"
#include "tanks/CustodiaRiportata.h"

#include <cmath>

namespace AzioniBanco {

namespace {

using Icona = Messaggi::Icona;

const QString Titolo = QStringLiteral("Torchivar");
const QString TitoloBanco = QStringLiteral("Torchivar");
// The lot state valuta compares against, by exact text: milling and olive purchase require it,
// while the withdrawal document and the oil purchase refuse it.
const QString Caricato = QStringLiteral("CARICATO");

// Fills only the first member of Esito; the braces go by position, so the order of the members in
// the struct matters here and in apri.
Esito rifiuta(const QString &testo, Icona icona, const QString &titolo)
{
    return {Rifiuto{testo, icona, titolo}, std::nullopt};
}

// The window name comes from finestra, so an action and its window are paired in one place. The
// header refresh is off unless asked for, and only the intake asks for it.
Esito apri(Azione azione, const QString &argomento, bool totali, bool intestazione = false)
{
    return {std::nullopt, Apertura{finestra(azione), argomento, totali, intestazione}};
}

// The operation name goes in at %1 and must be Latin-1 text. QChar(13) breaks the message into two
// lines.
QString nonMolito(const char *operazione)
{
    return QStringLiteral("Impossibile effettuate l'operazione di %1, per il movimento corrente "
                          "non è stata ancora effettuata l'operazione di molitura!")
               .arg(QLatin1String(operazione)) +
           QChar(13) + QStringLiteral("procedere mediante l'apposito tasto prima di riprovare.");
}

const QString NienteDeposito = QStringLiteral("Olio presente in C/Deposito = O");

} // namespace

// The switch has no default, so a compiler that checks enum switches can point out a new action
// left without a window. The empty name is returned only for a value outside the enumerators.
QString finestra(Azione azione)
{
    switch (azione) {
    case Azione::Carico:
        return QStringLiteral("FrmCarico");
    case Azione::Molitura:
        return QStringLiteral("FrmMolitura");
    case Azione::DDT:
        return QStringLiteral("FrmDDTRitiro");
    case Azione::AcquistoOlio:
        return QStringLiteral("FrmAcquistoOlio");
    case Azione::AcquistoOlive:
        return QStringLiteral("FrmOliveAcquistate");
    case Azione::Fatturazione:
        return QStringLiteral("FrmFatturaMoliture");
    case Azione::MagazzinoProd:
        return QStringLiteral("FrmProduttori_Dettagli");
    case Azione::Posture:
        return QStringLiteral("FrmSelezionaPostura");
    case Azione::DeterminazioneKg:
        return QStringLiteral("FrmP2_DeterminazioneKgOlive");
    case Azione::Pianifica:
        return QStringLiteral("FrmImpegni");
    }
    return {};
}

// Fractions of a kilo do not count: 0.9 truncates to 0 and gives false, 1.2 truncates to 1 and
// gives true. Zero and negative amounts give false.
bool haOlioInDeposito(double cdeposito)
{
    return std::trunc(cdeposito) > 0;
}

Dati daContesto(const ContestoLotto &c, const QString &lineaMolitura,
                const QString &filtroProduttore)
{
    Dati d;
    // Without a lot these fields keep their defaults, so clienteId 0 then means no lot and not the
    // mill's own olives. That is why valuta tests haLotto before it reads them.
    d.haLotto = c.haLotto();
    if (d.haLotto) {
        d.stato = FUNZIONI::TestoNonNullo(c.campo(QStringLiteral("Stato")));
        d.cdeposito = FUNZIONI::ValoreNumerico(c.campo(QStringLiteral("CDEPOSITO")));
        d.clienteId = qint64(FUNZIONI::ValoreNumerico(c.campo(QStringLiteral("ClienteID"))));
        d.oliveAcquistate = c.campo(QStringLiteral("OliveAcquistate")).toBool();
        d.tipoOlive = c.campo(QStringLiteral("TipoOlive"));
    }
    if (c.haProduttore()) {
        d.codiceProduttore = FUNZIONI::TestoNonNullo(c.produttore(QStringLiteral("Codice")));
        d.lineaProduttore = c.produttore(QStringLiteral("Linea"));
    }
    {
        // The lot's own producer takes precedence over the chosen one, which counts only when no
        // lot is current. Code 0 or less skips the query, and the carried-over custody stays 0.
        const qint64 produttore =
            d.haLotto ? d.clienteId
                      : qint64(FUNZIONI::ValoreNumerico(c.produttore(QStringLiteral("Codice"))));
        if (produttore > 0)
            d.custodiaRiportata = CustodiaRiportata::residuoProduttore(c.database(), produttore);
    }
    d.codiceRicerca = c.intestazione().codice;
    d.filtroProduttore = filtroProduttore;
    d.lineaTipoOliveA = c.parametri().valore(QStringLiteral("LineaTipoOliveA"));
    d.lineaTipoOliveB = c.parametri().valore(QStringLiteral("LineaTipoOliveB"));
    d.lineaMolitura = lineaMolitura;
    return d;
}

// The order of the checks decides which message the user sees. In the actions that need a lot,
// haLotto comes before the state: an empty state differs from CARICATO, so with no lot milling
// would otherwise refuse as already done instead of staying silent.
Esito valuta(Azione azione, const Dati &d)
{
    switch (azione) {
    case Azione::Carico:
        // The intake needs no current lot, and it is the one action that asks for the supplier
        // header to be refreshed as well as the totals.
        return apri(azione, {}, true, true);
    case Azione::Molitura:
        if (!d.haLotto)
            return {};
        if (d.stato != Caricato)
            return rifiuta(QStringLiteral("Molitura già effettuata"), Icona::Esclamazione,
                           TitoloBanco);
        // The proposed line is worked out from the producer's line, the olive type, the two
        // configured lines and the line of the last milling, and is handed over as the window's
        // argument.
        return apri(
            azione,
            LineeLavorazione::lineaProposta({d.lineaProduttore, d.tipoOlive, d.lineaTipoOliveA,
                                             d.lineaTipoOliveB, d.lineaMolitura}),
            true);
    case Azione::DDT:
        // A producer holding custody carried over by the season close withdraws it even with no
        // lot of his own to start from, or with a lot that has none to give.
        if (d.custodiaRiportata > 0 &&
            (!d.haLotto ||
             (d.clienteId != 0 && (d.stato == Caricato || !haOlioInDeposito(d.cdeposito)))))
            return apri(azione, QString::fromLatin1(ArgomentoRiporto), true);
        // Reached when there is no carried-over custody to withdraw or the lot has oil of its own
        // to give. With 120 kg carried over and a milled lot of producer 7 holding 50 kg, the test
        // above fails and the window opens on the lot with an empty argument.
        if (!d.haLotto)
            return {};
        if (d.stato == Caricato)
            return rifiuta(nonMolito("scarico"), Icona::Informazione, Titolo);
        // Tested before the quantity, so a lot with producer 0 gets this message even when its
        // custody oil is zero.
        if (d.clienteId == 0)
            return rifiuta(
                QStringLiteral(
                    "Le olive sono di produzione del frantoio, impossibile scaricare l'olio"),
                Icona::Esclamazione, Titolo);
        if (!haOlioInDeposito(d.cdeposito))
            return rifiuta(NienteDeposito, Icona::Nessuna, Titolo);
        return apri(azione, {}, true);
    case Azione::AcquistoOlio:
        if (!d.haLotto)
            return {};
        if (d.stato == Caricato)
            return rifiuta(nonMolito("acquisto olio"), Icona::Informazione, Titolo);
        if (!haOlioInDeposito(d.cdeposito))
            return rifiuta(NienteDeposito, Icona::Nessuna, Titolo);
        return apri(azione, {}, true);
    case Azione::AcquistoOlive:
        if (!d.haLotto)
            return {};
        if (d.stato != Caricato)
            return rifiuta(QStringLiteral("Operazione non disponibile, le olive sono state gia "
                                          "molite per conto del produttore corrente!"),
                           Icona::Esclamazione, TitoloBanco);
        if (d.oliveAcquistate)
            return rifiuta(QStringLiteral("Olive già acquistate"), Icona::Esclamazione, Titolo);
        {
            // In the list of all lots the code box is empty: the lot's own producer counts.
            const QString codice = d.codiceRicerca.isEmpty() ? d.codiceProduttore : d.codiceRicerca;
            // Code 0 is the mill itself: the window gets DOCUMENTO for it and an empty argument
            // for every other code. The trim lets a code with spaces around it, such as " 0",
            // match too.
            return apri(azione,
                        codice.trimmed() == QLatin1String("0") ? QStringLiteral("DOCUMENTO")
                                                               : QString(),
                        true);
        }
    case Azione::Fatturazione:
        return apri(azione, {}, false);
    case Azione::MagazzinoProd:
        // Depends on the producer and not on a lot, so it also opens for a chosen producer whose
        // list is empty.
        if (d.codiceProduttore.isEmpty())
            return {};
        return apri(azione, d.codiceProduttore, false);
    case Azione::Posture:
        return apri(azione, QStringLiteral("2"), false);
    case Azione::DeterminazioneKg:
        return apri(azione, d.lineaMolitura, false);
    case Azione::Pianifica: {
        double codice = 0;
        // Text that does not read as a number opens nothing, as there is no single producer to
        // plan for.
        if (!RicercaProduttori::numerico(d.filtroProduttore, &codice))
            return {};
        // The cast to qint64 keeps the code in plain digits; formatted as a double, 1234567 would
        // come out as 1.23457e+06.
        return apri(azione, QString::number(qint64(codice)), false);
    }
    }
    return {};
}

} // namespace AzioniBanco
