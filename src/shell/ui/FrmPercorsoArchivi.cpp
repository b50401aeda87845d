/*
 * Edits the configured archive folder as plain text in one box. The constructor loads it from
 * CartellaArchivi::Configurata(), and the folder dialog merely replaces the text. CmdOK_Click
 * passes the text to CartellaArchivi::Salva, whose outcome decides whether the window closes.
 */
#include "shell/ui/FrmPercorsoArchivi.h"

#include "foundation/CartellaArchivi.h"
#include "foundation/Guardia.h"
#include "foundation/Messaggi.h"
#include "foundation/ui/ConvenzioniTastiera.h"
#include "consegna/ui/DialoghiFile.h"
#include "foundation/ui/Pulsanti.h"

#include <QDir>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
using Controlli::pulsante;
} // namespace

FrmPercorsoArchivi::FrmPercorsoArchivi(QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("FrmPercorsoArchivi"));
    setWindowTitle(QStringLiteral("Percorso Archivi"));
    TxtArchiviBase = new QLineEdit(this);
    TxtArchiviBase->setObjectName(QStringLiteral("TxtArchiviBase"));
    TxtArchiviBase->setMinimumWidth(420);
    SSCommand1 = pulsante(this, "SSCommand1", QStringLiteral("..."));
    CmdOK = pulsante(this, "CmdOK", QStringLiteral("&Salva Impostazioni"));
    CmdChiudi = pulsante(this, "CmdChiudi", QStringLiteral("&Annulla"));
    SSCommand2 = pulsante(this, "SSCommand2", QStringLiteral("&Guida"));

    auto *riga = new QHBoxLayout;
    riga->addWidget(TxtArchiviBase, 1);
    riga->addWidget(SSCommand1);
    auto *pulsanti = new QHBoxLayout;
    pulsanti->addWidget(SSCommand2);
    pulsanti->addStretch();
    pulsanti->addWidget(CmdOK);
    pulsanti->addWidget(CmdChiudi);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(QStringLiteral(" Posizione Archivi di Base :"), this));
    layout->addLayout(riga);
    layout->addLayout(pulsanti);

    Guardia::collega(SSCommand1, &QPushButton::clicked, this,
                     &FrmPercorsoArchivi::SSCommand1_Click);
    Guardia::collega(CmdOK, &QPushButton::clicked, this, &FrmPercorsoArchivi::CmdOK_Click);
    // Drops whatever was typed or chosen, since Salva is called from CmdOK_Click alone.
    Guardia::collega(CmdChiudi, &QPushButton::clicked, this, &FrmPercorsoArchivi::reject);
    Guardia::collega(SSCommand2, &QPushButton::clicked, this,
                     &FrmPercorsoArchivi::SSCommand2_Click);
    ConvenzioniTastiera::installa(this);
    TxtArchiviBase->setText(CartellaArchivi::Configurata());
}

void FrmPercorsoArchivi::SSCommand1_Click()
{
    const QString scelta = DialoghiFile::cartella(
        this, QStringLiteral("Posizione Archivi di Base di Torchivar"), TxtArchiviBase->text());
    // An empty result leaves the box as it was. Qt writes paths with forward slashes, so on
    // Windows C:/Archivi is shown as C:\Archivi.
    if (!scelta.isEmpty())
        TxtArchiviBase->setText(QDir::toNativeSeparators(scelta));
}

void FrmPercorsoArchivi::CmdOK_Click()
{
    // Starts empty and is filled by Salva. If it is still empty afterwards, the box keeps the
    // user's own text, ready to be corrected.
    QString percorso;
    const auto esito =
        CartellaArchivi::Salva(TxtArchiviBase->text(), percorso, Messaggi::corrente());
    // The box shows the folder as it is saved, with its final separator.
    if (!percorso.isEmpty())
        TxtArchiviBase->setText(percorso);
    // An unchanged folder closes the window just as a saved one does; any other outcome leaves it
    // open for another try.
    if (esito == CartellaArchivi::Esito::Invariata || esito == CartellaArchivi::Esito::Salvata)
        accept();
}

void FrmPercorsoArchivi::SSCommand2_Click()
{
    // Only shows a message; the box and the configured folder stay untouched.
    Messaggi::corrente().mostra({QStringLiteral("Guida non disponibile"),
                                 QStringLiteral("Torchivar"), Messaggi::Icona::Informazione});
}
