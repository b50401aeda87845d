#include "support/ArchivioProva.h"
#include "support/MessaggiScriptati.h"

#include "foundation/ArchivioAperto.h"
#include "foundation/Globali.h"
#include "foundation/Parametri.h"
#include "foundation/db/Database.h"
#include "foundation/ui/ComandiFinestre.h"
#include "lots/ContestoLotto.h"
#include "movements/ui/FrmImpegni.h"
#include "movements/ui/FrmVediMovimento.h"
#include "tanks/ElencoPosture.h"

#include <QComboBox>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTableWidget>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// The season archive open in the process: producer 12 with lot 1 (taken in) and lot 2
// (milled, 7000 kg at 17,50), one weighing each.
class DettaglioFinestreTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ArchivioAperto::corrente().chiudi();
        GLOBALI::reimposta();
        auto &stato = GLOBALI::stato();
        stato.PercorsoArchivi = archivio.cartellaArchivi();
        stato.PercorsoProgramma = archivio.percorso() + QLatin1Char('/');
        stato.DataLavoro = QDate(2024, 11, 15);
        ArchivioAperto::corrente().apri(
            db::Database::open(archivio.archivioCampagna()),
            {QStringLiteral("TORCHIVAR"), QStringLiteral("torchivar.tvr")});
        auto &d = db();
        for (const char *t : {"Movimenti", "Movimenti_Carico", "Movimenti_Scarico", "Impegni"})
            d.execute(QStringLiteral("DELETE FROM ") + QString::fromUtf8(t));
        d.execute(QStringLiteral("DELETE FROM Produttori WHERE Codice = 12"));
        d.execute(QStringLiteral("INSERT INTO Produttori (Codice, Cognome, Nome, PIVA, CF, "
                                 "ProvProduzione) VALUES (12, 'ROSSI', 'MARIO', '0', 'RSSMRA', "
                                 "'LE')"));
        d.execute(QStringLiteral(
            "INSERT INTO Movimenti (NMovimento, ClienteID, \"Numero Pesata\", \"Data Entrata\", "
            "\"Kg Olive\", Stato, ModelloF, LINEA, resa, \"Kg Olio\", \"Data Molitura\", "
            "Pagamento) VALUES "
            "(1, 12, 1, '2024-11-10', 1000, 'CARICATO', 'COMPILATO', NULL, NULL, 0, NULL, "
            "'DENARO'), "
            "(2, 12, 2, '2024-11-11', 7000, 'MOLITO', 'STAMPATO', 'A', '17,50', 1225, "
            "'2024-11-12', 'DENARO')"));
        d.execute(QStringLiteral("INSERT INTO Movimenti_Carico (Nmovimento, NPesata, "
                                 "\"Data Entrata\", \"Kg Olive\") VALUES "
                                 "(1, 1, '2024-11-10', 1000), (2, 2, '2024-11-11', 7000)"));
        d.execute(QStringLiteral("UPDATE Parametri SET NContaKw = 2, ResaMin = 10, ResaMax = 30"));
        ContestoParametri::corrente().ricarica();
        contesto = ContestoLotto::corrente();
        ASSERT_NE(contesto, nullptr);
        ASSERT_TRUE(contesto->scegliProduttore(12));
        ASSERT_TRUE(contesto->trova(1));
    }
    void TearDown() override
    {
        ArchivioAperto::corrente().chiudi();
        GLOBALI::reimposta();
    }

    static db::Database &db() { return ArchivioAperto::corrente().database(); }
    static QVariant campo(const char *sql) { return db().scalar(QString::fromUtf8(sql)); }

    ArchivioProva archivio;
    MessaggiScriptati messaggi;
    ContestoLotto *contesto = nullptr;
};

TEST_F(DettaglioFinestreTest, EditsWrittenOnMoveRefusalKeepsItOpenCloseKeepsLastLot)
{
    QSignalSpy totali(contesto, &ContestoLotto::totaliRichiesti);
    auto *w = new FrmVediMovimento;
    w->setAttribute(Qt::WA_DeleteOnClose);
    w->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(w));
    EXPECT_EQ(w->lottoMostrato(), 1);
    EXPECT_EQ(w->DBGrid1->rowCount(), 2);
    EXPECT_EQ(w->TxtImportoMolitura->text(), QStringLiteral("0,00"));
    EXPECT_EQ(w->CmbLINEA->count(), 2);

    // The other-weighings mark goes to its own field; the declaration state stays.
    w->TxtAltrePesate->setText(QStringLiteral("P. 7"));
    w->DBGrid1->setCurrentCell(1, 0);
    EXPECT_EQ(w->lottoMostrato(), 2);
    EXPECT_EQ(campo("SELECT ALTREPESATE FROM Movimenti WHERE NMovimento = 1").toString(),
              QStringLiteral("P. 7"));
    EXPECT_EQ(campo("SELECT ModelloF FROM Movimenti WHERE NMovimento = 1").toString(),
              QStringLiteral("COMPILATO"));

    // Olives corrected on the milled lot: its weighing follows, the yield stays.
    w->TXTKGOLIVE->setText(QStringLiteral("8000"));
    w->TXTKGOLIVE_Validate();
    EXPECT_EQ(w->TXTKGOLIO->text(), QStringLiteral("1400"));
    EXPECT_EQ(w->LblResa->text(), QStringLiteral("17,50"));

    // A date that is no date: the write is refused and the window stays open on it.
    w->TxtDataMolitura->setText(QStringLiteral("31/02/2024"));
    w->CmdChiudi_Click();
    EXPECT_TRUE(messaggi.contiene(QStringLiteral("Data non valida")));
    EXPECT_TRUE(w->isVisible());
    EXPECT_EQ(campo("SELECT \"Kg Olive\" FROM Movimenti_Carico WHERE Nmovimento = 2").toDouble(),
              7000);

    w->TxtDataMolitura->setText(QStringLiteral("12/11/2024"));
    w->CmdChiudi_Click();
    EXPECT_EQ(campo("SELECT \"Kg Olive\" FROM Movimenti_Carico WHERE Nmovimento = 2").toDouble(),
              8000);
    EXPECT_EQ(campo("SELECT \"Kg Olio\" FROM Movimenti WHERE NMovimento = 2").toDouble(), 1400);
    EXPECT_EQ(campo("SELECT ModelloF FROM Movimenti WHERE NMovimento = 2").toString(),
              QStringLiteral("STAMPATO"));
    // The lot shown last is the desk's current lot, and "Chiudi" asked for the totals.
    EXPECT_EQ(contesto->nMovimento(), 2);
    EXPECT_EQ(totali.count(), 1);
}

// The purchase receipt's "..." opens the receipts archive on that receipt of this lot.
TEST_F(DettaglioFinestreTest, OilPurchaseReceiptOpensWithItsNumberAndLot)
{
    db().execute(QStringLiteral("UPDATE Movimenti SET NRicevutaAcquistoOlio = '5' WHERE "
                                "NMovimento = 2"));
    db().execute(QStringLiteral("INSERT INTO RicevuteAcquistoOlio (ID, NRicevuta, Data, "
                                "IDMovimento) VALUES (1, 5, '2024-11-12', 2)"));
    QStringList argomenti;
    ComandiFinestre::registra(QStringLiteral("FrmArchivioRicevuteAcquistoOlio"),
                              [&](QWidget *, const QString &a) { argomenti << a; });
    ASSERT_TRUE(contesto->trova(2));
    FrmVediMovimento w;
    w.show();
    ASSERT_EQ(w.lottoMostrato(), 2);
    w.CmdArchivioRicevuteAcquistoOlio_Click();
    ComandiFinestre::rimuovi(QStringLiteral("FrmArchivioRicevuteAcquistoOlio"));
    EXPECT_EQ(argomenti, QStringList{QStringLiteral("5;2")});
}

TEST_F(DettaglioFinestreTest, ParcelAndColdMillingTimeStoredOnMove)
{
    auto &d = db();
    d.execute(QStringLiteral("DELETE FROM Catasto"));
    // Two parcels of producer 12, one of another producer, one of a supplier (owner kind 2).
    d.execute(QStringLiteral(
        "INSERT INTO Catasto (ID, TipoProprietario, IDProprietario, Comune, Prov, Localita, "
        "Foglio, Particella, SubParticella, Superficie, UPO) VALUES "
        "(5, 1, 12, 'LECCE', 'LE', 'SAN LIGORIO', '12', '345', '', 1.5, '1'), "
        "(6, 1, 13, 'BARI', 'BA', '', '1', '2', '', 2, ''), "
        "(7, 1, 12, 'NARDO', 'LE', 'BOSCO', '3', '44', 'A', 0.25, '2'), "
        "(8, 2, 12, 'OSTUNI', 'BR', '', '9', '9', '', 1, '')"));
    d.execute(QStringLiteral("UPDATE Movimenti SET IDTerreno = 6, OraMolituraFreddo = "
                             "'07:45:00' WHERE NMovimento = 2"));
    auto *w = new FrmVediMovimento;
    w->setAttribute(Qt::WA_DeleteOnClose);
    w->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(w));
    ASSERT_EQ(w->lottoMostrato(), 1);
    // Only the producer's parcels, by their town, every column in the list.
    ASSERT_EQ(w->CmbTerreno->count(), 2);
    EXPECT_EQ(w->CmbTerreno->itemText(0), QStringLiteral("LECCE"));
    EXPECT_EQ(w->CmbTerreno->itemText(1), QStringLiteral("NARDO"));
    EXPECT_EQ(w->CmbTerreno->model()->index(1, 6).data().toString(), QStringLiteral("0,25"));
    EXPECT_EQ(w->CmbTerreno->currentIndex(), -1);
    EXPECT_EQ(w->MaskEdBox1->text(), QStringLiteral(":"));

    w->CmbTerreno->setCurrentIndex(1);
    Q_EMIT w->CmbTerreno->activated(1);
    w->MaskEdBox1->setText(QStringLiteral("06:05"));
    w->DBGrid1->setCurrentCell(1, 0);
    ASSERT_EQ(w->lottoMostrato(), 2);
    EXPECT_EQ(campo("SELECT IDTerreno FROM Movimenti WHERE NMovimento = 1").toInt(), 7);
    EXPECT_EQ(campo("SELECT OraMolituraFreddo FROM Movimenti WHERE NMovimento = 1").toString(),
              QStringLiteral("06:05:00"));

    // Lot 2: a stored time shows as typed; another producer's parcel shows nothing and stays.
    EXPECT_EQ(w->MaskEdBox1->text(), QStringLiteral("07:45"));
    EXPECT_EQ(w->CmbTerreno->currentIndex(), -1);
    // A time that is no time is refused: the window stays on the lot, nothing written.
    w->MaskEdBox1->setText(QStringLiteral("27:45"));
    w->CmdChiudi_Click();
    EXPECT_TRUE(messaggi.contiene(QStringLiteral("Ora non valida")));
    EXPECT_TRUE(w->isVisible());
    EXPECT_EQ(campo("SELECT OraMolituraFreddo FROM Movimenti WHERE NMovimento = 2").toString(),
              QStringLiteral("07:45:00"));
    // Emptied: the time goes; the parcel is still the other producer's.
    w->MaskEdBox1->setText(QString());
    w->CmdChiudi_Click();
    EXPECT_TRUE(campo("SELECT OraMolituraFreddo FROM Movimenti WHERE NMovimento = 2").isNull());
    EXPECT_EQ(campo("SELECT IDTerreno FROM Movimenti WHERE NMovimento = 2").toInt(), 6);
}

// A lot's oil type is its oil category, as the milling stores it: the detail shows it by name
// whatever the settings' oil types say at that position, keeps it when the lot is saved for
// another reason, and a choice stores the chosen category's id and name.
TEST_F(DettaglioFinestreTest, OilTypeIsTheCategoryMilledShownAndKept)
{
    auto &d = db();
    d.execute(QStringLiteral("DELETE FROM CategorieOlio"));
    d.execute(QStringLiteral(
        "INSERT INTO CategorieOlio (Id, Descrizione, Frantoio, Sansificio) VALUES "
        "(1, 'Vergine', 1, 0), (2, 'Extravergine', 1, 0), (3, 'Non Classificato', 1, 0), "
        "(0, 'Lampante', 1, 0), (8, 'Olio di sansa greggio', 0, 1)"));
    // Lot 2 milled as Extravergine; lot 3 of a category mills are not offered.
    d.execute(QStringLiteral("UPDATE Movimenti SET TipoOlio = 2, TipoOlioDesc = 'Extravergine' "
                             "WHERE NMovimento = 2"));
    d.execute(QStringLiteral(
        "INSERT INTO Movimenti (NMovimento, ClienteID, \"Numero Pesata\", \"Data Entrata\", "
        "\"Kg Olive\", Stato, LINEA, resa, \"Kg Olio\", \"Data Molitura\", Pagamento, TipoOlio, "
        "TipoOlioDesc) VALUES (3, 12, 3, '2024-11-11', 1000, 'MOLITO', 'A', '15,00', 150, "
        "'2024-11-12', 'DENARO', 8, 'Olio di sansa greggio')"));
    contesto->aggiorna();

    auto *w = new FrmVediMovimento;
    w->setAttribute(Qt::WA_DeleteOnClose);
    w->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(w));
    ASSERT_EQ(w->DBGrid1->rowCount(), 3);

    struct Caso
    {
        int riga;
        qint64 lotto;
        const char *mostrato;
        QVariant tipoOlio;
        const char *desc;
    } casi[] = {
        {0, 1, "", QVariant(), nullptr}, // taken in: no oil type yet, and none written
        {1, 2, "Extravergine", 2, "Extravergine"},
        {2, 3, "Olio di sansa greggio", 8, "Olio di sansa greggio"},
    };
    for (const auto &c : casi) {
        SCOPED_TRACE(c.lotto);
        w->DBGrid1->setCurrentCell(c.riga, 0);
        ASSERT_EQ(w->lottoMostrato(), c.lotto);
        EXPECT_EQ(w->CmbTipoOlio->currentText(), QString::fromUtf8(c.mostrato));
        EXPECT_EQ(w->CmbTipoOlio->itemText(0), QStringLiteral("Vergine"));
        // Saved for another reason when the next lot is shown: the oil type stays.
        w->TxtAltrePesate->setText(QStringLiteral("P. %1").arg(c.lotto));
        w->DBGrid1->setCurrentCell(c.riga == 0 ? 1 : 0, 0);
        const QString dove = QStringLiteral(" FROM Movimenti WHERE NMovimento = %1").arg(c.lotto);
        EXPECT_EQ(d.scalar(QStringLiteral("SELECT ALTREPESATE") + dove).toString(),
                  QStringLiteral("P. %1").arg(c.lotto));
        const QVariant tipo = d.scalar(QStringLiteral("SELECT TipoOlio") + dove);
        EXPECT_EQ(tipo.isNull(), c.tipoOlio.isNull());
        if (!c.tipoOlio.isNull()) {
            EXPECT_EQ(tipo.toLongLong(), c.tipoOlio.toLongLong());
        }
        if (c.desc) {
            EXPECT_EQ(d.scalar(QStringLiteral("SELECT TipoOlioDesc") + dove).toString(),
                      QString::fromUtf8(c.desc));
        }
    }

    // Chosen in the detail: the category's id and name are written.
    w->DBGrid1->setCurrentCell(1, 0);
    ASSERT_EQ(w->lottoMostrato(), 2);
    const int vergine = w->CmbTipoOlio->findText(QStringLiteral("Vergine"));
    ASSERT_GE(vergine, 0);
    w->CmbTipoOlio->setCurrentIndex(vergine);
    Q_EMIT w->CmbTipoOlio->activated(vergine);
    w->CmdChiudi_Click();
    EXPECT_EQ(campo("SELECT TipoOlio FROM Movimenti WHERE NMovimento = 2").toLongLong(), 1);
    EXPECT_EQ(campo("SELECT TipoOlioDesc FROM Movimenti WHERE NMovimento = 2").toString(),
              QStringLiteral("Vergine"));
}

TEST_F(DettaglioFinestreTest, DetailsFromAllLotsChoosesTheProducerFirst)
{
    contesto->mostraTutti(ElencoLotti::Stato::Tutti);
    ASSERT_TRUE(contesto->trova(1));
    FrmVediMovimento::CmdVedi_Click(nullptr, {});
    EXPECT_EQ(contesto->intestazione().codice, QStringLiteral("12"));
    EXPECT_EQ(contesto->nMovimento(), 1);

    contesto->ricercaProduttore(QStringLiteral("*"));
    FrmVediMovimento::CmdVedi_Click(nullptr, {});
    EXPECT_TRUE(messaggi.contiene(QStringLiteral("Nessun movimento presente!")));
}

TEST_F(DettaglioFinestreTest, AppointmentNewSaveAndList)
{
    FrmImpegni w(12);
    w.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
    EXPECT_EQ(w.DBGrid1->rowCount(), 0);
    EXPECT_TRUE(w.LblTotale1->text().isEmpty());
    EXPECT_FALSE(w.FrameEdit->isEnabled());

    QTest::keyClick(&w, Qt::Key_F2);
    EXPECT_TRUE(w.FrameEdit->isEnabled());
    EXPECT_EQ(w.TxtData->text(), QStringLiteral("15/11/2024"));
    w.TxtOra->setText(QStringLiteral("10.30"));
    w.TxtQuantita->setText(QStringLiteral("1200"));
    w.cmdSalva_Click();
    EXPECT_FALSE(w.FrameEdit->isEnabled());
    ASSERT_EQ(w.DBGrid1->rowCount(), 1);
    EXPECT_EQ(w.DBGrid1->item(0, 1)->text(), QStringLiteral("10.30"));
    EXPECT_EQ(w.LblTotale1->text(), QStringLiteral("1.200"));
    EXPECT_EQ(w.DBGrid2->rowCount(), 1); // the working day is in the range
    EXPECT_EQ(w.DBGrid2->item(0, 3)->text(), QStringLiteral("ROSSI"));

    w.cmdnew_Click();
    w.TxtOra->setText(QStringLiteral("9.00"));
    w.TxtQuantita->setText(QStringLiteral("tanti"));
    w.cmdSalva_Click();
    EXPECT_TRUE(messaggi.contiene(QStringLiteral("Quantità non valida")));
    EXPECT_EQ(campo("SELECT count(*) FROM Impegni").toInt(), 1);
}

} // namespace

// Lot 2 in custody in tank 6 (its 1225 kg) with its fee of 100 kg paid in oil into tank 6; the
// window opens on it, then another workstation sells 80 kg of the mill's oil of tank 6. A fee
// no longer paid in oil would take 100 kg of the mill's oil from a tank that holds 20: the
// write is refused naming the tank, and the window stays on the lot with nothing written. The
// lot moved to tank 4 takes its custody along and leaves the fee's 20 kg in tank 6.
TEST_F(DettaglioFinestreTest, CorrezioneCheTogliePiuDelRimastoRifiutata)
{
    auto &d = db();
    d.execute(QStringLiteral("DELETE FROM Posture"));
    d.execute(QStringLiteral("INSERT INTO Posture (ID, Descrizione, Capacita, EsistenzaI, "
                             "IDTipoOlio) VALUES (4, 'SILOS 4', 5000, 0, 2), "
                             "(6, 'SILOS 6', 5000, 0, 2)"));
    d.execute(QStringLiteral("UPDATE Movimenti SET IDPostura = 6, IDPosturaScarico = 6, "
                             "NBollettaCDeposito = 1, QuantitaBollettaCDeposito = 1225, "
                             "CDEPOSITO = 1225, Pagamento = 'NATURA', Molenda = 100, "
                             "IDPOSTURAMOLENDA = 6 WHERE NMovimento = 2"));
    ASSERT_TRUE(contesto->trova(2));
    auto *w = new FrmVediMovimento;
    w->setAttribute(Qt::WA_DeleteOnClose);
    w->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(w));
    ASSERT_EQ(w->lottoMostrato(), 2);

    {
        auto altra = db::Database::open(archivio.archivioCampagna());
        altra->execute(QStringLiteral("INSERT INTO FattureVenditaOlio_Tab (IDPostura, Qta) "
                                      "VALUES (6, 80)"));
    }
    w->CmbPagamento->setCurrentIndex(0);
    Q_EMIT w->CmbPagamento->activated(0);
    w->CmdChiudi_Click();
    EXPECT_TRUE(messaggi.contiene(QStringLiteral("La postura 6 (SILOS 6) contiene 1245 kg, di "
                                                 "cui 1225 kg di olio dei produttori in "
                                                 "c/deposito: l'olio del frantoio è di 20 kg")));
    EXPECT_TRUE(w->isVisible());
    EXPECT_EQ(campo("SELECT Pagamento FROM Movimenti WHERE NMovimento = 2").toString(),
              QStringLiteral("NATURA"));

    w->CmbPagamento->setCurrentIndex(1);
    Q_EMIT w->CmbPagamento->activated(1);
    w->TxtMolenda->setText(QStringLiteral("100"));
    w->TxtIDPostura->setText(QStringLiteral("4"));
    w->CmdChiudi_Click();
    EXPECT_FALSE(w->isVisible());
    EXPECT_EQ(campo("SELECT IDPostura FROM Movimenti WHERE NMovimento = 2").toInt(), 4);
    EXPECT_EQ(campo("SELECT IDPosturaScarico FROM Movimenti WHERE NMovimento = 2").toInt(), 4);
    EXPECT_EQ(ElencoPosture::ContiPostura(d, 4).contenuto, 1225);
    EXPECT_EQ(ElencoPosture::ContiPostura(d, 4).custodia, 1225);
    EXPECT_EQ(ElencoPosture::ContiPostura(d, 6).contenuto, 20);
    EXPECT_EQ(ElencoPosture::ContiPostura(d, 6).custodia, 0);
}
