/*
 * Upgrades an archive and tells the user how it went. AggiornaFrantoio first reads the version,
 * then refuses a newer archive, completes a current one without a window, or shows the dialog
 * while the driver works. The driver reports progress through a callback that ends in mostraStato,
 * and its result goes back to the caller.
 */
#include "foundation/upgrade/ui/FrmAggiornamento.h"

#include "foundation/Messaggi.h"
#include "foundation/db/Database.h"

#include <QCoreApplication>
#include <QLabel>
#include <QVBoxLayout>

FrmAggiornamento::FrmAggiornamento(QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("FrmAggiornamento"));
    setWindowTitle(QStringLiteral("Aggiornamento Archivi"));
    LblStato = new QLabel(QStringLiteral("Aggiornamento Archivi in corso...."), this);
    LblStato->setObjectName(QStringLiteral("LblStato"));
    LblStato->setMinimumWidth(420);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(LblStato);
}

void FrmAggiornamento::mostraStato(const QString &testo)
{
    LblStato->setText(testo);
    // The upgrade keeps this thread from its event loop, so the label is repainted only if events
    // are processed here. User input is held back, so that no click or key is handled midway.
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

AggiornamentoDB::Risultato FrmAggiornamento::AggiornaFrantoio(const QString &percorso)
{
    using AggiornamentoDB::Esito;
    // Stays 0 when the archive cannot be opened or read, which leads past both early returns to
    // the full run.
    int versione = 0;
    try {
        auto lettura = db::Database::open(percorso, db::Database::OpenMode::ReadOnly);
        versione = AggiornamentoDB::LeggiVersione(*lettura);
    } catch (const db::DbError &) {
        // Read again below by the driver, which reports what is wrong.
    }
    // Returns before the driver is called, so a newer archive has only been opened read-only.
    if (versione > Archivi::VersioneCorrente) {
        Messaggi::Messaggio m;
        m.testo = AggiornamentoDB::MessaggioVersioneSuccessiva();
        m.titolo = QStringLiteral("Torchivar");
        m.icona = Messaggi::Icona::Critico;
        Messaggi::corrente().mostra(m);
        return {Esito::VersioneSuccessiva, versione, versione, m.testo};
    }
    if (versione == Archivi::VersioneCorrente) {
        // Only what the current version declares and the archive lacks is added: no window.
        const auto r = AggiornamentoDB::AggiornaFrantoio(percorso);
        if (r.esito == Esito::Occupato || r.esito == Esito::Fallito)
            Messaggi::corrente().errore(r.messaggio, QStringLiteral("Torchivar"));
        return r;
    }

    // The label is still used after the window is shown, so closing the dialog must not delete it.
    setAttribute(Qt::WA_DeleteOnClose, false);
    show();
    QPalette nero = LblStato->palette();
    nero.setColor(QPalette::WindowText, Qt::black);
    LblStato->setPalette(nero);
    const auto r = AggiornamentoDB::AggiornaFrantoio(
        percorso, [this](const QString &testo) { mostraStato(testo); });
    switch (r.esito) {
    case Esito::Aggiornato:
        // The closing word is a message with its button, not text left in a window the user
        // has no button to close.
        hide();
        Messaggi::corrente().informazione(
            QStringLiteral("Gli archivi sono stati aggiornati alla versione %1")
                .arg(Archivi::VersioneCorrente));
        break;
    case Esito::GiaAggiornato:
        hide();
        break;
    // A newer version can still turn up here if the first read failed and left 0.
    case Esito::VersioneSuccessiva:
    case Esito::Occupato:
    case Esito::Fallito:
        hide();
        Messaggi::corrente().errore(r.messaggio, QStringLiteral("Torchivar"));
        break;
    }
    return r;
}
