// The custody receipt of a lot: stored on close through the receipt sequence, deleted as 0 and
// 0, and the window's opener contract.
#include "ArchivioFatture.h"

#include "foundation/ArchivioAperto.h"
#include "foundation/Globali.h"
#include "invoicing/RicevutaCDeposito.h"
#include "invoicing/ui/FrmArchivioRicevuteCDeposito.h"
#include "support/MessaggiScriptati.h"

#include <QLineEdit>
#include <QPushButton>
#include <gtest/gtest.h>

namespace {

class RicevutaDeposito : public ::testing::Test
{
protected:
    void SetUp() override
    {
        a.lotto(1, 10, QDate(2016, 11, 10), QStringLiteral("DENARO"), 100);
        a.lotto(2, 10, QDate(2016, 11, 10), QStringLiteral("DENARO"), 100);
        a.db().execute(
            QStringLiteral("UPDATE \"Movimenti\" SET \"NBollettaCDeposito\" = 5, "
                           "\"QuantitaBollettaCDeposito\" = 40 WHERE \"NMovimento\" = 2"));
        ArchivioAperto::corrente().chiudi();
        GLOBALI::reimposta();
        GLOBALI::stato().PercorsoArchivi = a.cartellaArchivi();
        GLOBALI::stato().PercorsoProgramma = a.percorso() + QLatin1Char('/');
        ArchivioAperto::corrente().apri(
            db::Database::open(a.archivioCampagna()),
            {QStringLiteral("TORCHIVAR"), QStringLiteral("torchivar.tvr")});
    }
    void TearDown() override
    {
        ArchivioAperto::corrente().chiudi();
        GLOBALI::reimposta();
    }
    RicevutaCDeposito::Ricevuta di(qint64 lotto)
    {
        return *RicevutaCDeposito::leggi(a.db(), lotto);
    }
    ArchivioFatture a;
    MessaggiScriptati m;
};

// A proposed number already held by another lot takes the next free one.
TEST_F(RicevutaDeposito, NumeroOccupatoPrendeIlSuccessivo)
{
    const auto e = RicevutaCDeposito::salva(a.db(), 1, QStringLiteral("5"), QStringLiteral("12,5"));
    ASSERT_TRUE(e.errore.isEmpty());
    EXPECT_EQ(di(1).numero, 6);
    EXPECT_DOUBLE_EQ(di(1).quantita, 12.5);
    EXPECT_FALSE(RicevutaCDeposito::salva(a.db(), 1, QStringLiteral("x"), {}).errore.isEmpty());
    EXPECT_FALSE(RicevutaCDeposito::salva(a.db(), 99, QStringLiteral("1"), {}).errore.isEmpty());
    EXPECT_EQ(di(1).numero, 6);
}

TEST_F(RicevutaDeposito, FinestraProponeEMemorizzaAllaChiusura)
{
    FrmArchivioRicevuteCDeposito w(nullptr, QStringLiteral("1|7|20,5"));
    EXPECT_EQ(w.TxtNRicevuta->text(), QStringLiteral("7"));
    w.show();
    EXPECT_EQ(di(1).numero, 0);
    w.CmdOK->click();
    EXPECT_FALSE(w.isVisible());
    EXPECT_EQ(di(1).numero, 7);
    EXPECT_DOUBLE_EQ(di(1).quantita, 20.5);
}

TEST_F(RicevutaDeposito, EliminaScriveZeroEZero)
{
    FrmArchivioRicevuteCDeposito w(nullptr, QStringLiteral("2"));
    EXPECT_EQ(w.TxtNRicevuta->text(), QStringLiteral("5"));
    EXPECT_EQ(w.TxtQuantita->text(), QStringLiteral("40"));
    w.show();
    m.rispondiNo();
    w.cmdelimina->click();
    EXPECT_TRUE(w.isVisible());
    m.rispondiSi();
    w.cmdelimina->click();
    EXPECT_TRUE(m.contiene(QStringLiteral("Eliminare la ricevuta corrente ? ")));
    EXPECT_FALSE(w.isVisible());
    EXPECT_EQ(di(2).numero, 0);
    EXPECT_DOUBLE_EQ(di(2).quantita, 0);
}

// Lot 2's 40 kg of custody went into tank 4, a transfer moved them to tank 6 and the custody is
// drawn from there: deleting the receipt would take the 40 kg out of tank 4, which holds
// nothing. The delete is refused before its question, and the receipt stays.
TEST_F(RicevutaDeposito, EliminaRifiutataSeLaPosturaNonHaPiuLOlio)
{
    a.db().execute(QStringLiteral("DELETE FROM Posture"));
    a.db().execute(QStringLiteral("INSERT INTO Posture (ID, Descrizione, Capacita, EsistenzaI, "
                                  "IDTipoOlio) VALUES (4, 'SILOS 4', 1000, 0, 2), "
                                  "(6, 'SILOS 6', 1000, 0, 2)"));
    a.db().execute(QStringLiteral("UPDATE Movimenti SET ClienteID = 10, IDPostura = 4, "
                                  "IDPosturaScarico = 6, CDEPOSITO = 40 WHERE NMovimento = 2"));
    a.db().execute(QStringLiteral("INSERT INTO TrasferimentoOlio (ID, Data, Causale, IDPosturaS, "
                                  "IDPosturaC, Quantita) VALUES (1, '2016-11-11', "
                                  "'Trasferimento', 4, 6, 40)"));
    FrmArchivioRicevuteCDeposito w(nullptr, QStringLiteral("2"));
    w.show();
    w.cmdelimina->click();
    EXPECT_TRUE(m.contiene(QStringLiteral("La postura 4 (SILOS 4) contiene 0 kg: questa "
                                          "operazione ne toglierebbe 40 kg.")));
    EXPECT_EQ(m.messaggi.size(), 1u);
    EXPECT_TRUE(w.isVisible());
    // Closed as it stands, the receipt is kept.
    w.close();
    EXPECT_FALSE(w.isVisible());
    EXPECT_EQ(di(2).numero, 5);
    EXPECT_DOUBLE_EQ(di(2).quantita, 40);
}

} // namespace
