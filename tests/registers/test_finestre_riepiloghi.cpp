// The summary and register print windows offscreen, opened by name as the menus open them.
#include "ArchivioRegistri.h"

#include "foundation/ui/CasellaSoggetto.h"
#include "foundation/ui/ComandiFinestre.h"
#include "printing/ui/ServiziStampaUi.h"
#include "registers/ui/FrmElencoRegistro.h"
#include "registers/ui/FrmRegistroIVA.h"
#include "registers/ui/FrmStampaMovimenti.h"
#include "registers/ui/FrmStampaTerreni.h"
#include "shell/ui/ComandiModuli.h"
#include "support/AttesaModale.h"
#include "support/Scatti.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// Drives four register and summary windows the way a menu does: a handler is set up for the window
// type, the window is opened by its name, and the handler works its boxes and buttons and then
// reads what the fake print services recorded. Rows go into the archive before the window opens,
// because the windows print from it. Previews, printer jobs and messages are recorded apart, so a
// test can tell where an output went and that a refused one went nowhere. Opening by name depends
// on the registration done in SetUp. The local flag set in the handler proves that its checks ran
// at all.
class FinestreRiepiloghi : public ::testing::Test
{
protected:
    void SetUp() override { ComandiFinestre::RegistraComandiModuli(); }
    ArchivioRegistri a;
};

// The VAT register: purchases and the working date at load; the preview goes to the preview
// with the window as its calling window, the print to the printer; a bad date sends nothing.
TEST_F(FinestreRiepiloghi, RegistroIVA)
{
    // The invoice below points to this producer through code 5, and the printed line is expected
    // to join the two as "5 ROSSI MARIO".
    a.produttore(5, QStringLiteral("ROSSI"), QStringLiteral("MARIO"));
    // The invoice date is the date both boxes propose at load, 20/11/2024, so the first preview
    // finds the row without the test typing a range.
    a.db().execute(QStringLiteral("INSERT INTO FattureMolitura (NFattura, Data, ProduttoreID,"
                                  " Aliquota1, Quantita1, PrezzoU1) VALUES"
                                  " (7, '2024-11-20', 5, 22, 10, 3)"));
    bool visto = false;
    // The handler is set up before the window is opened further down, and the captures by
    // reference stay valid because the test waits for it before returning.
    auto attesa = AttesaModale::su<FrmRegistroIVA>([&](FrmRegistroIVA *f) {
        visto = true;
        fotografa(f, QStringLiteral("FrmRegistroIVA"));
        EXPECT_EQ(f->windowTitle(), QStringLiteral("Registro IVA"));
        EXPECT_TRUE(f->OptAcquisti->isChecked());
        EXPECT_EQ(f->TxtDallaData->text(), QStringLiteral("20/11/2024"));
        EXPECT_EQ(f->TxtAllaData->text(), QStringLiteral("20/11/2024"));
        EXPECT_EQ(f->CmdStampa->text(), QStringLiteral(" Stampa "));
        EXPECT_EQ(f->CmdAnteprima->text(), QStringLiteral(" Anteprima "));
        EXPECT_FALSE(f->CMBGUIDA->isVisible());

        // Purchases are chosen at load, so the switch to sales has to reach the print code: the
        // text is then checked for "VENDITE".
        f->OptVendite->setChecked(true);
        f->CmdAnteprima->click();
        // ASSERT rather than EXPECT, because the line reading the last preview job needs at least
        // one in the list. In here it leaves the handler and not the test.
        ASSERT_EQ(a.anteprima.mostrati.size(), 1);
        EXPECT_EQ(ServiziStampaUi::FormChiamante(), f);
        EXPECT_EQ(a.anteprima.lavori.back().OrientamentoStampa, QStringLiteral("V"));
        // Checked while the preview is the sole output so far: a preview must not send a job to
        // the printer as well.
        EXPECT_TRUE(a.stampanti.lavori.isEmpty());
        EXPECT_TRUE(a.fileStampa().contains("REGISTRO IVA VENDITE"));
        EXPECT_TRUE(a.fileStampa().contains("5 ROSSI MARIO"));

        // November has 30 days, so this date is well formed but does not exist. The print must
        // stop at the message with the printer's list still empty.
        f->TxtAllaData->setText(QStringLiteral("31/11/2024"));
        f->CmdStampa->click();
        EXPECT_TRUE(a.messaggi.contiene(QStringLiteral("Data non valida")));
        EXPECT_TRUE(a.stampanti.lavori.isEmpty());

        // The last real day of the month makes the range valid again, 20/11 to 30/11, and the same
        // button now sends one job.
        f->TxtAllaData->setText(QStringLiteral("30/11/2024"));
        f->CmdStampa->click();
        EXPECT_EQ(a.stampanti.lavori.size(), 1);
        // Still the one preview from before: the print button went straight to the printer.
        EXPECT_EQ(a.anteprima.mostrati.size(), 1);
        // This window stays open after a print, unlike the movement list, so the handler has to
        // close it.
        EXPECT_TRUE(f->isVisible());
        f->close();
    });
    ASSERT_TRUE(ComandiFinestre::apri(QStringLiteral("FrmRegistroIVA"), nullptr));
    ASSERT_TRUE(attesa->aspetta());
    EXPECT_TRUE(visto);
}

// The olive-load register: its own captions, no function keys, previewed and printed with the
// register's print code.
TEST_F(FinestreRiepiloghi, RegistroCaricoOlive)
{
    a.produttore(5, QStringLiteral("ROSSI"), QStringLiteral("MARIO"));
    // Loaded on 20/11/2024, the date the heading shows at both ends of the range although the test
    // types no date.
    a.db().execute(QStringLiteral("INSERT INTO Movimenti_Carico (CodProduttore, \"Data Entrata\","
                                  " NPesata, \"Kg Olive\") VALUES (5, '2024-11-20', 4, 1234)"));
    bool visto = false;
    // The type waited for is FrmElencoRegistro, while the name opened below is
    // FrmRegistroCaricoOlive: the two differ, and the handler is matched by type.
    auto attesa = AttesaModale::su<FrmElencoRegistro>([&](FrmElencoRegistro *f) {
        visto = true;
        fotografa(f, QStringLiteral("FrmRegistroCaricoOlive"));
        EXPECT_EQ(f->CmdStampa->text(), QStringLiteral(" Stampa "));
        // Captions are compared with their blanks. This one has no leading blank, whereas the VAT
        // register's has one.
        EXPECT_EQ(f->CmdAnteprima->text(), QStringLiteral("Anteprima "));
        // F11 and F12 preview and print in the register windows that handle them. Here both lists
        // must stay empty, and pressing the keys before any button is clicked means the later
        // counts of 1 come from the buttons alone.
        QTest::keyClick(f, Qt::Key_F11);
        QTest::keyClick(f, Qt::Key_F12);
        EXPECT_TRUE(a.anteprima.mostrati.isEmpty());
        EXPECT_TRUE(a.stampanti.lavori.isEmpty());
        f->CmdAnteprima->click();
        ASSERT_EQ(a.anteprima.mostrati.size(), 1);
        EXPECT_EQ(ServiziStampaUi::FormChiamante(), f);
        EXPECT_TRUE(a.fileStampa().contains(
            "REGISTRO CARICO OLIVE DALLA DATA :20/11/2024 ALLA DATA: 20/11/2024"));
        f->CmdStampa->click();
        EXPECT_EQ(a.stampanti.lavori.size(), 1);
        // The help button answers with a message here, while the VAT register keeps its own
        // hidden.
        f->CMBGUIDA->click();
        EXPECT_TRUE(a.messaggi.contiene(QStringLiteral("Guida non disponibile")));
        f->close();
    });
    ASSERT_TRUE(ComandiFinestre::apri(QStringLiteral("FrmRegistroCaricoOlive"), nullptr));
    ASSERT_TRUE(attesa->aspetta());
    EXPECT_TRUE(visto);
}

// The land listing: every owner at load, a code shows its owner, "Tutti" resets; the print
// button prints and the preview button previews with this window as the calling window.
TEST_F(FinestreRiepiloghi, StampaTerreni)
{
    // The owner's code 2 is repeated as IDProprietario in the land row below, which is what ties
    // the land to this name.
    a.db().execute(QStringLiteral("INSERT INTO \"Clienti Esterni\" (Codice, RagioneS) VALUES"
                                  " (2, 'BIANCHI SRL')"));
    a.db().execute(QStringLiteral("INSERT INTO Catasto (ID, TipoProprietario, IDProprietario,"
                                  " Localita, CapAssorbimento) VALUES (1, 3, 2, 'POGGIO', 40)"));
    bool visto = false;
    auto attesa = AttesaModale::su<FrmStampaTerreni>([&](FrmStampaTerreni *f) {
        visto = true;
        EXPECT_EQ(f->windowTitle(), QStringLiteral("Stampa Terreni"));
        // The asterisk stands for every owner and is paired with the text "Tutti i clienti"; the
        // two are checked together again after the reset.
        EXPECT_EQ(f->txtcodice->text(), QStringLiteral("*"));
        EXPECT_EQ(f->TxtRagioneS->text(), QStringLiteral("Tutti i clienti"));
        f->txtcodice->setText(QStringLiteral("2"));
        // Called by hand because setting the text from code does not make the box lose the focus.
        // The name found is shown with a leading blank.
        f->txtcodice_Validate();
        EXPECT_EQ(f->TxtRagioneS->text(), QStringLiteral(" BIANCHI SRL"));
        fotografa(f, QStringLiteral("FrmStampaTerreni"));
        f->CmdAnteprima->click();
        ASSERT_EQ(a.anteprima.mostrati.size(), 1);
        EXPECT_EQ(ServiziStampaUi::FormChiamante(), f);
        EXPECT_TRUE(a.fileStampa().contains("BIANCHI SRL"));
        f->CmdStampa->click();
        EXPECT_EQ(a.stampanti.lavori.size(), 1);
        EXPECT_EQ(a.anteprima.mostrati.size(), 1);
        // Owner 5 has no land. The code is not validated first, so the print has to work from what
        // the box holds, and it ends in a message.
        f->txtcodice->setText(QStringLiteral("5"));
        f->CmdStampa->click();
        EXPECT_TRUE(a.messaggi.contiene(QStringLiteral("Non ci sono terreni da stampare")));
        f->CmdTutti->click();
        EXPECT_EQ(f->txtcodice->text(), QStringLiteral("*"));
        EXPECT_EQ(f->TxtRagioneS->text(), QStringLiteral("Tutti i clienti"));
        // An emptied code box is not left empty: validation puts the asterisk back, the same state
        // the "Tutti" button gives.
        f->txtcodice->clear();
        f->txtcodice_Validate();
        EXPECT_EQ(f->txtcodice->text(), QStringLiteral("*"));
        f->close();
    });
    ASSERT_TRUE(ComandiFinestre::apri(QStringLiteral("FrmStampaTerreni"), nullptr));
    ASSERT_TRUE(attesa->aspetta());
    EXPECT_TRUE(visto);
}

// The movement list: a producer chosen by code, the check's message, the preview keeping the
// window open, the print confirming and closing it.
TEST_F(FinestreRiepiloghi, StampaMovimenti)
{
    a.produttore(5, QStringLiteral("ROSSI"), QStringLiteral("MARIO"));
    // Entered on 18/11 and milled on 19/11, so either date falls within the range of 01/11 to
    // 30/11 typed later.
    a.lotto({{"ClienteID", 5},
             {"Data Entrata", "2024-11-18"},
             {"Data Molitura", "2024-11-19"},
             {"Prov", "PG"},
             {"Kg Olive", 900},
             {"Stato", "MOLITO"}});
    bool visto = false;
    auto attesa = AttesaModale::su<FrmStampaMovimenti>([&](FrmStampaMovimenti *f) {
        visto = true;
        EXPECT_EQ(f->windowTitle(), QStringLiteral(" Stampa Movimenti"));
        EXPECT_TRUE(f->OptDataMolitura->isChecked());
        EXPECT_EQ(f->TxtRagioneS->text(), QStringLiteral("PRIMO PRODUTTORE"));
        EXPECT_EQ(f->TxtRagioneS2->text(), QStringLiteral("ULTIMO PRODUTTORE"));
        EXPECT_EQ(f->CmbOrdina->currentText(), QStringLiteral("Produttore"));
        // The page break depends on the producer totals: it is enabled while their box is ticked
        // and disabled at load.
        EXPECT_FALSE(f->ChkSaltoPagina->isEnabled());
        f->ChkTotaliProduttore->setChecked(true);
        EXPECT_TRUE(f->ChkSaltoPagina->isEnabled());
        f->ChkTotaliProduttore->setChecked(false);
        // Traceability disables the choice of order. The standard type is chosen again afterwards,
        // so the prints below run on it.
        f->OptTracciabilita->setChecked(true);
        EXPECT_FALSE(f->CmbOrdina->isEnabled());
        f->OptStandard->setChecked(true);

        f->TxtDataFrom->setText(QStringLiteral("01/11/2024"));
        f->TxtDataTo->setText(QStringLiteral("30/11/2024"));
        // Letters instead of a code: the print is refused with a message. The single job counted
        // at the end shows that this attempt sent nothing.
        f->txtcodice->setText(QStringLiteral("ros"));
        f->CmdStampa->click();
        EXPECT_TRUE(a.messaggi.contiene(QStringLiteral("Codice Produttore Non Valido!")));
        f->txtcodice->setText(QStringLiteral("5"));
        // Setting the text does not send this signal, so the test sends it as if the user had left
        // the box; the name is then looked up.
        emit f->txtcodice->uscita();
        EXPECT_EQ(f->TxtRagioneS->text(), QStringLiteral(" ROSSI MARIO"));
        fotografa(f, QStringLiteral("FrmStampaMovimenti"));

        f->CmdAnteprima->click();
        ASSERT_EQ(a.anteprima.mostrati.size(), 1);
        EXPECT_EQ(ServiziStampaUi::FormChiamante(), f);
        EXPECT_TRUE(f->isVisible());
        EXPECT_TRUE(a.fileStampa().contains("5 ROSSI MARIO"));

        f->CmdStampa->click();
        EXPECT_EQ(a.stampanti.lavori.size(), 1);
        EXPECT_TRUE(
            a.messaggi.contiene(QStringLiteral("Stampa movimenti effettuata correttamente")));
        // The print has already closed the window, so this handler does not end with a close as
        // the others do.
        EXPECT_FALSE(f->isVisible());
    });
    ASSERT_TRUE(ComandiFinestre::apri(QStringLiteral("FrmStampaMovimenti"), nullptr));
    ASSERT_TRUE(attesa->aspetta());
    EXPECT_TRUE(visto);
}

} // namespace
