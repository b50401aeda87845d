// The warehouse window offscreen: accounts by olive kind and edit state, the initial-stock edit
// with its keystroke recomputation, a refused box, and a price saved meanwhile kept.
#include "tanks/ArchivioPosture.h"

#include "trade/ui/FrmCommercio.h"

#include "foundation/Parametri.h"
#include "support/Scatti.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <gtest/gtest.h>
#include <utility>

namespace {

class Commercio : public ::testing::Test
{
protected:
    void SetUp() override
    {
        a.db().execute(QStringLiteral("UPDATE TipoOlio SET TipoOlio2 = 'EXTRAVERGINE',"
                                      " EsistenzaI_Olive0_CProprio2 = 100,"
                                      " EsistenzaI_Olive1_CProprio2 = 50"));
        a.inserisci(QStringLiteral("Movimenti"),
                    {{QStringLiteral("NMovimento"), 1},
                     {QStringLiteral("ClienteID"), 3},
                     {QStringLiteral("TipoOlio"), 2},
                     {QStringLiteral("TipoOlive"), 0},
                     {QStringLiteral("Molenda"), 20},
                     {QStringLiteral("NBollettaCDeposito"), 1},
                     {QStringLiteral("QuantitaBollettaCDeposito"), 70}});
        ContestoParametri::corrente().imposta(QStringLiteral("TipoOliveA"), QStringLiteral("BIO"));
        ContestoParametri::corrente().imposta(QStringLiteral("TipoOliveB"), QStringLiteral("CONV"));
        f = new FrmCommercio;
        f->show();
    }
    void TearDown() override { delete f; }
    ArchivioPosture a;
    FrmCommercio *f = nullptr;
};

} // namespace

TEST_F(Commercio, ApreSuCDepositoETutti)
{
    EXPECT_EQ(f->windowTitle(), QStringLiteral(" Gestione Magazzino Olio"));
    EXPECT_TRUE(f->OptMagazzino[0]->isChecked());
    EXPECT_TRUE(f->OptTutti->isChecked());
    EXPECT_EQ(f->OptTipoOliveA->text(), QStringLiteral("BIO"));
    EXPECT_EQ(f->LblDescrizioneOlio[2]->text(), QStringLiteral("EXTRAVERGINE"));
    EXPECT_EQ(f->LblCDepositoCarico->text(), QStringLiteral("70"));
    EXPECT_EQ(f->LblCProprioEsistenzaI->text(), QStringLiteral("150"));
    EXPECT_EQ(f->LblCProprioGiacenza->text(), QStringLiteral("170"));
    EXPECT_EQ(f->LblTotaleGiacenza->text(), QStringLiteral("240"));
    EXPECT_EQ(f->FrameDettagli->title(), QStringLiteral("DETTAGLI MAGAZZINO : C/DEPOSITO"));
    EXPECT_FALSE(f->CmdModifica->isVisible());
    // No window to open yet: the document buttons stay disabled.
    EXPECT_FALSE(f->CmbDDT->isEnabled());
}

TEST_F(Commercio, ContoPerTipoOliveEModifica)
{
    struct Caso
    {
        int conto;
        int olive;
        bool modifica;         // "Modifica Esist." shown
        const char *giacenza2; // the type-2 stock of the detail (a source: its load)
    };
    const Caso casi[] = {
        {1, -1, false, "170"}, {1, 0, true, "120"},  {1, 1, true, "50"},  {2, 0, true, "0"},
        {5, 0, true, "20"},    {6, 0, false, "190"}, {0, 0, false, "70"},
    };
    for (const Caso &c : casi) {
        SCOPED_TRACE(c.conto * 10 + c.olive);
        ASSERT_TRUE(f->SceltaTipoOlive(c.olive));
        ASSERT_TRUE(f->SceltaMagazzino(c.conto));
        EXPECT_EQ(f->CmdModifica->isVisible(), c.modifica);
        // The sources show their load alone.
        QLabel *cella = c.conto >= 2 && c.conto <= 5 ? f->LblSoloCarico[2] : f->LblGiacenza[2];
        EXPECT_EQ(cella->text(), QString::fromLatin1(c.giacenza2));
    }
}

TEST_F(Commercio, DigitazioneRicalcolaESalvaSoloIlTipoOlive)
{
    ASSERT_TRUE(f->SceltaTipoOlive(0));
    ASSERT_TRUE(f->SceltaMagazzino(1));
    f->CmdModifica_Click();
    ASSERT_TRUE(f->inModifica());
    QLineEdit *box = f->TxtEsistenzaI_Olive0[2];
    box->selectAll();
    QTest::keyClicks(box, QStringLiteral("300"));
    // Every dependent figure follows the keystroke before anything is stored.
    EXPECT_EQ(f->LblCProprioEsistenzaI->text(), QStringLiteral("300"));
    EXPECT_EQ(f->LblGiacenza[2]->text(), QStringLiteral("320"));
    EXPECT_EQ(f->TxtEsistenzaI[2]->text(), QStringLiteral("350"));
    EXPECT_EQ(a.db()
                  .scalar(QStringLiteral("SELECT EsistenzaI_Olive0_CProprio2 FROM TipoOlio"))
                  .toDouble(),
              100);
    // Another workstation saves a price meanwhile: it survives the save.
    auto altra = db::Database::open(a.archivioCampagna());
    altra->execute(QStringLiteral("UPDATE TipoOlio SET APrezzoV2 = 6.5"));
    // Choosing TOTALE GENERALE saves the edit first.
    ASSERT_TRUE(f->SceltaMagazzino(6));
    EXPECT_FALSE(f->inModifica());
    EXPECT_EQ(a.db()
                  .scalar(QStringLiteral("SELECT EsistenzaI_Olive0_CProprio2 FROM TipoOlio"))
                  .toDouble(),
              300);
    EXPECT_EQ(a.db().scalar(QStringLiteral("SELECT APrezzoV2 FROM TipoOlio")).toDouble(), 6.5);
    EXPECT_FALSE(f->CmdModifica->isVisible());
}

TEST_F(Commercio, EsistenzaNonValidaAnnullaLaScelta)
{
    ASSERT_TRUE(f->SceltaTipoOlive(1));
    ASSERT_TRUE(f->SceltaMagazzino(1));
    f->CmdModifica_Click();
    f->TxtEsistenzaI_Olive1[2]->setText(QStringLiteral("12kg"));
    EXPECT_FALSE(f->SceltaTipoOlive(0));
    EXPECT_TRUE(a.messaggi.contiene(QStringLiteral("Esistenza iniziale non valida")));
    EXPECT_TRUE(f->inModifica());
    EXPECT_TRUE(f->OptTipoOliveB->isChecked());
    EXPECT_EQ(f->TipoOliveCorrente, 1);
    EXPECT_EQ(a.db()
                  .scalar(QStringLiteral("SELECT EsistenzaI_Olive1_CProprio2 FROM TipoOlio"))
                  .toDouble(),
              50);
    // Cancelling restores the stored values and the figures from them.
    f->CmdAnnulla_Click();
    EXPECT_FALSE(f->inModifica());
    EXPECT_EQ(f->TxtEsistenzaI_Olive1[2]->text(), QStringLiteral("50"));
    EXPECT_EQ(f->LblCProprioEsistenzaI->text(), QStringLiteral("50"));
}

TEST_F(Commercio, GraficoETipi)
{
    f->CmdGrafico_Click();
    EXPECT_TRUE(f->FrameGrafico->isVisible());
    EXPECT_FALSE(f->CmdGrafico->isVisible());
    f->CmbTipoGrafico_Scelta(QStringLiteral("Torta (2D)"));
    EXPECT_EQ(f->tipoGrafico(), QStringLiteral("Torta (2D)"));
    f->CmbTipoGrafico_Scelta(QStringLiteral("Incrementi (3D)"));
    EXPECT_EQ(f->tipoGrafico(), QStringLiteral("Incrementi (2D)"));
    f->CmbTipoGrafico_Scelta(QStringLiteral("Linee"));
    EXPECT_EQ(f->tipoGrafico(), QStringLiteral("Incrementi (2D)"));
    fotografa(f, QStringLiteral("FrmCommercio_grafico"));
}

TEST_F(Commercio, Schermata)
{
    f->resize(f->sizeHint());
    EXPECT_LE(f->sizeHint().width(), 1366);
    EXPECT_LE(f->sizeHint().height(), 728);
    f->SceltaTipoOlive(0);
    f->SceltaMagazzino(1);
    fotografa(f, QStringLiteral("FrmCommercio"));
    // One "Chiudi" closes the window: no second button of that name that does nothing.
    int chiudi = 0;
    for (const QPushButton *b : f->findChildren<QPushButton *>())
        chiudi += b->text() == QStringLiteral("&Chiudi");
    EXPECT_EQ(chiudi, 1);
    // Taller than its rows, the window keeps them at their height: the room is left below.
    const int altezza = f->LblCProprioGiacenza->height();
    f->resize(f->width(), 728);
    QCoreApplication::processEvents();
    EXPECT_EQ(f->LblCProprioGiacenza->height(), altezza);
    fotografa(f, QStringLiteral("FrmCommercio_alta"));
}

// After a season close: the producers' 446 kg of opening custody sit in the Extravergine tank
// with the mill's 170 kg; the Vergine tank holds 250 kg of the mill's. The custody and grand
// total details show each category's stock as the tanks hold it, the custody in its column only.
TEST(CommercioDopoChiusura, CustodiaInizialeNellaSuaColonna)
{
    ArchivioPosture a;
    a.db().execute(QStringLiteral("UPDATE TipoOlio SET EsistenzaI_Olive0_CProprio2 = 170,"
                                  " EsistenzaI_Olive0_CProprio1 = 250"));
    a.inserisci(QStringLiteral("Posture"), {{QStringLiteral("ID"), 1},
                                            {QStringLiteral("Capacita"), 5000},
                                            {QStringLiteral("IDTipoOlio"), 2},
                                            {QStringLiteral("EsistenzaI"), 616}});
    a.inserisci(QStringLiteral("Posture"), {{QStringLiteral("ID"), 2},
                                            {QStringLiteral("Capacita"), 5000},
                                            {QStringLiteral("IDTipoOlio"), 1},
                                            {QStringLiteral("EsistenzaI"), 250}});
    for (const auto &[codice, kg] : {std::pair{1, 140}, std::pair{2, 306}})
        a.inserisci(QStringLiteral("Produttori"),
                    {{QStringLiteral("Codice"), codice}, {QStringLiteral("Olio_EsistenzaI"), kg}});
    FrmCommercio f;
    f.show();
    const auto colonne = [&f] {
        QStringList t;
        for (QLabel *l : f.LblGiacenza)
            t << l->text();
        return t;
    };
    EXPECT_EQ(colonne(), (QStringList{"0", "0", "446", "0", "0", "0"}));
    f.SceltaMagazzino(6);
    EXPECT_EQ(colonne(), (QStringList{"0", "250", "616", "0", "0", "0"}));
    EXPECT_EQ(f.TxtEsistenzaI[2]->text(), "616");
    // The own account's initial stock of the column stays the mill's own.
    f.SceltaMagazzino(1);
    EXPECT_EQ(f.TxtEsistenzaI[2]->text(), "170");
    fotografa(&f, QStringLiteral("FrmCommercio_dopo_chiusura"));
}
