/*
 * Collects a period and a producer range and prints the matching certificates through
 * `AttestatoMolitura`. The text of a producer field is the only place its code is kept:
 * `convalida` rewrites it when editing ends, and `scelta` parses the code back out of it. `esegui`
 * builds the choice, has the dates checked, and only then prints.
 */
#include "registers/ui/FrmAttestatoMolitura.h"

#include "foundation/ArchivioAperto.h"
#include "foundation/ErroriDatabase.h"
#include "foundation/Globali.h"
#include "foundation/Guardia.h"
#include "foundation/Messaggi.h"
#include "foundation/Parametri.h"
#include "foundation/db/Database.h"
#include "foundation/db/DbError.h"
#include "foundation/ui/CentraForm.h"

#include <QEvent>
#include <QFormLayout>
#include <QLineEdit>
#include <QTimer>

FrmAttestatoMolitura::FrmAttestatoMolitura(QWidget *parent)
    : FinestraStampa(QStringLiteral("FrmAttestatoMolitura"),
                     QStringLiteral("Attestato di Molitura"), parent)
{
    TxtDataFrom = aggiungiData(QStringLiteral("TxtDataFrom"), QStringLiteral("Dalla data:"), true,
                               Fuoco::DataLavoroSeVuota);
    TxtDataTO = aggiungiData(QStringLiteral("TxtDataTO"), QStringLiteral("alla data :"), true,
                             Fuoco::DataLavoroSempre);
    txtDalProduttore = new QLineEdit(QStringLiteral("0"), this);
    txtDalProduttore->setObjectName(QStringLiteral("txtDalProduttore"));
    txtAlProduttore = new QLineEdit(QStringLiteral("0"), this);
    txtAlProduttore->setObjectName(QStringLiteral("txtAlProduttore"));
    for (QLineEdit *campo : {txtDalProduttore, txtAlProduttore}) {
        campo->setMinimumWidth(fontMetrics().horizontalAdvance(QLatin1Char('M')) * 26);
        campo->installEventFilter(this);
        // `campo` is captured by value because the loop variable no longer exists when the signal
        // fires.
        Guardia::collega(campo, &QLineEdit::editingFinished, this,
                         [this, campo] { convalida(campo); });
    }
    campi()->addRow(QStringLiteral("Dal produttore  :"), txtDalProduttore);
    campi()->addRow(QStringLiteral("Al produttore    :"), txtAlProduttore);
    impostaPulsanti(QStringLiteral(" Stampa "), QStringLiteral("Anteprima "));
    impostaGuida(QStringLiteral("Guida non disponibile"));
    setChiudiDopoStampa(true);
    // Replaces the initial "0" with the placeholder before the window is shown. Both fields must
    // exist by now, and code 0 returns before the database is touched.
    convalida(txtDalProduttore);
    convalida(txtAlProduttore);
    FUNZIONI::CentraForm(this);
}

void FrmAttestatoMolitura::convalida(QLineEdit *campo)
{
    // One handler serves both fields; comparing the pointer tells which end of the range is being
    // left.
    const QString segnaposto = campo == txtDalProduttore ? AttestatoMolitura::PrimoProduttore
                                                         : AttestatoMolitura::UltimoProduttore;
    const qint64 codice = AttestatoMolitura::codiceCampo(campo->text());
    if (codice == 0) {
        campo->setText(segnaposto);
        return;
    }
    // The text found replaces whatever was typed, including an old name left behind a changed
    // code.
    const std::optional<QString> trovato =
        AttestatoMolitura::testoProduttore(ArchivioAperto::corrente().database(), codice);
    if (trovato) {
        campo->setText(*trovato);
        return;
    }
    campo->setText(segnaposto);
    // Deferred to the event loop because `editingFinished` can fire while the focus is still
    // moving, and that move would override an immediate `setFocus`. Passing `campo` as context
    // drops the call if the field is destroyed first.
    QTimer::singleShot(0, campo, [campo] { campo->setFocus(); });
}

AttestatoMolitura::Scelta FrmAttestatoMolitura::scelta() const
{
    AttestatoMolitura::Scelta s;
    s.dal = TxtDataFrom->text();
    s.al = TxtDataTO->text();
    s.daProduttore = AttestatoMolitura::codiceCampo(txtDalProduttore->text());
    s.aProduttore = AttestatoMolitura::codiceCampo(txtAlProduttore->text());
    return s;
}

bool FrmAttestatoMolitura::esegui(bool anteprima)
{
    const AttestatoMolitura::Scelta s = scelta();
    const QString rifiuto =
        AttestatoMolitura::controllo(s.dal, s.al, ContestoParametri::corrente());
    // Only the dates are checked here; the producer codes were already settled when their fields
    // were left.
    if (!rifiuto.isEmpty()) {
        Messaggi::corrente().informazione(rifiuto);
        return false;
    }
    const Stampa::ImpostazioniStampa correnti = Stampa::ImpostazioniCorrenti();
    // The `try` also covers getting the database. Only `DbError` becomes a message; other
    // exceptions pass on to the caller.
    try {
        return AttestatoMolitura::stampa(
            ArchivioAperto::corrente().database(), s, GLOBALI::stato().PercorsoProgramma,
            AttestatoMolitura::impostazioni(correnti, correnti.StampanteCorrente, anteprima));
    } catch (const db::DbError &e) {
        Messaggi::corrente().errore(ErroriDatabase::Testo(e));
        return false;
    }
}

bool FrmAttestatoMolitura::eventFilter(QObject *oggetto, QEvent *evento)
{
    if (evento->type() == QEvent::FocusIn &&
        (oggetto == txtDalProduttore || oggetto == txtAlProduttore)) {
        auto *campo = static_cast<QLineEdit *>(oggetto);
        // The code part, after the click that gave the focus has placed the cursor.
        QTimer::singleShot(0, campo, [campo] {
            // For "125 NAME" the blank is at index 3, so "125" is selected and typing replaces
            // just the code. A text without a blank is selected whole.
            const qsizetype spazio = campo->text().indexOf(QLatin1Char(' '));
            campo->setSelection(0, int(spazio < 0 ? campo->text().size() : spazio));
        });
    }
    // The event is passed on and not consumed, so the field still handles its own focus change and
    // the base class sees events of the objects it watches.
    return FinestraStampa::eventFilter(oggetto, evento);
}
