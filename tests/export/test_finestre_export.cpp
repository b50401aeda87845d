// The export window's checks and run, and the parameters window, offscreen on a small archive.
#include "support/ArchivioProva.h"
#include "support/AttesaModale.h"
#include "support/MessaggiScriptati.h"
#include "support/Scatti.h"

#include "export/GiornaleContabile.h"
#include "export/ui/FinestraPassepartout.h"
#include "export/ui/FrmParametriExport.h"
#include "export/ui/FrmPassepartoutAnagrafiche.h"
#include "export/ui/FrmPassepartoutDoc.h"
#include "export/ui/FrmProduttori_CodContabili.h"
#include "foundation/ArchivioAperto.h"
#include "foundation/Globali.h"
#include "foundation/ui/ComandiFinestre.h"
#include "registries/Soggetti.h"
#include "registries/ui/Anagrafiche.h"
#include "registries/ui/AperturaLati.h"
#include "registries/ui/FrmProduttori.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <functional>
#include <gtest/gtest.h>

namespace {

// The fixture holds the archive on disk and the scripted answers to message boxes. The windows are
// not handed the database: they work on what ArchivioAperto and GLOBALI hold, which is shared by
// the whole process, so both are set before each test and cleared after it.
class FinestreExport : public ::testing::Test
{
protected:
    void SetUp() override
    {
        {
            // This connection lives only in its block, so it is gone before the same archive is
            // opened through ArchivioAperto below.
            auto db = db::Database::open(a.archivioCampagna());
            db->execute("UPDATE \"Parametri\" SET \"CampagnaOlearia\" = '2016/2017'");
            // With the parameters row removed, the export window or a leggiParametri call has to
            // create it; a test that runs an UPDATE on the table must do one of the two first.
            db->execute("DELETE FROM \"Parametri_Passepartout\"");
            db->execute("INSERT INTO \"Produttori\" (\"Codice\", \"Cognome\", "
                        "\"CodPassepartout\") VALUES (1, 'ROSSI', '45')");
            // 1000 at 0.12 is 120, and 20% on top gives the 144,00 the journal tests expect.
            // Flag_Export 0 marks the invoice as still to export.
            db->execute("INSERT INTO \"FattureMolitura\" (\"ID\", \"NFattura\", \"Data\", "
                        "\"ProduttoreID\", \"Quantita1\", \"PrezzoU1\", \"Aliquota1\", "
                        "\"Flag_Export\") VALUES (1, 12, '2016-11-30', 1, 1000, 0.12, 20, 0)");
        }
        ArchivioAperto::corrente().chiudi();
        GLOBALI::reimposta();
        GLOBALI::stato().DataLavoro = QDate(2016, 11, 30);
        GLOBALI::stato().PercorsoArchivi = a.cartellaArchivi();
        GLOBALI::stato().PercorsoProgramma = a.percorso() + QLatin1Char('/');
        ArchivioAperto::corrente().apri(
            db::Database::open(a.archivioCampagna()),
            {QStringLiteral("TORCHIVAR"), QStringLiteral("torchivar.tvr")});
    }
    void TearDown() override
    {
        // Closed here, before the fixture's members are destroyed, so the test archive is no
        // longer open when its owner goes.
        ArchivioAperto::corrente().chiudi();
        GLOBALI::reimposta();
    }
    db::Database &db() { return ArchivioAperto::corrente().database(); }
    ArchivioProva a;
    MessaggiScriptati m;
};

TEST_F(FinestreExport, ControlliNellOrdineConILoroMessaggi)
{
    struct Caso
    {
        const char *registrazione;
        const char *testata;
        const char *dal;
        const char *al;
        const char *messaggio;
    };
    // The order shows in rows that break several checks at once: the first has a bad registration
    // date, no path and reversed dates, yet only the registration message appears. The last has
    // two real dates and fails because 1 October comes before 1 November.
    const Caso casi[] = {
        {"31/12/2018", "", "01/11/2016", "01/10/2016", "Data di Registrazione non valida!"},
        {"31/12/2016", "", "01/11/2016", "01/10/2016",
         "Digitare la posizione su disco in cui salvare il file esportato. Fare clic sul tasto "
         "sfoglia."},
        {"31/12/2016", "t.csv", "01/11/2015", "01/10/2016", "Data iniziale non valida!"},
        {"31/12/2016", "t.csv", "01/11/2016", "32/10/2016", "Data finale non valida!"},
        {"31/12/2016", "t.csv", "01/11/2016", "01/10/2016",
         "Data finale maggiore di quella iniziale"},
    };
    FrmPassepartoutDoc w;
    for (const Caso &c : casi) {
        SCOPED_TRACE(c.messaggio);
        w.TxtDataRegistrazione->setText(c.registrazione);
        w.TxtPercorsoPNT->setText(c.testata);
        w.TxtDataFrom->setText(c.dal);
        w.TxtDataTo->setText(c.al);
        EXPECT_FALSE(w.CmdEsporta_Click());
        EXPECT_EQ(m.testi_mostrati(), QStringList{QString::fromUtf8(c.messaggio)});
        // Messages pile up until cleared; left in place, they would make the next row's comparison
        // with a single text fail.
        m.pulisci();
    }
    EXPECT_FALSE(QFile::exists(a.file("t.csv")));
}

TEST_F(FinestreExport, EsportaNellaCartellaDelProgrammaEContrassegna)
{
    FrmPassepartoutDoc w;
    w.resize(w.sizeHint());
    fotografa(&w, QStringLiteral("FrmPassepartoutDoc"));
    EXPECT_LE(w.sizeHint().height(), 768);
    EXPECT_EQ(w.TxtPercorsoPNT->text(), QDir(a.percorso()).filePath("pnt1_velgari.csv"));
    EXPECT_TRUE(w.Check[GiornaleContabile::FattureMolitura]->isChecked());
    EXPECT_TRUE(w.Check[GiornaleContabile::CessioneSansa]->isChecked());
    EXPECT_FALSE(w.Check[GiornaleContabile::VenditaOlio]->isChecked());
    EXPECT_FALSE(w.checkContrassegna->isChecked());
    // The parameters table had no row: the window gave it its empty one.
    EXPECT_EQ(db().scalar("SELECT COUNT(*) FROM \"Parametri_Passepartout\"").toInt(), 1);
    w.TxtDataRegistrazione->setText("31/12/2016");
    // The later steps need this box: it makes a successful run set Flag_Export, which leaves the
    // second run with nothing to export.
    w.checkContrassegna->setChecked(true);
    // A fresh archive's parameters are empty: the invoice's accounts are named, nothing written.
    EXPECT_FALSE(w.CmdEsporta_Click());
    ASSERT_EQ(m.testi_mostrati().size(), 1);
    EXPECT_TRUE(m.testi_mostrati()[0].startsWith("Esportazione non eseguita: i documenti da "
                                                 "esportare usano questi parametri"));
    EXPECT_TRUE(m.testi_mostrati()[0].contains("- Vendite: Causale Vendite\n"));
    m.pulisci();
    EXPECT_FALSE(QFile::exists(a.file("pnr1_velgari.csv")));
    EXPECT_EQ(db().scalar("SELECT \"Flag_Export\" FROM \"FattureMolitura\"").toInt(), 0);

    db().execute("UPDATE \"Parametri_Passepartout\" SET \"Clienti\" = '401', \"CausaleVendite\" "
                 "= '1', \"SezionaleIVA_FE\" = '2', \"IvaNsDebito\" = '3', "
                 "\"FE_Molitura_PrestazioneServizio\" = '4'");
    EXPECT_TRUE(w.CmdEsporta_Click());
    EXPECT_EQ(m.testi_mostrati(), QStringList{"Documenti esportati in contabilità : 1"});
    m.pulisci();
    // The account is the prefix 401 followed by code 45 padded to five digits, 40100045. The date
    // is the registration date typed in the window, not the invoice's 30/11/2016.
    EXPECT_TRUE(a.leggi("pnr1_velgari.csv").contains("\r\n1;31122016;40100045;144,00;;;\r\n"));
    EXPECT_EQ(db().scalar("SELECT \"Flag_Export\" FROM \"FattureMolitura\"").toInt(), 1);
    EXPECT_TRUE(w.CmdEsporta->isEnabled());

    // Nothing new: the pair stays as it is, and the window says so.
    const QByteArray righe = a.leggi("pnr1_velgari.csv");
    // Having nothing to export still counts as success: the click returns true, though it shows a
    // message and leaves the rows file as it was.
    EXPECT_TRUE(w.CmdEsporta_Click());
    ASSERT_EQ(m.testi_mostrati().size(), 1);
    EXPECT_TRUE(m.testi_mostrati()[0].startsWith("Nessun documento da esportare dal 30/11/2016"));
    m.pulisci();
    EXPECT_EQ(a.leggi("pnr1_velgari.csv"), righe);
}

// The journal on an archive whose producer has no accounting code: the refusal offers to give
// every subject without one his own code; "No" leaves them without, "Sì" gives them and the
// journal goes out booked on the producer's own account.
TEST_F(FinestreExport, CodiciContabiliDatiDalRifiutoDelGiornale)
{
    db().execute("UPDATE \"Produttori\" SET \"CodPassepartout\" = NULL");
    // The window gives the empty parameters table its row.
    FrmPassepartoutDoc w;
    db().execute("UPDATE \"Parametri_Passepartout\" SET \"Clienti\" = '401', "
                 "\"CausaleVendite\" = '1', \"SezionaleIVA_FE\" = '2', \"IvaNsDebito\" = '3', "
                 "\"FE_Molitura_PrestazioneServizio\" = '4'");
    w.TxtDataRegistrazione->setText("31/12/2016");
    m.rispondiNo();
    EXPECT_FALSE(w.CmdEsporta_Click());
    ASSERT_EQ(m.testi_mostrati().size(), 1);
    EXPECT_TRUE(m.testi_mostrati()[0].contains("- produttore 1 ROSSI: nessun codice contabile"));
    EXPECT_TRUE(m.testi_mostrati()[0].endsWith(Soggetti::DomandaCodiciContabili(1)));
    m.pulisci();
    // A "No" must change nothing: the producer is still counted as without a code and no journal
    // file exists.
    EXPECT_EQ(Soggetti::SenzaCodiceContabile(db()), 1);
    EXPECT_FALSE(QFile::exists(a.file("pnr1_velgari.csv")));

    m.rispondiSi();
    EXPECT_TRUE(w.CmdEsporta_Click());
    // The first message is the refusal with its question, checked above; mid(1) keeps the two that
    // follow a yes. The same click goes on to export, with no second press.
    EXPECT_EQ(m.testi_mostrati().mid(1), (QStringList{Soggetti::MessaggioCodiciContabiliDati(1),
                                                      "Documenti esportati in contabilità : 1"}));
    m.pulisci();
    // The producer's own Codice, 1, is stored as it is; the padding to 00001 appears only in the
    // account written to the journal, 40100001.
    EXPECT_EQ(db().scalar("SELECT \"CodPassepartout\" FROM \"Produttori\"").toString(), "1");
    EXPECT_TRUE(a.leggi("pnr1_velgari.csv").contains("\r\n1;31122016;40100001;144,00;;;\r\n"));
}

TEST_F(FinestreExport, ParametroConPuntoEVirgolaFermaPrimaDiScrivere)
{
    // Called for its side effect: the fixture deleted the parameters row, and without one the
    // UPDATE below would match nothing.
    GiornaleContabile::leggiParametri(db());
    // A semicolon separates the fields of the exported lines, so a value containing one would
    // shift the columns after it.
    db().execute("UPDATE \"Parametri_Passepartout\" SET \"CausaleVendite\" = 'V;1'");
    FrmPassepartoutDoc w;
    EXPECT_FALSE(w.CmdEsporta_Click());
    EXPECT_EQ(m.testi_mostrati(),
              QStringList{GiornaleContabile::messaggioParametro("CausaleVendite")});
    m.pulisci();
    EXPECT_FALSE(QFile::exists(a.file("pnt1_velgari.csv")));
}

TEST_F(FinestreExport, ParametriScrittiAllaChiusura)
{
    {
        FrmParametriExport w;
        w.resize(w.sizeHint());
        fotografa(&w, QStringLiteral("FrmParametriExport"));
        EXPECT_LE(w.sizeHint().height(), 768);
        EXPECT_LE(w.sizeHint().width(), 1366);
        EXPECT_EQ(w.windowTitle(), QStringLiteral("Parametri Export"));
        // The subjects' general accounts are prefixes, completed by each subject's own code:
        // their column says so, the accounts' columns do not.
        QList<QLabel *> prefissi;
        for (QLabel *l : w.findChildren<QLabel *>())
            if (l->text() == QLatin1String("Prefisso conto"))
                prefissi << l;
        ASSERT_EQ(prefissi.size(), 1);
        // Boxes belong to the prefix column when they share a parent with its label: TxtClienti
        // and TxtSansifici do, TxtIvaNsDebito does not.
        EXPECT_NE(prefissi[0]->parentWidget()->findChild<QLineEdit *>("TxtClienti"), nullptr);
        EXPECT_NE(prefissi[0]->parentWidget()->findChild<QLineEdit *>("TxtSansifici"), nullptr);
        EXPECT_EQ(prefissi[0]->parentWidget()->findChild<QLineEdit *>("TxtIvaNsDebito"), nullptr);
        auto *causale = w.findChild<QLineEdit *>("TxtCausaleVendite");
        ASSERT_NE(causale, nullptr);
        causale->setText("V01");
        // The label "Clienti" edits the customers' prefix.
        auto *clienti = w.findChild<QLineEdit *>("TxtClientiEsterni");
        ASSERT_NE(clienti, nullptr);
        clienti->setText("42");
        // The boxes are stored when the window closes; the block then destroys it, so the checks
        // below read only what reached the database.
        w.CmdChiudi->click();
    }
    const GiornaleContabile::Parametri p = GiornaleContabile::leggiParametri(db());
    EXPECT_EQ(p[QStringLiteral("CausaleVendite")], "V01");
    EXPECT_EQ(p[QStringLiteral("ClientiEsterni")], "42");
    EXPECT_EQ(db().scalar("SELECT COUNT(*) FROM \"Parametri_Passepartout\"").toInt(), 1);
}

TEST(CodiceContabile, NumeroACinqueCifreOppureRifiutato)
{
    struct Caso
    {
        const char *digitato;
        std::optional<QString> atteso;
    };
    // Short numbers are padded to five digits and longer ones kept whole. 12,5 becomes 13, so this
    // half rounds up and not to the even 12. Letters, an empty text and a blank give nullopt.
    const Caso casi[] = {
        {"7", QString("00007")},       {"00012", QString("00012")}, {"12,5", QString("00013")},
        {"123456", QString("123456")}, {"AB1", std::nullopt},       {"", std::nullopt},
        {" ", std::nullopt},
    };
    for (const Caso &c : casi) {
        SCOPED_TRACE(c.digitato);
        EXPECT_EQ(GiornaleContabile::codiceContabile(QString::fromUtf8(c.digitato)), c.atteso);
    }
}

TEST_F(FinestreExport, CodiciContabiliDelProduttore)
{
    GiornaleContabile::leggiParametri(db());
    // Fornitori and FornitoriProduttori differ, so the label tells which one is used: the supplier
    // side of a producer takes 52, not the general 50.
    db().execute("UPDATE \"Parametri_Passepartout\" SET \"Clienti\" = '41', \"Fornitori\" = "
                 "'50', \"FornitoriProduttori\" = '52'");
    {
        // The prefixes the export writes; a refused box stops F10 and OK alike.
        FrmProduttori_CodContabili w({"7", "x"});
        w.resize(w.sizeHint());
        fotografa(&w, QStringLiteral("FrmProduttori_CodContabili"));
        EXPECT_EQ(w.LblMastroCli->text(), "41.");
        EXPECT_EQ(w.LblMastroFor->text(), "52.");
        EXPECT_FALSE(w.CmdSalva_Click());
        EXPECT_EQ(m.testi_mostrati(), QStringList{"Inserire un valore numerico"});
        m.pulisci();
        EXPECT_EQ(w.TxtCodPassepartout->text(), "00007");
        EXPECT_EQ(w.result(), QDialog::Rejected);
    }
    // F10 with both boxes numbers hands both back.
    auto conferma = AttesaModale::su<FrmProduttori_CodContabili>([](auto *w) {
        w->TxtCodPassepartout_Fornitore->setText("12");
        QTest::keyClick(w, Qt::Key_F10);
    });
    EXPECT_EQ(FrmProduttori_CodContabili::Apri(nullptr, {"45", ""})
                  .value_or(FrmProduttori_CodContabili::Codici{}),
              (FrmProduttori_CodContabili::Codici{"00045", "00012"}));
    EXPECT_TRUE(conferma->eseguita());
    // "Annulla" after edits hands nothing back, even with a box refused.
    auto annulla = AttesaModale::su<FrmProduttori_CodContabili>([](auto *w) {
        w->TxtCodPassepartout->setText("abc");
        w->TxtCodPassepartout_Fornitore->setText("99");
        QTest::mouseClick(w->CmdAnnulla, Qt::LeftButton);
    });
    EXPECT_FALSE(FrmProduttori_CodContabili::Apri(nullptr, {"45", "12"}).has_value());
    // A nullopt alone could also come back from a dialog that never opened, so the test checks
    // that the lambda ran.
    EXPECT_TRUE(annulla->eseguita());
}

// From the producers window: F7 opens the codes on its two boxes, OK writes the confirmed pair
// back into them, unsaved, and the producer's Save stores both.
TEST_F(FinestreExport, CodiciContabiliDallaSchedaProduttoreAlSalvataggio)
{
    // The producers window reaches the codes dialog through this registered function. The
    // registration outlives the test's windows, so the last line of the test replaces it with an
    // empty one.
    AperturaLati::registraCodiciContabili(&FrmProduttori_CodContabili::Apri);
    // A producer the registry's checks let through.
    db().execute("UPDATE \"Produttori\" SET \"PIVA\" = '01234567890', \"Indirizzo\" = 'VIA "
                 "ROMA 1', \"Citta\" = 'ROMA', \"Cap\" = '00100', \"Prov\" = 'RM', \"ISTAT\" = "
                 "'058091', \"Pagamento\" = 'DENARO', \"Autofattura\" = 'NO' WHERE \"Codice\" = 1");
    // COALESCE is needed because joining a NULL with || gives NULL, which would hide the first
    // code too. "45|" means that the supplier's code is not set.
    const auto codici = [&] {
        return db()
            .scalar("SELECT \"CodPassepartout\" || '|' || "
                    "COALESCE(\"CodPassepartout_Fornitore\", '') FROM \"Produttori\" "
                    "WHERE \"Codice\" = 1")
            .toString();
    };
    auto attesa = AttesaModale::su<FrmProduttori>([&](FrmProduttori *f) {
        ASSERT_TRUE(QTest::qWaitForWindowActive(f));
        ASSERT_TRUE(f->CmdCodiciContabili->isEnabled());
        // The inner wait must exist before F7 is pressed, since the key click returns only after
        // the codes dialog has closed.
        auto ok = AttesaModale::su<FrmProduttori_CodContabili>([](FrmProduttori_CodContabili *w) {
            EXPECT_EQ(w->TxtCodPassepartout->text(), QStringLiteral("45"));
            w->TxtCodPassepartout_Fornitore->setText(QStringLiteral("12"));
            QTest::mouseClick(w->CmdSalva, Qt::LeftButton);
        });
        QTest::keyClick(f, Qt::Key_F7);
        EXPECT_TRUE(ok->eseguita());
        EXPECT_EQ(f->txtCodPassepartout->text(), QStringLiteral("00045"));
        EXPECT_EQ(f->txtCodPassepartout_Fornitore->text(), QStringLiteral("00012"));
        // The boxes already show the new pair while the row still holds the old one; it changes
        // only with the click on cmdSalva.
        EXPECT_EQ(codici(), QStringLiteral("45|"));
        QTest::mouseClick(f->cmdSalva, Qt::LeftButton);
        QTest::mouseClick(f->CmdChiudi, Qt::LeftButton);
    });
    // Opens the window on producer 1 and returns once it is closed, so the whole lambda above runs
    // inside this call.
    Anagrafiche::Produttori(nullptr, 1);
    EXPECT_TRUE(attesa->eseguita());
    EXPECT_EQ(codici(), QStringLiteral("00045|00012"));
    // A message here, such as a refusal by the registry's checks, would mean the save did not go
    // straight through; its text is printed on failure.
    EXPECT_TRUE(m.testi_mostrati().isEmpty()) << m.testi_mostrati().join('\n').toStdString();
    AperturaLati::registraCodiciContabili({});
}

TEST_F(FinestreExport, AnagraficheEsportateEReimportate)
{
    FrmPassepartoutAnagrafiche w;
    w.resize(w.sizeHint());
    fotografa(&w, QStringLiteral("FrmPassepartoutAnagrafiche"));
    EXPECT_EQ(w.SSTab1->currentIndex(), 0);
    EXPECT_EQ(w.TxtPercorsoEsporta->text(), QDir(a.percorso()).filePath("rubr_velgari.csv"));
    // F10 exports from the import tab too.
    QTest::keyClick(&w, Qt::Key_F10);
    EXPECT_EQ(m.testi_mostrati(),
              QStringList{"Esportazione completata con successo. Esportati: 2"});
    m.pulisci();
    // This file pads the code to six digits, 000045, where the journal's account uses five.
    EXPECT_TRUE(a.leggi("rubr_velgari.csv").contains("\r\n000045;ROSSI;PRODUTTORE;"));
    // ROSSI has neither VAT number nor fiscal code: both lines are listed, nothing changes.
    EXPECT_TRUE(w.CmdImporta_Click());
    ASSERT_EQ(m.testi_mostrati().size(), 2);
    EXPECT_EQ(m.testi_mostrati()[0],
              "Importazione completata. Importati: 0. Righe non importate: 2");
    m.pulisci();
    EXPECT_EQ(
        db().scalar("SELECT COUNT(*) FROM \"Produttori\" WHERE \"Cognome\" = 'ROSSI'").toInt(), 1);
}

// A run that stops where the test says: what the two exchange windows share while one goes.
class CorsaDiProva : public FinestraPassepartout
{
public:
    CorsaDiProva()
    {
        creaGuida();
        creaChiudi();
        creaProgresso();
    }
    // Counts the calls instead of exporting, which shows whether F10 got through.
    bool CmdEsporta_Click() override
    {
        ++esportazioni;
        return true;
    }
    using FinestraPassepartout::annullato;
    using FinestraPassepartout::fineCorsa;
    using FinestraPassepartout::inizioCorsa;
    int esportazioni = 0;
};

// While a run goes, Esc, "Annulla" and closing the window each ask it to stop, no key starts
// another and the window stays open; once it has unwound F10 exports and Esc closes again.
TEST_F(FinestreExport, CorsaFermataDaEscAnnullaOChiusura)
{
    // Each request is tried on a new window, so a stop asked for in one round cannot count for the
    // next.
    const std::function<void(CorsaDiProva &)> richieste[] = {
        [](CorsaDiProva &w) { QTest::keyClick(&w, Qt::Key_Escape); },
        [](CorsaDiProva &w) { w.CmdAnnulla->click(); },
        [](CorsaDiProva &w) { w.close(); },
    };
    for (const auto &richiesta : richieste) {
        CorsaDiProva w;
        w.show();
        w.inizioCorsa();
        EXPECT_TRUE(w.FrameProgresso->isVisible());
        EXPECT_FALSE(w.annullato());
        QTest::keyClick(&w, Qt::Key_F10);
        EXPECT_EQ(w.esportazioni, 0);
        richiesta(w);
        // The request is only recorded: annullato turns true for the run to read, and the window
        // stays open until fineCorsa says the run is over.
        EXPECT_TRUE(w.annullato());
        EXPECT_TRUE(w.isVisible());
        w.fineCorsa();
        EXPECT_FALSE(w.FrameProgresso->isVisible());
        QTest::keyClick(&w, Qt::Key_F10);
        // One and not two: the F10 pressed during the run was dropped, not kept for later.
        EXPECT_EQ(w.esportazioni, 1);
        QTest::keyClick(&w, Qt::Key_Escape);
        EXPECT_FALSE(w.isVisible());
    }
}

} // namespace
