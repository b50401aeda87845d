// What the start-up says of archives it cannot use: a folder or base archive gone after the
// first start, Config.ini lost or damaged, a season archive missing or damaged, a file that is
// no archive, an archive that cannot be written; the mill's name in the status bar before any
// company data.
#include "ProgrammaProva.h"

#include "foundation/Avvio.h"
#include "foundation/Database.h"
#include "foundation/Globali.h"
#include "foundation/INI_File.h"
#include "foundation/db/ControlloDanni.h"
#include "foundation/upgrade/AggiornamentoDB.h"
#include "shell/AvvioPrincipale.h"

#include <QCryptographicHash>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QMap>
#include <functional>
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <unistd.h>

namespace {

using Risposta = Messaggi::Risposta;

// AttendiArchivi asks and looks again until the archives are found or the user leaves. In its
// question Si means retry, No choose a folder and Annulla exit, so the two answers scripted here
// give two messages and a false result.
TEST(AvvioArchivi, CartellaMancanteSegnalataENullaCreato)
{
    ProgrammaProva p;
    auto &stato = GLOBALI::stato();
    // A configured folder on a share that is not mounted.
    stato.PercorsoArchivi = p.cartella.file("rete/frantoi/");
    // Both paths lie below the missing folder "rete", so the later check on that folder shows that
    // nothing was created for either of them.
    stato.PercorsoProgramma = p.cartella.file("rete/");
    p.messaggi.rispondi(Risposta::Si);      // retry: still missing, asked again
    p.messaggi.rispondi(Risposta::Annulla); // exit
    int scelte = 0;
    EXPECT_FALSE(AvvioPrincipale::AttendiArchivi(stato, p.messaggi, [&] { ++scelte; }));
    // Neither retry nor exit may open the folder window.
    EXPECT_EQ(scelte, 0);
    ASSERT_EQ(p.messaggi.messaggi.size(), 2u);
    EXPECT_TRUE(p.messaggi.contiene(QStringLiteral("La cartella degli archivi \"%1\" non esiste")
                                        .arg(QDir::toNativeSeparators(stato.PercorsoArchivi))));
    const auto &m = p.messaggi.messaggi[0];
    EXPECT_EQ(m.pulsanti, Messaggi::Pulsanti::SiNoAnnulla);
    EXPECT_EQ(m.testiPulsanti, QStringList({"&Riprova", "&Scegli cartella...", "&Esci"}));
    EXPECT_FALSE(QDir(p.cartella.file("rete")).exists());

    // Without the folder window: retry or exit only.
    p.messaggi.pulisci();
    // With an empty function the question has two buttons, and No, now the second of them, means
    // exit.
    p.messaggi.rispondi(Risposta::No);
    EXPECT_FALSE(AvvioPrincipale::AttendiArchivi(stato, p.messaggi, {}));
    EXPECT_EQ(p.messaggi.messaggi.back().testiPulsanti, QStringList({"&Riprova", "&Esci"}));
    EXPECT_TRUE(p.messaggi.contiene("non esiste"));
}

TEST(AvvioArchivi, CartellaSceltaEdArchivioDiBase)
{
    ProgrammaProva p;
    auto &stato = GLOBALI::stato();
    // The folder is there, the base archive beside it is not.
    EXPECT_TRUE(AvvioPrincipale::ArchiviMancanti(stato).startsWith(
        QStringLiteral("L'archivio di base \"%1\" non esiste")
            .arg(QDir::toNativeSeparators(p.percorsoBase()))));
    stato.PercorsoArchivi = p.cartella.file("vecchia/frantoi/");
    stato.PercorsoProgramma = p.cartella.file("vecchia/");
    // The files are copied by the test folder's own paths, not by those in stato, so the archives
    // are in place while the state still points at "vecchia".
    p.installaArchivi(false);
    // The user chooses the folder: the window writes Config.ini, the start reads it again.
    p.messaggi.rispondi(Risposta::No);
    // One answer is enough: after the choice the paths are read again, the archives are found and
    // no second question follows.
    EXPECT_TRUE(AvvioPrincipale::AttendiArchivi(stato, p.messaggi, [&] {
        INI_File::ScriviINI("ARCHIVI", "Percorso_Archivi_Base", p.cartella.cartellaArchivi(),
                            "Config.ini");
    }));
    EXPECT_TRUE(p.messaggi.contiene("vecchia"));
    EXPECT_EQ(QDir(stato.PercorsoArchivi).absolutePath(),
              QDir(p.cartella.cartellaArchivi()).absolutePath());
    EXPECT_TRUE(AvvioPrincipale::ArchiviMancanti(stato).isEmpty());
    EXPECT_FALSE(QDir(p.cartella.file("vecchia")).exists());
}

TEST(AvvioArchivi, FileNonArchivioNominato)
{
    // Two files that are no archive in different ways: one is plain text, the other a readable
    // database that lacks the program's tables. Both must get the same message, with the file's
    // name in it.
    ProgrammaProva p;
    const QString testo = p.cartella.cartellaArchivi() + "TESTO.tvr";
    p.cartella.scrivi("frantoi/TESTO.tvr", QByteArray("non un archivio, ").repeated(300));
    const QString senzaVersione = p.cartella.cartellaArchivi() + "ALTRO.tvr";
    // The handle is a temporary and is dropped at the end of this statement, before the upgrade
    // opens the file.
    db::Database::open(senzaVersione, db::Database::OpenMode::Create)
        ->executeScript("CREATE TABLE Appunti (Testo TEXT);");
    for (const QString &file : {testo, senzaVersione}) {
        const auto r = AggiornamentoDB::AggiornaFrantoio(file);
        EXPECT_EQ(r.esito, AggiornamentoDB::Esito::Fallito);
        EXPECT_EQ(r.messaggio, QStringLiteral("Il file \"%1\" non è un archivio valido oppure è "
                                              "danneggiato: non verrà aperto.")
                                   .arg(QDir::toNativeSeparators(file)));
    }
}

TEST(AvvioArchivi, ArchivioDiSolaLetturaSegnalatoAllApertura)
{
    ProgrammaProva p;
    p.installaArchivi();
    const QString file = p.cartella.cartellaArchivi() + "TORCHIVAR.tvr";
    // What the engine does with a write-protected file: it opens it for reading only.
    auto sola = db::Database::open(file, db::Database::OpenMode::ReadOnly);
    // The message has to be checked as well as the exception, so the error is caught by hand; FAIL
    // covers the case where nothing is thrown.
    try {
        Database::VerificaScrittura(*sola);
        FAIL() << "a read-only archive must be reported at opening";
    } catch (const db::DbError &e) {
        EXPECT_TRUE(e.message().startsWith(QStringLiteral("L'archivio \"%1\" è di sola lettura")
                                               .arg(QDir::toNativeSeparators(file))))
            << e.message().toStdString();
    }
    // The same file opened the normal way is accepted, so the refusal above came from the
    // read-only connection and not from the archive.
    EXPECT_NO_THROW(Database::ApriDatabase(file));
}

TEST(AvvioArchivi, FileProtettoDaScritturaNonSiApre)
{
    if (geteuid() == 0)
        GTEST_SKIP() << "the file's protection does not hold for the administrator";
    ProgrammaProva p;
    p.installaArchivi();
    const QString file = p.cartella.cartellaArchivi() + "TORCHIVAR.tvr";
    // Here the protection is on the file itself, and ApriDatabase has to refuse it rather than
    // return a connection that can only read.
    QFile::setPermissions(file, QFileDevice::ReadOwner);
    EXPECT_THROW(Database::ApriDatabase(file), db::DbError);
    QFile::setPermissions(file, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
}

// Given to ApriCampagna as its upgrade step; a failed upgrade comes back as a result for
// ApriCampagna to report.
AggiornamentoDB::Risultato aggiornaSenzaFinestra(const QString &percorso)
{
    return AggiornamentoDB::AggiornaFrantoio(percorso);
}

// Every file and folder of the program folder with a digest of its bytes; Error.log, which
// records what was said, is left out.
QMap<QString, QByteArray> istantanea(const QString &cartella)
{
    QMap<QString, QByteArray> voci;
    // Subfolders and hidden entries are included and names are relative to the folder, so a file
    // added, removed, renamed or changed at any depth makes two snapshots differ.
    QDirIterator it(cartella, QDir::Files | QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString percorso = it.next();
        const QString nome = QDir(cartella).relativeFilePath(percorso);
        if (nome == QLatin1String("Error.log"))
            continue;
        QFile f(percorso);
        // A folder has no bytes to digest and gets a fixed mark; a file that cannot be opened gets
        // the same one.
        voci[nome] = it.fileInfo().isDir() || !f.open(QIODevice::ReadOnly)
                         ? QByteArray("cartella")
                         : QCryptographicHash::hash(f.readAll(), QCryptographicHash::Sha1);
    }
    return voci;
}

// Overwrites two pages in the middle of the archive, after a VACUUM has put every page in use.
void danneggiaDuePagine(const QString &archivio)
{
    // The page size is read from the archive itself, because the offsets below must fall on page
    // boundaries. The inner block drops the connection before the file is overwritten as plain
    // bytes.
    qint64 pagina = 0;
    {
        auto d = db::Database::open(archivio);
        d->execute("VACUUM");
        pagina = d->scalar("PRAGMA page_size").toLongLong();
    }
    QFile f(archivio);
    ASSERT_TRUE(f.open(QIODevice::ReadWrite));
    const qint64 pagine = f.size() / pagina;
    // In a file of 90 pages these are the pages at index 30 and 60. Index 0, which holds the
    // SQLite header, is left alone in a file of three pages or more, so the archive still looks
    // like a database and only its content is damaged.
    for (const qint64 n : {pagine / 3, 2 * pagine / 3}) {
        f.seek(n * pagina);
        f.write(QByteArray(int(pagina), '\xA5'));
    }
}

// The opening's damage check: an archive small enough, or one left with a journal by a write
// that did not finish, is refused at once; a larger one opens, and nothing is written into it.
TEST(AvvioArchivi, ArchivioDanneggiatoRifiutatoAllAperturaOPrimaDiOgniScrittura)
{
    struct Caso
    {
        const char *nome;
        // Size limit for the check made at once. With 0 the test's archive counts as large, so no
        // really large file is needed.
        qint64 soglia;
        bool giornale;
        bool rifiutatoSubito;
    };
    for (const Caso &caso :
         {Caso{"piccolo", Database::SogliaControlloImmediato, false, true},
          Caso{"grande", 0, false, false}, Caso{"grande con giornale", 0, true, true}}) {
        SCOPED_TRACE(caso.nome);
        ProgrammaProva p;
        p.installaArchivi();
        const QString file = p.cartella.cartellaArchivi() + "TORCHIVAR.tvr";
        danneggiaDuePagine(file);
        // SQLite names the journal after the database with "-journal" added. Its presence is the
        // only difference between the second and the third case, so it alone must bring the
        // immediate refusal.
        if (caso.giornale)
            p.cartella.scrivi("frantoi/TORCHIVAR.tvr-journal", QByteArray(512, '\0'));
        // Returning normally is right only for the case that is not refused at once. A refusal
        // must carry SQLITE_CORRUPT, which tells damage from other errors such as a missing file,
        // and it ends the case because there is nothing left to open.
        try {
            Database::ControllaAllApertura(file, caso.soglia);
            EXPECT_FALSE(caso.rifiutatoSubito);
        } catch (const db::DbError &e) {
            EXPECT_TRUE(caso.rifiutatoSubito) << e.message().toStdString();
            EXPECT_EQ(e.primaryCode(), SQLITE_CORRUPT);
            continue;
        }
        auto archivio = Database::ApriDatabase(file);
        // The damage left unreported at opening must stop the first write. Afterwards the check
        // has a result recorded for this file, and the count of 0 shows that the table was not
        // created.
        EXPECT_THROW(archivio->execute("CREATE TABLE Appunti (Testo TEXT)"), db::DbError);
        EXPECT_FALSE(db::ControlloDanni::esito(file).isEmpty());
        EXPECT_EQ(
            archivio->scalar("SELECT count(*) FROM sqlite_master WHERE name = 'Appunti'").toInt(),
            0);
    }
}

// Config.ini of a workstation whose archive folder is the test's own.
void configura(ProgrammaProva &p, const QByteArray &altro = {})
{
    // The extra text goes in before [GENERALE], so its keys belong to [ARCHIVI]; it must end with
    // a line break, or the next section's heading would join its last line.
    p.cartella.scrivi("Config.ini", "[ARCHIVI]\r\nPercorso_Archivi_Base=" +
                                        p.cartella.cartellaArchivi().toUtf8() + "\r\n" + altro +
                                        "[GENERALE]\r\nNTERMINALE=1\r\n");
}

struct CasoAvvio
{
    const char *nome;
    // Builds the faulty installation in a fresh program folder. It runs before the snapshot, so
    // its own files do not count as changes made by the start.
    std::function<void(ProgrammaProva &)> prepara;
    // What the start says, with the program folder's path written as %1.
    QString messaggio;
    bool domanda = true;       // asked (and answered "Esci"), or only told
    const char *frantoio = ""; // the mill chosen in several-mills operation
};

// GoogleTest finds this function through the argument's type and uses it to print a parameter;
// without it a case would be printed as raw bytes.
void PrintTo(const CasoAvvio &caso, std::ostream *os)
{
    *os << caso.nome;
}

// Holds nothing, because each case builds its own ProgrammaProva in the test body.
class AvvioSenzaArchivi : public ::testing::TestWithParam<CasoAvvio>
{
};

// A start as the program runs it, up to the season archive open in the main window; every
// question is answered "Esci".
TEST_P(AvvioSenzaArchivi, LoDiceENonCreaNulla)
{
    const CasoAvvio &caso = GetParam();
    ProgrammaProva p;
    caso.prepara(p);
    const auto prima = istantanea(p.cartella.percorso());
    const QString configPrima = p.cartella.leggi("Config.ini");

    auto &stato = GLOBALI::stato();
    int sceltaCartella = 0;
    const auto scegli = [&] {
        ++sceltaCartella;
    };
    // An answer is queued only where a question is expected; the other cases show a message that
    // needs no choice.
    if (caso.domanda)
        p.messaggi.rispondi(Risposta::Annulla);
    // Starts as true so that the check below proves SistemaCartelle set it to false. A folder
    // whose Config.ini is damaged or lacks its key must not pass for a first start.
    bool primo = true;
    ASSERT_TRUE(Avvio::SistemaCartelle(stato, p.messaggi, &primo));
    EXPECT_FALSE(primo);
    // The start may stop here or later in ApriCampagna. Either way the checks after the block are
    // the same: one message, no open archive, no file changed.
    bool avviato = AvvioPrincipale::PreparaAvvio(stato, primo, p.messaggi, scegli);
    if (avviato) {
        const QString frantoio = QLatin1String(caso.frantoio);
        // The mill is passed as chosen and in lower case: for ROSSI the messages name the archive
        // rossi.tvr but the folder of closed seasons ROSSI.
        const auto esito = AvvioPrincipale::ApriCampagna(
            stato, Avvio::ArchivioCorrente(frantoio, frantoio.toLower()),
            ArchivioAperto::corrente(), aggiornaSenzaFinestra, p.messaggi, scegli);
        EXPECT_NE(esito, AvvioPrincipale::EsitoApertura::Aperto);
        // Leaving through the question gives Uscita; an archive that is only reported as unusable
        // gives NonAperto.
        EXPECT_EQ(esito, caso.domanda ? AvvioPrincipale::EsitoApertura::Uscita
                                      : AvvioPrincipale::EsitoApertura::NonAperto);
    }

    // The cases fill their markers with paths that begin with %1 themselves, such as
    // %1/frantoi/TORCHIVAR.tvr. That leaves %1 in the text for the program folder, known only now,
    // and arg replaces all its occurrences at once. Messages without a marker are taken as they
    // are.
    const QString atteso = caso.messaggio.contains(QLatin1String("%1"))
                               ? caso.messaggio.arg(QDir::toNativeSeparators(p.cartella.percorso()))
                               : caso.messaggio;
    ASSERT_EQ(p.messaggi.messaggi.size(), 1u)
        << p.messaggi.testi_mostrati().join('|').toStdString();
    EXPECT_TRUE(p.messaggi.messaggi[0].testo.startsWith(atteso))
        << p.messaggi.messaggi[0].testo.toStdString() << "\n"
        << atteso.toStdString();
    p.messaggi.pulisci();
    EXPECT_EQ(sceltaCartella, 0);
    EXPECT_FALSE(ArchivioAperto::corrente().aperto());
    EXPECT_EQ(istantanea(p.cartella.percorso()), prima);
    // The snapshot already covers Config.ini; comparing its text as well makes a failure readable.
    EXPECT_EQ(p.cartella.leggi("Config.ini"), configPrima);
}

INSTANTIATE_TEST_SUITE_P(
    Avvio, AvvioSenzaArchivi,
    ::testing::Values(
        // The archives are on a share; Config.ini, which named it, is damaged.
        CasoAvvio{"ConfigIniDanneggiato",
                  [](ProgrammaProva &p) {
                      // The length is given because the bytes begin with a zero, where a plain C
                      // string would end; the eight bytes are repeated to 320.
                      p.cartella.scrivi("Config.ini",
                                        QByteArray("\0\xff\xfe[AR\x01\x02", 8).repeated(40));
                  },
                  "La cartella degli archivi non è configurata: Config.ini manca, è danneggiato "
                  "o non la indica ([ARCHIVI] Percorso_Archivi_Base)."},
        // Archives of the first start in the program folder, Config.ini without its key.
        CasoAvvio{"ChiaveMancante",
                  [](ProgrammaProva &p) {
                      p.installaArchivi();
                      // Replaces the Config.ini that installaArchivi has just written. The
                      // archives are in their usual place, yet the start must ask instead of
                      // assuming that folder.
                      p.cartella.scrivi("Config.ini", "[GENERALE]\r\nNTERMINALE=2\r\n");
                  },
                  "La cartella degli archivi non è configurata"},
        CasoAvvio{"ArchivioCampagnaMancante",
                  [](ProgrammaProva &p) {
                      // With false only the base archive is copied, so the configured folder
                      // exists but has no TORCHIVAR.tvr.
                      p.installaArchivi(false);
                      configura(p);
                  },
                  QStringLiteral("L'archivio della campagna \"%1\" non esiste o non è "
                                 "raggiungibile.")
                      .arg(QDir::toNativeSeparators("%1/frantoi/TORCHIVAR.tvr"))},
        CasoAvvio{"ArchivioDelFrantoioMancante",
                  [](ProgrammaProva &p) {
                      p.installaArchivi(false);
                      configura(p, "ModalitaMultiFrantoio=1\r\n");
                  },
                  QStringLiteral("L'archivio della campagna \"%1\" non esiste o non è "
                                 "raggiungibile.")
                      .arg(QDir::toNativeSeparators("%1/frantoi/rossi.tvr")),
                  true, "ROSSI"},
        CasoAvvio{"PagineDanneggiate",
                  [](ProgrammaProva &p) {
                      p.installaArchivi();
                      configura(p);
                      // The closed seasons are kept in a folder named after the archive. The
                      // expected message lists the copies found there, the latest season first.
                      QDir(p.cartella.cartellaArchivi()).mkdir("TORCHIVAR");
                      QFile::copy(ArchivioCampagnaModello(),
                                  p.cartella.cartellaArchivi() + "TORCHIVAR/2023_2024.tvr");
                      QFile::copy(ArchivioCampagnaModello(),
                                  p.cartella.cartellaArchivi() + "TORCHIVAR/2022_2023.tvr");
                      danneggiaDuePagine(p.cartella.cartellaArchivi() + "TORCHIVAR.tvr");
                  },
                  QStringLiteral("Impossibile aprire l'archivio della campagna: l'archivio "
                                 "\"%1\" è danneggiato e non è stato aperto: va ripristinato da "
                                 "una copia. Le copie delle campagne chiuse (2023_2024.tvr, "
                                 "2022_2023.tvr) sono nella cartella \"%2\".")
                      .arg(QDir::toNativeSeparators("%1/frantoi/TORCHIVAR.tvr"),
                           QDir::toNativeSeparators("%1/frantoi/TORCHIVAR")),
                  false},
        CasoAvvio{"PagineDanneggiateSenzaCopie",
                  [](ProgrammaProva &p) {
                      // No folder ROSSI is made, so the message has no copies to offer and points
                      // to a backup instead.
                      p.installaArchivi(false);
                      p.installaFrantoio("rossi");
                      configura(p, "ModalitaMultiFrantoio=1\r\n");
                      danneggiaDuePagine(p.cartella.cartellaArchivi() + "rossi.tvr");
                  },
                  QStringLiteral("Impossibile aprire l'archivio della campagna: l'archivio "
                                 "\"%1\" è danneggiato e non è stato aperto: va ripristinato da "
                                 "una copia. Nella cartella delle campagne chiuse \"%2\" non "
                                 "c'è alcuna copia: usare una copia di sicurezza.")
                      .arg(QDir::toNativeSeparators("%1/frantoi/rossi.tvr"),
                           QDir::toNativeSeparators("%1/frantoi/ROSSI")),
                  false, "ROSSI"},
        CasoAvvio{"ArchivioDiBaseVuoto",
                  [](ProgrammaProva &p) {
                      p.installaArchivi();
                      configura(p);
                      // SQLite takes an empty file for a new, valid database and would open it
                      // without an error. The start has to notice it by itself, and the snapshot
                      // shows that the file is still empty afterwards.
                      p.cartella.scrivi("archivio.tvr", {});
                  },
                  QStringLiteral("L'archivio di base \"%1\" è danneggiato (il file è vuoto): "
                                 "non è stato modificato. Ripristinarlo da una copia.")
                      .arg(QDir::toNativeSeparators("%1/archivio.tvr"))}),
    [](const auto &caso) { return std::string(caso.param.nome); });

TEST(AvvioArchivi, ArchivioCampagnaMancanteNuovaCampagnaOCartellaScelta)
{
    ProgrammaProva p;
    p.installaArchivi(false);
    configura(p);
    auto &stato = GLOBALI::stato();
    const QString file = QDir::toNativeSeparators(p.cartella.cartellaArchivi() + "TORCHIVAR.tvr");
    int scelte = 0;
    const auto scegli = [&] {
        ++scelte;
    };

    // A new empty season is asked again, No by default; No leaves nothing made.
    p.messaggi.rispondi(Risposta::Ok);
    // Ok stands for the new season button. The No given to the confirmation leads back to the
    // first question, which Annulla then ends: three messages in all.
    p.messaggi.rispondiNo();
    p.messaggi.rispondi(Risposta::Annulla);
    EXPECT_FALSE(
        AvvioPrincipale::AttendiArchivioCampagna(stato, "TORCHIVAR.tvr", p.messaggi, scegli));
    ASSERT_EQ(p.messaggi.messaggi.size(), 3u);
    const auto &domanda = p.messaggi.messaggi[0];
    EXPECT_EQ(domanda.pulsanti, Messaggi::Pulsanti::SiNoOkAnnulla);
    EXPECT_EQ(domanda.testiPulsanti, QStringList({"&Riprova", "&Scegli cartella...",
                                                  "&Nuova campagna vuota...", "&Esci"}));
    const auto &conferma = p.messaggi.messaggi[1];
    // With No as the default, confirming by habit does not create an empty archive in place of a
    // missing one.
    EXPECT_EQ(conferma.predefinita, Risposta::No);
    EXPECT_TRUE(
        p.messaggi.contiene(QStringLiteral("Creare un nuovo archivio vuoto \"%1\"?").arg(file)));
    EXPECT_TRUE(p.messaggi.contiene(
        QStringLiteral("L'archivio della campagna \"%1\" non esiste").arg(file)));
    EXPECT_FALSE(QFile::exists(file));

    // Yes: the new season's archive is made and opens at the current version.
    p.messaggi.rispondi(Risposta::Ok);
    p.messaggi.rispondiSi();
    // This time the whole opening runs: it finds the archive missing, asks, creates it after the
    // Yes and goes on to open it with no further question.
    EXPECT_EQ(AvvioPrincipale::ApriCampagna(stato, Avvio::ArchivioCorrente(QString()),
                                            ArchivioAperto::corrente(), aggiornaSenzaFinestra,
                                            p.messaggi, scegli),
              AvvioPrincipale::EsitoApertura::Aperto);
    p.messaggi.pulisci();
    EXPECT_EQ(AggiornamentoDB::LeggiVersione(ArchivioAperto::corrente().database()), 443);
    // The archive is closed before its file is removed and another one is opened in its place.
    EXPECT_TRUE(ArchivioAperto::corrente().chiudi());

    // The archives are elsewhere: the folder chosen is read again and the archive found there.
    QFile::remove(file);
    QDir(p.cartella.percorso()).mkpath("altrove/frantoi");
    // The second installation has the same layout as the first, with the base archive one level
    // above the folder of the season archives.
    QFile::copy(p.percorsoBase(), p.cartella.file("altrove/archivio.tvr"));
    QFile::copy(ArchivioCampagnaModello(), p.cartella.file("altrove/frantoi/TORCHIVAR.tvr"));
    // No is the folder button here. The function passed below plays the folder window and writes
    // the new path into Config.ini, from which the opening must take it.
    p.messaggi.rispondiNo();
    EXPECT_EQ(AvvioPrincipale::ApriCampagna(
                  stato, Avvio::ArchivioCorrente(QString()), ArchivioAperto::corrente(),
                  aggiornaSenzaFinestra, p.messaggi,
                  [&] {
                      ++scelte;
                      INI_File::ScriviINI("ARCHIVI", "Percorso_Archivi_Base",
                                          p.cartella.file("altrove/frantoi/"), "Config.ini");
                  }),
              AvvioPrincipale::EsitoApertura::Aperto);
    EXPECT_TRUE(p.messaggi.contiene("non esiste"));
    // The counter runs through the whole test, so 1 also shows that the two earlier parts never
    // opened the folder window.
    EXPECT_EQ(scelte, 1);
    EXPECT_EQ(QDir(stato.PercorsoArchivi).absolutePath(),
              QDir(p.cartella.file("altrove/frantoi")).absolutePath());
    // The archive found elsewhere is used, and none is made again in the old folder.
    EXPECT_FALSE(QFile::exists(file));
}

TEST(AvvioArchivi, BarraDiStatoNomeDelFrantoioSenzaDatiAziendali)
{
    ProgrammaProva p;
    p.installaArchivi();
    auto &stato = GLOBALI::stato();
    ASSERT_TRUE(AvvioPrincipale::ApriEAggiorna(
        stato, Avvio::ArchivioCorrente(QString()), ArchivioAperto::corrente(),
        [](const QString &percorso) { return AggiornamentoDB::AggiornaFrantoio(percorso); }));
    // With no company row there is no company name to show, and the status bar falls back on the
    // mill's name, here that of the single archive.
    stato.DatabaseCampagna->execute("DELETE FROM InfoFrantoio");
    EXPECT_EQ(AvvioPrincipale::NomeDaMostrare(stato, *stato.DatabaseCampagna), "TORCHIVAR");
}

} // namespace
