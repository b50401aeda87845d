// The menu commands that act by themselves rather than open one window.
#include "shell/ui/MDI.h"

#include "foundation/Ambiente.h"
#include "foundation/ArchivioAperto.h"
#include "foundation/Globali.h"
#include "foundation/Messaggi.h"
#include "foundation/Parametri.h"
#include "foundation/ui/ComandiFinestre.h"
#include "shell/ComandiServizi.h"

#include <QFileInfo>
#include <QProcess>

// Closing goes through the window's close event, which may still refuse it; the application's quit
// is not called from here.
void MDI::mnesci_Click()
{
    close();
}

// The menu row also names FrmInputPassword, but a row's own command takes precedence over its
// window, so the dialog is opened from here and the refresh can follow it.
void MDI::mncampagnachiudi_Click()
{
    ComandiFinestre::apri(QStringLiteral("FrmInputPassword"), this);
    // Whatever happened in the password dialog, the season's state is read again.
    AggiornaStatoCampagna();
}

void MDI::mncambiafrantoiocorrente_Click()
{
    RiavviaAvvio();
}

// The row's window name alone would open FrmOperazioniPosture without looking at the mode; this
// command exists to put the check first.
void MDI::mnTrasferimentoOlio_Click()
{
    if (GLOBALI::ModoSansificio()) {
        Messaggi::corrente().mostra(
            {QStringLiteral("Operazione non disponibile nella modalita' sansificio")});
        return;
    }
    ComandiFinestre::apri(QStringLiteral("FrmOperazioniPosture"), this);
}

void MDI::mnresetInvioAnagrafiche_Click()
{
    // The database is asked for only once an archive is known to be open; without one the command
    // ends with no message.
    if (ArchivioAperto::corrente().aperto())
        ComandiServizi::ResetTrasmissioneAnagrafiche(ArchivioAperto::corrente().database(),
                                                     Messaggi::corrente());
}

void MDI::mnResetTrasmissionePosture_Click()
{
    if (ArchivioAperto::corrente().aperto())
        ComandiServizi::ResetTrasmissionePosture(ArchivioAperto::corrente().database(),
                                                 Messaggi::corrente());
}

void MDI::mncalcolatrice_Click()
{
    // The candidates are tried in list order and the first that starts ends the search.
    // startDetached returns false for a program that cannot be started, so the loop moves on; an
    // empty list goes straight to the message.
    for (const QString &programma : ComandiServizi::Calcolatrici()) {
        if (QProcess::startDetached(programma, {}))
            return;
    }
    Messaggi::corrente().informazione(
        QStringLiteral("Nessuna calcolatrice trovata in questo sistema."));
}

void MDI::mngestioneArchivi_Click()
{
    const auto codice =
        Messaggi::corrente().input(QStringLiteral("Codice di accesso alla gestione archivi:"),
                                   QStringLiteral("Gestione Archivi"), QString());
    // A wrong code is not told: nothing opens.
    if (ComandiServizi::CodiceAccessoValido(codice))
        ComandiFinestre::apri(QStringLiteral("FrmManagerDB"), this);
}

void MDI::mnbackup_Click()
{
    Messaggi::corrente().informazione(QStringLiteral("Non disponibile in questa versione"));
}

void MDI::mncodiceabarre_Click()
{
    Messaggi::corrente().informazione(QStringLiteral("Non disponibile"));
}

// Three items of the help menu share this command, and F1 reaches it through the first of them.
void MDI::mnhelp1_Click()
{
    // The manual is named only where it is installed.
    if (QFileInfo::exists(Ambiente::percorsoProgramma(QStringLiteral("manuale.pdf")))) {
        Messaggi::corrente().informazione(QStringLiteral("Guida in lina non disponibile. "
                                                         "Consultare il file manuale.pdf nella "
                                                         "cartella del programma"));
        return;
    }
    Messaggi::corrente().informazione(
        QStringLiteral("La guida in linea non è disponibile e il manuale (manuale.pdf) non è "
                       "installato nella cartella del programma: chiedere il manuale a chi ha "
                       "installato il programma."));
}

// The menu row points here on purpose: with a null command the item would be wired to eseguiVoce
// and ask for a window with an empty name.
void MDI::mncontrolloddtritiro_Click()
{
    // The item has no action.
}
