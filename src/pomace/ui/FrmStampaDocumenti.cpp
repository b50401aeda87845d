/*
 * Asks whether to print the current document or a range of dates, and gives the answer in two
 * parts: the number returned by ShowForm and the public members that hold the mode and the dates.
 * ShowForm resets the choice and the boxes, then blocks in exec until the dialog is closed. The
 * result starts as 2 and becomes 1 only at the end of CmdStampa_Click, so closing the window by
 * any other way counts as a cancel.
 */
#include "pomace/ui/FrmStampaDocumenti.h"

#include "foundation/Formato.h"
#include "foundation/Guardia.h"
#include "foundation/Messaggi.h"
#include "foundation/ui/Misure.h"
#include "foundation/ui/Pulsanti.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

FrmStampaDocumenti::FrmStampaDocumenti(QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("FrmStampaDocumenti"));
    setWindowTitle(QStringLiteral("Stampa"));
    Option1 = new QRadioButton(QStringLiteral("Documento corrente"), this);
    Option1->setObjectName(QStringLiteral("Option1"));
    OptStampaDocumentiDallaDataAllaData =
        new QRadioButton(QStringLiteral("Tutti i documenti dalla data"), this);
    OptStampaDocumentiDallaDataAllaData->setObjectName(
        QStringLiteral("OptStampaDocumentiDallaDataAllaData"));
    auto casellaData = [this](const char *nome) {
        auto *e = new QLineEdit(this);
        e->setObjectName(QString::fromLatin1(nome));
        e->setInputMask(QStringLiteral("99/99/9999;_"));
        Misure::adattaCasella(e, QStringLiteral("00/00/00000"));
        return e;
    };
    TxtDallaData = casellaData("TxtDallaData");
    TxtAllaData = casellaData("TxtAllaData");
    CmdStampa = Controlli::pulsante(this, "CmdStampa", QStringLiteral("Stampa"));
    CmdAnnulla = Controlli::pulsante(this, "CmdAnnulla", QStringLiteral("Annulla"));
    auto *g = new QGridLayout(this);
    g->addWidget(Option1, 0, 0, 1, 4);
    g->addWidget(OptStampaDocumentiDallaDataAllaData, 1, 0);
    g->addWidget(TxtDallaData, 1, 1);
    g->addWidget(new QLabel(QStringLiteral("alla data"), this), 1, 2);
    g->addWidget(TxtAllaData, 1, 3);
    auto *pulsanti = new QHBoxLayout;
    pulsanti->addStretch();
    pulsanti->addWidget(CmdStampa);
    pulsanti->addWidget(CmdAnnulla);
    g->addLayout(pulsanti, 2, 0, 1, 4);
    Option1->setChecked(true);
    // The clicked signal comes from the user and not from setChecked, so the resets to Option1 in
    // the constructor and in ShowForm do not move the focus.
    Guardia::collega(OptStampaDocumentiDallaDataAllaData, &QRadioButton::clicked, this,
                     [this] { TxtDallaData->setFocus(); });
    Guardia::collega(CmdStampa, &QPushButton::clicked, this, [this] { CmdStampa_Click(); });
    Guardia::collega(CmdAnnulla, &QPushButton::clicked, this, [this] {
        m_esito = 2;
        reject();
    });
}

int FrmStampaDocumenti::ShowForm()
{
    // The same object can be shown many times, so each showing must start without the mode, result
    // or typed dates of the one before.
    StampaDocumentiDallaDataAllaData = false;
    m_esito = 2;
    Option1->setChecked(true);
    TxtDallaData->clear();
    TxtAllaData->clear();
    exec();
    return m_esito;
}

void FrmStampaDocumenti::CmdStampa_Click()
{
    // Set before the dates are checked: a refused range followed by a cancel leaves it true. It
    // has a meaning only when ShowForm returns 1.
    StampaDocumentiDallaDataAllaData = OptStampaDocumentiDallaDataAllaData->isChecked();
    if (StampaDocumentiDallaDataAllaData) {
        for (QLineEdit *casella : {TxtDallaData, TxtAllaData}) {
            // Stops at the first date that cannot be read and puts the focus there; the dialog
            // stays open and m_esito is still 2.
            if (!Formato::leggiData(casella->text()).isValid()) {
                Messaggi::corrente().avviso(QStringLiteral("Data non valida"));
                casella->setFocus();
                return;
            }
        }
        DallaData = TxtDallaData->text();
        AllaData = TxtAllaData->text();
    }
    m_esito = 1;
    accept();
}
