/*
 * Checks the printing of oil purchase documents, from the stored rows to the jobs a printer
 * receives. The fixture fills an archive with two documents and two receipts and puts a fake
 * printer in the shared print services. The first tests turn a record into a printable document
 * and look at its fields; the next computes the VAT totals, lays the pages out and compares them
 * with golden texts. The last drives the real window by key and click and reads what the fake
 * printer recorded. Since the print services are global, each test must put them back when it
 * ends.
 */
#include "ArchivioAcquistiOlio.h"
#include "foundation/InfoFrantoio.h"
#include "support/Golden.h"
#include "support/MessaggiScriptati.h"
#include "support/Scatti.h"
#include "support/StampaFinta.h"

#include "foundation/Globali.h"
#include "foundation/db/Database.h"
#include "printing/RiepilogoIVA.h"
#include "printing/StampaAutofattura.h"
#include "printing/StampaFattura.h"
#include "printing/Tabulato.h"
#include "printing/Uscita.h"
#include "trade/StampaDocAcquistoOlio.h"
#include "trade/ui/FrmStampaDocAcquistoOlio.h"

#include <QCheckBox>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

namespace {

namespace SD = StampaDocAcquistoOlio;

// Document 7 ("AUTOFATTURA" n. 5 of 30/11/2024 to producer 12: 1250 kg of EXTRAVERGINE at
// 3,20 and 4%) gathering receipts 3 and 1 (stored out of order), and document 8, the same
// producer's invoice, gathering none.
class StampaDocOlioTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The copy must be taken before the next line replaces the printer, or TearDown would
        // restore the fake one.
        originali = Stampa::servizi();
        Stampa::servizi().stampanti = &stampanti;
        GLOBALI::stato().CampagnaCorrente = QStringLiteral("2024/2025");
        // The province closes the producer's town line, checked below as "73020 - MELENDUGNO LE".
        a.db().execute(QStringLiteral("UPDATE Produttori SET ProvProduzione = 'LE'"));
        a.db().execute(QStringLiteral(
            "INSERT INTO DocAcquisto (ID, TIPODOC, NDOC, DATADOC, IDPRODUTTORE, TIPOOLIO, "
            "QUANTITA, PREZZOU, IVA) VALUES "
            "(7, 'AUTOFATTURA', 5, '2024-11-30', 12, 'EXTRAVERGINE', 1250, 3.2, 4), "
            "(8, 'FATTURA', 9, '2024-11-30', 12, 'EXTRAVERGINE', 100, 3.2, 4)"));
        // Each PrezzoTotale is quantity by price: 750 x 3.3472 = 2510.40 and 500 x 3.152 =
        // 1576.00. The quantities add up to the 1250 of document 7, but the amounts give 4086.40,
        // not its 4000.00, so the summary's total can't be mistaken for the document's.
        a.db().execute(QStringLiteral(
            "INSERT INTO DocAcquisto_Allegato (ID_DOC, TIPODOC, NDOC, DataDoc, NRicevuta, "
            "DataRicevuta, Quantita, Acidita, Prezzo, PrezzoTotale, IDProduttore) VALUES "
            "(7, 'AUTOFATTURA', 5, '2024-11-30', 3, '2024-11-20', 750, 0.4, 3.3472, 2510.4, 12), "
            "(7, 'AUTOFATTURA', 5, '2024-11-30', 1, '2024-11-18', 500, 5.5, 3.152, 1576, 12)"));
    }
    // The shared services hold a pointer to this fixture's stampanti member. Restoring them here,
    // before the fixture is destroyed, keeps that pointer from dangling in later tests.
    void TearDown() override { Stampa::servizi() = originali; }
    // Empties what the fake printer recorded, so that the next window's jobs are counted from
    // zero.
    void pulisci()
    {
        stampanti.stampanti.clear();
        stampanti.impostazioni.clear();
        stampanti.lavori.clear();
    }

    AcquistoOlio::Documento documento(qint64 id)
    {
        // The result is dereferenced without a check, so the id must be one SetUp stored. Document
        // 8 is a FATTURA and is still read with the Autofattura argument: both kinds live in
        // DocAcquisto.
        return *AcquistoOlio::leggiDocumento(a.db(), AcquistoOlio::Autofattura, id);
    }

    ArchivioAcquistiOlio a;
    MessaggiScriptati m;
    StampantiFinte stampanti;
    Stampa::ServiziStampa originali;
};

// Sender and addressee follow the kind, compared exactly: only "AUTOFATTURA" is sent by the mill
// and numbered; any other spelling is the producer's unnumbered invoice.
TEST_F(StampaDocOlioTest, SenderAddresseeAndNumberFollowTheKind)
{
    struct Caso
    {
        const char *tipo;
        bool autofattura;
    };
    // The lower-case spelling must fall on the invoice side, which shows that the comparison is
    // exact.
    const Caso casi[] = {{"AUTOFATTURA", true}, {"FATTURA", false}, {"autofattura", false}};
    const auto frantoio = InfoFrantoio::leggi(a.db());
    const auto produttore = SD::leggiProduttore(a.db(), 12);
    for (const auto &c : casi) {
        SCOPED_TRACE(c.tipo);
        AcquistoOlio::Documento d = documento(7);
        // Only the copy in memory changes kind; the stored row stays an AUTOFATTURA, so all the
        // cases start from the same data.
        d.tipo = QString::fromUtf8(c.tipo);
        const DocumentoStampa doc = SD::documento(d, produttore, frantoio, "2024/2025");
        const QString prod = QStringLiteral("12 VERDI LUCA");
        const QString mill = QStringLiteral("FRANTOIO SAN ROCCO");
        EXPECT_EQ(doc.Mittente_Riga1, c.autofattura ? mill : prod);
        EXPECT_EQ(doc.Destinatario_Riga1, c.autofattura ? prod : mill);
        // The producer's address moves with him: among the addressee's lines for a self-invoice,
        // among the sender's for an invoice.
        EXPECT_EQ(c.autofattura ? doc.Destinatario_Riga3 : doc.Mittente_Riga3,
                  QStringLiteral("73020 - MELENDUGNO LE"));
        EXPECT_EQ(doc.NDOC, c.autofattura ? QStringLiteral("5") : QString());
        EXPECT_EQ(doc.DataDoc, QStringLiteral("30/11/2024"));
        EXPECT_EQ(doc.DESCRIZIONE[5], QStringLiteral("Rif. Campagna olearia 2024/2025"));
    }
}

TEST_F(StampaDocOlioTest, PriceKeepsTwoToSixDecimalsAndAMissingProducerLeavesHisLinesEmpty)
{
    struct Caso
    {
        double prezzo;
        const char *atteso;
    };
    // Six decimals are kept when they are significant, and shorter prices are padded to two: 3.2
    // becomes "3,20". Thousands are grouped with a dot, as in "1.234,50".
    const Caso casi[] = {{0.123456, "0,123456"}, {1234.5, "1.234,50"}, {3.2, "3,20"}};
    const auto frantoio = InfoFrantoio::leggi(a.db());
    for (const auto &c : casi) {
        SCOPED_TRACE(c.atteso);
        AcquistoOlio::Documento d = documento(7);
        d.prezzo = c.prezzo;
        EXPECT_EQ(SD::documento(d, std::nullopt, frantoio, {}).PrezzoU[1],
                  QString::fromUtf8(c.atteso));
    }
    // Document 7 is a self-invoice, so the absent producer is the addressee, and it is the five
    // Destinatario lines that must be empty.
    const DocumentoStampa doc = SD::documento(documento(7), std::nullopt, frantoio, {});
    for (const QString &riga :
         {doc.Destinatario_Riga1, doc.Destinatario_Riga2, doc.Destinatario_Riga3,
          doc.Destinatario_Riga4, doc.Destinatario_Riga5})
        EXPECT_EQ(riga, QString());
    AcquistoOlio::Documento d = documento(7);
    // Without a producer the title keeps its label and the blank after the colon, and the document
    // line still follows.
    EXPECT_EQ(SD::titoloRiepilogo(std::nullopt, d),
              QStringLiteral("RIEPILOGO RICEVUTE PRODUTTORE : "
                             "\r\n AUTOFATTURA N° 5 DEL 30/11/2024"));
}

// The self-invoice and invoice as printed (1250 kg at 3,20 and 4%: 4.000,00, 160,00, 4.160,00)
// and the summary of the gathered receipts, by date then number, with its totals.
TEST_F(StampaDocOlioTest, PrintsMatchTheirGoldenTexts)
{
    const auto frantoio = InfoFrantoio::leggi(a.db());
    const auto produttore = SD::leggiProduttore(a.db(), 12);
    DocumentoStampa aut = SD::documento(documento(7), produttore, frantoio, "2024/2025");
    // The totals are written into the document itself, so this must run before the layout is built
    // from it.
    Stampa::CalcolaRiepilogoIVA(aut, false, true);
    EXPECT_EQ(aut.TOT_Fattura, QStringLiteral("4.160,00"));
    confrontaGolden(
        QStringLiteral("trade/golden/stampa_autofattura_acquisto_olio.txt"),
        Stampa::LayoutAutofattura(aut, true, false, false).join(QLatin1Char('\n')).toUtf8());
    DocumentoStampa fat = SD::documento(documento(8), produttore, frantoio, "2024/2025");
    Stampa::CalcolaRiepilogoIVA(fat, false, true);
    confrontaGolden(QStringLiteral("trade/golden/stampa_fattura_acquisto_olio.txt"),
                    Stampa::LayoutFattura(fat, true).join(QLatin1Char('\n')).toUtf8());

    // Not const, because Componi adds the column totals up inside this object and they are read
    // back from it below.
    LayoutTabulato layout = SD::layoutRiepilogo();
    EXPECT_EQ(layout.Posizione, QStringList({"2", "8", "20", "35", "50", "61", "78", "91"}));
    // The last argument gives the query its document id, so only the receipts gathered by document
    // 7 are listed.
    const auto e = Tabulato::Componi(a.db(), SD::sqlRiepilogo(), layout,
                                     SD::titoloRiepilogo(produttore, documento(7)), true,
                                     true, 50, Tabulato::RigaFrantoio(a.db()), {7});
    // The totals and lines below mean something only if the table was composed, so any other
    // outcome stops the test here.
    ASSERT_EQ(e.stato, Tabulato::EsitoTabulato::Stato::Composto);
    // Column 2 sums the quantities, 750 + 500, and column 5 the receipts' own amounts, 2510.40 +
    // 1576.00.
    EXPECT_DOUBLE_EQ(layout.Totale.value(2), 1250);
    EXPECT_DOUBLE_EQ(layout.Totale.value(5), 4086.4);
    confrontaGolden(QStringLiteral("trade/golden/riepilogo_ricevute_acquisto_olio.txt"),
                    e.righe.join(QLatin1Char('\n')).toUtf8());
}

// The window: both boxes print the document then the summary and close; a summary
// asked for a document without receipts leaves the window open after the document; a missing
// document prints nothing and says so; no box ticked, no print.
TEST_F(StampaDocOlioTest, WindowPrintsWhatIsTickedAndClosesAfterIt)
{
    {
        FrmStampaDocAcquistoOlio w(7);
        w.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
        fotografa(&w, QStringLiteral("FrmStampaDocAcquistoOlio"));
        EXPECT_TRUE(w.CheckStampaDoc->isChecked());
        EXPECT_TRUE(w.CheckStampaRiepilogo->isChecked());
        w.CheckStampaDoc->setChecked(false);
        w.CheckStampaRiepilogo->setChecked(false);
        EXPECT_FALSE(w.CmdStampa->isEnabled());
        // With the button disabled, F12 must print nothing either: the key may not get round the
        // rule that at least one box is ticked.
        QTest::keyClick(&w, Qt::Key_F12);
        EXPECT_TRUE(stampanti.stampanti.isEmpty());
        w.CheckStampaRiepilogo->setChecked(true);
        EXPECT_TRUE(w.CmdStampa->isEnabled());
        w.CheckStampaDoc->setChecked(true);
        QTest::keyClick(&w, Qt::Key_F12);
        EXPECT_EQ(w.result(), QDialog::Accepted);
        EXPECT_FALSE(w.isVisible());
        // Two jobs are required before the first and the last are read below; on an empty list
        // those calls would be invalid.
        ASSERT_EQ(stampanti.stampanti.size(), 2);
        // Here the total has no thousands dot, unlike the "4.160,00" of the golden test, and the
        // search text would not match the dotted form.
        EXPECT_TRUE(stampanti.lavori.first().join('\n').contains(QStringLiteral("4160,00")));
        // The narrow summary at the size of its settings, on the sheet it fits.
        EXPECT_NE(stampanti.impostazioni.back().orientamento, 2);
        EXPECT_DOUBLE_EQ(stampanti.impostazioni.back().dimensione, 11.5);
        // The summary is looked for in the last job and the document's total in the first, which
        // also fixes the order of printing.
        EXPECT_TRUE(stampanti.lavori.last().join('\n').contains(QStringLiteral("RIEPILOGO")));
    }
    // The jobs recorded so far would otherwise add to the count expected of the next window.
    pulisci();
    {
        FrmStampaDocAcquistoOlio w(8);
        w.show();
        w.CmdStampa->click();
        // The boxes are left as the window opens them. Document 8 has no receipts, so its summary
        // sends no job and just the document is counted.
        EXPECT_EQ(stampanti.stampanti.size(), 1);
        EXPECT_TRUE(w.isVisible());
    }
    pulisci();
    {
        // SetUp stores documents 7 and 8 only, so id 99 finds no row.
        FrmStampaDocAcquistoOlio w(99);
        w.show();
        w.CmdStampa->click();
        EXPECT_TRUE(m.contiene(SD::MessaggioDocumentoAssente));
        EXPECT_TRUE(stampanti.stampanti.isEmpty());
        EXPECT_TRUE(w.isVisible());
    }
}

} // namespace
