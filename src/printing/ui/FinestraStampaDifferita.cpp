/*
 * Builds a dialog that asks for a range of dates or of numbers and starts a print supplied by the
 * derived class. The two radio buttons swap which frame is visible, and both the print button and
 * F12 end in the virtual CmdStampa_Click, run under the error guard. The current choice is held by
 * the widgets alone.
 */
#include "printing/ui/FinestraStampaDifferita.h"

#include "foundation/Guardia.h"
#include "foundation/Messaggi.h"
#include "foundation/ui/Pulsanti.h"

#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include <tuple>

FinestraStampaDifferita::FinestraStampaDifferita(const QString &nome, const QString &titolo,
                                                 const Testi &testi, QWidget *parent)
    : QDialog(parent)
{
    setObjectName(nome);
    setWindowTitle(titolo);
    auto *radice = new QVBoxLayout(this);
    auto *scelta = new QHBoxLayout;
    OptionData = new QRadioButton(testi.data, this);
    OptionData->setObjectName(QStringLiteral("OptionData"));
    OptionNDDT = new QRadioButton(testi.numero, this);
    OptionNDDT->setObjectName(QStringLiteral("OptionNDDT"));
    // Checking it in code does not emit clicked, so dataScelta does not run for the initial
    // choice; the frames are brought into line by hiding FrameNDDT below.
    OptionData->setChecked(true);
    scelta->addWidget(OptionData);
    scelta->addWidget(OptionNDDT);
    radice->addLayout(scelta);

    // A range: its frame with the "from" and "to" boxes under their labels.
    auto intervallo = [this](const char *nomeFrame, const char *dal, const char *al,
                             const QString &etichettaDal, const QString &etichettaAl) {
        auto *frame = new QFrame(this);
        frame->setObjectName(QLatin1String(nomeFrame));
        auto *g = new QGridLayout(frame);
        QLineEdit *caselle[2] = {};
        const QString etichette[] = {etichettaDal, etichettaAl};
        const char *nomi[] = {dal, al};
        for (int r = 0; r < 2; ++r) {
            caselle[r] = Controlli::casella(frame, QLatin1String(nomi[r]));
            caselle[r]->installEventFilter(this);
            g->addWidget(new QLabel(etichette[r], frame), r, 0);
            g->addWidget(caselle[r], r, 1);
        }
        // The order must match the std::tie calls below: frame, "from" box, "to" box.
        return std::tuple{frame, caselle[0], caselle[1]};
    };
    std::tie(FrameDATA, TxtDataFrom, TxtDataTo) =
        intervallo("FrameDATA", "TxtDataFrom", "TxtDataTo", QStringLiteral("Dalla Data :"),
                   QStringLiteral("alla Data  :"));
    std::tie(FrameNDDT, TxtNDDT_FROM, TxtNDDT_TO) =
        intervallo("FrameNDDT", "TxtNDDT_FROM", "TxtNDDT_TO", testi.dalNumero, testi.alNumero);
    FrameNDDT->hide();
    radice->addWidget(FrameDATA);
    radice->addWidget(FrameNDDT);

    auto *pulsanti = new QHBoxLayout;
    CmdStampa = Controlli::pulsante(this, "CmdStampa", QStringLiteral(" Stampa "));
    CMBGUIDA = Controlli::pulsante(this, "CMBGUIDA", QStringLiteral("&Guida"));
    CmdChiudi = Controlli::pulsante(this, "CmdChiudi", QStringLiteral("&Chiudi"));
    for (QPushButton *p : {CmdStampa, CMBGUIDA, CmdChiudi})
        pulsanti->addWidget(p);
    radice->addLayout(pulsanti);

    Guardia::collega(OptionData, &QRadioButton::clicked, this, [this] {
        FrameDATA->show();
        FrameNDDT->hide();
        // The focus has not been moved yet, so dataScelta can prepare the boxes before the first
        // one receives it. It may run repeatedly, since clicked is also emitted for a radio button
        // that is already checked.
        dataScelta();
        TxtDataFrom->setFocus();
    });
    Guardia::collega(OptionNDDT, &QRadioButton::clicked, this, [this] {
        FrameNDDT->show();
        FrameDATA->hide();
        TxtNDDT_FROM->setFocus();
    });
    Guardia::collega(CmdStampa, &QPushButton::clicked, this, [this] { CmdStampa_Click(); });
    Guardia::collega(CMBGUIDA, &QPushButton::clicked, this, [] {
        Messaggi::corrente().informazione(QStringLiteral("Guida non disponibile"));
    });
    Guardia::collega(CmdChiudi, &QPushButton::clicked, this, [this] { reject(); });
}

void FinestraStampaDifferita::keyPressEvent(QKeyEvent *e)
{
    switch (e->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        // QDialog would press its default button on Enter; returning here avoids a print started
        // while filling in the range.
        focusNextChild();
        return;
    case Qt::Key_F12:
        // The key does not go through the button's guarded connection, so it needs its own guard.
        Guardia::esegui(objectName(), QStringLiteral("CmdStampa_Click"),
                        [this] { CmdStampa_Click(); });
        return;
    default:
        // Leaves the other keys to QDialog, where Esc rejects the window just as CmdChiudi does.
        QDialog::keyPressEvent(e);
    }
}
