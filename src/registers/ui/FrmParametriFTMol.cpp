/*
 * Builds a modal dialog around one text: the constructor loads the stored lines from the program
 * folder into the editor, and the save button hands the whole editor content back to
 * AttestatoMolitura. Both directions take the folder from GLOBALI::stato() at the moment they run.
 * Closing by the other button leaves the stored text alone, since only CmdOK_Click writes.
 */
#include "registers/ui/FrmParametriFTMol.h"

#include "foundation/Globali.h"
#include "foundation/Guardia.h"
#include "foundation/Messaggi.h"
#include "foundation/ui/CentraForm.h"
#include "foundation/ui/Pulsanti.h"
#include "registers/AttestatoMolitura.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

FrmParametriFTMol::FrmParametriFTMol(QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("FrmParametriFTMol"));
    setWindowTitle(QStringLiteral("Parametri Fattura di Molitura"));
    setModal(true);
    LblSpiegazione = new QLabel(AttestatoMolitura::SpiegazioneTesto, this);
    LblSpiegazione->setObjectName(QStringLiteral("LblSpiegazione"));
    LblSpiegazione->setWordWrap(true);
    RichTextBox1 = new QPlainTextEdit(this);
    RichTextBox1->setObjectName(QStringLiteral("RichTextBox1"));
    // Room for about fifty capital M widths by twenty lines, measured in the dialog's own font so
    // that the minimum follows the font size.
    RichTextBox1->setMinimumSize(fontMetrics().horizontalAdvance(QLatin1Char('M')) * 50,
                                 fontMetrics().height() * 20);
    CmdOK = Controlli::pulsante(this, "CmdOK", QStringLiteral("&Salva Impostazioni"));
    CmdChiudi = Controlli::pulsante(this, "CmdChiudi", QStringLiteral("&Annulla"));
    auto *pulsanti = new QHBoxLayout;
    pulsanti->addStretch();
    pulsanti->addWidget(CmdOK);
    pulsanti->addWidget(CmdChiudi);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(LblSpiegazione);
    layout->addWidget(RichTextBox1);
    layout->addLayout(pulsanti);

    // A read that yields no value leaves the editor empty; the dialog still opens and can save a
    // new text.
    if (const std::optional<QStringList> righe =
            AttestatoMolitura::leggiTesto(GLOBALI::stato().PercorsoProgramma))
        RichTextBox1->setPlainText(righe->join(QLatin1Char('\n')));

    Guardia::collega(CmdOK, &QPushButton::clicked, this, &FrmParametriFTMol::CmdOK_Click);
    connect(CmdChiudi, &QPushButton::clicked, this, &QDialog::close);
    FUNZIONI::CentraForm(this);
}

void FrmParametriFTMol::CmdOK_Click()
{
    // salvaTesto fills this with the reason for a failure. The return before close() keeps the
    // edited text on screen for another try.
    QString errore;
    if (!AttestatoMolitura::salvaTesto(GLOBALI::stato().PercorsoProgramma,
                                       RichTextBox1->toPlainText(), errore)) {
        Messaggi::corrente().errore(Messaggi::conMotivo(
            QStringLiteral("Impossibile salvare il testo dell'attestato, controllare la cartella "
                           "del programma"),
            errore));
        return;
    }
    close();
}
