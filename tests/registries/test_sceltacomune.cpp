// The town box: completion over the shared names, and the exact look-up when the box is left.
#include "ArchivioAnagrafiche.h"

#include "registries/ElencoComuni.h"
#include "registries/ui/SceltaComune.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QCompleter>
#include <QKeyEvent>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTest>
#include <QVBoxLayout>
#include <QWidget>

#include <gtest/gtest.h>

namespace {

const QString Virgolette = QStringLiteral("SAN \"PIETRO\" D'ALTO");

// A window holding the town box and one other box to move the focus to.
class Finestra
{
public:
    Finestra()
    {
        auto *layout = new QVBoxLayout(&finestra);
        comune = new SceltaComune(&finestra);
        altro = new QLineEdit(&finestra);
        layout->addWidget(comune);
        layout->addWidget(altro);
        finestra.show();
        finestra.activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(&finestra));
        altro->setFocus(Qt::TabFocusReason);
    }

    void entra() { comune->setFocus(Qt::TabFocusReason); }
    // Tab, as the user leaves the box: with the list open, Tab closes it and goes on.
    void esci()
    {
        QWidget *lista = comune->completamento()->popup();
        QTest::keyClick(lista->isVisible() ? lista : static_cast<QWidget *>(comune), Qt::Key_Tab);
        EXPECT_EQ(QApplication::focusWidget(), altro);
    }

    QWidget finestra;
    SceltaComune *comune;
    QLineEdit *altro;
};

// Types `testo` into `w` a character at a time, as the keyboard would (accents included).
void digita(QWidget *w, const QString &testo)
{
    for (const QChar c : testo) {
        QKeyEvent premuto(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
        QApplication::sendEvent(w, &premuto);
        QKeyEvent rilasciato(QEvent::KeyRelease, 0, Qt::NoModifier, QString(c));
        QApplication::sendEvent(w, &rilasciato);
    }
}

class SceltaComuneTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        archivio.db().execute(
            "INSERT INTO Comuni (Descrizione, SiglaProv, CAP, ISTAT, CodiceFiscale) VALUES "
            "(?, 'XX', '99999', '999999', 'Z999')",
            {Virgolette});
    }

    ArchivioAnagrafiche archivio;
};

TEST(ElencoComuni, OrdinatoComeLoCercaIlCompletamentoSenzaDoppioni)
{
    const QStringList nomi = ElencoComuni::ordina(
        {QStringLiteral("ZUGLIO"), QStringLiteral("AGLIÈ"), QStringLiteral("AGLIANO TERME"),
         QStringLiteral("CALLIANO"), QStringLiteral("CALLIANO"), QStringLiteral("AGLIENTU")});
    EXPECT_EQ(nomi, (QStringList{"AGLIANO TERME", "AGLIENTU", QStringLiteral("AGLIÈ"), "CALLIANO",
                                 "ZUGLIO"}));
}

struct CasoCompletamento
{
    const char *nome;
    QString digitato;
    QString primo; // the first name offered
};

void PrintTo(const CasoCompletamento &c, std::ostream *os)
{
    *os << c.nome;
}

class Completamento : public SceltaComuneTest,
                      public ::testing::WithParamInterface<CasoCompletamento>
{
};

TEST_P(Completamento, PrefissoSenzaRiguardoAlleMaiuscole)
{
    const auto &c = GetParam();
    Finestra f;
    f.entra();
    // The list opens at once, before anything is typed.
    ASSERT_TRUE(f.comune->completamento()->popup()->isVisible());
    digita(f.comune, c.digitato);
    QCompleter *completamento = f.comune->completamento();
    EXPECT_TRUE(completamento->popup()->isVisible());
    ASSERT_GT(completamento->completionCount(), 0);
    completamento->setCurrentRow(0);
    EXPECT_EQ(completamento->currentCompletion(), c.primo);
    // Every name offered begins with what was typed.
    for (int i = 0; completamento->setCurrentRow(i); ++i)
        EXPECT_TRUE(completamento->currentCompletion().startsWith(c.digitato, Qt::CaseInsensitive))
            << completamento->currentCompletion().toStdString();
}

INSTANTIATE_TEST_SUITE_P(Casi, Completamento,
                         ::testing::Values(CasoCompletamento{"Minuscolo", "rom", "ROMA"},
                                           CasoCompletamento{"Accentato", QStringLiteral("agliè"),
                                                             QStringLiteral("AGLIÈ")},
                                           CasoCompletamento{"Virgolette", "san \"pi", Virgolette},
                                           CasoCompletamento{"ConApostrofo", "sant'agata de",
                                                             "SANT'AGATA DE' GOTI"}),
                         [](const auto &caso) { return std::string(caso.param.nome); });

struct CasoRicerca
{
    const char *nome;
    QString digitato;
    bool trovato;
    QString istat;
};

void PrintTo(const CasoRicerca &c, std::ostream *os)
{
    *os << c.nome;
}

class Ricerca : public SceltaComuneTest, public ::testing::WithParamInterface<CasoRicerca>
{
};

TEST_P(Ricerca, UscendoCercaIlNomeEsatto)
{
    const auto &c = GetParam();
    Finestra f;
    QSignalSpy trovato(f.comune, &SceltaComune::comuneTrovato);
    QSignalSpy nonTrovato(f.comune, &SceltaComune::comuneNonTrovato);
    f.entra();
    digita(f.comune, c.digitato);
    f.esci();
    if (c.trovato) {
        ASSERT_EQ(trovato.size(), 1);
        EXPECT_EQ(nonTrovato.size(), 0);
        const auto comune = trovato.front().front().value<Comuni::Comune>();
        EXPECT_EQ(comune.ISTAT, c.istat);
        EXPECT_EQ(comune.Descrizione, c.digitato.toUpper());
    } else {
        EXPECT_EQ(trovato.size(), 0);
        ASSERT_EQ(nonTrovato.size(), 1);
        EXPECT_EQ(nonTrovato.front().front().toString(), c.digitato);
    }
    // The box keeps what was typed (or the one name the list offered for it): the window
    // decides what to do with it.
    EXPECT_EQ(f.comune->testo().compare(c.digitato, Qt::CaseInsensitive), 0)
        << f.comune->testo().toStdString();
}

INSTANTIATE_TEST_SUITE_P(
    Casi, Ricerca,
    ::testing::Values(CasoRicerca{"Maiuscolo", "ROMA", true, "058091"},
                      CasoRicerca{"AccentatoMinuscolo", QStringLiteral("agliè"), true, "001001"},
                      CasoRicerca{"Virgolette", QStringLiteral("san \"pietro\" d'alto"), true,
                                  "999999"},
                      CasoRicerca{"SoloPrefisso", "ROM", false, ""},
                      CasoRicerca{"CaratteriJolly", "R%", false, ""},
                      CasoRicerca{"Vuoto", "", false, ""}),
    [](const auto &caso) { return std::string(caso.param.nome); });

TEST_F(SceltaComuneTest, LaPropriaListaNonELasciareLaCasella)
{
    Finestra f;
    QSignalSpy trovato(f.comune, &SceltaComune::comuneTrovato);
    QSignalSpy nonTrovato(f.comune, &SceltaComune::comuneNonTrovato);
    f.entra();
    QTest::keyClicks(f.comune, "roma");
    // The completion list and the drop-down take the focus as popups: no look-up yet.
    QTest::keyClick(f.comune->completamento()->popup(), Qt::Key_Escape);
    f.comune->showPopup();
    f.comune->hidePopup();
    EXPECT_EQ(trovato.size() + nonTrovato.size(), 0);
    f.esci();
    EXPECT_EQ(trovato.size(), 1);
}

TEST_F(SceltaComuneTest, NomiLettiDiNuovoDopoUnaModificaDeiComuni)
{
    Finestra f;
    const int prima = f.comune->count();
    archivio.db().execute("INSERT INTO Comuni (Descrizione) VALUES ('ZZ NUOVO COMUNE')");
    // Not read again until the towns table says it changed.
    f.entra();
    EXPECT_EQ(f.comune->count(), prima);
    f.esci();
    f.comune->setTesto(QStringLiteral("testo in corso"));
    ElencoComuni::corrente().invalida();
    f.entra();
    EXPECT_EQ(f.comune->count(), prima + 1);
    // Taking the new list keeps what the box shows.
    EXPECT_EQ(f.comune->testo(), QStringLiteral("testo in corso"));
    f.esci();
}

} // namespace
