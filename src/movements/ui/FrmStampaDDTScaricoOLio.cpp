/*
 * Turns the range typed in the dialog into a print run. The print button copies the fields into a
 * Scelta, which StampaDifferitaDDT checks, resolves to documents and prints through a callback.
 * The last printed document is recorded before the dialog closes; an exit on error leaves the
 * dialog open and records nothing. The event filter fills the range fields with proposals as they
 * take the focus.
 */
#include "movements/ui/FrmStampaDDTScaricoOLio.h"

#include "foundation/ArchivioAperto.h"
#include "foundation/FUNZIONI.h"
#include "foundation/Globali.h"
#include "foundation/Guardia.h"
#include "foundation/Messaggi.h"
#include "foundation/Parametri.h"
#include "foundation/db/Database.h"
#include "movements/StampaDDTScarico.h"
#include "movements/StampaDifferitaDDT.h"
#include "printing/StampaDDT.h"

#include <QEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QRadioButton>

namespace {
const QString Modulo = QStringLiteral("FrmStampaDDTScaricoOLio");
}

FrmStampaDDTScaricoOLio::FrmStampaDDTScaricoOLio(QWidget *parent)
    : FinestraStampaDifferita(Modulo, QStringLiteral("Stampa Differita Ddt Scarico Olio"),
                              {QStringLiteral("DATA DDT"), QStringLiteral(" N° DDT"),
                               QStringLiteral("Dal DDT N° :"), QStringLiteral("al  DDT N°  :")},
                              parent)
{}

QWidget *FrmStampaDDTScaricoOLio::Crea(QWidget *principale, const QString &)
{
    return new FrmStampaDDTScaricoOLio(principale);
}

void FrmStampaDDTScaricoOLio::CmdStampa_Click()
{
    auto &msg = Messaggi::corrente();
    StampaDifferitaDDT::Scelta s;
    s.perData = OptionData->isChecked();
    s.dal = TxtDataFrom->text();
    s.al = TxtDataTo->text();
    s.nDal = TxtNDDT_FROM->text();
    s.nAl = TxtNDDT_TO->text();
    const auto &parametri = ContestoParametri::corrente();
    if (const auto errore = StampaDifferitaDDT::Controllo(
            s, [&parametri](const QString &d) { return FUNZIONI::DataInCampagna(d, parametri); })) {
        msg.informazione(*errore);
        return;
    }
    auto &db = ArchivioAperto::corrente().database();
    const auto documenti = StampaDifferitaDDT::selezione(db, s);
    // An empty optional means the range could not be used, so the focus returns to its first
    // field; a usable range that matches nothing is handled separately below.
    if (!documenti) {
        msg.avviso(QStringLiteral("Intervallo specificato non valido"));
        (s.perData ? TxtDataFrom : TxtNDDT_FROM)->setFocus();
        return;
    }
    if (documenti->empty()) {
        msg.avviso(QStringLiteral("Nessun DDT da stampare"));
        return;
    }
    // Read once before the run, so every document prints with the same settings.
    const auto impostazioni =
        Stampa::ImpostaStampa(QString::fromLatin1(StampaDDTScarico::CodiceStampa));
    const auto esito = StampaDifferitaDDT::stampa(db, *documenti, [&](DocumentoStampa &doc) {
        return Stampa::StampaDDT(doc, false, impostazioni);
    });
    msg.informazione(StampaDifferitaDDT::messaggioConteggio(esito.stampati));
    // Without a last document, the one remembered earlier stays in place.
    if (esito.ultimo)
        StampaDifferitaDDT::ricordaUltimo(db, *esito.ultimo);
    accept();
}

bool FrmStampaDDTScaricoOLio::eventFilter(QObject *oggetto, QEvent *evento)
{
    // The proposal replaces whatever the field held, even on a return to it.
    if (evento->type() == QEvent::FocusIn) {
        if (oggetto == TxtNDDT_FROM || oggetto == TxtNDDT_TO) {
            if (const auto n = StampaDifferitaDDT::propostaNumero())
                static_cast<QLineEdit *>(oggetto)->setText(*n);
        } else if (oggetto == TxtDataFrom || oggetto == TxtDataTo) {
            static_cast<QLineEdit *>(oggetto)->setText(
                StampaDifferitaDDT::propostaData(GLOBALI::stato().DataLavoro));
        }
        // Queued because a mouse press that follows the focus event would clear an immediate
        // selection.
        if (auto *t = qobject_cast<QLineEdit *>(oggetto))
            QMetaObject::invokeMethod(t, &QLineEdit::selectAll, Qt::QueuedConnection);
    }
    return FinestraStampaDifferita::eventFilter(oggetto, evento);
}
