/*
 * Offers the installed printers in an editable list and stores the chosen name in the shared
 * GLOBALI state. SSCommand1_Click writes it both there and to m_scelta, which Scegli returns once
 * the modal dialog ends.
 */
#include "shell/ui/FrmStampanteCorrente.h"

#include "foundation/Globali.h"
#include "foundation/Guardia.h"
#include "foundation/Messaggi.h"
#include "foundation/ui/Pulsanti.h"
#include "printing/Uscita.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
using Controlli::pulsante;
} // namespace

FrmStampanteCorrente::FrmStampanteCorrente(QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("FrmStampanteCorrente"));
    setWindowTitle(QStringLiteral(" SELEZIONA STAMPANTE IN USO"));
    CmbStampante = new QComboBox(this);
    CmbStampante->setObjectName(QStringLiteral("CmbStampante"));
    CmbStampante->setEditable(true);
    // Pressing Enter on a typed name does not add it to the list.
    CmbStampante->setInsertPolicy(QComboBox::NoInsert);
    CmbStampante->setMinimumWidth(320);
    SSCommand1 = pulsante(this, "SSCommand1", QStringLiteral("&OK"));
    CmdChiudi = pulsante(this, "CmdChiudi", QStringLiteral("&Chiudi"));
    CMBGUIDA = pulsante(this, "CMBGUIDA", QStringLiteral("&Guida"));

    auto *pulsanti = new QHBoxLayout;
    pulsanti->addWidget(CMBGUIDA);
    pulsanti->addStretch();
    pulsanti->addWidget(SSCommand1);
    pulsanti->addWidget(CmdChiudi);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(QStringLiteral("STAMPANTE CORRENTE :"), this));
    layout->addWidget(CmbStampante);
    layout->addLayout(pulsanti);

    Guardia::collega(SSCommand1, &QPushButton::clicked, this,
                     &FrmStampanteCorrente::SSCommand1_Click);
    Guardia::collega(CmdChiudi, &QPushButton::clicked, this, &FrmStampanteCorrente::reject);
    Guardia::collega(CMBGUIDA, &QPushButton::clicked, this, [] {
        Messaggi::corrente().mostra({QStringLiteral("Guida non disponibile!"),
                                     QStringLiteral("Torchivar"), Messaggi::Icona::Informazione});
    });

    Guardia::esegui(objectName(), QStringLiteral("Form_Load"), [this] {
        // Without a printer service the list stays empty, but a name can still be typed.
        if (auto *stampanti = Stampa::servizi().stampanti)
            CmbStampante->addItems(stampanti->installate());
        // Must follow addItems, which selects the first entry of an empty list and puts its name
        // in the edit line. With printers A and B and B current, the line would otherwise show A.
        CmbStampante->setEditText(GLOBALI::stato().StampanteCorrente);
    });
}

std::optional<QString> FrmStampanteCorrente::Scegli(QWidget *parent)
{
    FrmStampanteCorrente finestra(parent);
    finestra.setModal(true);
    finestra.exec();
    // Returned by value, as the dialog is a local; it is empty unless SSCommand1_Click ran.
    return finestra.scelta();
}

void FrmStampanteCorrente::SSCommand1_Click()
{
    // In an editable box currentText() is the edit line, not the selected entry. A blank line is
    // accepted too: m_scelta then holds an empty string, which is not the same as no choice.
    m_scelta = CmbStampante->currentText();
    GLOBALI::stato().StampanteCorrente = *m_scelta;
    accept();
}
