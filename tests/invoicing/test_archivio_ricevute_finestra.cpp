// The archive window of the fiscal receipts: browsing, totals, correction on move, deletion,
// print to a test printer, the empty archive.
#include "ArchivioRicevute.h"

#include "invoicing/ui/FrmArchivioRicevuteFiscali.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

namespace {

class ArchivioFinestra : public ::testing::Test
{
protected:
    ArchivioFinestra()
    {
        a.produttore(3, "VERDI", true, true);
        a.db().execute(
            "INSERT INTO RicevuteFiscali (ID, NRicevuta, Data, CodProduttore, Descrizione1,"
            " Quantita1, Prezzo1, Aliquota1) VALUES (10, 1, '2024-11-05', 3, 'OLIVE', 1000,"
            " 0.0825, '20'), (11, 2, '2024-11-06', 3, 'OLIVE', 1, 10.004, '0')");
        lotto = a.lotto(3, "2024-11-01", "MOLITO", "DENARO", 0, 1000, 0, 0, "SI", 10);
    }
    ArchivioRicevute a;
    qint64 lotto = 0;
};

TEST_F(ArchivioFinestra, SfogliaTotaliEStampa)
{
    FrmArchivioRicevuteFiscali f;
    f.carica();
    EXPECT_EQ(f.LblCurrentRecord->text(), QStringLiteral("Ricevuta 1 di 2"));
    EXPECT_EQ(f.TxtTotImponibile()->text(), QStringLiteral("82,50"));
    EXPECT_EQ(f.TxtTotIva()->text(), QStringLiteral("16,50"));
    EXPECT_EQ(f.TxtTotRicevuta()->text(), QStringLiteral("99,00"));
    EXPECT_EQ(f.TxtCognome()->text(), QStringLiteral("VERDI"));
    EXPECT_FALSE(f.indietro());
    EXPECT_TRUE(f.avanti());
    EXPECT_FALSE(f.avanti());
    EXPECT_EQ(f.LblCurrentRecord->text(), QStringLiteral("Ricevuta 2 di 2"));

    f.stampa(false);
    ASSERT_FALSE(a.stampanti.lavori.isEmpty());
    // An occasional producer's declaration reaches the framed layout (rows 6 to 12).
    QString stampato;
    for (const QStringList &pagina : a.stampanti.lavori)
        stampato += pagina.join('\n');
    EXPECT_TRUE(stampato.contains("Il sottoscritto", Qt::CaseInsensitive));
}

// A number taken by another receipt is refused when moving on; the typed text stays.
TEST_F(ArchivioFinestra, CorrezioneRifiutataAlloSpostamento)
{
    FrmArchivioRicevuteFiscali f;
    f.carica();
    f.CmdModifica_Click();
    f.TxtNddt()->selectAll();
    QTest::keyClicks(f.TxtNddt(), "2");
    EXPECT_FALSE(f.avanti());
    EXPECT_TRUE(a.messaggi.contiene("Il numero 2"));
    EXPECT_EQ(f.TxtNddt()->text(), QStringLiteral("2"));
    f.TxtNddt()->selectAll();
    QTest::keyClicks(f.TxtNddt(), "5");
    // Receipt 1 of 1..2 moved to 5 leaves 1, 3 and 4 without a document: asked, default No.
    // "No" keeps the receipt as stored and the window on it, with the number as typed.
    const QString domanda = QStringLiteral("Correggendo il numero 1 in 5 i numeri 1, 3–4 restano "
                                           "senza documento. Continuare?");
    a.messaggi.rispondiNo();
    EXPECT_FALSE(f.avanti());
    ASSERT_FALSE(a.messaggi.messaggi.empty());
    EXPECT_EQ(a.messaggi.messaggi.back().testo, domanda);
    EXPECT_EQ(a.messaggi.messaggi.back().predefinita, Messaggi::Risposta::No);
    a.messaggi.pulisci();
    EXPECT_EQ(a.db().scalar("SELECT NRicevuta FROM RicevuteFiscali WHERE ID = 10").toInt(), 1);
    EXPECT_EQ(f.TxtNddt()->text(), QStringLiteral("5"));
    a.messaggi.rispondiSi();
    EXPECT_TRUE(f.avanti());
    EXPECT_TRUE(a.messaggi.contiene(domanda));
    EXPECT_EQ(a.db().scalar("SELECT NRicevuta FROM RicevuteFiscali WHERE ID = 10").toInt(), 5);
    // The corrected number is registered in its series, so no new receipt can take it.
    EXPECT_EQ(a.db().scalar("SELECT COUNT(*) FROM NumeriDocumento WHERE Numero = 5").toInt(), 1);
}

TEST_F(ArchivioFinestra, EliminaFinoAllArchivioVuoto)
{
    FrmArchivioRicevuteFiscali f;
    f.carica();
    a.messaggi.rispondiSi();
    f.cmdelimina_Click();
    EXPECT_TRUE(a.messaggi.contiene("Eliminare la ricevuta fiscale corrente?"));
    EXPECT_EQ(a.idRicevuta(lotto).toInt(), 0);
    EXPECT_EQ(f.LblCurrentRecord->text(), QStringLiteral("Ricevuta 1 di 1"));
    a.messaggi.rispondiSi();
    f.cmdelimina_Click();
    EXPECT_EQ(f.LblCurrentRecord->text(), QStringLiteral("Ricevuta 0 di 0"));
    EXPECT_FALSE(f.pulsante("CmdStampa")->isEnabled());
    EXPECT_FALSE(f.pulsante("cmdelimina")->isEnabled());
    a.messaggi.pulisci();
}

} // namespace
