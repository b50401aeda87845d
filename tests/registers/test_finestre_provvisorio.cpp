// The provisional register's window and the heading-sheet windows offscreen, opened as their
// menu items open them, printing to the fake printer.
#include "ArchivioRegistri.h"

#include "foundation/db/Database.h"
#include "foundation/ui/ComandiFinestre.h"
#include "registers/ui/FrmIntestazioneRegistroProvv.h"
#include "registers/ui/FrmIntestazioneSemplice.h"
#include "registers/ui/FrmRegistroProvvisorio.h"
#include "shell/ui/ComandiModuli.h"
#include "support/AttesaModale.h"
#include "support/Scatti.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QTest>
#include <gtest/gtest.h>

namespace {

class FinestreProvvisorio : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ComandiFinestre::RegistraComandiModuli();
        a.produttore(5, QStringLiteral("ROSSI"), QStringLiteral("MARIO"));
        for (int i = 0; i < 3; ++i)
            a.lotto({{"ClienteID", 5},
                     {"Data Entrata", "2024-11-20"},
                     {"Data Molitura", "2024-11-20"},
                     {"Kg Olive", 900},
                     {"Kg Olio", 130},
                     {"Stato", "MOLITO"}});
    }
    qint64 contatore()
    {
        return a.db()
            .scalar(QStringLiteral("SELECT RegistroProvvisorio FROM Progressivi"))
            .toLongLong();
    }
    ArchivioRegistri a;
};

const QString Domanda = QStringLiteral("La stampa definitiva è stata eseguita correttamente, "
                                       "memorizzare il numero d'ordine 4 per la prossima stampa?");

TEST_F(FinestreProvvisorio, StampaDefinitivaMemorizzata)
{
    bool controllato = false;
    auto attesa = AttesaModale::su<FrmRegistroProvvisorio>([&](FrmRegistroProvvisorio *f) {
        QTest::qWait(30);
        fotografa(f, QStringLiteral("FrmRegistroProvvisorio"));
        EXPECT_EQ(f->TxtNOrdine()->text(), QStringLiteral("1"));
        EXPECT_EQ(f->TxtDataFROM()->text(), QStringLiteral("20/11/2024"));
        EXPECT_EQ(f->RighePagine(), 50);
        f->CheckDefinitiva()->setChecked(true);
        // A definitive preview neither asks nor moves the number.
        QTest::keyClick(f, Qt::Key_F11);
        EXPECT_EQ(a.anteprima.mostrati.size(), 1);
        EXPECT_EQ(f->TxtNOrdine()->text(), QStringLiteral("1"));
        // Yes stores the next number and shows it.
        a.messaggi.rispondiSi();
        QTest::keyClick(f, Qt::Key_F12);
        EXPECT_TRUE(a.messaggi.contiene(Domanda));
        EXPECT_EQ(f->TxtNOrdine()->text(), QStringLiteral("4"));
        controllato = true;
        f->close();
    });
    ComandiFinestre::apri(QStringLiteral("FrmRegistroProvvisorio"), nullptr);
    ASSERT_TRUE(attesa->aspetta());
    EXPECT_TRUE(controllato);
    EXPECT_EQ(contatore(), 4);
    EXPECT_EQ(a.stampanti.lavori.size(), 1);
}

TEST_F(FinestreProvvisorio, ContatoreNonMemorizzato)
{
    FrmRegistroProvvisorio f;
    f.CheckDefinitiva()->setChecked(true);
    // No: neither the counter nor the box changes.
    a.messaggi.rispondiNo();
    f.CmdStampa_Click();
    EXPECT_TRUE(a.messaggi.contiene(Domanda));
    EXPECT_EQ(f.TxtNOrdine()->text(), QStringLiteral("1"));
    EXPECT_EQ(contatore(), 1);
    // A print that did not go out asks nothing.
    a.stampanti.rifiuto = QStringLiteral("Stampante non in linea");
    f.CmdStampa_Click();
    a.messaggi.pulisci();
    EXPECT_EQ(contatore(), 1);
    a.stampanti.rifiuto.clear();
    // Another workstation stored 2 before this print: the print starts from what is stored
    // then, and 4 is above it.
    db::DatabasePtr altra = db::Database::open(a.archivioCampagna());
    altra->execute(QStringLiteral("UPDATE Progressivi SET RegistroProvvisorio = 2"));
    a.messaggi.rispondiSi();
    f.CmdStampa_Click();
    EXPECT_TRUE(a.messaggi.contiene(Domanda));
    EXPECT_EQ(contatore(), 4);
    EXPECT_EQ(f.TxtNOrdine()->text(), QStringLiteral("4"));
    // A reprint of the first numbers: the counter is already past them, nothing asked.
    f.TxtNOrdine()->setText(QStringLiteral("1"));
    f.CmdStampa_Click();
    EXPECT_EQ(contatore(), 4);
    // Letters: refused, nothing printed, counter unchanged.
    const qsizetype lavori = a.stampanti.lavori.size();
    f.TxtNOrdine()->setText(QStringLiteral("AB"));
    f.CmdStampa_Click();
    EXPECT_TRUE(a.messaggi.contiene(QStringLiteral("Numero d'ordine non valido")));
    EXPECT_EQ(a.stampanti.lavori.size(), lavori);
    EXPECT_EQ(contatore(), 4);
    f.CMBGUIDA_Click();
    EXPECT_TRUE(a.messaggi.contiene(QStringLiteral("Guida in linea non disponibile")));
}

TEST_F(FinestreProvvisorio, IntestazioneRegistroProvvisorio)
{
    bool controllato = false;
    auto attesa =
        AttesaModale::su<FrmIntestazioneRegistroProvv>([&](FrmIntestazioneRegistroProvv *f) {
            QTest::qWait(30);
            fotografa(f, QStringLiteral("FrmIntestazioneRegistroProvv"));
            f->PaginaFROM()->setText(QStringLiteral("10"));
            f->PaginaTO()->setText(QStringLiteral("9"));
            QTest::keyClick(f, Qt::Key_F12);
            EXPECT_TRUE(
                a.messaggi.contiene(QStringLiteral("Pagina Iniziale Maggiore Di Quella Finale!")));
            f->PaginaFROM()->setText(QStringLiteral("9"));
            f->PaginaTO()->setText(QStringLiteral("10"));
            f->CmbTipoRegistro()->setCurrentText(QStringLiteral("cs"));
            QTest::keyClick(f, Qt::Key_F11);
            EXPECT_EQ(a.anteprima.mostrati.size(), 1);
            QTest::keyClick(f, Qt::Key_F12);
            EXPECT_TRUE(a.messaggi.contiene(QStringLiteral("Stampa avvenuta correttamente!")));
            // A printer that refuses: no success message.
            a.messaggi.pulisci();
            a.stampanti.rifiuto = QStringLiteral("Stampante non in linea");
            f->CmdStampa_Click();
            EXPECT_FALSE(a.messaggi.contiene(QStringLiteral("Stampa avvenuta correttamente!")));
            a.messaggi.pulisci();
            controllato = true;
            f->close();
        });
    ComandiFinestre::apri(QStringLiteral("FrmIntestazioneRegistroProvv"), nullptr);
    ASSERT_TRUE(attesa->aspetta());
    EXPECT_TRUE(controllato);
    ASSERT_EQ(a.stampanti.lavori.size(), 2); // one job per sheet
    EXPECT_TRUE(a.stampanti.lavori[0].join('\n').contains(QStringLiteral("PAGINA N. 000009")));
}

TEST_F(FinestreProvvisorio, IntestazioneSemplice)
{
    bool controllato = false;
    auto attesa = AttesaModale::su<FrmIntestazioneSemplice>([&](FrmIntestazioneSemplice *f) {
        QTest::qWait(30);
        fotografa(f, QStringLiteral("FrmIntestazioneSemplice"));
        EXPECT_EQ(f->LblTotPagine()->text(), QStringLiteral("1"));
        // The total follows every keystroke; an empty last sheet counts 0.
        f->PaginaTO()->clear();
        EXPECT_EQ(f->LblTotPagine()->text(), QStringLiteral("0"));
        f->PaginaTO()->setFocus();
        QTest::keyClicks(f->PaginaTO(), QStringLiteral("12"));
        EXPECT_EQ(f->LblTotPagine()->text(), QStringLiteral("12"));
        f->ChkFrontespizio()->setChecked(true);
        f->TxtNome()->setText(QStringLiteral("GIOVANNI"));
        f->TxtCognome()->setText(QStringLiteral("ROSSI"));
        // The legal representative's fiscal code is checked on leaving it, as a producer's is:
        // a wrong check letter is told, a right code is put in capitals, neither stops the print.
        for (const auto &[codice, errato] :
             {std::pair{"rssmra80a01h501x", true}, std::pair{"rssmra80a01h501u", false}}) {
            SCOPED_TRACE(codice);
            const size_t prima = a.messaggi.messaggi.size();
            f->TxtCF()->clear();
            f->TxtCF()->setFocus();
            QTest::keyClicks(f->TxtCF(), QString::fromLatin1(codice));
            QTest::keyClick(f->TxtCF(), Qt::Key_Tab);
            EXPECT_EQ(a.messaggi.messaggi.size(), prima + (errato ? 1 : 0));
            if (errato) {
                EXPECT_TRUE(
                    a.messaggi.contiene(QStringLiteral("Codice fiscale formalmente errato")));
            }
        }
        EXPECT_EQ(f->TxtCF()->text(), QStringLiteral("RSSMRA80A01H501U"));
        QTest::keyClick(f, Qt::Key_F12);
        EXPECT_TRUE(a.messaggi.contiene(QStringLiteral("Stampa avvenuta correttamente!")));
        controllato = true;
        f->close();
    });
    ComandiFinestre::apri(QStringLiteral("FrmIntestazioneSemplice"), nullptr);
    ASSERT_TRUE(attesa->aspetta());
    EXPECT_TRUE(controllato);
    // The frontispiece and twelve sheets, each a page.
    ASSERT_EQ(a.stampanti.lavori.size(), 13);
    EXPECT_TRUE(a.stampanti.lavori[0].join('\n').contains(QStringLiteral(": 12")));
    EXPECT_TRUE(a.stampanti.lavori[12].join('\n').contains(QStringLiteral("000012")));
}

} // namespace
