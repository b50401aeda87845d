// The settings window on a season archive: a price edited and stored when the window closes,
// closing refused while a field fails its check, the fee's two forms, the cubic-metre boxes,
// the default oil type, the olive headings, the counters tab and the further-settings window.
#include "../registries/ArchivioAnagrafiche.h"

#include "declarations/ui/FrmFormatoModelliF.h"
#include "declarations/ui/FrmPersonalizzaDomandaAiutoProd.h"
#include "export/ui/FrmParametriExport.h"
#include "foundation/Parametri.h"
#include "foundation/ui/ComandiFinestre.h"
#include "foundation/ui/Misure.h"
#include "printing/ui/FrmStampanti.h"
#include "shell/ui/FrmParametri.h"
#include "shell/ui/FrmParametri_Altri.h"
#include "support/AttesaModale.h"
#include "support/Scatti.h"

#include <QApplication>
#include <QCheckBox>
#include <QDialog>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabBar>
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

// Closing with a box that cannot be stored, another tab in front: the message names the box as
// the user sees it, with its tab, that tab comes forward and the focus is in the box.
TEST_F(FinestraParametri, ChiusuraMostraIlCampoCheLaFerma)
{
    struct Caso
    {
        const char *nome;
        QLineEdit *FrmParametri::*casella = nullptr;
        int indice = -1; // in the box arrays
        const char *testo;
        int scheda;
        const char *messaggio;
    };
    const Caso casi[] = {
        {"PrezzoOliveTipo2", nullptr, 1, "abc", 1,
         "Il campo \"TIPO 2 - Prezzo Acquisto\" (scheda \"Olive\") deve contenere un numero."},
        {"PrezzoOlioDellaSecondaRiga", nullptr, 2, "x", 2,
         "Il campo \"TIPO 3 - Prezzo Vendita olive TIPO 1\" (scheda \"Olio\") deve contenere "
         "un numero."},
        {"CapacitaConEtichetta", &FrmParametri::Text20, -1, "molta", 3,
         "Il campo \"Esistenza Iniziale Magazzino Kg\" (scheda \"Sansa\") deve contenere un "
         "numero."},
        // A check of the window's own: its message, the same tab and focus.
        {"ResaMinima", &FrmParametri::Text5, -1, "abc", 0, "Valore di resa Minima errato"},
        {"DataInesistente", &FrmParametri::MaskEdBox2, -1, "31/02/2017", 0,
         "La data di inizio lavorazioni \"31/02/2017\" non esiste"},
    };
    for (const Caso &c : casi) {
        SCOPED_TRACE(c.nome);
        apri();
        QLineEdit *casella = c.casella       ? finestra.get()->*c.casella
                             : c.scheda == 1 ? finestra->TxtPrezzoOliveA[size_t(c.indice)]
                                             : finestra->TxtAPrezzoOlioV[size_t(c.indice)];
        casella->setText(QString::fromUtf8(c.testo));
        finestra->SSTab1->setCurrentIndex(5);
        finestra->Text9->setFocus();
        QTest::mouseClick(finestra->CmdChiudi, Qt::LeftButton);
        EXPECT_TRUE(finestra->isVisible());
        EXPECT_TRUE(archivio.messaggi.contiene(QString::fromUtf8(c.messaggio)))
            << archivio.messaggi.testi_mostrati().join(QLatin1Char('|')).toStdString();
        EXPECT_EQ(finestra->SSTab1->currentIndex(), c.scheda);
        EXPECT_EQ(finestra->focusWidget(), casella);
        EXPECT_EQ(casella->text(), QString::fromUtf8(c.testo));
        // No name of the archive's fields reaches the user.
        for (const char *interno : {"PrezzoOliveB", "APrezzoV2", "SansaEsistenzaI"})
            EXPECT_FALSE(archivio.messaggi.testi_mostrati().join(' ').contains(interno));
        archivio.messaggi.pulisci();
        finestra.reset();
    }
    // Nothing was written.
    EXPECT_TRUE(parametro("PrezzoOliveB").isNull());
    EXPECT_EQ(parametro("DataInizioMoliture").toString(), QStringLiteral("2016-10-01"));
}

// A date that does not exist is refused as the box is left, and the focus stays in it.
TEST_F(FinestraParametri, DataInesistenteRifiutataAllUscita)
{
    apri();
    finestra->MaskEdBox2->setFocus();
    finestra->MaskEdBox2->selectAll();
    QTest::keyClicks(finestra->MaskEdBox2, QStringLiteral("31022017"));
    QTest::keyClick(finestra->MaskEdBox2, Qt::Key_Tab);
    QApplication::processEvents();
    EXPECT_TRUE(archivio.messaggi.contiene(
        QStringLiteral("La data di inizio lavorazioni \"31/02/2017\" non esiste: inserire una "
                       "data valida nel formato gg/mm/aaaa.")));
    EXPECT_EQ(QApplication::focusWidget(), finestra->MaskEdBox2);

    // A real date of the season passes without a word.
    finestra->MaskEdBox2->selectAll();
    QTest::keyClicks(finestra->MaskEdBox2, QStringLiteral("28022017"));
    QTest::keyClick(finestra->MaskEdBox2, Qt::Key_Tab);
    QApplication::processEvents();
    EXPECT_NE(QApplication::focusWidget(), finestra->MaskEdBox2);
    QTest::mouseClick(finestra->CmdChiudi, Qt::LeftButton);
    EXPECT_FALSE(finestra->isVisible());
    EXPECT_EQ(parametro("DataInizioMoliture").toString(), QStringLiteral("2017-02-28"));
}

// The milling fee is a percentage: above 100 it is refused as it is typed.
TEST_F(FinestraParametri, PercentualeMolendaOltreCentoRifiutata)
{
    apri();
    finestra->Text17->setFocus();
    QTest::keyClicks(finestra->Text17, QStringLiteral("150"));
    QTest::keyClick(finestra->Text17, Qt::Key_Tab);
    QApplication::processEvents();
    EXPECT_TRUE(archivio.messaggi.contiene(QStringLiteral(
        "La percentuale per il pagamento in molenda deve essere compresa tra 0 e 100.")));
    EXPECT_EQ(QApplication::focusWidget(), finestra->Text17);
    QTest::mouseClick(finestra->CmdChiudi, Qt::LeftButton);
    EXPECT_TRUE(finestra->isVisible());
    EXPECT_TRUE(archivio.messaggi.contiene(QStringLiteral("compresa tra 0 e 100")));
    EXPECT_TRUE(parametro("Percentualemolenda").isNull());

    finestra->Text17->selectAll();
    QTest::keyClicks(finestra->Text17, QStringLiteral("10"));
    QTest::mouseClick(finestra->CmdChiudi, Qt::LeftButton);
    EXPECT_FALSE(finestra->isVisible());
    EXPECT_DOUBLE_EQ(parametro("Percentualemolenda").toDouble(), 10);
}

// A fresh archive's settings: the next form F and the yield band have their starting values, so
// the office can move through them and close after changing something else.
TEST(ParametriArchivioNuovo, ValoriInizialiNonBloccanoLUscita)
{
    ArchivioAnagrafiche archivio;
    FrmParametri finestra;
    finestra.show();
    finestra.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&finestra));
    EXPECT_EQ(finestra.Text19->text(), QStringLiteral("1"));
    EXPECT_EQ(finestra.Text5->text(), QStringLiteral("10"));
    EXPECT_EQ(finestra.Text14->text(), QStringLiteral("25"));
    for (QLineEdit *e : {finestra.Text19, finestra.Text5, finestra.Text14}) {
        e->setFocus();
        QTest::keyClick(e, Qt::Key_Tab);
        QApplication::processEvents();
        EXPECT_NE(QApplication::focusWidget(), e);
    }
    finestra.Text9->setText(QStringLiteral("4"));
    QTest::mouseClick(finestra.CmdChiudi, Qt::LeftButton);
    EXPECT_FALSE(finestra.isVisible());
    EXPECT_TRUE(archivio.messaggi.testi_mostrati().isEmpty());
    EXPECT_EQ(archivio.db().scalar("SELECT \"Iva Normale\" FROM Parametri").toString(),
              QStringLiteral("4"));
}

// A new mill numbers each family of documents in one sequence, so the counters tab warns of
// nothing; an archive whose kinds share numbers and series gets the warning until the unified
// numbering is ticked or each kind has its own series.
TEST(ParametriArchivioNuovo, NumerazioneUnicaEAvvisoDelleSerie)
{
    ArchivioAnagrafiche archivio;
    EXPECT_EQ(archivio.db().scalar("SELECT NumeratoreUnico FROM Parametri").toInt(), 1);
    {
        FrmParametri finestra;
        finestra.show();
        finestra.SSTab1->setCurrentIndex(7);
        EXPECT_TRUE(finestra.Check1->isChecked());
        EXPECT_FALSE(finestra.LblAvvisoNumerazione->isVisible());
        QTest::mouseClick(finestra.CmdChiudi, Qt::LeftButton);
    }
    archivio.db().execute("UPDATE Parametri SET NumeratoreUnico = 0");
    FrmParametri finestra;
    finestra.show();
    finestra.SSTab1->setCurrentIndex(7);
    EXPECT_TRUE(finestra.LblAvvisoNumerazione->isVisible());
    EXPECT_TRUE(finestra.LblAvvisoNumerazione->text().contains("DDT, FATTURE, AUTOFATTURE"));
    fotografa(&finestra, QStringLiteral("FrmParametri_Progressivi_avviso"));
    // Own series for the invoices: the invoices are no longer named.
    const char *fatture[] = {"Text30", "Text31", "Text32", "Text3"};
    for (int i = 0; i < 4; ++i)
        finestra.Serie.value(QString::fromLatin1(fatture[i]))->setText(QString(QChar(u'A' + i)));
    EXPECT_EQ(finestra.LblAvvisoNumerazione->text().contains("FATTURE,"), false);
    EXPECT_TRUE(finestra.LblAvvisoNumerazione->text().contains("DDT, AUTOFATTURE"));
    finestra.Check1->setChecked(true);
    EXPECT_FALSE(finestra.LblAvvisoNumerazione->isVisible());
    QTest::mouseClick(finestra.CmdChiudi, Qt::LeftButton);
    EXPECT_EQ(archivio.db().scalar("SELECT NumeratoreUnico FROM Parametri").toInt(), 1);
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
    // Each row names the oil category its prices and default belong to.
    QStringList righe;
    for (const QLabel *l : finestra->LblTipoOlio)
        righe << l->text();
    EXPECT_EQ(righe,
              (QStringList{QStringLiteral("TIPO 1 (Lampante)"), QStringLiteral("TIPO 2 (Vergine)"),
                           QStringLiteral("TIPO 3 (Extravergine)"),
                           QStringLiteral("TIPO 4 (Non Classificato)"), QStringLiteral("TIPO 5"),
                           QStringLiteral("TIPO 6 (Olio di oliva)")}));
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

// The declarations' settings are reached from the settings window (the application's print
// positions) and from the printer set-up's third row (the declaration's print columns).
TEST_F(FinestraParametri, ImpostazioniDelleDichiarazioniRaggiunteDaiLoroPulsanti)
{
    using ComandiFinestre::Modo;
    const QString posizioni = QStringLiteral("FrmPersonalizzaDomandaAiutoProd");
    const QString colonne = QStringLiteral("FrmFormatoModelliF");
    ComandiFinestre::registraFinestra(posizioni, &FrmPersonalizzaDomandaAiutoProd::Crea,
                                      Modo::Modale);
    ComandiFinestre::registraFinestra(colonne, &FrmFormatoModelliF::Crea, Modo::Modale);
    apri();
    ASSERT_TRUE(finestra->SSCommand3->isEnabled());
    auto attesaPosizioni = AttesaModale::su<FrmPersonalizzaDomandaAiutoProd>(
        [](FrmPersonalizzaDomandaAiutoProd *f) { f->reject(); });
    QTest::mouseClick(finestra->SSCommand3, Qt::LeftButton);
    EXPECT_TRUE(attesaPosizioni->eseguita());

    FrmStampanti stampanti;
    ASSERT_TRUE(stampanti.CmdPersonalizza[3]->isEnabled());
    auto attesaColonne =
        AttesaModale::su<FrmFormatoModelliF>([](FrmFormatoModelliF *f) { f->close(); });
    QTest::mouseClick(stampanti.CmdPersonalizza[3], Qt::LeftButton);
    EXPECT_TRUE(attesaColonne->eseguita());
    ComandiFinestre::rimuovi(posizioni);
    ComandiFinestre::rimuovi(colonne);
}

// "Parametri Export" is enabled once the accounting parameters are registered and opens them
// over the settings window; a value typed there is stored when that window closes.
TEST_F(FinestraParametri, ParametriExportApertiDalLoroPulsante)
{
    const QString nome = QStringLiteral("FrmParametriExport");
    ComandiFinestre::rimuovi(nome);
    apri();
    EXPECT_FALSE(finestra->CmdPassepartout->isEnabled());
    finestra.reset();
    ComandiFinestre::registraFinestra(nome, &FrmParametriExport::Crea,
                                      ComandiFinestre::Modo::Modale);
    apri();
    ASSERT_TRUE(finestra->CmdPassepartout->isEnabled());
    EXPECT_EQ(finestra->CmdPassepartout->text(), QStringLiteral("Parametri Export"));
    auto attesa = AttesaModale::su<FrmParametriExport>([](FrmParametriExport *f) {
        EXPECT_TRUE(f->isModal());
        auto *clienti = f->findChild<QLineEdit *>(QStringLiteral("TxtClienti"));
        ASSERT_NE(clienti, nullptr);
        clienti->setFocus();
        QTest::keyClicks(clienti, QStringLiteral("401"));
        f->close();
    });
    QTest::mouseClick(finestra->CmdPassepartout, Qt::LeftButton);
    EXPECT_TRUE(attesa->eseguita());
    EXPECT_EQ(archivio.db().scalar("SELECT \"Clienti\" FROM Parametri_Passepartout").toString(),
              QStringLiteral("401"));
    ComandiFinestre::rimuovi(nome);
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

// A new mill's oil categories show their names whole ("NON CLASSIFICATO" was cut to its last
// letters), and the row of tabs shows every caption without scrolling.
TEST(ParametriArchivioNuovo, NomiDelleCategorieEScheda)
{
    ArchivioAnagrafiche archivio;
    FrmParametri finestra;
    finestra.show();
    finestra.SSTab1->setCurrentIndex(2);
    QApplication::processEvents();
    for (int n = 0; n < 4; ++n) {
        QLineEdit *casella = finestra.TxtDescrizione[n];
        SCOPED_TRACE(casella->text().toStdString());
        EXPECT_FALSE(casella->text().isEmpty());
        EXPECT_GE(casella->width(), Misure::larghezzaCasella(casella, casella->text()));
    }
    const QTabBar *schede = finestra.SSTab1->tabBar();
    for (int i = 0; i < schede->count(); ++i)
        EXPECT_TRUE(finestra.SSTab1->rect().contains(schede->tabRect(i))) << i;
    QTest::mouseClick(finestra.CmdChiudi, Qt::LeftButton);
}
