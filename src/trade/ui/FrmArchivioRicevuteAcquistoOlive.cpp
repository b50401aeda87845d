/*
 * Shows stored olive purchase receipts and applies corrections, deletions, quantity changes and
 * reprints to them. The constructor describes the table, the list and the number registration to
 * the base window, which then works through the overrides. Deletions and quantity changes go to
 * AcquistoOliveArchivi, which answers with a refusal text, empty when the change was made. The
 * receipt is addressed throughout by the base window's own key.
 */
#include "trade/ui/FrmArchivioRicevuteAcquistoOlive.h"

#include "foundation/ArchivioAperto.h"
#include "foundation/Formato.h"
#include "foundation/InfoFrantoio.h"
#include "foundation/Messaggi.h"
#include "foundation/db/Database.h"
#include "foundation/ui/Pulsanti.h"
#include "printing/ImpostazioniStampa.h"
#include "printing/StampaRicevuteAcquisto.h"
#include "trade/AcquistoOliveArchivi.h"

#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

FrmArchivioRicevuteAcquistoOlive::FrmArchivioRicevuteAcquistoOlive(QWidget *parent)
    : FinestraRicevuteAcquisto(
          {.tabella = QStringLiteral("RicevuteAcquistoOlive"),
           .campoSoggetto = QStringLiteral("CodFornitore"),
           .campoQuantita = QStringLiteral("Quantita"),
           .tipoLista = 13,
           .sqlLista = QStringLiteral(
               "SELECT r.NRicevuta, r.Data, COALESCE(f.Cognome, '') || ' ' || COALESCE(f.Nome, "
               "'') AS Fornitore, r.Quantita FROM RicevuteAcquistoOlive r LEFT JOIN Fornitori f "
               "ON f.Codice = r.CodFornitore ORDER BY r.Data, r.NRicevuta"),
           .elenco = AcquistoOliveArchivi::ricevute,
           .registra =
               [](db::Database &db, const auto &c, const auto &scrivi) {
                   // The base's `scrivi` goes straight in as the callback: a corrected number is
                   // written on the receipt and this window updates nothing else with it.
                   return Progressivi::correggi(db, AcquistoOlive::numerazione.serieRicevute(db),
                                                c.estremi, scrivi);
               }},
          parent)
{
    setObjectName(QStringLiteral("FrmArchivioRicevuteAcquistoOlive"));
    setWindowTitle(QStringLiteral(" Archivio Ricevute Acquisto Olive"));
    TxtDescrizione = Controlli::casella(this, QStringLiteral("TxtDescrizione"));
    LblFornitore = new QLabel(this);
    LblFornitore->setObjectName(QStringLiteral("LblFornitore"));
    lega(TxtDescrizione, QStringLiteral("Descrizione"));

    auto *merce = new QFormLayout;
    merce->addRow(QStringLiteral("Quantità (Kg ) :"), TxtQta);
    merce->addRow(QStringLiteral("Descrizione:"), TxtDescrizione);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(LblCurrentRecord);
    layout->addLayout(rigaTesta());
    layout->addLayout(rigaSoggetto(LblFornitore));
    layout->addWidget(new QLabel(QStringLiteral("TABELLARE"), this));
    layout->addLayout(merce);
    layout->addLayout(rigaPulsanti());
    // Last, because showing a receipt needs the label and boxes created above.
    rileggi();
}

// The argument is ignored: the window opens on the receipt that rileggi() shows.
QWidget *FrmArchivioRicevuteAcquistoOlive::Crea(QWidget *principale, const QString &)
{
    return new FrmArchivioRicevuteAcquistoOlive(principale);
}

void FrmArchivioRicevuteAcquistoOlive::abilitaModifica(bool attiva)
{
    // TxtQta stays out of the list because the quantity is changed only through
    // modificaQuantita().
    for (QLineEdit *c : {TxtNddt, TxtData, TxtDescrizione})
        c->setReadOnly(!attiva);
    Check1->setEnabled(attiva);
}

void FrmArchivioRicevuteAcquistoOlive::mostraDocumento()
{
    // Left empty when there is no card, when the code is unreadable or 0, or when the supplier is
    // not found, so the previous supplier's details do not stay on screen.
    QString testo;
    if (haScheda()) {
        const auto codice = Formato::leggiNumero(txtcodice->text());
        if (codice && *codice != 0)
            if (const auto f =
                    AcquistoOlive::leggiFornitore(database(), static_cast<qint64>(*codice)))
                testo = f->cognome + QLatin1Char(' ') + f->nome + QLatin1Char('\n') + f->indirizzo +
                        QLatin1Char('\n') + f->cap + QStringLiteral(" - ") + f->citta +
                        QLatin1Char(' ') + f->prov + QStringLiteral("\nC.F. : ") + f->cf +
                        QStringLiteral("  P.iva : ") + f->piva;
    }
    LblFornitore->setText(testo);
}

bool FrmArchivioRicevuteAcquistoOlive::eliminaDocumento(qint64 chiave)
{
    // A non-empty text is the reason for the refusal; it is shown and the result is false, which
    // tells the base that the receipt is still there.
    const QString rifiuto = AcquistoOliveArchivi::eliminaRicevuta(database(), chiave);
    if (!rifiuto.isEmpty()) {
        Messaggi::corrente().informazione(rifiuto);
        return false;
    }
    return true;
}

void FrmArchivioRicevuteAcquistoOlive::modificaQuantita()
{
    // The order matters: assesta() is called only for a shown receipt that is not new, and its
    // false ends the method before the question.
    if (!haScheda() || isNuova() || !assesta())
        return;
    const auto risposta = Messaggi::corrente().input(QStringLiteral("Nuova quantità (Kg) :"),
                                                     QStringLiteral("Modifica"), QString());
    // A cancelled question becomes an empty text here, so cancelling and an answer that yields no
    // quantity end the same way, silently. The quantity on screen is passed along for
    // quantitaDaRisposta() to use.
    const auto nuova =
        AcquistoOliveArchivi::quantitaDaRisposta(risposta.value_or(QString()), TxtQta->text());
    if (!nuova)
        return;
    // The key is taken once, before the change, so the update and the return to the receipt at the
    // end concern the same one.
    const QVariant chiave = chiaveCorrente();
    const QString rifiuto =
        AcquistoOliveArchivi::cambiaQuantita(database(), chiave.toLongLong(), *nuova);
    if (!rifiuto.isEmpty()) {
        Messaggi::corrente().informazione(rifiuto);
        return;
    }
    // The receipt shown again as the change left it.
    vaiA(chiave);
}

bool FrmArchivioRicevuteAcquistoOlive::stampaDocumento(bool anteprima)
{
    db::Database &db = database();
    // Read again from the database, so the print shows the stored receipt and not what is being
    // typed. A receipt no longer found gives false and prints nothing.
    const auto r = AcquistoOlive::leggiRicevuta(db, chiaveCorrente().toLongLong());
    if (!r)
        return false;
    // With no supplier found an empty one is used and the receipt still prints.
    DocumentoStampa doc = AcquistoOliveArchivi::documentoRicevuta(
        *r, AcquistoOlive::leggiFornitore(db, r->fornitore).value_or(AcquistoOlive::Fornitore{}),
        InfoFrantoio::leggi(db));
    auto imp = Stampa::ImpostaStampa(AcquistoOlive::CodiceStampaRicevutaArchivio);
    // Set on a local copy of the settings, so it concerns this print alone.
    imp.ModoAnteprima = anteprima;
    return Stampa::StampaRicevutaAcquistoOlive(doc, false, imp);
}
