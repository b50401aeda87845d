// The settings window on a season archive: a price edited and stored when the window closes,
// closing refused while a field fails its check, the fee's two forms, the cubic-metre boxes,
// the default oil type, the olive headings, the counters tab and the further-settings window.
#include "../registries/ArchivioAnagrafiche.h"

#include "foundation/Parametri.h"
#include "foundation/ui/ComandiFinestre.h"
#include "shell/ui/FrmParametri.h"
#include "shell/ui/FrmParametri_Altri.h"
#include "support/AttesaModale.h"

#include <QCheckBox>
#include <QDialog>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTest>
#include <gtest/gtest.h>

namespace {

class FinestraParametri : public ::testing::Test
{
protected:
    void SetUp() override
    {
        archivio.db().execute(
            "UPDATE Parametri SET CampagnaOlearia = '2016/2017', ResaMin = 10, ResaMax = 20, "
            "MODELLOF = '1', PercentualeSu = 'olive', CapacitaAcqueReflue = 300, "
            "TipoOliveA = 'NOSTRANE', DataInizioMoliture = '2016-10-01'");
    }

    void apri()
    {
        finestra = std::make_unique<FrmParametri>();
        finestra->show();
        // Active, as the user finds it: the focus moves with clicks and keys.
        finestra->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(finestra.get()));
    }

    QVariant parametro(const char *campo)
    {
        return archivio.db().scalar(
            QStringLiteral("SELECT \"%1\" FROM Parametri").arg(QString::fromLatin1(campo)));
    }

    // Types into a box as the user would, and leaves it.
    static void digita(QLineEdit *e, const QString &testo)
    {
        e->setFocus();
        e->selectAll();
        QTest::keyClicks(e, testo);
        Q_EMIT e->editingFinished();
    }

    ArchivioAnagrafiche archivio;
    std::unique_ptr<FrmParametri> finestra;
};

TEST_F(FinestraParametri, PrezzoModificatoRegistratoAllaChiusura)
{
    apri();
    EXPECT_EQ(finestra->windowTitle(), QStringLiteral("  Parametri di base"));
    EXPECT_EQ(finestra->SSTab1->count(), 9);
    EXPECT_EQ(finestra->SSTab1->tabText(1), QStringLiteral("      Olive      "));
    digita(finestra->TxtPrezzoOliveM[0], QStringLiteral("0.18"));
    // A typed point is the decimal comma.
    EXPECT_EQ(finestra->TxtPrezzoOliveM[0]->text(), QStringLiteral("0,18"));
    digita(finestra->TxtAPrezzoOlioV[2], QStringLiteral("7,5"));
    QTest::mouseClick(finestra->CmdChiudi, Qt::LeftButton);
    EXPECT_FALSE(finestra->isVisible());
    EXPECT_DOUBLE_EQ(parametro("PrezzoMolituraOliveA").toDouble(), 0.18);
    EXPECT_DOUBLE_EQ(archivio.db().scalar("SELECT APrezzoV2 FROM TipoOlio").toDouble(), 7.5);
    // The settings the program reads follow what was saved.
    EXPECT_DOUBLE_EQ(
        ContestoParametri::corrente().valore(QStringLiteral("PrezzoMolituraOliveA")).toDouble(),
        0.18);
    // The fee's field is left in one of its two forms.
    EXPECT_EQ(parametro("PercentualeSu").toString(), QStringLiteral("OLIVE"));
}

TEST_F(FinestraParametri, ChiusuraRifiutataSuUnControlloFallito)
{
    apri();
    finestra->SSTab1->setCurrentIndex(5);
    finestra->Text5->setText(QStringLiteral("abc"));
    finestra->Text9->setText(QStringLiteral("22"));
    QTest::mouseClick(finestra->CmdChiudi, Qt::LeftButton);
    EXPECT_TRUE(archivio.messaggi.contiene(QStringLiteral("Valore di resa Minima errato")));
    EXPECT_TRUE(finestra->isVisible());
    // The field's tab is brought forward, the text kept, nothing written.
    EXPECT_EQ(finestra->SSTab1->currentIndex(), 0);
    EXPECT_EQ(finestra->Text5->text(), QStringLiteral("abc"));
    EXPECT_DOUBLE_EQ(parametro("ResaMin").toDouble(), 10);
    EXPECT_TRUE(parametro("Iva Normale").isNull());

    // Corrected, the window closes and writes.
    finestra->Text5->setText(QStringLiteral("12"));
    finestra->Text14->setText(QStringLiteral("11"));
    QTest::mouseClick(finestra->CmdChiudi, Qt::LeftButton);
    EXPECT_TRUE(
        archivio.messaggi.contiene(QStringLiteral("Resa massima maggiore della resa minima")));
    EXPECT_TRUE(finestra->isVisible());
    finestra->Text14->setText(QStringLiteral("12"));
    QTest::keyClick(finestra.get(), Qt::Key_Escape);
    EXPECT_FALSE(finestra->isVisible());
    EXPECT_DOUBLE_EQ(parametro("ResaMax").toDouble(), 12);
    EXPECT_EQ(parametro("Iva Normale").toString(), QStringLiteral("22"));
}

TEST_F(FinestraParametri, PercentualeSuRiscrittaInMaiuscolo)
{
    archivio.db().execute("UPDATE Parametri SET PercentualeSu = 'qualcosa'");
    apri();
    EXPECT_TRUE(finestra->Option2->isChecked());
    QTest::mouseClick(finestra->CmdChiudi, Qt::LeftButton);
    EXPECT_EQ(parametro("PercentualeSu").toString(), QStringLiteral("OLIO"));
}

TEST_F(FinestraParametri, MetriCubiAccantoAgliEttolitri)
{
    apri();
    EXPECT_EQ(finestra->TxtCapacitaVascaM3->text(), QStringLiteral("30"));
    finestra->SSTab1->setCurrentIndex(4);
    digita(finestra->txtCapacitaCisternaHL, QStringLiteral("12.5"));
    EXPECT_EQ(finestra->TxtCapacitaCisternaM3->text(), QStringLiteral("1,25"));
}

TEST_F(FinestraParametri, UnSoloTipoDiOlioPredefinito)
{
    archivio.db().execute("UPDATE TipoOlio SET Standard0 = 0, Standard2 = 1");
    apri();
    finestra->SSTab1->setCurrentIndex(2);
    EXPECT_TRUE(finestra->ChkPredefinito[2]->isChecked());
    QTest::mouseClick(finestra->ChkPredefinito[4], Qt::LeftButton);
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(finestra->ChkPredefinito[size_t(i)]->isChecked(), i == 4) << i;
    QTest::mouseClick(finestra->CmdChiudi, Qt::LeftButton);
    EXPECT_EQ(archivio.db().scalar("SELECT Standard2 + 2 * Standard4 FROM TipoOlio").toInt(), 2);
}

TEST_F(FinestraParametri, IntestazioniDelleOliveSulTabOlio)
{
    apri();
    EXPECT_EQ(finestra->LblTipoOliveA->text(), QStringLiteral("NOSTRANE"));
    finestra->SSTab1->setCurrentIndex(1);
    digita(finestra->TxtDescrizioneOlive[1], QStringLiteral("FORESTIERE"));
    EXPECT_EQ(finestra->LblTipoOliveB->text(), QStringLiteral("FORESTIERE"));
}

TEST_F(FinestraParametri, ProgressiviRicalcolatiAdOgniVisita)
{
    archivio.db().execute(
        "INSERT INTO RicevuteFiscali (NRicevuta, Data) VALUES (41, '2016-11-10')");
    apri();
    QLineEdit *ricevute = finestra->Progressivi.value(QStringLiteral("TxtProgRicevuteFiscali"));
    ASSERT_NE(ricevute, nullptr);
    finestra->SSTab1->setCurrentIndex(7);
    EXPECT_EQ(ricevute->text(), QStringLiteral("42"));
    ricevute->setText(QStringLiteral("99"));
    finestra->SSTab1->setCurrentIndex(0);
    finestra->SSTab1->setCurrentIndex(7);
    EXPECT_EQ(ricevute->text(), QStringLiteral("42"));
    // The series texts are settings, saved with the rest.
    finestra->Serie.value(QStringLiteral("Text30"))->setText(QStringLiteral("M/"));
    QTest::mouseClick(finestra->CmdChiudi, Qt::LeftButton);
    EXPECT_EQ(parametro("Serie_FATTUREMOLITURA").toString(), QStringLiteral("M/"));
}

TEST_F(FinestraParametri, AltriParametriNonSovrascrittiDallaFinestraPrincipale)
{
    apri();
    digita(finestra->Text17, QStringLiteral("8"));
    auto attesa = AttesaModale::su<FrmParametri_Altri>([](FrmParametri_Altri *altri) {
        altri->Check9->setChecked(true);
        QTest::mouseClick(altri->CmdChiudi, Qt::LeftButton);
    });
    QTest::mouseClick(finestra->CmdAltriParametri, Qt::LeftButton);
    EXPECT_TRUE(attesa->eseguita());
    EXPECT_TRUE(parametro("Sansificio").toBool());
    QTest::mouseClick(finestra->CmdChiudi, Qt::LeftButton);
    EXPECT_TRUE(parametro("Sansificio").toBool());
    EXPECT_DOUBLE_EQ(parametro("Percentualemolenda").toDouble(), 8);
    EXPECT_TRUE(GLOBALI::ModoSansificio());
}

TEST_F(FinestraParametri, CtrlF9ApreLaResaMensileAccantoAllaCampagna)
{
    apri();
    ComandiFinestre::registraFinestra(
        QStringLiteral("FrmResaMese"),
        [](QWidget *p, const QString &) -> QWidget * { return new QDialog(p); },
        ComandiFinestre::Modo::Modale);
    QPoint dove;
    auto attesa = AttesaModale::su<QDialog>([&dove](QDialog *resa) {
        dove = resa->pos();
        resa->reject();
    });
    QTest::keyClick(finestra->Text5, Qt::Key_F9, Qt::ControlModifier);
    ComandiFinestre::rimuovi(QStringLiteral("FrmResaMese"));
    EXPECT_TRUE(attesa->eseguita());
    EXPECT_EQ(dove, finestra->FrameCampagna->mapToGlobal(QPoint(0, 0)) + QPoint(7, 27));
}

TEST_F(FinestraParametri, PulsantiVersoFinestreNonAncoraCostruiteDisattivati)
{
    apri();
    EXPECT_FALSE(finestra->CmdContatori->isEnabled());
    EXPECT_FALSE(finestra->SSCommand2->isEnabled());
    EXPECT_FALSE(finestra->CmdParametriFTMol->isEnabled());
    EXPECT_TRUE(finestra->CmdChiudi->isEnabled());
}

} // namespace
