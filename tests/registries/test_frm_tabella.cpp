// The reference tables' grid window, offscreen: a crop added through "&Nuovo ", the help
// message, the macro-areas window with neither new rows nor deletions.
#include "ArchivioAnagrafiche.h"

#include "foundation/ui/ComandiFinestre.h"
#include "foundation/ui/ModelloModificabile.h"
#include "registries/ui/FrmTabellaRiferimento.h"
#include "shell/ui/ComandiModuli.h"

#include <QApplication>
#include <QPointer>
#include <QPushButton>
#include <QTableView>
#include <QTest>

#include <gtest/gtest.h>

namespace {

using TabelleRiferimento::Tabella;

// Follows a new row from the button to the table. Code 5 is stored first, so the row typed here
// must receive 6, the highest code plus one.
TEST(FrmTabellaRiferimento, ColtureNuovaRigaScrittaLasciandola)
{
    ArchivioAnagrafiche archivio;
    archivio.db().execute("INSERT INTO Colture (Codice, Descrizione) VALUES (5, 'OLIVO')");
    // Created without a parent, so the unique_ptr is the window's owner and destroys it at the end
    // of the test.
    std::unique_ptr<FrmTabellaRiferimento> f(
        FrmTabellaRiferimento::crea(Tabella::Colture, nullptr));
    f->show();
    f->activateWindow();
    // Keys sent later go to QApplication::focusWidget(), which is null until one of the
    // application's windows is active; hence the assertion that stops the test.
    ASSERT_TRUE(QTest::qWaitForWindowActive(f.get()));
    EXPECT_EQ(f->windowTitle(), " Colture");
    EXPECT_EQ(f->objectName(), "FrmColture");

    QTest::mouseClick(f->CmdNuovo, Qt::LeftButton);
    const int nuova = f->modello()->righe();
    // Rows count from 0, so an index equal to the number of rows is the empty line just after
    // them.
    EXPECT_EQ(f->DBGrid1->currentIndex().row(), nuova);
    // The first key goes to the grid, which opens the cell editor and gives it the focus. The
    // remaining letters must go to that editor: "V" plus "ITE" makes "VITE".
    QTest::keyClick(f->DBGrid1, 'V');
    QTest::keyClicks(QApplication::focusWidget(), "ITE");
    // Closing leaves the row: it is written with the next code.
    QTest::mouseClick(f->CmdChiudi, Qt::LeftButton);
    EXPECT_EQ(archivio.db().scalar("SELECT Descrizione FROM Colture WHERE Codice = 6").toString(),
              "VITE");
    EXPECT_FALSE(f->isVisible());
}

TEST(FrmTabellaRiferimento, GuidaConLaSuaIcona)
{
    ArchivioAnagrafiche archivio;
    for (const auto &[t, icona] : {std::pair{Tabella::Comuni, Messaggi::Icona::Informazione},
                                   std::pair{Tabella::Varieta, Messaggi::Icona::Nessuna}}) {
        std::unique_ptr<FrmTabellaRiferimento> f(FrmTabellaRiferimento::crea(t, nullptr));
        f->CmdGuida->click();
        // Must be an ASSERT: back() on an empty list of messages is undefined. The text is the
        // same for both tables and just the icon differs.
        ASSERT_TRUE(archivio.messaggi.contiene("Guida non disponibile"));
        EXPECT_EQ(archivio.messaggi.messaggi.back().icona, icona);
        EXPECT_EQ(archivio.messaggi.messaggi.back().titolo, "Torchivar");
    }
}

TEST(FrmTabellaRiferimento, MacroareeSoloModifica)
{
    ArchivioAnagrafiche archivio;
    std::unique_ptr<FrmTabellaRiferimento> f(
        FrmTabellaRiferimento::crea(Tabella::QualitaOlive, nullptr));
    EXPECT_EQ(f->objectName(), "FrmMacroareeOlive");
    EXPECT_EQ(f->windowTitle(), "Macroaree Olive");
    // This window is built without the two buttons, so the pointers are null and code shared by
    // the tables must check them before use.
    EXPECT_EQ(f->CmdNuovo, nullptr);
    EXPECT_EQ(f->CmdGuida, nullptr);
    EXPECT_EQ(f->DBGrid1->model()->rowCount(), 4); // no line for a new row
    EXPECT_FALSE(f->DBGrid1->model()->flags(f->DBGrid1->model()->index(0, 0)) &
                 Qt::ItemIsEditable); // the ID
    EXPECT_TRUE(f->DBGrid1->model()->flags(f->DBGrid1->model()->index(0, 1)) & Qt::ItemIsEditable);
}

TEST(FrmTabellaRiferimento, RegistrateNelMenu)
{
    // Availability is looked up by window name, so the commands have to be registered before the
    // loop asks for them.
    ComandiFinestre::RegistraComandiModuli();
    for (const char *nome :
         {"FrmColture", "FrmComuni", "FrmVarieta", "FrmFormeAllevamento", "FrmMacroareeOlive"})
        EXPECT_TRUE(ComandiFinestre::disponibile(QString::fromUtf8(nome))) << nome;
}

} // namespace
