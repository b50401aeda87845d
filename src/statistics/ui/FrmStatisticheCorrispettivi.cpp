/*
 * Shows four fee totals for a period in read-only boxes. Both dates start at the working date, and
 * the constructor computes the totals once so that the window opens filled in. After that,
 * CmdAggiorna_Click reads the two boxes, refuses an invalid date and passes a valid pair to
 * mostra, the one place where totals are computed and written.
 */
#include "statistics/ui/FrmStatisticheCorrispettivi.h"

#include "foundation/ArchivioAperto.h"
#include "foundation/Formato.h"
#include "foundation/Globali.h"
#include "foundation/Guardia.h"
#include "foundation/Messaggi.h"
#include "foundation/db/Database.h"
#include "foundation/ui/CentraForm.h"
#include "foundation/ui/Pulsanti.h"
#include "statistics/StatisticheCampagna.h"

#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

FrmStatisticheCorrispettivi::FrmStatisticheCorrispettivi(QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("FrmStatisticheCorrispettivi"));
    setWindowTitle(QStringLiteral("Corrispettivo"));
    setModal(true);
    // Builds a date box holding the working date. The text is written with Formato::data and read
    // back with Formato::leggiData, so the mask and those two must agree on the day/month/year
    // layout.
    auto casellaData = [this](const char *nome) {
        auto *c = new QLineEdit(this);
        c->setObjectName(QString::fromLatin1(nome));
        // The mask admits only digits between fixed slashes and shows an underscore for each
        // missing one. It does not judge the date: 31/02/2024 can still be typed.
        c->setInputMask(QStringLiteral("99/99/9999;_"));
        c->setText(Formato::data(GLOBALI::stato().DataLavoro));
        return c;
    };
    TxtDataFrom = casellaData("TxtDataFrom");
    TxtDataTO = casellaData("TxtDataTO");
    // Builds a total box that the user can select and copy from but not edit.
    auto totale = [this](const char *nome) {
        auto *c = new QLineEdit(QStringLiteral("0"), this);
        c->setObjectName(QString::fromLatin1(nome));
        c->setReadOnly(true);
        c->setAlignment(Qt::AlignRight);
        return c;
    };
    TxtTotCorrispettivo = totale("TxtTotCorrispettivo");
    TxtTotCorrispettivoIncassato = totale("TxtTotCorrispettivoIncassato");
    TxtTotMolenda = totale("TxtTotMolenda");
    TxtTotOlioTrattenuto = totale("TxtTotOlioTrattenuto");
    CmdAggiorna = Controlli::pulsante(this, "CmdAggiorna", QStringLiteral("Aggiorna"));
    CmdChiudi = Controlli::pulsante(this, "CmdChiudi", QStringLiteral("&Chiudi"));
    CMBGUIDA = Controlli::pulsante(this, "CMBGUIDA", QStringLiteral("&Guida"));

    auto *periodo = new QHBoxLayout;
    periodo->addWidget(new QLabel(QStringLiteral("Dalla data :"), this));
    periodo->addWidget(TxtDataFrom);
    periodo->addWidget(new QLabel(QStringLiteral("alla data :"), this));
    periodo->addWidget(TxtDataTO);
    periodo->addWidget(CmdAggiorna);
    auto *Frame24 = new QGroupBox(this);
    auto *totali = new QFormLayout(Frame24);
    totali->addRow(QStringLiteral("Totale Corrispettivo:"), TxtTotCorrispettivo);
    totali->addRow(QStringLiteral("Totale Corrispettivo Incassato:"), TxtTotCorrispettivoIncassato);
    totali->addRow(QStringLiteral("Totale Molenda:"), TxtTotMolenda);
    totali->addRow(QStringLiteral("Totale Olio Trattenuto:"), TxtTotOlioTrattenuto);
    auto *pulsanti = new QHBoxLayout;
    pulsanti->addWidget(CMBGUIDA);
    pulsanti->addStretch();
    pulsanti->addWidget(CmdChiudi);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(periodo);
    layout->addWidget(Frame24);
    layout->addLayout(pulsanti);

    Guardia::collega(CmdAggiorna, &QPushButton::clicked, this,
                     &FrmStatisticheCorrispettivi::CmdAggiorna_Click);
    Guardia::collega(CmdChiudi, &QPushButton::clicked, this, [this] { close(); });
    Guardia::collega(CMBGUIDA, &QPushButton::clicked, this, [] {
        Messaggi::corrente().avviso(QStringLiteral("Guida in linea non disponibile"));
    });
    // The figures of the dates the boxes show, from the start.
    Guardia::esegui(objectName(), QStringLiteral("Form_Activate"), [this] {
        mostra(Formato::leggiData(TxtDataFrom->text()), Formato::leggiData(TxtDataTO->text()));
    });
    FUNZIONI::CentraForm(this);
}

void FrmStatisticheCorrispettivi::mostra(const QDate &dal, const QDate &al)
{
    // All the totals are computed before the first box is written, so if the calculation throws,
    // the four boxes keep their earlier, matching values.
    const StatisticheCampagna::Corrispettivi c =
        StatisticheCampagna::calcolaCorrispettivi(ArchivioAperto::corrente().database(), dal, al);
    TxtTotCorrispettivo->setText(Formato::testoNumero(c.corrispettivo));
    TxtTotCorrispettivoIncassato->setText(Formato::testoNumero(c.incassato));
    TxtTotMolenda->setText(Formato::testoNumero(c.molenda));
    TxtTotOlioTrattenuto->setText(Formato::testoNumero(c.trattenuto));
}

void FrmStatisticheCorrispettivi::CmdAggiorna_Click()
{
    const QDate dal = Formato::leggiData(TxtDataFrom->text());
    const QDate al = Formato::leggiData(TxtDataTO->text());
    // Both dates must be valid, since a half-filled box or an impossible day gets past the mask.
    // Returning before mostra leaves the last totals on show, and they then belong to the earlier
    // period, not to the dates now typed.
    if (!dal.isValid() || !al.isValid()) {
        Messaggi::corrente().avviso(QStringLiteral("Data non valida"));
        return;
    }
    mostra(dal, al);
}
