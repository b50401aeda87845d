/*
 * Lets a long export run on the window's own thread while the window still answers the user. A run
 * goes from inizioCorsa() through repeated calls of avanzamento() to fineCorsa(). In avanzamento()
 * pending events are handled, and the key, close and cancel handlers only set m_annulla; the run
 * itself must read annullato() and stop. creaProgresso() must have been called before, since the
 * run methods use its widgets unchecked.
 */
#include "export/ui/FinestraPassepartout.h"

#include "foundation/ArchivioAperto.h"
#include "foundation/Guardia.h"
#include "foundation/Messaggi.h"
#include "foundation/ui/Misure.h"
#include "foundation/ui/Pulsanti.h"
#include "registries/Soggetti.h"

#include <QApplication>
#include <QCloseEvent>
#include <QFrame>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QProgressBar>
#include <QPushButton>
#include <algorithm>

FinestraPassepartout::FinestraPassepartout(QWidget *parent)
    : QDialog(parent)
{}

void FinestraPassepartout::creaGuida()
{
    CmdGuida = Controlli::pulsante(this, "CmdGuida", QStringLiteral("&Guida"));
    Guardia::collega(CmdGuida, &QPushButton::clicked, this, [] {
        Messaggi::corrente().informazione(QStringLiteral("Guida in linea non disponibile"));
    });
}

void FinestraPassepartout::creaChiudi()
{
    CmdChiudi = Controlli::pulsante(this, "CmdChiudi", QStringLiteral("&Chiudi"));
    // reject() is virtual, so the click reaches the override below: during a run this button asks
    // for a stop instead of closing.
    Guardia::collega(CmdChiudi, &QPushButton::clicked, this, &QDialog::reject);
}

void FinestraPassepartout::creaProgresso()
{
    FrameProgresso = new QFrame(this);
    FrameProgresso->setObjectName(QStringLiteral("FrameProgresso"));
    Bar1 = new QProgressBar(FrameProgresso);
    Bar1->setObjectName(QStringLiteral("Bar1"));
    CmdAnnulla = Controlli::pulsante(FrameProgresso, "CmdAnnulla", QStringLiteral("Annulla"));
    auto *progresso = new QHBoxLayout(FrameProgresso);
    progresso->addWidget(Bar1, 1);
    progresso->addWidget(CmdAnnulla);
    Guardia::collega(CmdAnnulla, &QPushButton::clicked, this, [this] { m_annulla = true; });
    Misure::riservaSpazio(FrameProgresso);
    FrameProgresso->hide();
}

void FinestraPassepartout::inizioCorsa()
{
    // Cleared first, or a stop asked in an earlier run would end the new one at once.
    m_annulla = false;
    m_inCorso = true;
    FrameProgresso->show();
}

void FinestraPassepartout::fineCorsa()
{
    // Must be reached on every way out of a run, errors included: while m_inCorso stays true the
    // window refuses to close.
    FrameProgresso->hide();
    m_inCorso = false;
}

void FinestraPassepartout::avanzamento(int posizione, int totale)
{
    // QProgressBar takes a range of 0 to 0 as "busy" and animates without end, so an empty run
    // gets a maximum of 1.
    Bar1->setRange(0, std::max(totale, 1));
    Bar1->setValue(posizione);
    // Handlers of this window can run inside this call, in the middle of the export; that is why
    // they test m_inCorso.
    QApplication::processEvents();
}

void FinestraPassepartout::keyPressEvent(QKeyEvent *e)
{
    if (m_inCorso) {
        if (e->key() == Qt::Key_Escape)
            m_annulla = true;
        return;
    }
    if (e->key() == Qt::Key_F10) {
        Guardia::esegui(objectName(), QStringLiteral("Form_KeyDown"),
                        [this] { CmdEsporta_Click(); });
        return;
    }
    // Return is the main key and Enter the keypad's. Handled here, neither reaches QDialog, which
    // would press the default button.
    if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) {
        focusNextChild();
        return;
    }
    // Outside a run Esc arrives here, and QDialog turns it into reject().
    QDialog::keyPressEvent(e);
}

void FinestraPassepartout::closeEvent(QCloseEvent *e)
{
    // Closing during a run stops it first; the window closes once it has unwound.
    if (m_inCorso) {
        m_annulla = true;
        e->ignore();
        return;
    }
    QDialog::closeEvent(e);
}

void FinestraPassepartout::reject()
{
    if (m_inCorso) {
        m_annulla = true;
        return;
    }
    QDialog::reject();
}

bool FinestraPassepartout::offriCodiciContabili(const QString &rifiuto)
{
    Messaggi &m = Messaggi::corrente();
    db::Database &db = ArchivioAperto::corrente().database();
    const qint64 senza = Soggetti::SenzaCodiceContabile(db);
    // With no subject lacking a code there is nothing to offer, so the refusal is only shown.
    if (senza == 0) {
        m.avviso(rifiuto);
        return false;
    }
    // The question opens with the refusal, so a user who declines has already read it and no
    // second message follows.
    if (!m.domanda(rifiuto + QStringLiteral("\n\n") + Soggetti::DomandaCodiciContabili(senza),
                   QStringLiteral("Torchivar"), Messaggi::Icona::Domanda, true))
        return false;
    // The codes are assigned while the message is being built, so they are already stored when the
    // user reads it.
    m.informazione(Soggetti::MessaggioCodiciContabiliDati(Soggetti::DaiCodiciContabili(db)));
    return true;
}
