// The access password: every flow of "&Ok" as one table, and the window offscreen.
#include "ProgrammaProva.h"

#include "foundation/RC43_Crypt.h"
#include "shell/Login.h"
#include "shell/PasswordAccesso.h"
#include "shell/ui/FrmPassword.h"
#include "shell/ui/FrmPasswordConferma.h"
#include "support/AttesaModale.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <deque>
#include <gtest/gtest.h>

namespace {

using PasswordAccesso::Esito;
using PasswordAccesso::Richiesta;

// The access password is tested at two levels. The table calls PasswordAccesso::Conferma directly,
// with a callback that plays the prompts from a script, and compares the outcome, the message and
// the value left in PWD. The window tests then type into the real dialogs and check that the same
// flow is reached from there. At both levels PWD holds either the encrypted password or this
// marker, which means that no password is set.
const QString Marcatore = Login::MarcatoreNessunaPassword;

// One step of the script: the question expected and the reply given to it.
struct Risposta
{
    Richiesta richiesta;
    std::optional<QString> testo; // nullopt: the prompt left with Esc
};

// One row of the table: the state before, what the user left in the window, the prompts and the
// result. In every row that doesn't end in Scritta, dopo repeats memorizzata, since nothing may
// have changed.
struct CasoPassword
{
    const char *nome;
    const char *memorizzata; // nullptr: no password (the marker)
    bool attiva;
    // Untouched and empty are different cases: with a password stored, nullopt keeps it
    // (Invariata), while "" is refused with a message.
    std::optional<QString> nuova; // nullopt: the box untouched
    std::vector<Risposta> prompt; // the prompts expected, in order, and what is typed
    Esito esito;
    const char *dopo;      // the password that opens the base archive afterwards (nullptr: none)
    const char *messaggio; // the message shown, or nullptr
};

// GoogleTest finds this by argument type, so it must stay in the namespace of CasoPassword.
// Without it a failure would print the struct as raw bytes.
void PrintTo(const CasoPassword &c, std::ostream *os)
{
    *os << c.nome;
}

const std::optional<QString> Esc = std::nullopt;

// Empty on purpose: it only ties the parameter type to the suite, and each case makes its own
// archives in the test body.
class FlussiPassword : public ::testing::TestWithParam<CasoPassword>
{
};

TEST_P(FlussiPassword, Conferma)
{
    const auto &c = GetParam();
    ProgrammaProva p;
    p.installaArchivi(false);
    auto base = p.base();
    // An UPDATE adds no row, so this relies on the one that the installed archive already has.
    base->execute(
        "UPDATE PWD SET PWD = ?",
        {c.memorizzata ? RC43_Crypt::CriptaTesto(QString::fromLatin1(c.memorizzata)) : Marcatore});
    // Read back as stored, to prove later that a flow which writes nothing leaves the very same
    // value.
    const QString prima = base->scalar("SELECT PWD FROM PWD").toString();

    // A copy, because the parameter is const and the script is used up from the front.
    std::deque<Risposta> attese(c.prompt.begin(), c.prompt.end());
    const auto chiedi = [&](Richiesta r) -> std::optional<QString> {
        EXPECT_FALSE(attese.empty())
            << "prompt non atteso: " << PasswordAccesso::Etichetta(r).toStdString();
        // EXPECT_FALSE doesn't stop the lambda, so this return keeps front() off an empty queue;
        // Conferma sees it as Esc. An ASSERT would not compile here, as the lambda returns a
        // value.
        if (attese.empty())
            return std::nullopt;
        // Copied before pop_front, which would destroy the element a reference pointed to.
        const Risposta a = attese.front();
        attese.pop_front();
        // Compares the labels, so a failure shows readable text; two requests with the same label
        // would count as equal.
        EXPECT_EQ(PasswordAccesso::Etichetta(r), PasswordAccesso::Etichetta(a.richiesta));
        return a.testo;
    };
    PasswordAccesso::Scelta scelta{c.attiva, c.nuova};
    EXPECT_EQ(PasswordAccesso::Conferma(*base, scelta, chiedi, p.messaggi), c.esito);
    // Catches a prompt that was skipped, such as a change of password written without asking for
    // the new one again.
    EXPECT_TRUE(attese.empty()) << "prompt mai mostrati: " << attese.size();

    // A row with nullptr makes no check on the messages.
    if (c.messaggio) {
        EXPECT_TRUE(p.messaggi.contiene(QString::fromUtf8(c.messaggio)));
        EXPECT_EQ(p.messaggi.messaggi.back().titolo, "Torchivar Sicurezza");
    }
    const QString dopo = base->scalar("SELECT PWD FROM PWD").toString();
    if (c.esito != Esito::Scritta) {
        EXPECT_EQ(dopo, prima);
    }
    if (c.dopo) {
        // Compares the encrypted forms, which works because the same text is expected to encrypt
        // to the same value. The two checks below then go through the login itself, with the right
        // password and a wrong one.
        EXPECT_EQ(dopo, RC43_Crypt::CriptaTesto(QString::fromLatin1(c.dopo)));
        EXPECT_EQ(Login::VerificaPassword(*base, QString::fromLatin1(c.dopo)),
                  Login::ControlloPassword::Valida);
        EXPECT_EQ(Login::VerificaPassword(*base, "sbagliata"), Login::ControlloPassword::Errata);
    } else {
        EXPECT_EQ(dopo, Marcatore);
    }
}

// Short names to keep the table readable: the old password, the repeat of a first password, and
// the repeat asked after the old one.
const auto V = Richiesta::VecchiaPassword;
const auto C1 = Richiesta::ConfermaPrima;
const auto C2 = Richiesta::ConfermaDopoVecchia;

// Reading a row: CambioConLaVecchia starts with "alfa" stored and "beta" typed, answers the old
// password with "alfa" and the repeat with "beta", and ends with "beta" stored. SecondaDiversa
// differs only in the case of one letter ("betA"), so the comparison must be exact.
// GiaDisattivataRiscriveIlMarcatore has no old password to ask for, yet ends in Scritta, because
// the marker is written again. The last argument turns nome into the test name, so it must be
// unique and made of letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(
    Casi, FlussiPassword,
    ::testing::Values(
        CasoPassword{"PrimaPassword",
                     nullptr,
                     true,
                     "alfa",
                     {{C1, "alfa"}},
                     Esito::Scritta,
                     "alfa",
                     "Supporto password attivato."},
        CasoPassword{"PrimaPasswordEscAllaConferma",
                     nullptr,
                     true,
                     "alfa",
                     {{C1, Esc}},
                     Esito::Resta,
                     nullptr,
                     nullptr},
        CasoPassword{"CambioConLaVecchia",
                     "alfa",
                     true,
                     "beta",
                     {{V, "alfa"}, {C2, "beta"}},
                     Esito::Scritta,
                     "beta",
                     "Supporto password attivato."},
        CasoPassword{"VecchiaErrata",
                     "alfa",
                     true,
                     "beta",
                     {{V, "gamma"}},
                     Esito::Resta,
                     "alfa",
                     "Password inserita non valida"},
        CasoPassword{
            "EscAllaVecchia", "alfa", true, "beta", {{V, Esc}}, Esito::Resta, "alfa", nullptr},
        CasoPassword{"SecondaDiversa",
                     "alfa",
                     true,
                     "beta",
                     {{V, "alfa"}, {C2, "betA"}},
                     Esito::Resta,
                     "alfa",
                     "Le due password non corrispondono"},
        CasoPassword{
            "CasellaNonToccata", "alfa", true, std::nullopt, {}, Esito::Invariata, "alfa", nullptr},
        CasoPassword{"DisattivataConLaVecchia",
                     "alfa",
                     false,
                     std::nullopt,
                     {{V, "alfa"}},
                     Esito::Scritta,
                     nullptr,
                     nullptr},
        CasoPassword{"DisattivataConVecchiaErrata",
                     "alfa",
                     false,
                     std::nullopt,
                     {{V, "beta"}},
                     Esito::Resta,
                     "alfa",
                     "Password inserita non valida"},
        CasoPassword{"DisattivataEscAllaVecchia",
                     "alfa",
                     false,
                     std::nullopt,
                     {{V, Esc}},
                     Esito::Resta,
                     "alfa",
                     nullptr},
        CasoPassword{"GiaDisattivataRiscriveIlMarcatore",
                     nullptr,
                     false,
                     std::nullopt,
                     {},
                     Esito::Scritta,
                     nullptr,
                     nullptr},
        CasoPassword{"PasswordVuotaRifiutata",
                     "alfa",
                     true,
                     "",
                     {},
                     Esito::Resta,
                     "alfa",
                     "Inserire la password oppure disattivarla."},
        CasoPassword{"SoloSpaziRifiutata",
                     nullptr,
                     true,
                     "   ",
                     {},
                     Esito::Resta,
                     nullptr,
                     "Inserire la password oppure disattivarla."},
        CasoPassword{"AttivataSenzaPassword",
                     nullptr,
                     true,
                     std::nullopt,
                     {},
                     Esito::Resta,
                     nullptr,
                     "Inserire la password oppure disattivarla."}),
    [](const auto &caso) { return std::string(caso.param.nome); });

// --- the windows, offscreen ---

TEST(FrmPassword, CambioDallaFinestra)
{
    ProgrammaProva p;
    p.installaArchivi(false);
    p.base()->execute("UPDATE PWD SET PWD = ?", {RC43_Crypt::CriptaTesto("alfa")});

    // Built only after the password is stored, because its state is checked before it is even
    // shown.
    FrmPassword f;
    EXPECT_EQ(f.windowTitle(), " Sicurezza Torchivar");
    // The stored digest is never shown: the box is empty, the password on.
    EXPECT_TRUE(f.CheckStatoPWD->isChecked());
    EXPECT_EQ(f.CheckStatoPWD->text(), "Password Attivata");
    EXPECT_TRUE(f.TxtPWD->text().isEmpty());
    EXPECT_TRUE(f.TxtPWD->isEnabled());
    f.show();
    f.activateWindow();
    // Typed keys and focus need an active window, so the test stops here if it never becomes one.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&f));

    // The two prompts, answered as the user would: the old password, then the new one again.
    QStringList etichette;
    std::deque<QString> digitati = {"alfa", "beta"};
    // Set up before Return is pressed, because the prompts open while that key is being handled.
    // Returning false keeps it waiting: for a widget that isn't a prompt, and after "alfa", when
    // "beta" is still to be typed. It is done once the queue is empty.
    AttesaModale attesa([&](QWidget *w) {
        auto *prompt = qobject_cast<FrmPasswordConferma *>(w);
        if (!prompt)
            return false;
        etichette << prompt->LblPWD->text();
        QTest::keyClicks(prompt->TxtPWD, digitati.front());
        digitati.pop_front();
        QTest::keyClick(prompt->TxtPWD, Qt::Key_Return);
        return digitati.empty();
    });
    f.TxtPWD->setFocus();
    QTest::keyClicks(f.TxtPWD, "beta");
    QTest::keyClick(f.TxtPWD, Qt::Key_Return);
    EXPECT_TRUE(attesa.eseguita());
    // The order matters: the old password is asked before the new one is confirmed.
    EXPECT_EQ(etichette, QStringList({"Vecchia Password", "Conferma Password"}));
    EXPECT_TRUE(p.messaggi.contiene("Supporto password attivato."));
    EXPECT_FALSE(f.isVisible());
    EXPECT_EQ(Login::VerificaPassword(*p.base(), "beta"), Login::ControlloPassword::Valida);
}

TEST(FrmPassword, EscNelPromptNonConsegnaNulla)
{
    ProgrammaProva p;
    FrmPasswordConferma prompt;
    prompt.show();
    QTest::keyClicks(prompt.TxtPWD, "alfa");
    QTest::keyClick(prompt.TxtPWD, Qt::Key_Escape);
    EXPECT_FALSE(prompt.isVisible());
    // Text was typed, but Esc must give nullopt, neither "alfa" nor an empty string, since that is
    // how a caller recognises a cancelled prompt.
    EXPECT_FALSE(prompt.ConfermaPWD().has_value());

    FrmPasswordConferma invio;
    invio.show();
    QTest::keyClicks(invio.TxtPWD, "alfa");
    QTest::keyClick(invio.TxtPWD, Qt::Key_Return);
    // value_or avoids an exception on an empty result, so a failure shows "nessuna" instead.
    EXPECT_EQ(invio.ConfermaPWD().value_or("nessuna"), "alfa");
}

TEST(FrmPassword, MarcatoreDisattivataENessunaDomanda)
{
    ProgrammaProva p;
    p.installaArchivi(false);
    FrmPassword f;
    // Nothing was written to PWD in this test: a newly installed archive starts with the marker,
    // so the box is off and the password can't be typed.
    EXPECT_FALSE(f.CheckStatoPWD->isChecked());
    EXPECT_EQ(f.CheckStatoPWD->text(), "Password disattivata");
    EXPECT_FALSE(f.TxtPWD->isEnabled());
    // Replaces the prompts with a callback that fails the test if it is called, and then answers
    // like Esc.
    f.setChiedi([](Richiesta) -> std::optional<QString> {
        ADD_FAILURE() << "nessun prompt atteso";
        return std::nullopt;
    });
    f.show();
    // The window's counterpart of the GiaDisattivataRiscriveIlMarcatore row: OK closes at once and
    // the marker is still there.
    QTest::mouseClick(f.CmdOK, Qt::LeftButton);
    EXPECT_FALSE(f.isVisible());
    EXPECT_EQ(p.base()->scalar("SELECT PWD FROM PWD").toString(), Marcatore);
}

} // namespace
