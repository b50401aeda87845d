// The program as the office meets it: login, main window, a menu command, exit.
#include "ProgrammaProva.h"

#include "foundation/Ambiente.h"
#include "foundation/Globali.h"
#include "foundation/INI_File.h"
#include "foundation/ui/ComandiFinestre.h"
#include "shell/ui/AvvioProgramma.h"
#include "shell/ui/BarraStato.h"
#include "shell/ui/FrmAvvio.h"
#include "shell/ui/FrmMenu.h"
#include "shell/ui/FrmMultiFrantoio.h"
#include "shell/ui/MDI.h"
#include "support/AttesaModale.h"

#include <QAction>
#include <QApplication>
#include <QFile>
#include <QLineEdit>
#include <QMenu>
#include <QPointer>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// Runs the program from login to exit on archives installed for the test, with the answers to its
// questions prepared in advance. A test installs the archives, sets the season's data in the file
// the program will open, logs in through the shared entry function, and then works on the main
// window by menu, button or key. The count of registered workstations tells whether login and exit
// did their job. The main window, the window commands and the global state belong to the whole
// process, so a test closes the program and flushes deferred deletions before it ends.
void impostaCampagna(const QString &percorso, bool sansificio)
{
    auto db = db::Database::open(percorso);
    db->execute("UPDATE Parametri SET STATOCAMPAGNA = 'APERTA', CampagnaOlearia = '2016/2017', "
                "DataUltimoInvioSian = '2015-01-10', Sansificio = ?",
                {sansificio});
    // The name must be there whether or not the archive comes with a row of its own; the status
    // bar is checked against it.
    if (db->scalar("SELECT COUNT(*) FROM InfoFrantoio").toInt() == 0)
        db->execute("INSERT INTO InfoFrantoio (RagioneSociale) VALUES ('OLEIFICIO ROSSI')");
    else
        db->execute("UPDATE InfoFrantoio SET RagioneSociale = 'OLEIFICIO ROSSI'");
}

// One while the program is logged in, zero after an orderly exit.
int righeTerminali(const ProgrammaProva &p)
{
    return p.base()->scalar("SELECT COUNT(*) FROM Terminali").toInt();
}

// Logs in with terminal 1 and waits for the main window's start-up to finish. The window may
// be gone by then, when the start-up ended the program. `conInvio`: Enter on the focused
// "Avvia" in place of a click.
QPointer<MDI> entra(ProgrammaProva &p, bool conInvio = false)
{
    FrmAvvio *login = AvvioProgramma::Main(p.messaggi);
    // EXPECT and an explicit return, because the ASSERT macros can only be used in functions that
    // return void.
    EXPECT_NE(login, nullptr);
    if (!login)
        return nullptr;
    EXPECT_EQ(login->windowTitle(), QStringLiteral("Torchivar"));
    // This date, not today's, is the one the status bar must show later.
    login->TxtData->setText("15/11/2016");
    login->TxtNTerminale->setText("1");
    if (conInvio) {
        login->SSCommand1->setFocus();
        QTest::keyClick(login->SSCommand1, Qt::Key_Return);
    } else {
        QTest::mouseClick(login->SSCommand1, Qt::LeftButton);
    }
    // The guarded pointer turns null if the window is destroyed, so the wait below can test it
    // before touching the timer, and callers can tell that the program has ended.
    QPointer<MDI> principale = AvvioProgramma::finestraPrincipale();
    EXPECT_NE(principale, nullptr);
    // The start-up work runs from this timer; once it is inactive the start-up is over. The wait
    // gives up after 20 seconds.
    EXPECT_TRUE(QTest::qWaitFor(
        [&principale] { return !principale || !principale->Timer1->isActive(); }, 20000));
    QTest::qWait(10);
    // Carries out pending deletions now, so that a window closed during the start-up is already
    // null in the returned pointer.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    return principale;
}

// Enter on the focused "Avvia" logs in as a click does.
TEST(Finestre, InvioSuAvviaEntra)
{
    ProgrammaProva p;
    p.installaArchivi();
    impostaCampagna(p.cartella.cartellaArchivi() + "TORCHIVAR.tvr", false);
    QPointer<MDI> principale = entra(p, true);
    ASSERT_NE(principale, nullptr);
    EXPECT_EQ(righeTerminali(p), 1);
    // The last sending was set to 10/01/2015, which gives this deadline.
    EXPECT_TRUE(p.messaggi.contiene("Scadenza invio SIAN: 16/01/2015"));
    // The answer has to be ready first, because the question is asked during close().
    p.messaggi.rispondiSi();
    principale->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(p.messaggi.contiene("Chiudere TORCHIVAR ? "));
}

TEST(Finestre, LoginMenuUscita)
{
    ProgrammaProva p;
    p.installaArchivi();
    impostaCampagna(p.cartella.cartellaArchivi() + "TORCHIVAR.tvr", false);
    QPointer<MDI> principale = entra(p);
    ASSERT_NE(principale, nullptr);
    // In place of the producers window (registered at start-up), an opener that only records
    // what the menu and the button hand it.
    QString argomento;
    // Registered after the login, since the start-up registers the real window under the same name
    // and would replace this one. It holds a reference to a local variable, so it must be removed
    // before the test ends.
    ComandiFinestre::registra("FrmProduttori",
                              [&argomento](QWidget *, const QString &a) { argomento = a; });
    EXPECT_EQ(righeTerminali(p), 1);
    EXPECT_EQ(principale->windowTitle(), QStringLiteral("Torchivar"));
    // Maximised: at its own size the button bar would be cut off.
    EXPECT_TRUE(principale->windowState() & Qt::WindowMaximized);
    EXPECT_TRUE(p.messaggi.contiene("Scadenza invio SIAN: 16/01/2015"));

    BarraStato *barra = principale->StatusBar1();
    // Labels and values alternate from panel 1: the name comes from the mill's row, the season
    // from the parameters, the date from the login.
    EXPECT_EQ(barra->testo(1), QStringLiteral("FRANTOIO :"));
    EXPECT_EQ(barra->testo(2), QStringLiteral("OLEIFICIO ROSSI"));
    EXPECT_EQ(barra->testo(3), QStringLiteral("CAMPAGNA : "));
    EXPECT_EQ(barra->testo(4), QStringLiteral("2016/2017"));
    EXPECT_EQ(barra->testo(5), QStringLiteral("15/11/2016"));

    // Open season, single archive: the season menus and the button bar are there.
    EXPECT_TRUE(principale->menu("mnstampa")->menuAction()->isVisible());
    // Changing mill makes sense only with several archives, so the item is hidden here.
    EXPECT_FALSE(principale->voce("mncambiafrantoiocorrente")->isVisible());
    ASSERT_NE(principale->barraPulsanti(), nullptr);
    EXPECT_TRUE(principale->barraPulsanti()->isVisible());
    EXPECT_EQ(principale->barraPulsanti()->CmdProduttori->text(), QStringLiteral("Produttori"));
    EXPECT_EQ(principale->voce("mnVenditaOlive")->text(), QStringLiteral("Vendita Olive"));
    // A window not built yet: its item is there and disabled; a registered one is enabled.
    EXPECT_FALSE(principale->voce("mnArticoli")->isEnabled());
    EXPECT_TRUE(principale->voce("mnRegistro")->isEnabled());
    EXPECT_TRUE(principale->voce("modellif")->isEnabled());
    // The trailing blanks are part of the caption and are compared too.
    EXPECT_EQ(principale->voce("mnvettori")->text(),
              QStringLiteral("Vettori                          "));

    // A menu command and a button.
    principale->voce("mnProduttori")->trigger();
    EXPECT_EQ(argomento, QStringLiteral("RICERCA"));
    // Emptied so that the next check proves the button passes the argument itself, rather than
    // seeing what the menu left.
    argomento.clear();
    QTest::mouseClick(principale->barraPulsanti()->CmdProduttori, Qt::LeftButton);
    EXPECT_EQ(argomento, QStringLiteral("RICERCA"));
    // Help names the manual only where it is installed.
    principale->voce("mnhelp1")->trigger();
    EXPECT_TRUE(p.messaggi.contiene(
        QStringLiteral("La guida in linea non è disponibile e il manuale (manuale.pdf) non è "
                       "installato nella cartella del programma")));
    // An empty file is enough: the message depends on the manual being there, not on its content.
    QFile manuale(Ambiente::percorsoProgramma(QStringLiteral("manuale.pdf")));
    ASSERT_TRUE(manuale.open(QIODevice::WriteOnly));
    manuale.close();
    principale->voce("mnhelp1")->trigger();
    EXPECT_TRUE(p.messaggi.contiene(
        QStringLiteral("Guida in lina non disponibile. Consultare il file manuale.pdf "
                       "nella cartella del programma")));

    // Leaving: No keeps everything, Yes removes this workstation and ends the program.
    p.messaggi.rispondiNo();
    // After No the window is still visible and the workstation still registered, so nothing may be
    // released before the answer is known.
    principale->voce("mnesci")->trigger();
    EXPECT_TRUE(principale->isVisible());
    EXPECT_EQ(righeTerminali(p), 1);
    EXPECT_EQ(p.messaggi.messaggi.back().testo, QStringLiteral("Chiudere TORCHIVAR ? "));
    EXPECT_EQ(p.messaggi.messaggi.back().titolo, QStringLiteral("Fine Lavoro"));
    p.messaggi.rispondiSi();
    principale->voce("mnesci")->trigger();
    EXPECT_TRUE(p.messaggi.contiene(QStringLiteral("Chiudere TORCHIVAR ? ")));
    EXPECT_EQ(righeTerminali(p), 0);
    // The main window is deleted later, not at once; the program reports no main window only after
    // this.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(AvvioProgramma::finestraPrincipale(), nullptr);
    ComandiFinestre::rimuovi("FrmProduttori");
}

TEST(Finestre, ModoSansificioCambiaLeDiciture)
{
    ProgrammaProva p;
    p.installaArchivi();
    impostaCampagna(p.cartella.cartellaArchivi() + "TORCHIVAR.tvr", true);
    QPointer<MDI> principale = entra(p);
    ASSERT_NE(principale, nullptr);
    EXPECT_TRUE(p.messaggi.contiene("Scadenza invio SIAN: 16/01/2015"));
    EXPECT_EQ(principale->voce("mnVenditaOlive")->text(), QStringLiteral("Vendita Sansa"));
    EXPECT_EQ(principale->voce("mnNocciolino")->text(),
              QStringLiteral("Sansa destinata all'autoconsumo"));
    EXPECT_EQ(principale->voce("mngasolio")->text(), QStringLiteral("Esano"));
    EXPECT_EQ(principale->barraPulsanti()->CmdProduttori->text(), QStringLiteral("Fornitori"));
    // Enabled by hand because triggering a disabled action does nothing, and the point is the
    // refusal given in this mode.
    principale->voce("mnTrasferimentoOlio")->setEnabled(true);
    principale->voce("mnTrasferimentoOlio")->trigger();
    EXPECT_TRUE(p.messaggi.contiene(
        QStringLiteral("Operazione non disponibile nella modalita' sansificio")));
    p.messaggi.rispondiSi();
    principale->close();
    EXPECT_TRUE(p.messaggi.contiene(QStringLiteral("Chiudere TORCHIVAR ? ")));
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

TEST(Finestre, PiuFrantoiChiusuraSenzaFrantoioEsceInOrdine)
{
    ProgrammaProva p;
    p.installaArchivi(false);
    // The setting is "1" here and "SI" in the next test; both must turn the mode on.
    INI_File::ScriviINI("ARCHIVI", "ModalitaMultiFrantoio", "1", "Config.ini");
    p.installaFrantoio("rossi");
    // The chooser runs modally inside the start-up: close it, answering Yes to leaving.
    auto attesa = AttesaModale::su<FrmMultiFrantoio>([&](FrmMultiFrantoio *scelta) {
        EXPECT_EQ(scelta->windowTitle(), QStringLiteral("Frantoio"));
        // Fills the grid at once, so that the single installed mill can be counted.
        scelta->Aggiorna();
        EXPECT_EQ(scelta->DbGridFrantoi->rowCount(), 1);
        p.messaggi.rispondiSi();
        scelta->SSCommand3->click();
    });
    const QPointer<MDI> principale = entra(p);
    EXPECT_TRUE(attesa->eseguita());
    EXPECT_TRUE(p.messaggi.contiene("Chiudere torchivar?"));
    // Leaving from the chooser must also remove the workstation registered at login, and no mill
    // may remain selected.
    EXPECT_EQ(righeTerminali(p), 0);
    EXPECT_TRUE(GLOBALI::stato().NomeFrantoio.isEmpty());
    // The main window went with the program, without asking again.
    EXPECT_EQ(principale, nullptr);
    // The two questions differ in wording: the chooser's was answered, and the main window's must
    // not follow it.
    EXPECT_FALSE(p.messaggi.contiene("Chiudere TORCHIVAR ? "));
}

TEST(Finestre, PiuFrantoiAperturaDelFrantoio)
{
    ProgrammaProva p;
    p.installaArchivi(false);
    INI_File::ScriviINI("ARCHIVI", "ModalitaMultiFrantoio", "SI", "Config.ini");
    p.installaFrantoio("rossi");
    // The season's data goes into the mill's own archive, since that is the one opened after the
    // choice.
    impostaCampagna(p.cartella.cartellaArchivi() + "rossi.tvr", false);
    auto attesa = AttesaModale::su<FrmMultiFrantoio>([](FrmMultiFrantoio *scelta) {
        scelta->Aggiorna();
        // F10 confirms the current row, which is the only mill in the list.
        QTest::keyClick(scelta, Qt::Key_F10);
    });
    QPointer<MDI> principale = entra(p);
    ASSERT_NE(principale, nullptr);
    EXPECT_TRUE(QTest::qWaitFor([principale] { return !principale->Timer1->isActive(); }, 20000));
    EXPECT_TRUE(p.messaggi.contiene("Frantoio ROSSI attivato in gestione. Buon lavoro!"));
    EXPECT_TRUE(p.messaggi.contiene("Scadenza invio SIAN: 16/01/2015"));
    // The status bar shows the mill's name from the chooser, not the company name "OLEIFICIO
    // ROSSI" written in its archive.
    EXPECT_EQ(principale->StatusBar1()->testo(2), QStringLiteral("ROSSI"));
    EXPECT_EQ(principale->StatusBar1()->testo(4), QStringLiteral("2016/2017"));
    EXPECT_TRUE(principale->voce("mncambiafrantoiocorrente")->isVisible());
    // The chosen mill is also recorded on this workstation's row.
    EXPECT_EQ(p.base()->scalar("SELECT Frantoio FROM Terminali WHERE Nterminale = 1").toString(),
              QStringLiteral("ROSSI"));
    EXPECT_EQ(GLOBALI::stato().ArchivioCampagna, QStringLiteral("rossi.tvr"));
    p.messaggi.rispondiSi();
    principale->close();
    EXPECT_TRUE(p.messaggi.contiene(QStringLiteral("Chiudere TORCHIVAR ? ")));
    EXPECT_EQ(righeTerminali(p), 0);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

} // namespace
