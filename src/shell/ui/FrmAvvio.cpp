/*
 * Lets the user log in with a date, a password and a terminal number, and reports success through
 * `entrato`. The button and F10 lead to the same handler, which opens the base archive for that
 * one attempt and passes the typed texts and the shared working state to Login::Avvia. The
 * returned outcome then decides which box gets the focus and whether the signal is emitted.
 * Showing the window replaces the terminal number with the one in Config.ini, so the "1" set
 * during construction is just a placeholder.
 */
#include "shell/ui/FrmAvvio.h"
#include "foundation/ErroriDatabase.h"

#include "foundation/Ambiente.h"
#include "foundation/FUNZIONI.h"
#include "foundation/Formato.h"
#include "foundation/Globali.h"
#include "foundation/Guardia.h"
#include "foundation/INI_File.h"
#include "foundation/Messaggi.h"
#include "foundation/ui/ConvenzioniTastiera.h"
#include "shell/AvvioPrincipale.h"
#include "shell/Login.h"

#include <QFormLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

FrmAvvio::FrmAvvio(QWidget *parent)
    : QWidget(parent, Qt::Window)
{
    setObjectName(QStringLiteral("FrmAvvio"));
    setWindowTitle(QStringLiteral("Torchivar"));
    // close() destroys the window while hide() keeps it, so it must be created with new and not be
    // used after it is closed.
    setAttribute(Qt::WA_DeleteOnClose);

    TxtData = new QLineEdit(this);
    TxtData->setObjectName(QStringLiteral("TxtData"));
    // The mask keeps the slashes in text(): a box with no digits reads as "//", not as an empty
    // string.
    TxtData->setInputMask(QStringLiteral("99/99/9999"));
    TxtData->setText(Formato::data(Ambiente::oggi()));
    TxtPWD = new QLineEdit(this);
    TxtPWD->setObjectName(QStringLiteral("TxtPWD"));
    TxtPWD->setEchoMode(QLineEdit::Password);
    TxtNTerminale = new QLineEdit(QStringLiteral("1"), this);
    TxtNTerminale->setObjectName(QStringLiteral("TxtNTerminale"));
    SSCommand1 = new QPushButton(QStringLiteral("Avvia"), this);
    SSCommand1->setObjectName(QStringLiteral("SSCommand1"));
    // Enter on the focused button starts the program, as a click or Space does (a plain window
    // gives its buttons no Enter of their own).
    SSCommand1->setAutoDefault(true);
    LblNomeUtente = new QLabel(Login::NomeUtenteSessione(), this);
    LblNomeUtente->setObjectName(QStringLiteral("LblNomeUtente"));
    LblVersione = new QLabel(Login::TestoVersione(), this);
    LblVersione->setObjectName(QStringLiteral("LblVersione"));

    auto *campi = new QFormLayout;
    campi->addRow(QStringLiteral("Data Sessione"), TxtData);
    campi->addRow(QStringLiteral("Password"), TxtPWD);
    campi->addRow(QStringLiteral("Numero Terminale"), TxtNTerminale);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(LblNomeUtente);
    layout->addLayout(campi);
    layout->addWidget(SSCommand1);
    layout->addWidget(LblVersione);
    setTabOrder(TxtData, TxtPWD);
    setTabOrder(TxtPWD, TxtNTerminale);
    setTabOrder(TxtNTerminale, SSCommand1);

    Guardia::collega(SSCommand1, &QPushButton::clicked, this, &FrmAvvio::SSCommand1_Click);
    ConvenzioniTastiera::installa(this);
}

void FrmAvvio::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    Form_Activate();
}

void FrmAvvio::Form_Activate()
{
    // The terminal number last used on this workstation; empty when never set.
    TxtNTerminale->setText(INI_File::LeggiINI(
        QStringLiteral("GENERALE"), QStringLiteral("NTERMINALE"), QStringLiteral("Config.ini")));
}

void FrmAvvio::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_F10) {
        // F10 does not come through the guarded button connection, so it is wrapped here. The
        // return keeps the key from reaching the base class.
        Guardia::esegui(objectName(), QStringLiteral("F10"), [this] { SSCommand1_Click(); });
        return;
    }
    QWidget::keyPressEvent(event);
}

void FrmAvvio::abilitaCampi(bool abilita)
{
    TxtData->setEnabled(abilita);
    TxtPWD->setEnabled(abilita);
    TxtNTerminale->setEnabled(abilita);
}

void FrmAvvio::SSCommand1_Click()
{
    auto &stato = GLOBALI::stato();
    auto &messaggi = Messaggi::corrente();
    // Declared outside the try because the steps after the catch read it; when the archive cannot
    // be opened it still has its default values.
    Login::Esito esito;
    try {
        auto base = db::Database::open(AvvioPrincipale::PercorsoArchivioBase(stato));
        // Locked only once the archive is open, and for the duration of Login::Avvia.
        abilitaCampi(false);
        esito = Login::Avvia(*base, {TxtData->text(), TxtPWD->text(), TxtNTerminale->text()}, stato,
                             messaggi);
    } catch (const db::DbError &e) {
        messaggi.errore(
            Messaggi::conMotivo(QStringLiteral("Impossibile aprire l'archivio di base"),
                                ErroriDatabase::Registra(e, QStringLiteral("Avvio"),
                                                         QStringLiteral("SSCommand1_Click"))));
    }
    // Reached after a success, a refusal and a DbError alike. It must come before setFocus,
    // because a disabled box cannot take the focus.
    abilitaCampi(true);
    if (esito.fuoco == Login::Campo::Password)
        TxtPWD->setFocus();
    else if (esito.fuoco == Login::Campo::Terminale)
        TxtNTerminale->setFocus();
    if (esito.entrato)
        Q_EMIT entrato(esito.forzato);
}
