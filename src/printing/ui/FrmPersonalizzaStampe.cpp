/*
 * Edits the stored print settings of one category, a section at a time. The entry chosen in
 * CmbStampa decides through sezione() which section is read into the fields and which one they are
 * written back to. The fields are the only place where edits live: choosing another entry reloads
 * them, and what was not applied is lost. Values pass as plain text in both directions, without
 * checks here.
 */
#include "printing/ui/FrmPersonalizzaStampe.h"

#include "foundation/Guardia.h"
#include "foundation/Messaggi.h"
#include "foundation/ui/Pulsanti.h"
#include "printing/CodiciStampa.h"
#include "printing/ConfigurazioneStampanti.h"
#include "printing/Uscita.h"

#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

FrmPersonalizzaStampe::FrmPersonalizzaStampe(const QString &categoria, bool grafica,
                                             QWidget *parent)
    : QDialog(parent)
    , Categoria(categoria)
{
    setObjectName(QStringLiteral("FrmPersonalizzaStampe"));
    setWindowTitle(QStringLiteral(" Personalizza Stampe"));
    // With auto-default off, Enter in a text field does not press one of these buttons, which in a
    // QDialog it otherwise could.
    auto pulsante = [this](const char *nome, const QString &t) {
        auto *p = new QPushButton(t, this);
        p->setObjectName(QString::fromLatin1(nome));
        p->setAutoDefault(false);
        return p;
    };

    CmbStampa = new QComboBox(this);
    CmbStampa->setObjectName(QStringLiteral("CmbStampa"));
    CmbStampante = Controlli::elenco(this, "CmbStampante", {}, true);
    TxtFontName = Controlli::casella(this, "TxtFontName");
    TxtFontSize = Controlli::casella(this, "TxtFontSize");
    TxtOrientamento = Controlli::elenco(this, "TxtOrientamento",
                                        {QStringLiteral("V"), QStringLiteral("O")}, true);
    TxtNCopie = Controlli::casella(this, "TxtNCopie");
    CmbIntestazione = Controlli::elenco(this, "CmbIntestazione",
                                        {QStringLiteral("SI"), QStringLiteral("NO")}, true);
    LblFileStampaGrafica = new QLabel(QStringLiteral("FILE STAMPA GRAFICA"), this);
    LblFileStampaGrafica->setObjectName(QStringLiteral("LblFileStampaGrafica"));
    TxtFileStampaGrafica = Controlli::casella(this, "TxtFileStampaGrafica");
    CmdPersonalizza = pulsante("CmdPersonalizza", QStringLiteral("&Personalizza"));
    CmdApplica = pulsante("CmdApplica", QStringLiteral("&Applica"));
    CmdOK = pulsante("CmdOK", QStringLiteral("&OK"));
    CmdChiudi = pulsante("CmdChiudi", QStringLiteral("&Annulla"));
    CMBGUIDA = pulsante("CMBGUIDA", QStringLiteral("&Guida"));

    auto *campi = new QFormLayout;
    campi->addRow(QStringLiteral("TIPO STAMPA"), CmbStampa);
    campi->addRow(QStringLiteral("STAMPANTE"), CmbStampante);
    campi->addRow(QStringLiteral("TIPO CARATTERE"), TxtFontName);
    campi->addRow(QStringLiteral("DIMENSIONE CARATTERE"), TxtFontSize);
    campi->addRow(QStringLiteral("ORIENTAMENTO"), TxtOrientamento);
    campi->addRow(QStringLiteral("N. COPIE"), TxtNCopie);
    campi->addRow(QStringLiteral("STAMPA INTESTAZIONE"), CmbIntestazione);
    auto *file = new QHBoxLayout;
    file->addWidget(TxtFileStampaGrafica);
    file->addWidget(CmdPersonalizza);
    campi->addRow(LblFileStampaGrafica, file);
    auto *pulsanti = new QHBoxLayout;
    pulsanti->addStretch();
    for (QPushButton *p : {CmdApplica, CmdOK, CmdChiudi, CMBGUIDA})
        pulsanti->addWidget(p);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(campi);
    layout->addLayout(pulsanti);

    // The layout row is hidden, not left out. Its text is still loaded by CmbStampa_Click and
    // written back by CmdApplica_Click, so applying in a category that is not graphical keeps the
    // stored layout file name.
    for (QWidget *w :
         {static_cast<QWidget *>(LblFileStampaGrafica),
          static_cast<QWidget *>(TxtFileStampaGrafica), static_cast<QWidget *>(CmdPersonalizza)})
        w->setVisible(grafica);

    // Loading: the empty printer and the installed ones, the category's entries, the first
    // entry (the category's own section) chosen.
    CmbStampante->addItem(QString());
    // Without a printer service the list holds just the empty entry.
    if (Stampa::ServizioStampanti *stampanti = Stampa::servizi().stampanti)
        CmbStampante->addItems(stampanti->installate());
    // Each entry shows its document's name and keeps the key of its section as its value.
    for (const QString &voce : CodiciStampa::VociPersonalizzazione(Categoria)) {
        // The entry goes in as item data because sezione() reads it from there; the visible text
        // is for the user alone and can change freely.
        CmbStampa->addItem(CodiciStampa::DescrizioneVoce(Categoria, voce), voce);
        CmbStampa->setItemData(CmbStampa->count() - 1, CodiciStampa::SezioneVoce(Categoria, voce),
                               Qt::ToolTipRole);
    }
    CmbStampa->setCurrentIndex(0);
    // The change signal is connected further down, so selecting the first entry loads nothing by
    // itself and the fields are filled by this direct call. Connecting earlier would read sections
    // while the list is still being built.
    CmbStampa_Click();

    Guardia::collega(CmbStampa, &QComboBox::currentIndexChanged, this,
                     &FrmPersonalizzaStampe::CmbStampa_Click);
    // The lambda drops the bool result: after "Applica" the window stays open whether or not the
    // write succeeded.
    Guardia::collega(CmdApplica, &QPushButton::clicked, this, [this] { CmdApplica_Click(); });
    Guardia::collega(CmdOK, &QPushButton::clicked, this, &FrmPersonalizzaStampe::CmdOK_Click);
    // Closing undoes nothing: sections already applied stay written.
    Guardia::collega(CmdChiudi, &QPushButton::clicked, this, [this] { close(); });
    Guardia::collega(CMBGUIDA, &QPushButton::clicked, this, &FrmPersonalizzaStampe::CMBGUIDA_Click);
    Guardia::collega(CmdPersonalizza, &QPushButton::clicked, this,
                     &FrmPersonalizzaStampe::CmdPersonalizza_Click);
}

// Worked out afresh at each call, so reading, writing and the designer follow the entry shown at
// that moment. With no entry selected the item data is invalid and an empty string is passed on as
// the entry.
QString FrmPersonalizzaStampe::sezione() const
{
    return CodiciStampa::SezioneVoce(Categoria, CmbStampa->currentData().toString());
}

// Replaces the contents of all the fields with the stored ones. If the copies are changed from 1
// to 3 and another entry is chosen without applying, coming back to the first shows 1 again.
void FrmPersonalizzaStampe::CmbStampa_Click()
{
    const auto v = ConfigurazioneStampanti::LeggiSezione(sezione());
    CmbStampante->setCurrentText(v.stampante);
    TxtFontName->setText(v.fontName);
    TxtFontSize->setText(v.fontSize);
    CmbIntestazione->setCurrentText(v.intestazione);
    TxtOrientamento->setCurrentText(v.orientamento);
    TxtNCopie->setText(v.nCopie);
    TxtFileStampaGrafica->setText(v.fileStampaGrafica);
}

// Must list the same fields as CmbStampa_Click: one that is loaded but not collected here would be
// written as an empty value. The result tells CmdOK_Click whether it may close the window.
bool FrmPersonalizzaStampe::CmdApplica_Click()
{
    ConfigurazioneStampanti::ValoriSezione v;
    v.stampante = CmbStampante->currentText();
    v.fontName = TxtFontName->text();
    v.fontSize = TxtFontSize->text();
    v.orientamento = TxtOrientamento->currentText();
    v.nCopie = TxtNCopie->text();
    v.intestazione = CmbIntestazione->currentText();
    v.fileStampaGrafica = TxtFileStampaGrafica->text();
    return ConfigurazioneStampanti::ScriviSezione(sezione(), v, Messaggi::corrente());
}

void FrmPersonalizzaStampe::CmdOK_Click()
{
    // A settings file that could not be written keeps the window open with what was typed.
    if (CmdApplica_Click())
        close();
}

// Takes the layout file name as it stands in the box, applied or not, while the section is the one
// of the chosen entry.
void FrmPersonalizzaStampe::CmdPersonalizza_Click()
{
    ConfigurazioneStampanti::Personalizza(sezione(), TxtFileStampaGrafica->text(),
                                          Stampa::ImpostazioniCorrenti(), Messaggi::corrente());
}

void FrmPersonalizzaStampe::CMBGUIDA_Click()
{
    Messaggi::corrente().informazione(QStringLiteral("Guida non disponibile"));
}
