#include "registers/ui/FrmStampaTerreni.h"

#include "foundation/ArchivioAperto.h"
#include "foundation/Guardia.h"
#include "foundation/db/Database.h"
#include "foundation/ui/Pulsanti.h"
#include "registers/ElencoTerreni.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>

FrmStampaTerreni::FrmStampaTerreni(QWidget *parent)
    : FinestraStampa(QStringLiteral("FrmStampaTerreni"), QStringLiteral("Stampa Terreni"), parent)
{
    txtcodice = new QLineEdit(ElencoTerreni::Tutti, this);
    txtcodice->setObjectName(QStringLiteral("txtcodice"));
    txtcodice->setMaximumWidth(90);
    TxtRagioneS = new QLineEdit(ElencoTerreni::TuttiIClienti, this);
    TxtRagioneS->setObjectName(QStringLiteral("TxtRagioneS"));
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
    Guardia::collega(txtcodice, &QLineEdit::editingFinished, this,
                     &FrmStampaTerreni::txtcodice_Validate);
}

void FrmStampaTerreni::CmdTutti_Click()
{
    txtcodice->setText(ElencoTerreni::Tutti);
    TxtRagioneS->setText(ElencoTerreni::TuttiIClienti);
}

void FrmStampaTerreni::txtcodice_Validate()
{
    const QString testo = txtcodice->text().trimmed();
    if (testo.isEmpty() || testo == ElencoTerreni::Tutti) {
        CmdTutti_Click();
        return;
    }
    if (const std::optional<qint64> codice = ElencoTerreni::proprietario(testo))
        TxtRagioneS->setText(
            QLatin1Char(' ') +
            ElencoTerreni::nomeProprietario(ArchivioAperto::corrente().database(), *codice));
}

bool FrmStampaTerreni::esegui(bool anteprima)
{
    const Stampa::ImpostazioniStampa correnti = Stampa::ImpostazioniCorrenti();
    return ElencoTerreni::stampa(
        ArchivioAperto::corrente().database(), txtcodice->text(),
        ElencoTerreni::impostazioni(correnti, correnti.StampanteCorrente, anteprima));
}
