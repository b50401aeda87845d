// The season chooser's list, and the chooser and the season close driven through the main
// window.
#include "ProgrammaProva.h"

#include "foundation/ArchivioAperto.h"
#include "foundation/Globali.h"
#include "foundation/Parametri.h"
#include "foundation/ui/ComandiFinestre.h"
#include "shell/Campagne.h"
#include "shell/ChiusuraCampagna.h"
#include "shell/ui/BarraStato.h"
#include "shell/ui/ComandiModuli.h"
#include "shell/ui/FrmCampagne.h"
#include "shell/ui/FrmChiusuraCampagna.h"
#include "shell/ui/FrmMenu.h"
#include "shell/ui/MDI.h"
#include "support/AttesaModale.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>
#include <memory>

namespace {

// Checks how the closed seasons of a mill are found in its folder, then works the season chooser
// and the season close through a started main window. The list tests need only files on disk, or
// an archive opened directly, while the fixture tests share one installation holding a current and
// a closed season. Each modal window gets its handler before the action that opens it. The results
// are then read from the shared program state, the status bar, the menus and the collected
// messages.
void tocca(const QString &file)
{
    // QFile::open creates a missing file but not a missing folder, so the folder has to exist
    // first.
    QDir().mkpath(QFileInfo(file).absolutePath());
    QFile f(file);
    // Opening for writing is enough to create an empty file, and the destructor closes it. With
    // zero bytes inside, a listed season can only come from the file's name.
    f.open(QIODevice::WriteOnly);
}

// Joins label and path, as in "2015_2016=Rossi/2015_2016.TVR", so that one list comparison checks
// the text, the archive and the order together.
QStringList testi(const std::vector<Campagne::Stagione> &elenco)
{
    QStringList t;
    for (const auto &s : elenco)
        t << s.testo + u'=' + s.archivio;
    return t;
}

TEST(ElencoCampagne, FileTvrInQualsiasiMaiuscoloPiuRecentiPrima)
{
    CartellaProva c;
    const QString archivi = c.cartellaArchivi();
    // The mill's folder as it was typed; the mill's name is in capitals.
    tocca(archivi + "Rossi/2014_2015.tvr");
    tocca(archivi + "Rossi/2015_2016.TVR");
    // Hidden on Unix because of the leading dot, yet expected in the list. It comes last, and its
    // label keeps the dot.
    tocca(archivi + "Rossi/.2013_2014.tvr"); // hidden
    tocca(archivi + "Rossi/note.txt");
    // The name has to end in .tvr; containing it is not enough.
    tocca(archivi + "Rossi/2016_2017.tvr.copia");   // a copy left by an interrupted close
    QDir().mkpath(archivi + "Rossi/2012_2013.tvr"); // a folder, not an archive
    EXPECT_EQ(testi(Campagne::ElencoChiuse(archivi, "ROSSI", "2016/2017")),
              (QStringList{"2015_2016=Rossi/2015_2016.TVR", "2014_2015=Rossi/2014_2015.tvr",
                           ".2013_2014=Rossi/.2013_2014.tvr"}));
    // The lookup ignores case but returns the folder as spelled on disk. With no such folder, as
    // for BIANCHI below, the name passed in is used unchanged.
    EXPECT_EQ(Campagne::CartellaFrantoio(archivi, "ROSSI"), archivi + "Rossi");
    // No folder yet, or an empty one: no closed season.
    EXPECT_TRUE(Campagne::ElencoChiuse(archivi, "BIANCHI", "2016/2017").empty());
    EXPECT_EQ(Campagne::CartellaFrantoio(archivi, "BIANCHI"), archivi + "BIANCHI");
    QDir().mkpath(archivi + "VERDI");
    EXPECT_TRUE(Campagne::ElencoChiuse(archivi, "VERDI", "2016/2017").empty());
}

// Writes straight into the archive through a handle of its own, which is released on return. The
// UPDATE has no WHERE, so it reaches every row of Parametri.
void impostaCampagna(const QString &percorso, const QString &campagna, const QString &stato)
{
    auto db = db::Database::open(percorso);
    db->execute("UPDATE Parametri SET STATOCAMPAGNA = ?, CampagnaOlearia = ?", {stato, campagna});
    db->execute("DELETE FROM InfoFrantoio");
}

// The same season gives two labels: its own name while the state is APERTA, and a fixed text that
// leaves the season out once it is CHIUSA.
TEST(ElencoCampagne, CorrenteChiusa)
{
    ProgrammaProva p;
    p.installaArchivi();
    const QString file = p.cartella.cartellaArchivi() + "TORCHIVAR.tvr";
    impostaCampagna(file, "2016/2017", "APERTA");
    EXPECT_EQ(Campagne::TestoCorrente(*db::Database::open(file)), "2016/2017");
    impostaCampagna(file, "2016/2017", "CHIUSA");
    EXPECT_EQ(Campagne::TestoCorrente(*db::Database::open(file)), "CAMPAGNA CORRENTE CHIUSA");
}

// A single-archive installation in season 2016/2017 with the closed season 2015/2016, its
// main window started and every window registered.
class FinestreCampagne : public ::testing::Test
{
protected:
    void SetUp() override
    {
        p.installaArchivi();
        GLOBALI::stato().NumeroTerminale = QStringLiteral("1");
        p.base()->execute("INSERT INTO Terminali (Nterminale, Alias) VALUES (1, 'CASSA')");
        const QString corrente = p.cartella.cartellaArchivi() + "TORCHIVAR.tvr";
        impostaCampagna(corrente, "2016/2017", "APERTA");
        // QFile::copy neither creates folders nor overwrites a file, so the folder is made before
        // the copy.
        QDir(p.cartella.cartellaArchivi()).mkpath("TORCHIVAR");
        storica = p.cartella.cartellaArchivi() + "TORCHIVAR/2015_2016.tvr";
        QFile::copy(corrente, storica);
        // The closed season is left APERTA in its own table. The "campagna chiusa" expected later
        // therefore can't come from that field, only from the archive being opened as a past
        // season.
        impostaCampagna(storica, "2015/2016", "APERTA");
        ChiusuraCampagna::InstallaFileChiusura(p.cartella.percorso());

        principale = std::make_unique<MDI>();
        ComandiFinestre::RegistraComandiModuli();
        principale->show();
        // Start-up is over when Timer1 stops. A timeout here is a fatal failure in SetUp, so the
        // test body does not run.
        ASSERT_TRUE(QTest::qWaitFor([&] { return !principale->Timer1->isActive(); }, 20000));
        // Drops the start-up messages, so that the tests find only those they caused.
        p.messaggi.pulisci();
    }

    // Destroys the window while the installation in p still exists.
    void TearDown() override { principale.reset(); }

    // Opens the chooser from the season panel, clicks item `riga` and activates it.
    void attiva(int riga)
    {
        // Registered before the signal is emitted, because the chooser is handled while that emit
        // is still running. An ASSERT in here leaves only the lambda, not the test.
        auto attesa = AttesaModale::su<FrmCampagne>([&](FrmCampagne *f) {
            ASSERT_TRUE(QTest::qWaitFor([&] { return f->ListView1->count() == 2; }, 5000));
            EXPECT_EQ(FrmCampagne::chiave(f->ListView1->item(0)), "CORRENTE");
            EXPECT_EQ(f->ListView1->item(0)->text(), "2016/2017");
            EXPECT_EQ(f->ListView1->item(1)->text(), "2015_2016");
            auto *item = f->ListView1->item(riga);
            const QRect r = f->ListView1->visualItemRect(item);
            // The click goes to the viewport because an item view receives its mouse events there,
            // and visualItemRect uses the viewport's coordinates.
            QTest::mouseClick(f->ListView1->viewport(), Qt::LeftButton, {}, r.center());
            f->CmdAttiva->click();
        });
        emit principale->StatusBar1()->pannelloCliccato(4);
        EXPECT_TRUE(attesa->eseguita());
        EXPECT_TRUE(p.messaggi.contiene("Campagna olearia attiva in gestione!"));
        EXPECT_EQ(p.messaggi.messaggi.back().titolo, "Torchivar -  Gestione Campagne");
    }

    ProgrammaProva p;
    QString storica;
    std::unique_ptr<MDI> principale;
};

TEST_F(FinestreCampagne, SceltaDiUnaCampagnaChiusaEDiNuovoDellaCorrente)
{
    QAction *chiusura = principale->voce("mncampagnachiudi");
    EXPECT_TRUE(chiusura->isEnabled());

    attiva(1);
    // A reference to the shared state, so the checks after the second activation read the new
    // values through it.
    const auto &stato = GLOBALI::stato();
    EXPECT_EQ(stato.NomeFrantoio, "TORCHIVAR");
    EXPECT_EQ(stato.ArchivioCampagna, "TORCHIVAR/2015_2016.tvr");
    EXPECT_TRUE(stato.CampagnaStorica);
    // A closed season never looks like the current one.
    EXPECT_EQ(principale->StatusBar1()->testo(4), "2015/2016 - campagna chiusa");
    EXPECT_EQ(principale->windowTitle(), "Torchivar - 2015/2016 - campagna chiusa");
    EXPECT_FALSE(chiusura->isEnabled());

    attiva(0);
    EXPECT_EQ(stato.ArchivioCampagna, "TORCHIVAR.tvr");
    EXPECT_FALSE(stato.CampagnaStorica);
    EXPECT_EQ(principale->StatusBar1()->testo(4), "2016/2017");
    EXPECT_EQ(principale->windowTitle(), "Torchivar");
    EXPECT_TRUE(chiusura->isEnabled());
}

// Without a season archive open every item, button and submenu that needs one is disabled, and
// only those; they come back with the archive.
TEST_F(FinestreCampagne, SenzaArchivioVociCheLoRichiedonoDisattivate)
{
    // One row of expectations: the item's name and whether it is enabled in each of the two
    // situations.
    struct Voce
    {
        const char *nome;
        bool senzaArchivio; // enabled without an archive
        bool conArchivio;   // enabled with one
    };
    const Voce voci[] = {
        {"infoazienda", false, true},
        {"mncampagnachiudi", false, true},
        {"mnparametri", false, true},
        {"mnProduttori", false, true},
        {"mnregistrazione", false, true},
        {"mnresetInvioAnagrafiche", false, true},
        {"mnposzionearchivi", true, true},
        {"mnmodificadata", true, true},
        {"mnpassword", true, true},
        {"mninfo", true, true},
        {"mnesci", true, true},
        {"mnhelp1", true, true},
        {"mnmodelliF", false, true},      // needs the season archive
        {"mnRegistro", false, true},      // needs the season archive
        {"mngiacenzaOlive", false, true}, // needs the season archive
        {"mnArticoli", false, false},     // a window not built yet
    };
    // Submenus and menus: disabled when none of their items is enabled.
    const Voce menu[] = {
        {"mnstampadifferita", false, true}, {"mninviosian", false, true},
        {"mnArchiviDDT", false, true},      {"mnsicurezza", true, true},
        {"mnTabelle", false, true},         {"mnservizi", true, true},
        {"mnreggiacenza", false, true},
    };
    const auto controlla = [&](bool aperto) {
        for (const Voce &v : voci) {
            // Adds the item's name to a failure message, which would otherwise show only the line
            // inside the loop.
            SCOPED_TRACE(v.nome);
            EXPECT_EQ(principale->voce(v.nome)->isEnabled(),
                      aperto ? v.conArchivio : v.senzaArchivio);
        }
        for (const Voce &v : menu) {
            SCOPED_TRACE(v.nome);
            EXPECT_EQ(principale->menu(v.nome)->menuAction()->isEnabled(),
                      aperto ? v.conArchivio : v.senzaArchivio);
        }
        ASSERT_NE(principale->barraPulsanti(), nullptr);
        EXPECT_EQ(principale->barraPulsanti()->CmdMovimenti->isEnabled(), aperto);
        EXPECT_EQ(principale->barraPulsanti()->CmdStampe->isEnabled(), aperto);
    };
    controlla(true);

    // Closes the archive directly, not through the main window, so the menus and buttons have to
    // follow the change by themselves.
    ASSERT_TRUE(ArchivioAperto::corrente().chiudi());
    controlla(false);
    // Reached another way all the same, a window that needs the archive says what to do.
    EXPECT_FALSE(ComandiFinestre::apri("FrmINFO", principale.get()));
    EXPECT_TRUE(p.messaggi.contiene("Nessun archivio della campagna è aperto: aprirne uno con un "
                                    "clic sulla campagna nella barra di stato."));

    // The path is relative to the archives folder, and false marks the archive as the current
    // season, not a past one.
    ASSERT_TRUE(principale->apriArchivio({"TORCHIVAR", "TORCHIVAR.tvr", false}));
    controlla(true);
}

TEST_F(FinestreCampagne, ChiusuraDalMenu)
{
    auto chiusura = AttesaModale::su<FrmChiusuraCampagna>([&](FrmChiusuraCampagna *f) {
        // The answer is prepared before the click, since the confirmation is asked while the click
        // is being handled.
        p.messaggi.rispondiSi();
        f->CmdSI->click();
    });
    // The first attempt is wrong on purpose: the window must report it, keep the typed text and
    // stay usable for the second attempt.
    auto password = AttesaModale::su<FrmInputPassword>([&](FrmInputPassword *f) {
        f->TxtPassword->setText("tiv@");
        f->CmdOk->click();
        EXPECT_TRUE(p.messaggi.contiene("Password errata."));
        EXPECT_EQ(f->TxtPassword->text(), "tiv@");
        f->TxtPassword->setText("tiv@4");
        f->CmdOk->click();
    });
    principale->voce("mncampagnachiudi")->trigger();
    EXPECT_TRUE(password->eseguita());
    EXPECT_TRUE(chiusura->eseguita());
    EXPECT_TRUE(p.messaggi.contiene("Confermi chiusura definitiva?"));
    EXPECT_TRUE(p.messaggi.contiene("Chiusura Campagna effettuata con successo!"));
    // The season closed, 2016/2017, becomes a file in the mill's folder with the slash turned into
    // an underscore. The current archive moves on to 2017/2018, both in the panel and in the
    // loaded parameters.
    EXPECT_TRUE(QFile::exists(p.cartella.cartellaArchivi() + "TORCHIVAR/2016_2017.tvr"));
    EXPECT_EQ(principale->StatusBar1()->testo(4), "2017/2018");
    EXPECT_EQ(ContestoParametri::corrente().valore("CampagnaOlearia").toString(), "2017/2018");
}

} // namespace
