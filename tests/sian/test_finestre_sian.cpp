// The SIAN windows offscreen, driven as the user does: the register window's offers, run,
// preview (clear a row, export, Yes) and the labels moving on; a master-data window's
// preparation and export.
#include "support/ArchivioProva.h"
#include "support/AttesaModale.h"
#include "support/MessaggiScriptati.h"
#include "support/Scatti.h"
#include "support/SchermoUfficio.h"

#include "foundation/ArchivioAperto.h"
#include "foundation/Globali.h"
#include "foundation/Parametri.h"
#include "foundation/db/Database.h"
#include "foundation/ui/ComandiFinestre.h"
#include "foundation/ui/Misure.h"
#include "sian/RegistroOli.h"
#include "sian/ui/FrmSianInvioAnagrafico.h"
#include "sian/ui/FrmSianRegistroOli.h"
#include "sian/ui/FrmSianRegistroOli_Anteprima.h"
#include "sian/ui/PannelloInvio.h"

#include <QAbstractItemModel>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QTableView>
#include <QTest>
#include <functional>
#include <gtest/gtest.h>

namespace {

// Opens the SIAN windows on a season archive with known settings and drives their buttons and
// fields. The windows work on the open archive, the global state and the cached settings, which
// are shared by the whole process, so SetUp puts all three in a known state and TearDown clears
// them. Messages are answered by the scripted object m, whose answers must be given before the
// action that asks. The results are then read from the widgets, the written files and the
// database.
class FinestreSian : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The 1366x768 screen is made: its description is no longer needed.
        QFile::remove(g_configurazioneSchermoUfficio);
        // Whatever archive is open is closed before the state is reset, and the paths and date are
        // set before the new one is opened.
        ArchivioAperto::corrente().chiudi();
        GLOBALI::reimposta();
        auto &stato = GLOBALI::stato();
        stato.PercorsoArchivi = archivio.cartellaArchivi();
        stato.PercorsoProgramma = archivio.percorso() + QLatin1Char('/');
        // The work date appears again in the tests: as 20161115 in the file names and as the
        // proposed end of the period.
        stato.DataLavoro = QDate(2016, 11, 15);
        ArchivioAperto::corrente().apri(
            db::Database::open(archivio.archivioCampagna()),
            {QStringLiteral("TORCHIVAR"), QStringLiteral("torchivar.tvr")});
        // CFCuaa at 0 makes the VAT number the company code, as the file names show. The last send
        // on 31/10/2016, register counter 7 and the missing tank counter are the starting points
        // of the tests' figures.
        db().executeScript(QStringLiteral(
            "DELETE FROM InfoFrantoio; INSERT INTO InfoFrantoio (CFCuaa, CF, PIVA, ID_DEPOSITO) "
            "VALUES (0, 'RSSMRA80A01H501U', '01234567890', '12345'); "
            "DELETE FROM Movimenti; DELETE FROM Posture; DELETE FROM Produttori; "
            "DELETE FROM Fornitori; DELETE FROM \"Clienti Esterni\"; DELETE FROM Sansifici; "
            "UPDATE Parametri SET DataUltimoInvioSian = '31/10/2016', "
            "SIANREGISTRO_PROGINVIO = '7', SIANPOSTURE_PROGINVIO = NULL;"));
        // The UPDATE went straight to the table, so the cached settings have to be read again or
        // they would keep the earlier values.
        ContestoParametri::corrente().ricarica();
        QDir().mkpath(archivio.file(QStringLiteral("invii")));
    }
    void TearDown() override
    {
        // The open archive outlives the test object, so it must be closed before the member
        // archivio is destroyed.
        ArchivioAperto::corrente().chiudi();
        GLOBALI::reimposta();
    }
    // Asks for the open archive at each call, so after a change of season the same call reaches
    // the other database.
    db::Database &db() { return ArchivioAperto::corrente().database(); }
    QString valore(const QString &sql)
    {
        db::Statement st(db(), sql);
        return st.next() ? st.value(0).toString() : QStringLiteral("<none>");
    }

    ArchivioProva archivio;
    MessaggiScriptati m;
};

TEST_F(FinestreSian, RegistroDalleOfferteAllInvio)
{
    // One unsent producer and one unsent tank, enough to make the window ask both questions.
    db().execute("INSERT INTO Produttori (Codice, Cognome, TrasmessoSIAN) VALUES (5, 'ROSSI', 0)");
    db().execute("INSERT INTO Posture (ID, Descrizione, TrasmessaSian) VALUES (3, 'S3', 0)");
    // One delivery a day on two days, to get two operations that can be told apart by date in the
    // file.
    for (const char *d : {"2016-11-02", "2016-11-03"})
        db().execute("INSERT INTO Movimenti (ClienteID, \"Data Entrata\", \"Kg Olive\", "
                     "QualitaOliveID, OliveAcquistate) VALUES (0, ?, 300, 1, 0)",
                     {QString::fromLatin1(d)});
    // Both answers must be ready before the window is shown, because it asks on its own. Subjects
    // come first, then tanks.
    m.rispondiNo(); // subjects not sent yet: not now
    m.rispondiNo(); // tanks not sent yet: not now

    std::unique_ptr<FrmSianRegistroOli> w(
        static_cast<FrmSianRegistroOli *>(FrmSianRegistroOli::Crea(nullptr, {})));
    w->resize(1366, 768);
    w->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(w.get()));
    // The button is still disabled when the window appears and is enabled later from the event
    // loop, so the next line waits for it. Checking the messages sooner could miss the questions.
    EXPECT_FALSE(w->CmdStampa->isEnabled());
    QTRY_VERIFY(w->CmdStampa->isEnabled());
    EXPECT_TRUE(m.contiene("Esistono produttori/clienti/fornitori non ancora esportati"));
    EXPECT_TRUE(m.contiene("Esistono posture non ancora esportate"));
    EXPECT_EQ(w->LblDataUltimoInvio->text(), "31/10/2016");
    // Six days after the last send. The period starts the day after it, 01/11/2016, and ends on
    // the work date.
    EXPECT_EQ(w->LblProssimoInvio->text(), "06/11/2016");
    EXPECT_EQ(w->TxtDataFrom->text(), "01/11/2016");
    EXPECT_EQ(w->TxtDataTO->text(), "15/11/2016");
    QTest::mouseClick(w->CmdOpzioni, Qt::LeftButton);
    EXPECT_TRUE(w->CausaliVisibili());
    // Each entry of Causali() must have a check box stored under its name: value() gives a null
    // pointer for an unknown key.
    for (const RegistroOli::Causale &c : RegistroOli::Causali()) {
        SCOPED_TRACE(c.casella);
        EXPECT_TRUE(w->caselle.value(QString::fromLatin1(c.casella))->isEnabled());
    }
    fotografa(w.get(), QStringLiteral("FrmSianRegistroOli"));

    const QString cartella = archivio.file(QStringLiteral("invii"));
    // The handler must be in place before the click on CmdStampa, since the preview is modal and
    // the click does not return until it is closed.
    auto attesa =
        AttesaModale::su<FrmSianRegistroOli_Anteprima>([&](FrmSianRegistroOli_Anteprima *a) {
            QAbstractItemModel *modello = a->TDBGrid1->model();
            EXPECT_EQ(modello->rowCount(), 2);
            EXPECT_EQ(modello->headerData(1, Qt::Horizontal).toString(), "Invia");
            // The run's count over the grid: what it staged, and what it refused.
            EXPECT_EQ(a->LblRiepilogo->text(),
                      "Operazioni generate: 2. Righe rifiutate, escluse dal file: 0.");
            fotografa(a, QStringLiteral("FrmSianRegistroOli_Anteprima"));
            // Clear the first day's row.
            EXPECT_TRUE(modello->setData(modello->index(0, 1), Qt::Unchecked, Qt::CheckStateRole));
            EXPECT_EQ(modello->data(modello->index(0, 1), Qt::CheckStateRole).toInt(),
                      Qt::Unchecked);
            // Takes the place of the file dialog. Only the folder of the answer matters here: the
            // file checked below is in that folder, but under the name the program builds.
            a->sceltaFile = [&](const QString &, const QString &) {
                return cartella + "/x.txt";
            };
            // Typed over the proposed 7. The file name carries it padded to five digits, 00040,
            // and the next value, 41, is stored.
            a->Pannello->TxtProgressivoInvio->setText("40");
            m.rispondiSi();
            QTest::mouseClick(a->Pannello->CmdEsporta, Qt::LeftButton);
        });
    QTest::mouseClick(w->CmdStampa, Qt::LeftButton);
    // Without this check a preview that did not open would skip every expectation inside the
    // handler.
    EXPECT_TRUE(attesa->eseguita());
    EXPECT_TRUE(m.contiene("Vuoi salvare la data e il progressivo dell'ultimo invio?"));

    QFile file(cartella + "/01234567890_20161115_00040_OPERREGI.txt");
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QList<QByteArray> linee = file.readAll().split('\n');
    ASSERT_EQ(linee.size(), 2); // one line and the end
    EXPECT_TRUE(linee[0].contains(";03112016;")) << linee[0].toStdString();
    EXPECT_EQ(valore("SELECT SIANREGISTRO_PROGINVIO FROM Parametri"), "41");
    // The date stored is the end of the period, not that of the row sent, which was 3 November.
    EXPECT_EQ(valore("SELECT DataUltimoInvioSian FROM Parametri"), "15/11/2016");
    // The cached settings must follow the table, since the database was written while they were
    // loaded.
    EXPECT_EQ(ContestoParametri::corrente().valore("DataUltimoInvioSian").toString(), "15/11/2016");
    EXPECT_EQ(w->LblDataUltimoInvio->text(), "15/11/2016");
    EXPECT_EQ(w->TxtDataFrom->text(), "16/11/2016");
    // The day after the last send is already past the work date, so the end is moved up to the
    // start and the period is not reversed.
    EXPECT_EQ(w->TxtDataTO->text(), "16/11/2016");
}

// The SIAN run after a send from the closed season: the copy of season 2016/2017 activated to
// send an operation its close left unsent proposes the progressive the current season would
// (here 9, the current season having sent 8 meanwhile, not its own 7); once sent, the current
// season proposes the next one and shows the send as its last.
TEST_F(FinestreSian, InvioDallaCampagnaChiusaProsegueLaSerie)
{
    const QString cartella = archivio.file(QStringLiteral("invii"));
    const QString copia = QStringLiteral("TORCHIVAR/2016_2017.tvr");
    // The folder must exist before the copy: VACUUM INTO creates the file, not the directories
    // above it.
    QDir().mkpath(archivio.cartellaArchivi() + QStringLiteral("TORCHIVAR"));
    db().execute("INSERT INTO Movimenti (ClienteID, \"Data Entrata\", \"Kg Olive\", "
                 "QualitaOliveID, OliveAcquistate) VALUES (0, '2016-11-02', 300, 1, 0)");
    // The copy is taken while the delivery is present and the counter is 7. The current season is
    // changed only afterwards, which is what makes the two differ.
    db().execute("VACUUM INTO ?", {archivio.cartellaArchivi() + copia});
    // The close emptied the current season; a send made there since took 8.
    db().execute("DELETE FROM Movimenti");
    db().execute("UPDATE Parametri SET SIANREGISTRO_PROGINVIO = '9'");

    // Opens the copy as a closed season: besides its own path, the description carries the current
    // season's file, whose counter is expected below.
    ArchivioAperto::corrente().apri(
        db::Database::open(archivio.cartellaArchivi() + copia),
        {QStringLiteral("TORCHIVAR"), copia, true, QStringLiteral("torchivar.tvr")});
    ContestoParametri::corrente().ricarica();
    RegistroOli::Opzioni o;
    // Start and end are the same day, so the staging holds just the delivery of 2 November.
    o.dal = o.al = QStringLiteral("02/11/2016");
    o.numeroIniziale = QStringLiteral("1");
    o.spuntate = {QStringLiteral("ChkAP")};
    o.testata = {QStringLiteral("01234567890"), QStringLiteral("12345")};
    ASSERT_EQ(RegistroOli::Genera(db(), o).righe, 1);
    {
        // The preview lives in its own block, so it is gone before the archive is changed below.
        FrmSianRegistroOli_Anteprima a;
        // Set by hand because no register window opened this preview; it is the date saved as the
        // last send.
        a.AllaData = QStringLiteral("02/11/2016");
        EXPECT_EQ(a.Pannello->TxtProgressivoInvio->text(), "9");
        // Here the name proposed by the program is accepted, so the file checked below shows the
        // proposal itself.
        a.sceltaFile = [&](const QString &, const QString &nome) {
            return cartella + u'/' + nome;
        };
        m.rispondiSi();
        a.CmdEsporta_Click();
    }
    EXPECT_TRUE(m.contiene("Vuoi salvare la data e il progressivo dell'ultimo invio?"));
    EXPECT_TRUE(QFile::exists(cartella + "/01234567890_20161115_00009_OPERREGI.txt"));
    // Read in the copy, which is still open: it holds 10 and the new date. The same query after
    // returning to the current season shows that both archives were updated.
    EXPECT_EQ(valore("SELECT SIANREGISTRO_PROGINVIO || ' ' || DataUltimoInvioSian FROM "
                     "Parametri"),
              "10 02/11/2016");

    // Back in the current season.
    ArchivioAperto::corrente().apri(db::Database::open(archivio.archivioCampagna()),
                                    {QStringLiteral("TORCHIVAR"), QStringLiteral("torchivar.tvr")});
    ContestoParametri::corrente().ricarica();
    EXPECT_EQ(valore("SELECT SIANREGISTRO_PROGINVIO || ' ' || DataUltimoInvioSian FROM "
                     "Parametri"),
              "10 02/11/2016");
    std::unique_ptr<FrmSianRegistroOli> w(
        static_cast<FrmSianRegistroOli *>(FrmSianRegistroOli::Crea(nullptr, {})));
    w->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(w.get()));
    EXPECT_EQ(w->LblDataUltimoInvio->text(), "02/11/2016");
    // The same rule as for an ordinary send: 2 November plus six days, and a period starting on
    // the day after.
    EXPECT_EQ(w->LblProssimoInvio->text(), "08/11/2016");
    EXPECT_EQ(w->TxtDataFrom->text(), "03/11/2016");
    FrmSianRegistroOli_Anteprima a;
    EXPECT_EQ(a.Pannello->TxtProgressivoInvio->text(), "10");
}

// The preview's export: every refusal stops before the file and changes nothing; "No" keeps
// the last submission and removes the file; selecting twice sends every row again.
TEST_F(FinestreSian, AnteprimaRifiutiERisposte)
{
    const QString cartella = archivio.file(QStringLiteral("invii"));
    // The name a successful export would take, built from the company code, the work date and
    // counter 7.
    const QString atteso = cartella + "/01234567890_20161115_00007_OPERREGI.txt";
    struct Caso
    {
        const char *nome;
        // Runs on the built preview just before the export, so it can touch the window, the
        // database or the scripted answers.
        std::function<void(FrmSianRegistroOli_Anteprima &)> prepara;
        const char *messaggio;
        bool file;
    };
    // Each case breaks one condition. The refused line gets a semicolon, the file's separator,
    // written directly into the staged row; this works because the temporary table belongs to the
    // connection shared with the preview. The unwritable folder is a path whose directories do not
    // exist. No case leaves a file, not even the answer No, which comes after the file has been
    // written.
    const Caso casi[] = {
        {"no rows", [](FrmSianRegistroOli_Anteprima &) {}, "Non ci sono righe da esportare", false},
        {"nothing ticked", [](FrmSianRegistroOli_Anteprima &a) { a.CmdSelDesel_Click(); },
         "Attenzione! Non è stato selezionato nessun movimento", false},
        {"empty CUAA",
         [this](FrmSianRegistroOli_Anteprima &) {
             db().execute("UPDATE InfoFrantoio SET PIVA = NULL");
         },
         "Attenzione Cuua Impresa non valido. Controllare anagrafica del frantoio", false},
        {"refused line",
         [this](FrmSianRegistroOli_Anteprima &) {
             db().execute("UPDATE temp.RegistroOliTel SET numero_doc = '12;3' WHERE id = 1");
         },
         "Il file non è stato scritto: correggere le righe segnalate.", false},
        {"unwritable folder",
         [&](FrmSianRegistroOli_Anteprima &a) {
             a.sceltaFile = [&](const QString &, const QString &) {
                 return archivio.file("manca/del/tutto/x.txt");
             };
         },
         "Impossibile scrivere il file", false},
        // Not recorded as sent: the file goes, so that nobody uploads it, and the user is told.
        {"answer No", [this](FrmSianRegistroOli_Anteprima &) { m.rispondiNo(); },
         "OPERREGI.txt è stato eliminato: non è registrato come inviato", false},
    };
    for (const Caso &c : casi) {
        SCOPED_TRACE(c.nome);
        QFile::remove(atteso);
        // Undoes the empty company code case, so that the later ones get past that check.
        db().execute("UPDATE InfoFrantoio SET PIVA = '01234567890'");
        db().execute("DELETE FROM Movimenti");
        // Without a delivery nothing can be staged, which is what the first case needs.
        if (QLatin1String(c.nome) != QLatin1String("no rows"))
            db().execute("INSERT INTO Movimenti (ClienteID, \"Data Entrata\", \"Kg Olive\", "
                         "QualitaOliveID, OliveAcquistate) VALUES (0, '2016-11-02', 300, 1, 0)");
        // The rows are staged again for each case, before the preview is built on them. This also
        // removes the semicolon written by the refused line case.
        RegistroOli::Genera(db(), [] {
            RegistroOli::Opzioni o;
            o.dal = o.al = QStringLiteral("02/11/2016");
            o.numeroIniziale = QStringLiteral("1");
            o.spuntate = {QStringLiteral("ChkAP")};
            o.testata = {QStringLiteral("01234567890"), QStringLiteral("12345")};
            return o;
        }());
        {
            FrmSianRegistroOli_Anteprima a;
            a.AllaData = QStringLiteral("15/11/2016");
            a.sceltaFile = [&](const QString &, const QString &) {
                return cartella + "/x.txt";
            };
            c.prepara(a);
            a.CmdEsporta_Click();
            a.close();
        }
        // The log is emptied right after the check, so a message from one case cannot satisfy the
        // next.
        EXPECT_TRUE(m.contiene(QString::fromUtf8(c.messaggio)))
            << m.testi_mostrati().join('|').toStdString();
        m.pulisci();
        EXPECT_EQ(QFile::exists(atteso), c.file);
        // Neither the counter nor the date may move, whatever the reason for stopping.
        EXPECT_EQ(valore("SELECT SIANREGISTRO_PROGINVIO FROM Parametri"), "7");
        EXPECT_EQ(valore("SELECT DataUltimoInvioSian FROM Parametri"), "31/10/2016");
    }

    // Selecting twice: every row chosen again, and the caption back; the grid's tick, read
    // before, shows each new state.
    FrmSianRegistroOli_Anteprima a;
    // This preview shows the row staged by the last case, which answering No left ticked.
    const QAbstractItemModel *griglia = a.TDBGrid1->model();
    // Reads the tick from the model at each call, so it shows the present state and not the one
    // seen when the window was built.
    const auto spunta = [&] {
        return griglia->data(griglia->index(0, 1), Qt::CheckStateRole).toInt();
    };
    ASSERT_EQ(griglia->rowCount(), 1);
    EXPECT_EQ(spunta(), Qt::Checked);
    a.CmdSelDesel_Click();
    // The caption names what the next click will do, so it changes together with the ticks.
    EXPECT_EQ(a.CmdSelDesel->text(), "Seleziona Tutti");
    EXPECT_EQ(RegistroOli::Conta(db()).daInviare, 0);
    EXPECT_EQ(spunta(), Qt::Unchecked);
    a.CmdSelDesel_Click();
    EXPECT_EQ(a.CmdSelDesel->text(), "Deseleziona Tutti");
    EXPECT_EQ(RegistroOli::Conta(db()).daInviare, 1);
    EXPECT_EQ(spunta(), Qt::Checked);
}

TEST_F(FinestreSian, PostureApertaEdEsportata)
{
    db().execute("INSERT INTO Posture (ID, Descrizione, Capacita, EsistenzaI, DATAESISTENZAI, "
                 "IDTipoOlio, TrasmessaSian) VALUES (3, 'S3', 10000, 0, '2016-11-01', 2, 0)");
    std::unique_ptr<FrmSianInvioAnagrafico> w(
        static_cast<FrmSianInvioAnagrafico *>(FrmSianInvioAnagrafico::CreaPosture(nullptr, {})));
    w->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(w.get()));
    // The window stages its rows after it has appeared, so the grid has to be waited for.
    QTRY_COMPARE(w->TDBGrid1->model()->rowCount(), 1);
    fotografa(w.get(), QStringLiteral("FrmSianPosture"));
    const QString cartella = archivio.file(QStringLiteral("invii"));
    // Only the folder is taken from this answer; the file checked below has the name built by the
    // program.
    w->sceltaFile = [&](const QString &, const QString &) {
        return cartella + "/x.txt";
    };
    QTest::mouseClick(w->Pannello->CmdEsporta, Qt::LeftButton);
    EXPECT_TRUE(m.contiene("L'esportazione è avvenuta con successo"));
    EXPECT_TRUE(QFile::exists(cartella + "/01234567890_20161115_00001_ANAGSILO.txt"));
    EXPECT_EQ(valore("SELECT TrasmessaSian FROM Posture WHERE ID = 3"), "1");
    // The counter box began empty: 1 for the name, 2 stored with the marks.
    EXPECT_EQ(valore("SELECT SIANPOSTURE_PROGINVIO FROM Parametri"), "2");
}

// The start-up offers: each answer opens exactly the window it accepts, and a "No" leaves the
// subjects and tanks unsent.
TEST_F(FinestreSian, OfferteAllAvvio)
{
    using ComandiFinestre::Modo;
    // The register window opens these two windows by name, so they must be registered first. The
    // registration is removed at the end because it is not tied to the test object.
    ComandiFinestre::registraFinestra(QStringLiteral("FrmSianAnagrafiche"),
                                      &FrmSianInvioAnagrafico::CreaAnagrafiche, Modo::Modale);
    ComandiFinestre::registraFinestra(QStringLiteral("FrmSianPosture"),
                                      &FrmSianInvioAnagrafico::CreaPosture, Modo::Modale);
    db().execute("INSERT INTO Produttori (Codice, Cognome, TrasmessoSIAN) VALUES (5, 'ROSSI', 0)");
    db().execute("INSERT INTO Posture (ID, Descrizione, TrasmessaSian) VALUES (3, 'S3', 0)");
    struct Caso
    {
        bool soggetti, posture;
        const char *aperta; // the window the answers open
    };
    // One yes at a time, so the window that opens can be traced to its question; in the last case
    // none may open.
    for (const Caso &c : {Caso{false, true, "FrmSianPosture"},
                          Caso{true, false, "FrmSianAnagrafiche"}, Caso{false, false, ""}}) {
        SCOPED_TRACE(c.aperta);
        // The order matters: the first answer goes to the question on subjects, the second to the
        // one on tanks.
        c.soggetti ? m.rispondiSi() : m.rispondiNo();
        c.posture ? m.rispondiSi() : m.rispondiNo();
        QString aperta;
        // Both windows are of the same class, so objectName tells them apart. When neither is
        // accepted the handler does not run and aperta stays empty. It closes the window without
        // exporting, which is why the flags are still 0.
        auto attesa = AttesaModale::su<FrmSianInvioAnagrafico>([&](FrmSianInvioAnagrafico *f) {
            aperta = f->objectName();
            f->close();
        });
        std::unique_ptr<FrmSianRegistroOli> w(
            static_cast<FrmSianRegistroOli *>(FrmSianRegistroOli::Crea(nullptr, {})));
        w->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(w.get()));
        QTRY_VERIFY(w->CmdStampa->isEnabled());
        EXPECT_TRUE(m.contiene("Esistono produttori/clienti/fornitori non ancora esportati"));
        EXPECT_TRUE(m.contiene("Esistono posture non ancora esportate"));
        EXPECT_EQ(aperta, QString::fromLatin1(c.aperta));
        EXPECT_EQ(valore("SELECT TrasmessoSIAN FROM Produttori WHERE Codice = 5"), "0");
        EXPECT_EQ(valore("SELECT TrasmessaSian FROM Posture WHERE ID = 3"), "0");
        // Empties the log, so each case has to produce both questions again.
        m.pulisci();
    }
    ComandiFinestre::rimuovi(QStringLiteral("FrmSianAnagrafiche"));
    ComandiFinestre::rimuovi(QStringLiteral("FrmSianPosture"));
}

// Whether a SIAN window shows what it must at the screen's size: the window within the screen,
// every heading whole, the columns up to `ultima` in view, the whole send date and a counter of
// several digits.
void controllaMisure(QWidget *f, QTableView *griglia, PannelloInvio *pannello, int ultima)
{
    SCOPED_TRACE(f->objectName().toStdString());
    // The available area leaves out space taken by the desktop, and frameGeometry includes the
    // window frame, so the whole window has to fit.
    const QRect schermo = f->screen()->availableGeometry();
    EXPECT_TRUE(schermo.contains(f->frameGeometry())) << f->width() << "x" << f->height();
    const QHeaderView *testata = griglia->horizontalHeader();
    // Starts at 1, so column 0 is not measured. sectionSizeHint is the width a heading needs to be
    // shown whole.
    for (int c = 1; c < griglia->model()->columnCount(); ++c)
        EXPECT_GE(griglia->columnWidth(c), testata->sectionSizeHint(c))
            << griglia->model()->headerData(c, Qt::Horizontal).toString().toStdString();
    // The column's left edge in the view plus its width gives its right edge, which must not go
    // past the visible part of the grid.
    EXPECT_LE(griglia->columnViewportPosition(ultima) + griglia->columnWidth(ultima),
              griglia->viewport()->width())
        << griglia->model()->headerData(ultima, Qt::Horizontal).toString().toStdString();
    // The needed width is computed from a sample text of the longest expected form: a full date
    // here and five digits for the counter, as many as the file name carries.
    EXPECT_GE(pannello->TxtDataInvio->width(),
              Misure::larghezzaCasella(pannello->TxtDataInvio, QStringLiteral("00/00/0000")));
    EXPECT_GE(pannello->TxtProgressivoInvio->width(),
              Misure::larghezzaCasella(pannello->TxtProgressivoInvio, QStringLiteral("00000")));
}

// On a 1366x768 screen, the master-data windows the register window offers and its preview open
// showing their fields (the preview's operation code in view), centred over the register window
// but not bound by its size; with nothing sent yet the register proposes the season's start.
TEST_F(FinestreSian, MisureA1366x768EPrimoInvio)
{
    // The sizes below have a meaning only on this screen, so the test stops at once on another.
    ASSERT_EQ(QGuiApplication::primaryScreen()->geometry().size(), QSize(1366, 768));
    using ComandiFinestre::Modo;
    ComandiFinestre::registraFinestra(QStringLiteral("FrmSianAnagrafiche"),
                                      &FrmSianInvioAnagrafico::CreaAnagrafiche, Modo::Modale);
    ComandiFinestre::registraFinestra(QStringLiteral("FrmSianPosture"),
                                      &FrmSianInvioAnagrafico::CreaPosture, Modo::Modale);
    // With no last send the start comes from the season: 2016/2017 gives 01/09/2016. The settings
    // are reloaded because the table was changed directly.
    db().execute("UPDATE Parametri SET DataUltimoInvioSian = NULL, CampagnaOlearia = '2016/2017'");
    ContestoParametri::corrente().ricarica();
    db().execute("INSERT INTO Produttori (Codice, Cognome, TrasmessoSIAN) VALUES (5, 'ROSSI', 0)");
    db().execute("INSERT INTO Posture (ID, Descrizione, TrasmessaSian) VALUES (3, 'S3', 0)");
    m.rispondiSi(); // subjects not sent yet: send them now
    m.rispondiSi(); // tanks not sent yet: send them now
    QStringList viste;
    // One handler serves both modal windows, which open one after the other. It returns false for
    // a widget of another kind or a window already seen, to go on waiting, and true once both have
    // been handled.
    AttesaModale attesa([&](QWidget *w) {
        auto *f = qobject_cast<FrmSianInvioAnagrafico *>(w);
        if (!f || viste.contains(f->objectName()))
            return false;
        viste << f->objectName();
        fotografa(f, f->objectName());
        const bool posture = f->objectName() == QLatin1String("FrmSianPosture");
        // The subjects' nine columns all show; of the tanks' seventeen, the first ones.
        controllaMisure(f, f->TDBGrid1, f->Pannello, posture ? 4 : 9);
        // Closing the window lets the register window go on to its next question.
        f->close();
        return viste.size() == 2;
    });
    std::unique_ptr<FrmSianRegistroOli> w(
        static_cast<FrmSianRegistroOli *>(FrmSianRegistroOli::Crea(nullptr, {})));
    w->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(w.get()));
    EXPECT_EQ(w->TxtDataFrom->text(), "01/09/2016");
    EXPECT_EQ(w->TxtDataTO->text(), "15/11/2016");
    QTRY_VERIFY(w->CmdStampa->isEnabled());
    EXPECT_TRUE(m.contiene("Esistono produttori/clienti/fornitori non ancora esportati"));
    EXPECT_TRUE(m.contiene("Esistono posture non ancora esportate"));
    // Also fixes the order of opening: subjects before tanks, like the questions.
    EXPECT_EQ(viste, (QStringList{"FrmSianAnagrafiche", "FrmSianPosture"}));
    fotografa(w.get(), QStringLiteral("FrmSianRegistroOli_PrimoInvio"));
    // An activation keeps a from-date typed by the user.
    w->TxtDataFrom->setText("01/10/2016");
    // Calls directly the refresh done on activation, after the start date has been changed by
    // hand.
    w->aggiornaUltimoInvio();
    EXPECT_EQ(w->TxtDataFrom->text(), "01/10/2016");

    // Built with w as its parent but declared after it, so it is destroyed first; otherwise w
    // would delete an object that lives on the stack.
    FrmSianRegistroOli_Anteprima anteprima(w.get());
    anteprima.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&anteprima));
    // Runs the event loop for a moment, so that late layout work is done before the picture and
    // the measures.
    QTest::qWait(50);
    fotografa(&anteprima, QStringLiteral("FrmSianRegistroOli_Anteprima_1366"));
    EXPECT_EQ(anteprima.TDBGrid1->model()->headerData(9, Qt::Horizontal).toString(),
              "Codice operazione");
    controllaMisure(&anteprima, anteprima.TDBGrid1, anteprima.Pannello, 9);
    // The child may be wider than its parent: its size depends on the screen and not on the
    // register window.
    EXPECT_GT(anteprima.width(), w->width());
    anteprima.close();
    ComandiFinestre::rimuovi(QStringLiteral("FrmSianAnagrafiche"));
    ComandiFinestre::rimuovi(QStringLiteral("FrmSianPosture"));
}

// A counter typed by hand is stored when the window closes, with nothing exported, and the
// settings read it again.
TEST_F(FinestreSian, ContatoreScrittoAllaChiusura)
{
    struct Caso
    {
        const char *campo;
        // Each call creates a new window without a parent, owned by the unique_ptr in the loop.
        std::function<QWidget *()> crea;
    };
    const Caso casi[] = {
        {"SIANREGISTRO_PROGINVIO",
         [] {
             return new FrmSianRegistroOli_Anteprima;
         }},
        {"SIANPOSTURE_PROGINVIO",
         [] {
             return FrmSianInvioAnagrafico::CreaPosture(nullptr, {});
         }},
        {"SIANANAGRAFICHE_PROGINVIO",
         [] {
             return FrmSianInvioAnagrafico::CreaAnagrafiche(nullptr, {});
         }},
    };
    for (const Caso &c : casi) {
        SCOPED_TRACE(c.campo);
        std::unique_ptr<QWidget> w(c.crea());
        w->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(w.get()));
        // The panel is searched for as a child because the three windows are handled here as plain
        // widgets.
        auto *pannello = w->findChild<PannelloInvio *>();
        ASSERT_NE(pannello, nullptr);
        pannello->TxtProgressivoInvio->setText("25");
        QTest::qWait(600); // the master-data windows prepare their rows first
        // Closing is what stores the counter. The value must then be found both in the table and
        // in the cached settings, or a window opened later could propose the old one.
        EXPECT_TRUE(w->close());
        EXPECT_EQ(valore(QStringLiteral("SELECT %1 FROM Parametri").arg(c.campo)), "25");
        EXPECT_EQ(ContestoParametri::corrente().valore(c.campo).toString(), "25");
    }
}

// The master-data windows refuse an empty company code and close, staging and marking nothing.
TEST_F(FinestreSian, AnagraficheSenzaCuaaSiChiudono)
{
    // CFCuaa is 0 in this fixture, so without the VAT number there is no company code left.
    db().execute("UPDATE InfoFrantoio SET PIVA = NULL");
    db().execute("INSERT INTO Produttori (Codice, Cognome, TrasmessoSIAN) VALUES (5, 'ROSSI', 0)");
    db().execute("INSERT INTO Posture (ID, Descrizione, EsistenzaI, TrasmessaSian) "
                 "VALUES (3, 'S3', 0, 0)");
    // Both creators have the same signature, so one loop can check the two windows.
    for (auto crea :
         {&FrmSianInvioAnagrafico::CreaPosture, &FrmSianInvioAnagrafico::CreaAnagrafiche}) {
        std::unique_ptr<FrmSianInvioAnagrafico> w(
            static_cast<FrmSianInvioAnagrafico *>(crea(nullptr, {})));
        SCOPED_TRACE(w->objectName().toStdString());
        w->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(w.get()));
        // The window closes itself once the event loop runs, some time after it has appeared,
        // hence the wait.
        QTRY_VERIFY(!w->isVisible());
        // Compares the whole list, so a second message would fail too; for the same reason the log
        // is emptied before the next window.
        EXPECT_EQ(m.testi_mostrati(),
                  QStringList{"Attenzione Cuua Impresa non valido. Controllare anagrafica del "
                              "frantoio"});
        EXPECT_EQ(w->TDBGrid1->model()->rowCount(), 0);
        m.pulisci();
    }
    EXPECT_EQ(valore("SELECT TrasmessoSIAN FROM Produttori WHERE Codice = 5"), "0");
    EXPECT_EQ(valore("SELECT TrasmessaSian FROM Posture WHERE ID = 3"), "0");
}

} // namespace
