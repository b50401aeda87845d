/*
 * Builds the information dialog in code and fills its version labels at show time, not at
 * construction. The constructor lays out placeholder texts and connects the two buttons; showEvent
 * then calls aggiorna, which takes the program version from Informazioni and the archive version
 * from the database, if one is open. The same instance can thus be shown again after another
 * archive is opened.
 */
#include "shell/ui/frmAbout.h"

#include "foundation/ArchivioAperto.h"
#include "foundation/Guardia.h"
#include "foundation/Messaggi.h"
#include "shell/Informazioni.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSysInfo>
#include <QVBoxLayout>

frmAbout::frmAbout(QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("frmAbout"));
    setWindowTitle(QStringLiteral("Informazioni su TORCHIVAR"));
    auto *titolo = new QLabel(QStringLiteral("Software Gestionale Frantoio"), this);
    QFont carattere = titolo->font();
    carattere.setBold(true);
    // Scaled from the inherited font, so the title follows the system's size: 10 points become 14.
    carattere.setPointSizeF(carattere.pointSizeF() * 1.4);
    titolo->setFont(carattere);
    LblVersioneSoftware = new QLabel(QStringLiteral("Versione ####"), this);
    LblVersioneSoftware->setObjectName(QStringLiteral("LblVersioneSoftware"));
    LblVersioneArchivi = new QLabel(QStringLiteral("Versione Archivi ####"), this);
    LblVersioneArchivi->setObjectName(QStringLiteral("LblVersioneArchivi"));
    cmdOK = new QPushButton(QStringLiteral("OK"), this);
    cmdOK->setObjectName(QStringLiteral("cmdOK"));
    cmdSysInfo = new QPushButton(QStringLiteral("&Informazioni di sistema..."), this);
    cmdSysInfo->setObjectName(QStringLiteral("cmdSysInfo"));
    // Keeps Enter from pressing this button, so that OK stays the dialog's default.
    cmdSysInfo->setAutoDefault(false);

    auto *pulsanti = new QVBoxLayout;
    pulsanti->addWidget(cmdOK);
    pulsanti->addWidget(cmdSysInfo);
    pulsanti->addStretch();
    auto *testi = new QVBoxLayout;
    testi->addWidget(titolo);
    testi->addWidget(LblVersioneSoftware);
    testi->addWidget(LblVersioneArchivi);
    // The system the program runs on.
    testi->addWidget(new QLabel(QSysInfo::prettyProductName(), this));
    testi->addStretch();
    auto *layout = new QHBoxLayout(this);
    // The stretch of 1 gives any extra width to the texts; the buttons keep theirs.
    layout->addLayout(testi, 1);
    layout->addLayout(pulsanti);

    Guardia::collega(cmdOK, &QPushButton::clicked, this, &frmAbout::accept);
    Guardia::collega(cmdSysInfo, &QPushButton::clicked, this, &frmAbout::cmdSysInfo_Click);
}

void frmAbout::aggiorna()
{
    LblVersioneSoftware->setText(Informazioni::VersioneProgramma());
    // Every failure while filling is ignored: the label keeps what it shows.
    try {
        // With no archive open the label is left alone, so on a first showing it still reads
        // "Versione Archivi ####".
        if (ArchivioAperto::corrente().aperto())
            LblVersioneArchivi->setText(
                Informazioni::VersioneArchivi(ArchivioAperto::corrente().database()));
    } catch (const std::exception &) {
    }
}

void frmAbout::showEvent(QShowEvent *evento)
{
    // Filled before the base class handles the event, so the labels are up to date when the dialog
    // first appears.
    aggiorna();
    QDialog::showEvent(evento);
}

void frmAbout::cmdSysInfo_Click()
{
    Messaggi::corrente().mostra({Informazioni::MessaggioInfoSistema()});
}
