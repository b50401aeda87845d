// The About window and the choice of the current printer.
#include "registries/ArchivioAnagrafiche.h"

#include "foundation/Globali.h"
#include "foundation/ui/ComandiFinestre.h"
#include "printing/Uscita.h"
#include "shell/ui/ComandiModuli.h"
#include "shell/ui/FrmStampanteCorrente.h"
#include "shell/ui/frmAbout.h"
#include "support/StampaFinta.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

namespace {

TEST(frmAbout, VersioniEInformazioniDiSistema)
{
    // Declared before the window, so it is destroyed after it. It supplies the database whose
    // version the window shows, and it records the messages.
    ArchivioAnagrafiche archivio;
    frmAbout f;
    EXPECT_EQ(f.windowTitle(), "Informazioni su TORCHIVAR");
    f.show();
    EXPECT_EQ(f.LblVersioneSoftware->text(), "443 24/10/2016");
    EXPECT_EQ(f.LblVersioneArchivi->text(), "ARCHIVI: 443");

    // Read again at every showing; an empty version reads 0.
    f.hide();
    // The window is hidden first because the version is read when it is shown; without a new
    // show() the label would keep 443.
    archivio.db().execute("UPDATE VERSIONE SET Versione = NULL");
    f.show();
    EXPECT_EQ(f.LblVersioneArchivi->text(), "ARCHIVI: 0");

    QTest::mouseClick(f.cmdSysInfo, Qt::LeftButton);
    EXPECT_TRUE(archivio.messaggi.contiene(
        "Le informazioni sul sistema non sono attualmente disponibili."));
    QTest::mouseClick(f.cmdOK, Qt::LeftButton);
    EXPECT_FALSE(f.isVisible());
}

// Replaces the shared printer service with a fake list and resets the global state around each
// test, so the result does not depend on the printers installed on the machine.
class StampanteCorrente : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Saved before the replacement: the service pointer is global, and leaving it on the
        // fixture's own member would make it dangle once the fixture is destroyed.
        m_precedente = Stampa::servizi().stampanti;
        Stampa::servizi().stampanti = &stampanti;
        GLOBALI::reimposta();
    }
    void TearDown() override
    {
        Stampa::servizi().stampanti = m_precedente;
        // Clears the printer name chosen by the test, which would otherwise be the starting choice
        // of the next one.
        GLOBALI::reimposta();
    }
    StampantiFinte stampanti;
    MessaggiScriptati messaggi;

private:
    Stampa::ServizioStampanti *m_precedente = nullptr;
};

TEST_F(StampanteCorrente, ElencoNellOrdineDelSistemaEScelta)
{
    stampanti.elenco = {"Laser Ufficio", "Aghi Magazzino"};
    // Set before the window is built, because the constructor already selects the current printer.
    // It is second in the list, so the checks below can tell a real selection from the default
    // first entry, and show that the list is not reordered.
    GLOBALI::stato().StampanteCorrente = "Aghi Magazzino";
    FrmStampanteCorrente f;
    EXPECT_EQ(f.windowTitle(), " SELEZIONA STAMPANTE IN USO");
    ASSERT_EQ(f.CmbStampante->count(), 2);
    EXPECT_EQ(f.CmbStampante->itemText(0), "Laser Ufficio");
    EXPECT_EQ(f.CmbStampante->currentText(), "Aghi Magazzino");
    f.show();
    f.CmbStampante->setCurrentIndex(0);
    // Selecting in the box is not enough: it is this button that writes the choice to the global
    // state and makes scelta() return it.
    QTest::mouseClick(f.SSCommand1, Qt::LeftButton);
    EXPECT_EQ(GLOBALI::stato().StampanteCorrente, "Laser Ufficio");
    EXPECT_EQ(f.scelta().value_or(""), "Laser Ufficio");
}

TEST_F(StampanteCorrente, NessunaStampanteENomeDigitatoPresoComE)
{
    stampanti.elenco.clear();
    GLOBALI::stato().StampanteCorrente = "Vecchia";
    FrmStampanteCorrente f;
    EXPECT_EQ(f.CmbStampante->count(), 0);
    // With no printers the box has zero entries but still shows the current name as free text.
    EXPECT_EQ(f.CmbStampante->currentText(), "Vecchia");
    f.show();
    // The box is editable, and the name typed is stored as it is, without being looked up in the
    // list.
    f.CmbStampante->lineEdit()->setText("Non Installata");
    QTest::mouseClick(f.SSCommand1, Qt::LeftButton);
    EXPECT_EQ(GLOBALI::stato().StampanteCorrente, "Non Installata");
}

TEST_F(StampanteCorrente, ChiudiNonCambiaNullaEGuida)
{
    stampanti.elenco = {"Laser Ufficio"};
    GLOBALI::stato().StampanteCorrente = "Aghi Magazzino";
    FrmStampanteCorrente f;
    f.show();
    QTest::mouseClick(f.CMBGUIDA, Qt::LeftButton);
    EXPECT_TRUE(messaggi.contiene("Guida non disponibile!"));
    // Changes the selection before closing, so that the checks below prove the change is dropped:
    // scelta() stays empty and the old name remains, although it is not among the printers listed.
    f.CmbStampante->setCurrentIndex(0);
    QTest::mouseClick(f.CmdChiudi, Qt::LeftButton);
    EXPECT_FALSE(f.isVisible());
    EXPECT_FALSE(f.scelta().has_value());
    EXPECT_EQ(GLOBALI::stato().StampanteCorrente, "Aghi Magazzino");
}

// Windows are looked up by name as text, so a renamed or forgotten one would not be caught at
// compile time. The name is printed on failure to tell which of the seven is missing.
TEST(ComandiFinestre, FinestreDellaShellRegistrate)
{
    ComandiFinestre::RegistraComandiModuli();
    for (const char *nome :
         {"FrmINFO", "FrmPercorsoArchivi", "FrmModificaData", "FrmGestioneTerminali", "FrmPassword",
          "frmAbout", "FrmStampanteCorrente"})
        EXPECT_TRUE(ComandiFinestre::disponibile(QString::fromLatin1(nome))) << nome;
}

} // namespace
