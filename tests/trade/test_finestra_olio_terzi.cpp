// The window of oil bought from third parties offscreen: a document with two rows entered and
// saved, an entry cancelled by "&Annulla" and by Esc leaving the tables as they were, and the
// print only of a stored document in browse mode.
#include "ArchivioAcquistiOlio.h"
#include "support/MessaggiScriptati.h"
#include "support/Scatti.h"
#include "support/StampaFinta.h"

#include "foundation/db/Database.h"
#include "foundation/ui/CasellaSoggetto.h"
#include "printing/Uscita.h"
#include "trade/ui/FrmArchivioDocAcquistoOlioTerzi.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// The tank chooser as a script: each call answers the next tank.
class SelettoreTerziScriptato : public SelettorePostura
{
public:
    QString seleziona(qint32 &, qint32 modalita, const QString &,
                      const PrelieviInSospeso &) override
    {
        modi << modalita;
        if (risposte.empty())
            return QStringLiteral("-1");
        const QString r = risposte.front();
        risposte.erase(risposte.begin());
        return r;
    }
    QStringList risposte;
    QList<qint32> modi;
};

class FinestraOlioTerzi : public ::testing::Test
{
protected:
    void SetUp() override
    {
        a.db().execute(QStringLiteral("DELETE FROM DocAcquistoOlioTerzi"));
        a.db().execute(QStringLiteral("DELETE FROM DocAcquistoOlioTerzi_Tab"));
        a.db().execute(QStringLiteral("DELETE FROM Fornitori"));
        a.db().execute(QStringLiteral("INSERT INTO Fornitori (Codice, Cognome, Nome, Citta, CF, "
                                      "Autofattura) VALUES (5, 'BIANCHI OLI', 'SRL', 'BARI', "
                                      "'BNCLSR', 'SI'), (7, 'VERDI', 'OLI', 'BARI', 'VRDOLI', "
                                      "'NO')"));
        // The category's sale price beside its purchase price: a purchase proposes the latter.
        a.db().execute(QStringLiteral("UPDATE TipoOlio SET APrezzoV1 = 9.5, APrezzoA1 = 3.5"));
        Stampa::servizi().stampanti = &stampanti;
    }
    void TearDown() override { Stampa::servizi().stampanti = nullptr; }

    qint64 conta(const QString &t) { return a.conta(t); }
    // Enters a row on tank 1 through the chooser.
    void riga(FrmArchivioDocAcquistoOlioTerzi &f, const QString &quantita)
    {
        selettore.risposte << QStringLiteral("1");
        f.CmdPostura->click();
        f.TxtQuantita->setText(quantita);
        f.CmdADD->click();
    }

    ArchivioAcquistiOlio a;
    MessaggiScriptati m;
    StampantiFinte stampanti;
    SelettoreTerziScriptato selettore;
};

} // namespace

TEST_F(FinestraOlioTerzi, DocumentWithTwoRowsSavedThenPrinted)
{
    FrmArchivioDocAcquistoOlioTerzi f;
    f.impostaSelettore(&selettore);
    f.show();
    EXPECT_EQ(f.LblCurrentRecord->text(), QStringLiteral("Doc. 0 di 0"));
    EXPECT_FALSE(f.CmdModifica->isEnabled());
    EXPECT_FALSE(f.CmdStampa->isEnabled());

    f.CmdNuovo->click();
    EXPECT_TRUE(f.inModifica());
    EXPECT_EQ(f.TxtNDoc->text(), QStringLiteral("1"));
    EXPECT_FALSE(f.CmdChiudi->isEnabled());
    f.txtcodice->setText(QStringLiteral("5"));
    EXPECT_EQ(f.TxtRagioneS->text(), QStringLiteral("BIANCHI OLI SRL"));
    riga(f, QStringLiteral("100"));
    // The tank's oil category (1, Vergine) chose the row's, and its purchase price for the
    // olive kind chosen (A) came with it.
    EXPECT_EQ(f.CmbTipoOlio->currentData().toInt(), 1);
    EXPECT_EQ(f.CmbTipoOlio->currentText(), QStringLiteral("Vergine"));
    EXPECT_EQ(f.TxtPrezzoU->text(), QStringLiteral("3,5"));
    riga(f, QStringLiteral("50"));
    EXPECT_EQ(f.TDBGrid1->rowCount(), 2);
    EXPECT_EQ(f.TxtTotFattura->text(), QStringLiteral("546,00"));
    // Nothing stored before the save.
    EXPECT_EQ(conta(QStringLiteral("DocAcquistoOlioTerzi_Tab")), 0);
    fotografa(&f, QStringLiteral("FrmArchivioDocAcquistoOlioTerzi"));
    EXPECT_LE(f.frameGeometry().width(), 1366);
    EXPECT_LE(f.frameGeometry().height(), 768);

    ASSERT_TRUE(f.CmdSalva_Click());
    EXPECT_FALSE(f.inModifica());
    EXPECT_EQ(f.LblCurrentRecord->text(), QStringLiteral("Doc. 1 di 1"));
    EXPECT_EQ(conta(QStringLiteral("DocAcquistoOlioTerzi WHERE NDOC = 1 AND TotDoc = 546 AND "
                                   "IDClienteEsterno = '5'")),
              1);
    EXPECT_EQ(conta(QStringLiteral("DocAcquistoOlioTerzi_Tab WHERE IDDoc = 1 AND IDPostura = 1")),
              2);
    EXPECT_EQ(selettore.modi, (QList<qint32>{0, 0}));

    QTest::keyClick(&f, Qt::Key_F12);
    ASSERT_EQ(stampanti.lavori.size(), 1);
    const QString stampato = stampanti.lavori.front().join(QLatin1Char('\n'));
    EXPECT_TRUE(stampato.contains(QStringLiteral("OLIO VERGINE"))) << stampato.toStdString();
}

// A new document's kind follows the supplier chosen in the code box: his own invoice, with no
// number of the mill's self-invoice series, for a supplier registered "Autofattura: NO"; a
// self-invoice with the proposed number again for one the mill self-invoices.
TEST_F(FinestraOlioTerzi, TheKindFollowsTheSupplierChosen)
{
    FrmArchivioDocAcquistoOlioTerzi f;
    f.impostaSelettore(&selettore);
    f.show();
    f.CmdNuovo->click();
    EXPECT_EQ(f.CmbTipoDOC->currentText(), QStringLiteral("AUTOFATTURA"));
    EXPECT_EQ(f.TxtNDoc->text(), QStringLiteral("1"));
    f.txtcodice->setText(QStringLiteral("7"));
    Q_EMIT f.txtcodice->uscita();
    EXPECT_EQ(f.CmbTipoDOC->currentText(), QStringLiteral("FATTURA"));
    EXPECT_TRUE(f.TxtNDoc->text().isEmpty());
    fotografa(&f, QStringLiteral("FrmArchivioDocAcquistoOlioTerzi_fattura"));
    f.txtcodice->setText(QStringLiteral("5"));
    Q_EMIT f.txtcodice->uscita();
    EXPECT_EQ(f.CmbTipoDOC->currentText(), QStringLiteral("AUTOFATTURA"));
    EXPECT_EQ(f.TxtNDoc->text(), QStringLiteral("1"));
}

TEST_F(FinestraOlioTerzi, CancelAndEscLeaveTheTablesAsTheyWere)
{
    FrmArchivioDocAcquistoOlioTerzi f;
    f.impostaSelettore(&selettore);
    f.show();
    f.CmdNuovo->click();
    f.txtcodice->setText(QStringLiteral("5"));
    riga(f, QStringLiteral("100"));
    ASSERT_TRUE(f.CmdSalva_Click());

    // A row removed and one added, then "&Annulla": the stored rows stay.
    f.CmdModifica->click();
    f.TDBGrid1->setCurrentCell(0, 0);
    m.rispondiSi();
    f.CmdREMOVE->click();
    riga(f, QStringLiteral("70"));
    f.CmdAnnulla->click();
    EXPECT_FALSE(f.inModifica());
    EXPECT_EQ(f.TDBGrid1->item(0, 5)->text(), QStringLiteral("100"));

    // A new document with a row, then Esc: nothing stored, the window still open.
    f.CmdNuovo->click();
    riga(f, QStringLiteral("30"));
    QTest::keyClick(&f, Qt::Key_Escape);
    EXPECT_FALSE(f.inModifica());
    EXPECT_TRUE(f.isVisible());
    EXPECT_EQ(conta(QStringLiteral("DocAcquistoOlioTerzi")), 1);
    EXPECT_EQ(conta(QStringLiteral("DocAcquistoOlioTerzi_Tab WHERE Qta = 100")), 1);
    EXPECT_EQ(conta(QStringLiteral("DocAcquistoOlioTerzi_Tab")), 1);
    EXPECT_TRUE(m.contiene(QStringLiteral("Eliminare la riga selezionata?")));

    // Deleting the only document disables what needs one.
    m.rispondiSi();
    f.CmdElimina->click();
    EXPECT_TRUE(m.contiene(QStringLiteral("Eliminare il Doc Corrente ?")));
    EXPECT_EQ(f.LblCurrentRecord->text(), QStringLiteral("Doc. 0 di 0"));
    EXPECT_FALSE(f.CmdElimina->isEnabled());
    EXPECT_EQ(conta(QStringLiteral("DocAcquistoOlioTerzi_Tab")), 0);
}

// 100 kg loaded into tank 3, 80 of them sold since: removing the load, or deleting the
// document, is refused with the tank's stock, and the stored document stays as it was.
TEST_F(FinestraOlioTerzi, ALoadAlreadySoldCannotBeRemovedNorDeleted)
{
    a.db().execute(QStringLiteral("INSERT INTO Posture (ID, Descrizione, Capacita) VALUES "
                                  "(3, 'SILOS 3', 5000)"));
    FrmArchivioDocAcquistoOlioTerzi f;
    f.impostaSelettore(&selettore);
    f.show();
    f.CmdNuovo->click();
    f.txtcodice->setText(QStringLiteral("5"));
    selettore.risposte << QStringLiteral("3");
    f.CmdPostura->click();
    // Tank 3 has no category: the clerk picks the one of tank 1, where the oil moves later.
    f.CmbTipoOlio->setCurrentIndex(f.CmbTipoOlio->findData(1));
    f.TxtPrezzoU->setText(QStringLiteral("4"));
    f.TxtQuantita->setText(QStringLiteral("100"));
    f.CmdADD->click();
    ASSERT_TRUE(f.CmdSalva_Click());
    a.db().execute(QStringLiteral("INSERT INTO FattureVenditaOlio_Tab (ID, IDFattura, IDPostura, "
                                  "Qta, Immediata) VALUES (900, 900, 3, 80, 'SI')"));
    const QString rifiuto = QStringLiteral("La postura 3 (SILOS 3) contiene 20 kg: questa "
                                           "operazione ne toglierebbe 100 kg. L'olio che manca è "
                                           "già stato scaricato da documenti successivi: "
                                           "correggere o eliminare prima quei documenti");

    f.CmdModifica->click();
    f.TDBGrid1->setCurrentCell(0, 0);
    m.rispondiSi();
    f.CmdREMOVE->click();
    riga(f, QStringLiteral("10")); // the oil bought moved to tank 1
    EXPECT_FALSE(f.CmdSalva_Click());
    EXPECT_TRUE(m.contiene(rifiuto));
    EXPECT_TRUE(f.inModifica());
    fotografa(&f, QStringLiteral("FrmArchivioDocAcquistoOlioTerzi_rifiuto"));
    f.CmdAnnulla->click();

    // The delete is refused before its question (none is queued: one would fail the test).
    f.CmdElimina->click();
    EXPECT_TRUE(m.contiene(rifiuto));
    EXPECT_TRUE(m.contiene(QStringLiteral("Eliminare la riga selezionata?")));
    EXPECT_EQ(conta(QStringLiteral("DocAcquistoOlioTerzi")), 1);
    EXPECT_EQ(conta(QStringLiteral("DocAcquistoOlioTerzi_Tab WHERE IDPostura = 3 AND Qta = 100")),
              1);
    EXPECT_EQ(conta(QStringLiteral("DocAcquistoOlioTerzi_Tab")), 1);
}
