/*
 * Checks how the program starts and stops, using temporary folders and real SQLite archives. The
 * folder tests begin with the bare path calculation and move on to SistemaCartelle, which reads
 * Config.ini, fills a StatoLavoro and writes the file only on a first start. The archive tests
 * then open files through ApriDatabase and follow a mill's archive into the shared state and the
 * parameters loaded from it. The last ones remove a terminal's row at exit. A CartellaProva has to
 * exist before the tested code runs, because relative names such as Config.ini are looked up in
 * it.
 */
#include "foundation/Ambiente.h"
#include "foundation/ArchivioAperto.h"
#include "foundation/Avvio.h"
#include "foundation/Database.h"
#include "foundation/FUNZIONI.h"
#include "foundation/INI_File.h"
#include "foundation/Parametri.h"
#include "support/CartellaProva.h"
#include "support/MessaggiScriptati.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>
#include <sqlite3.h>

namespace {

// Expected paths are written with forward slashes and converted here, so the same table holds on
// Windows and elsewhere.
QString nativo(const char *percorso)
{
    return QDir::toNativeSeparators(QLatin1String(percorso));
}

// One row of the path table: the text found in Config.ini, the program folder, and the two folders
// expected from them. When archivi is null, cartellaBase is null as well and must not be read.
struct CasoCartelle
{
    const char *nome;
    const char *valore;
    const char *programma;
    const char *archivi; // nullptr: refused
    const char *cartellaBase;
};

class CalcolaCartelle : public ::testing::TestWithParam<CasoCartelle>
{
};

TEST_P(CalcolaCartelle, DaConfigIni)
{
    const auto &c = GetParam();
    const Avvio::Cartelle r =
        Avvio::CalcolaCartelle(QLatin1String(c.valore), QLatin1String(c.programma));
    // A refused value must be quoted in the error together with the file it came from, so the user
    // can find it. The early return keeps the null expectations away from nativo.
    if (!c.archivi) {
        EXPECT_FALSE(r.valide);
        EXPECT_TRUE(r.errore.contains(QLatin1String(c.valore))) << r.errore.toStdString();
        EXPECT_TRUE(r.errore.contains(QStringLiteral("Config.ini")));
        return;
    }
    ASSERT_TRUE(r.valide);
    EXPECT_EQ(r.PercorsoArchivi, nativo(c.archivi));
    EXPECT_EQ(r.PercorsoProgramma, nativo(c.cartellaBase));
    // Only an empty setting asks to be written. A relative folder or one lacking its final
    // separator is completed in the result, but the stored text stays as it is.
    EXPECT_EQ(r.daScrivere, QLatin1String(c.valore).isEmpty());
}

// The base folder is the archive folder minus 8 characters, the length of "frantoi/". So
// "/dati/frantoi/", 14 long, leaves "/dati/", and "/archivi/", 9 long, leaves "/". A missing final
// separator is added before the cut, otherwise "/dati/frantoi" would lose a character too many.
// "/x/" has only 3 characters and is refused. The case names use underscores because GoogleTest
// accepts only letters, digits and underscores there.
INSTANTIATE_TEST_SUITE_P(
    Casi, CalcolaCartelle,
    ::testing::Values(
        CasoCartelle{"primo_avvio", "", "/opt/torchivar", "/opt/torchivar/frantoi/",
                     "/opt/torchivar/"},
        CasoCartelle{"radice", "", "/", "/frantoi/", "/"},
        CasoCartelle{"impostato", "/dati/frantoi/", "/opt/torchivar", "/dati/frantoi/", "/dati/"},
        // The last 8 characters are cut whatever the folder is called.
        CasoCartelle{"senza_frantoi", "/archivi/", "/opt/torchivar", "/archivi/", "/"},
        CasoCartelle{"senza_separatore_finale", "/dati/frantoi", "/opt/x", "/dati/frantoi/",
                     "/dati/"},
        CasoCartelle{"troppo_corto", "/x/", "/opt/torchivar", nullptr, nullptr},
        // A relative folder lies in the program folder, wherever that was copied to.
        CasoCartelle{"relativo", "frantoi/", "/opt/torchivar", "/opt/torchivar/frantoi/",
                     "/opt/torchivar/"},
        CasoCartelle{"relativo_senza_separatore", "frantoi", "/media/copia",
                     "/media/copia/frantoi/", "/media/copia/"}),
    [](const auto &caso) { return std::string(caso.param.nome); });

// Plays two starts in a row: one in an empty folder, which writes Config.ini, then one in another
// folder that receives only those bytes. The second must resolve to its own path, which an
// absolute stored folder would prevent.
TEST(SistemaCartelle, PrimoAvvioScriveConfigIniRelativoEUnaCopiaUsaIPropriArchivi)
{
    QByteArray config;
    {
        CartellaProva cartella;
        MessaggiScriptati messaggi;
        GLOBALI::StatoLavoro stato;
        ASSERT_TRUE(Avvio::SistemaCartelle(stato, messaggi));
        const QString programma = QDir::toNativeSeparators(cartella.percorso()) + QDir::separator();
        EXPECT_EQ(stato.PercorsoProgramma, programma);
        EXPECT_EQ(stato.PercorsoArchivi, programma + QStringLiteral("frantoi") + QDir::separator());
        // Kept relative to the program folder, so that a copy of the folder does not go on
        // using these archives.
        EXPECT_EQ(INI_File::LeggiINI("ARCHIVI", "Percorso_Archivi_Base", "Config.ini"),
                  QStringLiteral("frantoi") + QDir::separator());
        EXPECT_FALSE(stato.ModalitaMultiFrantoio);
        // A first start is a normal event and shows the user no message.
        EXPECT_TRUE(messaggi.messaggi.empty());
        config = cartella.leggi("Config.ini");
    }
    CartellaProva copia;
    copia.scrivi("Config.ini", config);
    MessaggiScriptati messaggi;
    GLOBALI::StatoLavoro stato;
    ASSERT_TRUE(Avvio::SistemaCartelle(stato, messaggi));
    const QString programma = QDir::toNativeSeparators(copia.percorso()) + QDir::separator();
    EXPECT_EQ(stato.PercorsoProgramma, programma);
    EXPECT_EQ(stato.PercorsoArchivi, programma + QStringLiteral("frantoi") + QDir::separator());
    // The second start finds a usable setting, so the file must come through byte for byte.
    EXPECT_EQ(copia.leggi("Config.ini"), config);
}

// ValoreConfig goes the opposite way to CalcolaCartelle: from a full archive folder to the text to
// store.
TEST(ValoreConfig, RelativoSoloDentroLaCartellaDelProgramma)
{
    const struct
    {
        const char *archivi;
        const char *programma;
        const char *valore;
    } casi[] = {
        {"/opt/torchivar/frantoi/", "/opt/torchivar", "frantoi/"},
        {"/opt/torchivar/frantoi/", "/opt/torchivar/", "frantoi/"},
        {"/opt/torchivar/dati/frantoi/", "/opt/torchivar", "dati/frantoi/"},
        // Outside the program folder (another disk, a shared folder): kept whole.
        {"/srv/dati/frantoi/", "/opt/torchivar", "/srv/dati/frantoi/"},
        {"/opt/torchivar2/frantoi/", "/opt/torchivar", "/opt/torchivar2/frantoi/"},
        {"/opt/frantoi/", "/opt/torchivar", "/opt/frantoi/"},
    };
    // The program folder must match as a whole path component. "/opt/torchivar2/frantoi/" begins
    // with the text "/opt/torchivar" but lies in another folder, so a plain prefix test would
    // wrongly shorten it. A final separator on the program folder makes no difference.
    for (const auto &c : casi) {
        SCOPED_TRACE(c.archivi);
        EXPECT_EQ(Avvio::ValoreConfig(nativo(c.archivi), nativo(c.programma)), nativo(c.valore));
    }
}

TEST(SistemaCartelle, ValoreImpostatoNonVieneRiscritto)
{
    CartellaProva cartella;
    MessaggiScriptati messaggi;
    const QByteArray config = "[ARCHIVI]\r\nPercorso_Archivi_Base=/srv/dati/frantoi/\r\n"
                              "ModalitaMultiFrantoio=1\r\n";
    cartella.scrivi("Config.ini", config);
    GLOBALI::StatoLavoro stato;
    ASSERT_TRUE(Avvio::SistemaCartelle(stato, messaggi));
    EXPECT_EQ(stato.PercorsoArchivi, nativo("/srv/dati/frantoi/"));
    // PercorsoProgramma follows the configured archive folder, not the folder the test runs in:
    // "/srv/dati/frantoi/" without its last 8 characters gives "/srv/dati/".
    EXPECT_EQ(stato.PercorsoProgramma, nativo("/srv/dati/"));
    EXPECT_TRUE(stato.ModalitaMultiFrantoio);
    // Comparing raw bytes also catches a rewrite that keeps the values but changes line endings or
    // key order.
    EXPECT_EQ(cartella.leggi("Config.ini"), config);
}

// CalcolaCartelle turns an empty value into the default folder, so SistemaCartelle must tell this
// case from a first start before relying on it.
TEST(SistemaCartelle, ConfigIniVuotoOSenzaCartellaNonEUnPrimoAvvio)
{
    // A Config.ini emptied or without the archive folder was written by an earlier start: the
    // folder is left unset (the start then says so) and the file is not rewritten.
    for (const QByteArray &config :
         {QByteArray(), QByteArray("[GENERALE]\r\nNTERMINALE=3\r\n"),
          QByteArray("[ARCHIVI]\r\nPercorso_Archivi_Base=\r\n")}) {
        SCOPED_TRACE(config.toStdString());
        CartellaProva cartella;
        MessaggiScriptati messaggi;
        cartella.scrivi("Config.ini", config);
        GLOBALI::StatoLavoro stato;
        // A leftover path is put in first, so the empty result below proves that the field is
        // cleared and not merely left alone.
        stato.PercorsoArchivi = QStringLiteral("/prima/frantoi/");
        bool primo = true;
        // An unset folder still returns true, unlike a path that is too short, which returns false
        // with a message.
        ASSERT_TRUE(Avvio::SistemaCartelle(stato, messaggi, &primo));
        EXPECT_FALSE(primo);
        EXPECT_TRUE(stato.PercorsoArchivi.isEmpty());
        EXPECT_TRUE(stato.PercorsoProgramma.isEmpty());
        EXPECT_EQ(cartella.leggi("Config.ini"), config);
        EXPECT_TRUE(messaggi.messaggi.empty());
    }
}

// What counts is which files exist, not what they hold: each one contains just "x", which is no
// valid archive.
TEST(SistemaCartelle, PrimoAvvioSoloSenzaConfigIniNeArchivi)
{
    struct Caso
    {
        const char *nome;
        const char *file; // written into the program folder, or nullptr
        bool primo;
    };
    // Both Config.ini and an existing archive rule out a first start, whether the archive lies in
    // the program folder or in its frantoi subfolder. Upper and lower case must not matter, even
    // on a file system that tells them apart. An unrelated file such as Stampanti.ini changes
    // nothing.
    for (const Caso &c : {Caso{"cartella vuota", nullptr, true},
                          Caso{"un altro file", "Stampanti.ini", true},
                          Caso{"Config.ini", "Config.ini", false},
                          Caso{"archivio di base", "archivio.tvr", false},
                          Caso{"archivio di base in maiuscolo", "ARCHIVIO.TVR", false},
                          Caso{"archivio nella cartella frantoi", "frantoi/rossi.tvr", false},
                          Caso{"cartella Frantoi", "Frantoi/TORCHIVAR.Tvr", false}}) {
        SCOPED_TRACE(c.nome);
        CartellaProva cartella;
        if (c.file)
            cartella.scrivi(QLatin1String(c.file), "x");
        EXPECT_EQ(Avvio::PrimoAvvio(cartella.percorso()), c.primo);
        MessaggiScriptati messaggi;
        GLOBALI::StatoLavoro stato;
        // Starts as the opposite of the expected answer, so a call that never set it would fail
        // the check.
        bool primo = !c.primo;
        ASSERT_TRUE(Avvio::SistemaCartelle(stato, messaggi, &primo));
        EXPECT_EQ(primo, c.primo);
        // Only a first start writes Config.ini.
        if (QLatin1String(c.file ? c.file : "") != QLatin1String("Config.ini")) {
            // With archives present but no Config.ini, the file must stay absent; writing a
            // default could hide that the setting was lost. The Config.ini case is left out
            // because the test itself created that file.
            EXPECT_EQ(QFile::exists(cartella.file("Config.ini")), c.primo);
        }
    }
}

// "/d/" is shorter than the 8 characters to cut. The start must stop with a single critical
// message and leave both folders empty, so nothing goes on with half a path.
TEST(SistemaCartelle, PercorsoTroppoCortoVieneRifiutatoConMessaggio)
{
    CartellaProva cartella;
    MessaggiScriptati messaggi;
    cartella.scrivi("Config.ini", "[ARCHIVI]\r\nPercorso_Archivi_Base=/d/\r\n");
    GLOBALI::StatoLavoro stato;
    EXPECT_FALSE(Avvio::SistemaCartelle(stato, messaggi));
    EXPECT_TRUE(stato.PercorsoArchivi.isEmpty());
    EXPECT_TRUE(stato.PercorsoProgramma.isEmpty());
    ASSERT_EQ(messaggi.messaggi.size(), 1u);
    EXPECT_EQ(messaggi.messaggi[0].icona, Messaggi::Icona::Critico);
    EXPECT_TRUE(messaggi.contiene(QStringLiteral("Percorso_Archivi_Base")));
}

TEST(ValoriIniziali, FinestraPrincipale)
{
    CartellaProva cartella;
    GLOBALI::StatoLavoro stato;
    Avvio::ValoriInizialiFinestraPrincipale(stato, QStringLiteral("PDF"));
    EXPECT_EQ(stato.StampanteCorrente, QStringLiteral("PDF"));
    EXPECT_EQ(stato.FontStampa, QStringLiteral("Courier New"));
    EXPECT_EQ(stato.DimensioneFont, QStringLiteral("11,50"));
    EXPECT_EQ(stato.OrientamentoStampa, QStringLiteral("V"));
    EXPECT_EQ(stato.CopieStampa, QStringLiteral("1"));
    EXPECT_EQ(stato.RighePerPagina, QStringLiteral("50"));
    EXPECT_FALSE(stato.ModoAnteprima);
    EXPECT_EQ(stato.LineaMolitura, QStringLiteral("A"));
    EXPECT_EQ(stato.FileTabulato, cartella.file("tabulato.txt"));
}

// --- Archives ---

void creaArchivio(const QString &percorso, const QString &sql)
{
    // The connection is local and closes on return, so the file is free when a test opens it
    // again. executeScript is used because some callers pass several statements at once.
    auto db = db::Database::open(percorso, db::Database::OpenMode::Create);
    db->executeScript(sql);
}

TEST(ApriDatabase, ArchivioValidoApertoInLetturaEScrittura)
{
    CartellaProva cartella;
    const QString percorso = cartella.cartellaArchivi() + QStringLiteral("TORCHIVAR.tvr");
    creaArchivio(percorso, QStringLiteral("CREATE TABLE T (a INTEGER);"));
    auto db = Database::ApriDatabase(percorso);
    ASSERT_TRUE(db);
    EXPECT_FALSE(db->isReadOnly());
    // A real insert backs up the read-only flag, since a connection can claim to be writable and
    // still fail on the first write.
    db->execute(QStringLiteral("INSERT INTO T (a) VALUES (?)"), {1});
    EXPECT_EQ(db->scalar(QStringLiteral("SELECT count(*) FROM T")).toInt(), 1);
}

TEST(ApriDatabase, ErroriChiariENessunFileCreato)
{
    CartellaProva cartella;
    const QString manca = cartella.cartellaArchivi() + QStringLiteral("MANCA.tvr");
    try {
        Database::ApriDatabase(manca);
        FAIL() << "a missing archive must not open";
    } catch (const db::DbError &e) {
        EXPECT_TRUE(e.message().contains(QStringLiteral("non esiste")))
            << e.message().toStdString();
        EXPECT_TRUE(e.message().contains(manca));
    }
    // SQLite creates a missing file when opened in create mode. A mistyped name would then become
    // a new empty archive, so the refusal must leave nothing on disk.
    EXPECT_FALSE(QFile::exists(manca));

    EXPECT_THROW(
        Database::ApriDatabase(cartella.percorso() + QStringLiteral("/nessuna/cartella/A.tvr")),
        db::DbError);
    EXPECT_FALSE(QDir(cartella.percorso() + QStringLiteral("/nessuna")).exists());

    // The path exists but is a folder, so a check for existence alone would let it through.
    EXPECT_THROW(Database::ApriDatabase(cartella.file("frantoi")), db::DbError);

    // SQLite can open a file of any content and complains only when it first reads it.
    // ApriDatabase therefore has to read something before returning, or the error would surface
    // later, far from its cause. The repeated text makes the file longer than the 100-byte SQLite
    // header.
    cartella.scrivi("frantoi/TESTO.tvr",
                    QByteArray("questo non è un archivio, solo testo qualsiasi "
                               "abbastanza lungo da sembrare un file")
                        .repeated(20));
    try {
        Database::ApriDatabase(cartella.file("frantoi/TESTO.tvr"));
        FAIL() << "a text file must not open as an archive";
    } catch (const db::DbError &e) {
        EXPECT_TRUE(e.message().contains(QStringLiteral("non è un archivio valido")))
            << e.message().toStdString();
    }
}

TEST(ApriDatabase, ArchivioBloccatoDaAltraPostazione)
{
    CartellaProva cartella;
    const QString percorso = cartella.cartellaArchivi() + QStringLiteral("TORCHIVAR.tvr");
    creaArchivio(percorso, QStringLiteral("CREATE TABLE T (a INTEGER);"));
    auto altra = db::Database::open(percorso);
    // An exclusive transaction keeps other connections from reading as well, so the opening itself
    // must fail rather than a later write.
    altra->begin(db::Database::TransactionMode::Exclusive);
    try {
        Database::ApriDatabase(percorso, 50);
        FAIL() << "a locked archive must be reported";
    } catch (const db::DbError &e) {
        EXPECT_TRUE(e.message().contains(QStringLiteral("bloccato"))) << e.message().toStdString();
    }
    altra->rollback();
}

// Follows the whole path from a mill's name to its file, the shared state and the loaded
// parameters.
TEST(ApriArchivioFrantoio, StatoDellaCampagnaDaiParametri)
{
    CartellaProva cartella;
    GLOBALI::StatoLavoro stato;
    stato.PercorsoArchivi = cartella.cartellaArchivi();
    creaArchivio(stato.PercorsoArchivi + QStringLiteral("Oliveto.tvr"),
                 QStringLiteral("CREATE TABLE Parametri (CampagnaOlearia TEXT, STATOCAMPAGNA TEXT, "
                                "NCOPIEStampa INTEGER, Sansificio INTEGER);"
                                "INSERT INTO Parametri VALUES ('2016/2017', 'APERTA', 3, 1);"));
    ArchivioAperto archivio(stato);
    ContestoParametri parametri;
    // Subscribed before the opening, so the parameters are loaded by the archive change itself;
    // the test never calls carica directly.
    archivio.iscrivi(nullptr, [&parametri](db::Database *db) {
        if (db)
            parametri.carica(*db);
        else
            parametri.svuota();
    });
    Avvio::ApriArchivioFrantoio(stato, Avvio::ArchivioCorrente(QStringLiteral("Oliveto")),
                                archivio);
    EXPECT_EQ(stato.ArchivioCampagna, QStringLiteral("Oliveto.tvr"));
    // The mill's name is put in upper case while the file name keeps its own spelling, so the two
    // fields cannot stand in for each other when building a path.
    EXPECT_EQ(stato.NomeFrantoio, QStringLiteral("OLIVETO"));
    EXPECT_EQ(stato.CampagnaCorrente, QStringLiteral("2016/2017"));
    EXPECT_EQ(stato.StatoCampagnaCorrente, QStringLiteral("APERTA"));
    ASSERT_TRUE(stato.DatabaseCampagna);
    EXPECT_TRUE(GLOBALI::ModoSansificio(parametri));

    // A missing archive leaves the state as it was.
    EXPECT_THROW(Avvio::ApriArchivioFrantoio(stato, Avvio::ArchivioCorrente(QString()), archivio),
                 db::DbError);
    // The new archive has to open before the old one is given up; closing first would leave the
    // program with no archive and empty parameters after a failed attempt.
    EXPECT_EQ(stato.ArchivioCampagna, QStringLiteral("Oliveto.tvr"));
    EXPECT_TRUE(GLOBALI::ModoSansificio(parametri));
    // An empty mill name leads to TORCHIVAR.tvr, the file that was missing here, and the failed
    // opening must not create it.
    EXPECT_FALSE(QFile::exists(stato.PercorsoArchivi + QStringLiteral("TORCHIVAR.tvr")));
    EXPECT_TRUE(archivio.chiudi());
    EXPECT_FALSE(parametri.caricato());
}

TEST(ContestoParametri, CaricaRicaricaEModoSansificio)
{
    CartellaProva cartella;
    const QString percorso = cartella.cartellaArchivi() + QStringLiteral("TORCHIVAR.tvr");
    creaArchivio(percorso, QStringLiteral("CREATE TABLE Parametri (Sansificio INTEGER, "
                                          "CampagnaOlearia TEXT);"
                                          "INSERT INTO Parametri VALUES (NULL, '2016/2017');"));
    auto db = Database::ApriDatabase(percorso);
    ContestoParametri parametri;
    // Before anything is loaded the answer is a plain false, so callers need no check for an open
    // archive.
    EXPECT_FALSE(GLOBALI::ModoSansificio(parametri));
    parametri.carica(*db);
    // Column names match without regard to case, as they do in SQL. The next check shows that an
    // unknown name gives a null value instead of an exception.
    EXPECT_EQ(parametri.valore(QStringLiteral("campagnaolearia")),
              QVariant(QStringLiteral("2016/2017")));
    EXPECT_TRUE(parametri.valore(QStringLiteral("NonEsiste")).isNull());
    EXPECT_FALSE(GLOBALI::ModoSansificio(parametri)); // Null

    db->execute(QStringLiteral("UPDATE Parametri SET Sansificio = ?"), {0});
    // ricarica takes no argument and reads from the connection given to carica, so that connection
    // must stay open for as long as reloads may happen. Without the reload the context would keep
    // the old values.
    parametri.ricarica();
    EXPECT_FALSE(GLOBALI::ModoSansificio(parametri));
    // Here true is stored as -1, while the mill archive test stores it as 1. Both must count, so
    // comparing with 1 alone would break existing data.
    db->execute(QStringLiteral("UPDATE Parametri SET Sansificio = ?"), {-1});
    parametri.ricarica();
    EXPECT_TRUE(GLOBALI::ModoSansificio(parametri));

    parametri.svuota();
    EXPECT_FALSE(GLOBALI::ModoSansificio(parametri));
    EXPECT_FALSE(parametri.caricato());
}

// SQL sum gives NULL both for an empty table and for one holding only NULL values, and either must
// come out as 0. With real rows the NULL is skipped: 12.5 + 7.25 = 19.75.
TEST(TotaleGasolio, SommaDeiConsumiSullaConnessioneData)
{
    CartellaProva cartella;
    const QString percorso = cartella.cartellaArchivi() + QStringLiteral("TORCHIVAR.tvr");
    creaArchivio(percorso, QStringLiteral("CREATE TABLE Movimenti (ConsumoGasolio REAL);"));
    auto db = Database::ApriDatabase(percorso);
    EXPECT_DOUBLE_EQ(FUNZIONI::TotaleGasolio(*db), 0.0);
    db->execute(QStringLiteral("INSERT INTO Movimenti VALUES (NULL)"));
    EXPECT_DOUBLE_EQ(FUNZIONI::TotaleGasolio(*db), 0.0);
    db->execute(QStringLiteral("INSERT INTO Movimenti VALUES (12.5), (7.25)"));
    EXPECT_DOUBLE_EQ(FUNZIONI::TotaleGasolio(*db), 19.75);
}

// --- Orderly exit ---

class Uscita : public ::testing::Test
{
protected:
    // Terminal 2 is registered twice and terminal 1 once, so a test can tell the removal of one
    // row from the removal of all rows with that number.
    void SetUp() override
    {
        base = cartella.file("archivio.tvr");
        creaArchivio(base,
                     QStringLiteral("CREATE TABLE Terminali (Nterminale INTEGER, Alias TEXT, "
                                    "Frantoio TEXT);"
                                    "INSERT INTO Terminali (Nterminale) VALUES (1), (2), (2);"));
        cartellaBase = cartella.percorso() + QLatin1Char('/');
    }
    // Counts through a new connection each time, so it sees what was really stored in the file and
    // holds no lock once it returns.
    int righe(int terminale)
    {
        auto db = Database::ApriDatabase(base);
        return db
            ->scalar(QStringLiteral("SELECT count(*) FROM Terminali WHERE Nterminale = ?"),
                     {terminale})
            .toInt();
    }
    CartellaProva cartella;
    QString base;
    QString cartellaBase;
};

// If two stations run under the same number, one leaving must not unregister the other. Of the two
// rows for terminal 2 one remains, and terminal 1 keeps its own.
TEST_F(Uscita, RimuoveSoloLaPrimaRigaDelTerminale)
{
    GLOBALI::StatoLavoro stato;
    stato.PercorsoProgramma = cartellaBase;
    stato.NumeroTerminale = QStringLiteral("2");
    GLOBALI::ChiudiProgramma(stato);
    EXPECT_EQ(righe(2), 1);
    EXPECT_EQ(righe(1), 1);
}

// Exit has to go through whatever happens, so an unknown terminal, an empty or malformed number
// and a missing archive all give false without throwing.
TEST_F(Uscita, NessunErroreFermaLUscita)
{
    EXPECT_FALSE(Avvio::RimuoviTerminale(cartellaBase, QStringLiteral("5")));
    EXPECT_FALSE(Avvio::RimuoviTerminale(cartellaBase, QString()));
    // Pasted into the SQL text, this would match every row. The counts below, still 1 and 2, show
    // that it is not taken as a condition.
    EXPECT_FALSE(Avvio::RimuoviTerminale(cartellaBase, QStringLiteral("1 OR 1=1")));
    EXPECT_FALSE(
        Avvio::RimuoviTerminale(cartella.file("manca") + QLatin1Char('/'), QStringLiteral("1")));
    EXPECT_EQ(righe(1), 1);
    EXPECT_EQ(righe(2), 2);
    // The same archive then accepts a proper number, so the earlier refusals came from the
    // arguments and left it usable.
    EXPECT_TRUE(Avvio::RimuoviTerminale(cartellaBase, QStringLiteral("1")));
    EXPECT_EQ(righe(1), 0);
}

} // namespace
