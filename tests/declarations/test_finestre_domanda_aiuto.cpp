// The production-aid windows offscreen: selection, application, print to the raw port and the
// next subject; the positions window's load and save.
#include "declarations/DomandaAiuto.h"
#include "declarations/ui/FrmDomandaAiutoProduzione_Selezione.h"
#include "declarations/ui/FrmPersonalizzaDomandaAiutoProd.h"
#include "declarations/ui/FrmStampaDomandaAiutoProduzione.h"
#include "foundation/ArchivioAperto.h"
#include "foundation/Globali.h"
#include "foundation/INI_File.h"
#include "foundation/db/Database.h"
#include "foundation/ui/ElencoRicerca.h"
#include "support/ArchivioProva.h"
#include "support/AttesaModale.h"
#include "support/MessaggiScriptati.h"
#include "support/Scatti.h"
#include "support/StampaFinta.h"

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QMdiArea>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QTest>
#include <algorithm>
#include <gtest/gtest.h>

namespace {

// Each test here works on process-wide state: the open archive, GLOBALI, the print services and
// the current printer. SetUp points them at a temporary archive and at fakes owned by the fixture;
// TearDown puts them back while those members still exist, so no test may leave a service aimed at
// its own fakes.
class FinestreDomanda : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The copy has to be taken before the pointers below are replaced, because TearDown writes
        // it back whole.
        originali = Stampa::servizi();
        ArchivioAperto::corrente().chiudi();
        GLOBALI::reimposta();
        GLOBALI::stato().DataLavoro = QDate(2016, 11, 15);
        GLOBALI::stato().PercorsoArchivi = a.cartellaArchivi();
        GLOBALI::stato().PercorsoProgramma = a.percorso() + QLatin1Char('/');
        // The services receive addresses of fixture members, so they are valid only until the
        // fixture is destroyed; TearDown runs before that.
        Stampa::servizi().diretta = &diretta;
        Stampa::servizi().stampanti = &stampanti;
        Stampa::servizi().anteprima = &anteprima;
        Stampa::ImpostaStampanteAttuale(QString());
        // The tests insert their rows through db(), which asks the current archive for its
        // database, so the archive has to be open before a test body starts.
        ArchivioAperto::corrente().apri(
            db::Database::open(a.archivioCampagna()),
            {QStringLiteral("TORCHIVAR"), QStringLiteral("torchivar.tvr")});
        // The application windows are later looked for with findChild on this main window, so it
        // has to be the parent they are opened under.
        principale.setCentralWidget(new QMdiArea(&principale));
        principale.resize(1366, 700);
        principale.show();
    }
    void TearDown() override
    {
        // The archive is closed here, before member destruction reaches the ArchivioProva its file
        // came from.
        ArchivioAperto::corrente().chiudi();
        GLOBALI::reimposta();
        Stampa::servizi() = originali;
        Stampa::ImpostaStampanteAttuale(QString());
    }
    db::Database &db() { return ArchivioAperto::corrente().database(); }
    // WriteOnly truncates, so each call replaces the whole file and a test can switch settings
    // halfway by calling it again. The local QFile closes on return, which flushes the text before
    // a window reads it. A failed ASSERT leaves only this helper, not the calling test.
    void scriviIni(const QByteArray &testo)
    {
        QFile ini(a.file(QStringLiteral("Stampanti.ini")));
        ASSERT_TRUE(ini.open(QIODevice::WriteOnly));
        ini.write(testo);
    }

    ArchivioProva a;
    MessaggiScriptati m;
    DirettaFinta diretta;
    StampantiFinte stampanti;
    AnteprimaFinta anteprima;
    Stampa::ServiziStampa originali;
    // Declared last and therefore destroyed first: windows still parented to it go while the fakes
    // and the message script are alive.
    QMainWindow principale;
};

} // namespace

TEST_F(FinestreDomanda, SelezioneDomandaStampaESuccessiva)
{
    scriviIni("[CAT4]\r\nTIPOSTAMPA=DIRETTA\r\n");
    for (int c : {1, 2, 3})
        db().execute(QStringLiteral("INSERT INTO Produttori (Codice, Cognome, Nome) VALUES (?, ?, "
                                    "'A')"),
                     {c, QStringLiteral("P%1").arg(c)});
    // Producer 2 has nothing milled: passed over.
    for (int c : {1, 3})
        db().execute(QStringLiteral("INSERT INTO Movimenti (NMovimento, ClienteID, "
                                    "OliveAcquistate, \"Kg Olive\", \"Kg Olio\", Stato, "
                                    "\"Numero Pesata\") VALUES (?, ?, 0, 100, 15, 'MOLITO', ?)"),
                     {c, c, c});

    // The callback is armed before Apri because it has to act on the selection while Apri is
    // showing it; eseguita() then proves that it ran.
    auto codice = AttesaModale::su<FrmDomandaAiutoProduzione_Selezione>(
        [this](FrmDomandaAiutoProduzione_Selezione *s) {
            // The selection opens on all subjects with the code box disabled; the box can be used
            // only after a single producer is chosen.
            EXPECT_TRUE(s->OptTutti->isChecked());
            EXPECT_FALSE(s->txtcodice->isEnabled());
            QTest::mouseClick(s->OptProduttore, Qt::LeftButton);
            // Two refusals with different messages: "abc" is no code at all, while 99 is a
            // well-formed code that matches no producer and so gives an empty run. The window
            // stays usable after both, since the next click goes to the same one.
            s->txtcodice->setText(QStringLiteral("abc"));
            QTest::mouseClick(s->CmdStampa, Qt::LeftButton);
            EXPECT_TRUE(m.contiene(QStringLiteral("Codice non valido")));
            s->txtcodice->setText(QStringLiteral("99"));
            QTest::mouseClick(s->CmdStampa, Qt::LeftButton);
            EXPECT_TRUE(m.contiene(QStringLiteral("Nessuna domanda da stampare")));
            // Going back to all subjects makes the code 99 left in the box irrelevant, and this
            // time the run starts.
            QTest::mouseClick(s->OptTutti, Qt::LeftButton);
            QTest::mouseClick(s->CmdStampa, Qt::LeftButton);
        });
    FrmDomandaAiutoProduzione_Selezione::Apri(&principale, {});
    ASSERT_TRUE(codice->eseguita());
    auto *f = principale.findChild<FrmStampaDomandaAiutoProduzione *>();
    ASSERT_TRUE(f);
    EXPECT_EQ(f->TxtCognome->text(), QStringLiteral("P1"));
    // The total counts applications and not producers: three producers exist, but only 1 and 3
    // have milled olives, hence 1/2.
    EXPECT_EQ(f->LblProgresso->text(), QStringLiteral("DOMANDA : 1/2"));
    // A picture is saved only when the environment variable names a folder; otherwise the step
    // does nothing and the test result doesn't depend on it.
    if (const QString cartella = qEnvironmentVariable("TORCHIVAR_SCATTI"); !cartella.isEmpty())
        f->window()->grab().save(cartella + QStringLiteral("/FrmStampaDomandaAiutoProduzione.png"));
    // A correction typed on screen goes to the print.
    f->TxtNome->setText(QStringLiteral("MARIO"));
    // F12 prints and then moves on by itself: the checks below find one raw print and the window
    // already on P3, with no other click in between.
    QTest::keyClick(f->TxtNome, Qt::Key_F12);
    // Comparing the whole list also proves that the text was sent once and to no other port.
    EXPECT_EQ(diretta.destinazioni, QStringList{DomandaAiuto::portaDiretta()});
    EXPECT_TRUE(diretta.scritto.contains("MARIO"));
    EXPECT_EQ(f->TxtCognome->text(), QStringLiteral("P3"));
    EXPECT_EQ(f->LblProgresso->text(), QStringLiteral("DOMANDA : 2/2"));
    // The end of the list shows the selection again with its choices.
    auto ritorno = AttesaModale::su<FrmDomandaAiutoProduzione_Selezione>(
        [](FrmDomandaAiutoProduzione_Selezione *s) {
            EXPECT_TRUE(s->OptTutti->isChecked());
            QTest::mouseClick(s->CmdChiudi, Qt::LeftButton);
        });
    // On application 2/2 there is no next subject, so this click ends the run and opens the
    // selection again. The callback armed above has to close it, or its modal loop would keep the
    // click from returning.
    QTest::mouseClick(f->SSCommand1, Qt::LeftButton);
    EXPECT_TRUE(ritorno->eseguita());
}

namespace {

// Qt's warnings while it lives, kept to be checked.
class AvvisiQt
{
public:
    // qInstallMessageHandler replaces the handler of the whole process and returns the old one,
    // which is kept for the destructor. Instances must therefore be destroyed in the reverse order
    // of their creation, as local variables are.
    AvvisiQt() { m_precedente = qInstallMessageHandler(&AvvisiQt::registra); }
    ~AvvisiQt() { qInstallMessageHandler(m_precedente); }
    // Qt takes a plain function as handler, with no object attached, so the list is static too. It
    // outlives each instance and is shared by them, which is why the tests clear it before they
    // start listening.
    static QStringList &testi()
    {
        static QStringList t;
        return t;
    }

private:
    // The message type is ignored, so debug and information texts are kept along with warnings.
    // Nothing is passed on to the previous handler while this one is installed.
    static void registra(QtMsgType, const QMessageLogContext &, const QString &testo)
    {
        testi().append(testo);
    }
    QtMessageHandler m_precedente = nullptr;
};

} // namespace

// A producer chosen alone with no olives, a supplier alone with none: the selection says there
// is no application and stays, never opening the application window; the run of one producer
// ends on the selection again, its modal loop never entered twice.
TEST_F(FinestreDomanda, SoggettoSoloSenzaOliveRestaSullaSelezione)
{
    // Messages kept by an earlier test in the same process would otherwise count in the final
    // check.
    AvvisiQt::testi().clear();
    AvvisiQt avvisi;
    scriviIni("[CAT4]\r\nTIPOSTAMPA=DIRETTA\r\n");
    for (int c : {5, 6})
        db().execute(QStringLiteral("INSERT INTO Produttori (Codice, Cognome, Nome) VALUES (?, ?, "
                                    "'A')"),
                     {c, QStringLiteral("P%1").arg(c)});
    // A code made largely of W and M, wide letters in proportional fonts, makes the width check
    // further down a demanding one.
    db().execute(QStringLiteral("UPDATE Produttori SET CF = 'WWWMWW25D49F205Z', Sesso = 'F' "
                                "WHERE Codice = 6"));
    db().execute(QStringLiteral("INSERT INTO Fornitori (Codice, Cognome) VALUES (20, 'F20')"));
    // Only producer 6 gets a milled lot; producer 5 and supplier 20 stay without movements, so
    // their choice gives an empty run.
    db().execute(QStringLiteral("INSERT INTO Movimenti (NMovimento, ClienteID, OliveAcquistate, "
                                "\"Kg Olive\", \"Kg Olio\", Stato, \"Numero Pesata\") VALUES (1, "
                                "6, 0, 100, 15, 'MOLITO', 1)"));
    // All three attempts take place in one showing of the selection: 5 and 20 are refused and
    // leave it open, and 6 starts the run that lets Apri return.
    auto scelta = AttesaModale::su<FrmDomandaAiutoProduzione_Selezione>(
        [this](FrmDomandaAiutoProduzione_Selezione *s) {
            fotografa(s, QStringLiteral("FrmDomandaAiutoProduzione_Selezione"));
            QTest::mouseClick(s->OptProduttore, Qt::LeftButton);
            s->txtcodice->setText(QStringLiteral("5"));
            QTest::mouseClick(s->CmdStampa, Qt::LeftButton);
            EXPECT_TRUE(m.contiene(QStringLiteral("Nessuna domanda da stampare")));
            EXPECT_TRUE(s->isVisible());
            // A null result means the application window was not even created, which is stricter
            // than finding it hidden.
            EXPECT_FALSE(principale.findChild<FrmStampaDomandaAiutoProduzione *>());
            QTest::mouseClick(s->OptFornitore, Qt::LeftButton);
            s->txtcodice->setText(QStringLiteral("20"));
            QTest::mouseClick(s->CmdStampa, Qt::LeftButton);
            EXPECT_TRUE(m.contiene(QStringLiteral("Nessuna domanda da stampare")));
            EXPECT_TRUE(s->isVisible());
            QTest::mouseClick(s->OptProduttore, Qt::LeftButton);
            s->txtcodice->setText(QStringLiteral("6"));
            QTest::mouseClick(s->CmdStampa, Qt::LeftButton);
        });
    FrmDomandaAiutoProduzione_Selezione::Apri(&principale, {});
    ASSERT_TRUE(scelta->eseguita());
    auto *f = principale.findChild<FrmStampaDomandaAiutoProduzione *>();
    ASSERT_TRUE(f);
    EXPECT_EQ(f->LblProgresso->text(), QStringLiteral("DOMANDA : 1/1"));
    // A woman shown as one; her whole fiscal code in sight.
    EXPECT_TRUE(f->OptF->isChecked());
    // The box has to be at least as wide as its own text in its own font plus 8 pixels: a text 150
    // pixels wide needs a box of 158.
    EXPECT_GE(f->TxtCF->width(), f->TxtCF->fontMetrics().horizontalAdvance(f->TxtCF->text()) + 8);
    fotografa(f->window(), QStringLiteral("FrmStampaDomandaAiutoProduzione_donna"));
    auto ritorno = AttesaModale::su<FrmDomandaAiutoProduzione_Selezione>(
        [](FrmDomandaAiutoProduzione_Selezione *s) {
            // The selection comes back with the choice that started the run, not with the initial
            // one of all subjects.
            EXPECT_TRUE(s->OptProduttore->isChecked());
            QTest::mouseClick(s->CmdChiudi, Qt::LeftButton);
        });
    QTest::mouseClick(f->SSCommand1, Qt::LeftButton);
    EXPECT_TRUE(ritorno->eseguita());
    // QDialog::exec warns of a "Recursive call" when it is entered again on a dialog already
    // running it, so the absence of that word shows the loop was entered once at a time. On
    // failure every kept message is printed.
    EXPECT_FALSE(AvvisiQt::testi().join(QLatin1Char('\n')).contains(QStringLiteral("Recursive")))
        << AvvisiQt::testi().join(QLatin1Char('\n')).toStdString();
}

// A run that ends while the selection's modal loop still runs brings the selection back once
// that loop has ended, not inside it.
TEST_F(FinestreDomanda, RitornoDuranteIlCicloDellaSelezione)
{
    AvvisiQt::testi().clear();
    AvvisiQt avvisi;
    // Declared outside the callback that fills it, because it must still exist when the selection
    // appears the second time and when the checks after Apri read it.
    std::unique_ptr<AttesaModale> secondo;
    auto primo = AttesaModale::su<FrmDomandaAiutoProduzione_Selezione>(
        [&secondo](FrmDomandaAiutoProduzione_Selezione *s) {
            // Hiding a dialog asks its exec loop to end, but the loop is still on the stack while
            // this callback runs. Calling mostraDiNuovo at this point therefore asks for the
            // return at the critical moment.
            s->hide();
            s->mostraDiNuovo();
            // The second wait is armed before this callback returns, so it is ready when the
            // selection is shown again, and it closes that showing.
            secondo = AttesaModale::su<FrmDomandaAiutoProduzione_Selezione>(
                [](FrmDomandaAiutoProduzione_Selezione *r) {
                    QTest::mouseClick(r->CmdChiudi, Qt::LeftButton);
                });
        });
    // Nothing processes events between Apri and the checks, so both showings must have come and
    // gone by the time Apri returns.
    FrmDomandaAiutoProduzione_Selezione::Apri(&principale, {});
    EXPECT_TRUE(primo->eseguita());
    ASSERT_TRUE(secondo);
    EXPECT_TRUE(secondo->eseguita());
    EXPECT_FALSE(AvvisiQt::testi().join(QLatin1Char('\n')).contains(QStringLiteral("Recursive")));
}

// The code box searches by name: two words pick a surname and a name, and the run starts on
// the row the list stands on.
TEST_F(FinestreDomanda, SelezionePerCognomeENome)
{
    scriviIni("[CAT4]\r\nTIPOSTAMPA=DIRETTA\r\n");
    // The names overlap on purpose of the search: "ROSSI" alone fits two rows and "MAR" alone fits
    // both MARIO and MARIA, so only the two words together single out one producer.
    const struct
    {
        int codice;
        const char *cognome, *nome;
    } produttori[] = {{1, "ROSSI", "MARIO"}, {2, "ROSSI", "LUIGI"}, {3, "VERDI", "MARIA"}};
    for (const auto &p : produttori) {
        db().execute(QStringLiteral("INSERT INTO Produttori (Codice, Cognome, Nome) VALUES (?, ?, "
                                    "?)"),
                     {p.codice, QString::fromUtf8(p.cognome), QString::fromUtf8(p.nome)});
        // Each producer has a milled lot, so which application opens depends on the selection
        // alone.
        db().execute(QStringLiteral("INSERT INTO Movimenti (NMovimento, ClienteID, "
                                    "OliveAcquistate, \"Kg Olive\", \"Kg Olio\", Stato, "
                                    "\"Numero Pesata\") VALUES (?, ?, 0, 100, 15, 'MOLITO', ?)"),
                     {p.codice, p.codice, p.codice});
    }

    auto scelta = AttesaModale::su<FrmDomandaAiutoProduzione_Selezione>(
        [this](FrmDomandaAiutoProduzione_Selezione *s) {
            QTest::mouseClick(s->OptProduttore, Qt::LeftButton);
            // With nothing typed the list holds all the producers; the text then narrows it as it
            // changes, with no key to confirm.
            EXPECT_EQ(s->ElencoCodice->righe(), 3);
            // Lower case and an unfinished second word are enough: "rossi mar" fits ROSSI MARIO,
            // but neither ROSSI LUIGI nor VERDI MARIA.
            s->txtcodice->setText(QStringLiteral("rossi mar"));
            EXPECT_EQ(s->ElencoCodice->righe(), 1);
            EXPECT_EQ(s->TxtRagioneS->text(), QStringLiteral(" ROSSI MARIO"));
            if (const QString cartella = qEnvironmentVariable("TORCHIVAR_SCATTI");
                !cartella.isEmpty())
                s->grab().save(cartella +
                               QStringLiteral("/FrmDomandaAiutoProduzione_Selezione.png"));
            // A name that finds nobody is no code.
            s->txtcodice->setText(QStringLiteral("BIANCHI"));
            EXPECT_TRUE(s->TxtRagioneS->text().isEmpty());
            // With no row to stand on, the name is refused with the same message as a malformed
            // code.
            QTest::mouseClick(s->CmdStampa, Qt::LeftButton);
            EXPECT_TRUE(m.contiene(QStringLiteral("Codice non valido")));
            // "ROSSI L" leaves only LUIGI, so the run starts on producer 2 although no number was
            // ever typed.
            s->txtcodice->setText(QStringLiteral("ROSSI L"));
            QTest::mouseClick(s->CmdStampa, Qt::LeftButton);
        });
    FrmDomandaAiutoProduzione_Selezione::Apri(&principale, {});
    ASSERT_TRUE(scelta->eseguita());
    auto *f = principale.findChild<FrmStampaDomandaAiutoProduzione *>();
    ASSERT_TRUE(f);
    EXPECT_EQ(f->TxtCognome->text(), QStringLiteral("ROSSI"));
    EXPECT_EQ(f->TxtNome->text(), QStringLiteral("LUIGI"));
    EXPECT_EQ(f->LblProgresso->text(), QStringLiteral("DOMANDA : 1/1"));
    auto ritorno = AttesaModale::su<FrmDomandaAiutoProduzione_Selezione>(
        [](FrmDomandaAiutoProduzione_Selezione *s) {
            EXPECT_TRUE(s->OptProduttore->isChecked());
            QTest::mouseClick(s->CmdChiudi, Qt::LeftButton);
        });
    QTest::mouseClick(f->SSCommand1, Qt::LeftButton);
    EXPECT_TRUE(ritorno->eseguita());
}

// F11 previews the application as it would print, and moves nothing: the raw text in the text
// preview, or, when the print places texts on the page, that page on the printer it would use.
TEST_F(FinestreDomanda, AnteprimaComeLaStampa)
{
    db().execute(QStringLiteral("INSERT INTO Produttori (Codice, Cognome, Nome) VALUES (1, "
                                "'ROSSI', 'MARIO')"));
    db().execute(QStringLiteral("INSERT INTO Movimenti (NMovimento, ClienteID, OliveAcquistate, "
                                "\"Kg Olive\", \"Kg Olio\", Stato, \"Numero Pesata\") VALUES (1, "
                                "1, 0, 100, 15, 'MOLITO', 1)"));
    // The run is built directly, without the selection window. Avvia takes it over through
    // std::move, so corsa is empty afterwards and must not be used.
    auto corsa = std::make_unique<CorsaDomandeAiuto::Corsa>(db(), CorsaDomandeAiuto::Modo::Tutti);
    FrmStampaDomandaAiutoProduzione::Avvia(&principale, std::move(corsa));
    auto *f = principale.findChild<FrmStampaDomandaAiutoProduzione *>();
    ASSERT_TRUE(f);

    // The settings are written after the window is open, and rewritten between the two F11
    // presses: each preview must follow the file as it stands at that moment.
    scriviIni("[CAT4]\r\nTIPOSTAMPA=DIRETTA\r\n");
    QTest::keyClick(f->TxtNome, Qt::Key_F11);
    ASSERT_EQ(anteprima.mostrati.size(), 1);
    // The fake preview keeps the path of the file it was shown, so the content is read from disk.
    QFile file(anteprima.mostrati.constFirst());
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_TRUE(file.readAll().contains("ROSSI"));
    EXPECT_TRUE(stampanti.anteprimePosizionate.isEmpty());

    // This replaces the previous settings entirely. The section now belongs to this one form, and
    // with TESTO the surname gets a place on the page: 30 across and 40 down.
    scriviIni("[CAT4:DOMANDA_AIUTO_PRODUZIONE]\r\nTIPOSTAMPA=TESTO\r\nCognome_X=30\r\n"
              "Cognome_Y=40\r\n");
    QTest::keyClick(f->TxtNome, Qt::Key_F11);
    ASSERT_EQ(stampanti.anteprimePosizionate.size(), 1);
    // The settings name no printer here, yet the placed preview must still say which one it is
    // for.
    EXPECT_EQ(stampanti.anteprimePosizionate.constFirst().first, QStringLiteral("UFFICIO"));
    const auto &testi = stampanti.anteprimePosizionate.constFirst().second;
    // Other texts may be placed on the page as well, so one match on text and both coordinates is
    // enough.
    EXPECT_TRUE(std::any_of(testi.begin(), testi.end(), [](const Stampa::TestoPosizionato &t) {
        return t.testo == QStringLiteral("ROSSI") && t.x == 30 && t.y == 40;
    }));
    // Nothing printed, the run stands on the same subject.
    EXPECT_TRUE(diretta.destinazioni.isEmpty());
    EXPECT_TRUE(stampanti.lavori.isEmpty());
    EXPECT_EQ(f->LblProgresso->text(), QStringLiteral("DOMANDA : 1/1"));
    // Still one: the placed preview did not open the text preview too.
    EXPECT_EQ(anteprima.mostrati.size(), 1);
    f->close();
}

TEST_F(FinestreDomanda, PosizioniCaricateESalvate)
{
    // The boxes are reached by index: 2 is Nome and 0 is Cognome, in both the TxtX and the TxtY
    // arrays.
    scriviIni("[CAT4:DOMANDA_AIUTO_PRODUZIONE]\r\nNome_X=15\r\nCognome_Y=20\r\n");
    {
        // Each block has its own window, destroyed at the closing brace, so the second one loads
        // its values anew from the file and not from what was typed in the first.
        FrmPersonalizzaDomandaAiutoProd f;
        EXPECT_EQ(f.TxtX[2]->text(), QStringLiteral("15"));
        EXPECT_EQ(f.TxtY[0]->text(), QStringLiteral("20"));
        if (const QString cartella = qEnvironmentVariable("TORCHIVAR_SCATTI");
            !cartella.isEmpty()) {
            f.show();
            f.grab().save(cartella + QStringLiteral("/FrmPersonalizzaDomandaAiutoProd.png"));
        }
        f.TxtX[2]->setText(QStringLiteral("12,5"));
        QTest::mouseClick(f.CmdChiudi, Qt::LeftButton); // "&Annulla"
    }
    // Cancelling must leave the 15 of the file and drop the 12,5 typed. The key is asked for as
    // nome_X though it was written as Nome_X, so the lookup has to ignore case.
    EXPECT_EQ(INI_File::LeggiINI(DomandaAiuto::CodiceStampa, QStringLiteral("nome_X"),
                                 QStringLiteral("Stampanti.ini")),
              QStringLiteral("15"));
    {
        FrmPersonalizzaDomandaAiutoProd f;
        f.TxtX[2]->setText(QStringLiteral("12,5"));
        f.TxtY[39]->setText(QStringLiteral("200"));
        // In this window the button saves what the boxes hold and closes with Accepted; the 12,5
        // and 200 just typed are what the file must contain.
        QTest::mouseClick(f.CmdImpostaStandard, Qt::LeftButton);
        EXPECT_EQ(f.result(), QDialog::Accepted);
    }
    // The file is read as plain text because its layout is being checked too, which a lookup by
    // key would not show.
    QFile ini(a.file(QStringLiteral("Stampanti.ini")));
    ASSERT_TRUE(ini.open(QIODevice::ReadOnly));
    const QString testo = QString::fromLatin1(ini.readAll());
    // The key replaced in place, no second one; the column keys before the row keys.
    EXPECT_EQ(testo.count(QRegularExpression(QStringLiteral("^nome_X="),
                                             QRegularExpression::CaseInsensitiveOption |
                                                 QRegularExpression::MultilineOption)),
              1);
    EXPECT_TRUE(testo.contains(QStringLiteral("_X=12,5")));
    // If each field's two keys were written side by side, PIVA_Y would come before Data2_X; this
    // order shows that the X keys come as a block ahead of the Y keys. Data2 is the field at index
    // 39, as the 200 below confirms.
    EXPECT_LT(testo.indexOf(QStringLiteral("Data2_X=")), testo.indexOf(QStringLiteral("PIVA_Y=")));
    EXPECT_TRUE(testo.contains(QStringLiteral("Data2_Y=200")));
}

TEST_F(FinestreDomanda, PosizioniNonScrivibiliTengonoApertaLaFinestra)
{
    // A folder where the file should be: nothing can be written there.
    ASSERT_TRUE(QDir(a.percorso()).mkpath(QStringLiteral("Stampanti.ini")));
    FrmPersonalizzaDomandaAiutoProd f;
    f.show();
    // The same button that closes the window after a good save must report the failure here and
    // leave the window open, so the typed positions are not lost.
    QTest::mouseClick(f.CmdImpostaStandard, Qt::LeftButton);
    EXPECT_TRUE(m.contiene(QStringLiteral("Impossibile scrivere le posizioni in Stampanti.ini")));
    EXPECT_TRUE(f.isVisible());
}
