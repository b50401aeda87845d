/*
 * Asks for a period, finds the lots to declare in it and hands them to the run window. One window
 * is kept in caricata() and reused while it lives. It runs in a modal loop inside mostraModale,
 * which ends both when the user closes it and when CmdStampa_Click hides it; m_inCorsa tells the
 * two apart, so the window is deleted in the first case and kept in the second. The run later
 * calls mostraDiNuovo, which lowers the flag and starts a new modal loop.
 */
#include "declarations/ui/FrmModelliF.h"

#include "declarations/CorsaModelliF.h"
#include "declarations/ui/FrmStampaModelloF.h"
#include "foundation/ArchivioAperto.h"
#include "foundation/Formato.h"
#include "foundation/Globali.h"
#include "foundation/Guardia.h"
#include "foundation/Messaggi.h"
#include "foundation/Parametri.h"
#include "foundation/ui/CentraForm.h"
#include "foundation/ui/ComandiFinestre.h"
#include "foundation/ui/ConvenzioniTastiera.h"
#include "foundation/ui/Pulsanti.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
const QString ModuloPeriodo = QStringLiteral("FrmModelliF");

// The QPointer turns null by itself when the window is deleted, so the next Apri builds a new one.
QPointer<FrmModelliF> &caricata()
{
    static QPointer<FrmModelliF> f;
    return f;
}
} // namespace

FrmModelliF::FrmModelliF(QWidget *parent)
    : QDialog(parent)
{
    setObjectName(ModuloPeriodo);
    setWindowTitle(QStringLiteral("Stampa Modelli 'F'"));
    auto *radice = new QVBoxLayout(this);
    auto *griglia = new QGridLayout;
    auto casellaData = [this](const char *nome) {
        auto *t = new QLineEdit(this);
        t->setObjectName(QLatin1String(nome));
        // The mask takes digits in fixed places, with the slashes already there and _ for a blank.
        // Both boxes start at the working date, which makes the initial period a single day.
        t->setInputMask(QStringLiteral("99/99/9999;_"));
        t->setText(Formato::data(GLOBALI::stato().DataLavoro));
        return t;
    };
    TxtDataFrom = casellaData("TxtDataFrom");
    TxtDataTo = casellaData("TxtDataTo");
    griglia->addWidget(new QLabel(QStringLiteral("Modelli F dalla data :"), this), 0, 0);
    griglia->addWidget(TxtDataFrom, 0, 1);
    griglia->addWidget(new QLabel(QStringLiteral("alla data :"), this), 1, 0);
    griglia->addWidget(TxtDataTo, 1, 1);
    radice->addLayout(griglia);
    auto *pulsanti = new QHBoxLayout;
    CmdStampa = Controlli::pulsante(this, "CmdStampa", QStringLiteral(" Stampa "));
    CmdChiudi = Controlli::pulsante(this, "CmdChiudi", QStringLiteral("&Chiudi"));
    CmdGuida = Controlli::pulsante(this, "CmdGuida", QStringLiteral("&Guida"));
    for (QPushButton *p : {CmdStampa, CmdChiudi, CmdGuida})
        pulsanti->addWidget(p);
    radice->addLayout(pulsanti);
    Guardia::collega(CmdStampa, &QPushButton::clicked, this, [this] { CmdStampa_Click(); });
    Guardia::collega(CmdChiudi, &QPushButton::clicked, this, [this] { reject(); });
    Guardia::collega(CmdGuida, &QPushButton::clicked, this, [] {
        Messaggi::corrente().informazione(
            QStringLiteral("Guida sensibile al contesto non disponibile in questa versione!"));
    });
    ConvenzioniTastiera::installa(this);
}

void FrmModelliF::Apri(QWidget *principale, const QString &)
{
    // A window still loaded is shown again with the dates in its boxes; a new one is built when
    // the last has been deleted.
    if (!caricata()) {
        caricata() = new FrmModelliF(principale);
        ComandiFinestre::segnaAperta(ModuloPeriodo, caricata());
    }
    caricata()->mostraModale();
}

FrmModelliF *FrmModelliF::istanza()
{
    return caricata();
}

void FrmModelliF::mostraDiNuovo()
{
    // Lowered before the new modal loop starts, so that closing the window by hand this time lets
    // mostraModale delete it.
    m_inCorsa = false;
    mostraModale();
}

void FrmModelliF::mostraModale()
{
    // The window can be destroyed while exec runs its loop, for instance together with its parent.
    // The guard is therefore tested before m_inCorsa, a member, is read.
    const QPointer<FrmModelliF> guardia(this);
    FUNZIONI::CentraForm(this, parentWidget());
    setModal(true);
    exec();
    // Closed by the user: gone. Hidden by a run: kept, for the run to come back to.
    if (guardia && !m_inCorsa)
        deleteLater();
}

// F12 does what the print button does and goes no further. Other keys reach QDialog, which closes
// the window on Escape.
void FrmModelliF::keyPressEvent(QKeyEvent *evento)
{
    if (evento->key() == Qt::Key_F12) {
        Guardia::esegui(ModuloPeriodo, QStringLiteral("Form_KeyDown"),
                        [this] { CmdStampa_Click(); });
        return;
    }
    QDialog::keyPressEvent(evento);
}

void FrmModelliF::CmdStampa_Click()
{
    Messaggi &messaggi = Messaggi::corrente();
    // An empty text means the period is accepted. The check comes before the dates are converted
    // for the selection; a refusal leaves the window open for correction.
    const QString errore = CorsaModelliF::controllaPeriodo(TxtDataFrom->text(), TxtDataTo->text(),
                                                           ContestoParametri::corrente());
    if (!errore.isEmpty()) {
        messaggi.informazione(errore);
        return;
    }
    db::Database &db = ArchivioAperto::corrente().database();
    std::vector<qint64> lotti = CorsaModelliF::selezione(
        db, Formato::leggiData(TxtDataFrom->text()), Formato::leggiData(TxtDataTo->text()));
    if (lotti.empty()) {
        messaggi.avviso(QStringLiteral("Nessun modello da stampare alla data indicata!"));
        return;
    }
    // Raised before hiding: hide() ends the modal loop, and mostraModale would then delete the
    // window the run has to come back to.
    m_inCorsa = true;
    hide();
    // The list is moved into the run, so lotti must not be used after this call.
    FrmStampaModelloF::Avvia(parentWidget(), std::move(lotti));
}
