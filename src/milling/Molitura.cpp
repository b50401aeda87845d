/*
 * Decides whether a milling described by the texts in Dati may go ahead and whether a tank may
 * take its oil. Controllo runs its checks in sequence and stops at the first failure; partway
 * through it calls ControlloCapacita, the one step that can put a question to the user.
 * ControllaTipoOlioPostura is a separate check that Controllo does not run. The archive is only
 * read here, and Dati is never changed: results come back as return values, msgErr or messages
 * shown through Messaggi.
 */
#include "milling/Molitura.h"

#include "foundation/FUNZIONI.h"
#include "foundation/Formato.h"
#include "foundation/Messaggi.h"
#include "foundation/Parametri.h"
#include "foundation/db/Database.h"
#include "lots/BilancioLotto.h"

#include <QRegularExpression>
#include <QTime>

namespace Molitura {

namespace {

bool numerico(const QString &t)
{
    return FUNZIONI::CampoValido(t, -1);
}

double valore(const QString &t)
{
    return FUNZIONI::ValoreNumerico2(QVariant(t));
}

// Oil and fee oil both pass through here, so their comparison and difference work on whole
// kilograms. A leading number of 12.5 gives 12 and 13.5 gives 14.
qint64 interoIniziale(const QString &t)
{
    return static_cast<qint64>(Formato::arrotonda(Formato::leggiNumeroIniziale(t), 0));
}

// The pattern fixes the shape and QTime the range. Padding turns "7:05" into "07:05" to suit
// "hh:mm"; "7:5" fails the pattern and "25:10" fails the range.
bool oraValida(const QString &t)
{
    static const QRegularExpression forma(QStringLiteral("^\\d{1,2}:\\d{2}$"));
    return forma.match(t.trimmed()).hasMatch() &&
           QTime::fromString(t.trimmed().rightJustified(5, QLatin1Char('0')),
                             QStringLiteral("hh:mm"))
               .isValid();
}

} // namespace

qint64 OlioKg(const Dati &d)
{
    return interoIniziale(d.olio);
}

qint64 MolendaKg(const Dati &d)
{
    return interoIniziale(d.molenda);
}

// Together with CProprio this always accounts for the whole oil: with 100 kg of oil and 8 of fee,
// custody is 92 and own oil 8, or 0 and 100 when the oil is not deposited. It would go negative
// with a fee above the oil, which Controllo refuses.
qint64 CDeposito(const Dati &d)
{
    return d.destinazione == Destinazione::Deposito ? OlioKg(d) - MolendaKg(d) : 0;
}

qint64 CProprio(const Dati &d)
{
    return d.destinazione == Destinazione::Deposito ? MolendaKg(d) : OlioKg(d);
}

int CarichiDaMolire(const Dati &d)
{
    int n = 0;
    for (const Pesata &p : d.pesate)
        n += p.spuntata ? 1 : 0;
    return n;
}

bool ControlloCapacita(db::Database &db, const Dati &d, Messaggi &messaggi)
{
    // The load is queried again for the typed milling date, because the figure held in d.linea
    // belongs to the day passed to the line handler.
    const QDate giorno = Formato::leggiData(d.dataMolitura);
    const double gia = LineaMolitura::CaricoGiorno(db, giorno, d.linea.lettera);
    // Both sides are compared in whole kilograms, and reaching the capacity exactly is allowed.
    // With 8000 kg already milled, a lot of 2500 and a capacity of 10000, the question reports an
    // excess of 500.
    const qint64 totale = static_cast<qint64>(Formato::arrotonda(gia + valore(d.kgOlive), 0));
    const qint64 capacita = static_cast<qint64>(Formato::arrotonda(d.linea.capacita, 0));
    // A line whose daily capacity is not set (0, as in a new archive) has nothing to exceed.
    if (capacita <= 0 || capacita >= totale)
        return true;
    Messaggi::Messaggio m;
    m.testo = QStringLiteral("Attenzione è stata superatala capacita lavorativa della linea ") +
              d.linea.lettera + QStringLiteral(" per kg : ") + QString::number(totale - capacita) +
              QStringLiteral(". \r\nContinuare ugualmente l'operazione di molitura delle olive?");
    m.titolo = QStringLiteral("ATTENZIONE");
    m.icona = Messaggi::Icona::Esclamazione;
    m.pulsanti = Messaggi::Pulsanti::SiNo;
    m.predefinita = Messaggi::Risposta::Si;
    return messaggi.mostra(m) == Messaggi::Risposta::Si;
}

EsitoControllo Controllo(db::Database &db, const Dati &d, const ContestoParametri &parametri,
                         Messaggi &messaggi, QString &msgErr)
{
    // Sets the message and yields the result together, so each check below can leave in one
    // statement. msgErr is left untouched when every check passes.
    const auto falla = [&msgErr](const QString &m) {
        msgErr = m;
        return EsitoControllo::Fallito;
    };
    // Must come before the capacity question, which reads the same text as the day to query.
    if (!FUNZIONI::DataInCampagna(d.dataMolitura, parametri))
        return falla(QStringLiteral("Data di Molitura non valida!"));
    if (!numerico(d.olio))
        return falla(QStringLiteral("Inserire la quantità di olio prodotto"));
    if (!numerico(d.kwKg))
        return falla(QStringLiteral("Inserire KW Consumati 1 KG"));
    if (!numerico(d.sansa))
        return falla(QStringLiteral("Quantità di sansa prodotta non valida"));
    if (!numerico(d.resa))
        return falla(QStringLiteral("Resa non valida!"));
    if (!numerico(d.acidita))
        return falla(QStringLiteral("Acidità Olio prodotto non valida!"));
    // A payment is required only when there is a client; the mill's own olives (clienteID 0) skip
    // this check. The comparison is exact, so lower case is refused.
    if (d.clienteID != 0 && d.pagamento != QLatin1String("CORRISPETTIVO") &&
        d.pagamento != QLatin1String("NATURA") && d.pagamento != QLatin1String("DENARO"))
        return falla(QStringLiteral("Inserire il Pagamento (DENARO,NATURA,CORRISPETTIVO)!"));
    if (d.sansaRitirata != QLatin1String("NO") && d.sansaRitirata != QLatin1String("SI"))
        return falla(QStringLiteral("Sansa ritirata dal produttore? (SI/NO)"));
    // A refusal by the user returns Annullato rather than Fallito, so the caller can tell it from
    // wrong input. A yes does not end the control: the checks below can still fail.
    if (!ControlloCapacita(db, d, messaggi)) {
        msgErr = QStringLiteral("Operazione di Molitura annullata");
        return EsitoControllo::Annullato;
    }
    if (d.tipoOlio.isNull() || !d.tipoOlio.isValid() || d.tipoOlioDesc.isEmpty())
        return falla(QStringLiteral("Specificare il tipo di olio"));

    // The lot being milled must itself be ticked, not just some weighing. The count is tested
    // first, so an entirely unticked list gets the more general message.
    bool propria = false;
    for (const Pesata &p : d.pesate)
        propria = propria || (p.spuntata && p.nMovimento == d.nMovimento);
    if (CarichiDaMolire(d) == 0)
        return falla(QStringLiteral("E' necessario molire almeno una partita di olive"));
    if (!propria)
        return falla(QStringLiteral("Il carico selezionato deve essere incluso tra i carichi da "
                                    "molire"));

    // The temperature is asked on a cold line whatever the choice, and for a cold milling on
    // any line, together with its time.
    const bool freddo = d.molituraFreddo == QLatin1String("SI");
    if ((d.linea.tipoMolitura == QLatin1String("FREDDO") || freddo) && !numerico(d.temperatura))
        return falla(QStringLiteral("Temperatura non valida!"));
    // The time depends on the cold milling choice alone: a line of kind "FREDDO" without that
    // choice needs a temperature but no time.
    if (freddo && !oraValida(d.ora))
        return falla(QStringLiteral("Ora Molitura non valida!"));
    // Consumption is optional: blank text passes, while anything typed must be a number.
    if (!d.gasolio.trimmed().isEmpty() && !numerico(d.gasolio))
        return falla(d.sansificio ? QStringLiteral("Consumo esano non valido!")
                                  : QStringLiteral("Consumo gasolio non valido!"));
    // An empty text from the balance means no excess; any other text is itself the message to
    // show.
    const QString eccedenza = BilancioLotto::Eccedenza(valore(d.kgOlive), valore(d.olio),
                                                       valore(d.sansa), valore(d.nocciolino));
    if (!eccedenza.isEmpty())
        return falla(eccedenza);
    // A fee equal to the oil is accepted. The test uses the same whole figures as CDeposito, so
    // the custody quantity cannot fall below zero.
    if (MolendaKg(d) > OlioKg(d))
        return falla(QStringLiteral("La molenda non può superare l'olio prodotto"));
    return EsitoControllo::Superato;
}

bool ControllaTipoOlioPostura(db::Database &db, qint64 idPostura, const Dati &d, Messaggi &messaggi)
{
    // The columns are read by position below, so their order here must match the indexes 0 to 3.
    db::Statement st =
        db.query(QStringLiteral("SELECT IDTipoOlio, MF, PSF, BIO FROM Posture WHERE ID = ? "
                                "ORDER BY rowid LIMIT 1"),
                 {idPostura});
    if (!st.next()) {
        Messaggi::Messaggio m;
        m.testo = QStringLiteral("Attenzione! postura non trovata");
        messaggi.mostra(m);
        return false;
    }
    const auto rifiuta = [&messaggi](const QString &testo) {
        messaggi.informazione(testo);
        return false;
    };
    if (st.value(0).toLongLong() != d.tipoOlio.toLongLong())
        return rifiuta(
            QStringLiteral("Attenzione la postura non prevede questa tipologia di olio"));
    // For a pomace plant the oil category alone decides; the three quality flags are not compared.
    if (d.sansificio)
        return true;

    // One quality to compare: the milling's choice, the tank's flag, and the message for each
    // direction of mismatch.
    struct Confronto
    {
        QString scelta;
        bool postura;
        const char *senza;
        const char *richiede;
    };
    const Confronto confronti[] = {
        {d.molituraFreddo, st.value(1).toBool(),
         "Attenzione la postura scelta non puo' contenere olio ottenuto con molitura a freddo",
         "Attenzione la postura scelta richiede olio ottenuto con molitura a freddo"},
        {d.psf, st.value(2).toBool(),
         "Attenzione la postura scelta non puo' contenere olio ottenuto con prima spremitura a "
         "freddo",
         "Attenzione la postura scelta richiede olio ottenuto con prima spremitura a freddo"},
        {d.bio, st.value(3).toBool(),
         "Attenzione la postura scelta non puo' contenere olio biologico",
         "Attenzione la postura scelta richiede olio biologico"},
    };
    // The match is required both ways: "SI" with an unset flag shows the first message, "NO" with
    // a set flag the second. A choice that is neither text passes whatever the flag. The first
    // mismatch ends the check, so one message is shown even when several qualities differ.
    for (const Confronto &c : confronti) {
        if (c.scelta == QLatin1String("SI") && !c.postura)
            return rifiuta(QString::fromUtf8(c.senza));
        if (c.scelta == QLatin1String("NO") && c.postura)
            return rifiuta(QString::fromUtf8(c.richiede));
    }
    return true;
}

} // namespace Molitura
