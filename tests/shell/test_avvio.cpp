// Start-up: a fresh installation, the opening of the season archive, the SIAN reminder.
#include "ProgrammaProva.h"

#include "foundation/ArchivioAperto.h"
#include "foundation/Avvio.h"
#include "foundation/Globali.h"
#include "foundation/INI_File.h"
#include "foundation/Parametri.h"
#include "foundation/upgrade/AggiornamentoDB.h"
#include "shell/AvvioPrincipale.h"
#include "shell/Login.h"

#include <QFile>
#include <gtest/gtest.h>

namespace {

// Handed to ApriEAggiorna as its upgrade step: it runs the upgrade directly on the given path and
// returns its result.
AggiornamentoDB::Risultato aggiornaSenzaFinestra(const QString &percorso)
{
    return AggiornamentoDB::AggiornaFrantoio(percorso);
}

// Follows a first start in its order: folders and Config.ini, the two archives, the password
// check, then the opening with its upgrade. It uses a bare CartellaProva because the paths must
// come from SistemaCartelle, not from ProgrammaProva, and so it resets GLOBALI itself at both
// ends.
TEST(PrimoAvvio, CartellaVuotaCreaTuttoEApreLArchivio)
{
    CartellaProva cartella;
    MessaggiScriptati messaggi;
    GLOBALI::reimposta();
    auto &stato = GLOBALI::stato();
    ASSERT_TRUE(Avvio::SistemaCartelle(stato, messaggi));
    EXPECT_FALSE(stato.ModalitaMultiFrantoio);
    EXPECT_FALSE(INI_File::LeggiINI("ARCHIVI", "Percorso_Archivi_Base", "Config.ini").isEmpty());

    AvvioPrincipale::PreparaArchivi(stato);
    EXPECT_TRUE(QFile::exists(cartella.file("archivio.tvr")));
    EXPECT_TRUE(QFile::exists(cartella.file("frantoi/TORCHIVAR.tvr")));

    // No password set: the login lets the user in.
    auto base = db::Database::open(cartella.file("archivio.tvr"));
    EXPECT_EQ(Login::VerificaPassword(*base, QString()), Login::ControlloPassword::Valida);

    ASSERT_TRUE(AvvioPrincipale::ApriEAggiorna(stato, Avvio::ArchivioCorrente(QString()),
                                               ArchivioAperto::corrente(), aggiornaSenzaFinestra));
    ASSERT_TRUE(stato.DatabaseCampagna);
    // The version is written as a plain number, so raising the version of the season archive means
    // changing it here as well.
    EXPECT_EQ(AggiornamentoDB::LeggiVersione(*stato.DatabaseCampagna), 443);
    EXPECT_EQ(stato.ArchivioCampagna, QStringLiteral("TORCHIVAR.tvr"));
    EXPECT_EQ(stato.NomeFrantoio, QStringLiteral("TORCHIVAR"));
    // A first start that goes well shows no message; on failure the texts shown are printed.
    EXPECT_TRUE(messaggi.messaggi.empty()) << messaggi.testi_mostrati().join(" | ").toStdString();

    // A second start finds everything in place and creates nothing.
    const auto prima = QFileInfo(cartella.file("frantoi/TORCHIVAR.tvr")).lastModified();
    // Closing the archive must also unload its parameters, as the next check shows.
    EXPECT_TRUE(ArchivioAperto::corrente().chiudi());
    EXPECT_FALSE(ContestoParametri::corrente().caricato());
    AvvioPrincipale::PreparaArchivi(stato);
    // An unchanged modification time shows that the archive was neither made again nor written to.
    EXPECT_EQ(QFileInfo(cartella.file("frantoi/TORCHIVAR.tvr")).lastModified(), prima);
    GLOBALI::reimposta();
}

TEST(PrimoAvvio, PiuFrantoiNonCreaLArchivioUnico)
{
    ProgrammaProva p;
    // TORCHIVAR.tvr is the archive of single-mill operation. With several mills only the base
    // archive is made here.
    GLOBALI::stato().ModalitaMultiFrantoio = true;
    AvvioPrincipale::PreparaArchivi(GLOBALI::stato());
    EXPECT_TRUE(QFile::exists(p.percorsoBase()));
    EXPECT_FALSE(QFile::exists(p.cartella.file("frantoi/TORCHIVAR.tvr")));
}

TEST(Avvio, ArchivioMancanteNonSiApre)
{
    ProgrammaProva p;
    // Only the base archive is installed, so there is no file for the mill VERDI.
    p.installaArchivi(false);
    EXPECT_THROW(AvvioPrincipale::ApriEAggiorna(GLOBALI::stato(),
                                                Avvio::ArchivioCorrente(QStringLiteral("VERDI")),
                                                ArchivioAperto::corrente(), aggiornaSenzaFinestra),
                 db::DbError);
    // A failed opening must leave the state without a season database, not with a half-opened one.
    EXPECT_FALSE(GLOBALI::stato().DatabaseCampagna);
}

TEST(Avvio, StatoCampagnaERagioneSociale)
{
    ProgrammaProva p;
    p.installaArchivi();
    auto &stato = GLOBALI::stato();
    ASSERT_TRUE(AvvioPrincipale::ApriEAggiorna(stato, Avvio::ArchivioCorrente(QString()),
                                               ArchivioAperto::corrente(), aggiornaSenzaFinestra));
    auto &db = *stato.DatabaseCampagna;
    db.execute("UPDATE Parametri SET STATOCAMPAGNA = 'CHIUSA', CampagnaOlearia = '2016/2017'");
    // An UPDATE on an empty table changes nothing and reports no error, so the row is inserted
    // when there is none.
    if (db.scalar("SELECT COUNT(*) FROM InfoFrantoio").toInt() == 0)
        db.execute("INSERT INTO InfoFrantoio (RagioneSociale) VALUES ('OLEIFICIO ROSSI')");
    else
        db.execute("UPDATE InfoFrantoio SET RagioneSociale = 'OLEIFICIO ROSSI'");
    // The SQL above went straight to the tables, so the season and its status in stato are read
    // again before they are checked.
    AvvioPrincipale::RileggiStatoCampagna(stato, ContestoParametri::corrente());
    EXPECT_EQ(stato.StatoCampagnaCorrente, QStringLiteral("CHIUSA"));
    EXPECT_EQ(stato.CampagnaCorrente, QStringLiteral("2016/2017"));
    EXPECT_FALSE(AvvioPrincipale::CampagnaAperta(stato.StatoCampagnaCorrente));
    EXPECT_TRUE(AvvioPrincipale::CampagnaAperta(QStringLiteral("APERTA")));
    EXPECT_EQ(AvvioPrincipale::RagioneSociale(db), QStringLiteral("OLEIFICIO ROSSI"));
}

TEST(Avvio, PromemoriaSian)
{
    // The deadline is six days after the given date, across month and year ends: 28/12/2015 gives
    // 03/01/2016, and 25/02/2016 gives 02/03/2016 because 2016 has a 29 February. ISO text, with
    // or without a time, day-first text and a QDate are all read; a null, empty or unreadable
    // value gives an empty reminder.
    const struct
    {
        QVariant valore;
        const char *atteso;
    } casi[] = {
        {QVariant(), ""},
        {QVariant(QString()), ""},
        {QVariant(QStringLiteral("non data")), ""},
        {QVariant(QStringLiteral("2015-01-10")), "Scadenza invio SIAN: 16/01/2015"},
        {QVariant(QStringLiteral("2015-12-28 00:00:00")), "Scadenza invio SIAN: 03/01/2016"},
        {QVariant(QStringLiteral("10/01/2015")), "Scadenza invio SIAN: 16/01/2015"},
        {QVariant(QDate(2016, 2, 25)), "Scadenza invio SIAN: 02/03/2016"},
    };
    for (const auto &c : casi)
        EXPECT_EQ(AvvioPrincipale::PromemoriaSian(c.valore), QString::fromUtf8(c.atteso))
            << c.valore.toString().toStdString();
}

} // namespace
