// The login: date, password against the base archive, terminal number, busy terminals.
#include "ProgrammaProva.h"

#include "foundation/Globali.h"
#include "foundation/INI_File.h"
#include "foundation/RC43_Crypt.h"
#include "shell/Login.h"

#include <gtest/gtest.h>

namespace {

using Risposta = Messaggi::Risposta;

// The four states of the PWD table that a login can find: the marker value, the digest of a
// password, a row holding NULL, and no row.
enum class Password { Marcatore, Digest, Null, NessunaRiga };

// One login attempt: what the archive holds beforehand, the three texts typed, the answer to the
// question if one is asked, and what must be true afterwards.
struct CasoLogin
{
    const char *nome;
    Password salvata;
    const char *data;
    const char *password;
    const char *terminale;
    int occupato;                     // terminal number already in Terminali (0: none)
    // Left empty when no question is expected, so that nothing is queued for it.
    std::optional<Risposta> risposta; // answer to the busy-terminal question
    bool entrato;
    // nullptr means that no message may be shown. Otherwise it holds the beginning of the text,
    // which spares the rows the full wording of the longer messages.
    const char *messaggio; // the one message expected, or the question
    // The field the login window should return to; Nessuno after a successful login, but also
    // after an invalid date or a refused forcing.
    Login::Campo fuoco;
    int righeTerminali; // rows of Terminali afterwards
};

// Empty because each row builds its own ProgrammaProva in the test body.
class LoginCasi : public ::testing::TestWithParam<CasoLogin>
{
};

TEST_P(LoginCasi, Avvia)
{
    const CasoLogin &c = GetParam();
    ProgrammaProva p;
    p.installaArchivi(false);
    auto base = p.base();
    // Removes the password row already installed, so that the table holds exactly the state the
    // row asks for; with a row left over, the case without a password row could not be tested.
    base->execute(QStringLiteral("DELETE FROM PWD"));
    switch (c.salvata) {
    case Password::Marcatore:
        // With this value stored the login goes through whatever is typed: the rows try it with an
        // empty password and with "xyz".
        base->execute(QStringLiteral("INSERT INTO PWD (PWD) VALUES ('q5087k64r')"));
        break;
    case Password::Digest:
        // The digest is computed by the program's own function and not written out here. The rows
        // then show that blanks around the typed password are ignored ("  frantoio " enters) while
        // case counts ("Frantoio" does not).
        base->execute(QStringLiteral("INSERT INTO PWD (PWD) VALUES (?)"),
                      {RC43_Crypt::CriptaTesto(QStringLiteral("frantoio"))});
        break;
    case Password::Null:
        base->execute(QStringLiteral("INSERT INTO PWD (PWD) VALUES (NULL)"));
        break;
    case Password::NessunaRiga:
        break;
    }
    // Simulates a terminal already connected. The rows use number 2, with typed terminal 2 to meet
    // the question and typed terminal 3 to pass beside it.
    if (c.occupato)
        base->execute(QStringLiteral("INSERT INTO Terminali (Nterminale, Alias, Frantoio) VALUES "
                                     "(?, 'CASSA', 'ROSSI')"),
                      {c.occupato});
    // Queued before the call, since Avvia asks its question while it runs and needs the answer at
    // that moment.
    if (c.risposta)
        p.messaggi.rispondi(*c.risposta);

    // The same global object is passed to Avvia and checked at the end, so the test sees what the
    // rest of the program would see after the login.
    auto &stato = GLOBALI::stato();
    const auto esito = Login::Avvia(
        *base,
        {QString::fromUtf8(c.data), QString::fromUtf8(c.password), QString::fromUtf8(c.terminale)},
        stato, p.messaggi);
    EXPECT_EQ(esito.entrato, c.entrato);
    EXPECT_EQ(esito.fuoco, c.fuoco);
    // An ASSERT and not an EXPECT, because messaggi[0] is read just below and would be out of
    // range on an empty list. On failure the texts shown are printed.
    ASSERT_EQ(p.messaggi.messaggi.size(), c.messaggio ? 1u : 0u)
        << p.messaggi.testi_mostrati().join(QStringLiteral(" | ")).toStdString();
    if (c.messaggio) {
        // The text must begin with the expected words, so a message that merely contains them
        // further on does not pass.
        EXPECT_TRUE(p.messaggi.messaggi[0].testo.startsWith(QString::fromUtf8(c.messaggio)))
            << p.messaggi.messaggi[0].testo.toStdString();
        EXPECT_TRUE(p.messaggi.contiene(QString::fromUtf8(c.messaggio)));
    }
    // Counts the side effect on the archive: a login that fails must not leave a terminal
    // registered, and one that succeeds must leave its own.
    EXPECT_EQ(base->scalar(QStringLiteral("SELECT COUNT(*) FROM Terminali")).toInt(),
              c.righeTerminali);
    if (c.entrato) {
        EXPECT_EQ(stato.NumeroTerminale, QString::fromUtf8(c.terminale));
        EXPECT_EQ(stato.DataLavoro, QDate::fromString(QString::fromUtf8(c.data), "dd/MM/yyyy"));
    } else {
        // A refused login must not set the terminal number in the global state, which would
        // otherwise look like that of a connected terminal.
        EXPECT_TRUE(stato.NumeroTerminale.isEmpty());
    }
}

// Shared by the two rows in which terminal 2 is typed while already registered; the number in the
// text must agree with theirs.
const char *const kOccupato = "TERMINALE 2 già occupato.";

// The last number of each row follows from the terminals: a plain login adds one row to an empty
// table, a failed one leaves 0. When terminal 2 is busy, forcing it reuses its row and the count
// stays 1, as it does when the answer is No. Logging in as 3 beside it asks nothing and gives 2.
// An empty terminal, "0" and "3a" are all refused with the same message.
INSTANTIATE_TEST_SUITE_P(
    Login, LoginCasi,
    ::testing::Values(CasoLogin{"SenzaPasswordEntra",
                                Password::Marcatore,
                                "15/11/2016",
                                "",
                                "1",
                                0,
                                {},
                                true,
                                nullptr,
                                Login::Campo::Nessuno,
                                1},
                      CasoLogin{"MarcatoreQualsiasiPassword",
                                Password::Marcatore,
                                "15/11/2016",
                                "xyz",
                                "1",
                                0,
                                {},
                                true,
                                nullptr,
                                Login::Campo::Nessuno,
                                1},
                      CasoLogin{"PasswordGiusta",
                                Password::Digest,
                                "15/11/2016",
                                "  frantoio ",
                                "4",
                                0,
                                {},
                                true,
                                nullptr,
                                Login::Campo::Nessuno,
                                1},
                      CasoLogin{"PasswordErrata",
                                Password::Digest,
                                "15/11/2016",
                                "Frantoio",
                                "4",
                                0,
                                {},
                                false,
                                "La password inserita non valida",
                                Login::Campo::Password,
                                0},
                      CasoLogin{"PasswordNullNonFaEntrare",
                                Password::Null,
                                "15/11/2016",
                                "",
                                "1",
                                0,
                                {},
                                false,
                                "La password di accesso registrata",
                                Login::Campo::Password,
                                0},
                      CasoLogin{"SenzaRigaPasswordNonFaEntrare",
                                Password::NessunaRiga,
                                "15/11/2016",
                                "",
                                "1",
                                0,
                                {},
                                false,
                                "La password di accesso registrata",
                                Login::Campo::Password,
                                0},
                      CasoLogin{"DataNonValida",
                                Password::Marcatore,
                                "31/02/2016",
                                "",
                                "1",
                                0,
                                {},
                                false,
                                "Data inserita non valida!",
                                Login::Campo::Nessuno,
                                0},
                      CasoLogin{"TerminaleVuoto",
                                Password::Marcatore,
                                "15/11/2016",
                                "",
                                "",
                                0,
                                {},
                                false,
                                "Immettere terminale valido!",
                                Login::Campo::Terminale,
                                0},
                      CasoLogin{"TerminaleZero",
                                Password::Marcatore,
                                "15/11/2016",
                                "",
                                "0",
                                0,
                                {},
                                false,
                                "Immettere terminale valido!",
                                Login::Campo::Terminale,
                                0},
                      CasoLogin{"TerminaleConLettere",
                                Password::Marcatore,
                                "15/11/2016",
                                "",
                                "3a",
                                0,
                                {},
                                false,
                                "Immettere terminale valido!",
                                Login::Campo::Terminale,
                                0},
                      CasoLogin{"TerminaleOccupatoForzato", Password::Marcatore, "15/11/2016", "",
                                "2", 2, Risposta::Si, true, kOccupato, Login::Campo::Nessuno, 1},
                      CasoLogin{"TerminaleOccupatoNonForzato", Password::Marcatore, "15/11/2016",
                                "", "2", 2, Risposta::No, false, kOccupato, Login::Campo::Nessuno,
                                1},
                      CasoLogin{"AltroTerminaleOccupato",
                                Password::Marcatore,
                                "15/11/2016",
                                "",
                                "3",
                                2,
                                {},
                                true,
                                nullptr,
                                Login::Campo::Nessuno,
                                2}),
    [](const ::testing::TestParamInfo<CasoLogin> &caso) { return std::string(caso.param.nome); });

// Follows the typed "03" to the places it reaches: the global state and Config.ini keep the text
// with its zero, while the alias search and the Terminali row use the number 3.
TEST(Login, TerminaleScrittoComeDigitatoCercatoComeNumero)
{
    ProgrammaProva p;
    p.installaArchivi(false);
    auto base = p.base();
    // Registered under 3 and not "03", so the alias is found only if the typed text is turned into
    // a number first.
    base->execute(
        QStringLiteral("INSERT INTO Alias_Terminali (NTerminale, Alias) VALUES (3, 'CASSA')"));
    const auto esito = Login::Avvia(*base, {QStringLiteral("15/11/2016"), {}, QStringLiteral("03")},
                                    GLOBALI::stato(), p.messaggi);
    // Stops here if the login fails, as the checks below read what a successful one writes.
    ASSERT_TRUE(esito.entrato);
    EXPECT_EQ(GLOBALI::stato().NumeroTerminale, QStringLiteral("03"));
    EXPECT_EQ(INI_File::LeggiINI("GENERALE", "NTERMINALE", "Config.ini"), QStringLiteral("03"));
    db::Statement st =
        base->query(QStringLiteral("SELECT Nterminale, Alias, Frantoio FROM Terminali"));
    // Moves to the first row; the values cannot be read before next() has succeeded.
    ASSERT_TRUE(st.next());
    EXPECT_EQ(st.value(0).toInt(), 3);
    EXPECT_EQ(st.value(1).toString(), QStringLiteral("CASSA"));
    // The new row starts with no Frantoio: the column is NULL, not an empty string.
    EXPECT_TRUE(st.value(2).isNull());
}

// Two logins on the same busy terminal, first refused and then forced, to compare what each leaves
// in its row.
TEST(Login, ForzaturaTieneAliasESvuotaIlFrantoio)
{
    ProgrammaProva p;
    p.installaArchivi(false);
    auto base = p.base();
    base->execute(QStringLiteral("INSERT INTO Terminali (Nterminale, Alias, Frantoio) VALUES "
                                 "(2, 'UFFICIO', 'ROSSI')"));
    // The answers are queued one at a time, each just before the login that uses it, so No goes to
    // the first question and Yes to the second.
    p.messaggi.rispondiNo();
    Login::Avvia(*base, {QStringLiteral("15/11/2016"), {}, QStringLiteral("2")}, GLOBALI::stato(),
                 p.messaggi);
    // Refused, but the number typed is kept for the next start.
    EXPECT_EQ(INI_File::LeggiINI("GENERALE", "NTERMINALE", "Config.ini"), QStringLiteral("2"));
    // The refusal must leave the existing row untouched. The query needs no WHERE because terminal
    // 2 is the sole row in the table.
    EXPECT_EQ(base->scalar("SELECT Frantoio FROM Terminali").toString(), QStringLiteral("ROSSI"));
    p.messaggi.rispondiSi();
    ASSERT_TRUE(Login::Avvia(*base, {QStringLiteral("15/11/2016"), {}, QStringLiteral("2")},
                             GLOBALI::stato(), p.messaggi)
                    .entrato);
    // Still one row: forcing takes over the existing one instead of adding a second with the same
    // number. Its alias is kept and its Frantoio goes back to NULL.
    EXPECT_EQ(base->scalar("SELECT COUNT(*) FROM Terminali").toInt(), 1);
    EXPECT_EQ(base->scalar("SELECT Alias FROM Terminali").toString(), QStringLiteral("UFFICIO"));
    EXPECT_TRUE(base->scalar("SELECT Frantoio FROM Terminali").isNull());
    EXPECT_TRUE(p.messaggi.contiene(QStringLiteral("TERMINALE 2 già occupato.")));
    // The last message recorded, which is the question of the second login; the first login asked
    // one too.
    const auto &domanda = p.messaggi.messaggi.back();
    EXPECT_EQ(domanda.titolo, QStringLiteral("LOGIN D'AVVIO"));
    // Forcing is destructive: Enter answers No.
    EXPECT_EQ(domanda.predefinita, Messaggi::Risposta::No);
    // The whole text is compared here, while the table of cases checks only its beginning. The
    // terminal number appears twice in it, at the start and at the end.
    EXPECT_EQ(domanda.testo,
              QStringLiteral("TERMINALE 2 già occupato. Se questo terminale è stato "
                             "precedentemente chiuso in modo anomalo è possibile forzare "
                             "l'accesso. Prima di procedere assicurarsi che nessuno sia "
                             "attualmente collegato come TERMINALE 2"));
}

TEST(Login, TestiDellaFinestra)
{
    EXPECT_EQ(Login::TestoVersione(), QStringLiteral("VERSIONE 443 24/10/2016"));
    // The user name depends on the session that runs the tests, so the check can only ask that
    // there is one.
    EXPECT_FALSE(Login::NomeUtenteSessione().isEmpty());
}

} // namespace
