/*
 * Shows stored oil purchase receipts and applies corrections, deletions, quantity changes and
 * reprints to them. The constructor hands the base window a description of the table, the list
 * query and the way a corrected number is registered, then binds the acidity and oil type boxes.
 * The base works through the overrides, while the work that touches a receipt's lot goes to
 * AcquistoOlioArchivi, whose outcome carries a flag and a message for the user. Those calls
 * address the receipt by its ID column, read from the current card by idRicevuta(), and not by the
 * key the base passes.
 */
#include "trade/ui/FrmArchivioRicevuteAcquistoOlio.h"

#include "foundation/ArchivioAperto.h"
#include "foundation/ErroriDatabase.h"
#include "foundation/FUNZIONI.h"
#include "foundation/Formato.h"
#include "foundation/Guardia.h"
#include "foundation/InfoFrantoio.h"
#include "foundation/Messaggi.h"
#include "foundation/db/Database.h"
#include "foundation/db/DbError.h"
#include "foundation/ui/Misure.h"
#include "foundation/ui/Pulsanti.h"
#include "printing/ImpostazioniStampa.h"
#include "printing/StampaRicevuteAcquisto.h"
#include "trade/AcquistoOlio.h"
#include "trade/AcquistoOlioArchivi.h"

#include <QComboBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

namespace {

const QString ModuloRicevuteOlio = QStringLiteral("FrmArchivioRicevuteAcquistoOlio");

} // namespace

FrmArchivioRicevuteAcquistoOlio::FrmArchivioRicevuteAcquistoOlio(QWidget *parent)
    : FinestraRicevuteAcquisto(
          {.tabella = QStringLiteral("RicevuteAcquistoOlio"),
           .campoSoggetto = QStringLiteral("IDPRODUTTORE"),
           .campoQuantita = QStringLiteral("QUANTITA"),
           .tipoLista = 14,
           .sqlLista = QStringLiteral(
               "SELECT r.NRicevuta, r.Data, COALESCE(p.Cognome, '') || ' ' || COALESCE(p.Nome, "
               "'') AS Produttore, r.QUANTITA AS Quantita FROM RicevuteAcquistoOlio r LEFT JOIN "
               "Produttori p ON p.Codice = r.IDPRODUTTORE ORDER BY r.Data, r.NRicevuta"),
           .elenco = AcquistoOlioArchivi::ricevute,
           // A corrected number is followed on the receipt's lot and its oil-out row.
           .registra =
               [](db::Database &db, const auto &c, const auto &scrivi) {
                   // The old number is copied before anything is written, because the lot's
                   // references are found with both numbers.
                   const auto vecchio = c.estremi.numeroPrecedente;
                   return Progressivi::correggi(
                       db, AcquistoOlio::numerazione.serieRicevute(db), c.estremi,
                       [&](qint32 numero) {
                           // The receipt is written first, then its references. Both take the
                           // number received by the callback, not one read again from the boxes: a
                           // correction from 12 to 15 runs scrivi(15) and then numeroCorretto(...,
                           // 12, 15).
                           scrivi(numero);
                           AcquistoOlioArchivi::numeroCorretto(
                               db, AcquistoOlio::Ricevuta,
                               c.letta.valore(QStringLiteral("ID")).toLongLong(),
                               c.letta.valore(QStringLiteral("IDMovimento")).toLongLong(), vecchio,
                               numero);
                       });
               }},
          parent)
{
    setObjectName(ModuloRicevuteOlio);
    setWindowTitle(QStringLiteral(" Archivio Ricevute Acquisto Olio"));
    TxtAcidita = Controlli::casella(this, QStringLiteral("TxtAcidita"));
    Misure::adattaCasella(TxtAcidita, QStringLiteral("00/00/00000"));
    CmbTipoOlio = new QComboBox(this);
    CmbTipoOlio->setObjectName(QStringLiteral("CmbTipoOlio"));
    // Editable, so an oil type outside the three proposed can still be typed.
    CmbTipoOlio->setEditable(true);
    CmbTipoOlio->addItems({QStringLiteral("OLIO LAMPANTE"), QStringLiteral("OLIO VERGINE"),
                           QStringLiteral("OLIO EXTRAVERGINE")});
    CmbTipoOlio->setMinimumContentsLength(24);
    LblProduttore = new QLabel(this);
    LblProduttore->setObjectName(QStringLiteral("LblProduttore"));
    lega(TxtAcidita, QStringLiteral("ACIDITA"));
    lega(CmbTipoOlio, QStringLiteral("TIPOOLIO"));

    auto *merce = new QFormLayout;
    merce->addRow(QStringLiteral("Tipo Olio :"), CmbTipoOlio);
    merce->addRow(QStringLiteral("Quantità (Kg ) :"), TxtQta);
    merce->addRow(QStringLiteral("Acidità % :"), TxtAcidita);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(LblCurrentRecord);
    layout->addLayout(rigaTesta());
    layout->addLayout(rigaSoggetto(LblProduttore));
    layout->addLayout(merce);
    layout->addLayout(rigaPulsanti());

    // Kept last: the overrides it can reach, such as mostraDocumento(), use the label and boxes
    // created above.
    rileggi();
}

QWidget *FrmArchivioRicevuteAcquistoOlio::Crea(QWidget *principale, const QString &argomento)
{
    if (argomento.trimmed().isEmpty())
        return new FrmArchivioRicevuteAcquistoOlio(principale);
    // The receipt is looked up before the window is built, so a miss leaves no window behind.
    // Callers must accept a null result.
    const auto rowid = AcquistoOlioArchivi::ricevutaDaArgomento(database(), argomento);
    if (!rowid) {
        Messaggi::corrente().errore(AcquistoOlioArchivi::MessaggioRicevutaAssente);
        return nullptr;
    }
    auto *w = new FrmArchivioRicevuteAcquistoOlio(principale);
    w->vaiADocumento(*rowid);
    return w;
}

// Gives 0 when the card holds no ID, since toLongLong() turns a null value into 0. The delete, the
// quantity change, the billed check and the print all start from this value.
qint64 FrmArchivioRicevuteAcquistoOlio::idRicevuta()
{
    return scheda().valore(QStringLiteral("ID")).toLongLong();
}

void FrmArchivioRicevuteAcquistoOlio::abilitaModifica(bool attiva)
{
    // TxtQta is left out on purpose: the quantity changes only through modificaQuantita(), which
    // also moves the oil. Read-only boxes still let their text be selected and copied; a combo box
    // has no such state, so it is disabled.
    for (QLineEdit *c : {TxtNddt, TxtData, TxtAcidita})
        c->setReadOnly(!attiva);
    CmbTipoOlio->setEnabled(attiva);
    Check1->setEnabled(attiva);
}

void FrmArchivioRicevuteAcquistoOlio::mostraDocumento()
{
    // The text starts empty, so a missing card, an unreadable or zero code and an unknown producer
    // all clear the label instead of leaving the previous receipt's producer on it.
    QString testo;
    if (haScheda()) {
        const auto codice = Formato::leggiNumero(txtcodice->text());
        if (codice && *codice != 0)
            if (const auto p =
                    AcquistoOlio::leggiProduttore(database(), static_cast<qint64>(*codice)))
                testo = p->ragioneSociale() + QLatin1Char('\n') + p->indirizzo + QLatin1Char('\n') +
                        p->cap + QStringLiteral(" - ") + p->citta + QStringLiteral("\nC.F. : ") +
                        p->cf + QStringLiteral("  P.iva : ") + p->piva;
    }
    LblProduttore->setText(testo);
}

bool FrmArchivioRicevuteAcquistoOlio::controlloProprio(const Scheda &, QString &MsgErr)
{
    // A blank acidity is accepted and only text that does not read as a number is refused. This
    // check comes before the billed one, so one problem is told at a time.
    if (!TxtAcidita->text().trimmed().isEmpty() && !Formato::leggiNumero(TxtAcidita->text())) {
        MsgErr = QStringLiteral("Valore non numerico: %1. Scrivere un numero o lasciare vuoto.")
                     .arg(TxtAcidita->text());
        segnalaCampo(TxtAcidita);
        return false;
    }
    // A receipt listed in a document stays billed while the document lists it.
    if (!Check1->isChecked()) {
        // Asked only when the box is unticked. The answer doubles as the message: an empty text
        // means that no document lists the receipt.
        const QString documento =
            AcquistoOlioArchivi::documentoCheLaComprende(database(), idRicevuta());
        if (!documento.isEmpty()) {
            MsgErr = documento;
            segnalaCampo(Check1);
            return false;
        }
    }
    return true;
}

void FrmArchivioRicevuteAcquistoOlio::primaDiScrivere(Scheda &s)
{
    // The acidity typed as text is stored as a number.
    const QVariant acidita = s.valore(QStringLiteral("ACIDITA"));
    // Where no number can be read the column receives a null value, never the typed text.
    // controlloProprio() is what stops wrong text with a message.
    const auto n = acidita.isNull() ? std::nullopt : Formato::leggiNumero(acidita.toString());
    s.imposta(QStringLiteral("ACIDITA"), n ? QVariant(*n) : QVariant());
}

bool FrmArchivioRicevuteAcquistoOlio::eliminabile(qint64)
{
    // The trial goes through the same elimina() as the real delete, so a refusal is worded and
    // shown the same way in both.
    return elimina(&AcquistoOlioArchivi::provaEliminaRicevuta);
}

bool FrmArchivioRicevuteAcquistoOlio::eliminaDocumento(qint64)
{
    return elimina(&AcquistoOlioArchivi::eliminaRicevuta);
}

bool FrmArchivioRicevuteAcquistoOlio::elimina(AcquistoOlioArchivi::Esito (*via)(db::Database &,
                                                                                qint64))
{
    AcquistoOlioArchivi::Esito e;
    try {
        e = via(database(), idRicevuta());
    } catch (const db::DbError &err) {
        // A database error is registered and told here, and counts as a refusal for the caller.
        Messaggi::corrente().errore(
            ErroriDatabase::Registra(err, ModuloRicevuteOlio, QStringLiteral("cmdelimina_Click")));
        return false;
    }
    // A refusal may come without a message; nothing is shown then, but the result is still false.
    if (!e.ok && !e.messaggio.isEmpty())
        Messaggi::corrente().avviso(e.messaggio);
    return e.ok;
}

void FrmArchivioRicevuteAcquistoOlio::modificaQuantita()
{
    // assesta() stands last so that it runs only for a receipt that is shown and not new; when it
    // returns false the question is not asked.
    if (!haScheda() || isNuova() || !assesta())
        return;
    // The typed text is passed on unparsed: modificaQuantita() in AcquistoOlioArchivi judges it
    // and its refusal comes back in `e`. A cancelled question has no value and changes nothing.
    const auto risposta = Messaggi::corrente().input(
        QStringLiteral("Modifica Quantita di olio acquistato:"), QStringLiteral("Modifica"), {});
    if (!risposta)
        return;
    AcquistoOlioArchivi::Esito e;
    try {
        e = AcquistoOlioArchivi::modificaQuantita(database(), idRicevuta(), *risposta);
    } catch (const db::DbError &err) {
        Messaggi::corrente().errore(
            ErroriDatabase::Registra(err, ModuloRicevuteOlio, QStringLiteral("TxtQta_KeyPress")));
        return;
    }
    if (!e.ok) {
        if (!e.messaggio.isEmpty())
            Messaggi::corrente().avviso(e.messaggio);
        return;
    }
    // The receipt shown again as the change left it.
    vaiA(chiaveCorrente());
}

bool FrmArchivioRicevuteAcquistoOlio::stampaDocumento(bool anteprima)
{
    db::Database &db = database();
    // The print is built from the stored receipt, not from the boxes, so a correction not yet
    // written does not appear on it.
    const auto d = AcquistoOlio::leggiDocumento(db, AcquistoOlio::Ricevuta, idRicevuta());
    if (!d)
        return false;
    const QString provincia = FUNZIONI::TestoNonNullo(db.scalar(
        QStringLiteral("SELECT Prov FROM Produttori WHERE Codice = ? LIMIT 1"), {d->produttore}));
    // An unknown producer is replaced by an empty one, so the receipt still prints, without those
    // details.
    DocumentoStampa doc = AcquistoOlio::documentoStampa(
        *d, AcquistoOlio::leggiProduttore(db, d->produttore).value_or(AcquistoOlio::Produttore{}),
        InfoFrantoio::leggi(db), provincia);
    // `imp` is a local copy, so the preview flag holds for this print alone.
    auto imp = Stampa::ImpostaStampa(AcquistoOlio::CodiceStampaRicevuta);
    imp.ModoAnteprima = anteprima;
    return Stampa::StampaRicevutaAcquistoOlio(doc, false, imp);
}
