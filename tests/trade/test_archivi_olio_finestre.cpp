#include "ArchivioAcquistiOlio.h"
#include "support/AttesaModale.h"
#include "support/MessaggiConAttesa.h"
#include "support/MessaggiScriptati.h"
#include "support/Scatti.h"
#include "support/StampaFinta.h"

#include "foundation/db/Database.h"
#include "foundation/ui/ElencoDocumenti.h"
#include "printing/Uscita.h"
#include "tanks/ElencoPosture.h"
#include "trade/AcquistoOlio.h"
#include "trade/ui/FrmArchivioDocAcquistoOlio.h"
#include "trade/ui/FrmArchivioRicevuteAcquistoOlio.h"
#include "trade/ui/FrmStampaDocAcquistoOlio.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>
#include <memory>

namespace {

// Receipts 3 (lot 1, 100 kg of the 1400 produced, bought: custody 1150) and 4 of producer 12,
// with their oil-out rows; self-invoice 2 (ID 6) lists receipt 4; invoice 9 (ID 8) bought
// 120 kg of lot 2 at 4,25 and 4%.
class ArchiviOlioFinestreTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        originali = Stampa::servizi();
        Stampa::servizi().stampanti = &stampanti;
        auto &d = a.db();
        d.execute(QStringLiteral("UPDATE Movimenti SET CDEPOSITO = 1150, OlioAcquistato = 100, "
                                 "CPROPRIO = 250, NRicevutaAcquistoOlio = '3' WHERE NMovimento = "
                                 "1"));
        d.execute(QStringLiteral("UPDATE Movimenti SET CDEPOSITO = 480, OlioAcquistato = 120, "
                                 "CPROPRIO = 200, NDocAcquisto = 0 WHERE NMovimento = 2"));
        d.execute(QStringLiteral(
            "INSERT INTO RicevuteAcquistoOlio (ID, NRicevuta, Data, IDPRODUTTORE, TIPOOLIO, "
            "QUANTITA, ACIDITA, IDMovimento, IDPostura, Fatturata) VALUES "
            "(1, 3, '2024-11-18', 12, 'EXTRAVERGINE', 100, 0.4, 1, 1, 0), "
            "(2, 4, '2024-11-19', 12, 'EXTRAVERGINE', 50, 0.5, 0, 1, 1)"));
        d.execute(QStringLiteral("INSERT INTO Movimenti_Scarico (NMovimento, Olio, NDDT, "
                                 "DocumentoID, TipoDocumento) VALUES (1, 100, 3, 1, 'RICEVUTA'), "
                                 "(2, 120, 0, 8, 'FATTURA')"));
        d.execute(QStringLiteral(
            "INSERT INTO DocAcquisto (ID, TIPODOC, NDOC, DATADOC, IDPRODUTTORE, TIPOOLIO, "
            "QUANTITA, PREZZOU, IVA, IDMovimento, IDPostura) VALUES "
            "(6, 'AUTOFATTURA', 2, '2024-11-25', 12, 'EXTRAVERGINE', 50, 4, 4, NULL, NULL), "
            "(8, 'FATTURA', 9, '2024-11-18', 14, 'VERGINE', 120, 4.25, 4, 2, 2)"));
        d.execute(QStringLiteral("INSERT INTO DocAcquisto_Allegato (ID_DOC, NRicevuta, "
                                 "DataRicevuta, IDProduttore) VALUES (6, 4, '2024-11-19', 12)"));
    }
    void TearDown() override { Stampa::servizi() = originali; }

    ArchivioAcquistiOlio a;
    MessaggiScriptati m;
    StampantiFinte stampanti;
    Stampa::ServiziStampa originali;
};

// From the lot detail: "<number>;<lot>" opens on that receipt; a number no receipt of that lot
// carries opens nothing and says so.
TEST_F(ArchiviOlioFinestreTest, ReceiptsArchiveOpensOnTheLotsReceipt)
{
    std::unique_ptr<QWidget> w(
        FrmArchivioRicevuteAcquistoOlio::Crea(nullptr, QStringLiteral("4;0")));
    ASSERT_TRUE(w);
    auto *r = static_cast<FrmArchivioRicevuteAcquistoOlio *>(w.get());
    r->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(r));
    fotografa(r, QStringLiteral("FrmArchivioRicevuteAcquistoOlio"));
    EXPECT_EQ(r->LblCurrentRecord->text(), QStringLiteral("Ricevuta 2 di 2"));
    EXPECT_EQ(r->TxtNddt->text(), QStringLiteral("4"));
    EXPECT_TRUE(r->LblProduttore->text().startsWith(QStringLiteral("VERDI LUCA")));
    EXPECT_EQ(FrmArchivioRicevuteAcquistoOlio::Crea(nullptr, QStringLiteral("3;2")), nullptr);
    EXPECT_TRUE(m.contiene(QStringLiteral("Impossibile aprire la ricevuta associata")));
}

// Delete answered No keeps everything; Yes gives the lot its oil back. A listed receipt is
// refused before the question, and its billed box cannot be cleared while a document lists it.
TEST_F(ArchiviOlioFinestreTest, ReceiptDeletionAndTheBilledBox)
{
    FrmArchivioRicevuteAcquistoOlio w;
    w.show();
    EXPECT_EQ(w.LblCurrentRecord->text(), QStringLiteral("Ricevuta 1 di 2"));
    m.rispondiNo();
    w.cmdelimina->click();
    EXPECT_TRUE(m.contiene(QStringLiteral("Eliminare la ricevuta corrente?")));
    EXPECT_EQ(a.conta(QStringLiteral("RicevuteAcquistoOlio")), 2);
    m.rispondiSi();
    w.cmdelimina->click();
    EXPECT_EQ(a.conta(QStringLiteral("RicevuteAcquistoOlio")), 1);
    EXPECT_EQ(
        a.valore(QStringLiteral("SELECT CDEPOSITO FROM Movimenti WHERE NMovimento = 1")).toDouble(),
        1250);
    EXPECT_EQ(a.conta(QStringLiteral("Movimenti_Scarico WHERE TipoDocumento = 'RICEVUTA'")), 0);
    EXPECT_EQ(w.LblCurrentRecord->text(), QStringLiteral("Ricevuta 1 di 1"));

    // Refused before the question (none is queued: one would fail the test).
    m.pulisci();
    w.cmdelimina->click();
    EXPECT_TRUE(m.contiene(QStringLiteral("Ricevuta compresa nel documento N. 2 del 25/11/2024")));
    EXPECT_EQ(a.conta(QStringLiteral("RicevuteAcquistoOlio")), 1);

    m.pulisci();
    w.CmdModifica->click();
    EXPECT_TRUE(w.txtcodice->isReadOnly());
    w.Check1->setChecked(false);
    w.CmdIndietro->click();
    EXPECT_TRUE(m.contiene(QStringLiteral("Ricevuta compresa nel documento N. 2")));
    w.scarta();
    EXPECT_EQ(a.conta(QStringLiteral("RicevuteAcquistoOlio WHERE Fatturata = 1")), 1);
}

// A corrected receipt number is registered and the lot's reference follows it.
TEST_F(ArchiviOlioFinestreTest, ReceiptNumberCorrectionFollowsOnTheLot)
{
    FrmArchivioRicevuteAcquistoOlio w;
    w.show();
    w.CmdModifica->click();
    w.TxtNddt->setText(QStringLiteral("4")); // held by the other receipt of the year
    w.CmdAvanti->click();
    EXPECT_EQ(w.LblCurrentRecord->text(), QStringLiteral("Ricevuta 1 di 2"));
    EXPECT_TRUE(m.contiene(QStringLiteral("Il numero 4 è già usato")));
    w.TxtNddt->setText(QStringLiteral("7"));
    m.rispondiSi();
    w.CmdAvanti->click();
    EXPECT_TRUE(m.contiene(QStringLiteral("Correggendo il numero 3 in 7 i numeri 3, 5–6 restano "
                                          "senza documento. Continuare?")));
    EXPECT_EQ(a.conta(QStringLiteral("RicevuteAcquistoOlio WHERE NRicevuta = 7")), 1);
    EXPECT_EQ(a.valore(QStringLiteral("SELECT NRicevutaAcquistoOlio FROM Movimenti WHERE "
                                      "NMovimento = 1"))
                  .toString(),
              QStringLiteral("7"));
    EXPECT_EQ(a.conta(QStringLiteral("Movimenti_Scarico WHERE TipoDocumento = 'RICEVUTA' AND "
                                     "NDDT = 7")),
              1);
}

TEST_F(ArchiviOlioFinestreTest, EmptyArchivesOpenWithTheirCommandsDisabled)
{
    a.db().execute(QStringLiteral("DELETE FROM RicevuteAcquistoOlio"));
    a.db().execute(QStringLiteral("DELETE FROM DocAcquisto"));
    FrmArchivioRicevuteAcquistoOlio r;
    r.show();
    EXPECT_EQ(r.LblCurrentRecord->text(), QStringLiteral("Ricevuta 0 di 0"));
    for (QPushButton *b : {r.CmdStampa, r.CmdAnteprima, r.CmdModifica, r.cmdelimina, r.CmdRicerca,
                           r.CmdVisualizza, r.CmdAvanti, r.CmdIndietro})
        EXPECT_FALSE(b->isEnabled()) << b->objectName().toStdString();
    FrmArchivioDocAcquistoOlio f(AcquistoOlio::Fattura);
    f.show();
    EXPECT_EQ(f.LblCurrentRecord->text(), QStringLiteral("Fattura 0 di 0"));
    EXPECT_EQ(f.TxtTotAutofattura->text(), QStringLiteral("0,00"));
    for (QPushButton *b : {f.CmdStampa, f.CmdModifica, f.cmdelimina, f.CmdRicerca, f.CmdVisualizza,
                           f.CmdAvanti, f.CmdIndietro})
        EXPECT_FALSE(b->isEnabled()) << b->objectName().toStdString();
}

// The invoice of a lot's purchase: totals by the print's rule, row 1's kilograms not corrected,
// the list of kind 3 positioning this archive, the print through the print window, and the
// deletion giving the lot its oil back.
TEST_F(ArchiviOlioFinestreTest, InvoiceArchiveTotalsListPrintAndDeletion)
{
    FrmArchivioDocAcquistoOlio w(AcquistoOlio::Fattura);
    w.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
    fotografa(&w, QStringLiteral("FrmArchivioFattureAcquistoOlio"));
    EXPECT_EQ(w.LblCurrentRecord->text(), QStringLiteral("Fattura 1 di 1"));
    EXPECT_EQ(w.TxtTotImponibile->text(), QStringLiteral("510,00"));
    EXPECT_EQ(w.TxtTotIva->text(), QStringLiteral("20,40"));
    EXPECT_EQ(w.TxtTotAutofattura->text(), QStringLiteral("530,40"));

    w.CmdModifica->click();
    EXPECT_TRUE(w.TxtQta[0]->isReadOnly());
    EXPECT_FALSE(w.TxtQta[1]->isReadOnly());
    w.TxtQta[1]->setText(QStringLiteral("10"));
    w.TxtPrezzoU[1]->setText(QStringLiteral("2"));
    w.TxtAliquota[1]->setText(QStringLiteral("10"));
    w.CmdAvanti->click(); // the same document: settled and written with its totals
    EXPECT_EQ(a.conta(QStringLiteral("DocAcquisto WHERE ID = 8 AND TotDoc = 552.4")), 1);

    std::vector<ElencoDocumenti::Apertura> aperte;
    ElencoDocumenti::registra([&](QWidget *, const ElencoDocumenti::Apertura &ap) {
        aperte.push_back(ap);
        ap.vaiA({{QStringLiteral("NDoc"), 9},
                 {QStringLiteral("DataDoc"), QStringLiteral("2024-11-18")}});
    });
    w.lista();
    ElencoDocumenti::registra({});
    ASSERT_EQ(aperte.size(), 1u);
    EXPECT_EQ(aperte[0].tipo, 3);
    EXPECT_FALSE(aperte[0].filtro);
    EXPECT_EQ(aperte[0].colonne[1].piede, QStringLiteral("1"));
    EXPECT_EQ(aperte[0].colonne[5].piede, QStringLiteral("552,40"));

    auto stampa = AttesaModale::su<FrmStampaDocAcquistoOlio>([](FrmStampaDocAcquistoOlio *s) {
        EXPECT_EQ(s->ID, 8);
        s->CmdChiudi->click();
    });
    QTest::keyClick(&w, Qt::Key_F12);
    EXPECT_TRUE(stampa->eseguita());

    m.rispondiSi();
    w.cmdelimina->click();
    EXPECT_TRUE(m.contiene(QStringLiteral("Eliminare la Fattura Corrente ?")));
    EXPECT_EQ(a.conta(QStringLiteral("DocAcquisto WHERE TIPODOC = 'FATTURA'")), 0);
    EXPECT_EQ(
        a.valore(QStringLiteral("SELECT CDEPOSITO FROM Movimenti WHERE NMovimento = 2")).toDouble(),
        600);
    EXPECT_EQ(a.conta(QStringLiteral("Movimenti_Scarico WHERE TipoDocumento = 'FATTURA'")), 0);
    EXPECT_EQ(w.LblCurrentRecord->text(), QStringLiteral("Fattura 0 di 0"));
}

// Deleting the self-invoice made from receipts frees them for the next batch.
TEST_F(ArchiviOlioFinestreTest, SelfInvoiceDeletionFreesItsReceipts)
{
    FrmArchivioDocAcquistoOlio w(AcquistoOlio::Autofattura);
    w.show();
    EXPECT_EQ(w.LblCurrentRecord->text(), QStringLiteral("Autofattura 1 di 1"));
    m.rispondiNo();
    w.cmdelimina->click();
    EXPECT_EQ(a.conta(QStringLiteral("DocAcquisto")), 2);
    m.rispondiSi();
    w.cmdelimina->click();
    EXPECT_TRUE(m.contiene(QStringLiteral("Eliminare L'Autofattura Corrente ?")));
    EXPECT_EQ(a.conta(QStringLiteral("DocAcquisto_Allegato")), 0);
    EXPECT_EQ(a.conta(QStringLiteral("RicevuteAcquistoOlio WHERE Fatturata = 1")), 0);
}

} // namespace

// Invoice 9 as an older archive may hold it: no lot, its 120 kg loaded into tank 2. Corrected
// to 50 kg while the clerk answers the question on the date, another workstation sells 100 kg
// of tank 2: the save, checking again inside its transaction, refuses naming the tank and
// writes nothing; the next try is refused before the question. Raised, it is stored.
TEST_F(ArchiviOlioFinestreTest, InvoiceQuantityLoweredAfterTheOilWasSoldIsRefused)
{
    a.db().execute(QStringLiteral("UPDATE DocAcquisto SET IDMovimento = NULL WHERE ID = 8"));
    a.db().execute(QStringLiteral("DELETE FROM Movimenti_Scarico WHERE DocumentoID = 8"));
    FrmArchivioDocAcquistoOlio w(AcquistoOlio::Fattura);
    w.show();
    w.CmdModifica->click();
    EXPECT_FALSE(w.TxtQta[0]->isReadOnly());
    w.TxtQta[0]->setText(QStringLiteral("50"));
    w.TxtData->setText(QStringLiteral("18/11/2026"));
    const QString rifiuto =
        QStringLiteral("La postura 2 (SILOS 2) contiene 20 kg: questa operazione ne toglierebbe "
                       "70 kg.");
    {
        MessaggiConAttesa vendita(m, [&] {
            auto altra = db::Database::open(a.archivioCampagna());
            altra->execute(QStringLiteral("INSERT INTO FattureVenditaOlio_Tab (IDPostura, Qta) "
                                          "VALUES (2, 100)"));
        });
        m.rispondiSi();
        w.CmdAvanti->click();
    }
    EXPECT_TRUE(m.contiene(QStringLiteral("fuori dalla campagna olearia aperta")));
    EXPECT_TRUE(m.contiene(rifiuto));
    EXPECT_EQ(a.conta(QStringLiteral("DocAcquisto WHERE ID = 8 AND QUANTITA = 120")), 1);

    m.pulisci();
    w.CmdAvanti->click();
    EXPECT_TRUE(m.contiene(rifiuto));
    EXPECT_EQ(m.messaggi.size(), 1u);

    w.TxtQta[0]->setText(QStringLiteral("130"));
    m.rispondiSi();
    w.CmdAvanti->click();
    EXPECT_TRUE(m.contiene(QStringLiteral("fuori dalla campagna olearia aperta")));
    EXPECT_EQ(a.conta(QStringLiteral("DocAcquisto WHERE ID = 8 AND QUANTITA = 130")), 1);
    EXPECT_EQ(ElencoPosture::ContiPostura(a.db(), 2).contenuto, 30);
}
