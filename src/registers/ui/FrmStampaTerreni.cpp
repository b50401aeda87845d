/*
 * Lets the user choose one owner, or all of them, and prints or previews the land list for that
 * choice. The code field and the name box form a pair that is written together: CmdTutti_Click
 * puts both on the entry for everybody, and txtcodice_Validate fills both from the row the search
 * list stands on. The signals of the code field lead to one of these two methods, and esegui then
 * sends the code alone to ElencoTerreni.
 */
#include "registers/ui/FrmStampaTerreni.h"

#include "foundation/ArchivioAperto.h"
#include "foundation/Guardia.h"
#include "foundation/db/Database.h"
#include "foundation/ui/CasellaSoggetto.h"
#include "foundation/ui/Pulsanti.h"
#include "registers/ElencoTerreni.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>

FrmStampaTerreni::FrmStampaTerreni(QWidget *parent)
    : FinestraStampa(QStringLiteral("FrmStampaTerreni"), QStringLiteral("Stampa Terreni"), parent)
{
    txtcodice = new CasellaSoggetto(ElencoTerreni::ricercaProprietari(),
                                    {QStringLiteral("Cod."), QStringLiteral("Cliente")},
                                    QStringLiteral("Codice"), this);
    txtcodice->setObjectName(QStringLiteral("txtcodice"));
    // The window opens in the same state that CmdTutti_Click restores. The text is set before the
    // signals are connected, so none of the handlers below run for it.
    txtcodice->setText(ElencoTerreni::Tutti);
    txtcodice->setMaximumWidth(90);
    TxtRagioneS = new QLineEdit(ElencoTerreni::TuttiIClienti, this);
    TxtRagioneS->setObjectName(QStringLiteral("TxtRagioneS"));
    // The name follows from the code and is not an input: esegui never reads it, so typing here
    // could only mislead. The window colour shows the same.
    TxtRagioneS->setReadOnly(true);
    TxtRagioneS->setMinimumWidth(260);
    TxtRagioneS->setStyleSheet(QStringLiteral("background: palette(window);"));
    CmdTutti = Controlli::pulsante(this, "CmdTutti", QStringLiteral("Tutti"));
    auto *riga = new QHBoxLayout;
    riga->addWidget(txtcodice);
    riga->addWidget(TxtRagioneS, 1);
    riga->addWidget(CmdTutti);
    campi()->addRow(QStringLiteral("Cliente:"), riga);
    impostaPulsanti(QStringLiteral("Stampa "), QStringLiteral(" Anteprima"));

    Guardia::collega(CmdTutti, &QPushButton::clicked, this, &FrmStampaTerreni::CmdTutti_Click);
    // An arrow key moves the list and puts every owner back in the field; Enter moves on, and
    // leaving the field takes the owner the list stands on.
    connect(txtcodice, &CasellaSoggetto::spostamento, this, [this] {
        // The list stays as the key left it: further keys move on from there.
        const QSignalBlocker fermo(txtcodice);
        CmdTutti_Click();
    });
    connect(txtcodice, &CasellaSoggetto::invio, this, [this] { focusNextChild(); });
    // Focus goes straight to the print button, passing over the name box and CmdTutti, since a
    // double click completes the choice.
    connect(txtcodice, &CasellaSoggetto::doppioClic, this, [this] {
        txtcodice_Validate();
        CmdStampa->setFocus();
    });
    connect(txtcodice, &CasellaSoggetto::uscita, this, &FrmStampaTerreni::txtcodice_Validate);
    // Room for the search list under the code field.
    setMinimumHeight(fontMetrics().height() * 16);
}

void FrmStampaTerreni::CmdTutti_Click()
{
    // The text is set with signals on when the button calls this. The arrow key handler blocks
    // them first, because there the list must not move.
    txtcodice->setText(ElencoTerreni::Tutti);
    TxtRagioneS->setText(ElencoTerreni::TuttiIClienti);
}

void FrmStampaTerreni::txtcodice_Validate()
{
    if (txtcodice->text().trimmed().isEmpty()) {
        CmdTutti_Click();
        return;
    }
    if (!txtcodice->haCorrente())
        return;
    // Read before the code is written back, since that change may start a new search and move the
    // list to another row.
    const QString nome = txtcodice->valore(QStringLiteral("RagioneS")).toString();
    txtcodice->setText(txtcodice->valore(QStringLiteral("Codice")).toString());
    TxtRagioneS->setText(QLatin1Char(' ') + nome);
}

bool FrmStampaTerreni::esegui(bool anteprima)
{
    const Stampa::ImpostazioniStampa correnti = Stampa::ImpostazioniCorrenti();
    return ElencoTerreni::stampa(
        ArchivioAperto::corrente().database(), txtcodice->text(),
        ElencoTerreni::impostazioni(correnti, correnti.StampanteCorrente, anteprima));
}
