// The strict scripted message double: what makes a test fail and what does not.
#include "support/MessaggiScriptati.h"

#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

namespace {

// The double makes its final check when m is destroyed at the end of the test. By then contiene()
// has matched the two notices and pulisci() has cleared what the question left.
TEST(MessaggiScriptati, UnMessaggioVerificatoOPulitoNonFallisce)
{
    MessaggiScriptati m;
    m.informazione(QStringLiteral("Archivio aggiornato"));
    m.avviso(QStringLiteral("Archivio aggiornato di nuovo"));
    // One part matches both messages and checks both.
    EXPECT_TRUE(m.contiene(QStringLiteral("Archivio aggiornato")));
    // A part that is not found only returns false; it is not a failure in itself.
    EXPECT_FALSE(m.contiene(QStringLiteral("mai mostrato")));
    m.rispondiSi();
    EXPECT_TRUE(m.domanda(QStringLiteral("Continuare?")));
    m.digita(QStringLiteral("3"));
    EXPECT_EQ(m.input(QStringLiteral("Terminale"), QStringLiteral("T"), {}), QStringLiteral("3"));
    m.pulisci();
}

TEST(MessaggiScriptati, UnMessaggioNonVerificatoFallisceEloNomina)
{
    // The inner block makes m's destructor run inside the macro, which wants exactly one failure
    // containing the given text. "Primo" is matched, so only the second message is reported.
    EXPECT_NONFATAL_FAILURE(
        {
            MessaggiScriptati m;
            m.informazione(QStringLiteral("Primo"));
            m.errore(QStringLiteral("Secondo inatteso"));
            EXPECT_TRUE(m.contiene(QStringLiteral("Primo")));
        },
        "\"Secondo inatteso\"");
}

TEST(MessaggiScriptati, UnaDomandaRispostaVaComunqueVerificata)
{
    // The queued No is used up, so the one failure left is the unmatched question.
    EXPECT_NONFATAL_FAILURE(
        {
            MessaggiScriptati m;
            m.rispondiNo();
            m.domanda(QStringLiteral("Chiudere?"));
        },
        "\"Chiudere?\"");
}

TEST(MessaggiScriptati, RisposteETestiNonUsatiFalliscono)
{
    // Answers and texts are queued separately, and each macro accepts a single failure, hence two
    // blocks.
    EXPECT_NONFATAL_FAILURE(
        {
            MessaggiScriptati m;
            m.rispondiSi();
        },
        "1 queued answer(s) never asked for");
    EXPECT_NONFATAL_FAILURE(
        {
            MessaggiScriptati m;
            m.digita(QStringLiteral("testo"));
        },
        "1 queued input text(s) never asked for");
}

TEST(MessaggiScriptati, UnaDomandaSenzaRispostaFallisceSubito)
{
    // domanda() itself must fail here. pulisci() then clears the recorded question, so that the
    // destructor does not add a second failure, which the macro would reject.
    EXPECT_NONFATAL_FAILURE(
        {
            MessaggiScriptati m;
            m.domanda(QStringLiteral("Salvare?"));
            m.pulisci();
        },
        "unexpected question: Salvare?");
}

} // namespace
