// The installation settings of the shell: the archive folder, the working date and the names of
// the terminals.
#include "ProgrammaProva.h"

#include "foundation/CartellaArchivi.h"
#include "foundation/Globali.h"
#include "foundation/INI_File.h"
#include "foundation/ui/CollegamentoModificabile.h"
#include "foundation/ui/ModelloModificabile.h"
#include "shell/ImpostazioniPostazione.h"
#include "shell/Login.h"
#include "shell/ui/FrmGestioneTerminali.h"
#include "shell/ui/FrmModificaData.h"
#include "shell/ui/FrmPercorsoArchivi.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// Exercises each of three settings first through the function that decides and then through the
// window that calls it: CartellaArchivi and FrmPercorsoArchivi, ModificaData and FrmModificaData,
// AliasTerminali and FrmGestioneTerminali. Tests that need the program build a ProgrammaProva
// first, which gives them a program folder and collects the messages that functions and windows
// raise. What was saved is then read back from where it is kept: Config.ini, GLOBALI::stato() or
// the Alias_Terminali table. Those places are shared state, so a test sets its starting value
// before it opens a window or calls a save.
const QString Sep = QDir::separator();

// Reads the raw entry, without going through CartellaArchivi, so a test can tell the stored form
// from the whole path that CartellaArchivi::Configurata() builds from it.
QString configurata()
{
    return INI_File::LeggiINI("ARCHIVI", "Percorso_Archivi_Base", "Config.ini");
}

// --- the archive folder ---

TEST(CartellaArchivi, SenzaSeparatoreFinaleLoAggiungeESalva)
{
    ProgrammaProva p;
    p.installaArchivi(false);
    // A different folder is stored first, so that the save below has a change to write and cannot
    // answer Invariata.
    INI_File::ScriviINI("ARCHIVI", "Percorso_Archivi_Base", "/altrove/frantoi/", "Config.ini");
    // Native separators and no final one: the checks below compare plain strings, and the missing
    // separator is what Salva has to add.
    const QString cartella = QDir::toNativeSeparators(p.cartella.percorso() + "/frantoi");
    QString percorso;
    EXPECT_EQ(CartellaArchivi::Salva(cartella, percorso, p.messaggi),
              CartellaArchivi::Esito::Salvata);
    EXPECT_EQ(percorso, cartella + Sep);
    // Inside the program folder: kept relative to it, given whole to the window.
    EXPECT_EQ(configurata(), "frantoi" + Sep);
    // The relative entry is resolved against the program folder when read, giving back the same
    // whole path that Salva put in percorso.
    EXPECT_EQ(CartellaArchivi::Configurata(), cartella + Sep);
    EXPECT_TRUE(p.messaggi.contiene("Percorso Archivi Modificato"));

    // The same folder again: nothing written, nothing said.
    p.messaggi.pulisci();
    // The entry now holds the relative form while the argument is a whole path, so Invariata shows
    // that the folders are compared once resolved, not as the text in Config.ini.
    EXPECT_EQ(CartellaArchivi::Salva(cartella + Sep, percorso, p.messaggi),
              CartellaArchivi::Esito::Invariata);
    EXPECT_TRUE(p.messaggi.messaggi.empty());
}

// One folder to be refused. The folder is a function, not a string, because the program folder
// exists only once the test body has built its ProgrammaProva, long after the table of cases was
// made.
struct CasoRifiuto
{
    const char *nome;
    QString (*cartella)(const QString &programma);
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// CasoRifiuto. Without it a failing case would be printed as raw bytes.
void PrintTo(const CasoRifiuto &c, std::ostream *os)
{
    *os << c.nome;
}

class CartellaRifiutata : public ::testing::TestWithParam<CasoRifiuto>
{
};

TEST_P(CartellaRifiutata, NienteScrittoEAvviso)
{
    ProgrammaProva p;
    p.installaArchivi(false);
    // A known entry to compare with at the end: a refusal must leave it exactly as it was.
    INI_File::ScriviINI("ARCHIVI", "Percorso_Archivi_Base", "/altrove/frantoi/", "Config.ini");
    QString percorso;
    EXPECT_EQ(
        CartellaArchivi::Salva(GetParam().cartella(p.cartella.percorso()), percorso, p.messaggi),
        CartellaArchivi::Esito::Rifiutata);
    EXPECT_TRUE(p.messaggi.contiene("Percorso non valido, archivio master non trovato"));
    EXPECT_EQ(p.messaggi.messaggi.back().icona, Messaggi::Icona::Esclamazione);
    EXPECT_EQ(configurata(), "/altrove/frantoi/");
}

// The refusal says where the base archive was looked for: in the folder above the one named.
TEST(CartellaArchivi, RifiutoDiceDoveSiCercaLArchivioDiBase)
{
    ProgrammaProva p;
    p.installaArchivi(false);
    // The folder "altra" is not created, so the search for <program>/altra/archivio.tvr fails even
    // though the program folder has a base archive of its own.
    const QString cartella = p.cartella.percorso() + "/altra/frantoi/";
    QString percorso;
    EXPECT_EQ(CartellaArchivi::Salva(cartella, percorso, p.messaggi),
              CartellaArchivi::Esito::Rifiutata);
    EXPECT_TRUE(p.messaggi.contiene(
        "Percorso non valido, archivio master non trovato: indicare la cartella degli archivi "
        "(\"frantoi\"), perché l'archivio di base \"archivio.tvr\" viene cercato nella cartella "
        "che la contiene: \"" +
        QDir::toNativeSeparators(p.cartella.percorso() + "/altra/archivio.tvr") +
        "\" non esiste."));
}

// The last argument turns nome into the end of the test's name, so each nome must be unique and
// made of letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(
    Casi, CartellaRifiutata,
    ::testing::Values(
        // The folder above holds no base archive.
        CasoRifiuto{"SenzaArchivioMaster",
                    [](const QString &prog) {
                        // Only the last folder is taken off: the search is in
                        // <program>/frantoi/altra/, not further up in the program folder, where
                        // the base archive does lie.
                        return prog + "/frantoi/altra/frantoi/";
                    }},
        // Too short to have a folder above "frantoi/": the start routine refuses it too.
        CasoRifiuto{"OttoCaratteri",
                    [](const QString &) {
                        return QStringLiteral("/frantoi");
                    }},
        CasoRifiuto{"Vuota",
                    [](const QString &) {
                        return QStringLiteral("  ");
                    }}),
    [](const auto &caso) { return std::string(caso.param.nome); });

TEST(CartellaArchivi, ArchivioBaseInAltreMaiuscole)
{
    ProgrammaProva p;
    // A subfolder holds the copy, and installaArchivi is not called, so the program folder itself
    // stays without a base archive for the last check.
    const QString sopra = p.cartella.file("altra");
    ASSERT_TRUE(QDir().mkpath(sopra + "/frantoi"));
    ASSERT_TRUE(QFile::copy(ArchivioBaseModello(), sopra + "/Archivio.TVR"));
    // The name comes back as the disk spells it. On a file system that tells case apart,
    // "archivio.tvr" would not open this file.
    EXPECT_EQ(CartellaArchivi::ArchivioBase(sopra + "/"), sopra + "/Archivio.TVR");
    EXPECT_TRUE(CartellaArchivi::Controlla(sopra + "/frantoi").valida);
    // None there: the name the program creates.
    EXPECT_EQ(CartellaArchivi::ArchivioBase(p.cartella.percorso()),
              p.cartella.file("archivio.tvr"));
}

TEST(FrmPercorsoArchivi, MostraLaCartellaESalvaConIlSeparatore)
{
    ProgrammaProva p;
    p.installaArchivi(false);
    INI_File::ScriviINI("ARCHIVI", "Percorso_Archivi_Base", "/altrove/frantoi/", "Config.ini");
    // The same value as the Config.ini entry, so the text shown in the box does not tell which of
    // the two the window reads.
    GLOBALI::stato().PercorsoArchivi = "/altrove/frantoi/";
    FrmPercorsoArchivi f;
    EXPECT_EQ(f.windowTitle(), "Percorso Archivi");
    EXPECT_EQ(f.TxtArchiviBase->text(), "/altrove/frantoi/");
    f.show();
    // A refusal keeps the window open.
    QTest::mouseClick(f.CmdOK, Qt::LeftButton);
    EXPECT_TRUE(p.messaggi.contiene("Percorso non valido, archivio master non trovato"));
    EXPECT_TRUE(f.isVisible());
    const QString cartella = QDir::toNativeSeparators(p.cartella.percorso() + "/frantoi");
    f.TxtArchiviBase->setText(cartella);
    QTest::mouseClick(f.CmdOK, Qt::LeftButton);
    EXPECT_TRUE(p.messaggi.contiene("Percorso Archivi Modificato"));
    EXPECT_EQ(f.TxtArchiviBase->text(), cartella + Sep);
    EXPECT_FALSE(f.isVisible());
    // The running program keeps the folder it started with.
    EXPECT_EQ(GLOBALI::stato().PercorsoArchivi, "/altrove/frantoi/");
}

// --- the working date ---

struct CasoSposta
{
    const char *nome;
    const char *testo;
    // Signed step in days: 1 goes forward, -1 goes back.
    int giorni;
    const char *atteso; // nullptr: the box holds no date, nothing moves
};

void PrintTo(const CasoSposta &c, std::ostream *os)
{
    *os << c.nome;
}

class SpostaData : public ::testing::TestWithParam<CasoSposta>
{
};

TEST_P(SpostaData, UnGiornoAvantiOIndietro)
{
    const auto &c = GetParam();
    const auto r = ModificaData::Sposta(QString::fromLatin1(c.testo), c.giorni);
    // value_or lets a missing result fail as a readable comparison with "nessuna", instead of
    // reading an empty optional.
    if (c.atteso)
        EXPECT_EQ(r.value_or("nessuna"), QString::fromLatin1(c.atteso));
    else
        EXPECT_FALSE(r.has_value());
}

// The steps cross the ends of months and years, where adding to the day alone would go wrong:
// 01/03/2016 less one day is 29/02/2016 in a leap year, while 28/02/2017 plus one is 01/03/2017. A
// day that does not exist, 31/04/2016, gives no result and is not rolled over to May.
INSTANTIATE_TEST_SUITE_P(
    Casi, SpostaData,
    ::testing::Values(CasoSposta{"FineAnno", "31/12/2016", 1, "01/01/2017"},
                      CasoSposta{"InizioAnnoIndietro", "01/01/2017", -1, "31/12/2016"},
                      CasoSposta{"FebbraioBisestile", "01/03/2016", -1, "29/02/2016"},
                      CasoSposta{"FebbraioComune", "28/02/2017", 1, "01/03/2017"},
                      CasoSposta{"FineMese", "30/04/2016", 1, "01/05/2016"},
                      CasoSposta{"MeseMancante", "12//2016", 1, nullptr},
                      CasoSposta{"GiornoInesistente", "31/04/2016", -1, nullptr}),
    [](const auto &caso) { return std::string(caso.param.nome); });

TEST(FrmModificaData, TastiPaginaEConferma)
{
    ProgrammaProva p;
    GLOBALI::stato().DataLavoro = QDate(2016, 12, 31);
    FrmModificaData f;
    EXPECT_EQ(f.TxtData->text(), "31/12/2016");
    f.show();
    f.TxtData->setFocus();
    QTest::keyClick(f.TxtData, Qt::Key_PageUp);
    EXPECT_EQ(f.TxtData->text(), "01/01/2017");
    // Down steps back just as PageDown does: 01/01/2017 becomes 31/12/2016, then 30/12/2016.
    QTest::keyClick(f.TxtData, Qt::Key_Down);
    QTest::keyClick(f.TxtData, Qt::Key_PageDown);
    EXPECT_EQ(f.TxtData->text(), "30/12/2016");
    QTest::mouseClick(f.CmdAumenta, Qt::LeftButton);
    EXPECT_EQ(f.TxtData->text(), "31/12/2016");

    // Day and year typed, month empty: the keys leave it, "Conferma" refuses it.
    f.TxtData->setText("12/  /2016");
    QTest::keyClick(f.TxtData, Qt::Key_PageUp);
    QTest::mouseClick(f.CmdDiminuisci, Qt::LeftButton);
    // The box gives its text without the blanks of the empty month, so this is the form Sposta
    // must recognise as no date; the MeseMancante case uses it too.
    EXPECT_EQ(f.TxtData->text(), "12//2016");
    QTest::mouseClick(f.SSCommand1, Qt::LeftButton);
    EXPECT_TRUE(p.messaggi.contiene("Data non valida!"));
    EXPECT_EQ(p.messaggi.messaggi.back().titolo, "MODIFICA DATA CORRENTE");
    EXPECT_TRUE(f.isVisible());
    EXPECT_EQ(GLOBALI::stato().DataLavoro, QDate(2016, 12, 31));

    // Differs from the starting date, so the last check can tell a stored date from an untouched
    // one, and its day and month differ, so it also proves that the day is read first.
    f.TxtData->setText("05/01/2017");
    QTest::mouseClick(f.SSCommand1, Qt::LeftButton);
    EXPECT_FALSE(f.isVisible());
    EXPECT_EQ(GLOBALI::stato().DataLavoro, QDate(2017, 1, 5));
}

// --- the terminals' names ---

TEST(AliasTerminali, NumeroDoppioONonNumericoRifiutato)
{
    ProgrammaProva p;
    p.installaArchivi(false);
    auto base = p.base();
    // A rowid of 0 marks a row not yet stored. Scrivi inserts it and fills the same object in: the
    // new rowid, and the number turned from the text "1" into an integer.
    AliasTerminali::Riga uno{0, "1", "CASSA"};
    ASSERT_TRUE(AliasTerminali::Scrivi(*base, uno).ok);
    EXPECT_GT(uno.rowid, 0);
    EXPECT_EQ(uno.numero, QVariant(qint64(1)));

    struct Caso
    {
        const char *numero;
        const char *messaggio;
    };
    // The number is compared after conversion, so "01" is a duplicate of 1. Zero, letters,
    // decimals and an empty text are refused as invalid before any question of duplicates.
    for (const Caso &c :
         {Caso{"1", "Il terminale 1 ha già un alias"}, Caso{"01", "Il terminale 1 ha già un alias"},
          Caso{"A3", "Il numero del terminale \"A3\" non è valido"},
          Caso{"0", "Il numero del terminale \"0\" non è valido"},
          Caso{"", "Il numero del terminale \"\" non è valido"},
          Caso{"2,5", "Il numero del terminale \"2,5\" non è valido"}}) {
        AliasTerminali::Riga r{0, QString::fromLatin1(c.numero), "UFFICIO"};
        const EsitoScheda esito = AliasTerminali::Scrivi(*base, r);
        EXPECT_FALSE(esito.ok) << c.numero;
        EXPECT_TRUE(esito.messaggio.startsWith(QString::fromUtf8(c.messaggio)))
            << esito.messaggio.toStdString();
        EXPECT_EQ(r.numero.toString(), QString::fromLatin1(c.numero)); // kept as typed
        EXPECT_EQ(r.rowid, 0);
    }
    // Still only the first row: none of the six refusals left anything in the table.
    EXPECT_EQ(base->scalar("SELECT COUNT(*) FROM Alias_Terminali").toInt(), 1);

    // Changing its own row to its own number is no duplicate; the login reads the new alias.
    uno.alias = "MAGAZZINO";
    // The rowid filled in by the first write makes this an update, and keeps the row from being
    // taken for a duplicate of itself.
    ASSERT_TRUE(AliasTerminali::Scrivi(*base, uno).ok);
    EXPECT_EQ(Login::AliasTerminale(*base, 1), "MAGAZZINO");
    EXPECT_EQ(Login::AliasTerminale(*base, 2), "NESSUN ALIAS IMPOSTATO");
    ASSERT_TRUE(AliasTerminali::Elimina(*base, uno.rowid).ok);
    EXPECT_EQ(Login::AliasTerminale(*base, 1), "NESSUN ALIAS IMPOSTATO");
}

TEST(FrmGestioneTerminali, RigaRifiutataRestaComeDigitata)
{
    ProgrammaProva p;
    p.installaArchivi(false);
    p.base()->execute("INSERT INTO Alias_Terminali (NTerminale, Alias) VALUES (1, 'CASSA')");
    FrmGestioneTerminali f(p.percorsoBase());
    f.show();
    f.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&f));
    EXPECT_EQ(f.windowTitle(), " Gestione Terminali ");
    auto *m = f.modello();
    // Only stored rows are counted, so index row 1 below is the empty line after CASSA, where a
    // new row is typed.
    ASSERT_EQ(m->righe(), 1);
    EXPECT_EQ(m->headerData(0, Qt::Horizontal).toString(), " Terminale");
    EXPECT_EQ(m->headerData(1, Qt::Horizontal).toString(), "Alias Terminale");

    // A new row with the number already named: leaving it is refused, the row stays as typed.
    ASSERT_TRUE(m->setData(m->index(1, 0), "1"));
    ASSERT_TRUE(m->setData(m->index(1, 1), "UFFICIO"));
    EXPECT_FALSE(f.griglia()->concludi());
    EXPECT_TRUE(p.messaggi.contiene("Il terminale 1 ha già un alias"));
    EXPECT_EQ(m->data(m->index(1, 0)).toString(), "1");
    EXPECT_EQ(m->data(m->index(1, 1)).toString(), "UFFICIO");

    // Only the number is corrected; the alias typed before the refusal is still in the row.
    // Nothing calls concludi() after this, so it is the closing button that has to save the
    // pending row.
    ASSERT_TRUE(m->setData(m->index(1, 0), "2"));
    QTest::mouseClick(f.CmdChiudi, Qt::LeftButton);
    EXPECT_FALSE(f.isVisible());
    EXPECT_EQ(Login::AliasTerminale(*p.base(), 2), "UFFICIO");
}

} // namespace
