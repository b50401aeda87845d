/*
 * Shows whether the access password is on and hands the user's choice to
 * PasswordAccesso::Conferma. The constructor builds and wires the controls, then carica() fills
 * them from the base archive. From then on the check box drives mostraStato(), and typing sets
 * m_toccata. CmdOK_Click packs both into a Scelta, and Conferma asks for further passwords through
 * m_chiedi while it works on the archive.
 */
#include "shell/ui/FrmPassword.h"

#include "foundation/CartellaArchivi.h"
#include "foundation/Globali.h"
#include "foundation/Guardia.h"
#include "foundation/Messaggi.h"
#include "foundation/ui/Pulsanti.h"
#include "shell/ui/FrmPasswordConferma.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

using Controlli::pulsante;

// The base archive, opened for each action on a connection of its own.
db::DatabasePtr apriBase()
{
    return db::Database::open(CartellaArchivi::ArchivioBase(GLOBALI::stato().PercorsoProgramma));
}

} // namespace

FrmPassword::FrmPassword(QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("FrmPassword"));
    setWindowTitle(QStringLiteral(" Sicurezza Torchivar"));
    auto *testo = new QLabel(QStringLiteral("Da questa fase è possibile impostare una password "
                                            "per impedire l'accesso a persone non autorizzate. La "
                                            "password dovrà essere inserita nella fase di login "
                                            "del programma."),
                             this);
    testo->setWordWrap(true);
    CheckStatoPWD = new QCheckBox(this);
    CheckStatoPWD->setObjectName(QStringLiteral("CheckStatoPWD"));
    LblPWD = new QLabel(QStringLiteral("Password :"), this);
    LblPWD->setObjectName(QStringLiteral("LblPWD"));
    TxtPWD = new QLineEdit(this);
    TxtPWD->setObjectName(QStringLiteral("TxtPWD"));
    TxtPWD->setEchoMode(QLineEdit::Password);
    // The same limit as in FrmPasswordConferma: a longer text accepted here could not be typed
    // again there.
    TxtPWD->setMaxLength(20);
    CmdOK = pulsante(this, "CmdOK", QStringLiteral("&Ok"));
    CmdAnnulla = pulsante(this, "CmdAnnulla", QStringLiteral("Annulla"));

    auto *campo = new QHBoxLayout;
    campo->addWidget(LblPWD);
    campo->addWidget(TxtPWD, 1);
    auto *pulsanti = new QHBoxLayout;
    pulsanti->addStretch();
    pulsanti->addWidget(CmdOK);
    pulsanti->addWidget(CmdAnnulla);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(testo);
    layout->addWidget(CheckStatoPWD);
    layout->addLayout(campo);
    layout->addLayout(pulsanti);
    setMinimumWidth(380);

    // The default prompt, parented to this window; an empty optional means that the user gave no
    // answer.
    m_chiedi = [this](PasswordAccesso::Richiesta r) {
        return FrmPasswordConferma::Chiedi(this, PasswordAccesso::Etichetta(r));
    };
    // toggled also fires when code changes the check box. mostraStato() runs first because a
    // disabled box cannot take the focus.
    Guardia::collega(CheckStatoPWD, &QCheckBox::toggled, this, [this](bool attiva) {
        mostraStato(attiva);
        if (attiva)
            TxtPWD->setFocus(Qt::OtherFocusReason);
    });
    // textEdited reports the user's edits only, so the clear() in carica() does not count as
    // typing.
    Guardia::collega(TxtPWD, &QLineEdit::textEdited, this, [this] { m_toccata = true; });
    Guardia::collega(TxtPWD, &QLineEdit::returnPressed, this, &FrmPassword::CmdOK_Click);
    Guardia::collega(CmdOK, &QPushButton::clicked, this, &FrmPassword::CmdOK_Click);
    Guardia::collega(CmdAnnulla, &QPushButton::clicked, this, &FrmPassword::reject);
    // Gives the controls a consistent "off" look before the archive is read; an unchecked box
    // emits no toggled by itself.
    mostraStato(false);
    Guardia::esegui(objectName(), QStringLiteral("Form_Load"), [this] { carica(); });
}

void FrmPassword::mostraStato(bool attiva)
{
    CheckStatoPWD->setText(attiva ? QStringLiteral("Password Attivata")
                                  : QStringLiteral("Password disattivata"));
    CheckStatoPWD->setStyleSheet(attiva ? QStringLiteral("color: blue;")
                                        : QStringLiteral("color: rgb(64, 64, 64);"));
    LblPWD->setEnabled(attiva);
    TxtPWD->setEnabled(attiva);
}

void FrmPassword::carica()
{
    const bool attiva = PasswordAccesso::Attiva(*apriBase());
    // The stored digest stays in the archive: the box starts empty either way.
    TxtPWD->clear();
    m_toccata = false;
    // Without the blocker, setChecked(true) would run the toggled handler and pull the focus into
    // the box during loading. Since the handler is silenced, mostraStato() has to be called by
    // hand.
    const QSignalBlocker blocco(CheckStatoPWD);
    CheckStatoPWD->setChecked(attiva);
    mostraStato(attiva);
}

void FrmPassword::CmdOK_Click()
{
    PasswordAccesso::Scelta scelta;
    scelta.attiva = CheckStatoPWD->isChecked();
    // Typing "abc" and erasing it still passes an empty text, while an untouched box leaves nuova
    // at its default. The test ignores the check box, so text typed before unchecking is passed
    // along with attiva false.
    if (m_toccata)
        scelta.nuova = TxtPWD->text();
    // Kept in a local because Conferma works on a reference while prompts may be open.
    const auto base = apriBase();
    const auto esito = PasswordAccesso::Conferma(*base, scelta, m_chiedi, Messaggi::corrente());
    // Resta keeps the window open with its text and m_toccata intact, so the next OK sends the
    // same choice again.
    if (esito != PasswordAccesso::Esito::Resta)
        accept();
}
