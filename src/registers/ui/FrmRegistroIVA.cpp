/*
 * Lets the user pick the purchase or the sales VAT register and two dates, then prints or previews
 * it. The constructor places the choice and the date fields on the form of FinestraStampa, and
 * esegui passes their state to RegistroIVA::stampa, whose result it returns unchanged. The dates
 * travel as text, so reading them is left to that call.
 */
#include "registers/ui/FrmRegistroIVA.h"

#include "foundation/ArchivioAperto.h"
#include "foundation/db/Database.h"
#include "printing/ImpostazioniStampa.h"
#include "registers/RegistroIVA.h"

#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QRadioButton>

FrmRegistroIVA::FrmRegistroIVA(QWidget *parent)
    : FinestraStampa(QStringLiteral("FrmRegistroIVA"), QStringLiteral("Registro IVA"), parent)
{
    auto *registro = new QGroupBox(QStringLiteral("Registro"), this);
    registro->setObjectName(QStringLiteral("Frame1"));
    OptAcquisti = new QRadioButton(QStringLiteral("Acquisti"), registro);
    OptAcquisti->setObjectName(QStringLiteral("OptAcquisti"));
    OptVendite = new QRadioButton(QStringLiteral("Vendite"), registro);
    OptVendite->setObjectName(QStringLiteral("OptVendite"));
    // Radio buttons with the same parent exclude each other, so with one checked from the start
    // esegui needs to test only this one.
    OptAcquisti->setChecked(true);
    auto *scelta = new QHBoxLayout(registro);
    scelta->addWidget(OptAcquisti);
    scelta->addWidget(OptVendite);
    campi()->addRow(registro);
    TxtDallaData = aggiungiData(QStringLiteral("TxtDallaData"), QStringLiteral("Dalla data"), true,
                                Fuoco::Seleziona);
    TxtAllaData = aggiungiData(QStringLiteral("TxtAllaData"), QStringLiteral("alla data"), true,
                               Fuoco::Seleziona);
    impostaPulsanti(QStringLiteral(" Stampa "), QStringLiteral(" Anteprima "), false);
}

bool FrmRegistroIVA::esegui(bool anteprima)
{
    // Fetched on each run, so the job uses the settings and printer current at that moment.
    const Stampa::ImpostazioniStampa correnti = Stampa::ImpostazioniCorrenti();
    return RegistroIVA::stampa(
        ArchivioAperto::corrente().database(),
        OptAcquisti->isChecked() ? RegistroIVA::Registro::Acquisti : RegistroIVA::Registro::Vendite,
        TxtDallaData->text(), TxtAllaData->text(),
        RegistroIVA::impostazioni(correnti, correnti.StampanteCorrente, anteprima));
}
