// The declarations' windows offscreen: a run of two lots from the period window, and the print
// columns window.
#include "declarations/ui/FrmFormatoModelliF.h"
#include "declarations/ui/FrmModelliF.h"
#include "declarations/ui/FrmStampaModelloF.h"
#include "declarations/ui/RitornoFinestra.h"
#include "foundation/ArchivioAperto.h"
#include "foundation/Globali.h"
#include "foundation/Parametri.h"
#include "foundation/db/Database.h"
#include "foundation/ui/ComandiFinestre.h"
#include "support/ArchivioProva.h"
#include "support/AttesaModale.h"
#include "support/Golden.h"
#include "support/MessaggiScriptati.h"
#include "support/StampaFinta.h"

#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// The fixture redirects the same process-wide state as a real session would use: archive, GLOBALI,
// parameters and print services. It prepares one producer with two lots milled on the working date
// and a first form number of 41. Tests then drive the period window, which hands over to the
// declaration window, and read the outcome from the fakes and the database.
class FinestreModelliF : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Saved before the fakes are installed, so that TearDown can restore the services in one
        // assignment.
        originali = Stampa::servizi();
        ArchivioAperto::corrente().chiudi();
        GLOBALI::reimposta();
        GLOBALI::stato().DataLavoro = QDate(2016, 11, 10);
        GLOBALI::stato().PercorsoArchivi = a.cartellaArchivi();
        GLOBALI::stato().PercorsoProgramma = a.percorso() + QLatin1Char('/');
        QFile ini(a.file(QStringLiteral("Stampanti.ini")));
        // A fatal failure in SetUp keeps the test body from running, so no test goes on with
        // settings that were not written.
        ASSERT_TRUE(ini.open(QIODevice::WriteOnly));
        ini.write("[CAT3]\r\nSTAMPANTE=/dev/modelli\r\nTIPOSTAMPA=DIRETTA\r\n");
        ini.close();
        Stampa::servizi().diretta = &diretta;
        Stampa::servizi().stampanti = &stampanti;
        Stampa::ImpostaStampanteAttuale(QString());
        ArchivioAperto::corrente().apri(
            db::Database::open(a.archivioCampagna()),
            {QStringLiteral("TORCHIVAR"), QStringLiteral("torchivar.tvr")});
        db().execute(QStringLiteral("UPDATE Parametri SET CampagnaOlearia = '2016/2017', "
                                    "MODELLOF = '000000041'"));
        // Loaded after the UPDATE, so that the parameters in use carry the new campaign and form
        // number.
        ContestoParametri::corrente().carica(db());
        db().execute(QStringLiteral("INSERT INTO Produttori (Codice, Cognome, Nome, CF) VALUES "
                                    "(7, 'ROSSI', 'MARIO', 'RSSMRA')"));
        // Both lots are milled on 10/11/2016, the working date, so the period the window proposes
        // already covers them. They came in the day before.
        for (int n : {1, 2})
            db().execute(QStringLiteral("INSERT INTO Movimenti (NMovimento, ClienteID, "
                                        "\"Data Molitura\", \"Data Entrata\", \"Numero Pesata\", "
                                        "Prov, \"Kg Olive\") VALUES (?, 7, ?, ?, ?, 'BA', 1000)"),
                         {n, QDate(2016, 11, 10), QDate(2016, 11, 9), n});
        principale.setCentralWidget(new QMdiArea(&principale));
        principale.resize(1366, 700);
        principale.show();
    }
    void TearDown() override
    {
        ArchivioAperto::corrente().chiudi();
        GLOBALI::reimposta();
        // This also undoes the preview service that one test replaces by itself.
        Stampa::servizi() = originali;
        Stampa::ImpostaStampanteAttuale(QString());
    }
    db::Database &db() { return ArchivioAperto::corrente().database(); }
    // Searches afresh at each call and gives null when there is no declaration window, which is
    // how the tests check that it has gone.
    FrmStampaModelloF *dichiarazione() { return principale.findChild<FrmStampaModelloF *>(); }

    ArchivioProva a;
    MessaggiScriptati m;
    DirettaFinta diretta;
    StampantiFinte stampanti;
    Stampa::ServiziStampa originali;
    QMainWindow principale;
};

} // namespace

TEST_F(FinestreModelliF, CorsaDiDueLotti)
{
    auto periodo = AttesaModale::su<FrmModelliF>([](FrmModelliF *f) {
        // The period starts from the working date set in SetUp, not from today's date.
        EXPECT_EQ(f->TxtDataFrom->text(), QStringLiteral("10/11/2016"));
        QTest::mouseClick(f->CmdStampa, Qt::LeftButton);
    });
    FrmModelliF::Apri(&principale, {});
    ASSERT_TRUE(periodo->eseguita());
    // During the run the period window still exists but is hidden, ready to be shown again at the
    // end.
    ASSERT_TRUE(FrmModelliF::istanza());
    EXPECT_FALSE(FrmModelliF::istanza()->isVisible());
    FrmStampaModelloF *f = dichiarazione();
    ASSERT_TRUE(f);
    EXPECT_EQ(f->LblModelloFCorrente->text(), QStringLiteral("MODELLO 'F' : 1/2"));
    EXPECT_EQ(f->LblNModelloF->text(), QStringLiteral("000000041"));
    EXPECT_EQ(f->LblCognomeProd->text(), QStringLiteral("ROSSI"));
    EXPECT_EQ(f->LblProvProd->text(), QStringLiteral("BA"));
    if (const QString cartella = qEnvironmentVariable("TORCHIVAR_SCATTI"); !cartella.isEmpty())
        f->grab().save(cartella + QStringLiteral("/FrmStampaModelloF.png"));

    // Enter prints: the text goes once to the "CAT3" device, then the question.
    m.rispondiSi();
    QTest::keyClick(f->LblNModelloF, Qt::Key_Return);
    EXPECT_TRUE(m.contiene(QStringLiteral("aggiorno il progressivo?")));
    EXPECT_EQ(diretta.destinazioni, QStringList{QStringLiteral("/dev/modelli")});
    EXPECT_TRUE(diretta.scritto.contains("ROSSI"));
    // The form is 33 lines long and each line, the last included, ends with CR LF.
    EXPECT_EQ(diretta.scritto.count("\r\n"), 33);
    // The yes given to the question both advances the number, from 41 to 42, and moves to the
    // second lot.
    EXPECT_EQ(f->LblModelloFCorrente->text(), QStringLiteral("MODELLO 'F' : 2/2"));
    EXPECT_EQ(f->LblNModelloF->text(), QStringLiteral("000000042"));

    // Skipping the last lot closes the run and shows the period window again.
    auto ritorno = AttesaModale::su<FrmModelliF>(
        [](FrmModelliF *p) { QTest::mouseClick(p->CmdChiudi, Qt::LeftButton); });
    // Skipping prints nothing and asks nothing, so number 42 stays unused.
    QTest::mouseClick(f->SSCommand1, Qt::LeftButton);
    EXPECT_TRUE(ritorno->eseguita());
    // Objects released with deleteLater are destroyed only when their event is handled. No event
    // loop runs at this point of the test, so the events are delivered by hand before checking
    // that both windows are gone.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(dichiarazione());
    EXPECT_FALSE(FrmModelliF::istanza());
    // The number is stored as a real, so the form 000000041 reads 41.0 once joined to text.
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT ModelloF || ' ' || NmodelloF FROM Movimenti "
                                         "WHERE NMovimento = 1"))
                  .toString(),
              QStringLiteral("STAMPATO 41.0"));
    // The skipped lot keeps its null, so a later run can still tell it from a printed one.
    EXPECT_TRUE(db().scalar(QStringLiteral("SELECT ModelloF FROM Movimenti WHERE NMovimento = 2"))
                    .isNull());
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT MODELLOF FROM Parametri")).toString(),
              QStringLiteral("000000042"));
}

// A driver printer ("TESTO", a PDF printer for one) gets the declaration through the program's
// text print: one page of the 33 lines, the pitch characters taken out, the signature block at
// its columns; the question comes only after a print that went out, and F11 shows the same file
// in the text preview.
TEST_F(FinestreModelliF, StampaDelTestoComeOgniAltraStampa)
{
    // Replaces the settings written by SetUp, before any window is opened. The three copies asked
    // for here are contrasted further down with the single one actually requested.
    QFile ini(a.file(QStringLiteral("Stampanti.ini")));
    ASSERT_TRUE(ini.open(QIODevice::WriteOnly));
    ini.write("[CAT3]\r\nSTAMPANTE=PDF\r\nTIPOSTAMPA=TESTO\r\nNCOPIE=3\r\n");
    ini.close();
    // The printer named in the settings has to be among those the fake offers.
    stampanti.elenco = {QStringLiteral("UFFICIO"), QStringLiteral("PDF")};
    AnteprimaFinta anteprima;
    Stampa::servizi().anteprima = &anteprima;
    // The form is compared whole with a stored text, so the mill's data must be exactly this one
    // row, whatever the archive contained.
    db().execute(QStringLiteral("DELETE FROM InfoFrantoio"));
    db().execute(QStringLiteral("INSERT INTO InfoFrantoio (RagioneSociale, Indirizzo, Cap, Sede, "
                                "Prov, PIVA) VALUES ('FRANTOIO SOLE', 'VIA ULIVI 3', '70100', "
                                "'BARI', 'BA', '01234567890')"));
    auto periodo = AttesaModale::su<FrmModelliF>(
        [](FrmModelliF *f) { QTest::mouseClick(f->CmdStampa, Qt::LeftButton); });
    FrmModelliF::Apri(&principale, {});
    ASSERT_TRUE(periodo->eseguita());
    FrmStampaModelloF *f = dichiarazione();
    ASSERT_TRUE(f);

    // The preview comes before any print, so the empty lists checked below prove that F11 neither
    // asks nor prints.
    QTest::keyClick(f->LblNModelloF, Qt::Key_F11);
    ASSERT_EQ(anteprima.mostrati.size(), 1);
    EXPECT_FALSE(anteprima.lavori.at(0).ModoAnteprima); // its button prints the same job
    EXPECT_TRUE(m.testi_mostrati().isEmpty());
    EXPECT_TRUE(stampanti.lavori.isEmpty());

    // The printer refuses: no question, nothing recorded, the same number stays.
    stampanti.rifiuto = QStringLiteral("carta finita");
    QTest::mouseClick(f->CmdStampa, Qt::LeftButton);
    EXPECT_TRUE(m.contiene(QStringLiteral("carta finita")));
    EXPECT_FALSE(m.contiene(QStringLiteral("aggiorno il progressivo?")));
    EXPECT_EQ(f->LblNModelloF->text(), QStringLiteral("000000041"));

    // The refusal is lifted and the old messages dropped, so that what is found next belongs to
    // the second attempt.
    stampanti.rifiuto.clear();
    m.pulisci();
    m.rispondiSi();
    QTest::mouseClick(f->CmdStampa, Qt::LeftButton);
    EXPECT_TRUE(m.contiene(QStringLiteral("aggiorno il progressivo?")));
    EXPECT_TRUE(diretta.destinazioni.isEmpty());
    ASSERT_EQ(stampanti.lavori.size(), 1);
    EXPECT_EQ(stampanti.stampanti, QStringList{QStringLiteral("PDF")});
    EXPECT_EQ(stampanti.impostazioni.at(0).copie, 1); // one numbered form
    // join puts CR LF only between lines, so the final one is added to match the stored text.
    confrontaGolden(QStringLiteral("declarations/golden/modello_f_stampa_testo.txt"),
                    stampanti.lavori.at(0).join(QStringLiteral("\r\n")).toUtf8() + "\r\n");
    EXPECT_EQ(f->LblNModelloF->text(), QStringLiteral("000000042"));
    auto ritorno = AttesaModale::su<FrmModelliF>(
        [](FrmModelliF *p) { QTest::mouseClick(p->CmdChiudi, Qt::LeftButton); });
    // Closing the window in the middle of the run, with the second lot still to do, also brings
    // back the period window.
    QTest::mouseClick(f->CmdChiudi, Qt::LeftButton);
    EXPECT_TRUE(ritorno->eseguita());
}

TEST_F(FinestreModelliF, PeriodoSenzaLotti)
{
    // The lots are of 10 November and the period is 1 to 2 December, so nothing is found. The
    // period window must then stay open, which is why the callback has to close it for Apri to
    // return.
    auto periodo = AttesaModale::su<FrmModelliF>([this](FrmModelliF *f) {
        f->TxtDataFrom->setText(QStringLiteral("01/12/2016"));
        f->TxtDataTo->setText(QStringLiteral("02/12/2016"));
        QTest::mouseClick(f->CmdStampa, Qt::LeftButton);
        EXPECT_TRUE(m.contiene(QStringLiteral("Nessun modello da stampare alla data indicata!")));
        EXPECT_TRUE(f->isVisible());
        QTest::mouseClick(f->CmdChiudi, Qt::LeftButton);
    });
    FrmModelliF::Apri(&principale, {});
    EXPECT_TRUE(periodo->eseguita());
}

TEST_F(FinestreModelliF, ColonneStandardSpostamentoEProva)
{
    // With the table empty, opening the window has to create the standard columns itself.
    db().execute(QStringLiteral("DELETE FROM FormatoModelloF"));
    // Allocated on the heap because WA_DeleteOnClose deletes the window when it closes; after the
    // last accepted close, f must not be used again.
    auto *f = new FrmFormatoModelliF(&principale);
    f->setAttribute(Qt::WA_DeleteOnClose);
    f->show();
    EXPECT_EQ(f->COLONNA[1]->text(), QStringLiteral("39")); // created with the standard set
    if (const QString cartella = qEnvironmentVariable("TORCHIVAR_SCATTI"); !cartella.isEmpty())
        f->grab().save(cartella + QStringLiteral("/FrmFormatoModelliF.png"));
    f->COLONNA[0]->setText(QStringLiteral("3"));
    // Answers are prepared before the click that asks the question. A no keeps the 3 typed by
    // hand, while a yes brings back the standard 6.
    m.rispondiNo();
    QTest::mouseClick(f->CmdImpostaStandard, Qt::LeftButton);
    EXPECT_EQ(f->COLONNA[0]->text(), QStringLiteral("3"));
    m.rispondiSi();
    QTest::mouseClick(f->CmdImpostaStandard, Qt::LeftButton);
    EXPECT_TRUE(m.contiene(QStringLiteral("Impostare il formato modello F STANDARD?")));
    EXPECT_EQ(f->COLONNA[0]->text(), QStringLiteral("6"));
    // An empty optional stands for a cancelled entry: the columns must not move.
    m.digita(std::nullopt);
    QTest::mouseClick(f->CmdVariazione, Qt::LeftButton);
    EXPECT_EQ(f->COLONNA[0]->text(), QStringLiteral("6"));
    // A shift applies to all 21 columns alike, and the standard 6 and 39 at the head of the list
    // become 7 and 40.
    m.digita(QStringLiteral("1"));
    QTest::mouseClick(f->CmdVariazione, Qt::LeftButton);
    QStringList colonne;
    for (QLineEdit *c : f->COLONNA)
        colonne << c->text();
    EXPECT_EQ(colonne.join(QLatin1Char(',')),
              QStringLiteral("7,40,61,80,7,44,67,7,52,73,79,7,18,27,39,51,63,74,15,41,66"));
    // The decimal comma is accepted, and halves go to the even number: 7 + 2,5 = 9,5 gives 10,
    // while 40 + 2,5 = 42,5 would give 42 by the same rule.
    m.digita(QStringLiteral("2,5"));
    QTest::mouseClick(f->CmdVariazione, Qt::LeftButton);
    EXPECT_EQ(f->COLONNA[0]->text(), QStringLiteral("10")); // 9,5 to even
    m.pulisci();

    // In the expected text the dot follows nine spaces, so it falls in column 10, the value
    // COLONNA[0] holds after the shift.
    QTest::mouseClick(f->CmdTest, Qt::LeftButton);
    EXPECT_EQ(diretta.scritto, QByteArray("\x12             \r\n\r\n\r\n\r\n\r\n\r\n\r\n\r\n"
                                          "         .\r\n"));

    // An empty column blocks the closing, and the message names the field it belongs to.
    f->COLONNA[5]->clear();
    QTest::mouseClick(f->CmdChiudi, Qt::LeftButton);
    EXPECT_TRUE(m.contiene(QStringLiteral("Nome dell'acquirente delle olive")));
    EXPECT_TRUE(f->isVisible());
    f->COLONNA[5]->setText(QStringLiteral("50"));
    QTest::mouseClick(f->CmdChiudi, Qt::LeftButton);
    // Closing is what saves. CognomeProd is index 0 with the shifted 10, and NomeAcqu is index 5
    // with the 50 typed last.
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT CognomeProd || ',' || NomeAcqu FROM "
                                         "FormatoModelloF"))
                  .toString(),
              QStringLiteral("10,50"));
}

namespace {

// A run restarts only when the user comes back to it from another registered window; a
// window of its own (a question, a preview) or any other sub-window restarts nothing.
TEST(RitornoAllaCorsa, RicominciaSoloDopoUnaFinestraRegistrata)
{
    const QString registrata = QStringLiteral("FrmProvaRitorno");
    // The factory is never needed here and returns null: what counts is that the name is
    // registered. The registry outlives the test, so the name is removed at the end.
    ComandiFinestre::registraFinestra(
        registrata, [](QWidget *, const QString &) -> QWidget * { return nullptr; },
        ComandiFinestre::Modo::NonModale);
    QMainWindow principale;
    auto *area = new QMdiArea(&principale);
    principale.setCentralWidget(area);
    principale.resize(1000, 700);
    principale.show();
    auto *corsa = new QWidget;
    QMdiSubWindow *sottoCorsa = area->addSubWindow(corsa);
    auto *altra = new QWidget;
    // The object name is what ties this window to the registered one; the third window carries a
    // name that was not registered.
    altra->setObjectName(registrata);
    QMdiSubWindow *sottoAltra = area->addSubWindow(altra);
    auto *propria = new QWidget;
    propria->setObjectName(QStringLiteral("NonRegistrata"));
    QMdiSubWindow *sottoPropria = area->addSubWindow(propria);
    for (QMdiSubWindow *s : {sottoCorsa, sottoAltra, sottoPropria})
        s->show();
    // The run's window is made active before RitornoFinestra is created, so this first activation
    // can't be taken for a return.
    area->setActiveSubWindow(sottoCorsa);

    int ripartenze = 0;
    new RitornoFinestra(corsa, [&ripartenze] { ++ripartenze; });
    // Leaving for the unregistered window and coming back must count as nothing.
    area->setActiveSubWindow(sottoPropria);
    area->setActiveSubWindow(sottoCorsa);
    EXPECT_EQ(ripartenze, 0);
    // The same trip through the registered window restarts the run once.
    area->setActiveSubWindow(sottoAltra);
    area->setActiveSubWindow(sottoCorsa);
    EXPECT_EQ(ripartenze, 1);
    // Back once: a second activation restarts nothing more.
    area->setActiveSubWindow(sottoPropria);
    area->setActiveSubWindow(sottoCorsa);
    // The earlier visit to the registered window was used up by the first return, so the count
    // stays at 1.
    EXPECT_EQ(ripartenze, 1);
    ComandiFinestre::rimuovi(registrata);
}

} // namespace
