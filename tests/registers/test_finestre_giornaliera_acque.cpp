// The daily activity sheet and the waste-water register windows offscreen, opened by name as
// the menus open them.
#include "ArchivioRegistri.h"

#include "foundation/ui/ComandiFinestre.h"
#include "printing/ui/ServiziStampaUi.h"
#include "registers/ui/FrmRegistroAcqueReflue.h"
#include "registers/ui/FrmTrasmissioneGiornaliera.h"
#include "shell/ui/ComandiModuli.h"
#include "support/AttesaModale.h"
#include "support/Scatti.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// Drives the daily sheet and the waste-water register through their own widgets. Every test starts
// from one producer with one milled lot dated 20/11/2024. A test first hands its checks to
// AttesaModale as a lambda, then opens the window by name and waits with aspetta. The lambda
// types, clicks and reads the results back from the shared archive object, which collects the
// messages, the previews and the printed jobs.
class FinestreGiornalieraAcque : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The tests open their windows by name, so the commands are registered before anything
        // else.
        ComandiFinestre::RegistraComandiModuli();
        a.produttore(5, QStringLiteral("ROSSI"), QStringLiteral("MARIO"));
        // The figures come back in the printouts: 1000 kg is the sheet's milled total, and 30 of
        // AcqueReflue shows as 3,00 in the register's row. The dates match the day both windows
        // propose.
        a.lotto({{QStringLiteral("ClienteID"), 5},
                 {QStringLiteral("Data Molitura"), QStringLiteral("2024-11-20")},
                 {QStringLiteral("Data Entrata"), QStringLiteral("2024-11-20")},
                 {QStringLiteral("Stato"), QStringLiteral("MOLITO")},
                 {QStringLiteral("Prov"), QStringLiteral("PG")},
                 {QStringLiteral("Kg Olive"), 1000},
                 {QStringLiteral("AcqueReflue"), 30}});
    }
    // GoogleTest builds a new fixture for each test, so the counts of jobs and previews below
    // start from a new object.
    ArchivioRegistri a;
};

// The sheet: the working date, no function keys; a preview never prints the movement list, a
// print sends the sheet and then the list; a day that is no date prints nothing.
TEST_F(FinestreGiornalieraAcque, TrasmissioneGiornaliera)
{
    // Set only inside the lambda, so the last check fails if the window's checks never ran.
    bool visto = false;
    auto attesa = AttesaModale::su<FrmTrasmissioneGiornaliera>([&](FrmTrasmissioneGiornaliera *f) {
        visto = true;
        fotografa(f, QStringLiteral("FrmTrasmissioneGiornaliera"));
        EXPECT_EQ(f->windowTitle(), QStringLiteral(" Trasmissione Dati Giornaliera"));
        EXPECT_EQ(f->Txtdata->text(), QStringLiteral("20/11/2024"));
        EXPECT_FALSE(f->ChkStampaConsumo->isChecked());
        EXPECT_FALSE(f->ChkStampaMovimenti->isChecked());
        // Both keys go in before any button is clicked, so the empty lists can only speak for the
        // keys.
        QTest::keyClick(f, Qt::Key_F11);
        QTest::keyClick(f, Qt::Key_F12);
        EXPECT_TRUE(a.anteprima.mostrati.isEmpty());
        EXPECT_TRUE(a.stampanti.lavori.isEmpty());

        // Ticked before the preview, so that an empty job list shows the preview left the
        // movements unprinted.
        f->ChkStampaMovimenti->setChecked(true);
        f->CmdAnteprima->click();
        // A failed ASSERT in here leaves the lambda, not the whole test.
        ASSERT_EQ(a.anteprima.mostrati.size(), 1);
        EXPECT_EQ(ServiziStampaUi::FormChiamante(), f);
        EXPECT_TRUE(a.stampanti.lavori.isEmpty());
        // No message so far, so the one checked next comes from the print.
        EXPECT_TRUE(a.messaggi.testi_mostrati().isEmpty());

        f->CmdStampa->click();
        EXPECT_TRUE(
            a.messaggi.contiene(QStringLiteral("Stampa movimenti effettuata correttamente")));
        // At least two, because the list may take more than one job; this also guards the front()
        // below, which must be the sheet.
        ASSERT_GE(a.stampanti.lavori.size(), 2);
        EXPECT_TRUE(a.stampanti.lavori.front()
                        .join(QLatin1Char('\n'))
                        .contains(QStringLiteral("Totale olive molite KG........... 1000")));
        EXPECT_TRUE(f->isVisible());

        // Counted just before the refused date, so the comparison holds however many jobs the
        // print sent.
        const auto lavori = a.stampanti.lavori.size();
        f->Txtdata->setText(QStringLiteral("31/02/2024"));
        f->CmdStampa->click();
        EXPECT_TRUE(a.messaggi.contiene(QStringLiteral("Data non valida")));
        EXPECT_EQ(a.stampanti.lavori.size(), lavori);

        f->CMBGUIDA->click();
        EXPECT_TRUE(a.messaggi.contiene(QStringLiteral("Guida in linea non disponibile")));
        f->close();
    });
    ASSERT_TRUE(ComandiFinestre::apri(QStringLiteral("FrmTrasmissioneGiornaliera"), nullptr));
    ASSERT_TRUE(attesa->aspetta());
    EXPECT_TRUE(visto);
}

// The register: the check's message, a preview that leaves the window open, a print that closes
// it.
TEST_F(FinestreGiornalieraAcque, RegistroAcqueReflue)
{
    bool visto = false;
    auto attesa = AttesaModale::su<FrmRegistroAcqueReflue>([&](FrmRegistroAcqueReflue *f) {
        visto = true;
        fotografa(f, QStringLiteral("FrmRegistroAcqueReflue"));
        EXPECT_EQ(f->windowTitle(), QStringLiteral("Registro Acque Reflue"));
        EXPECT_EQ(f->TxtDataFrom->text(), QStringLiteral("20/11/2024"));
        EXPECT_EQ(f->TxtDataTO->text(), QStringLiteral("20/11/2024"));
        EXPECT_EQ(f->TxtGiacenzaIniziale->text(), QStringLiteral("0"));
        EXPECT_EQ(f->CmdStampa->text(), QStringLiteral(" Stampa "));
        EXPECT_EQ(f->CmdAnteprima->text(), QStringLiteral("Anteprima "));

        // Letters are refused before any preview is made.
        f->TxtGiacenzaIniziale->setText(QStringLiteral("dieci"));
        QTest::keyClick(f, Qt::Key_F11);
        EXPECT_TRUE(a.messaggi.contiene(QStringLiteral("Giacenza Iniziale Non Valida!")));
        EXPECT_TRUE(a.anteprima.mostrati.isEmpty());

        // The decimal comma is accepted, and 12,5 is printed with two decimals as 12,50.
        f->TxtGiacenzaIniziale->setText(QStringLiteral("12,5"));
        QTest::keyClick(f, Qt::Key_F11);
        ASSERT_EQ(a.anteprima.mostrati.size(), 1);
        EXPECT_EQ(ServiziStampaUi::FormChiamante(), f);
        EXPECT_TRUE(a.fileStampa().contains("GIACENZA INIZIALE : 12,50(Mc)"));
        EXPECT_TRUE(a.fileStampa().contains("|20/11/2024 |     3,00    |"));
        EXPECT_TRUE(f->isVisible());

        // The guide is tried before the print, which closes the window; for the same reason the
        // lambda ends without a close().
        f->CMBGUIDA->click();
        EXPECT_TRUE(a.messaggi.contiene(QStringLiteral("Guida non disponibile")));
        f->CmdStampa->click();
        // One job in all: neither the refused attempt nor the preview sent any.
        EXPECT_EQ(a.stampanti.lavori.size(), 1);
    });
    ASSERT_TRUE(ComandiFinestre::apri(QStringLiteral("FrmRegistroAcqueReflue"), nullptr));
    ASSERT_TRUE(attesa->aspetta());
    EXPECT_TRUE(visto);
}

} // namespace
