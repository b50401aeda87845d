#include "ArchivioAcquistiOlio.h"
#include "support/AttesaModale.h"
#include "support/MessaggiScriptati.h"
#include "support/Scatti.h"
#include "support/StampaFinta.h"

#include "foundation/Formato.h"
#include "foundation/Globali.h"
#include "foundation/db/Database.h"
#include "lots/ContestoLotto.h"
#include "printing/Uscita.h"
#include "trade/ui/FrmAcquistoOlio.h"
#include "trade/ui/FrmAutofattureAcquistoOlio.h"
#include "trade/ui/FrmStampaDocAcquistoOlio.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>
#include <gtest/gtest.h>
#include <memory>

namespace {

class AcquistoOlioFinestraTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        originali = Stampa::servizi();
        Stampa::servizi().stampanti = &stampanti;
        // The scripted tank chooser: the next answer of `posture`, each request recorded.
        FrmAcquistoOlio::impostaScelta([this](qint32 &kg, QWidget *) {
            richieste.push_back(kg);
            const QString r = posture.empty() ? QStringLiteral("-1") : posture.front();
            if (!posture.empty())
                posture.erase(posture.begin());
            return r;
        });
    }
    void TearDown() override
    {
        FrmAcquistoOlio::impostaScelta({});
        Stampa::servizi() = originali;
    }

    // The window on lot `lotto`, current in the desk's list of all lots, opened by the shell's
    // opener with `argomento`.
    std::unique_ptr<FrmAcquistoOlio> apri(qint64 lotto, const QString &argomento = {})
    {
        ContestoLotto *c = ContestoLotto::corrente();
        EXPECT_NE(c, nullptr);
        c->mostraTutti(ElencoLotti::Stato::Tutti);
        EXPECT_TRUE(c->trova(lotto));
        std::unique_ptr<FrmAcquistoOlio> w(
            static_cast<FrmAcquistoOlio *>(FrmAcquistoOlio::Crea(nullptr, argomento)));
        w->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(w.get()));
        return w;
    }

    ArchivioAcquistiOlio a;
    MessaggiScriptati m;
    StampantiFinte stampanti;
    Stampa::ServiziStampa originali;
    std::vector<QString> posture;
    std::vector<qint32> richieste;
};

TEST_F(AcquistoOlioFinestraTest, OpensOnAReceiptWithTheLotsProposals)
{
    struct Caso
    {
        qint64 lotto;
        const char *argomento;
        const char *secondo;
        const char *tipoOlio;
        bool immediato;
    };
    // The oil categories by name, the lot's category chosen (1 Vergine, 2 Extravergine).
    const Caso casi[] = {{1, "", "AUTOFATTURA", "Vergine", false},
                         {2, "IMMEDIATO", "FATTURA", "Extravergine", true}};
    for (const auto &c : casi) {
        SCOPED_TRACE(c.lotto);
        auto w = apri(c.lotto, QString::fromUtf8(c.argomento));
        ASSERT_EQ(w->CmbTipoDOC->count(), 2);
        EXPECT_EQ(w->CmbTipoDOC->currentText(), QStringLiteral("RICEVUTA"));
        EXPECT_EQ(w->CmbTipoDOC->itemText(1), QString::fromUtf8(c.secondo));
        EXPECT_EQ(w->CmbTipoOlio->count(), 4);
        EXPECT_EQ(w->CmbTipoOlio->currentText(), QString::fromUtf8(c.tipoOlio));
        EXPECT_EQ(w->TxtNRicevuta->text(), QStringLiteral("1"));
        EXPECT_EQ(w->TxtDataRicevuta->text(), QStringLiteral("18/11/2024"));
        EXPECT_TRUE(w->FrameRicevuta->isVisible());
        EXPECT_FALSE(w->FrameAutofattura->isVisible());
        EXPECT_FALSE(w->FrameFattura->isVisible());
        EXPECT_EQ(w->TxtAliquotaFattura->text(), QStringLiteral("4"));
        EXPECT_EQ(w->TxtDataRicevuta->isEnabled(), !c.immediato);
        EXPECT_EQ(w->cmbannulla->isEnabled(), !c.immediato);
        EXPECT_EQ(w->TxtQuantitaAcquistata->isEnabled(), !c.immediato);
    }
}

// Bought at milling, the oil is in no tank: the window buys all of it and is not left before.
TEST_F(AcquistoOlioFinestraTest, ImmediatePurchaseTakesTheWholeOilBeforeClosing)
{
    auto w = apri(2, QStringLiteral("IMMEDIATO"));
    fotografa(w.get(), QStringLiteral("FrmAcquistoOlio_immediato"));
    EXPECT_EQ(w->TxtQuantitaAcquistata->text(), QStringLiteral("600"));
    w->close();
    EXPECT_TRUE(w->isVisible());
    QTest::keyClick(w.get(), Qt::Key_Escape);
    EXPECT_TRUE(w->isVisible());
    EXPECT_TRUE(m.contiene(QStringLiteral("L'olio della molitura non è ancora in una postura")));
    EXPECT_EQ(a.conta(QStringLiteral("RicevuteAcquistoOlio")), 0);

    posture = {QStringLiteral("2")};
    w->CmdOK->click();
    EXPECT_EQ(w->result(), QDialog::Accepted);
    EXPECT_FALSE(w->isVisible());
    EXPECT_EQ(richieste, std::vector<qint32>{600});
    EXPECT_EQ(a.conta(QStringLiteral("RicevuteAcquistoOlio WHERE QUANTITA = 600 AND "
                                     "IDPostura = 2")),
              1);
    EXPECT_EQ(
        a.valore(QStringLiteral("SELECT CDEPOSITO FROM Movimenti WHERE NMovimento = 2")).toDouble(),
        0);
}

TEST_F(AcquistoOlioFinestraTest, SelfInvoiceTotalsAndPriceCorrection)
{
    auto w = apri(1);
    w->impostaTipo(QStringLiteral("AUTOFATTURA"));
    EXPECT_TRUE(w->FrameAutofattura->isVisible());
    EXPECT_EQ(w->TxtNAutofattura->text(), QStringLiteral("1"));
    w->TxtPrezzoAutofattura->setText(QStringLiteral("3,20"));
    w->TxtAliquotaAutofattura->setText(QStringLiteral("4"));
    w->calcolaTotali(true);
    EXPECT_EQ(w->TxtTotImponibileAutofattura->text(), QStringLiteral("4000"));
    EXPECT_EQ(w->TxtTotIVAAutofattura->text(), QStringLiteral("160"));
    EXPECT_EQ(w->TxtTotAutofattura->text(), QStringLiteral("4160"));
    // Acidity 0,4: a bonus of 2% per degree below 5, twice when pressed twice.
    w->TxtAliquotaAutofattura->setText(QStringLiteral("10"));
    w->adeguaPrezzo(true);
    EXPECT_EQ(w->TxtPrezzoAutofattura->text(), QStringLiteral("3,4944"));
    EXPECT_EQ(w->TxtAliquotaAutofattura->text(), QStringLiteral("4"));
    w->adeguaPrezzo(true);
    EXPECT_EQ(w->TxtPrezzoAutofattura->text(), QStringLiteral("3,8159"));
    // An empty price corrects to 0.
    w->TxtPrezzoAutofattura->clear();
    w->adeguaPrezzo(true);
    EXPECT_EQ(w->TxtPrezzoAutofattura->text(), QStringLiteral("0"));
}

TEST_F(AcquistoOlioFinestraTest, ReceiptWithOkEmptiesTheCustody)
{
    auto w = apri(1);
    fotografa(w.get(), QStringLiteral("FrmAcquistoOlio"));
    // The chooser cancelled: nothing stored, the window keeps its values.
    w->TxtQuantitaAcquistata->setText(QStringLiteral("1249,5"));
    QTest::keyClick(w.get(), Qt::Key_F10);
    EXPECT_TRUE(w->isVisible());
    EXPECT_EQ(richieste, std::vector<qint32>{1250}); // half to even
    EXPECT_EQ(w->TxtQuantitaAcquistata->text(), QStringLiteral("1249,5"));
    EXPECT_EQ(a.conta(QStringLiteral("RicevuteAcquistoOlio")), 0);

    // A tank of another category: its message, nothing stored.
    posture = {QStringLiteral("2")};
    QTest::keyClick(w.get(), Qt::Key_F10);
    EXPECT_TRUE(
        m.contiene(QStringLiteral("Attenzione la postura non prevede questa tipologia di olio")));
    EXPECT_TRUE(w->isVisible());
    EXPECT_EQ(a.conta(QStringLiteral("Movimenti_Scarico")), 0);

    posture = {QStringLiteral("1")};
    w->TxtQuantitaAcquistata->setText(QStringLiteral("1250"));
    w->CmdOK->click();
    EXPECT_EQ(w->result(), QDialog::Accepted);
    EXPECT_FALSE(w->isVisible());
    EXPECT_EQ(a.conta(QStringLiteral("RicevuteAcquistoOlio WHERE NRicevuta = 1 AND IDPostura = 1")),
              1);
    EXPECT_EQ(ContestoLotto::corrente()->campo(QStringLiteral("Stato")).toString(),
              QStringLiteral("SCARICATO"));
    EXPECT_TRUE(stampanti.lavori.isEmpty());
}

TEST_F(AcquistoOlioFinestraTest, F12StoresThenPrintsTheStoredNumber)
{
    auto w = apri(1);
    w->impostaTipo(QStringLiteral("AUTOFATTURA"));
    w->TxtPrezzoAutofattura->setText(QStringLiteral("3,20"));
    w->TxtAliquotaAutofattura->setText(QStringLiteral("4"));
    // The proposed number is taken by another workstation before the save.
    a.db().execute(QStringLiteral("INSERT INTO DocAcquisto (ID, TIPODOC, NDOC, DATADOC) VALUES "
                                  "(1, 'AUTOFATTURA', 1, '2024-11-18')"));
    posture = {QStringLiteral("1")};
    QTest::keyClick(w.get(), Qt::Key_F12);
    EXPECT_EQ(w->result(), QDialog::Accepted);
    EXPECT_TRUE(m.contiene(QStringLiteral("il documento è stato salvato con il numero 2")));
    ASSERT_EQ(stampanti.lavori.size(), 1);
    const QString testo = stampanti.lavori[0].join(QLatin1Char('\n'));
    EXPECT_TRUE(testo.contains(QStringLiteral("NUMERO AUTOFATTURA : 2"))) << testo.toStdString();
    EXPECT_EQ(a.conta(QStringLiteral("DocAcquisto WHERE NDOC = 2 AND TotDoc = 4160")), 1);
}

// Another workstation stores receipt 1 after the window proposed it. A number typed past the
// series' next one is asked about: No stores nothing and the box offers the next number; a typed
// number already used is refused naming the next free one, which the box then holds and the
// store takes.
TEST_F(AcquistoOlioFinestraTest, TypedNumberPastTheNextOrUsedOffersTheNextInTheBox)
{
    auto w = apri(1);
    ASSERT_EQ(w->TxtNRicevuta->text(), QStringLiteral("1"));
    {
        auto altra = db::Database::open(a.archivioCampagna());
        altra->execute(QStringLiteral("INSERT INTO RicevuteAcquistoOlio (ID, NRicevuta, Data) "
                                      "VALUES (9, 1, '2024-11-18')"));
    }
    posture = {QStringLiteral("1"), QStringLiteral("1"), QStringLiteral("1")};
    w->TxtQuantitaAcquistata->setText(QStringLiteral("100"));
    w->TxtNRicevuta->setText(QStringLiteral("7"));
    m.rispondiNo();
    w->CmdOK->click();
    EXPECT_TRUE(m.contiene(QStringLiteral("Il prossimo numero è 2: iniziando da 7 i numeri 2–6 "
                                          "restano senza documento. Continuare?")));
    EXPECT_TRUE(w->isVisible());
    EXPECT_EQ(w->TxtNRicevuta->text(), QStringLiteral("2"));
    EXPECT_EQ(a.conta(QStringLiteral("RicevuteAcquistoOlio")), 1);

    w->TxtNRicevuta->setText(QStringLiteral("1"));
    w->CmdOK->click();
    EXPECT_TRUE(m.contiene(QStringLiteral("Il prossimo numero libero è 2")));
    EXPECT_TRUE(w->isVisible());
    EXPECT_EQ(w->TxtNRicevuta->text(), QStringLiteral("2"));
    fotografa(w.get(), QStringLiteral("FrmAcquistoOlio_prossimo"));
    w->CmdOK->click();
    EXPECT_EQ(w->result(), QDialog::Accepted);
    EXPECT_EQ(
        a.conta(QStringLiteral("RicevuteAcquistoOlio WHERE NRicevuta = 2 AND IDMovimento = 1")), 1);
}

// The batch: a display lists the producer's receipts ticked, unticking one follows in the
// footers, the confirmation stores the ticked one only and leaves the window ready for the next
// producer with the confirmation disabled.
TEST_F(AcquistoOlioFinestraTest, BatchDisplayUntickAndConfirm)
{
    a.db().execute(QStringLiteral("INSERT INTO RicevuteAcquistoOlio (ID, NRicevuta, Data, "
                                  "IDPRODUTTORE, QUANTITA, ACIDITA, Fatturata, TipoOlio) VALUES "
                                  "(1, 1, '2024-11-10', 12, 10, 5, 0, 'Extravergine'), "
                                  "(2, 2, '2024-11-12', 12, 20, 5, 0, 'Extravergine')"));
    FrmAutofattureAcquistoOlio w;
    w.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
    fotografa(&w, QStringLiteral("FrmAutofattureAcquistoOlio"));
    EXPECT_EQ(w.TxtAliquotaIVA->text(), QStringLiteral("4"));
    EXPECT_FALSE(w.CmdOk->isEnabled());

    // A base price missing: the first check's message, nothing listed.
    w.TxtCodice->setText(QStringLiteral("12"));
    w.TxtDataFrom->setText(QStringLiteral("01/11/2024"));
    w.TxtDataTo->setText(QStringLiteral("20/11/2024"));
    w.CmdVisualizzaRicevute->click();
    EXPECT_TRUE(m.contiene(QStringLiteral("Inserire il prezzo unitario base 5 gradi")));
    EXPECT_EQ(w.TDBGrid1->rowCount(), 0);

    w.TxtPrezzoBase5->setText(QStringLiteral("4,88"));
    w.CmdVisualizzaRicevute->click();
    ASSERT_EQ(w.TDBGrid1->rowCount(), 2);
    EXPECT_EQ(w.CmbTipoDOC->currentText(), QStringLiteral("AUTOFATTURA"));
    // The receipts' own oil, among the categories offered.
    EXPECT_EQ(w.CmbTipoOlio->currentText(), QStringLiteral("OLIO EXTRAVERGINE"));
    EXPECT_EQ(w.CmbTipoOlio->count(), 4);
    EXPECT_EQ(w.TxtNDoc->text(), QStringLiteral("1"));
    EXPECT_EQ(w.LblQuantita->text(), QStringLiteral("30,00"));
    EXPECT_EQ(w.LblTotale->text(), QStringLiteral("146,40"));
    EXPECT_TRUE(w.CmdOk->isEnabled());

    w.TDBGrid1->item(1, 0)->setCheckState(Qt::Unchecked);
    EXPECT_EQ(w.LblQuantita->text(), QStringLiteral("10,00"));
    EXPECT_EQ(w.LblPrezzoMedio->text(), QStringLiteral("4,88"));
    EXPECT_EQ(w.LblTotale->text(), QStringLiteral("48,80"));

    // The stored document goes to its print window, which prints it and closes.
    auto stampa = AttesaModale::su<FrmStampaDocAcquistoOlio>([](FrmStampaDocAcquistoOlio *s) {
        s->CheckStampaRiepilogo->setChecked(false);
        s->CmdStampa->click();
    });
    QTest::keyClick(&w, Qt::Key_F10);
    EXPECT_TRUE(stampa->eseguita());
    ASSERT_EQ(stampanti.lavori.size(), 1);
    EXPECT_TRUE(stampanti.lavori[0].join('\n').contains(QStringLiteral("AUTOFATTURA")));
    EXPECT_EQ(a.conta(QStringLiteral("DocAcquisto WHERE NDOC = 1 AND QUANTITA = 10 AND "
                                     "PREZZOU = 4.692308")),
              1);
    EXPECT_EQ(a.conta(QStringLiteral("RicevuteAcquistoOlio WHERE Fatturata = 1")), 1);
    EXPECT_EQ(a.conta(QStringLiteral("RicevuteAcquistoOlio WHERE ID = 2 AND Fatturata = 0")), 1);
    EXPECT_EQ(w.TDBGrid1->rowCount(), 0);
    EXPECT_FALSE(w.CmdOk->isEnabled());
    // A second F10 stores nothing more.
    QTest::keyClick(&w, Qt::Key_F10);
    EXPECT_EQ(a.conta(QStringLiteral("DocAcquisto")), 1);
}

// The batch proposes its base price from the settings: the purchase price of the oil chosen
// (olives of the first kind), replaced when another oil is chosen, never over a price typed; the
// period opens on the working day.
TEST_F(AcquistoOlioFinestraTest, BatchProponePrezzoBaseEPeriodo)
{
    const auto categoria = [this](const char *nome) {
        return a.db()
            .scalar(QStringLiteral("SELECT Id FROM CategorieOlio WHERE Descrizione = ?"),
                    {QString::fromLatin1(nome)})
            .toLongLong();
    };
    a.db().execute(QStringLiteral("UPDATE TipoOlio SET APrezzoA%1 = 6.5, APrezzoV%1 = 9.5, "
                                  "APrezzoA%2 = 3.25")
                       .arg(categoria("Extravergine"))
                       .arg(categoria("Lampante")));
    FrmAutofattureAcquistoOlio w;
    w.show();
    const QString oggi = Formato::data(GLOBALI::stato().DataLavoro);
    EXPECT_EQ(w.TxtDataFrom->text(), oggi);
    EXPECT_EQ(w.TxtDataTo->text(), oggi);
    const auto scegli = [&w](const QString &tipo) {
        w.CmbTipoOlio->setCurrentText(tipo);
        Q_EMIT w.CmbTipoOlio->activated(w.CmbTipoOlio->currentIndex());
    };
    scegli(QStringLiteral("OLIO EXTRAVERGINE"));
    EXPECT_EQ(w.TxtPrezzoBase5->text(), QStringLiteral("6,5"));
    scegli(QStringLiteral("OLIO LAMPANTE"));
    EXPECT_EQ(w.TxtPrezzoBase5->text(), QStringLiteral("3,25"));
    w.TxtPrezzoBase5->setText(QStringLiteral("4,88"));
    scegli(QStringLiteral("OLIO EXTRAVERGINE"));
    EXPECT_EQ(w.TxtPrezzoBase5->text(), QStringLiteral("4,88"));
}

} // namespace
