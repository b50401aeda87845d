#include "milling/AzioniMolitura.h"

#include "foundation/ErroriDatabase.h"
#include "foundation/FUNZIONI.h"
#include "foundation/Formato.h"
#include "foundation/Messaggi.h"
#include "foundation/Parametri.h"
#include "foundation/db/DbError.h"
#include "lots/NumeriCDeposito.h"
#include "milling/SalvaMolitura.h"

namespace AzioniMolitura {

namespace {

// The checks; a failure is shown. False stops the action; `esito.chiudi` is set when the user
// declined to exceed the line's capacity.
bool controlla(Contesto &c, const Molitura::Dati &d, Esito &esito)
{
    QString msg;
    const auto e = Molitura::Controllo(c.db, d, c.parametri, c.messaggi, msg);
    if (e == Molitura::EsitoControllo::Superato)
        return true;
    esito.chiudi = e == Molitura::EsitoControllo::Annullato;
    c.messaggi.informazione(msg);
    return false;
}

// Zero total consumption with olives in work stops the action. The message names the box that is
// missing and the one it can be worked out from.
const QString MessaggioConsumo =
    QStringLiteral("Inserire Consumo: scrivere il \"Totale Consumo Kw/Lt\", oppure il \"Consumo "
                   "Kw/Lt per 1 Kg\" da cui il totale è calcolato.");

bool consumo(Contesto &c, const Molitura::Dati &d)
{
    if (FUNZIONI::ValoreNumerico2(QVariant(d.totConsumo)) == 0 &&
        Formato::leggiNumeroIniziale(d.kgOlive) != 0) {
        c.messaggi.avviso(MessaggioConsumo);
        return false;
    }
    return true;
}

qint32 quantita(qint64 kg)
{
    return static_cast<qint32>(kg);
}

// Stores the milling and runs the follow-ups; a refusal is shown and keeps the window open.
Esito salva(Contesto &c, const Molitura::Dati &d)
{
    Esito esito;
    SalvaMolitura::Esito scritto;
    try {
        scritto = SalvaMolitura::Scrivi(c.db, d, Cumulativa(c.parametri, d));
    } catch (const db::DbError &e) {
        // The transaction was rolled back: nothing of the milling is stored.
        c.messaggi.errore(ErroriDatabase::Registra(e, QStringLiteral("FrmMolitura"),
                                                   QStringLiteral("SalvaMolitura")));
        return esito;
    }
    if (!scritto.salvato()) {
        c.messaggi.informazione(scritto.messaggio);
        return esito;
    }
    esito.salvato = true;
    esito.chiudi = true;
    if (scritto.pesataMancante) {
        Messaggi::Messaggio m;
        m.testo = QStringLiteral("Impossibile trovare il movimento di carico. Contattare il "
                                 "supporto tecnico");
        c.messaggi.mostra(m);
    }
    esito.acqueReflue = SalvaMolitura::Seguiti(c.db, d, c.parametri, c.dataLavoro, c.messaggi);
    return esito;
}

// The withdrawal and the purchase: the oil leaves the mill, so no tank for it and no custody
// receipt, whatever a stopped confirm left behind.
Esito senzaDeposito(Contesto &c, Molitura::Dati &d)
{
    d.posturaOlio = 0;
    d.numeroBolletta = 0;
    d.quantitaBolletta = 0;
    d.bollettaStampata = false;
    d.posturaMolenda = ScegliPosturaMolenda(c, d);
    if (d.posturaMolenda == -1)
        return {};
    return salva(c, d);
}

} // namespace

QString DidascaliaConferma(Molitura::Destinazione destinazione)
{
    return destinazione == Molitura::Destinazione::Deposito ? QStringLiteral("C/Desposito")
                                                            : QStringLiteral("C/Proprio");
}

QString SuggerimentoConferma(Molitura::Destinazione destinazione)
{
    return destinazione == Molitura::Destinazione::Deposito
               ? QStringLiteral("Manda l'olio prodotto in C/Deposito")
               : QStringLiteral("Manda l'olio prodotto in C/Proprio");
}

bool Cumulativa(const ContestoParametri &parametri, const Molitura::Dati &d)
{
    const QVariant v = parametri.valore(QStringLiteral("MolituraCumulativa"));
    return !v.isNull() && v.toBool() && Molitura::CarichiDaMolire(d) > 1;
}

qint64 ScegliPosturaMolenda(Contesto &c, Molitura::Dati &d)
{
    const qint64 molenda = Molitura::MolendaKg(d);
    if (d.destinazione != Molitura::Destinazione::Deposito || molenda <= 0)
        return 0;
    qint32 q = quantita(molenda);
    const qint64 scelta = c.selettore.seleziona(q, 0, TitoloMolenda).toLongLong();
    if (scelta == -1)
        return -1;
    return Molitura::ControllaTipoOlioPostura(c.db, scelta, d, c.messaggi) ? scelta : -1;
}

Esito Conferma(Contesto &c, Molitura::Dati &d)
{
    Esito esito;
    if (!controlla(c, d, esito) || !consumo(c, d))
        return esito;

    const bool deposito = d.destinazione == Molitura::Destinazione::Deposito;
    if (deposito) {
        if (d.bollettaStampata) {
            // The printed receipt keeps its number and quantity, unless what it states changed.
            if (d.olioStampato != Molitura::OlioKg(d) ||
                d.molendaStampata != Molitura::MolendaKg(d)) {
                c.messaggi.informazione(QuantitaCambiata);
                return esito;
            }
        } else {
            d.numeroBolletta = NumeriCDeposito::Successivo(c.db);
            d.quantitaBolletta = Molitura::CDeposito(d);
        }
    } else {
        d.numeroBolletta = 0;
        d.quantitaBolletta = 0;
    }

    d.posturaOlio = -1;
    qint32 q = quantita(deposito ? Molitura::CDeposito(d) : Molitura::OlioKg(d));
    d.posturaOlio =
        c.selettore.seleziona(q, 0, deposito ? TitoloDeposito : TitoloProprio).toLongLong();
    if (d.posturaOlio == -1)
        return esito;
    if (!Molitura::ControllaTipoOlioPostura(c.db, d.posturaOlio, d, c.messaggi))
        return esito;
    d.posturaMolenda = 0;
    if (deposito) {
        d.posturaMolenda = ScegliPosturaMolenda(c, d);
        if (d.posturaMolenda == -1)
            return esito;
    }
    return salva(c, d);
}

Esito Ritiro(Contesto &c, Molitura::Dati &d)
{
    Esito esito;
    if (d.clienteID == 0) {
        c.messaggi.avviso(QStringLiteral(
            "Le olive sono di produzione del frantoio, impossibile scaricare l'olio"));
        return esito;
    }
    if (!consumo(c, d) || !controlla(c, d, esito))
        return esito;
    return senzaDeposito(c, d);
}

Esito Acquisto(Contesto &c, Molitura::Dati &d)
{
    Esito esito;
    if (d.clienteID == 0) {
        c.messaggi.avviso(QStringLiteral(
            "Le olive sono di produzione del frantoio, impossibile acquistare l'olio"));
        return esito;
    }
    if (!controlla(c, d, esito) || !consumo(c, d))
        return esito;
    return senzaDeposito(c, d);
}

} // namespace AzioniMolitura
