// The imports from "Servizi" and the registry listings from "Stampe": registered, enabled, and
// opened with the menu's argument; an import's messages reach the program's message window.
#include "ArchivioAnagrafiche.h"

#include "foundation/ui/ComandiFinestre.h"
#include "registries/ui/FrmImportaSoggetti.h"
#include "registries/ui/FrmStampaAnagrafica.h"
#include "shell/ui/ComandiModuli.h"
#include "shell/ui/FrmLogger.h"
#include "shell/ui/MDI.h"
#include "support/AttesaModale.h"

#include <QAction>
#include <QCheckBox>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

namespace {

TEST(ImportazioniEListati, VociDelMenuAbilitateEArgomento)
{
    ArchivioAnagrafiche archivio;
    ComandiFinestre::RegistraComandiModuli();
    MDI principale;
    principale.Timer1->stop(); // the archive is open already
    principale.aggiornaAbilitazioni();
    for (const char *voce :
         {"mnImportazioneSoggettiSIAN", "mnImportBrivo", "mnImportazionePressaverde",
          "mnstampanagraficaprod", "mnstampaanagraficacliesterni", "mnanagraficafornitori",
          "mnstampaanagraficasansific", "mnstampaanagraficavettori"}) {
        SCOPED_TRACE(voce);
        QAction *a = principale.voce(QString::fromLatin1(voce));
        // An unknown name has to stop the test here, as the pointer is used on the next line.
        ASSERT_NE(a, nullptr);
        EXPECT_TRUE(a->isEnabled());
    }

    // The handler has to be in place before the trigger: eseguita() is asked as soon as trigger()
    // returns, so the window must open, be checked and be closed by this click within that call.
    auto attesa = AttesaModale::su<FrmStampaAnagrafica>([](FrmStampaAnagrafica *f) {
        EXPECT_EQ(f->Tabella(), "FORNITORI");
        EXPECT_FALSE(f->ChkFornitoreCampiCalcolati->isHidden());
        QTest::mouseClick(f->CmdChiudi, Qt::LeftButton);
    });
    principale.voce(QStringLiteral("mnanagraficafornitori"))->trigger();
    // Without this check a window that never opened would pass, as the expectations sit inside the
    // handler.
    EXPECT_TRUE(attesa->eseguita());
}

TEST(ImportazioniEListati, MessaggiNellaFinestraDelProgramma)
{
    ArchivioAnagrafiche archivio;
    archivio.db().execute(QStringLiteral("DELETE FROM Produttori"));
    ComandiFinestre::RegistraComandiModuli();
    const QString percorso = archivio.file(QStringLiteral("soggetti_sian.csv"));
    QFile f(percorso);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // A heading, which the import skips, then a line refused for its twelve-character identifier:
    // one message and no subject.
    f.write("INTESTAZIONE\n1,012345678901,X,A,B,X,001,X,054,X,X\n");
    // Closed before the import, which opens the file by its path; until then the bytes may still
    // be in the buffer.
    f.close();

    FrmImportaSoggetti finestra(ImportaSoggetti::Tracciato::Sian);
    finestra.TxtPercorsoImporta->setText(percorso);
    QString mostrato;
    // The text is copied while the message window is open and compared after, so the window is
    // closed before any check can fail.
    auto attesa = AttesaModale::su<FrmLogger>([&](FrmLogger *logger) {
        mostrato = FrmLogger::registro().testo();
        logger->close();
    });
    QTest::mouseClick(finestra.CmdImporta, Qt::LeftButton);
    EXPECT_TRUE(attesa->eseguita());
    EXPECT_TRUE(
        mostrato.contains(QStringLiteral("Identificativo Fiscale 012345678901 non valido")));
    EXPECT_TRUE(archivio.messaggi.contiene(QStringLiteral("Importazione completata.")));
}

} // namespace
