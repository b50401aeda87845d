/*
 * Drives a reprint of return documents from a small dialog: two date fields are checked, the
 * documents between those dates are selected, and each print goes through one shared set of
 * printer settings. The checks, the selection and the final wording come from StampaRitiroSansa,
 * so the dialog keeps no state beyond the text of its fields. The print button and F12 both lead
 * to CmdStampa_Click, each through Guardia. A failed check or an empty selection leaves the dialog
 * open for another try, while a run that reaches its end closes it.
 */
#include "pomace/ui/FrmStampaDDTRitiroSansa.h"

#include "foundation/ArchivioAperto.h"
#include "foundation/FUNZIONI.h"
#include "foundation/Formato.h"
#include "foundation/Globali.h"
#include "foundation/Guardia.h"
#include "foundation/Messaggi.h"
#include "foundation/Parametri.h"
#include "foundation/ui/Pulsanti.h"
#include "pomace/DDTSansa.h"
#include "pomace/StampaRitiroSansa.h"
#include "printing/ImpostazioniStampa.h"
#include "printing/StampaDDT.h"

#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

FrmStampaDDTRitiroSansa::FrmStampaDDTRitiroSansa(QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("FrmStampaDDTRitiroSansa"));
    setWindowTitle(QStringLiteral(" Stampa Differita Ddt restituzione Sansa"));
    auto *radice = new QVBoxLayout(this);
    auto *g = new QGridLayout;
    TxtDataFrom = new QLineEdit(this);
    TxtDataFrom->setObjectName(QStringLiteral("TxtDataFrom"));
    TxtDataTo = new QLineEdit(this);
    TxtDataTo->setObjectName(QStringLiteral("TxtDataTo"));
    for (QLineEdit *t : {TxtDataFrom, TxtDataTo}) {
        // With this mask text() keeps the slashes even when no digit was typed: an untouched field
        // reads "//", not an empty string. Emptiness must therefore be judged by parsing the date.
        t->setInputMask(QStringLiteral("99/99/9999;_"));
        // Focus events go to the line edits and not to the dialog, so eventFilter sees them only
        // through this call.
        t->installEventFilter(this);
    }
    g->addWidget(new QLabel(QStringLiteral("Stampa DDT restituizione sansa dalla data :"), this), 0,
                 0);
    g->addWidget(TxtDataFrom, 0, 1);
    g->addWidget(new QLabel(QStringLiteral("alla data :"), this), 0, 2);
    g->addWidget(TxtDataTo, 0, 3);
    radice->addLayout(g);
    auto *pulsanti = new QHBoxLayout;
    pulsanti->addStretch(1);
    CmdStampa = Controlli::pulsante(this, "CmdStampa", QStringLiteral(" Stampa "));
    CmdChiudi = Controlli::pulsante(this, "CmdChiudi", QStringLiteral("&Chiudi"));
    pulsanti->addWidget(CmdStampa);
    pulsanti->addWidget(CmdChiudi);
    radice->addLayout(pulsanti);
    Guardia::collega(CmdStampa, &QPushButton::clicked, this, [this] { CmdStampa_Click(); });
    Guardia::collega(CmdChiudi, &QPushButton::clicked, this, [this] { reject(); });
}

QWidget *FrmStampaDDTRitiroSansa::Crea(QWidget *principale, const QString &)
{
    return new FrmStampaDDTRitiroSansa(principale);
}

void FrmStampaDDTRitiroSansa::CmdStampa_Click()
{
    Messaggi &messaggi = Messaggi::corrente();
    const ContestoParametri &parametri = ContestoParametri::corrente();
    // The raw texts are checked, together with the season parameter, before they are parsed and
    // before the archive is reached. A non-empty result is itself the message to show.
    const QString errore = StampaRitiroSansa::Controllo(
        TxtDataFrom->text(), TxtDataTo->text(),
        FUNZIONI::TestoNonNullo(parametri.valore(QStringLiteral("CampagnaOlearia"))));
    if (!errore.isEmpty()) {
        messaggi.informazione(errore);
        return;
    }
    db::Database &db = ArchivioAperto::corrente().database();
    const auto documenti = StampaRitiroSansa::selezione(db, Formato::leggiData(TxtDataFrom->text()),
                                                        Formato::leggiData(TxtDataTo->text()));
    if (documenti.empty()) {
        messaggi.avviso(StampaRitiroSansa::NessunDocumento);
        TxtDataFrom->setFocus();
        return;
    }
    // Read once ahead of the run, so that every document prints with the same settings.
    const Stampa::ImpostazioniStampa impostazioni = Stampa::ImpostaStampa(DDTSansa::CodiceStampa);
    const auto esito = StampaRitiroSansa::stampa(db, parametri, documenti, [&](DocumentoStampa &d) {
        return Stampa::StampaDDT(d, false, impostazioni);
    });
    messaggi.informazione(StampaRitiroSansa::messaggioFinale(esito));
    accept();
}

void FrmStampaDDTRitiroSansa::keyPressEvent(QKeyEvent *e)
{
    if (e->key() == Qt::Key_F12) {
        Guardia::esegui(objectName(), QStringLiteral("CmdStampa_Click"),
                        [this] { CmdStampa_Click(); });
        return;
    }
    // Returning here keeps Enter from QDialog, which would press the default button; the key moves
    // to the next field instead. Esc falls through to the base class, which closes the dialog.
    if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) {
        focusNextChild();
        return;
    }
    QDialog::keyPressEvent(e);
}

bool FrmStampaDDTRitiroSansa::eventFilter(QObject *oggetto, QEvent *evento)
{
    // A field that gains the focus without a valid date receives the working date; a valid date
    // already typed is kept.
    if (evento->type() == QEvent::FocusIn) {
        auto *t = qobject_cast<QLineEdit *>(oggetto);
        if (t && !Formato::leggiData(t->text()).isValid())
            t->setText(Formato::data(GLOBALI::stato().DataLavoro));
    }
    return QDialog::eventFilter(oggetto, evento);
}
