/*
 * Takes one batch of milling invoices from the window's typed inputs to printed invoices kept in
 * the archive, or taken back from it. The inputs are checked, turned into a request and prepared
 * as invoices; the VAT, numbering, amount and date steps that follow can each end the run while
 * the archive is still untouched. Once riserva has taken lots and numbers, an interrupted print or
 * a "No" at the final question has to go through ritira instead. The Risultato filled on the way
 * tells the window how the run ended and, where it applies, which box gets the focus and which
 * first number to offer.
 */
#include "invoicing/CorsaFatture.h"

#include "foundation/FUNZIONI.h"
#include "foundation/Formato.h"
#include "foundation/Globali.h"
#include "foundation/Messaggi.h"
#include "foundation/Parametri.h"
#include "foundation/db/Database.h"
#include "foundation/numbering/CorseInCorso.h"
#include "invoicing/CompensoMolitura.h"
#include "printing/ImpostazioniStampa.h"

#include <cmath>

namespace CorsaFatture {

namespace {

// Keeps "no number" apart from 0: controllo needs the difference for the olive prices, while
// prezzo drops it.
std::optional<double> numeroDi(const QString &testo)
{
    return Formato::leggiNumero(testo);
}

// A text that gives no number counts as 0, so a blank price box does not stop the run.
double prezzo(const QString &testo)
{
    return numeroDi(testo).value_or(0.0);
}

// The lots of the run's period left to invoice under the other kinds of milling, named for the
// message of a run that found none of its own kind: "" when there are none.
QString altriTipi(db::Database &db, const FatturazioneMoliture::Richiesta &r)
{
    // Caps the names, not the count: with 12 lots the line says "12 lotti", names ten and ends
    // with "...".
    constexpr int Nominati = 10;
    QStringList righe;
    for (int tipo = 0; tipo < TipiMoliture.size(); ++tipo) {
        if (tipo == r.scelta.tipoMoliture)
            continue;
        // A copy of the run's own request with the kind of milling changed, so period, producer
        // and the other choices still limit which lots are listed.
        FatturazioneMoliture::Richiesta altra = r;
        altra.scelta.tipoMoliture = tipo;
        const FatturazioneMoliture::Selezione s = FatturazioneMoliture::selezioneLotti(altra);
        QStringList lotti;
        int quanti = 0;
        db::Statement st = db.query(s.sql, s.parametri);
        while (st.next())
            if (++quanti <= Nominati)
                lotti << st.value(0).toString();
        if (quanti == 0)
            continue;
        if (quanti > Nominati)
            lotti << QStringLiteral("...");
        righe << QStringLiteral("- \"%1\": %2 (%3)")
                     .arg(TipiMoliture.at(tipo),
                          quanti == 1 ? QStringLiteral("1 lotto")
                                      : QStringLiteral("%1 lotti").arg(quanti),
                          lotti.join(QStringLiteral(", ")));
    }
    // esegui appends the result to its message without testing it; the text below therefore brings
    // its own leading line break.
    if (righe.isEmpty())
        return {};
    return QStringLiteral("\nRestano da fatturare, scegliendo un altro Tipo Moliture, i lotti "
                          "del periodo di:\n") +
           righe.join(QLatin1Char('\n'));
}

} // namespace

EsitoControllo controllo(const Ingressi &in, const ContestoParametri &p)
{
    auto rifiuta = [](const char *testo, Campo campo) {
        return EsitoControllo{false, QString::fromUtf8(testo), campo};
    };
    if (!FUNZIONI::DataInCampagna(in.dal, p))
        return rifiuta("Data Errata!", Campo::DataDal);
    if (!FUNZIONI::DataInCampagna(in.al, p))
        return rifiuta("Data Errata!", Campo::DataAl);
    // Strictly less, so a period of one day, with the same date in both boxes, is accepted.
    if (Formato::leggiData(in.al) < Formato::leggiData(in.dal))
        return rifiuta("Data Iniziale Maggiore Di Quella Finale!", Campo::DataDal);
    // controllaPrimoNumero may answer with a range message instead of the text given here, so its
    // answer is passed on as it comes rather than through rifiuta.
    if (const QString numero = CorsaStampa::controllaPrimoNumero(
            in.ultimo, QStringLiteral("Inizio Numerazione Errato!"));
        !numero.isEmpty())
        return EsitoControllo{false, numero, Campo::Ultimo};
    if (!FUNZIONI::DataInCampagna(in.dataFattura, p))
        return rifiuta("Data Fattura Errata!", Campo::DataFattura);
    // All four tests must fail together for a refusal: neither olive box gives a number, and the
    // oil and pomace boxes are blank or hold just spaces.
    if (!numeroDi(in.prezzoA) && !numeroDi(in.prezzoB) && in.prezzoOlio.trimmed().isEmpty() &&
        in.prezzoSansa.trimmed().isEmpty())
        return rifiuta("dati Non Validi!", Campo::Prezzi);
    return {};
}

// Expects inputs that controllo has accepted: dates and first number are read again here without
// testing the outcome.
FatturazioneMoliture::Richiesta richiesta(const Ingressi &in, const ContestoParametri &p)
{
    FatturazioneMoliture::Richiesta r;
    r.dal = Formato::leggiData(in.dal);
    r.al = Formato::leggiData(in.al);
    r.dataFattura = Formato::leggiData(in.dataFattura);
    // controllo has refused fractions and numbers below 1, so the cast drops no decimals.
    r.primoNumero = static_cast<qint32>(prezzo(in.ultimo));
    // A producer still chosen in the list is ignored unless the run is for a single one.
    if (in.unSoloProduttore)
        r.produttore = in.produttore;
    r.perProvincia = in.perProvincia;
    r.perFornitore = in.perFornitore;
    r.scelta = {in.tipoMoliture, in.dettaglio, in.riferimenti};
    // The settings must come first: they fill the whole structure, then the window's prices and
    // descriptions replace theirs. Fields not assigned below keep the value from the settings.
    r.prezzi = FatturazioneMoliture::impostazioni(p);
    r.prezzi.prezzoOliveA = prezzo(in.prezzoA);
    r.prezzi.prezzoOliveB = prezzo(in.prezzoB);
    r.prezzi.prezzoMolenda = prezzo(in.prezzoOlio);
    r.prezzi.prezzoMolendaB = prezzo(in.prezzoOlioBio);
    r.prezzi.prezzoSansa = prezzo(in.prezzoSansa);
    r.prezzi.descrizioneA = in.descrizioneA;
    r.prezzi.descrizioneB = in.descrizioneB;
    r.prezzi.descrizioneMolenda = in.descrizioneMolenda;
    r.prezzi.descrizioneMolendaB = in.descrizioneMolendaBio;
    r.prezzi.descrizioneSansa = in.descrizioneSansa;
    return r;
}

// The print esegui falls back on when the window lends no function of its own. A false result ends
// the print pass as failed.
bool stampaFattura(DocumentoStampa &documento)
{
    return FatturaMolitura::stampa(documento, Stampa::ImpostaStampa(FatturaMolitura::CodiceStampa));
}

// A return that sets no ending leaves Fine::Rifiutata, the default of Risultato.
Risultato esegui(db::Database &db, const Ingressi &in, const ContestoParametri &p,
                 Messaggi &messaggi, const Osservatore &o)
{
    Risultato ris;
    const EsitoControllo c = controllo(in, p);
    if (!c.ok) {
        messaggi.informazione(c.messaggio);
        ris.campo = c.campo;
        return ris;
    }
    // Must stand before the receipts test below, which reads *in.produttore and needs a value
    // there.
    if (in.unSoloProduttore && !in.produttore) {
        messaggi.avviso(QStringLiteral("Specificare il produttore"));
        ris.campo = Campo::Produttore;
        return ris;
    }
    // A producer paid by receipt is charged by the receipts run, never by the invoices.
    if (in.unSoloProduttore && CompensoMolitura::produttoreARicevuta(db, *in.produttore)) {
        messaggi.informazione(QStringLiteral("Il produttore %1 è indicato per le ricevute "
                                             "fiscali: i suoi lotti si addebitano con le Ricevute "
                                             "Fiscali, non con la fattura di molitura.")
                                  .arg(*in.produttore));
        ris.fine = Fine::NienteDaFatturare;
        ris.campo = Campo::Produttore;
        return ris;
    }
    FatturazioneMoliture::Richiesta r = richiesta(in, p);
    FatturazioneMoliture::Preparazione prep = FatturazioneMoliture::prepara(db, r);
    // No groups means nothing to invoice. Groups without a prepared invoice go on, which is why
    // the numbering and date steps test prep.fatture first.
    if (prep.gruppi == 0) {
        messaggi.informazione(
            QStringLiteral("Non ci sono movimenti da fatturare nella data indicata!") +
            altriTipi(db, r));
        ris.fine = Fine::NienteDaFatturare;
        ris.campo = Campo::DataDal;
        return ris;
    }
    // An invoice is never printed without the VAT its rows are charged at.
    if (const QString aliquote = FatturazioneMoliture::controllaAliquote(prep);
        !aliquote.isEmpty()) {
        messaggi.avviso(aliquote);
        return ris;
    }
    if (!prep.fatture.empty()) {
        // The number of invoices goes along with the first number, so that the run is judged as a
        // whole and not by its first invoice alone.
        const QString numerazione = FatturazioneMoliture::controllaNumerazione(
            db, r.dataFattura, r.primoNumero, prep.fatture.size(), &ris.inizio);
        if (!numerazione.isEmpty()) {
            messaggi.avviso(numerazione);
            // The refusal arrives as text, so its opening words choose the box. Rewording the
            // messages that begin with "La data" would send the focus to the number instead of the
            // date.
            ris.campo = numerazione.startsWith(QLatin1String("La data")) ? Campo::DataFattura
                                                                         : Campo::Ultimo;
            return ris;
        }
        const CorsaStampa::Inizio inizio =
            CorsaStampa::confermaInizio(db, FatturazioneMoliture::serie(db), r.dataFattura,
                                        r.primoNumero, in.ultimoProposto, messaggi);
        if (!inizio.prosegui) {
            ris.inizio = inizio.prossimo;
            ris.campo = Campo::Ultimo;
            return ris;
        }
        // Carries the user's consent to a gap in the numbering into riserva, which receives prep
        // and not the answer.
        prep.vuotoAmmesso = inizio.vuotoAmmesso;
    }

    // Prices each a valid number may still give totals no number holds.
    for (const FatturazioneMoliture::FatturaPronta &f : prep.fatture) {
        const FatturaMolitura::Totali t = FatturaMolitura::totali(f.fattura);
        // A price of 1e308 times a quantity of 100 overflows a double and becomes infinity.
        // isfinite turns down infinity and NaN alike.
        if (!std::isfinite(t.imponibile) || !std::isfinite(t.iva) || !std::isfinite(t.documento)) {
            messaggi.avviso(QStringLiteral("Gli importi delle fatture sono troppo grandi: "
                                           "correggere i prezzi."));
            ris.campo = Campo::Prezzi;
            return ris;
        }
    }
    // Asked before anything prints: a "No" leaves the run undone and the window as it was.
    if (!prep.fatture.empty() && !Campagna::confermaDataDocumento(r.dataFattura, p, messaggi)) {
        ris.campo = Campo::DataFattura;
        return ris;
    }

    // The run takes its lots and numbers before anything prints, so that what prints is what
    // the archive holds: a run started meanwhile on another workstation leaves them out, and
    // an invoice whose lot another workstation charged first is left out here and never printed.
    ris.esito = FatturazioneMoliture::riserva(db, prep);
    if (const QString avviso = ris.esito.avvisoPrimaDellaStampa(); !avviso.isEmpty())
        messaggi.avviso(avviso);
    // Positions of the prepared invoices that were reserved. The print pass counts over this list:
    // if it holds 0 and 2, its second step prints prepared invoice 2.
    const std::vector<std::size_t> &riservate = ris.esito.riservate;
    if (riservate.empty()) {
        messaggi.avviso(QStringLiteral("Nessuna Fattura da stampare"));
        ris.fine = Fine::NessunaStampata;
        return ris;
    }
    // A cancel or a failed print takes back the invoices not printed, so that their numbers
    // are offered again by the next run; those printed are asked about as a whole run is.
    // Recorded while it prints and asks: a run that never ends is named at the next start.
    const CorseInCorso::Registrazione registrazione(
        db, GLOBALI::stato().NumeroTerminale, QStringLiteral("Fatture di molitura"),
        QStringLiteral("archivio delle fatture di molitura"), ris.esito.memorizzate, r.dataFattura);
    // The run is handed over with two functions: one prints the invoice at a position of
    // riservate, the other takes back a range of positions.
    const CorsaStampa::FineRiservata fine = CorsaStampa::stampaRiservati(
        QStringLiteral("Fatture di molitura"),
        static_cast<int>(riservate.size()), o, messaggi,
        QStringLiteral("Annullare l'operazione di stampa delle fatture di molitura?"),
        [&](int k) {
            DocumentoStampa d = prep.documento(riservate[static_cast<std::size_t>(k)]);
            return o.stampa ? o.stampa(d) : stampaFattura(d);
        },
        QStringLiteral("La stampa delle fatture di molitura è avvenuta correttamente?"),
        [&](int da, int a) {
            // The range runs from da up to but not including a. With five reserved and the third
            // failing to print, the call is for 2 to 5; a "No" at the final question then adds 0
            // to 2.
            return FatturazioneMoliture::ritira(db, prep, ris.esito, static_cast<std::size_t>(da),
                                                static_cast<std::size_t>(a));
        });
    ris.stampate = fine.stampate;
    QStringList rapporto;
    // The text is empty when nothing failed, was taken back or had to stay, so a plain successful
    // run adds nothing here.
    if (const QString testo = CorsaStampa::messaggioFineCorsa(
            QStringLiteral("Fatture"), fine, QStringLiteral("archivio delle fatture di molitura"));
        !testo.isEmpty())
        rapporto << testo;
    // Confirmation is looked at first: a run that broke off half-way still ends as Memorizzata
    // when the user confirms the invoices that did print. With none printed the question was never
    // asked, hence Annullata; what remains is a "No" after some had printed.
    if (fine.confermata) {
        ris.fine = Fine::Memorizzata;
        if (const QString lotti = ris.esito.rapporto(); !lotti.isEmpty())
            rapporto << lotti;
    } else if (fine.stampate == 0) {
        ris.fine = Fine::Annullata;
    } else {
        ris.fine = Fine::NonConfermata;
        ris.campo = Campo::DataDal;
    }
    if (!rapporto.isEmpty())
        messaggi.avviso(rapporto.join(QLatin1Char('\n')));
    return ris;
}

} // namespace CorsaFatture
