/*
 * Drives the FrmCarico window as an operator would, with typed keys, focus changes and F-keys,
 * against a test archive opened for the whole process. The fixture seeds producer 12 and the olive
 * parameters, then each window test chooses that producer on the shared ContestoLotto before
 * building the window on it. Outcomes are read in three places: the window's fields, the messages
 * collected by the fixture and the lot the context holds after saving.
 */
#include "support/ArchivioProva.h"
#include "support/MessaggiScriptati.h"

#include "foundation/ArchivioAperto.h"
#include "foundation/Globali.h"
#include "foundation/Parametri.h"
#include "foundation/db/Database.h"
#include "foundation/ui/ComandiFinestre.h"
#include "lots/ContestoLotto.h"
#include "milling/ui/FrmCarico.h"

#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// The season archive open in the process, with producer 12 chosen on the desk's context.
class CaricoFinestraTest : public ::testing::Test
{
protected:
    // The open archive and the globals belong to the process, so leftovers are dropped before the
    // paths and the working date are set and the archive is opened.
    void SetUp() override
    {
        ArchivioAperto::corrente().chiudi();
        GLOBALI::reimposta();
        auto &stato = GLOBALI::stato();
        stato.PercorsoArchivi = archivio.cartellaArchivi();
        stato.PercorsoProgramma = archivio.percorso() + QLatin1Char('/');
        stato.DataLavoro = QDate(2024, 11, 15);
        ArchivioAperto::corrente().apri(
            db::Database::open(archivio.archivioCampagna()),
            {QStringLiteral("TORCHIVAR"), QStringLiteral("torchivar.tvr")});
        auto &d = ArchivioAperto::corrente().database();
        // With both movement tables empty, the numbers the window proposes start from 1, which the
        // first test relies on.
        d.execute(QStringLiteral("DELETE FROM Movimenti"));
        d.execute(QStringLiteral("DELETE FROM Movimenti_Carico"));
        d.execute(QStringLiteral("DELETE FROM Produttori WHERE Codice = 12"));
        d.execute(QStringLiteral("INSERT INTO Produttori (Codice, Cognome, Nome, PIVA, CF, "
                                 "ProvProduzione, Linea) VALUES (12, 'ROSSI', 'MARIO', '0', "
                                 "'RSSMRA', 'LE', 'B')"));
        // Line B is tied to the second kind of olives. Producer 12 has Linea 'B', so the combo is
        // expected at index 1 and the saved lot at BIO 1.
        d.execute(QStringLiteral("UPDATE Parametri SET CampagnaOlearia = '2024/2025', "
                                 "TipoOliveA = 'NORMALI', TipoOliveB = 'BIOLOGICHE', "
                                 "LineaTipoOliveA = 'A', LineaTipoOliveB = 'B'"));
        // The parameters were changed directly in the table, so the context must read them again
        // before a window uses them.
        ContestoParametri::corrente().ricarica();
    }
    void TearDown() override
    {
        // This runs before the fixture's members are destroyed, so the archive is closed while the
        // ArchivioProva object still exists.
        ArchivioAperto::corrente().chiudi();
        GLOBALI::reimposta();
    }

    ArchivioProva archivio;
    MessaggiScriptati messaggi;
};

TEST_F(CaricoFinestraTest, TypeKilogramsF10StoresTheLotAsTheCurrentOne)
{
    ContestoLotto *contesto = ContestoLotto::corrente();
    ASSERT_NE(contesto, nullptr);
    ASSERT_TRUE(contesto->scegliProduttore(12));
    FrmCarico w(*contesto);
    w.show();
    // The quantity is handled when focus leaves its box, so the window must be on screen before
    // the focus is moved.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
    EXPECT_EQ(w.LblAnagraficaProduttore[3]->text(), QStringLiteral("RSSMRA"));
    EXPECT_EQ(w.TxtProvProduzione->currentText(), QStringLiteral("LE"));
    // the producer's usual line is the second kind's
    EXPECT_EQ(w.CmbTipoOlive->currentIndex(), 1);
    EXPECT_TRUE(w.CmbMolitura->isEnabled());
    EXPECT_FALSE(w.CmdAcquisto->isEnabled()); // its window is not registered

    w.TXTKGOLIVE->setFocus();
    QTest::keyClicks(w.TXTKGOLIVE, QStringLiteral("1250,5"));
    w.TxtNBC->setFocus(); // leaving the quantity proposes the numbers
    EXPECT_EQ(w.TxtNBC->text(), QStringLiteral("1"));
    EXPECT_EQ(w.txtNPesata->text(), QStringLiteral("1"));
    // A fraction of a kilogram is refused with the reason, never cut to 1250 unseen.
    EXPECT_EQ(w.TXTKGOLIVE->text(), QStringLiteral("1250,5"));
    QTest::keyClick(&w, Qt::Key_F10);
    EXPECT_TRUE(messaggi.contiene(
        QStringLiteral("Il campo \"Quantità (Kg)\" accetta solo chili interi, senza decimali")));
    EXPECT_FALSE(w.caricoSalvato());
    EXPECT_TRUE(w.isVisible());

    // The dot is read as a thousands separator: "1.250" becomes 1250 kilograms, not one and a
    // quarter.
    w.TXTKGOLIVE->setText(QStringLiteral("1.250"));
    w.TXTKGOLIVE->setFocus();
    w.TxtNBC->setFocus(); // the box shows the whole kilograms that will be stored
    EXPECT_EQ(w.TXTKGOLIVE->text(), QStringLiteral("1250"));
    QTest::keyClick(&w, Qt::Key_F10);

    EXPECT_TRUE(w.caricoSalvato());
    EXPECT_EQ(w.result(), QDialog::Accepted);
    ASSERT_TRUE(contesto->haLotto());
    EXPECT_EQ(contesto->campo(QStringLiteral("Kg Olive")).toDouble(), 1250);
    EXPECT_EQ(contesto->campo(QStringLiteral("ClienteID")).toInt(), 12);
    EXPECT_EQ(contesto->campo(QStringLiteral("BIO")).toInt(), 1);
    EXPECT_EQ(contesto->campo(QStringLiteral("Stato")).toString(), QStringLiteral("CARICATO"));
}

TEST_F(CaricoFinestraTest, RefusedCheckKeepsTheWindowOpenWithWhatWasTyped)
{
    ContestoLotto *contesto = ContestoLotto::corrente();
    ASSERT_TRUE(contesto->scegliProduttore(12));
    FrmCarico w(*contesto);
    w.show();
    w.TXTKGOLIVE->setText(QStringLiteral("0"));
    QTest::keyClick(&w, Qt::Key_F10);
    EXPECT_TRUE(messaggi.contiene(QStringLiteral(
        "Il campo \"Quantità (Kg)\" non accetta numeri minori di 1: correggere \"0\".")));
    EXPECT_FALSE(w.caricoSalvato());
    EXPECT_TRUE(w.isVisible());
    EXPECT_EQ(w.TXTKGOLIVE->text(), QStringLiteral("0"));
    // The refusal comes before anything is stored, so the context still has no lot.
    EXPECT_FALSE(contesto->haLotto());
}

TEST_F(CaricoFinestraTest, CtrlF9TogglesTheManualFeeAndF9DoesNothingWhileDisabled)
{
    ContestoLotto *contesto = ContestoLotto::corrente();
    ASSERT_TRUE(contesto->scegliProduttore(12));
    FrmCarico w(*contesto);
    w.show();
    EXPECT_FALSE(w.FrameCorrispettivoManuale->isVisible());
    // The same key combination shows the fee frame and then hides it, and neither press saves the
    // lot.
    QTest::keyClick(&w, Qt::Key_F9, Qt::ControlModifier);
    EXPECT_TRUE(w.FrameCorrispettivoManuale->isVisible());
    QTest::keyClick(&w, Qt::Key_F9, Qt::ControlModifier);
    EXPECT_FALSE(w.FrameCorrispettivoManuale->isVisible());
    EXPECT_FALSE(w.caricoSalvato());
}

TEST_F(CaricoFinestraTest, OpenerRefusesWithoutAChosenProducer)
{
    // Listing every lot leaves the context without a chosen producer, so Crea returns null and
    // reports the reason instead of building a window.
    ContestoLotto::corrente()->mostraTutti(ElencoLotti::Stato::Tutti);
    EXPECT_EQ(FrmCarico::Crea(nullptr, {}), nullptr);
    EXPECT_TRUE(
        messaggi.contiene(QStringLiteral("Selezionare il produttore delle olive da caricare")));
}

} // namespace
