// The error guard: an exception thrown by a button, menu, key or signal handler is shown and
// logged, and the program goes on.
#include "foundation/Guardia.h"
#include "foundation/db/DbError.h"
#include "support/CartellaProva.h"
#include "support/MessaggiScriptati.h"

#include <QAction>
#include <QKeyEvent>
#include <QPushButton>
#include <QTest>
#include <QWidget>
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <stdexcept>

namespace {

// What a handler throws, what the user reads after "Errore non previsto: " and what the log
// line holds.
struct Caso
{
    const char *nome;
    std::function<void()> lancia;
    const char *dettaglio;
    const char *log;
};

void lanciaDbError()
{
    throw db::DbError(SQLITE_BUSY, QStringLiteral("database is locked"),
                      QStringLiteral("UPDATE Movimenti SET Lotto = ?"));
}

const Caso casi[] = {
    // The user reads the Italian sentence; the log keeps the engine's words.
    {"ErroreDelDatabase", lanciaDbError,
     "L'archivio è in uso da un'altra postazione: riprovare tra qualche istante.",
     "Errore N. 5 : database is locked [UPDATE Movimenti SET Lotto = ?]"},
    {"AltraEccezione", [] { throw std::runtime_error("indice fuori intervallo"); },
     "indice fuori intervallo", "Errore N. 0 : indice fuori intervallo"},
    {"NessunaEccezioneStandard", [] { throw 42; }, "eccezione sconosciuta",
     "Errore N. 0 : eccezione sconosciuta"},
};

void PrintTo(const Caso &caso, std::ostream *uscita)
{
    *uscita << caso.nome;
}

class GuardiaCasi : public ::testing::TestWithParam<Caso>
{
};

// A window with a button whose handler throws on its first click only.
class Finestra : public QWidget
{
public:
    explicit Finestra(std::function<void()> lancia)
        : m_lancia(std::move(lancia))
    {
        setObjectName(QStringLiteral("FrmProva"));
        CmdSalva = new QPushButton(QStringLiteral("Salva"), this);
        CmdSalva->setObjectName(QStringLiteral("CmdSalva"));
        Guardia::collega(CmdSalva, &QPushButton::clicked, this, &Finestra::CmdSalva_Click);
    }

    void CmdSalva_Click()
    {
        ++clic;
        if (clic == 1)
            m_lancia();
        salvato = true;
    }

    QPushButton *CmdSalva = nullptr;
    int clic = 0;
    bool salvato = false;

protected:
    // A key handler of its own, outside any connection: the application's net catches it.
    void keyPressEvent(QKeyEvent *evento) override
    {
        if (evento->key() == Qt::Key_F10)
            m_lancia();
        QWidget::keyPressEvent(evento);
    }

private:
    std::function<void()> m_lancia;
};

TEST_P(GuardiaCasi, UnPulsanteCheLanciaMostraRegistraEIlProgrammaProsegue)
{
    const Caso &c = GetParam();
    CartellaProva cartella;
    MessaggiScriptati messaggi;
    Finestra finestra(c.lancia);
    finestra.show();

    QTest::mouseClick(finestra.CmdSalva, Qt::LeftButton);
    EXPECT_FALSE(finestra.salvato);
    ASSERT_EQ(messaggi.messaggi.size(), 1u);
    EXPECT_EQ(messaggi.messaggi[0].testo,
              QStringLiteral("Errore non previsto: ") + QString::fromUtf8(c.dettaglio));
    EXPECT_EQ(messaggi.messaggi[0].titolo, QStringLiteral("Torchivar"));
    EXPECT_EQ(messaggi.messaggi[0].icona, Messaggi::Icona::Critico);
    EXPECT_TRUE(messaggi.contiene("Errore non previsto: "));
    const QString log = QString::fromLatin1(cartella.leggi("Error.log"));
    EXPECT_TRUE(log.contains(QStringLiteral("Errore in -> FrmProva - CmdSalva ") +
                             QString::fromUtf8(c.log)))
        << log.toStdString();

    // The window is still there and its button works again.
    QTest::mouseClick(finestra.CmdSalva, Qt::LeftButton);
    EXPECT_TRUE(finestra.salvato);
    EXPECT_EQ(finestra.clic, 2);
    EXPECT_EQ(messaggi.messaggi.size(), 1u);
}

TEST_P(GuardiaCasi, UnTastoCheLanciaECatturatoDallApplicazione)
{
    const Caso &c = GetParam();
    CartellaProva cartella;
    MessaggiScriptati messaggi;
    Finestra finestra(c.lancia);
    finestra.show();

    QTest::keyClick(&finestra, Qt::Key_F10);
    EXPECT_TRUE(messaggi.contiene(QStringLiteral("Errore non previsto: ") +
                                  QString::fromUtf8(c.dettaglio)));
    const QString log = QString::fromLatin1(cartella.leggi("Error.log"));
    EXPECT_TRUE(log.contains(QStringLiteral("Errore in -> FrmProva - FrmProva.KeyPress ")))
        << log.toStdString();
    // The program goes on: the button still answers (its first click throws in turn, and that
    // is shown like the key's).
    QTest::mouseClick(finestra.CmdSalva, Qt::LeftButton);
    EXPECT_EQ(finestra.clic, 1);
    EXPECT_EQ(messaggi.messaggi.size(), 2u);
    EXPECT_TRUE(messaggi.contiene(QStringLiteral("Errore non previsto: ") +
                                  QString::fromUtf8(c.dettaglio)));
}

INSTANTIATE_TEST_SUITE_P(Guardia, GuardiaCasi, ::testing::ValuesIn(casi),
                         [](const auto &caso) { return std::string(caso.param.nome); });

TEST(Guardia, MenuEArgomentiDelSegnale)
{
    CartellaProva cartella;
    MessaggiScriptati messaggi;
    QWidget finestra;
    finestra.setObjectName(QStringLiteral("MDI"));
    QAction voce(QStringLiteral("Movimenti"), &finestra);
    voce.setObjectName(QStringLiteral("mnregistrazione"));
    voce.setCheckable(true);
    QList<bool> ricevuti;
    // A handler taking the signal's argument gets it; one taking none is called all the same.
    Guardia::collega(&voce, &QAction::triggered, &finestra, [&](bool attiva) {
        ricevuti << attiva;
        if (attiva)
            lanciaDbError();
    });
    int senzaArgomenti = 0;
    Guardia::collega(
        &voce, &QAction::triggered, &finestra, [&] { ++senzaArgomenti; },
        QStringLiteral("Movimenti"));

    voce.trigger();
    voce.trigger();
    EXPECT_EQ(ricevuti, (QList<bool>{true, false}));
    EXPECT_EQ(senzaArgomenti, 2);
    EXPECT_TRUE(
        messaggi.contiene("Errore non previsto: L'archivio è in uso da un'altra postazione"));
    EXPECT_EQ(messaggi.messaggi.size(), 1u);
    EXPECT_TRUE(QString::fromLatin1(cartella.leggi("Error.log"))
                    .contains(QStringLiteral("MDI - mnregistrazione Errore N. 5")));

    // `esegui` tells whether the action ran to its end.
    EXPECT_TRUE(Guardia::esegui("MDI", "nulla", [] {}));
    EXPECT_FALSE(Guardia::esegui("MDI", "lancia", lanciaDbError));
    EXPECT_TRUE(
        messaggi.contiene("Errore non previsto: L'archivio è in uso da un'altra postazione"));
}

TEST(Guardia, SenzaServizioMessaggiNonLancia)
{
    CartellaProva cartella;
    // No message service installed: the error is still logged and the guard still swallows.
    EXPECT_FALSE(Guardia::esegui("MDI", "lancia", lanciaDbError));
    EXPECT_TRUE(QString::fromLatin1(cartella.leggi("Error.log")).contains("database is locked"));
}

} // namespace
