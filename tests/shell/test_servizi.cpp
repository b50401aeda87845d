// Menu commands that act by themselves: SIAN flag resets and the SQL console's access code.
#include "ProgrammaProva.h"

#include "foundation/INI_File.h"
#include "shell/ComandiServizi.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// Runs the two SIAN reset commands against a small database in a temporary folder, then checks the
// flags and the messages. SetUp gives the four subject tables and the tanks one row each, all with
// the sent flag at 1, so a flag changed by the wrong command shows up. Each test scripts the
// answer first and then calls the command, which receives the database and the message object as
// arguments. The access code test below does without this fixture.
class Reset : public ::testing::Test
{
protected:
    void SetUp() override
    {
        db = db::Database::open(cartella.filePath("c.tvr"), db::Database::OpenMode::Create);
        db->executeScript(
            "CREATE TABLE Produttori (Codice INTEGER, TrasmessoSian BOOLEAN);"
            "CREATE TABLE \"Clienti Esterni\" (Codice INTEGER, TrasmessoSian BOOLEAN);"
            "CREATE TABLE Fornitori (Codice INTEGER, TrasmessoSian BOOLEAN);"
            "CREATE TABLE Sansifici (Codice INTEGER, TrasmessoSian BOOLEAN);"
            "CREATE TABLE Posture (ID INTEGER, TrasmessaSian BOOLEAN);"
            "INSERT INTO Produttori VALUES (1, 1);"
            "INSERT INTO \"Clienti Esterni\" VALUES (1, 1);"
            "INSERT INTO Fornitori VALUES (1, 1);"
            "INSERT INTO Sansifici VALUES (1, 1);"
            "INSERT INTO Posture VALUES (1, 1);");
    }
    // Adds the flags of the four subject tables: 4 means nothing was reset, 0 that all were. Each
    // table needs its row, because SUM over an empty table is NULL, which would make the whole sum
    // NULL and read as 0.
    int trasmessi()
    {
        return db
            ->scalar("SELECT (SELECT SUM(TrasmessoSian) FROM Produttori) + (SELECT "
                     "SUM(TrasmessoSian) FROM \"Clienti Esterni\") + (SELECT "
                     "SUM(TrasmessoSian) FROM Fornitori) + (SELECT SUM(TrasmessoSian) FROM "
                     "Sansifici)")
            .toInt();
    }
    // Declared before db, so the database handle is released before the folder is removed.
    QTemporaryDir cartella;
    db::DatabasePtr db;
    MessaggiScriptati messaggi;
};

TEST_F(Reset, AnagraficheNoNonCambiaNulla)
{
    messaggi.rispondiNo();
    EXPECT_FALSE(ComandiServizi::ResetTrasmissioneAnagrafiche(*db, messaggi));
    EXPECT_EQ(trasmessi(), 4);
    EXPECT_EQ(messaggi.testi_mostrati(), QStringList{"Confermi reset invio anagrafiche?"});
    // Undoing what was sent is not the default.
    EXPECT_EQ(messaggi.messaggi.at(0).predefinita, Messaggi::Risposta::No);
    EXPECT_TRUE(messaggi.contiene(QStringLiteral("Confermi reset invio anagrafiche?")));
}

TEST_F(Reset, AnagraficheSi)
{
    messaggi.rispondiSi();
    EXPECT_TRUE(ComandiServizi::ResetTrasmissioneAnagrafiche(*db, messaggi));
    EXPECT_EQ(trasmessi(), 0);
    // The tanks have their own flag, spelled TrasmessaSian, and their own command, so the
    // subjects' reset must leave it at 1.
    EXPECT_EQ(db->scalar("SELECT TrasmessaSian FROM Posture").toInt(), 1);
    EXPECT_TRUE(messaggi.contiene(QStringLiteral("Confermi reset invio anagrafiche?")));
    // The clerk is told what the reset does in his words, not the name of a field.
    EXPECT_EQ(messaggi.testi_mostrati().last(), ComandiServizi::MessaggioAnagraficheReimpostate);
    EXPECT_TRUE(messaggi.contiene(ComandiServizi::MessaggioAnagraficheReimpostate));
    EXPECT_FALSE(messaggi.contiene(QStringLiteral("TrasmessoSian")));
}

TEST_F(Reset, Posture)
{
    messaggi.rispondiNo();
    EXPECT_FALSE(ComandiServizi::ResetTrasmissionePosture(*db, messaggi));
    EXPECT_EQ(db->scalar("SELECT TrasmessaSian FROM Posture").toInt(), 1);
    EXPECT_EQ(messaggi.messaggi.at(0).predefinita, Messaggi::Risposta::No);
    // The second run uses the same rows and the same message log, so the closing notice is looked
    // up with last().
    messaggi.rispondiSi();
    EXPECT_TRUE(ComandiServizi::ResetTrasmissionePosture(*db, messaggi));
    EXPECT_EQ(db->scalar("SELECT TrasmessaSian FROM Posture").toInt(), 0);
    EXPECT_EQ(trasmessi(), 4);
    EXPECT_TRUE(messaggi.contiene(QStringLiteral("Confermi reset invio posture?")));
    EXPECT_EQ(messaggi.testi_mostrati().last(),
              QStringLiteral("Il flag TrasmessaSian è stato reimpostato"));
    EXPECT_TRUE(messaggi.contiene(QStringLiteral("Il flag TrasmessaSian è stato reimpostato")));
}

TEST(CodiceAccesso, PredefinitoEImpostato)
{
    CartellaProva cartella;
    // The comparison is exact: a blank before or after the right code refuses it. A null string
    // and a missing value, the cancelled prompt, are both refused too.
    const struct
    {
        std::optional<QString> digitato;
        bool valido;
    } predefinito[] = {{QStringLiteral("2957"), true},
                       {QStringLiteral(" 2957"), false},
                       {QStringLiteral("2957 "), false},
                       {QString(), false},
                       {std::nullopt, false},
                       {QStringLiteral("1234"), false}};
    for (const auto &c : predefinito)
        EXPECT_EQ(ComandiServizi::CodiceAccessoValido(c.digitato), c.valido)
            << c.digitato.value_or("<annullato>").toStdString();

    // Must follow the loop above: once a code is configured it replaces the built-in one, which is
    // then refused. The match is case-sensitive.
    INI_File::ScriviINI("SICUREZZA", "CodiceGestioneArchivi", "Olio7", "Config.ini");
    EXPECT_TRUE(ComandiServizi::CodiceAccessoValido(QStringLiteral("Olio7")));
    EXPECT_FALSE(ComandiServizi::CodiceAccessoValido(QStringLiteral("olio7")));
    EXPECT_FALSE(ComandiServizi::CodiceAccessoValido(QStringLiteral("2957")));
}

} // namespace
