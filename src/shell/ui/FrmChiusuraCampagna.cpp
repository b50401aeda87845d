/*
 * Runs the close of an olive oil season behind a password, and the separate realignment of
 * document totals. The prompt opens the close window modally once ChiusuraCampagna accepts the
 * password. That window gathers the open archive, the base archive and the working state into one
 * request, has it confirmed, and then executes it while a callback moves the progress bar. Both
 * commands list what they found through FrmLogger, between Inizio and Fine, and leave the logger
 * alone when the list is empty.
 */
#include "shell/ui/FrmChiusuraCampagna.h"

#include "foundation/Ambiente.h"
#include "foundation/ArchivioAperto.h"
#include "foundation/Globali.h"
#include "foundation/Guardia.h"
#include "foundation/Messaggi.h"
#include "foundation/Parametri.h"
#include "foundation/db/Database.h"
#include "foundation/ui/Pulsanti.h"
#include "shell/AllineaTotali.h"
#include "shell/AvvioPrincipale.h"
#include "shell/Campagne.h"
#include "shell/ChiusuraCampagna.h"
#include "shell/ui/FrmLogger.h"

#include <QCoreApplication>
#include <QFont>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
using Controlli::pulsante;
} // namespace

FrmInputPassword::FrmInputPassword(QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("FrmInputPassword"));
    setWindowTitle(QStringLiteral("Password"));
    TxtPassword = new QLineEdit(this);
    TxtPassword->setObjectName(QStringLiteral("TxtPassword"));
    TxtPassword->setEchoMode(QLineEdit::Password);
    CmdOk = pulsante(this, "CmdOk", QStringLiteral("Ok"));
    // Enter in the password box presses this button.
    CmdOk->setDefault(true);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(QStringLiteral("Digitare password"), this));
    layout->addWidget(TxtPassword);
    layout->addWidget(CmdOk, 0, Qt::AlignRight);
    Guardia::collega(CmdOk, &QPushButton::clicked, this, &FrmInputPassword::CmdOk_Click);
}

QWidget *FrmInputPassword::Crea(QWidget *principale, const QString &)
{
    return new FrmInputPassword(principale);
}

void FrmInputPassword::showEvent(QShowEvent *evento)
{
    // The same dialog can be shown more than once; clearing here keeps an earlier password from
    // reappearing.
    TxtPassword->clear();
    TxtPassword->setFocus();
    QDialog::showEvent(evento);
}

void FrmInputPassword::CmdOk_Click()
{
    if (!ChiusuraCampagna::PasswordValida(TxtPassword->text())) {
        Messaggi::corrente().errore(QStringLiteral("Password errata."));
        return;
    }
    // The window lives on the stack and exec() blocks until it finishes. It hangs from the
    // prompt's parent, or from the prompt itself when that has none.
    FrmChiusuraCampagna chiusura(parentWidget() ? parentWidget() : this);
    chiusura.exec();
    // The result of exec() is not looked at: answering "&NO" in the close window ends the prompt
    // too.
    accept();
}

FrmChiusuraCampagna::FrmChiusuraCampagna(QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("FrmChiusuraCampagna"));
    setWindowTitle(QStringLiteral(" Chiusura campagna olearia"));
    auto *attenzione = new QLabel(QStringLiteral("ATTENZIONE"), this);
    QFont grassetto = attenzione->font();
    grassetto.setBold(true);
    // Relative to the inherited font: 9 points become 13.
    grassetto.setPointSize(grassetto.pointSize() + 4);
    attenzione->setFont(grassetto);
    attenzione->setAlignment(Qt::AlignCenter);
    auto *domanda = new QLabel(QStringLiteral("Procedere con la chiusura della campagna?"), this);
    domanda->setAlignment(Qt::AlignCenter);
    auto *testo = new QLabel(
        QStringLiteral("La conferma di questa operazione chiude la campagna corrente e apre una "
                       "nuova campagna olearia. Tale operazione, che consolida i progressivi "
                       "relativi a Olive, Olio e Sansa, non potrà essere più ripetuta. Prima di "
                       "procedere effettuare una copia di sicurezza degli archivi."),
        this);
    testo->setWordWrap(true);
    Avanzamento = new QProgressBar(this);
    Avanzamento->setObjectName(QStringLiteral("Avanzamento"));
    // Stays hidden until the first progress call from the running close.
    Avanzamento->setVisible(false);
    CmdSI = pulsante(this, "CmdSI", QStringLiteral("&SI"));
    CmdNO = pulsante(this, "CmdNO", QStringLiteral("&NO"));
    auto *pulsanti = new QHBoxLayout;
    pulsanti->addStretch();
    pulsanti->addWidget(CmdSI);
    pulsanti->addWidget(CmdNO);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(attenzione);
    layout->addWidget(domanda);
    layout->addWidget(testo);
    layout->addWidget(Avanzamento);
    layout->addLayout(pulsanti);
    resize(460, 240);
    Guardia::collega(CmdSI, &QPushButton::clicked, this, &FrmChiusuraCampagna::CmdSI_Click);
    connect(CmdNO, &QPushButton::clicked, this, &QDialog::reject);
}

void FrmChiusuraCampagna::CmdSI_Click()
{
    auto &archivio = ArchivioAperto::corrente();
    db::Database &db = archivio.database();
    const auto &stato = GLOBALI::stato();

    // The lots whose custody oil the close carries over, listed before the questions.
    const auto lotti = ChiusuraCampagna::LottiInDeposito(db);
    if (!lotti.empty()) {
        FrmLogger::Inizio();
        for (const auto &l : lotti)
            FrmLogger::Log(ChiusuraCampagna::DescrizioneLotto(l));
        FrmLogger::Fine();
    }

    // The request holds plain pointers to both archives, so this handle has to stay alive until
    // Esegui has returned.
    auto base = db::Database::open(AvvioPrincipale::PercorsoArchivioBase(stato));
    ChiusuraCampagna::Richiesta r;
    r.archivio = &db;
    r.base = base.get();
    r.cartellaFrantoio = Campagne::CartellaFrantoio(stato.PercorsoArchivi, archivio.nomeFrantoio());
    r.fileChiusura = ChiusuraCampagna::FileChiusura(Ambiente::cartellaProgramma());
    r.nomeFrantoio = archivio.nomeFrantoio();
    r.numeroTerminale = stato.NumeroTerminale;
    r.multiFrantoio = stato.ModalitaMultiFrantoio;
    r.sansificio = GLOBALI::ModoSansificio();
    // The session's working date is used when it is valid, otherwise today's.
    r.data = stato.DataLavoro.isValid() ? stato.DataLavoro : Ambiente::oggi();
    // Asked after the lots are listed, so the user answers with their list already produced. A
    // refusal returns before Esegui is called.
    if (!ChiusuraCampagna::Conferma(r, int(lotti.size()), Messaggi::corrente()))
        return;
    // The close counts down what is left, while the bar counts up what is done: with 10 in total
    // and 3 left it shows 7. A total of 0 would give the range 0 to 0, which Qt draws as a busy
    // bar.
    r.avanzamento = [this](int restanti, int totali) {
        Avanzamento->setVisible(true);
        Avanzamento->setRange(0, totali);
        Avanzamento->setValue(totali - restanti);
        // Esegui blocks the event loop, so the bar is repainted from here. Excluding user input
        // keeps clicks and keys from starting anything in the middle of the close.
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    };
    // Both buttons stay unavailable while the close runs, and are given back whatever its result.
    setEnabled(false);
    const bool chiusa = ChiusuraCampagna::Esegui(r, Messaggi::corrente());
    setEnabled(true);
    Avanzamento->setVisible(false);
    // When the close did not go through, the window stays open.
    if (chiusa)
        accept();
}

namespace ComandoAllineaTotali {

void Esegui(QWidget *, const QString &)
{
    const AllineaTotali::Esito esito =
        AllineaTotali::Allinea(ArchivioAperto::corrente().database());
    if (!esito.documenti.empty()) {
        FrmLogger::Inizio();
        for (const auto &d : esito.documenti)
            FrmLogger::Log(AllineaTotali::Descrizione(d));
        FrmLogger::Fine();
    }
    // Shown also when no document was listed, so the user gets an answer in that case too.
    Messaggi::corrente().informazione(QStringLiteral("Operazione completata"));
}

} // namespace ComandoAllineaTotali
