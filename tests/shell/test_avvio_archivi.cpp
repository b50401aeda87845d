// What the start-up says of archives it cannot use: a folder or base archive gone after the
// first start, a file that is no archive, an archive that cannot be written; the mill's name in
// the status bar before any company data.
#include "ProgrammaProva.h"

#include "foundation/Avvio.h"
#include "foundation/Database.h"
#include "foundation/Globali.h"
#include "foundation/INI_File.h"
#include "foundation/upgrade/AggiornamentoDB.h"
#include "shell/AvvioPrincipale.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>
#include <unistd.h>

namespace {

using Risposta = Messaggi::Risposta;

TEST(AvvioArchivi, CartellaMancanteSegnalataENullaCreato)
{
    ProgrammaProva p;
    auto &stato = GLOBALI::stato();
    // A configured folder on a share that is not mounted.
    stato.PercorsoArchivi = p.cartella.file("rete/frantoi/");
    stato.PercorsoProgramma = p.cartella.file("rete/");
    p.messaggi.rispondi(Risposta::Si);      // retry: still missing, asked again
    p.messaggi.rispondi(Risposta::Annulla); // exit
    int scelte = 0;
    EXPECT_FALSE(AvvioPrincipale::AttendiArchivi(stato, p.messaggi, [&] { ++scelte; }));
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
    p.installaArchivi(false);
    // The user chooses the folder: the window writes Config.ini, the start reads it again.
    p.messaggi.rispondi(Risposta::No);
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
    ProgrammaProva p;
    const QString testo = p.cartella.cartellaArchivi() + "TESTO.tvr";
    p.cartella.scrivi("frantoi/TESTO.tvr", QByteArray("non un archivio, ").repeated(300));
    const QString senzaVersione = p.cartella.cartellaArchivi() + "ALTRO.tvr";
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
    try {
        Database::VerificaScrittura(*sola);
        FAIL() << "a read-only archive must be reported at opening";
    } catch (const db::DbError &e) {
        EXPECT_TRUE(e.message().startsWith(QStringLiteral("L'archivio \"%1\" è di sola lettura")
                                               .arg(QDir::toNativeSeparators(file))))
            << e.message().toStdString();
    }
    EXPECT_NO_THROW(Database::ApriDatabase(file));
}

TEST(AvvioArchivi, FileProtettoDaScritturaNonSiApre)
{
    if (geteuid() == 0)
        GTEST_SKIP() << "the file's protection does not hold for the administrator";
    ProgrammaProva p;
    p.installaArchivi();
    const QString file = p.cartella.cartellaArchivi() + "TORCHIVAR.tvr";
    QFile::setPermissions(file, QFileDevice::ReadOwner);
    EXPECT_THROW(Database::ApriDatabase(file), db::DbError);
    QFile::setPermissions(file, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
}

TEST(AvvioArchivi, BarraDiStatoNomeDelFrantoioSenzaDatiAziendali)
{
    ProgrammaProva p;
    p.installaArchivi();
    auto &stato = GLOBALI::stato();
    ASSERT_TRUE(AvvioPrincipale::ApriEAggiorna(
        stato, Avvio::ArchivioCorrente(QString()), ArchivioAperto::corrente(),
        [](const QString &percorso) { return AggiornamentoDB::AggiornaFrantoio(percorso); }));
    stato.DatabaseCampagna->execute("DELETE FROM InfoFrantoio");
    EXPECT_EQ(AvvioPrincipale::NomeDaMostrare(stato, *stato.DatabaseCampagna), "TORCHIVAR");
}

} // namespace
