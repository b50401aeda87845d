// The batch self-invoicing and producers' receipts windows: the withdrawal document's presets,
// and runs answered Yes, which close the window with the documents stored and the lots paid.
#include "ArchivioSansa.h"
#include "support/MessaggiScriptati.h"
#include "support/Scatti.h"
#include "support/StampaFinta.h"

#include "foundation/ArchivioAperto.h"
#include "foundation/Globali.h"
#include "foundation/db/Database.h"
#include "pomace/ui/FrmAutofattureSansa.h"
#include "pomace/ui/FrmRicevuteProduttori.h"
#include "printing/Uscita.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// The windows read their archive and settings from process-wide state, so the fixture fills a
// private archive, points that state at it and undoes both after each test. Its data is two
// producers, 1 and 4, with one unpaid lot each, 10 and 40, both dated 20/11/2024.
class FinestraAutofattureSansa : public ::testing::Test
{
protected:
    // The previous archive is closed and the globals reset before anything is set. The rows go in
    // through the archive's own connection, and the archive is opened for the windows last, when
    // producers, lots and prices are all there.
    void SetUp() override
    {
        ArchivioAperto::corrente().chiudi();
        GLOBALI::reimposta();
        GLOBALI::stato().PercorsoArchivi = archivio.cartellaArchivi();
        GLOBALI::stato().PercorsoProgramma = archivio.percorso() + QLatin1Char('/');
        // The working date is fixed so that no expectation depends on the day the tests run. It is
        // also the date an invalid date box falls back to in the receipts window's test below.
        GLOBALI::stato().DataLavoro = QDate(2024, 11, 30);
        // With no document stored, the first proposed number is 1, and the counts after a run are
        // those of the run alone.
        archivio.db().execute(QStringLiteral("DELETE FROM DocCessioneSansa"));
        archivio.imposta(QStringLiteral("PrezzoFatturazioneSansa"), 0.038);
        archivio.imposta(QStringLiteral("Prezzo Molenda"), 4.5);
        archivio.imposta(QStringLiteral("Iva sansa ridotta"), QStringLiteral("4"));
        archivio.imposta(QStringLiteral("IVA Olio"), QStringLiteral("10"));
        // A lot's number is its producer's code times ten, so producer 4 owns lot 40, which the
        // receipts test looks up by that number.
        for (qint64 p : {1, 4}) {
            archivio.produttore(p, QStringLiteral("ROSSI"), QStringLiteral("P%1").arg(p));
            archivio.lotto(p * 10, 1000, QDate(2024, 11, 20), p);
        }
        // Both producers get a VAT number, because one who self-invoices without it would get an
        // unnumbered receipt. This way a full run issues two self-invoices, numbers 1 and 2.
        archivio.db().execute(QStringLiteral("UPDATE Produttori SET Autofattura = 'SI', PIVA = "
                                             "'01234567890'"));
        // Lots start unpaid, so a later count of 'SI' marks gives exactly the lots the run paid: 2
        // when it is confirmed, 0 when it is taken back.
        archivio.db().execute(QStringLiteral("UPDATE Movimenti SET \"Sansa Ritirata\" = 'NO', "
                                             "Pagamento = 'NATURA', Molenda = 12.5, "
                                             "FATTURACESSIONESANSA = 'NO'"));
        ArchivioAperto::corrente().apri(
            db::Database::open(archivio.archivioCampagna()),
            {QStringLiteral("TORCHIVAR"), QStringLiteral("torchivar.tvr")});
    }
    // This runs before the fixture's members are destroyed, so the global connection is closed
    // while the archive it was opened on still exists.
    void TearDown() override
    {
        ArchivioAperto::corrente().chiudi();
        GLOBALI::reimposta();
    }
    // This is the connection the windows work on, not the one of archivio.db(). It can be used
    // only between the opening in SetUp and the closing in TearDown.
    db::Database &db() { return ArchivioAperto::corrente().database(); }

    ArchivioSansa archivio;
    MessaggiScriptati m;
};

TEST_F(FinestraAutofattureSansa, ArgomentoDelDocumentoDiRitiro)
{
    FrmAutofattureSansa f(nullptr, QStringLiteral("DDT|4|21/11/2024"));
    // The timer's handler is called directly, so the boxes can be read at once without waiting for
    // the event loop.
    f.Timer1_Timer();
    // The argument carries a single day, which fills both ends of the period and the document
    // date: 21/11/2024 in all three boxes.
    EXPECT_EQ(f.TxtDataFrom->text(), QStringLiteral("21/11/2024"));
    EXPECT_EQ(f.TxtDataTo->text(), QStringLiteral("21/11/2024"));
    EXPECT_EQ(f.TxtDataAutoFattura->text(), QStringLiteral("21/11/2024"));
    EXPECT_TRUE(f.OptSingoloProduttore->isChecked());
    EXPECT_TRUE(f.CmbProduttore->isEnabled());
    EXPECT_EQ(f.CmbProduttore->currentData().toLongLong(), 4);
    EXPECT_EQ(f.TxtUltimo->text(), QStringLiteral("1"));
    // The price is stored as the number 0.038 and shown with a decimal comma, the form in which
    // the boxes take it back.
    EXPECT_EQ(f.TxtPrezzoSansa->text(), QStringLiteral("0,038"));
    EXPECT_EQ(f.TxtDescrizione->text(), QStringLiteral("SANSA VERGINE DI OLIVA"));
}

TEST_F(FinestraAutofattureSansa, DueProduttoriConfermati)
{
    FrmAutofattureSansa f;
    f.resize(f.sizeHint());
    f.Timer1_Timer();
    // Only the start of the period is typed, early enough to take in the lots of 20/11/2024. The
    // other boxes keep what the window proposed.
    f.TxtDataFrom->setText(QStringLiteral("01/11/2024"));
    int stampati = 0;
    bool bloccata = false;
    // The callback stands in for the printer, and returning true reports the document as printed.
    // The flag is overwritten at each call, so the check after the run speaks for the last
    // document.
    f.stampa = [&](DocumentoStampa &, CessioneSansa::Tipo, bool) {
        ++stampati;
        // While the run prints, only "Annulla" answers.
        bloccata =
            !f.CmdStampa->isEnabled() && !f.TxtDataFrom->isEnabled() && f.CmdAnnulla->isEnabled();
        return true;
    };
    fotografa(&f, QStringLiteral("FrmAutofattureSansa"));
    // The window at its preferred size must fit a screen of 1366 by 768.
    EXPECT_LE(f.width(), 1366);
    EXPECT_LE(f.height(), 768);
    // The answer is queued before the click, because the click carries the run through to the
    // final question before it returns.
    m.rispondiSi();
    f.CmdStampa->click();
    EXPECT_TRUE(m.contiene(QStringLiteral("La stampa delle autofatture cessione sansa è "
                                          "definitiva ?")));
    EXPECT_EQ(stampati, 2);
    EXPECT_TRUE(bloccata);
    EXPECT_EQ(f.result(), QDialog::Accepted);
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT COUNT(*) FROM DocCessioneSansa")).toInt(), 2);
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT COUNT(*) FROM Movimenti WHERE "
                                         "FATTURACESSIONESANSA = 'SI'"))
                  .toInt(),
              2);
}

// The run's documents go out as one print job named after the run and its numbers, on the text
// way (one job of both pages) and on the graphic way (one hand-over of both documents, one start
// of the print tool). A job the printer or the print tool refuses prints neither: the run takes
// both back and asks nothing.
struct CasoLavoro
{
    // Becomes the suffix of the generated test's name, so it must be unique and hold only letters,
    // digits and underscores.
    const char *nome;
    bool grafica;
    // Makes the fake on the chosen way refuse the job: the print tool when grafica is set, the
    // printer otherwise.
    bool rifiutato;
};

class LavoroAutofattureSansa : public FinestraAutofattureSansa,
                               public ::testing::WithParamInterface<CasoLavoro>
{
};

TEST_P(LavoroAutofattureSansa, UnLavoroPerLaCorsa)
{
    const CasoLavoro c = GetParam();
    // The graphic way is chosen by the printers' settings file, written before the window is
    // built. Without it the run takes the text way.
    if (c.grafica)
        archivio.scrivi(QStringLiteral("Stampanti.ini"),
                        "[CAT0:AUTOFATTURA_CESSIONE_SANSA]\r\nTIPOSTAMPA=GRAFICA\r\n"
                        "FILE_STAMPA_GRAFICA=AUTOFATTURA.FRF\r\n");
    // The print services are shared by the whole process and are about to point at two local
    // objects. The copy lets the test put them back.
    const Stampa::ServiziStampa originali = Stampa::servizi();
    StampantiFinte stampanti;
    StrumentoCheLegge strumento;
    Stampa::servizi().stampanti = &stampanti;
    Stampa::servizi().avvio = &strumento;
    // The conditional picks which fake's field receives the text, so just one of the two refuses.
    if (c.rifiutato)
        (c.grafica ? strumento.rifiuto : stampanti.rifiuto) = QStringLiteral("carta esaurita");
    FrmAutofattureSansa f;
    f.Timer1_Timer();
    f.TxtDataFrom->setText(QStringLiteral("01/11/2024"));
    // A refused run never reaches the final question, so an answer is queued only for the runs
    // that ask it.
    if (!c.rifiutato)
        m.rispondiSi();
    f.CmdStampa->click();
    // Restored before the first ASSERT, which would leave the function early and keep the global
    // pointers on destroyed fakes.
    Stampa::servizi() = originali;

    const QString nome = QStringLiteral("Torchivar - Autofatture cessione sansa n. 1-2");
    if (c.grafica) {
        ASSERT_EQ(strumento.avvii.size(), 1);
        EXPECT_TRUE(strumento.avvii.front().endsWith(QLatin1Char(' ') + nome))
            << strumento.avvii.front().toStdString();
        // A single entry with both numbers shows that the tool received the two documents
        // together, not one after the other.
        EXPECT_EQ(strumento.valori(QStringLiteral("NDOC")), QStringList{QStringLiteral("1,2")});
        EXPECT_TRUE(stampanti.impostazioni.empty());
    } else {
        EXPECT_TRUE(strumento.avvii.isEmpty());
        if (!c.rifiutato) {
            ASSERT_EQ(stampanti.impostazioni.size(), 1u);
            EXPECT_EQ(stampanti.impostazioni.front().documento, nome);
            // Both self-invoices, each on its own page, in the one job.
            ASSERT_EQ(stampanti.lavori.size(), 2);
            EXPECT_FALSE(stampanti.lavori[0].filter(QStringLiteral("ROSSI P1")).isEmpty());
            EXPECT_FALSE(stampanti.lavori[1].filter(QStringLiteral("ROSSI P4")).isEmpty());
        }
    }
    const int memorizzate =
        db().scalar(QStringLiteral("SELECT COUNT(*) FROM DocCessioneSansa")).toInt();
    const QString domanda =
        QStringLiteral("La stampa delle autofatture cessione sansa è definitiva ?");
    if (c.rifiutato) {
        // The refusal in the printer's or the tool's words, then the run's.
        EXPECT_TRUE(m.contiene(c.grafica ? QStringLiteral("Il programma di stampa grafica non ha "
                                                          "stampato: la stampa non è stata "
                                                          "eseguita: carta esaurita")
                                         : QStringLiteral("Stampa non riuscita sulla stampante "
                                                          "UFFICIO: carta esaurita")));
        // The run stores its documents and marks their lots when it reserves the numbers, before
        // printing. Zero rows here and zero marks below show that the refusal undid both.
        EXPECT_EQ(memorizzate, 0);
        EXPECT_FALSE(m.contiene(domanda));
        EXPECT_TRUE(m.contiene(QStringLiteral("La stampa non è riuscita: non è stato stampato "
                                              "nessun documento.")));
        EXPECT_TRUE(m.contiene(
            QStringLiteral("Autofatture non stampate, n. 1-2: tolte dall'archivio.")));
        EXPECT_EQ(db().scalar(QStringLiteral("SELECT COUNT(*) FROM Movimenti WHERE "
                                             "FATTURACESSIONESANSA = 'SI'"))
                      .toInt(),
                  0);
    } else {
        EXPECT_EQ(memorizzate, 2);
        EXPECT_TRUE(m.contiene(domanda));
    }
}

INSTANTIATE_TEST_SUITE_P(
    Vie, LavoroAutofattureSansa,
    ::testing::Values(CasoLavoro{"testo", false, false}, CasoLavoro{"testo_rifiutato", false, true},
                      CasoLavoro{"grafica", true, false},
                      CasoLavoro{"grafica_rifiutata", true, true}),
    [](const auto &caso) { return std::string(caso.param.nome); });

} // namespace

// The producers' receipts window: the withdrawal preset shown as the producer's name, and a run
// answered Yes that closes the window with the receipt stored and its lot linked.
namespace {

// An argument that is not a withdrawal's "DDT|<code>|<date>" presets nothing: the boxes keep
// what a window opened from the menu shows, instead of carrying a wrong code or date.
TEST_F(FinestraAutofattureSansa, RicevuteProduttoriArgomentoNonValido)
{
    // A window built without an argument is the reference, so the test does not depend on which
    // defaults the boxes show.
    const FrmRicevuteProduttori menu(nullptr, QString());
    // Each argument breaks one rule: a code that is not a number, a day that does not exist, a
    // missing date, a different document type.
    for (const char *argomento :
         {"DDT|X4|20/11/2024", "DDT|4|31/02/2024", "DDT|4", "BOLLA|4|20/11/2024"}) {
        const FrmRicevuteProduttori f(nullptr, QString::fromLatin1(argomento));
        EXPECT_EQ(f.txtDalProduttore->text(), menu.txtDalProduttore->text()) << argomento;
        EXPECT_EQ(f.txtAlProduttore->text(), menu.txtAlProduttore->text()) << argomento;
        EXPECT_EQ(f.TxtDataFrom->text(), menu.TxtDataFrom->text()) << argomento;
        EXPECT_EQ(f.Txtdata->text(), menu.Txtdata->text()) << argomento;
    }
}

TEST_F(FinestraAutofattureSansa, RicevuteProduttoriConfermate)
{
    db().execute(QStringLiteral("UPDATE Produttori SET Occasionale = 1 WHERE Codice = 4"));
    FrmRicevuteProduttori f(nullptr, QStringLiteral("DDT|4|20/11/2024"));
    f.resize(f.sizeHint());
    f.Timer1_Timer();
    EXPECT_EQ(f.txtDalProduttore->text(), QStringLiteral("4 ROSSI P4"));
    EXPECT_EQ(f.txtAlProduttore->text(), QStringLiteral("4 ROSSI P4"));
    EXPECT_EQ(f.Txtdata->text(), QStringLiteral("20/11/2024"));
    EXPECT_EQ(f.TxtUltimo->text(), QStringLiteral("1"));
    fotografa(&f, QStringLiteral("FrmRicevuteProduttori"));
    EXPECT_LE(f.width(), 1366);
    EXPECT_LE(f.height(), 768);
    std::vector<DocumentoStampa> stampati;
    f.stampa = [&](DocumentoStampa &d, bool) {
        stampati.push_back(d);
        return true;
    };
    m.rispondiSi();
    f.CmdStampa->click();
    EXPECT_TRUE(m.contiene(QStringLiteral("salvare in archivio?")));
    ASSERT_EQ(stampati.size(), 1u);
    EXPECT_EQ(f.result(), QDialog::Accepted);
    // The lot must carry the ID of the stored receipt. The second query names no receipt because
    // the run printed only one.
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT IDRICEVUTAPRODUTTORE FROM Movimenti WHERE "
                                         "NMovimento = 40"))
                  .toInt(),
              db().scalar(QStringLiteral("SELECT ID FROM RicevuteProduttori")).toInt());
}

// A run the inputs refuse leaves the window open, the focus on the box the refusal names.
TEST_F(FinestraAutofattureSansa, CorsaRifiutataMetteIlFuocoSullaCasella)
{
    FrmAutofattureSansa a;
    FrmRicevuteProduttori r;
    // Each case spoils one box of one window. The box that should get the focus is listed apart,
    // since it can differ: a wrong oil price sends it to the pomace price, as one message covers
    // both prices.
    struct Caso
    {
        const char *nome;
        QDialog *finestra;
        QLineEdit *guasta;
        const char *testo;
        const char *messaggio;
        QWidget *fuoco;
    } casi[] = {
        {"self-invoices: first number", &a, a.TxtUltimo, "0",
         "Inserire inizio numerazione Autofatture!", a.TxtUltimo},
        {"self-invoices: invoice date", &a, a.TxtDataAutoFattura, "01/01/1990",
         "Data Autofattura non Valida!", a.TxtDataAutoFattura},
        {"self-invoices: pomace price", &a, a.TxtPrezzoSansa, "x",
         "Inserire il prezzo della Sansa Ciclo Continuo!", a.TxtPrezzoSansa},
        {"receipts: date", &r, r.Txtdata, "01/01/1990", "Data non valida", r.Txtdata},
        {"receipts: first number", &r, r.TxtUltimo, "0",
         "Il numero della prima ricevuta deve essere maggiore di 0", r.TxtUltimo},
        {"receipts: oil price", &r, r.TxtPrezzoMolenda, "x",
         "I prezzi devono essere numeri: correggerli.", r.TxtPrezzoSansa},
    };
    a.Timer1_Timer();
    r.Timer1_Timer();
    for (const Caso &c : casi) {
        SCOPED_TRACE(c.nome);
        // The text is put back at the end of the case, so the next case on the same window is
        // refused only for its own box.
        const QString prima = c.guasta->text();
        c.guasta->setText(QString::fromLatin1(c.testo));
        // Qt reports a focus widget only for the active window, so the window is shown and
        // activated before the click.
        c.finestra->show();
        QApplication::setActiveWindow(c.finestra);
        ASSERT_TRUE(QTest::qWaitForWindowActive(c.finestra));
        // The case holds a plain QDialog pointer, so the button common to both windows is found by
        // its object name.
        c.finestra->findChild<QPushButton *>(QStringLiteral("CmdStampa"))->click();
        EXPECT_TRUE(m.contiene(QString::fromUtf8(c.messaggio)));
        EXPECT_TRUE(c.finestra->isVisible());
        EXPECT_EQ(QApplication::focusWidget(), c.fuoco);
        c.guasta->setText(prima);
        c.finestra->hide();
    }
}

// The producers' receipts: a date box entered without a valid date takes the working date; a
// producer box left shows the producer's name, or warns and takes the focus back.
TEST_F(FinestraAutofattureSansa, RicevuteProduttoriCaselleDelPeriodoEDelProduttore)
{
    FrmRicevuteProduttori f;
    f.Timer1_Timer();
    f.show();
    QApplication::setActiveWindow(&f);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&f));
    // The focus starts on another box, so that moving it to the date box is a real change and
    // triggers the check made on entry.
    f.TxtUltimo->setFocus();
    f.TxtDataFrom->setText(QStringLiteral("31/02/2024"));
    f.TxtDataFrom->setFocus();
    EXPECT_EQ(f.TxtDataFrom->text(), QStringLiteral("30/11/2024"));

    // A producer box is checked when it is left, unlike the date box, so the focus goes in and
    // then out to the number box.
    f.txtDalProduttore->setText(QStringLiteral("4"));
    f.txtDalProduttore->setFocus();
    f.TxtUltimo->setFocus();
    EXPECT_EQ(f.txtDalProduttore->text(), QStringLiteral("4 ROSSI P4"));
    EXPECT_TRUE(m.messaggi.empty());

    // No producer has code 999. The typed text stays as it is, ready to be corrected, instead of
    // being cleared.
    f.txtAlProduttore->setText(QStringLiteral("999"));
    f.txtAlProduttore->setFocus();
    f.TxtUltimo->setFocus();
    EXPECT_TRUE(m.contiene(QStringLiteral("Codice produttore inesistente!")));
    EXPECT_EQ(f.txtAlProduttore->text(), QStringLiteral("999"));
    // Running the event loop briefly lets a focus change queued by the warning take place before
    // it is checked.
    QTest::qWait(20);
    EXPECT_TRUE(f.txtAlProduttore->hasFocus());
}

} // namespace
