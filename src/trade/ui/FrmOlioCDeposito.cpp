/*
 * Lays out two tables of labels, twelve months above and the whole archive below, and fills them
 * from a single OlioCDeposito::Situazione. The constructor reads no figures: it builds the labels
 * with zeros and starts a one-shot timer, whose timeout runs Calcola(). Month labels and results
 * are matched by index alone, so row r of the arrays, row r + 1 of the grid and s.mesi[r] must
 * stay the same month. The labels are the one place where the figures are kept.
 */
#include "trade/ui/FrmOlioCDeposito.h"

#include "trade/OlioCDeposito.h"

#include "foundation/ArchivioAperto.h"
#include "foundation/ErroriDatabase.h"
#include "foundation/FUNZIONI.h"
#include "foundation/Formato.h"
#include "foundation/Globali.h"
#include "foundation/Guardia.h"
#include "foundation/Messaggi.h"
#include "foundation/Parametri.h"
#include "foundation/db/Database.h"
#include "foundation/ui/CentraForm.h"
#include "foundation/ui/ComandiFinestre.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>

namespace {

const char *const kModuloCDeposito = "FrmOlioCDeposito";
// The name under which ComandiFinestre knows the listing window; the enabled state of the button,
// the check on click and the opening must all use the same one.
const QString kStampaCDeposito = QStringLiteral("FrmStampaCDeposito");

// A figure starts as "0" and shows that until Calcola() has written it.
QLabel *cifraCDeposito(QWidget *parent)
{
    auto *l = new QLabel(QStringLiteral("0"), parent);
    l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    l->setFrameShape(QFrame::Panel);
    l->setFrameShadow(QFrame::Sunken);
    l->setMinimumWidth(110);
    return l;
}

QLabel *intestazioneCDeposito(const QString &testo, QWidget *parent)
{
    auto *l = new QLabel(testo, parent);
    l->setAlignment(Qt::AlignCenter);
    QFont f = l->font();
    f.setBold(true);
    l->setFont(f);
    return l;
}

} // namespace

QWidget *FrmOlioCDeposito::Crea(QWidget *principale, const QString &)
{
    return new FrmOlioCDeposito(principale);
}

// Qt::Window makes this a separate top-level window although it has a parent, which still owns it.
FrmOlioCDeposito::FrmOlioCDeposito(QWidget *parent)
    : QWidget(parent, Qt::Window)
{
    setObjectName(QString::fromLatin1(kModuloCDeposito));
    setWindowTitle(QStringLiteral(" Olio in C/Deposito"));
    // Closing destroys the window, so a pointer obtained from Crea() must not be used afterwards.
    // The timer is a child and goes with it.
    setAttribute(Qt::WA_DeleteOnClose);
    auto *radice = new QVBoxLayout(this);

    FrameMensile = new QGroupBox(QStringLiteral("SITUAZIONE MENSILE IN KG"), this);
    auto *gm = new QGridLayout(FrameMensile);
    gm->setVerticalSpacing(2);
    gm->addWidget(intestazioneCDeposito(QStringLiteral("Mese"), FrameMensile), 0, 0);
    gm->addWidget(intestazioneCDeposito(QStringLiteral("Olio C/Deposito"), FrameMensile), 0, 1);
    gm->addWidget(
        intestazioneCDeposito(QStringLiteral("Olio Scaricato da C/Deposito"), FrameMensile), 0, 2);
    gm->addWidget(intestazioneCDeposito(QStringLiteral("Giacenza a fine mese"), FrameMensile), 0,
                  3);
    for (int r = 0; r < 12; ++r) {
        // The rows run from September to August: r = 0 gives 8 % 12 + 1 = 9, r = 3 gives 11 % 12 +
        // 1 = 12, r = 4 gives 12 % 12 + 1 = 1 and r = 11 gives 19 % 12 + 1 = 8. Grid row 0 holds
        // the headings, hence r + 1 below.
        LblMese[size_t(r)] = new QLabel(FUNZIONI::NomeMese((r + 8) % 12 + 1), FrameMensile);
        LblOlioCDeposito[size_t(r)] = cifraCDeposito(FrameMensile);
        LblOlioScaricato[size_t(r)] = cifraCDeposito(FrameMensile);
        LblGiacenza[size_t(r)] = cifraCDeposito(FrameMensile);
        gm->addWidget(LblMese[size_t(r)], r + 1, 0);
        gm->addWidget(LblOlioCDeposito[size_t(r)], r + 1, 1);
        gm->addWidget(LblOlioScaricato[size_t(r)], r + 1, 2);
        gm->addWidget(LblGiacenza[size_t(r)], r + 1, 3);
    }
    radice->addWidget(FrameMensile);

    FrameAttuale = new QGroupBox(QStringLiteral("SITUAZIONE  ATTUALE IN KG"), this);
    auto *ga = new QGridLayout(FrameAttuale);
    ga->addWidget(intestazioneCDeposito(QStringLiteral("Olio C/Deposito"), FrameAttuale), 0, 1);
    ga->addWidget(
        intestazioneCDeposito(QStringLiteral("Olio Scaricato da C/Deposito"), FrameAttuale), 0, 2);
    ga->addWidget(intestazioneCDeposito(QStringLiteral("Giacenza Attuale"), FrameAttuale), 0, 3);
    LblOlioCDepositoA = cifraCDeposito(FrameAttuale);
    LblOlioScaricatoA = cifraCDeposito(FrameAttuale);
    LblGiacenzaA = cifraCDeposito(FrameAttuale);
    // An empty first column keeps the figures under the monthly ones.
    ga->addWidget(new QLabel(FrameAttuale), 1, 0);
    ga->addWidget(LblOlioCDepositoA, 1, 1);
    ga->addWidget(LblOlioScaricatoA, 1, 2);
    ga->addWidget(LblGiacenzaA, 1, 3);
    radice->addWidget(FrameAttuale);

    // The two tables share their column widths, so the archive figures stand under the
    // monthly ones.
    int mese = 0;
    for (QLabel *l : LblMese)
        mese = std::max(mese, l->sizeHint().width());
    // The widest of the six headings, three in each grid, sets the width of the figure columns.
    // The figures are not measured: one wider than its heading would widen its column in its own
    // grid only.
    int cifra = 0;
    for (QGridLayout *g : {gm, ga})
        for (int c = 1; c <= 3; ++c)
            if (QLayoutItem *i = g->itemAtPosition(0, c))
                cifra = std::max(cifra, i->sizeHint().width());
    for (QGridLayout *g : {gm, ga}) {
        g->setColumnMinimumWidth(0, mese);
        for (int c = 1; c <= 3; ++c)
            g->setColumnMinimumWidth(c, cifra);
    }

    auto *pulsanti = new QHBoxLayout;
    CmdStampa = new QPushButton(QStringLiteral("Dettagli"), this);
    CMBGUIDA = new QPushButton(QStringLiteral("&Guida"), this);
    CmdChiudi = new QPushButton(QStringLiteral("&Chiudi"), this);
    pulsanti->addWidget(CmdStampa);
    pulsanti->addStretch();
    pulsanti->addWidget(CMBGUIDA);
    pulsanti->addWidget(CmdChiudi);
    radice->addLayout(pulsanti);

    // The listing window belongs to another module: the button waits for it to be registered.
    CmdStampa->setEnabled(ComandiFinestre::disponibile(kStampaCDeposito));
    Guardia::collega(CmdStampa, &QPushButton::clicked, this, [this] { CmdStampa_Click(); });
    Guardia::collega(CmdChiudi, &QPushButton::clicked, this, [this] { close(); });
    Guardia::collega(CMBGUIDA, &QPushButton::clicked, this, [] {
        Messaggi::corrente().informazione(QStringLiteral("Guida non disponibile"));
    });
    // When the archive announces that it is closing, this window closes too and does not outlive
    // the data it shows.
    connect(&ArchivioAperto::corrente(), &ArchivioAperto::inChiusura, this, &QWidget::close);

    // The read runs on the interface thread, so the delay lets the window appear before the read
    // can hold it up.
    Timer1 = new QTimer(this);
    Timer1->setSingleShot(true);
    Timer1->setInterval(200);
    Guardia::collega(Timer1, &QTimer::timeout, this, [this] { Calcola(); });
    Timer1->start();
}

void FrmOlioCDeposito::Calcola()
{
    // Matters when Calcola() is called directly before the 200 ms are over: the pending timeout
    // would compute everything a second time.
    Timer1->stop();
    OlioCDeposito::Situazione s;
    try {
        // The season and the working date are taken at this moment, not when the window was built.
        // The result is complete in s before the first label changes, so a database error cannot
        // leave old and new figures mixed.
        s = OlioCDeposito::Calcola(ArchivioAperto::corrente().database(),
                                   FUNZIONI::TestoNonNullo(ContestoParametri::corrente().valore(
                                       QStringLiteral("CampagnaOlearia"))),
                                   GLOBALI::stato().DataLavoro);
    } catch (const db::DbError &e) {
        Messaggi::corrente().errore(ErroriDatabase::Registra(
            e, QString::fromLatin1(kModuloCDeposito), QStringLiteral("Calcola")));
        return;
    }
    for (size_t r = 0; r < 12; ++r) {
        LblOlioCDeposito[r]->setText(Formato::testoNumero(s.mesi[r].carico));
        LblOlioScaricato[r]->setText(Formato::testoNumero(s.mesi[r].scarico));
        LblGiacenza[r]->setText(Formato::testoNumero(s.mesi[r].giacenza));
    }
    LblOlioCDepositoA->setText(Formato::testoNumero(s.carico));
    LblOlioScaricatoA->setText(Formato::testoNumero(s.scarico));
    LblGiacenzaA->setText(Formato::testoNumero(s.giacenza()));
}

void FrmOlioCDeposito::CmdStampa_Click()
{
    // The button was enabled or disabled once, at construction; this method is public and can be
    // called whatever the button shows, so it asks again.
    if (!ComandiFinestre::disponibile(kStampaCDeposito))
        return;
    ComandiFinestre::apri(kStampaCDeposito, this);
    FUNZIONI::CentraForm(this);
}
