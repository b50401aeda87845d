/*
 * Lets the user change the program's working date, held in GLOBALI::stato().DataLavoro. The
 * buttons and the keys caught in the date box all pass through sposta, which only rewrites the
 * box; the shared date changes in SSCommand1_Click alone, once the text has been read as a valid
 * date. A signal then tells the main window to redraw its date panel. Closing in another way
 * leaves the working date as it was.
 */
#include "shell/ui/FrmModificaData.h"

#include "foundation/Formato.h"
#include "foundation/Globali.h"
#include "foundation/Guardia.h"
#include "foundation/Messaggi.h"
#include "foundation/ui/Pulsanti.h"
#include "shell/ImpostazioniPostazione.h"
#include "shell/ui/BarraStato.h"
#include "shell/ui/MDI.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
using Controlli::pulsante;
} // namespace

FrmModificaData::FrmModificaData(QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("FrmModificaData"));
    setWindowTitle(QStringLiteral("Modifica Data"));
    TxtData = new QLineEdit(this);
    TxtData->setObjectName(QStringLiteral("TxtData"));
    // The mask fixes the slashes and admits only digits, but it does not stop an impossible date
    // such as 99/99/2024; that is left to the reading at confirmation.
    TxtData->setInputMask(QStringLiteral("99/99/9999"));
    CmdAumenta = pulsante(this, "CmdAumenta", QStringLiteral("+"));
    CmdDiminuisci = pulsante(this, "CmdDiminuisci", QStringLiteral("-"));
    SSCommand1 = pulsante(this, "SSCommand1", QStringLiteral("Conferma"));

    auto *riga = new QHBoxLayout;
    riga->addWidget(new QLabel(QStringLiteral("Data Sessione:"), this));
    riga->addWidget(TxtData);
    riga->addWidget(CmdDiminuisci);
    riga->addWidget(CmdAumenta);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(riga);
    layout->addWidget(SSCommand1, 0, Qt::AlignRight);

    Guardia::collega(CmdAumenta, &QPushButton::clicked, this, &FrmModificaData::CmdAumenta_Click);
    Guardia::collega(CmdDiminuisci, &QPushButton::clicked, this,
                     &FrmModificaData::CmdDiminuisci_Click);
    Guardia::collega(SSCommand1, &QPushButton::clicked, this, &FrmModificaData::SSCommand1_Click);
    TxtData->installEventFilter(this);
    TxtData->setText(Formato::data(GLOBALI::stato().DataLavoro));
}

QWidget *FrmModificaData::Crea(QWidget *principale, const QString &)
{
    auto *f = new FrmModificaData(principale);
    // With a parent that is not an MDI the dialog still works, but no panel is updated.
    if (auto *mdi = qobject_cast<MDI *>(principale)) {
        // mdi is the connection's context object, so the link ends if either side is destroyed and
        // the captured pointer is not used after that.
        connect(f, &FrmModificaData::dataCambiata, mdi, [mdi] {
            mdi->StatusBar1()->impostaTesto(5, Formato::data(GLOBALI::stato().DataLavoro));
        });
    }
    return f;
}

void FrmModificaData::sposta(int giorni)
{
    // A box left incomplete holds no date: the buttons and keys leave it to be finished.
    if (const auto d = ModificaData::Sposta(TxtData->text(), giorni))
        TxtData->setText(*d);
}

void FrmModificaData::CmdAumenta_Click()
{
    sposta(1);
}

void FrmModificaData::CmdDiminuisci_Click()
{
    sposta(-1);
}

void FrmModificaData::SSCommand1_Click()
{
    // The check precedes any change: an unreadable date leaves DataLavoro alone and the dialog
    // open for correction.
    const auto d = ModificaData::Leggi(TxtData->text());
    if (!d) {
        Messaggi::corrente().mostra({QStringLiteral("Data non valida!"),
                                     QStringLiteral("MODIFICA DATA CORRENTE"),
                                     Messaggi::Icona::Informazione});
        return;
    }
    // Stored before the signal, because the slot connected in Crea takes no argument and reads the
    // date back from the shared state.
    GLOBALI::stato().DataLavoro = *d;
    Q_EMIT dataCambiata();
    accept();
}

// Sees the box's keys before the box does. Up and Page Up add one day, Down and Page Down take one
// away; the page keys make no bigger step.
bool FrmModificaData::eventFilter(QObject *oggetto, QEvent *evento)
{
    if (oggetto == TxtData && evento->type() == QEvent::KeyPress) {
        const int tasto = static_cast<QKeyEvent *>(evento)->key();
        int giorni = 0;
        if (tasto == Qt::Key_Up || tasto == Qt::Key_PageUp)
            giorni = 1;
        else if (tasto == Qt::Key_Down || tasto == Qt::Key_PageDown)
            giorni = -1;
        if (giorni != 0) {
            Guardia::esegui(objectName(), QStringLiteral("TxtData_KeyDown"),
                            [&] { sposta(giorni); });
            // Consumes the key, so the line edit does not handle it as well. Other keys go on to
            // the normal handling.
            return true;
        }
    }
    return QDialog::eventFilter(oggetto, evento);
}
